// The solar-system container: its list, the view decisions (visibility, size, brightness) and the
// Moon's outlines.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <memory>
#include <vector>

#include "astro/AngleMath.h"
#include "astro/PlanetObserver.h"
#include "astro/SolarSystem.h"

namespace {

class FakeView : public SolarSystemView {
 public:
  int height = 1000;
  double limit = 6.0;
  int k1 = 100, k2 = 100, size = 10;
  XYZ HorizontalToView(double alt, double az, double) override {
    return SphericalToXYZ(alt * kDegToRad, az * kDegToRad, 5.0, 0.0, 1.0);
  }
  int GetStarK1() const override { return k1; }
  int GetStarK2() const override { return k2; }
  int GetStarSize() const override { return size; }
  double GetLimitingMagnitude() const override { return limit; }
  int GetClientHeight() const override { return height; }
};

class FakeSky : public SolarSystemSky {
 public:
  bool daylight = true;
  double luminance = 0.0;
  bool IsDaylightOn() const override { return daylight; }
  void GetSkyColor(double, double, double, double& r, double& g, double& b, double& lum) const override {
    r = g = b = lum = daylight ? luminance : 0.0;
  }
};

class ObserverGuard {
 public:
  ObserverGuard() : saved_(GetPlanetObserver()) {}
  ~ObserverGuard() { SetPlanetObserver(saved_); }

 private:
  PlanetObserver saved_;
};

void UpdateAll(CSolarSystem& s, double jd) {
  s.SetTime(jd);
  for (int i = 0; i < s.GetBodyCount(); ++i) s.GetBody(i)->Update(jd);
}

// Puts a body at a chosen place and brightness, as if its update had computed them.
void Place(CPlanet* p, double alt, double az, double semiDiameter, double magnitude) {
  p->altitude = alt;
  p->azimuth = az;
  p->semiDiameter = semiDiameter;
  p->magnitude = magnitude;
}

}  // namespace

TEST(SolarSystem, ListsNineBodiesWithoutTheEarth) {
  CSolarSystem s(nullptr, true, nullptr);
  const int order[] = {kBodySun, kBodyMercury, kBodyVenus, kBodyMoon, kBodyMars,
                       kBodyJupiter, kBodySaturn, kBodyUranus, kBodyNeptune};
  ASSERT_EQ(s.GetBodyCount(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(s.GetBody(i)->bodyId, order[i]);
    EXPECT_EQ(s.GetBody(i)->container, &s);
  }
  EXPECT_EQ(s.FindBody(kBodyEarth), nullptr);
  EXPECT_EQ(s.FindBody(kBodyMoon), s.moon);
  EXPECT_EQ(s.earth->container, &s);
}

TEST(SolarSystem, SortPutsTheMoonLast) {
  CSolarSystem s(nullptr, true, nullptr);
  UpdateAll(s, 2460500.5);
  s.SortByDistance();
  EXPECT_EQ(s.GetBody(8)->bodyId, kBodyMoon);
  for (int i = 1; i < 9; ++i) EXPECT_GE(s.GetBody(i - 1)->distance, s.GetBody(i)->distance);
}

TEST(SolarSystem, SetTimeFillsSharedQuantities) {
  CSolarSystem s(nullptr, true, nullptr);
  s.SetTime(2446895.5);
  EXPECT_EQ(s.time, 2446895.5);
  EXPECT_NEAR(s.siderealTime / kTwoPi * 24.0, 13.179482, 2e-6);
  EXPECT_NEAR(s.obliquity * kRadToDeg, 23.4409, 1e-3);
  EXPECT_NEAR(s.GetObliquity(), eraObl80(2446895.5, 0.0), 1e-8);
  EXPECT_NEAR(std::sqrt(s.earth->helio[0] * s.earth->helio[0] + s.earth->helio[1] * s.earth->helio[1]), 1.0, 0.02);
}

// A time the calendar cannot take reaches the sidereal time through the container and each body: it gives
// no sidereal time (NaN), where the calendar split once cast it to int.
TEST(SolarSystem, ATimeWithoutCalendarGivesNoSiderealTime) {
  for (double jd : {std::nan(""), 1e12, -1e12, HUGE_VAL}) {
    CSolarSystem s(nullptr, true, nullptr);
    UpdateAll(s, jd);
    EXPECT_TRUE(std::isnan(s.siderealTime)) << jd;
    CMars mars(nullptr);  // without a container a body finds the sidereal time itself
    mars.Update(jd);
    EXPECT_FALSE(mars.altitude > -90.0 && mars.altitude < 90.0) << jd;
  }
}

TEST(SolarSystem, CreateSolarBodyKnowsNineIds) {
  for (int id = -1; id <= 13; ++id) {
    std::unique_ptr<CPlanet> p(CreateSolarBody(id));
    const bool expected = id >= 2 && id <= 11 && id != kBodyEarth;
    EXPECT_EQ(p != nullptr, expected) << id;
    if (p) {
      EXPECT_EQ(p->bodyId, id);
    }
  }
  PlanetList* list = CreateSolarBodyList();
  ASSERT_EQ(list->Count(), 9);
  EXPECT_EQ(list->Item(3)->bodyId, kBodyMoon);
  EXPECT_EQ(list->Item(3)->container, nullptr);
  list->Clear();
  delete list;
}

TEST(SolarSystem, UpdateForViewNeedsTimeOwnerAndArea) {
  FakeView view;
  {
    CSolarSystem s(&view, true, nullptr);
    s.UpdateForView(60.0, 40.0, 30.0, 180.0);  // before any SetTime
    for (int i = 0; i < 9; ++i) {
      EXPECT_FALSE(s.GetBody(i)->visible);
      EXPECT_EQ(s.GetBody(i)->brightness, -1.0);
    }
  }
  // A view without height or field changes nothing (and divides by nothing).
  for (int height : {0, -5}) {
    for (double fov : {60.0, 0.0}) {
      if (height > 0 && fov > 0.0) continue;
      CSolarSystem s(&view, true, nullptr);
      UpdateAll(s, 2460500.5);
      view.height = height;
      s.UpdateForView(fov, 40.0, 30.0, 180.0);
      for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(s.GetBody(i)->visible);
        EXPECT_EQ(s.GetBody(i)->brightness, -1.0);
        EXPECT_EQ(s.GetBody(i)->displayRadius, 0.0);
      }
      view.height = 1000;
    }
  }
  CSolarSystem noOwner(nullptr, true, nullptr);
  UpdateAll(noOwner, 2460500.5);
  noOwner.UpdateForView(60.0, 40.0, 30.0, 180.0);
  EXPECT_EQ(noOwner.sun->brightness, -1.0);
}

// The size rule with K1 = K2 = 100: h = 1.7^(L - m), d = h - 0.8 - 4 h s.
TEST(SolarSystem, PlanetPointSizeAndBrightness) {
  FakeView view;
  FakeSky sky;
  CSolarSystem s(&view, true, &sky);
  s.SetTime(2460500.5);
  struct Case {
    double magnitudeBelowLimit, skyLuminance;
    bool visible;
    double brightness, sizePixels;
  } cases[] = {
      {std::log(3.8) / std::log(1.7), 0.0, true, 1.0, 3.0},  // d = 3
      {1.0, 0.125, false, 0.0, 0.05},                         // d = 0.05: too faint to draw
      {1.0, 0.0, true, 0.9, 0.9},                             // d = 0.9
      {6.0, 0.0, true, 1.0, 10.0},                            // capped by the star-size setting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magnitudeBelowLimit);
    sky.luminance = c.skyLuminance;
    Place(s.mars, 30.0, 180.0, 1e-4, view.limit - c.magnitudeBelowLimit);
    s.UpdateForView(60.0, 40.0, 30.0, 180.0);
    EXPECT_TRUE(s.mars->pointLike);
    EXPECT_EQ(s.mars->visible, c.visible);
    EXPECT_NEAR(s.mars->brightness, c.brightness, 1e-5);
    EXPECT_NEAR(s.mars->displayRadius * view.height / 60.0, c.sizePixels, 1e-4);
  }
}

// A planet at or below the limiting magnitude used to raise a negative number to a fractional power:
// NaN size and brightness, yet marked visible.
TEST(SolarSystem, PlanetFainterThanLimitIsNotVisible) {
  FakeView view;
  view.k2 = 50;
  CSolarSystem s(&view, true, nullptr);
  s.SetTime(2460500.5);
  for (double fainter : {0.0, 0.5, 3.0}) {
    Place(s.jupiter, 30.0, 180.0, 1e-4, view.limit + fainter);
    s.UpdateForView(60.0, 40.0, 30.0, 180.0);
    EXPECT_FALSE(s.jupiter->visible) << fainter;
    EXPECT_EQ(s.jupiter->brightness, 0.0);
    EXPECT_FALSE(std::isnan(s.jupiter->displayRadius));
  }
}

TEST(SolarSystem, SunAndMoonAsPointsGetMinPixels) {
  FakeView view;
  CSolarSystem s(&view, true, nullptr);
  s.SetTime(2460500.5);
  Place(s.sun, 20.0, 100.0, 0.27, -26.7);
  Place(s.moon, 25.0, 110.0, 0.25, -10.0);
  s.UpdateForView(180.0, 100.0, 30.0, 100.0);  // 0.27 degrees is 1.5 pixels here
  for (CPlanet* p : {static_cast<CPlanet*>(s.sun), static_cast<CPlanet*>(s.moon)}) {
    EXPECT_TRUE(p->visible);
    EXPECT_TRUE(p->pointLike);
    EXPECT_DOUBLE_EQ(p->displayRadius * view.height / 180.0, p->minPixels);
    EXPECT_EQ(p->brightness, 1.0);
  }
}

TEST(SolarSystem, DisksInAndOutOfView) {
  FakeView view;
  struct Case {
    double alt, az;
    bool visible;
  } cases[] = {{0.5, 90.0, true}, {-0.2, 90.0, true}, {-0.3, 90.0, false}, {0.5, 93.0, false}, {0.5, 92.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.alt << " " << c.az);
    CSolarSystem s(&view, false, nullptr);
    s.SetTime(2460500.5);
    Place(s.sun, c.alt, c.az, 0.25, -26.7);
    s.moon->altitude = -50.0;  // keep the Moon's outline out of this
    s.UpdateForView(1.0, 2.0, 0.0, 90.0);
    EXPECT_FALSE(s.sun->pointLike);
    EXPECT_EQ(s.sun->visible, c.visible);
    EXPECT_EQ(s.sun->displayRadius, 0.25);
    // Outlines only for a body drawn as a visible disk: never for one below the horizon or outside.
    EXPECT_EQ(s.sun->outline->count, c.visible ? 121 : 0);
    EXPECT_EQ(s.sun->unlitOutline->count, 0);
  }
  CSolarSystem s(&view, true, nullptr);
  s.SetTime(2460500.5);
  Place(s.sun, 0.5, 90.0, 0.25, -26.7);
  s.UpdateForView(1.0, 2.0, 0.0, 90.0);
  EXPECT_TRUE(s.sun->visible);
  EXPECT_EQ(s.sun->outline->count, 0);  // the container was told to build none
}

namespace {

struct Outline {
  std::vector<double> x, y;  // degrees in the plane tangent at the Moon: toward increasing azimuth, toward the zenith
};

Outline ToTangentPlane(const Coord2DArray& a, double alt0, double az0, int from = 0, int to = -1, bool reversed = false) {
  Outline o;
  if (to < 0) to = a.count;
  for (int k = from; k < to; ++k) {
    const int i = reversed ? to - 1 - (k - from) : k;
    double e, n;
    ProjectOrthographic(alt0, az0, kRadToDeg, a.items[i].first, a.items[i].second, e, n);
    o.x.push_back(e);
    o.y.push_back(n);
  }
  return o;
}

double Area(const Outline& o) {
  double sum = 0.0;
  const size_t n = o.x.size();
  for (size_t i = 0; i < n; ++i) sum += o.x[i] * o.y[(i + 1) % n] - o.x[(i + 1) % n] * o.y[i];
  return std::fabs(sum) / 2.0;
}

// Sets an observer who sees the Moon high at jd, updates the container and builds the outlines.
void ShowMoonHigh(CSolarSystem& s, FakeView& view, double jd) {
  for (double lon = -180.0; lon < 180.0; lon += 10.0) {
    SetPlanetObserver(MakePlanetObserver(0.0, lon, 0.0));
    UpdateAll(s, jd);
    if (s.moon->altitude > 40.0) break;
  }
  ASSERT_GT(s.moon->altitude, 40.0);
  s.UpdateForView(2.0, 2.0, s.moon->altitude, s.moon->azimuth);
  ASSERT_TRUE(s.moon->visible);
  ASSERT_FALSE(s.moon->pointLike);
}

}  // namespace

// The region between the Moon's bright-limb half and its terminator (the 61 + 61 points of
// unlitOutline, paired point by point) is the part of the disk NOT lit: nothing at full Moon, the whole
// disk at new Moon, and at a quarter the half away from the Sun.
static Outline UnlitRegion(const CPlanet& moon) {
  Outline limb = ToTangentPlane(*moon.unlitOutline, moon.altitude, moon.azimuth, 0, 61);
  Outline terminator = ToTangentPlane(*moon.unlitOutline, moon.altitude, moon.azimuth, 61, 122, true);
  limb.x.insert(limb.x.end(), terminator.x.begin(), terminator.x.end());
  limb.y.insert(limb.y.end(), terminator.y.begin(), terminator.y.end());
  return limb;
}

TEST(SolarSystem, MoonUnlitOutline) {
  ObserverGuard guard;
  FakeView view;
  CSolarSystem s(&view, false, nullptr);
  struct Case {
    const char* phase;
    double jd;  // UT
    double minFraction, maxFraction;
  } cases[] = {{"full 2024-01-25", 2460335.246, 0.0, 0.01},
               {"new 2024-01-11", 2460320.998, 0.98, 1.0},
               {"first quarter 2024-01-18", 2460327.662, 0.45, 0.55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    ShowMoonHigh(s, view, c.jd);
    ASSERT_EQ(s.moon->outline->count, 121);
    ASSERT_EQ(s.moon->unlitOutline->count, 122);
    const double disk = kPi * s.moon->displayRadius * s.moon->displayRadius;
    const double fraction = Area(UnlitRegion(*s.moon)) / disk;
    EXPECT_GE(fraction, c.minFraction);
    EXPECT_LE(fraction, c.maxFraction);
    EXPECT_NEAR(Area(ToTangentPlane(*s.moon->outline, s.moon->altitude, s.moon->azimuth)) / disk, 1.0, 0.01);
  }
  // At the quarter the unlit part lies on the side away from the Sun.
  Outline unlit = UnlitRegion(*s.moon);
  double cx = 0.0, cy = 0.0;
  for (size_t i = 0; i < unlit.x.size(); ++i) {
    cx += unlit.x[i];
    cy += unlit.y[i];
  }
  double e, n;
  ProjectOrthographic(s.moon->altitude, s.moon->azimuth, 1.0, s.sun->altitude, s.sun->azimuth, e, n);
  EXPECT_LT(cx * e + cy * n, 0.0);
}
