// The bottom panel's information notebook: the satellite pages come and go with the selection, and
// the satellite, frequency, flare-mirror and Sun/Moon pages show values that agree with computations
// made here apart from the program's own.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/notebook.h>

#include <cmath>
#include <vector>

#include "BottomPanelWorld.h"
#include "mapview/InfoPages.h"
#include "mapview/InfoStorages.h"
#include "mapview/SatFreqPanel.h"
#include "mapview/SatMirrorPanel.h"
#include "satellites/EarthModel.h"

namespace {

using maptest::BottomWorld;
using maptest::NumberIn;

constexpr double kPi = 3.14159265358979323846;
// Multiplying by kDeg turns degrees into radians and dividing by it turns radians into degrees;
// the computations below work in radians and convert only at their ends.
constexpr double kDeg = kPi / 180.0;

// The captions come back in tab order, so comparing the whole vector checks the number of pages,
// their names and their order at once.
std::vector<wxString> PageCaptions(const wxNotebook* book) {
  std::vector<wxString> captions;
  for (size_t i = 0; i < book->GetPageCount(); ++i) captions.push_back(book->GetPageText(i));
  return captions;
}

// The texts of the shown items, in drawing order.
std::vector<wxString> ShownLines(const CControlStorage& storage) {
  // Hidden items are skipped, so comparing the result with a full list also catches an item that
  // ought to be hidden but still shows.
  std::vector<wxString> lines;
  for (int i = 0; i < storage.GetItemCount(); ++i)
    if (storage.GetItem(i)->shown) lines.push_back(storage.GetItem(i)->text);
  return lines;
}

// Greenwich mean sidereal time (IAU 1982), radians.
double Gmst(double jd) {
  // Julian centuries since J2000, which is Julian date 2451545.0.
  const double t = (jd - 2451545.0) / 36525.0;
  // The polynomial yields seconds of time, not an angle. A day of 86400 seconds is 360 degrees, so
  // 240 seconds make one degree, which is the divisor in the next step.
  double s = 67310.54841 + (876600.0 * 3600.0 + 8640184.812866) * t + 0.093104 * t * t - 6.2e-6 * t * t * t;
  double a = std::fmod(s / 240.0 * kDeg, 2 * kPi);
  // std::fmod keeps the sign of its first argument, so dates early enough to make the sum negative
  // need one more turn to land in [0, 2 pi).
  return a < 0 ? a + 2 * kPi : a;
}

// Brings an angle into the range above -180 up to and including 180. After fmod the value is
// within one turn of zero, so a single correction is enough: 350 becomes -10, 540 becomes 180, and
// -180 becomes 180. Differences of angles are passed through it so that 359.99 and -0.01 count as
// equal.
double Wrap180(double deg) {
  deg = std::fmod(deg, 360.0);
  if (deg > 180.0) deg -= 360.0;
  if (deg <= -180.0) deg += 360.0;
  return deg;
}

// "51.234N" or "12.345W" as signed degrees.
double SignedPlace(const wxString& text) {
  // The last character must be the hemisphere letter, so the text may not be empty or end in a
  // space. South and west turn the number negative: "12.345W" gives -12.345. Any other final
  // letter leaves it positive.
  double v = 0;
  text.Left(text.length() - 1).ToCDouble(&v);
  const wxChar hemisphere = text.Last();
  return hemisphere == 'S' || hemisphere == 'W' ? -v : v;
}

// "12h34m56.7s" (hours) or "-12°34'56.7\"" (degrees) as degrees.
double SexagesimalDeg(const wxString& text, bool hours) {
  // Every character but digits and the decimal point becomes a space, which removes the unit marks
  // whatever they are. "12h34m56.7s" becomes "12 34 56.7", that is 12.58242 hours or 188.736
  // degrees. The minus sign is lost here too and is read again from the original text below.
  wxString digits;
  for (wxUniChar c : text) digits += (wxIsdigit(c) || c == '.') ? wxString(c) : wxString(" ");
  double d = 0, m = 0, s = 0;
  wxArrayString parts = wxSplit(digits.Trim().Trim(false), ' ');
  std::vector<double> numbers;
  for (const wxString& p : parts) {
    double v;
    // Neighbouring marks leave several spaces in a row and so empty parts, which must not count as
    // numbers.
    if (!p.empty() && p.ToCDouble(&v)) numbers.push_back(v);
  }
  // Unless exactly three numbers were found, all three stay 0 and the result is 0.
  if (numbers.size() == 3) d = numbers[0], m = numbers[1], s = numbers[2];
  double value = d + m / 60.0 + s / 3600.0;
  // The sign is applied to the finished sum, since a leading "-0" could not carry it: -0°30'0" has
  // to give -0.5. The minus must be the very first character, so callers cut off the label and its
  // spaces beforehand.
  if (text.StartsWith("-")) value = -value;
  return hours ? value * 15.0 : value;
}

// Geodetic latitude (degrees) and height (km) of an Earth-centred point, on the ellipsoid of the
// radius and flattening given, by Bowring's method.
void Geodetic(double x, double y, double z, double re, double f, double& latDeg, double& heightKm) {
  // e2 and ep2 are the squares of the first and second eccentricity, and b is the polar radius.
  const double e2 = f * (2 - f), b = re * (1 - f), ep2 = e2 / (1 - e2);
  const double p = std::hypot(x, y);
  // The parametric latitude serves as the starting angle; one pass of the formula after it is
  // accurate enough here, so there is no iteration.
  const double th = std::atan2(z * re, p * b);
  const double lat = std::atan2(z + ep2 * b * std::pow(std::sin(th), 3), p - e2 * re * std::pow(std::cos(th), 3));
  const double n = re / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
  latDeg = lat / kDeg;
  // n is the radius of curvature in the prime vertical at that latitude. The division by the
  // cosine makes this form of the height unusable at the poles, which the ISS orbit never comes
  // near.
  heightKm = p / std::cos(lat) - n;
}

TEST(BottomPanelPages, TheSatellitePagesComeAndGoWithTheSelection) {
  BottomWorld w;
  wxNotebook* book = w.panel->GetNotebook();
  // Before anything is selected, only the page that needs no satellite is present.
  const std::vector<wxString> sunMoonOnly = {"Sun and Moon"};
  EXPECT_EQ(PageCaptions(book), sunMoonOnly);
  const int iss = w.Index(25544), hst = w.Index(20580);

  w.panel->SetSatellite(iss);
  w.panel->UpdateTime(w.Time());
  const std::vector<wxString> all = {"Satellite", "Flare mirrors", "Frequencies", "Sun and Moon"};
  EXPECT_EQ(PageCaptions(book), all);
  EXPECT_EQ(book->GetSelection(), 0);
  EXPECT_TRUE(w.panel->GetInfoPage()->IsShown());

  // Another satellite keeps the pages; none takes them away, and none again changes nothing.
  book->SetSelection(2);
  w.panel->SetSatellite(hst);
  EXPECT_EQ(PageCaptions(book), all);
  EXPECT_EQ(w.panel->GetSelectedSatellite(), hst);
  w.panel->SetSatellite(-1);
  EXPECT_EQ(PageCaptions(book), sunMoonOnly);
  EXPECT_FALSE(w.panel->GetInfoPage()->IsShown());
  w.panel->SetSatellite(-1);
  EXPECT_EQ(PageCaptions(book), sunMoonOnly);

  // An index the database does not hold selects nothing.
  w.panel->SetSatellite(w.db->GetSatCount() + 3);
  EXPECT_EQ(PageCaptions(book), sunMoonOnly);
  EXPECT_EQ(w.panel->GetSelectedSatellite(), -1);
  // There is no expectation after this call: it checks that an update still runs through when the
  // selection has been refused.
  w.panel->UpdateTime(w.Time());
}

// The panel remembers its satellite by index, and a reload can leave that index out of range or
// pointing at a different object. The pages are counted after the next UpdateTime, so by then the
// panel must have noticed either case.
TEST(BottomPanelPages, ASatelliteGoneFromTheReloadedDatabaseTakesItsPagesWithIt) {
  const struct {
    const char* what;
    // The first case points into kElements at the text "HST", dropping whatever stands before it;
    // kElements must therefore contain that name.
    const char* elements;
  } cases[] = {
      {"fewer satellites", maptest::kElements + std::string(maptest::kElements).find("HST")},
      // A satellite of a higher number now stands at the ISS's index.
      {"another satellite at its index",
       "HST\n"
       "1 20580U 90037B   18020.43993022  .00000491  00000-0  19169-4 0  9991\n"
       "2 20580  28.4708  11.7463 0002625 356.7372 136.7243 15.08965836323135\n"
       "ISS (ZARYA)\n"
       "1 25545U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9993\n"
       "2 25545  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95615\n"},
  };
  for (const auto& c : cases) {
    // Each case gets a world of its own, because the reload overwrites the element file and
    // changes the database.
    BottomWorld w;
    const double jd = w.Time();
    w.panel->SetSatellite(w.Index(25544));
    w.panel->UpdateTime(jd);
    ASSERT_EQ(w.panel->GetNotebook()->GetPageCount(), 4u);
    kvtest::WriteFile(w.dir / "tle/good.txt", c.elements);
    ASSERT_TRUE(w.db->ReloadElements());
    w.db->SetSgpModel();
    // The time is the same as before the reload, so the pages have to go even though the clock has
    // not moved.
    w.panel->UpdateTime(jd);
    EXPECT_EQ(w.panel->GetNotebook()->GetPageCount(), 1u) << c.what;
    EXPECT_EQ(w.panel->GetSelectedSatellite(), -1) << c.what;
  }
}

TEST(BottomPanelPages, TheSatelliteItemsAgreeWithAnIndependentComputation) {
  BottomWorld w;
  const int iss = w.Index(25544);
  const CSGP4_SDP4& sat = *w.db->GetSat(iss);
  const double jd = w.Time();
  w.panel->SetSatellite(iss);
  w.panel->UpdateTime(jd);
  const CIdentityItems& id = w.panel->GetIdentityItems();
  EXPECT_EQ(id.name->text, "Name: ISS (ZARYA),  " + sat.GetDesignator());
  EXPECT_EQ(id.norad->text, "NORAD: 25544");
  EXPECT_EQ(id.file->text, "File: " + w.dir / "tle/good.txt");
  EXPECT_EQ(id.element->text, "Element set: 999");

  // The state vector of a propagation of a copy of the satellite.
  XYZ r, v;
  // A clone is propagated so that the database's own satellite keeps its state. Propagate takes
  // minutes since the epoch, hence the factor of 1440 per day, and 0 means success.
  ASSERT_EQ(sat.Clone()->Propagate((jd - sat.GetEpoch()) * 1440.0, r, v), 0);
  const CStateVectorItems& s = w.panel->GetStateVectorItems();
  // The tolerances are a little over half a unit in the third decimal for the position and in the
  // fifth for the velocity, so values rounded to those places pass.
  EXPECT_NEAR(NumberIn(s.x->text), r.x, 6e-4);
  EXPECT_NEAR(NumberIn(s.y->text), r.y, 6e-4);
  EXPECT_NEAR(NumberIn(s.z->text), r.z, 6e-4);
  EXPECT_NEAR(NumberIn(s.vx->text), v.x, 6e-6);
  EXPECT_NEAR(NumberIn(s.vy->text), v.y, 6e-6);
  EXPECT_NEAR(NumberIn(s.vz->text), v.z, 6e-6);
  EXPECT_NEAR(NumberIn(s.speed->text), std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 6e-6);

  // Osculating elements of that state, by the textbook formulas.
  const double mu = g_earthMu;
  const double rl = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), v2 = v.x * v.x + v.y * v.y + v.z * v.z;
  // The angular momentum r x v is perpendicular to the orbit, so the angle between it and the z
  // axis, acos(hz / h), is the inclination.
  const double hx = r.y * v.z - r.z * v.y, hy = r.z * v.x - r.x * v.z, hz = r.x * v.y - r.y * v.x;
  const double h = std::sqrt(hx * hx + hy * hy + hz * hz);
  // The vis-viva equation solved for the semi-major axis.
  const double a = 1.0 / (2.0 / rl - v2 / mu);
  const double rv = r.x * v.x + r.y * v.y + r.z * v.z;
  // The eccentricity vector points to the perigee, and its length is the eccentricity.
  const double ex = ((v2 - mu / rl) * r.x - rv * v.x) / mu, ey = ((v2 - mu / rl) * r.y - rv * v.y) / mu,
               ez = ((v2 - mu / rl) * r.z - rv * v.z) / mu;
  const double e = std::sqrt(ex * ex + ey * ey + ez * ez);
  const CElementItems& el = w.panel->GetElementItems();
  EXPECT_EQ(el.dataAge->text, "Data age: 0.25 days");
  EXPECT_NEAR(NumberIn(el.inclination->text), std::acos(hz / h) / kDeg, 1.5e-4);
  EXPECT_NEAR(NumberIn(el.eccentricity->text), e, 2e-7);
  // Apogee and perigee are heights, so the Earth's equatorial radius is taken off the distances
  // a(1 + e) and a(1 - e) from its centre.
  EXPECT_NEAR(NumberIn(el.apogee->text), a * (1 + e) - g_earthRadius, 0.06);
  EXPECT_NEAR(NumberIn(el.perigee->text), a * (1 - e) - g_earthRadius, 0.06);
  // Kepler's third law gives seconds; the division by 60 makes them minutes.
  EXPECT_NEAR(NumberIn(el.period->text), 2 * kPi * std::sqrt(a * a * a / mu) / 60.0, 0.006);

  // The point under the satellite, and where it stands for the observer (50 N, 14 E, 300 m).
  const double f = kGeodeticFlattening, re = g_earthRadius;
  const double theta = Gmst(jd);
  double lat = 0, height = 0;
  Geodetic(r.x, r.y, r.z, re, f, lat, height);
  // The state vector does not turn with the Earth, so the longitude is the right ascension of the
  // satellite less the sidereal angle of Greenwich.
  const double lon = Wrap180(std::atan2(r.y, r.x) / kDeg - theta / kDeg);
  const CTimeControls& p = w.panel->GetPositionItems();
  EXPECT_NEAR(SignedPlace(p.latitude->text.AfterFirst(' ')), lat, 2e-3) << p.latitude->text;
  EXPECT_NEAR(SignedPlace(p.longitude->text.AfterFirst(' ')), lon, 2e-3) << p.longitude->text;
  EXPECT_NEAR(NumberIn(p.altitude->text), height, 0.06);

  // Adding the sidereal angle to the observer's 14 degrees east puts him in the same non-rotating
  // frame as r, without which the two could not be subtracted.
  const double phi = 50.0 * kDeg, lam = 14.0 * kDeg + theta, e2 = f * (2 - f);
  const double n = re / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
  // Heights are in kilometres, so 300 m is 0.3. The z component uses n(1 - e2) because the
  // ellipsoid is flattened towards the poles.
  const double o[3] = {(n + 0.3) * std::cos(phi) * std::cos(lam), (n + 0.3) * std::cos(phi) * std::sin(lam),
                       (n * (1 - e2) + 0.3) * std::sin(phi)};
  const double d[3] = {r.x - o[0], r.y - o[1], r.z - o[2]};
  const double range = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // The zenith is the normal of the ellipsoid, built from the geodetic latitude. The direction
  // from the Earth's centre to the observer would be slightly tilted and would spoil the
  // elevation.
  const double up[3] = {std::cos(phi) * std::cos(lam), std::cos(phi) * std::sin(lam), std::sin(phi)};
  const double elevation = std::asin((d[0] * up[0] + d[1] * up[1] + d[2] * up[2]) / range) / kDeg;
  EXPECT_NEAR(NumberIn(p.range->text), range, 0.06);
  EXPECT_NEAR(NumberIn(p.elevation->text), elevation, 0.01);
}

TEST(BottomPanelPages, ThePhysicalItemsFollowTheShapeAndTheLight) {
  BottomWorld w;
  const int iss = w.Index(25544);
  CSGP4_SDP4& sat = *w.db->GetSat(iss);
  // Lit from behind the observer at 1000 km: the magnitude is the standard one less 0.75.
  const double range = 1000.0, fullyLit = kPi;
  const wxString deg = wxString::FromUTF8("\xC2\xB0");
  struct Case {
    const char* what;
    std::string names;
    // The magnitude is set apart from the "5.0" in the names line, and the texts tell the two
    // apart: 5.05 gives 4.3, while 5.0 would give 4.2. The value 999 must show as "?", and a
    // shadow of 0.5 replaces the number by a word.
    double stdMag, shadow;
    // The angular size follows from the largest dimension: 2 m at 1000 km is 2e-6 radians or
    // 0.41", 3 m is 0.62", and the wide cylinder's 30 m diameter, not its 1 m length, gives 6.19".
    std::vector<wxString> lines;
  } cases[] = {
      {"sphere", maptest::NamesLine(25544, "ISS", "2.0", "0.0", "0.0", "5.0", 's'), 5.05, 0.0,
       {"Magnitude: 4.3 [s]", "Shape: sphere", "Diameter: 2.0 m", "Angular size: 00.4\""}},
      {"cylinder", maptest::NamesLine(25544, "ISS", "3.0", "1.0", "0.0", "5.0", 'c'), 5.05, 0.0,
       {"Magnitude: 4.3 [c]", "Shape: cylinder", "Length: 3.0 m", "Diameter: 1.0 m", "Angular size: 00.6\""}},
      {"box", maptest::NamesLine(25544, "ISS", "3.0", "1.0", "2.0", "5.0", 'b'), 5.05, 0.0,
       {"Magnitude: 4.3 [b]", "Length: 3.0 m", "Width: 1.0 m", "Depth: 2.0 m", "Angular size: 00.6\""}},
      {"a cylinder wider than long", maptest::NamesLine(25544, "ISS", "1.0", "30.0", "0.0", "5.0", 'c'), 5.05, 0.0,
       {"Magnitude: 4.3 [c]", "Shape: cylinder", "Length: 1.0 m", "Diameter: 30.0 m", "Angular size: 06.2\""}},
      {"no sizes", maptest::NamesLine(25544, "ISS", "", "", "", "5.0", 'x'), 5.05, 0.0, {"Magnitude: 4.3 [x]"}},
      {"no shape character", maptest::NamesLine(25544, "ISS", "2.0", "0.0", "0.0", "5.0", ' '), 5.05, 0.0,
       {"Magnitude: 4.3", "Shape: sphere", "Diameter: 2.0 m", "Angular size: 00.4\""}},
      {"not in the file", maptest::NamesLine(20580, "HST", "", "", "", "2.2", 'C'), 5.05, 0.0, {"Magnitude: 4.3"}},
      {"magnitude unknown", maptest::NamesLine(25544, "ISS", "2.0", "0.0", "0.0", "5.0", 's'), 999.0, 0.0,
       {"Magnitude: ?", "Shape: sphere", "Diameter: 2.0 m", "Angular size: 00.4\""}},
      {"in the Earth's shadow", maptest::NamesLine(25544, "ISS", "3.0", "1.0", "0.0", "5.0", 'c'), 5.05, 0.5,
       {"Magnitude: shadow", "Shape: cylinder", "Length: 3.0 m", "Diameter: 1.0 m", "Angular size: 00.6\""}},
  };
  for (const Case& c : cases) {
    kvtest::WriteFile(w.dir / "Data/tolvanenames", c.names);
    ASSERT_TRUE(w.db->LoadNames());
    w.panel->SetSatellite(iss);
    // This has to follow LoadNames and SetSatellite, so that the magnitude of the case is the one
    // in force when the page is filled.
    sat.SetStdMagnitude(c.stdMag);
    // The page is updated directly, not through UpdateTime, so shadow, range and phase angle are
    // the chosen ones and do not depend on the orbit.
    w.panel->UpdatePhysicalPage(sat, c.shadow, range, fullyLit);
    EXPECT_EQ(ShownLines(w.panel->GetPhysicalItems()), c.lines) << c.what;
  }
}

TEST(BottomPanelPages, TheDopplerShiftFollowsTheRangeRate) {
  BottomWorld w;
  const int iss = w.Index(25544);
  w.panel->SetSatellite(iss);
  Grid* grid = w.panel->GetFreqPage()->GetGrid();
  ASSERT_EQ(grid->GetNumberRows(), 2);  // the switched-off frequency is left out
  ASSERT_EQ(grid->GetNumberCols(), 4);
  const std::vector<wxString> labels = {"Frequency", "Downlink", "Uplink", "Description"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->GetColLabelValue(c), labels[c]);

  // The range rate is in km/s, negative while the satellite comes nearer.
  auto rangeRate = [&](double jd) {
    SatCalcResult r;
    EXPECT_TRUE(w.db->CalcSatAt(iss, jd, kCalcLook, &r));
    return r.rangeRate;
  };
  // A time the ISS comes nearer and one it goes away, and between them its nearest point.
  double approaching = w.Time(), receding = 0;
  while (rangeRate(approaching) >= 0) approaching += 60.0 / 86400;
  // The search starts from the approaching time, so a change of sign is sure to lie between the
  // two.
  receding = approaching;
  while (rangeRate(receding) <= 0) receding += 60.0 / 86400;
  double lo = approaching, hi = receding;
  // Bisection keeps a negative rate at lo and a rate of zero or more at hi. Fifty halvings narrow
  // the gap to the limit of a double, where the rate is as good as zero.
  for (int i = 0; i < 50; ++i) (rangeRate(0.5 * (lo + hi)) < 0 ? lo : hi) = 0.5 * (lo + hi);
  const double nearest = 0.5 * (lo + hi);

  for (double jd : {approaching, receding, nearest}) {
    w.panel->UpdateTime(jd);
    const double rate = rangeRate(jd);
    const double f[2] = {145.8, 437.8};
    for (int row = 0; row < 2; ++row) {
      double value, down, upl;
      ASSERT_TRUE(grid->GetCellValue(row, 0).ToCDouble(&value));
      ASSERT_TRUE(grid->GetCellValue(row, 1).ToCDouble(&down));
      ASSERT_TRUE(grid->GetCellValue(row, 2).ToCDouble(&upl));
      EXPECT_EQ(value, f[row]);
      // The divisor is the speed of light in km/s. At -5 km/s, 145.8 MHz is shifted by 0.002432,
      // so the downlink is 145.802432 and the uplink 145.797568.
      EXPECT_NEAR(down, f[row] * (1 - rate / 299792.458), 1e-6);
      EXPECT_NEAR(upl, f[row] * (1 + rate / 299792.458), 1e-6);
      // Coming nearer, the downlink arrives higher and the uplink must be sent lower.
      if (jd == approaching) {
        EXPECT_GT(down, f[row]);
        EXPECT_LT(upl, f[row]);
      }
      if (jd == nearest) {
        // The cells are compared as texts: the remaining shift must vanish in the printed digits.
        EXPECT_EQ(grid->GetCellValue(row, 1), grid->GetCellValue(row, 0));
        EXPECT_EQ(grid->GetCellValue(row, 2), grid->GetCellValue(row, 0));
      }
    }
    EXPECT_EQ(grid->GetCellValue(1, 3), "Repeater");
  }

  // A satellite without frequencies has no rows.
  w.panel->SetSatellite(w.Index(20580));
  w.panel->UpdateTime(w.Time());
  EXPECT_EQ(grid->GetNumberRows(), 0);
}

TEST(BottomPanelPages, ASatelliteThatCannotBeComputedKeepsItsTextsAndShowsNoMadeUpValues) {
  BottomWorld w;
  const int iss = w.Index(25544), hst = w.Index(20580);
  w.panel->SetSatellite(iss);
  w.panel->UpdateTime(w.Time());
  const wxString elevation = w.panel->GetPositionItems().elevation->text;
  const wxString x = w.panel->GetStateVectorItems().x->text;
  ASSERT_FALSE(elevation.empty());

  // No propagator variant: every calculation of the two satellites fails from now on.
  w.db->GetSat(iss)->Init(99);
  w.db->GetSat(hst)->Init(99);
  // The ISS moves far in these 14.4 minutes, so unchanged texts prove that the old values were
  // kept and not computed anew.
  w.panel->UpdateTime(w.Time() + 0.01);
  EXPECT_EQ(w.panel->GetPositionItems().elevation->text, elevation);
  EXPECT_EQ(w.panel->GetStateVectorItems().x->text, x);

  // Another satellite that cannot be computed shows its own name and no number of the one before.
  w.panel->SetSatellite(hst);
  w.panel->UpdateTime(w.Time());
  EXPECT_TRUE(w.panel->GetIdentityItems().name->text.Contains("HST")) << w.panel->GetIdentityItems().name->text;
  EXPECT_EQ(w.panel->GetPositionItems().elevation->text, wxString::FromUTF8("Elevation: ?\xC2\xB0"));
  EXPECT_EQ(w.panel->GetElementItems().apogee->text, "Apogee: ? km");
  EXPECT_EQ(w.panel->GetStateVectorItems().x->text, "x: ? km");
  EXPECT_EQ(w.panel->GetPhysicalItems().magnitude->text, "Magnitude: ?");

  // Fresh rows that were never computed show their frequency and mirror, not a shift or flare of 0.
  w.panel->SetSatellite(iss);
  w.panel->UpdateTime(w.Time());
  Grid* freqs = w.panel->GetFreqPage()->GetGrid();
  ASSERT_EQ(freqs->GetNumberRows(), 2);
  EXPECT_EQ(freqs->GetCellValue(0, 0), "145.800000");
  EXPECT_EQ(freqs->GetCellValue(0, 1), "");
  EXPECT_EQ(freqs->GetCellValue(0, 2), "");
  w.panel->SetSatellite(hst);
  w.panel->UpdateTime(w.Time());
  Grid* mirrors = w.panel->GetMirrorPage()->GetGrid();
  ASSERT_EQ(mirrors->GetNumberRows(), 2);
  EXPECT_EQ(mirrors->GetCellValue(0, 0), "First");
  // Columns 3 to 5 hold the flare angle and its place, which need a computation; the name, tilt
  // and azimuth before them do not.
  for (int col = 3; col < 6; ++col) EXPECT_EQ(mirrors->GetCellValue(0, col), "") << col;
}

TEST(BottomPanelPages, TheMirrorPageShowsEachSwitchedOnMirrorsFlare) {
  BottomWorld w;
  const int hst = w.Index(20580);
  w.panel->SetSatellite(hst);
  Grid* grid = w.panel->GetMirrorPage()->GetGrid();
  ASSERT_EQ(grid->GetNumberRows(), 2);  // the mirror switched off is left out
  const std::vector<wxString> labels = {"Name", "Tilt", "Azimuth", "Flare angle", "Latitude", "Longitude"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(grid->GetColLabelValue(c), labels[c]);
  // Row and mirror are paired by index below, so the grid must list the mirrors in the order of
  // this vector.
  const std::vector<CMirror>& mirrors = w.db->GetSatMirrors(hst);
  int hits = 0, misses = 0;
  // Steps of ten minutes cover nearly eight hours, about five orbits of the HST, so that flares
  // both reach and miss the Earth.
  for (int step = 0; step < 48; ++step) {
    const double jd = w.Time() + step * 10.0 / 1440.0;
    w.panel->UpdateTime(jd);
    for (int row = 0; row < 2; ++row) {
      EXPECT_EQ(grid->GetCellValue(row, 0), row == 0 ? "First" : "Second");
      // These are 0.5 and 1 radian in degrees. The second mirror has them the other way round, so
      // exchanged columns or rows would be caught.
      EXPECT_EQ(grid->GetCellValue(row, 1), row == 0 ? "28.6479" : "57.2958");
      EXPECT_EQ(grid->GetCellValue(row, 2), row == 0 ? "57.2958" : "28.6479");
      double angle = 0, lat = 0, lon = 0;
      bool hit = false;
      ASSERT_TRUE(CalcFlareCentre(hst, jd, mirrors[row], angle, lat, lon, hit));
      double shown = 0;
      ASSERT_TRUE(grid->GetCellValue(row, 3).ToCDouble(&shown));
      // The angle comes back in radians but the latitude and longitude in degrees, so only the
      // angle is converted.
      EXPECT_NEAR(shown, angle / kDeg, 6e-5);
      (hit ? hits : misses)++;
      if (hit) {
        EXPECT_NEAR(SignedPlace(grid->GetCellValue(row, 4)), lat, 1e-3);
        EXPECT_NEAR(SignedPlace(grid->GetCellValue(row, 5)), Wrap180(lon), 1e-3);
      } else {
        EXPECT_EQ(grid->GetCellValue(row, 4), "---");
        EXPECT_EQ(grid->GetCellValue(row, 5), "---");
      }
    }
  }
  // Without at least one hit and one miss, one of the two branches above would never have been
  // tested.
  EXPECT_GT(hits, 0);
  EXPECT_GT(misses, 0);

  // A satellite without mirrors has no rows.
  w.panel->SetSatellite(w.Index(25544));
  w.panel->UpdateTime(w.Time());
  EXPECT_EQ(grid->GetNumberRows(), 0);
}

// The Sun by the low-precision formulas of the astronomical almanac: right ascension and declination,
// degrees.
void AlmanacSun(double jd, double& ra, double& dec) {
  const double n = jd - 2451545.0;
  // The mean longitude L grows past 360 degrees and is not reduced, which does no harm since it is
  // used only inside sines and cosines.
  const double L = 280.460 + 0.9856474 * n, g = (357.528 + 0.9856003 * n) * kDeg;
  const double lambda = (L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kDeg;
  const double eps = (23.439 - 0.0000004 * n) * kDeg;
  // atan2 returns values from -180 to 180, while a right ascension is usually given from 0 to 24
  // hours, so callers must compare through Wrap180.
  ra = std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda)) / kDeg;
  dec = std::asin(std::sin(eps) * std::sin(lambda)) / kDeg;
}

TEST(BottomPanelPages, TheSunAndMoonPageAgreesWithTheAlmanac) {
  BottomWorld w;
  const CSunMoonItems& items = w.panel->GetSunMoonItems();
  const struct {
    const char* what;
    double jd;
    // The phase is the angle at the Moon between Sun and Earth: 0 is full, 180 is new. The lit
    // share is (1 + cos phase) / 2, so the two ranges of a case belong together: 174 degrees gives
    // 0.27 %, and 85 to 95 degrees gives about 54 to 46 %.
    double phaseMin, phaseMax, litMin, litMax;
  } cases[] = {
      {"full Moon (eclipsed)", CalendarToJd(2018, 1, 31, 13.0, 27, 0, 0), 0.0, 1.5, 99.9, 100.0},
      {"new Moon", CalendarToJd(2018, 1, 17, 2.0, 17, 0, 0), 174.0, 180.0, 0.0, 0.3},
      {"first quarter", CalendarToJd(2018, 1, 24, 22.0, 20, 0, 0), 85.0, 95.0, 45.0, 55.0},
  };
  // No satellite is selected in any of the cases, as this page depends only on the time and the
  // observer.
  for (const auto& c : cases) {
    w.panel->UpdateTime(c.jd);
    const double phase = NumberIn(items.moonPhase->text), lit = NumberIn(items.moonIlluminated->text);
    EXPECT_GE(phase, c.phaseMin) << c.what;
    EXPECT_LE(phase, c.phaseMax) << c.what;
    EXPECT_GE(lit, c.litMin) << c.what;
    EXPECT_LE(lit, c.litMax) << c.what;
    EXPECT_TRUE(items.moonIlluminated->text.EndsWith("%")) << items.moonIlluminated->text;

    double ra, dec;
    AlmanacSun(c.jd, ra, dec);
    // The local hour angle is the sidereal time of Greenwich plus the observer's 14 degrees east
    // less the right ascension.
    const double hourAngle = (Gmst(c.jd) / kDeg + 14.0 - ra) * kDeg, phi = 50.0 * kDeg;
    const double alt = std::asin(std::sin(phi) * std::sin(dec * kDeg) +
                                 std::cos(phi) * std::cos(dec * kDeg) * std::cos(hourAngle)) / kDeg;
    // Azimuth runs from north through east. The minus sign puts a Sun past the meridian in the
    // west as a negative angle, and the wrapped difference below makes -90 equal to 270.
    const double az = std::atan2(-std::cos(dec * kDeg) * std::sin(hourAngle),
                                 std::cos(phi) * std::sin(dec * kDeg) -
                                     std::sin(phi) * std::cos(dec * kDeg) * std::cos(hourAngle)) / kDeg;
    EXPECT_NEAR(NumberIn(items.sunElevation->text), alt, 0.03) << c.what;
    EXPECT_NEAR(Wrap180(NumberIn(items.sunAzimuth->text) - az), 0.0, 0.05) << c.what;
    // Cutting at two spaces drops both words of the label, which leaves a minus sign at the front
    // where SexagesimalDeg looks for it.
    EXPECT_NEAR(SexagesimalDeg(items.sunDec->text.AfterFirst(' ').AfterFirst(' '), false), dec, 0.02) << c.what;
    EXPECT_NEAR(Wrap180(SexagesimalDeg(items.sunRa->text.AfterFirst(' ').AfterFirst(' '), true) - ra), 0.0, 0.03)
        << c.what;
    // The point under the Sun: its declination north, and west of Greenwich by its hour angle there.
    EXPECT_NEAR(SignedPlace(items.sunLatitude->text.AfterLast(' ')), dec, 0.02) << c.what;
    EXPECT_NEAR(Wrap180(SignedPlace(items.sunLongitude->text.AfterLast(' ')) - (ra - Gmst(c.jd) / kDeg)), 0.0, 0.03)
        << c.what;
  }
}

}  // namespace
