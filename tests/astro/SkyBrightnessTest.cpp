// The sky-brightness and limiting-magnitude model: figures worked by hand from the published formulas
// for five skies, and the way the results move with the Sun, the Moon and the air.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/SkyBrightness.h"

namespace {

// One worked sky: the conditions fed to CalcSkyBrightness and the figures it must return, with one
// entry per band in each array. k is the coefficient and extinction the loss along the line of
// sight, so their ratio is the air mass: in the 60-degree row 0.5415 / 0.2708 is just under 2,
// close to 1 / cos 60. The last field is not part of the result; the test derives it from the V
// band's brightness.
struct Expected {
  const char* name;
  SkyConditions in;
  double k[kSkyBandCount], extinction[kSkyBandCount], brightness[kSkyBandCount];
  double nanolamberts, limitingMagnitude, vMagPerArcsec2;
};

// Arguments are positional and all double, so two swapped values still compile and silently
// describe another sky. Keep the order phase, Moon, Sun and object zenith distances, then the two
// separations, then site, weather and date.
SkyConditions Make(double phase, double moonZ, double sunZ, double z, double moonDist, double sunDist, double height,
                   double lat, double temp, double rh, double year, double month) {
  SkyConditions c;
  c.moonPhaseDeg = phase;
  c.moonZenithDeg = moonZ;
  c.sunZenithDeg = sunZ;
  c.objectZenithDeg = z;
  c.moonDistanceDeg = moonDist;
  c.sunDistanceDeg = sunDist;
  c.heightM = height;
  c.latitudeDeg = lat;
  c.temperatureC = temp;
  c.humidityPercent = rh;
  c.year = year;
  c.month = month;
  return c;
}

// Worked separately from the published equations (a scratch calculation, not this code).
const Expected kSkies[] = {
    {"dark zenith, preset site",
     Make(150, 180, 180, 0, 180, 180, 0, 56, 20, 40, 2004, 7),
     {0.981486664, 0.580400733, 0.375349507, 0.217645863, 0.137222048},
     {0.981486148, 0.580400477, 0.375349389, 0.217645809, 0.13722202},
     {4.05723574e-14, 5.13656279e-14, 8.86329117e-14, 1.02488809e-13, 3.31106126e-13},
     79.84947, 6.04665873, 21.576012},
    {"southern mountain in January, 60 degrees from the zenith",
     Make(150, 180, 180, 60, 180, 180, 2000, -30, 5, 20, 1998, 1),
     {0.519360309, 0.270832389, 0.162956692, 0.0751947315, 0.0374746174},
     {1.03845303, 0.541536829, 0.32530691, 0.1502253, 0.0749403875},
     {3.35779804e-14, 4.64348815e-14, 8.09150353e-14, 9.51096214e-14, 3.05855035e-13},
     72.8964282, 6.14565995, 21.674927},
    {"near-full Moon 50 degrees away",
     Make(20, 40, 110, 30, 50, 120, 0, 56, 20, 40, 2004, 7),
     {0.981486664, 0.580400733, 0.375349507, 0.217645863, 0.137222048},
     {1.13332037, 0.670187648, 0.433376023, 0.251305277, 0.158450218},
     {1.34282463e-12, 2.23672761e-12, 2.17009692e-12, 1.30990461e-12, 9.04957545e-13},
     1955.04227, 3.76648209, 18.103802},
    {"civil twilight, Sun 6 degrees down",
     Make(150, 180, 96, 40, 180, 30, 0, 56, 20, 40, 1992, 7),
     {0.981486664, 0.580400733, 0.375349507, 0.217645863, 0.137222048},
     {1.28122959, 0.757654268, 0.489887201, 0.284091047, 0.179130095},
     {1.0489301e-09, 1.43371357e-09, 1.19525255e-09, 6.81307871e-10, 3.70961647e-10},
     1076804.1, 2.13851621, 11.251351},
    {"daylight, Sun 50 degrees up",
     Make(0, 100, 40, 20, 90, 60, 0, 56, 20, 40, 2004, 7),
     {0.981486664, 0.580400733, 0.375349507, 0.217645863, 0.137222048},
     {1.04447519, 0.617649014, 0.399423828, 0.231610026, 0.146028593},
     {1.30024295e-06, 1.54406785e-06, 1.1161202e-06, 5.00347755e-07, 2.01624273e-07},
     1.00551369e+09, -3.91058422, 3.825723},
};

// Extinction is compared by difference, brightness by ratio, because the two differ hugely in
// scale.
TEST(SkyBrightnessTest, MatchesHandWorkedSkies) {
  for (const Expected& e : kSkies) {
    SCOPED_TRACE(e.name);
    const SkyBrightnessResult r = CalcSkyBrightness(e.in);
    for (int i = 0; i < kSkyBandCount; ++i) {
      EXPECT_NEAR(r.extinctionCoefficient[i], e.k[i], 1e-8) << i;
      EXPECT_NEAR(r.extinction[i], e.extinction[i], 1e-8) << i;
      // Brightness runs from about 3e-14 to 1.5e-6 across the table. An absolute tolerance of 1e-8
      // would accept even zero for the dark skies, so the ratio is tested instead.
      EXPECT_NEAR(r.brightness[i] / e.brightness[i], 1.0, 1e-7) << i;
    }
    EXPECT_NEAR(r.brightnessNanolamberts / e.nanolamberts, 1.0, 1e-7);
    // A magnitude is already logarithmic and may be negative, as in the daylight row (-3.91), so a
    // plain difference suits it.
    EXPECT_NEAR(r.limitingMagnitude, e.limitingMagnitude, 1e-6);
    EXPECT_NEAR(SkyBrightnessToMagPerArcsec2(r.brightness[kBandV]), e.vMagPerArcsec2, 1e-5);
  }
}

// Exact comparison is right here: these are assigned constants, not computed values. The tests
// below start from a default SkyConditions, so changing a preset also changes the skies they
// examine.
TEST(SkyBrightnessTest, PresetsAreTheDocumentedSite) {
  const SkyConditions c;
  EXPECT_EQ(c.moonPhaseDeg, 150.0);
  EXPECT_EQ(c.latitudeDeg, 56.0);
  EXPECT_EQ(c.temperatureC, 20.0);
  EXPECT_EQ(c.humidityPercent, 40.0);
  EXPECT_EQ(c.year, 2004.0);
  EXPECT_EQ(c.month, 7.0);
}

// The start values of lastLimit and lastSky lie beyond any real result, so the first pass of the
// loop only records its figures.
TEST(SkyBrightnessTest, DarkensAsTheSunSinksAndTheMoonSets) {
  SkyConditions c;
  c.objectZenithDeg = 30;
  c.sunDistanceDeg = 60;
  // From sunset on (while the Sun is up, the model's day sky brightens toward a low Sun).
  double lastLimit = -100.0, lastSky = 1e300;
  // The Sun goes from the horizon to 30 degrees below it. Whole-number steps are exact in a
  // double, so 120 is included.
  for (double sunZ = 90; sunZ <= 120; sunZ += 2) {
    c.sunZenithDeg = sunZ;
    const SkyBrightnessResult r = CalcSkyBrightness(c);
    EXPECT_LT(r.brightness[kBandV], lastSky) << sunZ;
    // The sky must darken strictly at each step, but the limiting magnitude may stay level.
    EXPECT_GE(r.limitingMagnitude, lastLimit) << sunZ;
    lastSky = r.brightness[kBandV];
    lastLimit = r.limitingMagnitude;
  }
  // A full Moon above the horizon brightens the sky; the same Moon just set adds nothing.
  c.sunZenithDeg = 120;
  // Baseline with the Sun 30 degrees down, used by both Moon checks below.
  const double dark = CalcSkyBrightness(c).brightness[kBandV];
  c.moonPhaseDeg = 0;
  c.moonDistanceDeg = 40;
  c.moonZenithDeg = 60;
  EXPECT_GT(CalcSkyBrightness(c).brightness[kBandV], 10 * dark);
  // Half a degree below the horizon, with phase and separation still those of the bright case.
  // Only the Moon's altitude can therefore remove its light, and it must do so completely.
  c.moonZenithDeg = 90.5;
  EXPECT_DOUBLE_EQ(CalcSkyBrightness(c).brightness[kBandV], dark);
}

// The third sky puts the object exactly on the horizon, the phase at 180 and the site at the south
// pole in frost.
TEST(SkyBrightnessTest, SingularInputsStayFinite) {
  const SkyConditions cases[] = {
      Make(150, 40, 180, 0, 0, 180, 0, 56, 20, 100, 2004, 7),   // in the Moon, saturated air
      Make(150, 180, 30, 95, 180, 0, 0, 0, 20, 0, 2004, 7),     // below the horizon, at the Sun, dry air
      Make(180, 180, 180, 90, 180, 180, 0, -90, -30, 5, 1900, 12),
  };
  for (const SkyConditions& c : cases) {
    const SkyBrightnessResult r = CalcSkyBrightness(c);
    for (int i = 0; i < kSkyBandCount; ++i) {
      EXPECT_TRUE(std::isfinite(r.extinction[i])) << i;
      // Positive matters as well as finite: the logarithm that turns a brightness into a magnitude
      // has no finite value at zero or below.
      EXPECT_TRUE(std::isfinite(r.brightness[i]) && r.brightness[i] > 0) << i;
    }
    EXPECT_TRUE(std::isfinite(r.limitingMagnitude));
  }
  // Extinction grows toward the horizon and is at most the horizon's beyond it.
  SkyConditions c;
  // Starting from zero also demands a positive extinction at the zenith. After the loop this holds
  // the value at 90 degrees, which the check at 100 degrees needs.
  double last = 0.0;
  for (double z = 0; z <= 90; z += 10) {
    c.objectZenithDeg = z;
    const double ext = CalcSkyBrightness(c).extinction[kBandV];
    EXPECT_GT(ext, last) << z;
    last = ext;
  }
  c.objectZenithDeg = 100;
  EXPECT_DOUBLE_EQ(CalcSkyBrightness(c).extinction[kBandV], last);
}

}  // namespace
