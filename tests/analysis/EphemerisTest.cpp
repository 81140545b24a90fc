// Ephemeris rows against an independent computation of look angles, night-only sampling at dusk
// and dawn, spans, steps, the orbit classes' steps, the field texts and the run file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <random>
#include <sstream>

#include "TestSupport.h"
#include "analysis/Ephemeris.h"
#include "astro/AngleMath.h"
#include "core/AngleConstants.h"
#include "core/FileUtils.h"
#include "satellites/EarthModel.h"

namespace {

const EphemerisSite kSite{50.0, 14.0, 300.0};

struct FixtureSat {
  std::unique_ptr<CSGP4_SDP4> sat;
  std::vector<std::array<double, 4>> rows;  // jd, elevation, azimuth, range
};

// The satellites and look angles of tests/data/satellites/look_angles.txt (computed with another
// implementation for the same site).
std::map<std::string, FixtureSat> ReadFixture() {
  ApplyEarthModel(1, nullptr);
  std::map<std::string, FixtureSat> out;
  std::istringstream in(kvtest::ReadFile(kvtest::DataPath("satellites/look_angles.txt")));
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("sat ", 0) == 0) {
      name = line.substr(4);
      std::string l1, l2, error;
      std::getline(in, l1);
      std::getline(in, l2);
      out[name].sat = MakeSatelliteFromTle(name, l1, l2, kSgpRevised, nullptr, true, error);
      continue;
    }
    std::istringstream row(line);
    std::array<double, 4> r;
    row >> r[0] >> r[1] >> r[2] >> r[3];
    out[name].rows.push_back(r);
  }
  return out;
}

double AngleDiff(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

TEST(EphemerisRows, AgreeWithIndependentLookAngles) {
  auto fixture = ReadFixture();
  ASSERT_EQ(fixture.size(), 3u);
  int rows = 0;
  for (auto& f : fixture) {
    ASSERT_TRUE(f.second.sat) << f.first;
    for (const auto& r : f.second.rows) {
      EphemerisRow row;
      ASSERT_TRUE(ComputeEphemerisRow(*f.second.sat, kSite, r[0], row));
      EXPECT_EQ(row.jd, r[0]);
      EXPECT_NEAR(row.elevation, r[1], 1e-5) << f.first;
      EXPECT_LT(AngleDiff(row.azimuth, r[2]), 1e-5 / std::max(std::cos(r[1] * kDegToRad), 0.05)) << f.first;
      EXPECT_NEAR(row.range, r[3], 0.001) << f.first;
      EXPECT_NEAR(row.age, r[0] - f.second.sat->GetEpoch(), 1e-12);
      ++rows;
    }
  }
  EXPECT_GT(rows, 20);
}

TEST(EphemerisRows, SkyPlaceOfTheZenithIsTheSiteAndItsSiderealTime) {
  // Straight up: declination = latitude (geodetic here), hour angle 0, right ascension = local
  // sidereal time.
  const double jd = 2460311.25;
  double ra, dec, ha;
  HorizontalToEquatorial(kSite, jd, 90.0, 0.0, ra, dec, ha);
  EXPECT_NEAR(dec, 50.0, 1e-9);
  EXPECT_LT(AngleDiff(ha, 0.0), 1e-6);
  double lst = std::fmod(CalcGmst(jd) * kRadToDeg + 14.0, 360.0);
  EXPECT_LT(AngleDiff(ra, lst), 1e-6);
  // Due south on the horizon at 50 N: declination -40, hour angle 0.
  HorizontalToEquatorial(kSite, jd, 0.0, 180.0, ra, dec, ha);
  EXPECT_NEAR(dec, -40.0, 1e-9);
  EXPECT_LT(AngleDiff(ha, 0.0), 1e-6);
}

// Samples of a run; steps fixed.
std::vector<EphemerisRow> Sample(CSGP4_SDP4& sat, double from, double to, double sunLimit, double stepSeconds) {
  std::vector<EphemerisRow> rows;
  EphemerisCallbacks cb;
  cb.sample = [&](const EphemerisRow& r, bool computed) {
    EXPECT_TRUE(computed);
    rows.push_back(r);
  };
  cb.stepSeconds = [=](const EphemerisRow&, bool) { return stepSeconds; };
  SampleEphemeris(sat, kSite, from, to, sunLimit, cb);
  return rows;
}

TEST(EphemerisSampling, RowsAreThePropagatorsLookAnglesAtTheStepInstants) {
  auto fixture = ReadFixture();
  CSGP4_SDP4& iss = *fixture["ISS (ZARYA)"].sat;
  const double from = 2460311.0, to = from + 0.25;
  // The Sun is always below 90 degrees: every step is a sample.
  auto rows = Sample(iss, from, to, 90.0, 600.0);
  ASSERT_EQ(rows.size(), 37u);
  for (size_t k = 0; k < rows.size(); ++k) {
    const double t = k + 1 == rows.size() ? to : JdPlusSeconds(from, 600.0 * static_cast<double>(k));
    EXPECT_DOUBLE_EQ(rows[k].jd, t);
    ObserverState obs;
    obs.Set(kSite.latitude, kSite.longitude, kSite.height, t);
    SatCalcResult r;
    ASSERT_TRUE(iss.Calc(t, kCalcLook, &obs, &r));
    EXPECT_EQ(rows[k].elevation, r.elevation);
    EXPECT_EQ(rows[k].azimuth, r.azimuth);
    EXPECT_EQ(rows[k].range, r.range);
  }
}

// The instant the Sun crosses the limit between a and b, to a millisecond, by plain bisection.
double SunCrossing(double a, double b, double limit) {
  SunElevation sun(kSite);
  bool aboveAtA = sun.At(a) > limit;
  while ((b - a) * 86400.0 > 0.001) {
    double m = (a + b) / 2;
    ((sun.At(m) > limit) == aboveAtA ? a : b) = m;
  }
  return (a + b) / 2;
}

TEST(EphemerisSampling, NightOnlyStartsAtDuskAndEndsAtDawn) {
  auto fixture = ReadFixture();
  CSGP4_SDP4& iss = *fixture["ISS (ZARYA)"].sat;
  const double limit = -6.0;
  const double noon = 2460311.0;  // 2024-01-01 12:00 UT, the Sun up at 50 N 14 E
  auto rows = Sample(iss, noon, noon + 1.0, limit, 600.0);
  ASSERT_GT(rows.size(), 50u);
  SunElevation sun(kSite);
  ASSERT_GT(sun.At(noon), limit);
  const double dusk = SunCrossing(rows.front().jd - 0.01, rows.front().jd + 0.01, limit);
  EXPECT_LT(std::fabs(rows.front().jd - dusk) * 86400.0, 1.0);
  EXPECT_LT(sun.At(rows.front().jd - 2.0 / 86400), sun.At(rows.front().jd - 60.0 / 86400));  // setting
  // Every sample lies in the night; the one after dawn moved back to dawn; none at the (sunlit) end.
  for (const auto& r : rows) EXPECT_LT(sun.At(r.jd), limit + 0.01);
  const double dawn = SunCrossing(rows.back().jd - 0.01, rows.back().jd + 0.01, limit);
  EXPECT_LT(std::fabs(rows.back().jd - dawn) * 86400.0, 1.0);
  EXPECT_LT(rows.back().jd, noon + 1.0 - 0.1);
  // Between dusk and dawn the steps are the step.
  for (size_t k = 2; k + 1 < rows.size(); ++k) EXPECT_NEAR((rows[k].jd - rows[k - 1].jd) * 86400, 600.0, 0.002);

  // A span ending in the night ends with a sample at its end.
  auto evening = Sample(iss, noon, noon + 0.25, limit, 600.0);
  ASSERT_FALSE(evening.empty());
  EXPECT_EQ(evening.back().jd, noon + 0.25);
  EXPECT_LT(std::fabs(evening.front().jd - dusk) * 86400.0, 1.0);
  // A span wholly in daylight gives nothing.
  EXPECT_TRUE(Sample(iss, noon, noon + 0.1, limit, 600.0).empty());
}

// The side of the limit a run takes for the Sun is the side of the Sun computed outright, at any
// instant: on a fine grid, at random instants, and a millisecond to a few seconds from every
// crossing; where the Sun races through the limit, where it creeps along it (the pole at the
// equinox), where it only grazes it, and where it never reaches it. It is computed far less often
// than it is asked, which is what it is for.
TEST(EphemerisSampling, SunSidesAreThoseOfTheSunComputedOutright) {
  const double jan = CalendarToJd(2018, 1, 21, 12, 0, 0, 0);
  const double may = CalendarToJd(2018, 5, 17, 12, 0, 0, 0);
  const double equinox = CalendarToJd(2018, 3, 19, 0, 0, 0, 0);
  const double december = CalendarToJd(2018, 12, 20, 0, 0, 0, 0);
  const struct {
    const char* what;
    EphemerisSite site;
    double limit, start, days;
    bool crosses;
  } cases[] = {
      {"50 N in January, civil dusk and dawn", {50.0, 14.0, 300.0}, -6, jan, 2, true},
      {"64 N in May, the Sun grazing the limit at midnight", {64.0, 20.0, 0.0}, -6, may, 4, true},
      {"the equator, the horizon", {0.0, -78.0, 2800.0}, 0, jan, 1, true},
      {"the North Pole at the equinox, the Sun creeping along the horizon", {90.0, 0.0, 0.0}, 0, equinox, 3, true},
      {"78 S in December, the Sun never down to the limit", {-78.0, 166.0, 0.0}, -6, december, 1, false},
      {"a limit above the zenith", {50.0, 14.0, 0.0}, 91, jan, 1, false},
  };
  std::mt19937 random(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SunLimitSides sides(c.site, c.limit);
    SunElevation sun(c.site);
    auto outright = [&](double jd) {
      const double e = sun.At(jd);
      return e > c.limit ? 1 : e < c.limit ? -1 : 0;
    };
    std::vector<double> instants;
    // 37 seconds share no instant with a grid of minutes.
    for (double t = c.start; t <= c.start + c.days; t += 37.0 / 86400) instants.push_back(t);
    std::uniform_real_distribution<double> anywhere(c.start, c.start + c.days);
    for (int k = 0; k < 2000; ++k) instants.push_back(anywhere(random));
    // Next to every crossing found on a grid of five minutes.
    int crossings = 0;
    for (double a = c.start; a < c.start + c.days; a += 300.0 / 86400) {
      double lo = a, hi = a + 300.0 / 86400;
      const int before = outright(lo);
      if (before == outright(hi)) continue;
      ++crossings;
      while (hi - lo > 1e-9) {
        const double m = (lo + hi) / 2;
        (outright(m) == before ? lo : hi) = m;
      }
      for (double seconds : {0.001, 0.002, 0.01, 0.5, 1.0, 3.0, 60.0})
        for (double sign : {-1.0, 1.0}) instants.push_back(lo + sign * seconds / 86400);
      instants.push_back(lo);
      instants.push_back(hi);
    }
    EXPECT_EQ(crossings > 0, c.crosses);
    // Asked in no particular order, as the satellites of a run and their bisections ask.
    std::shuffle(instants.begin(), instants.end(), random);
    size_t differ = 0;
    for (double t : instants)
      if (sides.At(t) != outright(t) && differ++ == 0) ADD_FAILURE() << "differs at " << std::setprecision(17) << t;
    EXPECT_EQ(differ, 0u);
    EXPECT_LT(sides.Computations(), static_cast<long long>(instants.size()) / 4) << instants.size();
  }
}

// The step instants are the start plus whole steps, however many there are, and the end is sampled
// once, exactly at the end, whether a step lands on it or not. Added up one by one, steps drifted (0.7 s
// over an hour of 0.1 s steps) and one falling a hair short of the end wrote the end twice.
TEST(EphemerisSampling, StepsAreCountedFromTheStartAndTheEndComesOnce) {
  auto fixture = ReadFixture();
  CSGP4_SDP4& iss = *fixture["ISS (ZARYA)"].sat;
  const struct {
    const char* what;
    double start, minutes, step;  // step in seconds
    size_t rows;
  } cases[] = {
      {"0.1 s over an hour", 2460311.0, 60, 0.1, 36001},
      {"1 min over a day", 2460311.0 + 22.0 / 24, 1440, 60, 1441},
      {"1 min over ten hours", 2460311.5, 600, 60, 601},
      {"1 h over ten days", 2460311.0, 14400, 3600, 241},
      {"a day ending on the start", 2460312.0, -1440, 60, 1441},
      {"7 min over 100 min: the end between two steps", 2460311.0, 100, 420, 16},
      {"a span shorter than a step", 2460311.0, 5, 600, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double from, to;
    EphemerisSpan(c.start, c.minutes, from, to);
    auto rows = Sample(iss, from, to, 90.0, c.step);
    EXPECT_EQ(rows.size(), c.rows);
    if (rows.size() < 2) continue;
    EXPECT_EQ(rows.front().jd, from);
    EXPECT_EQ(rows.back().jd, to);
    size_t drifted = 0, repeated = 0;  // the first row off its instant, the first that reads as the one before
    for (size_t k = 1; k + 1 < rows.size() && !drifted; ++k)
      if (std::fabs((rows[k].jd - from) * 86400.0 - static_cast<double>(k) * c.step) > 1e-4) drifted = k;
    EXPECT_EQ(drifted, 0u) << (rows[drifted].jd - from) * 86400.0;
    // The last gap is a step or what is left of one, never a sliver; at whole seconds no two rows
    // read the same.
    const double lastGap = (rows.back().jd - rows[rows.size() - 2].jd) * 86400.0;
    EXPECT_GT(lastGap, 0.01);
    EXPECT_LT(lastGap, c.step + 1e-4);
    for (size_t k = 1; k < rows.size() && c.step >= 1 && !repeated; ++k)
      if (FormatEphemerisField(0, rows[k]) == FormatEphemerisField(0, rows[k - 1])) repeated = k;
    EXPECT_EQ(repeated, 0u) << FormatEphemerisField(0, rows[repeated]);
  }
}

TEST(EphemerisSampling, SpansAndSteps) {
  double from, to;
  EphemerisSpan(2460311.0, -90.0, from, to);
  EXPECT_DOUBLE_EQ(from, 2460311.0 - 90.0 / 1440);
  EXPECT_EQ(to, 2460311.0);
  EphemerisSpan(2460311.0, 90.0, from, to);
  EXPECT_EQ(from, 2460311.0);
  EXPECT_DOUBLE_EQ(to, 2460311.0 + 90.0 / 1440);
  auto fixture = ReadFixture();
  EXPECT_TRUE(Sample(*fixture["ISS (ZARYA)"].sat, 2460311.0, 2460311.0, 90.0, 60.0).empty());

  struct Unit {
    double value;
    int unit;
    double minutes;
  };
  for (Unit u : {Unit{10, 0, 10}, Unit{2, 1, 120}, Unit{1.5, 2, 2160}, Unit{7, 9, 7}})
    EXPECT_EQ(UnitMinutes(u.value, u.unit), u.minutes) << u.unit;
  struct Step {
    double minutes;
    bool usable;
  };
  for (Step s : {Step{10, true}, Step{1.0 / 60000, true}, Step{0.5 / 60000, false}, Step{0, false}, Step{-5, false},
                 Step{NAN, false}, Step{INFINITY, false}})
    EXPECT_EQ(IsUsableStep(s.minutes), s.usable) << s.minutes;
}

TEST(EphemerisSampling, OrbitClassesChooseTheirSteps) {
  auto fixture = ReadFixture();
  const double leo = 1, heo = 2, geo = 3;
  EXPECT_EQ(ChooseClassStep(*fixture["GEO 10E"].sat, 38000, true, leo, heo, geo), geo);
  EXPECT_EQ(ChooseClassStep(*fixture["ISS (ZARYA)"].sat, 9000, true, leo, heo, geo), leo);
  EXPECT_EQ(ChooseClassStep(*fixture["MOLNIYA 1-36"].sat, 25000, true, leo, heo, geo), heo);
  EXPECT_EQ(ChooseClassStep(*fixture["MOLNIYA 1-36"].sat, 1500, true, leo, heo, geo), leo);
  EXPECT_EQ(ChooseClassStep(*fixture["MOLNIYA 1-36"].sat, 1500, false, leo, heo, geo), heo);
}

TEST(EphemerisText, FieldsKeepTheirWidths) {
  EphemerisRow r;
  r.jd = CalendarToJd(2024, 1, 1, 17, 5, 9, 400);
  r.azimuth = 5.25;
  r.elevation = -3.5;
  r.error = 2.25;
  r.magnitude = 3.14;
  r.range = 1234.9;
  r.phase = 99.6;
  r.ra = 359.00001;
  r.dec = -12.5;
  r.age = 12.9;
  r.hourAngle = 45;
  const char* expected[kEphemerisFieldCount] = {"17 05 09", "005.2500", "-03.5000", "00002.2", "3.1 ", "001234",
                                                "100",      "359.0000", "-12.5000", "00012", "045.0000"};
  for (int i = 0; i < kEphemerisFieldCount; ++i) EXPECT_EQ(FormatEphemerisField(i, r), expected[i]) << i;
  EXPECT_EQ(FormatEphemerisLine(r),
            "17 05 09  005.2500  -03.5000 00002.2 3.1  001234 100 359.0000 -12.5000 00012 045.0000");
  struct Wide {
    double range, age;
    const char* rangeText;
    const char* ageText;
  };
  // High orbits and old or future sets keep their columns.
  for (Wide w : {Wide{384400.7, 10957.2, "384400", "10957"}, Wide{99999, -3.7, "099999", "-0003"}}) {
    r.range = w.range;
    r.age = w.age;
    EXPECT_EQ(FormatEphemerisField(5, r), w.rangeText);
    EXPECT_EQ(FormatEphemerisField(9, r), w.ageText);
    EXPECT_EQ(FormatEphemerisLine(r).size(), 85u);  // as the line above
  }
  // The error of old sets grows with the square of the age: it stays in its column and is never
  // shown as a smaller number than it is.
  const struct {
    double error;
    const char* text;
  } errors[] = {{1625.46, "01625.5"}, {99999.9, "99999.9"}, {99999.96, "1.0e+05"}, {3.5e7, "3.5e+07"},
                {2.44e99, "2.4e+99"}, {1e100, "*******"}, {HUGE_VAL, "*******"}, {std::nan(""), "*******"}};
  for (const auto& e : errors) {
    r.error = e.error;
    EXPECT_EQ(FormatEphemerisField(3, r), e.text) << e.error;
  }
  r.magnitude = 999;
  EXPECT_EQ(FormatEphemerisField(4, r), "?   ");
  r.shadowed = true;
  EXPECT_EQ(FormatEphemerisField(4, r), "s   ");
  DateTimeFields d;
  d.year = 2024;
  d.month = 1;
  d.day = 5;
  EXPECT_EQ(FormatEphemerisHeader(d, "ISS (ZARYA)", 25544, 999), "2024 1 5   ISS (ZARYA) #25544 #999");
}

TEST(EphemerisText, ShadowAndUnknownMagnitudeFromTheCalculation) {
  auto fixture = ReadFixture();
  CSGP4_SDP4& iss = *fixture["ISS (ZARYA)"].sat;
  iss.SetStdMagnitude(-1.8);
  bool sawShadow = false, sawLit = false;
  for (double jd = 2460311.0; jd < 2460311.1; jd += 1.0 / 1440) {
    EphemerisRow r;
    ASSERT_TRUE(ComputeEphemerisRow(iss, kSite, jd, r));
    if (r.shadowed) {
      sawShadow = true;
      EXPECT_EQ(FormatEphemerisField(4, r), "s   ");
    } else {
      sawLit = true;
      EXPECT_LT(r.magnitude, 20);
    }
  }
  EXPECT_TRUE(sawShadow);
  EXPECT_TRUE(sawLit);
  iss.SetStdMagnitude(999);
  EphemerisRow r;
  for (double jd = 2460311.0; jd < 2460311.1; jd += 1.0 / 1440) {
    ASSERT_TRUE(ComputeEphemerisRow(iss, kSite, jd, r));
    if (!r.shadowed) break;
  }
  EXPECT_EQ(FormatEphemerisField(4, r), "?   ");
}

// The all-satellites runs write what they wrote when the Sun's elevation was computed afresh for every
// satellite at every instant, to the byte: the files under tests/data/analysis/ephemeris were written
// that way and are never to be made again. Between them the runs cross dusks and dawns at two
// latitudes, the steps of the three orbit classes differ, and in May at 64 N the Sun only just sinks
// below the limit at midnight (and on the last night not at all), so that the instants next to the
// limit decide what is sampled.
TEST(EphemerisFiles, RunsWriteWhatTheyWroteBefore) {
  ApplyEarthModel(1, nullptr);
  namespace fs = std::filesystem;
  const fs::path fixtures = kvtest::DataPath("analysis/ephemeris");
  const struct {
    const char* what;
    EphemerisSite site;
    int year, month, day;  // the span starts at noon UT of that day
    double days, sunLimit, minElevation, leo, heo, geo;
    const char* runFile;  // null: a file per satellite
  } cases[] = {
      {"one file, 50 N in January", {50.0, 14.0, 300.0}, 2018, 1, 21, 1.25, -6, 10, 1, 7, 30, "january.txt"},
      {"a file per satellite, 64 N in May", {64.0, 20.0, 0.0}, 2018, 5, 17, 4, -6, 5, 1.5, 10, 45, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvtest::TempDir dir;
    EphemerisFilesRun run;
    std::istringstream sets(kvtest::ReadFile((fixtures / "sets.txt").string()));
    std::string name, l1, l2, error;
    while (std::getline(sets, name) && std::getline(sets, l1) && std::getline(sets, l2)) {
      auto sat = MakeSatelliteFromTle(name, l1, l2, kSgpRevised, nullptr, true, error);
      ASSERT_TRUE(sat) << name << ": " << error;
      // Magnitudes for some, so that lit, shadowed and unknown ones are written.
      if (run.satellites.size() % 2 == 0) sat->SetStdMagnitude(-1.0 + run.satellites.size());
      const int norad = sat->GetNoradNumber(), elset = sat->GetElementSetNumber();
      run.satellites.push_back({std::move(sat), wxString::FromUTF8(name), norad, elset});
    }
    ASSERT_EQ(run.satellites.size(), 6u);
    run.site = c.site;
    run.from = CalendarToJd(c.year, c.month, c.day, 12, 0, 0, 0);
    run.to = run.from + c.days;
    run.sunLimit = c.sunLimit;
    run.minElevation = c.minElevation;
    run.leo = c.leo;
    run.heo = c.heo;
    run.geo = c.geo;
    run.start = JdToDateTimeFieldsZone(run.from, 0);
    run.folder = dir.path();
    if (c.runFile) run.runFile = dir / c.runFile;
    // A satellite's file gathers the runs: the new one goes behind what it holds.
    const std::string earlier = "2018 5 1   ISS (ZARYA) #25544 #999\n\n";
    if (!c.runFile) kvtest::WriteFile(dir / "sat25544.txt", earlier);
    EphemerisProgress progress;
    const EphemerisFilesResult result = WriteEphemerisFiles(run, progress);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.stopped);
    EXPECT_GT(result.rows, 0);
    const fs::path expected = fixtures / (c.runFile ? fs::path(c.runFile) : fs::path("may"));
    std::map<std::string, std::string> written, wanted;
    for (const auto& e : fs::directory_iterator(dir.path())) written[e.path().filename().string()] = kvtest::ReadFile(e.path().string());
    if (c.runFile) {
      wanted[c.runFile] = kvtest::ReadFile(expected.string());
    } else {
      for (const auto& e : fs::directory_iterator(expected)) wanted[e.path().filename().string()] = kvtest::ReadFile(e.path().string());
      EXPECT_EQ(written["sat25544.txt"].rfind(earlier, 0), 0u);
    }
    ASSERT_FALSE(wanted.empty());
    // Compared line by line, so that a difference is shown where it is.
    EXPECT_EQ(written.size(), wanted.size());
    for (const auto& w : wanted) {
      std::istringstream a(written[w.first]), b(w.second);
      std::string la, lb;
      int line = 0;
      while (std::getline(b, lb)) {
        ++line;
        if (!std::getline(a, la)) la = "(nothing)";
        if (la != lb) {
          ADD_FAILURE() << w.first << " line " << line << ":\n  written " << la << "\n  fixture " << lb;
          break;
        }
      }
      EXPECT_EQ(written[w.first], w.second) << w.first;
    }
  }
}

TEST(EphemerisFiles, ARunInTheSameSecondGetsItsOwnFile) {
  kvtest::TempDir dir;
  DateTimeFields now;
  now.year = 2026;
  now.month = 12;
  now.day = 12;
  now.hour = 9;
  now.minute = 5;
  now.second = 7;
  const wxString first = UniqueRunFileName(dir.path(), now);
  EXPECT_EQ(first, wxString(dir / "2026-12-12 09-05-07.txt"));
  kvtest::WriteFile(first.ToStdString(), "old");
  const wxString second = UniqueRunFileName(dir.path(), now);
  EXPECT_EQ(second, wxString(dir / "2026-12-12 09-05-07 (2).txt"));
  kvtest::WriteFile(second.ToStdString(), "old");
  EXPECT_EQ(UniqueRunFileName(dir.path(), now), wxString(dir / "2026-12-12 09-05-07 (3).txt"));
}

// A run of the fixture's satellites into "<folder>/run.txt", a quarter of a day from the first one's
// epoch at one-minute steps, every step a row.
EphemerisFilesRun EveryStepARow(const std::map<std::string, FixtureSat>& fixture, const std::string& folder) {
  EphemerisFilesRun run;
  for (const auto& entry : fixture)
    run.satellites.push_back({entry.second.sat->Clone(), wxString::FromUTF8(entry.first), 1, 1});
  run.site = kSite;
  run.from = fixture.begin()->second.sat->GetEpoch();
  run.to = run.from + 0.25;
  run.sunLimit = 90;
  run.minElevation = -90;
  run.leo = run.heo = run.geo = 1;
  run.folder = folder;
  run.runFile = folder + "/run.txt";
  return run;
}

// A folder the run's file cannot be made in is said before any step is computed: nothing holds the
// file's name while the run computes, so the folder is tried with the temporary file at once.
TEST(EphemerisFiles, AFolderTheRunsFileCannotBeMadeInEndsTheRunBeforeItsFirstStep) {
  auto fixture = ReadFixture();
  kvtest::TempDir dir;
  const struct {
    const char* what;
    std::string folder;
    bool refused;  // by the user's right, as the check in force tells it
    std::string reason;
  } cases[] = {
      {"a folder the user may not write", dir / "Ephemeris", true, "the folder " + dir / "Ephemeris" + " is write-protected"},
      {"no such folder", dir / "gone", false, "No such file or directory"},
  };
  std::filesystem::create_directory(dir / "Ephemeris");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EphemerisFilesRun run = EveryStepARow(fixture, c.folder);
    const std::string folder = c.folder;
    WriteAccessCheck previous;
    if (c.refused) previous = SetWriteAccessCheck([folder](const std::string& path) { return path != folder; });
    EphemerisProgress progress;
    long steps = 0;
    progress.onStep = [&](double) { ++steps; };
    const EphemerisFilesResult result = WriteEphemerisFiles(run, progress);
    if (c.refused) SetWriteAccessCheck(previous);
    EXPECT_EQ(result.error, "Error while writing file " + run.runFile + ": " + c.reason);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(result.rows, 0);
    EXPECT_TRUE(result.runFile.empty());
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir / "Ephemeris"));
}

// The run's own file has no name while the run computes: a run killed half-way leaves nothing under
// it. A file that takes the name meanwhile (another copy of the program, in the same second) keeps it,
// and the run's rows go under the next free name; a link of that name, even one that leads nowhere, is
// no place to write through.
TEST(EphemerisFiles, TheRunsFileIsNamedOnlyWithItsRowsAndNeverOverAnother) {
  namespace fs = std::filesystem;
  auto fixture = ReadFixture();
  const struct {
    const char* what;
    std::vector<std::string> takenMeanwhile;  // names that appear while the run computes
    bool asLink;
    const char* placed;
  } cases[] = {
      {"nothing takes the name", {}, false, "run.txt"},
      {"a file takes the name", {"run.txt"}, false, "run (2).txt"},
      {"files take the name and the next", {"run.txt", "run (2).txt"}, false, "run (3).txt"},
      {"a link to nowhere takes the name", {"run.txt"}, true, "run (2).txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvtest::TempDir dir;
    EphemerisFilesRun run = EveryStepARow(fixture, dir.path());
    EphemerisProgress progress;
    long steps = 0;
    std::vector<std::string> seenMeanwhile;
    progress.onStep = [&](double) {
      if (++steps != 100) return;
      for (const auto& e : fs::directory_iterator(dir.path())) seenMeanwhile.push_back(e.path().filename().string());
      for (const std::string& name : c.takenMeanwhile) {
        if (c.asLink)
          fs::create_symlink("nowhere/" + name, dir / name);
        else
          kvtest::WriteFile(dir / name, "another run's " + name);
      }
    };
    const EphemerisFilesResult result = WriteEphemerisFiles(run, progress);
    ASSERT_TRUE(result.error.empty()) << result.error;
    // Nothing with a name while the rows were made but the hidden temporary file, where the file
    // system gives it one.
    EXPECT_LE(seenMeanwhile.size(), 1u);
    for (const std::string& name : seenMeanwhile) EXPECT_TRUE(IsAtomicWriteTempName(name)) << name;
    EXPECT_EQ(result.runFile, wxString(dir / c.placed));
    const std::string written = kvtest::ReadFile(dir / c.placed);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), result.rows + 2 * static_cast<long>(fixture.size()));
    for (const std::string& name : c.takenMeanwhile) {
      if (c.asLink) {
        EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
        EXPECT_FALSE(fs::exists(dir / name)) << name;
      } else {
        EXPECT_EQ(kvtest::ReadFile(dir / name), "another run's " + name);
      }
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left.size(), c.takenMeanwhile.size() + 1);
  }
}

}  // namespace
