/*
 * Stores points in a growing array and decides whether a drawn picture still matches the current
 * state. The comparison goes from exact fields to angles converted to pixels, and stops at the
 * first difference that counts. Movement under one pixel is ignored.
 */
#include "views/ViewRecords.h"

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "core/JulianDate.h"

void XYZArray::Add(const XYZ& point) {
  if (m_count == m_capacity) {
    // From zero, capacity goes 2, 6, 14; the + 1 lets an empty array grow at all.
    int capacity = 2 * (m_count + 1);
    XYZ* items = new XYZ[capacity];
    std::copy(m_items, m_items + m_count, items);
    delete[] m_items;
    m_items = items;
    m_capacity = capacity;
  }
  m_items[m_count++] = point;
}

namespace {
// The sky turns by 360.9856 degrees a day; the Moon's own motion, the fastest of the bodies against
// the stars, adds at most 0.00015 degrees a second.
constexpr double kSkyTurnDegPerSecond = 0.0045;

double Pixels(double h1, double a1, double h2, double a2, double degreesPerPixel) {
  return AngularSeparationDeg(h1 * kDegToRad, a1 * kDegToRad, h2 * kDegToRad, a2 * kDegToRad) / degreesPerPixel;
}
}  // namespace

bool PictureMoved(const PictureState& drawn, const PictureState& now, double degreesPerPixel) {
  // The negated comparison also catches a NaN scale.
  if (!drawn.valid || !now.valid || !(degreesPerPixel > 0.0)) return true;
  if (drawn.viewerWidth != now.viewerWidth || drawn.viewerHeight != now.viewerHeight ||
      drawn.viewSize != now.viewSize)
    return true;
  if (drawn.hud != now.hud || drawn.skyColourTime != now.skyColourTime) return true;
  if (drawn.trackPoints != now.trackPoints || drawn.trackStart != now.trackStart ||
      drawn.trackEnd != now.trackEnd || drawn.shownLabels != now.shownLabels)
    return true;
  if (Pixels(drawn.centerAltitude, drawn.centerAzimuth, now.centerAltitude, now.centerAzimuth, degreesPerPixel) >= 1.0)
    return true;
  // Stars, figures, grids, bodies and a track fixed against the stars.
  if (std::fabs(JdDiffSeconds(now.time, drawn.time)) * kSkyTurnDegPerSecond / degreesPerPixel >= 1.0) return true;
  // Markers are paired by index, so equal sizes are required and a changed order counts as
  // movement.
  if (drawn.markers.size() != now.markers.size()) return true;
  for (size_t i = 0; i < now.markers.size(); ++i) {
    const PictureState::Marker& a = drawn.markers[i];
    const PictureState::Marker& b = now.markers[i];
    if (a.satellite != b.satellite || a.visible != b.visible || a.named != b.named ||
        !std::equal(a.colour, a.colour + 3, b.colour))
      return true;
    // Visibility already matches here, so a marker hidden in both states may move freely.
    if (b.visible && Pixels(a.altitude, a.azimuth, b.altitude, b.azimuth, degreesPerPixel) >= 1.0) return true;
  }
  return false;
}
