// The mouse, wheel and keys of a sky or chart view: picking what lies under the pointer, dragging,
// the distance tool, the pointer's coordinates and the track status in the status bar, the context
// menus' choice of object, zooming through the limiting-magnitude table and adjusting it.
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/time.h>

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/Star.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "core/SafeFormat.h"
#include "core/TextUtils.h"
#include "observations/Measurement.h"
#include "satellites/ObserverState.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "views/SatellitePanel.h"
#include "views/StarField.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"

namespace {

// A pick that found nothing of its kind.
constexpr double kNoHit = 1e6;
constexpr long long kDoubleClickMs = 250;

// Taken from the hook when one is set, so a test can place two presses any number of milliseconds
// apart.
long long NowMs() {
  const ViewInteractionHooks& hooks = GetViewInteractionHooks();
  return hooks.clockMs ? hooks.clockMs() : wxGetLocalTimeMillis().GetValue();
}

// The index of the distance strictly smaller than every other one; -1 on a tie or when nothing was
// found at all.
int StrictlyNearest(const double* distances, int count) {
  // With {1e6, 0.2, 0.5, 1e6} the answer is 1. With {0.2, 0.2, 0.5, 1e6} the first two rule each
  // other out and 0.5 loses to both, so the answer is -1 and the caller treats the click as having
  // no nearest object.
  for (int i = 0; i < count; ++i) {
    bool nearest = distances[i] < kNoHit;
    for (int j = 0; j < count && nearest; ++j)
      if (j != i && !(distances[i] < distances[j])) nearest = false;
    if (nearest) return i;
  }
  return -1;
}

// Adds delta to a star constant, within the setting's limits (equal limits bound nothing).
bool StepSpinSetting(CSpinVar* var, int delta) {
  if (!var) return false;
  int value = var->value + delta;
  if (var->GetMin() < var->GetMax()) value = std::min(std::max(value, var->GetMin()), var->GetMax());
  var->SetValue(value);
  // True means that the setting exists, not that it moved: at an upper limit of 10 a step of +1
  // leaves 10 and still reports true, so the caller redraws and saves.
  return true;
}

// Gives 0 for a key without a command, which RunKeyCommand takes as not handled. Whether Ctrl is
// needed is not decided here but in HandleCommonCommand.
int CommandOfKey(int key) {
  switch (key) {
    case ' ': return kViewReset;
    case '+':
    case WXK_NUMPAD_ADD: return kViewZoomIn;
    case '-':
    case WXK_NUMPAD_SUBTRACT: return kViewZoomOut;
    case WXK_DELETE: return kViewStarK2Down;
    case WXK_END: return kViewStarK1Down;
    case WXK_HOME: return kViewStarK1Up;
    case WXK_LEFT:
    case WXK_NUMPAD4: return kViewKeyLeft;
    case WXK_UP:
    case WXK_NUMPAD8: return kViewKeyUp;
    case WXK_RIGHT:
    case WXK_NUMPAD6: return kViewKeyRight;
    case WXK_DOWN:
    case WXK_NUMPAD2: return kViewKeyDown;
    case WXK_INSERT: return kViewStarK2Up;
    case WXK_PAGEUP: return kViewTimeForward;
    case WXK_PAGEDOWN: return kViewTimeBackward;
    default: return 0;
  }
}

}  // namespace

// A field of 60 degrees on 600 pixels gives 60 / 600 * 15 = 1.5 degrees. The callers compare with
// a strict less-than, so a tolerance of 0 matches nothing; a body can then still be hit through
// its semi-diameter.
double CSatellitePanel::GetPickTolerance() const {
  // 15 pixels as an angle; a view without height has no pixels to hit.
  return m_viewerHeight > 0 ? GetViewFov() / m_viewerHeight * 15.0 : 0.0;
}

// Converts the pixel to altitude and azimuth once and hands both to the handler of the event.
// Presses only record where a drag may start; selecting and opening menus wait for the release,
// when the drag distance tells a click from a drag.
void CSatellitePanel::OnSceneMouseEvent(int code, int x, int y) {
  double altitude = 0.0, azimuth = 0.0;
  ScreenToHorizontal(x, y, altitude, azimuth);
  ViewHost* host = GetViewHost();
  const bool distanceTool = host && host->IsDistanceToolOn();
  // Set anew at each event, which also takes away the hand cursor left by a drag; a drag still
  // going on puts the hand back in OnPointerMotion.
  SetCursor(distanceTool ? m_dragCursor : *wxSTANDARD_CURSOR);
  switch (code) {
    case kSceneFirstButtonDown:
      OnFirstButtonDown(x, y, altitude, azimuth);
      break;
    case kSceneFirstButtonUp:
      OnFirstButtonUp(altitude, azimuth, distanceTool);
      break;
    case kSceneSecondButtonDown:
      m_rightDragDistance = 0.0;
      m_rightDown = true;
      m_rightPressX = m_dragFromX = x;
      m_rightPressY = m_dragFromY = y;
      m_dragMoved = false;
      break;
    case kSceneSecondButtonUp:
      OnSecondButtonUp(altitude, azimuth);
      break;
    case kSceneMotion:
      OnPointerMotion(x, y, altitude, azimuth, distanceTool);
      break;
    default:
      break;
  }
}

// Starts a possible drag and detects the double click. A single press selects nothing, since
// OnFirstButtonUp does that once the pointer is known to have stayed near the press point.
void CSatellitePanel::OnFirstButtonDown(int x, int y, double altitude, double azimuth) {
  m_leftDragDistance = 0.0;
  m_leftPressX = m_dragFromX = x;
  m_leftPressY = m_dragFromY = y;
  m_dragMoved = false;
  m_leftDown = true;
  SetFocus();
  const long long now = NowMs();
  const bool doubleClick = now - m_lastLeftPress < kDoubleClickMs;
  // Stored before the early return and for a double click too, so a third quick press is measured
  // against the second one and counts as a double click again.
  m_lastLeftPress = now;
  if (!doubleClick) return;

  int satellite = -1;
  STAR* star = nullptr;
  CPlanet* body = nullptr;
  MeasRecord measurement;
  // Only whether something lies under the pointer matters here. The chain stops at the first kind
  // that is hit, and the picked objects themselves are not used.
  const bool hit = PickSatellite(altitude, azimuth, -1, satellite).found || PickStar(altitude, azimuth, star).found ||
                   PickBody(altitude, azimuth, body).found || PickMeasurement(altitude, azimuth, measurement).found;
  // A double click on empty sky, or anywhere below the horizon, drops the selection and the target.
  if (altitude >= 0.0 && hit) return;
  if (m_selectedSat >= 0) DropSelectedSatellite();
  ClearTarget();
  TouchScene(true);
}

// Undoes what hangs on the selection as well: the track, the satellite's status text, the lock and
// the markers.
void CSatellitePanel::DropSelectedSatellite() {
  SelectSatellite(-1);
  if (IsTrackModeOn()) ClearTrack();
  SetFrameStatusText(wxString(), 1);
  // IsSatelliteLocked answers true only when a host is installed, so the host pointer needs no
  // test of its own here.
  if (IsSatelliteLocked()) GetViewHost()->SetLockSatellite(false);
  UpdateSatelliteMarkers();
}

// Completes a left click. With the distance tool on, clicks start and end a measurement and never
// select; otherwise the nearest object of the four kinds becomes the selected satellite or the
// target.
void CSatellitePanel::OnFirstButtonUp(double altitude, double azimuth, bool distanceTool) {
  m_leftDown = false;
  if (m_distanceShown) TouchScene(true);
  if (m_leftDragDistance >= kClickSlop) return;
  if (distanceTool) {
    if (!m_distanceShown) {
      // Both ends start at the clicked place, so the distance begins at 0; OnPointerMotion then
      // moves the end with the pointer until the next click hides the line.
      m_distStartAlt = m_distEndAlt = altitude;
      m_distStartAz = m_distEndAz = azimuth;
      m_distanceShown = true;
    } else {
      m_distanceShown = false;
    }
    return;
  }
  if (!IsAboveHorizon(altitude, azimuth)) return;

  // These values only index the local array. Their order gives no kind priority, because
  // StrictlyNearest refuses ties; the right-button handler numbers the same kinds differently.
  enum { kSatellite, kBody, kStar, kMeasurement, kKinds };
  double distance[kKinds] = {kNoHit, kNoHit, kNoHit, kNoHit};
  int satellite = -1;
  CPlanet* body = nullptr;
  STAR* star = nullptr;
  MeasRecord measurement;
  PickResult r = PickSatellite(altitude, azimuth, -1, satellite);
  if (r.found) distance[kSatellite] = r.distance;
  r = PickBody(altitude, azimuth, body);
  if (r.found) distance[kBody] = r.distance;
  r = PickStar(altitude, azimuth, star);
  if (r.found) distance[kStar] = r.distance;
  r = PickMeasurement(altitude, azimuth, measurement);
  if (r.found) distance[kMeasurement] = r.distance;

  switch (StrictlyNearest(distance, kKinds)) {
    case kSatellite:
      SelectSatellite(satellite);
      UpdateSatelliteMarkers();
      break;
    case kBody:
      SetTargetBody(body);
      UpdateTargetInfo();
      // A body can only have been picked from m_solarSystem, so the pointer is not null in this
      // case.
      m_solarSystem->UpdateForView(m_viewSize, m_viewRadius, m_centerAltitude, m_centerAzimuth);
      TouchScene(true);
      break;
    case kStar:
      SetTargetStar(*star);
      UpdateTargetInfo();
      // Rebuilt for the time of the last update, not the current one, so the stars keep their
      // places while the new target star gets its display size. PickStar has already ruled out a
      // null m_starField.
      m_starField->UpdateStars(m_starField->GetLastUpdate(), m_viewSize, m_viewRadius, m_centerAltitude,
                               m_centerAzimuth);
      TouchScene(true);
      break;
    case kMeasurement:
      SetTargetMeasurement(measurement);
      OnTimeChanged(GetFrameTime());
      UpdateTargetInfo();
      TouchScene(true);
      break;
    default:
      break;
  }
}

// Measures the click against the selected satellite and the current target only, so an unselected
// object under the pointer opens no menu. When no menu fits, the click may still name a time on
// the drawn track.
void CSatellitePanel::OnSecondButtonUp(double altitude, double azimuth) {
  m_rightDown = false;
  if (m_rightDragDistance >= kClickSlop) return;
  // Menus open only for what is already selected or targeted, and only above the horizon.
  if (!IsAboveHorizon(altitude, azimuth)) return;
  const double tolerance = GetPickTolerance();

  enum { kSatellite, kStar, kMeasurement, kBody, kKinds };
  double distance[kKinds] = {kNoHit, kNoHit, kNoHit, kNoHit};
  if (HasTargetStar()) {
    const STAR* star = m_target->GetStar();
    const double d = AngularSeparationOfDegrees(altitude, azimuth, star->altitude, star->azimuth);
    if (d < tolerance) distance[kStar] = d;
  }
  if (HasTargetBody()) {
    const CPlanet* body = m_target->GetBody();
    const double d = AngularSeparationOfDegrees(altitude, azimuth, body->altitude, body->azimuth);
    // A body counts as hit anywhere on its disc, even where the disc is larger than the pick
    // tolerance, but not while it is marked invisible.
    if (body->visible && (d < tolerance || d < body->semiDiameter)) distance[kBody] = d;
  }
  int satellite = -1;
  if (m_selectedSat >= 0) {
    // Passing the selected index restricts the search to that satellite, so a nearer neighbour
    // cannot take the click.
    const PickResult r = PickSatellite(altitude, azimuth, m_selectedSat, satellite);
    if (r.found) distance[kSatellite] = r.distance;
  }
  if (HasTargetMeasurement()) {
    const double d = AngularSeparationOfDegrees(altitude, azimuth, m_target->GetAltitude(), m_target->GetAzimuth());
    if (d < tolerance) distance[kMeasurement] = d;
  }

  switch (StrictlyNearest(distance, kKinds)) {
    case kSatellite:
      ShowSatelliteMenu(satellite);
      return;
    case kStar:
      ShowStarMenu(m_target->GetStar());
      return;
    case kMeasurement:
      ShowMeasurementMenu(m_target->GetMeasurement());
      return;
    case kBody:
      ShowBodyMenu(m_target->GetBody());
      return;
    default:
      break;
  }
  // Reached when nothing was hit and also on a tie. PickTrackTime refuses while the clock runs, so
  // a track time can only be chosen with the clock stopped.
  double jd = 0.0;
  if (m_selectedSat >= 0 && IsTrackModeOn() && PickTrackTime(altitude, azimuth, jd) && FindCandidate(m_selectedSat))
    ShowTrackTimeMenu(jd);
}

void CSatellitePanel::OnPointerMotion(int x, int y, double altitude, double azimuth, bool distanceTool) {
  if (distanceTool) {
    m_distEndAlt = altitude;
    m_distEndAz = azimuth;
    const double d = AngularSeparationOfDegrees(m_distStartAlt, m_distStartAz, m_distEndAlt, m_distEndAz);
    SetFrameStatusText(wxString::Format("%s (%.4f%s)", FormatDegMinSecShort(d), d, kDegreeSign), 0);
    TouchScene(true);
  }
  // A stored position of (0, 0) stands for no position yet: the first motion is then only
  // recorded, and dragging starts with the next one.
  const bool pointerSeen = m_pointerX != 0 || m_pointerY != 0;
  // A drag is a drag whether the view may move or not (locked on a satellite): it never selects.
  if (m_leftDown) m_leftDragDistance = DragReach(m_leftDragDistance, m_leftPressX, m_leftPressY, x, y);
  if (m_rightDown) m_rightDragDistance = DragReach(m_rightDragDistance, m_rightPressX, m_rightPressY, x, y);
  // Tested before the right button, so with both held the view pans and does not rotate.
  if (m_leftDown && !IsSatelliteLocked()) {
    if (m_leftDragDistance > kDragStart && pointerSeen) {
      SetCursor(wxCursor(wxCURSOR_HAND));
      // During the call m_dragFromX and m_dragFromY still hold the previous position. They are
      // moved on afterwards, so that the next call starts from this one.
      OnDragPan(x, y);
      m_dragFromX = x;
      m_dragFromY = y;
      m_dragMoved = true;
    }
  } else if (m_rightDown && !IsSatelliteLocked()) {
    if (m_rightDragDistance > kDragStart && pointerSeen) {
      SetCursor(wxCursor(wxCURSOR_HAND));
      OnDragRotate(x, y);
      m_dragFromX = x;
      m_dragFromY = y;
      m_dragMoved = true;
    }
  } else if (!m_leftDown && !m_distanceShown) {
    // The distance text uses the same status field, so the coordinates stay away while a measured
    // line is shown.
    ShowPointerCoordinates(altitude, azimuth);
    ShowTrackStatus(altitude, azimuth);
  }
  m_pointerX = x;
  m_pointerY = y;
}

// Keeps the farthest reach from the press point, not the current distance. Pressed at (100, 100),
// a move to (103, 104) gives 5, and coming back to (101, 100) still gives 5, so a drag that
// returns to its start does not turn into a click.
double CSatellitePanel::DragReach(double measure, int pressX, int pressY, int x, int y) {
  return std::max(measure, std::hypot(double(x - pressX), double(y - pressY)));
}

// Mode 3, also used without options, shows altitude and azimuth; 1 shows right ascension and
// declination, 4 the same after precession, and other values the local hour angle with
// declination.
void CSatellitePanel::ShowPointerCoordinates(double altitude, double azimuth) {
  const int mode = g_options && g_options->MouseCoords ? g_options->MouseCoords->selection : 3;
  if (mode == 3) {
    SetFrameStatusText(FormatChecked(ViewCaption("mainfrm_status_short_sky"),
                                     wxString(L"Alt: %.2f\u00b0  Az: %.2f\u00b0"), altitude, azimuth),
                       0);
    return;
  }
  // The conversion depends on the window's time, so the same place in the view reads differently
  // once the clock has moved.
  const double jd = GetFrameTime();
  double ra = 0.0, dec = 0.0, hourAngle = 0.0;  // radians
  AltAzToRaDec(jd, altitude, azimuth, ra, dec, hourAngle);
  if (mode == 1 || mode == 4) {
    // The same variables serve as input and output. Without an engine, mode 4 shows the values as
    // mode 1 does.
    if (mode == 4 && g_astroEngine) g_astroEngine->Precess(jd, ra, dec, ra, dec, 1);
    SetFrameStatusText(
        wxString::Format("RA:%s Dec:%s", FormatHourMinSec(ra * kRadToDeg), FormatDegMinSec(dec * kRadToDeg)), 0);
  } else {
    SetFrameStatusText(wxString::Format("LHA:%s Dec:%s", FormatHourMinSec(hourAngle * kRadToDeg),
                                        FormatDegMinSec(dec * kRadToDeg)),
                       0);
  }
}

void CSatellitePanel::ShowTrackStatus(double altitude, double azimuth) {
  if (IsFrameTimeRunning() || !IsTrackModeOn() || m_selectedSat < 0 || m_trackPoints->Count() == 0 ||
      altitude <= 0.0)
    return;
  double jd = 0.0;
  if (!PickTrackTime(altitude, azimuth, jd)) {
    // The pointer left the track: the selected satellite's own status comes back.
    ViewHost* host = GetViewHost();
    // Compared first, so the field is not written again at each motion away from the track.
    if (host && host->GetFrameStatusText(1) != m_satStatusText) SetFrameStatusText(m_satStatusText, 1);
    return;
  }
  wxString text;
  if (FormatTrackStatusText(m_selectedSat, jd, text)) SetFrameStatusText(text, 1);
}

// Returns false and leaves the text untouched when there is no database, the index is out of range
// or the calculation fails.
bool FormatTrackStatusText(int satellite, double jd, wxString& text) {
  if (!g_satDatabase || satellite < 0 || satellite >= g_satDatabase->GetSatCount()) return false;
  ObserverState observer(jd);
  SatCalcResult r{};
  if (!g_satDatabase->CalcSat(satellite, jd, kCalcLookSubPointSun, &observer, &r)) return false;
  const double magnitude = g_satDatabase->GetSatMagnitude(satellite, r.range, r.sunAngle);
  wxString magnitudeText;
  // Shadow is tested first and hides whatever magnitude was computed; a magnitude above 500 stands
  // for an unknown one and is not printed as a number.
  if (r.illumination != 0.0)
    magnitudeText = ViewCaption("mag_shadow");
  else if (magnitude > 500.0)
    magnitudeText = ViewCaption("mag_unknown");
  else
    magnitudeText = FormatChecked(ViewCaption("mag_value"), "%.1f", magnitude);
  wxString name = g_satDatabase->GetSatName(satellite);
  name.Trim(true);
  // The phase is the supplement of the sun angle, which comes in radians: 1.0472 rad is 60 degrees
  // and is shown as 120.
  text = FormatChecked(ViewCaption("mainfrm_status_sattrack"),
                       wxString(L"%s (%d)  range %.0f km  height %.0f km  %s  phase %.0f\u00b0  %s"), name,
                       g_satDatabase->GetSatNorad(satellite), r.range, r.height, magnitudeText,
                       180.0 - r.sunAngle * kRadToDeg, FormatLocalTimeMs(jd));
  return true;
}

// Finds the nearest visible satellite above the horizon, or only the one given by a non-negative
// index. On a miss the caller's satellite variable keeps its value, so it must be set beforehand.
PickResult CSatellitePanel::PickSatellite(double altitude, double azimuth, int only, int& satellite) {
  PickResult result;
  const double tolerance = GetPickTolerance();
  // Starting from the tolerance makes one comparison do both jobs: a record must lie within reach
  // and be nearer than the best so far. Of equally near ones the first is kept.
  double best = tolerance;
  for (int i = 0; m_satRecords && i < m_candidateCount; ++i) {
    const SatViewRecord& rec = m_satRecords[i];
    if (rec.altitude <= 0.0 || !rec.visible || rec.calcTime == 0.0) continue;
    if (only >= 0 && rec.satIndex != only) continue;
    const double d = AngularSeparationOfDegrees(altitude, azimuth, rec.altitude, rec.azimuth);
    if (d < best) {
      best = d;
      satellite = rec.satIndex;
      result.found = true;
      result.distance = d;
    }
  }
  return result;
}

PickResult CSatellitePanel::PickStar(double altitude, double azimuth, STAR*& star) {
  PickResult result;
  STAR* nearest = nullptr;
  double d = 0.0;
  if (!m_starField || m_viewerHeight <= 0 || !m_starField->FindNearestStar(altitude, azimuth, nearest, d) || !nearest)
    return result;
  // The star's own sprite may be larger than the usual 15 pixels.
  const double pixels = std::max(15.0, 1.1 * nearest->screenSize);
  // A sprite of 20 pixels is hit within 22; one of 10 pixels keeps the usual 15. At 60 degrees on
  // 600 pixels those reaches are 2.2 and 1.5 degrees.
  if (d < GetViewFov() / m_viewerHeight * pixels) {
    star = nearest;
    result.found = true;
    result.distance = d;
  }
  return result;
}

// Stops at the first hit from the front instead of looking for the smallest separation. The
// distance reported is to the body's centre, so near the edge of a large disc a star or satellite
// closer to the pointer can win the click.
PickResult CSatellitePanel::PickBody(double altitude, double azimuth, CPlanet*& body) {
  PickResult result;
  if (!m_solarSystem) return result;
  const double tolerance = GetPickTolerance();
  // The list runs farthest first: the nearest body in front wins.
  for (int i = m_solarSystem->GetBodyCount() - 1; i >= 0; --i) {
    CPlanet* b = m_solarSystem->GetBody(i);
    if (!b->visible) continue;
    const double d = AngularSeparationOfDegrees(altitude, azimuth, b->altitude, b->azimuth);
    if (d < b->semiDiameter || d < tolerance) {
      body = b;
      result.found = true;
      result.distance = d;
      return result;
    }
  }
  return result;
}

PickResult CSatellitePanel::PickMeasurement(double altitude, double azimuth, MeasRecord& measurement) {
  PickResult result;
  ViewHost* host = GetViewHost();
  MeasSet* set = host ? host->GetMeasSet() : nullptr;
  if (!set) return result;
  // With the value 1 the measurements are placed for the window's time, otherwise each for the
  // moment it was taken. The pick needs the same choice to find them where that setting puts them.
  const bool atFrameTime = g_options && g_options->MeasAngleType && g_options->MeasAngleType->GetValue() == 1;
  const double tolerance = GetPickTolerance();
  double best = 180.0;
  const MeasRecord* chosen = nullptr;
  for (const MeasRecord& rec : set->records) {
    const double jd = atFrameTime ? GetFrameTime() : rec.jd;
    double alt = 0.0, az = 0.0;
    if (g_astroEngine)
      g_astroEngine->RaDecToAltAz(jd, rec.raOfDate, rec.decOfDate, alt, az);
    else
      RaDecToAltAz(jd, rec.raOfDate, rec.decOfDate, alt, az);
    if (!IsAboveHorizon(alt, az)) continue;
    const double d = AngularSeparationOfDegrees(altitude, azimuth, alt, az);
    if (d < tolerance && d < best) {
      best = d;
      chosen = &rec;
    }
  }
  if (chosen) {
    // Handed out as a copy, so the result does not depend on the set's records staying in place.
    measurement = *chosen;
    result.found = true;
    result.distance = best;
  }
  return result;
}

// Turns a place near the track into a time: finds the closest track point, then projects the
// pointer onto the great circle through that point's two neighbours. The time is written only on
// success.
bool CSatellitePanel::PickTrackTime(double altitude, double azimuth, double& jd) {
  const int n = m_trackPoints->Count();
  if (IsFrameTimeRunning() || !IsTrackModeOn() || m_selectedSat < 0 || n == 0 || altitude <= 0.0) return false;
  int k = -1;
  // A larger cosine means a smaller angle, so the points can be compared without an arc cosine.
  // The start of -2 lies below any cosine, which lets the first valid point in.
  double bestCos = -2.0;
  for (int i = 0; i < n; ++i) {
    const TrackPoint* p = m_trackPoints->Item(i);
    if (!p->valid) continue;
    const double c = AngularSeparationCos(altitude * kDegToRad, azimuth * kDegToRad, p->altitude * kDegToRad,
                                          p->azimuth * kDegToRad);
    if (c > bestCos) {
      bestCos = c;
      k = i;
    }
  }
  // Also covers k = -1, when no point was valid. The first and last points are refused because the
  // projection needs a neighbour on both sides.
  if (k <= 0 || k >= n - 1) return false;
  const TrackPoint* before = m_trackPoints->Item(k - 1);
  const TrackPoint* after = m_trackPoints->Item(k + 1);
  double footAlt = 0.0, footAz = 0.0, fraction = 0.0, offTrack = 0.0;
  if (!GreatCircleClosestPoint(before->altitude, before->azimuth, after->altitude, after->azimuth, altitude, azimuth,
                               footAlt, footAz, fraction, offTrack))
    return false;
  // Linear between the neighbours: with times 10.00 and 10.02 and a fraction of 0.25 the result is
  // 10.005.
  const double t = before->time + fraction * (after->time - before->time);
  // The reach grows with the view: an m_viewSize of 70 allows less than 1 off the track, and 7
  // less than 0.1. Written as a negated comparison, the test also turns away a NaN.
  if (!(offTrack < m_viewSize / 70.0)) return false;
  if (!(t > m_trackPoints->Item(0)->time && t < m_trackPoints->Item(n - 1)->time)) return false;
  jd = t;
  return true;
}

// The first press of Shift or Ctrl is noted and consumed; its repeats fall through and are
// skipped.
void CSatellitePanel::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_SHIFT && !m_shiftHeld) {
    m_shiftHeld = true;
    SetFocus();
    return;
  }
  if (key == WXK_CONTROL && !m_ctrlHeld) {
    m_ctrlHeld = true;
    SetFocus();
    return;
  }
  // Skipping lets the toolkit go on to the character event that OnChar handles. A key that ran a
  // command is not skipped, so a '+' handled here does not zoom a second time there.
  if (!RunKeyCommand(CommandOfKey(key))) event.Skip();
}

void CSatellitePanel::OnChar(wxKeyEvent& event) {
  // The key-down's code is the key's unshifted character: a '+' typed with Shift on a US keyboard
  // came as '=' and was passed on, and the toolkit made the character of it.
  const int c = event.GetUnicodeKey();
  if (!RunKeyCommand(c == '+' ? kViewZoomIn : c == '-' ? kViewZoomOut : 0)) event.Skip();
}

// The command goes to the view whose page is shown, which need not be this one, but with the Ctrl
// state this view has tracked; the focus stays with this view.
bool CSatellitePanel::RunKeyCommand(int command) {
  ViewHost* host = GetViewHost();
  CSatellitePanel* active = host ? host->GetActiveSatellitePanel() : nullptr;
  if (command == 0 || !active || !active->HandleCommonCommand(command, m_ctrlHeld)) return false;
  SetFocus();
  return true;
}

void CSatellitePanel::OnKeyUp(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_SHIFT) m_shiftHeld = false;
  if (event.GetKeyCode() == WXK_CONTROL) m_ctrlHeld = false;
}

// True means the key is used up, even when nothing changed; false lets it travel on to the
// toolkit.
bool CSatellitePanel::HandleCommonCommand(int command, bool ctrl) {
  ViewHost* host = GetViewHost();
  CSpinVar* constant = nullptr;
  int step = 0;
  switch (command) {
    case kViewZoomOut:
      ZoomOut();
      return true;
    case kViewZoomIn:
      ZoomIn();
      return true;
    case kViewKeyLeft:
    case kViewKeyRight:
    case kViewKeyUp:
    case kViewKeyDown:
      // The arrows are left to HandleViewCommand, and the objects are updated only when it reports
      // true.
      if (HandleViewCommand(command)) UpdateViewObjects();
      return true;
    case kViewTimeForward:
      if (host) host->StepTimeForward();
      return true;
    case kViewTimeBackward:
      if (host) host->StepTimeBackward();
      return true;
    case kViewReset:
      if (!ctrl) return false;
      ResetView(true);
      UpdateViewObjects();
      return true;
    case kViewStarK1Up:
    case kViewStarK1Down:
      constant = GetStarK1Var();
      step = command == kViewStarK1Up ? 1 : -1;
      break;
    case kViewStarK2Up:
    case kViewStarK2Down:
      constant = GetStarK2Var();
      step = command == kViewStarK2Up ? 1 : -1;
      break;
    default:
      return false;
  }
  // Checked after the switch for the star constants alone, so Home, End, Insert and Delete without
  // Ctrl are passed on unhandled.
  if (!ctrl) return false;
  if (StepSpinSetting(constant, step)) {
    UpdateViewObjects();
    TouchScene(true);
    // Cannot be null here, since StepSpinSetting returns false for a missing setting. Each key
    // press is saved at once.
    constant->Save(g_options);
  }
  return true;
}

// One event is one step through the table, however far the wheel turned.
void CSatellitePanel::OnMouseWheel(wxMouseEvent& event) {
  if (event.GetWheelRotation() > 0)
    ZoomIn();
  else
    ZoomOut();
}

// Moves to the table's next zoom key instead of scaling by a factor, so the rows of the table fix
// the zoom steps. Without a table the zoom stays as it is.
void CSatellitePanel::ZoomIn() {
  const VisMagTable* table = GetFovTable();
  if (!table) return;
  VisMagTable rows(*table);
  SetZoom(VisMagCursor(rows, GetZoomDirection() > 0, GetZoom()).NextKey(), true);
}

void CSatellitePanel::ZoomOut() {
  const VisMagTable* table = GetFovTable();
  if (!table) return;
  // The cursor can change the rows it walks on, so it gets a copy and the shared table stays
  // untouched.
  VisMagTable rows(*table);
  SetZoom(VisMagCursor(rows, GetZoomDirection() > 0, GetZoom()).PreviousKey(), true);
}

// Looks up the limit for the current zoom and shows it in the view. Without a table the previous
// limit stays in force.
void CSatellitePanel::UpdateLimitingMagnitude() {
  const VisMagTable* table = GetFovTable();
  if (!table) return;
  m_limitingMagnitude = LookupVisMag(*table, GetZoom(), GetZoomDirection() > 0);
  UpdateHudVisMag(m_limitingMagnitude);
}

void CSatellitePanel::AdjustLimitingMagnitude(double delta) {
  if (CVisMagVar* var = GetVisMagVar()) {
    VisMagTable rows = var->GetTable();
    // The cursor changes the local rows through its reference; the setting itself changes only
    // when they are stored below.
    VisMagCursor(rows, GetZoomDirection() > 0, GetZoom()).ChangeMagnitude(delta);
    // Stored even when no row was changed: the table counts as changed after the command.
    var->SetTable(rows);
  }
  // Comes after the table is stored, so that the lookup follows the change, and runs even when
  // there is no setting to adjust.
  UpdateLimitingMagnitude();
}
