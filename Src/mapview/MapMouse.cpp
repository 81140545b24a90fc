// The mouse on the map: a click selects the satellite under it, a double click on empty map drops
// the selection, a drag scrolls the map, a right click opens the satellite, track-time or site
// menu, and hovering writes the pointed place (and, over the track, the satellite's state there)
// into the status bar.
#include <algorithm>
#include <cmath>

#include "core/SafeFormat.h"
#include "mapview/MapDraw.h"
#include "mapview/MapPanel.h"
#include "settings/Options.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"

namespace {

// How near (pixels) the pointer must be to a satellite or to the track.
constexpr double kSatelliteHit = 18.0;
constexpr double kTrackHit = 20.0;
// Starting value of the nearest-point search; a track point this many pixels away or more is not
// taken.
constexpr double kNoTrackPoint = 9999.0;

double PixelDistance(int x1, int y1, int x2, int y2) { return std::hypot(double(x2 - x1), double(y2 - y1)); }

}  // namespace

// Clears a held flag whose release did not get through: OnMapMouse returns early outside the map
// area, so a button let go in the margin leaves its flag set. It only clears flags and never sets
// one.
void CMapPanel::RepairButtonFlags(bool leftDown, bool rightDown) {
  if (!leftDown && m_leftDown) {
    m_leftDown = false;
    m_draw->SetCursor(wxCursor(wxCURSOR_ARROW));
  }
  if (!rightDown && m_rightDown) {
    m_rightDown = false;
    m_draw->SetCursor(wxCursor(wxCURSOR_ARROW));
  }
}

void CMapPanel::OnMapMouse(int code, int x, int y) {
  double latitude = 0.0, longitude = 0.0;
  // Outside the map area there is no place to work with, so button events are dropped there as
  // well as motion, and the place text is emptied.
  if (!m_draw->PixelToLatLon(x, y, latitude, longitude)) {
    SetFrameStatusText(wxString(), 0);
    return;
  }
  switch (code) {
    case kMapLeftDown:
      m_leftDown = true;
      m_leftDragDistance = 0.0;
      // The press point stays fixed to measure how far the pointer strays, while the drag point
      // moves on with each scroll step.
      m_leftPressX = m_dragFromX = x;
      m_leftPressY = m_dragFromY = y;
      break;
    case kMapLeftUp:
      OnMapLeftUp(latitude, longitude);
      break;
    case kMapRightDown:
      m_rightDown = true;
      break;
    case kMapRightUp:
      OnMapRightUp(latitude, longitude);
      break;
    case kMapMotion:
      OnMapMotion(x, y, latitude, longitude);
      break;
    case kMapLeftDoubleClick:
      OnMapDoubleClick(latitude, longitude);
      break;
    default:
      break;
  }
}

void CMapPanel::OnMapLeftUp(double latitude, double longitude) {
  m_leftDown = false;
  m_draw->SetCursor(wxCursor(wxCURSOR_ARROW));
  const MapSatRecord* record = nullptr;
  double distance = 0.0;
  // A press that strayed kClickSlop or more counts as a drag and selects nothing. The filter -1
  // lets the click hit any satellite on the map.
  if (m_leftDragDistance < kClickSlop && HitTestSatellite(latitude, longitude, record, distance, -1)) {
    SelectSatellite(record->index);
    TouchScene(true);
  }
}

void CMapPanel::OnMapRightUp(double latitude, double longitude) {
  m_rightDown = false;
  const int selected = GetSelectedSatIndex();
  const MapSatRecord* record = nullptr;
  double distance = 0.0, jd = 0.0;
  // The selected satellite goes first, then a time on its track, then the bare place. The test for
  // selected >= 0 is needed because -1 as a filter would match any satellite.
  if (selected >= 0 && HitTestSatellite(latitude, longitude, record, distance, selected))
    ShowSatelliteMenu(record->index);
  else if (HitTestTrackTime(latitude, longitude, jd))
    ShowTrackTimeMenu(jd);
  else
    ShowSiteMenu(latitude, longitude);
}

void CMapPanel::OnMapMotion(int x, int y, double latitude, double longitude) {
  if (m_leftDown) {
    m_lastLeftPress = 0;
    m_leftDragDistance = DragReach(m_leftDragDistance, m_leftPressX, m_leftPressY, x, y);
    // The pointer position tested here is the one from the previous motion, as it is updated only
    // at the end. While no step is made the drag point stays put, so the next step makes up the
    // travel.
    if (m_leftDragDistance > kDragStart && (m_pointerX != 0 || m_pointerY != 0)) {
      m_draw->SetCursor(wxCursor(wxCURSOR_HAND));
      // The scroll covers the travel since the last step, the part below the drag threshold too.
      OnDragPan(x, y);
      m_dragFromX = x;
      m_dragFromY = y;
      TouchScene(false);
    }
  } else if (!m_rightDown) {
    wxString latText, lonText;
    if (g_options) g_options->FormatLatLon(latitude, longitude, "%.1f", latText, lonText, false);
    SetFrameStatusText(FormatChecked(ViewCaption("mainfrm_status_short_map"), "%s %s", latText, lonText), 0);
    ShowTrackStatusAt(latitude, longitude);
  }
  m_pointerX = x;
  m_pointerY = y;
}

void CMapPanel::ShowTrackStatusAt(double latitude, double longitude) {
  const int selected = GetSelectedSatIndex();
  // Without a stopped clock and a shown track the second status field is left as it is; it is
  // emptied only when a track is there but the pointer is off it.
  if (IsFrameTimeRunning() || !IsTrackModeOn() || selected < 0 || m_trackPoints->Count() == 0) return;
  double jd = 0.0;
  if (!HitTestTrackTime(latitude, longitude, jd)) {
    SetFrameStatusText(wxString(), 1);
    return;
  }
  wxString text;
  if (FormatTrackStatusText(selected, jd, text)) SetFrameStatusText(text, 1);
}

void CMapPanel::OnMapDoubleClick(double latitude, double longitude) {
  const MapSatRecord* record = nullptr;
  double distance = 0.0;
  // Over a satellite the double click changes nothing, so a selection made by clicking there
  // survives.
  if (HitTestSatellite(latitude, longitude, record, distance, -1)) return;
  if (GetSelectedSatIndex() >= 0) {
    SelectSatellite(-1);
    if (IsTrackModeOn()) ClearTrack();
    SetFrameStatusText(wxString(), 1);
  }
  TouchScene(true);
}

// On success record points into m_records and holds only while that list is unchanged. On failure
// record is null and distance is not to be read.
bool CMapPanel::HitTestSatellite(double latitude, double longitude, const MapSatRecord*& record, double& distance,
                                 int filter) const {
  record = nullptr;
  if (m_draw->GetMapWidth() <= 0 || m_draw->GetMapHeight() <= 0) return false;
  int x0 = 0, y0 = 0;
  // The pointer goes back through the same projection as the satellites, so both are in unscrolled
  // layer pixels and the scroll plays no part in the distance.
  m_draw->LatLonToPixel(latitude, longitude, x0, y0);
  for (const MapSatRecord& r : m_records) {
    if (r.calcTime == 0.0 || (filter != -1 && r.index != filter)) continue;
    int x = 0, y = 0;
    m_draw->LatLonToPixel(r.latitude, r.longitude, x, y);
    const double d = PixelDistance(x0, y0, x, y);
    // The nearest satellite within reach wins; on a tie the earlier record stays.
    if (d < kSatelliteHit && (!record || d < distance)) {
      record = &r;
      distance = d;
    }
  }
  return record != nullptr;
}

bool CMapPanel::HitTestTrackTime(double latitude, double longitude, double& jd) const {
  const int count = m_trackPoints->Count();
  if (IsFrameTimeRunning() || !IsTrackModeOn() || GetSelectedSatIndex() < 0 || count == 0) return false;
  int x0 = 0, y0 = 0;
  m_draw->LatLonToPixel(latitude, longitude, x0, y0);
  int nearest = -1;
  double best = kNoTrackPoint;
  for (int i = 0; i < count; ++i) {
    const TrackPoint* p = m_trackPoints->Item(i);
    int x = 0, y = 0;
    m_draw->LatLonToPixel(p->latitude, p->longitude, x, y);
    const double d = PixelDistance(x0, y0, x, y);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  // The hit is measured between the neighbours on both sides, so the first and last points cannot
  // be chosen. This also catches nearest = -1, and a track of three points can only be hit at its
  // middle one.
  if (nearest < 1 || nearest > count - 2) return false;
  const TrackPoint* before = m_trackPoints->Item(nearest - 1);
  const TrackPoint* after = m_trackPoints->Item(nearest + 1);
  double fraction = 0.0, distance = 0.0;
  if (!DistanceToSegment(before->latitude, before->longitude, after->latitude, after->longitude, latitude, longitude,
                         fraction, distance) ||
      distance >= kTrackHit)
    return false;
  // Time is taken as running evenly between the two neighbours: with times 10.0 and 10.2 and a
  // fraction of 0.25, t is 10.05. jd is written only once the result has passed the checks.
  const double t = before->time + (after->time - before->time) * fraction;
  if (t <= m_trackPoints->Item(0)->time || t >= m_trackPoints->Item(count - 1)->time) return false;
  jd = t;
  return true;
}

bool CMapPanel::DistanceToSegment(double aLat, double aLon, double bLat, double bLon, double pLat, double pLon,
                                  double& fraction, double& distance) const {
  int ax = 0, ay = 0, bx = 0, by = 0, px = 0, py = 0;
  m_draw->LatLonToPixel(aLat, aLon, ax, ay);
  m_draw->LatLonToPixel(bLat, bLon, bx, by);
  m_draw->LatLonToPixel(pLat, pLon, px, py);
  const double abx = bx - ax, aby = by - ay, apx = px - ax, apy = py - ay;
  const double ab = std::hypot(abx, aby), ap = std::hypot(apx, apy);
  // Both ends can fall on one pixel; the distance to that pixel then serves, and the division by
  // ab is avoided.
  if (ab == 0.0) {
    distance = ap;
    fraction = 0.0;
    return true;
  }
  // The cross product divided by the segment's length is the distance to the line through A and B,
  // in pixels. For A (0, 0), B (10, 0) and P (4, 3) it is 30 / 10 = 3.
  distance = std::fabs(abx * apy - aby * apx) / ab;
  // The other side of the right triangle: with ap = 5 and distance 3 it is 4, a fraction of 0.4.
  // Rounding can make the difference slightly negative when P lies straight off A, hence the floor
  // at 0.
  const double along = std::sqrt(std::max(0.0, ap * ap - distance * distance));
  if (along > ab) {
    fraction = 0.0;
    return false;
  }
  fraction = along / ab;
  return true;
}
