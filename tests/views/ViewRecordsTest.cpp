// The growable point array of the figure segments, and when a picture has changed for the eye.
#include <gtest/gtest.h>

#include <cmath>

#include "views/ViewRecords.h"

// The new count at the moment of growth decides the capacity: the third point finds room for 2 and
// makes it 2 * 3 = 6, the seventh finds 6 and makes it 2 * 7 = 14. In between, the capacity stays
// put.
TEST(XYZArray, GrowsToTwiceTheNewCountKeepingItsPointsAndClearingKeepsTheBuffer) {
  XYZArray points;
  const int capacities[] = {2, 2, 6, 6, 6, 6, 14};
  for (int i = 0; i < 7; ++i) {
    points.Add(XYZ(i, -i, 0.25));
    EXPECT_EQ(points.Count(), i + 1);
    EXPECT_EQ(points.Capacity(), capacities[i]) << i;
  }
  for (int i = 0; i < 7; ++i) EXPECT_EQ(points[i], XYZ(i, -i, 0.25));
  // Taken after the last growth, since growing may move the points; the same address after Clear()
  // and Add() shows that the memory was used again.
  const XYZ* buffer = points.Data();
  points.Clear();
  EXPECT_EQ(points.Count(), 0);
  EXPECT_EQ(points.Capacity(), 14);
  points.Add(XYZ(9, 9, 9));
  EXPECT_EQ(points.Data(), buffer);
  EXPECT_EQ(points[0], XYZ(9, 9, 9));
}

namespace {

// A picture 500 pixels high of a 40 degree field (0.08 degree a pixel), with one satellite.
PictureState Drawn() {
  PictureState p;
  p.valid = true;
  p.time = 2461000.5;
  p.centerAltitude = 30.0;
  p.centerAzimuth = 100.0;
  p.viewSize = 40.0;
  p.viewerWidth = 800;
  p.viewerHeight = 500;
  p.hud = "FOV 40\n12:00:00";
  p.trackPoints = 50;
  p.trackStart = 2461000.49;
  p.trackEnd = 2461000.51;
  // One record serves for both markers. push_back copies it, so the hidden satellite 4 keeps the
  // colour and azimuth set for satellite 3.
  PictureState::Marker m;
  m.satellite = 3;
  m.visible = 1;
  m.colour[0] = 255;
  m.altitude = 20.0;
  m.azimuth = 90.0;
  p.markers.push_back(m);
  m.satellite = 4;
  m.visible = 0;
  m.altitude = -5.0;
  p.markers.push_back(m);
  return p;
}

}  // namespace

TEST(PictureMoved, OnlyWhatAUserCouldSeeMakesANewPicture) {
  // Degrees per pixel, 0.08 here: 0.9 pixel is 0.072 degree and leaves the picture, 1.1 pixels are
  // 0.088 degree and change it. An azimuth step shrinks on the sky by the cosine of the altitude,
  // so the camera case divides by cos 30°, giving about 0.102 degree of azimuth.
  constexpr double kScale = 40.0 / 500.0;
  constexpr double kSecond = 1.0 / 86400.0;
  struct Case {
    const char* what;
    void (*change)(PictureState&);
    bool moved;
  } cases[] = {
      {"nothing", [](PictureState&) {}, false},
      {"satellite by 0.9 pixel", [](PictureState& p) { p.markers[0].altitude += 0.9 * kScale; }, false},
      {"satellite by 1.1 pixels", [](PictureState& p) { p.markers[0].altitude += 1.1 * kScale; }, true},
      {"hidden satellite by 10 pixels", [](PictureState& p) { p.markers[1].azimuth += 10 * kScale; }, false},
      {"satellite into the shadow's colour", [](PictureState& p) { p.markers[0].colour[2] = 255; }, true},
      {"satellite rising", [](PictureState& p) { p.markers[1].visible = 1; }, true},
      {"satellite named", [](PictureState& p) { p.markers[0].named = 1; }, true},
      {"another satellite among the candidates", [](PictureState& p) { p.markers.push_back({}); }, true},
      {"15 s: the sky turned 0.84 pixel", [](PictureState& p) { p.time += 15 * kSecond; }, false},
      {"20 s: the sky turned 1.1 pixels", [](PictureState& p) { p.time += 20 * kSecond; }, true},
      {"20 s back", [](PictureState& p) { p.time -= 20 * kSecond; }, true},
      {"the clock's second", [](PictureState& p) { p.hud = "FOV 40\n12:00:01"; }, true},
      {"camera by 1.1 pixels", [](PictureState& p) { p.centerAzimuth += 1.1 * kScale / std::cos(30 * M_PI / 180); },
       true},
      {"camera by 0.5 pixel", [](PictureState& p) { p.centerAltitude += 0.5 * kScale; }, false},
      {"zoom", [](PictureState& p) { p.viewSize = 39.0; }, true},
      {"window size", [](PictureState& p) { p.viewerWidth = 801; }, true},
      {"sky colours", [](PictureState& p) { p.skyColourTime = 1.0; }, true},
      {"the track of the next pass", [](PictureState& p) { p.trackStart += 0.1; }, true},
      {"time labels", [](PictureState& p) { p.shownLabels = 3; }, true},
  };
  const PictureState drawn = Drawn();
  for (const Case& c : cases) {
    // Each case changes a fresh copy, so no change carries over into the next.
    PictureState now = drawn;
    c.change(now);
    EXPECT_EQ(PictureMoved(drawn, now, kScale), c.moved) << c.what;
  }
  PictureState never;
  // A default state was never marked valid, so it counts as changed; with a scale of 0, even two
  // equal pictures do.
  EXPECT_TRUE(PictureMoved(never, drawn, kScale)) << "nothing drawn yet";
  EXPECT_TRUE(PictureMoved(drawn, drawn, 0.0)) << "a view without a size";
}
