// Keplerian table lines, the J2 propagation, osculating elements and the Keplerian satellite object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TestSupport.h"
#include "core/AngleConstants.h"
#include "satellites/EarthModel.h"
#include "satellites/Keplerian.h"

namespace {

// A table line with the given fields 1..21 (field 0 empty).
std::string Line(const std::vector<std::string>& fields) {
  // Each field brings its own leading bar and one more closes the line, so 21 fields give 22 bars.
  // A reader that splits at the bars sees the nothing before the first bar as field 0.
  std::string s;
  for (const std::string& f : fields) s += "|" + f;
  return s + "|";
}

// Entry k of the vector is field k + 1 of the line: "6778.137" sits at index 7 and is field 8.
std::vector<std::string> GoodFields() {
  return {"90001", "0", "SAT", "01022009", "123456.25", "10.0", "0.5", "6778.137", "92.56", "51.6", "120.0",
          "0.0010", "90.0", "45.0", "1.0", "2.0", "x", "3.0", "4.5", "y", "z"};
}

// Position and velocity of a two-body orbit from classical elements (angles in radians).
void StateFromElements(double a, double e, double i, double node, double argp, double nu, XYZ& r, XYZ& v) {
  // Semi-latus rectum, then the distance at true anomaly nu. The orbit is first laid out in its
  // own plane, with x towards perigee and y a quarter turn ahead in the direction of motion.
  double p = a * (1 - e * e);
  double rad = p / (1 + e * std::cos(nu));
  // Speed scale of the plane velocity. With e = 0 it is the circular speed, and at nu = 0 the
  // whole of it lies along y.
  double sq = std::sqrt(kKepMu / p);
  double xp = rad * std::cos(nu), yp = rad * std::sin(nu);
  double vxp = -sq * std::sin(nu), vyp = sq * (e + std::cos(nu));
  double P[3], Q[3];
  // The argument order here is perigee, node, inclination, not the order of this function's own
  // parameters. All three are angles in radians, so a swap would still compile.
  KepPerifocalVectors(argp, node, i, P, Q);
  r = XYZ(P[0] * xp + Q[0] * yp, P[1] * xp + Q[1] * yp, P[2] * xp + Q[2] * yp);
  v = XYZ(P[0] * vxp + Q[0] * vyp, P[1] * vxp + Q[1] * vyp, P[2] * vxp + Q[2] * vyp);
}

// The remainder lies within half a turn of zero, so 359 and -1 degrees differ by 0 and a
// difference across the wrap stays small.
double AngleDiff(double a, double b) { return std::remainder(a - b, kTwoPi); }

TEST(KeplerianLine, WhichLinesParse) {
  std::vector<std::string> f = GoodFields();
  KepElements rec;
  ASSERT_TRUE(ParseKepLine(Line(f), rec));
  EXPECT_EQ(rec.norad, 90001);
  EXPECT_EQ(rec.designator, 0);
  // The epoch text is fields 4 and 5 joined with nothing between them.
  EXPECT_EQ(rec.epochText, "01022009123456.25");
  // The first number is the Julian date of midnight; 12:34:56.25 adds 45296.25 s, about 0.5243
  // day. The tolerance is only about two steps of a double of this size.
  EXPECT_NEAR(rec.epoch, 2454863.5 + (12 * 3600 + 34 * 60 + 56.25) / 86400.0, 1e-9);  // 1 Feb 2009
  EXPECT_DOUBLE_EQ(rec.semiMajorAxis, 6778.137);   // km as written
  EXPECT_DOUBLE_EQ(rec.period, 92.56);             // minutes as written
  EXPECT_DOUBLE_EQ(rec.eccentricity, 0.001);
  EXPECT_DOUBLE_EQ(rec.inclination, 51.6 * kDegToRad);
  EXPECT_DOUBLE_EQ(rec.node, 120.0 * kDegToRad);
  EXPECT_DOUBLE_EQ(rec.argPerigee, 90.0 * kDegToRad);
  EXPECT_DOUBLE_EQ(rec.argLatitude, 45.0 * kDegToRad);
  EXPECT_DOUBLE_EQ(rec.field6, 10.0 * kDegToRad);
  EXPECT_DOUBLE_EQ(rec.magnitude, 4.5);
  EXPECT_EQ(rec.noPropagation, 0);

  struct {
    const char* what;
    int field;  // 0: no change
    const char* value;
    bool ok;
  } cases[] = {
      {"field 2 true", 2, "true", true},      {"field 2 a number", 2, "1", true},
      {"field 2 text", 2, "maybe", false},    {"field 17 is not read", 17, "anything", true},
      {"field 20 is not read", 20, "", true}, {"field 8 not a number", 8, "abc", false},
      {"field 15 not a number", 15, "-", false}, {"field 1 not a number", 1, "NORAD", false},
      {"bad date", 4, "xx022009", false},
  };
  for (const auto& c : cases) {
    // A fresh copy of the good fields for each case, so exactly one field differs and the outcome
    // can be put down to it.
    std::vector<std::string> g = f;
    g[c.field - 1] = c.value;
    EXPECT_EQ(ParseKepLine(Line(g), rec), c.ok) << c.what;
  }
  // The count includes the empty field 0: 20 values make 21 fields, one too few.
  std::vector<std::string> shortLine(f.begin(), f.end() - 1);  // 21 fields
  EXPECT_FALSE(ParseKepLine(Line(shortLine), rec));
  EXPECT_TRUE(ParseKepLine(Line(f).substr(0, Line(f).size() - 1), rec));  // no closing bar: same fields
  // The two headers differ only in the number of spaces after the bar. The second passes this
  // quick test and is turned down only by the full parse, so passing here does not mean that a
  // line holds elements.
  EXPECT_FALSE(IsKepDataLine("|  NKO  | header"));
  EXPECT_TRUE(IsKepDataLine("| NKO  | header"));
  EXPECT_FALSE(ParseKepLine("| NKO  | header", rec));
  EXPECT_FALSE(IsKepDataLine(" |90001"));
}

TEST(OsculatingElements, RecoverTheElementsOfATwoBodyState) {
  struct {
    const char* what;
    double a, e, i, node, argp, nu;  // degrees for angles
  } cases[] = {
      {"low orbit", 6778.0, 0.001, 51.6, 120.0, 90.0, 30.0},
      {"Molniya near apogee", 26554.0, 0.72, 63.4, 300.0, 270.0, 170.0},
      {"retrograde", 7200.0, 0.05, 140.0, 10.0, 200.0, 300.0},
      {"sun-synchronous", 7078.0, 0.0012, 98.2, 359.0, 1.0, 5.0},
  };
  for (const auto& c : cases) {
    XYZ r, v;
    StateFromElements(c.a, c.e, c.i * kDegToRad, c.node * kDegToRad, c.argp * kDegToRad, c.nu * kDegToRad, r, v);
    OsculatingElements o;
    ASSERT_TRUE(CalcOsculatingElements(r, v, o)) << c.what;
    // The tolerance grows with the orbit: about 7 m for the low one and 27 m for Molniya.
    EXPECT_NEAR(o.a, c.a, 1e-6 * c.a) << c.what;
    EXPECT_NEAR(o.e, c.e, 1e-9) << c.what;
    EXPECT_NEAR(o.i, c.i * kDegToRad, 1e-9) << c.what;
    EXPECT_NEAR(AngleDiff(o.node, c.node * kDegToRad), 0.0, 1e-9) << c.what;
    // Looser than the other angles because the perigee direction fades as the orbit nears a
    // circle: a small error in the eccentricity vector turns it by that error divided by e, a
    // thousandfold at e = 0.001.
    EXPECT_NEAR(AngleDiff(o.argp, c.argp * kDegToRad), 0.0, 1e-6) << c.what;
    // The sum can pass a full turn: Molniya gives 270 + 170 = 440 degrees, which has to match 80.
    EXPECT_NEAR(AngleDiff(o.argLatitude, (c.argp + c.nu) * kDegToRad), 0.0, 1e-9) << c.what;
    EXPECT_NEAR(o.period, kTwoPi * std::sqrt(c.a * c.a * c.a / kKepMu) / 60.0, 1e-6) << c.what;
    // AngleDiff accepts whole turns, so the range of the node, from 0 up to but not including a
    // full turn, needs its own check.
    EXPECT_GE(o.node, 0.0);
    EXPECT_LT(o.node, kTwoPi);
  }
  // On a circular orbit the time is counted from the ascending node: the argument of latitude over
  // the mean motion.
  XYZ r, v;
  // The angles are radians here. With perigee at the node, the argument of latitude equals nu =
  // 1.5, which takes about 1391 s to cover.
  StateFromElements(7000.0, 0.0, 1.0, 2.0, 0.0, 1.5, r, v);
  OsculatingElements o;
  ASSERT_TRUE(CalcOsculatingElements(r, v, o));
  EXPECT_NEAR(o.timeSincePerigee, 1.5 * std::sqrt(7000.0 * 7000.0 * 7000.0 / kKepMu), 1e-6);
}

TEST(OsculatingElements, StatesWithoutAnEllipseFail) {
  OsculatingElements o;
  // A marker value: the failing calls below all get this same object, and it must come through
  // them unchanged.
  o.a = 123.0;
  // Radial motion, rest and a zero position give no angular momentum, hence no orbital plane. At
  // 7000 km escape speed is about 10.7 km/s, so 11.5 makes a hyperbola.
  struct {
    const char* what;
    XYZ r, v;
  } cases[] = {
      {"radial motion outward", XYZ(7000, 0, 0), XYZ(3, 0, 0)},
      {"radial motion inward", XYZ(0, 0, 7000), XYZ(0, 0, -1)},
      {"at rest", XYZ(7000, 0, 0), XYZ(0, 0, 0)},
      {"escape speed exceeded", XYZ(7000, 0, 0), XYZ(0, 11.5, 0)},
      {"no position", XYZ(0, 0, 0), XYZ(0, 7.5, 0)},
  };
  for (const auto& c : cases) EXPECT_FALSE(CalcOsculatingElements(c.r, c.v, o)) << c.what;
  EXPECT_EQ(o.a, 123.0);
  // Equatorial orbits: the node is the position's longitude, the argument of latitude 0.
  ASSERT_TRUE(CalcOsculatingElements(XYZ(0, 7000, 0), XYZ(-7.6, 0, 0), o));
  // Position along +y and velocity along -x put the angular momentum on +z, so the equator is
  // never crossed and no real node exists.
  EXPECT_NEAR(o.i, 0.0, 1e-12);
  EXPECT_NEAR(o.node, kPi / 2, 1e-12);
  EXPECT_EQ(o.argLatitude, 0.0);
}

TEST(KeplerianPropagation, EpochStateAndSecularDrift) {
  KepElements rec;
  ASSERT_TRUE(ParseKepLine(Line(GoodFields()), rec));
  XYZ r0, v0;
  PropagateKep(rec, rec.epoch, r0, v0);
  // At the epoch the short-period corrections cancel to first order: the state is the record's.
  XYZ rk, vk;
  double u = rec.argLatitude, w = rec.argPerigee;
  // True anomaly is argument of latitude minus argument of perigee, here 45 - 90 = -45 degrees.
  StateFromElements(rec.semiMajorAxis, rec.eccentricity, rec.inclination, rec.node, w, u - w, rk, vk);
  EXPECT_LT((r0 - rk).Length(), 1.0);
  EXPECT_LT((v0 - vk).Length(), 1e-3);

  // Over 30 days the node drifts at -3/2 n J2 (Re/p)^2 cos i and the semi-major axis does not drift.
  double days = 30.0;
  XYZ r, v;
  PropagateKep(rec, rec.epoch + days, r, v);
  OsculatingElements o0, o;
  ASSERT_TRUE(CalcOsculatingElements(r0, v0, o0));
  ASSERT_TRUE(CalcOsculatingElements(r, v, o));
  double a = rec.semiMajorAxis, p = a * (1 - rec.eccentricity * rec.eccentricity);
  double n = std::sqrt(kKepMu / (a * a * a));
  double rate = -1.5 * n * 0.00108262998905 * std::pow(6378.137 / p, 2) * std::cos(rec.inclination);
  // About -5 degrees a day, so near -150 degrees after 30 days.
  double expected = rate * days * 86400.0;
  EXPECT_NEAR(AngleDiff(o.node - o0.node, expected), 0.0, 0.3 * kDegToRad);
  // The osculating axis swings by some kilometres within each revolution, so only a lasting drift
  // should exceed this margin.
  EXPECT_NEAR(o.a, o0.a, 15.0);
  // With this flag set the propagation returns without writing the position, so the caller keeps
  // whatever it passed in.
  rec.noPropagation = 1;
  XYZ untouched(1, 2, 3), v2(4, 5, 6);
  PropagateKep(rec, rec.epoch + 1.0, untouched, v2);
  EXPECT_EQ(untouched, XYZ(1, 2, 3));
}

TEST(KeplerianSatellite, ObjectFieldsAndSteps) {
  KepElements rec;
  ASSERT_TRUE(ParseKepLine(Line(GoodFields()), rec));
  CKEP sat(rec);
  sat.Init(2);
  EXPECT_EQ(sat.GetModel(), 1);
  EXPECT_EQ(sat.GetElementType(), 1);
  EXPECT_FALSE(sat.UsesMagnitudeTable());
  // The name is the catalogue number as text, not the "SAT" of field 3.
  EXPECT_EQ(sat.GetName(), "90001");
  EXPECT_EQ(sat.GetDesignator(), "");
  EXPECT_EQ(sat.GetEpochText(), "01022009123456.25");
  EXPECT_EQ(sat.GetElementSetNumber(), 0);
  EXPECT_DOUBLE_EQ(sat.GetStdMagnitude(), 4.5);
  // Radians per minute, about 0.0679, from the period in minutes.
  EXPECT_NEAR(sat.GetMeanMotion(), kTwoPi / 92.56, 1e-12);
  // A height, not a radius: a(1 - e) = 6771.359 km less the Earth's radius.
  EXPECT_NEAR(sat.GetPerigeeAtEpoch(), 6778.137 * 0.999 - g_earthRadius, 1e-9);
  EXPECT_FALSE(sat.IsDeepSpaceStep());
  double p[3], q[3];
  KepPerifocalVectors(rec.argPerigee, rec.node, rec.inclination, p, q);
  EXPECT_DOUBLE_EQ(sat.GetRecord().px, p[0]);
  EXPECT_DOUBLE_EQ(sat.GetRecord().qz, q[2]);

  SatCalcResult res;
  ASSERT_TRUE(sat.Calc(rec.epoch + 0.25, kCalcSubPoint, nullptr, &res));
  // The orbit's mean height is near 400 km; eccentricity moves it by about 7 km and the flattening
  // of the Earth by up to some 13 km more.
  EXPECT_NEAR(res.height, 400.0, 40.0);
  XYZ pos, vel, pos2, vel2;
  double jd;
  sat.GetLastState(pos, vel, jd);
  EXPECT_EQ(jd, rec.epoch + 0.25);
  EXPECT_NEAR(sat.GetOrbit().inclination, rec.inclination, 0.01);
  // Minutes after the epoch through Propagate give the same state.
  ASSERT_EQ(sat.Propagate(0.25 * 1440.0, pos2, vel2), 0);
  EXPECT_LT((pos2 - pos).Length(), 1e-6);
  std::unique_ptr<CSGP4_SDP4> copy = sat.Clone();
  ASSERT_TRUE(copy->Calc(rec.epoch + 0.25, kCalcSubPoint, nullptr, &res));
  copy->GetLastState(pos2, vel2, jd);
  // Exact equality holds because the clone repeats the same calculation from the same elements and
  // date.
  EXPECT_EQ(pos2, pos);
  EXPECT_EQ(copy->GetElementType(), 1);

  // A perigee 40 km above the equator fails at every instant; a 12-hour orbit is a deep-space one.
  KepElements low = rec;
  low.semiMajorAxis = 6378.137 + 40.0;
  low.eccentricity = 0.0;
  CKEP decayed(low);
  decayed.Init(1);
  for (double t : {0.0, 0.01, 1.0, -3.0}) EXPECT_FALSE(decayed.Calc(low.epoch + t, kCalcLook, nullptr, &res)) << t;
  KepElements high = rec;
  // Only the period changes while the semi-major axis stays that of a low orbit, so the deep-space
  // choice rests on the period. It needs no Init beforehand.
  high.period = 718.0;
  EXPECT_TRUE(CKEP(high).IsDeepSpaceStep());
}

TEST(KeplerianSatellite, FindsItsLineAgain) {
  std::vector<SatFileEntryKep> entries;
  ASSERT_TRUE(ReadKepFile(kvtest::DataPath("satellites/elements/table.kep"), "table.kep", entries, 90002));
  KepElements rec;
  ASSERT_TRUE(ParseKepLine(entries[0].GetLine().ToStdString(), rec));
  CKEP sat(rec);
  // GetElementLines below is given only the folder, so the satellite must know its file name
  // first.
  sat.SetFileName("table.kep");
  wxArrayString lines;
  ASSERT_TRUE(sat.GetElementLines(kvtest::DataPath("satellites/elements"), lines));
  ASSERT_EQ(lines.GetCount(), 1u);
  // The line comes back character for character as it stands in the table, not rebuilt from the
  // parsed values.
  EXPECT_EQ(lines[0], entries[0].GetLine());
}

}  // namespace
