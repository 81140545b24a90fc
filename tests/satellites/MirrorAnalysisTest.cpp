// The flare-mirror analysis: observation lines, shared orientation grids, and the recovery of a
// mirror's orientation from flares that the flare computation itself produced.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "FlareFreqTestSupport.h"
#include "astro/AngleMath.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "satellites/MirrorAnalysis.h"

using namespace kvtest;

namespace {

// Accepted rows sit on the edges of the ranges (latitude 90 and -90, longitude 180 and -180, zone
// -12 and 14, number 99999, colour 0 and 255). Most refused rows break a single field, often by
// one step past such an edge: 100000, zone 15, colour 256. A missing field has its own message; a
// field that is present but unreadable, or a colour with two parts, gives "Bad format".
TEST(FlareObservationLine, FieldsRangesAndMessages) {
  struct Case {
    const char* line;
    const char* error;  // empty: the line reads
  };
  const Case cases[] = {
      {"21/1/2018 19:05:30, 25544, 0, 1, 50.1, 14.4, 300, 1, 255 0 0", ""},
      {"21/1/2018 19:05:30, 75000, 0.5, 0.1, -90, -180, 0, -12, 0 0 0", ""},
      {"21/1/2018 19:05:30, 99999, 90, 5, 90, 180, 9000, 14, 255 255 255", ""},
      {"21/1/2018 19:05:30, 25544, 0, 1, 50.1, 14.4, 300, 5.5, 1 2 3", ""},
      {"21/1/2018 19:05:30, 25544, 0, 1, 50.1, 14.4, 300, 1", "Not enough parameters"},
      {"21/1/2018 19:05:30, 25544, 0, 1, 91, 14.4, 300, 1, 255 0 0", "Bad format"},
      {"21/1/2018 19:05:30, 100000, 0, 1, 50, 14.4, 300, 1, 255 0 0", "Bad format"},
      {"21/1/2018 19:05:30, 25544, 0, 1, 50, 14.4, 300, 15, 255 0 0", "Bad format"},
      {"21/1/2018 19:05:30, 25544, 0, 1, 50, 14.4, 300, -13, 255 0 0", "Bad format"},
      {"21/1/2018 19:05:30, 25544, 0, 6, 50, 14.4, 300, 1, 255 0 0", "Bad format"},
      {"21/1/2018 19:05:30, 25544, 0, 1, 50, 14.4, 300, 1, 255 0", "Bad format"},
      {"21/1/2018 19:05:30, 25544, 0, 1, 50, 14.4, 300, 1, 256 0 0", "Bad format"},
      {"32/1/2018 19:05:30, 25544, 0, 1, 50, 14.4, 300, 1, 255 0 0", "Bad format"},
      {"21/1/2018 19:60:30, 25544, 0, 1, 50, 14.4, 300, 1, 255 0 0", "Bad format"},
      {"21/1/2018, 25544, 0, 1, 50, 14.4, 300, 1, 255 0 0", "Bad format"},
      {"21/1/2018 19:05:30, ISS, 0, 1, 50, 14.4, 300, 1, 255 0 0", "Bad format"},
  };
  for (const Case& c : cases) {
    wxArrayString errors;
    // The parser returns null exactly when it refuses the line, and then adds one message. The
    // list is new for each row, so a count of one proves that messages are not doubled.
    std::unique_ptr<FlareObservation> obs = ParseFlareObservation(c.line, errors);
    EXPECT_EQ(obs != nullptr, std::string(c.error).empty()) << c.line;
    if (obs) {
      EXPECT_TRUE(errors.empty());
      // The label is the input text character for character, not a rebuilt form of the parsed
      // values.
      EXPECT_EQ(obs->label, c.line);
    } else {
      ASSERT_EQ(errors.size(), 1u) << c.line;
      EXPECT_EQ(errors[0], c.error);
    }
  }
  wxArrayString errors;
  // Blanks around fields and before the first one are ignored, and a comma needs no blank after
  // it. The colour is one comma field holding three numbers split by blanks.
  auto obs = ParseFlareObservation(" 21/1/2018 19:05:30 ,25544,0.5,1, 50.1 ,14.4,300,1, 10 20 30 ", errors);
  ASSERT_TRUE(obs);
  // The eighth field, 1, is the hour offset of the written time, so it goes in as the zone when
  // the expected Julian date is built.
  EXPECT_DOUBLE_EQ(obs->jd, CalendarToJdZone(2018, 1, 21, 19, 5, 30, 0, 1.0));
  EXPECT_EQ(obs->norad, 25544);
  EXPECT_DOUBLE_EQ(obs->offAngle, 0.5);
  EXPECT_DOUBLE_EQ(obs->latitude, 50.1);
  EXPECT_EQ(obs->red, 10);
  EXPECT_EQ(obs->blue, 30);
  // Parsing does not look up the satellite: the index stays -1 until MatchElementSets fills it.
  EXPECT_EQ(obs->satIndex, -1);
}

TEST(MirrorGridTest, GridsAreSharedByToleranceAndCostNoMemory) {
  wxArrayString errors;
  FlareObservationList list;
  // Entries 0 and 2 have equal tolerances and must get one grid; 0.1 and 0.5 each need their own.
  for (const char* tol : {"1", "0.1", "1", "0.5"}) {
    std::string line = std::string("21/1/2018 19:05:30, 25544, 0, ") + tol + ", 50, 14, 300, 1, 255 0 0";
    list.push_back(ParseFlareObservation(line, errors));
  }
  InitMirrors(list);
  EXPECT_EQ(list[0]->grid, list[2]->grid);
  EXPECT_NE(list[0]->grid, list[1]->grid);
  EXPECT_NE(list[1]->grid, list[3]->grid);
  // The tolerance is the cell size in degrees: 90 / 1 rows of tilt by 360 / 1 columns of azimuth.
  // At 0.1 this becomes 900 x 3600 = 3240000 cells.
  EXPECT_EQ(list[0]->grid->GetRows(), 90);
  EXPECT_EQ(list[0]->grid->GetColumns(), 360);
  EXPECT_EQ(list[1]->grid->GetSize(), 3240000);
  // The grid is released with the last observation that holds it.
  std::weak_ptr<const MirrorGrid> shared = list[0]->grid;
  // Entry 2 still owns the grid here, so it must live on. It may expire only after that entry goes
  // too, which also proves that InitMirrors leaves no owning reference behind.
  list[0].reset();
  EXPECT_FALSE(shared.expired());
  list[2].reset();
  EXPECT_TRUE(shared.expired());

  MirrorGrid grid(1.0);
  double tilt, angle;
  // Cells are numbered row by row: index = tilt row * 360 + azimuth column. Cell 9071 is therefore
  // row 25, column 71, and CellAngles answers in degrees.
  grid.CellAngles(360 * 25 + 71, tilt, angle);
  EXPECT_DOUBLE_EQ(tilt, 25.0);
  EXPECT_DOUBLE_EQ(angle, 71.0);
  // The last cell, 32399, is tilt 89 and azimuth 359: the grid stops one step short of 90 and 360.
  // Unlike CellAngles, the mirror holds its angles in radians.
  CMirror m = grid.MirrorAt(360 * 89 + 359);
  EXPECT_NEAR(m.angle1, 89 * kDegToRad, 1e-15);
  EXPECT_NEAR(m.angle2, 359 * kDegToRad, 1e-15);
  EXPECT_EQ(m.maxangle, 0.0);
  EXPECT_TRUE(m.name.empty());
}

// Observations made from the ground points of the flares that a mirror of known orientation sends
// down, as local date-time texts in zone +2.
struct FlareSet {
  // Neither 25.3 nor 70.6 is a multiple of the 2 degree step the observations use, so no grid cell
  // hits this orientation exactly and the tests look for near ones.
  CMirror mirror{"true", 25.3 * kDegToRad, 70.6 * kDegToRad, 5 * kDegToRad, true};
  std::vector<std::string> lines;
  std::vector<double> jds;
};

std::string ObservationLine(double jd, double lat, double lon, double tolerance, const char* colour) {
  int y, mo, d, h, mi, s, ms;
  // Half a millisecond is added because the text drops the milliseconds: an instant stored a hair
  // under a whole second, such as 29.9999 s, would otherwise print as 29 instead of 30.
  JdToCalendarZone(jd + 0.5 / 86400000.0, 2.0, y, mo, d, h, mi, s, ms);
  char buf[200];
  // The zone field written here, 2, has to equal the 2.0 of the conversion above, or the parsed
  // instant shifts by whole hours.
  std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%d:%d, 25544, 0, %g, %.6f, %.6f, 0, 2, %s", d, mo, y, h, mi, s,
                tolerance, lat, lon, colour);
  return buf;
}

// Tries one instant every 7 minutes over 10 hours and keeps those where the mirror's beam meets
// the ground. It can return fewer flares than asked for, so the caller has to check the count.
FlareSet MakeFlares(GlobalSatDatabase& world, int count) {
  FlareSet set;
  const int iss = world.Index(25544);
  for (int minute = 0; minute < 600 && static_cast<int>(set.lines.size()) < count; minute += 7) {
    // The text carries no fraction of a second, so only instants on whole seconds survive the trip
    // through it and can later be compared exactly.
    const double jd = 2458139.0 + minute / 1440.0;  // whole seconds
    double angle, lat, lon;
    bool hit = false;
    if (!CalcFlareCentre(iss, jd, set.mirror, angle, lat, lon, hit) || !hit) continue;
    // The beam has to reach a place where the satellite is well up.
    ObserverState there;
    // The longitude is brought to the -180 to 180 form that observation lines use. Height 0 is the
    // same as the one ObservationLine writes.
    there.Set(lat, Normalize180(lon), 0.0, jd);
    SatCalcResult r;
    world.db->GetSat(iss)->Calc(jd, kCalcLook, &there, &r);
    if (r.elevation < 20) continue;
    // Lines and instants are added in pairs, so fit k of the analysis can be checked against
    // jds[k].
    set.lines.push_back(ObservationLine(jd, lat, Normalize180(lon), 2.0, "255 128 0"));
    set.jds.push_back(jd);
  }
  return set;
}

TEST(MirrorAnalysis, RecoversTheOrientationOfFlaresThePredictorMade) {
  GlobalSatDatabase world;
  FlareSet flares = MakeFlares(world, 3);
  ASSERT_EQ(flares.lines.size(), 3u);
  double trueX, trueY;
  HorizontalToStereographic(25.3, 70.6, 1.0, trueX, trueY);

  // The comment line and the blank line must be skipped without a message.
  std::string file = "// flares seen\n\n";
  for (const std::string& l : flares.lines) file += l + "\n";
  file += "21/1/2018 19:05:30, 11111, 0, 2, 50, 14, 300, 1, 255 0 0\n";  // no element set: left out
  WriteFile(world / "Data/seen.txt", file);
  wxArrayString errors;
  // The name is given without its folder: the analysis looks under Data, where the file was just
  // written.
  world.db->RunMirrorAnalysis("seen.txt", errors);
  EXPECT_TRUE(errors.empty()) << errors[0];
  const MirrorFitList& fits = world.db->GetMirrorFits();
  // Four observations went in and three fits come out, in file order. The satellite without
  // elements is dropped silently, as the empty error list shows.
  ASSERT_EQ(fits.size(), 3u);
  for (size_t k = 0; k < fits.size(); ++k) {
    const MirrorFitResult& fit = *fits[k];
    EXPECT_EQ(fit.jd, flares.jds[k]);
    double r, g, b;
    fit.GetColour(r, g, b);
    EXPECT_DOUBLE_EQ(g, 128 / 255.0);
    ASSERT_FALSE(fit.points.empty());
    double nearest = 1e9;
    for (const XYZ& p : fit.points) {
      nearest = std::min(nearest, std::hypot(p.x - trueX, p.y - trueY));
      EXPECT_EQ(p.z, 0.0);
    }
    // A grid cell next to the true orientation explains the flare (2 degree grid).
    EXPECT_LT(nearest, 1.5);
  }
  // The orientations that explain every flare (points of one cell differ only by their jitter of at
  // most 0.02) gather around the true one.
  size_t widest = 0;
  for (size_t k = 1; k < fits.size(); ++k)
    if (fits[k]->points.size() > fits[widest]->points.size()) widest = k;
  // Intersects the fits: a point of the largest fit is kept if every fit has a point within 0.1 of
  // it. That margin is wider than the jitter, so one cell chosen in two fits still counts as the
  // same orientation.
  std::vector<XYZ> common;
  for (const XYZ& p : fits[widest]->points) {
    bool inAll = true;
    for (size_t k = 0; k < fits.size() && inAll; ++k) {
      bool found = false;
      for (const XYZ& q : fits[k]->points) found = found || std::hypot(p.x - q.x, p.y - q.y) < 0.1;
      inAll = found;
    }
    if (inAll) common.push_back(p);
  }
  ASSERT_FALSE(common.empty());
  // The flares together must rule out some orientations that a single flare allows; equal sizes
  // would mean the others added nothing.
  EXPECT_LT(common.size(), fits[widest]->points.size());
  double sx = 0, sy = 0;
  for (const XYZ& p : common) {
    EXPECT_LT(std::hypot(p.x - trueX, p.y - trueY), 2.5);
    sx += p.x;
    sy += p.y;
  }
  // The mean of the common points is held to a tighter bound than each point, 1.0 against 2.5,
  // since their errors should partly cancel around the true place.
  EXPECT_LT(std::hypot(sx / common.size() - trueX, sy / common.size() - trueY), 1.0);

  // The single best orientation for the first flare.
  FlareObservationList one;
  one.push_back(ParseFlareObservation(flares.lines[0], errors));
  // Has to come before the solver, as parsing leaves the observation without an element set.
  MatchElementSets(*world.db, one);
  double a1 = -1, a2 = -1;
  SolveFlareMirrors(*world.db, one, errors, a1, a2);
  EXPECT_TRUE(errors.empty());
  // The solver answers in degrees and gets closer than the 2 degree grid spacing.
  EXPECT_NEAR(a1, 25.3, 0.1);
  EXPECT_NEAR(a2, 70.6, 0.25);

  // A mirrored chart mirrors the points, and the fit says so: the chart mirrors them again when its
  // setting changes later.
  EXPECT_EQ(world.db->GetMirrorFits()[0]->chartSign, 1.0);
  world.settings.invertChart = true;
  world.db->RunMirrorAnalysis("seen.txt", errors);
  // A second run replaces the earlier fits; appending would give six.
  ASSERT_EQ(world.db->GetMirrorFits().size(), 3u);
  EXPECT_EQ(world.db->GetMirrorFits()[0]->chartSign, -1.0);
  // Only x changes sign in a mirrored chart, so the distance is taken to (-trueX, trueY).
  double nearestMirrored = 1e9;
  for (const XYZ& p : world.db->GetMirrorFits()[0]->points)
    nearestMirrored = std::min(nearestMirrored, std::hypot(p.x + trueX, p.y - trueY));
  EXPECT_LT(nearestMirrored, 1.5);
  world.db->ClearMirrorFits();
  EXPECT_TRUE(world.db->GetMirrorFits().empty());
}

TEST(MirrorAnalysis, SatelliteBelowTheHorizonOldElementsAndMissingFiles) {
  GlobalSatDatabase world;
  const int iss = world.Index(25544);
  const double jd = 2458139.0;
  SatCalcResult r;
  ObserverState o;
  // This observer only serves the call; what is used from the result is the point below the
  // satellite.
  o.Set(0, 0, 0, jd);
  ASSERT_TRUE(world.db->GetSat(iss)->Calc(jd, kCalcLookSubPoint, &o, &r));
  // The far side of the Earth from the satellite.
  const double lat = -r.latitude, lon = Normalize180(r.longitude + 180.0);
  // The antipode has the latitude negated and the longitude turned by 180 degrees, so the Earth
  // lies between observer and satellite. The second line keeps the place but is 40 days later, to
  // go past the allowed prediction period.
  const std::string below = ObservationLine(jd, lat, lon, 1.0, "0 0 255");
  const std::string late = ObservationLine(jd + 40.0, lat, lon, 1.0, "0 0 255");
  WriteFile(world / "Data/below.txt", below + "\n" + late + "\n");
  wxArrayString errors;
  world.db->RunMirrorAnalysis("below.txt", errors);
  EXPECT_TRUE(world.db->GetMirrorFits().empty());
  // The only message comes from the late line. In a whole-file run an observation with the
  // satellite below the horizon just gives no fit, while SolveFlareMirrors further down reports
  // it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Too large prediction period");

  FlareObservationList list;
  list.push_back(ParseFlareObservation(below, errors));
  MatchElementSets(*world.db, list);
  errors.clear();
  double a1 = -1, a2 = -1;
  SolveFlareMirrors(*world.db, list, errors, a1, a2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "error: satellite under horizon");
  // On failure the output angles keep the values they had before the call.
  EXPECT_EQ(a1, -1);

  errors.clear();
  world.db->RunMirrorAnalysis("none.txt", errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Can't open file Data/none.txt: No such file or directory");
}

TEST(MirrorAnalysis, EachObservationGetsTheElementSetNearestItsInstant) {
  GlobalSatDatabase world(false);
  // Two sets of one satellite, epochs a day apart.
  WriteFile(world / "tle/two.txt",
            "ISS (ZARYA)\n"
            "1 25544U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992\n"
            "2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614\n"
            "ISS (ZARYA)\n"
            "1 25544U 98067A   18025.89808844  .00002078  00000-0  38550-4 0  9997\n"
            "2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614\n");
  // The file list must be set before Make, since the element sets looked up below come from
  // two.txt.
  world.settings.files.Clear();
  world.settings.files.Add("two.txt");
  CSatDatabase& db = world.Make();
  int first, last;
  ASSERT_TRUE(db.FindSatRange(25544, first, last));
  // The range includes both ends, so a difference of 1 means two sets.
  ASSERT_EQ(last - first, 1);
  wxArrayString errors;
  FlareObservationList list;
  for (const char* date : {"20/1/2018 12:00:00", "24/1/2018 12:00:00", "1/3/2018 0:0:0", "22/1/2018 1:0:0"})
    list.push_back(ParseFlareObservation(std::string(date) + ", 25544, 0, 1, 0, 0, 0, 0, 1 1 1", errors));
  list.push_back(ParseFlareObservation("20/1/2018 12:00:00, 12345, 0, 1, 0, 0, 0, 0, 1 1 1", errors));
  // The epochs are days 20.898 and 25.898 of 2018, so the choice changes at day 23.398. 24 January
  // 12:00 is day 24.5, 1.4 days from the later set and 3.6 from the earlier; 22 January 1:00 is
  // 1.1 and 3.9 days away, so it takes the earlier. 1 March lies after both and takes the later.
  MatchElementSets(db, list);
  ASSERT_LT(db.GetSatEpoch(first), db.GetSatEpoch(last));
  EXPECT_EQ(list[0]->satIndex, first);
  EXPECT_EQ(list[1]->satIndex, last);
  EXPECT_EQ(list[2]->satIndex, last);
  EXPECT_EQ(list[3]->satIndex, first);
  // A number that no loaded set has leaves the index at -1.
  EXPECT_EQ(list[4]->satIndex, -1);
}

TEST(MirrorAnalysis, NeighbourDifferenceComparesTheMirrorsEitherSideOnTheRing) {
  // A satellite overhead moving east, the Sun low in the west-north-west: flare angles differ
  // clearly between nearby orientations.
  const XYZ sat(7000, 0, 0), vel(0, 7.5, 0), observer(6378, 0, 0), sun(2e7, -1.4e8, 5e7);
  // Computes the flare angle of one mirror directly, so the expected differences do not depend on
  // the ring geometry under test.
  auto flare = [&](double tiltDeg, double azimuthDeg) {
    return CMirror(wxEmptyString, tiltDeg * kDegToRad, azimuthDeg * kDegToRad, 0.0, true)
        .CalcFlareAngle(sat, vel, observer, sun);
  };
  // Both mirrors lie at the given radius from the centre, the first in direction psi and the
  // second at psi + step. Direction 0 is rising azimuth and 90 rising tilt, so psi 90 with step
  // -180 gives tilts 35 and 25 around 30.
  struct Case {
    double centreTilt, centreAzimuth, radius, psi, step;  // degrees
    double tilt1, azimuth1, tilt2, azimuth2;               // the two mirrors, degrees
  } cases[] = {
      {0, 0, 10, 0, 90, 0, 10, 10, 0},      // east (rising azimuth), then north (rising tilt)
      {0, 0, 10, 90, 90, 10, 0, 0, 350},    // north, then west: the azimuth wraps
      {0, 0, 10, 180, 90, 0, 350, -10, 0},  // west, then south
      {30, 40, 5, 90, -180, 35, 40, 25, 40},  // a negative step goes the other way round
      {45, 120, 0, 0, 90, 45, 120, 45, 120},  // no distance: one mirror twice
  };
  for (const Case& c : cases) {
    // The radius is passed in degrees, while the centre and both directions are in radians.
    const double got = NeighbourFlareAngleDifference(sat, vel, observer, sun, c.centreTilt * kDegToRad,
                                                     c.centreAzimuth * kDegToRad, c.radius, c.psi * kDegToRad,
                                                     c.step * kDegToRad);
    EXPECT_NEAR(got, flare(c.tilt1, c.azimuth1) - flare(c.tilt2, c.azimuth2), 1e-9) << c.psi;
  }
  // The geometry is chosen so that the differences are not trivially zero.
  EXPECT_GT(std::fabs(flare(0, 10) - flare(10, 0)), 1e-3);
  // Swapping the two directions changes the sign only.
  const double forward =
      NeighbourFlareAngleDifference(sat, vel, observer, sun, 0.3, 1.1, 7, 0.4, 0.2);
  // Starts at 0.4 + 0.2 = 0.6 and steps back to 0.4: the same two mirrors in the opposite order.
  const double back = NeighbourFlareAngleDifference(sat, vel, observer, sun, 0.3, 1.1, 7, 0.6, -0.2);
  EXPECT_NEAR(forward, -back, 1e-12);
}

}  // namespace
