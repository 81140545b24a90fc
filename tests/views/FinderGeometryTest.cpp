// Where the finder layer puts its outlines: eyepiece circles and CCD frames around the view centre,
// along the horizon's axes or along the sky's, and the bytes the GL font is given for a text.
#include <gtest/gtest.h>

#include <algorithm>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "views/FinderStore.h"
#include "views/layers/ToolLayers.h"

namespace {

double Separation(double alt1, double az1, double alt2, double az2) {
  return AngularSeparationDeg(alt1 * kDegToRad, az1 * kDegToRad, alt2 * kDegToRad, az2 * kDegToRad);
}

TEST(CcdFramePoint, OffsetsLandAtTheirDistanceAndDirection) {
  struct Case {
    double lat0, lon0;  // degrees
    double x, y, rotation;
    double lat, lon;  // expected, degrees
  };
  const Case cases[] = {
      {10, 20, 0, 0, 0, 10, 20},            // no offset: the centre
      {0, 0, 2, 0, 0, 0, 2},                // along growing longitude
      {0, 0, 0, 3, 0, 3, 0},                // along growing latitude
      {0, 0, 2, 0, 90, 2, 0},               // a quarter turn brings x onto y
      {0, 0, 2, 0, 180, 0, -2},             // half a turn, to the other side
      {0, 0, 1, 1, -45, 0, 1.41421356},     // the diagonal turned back onto x
      {0, 179, 2, 0, 0, 0, -179},           // past 180 degrees of longitude
      {80, 0, 0, 10, 0, 90, 0},             // onto the pole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat0 << " " << c.lon0 << " " << c.x << " " << c.y << " " << c.rotation);
    double lat = 0, lon = 0;
    CGLRenderFinder::CcdFramePoint(c.lat0 * kDegToRad, c.lon0 * kDegToRad, c.x * kDegToRad, c.y * kDegToRad,
                                   c.rotation * kDegToRad, lat, lon);
    EXPECT_NEAR(lat, c.lat, 1e-6);
    if (std::fabs(c.lat) < 89.9) {
      EXPECT_NEAR(lon, c.lon, 1e-6);
    }
  }
}

TEST(FinderOutline, EyepieceCircleLiesAtHalfTheFieldEverywhere) {
  struct Centre {
    double altitude, azimuth;
  };
  for (const Centre c : {Centre{30, 120}, Centre{89.9, 10}, Centre{0, 359.9}, Centre{-20, 0}}) {
    SCOPED_TRACE(testing::Message() << c.altitude << " " << c.azimuth);
    const std::vector<HorizontalPoint> circle = CGLRenderFinder::EyepieceOutline(c.altitude, c.azimuth, 1.5);
    ASSERT_EQ(circle.size(), 73u);
    EXPECT_NEAR(Separation(circle.front().altitude, circle.front().azimuth, circle.back().altitude,
                           circle.back().azimuth),
                0.0, 1e-9);
    for (const HorizontalPoint& p : circle) EXPECT_NEAR(Separation(p.altitude, p.azimuth, c.altitude, c.azimuth), 0.75, 1e-9);
    // Neighbours five degrees of direction apart: a chord of about 0.75 x 5 degrees of arc.
    EXPECT_NEAR(Separation(circle[0].altitude, circle[0].azimuth, circle[1].altitude, circle[1].azimuth),
                0.75 * 5 * kDegToRad, 1e-4);
  }
}

// The extent of a frame around the centre (altitude 0, azimuth 180): the largest azimuth and
// altitude offsets of its points.
void Extent(const std::vector<HorizontalPoint>& frame, double& halfAz, double& halfAlt) {
  halfAz = halfAlt = 0;
  for (const HorizontalPoint& p : frame) {
    halfAz = std::max(halfAz, std::fabs(p.azimuth - 180.0));
    halfAlt = std::max(halfAlt, std::fabs(p.altitude));
  }
}

TEST(FinderOutline, CcdFrameWalksItsSidesAndTurnsWithItsRotation) {
  CCD ccd;
  ccd.width = 4;
  ccd.height = 1;
  std::vector<HorizontalPoint> frame = CGLRenderFinder::CcdOutline(0, 180, ccd, 2460000.5);
  ASSERT_EQ(frame.size(), 44u);
  // Counter-clockwise from the lower left corner: lower right, upper right, upper left.
  EXPECT_LT(frame[0].azimuth, 180);
  EXPECT_LT(frame[0].altitude, 0);
  EXPECT_GT(frame[10].azimuth, 180);
  EXPECT_LT(frame[10].altitude, 0);
  EXPECT_GT(frame[21].azimuth, 180);
  EXPECT_GT(frame[21].altitude, 0);
  EXPECT_LT(frame[32].azimuth, 180);
  EXPECT_GT(frame[32].altitude, 0);
  for (int corner : {0, 10, 11, 21, 22, 32, 33, 43})
    EXPECT_NEAR(Separation(frame[corner].altitude, frame[corner].azimuth, 0, 180), std::hypot(2.0, 0.5), 1e-9);
  double halfAz = 0, halfAlt = 0;
  Extent(frame, halfAz, halfAlt);
  EXPECT_NEAR(halfAz, 2, 1e-3);
  EXPECT_NEAR(halfAlt, 0.5, 1e-3);

  ccd.rotation = 90;
  Extent(CGLRenderFinder::CcdOutline(0, 180, ccd, 2460000.5), halfAz, halfAlt);
  EXPECT_NEAR(halfAz, 0.5, 1e-3);
  EXPECT_NEAR(halfAlt, 2, 1e-3);
}

TEST(FinderOutline, EquatorialFrameFollowsRightAscensionAndDeclination) {
  CCD ccd;
  ccd.width = 2;
  ccd.height = 1;
  ccd.alignType = 1;
  // The middle of the top side lies half the height north of the centre, on its hour circle;
  // the middle of the right side half the width east along the centre's parallel.
  for (double jd : {2460000.5, 2460000.6}) {
    for (const HorizontalPoint centre : {HorizontalPoint{40, 100}, HorizontalPoint{40, 260}}) {
      SCOPED_TRACE(testing::Message() << jd << " " << centre.azimuth);
      const std::vector<HorizontalPoint> frame = CGLRenderFinder::CcdOutline(centre.altitude, centre.azimuth, ccd, jd);
      double ra0, dec0, ha, raTop, decTop, raRight, decRight;
      AltAzToRaDec(jd, centre.altitude, centre.azimuth, ra0, dec0, ha);
      AltAzToRaDec(jd, frame[27].altitude, frame[27].azimuth, raTop, decTop, ha);
      AltAzToRaDec(jd, frame[16].altitude, frame[16].azimuth, raRight, decRight, ha);
      EXPECT_NEAR(decTop / kDegToRad, dec0 / kDegToRad + 0.5, 1e-6);
      EXPECT_NEAR(Normalize180((raTop - ra0) / kDegToRad), 0.0, 1e-6);
      EXPECT_GT(Normalize180((raRight - ra0) / kDegToRad), 0.0);
      EXPECT_NEAR(Separation(decRight / kDegToRad, raRight / kDegToRad, dec0 / kDegToRad, ra0 / kDegToRad), 1.0, 1e-6);
    }
  }
  // Seen on the horizon's axes the frame is tilted by the parallactic angle, differently east and
  // west of the meridian: its top is not straight above the centre.
  const std::vector<HorizontalPoint> east = CGLRenderFinder::CcdOutline(40, 100, ccd, 2460000.5);
  const std::vector<HorizontalPoint> west = CGLRenderFinder::CcdOutline(40, 260, ccd, 2460000.5);
  EXPECT_GT(std::fabs(east[27].azimuth - 100), 0.05);
  EXPECT_GT(std::fabs(west[27].azimuth - 260), 0.05);
  EXPECT_LT((east[27].azimuth - 100) * (west[27].azimuth - 260), 0.0);
}

}  // namespace
