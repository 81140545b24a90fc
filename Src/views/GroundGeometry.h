#pragma once
// The sky view's ground: rings of quads on a sphere around the eye, lifted a little, from the nadir
// up to a row just above the horizon, textured with Bitmaps/grass.png. Each row of points takes the
// texture row t = ((a + 86) / 98.2)^2.5 of its altitude a; within a ring t runs evenly along the
// ring's straight edges. The ring that reaches above the horizon therefore shows the true horizon
// where its edge crosses altitude 0, a little below where the rule puts 0 degrees.
//
// The picture is drawn (tools/pictures) transparent in the rows that this ring shows above the
// horizon, so that the ground hides nothing at or above 0 degrees. Header only: the picture tool
// uses it without the view's libraries.
#include <algorithm>
#include <cmath>

namespace ground {

constexpr int kHighestRow = 5;  // degrees: the top row, above the horizon
constexpr int kAltitudeStep = 10;  // degrees between rows
constexpr int kAzimuthStep = 10;
constexpr double kRadius = 20.0;  // scene units
constexpr double kLift = 0.2;     // every point is raised by this much

// The texture row of a row of points at that altitude (degrees).
inline double TextureRow(double altitude) { return std::pow(std::max((altitude + 86.0) / 98.2, 0.0), 2.5); }

// The altitude (degrees) the ground shows at texture row t on a column of its points. Within the ring
// that reaches above the horizon, the place along that ring's edge; elsewhere the altitude the rule
// gives (every other ring lies wholly below the horizon).
inline double AltitudeAtTextureRow(double t) {
  constexpr double kDeg = 3.14159265358979323846 / 180.0;
  const double lower = kHighestRow - kAltitudeStep, upper = kHighestRow;
  const double tLower = TextureRow(lower), tUpper = TextureRow(upper);
  if (t < tLower || t > tUpper) return 98.2 * std::pow(std::max(t, 0.0), 1.0 / 2.5) - 86.0;
  const double f = (t - tLower) / (tUpper - tLower);
  const double yLower = kRadius * std::sin(lower * kDeg) + kLift, yUpper = kRadius * std::sin(upper * kDeg) + kLift;
  const double dLower = kRadius * std::cos(lower * kDeg), dUpper = kRadius * std::cos(upper * kDeg);
  const double y = yLower + f * (yUpper - yLower);
  const double distance = dLower + f * (dUpper - dLower);  // from the eye, horizontally
  return std::atan2(y, distance) / kDeg;
}

}  // namespace ground
