// Flare mirrors: the mirror file, the Iridium status list, the reflection geometry against a plain
// vector calculation and the flare's ground point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FlareFreqTestSupport.h"
#include "astro/AngleMath.h"
#include "astro/EarthShape.h"
#include "astro/RayEarth.h"
#include "satellites/FlareMirrors.h"

using namespace kvtest;

namespace {

const double kJd = 2458139.0;  // 2018 Jan 21.5 UT, a day after the fixture's epochs

TEST(MirrorLine, ReadsTheFileWords) {
  struct Case {
    const char* line;
    bool ok;
    int norad;
    const char* name;
    double a1, a2, amax;
    bool status;
  };
  const Case cases[] = {
      {"24967 MMA 40 240 5", true, 24967, "MMA", 40, 240, 5, true},
      {"24967 MMA 40 240 5 0", true, 24967, "MMA", 40, 240, 5, false},
      {"24967 MMA 40 240 5 -3", true, 24967, "MMA", 40, 240, 5, false},
      {"24967 MMA 40 240 5 x", true, 24967, "MMA", 40, 240, 5, true},
      {"24967\tpanel   12.5\t-7 2.25 1 extra words", true, 24967, "panel", 12.5, -7, 2.25, true},
      {"24967 MMA 40 240", false, 0, "", 0, 0, 0, true},
      {"24967 MMA forty 240 5", false, 0, "", 0, 0, 0, true},
      {"24967 MMA 40 nan 5", false, 0, "", 0, 0, 0, true},
      {"249x7 MMA 40 240 5", false, 0, "", 0, 0, 0, true},
      {"24967 two words 40 240 5", false, 0, "", 0, 0, 0, true},
      // Each angle within what a mirror has: a turn either way, a largest angle up to a half turn.
      {"24967 MMA -360 360 180", true, 24967, "MMA", -360, 360, 180, true},
      {"24967 MMA 0.0041667 0 0", true, 24967, "MMA", 0.0041667, 0, 0, true},
      {"24967 MMA 1e308 240 5", false, 0, "", 0, 0, 0, true},
      {"24967 MMA 40 -360.5 5", false, 0, "", 0, 0, 0, true},
      {"24967 MMA 40 240 -5", false, 0, "", 0, 0, 0, true},
      {"24967 MMA 40 240 180.5", false, 0, "", 0, 0, 0, true},
      {"24967 MMA 1e-320 240 5", false, 0, "", 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    CMirror m;
    int norad = -1;
    ASSERT_EQ(m.ParseLine(c.line, norad), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(norad, c.norad);
    EXPECT_EQ(m.name, c.name);
    EXPECT_NEAR(m.angle1, c.a1 * kDegToRad, 1e-15);
    EXPECT_NEAR(m.angle2, c.a2 * kDegToRad, 1e-15);
    EXPECT_NEAR(m.maxangle, c.amax * kDegToRad, 1e-15);
    EXPECT_EQ(m.status, c.status);
    EXPECT_TRUE(m.saved);
  }
}

TEST(MirrorLine, WritesDegreesAndKeepsEveryNameOneWord) {
  struct Case {
    const char* name;
    double a1;
    bool status;
    const char* line;
    const char* nameReadBack;
  };
  const Case cases[] = {
      {"MMA", 40, true, "7 MMA 40 240 5 1", "MMA"},
      {"MMA", 12.3456789, false, "7 MMA 12.3457 240 5 0", "MMA"},
      {"left panel", 40, true, "7 left_panel 40 240 5 1", "left_panel"},
      {"", 40, true, "7 _ 40 240 5 1", "_"},
  };
  for (const Case& c : cases) {
    CMirror m(c.name, c.a1 * kDegToRad, 240 * kDegToRad, 5 * kDegToRad, true);
    m.status = c.status;
    EXPECT_EQ(m.FormatLine(7), c.line);
    // The line reads back at the next start with the angles in their places.
    CMirror back;
    int norad = 0;
    ASSERT_TRUE(back.ParseLine(m.FormatLine(7), norad)) << c.line;
    EXPECT_EQ(back.name, c.nameReadBack);
    EXPECT_NEAR(back.angle2, 240 * kDegToRad, 1e-12);
  }
}

TEST(MirrorGeometry, RotationNormalAndReflection) {
  // The first column of the rotation is the normal in the satellite frame.
  CMirror m("m", 30 * kDegToRad, 70 * kDegToRad, 0, true);
  const double c1 = std::cos(30 * kDegToRad), s1 = std::sin(30 * kDegToRad);
  const double c2 = std::cos(70 * kDegToRad), s2 = std::sin(70 * kDegToRad);
  EXPECT_NEAR(m.rotation.At(0, 0), c2 * c1, 1e-15);
  EXPECT_NEAR(m.rotation.At(1, 0), s2 * c1, 1e-15);
  EXPECT_NEAR(m.rotation.At(2, 0), -s1, 1e-15);

  // Normal along the track: a Sun whose inertial form points along the velocity comes back reversed.
  // The Sun vector has its polar axis second: (0, 0, 1) is (0, 1, 0) inertial.
  CMirror along("a", 0, 0, 0, true);
  XYZ reflected = along.ReflectSunDirection(XYZ(7000, 0, 0), XYZ(0, 7.5, 0), XYZ(0, 0, 1));
  EXPECT_NEAR((reflected - XYZ(0, -1, 0)).Length(), 0.0, 1e-15);
  // A Sun across the normal stays where it is.
  reflected = along.ReflectSunDirection(XYZ(7000, 0, 0), XYZ(0, 7.5, 0), XYZ(0, 1, 0));
  EXPECT_NEAR((reflected - XYZ(0, 0, 1)).Length(), 0.0, 1e-15);
}

// The reflection and the flare angle by plain vectors: the mirror normal in inertial axes, sunlight
// reflected about it, compared with the direction from the observer to the satellite.
double ReferenceFlareAngle(const CMirror& m, const XYZ& p, const XYZ& v, const XYZ& o, const XYZ& sunPolarSecond,
                           XYZ& towardsMirror) {
  const XYZ along = Unit(v), normalOfOrbit = Unit(p.Cross(v)), outward = Unit(along.Cross(normalOfOrbit));
  const XYZ local(std::cos(m.angle2) * std::cos(m.angle1), std::sin(m.angle2) * std::cos(m.angle1),
                  -std::sin(m.angle1));
  const XYZ n = along * local.x + normalOfOrbit * local.y + outward * local.z;
  const XYZ s = Unit(XYZ(sunPolarSecond.x, sunPolarSecond.z, sunPolarSecond.y));
  // The beam leaves along 2(s.n)n - s; this points back up it, from the ground to the mirror.
  towardsMirror = Unit(s - n * (2 * Dot(s, n)));
  return std::acos(std::max(-1.0, std::min(1.0, Dot(towardsMirror, Unit(p - o)))));
}

TEST(MirrorGeometry, FlareAngleAgreesWithAPlainVectorCalculation) {
  struct Case {
    XYZ p, v, o, sun;
  };
  const Case cases[] = {
      {XYZ(6800, 500, 1200), XYZ(-0.9, 7.4, 1.1), XYZ(4000, 300, 4900), XYZ(0.3, -0.2, 0.93)},
      {XYZ(-2000, 6500, -300), XYZ(-6.1, -1.8, 4.0), XYZ(-1500, 5800, 1000), XYZ(-0.8, 0.4, 0.4)},
      // an eccentric orbit: the velocity far from perpendicular to the radius
      {XYZ(20000, 5000, 3000), XYZ(2.0, 3.0, 0.5), XYZ(5000, 1000, 3000), XYZ(0.1, 0.9, -0.4)},
  };
  const double angles[][3] = {{40, 240, 5}, {40, 120, 5}, {0, 0, 1}, {85, 333, 2}, {12.5, 47, 3}};
  for (const Case& c : cases) {
    for (const auto& a : angles) {
      CMirror m("m", a[0] * kDegToRad, a[1] * kDegToRad, a[2] * kDegToRad, true);
      XYZ expectedDirection, out;
      double expected = ReferenceFlareAngle(m, c.p, c.v, c.o, c.sun, expectedDirection);
      EXPECT_NEAR(m.CalcFlareAngle(c.p, c.v, c.o, c.sun, &out), expected, 1e-12) << a[0] << " " << a[1];
      EXPECT_NEAR((out - expectedDirection).Length(), 0.0, 1e-12);
    }
  }
  // Rounding past the end of acos's domain gives 0 or pi, never NaN.
  CMirror m("m", 0, 0, 0, true);
  const XYZ p(7000, 0, 0), v(0, 7.5, 0), o(6000, 0, 0);
  double straight = m.CalcFlareAngle(p, v, p + XYZ(0, 1000, 0), XYZ(0, 0, 1));
  EXPECT_FALSE(std::isnan(straight));
  EXPECT_NEAR(straight, 0.0, 1e-7);
  double opposite = m.CalcFlareAngle(p, v, p - XYZ(0, 1000, 0), XYZ(0, 0, 1));
  EXPECT_NEAR(opposite, kPi, 1e-7);
  // Observers placed exactly on the reflected beam of many mirrors: cosines that round to just above 1.
  int nans = 0;
  double worst = 0.0;
  for (int i = 0; i < 2000; ++i) {
    CMirror t("t", (i % 90) * kDegToRad, (i * 7 % 360) * kDegToRad, 0, true);
    XYZ d;
    t.CalcFlareAngle(p, v, o, XYZ(0.3, 0.5, 0.8), &d);
    double onBeam = t.CalcFlareAngle(p, v, p - d * (1000.0 + i), XYZ(0.3, 0.5, 0.8));
    nans += std::isnan(onBeam) ? 1 : 0;
    worst = std::max(worst, onBeam);
  }
  EXPECT_EQ(nans, 0);
  EXPECT_LT(worst, 1e-7);
  EXPECT_FALSE(std::isnan(m.CalcFlareAngle(p, v, o, XYZ(0, 0, 1))));
}

// Where the beam that left the mirror meets the ellipsoid: closed form on the stretched sphere, then
// the geodetic latitude of that surface point.
bool ReferenceGround(const XYZ& p, const XYZ& towardsMirror, double jd, double& lat, double& lon) {
  EarthShape e = GetEarthShape();
  const double k = 1.0 / (1.0 - e.flattening);
  const XYZ o(p.x, p.y, p.z * k), d(-towardsMirror.x, -towardsMirror.y, -towardsMirror.z * k);
  const double a = Dot(d, d), b = 2 * Dot(o, d), c = Dot(o, o) - e.equatorialRadiusKm * e.equatorialRadiusKm;
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return false;
  const double t = (-b - std::sqrt(disc)) / (2 * a);
  if (t < 0) return false;
  const XYZ g = p - towardsMirror * t;
  lat = std::atan2(g.z, std::hypot(g.x, g.y) * (1 - e.flattening) * (1 - e.flattening)) * kRadToDeg;
  lon = std::fmod((std::atan2(g.y, g.x) - CalcGmst(jd)) * kRadToDeg + 720.0, 360.0);
  return true;
}

TEST(FlareCentre, AngleAndGroundPointOfTheIssMirrorsAgreeWithVectors) {
  GlobalSatDatabase world;
  const int iss = world.Index(25544);
  ASSERT_GE(iss, 0);
  int hits = 0, misses = 0;
  for (double minutes = 0; minutes < 95; minutes += 7.3) {
    const double jd = kJd + minutes / 1440.0;
    XYZ p, v;
    ASSERT_TRUE(world.State(iss, jd, p, v));
    const ObserverState observer(jd);
    for (double azimuth : {0.0, 120.0, 240.0}) {
      CMirror m("m", 40 * kDegToRad, azimuth * kDegToRad, 5 * kDegToRad, true);
      XYZ towards;
      const double expected = ReferenceFlareAngle(m, p, v, observer.GetPosition(), FlareSunVector(jd), towards);
      double angle = -1, lat = -999, lon = -999;
      bool hit = false;
      ASSERT_TRUE(CalcFlareCentre(iss, jd, m, angle, lat, lon, hit));
      EXPECT_NEAR(angle, expected, 1e-9);
      double refLat = 0, refLon = 0;
      bool refHit = ReferenceGround(p, towards, jd, refLat, refLon);
      ASSERT_EQ(hit, refHit) << minutes << " " << azimuth;
      if (!hit) {
        ++misses;
        continue;
      }
      ++hits;
      EXPECT_NEAR(lat, refLat, 1e-3);
      EXPECT_NEAR(std::remainder(lon - refLon, 360.0), 0.0, 1e-3);
    }
  }
  EXPECT_GT(hits, 5);
  EXPECT_GT(misses, 5);
}

TEST(FlareFootprint, CentreIsTheBeamsGroundPointAndFailuresChangeNothing) {
  GlobalSatDatabase world;
  const int iss = world.Index(25544);
  ASSERT_GE(iss, 0);
  int hits = 0, misses = 0;
  for (double minutes = 0; minutes < 95; minutes += 7.3) {
    const double jd = kJd + minutes / 1440.0;
    CMirror m("m", 40 * kDegToRad, 120 * kDegToRad, 5 * kDegToRad, true);
    double angle = -1, lat = 0, lon = 0;
    bool hit = false;
    ASSERT_TRUE(CalcFlareCentre(iss, jd, m, angle, lat, lon, hit));
    double footAngle = -1;
    GroundFootprint foot;
    ASSERT_TRUE(CalcFlareFootprint(iss, jd, m, footAngle, foot));
    EXPECT_DOUBLE_EQ(footAngle, angle);
    EXPECT_EQ(foot.centreHit, hit) << minutes;
    ASSERT_EQ(foot.ring.size(), 361u);  // one ray per degree, then the first again
    if (!hit) {
      ++misses;
      continue;
    }
    ++hits;
    EXPECT_NEAR(foot.latitude, lat, 1e-9);
    EXPECT_NEAR(std::remainder(foot.longitude - lon, 360.0), 0.0, 1e-9);
  }
  EXPECT_GT(hits, 0);
  EXPECT_GT(misses, 0);
  // No such satellite: nothing is computed or written.
  GroundFootprint untouched;
  double angle = 7.0;
  EXPECT_FALSE(CalcFlareFootprint(-1, kJd, CMirror(), angle, untouched));
  EXPECT_FALSE(CalcFlareFootprint(world.db->GetSatCount(), kJd, CMirror(), angle, untouched));
  EXPECT_EQ(angle, 7.0);
  EXPECT_TRUE(untouched.ring.empty());
}

TEST(FlareCentre, MirrorRowShowsTheGroundPointOrDashesAndKeepsValuesOnFailure) {
  GlobalSatDatabase world;
  const int iss = world.Index(25544);
  // Find a mirror whose beam hits and one whose beam misses at the instant.
  CMirror down("down", 89 * kDegToRad, 0, 5 * kDegToRad, true);
  CMirrorFlare row(down);
  row.Update(iss, kJd);
  double angle, lat, lon;
  bool hit;
  ASSERT_TRUE(CalcFlareCentre(iss, kJd, down, angle, lat, lon, hit));
  EXPECT_EQ(row.visible, hit);
  EXPECT_DOUBLE_EQ(row.flareangle, angle);
  if (hit) {
    wxString latText, lonText;
    SatelliteSettings().FormatLatLon(lat, Normalize180(lon), "%g", latText, lonText);
    EXPECT_EQ(row.flarelat, latText);
    EXPECT_EQ(row.flarelon, lonText);
    EXPECT_NE(row.flarelat, "---");
  }
  // Tilted away from the Earth: the beam leaves into space.
  CMirrorFlare away(CMirror("up", -89 * kDegToRad, 0, 5 * kDegToRad, true));
  int missAt = -1;
  for (int k = 0; k < 200 && missAt < 0; ++k) {
    away.Update(iss, kJd + k / 1440.0);
    if (!away.visible) missAt = k;
  }
  ASSERT_GE(missAt, 0);
  EXPECT_EQ(away.flarelat, "---");
  EXPECT_EQ(away.flarelon, "---");
  // A satellite index that does not exist and an instant the set cannot reach change nothing.
  const double before = away.flareangle;
  away.Update(-1, kJd);
  away.Update(world.db->GetSatCount(), kJd);
  away.Update(iss, kJd + 365.0 * 40);
  EXPECT_EQ(away.flareangle, before);
  EXPECT_EQ(away.flarelat, "---");
}

TEST(MirrorFile, LoadsSkipsAndSavesOnlyTheFileMirrors) {
  GlobalSatDatabase world(false);
  const std::string original =
      "// mirrors\n"
      "25544 panel 10 20 3 1\n"
      "\n"
      "# another comment\n"
      "25544 bad 10 x 3\n"
      "  20580 aperture 0 90 2 0  \n"
      "; last\n"
      "25544 dish 45 180 4\n";
  WriteFile(world / "Data/flares.dat", original);
  WriteFile(world / "Data/iridium_status.dat", "25544 +\n99999 -\n");
  CSatDatabase& db = world.Make();
  std::vector<CMirror> iss = db.GetMirrorsForNorad(25544);
  ASSERT_EQ(iss.size(), 5u);
  EXPECT_EQ(iss[0].name, "panel");
  EXPECT_EQ(iss[1].name, "dish");
  for (int i = 2; i < 5; ++i) {
    EXPECT_FALSE(iss[i].saved);
    EXPECT_NEAR(iss[i].angle1, 40 * kDegToRad, 1e-15);
    EXPECT_NEAR(iss[i].maxangle, 5 * kDegToRad, 1e-15);
  }
  EXPECT_NEAR(iss[2].angle2, 240 * kDegToRad, 1e-12);
  EXPECT_NEAR(iss[3].angle2, 120 * kDegToRad, 1e-12);
  EXPECT_NEAR(iss[4].angle2, 0.0, 1e-15);
  EXPECT_EQ(db.GetMirrorsForNorad(99999).size(), 3u);
  EXPECT_FALSE(db.GetMirrorsForNorad(20580)[0].status);
  EXPECT_TRUE(db.HasMirrorsForNorad(20580));
  EXPECT_FALSE(db.HasMirrorsForNorad(12345));
  // Asking for a satellite without mirrors adds nothing.
  EXPECT_TRUE(db.GetMirrorsForNorad(12345).empty());
  EXPECT_EQ(db.GetMirrorTable().count(12345), 0u);
  // Nothing changed: the file stays as it was, comments, order and the line that does not read
  // included; the built-in mirrors are not written.
  ASSERT_TRUE(db.SaveMirrors());
  EXPECT_EQ(ReadFile(world / "Data/flares.dat"), original);
  // A changed mirror takes its satellite's first line, the other mirror keeps its text; a new
  // satellite goes to the end.
  iss[0].angle1 = 11 * kDegToRad;
  ASSERT_TRUE(db.SetMirrorsForNorad(25544, iss));
  ASSERT_TRUE(db.SetMirrorsForNorad(7530, {CMirror("new", 1 * kDegToRad, 2 * kDegToRad, 3 * kDegToRad, true)}));
  ASSERT_TRUE(db.SaveMirrors());
  EXPECT_EQ(ReadFile(world / "Data/flares.dat"),
            "// mirrors\n25544 panel 11 20 3 1\n25544 dish 45 180 4\n\n# another comment\n25544 bad 10 x 3\n"
            "  20580 aperture 0 90 2 0  \n; last\n\n7530 new 1 2 3 1\n\n");
  // A failed write reports false and leaves the old file as it was.
  MirrorTable table;
  table[1].push_back(CMirror("x", 0, 0, 0, true));
  EXPECT_FALSE(SaveMirrorFile(world / "Data/no/such/folder/flares.dat", table));
  MirrorTable untouched;
  untouched[5].push_back(CMirror("kept", 0, 0, 0, true));
  EXPECT_FALSE(LoadMirrorFile(world / "Data/none.dat", untouched));
  EXPECT_EQ(untouched.size(), 1u);
}

TEST(IridiumStatus, ColumnsOfTheStatusFile) {
  TempDir dir;
  WriteFile(dir / "status.dat",
            "// comment\n"
            "24793 +\n"
            "24794\n"
            "  24795 x  \n"
            "2479 6 -\n"
            "abcde +\n"
            "-1234 ?\n"
            "24793 -\n"
            "24797-?\n");
  IridiumStatusList list(dir / "status.dat");
  ASSERT_TRUE(list.IsLoaded());
  ASSERT_EQ(list.entries.size(), 6u);
  struct Case {
    int norad;
    bool contained;
    const char* text;
  };
  const Case cases[] = {{24793, true, "+"}, {24794, true, ""},  {24795, true, "x"}, {2479, false, ""},
                        {-1234, true, "?"}, {24797, true, "?"}, {11111, false, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(list.Contains(c.norad), c.contained) << c.norad;
    EXPECT_EQ(list.GetStatusText(c.norad), c.text) << c.norad;
  }
  IridiumStatusList missing(dir / "none.dat");
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_TRUE(missing.entries.empty());
}

TEST(ShippedFlareData, EveryLineOfTheMirrorAndStatusFilesReads) {
  for (const char* file : {"Data/flares.dat", "Data/iridium_status.dat"}) {
    const std::string bytes = ReadFile(ShippedPath(file));
    ASSERT_FALSE(bytes.empty()) << file;
    int dataLines = 0;
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find('\n', start);
      std::string line = bytes.substr(start, end - start);
      start = end == std::string::npos ? bytes.size() : end + 1;
      if (!line.empty() && line.rfind("//", 0) != 0) ++dataLines;
    }
    if (std::string(file) == "Data/flares.dat") {
      MirrorTable table;
      ASSERT_TRUE(LoadMirrorFile(ShippedPath(file), table));
      size_t mirrors = 0;
      for (const auto& e : table) mirrors += e.second.size();
      EXPECT_EQ(mirrors, static_cast<size_t>(dataLines));
    } else {
      IridiumStatusList list(ShippedPath(file));
      EXPECT_EQ(list.entries.size(), static_cast<size_t>(dataLines));
      for (const auto& e : list.entries) EXPECT_TRUE(e.status == '+' || e.status == '-') << e.norad;
    }
  }
}

}  // namespace
