// The view tick: brings a view up to a new time, each kind of object at its own pace, with one redraw
// at the end; and the satellite markers, the status-bar and head-up texts, the target's place and
// the constellation and Milky Way segments it refreshes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/SunMoonLow.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "core/SafeFormat.h"
#include "core/TextUtils.h"
#include "observations/Measurement.h"
#include "platform/base/TickCount.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "views/SatellitePanel.h"
#include "views/StarField.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"

namespace {

// Model-time paces of the tick, seconds.
constexpr double kEngineRefresh = 120.0;
constexpr double kSkyColourRefresh = 300.0;
constexpr double kStatusTimeRefresh = 0.2;
// Wall time between two ticks of the running clock, ms.
constexpr std::uint32_t kClockTickMs = 100;
// The candidate scan covers +-450 s around its time and is repeated after 428.57 s (7.142857 min).
constexpr double kScanHalfWindow = 450.0;
constexpr double kRescanMinutes = 7.142857142857142;

// What the records hold before their first computation.
constexpr double kShadowNotComputed = -1.0;
constexpr float kMagnitudeNotComputed = -666.0f;
// Magnitudes above this are unknown; target magnitudes above kNoTargetMagnitude are none.
constexpr double kUnknownMagnitude = 500.0;
constexpr double kNoTargetMagnitude = 990.0;

const unsigned char kShadowColour[3] = {100, 100, 255};

// Built-in formats, used when a caption does not take the arguments the code passes.
const wchar_t* const kSatStatusFormat =
    L"%s (%d)  El: %.1f\u00B0  Az: %.1f\u00B0  RA: %s  Dec: %s  Range: %.0f km  Height: %.0f km  %s";
const wchar_t* const kTargetShortFormat = L"%s  Alt: %.1f\u00B0  Az: %.1f\u00B0";
const wchar_t* const kTargetFormat = L"%s  Alt: %.1f\u00B0  Az: %.1f\u00B0  Mag:%.1f";

// The satellite object put back at the instant of a record: the track and other views compute the
// same object and may have moved it since. False when it cannot be propagated there.
bool PositionAt(CSGP4_SDP4* sat, double jd, XYZ& position) {
  XYZ velocity;
  double when = 0.0;
  sat->GetLastState(position, velocity, when);
  if (when == jd) return true;
  if (!sat->Calc(jd, -1, nullptr, nullptr)) return false;
  sat->GetLastState(position, velocity, when);
  return true;
}

// Both ends of a segment brought above the horizon: the end below it moves to where the segment
// crosses the horizon circle. False when the whole segment is below.
bool ClipSegment(double& h1, double& a1, double& h2, double& a2) {
  if (h1 < 0.0 && h2 < 0.0) return false;
  if (h1 > 0.0 && h2 < 0.0)
    ClipToHorizon(h1, a1, h2, a2);
  else if (h2 > 0.0 && h1 < 0.0)
    ClipToHorizon(h2, a2, h1, a1);
  return true;
}

}  // namespace

void CSatellitePanel::ForgetCaptions() { ForgetViewCaptions(); }
wxString CSatellitePanel::KeptCaption(const char* key) { return ViewCaption(key); }

// ---- The tick ----

bool CSatellitePanel::LookAgainIfTurned() {
  if (!m_lookBasis) return false;
  const LookBasis now = GetLookBasis();
  bool same = true;
  // The pole's direction is computed afresh each time: its last bits may differ.
  for (size_t i = 0; i < now.size(); ++i) same = same && std::fabs(now[i] - (*m_lookBasis)[i]) < 1e-9;
  if (same) return false;
  // The same centre: a guided view keeps the piece of sky it follows.
  m_guidedLook = true;
  LookAt(m_centerAltitude, m_centerAzimuth, false);
  m_guidedLook = false;
  return true;
}

std::vector<double> CSatellitePanel::GetPlacesBasis() const {
  const LookBasis look = GetLookBasis();
  std::vector<double> basis(look.begin(), look.end());
  basis.push_back(m_viewSize);
  if (g_options) {
    basis.push_back(g_options->Latitude ? g_options->Latitude->value : 0.0);
    basis.push_back(g_options->Longitude ? g_options->Longitude->value : 0.0);
    basis.push_back(g_options->Height ? g_options->Height->value : 0.0);
  }
  return basis;
}

void CSatellitePanel::OnTimeChanged(double t) {
  SuspendSceneNotify();
  const bool turned = LookAgainIfTurned();

  if (g_astroEngine && (m_engineTime == 0.0 || JdDiffSeconds(t, m_engineTime) > kEngineRefresh)) {
    m_engineTime = t;
    CalcSunMoonGeocentric(t, g_astroEngine->GetSunBuffer(), g_astroEngine->GetMoonBuffer());
  }

  if (UpdateSatellites(t)) {
    if (IsSatelliteLocked() && m_selectedSat >= 0) {
      const SatViewRecord* record = FindCandidate(m_selectedSat);
      CenterOnSatellite(m_selectedSat, record ? record->calcTime : t, false);
    }
    UpdateSatelliteMarkers();
  }

  // Guiding keeps the same piece of sky in the centre while time passes. A view that keeps the
  // zenith in its centre (the chart showing its whole horizon circle) stays there, and guiding goes
  // on from the piece of sky that is there now.
  const ViewHost* host = GetViewHost();
  if (!IsSatelliteLocked() && host && host->IsGuidingMode()) {
    if (KeepsZenithCentred()) {
      UpdateCenterRaDec();
    } else {
      double altitude = 0.0, azimuth = 0.0;
      RaDecToAltAz(t, m_centerRa, m_centerDec, altitude, azimuth);
      m_guidedLook = true;
      LookAt(std::max(altitude, 0.0), azimuth, false);
      m_guidedLook = false;
    }
  }

  bool bodiesRefreshed = false;
  if (m_solarSystem && (m_bodiesTime == 0.0 || JdDiffSeconds(t, m_bodiesTime) > m_bodyRefreshInterval)) {
    m_bodiesTime = t;
    m_solarSystem->SetTime(t);
    for (int i = 0; i < m_solarSystem->GetBodyCount(); ++i) m_solarSystem->GetBody(i)->Update(t);
    m_solarSystem->SortByDistance();
    bodiesRefreshed = true;
  }

  if (m_skyColourTime == 0.0 || JdDiffSeconds(t, m_skyColourTime) > kSkyColourRefresh) {
    m_skyColourTime = t;
    UpdateSkyColors(t);
  }

  if (bodiesRefreshed) {
    if (m_starField) m_starField->UpdateStars(t, m_viewSize, m_viewRadius, m_centerAltitude, m_centerAzimuth);
    if (IsConstellations()) UpdateConstellationLines(t);
    m_solarSystem->UpdateForView(m_viewSize, m_viewRadius, m_centerAltitude, m_centerAzimuth);
    OnBodiesUpdated();
  }

  if (IsMilkyWay()) UpdateMilkyWayLines(t);

  if (m_target) {
    STAR* star = m_target->GetStar();
    STAR* second = m_target->GetSecondStar();
    if (star && g_astroEngine) {
      g_astroEngine->UpdateStar(t, star);
      if (second) g_astroEngine->UpdateStar(t, second);
      UpdateTargetInfo();
    } else if (CPlanet* body = m_target->GetBody()) {
      body->Update(t);
      UpdateTargetInfo();
    } else if (const MeasRecord* measurement = m_target->GetMeasurement()) {
      const bool atViewTime = g_options && g_options->MeasAngleType && g_options->MeasAngleType->GetValue() == 1;
      const double when = atViewTime ? t : measurement->jd;
      double altitude = 0.0, azimuth = 0.0;
      if (g_astroEngine) g_astroEngine->RaDecToAltAz(when, measurement->raOfDate, measurement->decOfDate, altitude, azimuth);
      m_target->SetMeasurementPlace(altitude, azimuth);
      UpdateTargetInfo();
    }
  }

  if (m_statusTimeTime == 0.0 || JdDiffSeconds(t, m_statusTimeTime) > kStatusTimeRefresh) {
    m_statusTimeTime = t;
    UpdateStatusTime(FormatLocalDateTime(t));
  }

  if (IsTrackModeOn() && IsSecondTrackType()) UpdateTrackView(t);

  ResumeSceneNotify();
  // Most ticks of the running clock change nothing a user could see; drawing them anyway kept the
  // processor busy with the same picture.
  PictureState now = CapturePicture(t);
  if (m_inClockTick && !turned && !PictureMoved(m_drawnPicture, now, DegreesPerPixel())) return;
  m_drawnPicture = std::move(now);
  TouchScene(true);
}

void CSatellitePanel::OnClockTick(double t) {
  // The clock hands the time over at every idle moment; ten pictures a second keep everything in
  // them moving smoothly (a satellite moves a few pixels a second at the usual fields of view).
  const std::uint32_t now = GetTickCount();
  if (m_clockTicked && TickDiff(now, m_lastClockTickMs) < kClockTickMs) return;
  m_clockTicked = true;
  m_lastClockTickMs = now;
  m_inClockTick = true;
  OnTimeChanged(t);
  m_inClockTick = false;
}

PictureState CSatellitePanel::CapturePicture(double t) const {
  PictureState p;
  p.valid = true;
  p.time = t;
  p.centerAltitude = m_centerAltitude;
  p.centerAzimuth = m_centerAzimuth;
  p.viewSize = m_viewSize;
  p.viewerWidth = m_viewerWidth;
  p.viewerHeight = m_viewerHeight;
  if (m_hud) p.hud = m_hud->Text() + (m_hud->visible ? "" : "\n-");
  p.skyColourTime = m_skyColourTime;
  const int points = m_trackPoints->Count();
  p.trackPoints = points;
  if (points > 0) {
    p.trackStart = m_trackPoints->Item(0)->time;
    p.trackEnd = m_trackPoints->Item(points - 1)->time;
  }
  p.shownLabels = m_shownLabels->Count();
  p.markers.reserve(m_satRecords ? m_candidateCount : 0);
  for (int i = 0; m_satRecords && i < m_candidateCount; ++i) {
    const SatViewRecord& r = m_satRecords[i];
    PictureState::Marker m;
    m.satellite = r.satIndex;
    m.visible = r.visible;
    m.named = r.name != nullptr;
    std::copy(r.colour, r.colour + 3, m.colour);
    m.altitude = r.altitude;
    m.azimuth = r.azimuth;
    p.markers.push_back(m);
  }
  return p;
}

// ---- Satellites ----

bool CSatellitePanel::UpdateSatellites(double t) {
  if (!g_satDatabase) return false;
  const int n = g_satDatabase->GetSatCount();
  // Records made for another satellite count are stale (the database changed without a reset): the
  // scan would write past their end and their indices may name satellites that are gone.
  if (m_satRecords && m_satRecordCount != n) CSatellitePanel::ResetSatellites();
  if (n == 0) return false;
  if (!m_satRecords) {
    m_satRecords = new SatViewRecord[n]();
    m_satRecordCount = n;
  }

  if (m_candidateScanTime == 0.0 || JdDiffSeconds(t, m_candidateScanTime) / 60.0 > kRescanMinutes) {
    // The scan zero-fills every record, name pointers included: free the names first whether or not
    // they are still drawn.
    ClearSatelliteLabels();
    m_candidateCount = g_satDatabase->FindSatellitesInView(JdPlusSeconds(t, -kScanHalfWindow),
                                                           JdPlusSeconds(t, kScanHalfWindow), m_satRecords,
                                                           GetSatSource());
    m_candidateScanTime = t;
  }

  m_satUpdateTime = t;
  ObserverState* observer = g_satDatabase->GetWorkObserver();
  observer->SetFromOptions(t);

  // Wide views with a running clock tolerate less apparent motion before a satellite is recomputed.
  double skipFactor = 0.5;
  if (IsFrameTimeRunning()) skipFactor = m_viewRadius > 30.0 ? 0.2 : m_viewRadius > 10.0 ? 0.35 : 0.5;
  const double skipThreshold = m_viewRadius * 2.0 / 1000.0;  // degrees

  bool selectedFound = false;
  double selectedAltitude = 0.0;
  for (int i = 0; i < m_candidateCount; ++i) {
    SatViewRecord& record = m_satRecords[i];
    if (record.satIndex < 0 || record.satIndex >= n) continue;
    const bool selected = record.satIndex == m_selectedSat;
    if (selected) selectedFound = true;
    if (record.calcTime != 0.0 && !selected &&
        JdDiffSeconds(t, record.calcTime) * record.angularSpeed / skipFactor < skipThreshold)
      continue;
    SatCalcResult result;
    result.elevation = result.azimuth = result.height = result.range = result.angularMotion = -1.0;
    g_satDatabase->CalcSat(record.satIndex, t, kCalcLook, observer, &result);
    record.altitude = result.elevation;
    record.azimuth = result.azimuth;
    record.height = result.height;
    record.range = result.range;
    record.angularSpeed = result.angularMotion;
    record.calcTime = t;
    record.shadow = kShadowNotComputed;
    record.magnitude = kMagnitudeNotComputed;
    record.colourValid = 0;
    if (selected) selectedAltitude = record.altitude;
  }

  if (selectedFound) {
    if (m_selectedSat >= 0 && IsTrackModeOn() && !m_trackComputed && selectedAltitude > 0.0) CalcTrack(nullptr);
  } else if (m_selectedSat >= 0) {
    if (IsTrackModeOn()) ClearTrack();
    SetFrameStatusText(wxString(), 1);
    if (IsSatelliteLocked()) GetViewHost()->SetLockSatellite(false);
  }

  // A track that no longer spans the satellite's time is computed again for its next pass.
  const SatViewRecord* selectedRecord = FindCandidate(m_selectedSat);
  if (IsTrackModeOn() && selectedRecord && m_trackPoints->Count() >= 2) {
    const double first = m_trackPoints->Item(0)->time;
    const double last = m_trackPoints->Item(m_trackPoints->Count() - 1)->time;
    if ((selectedRecord->calcTime < first || selectedRecord->calcTime > last) && selectedRecord->altitude > 0.0)
      CalcTrack(nullptr);
  }

  return m_candidateCount > 0;
}

void CSatellitePanel::UpdateSatelliteMarkers() {
  m_selectedVisible = 0;
  const bool wholeSky = m_viewRadius >= 90.0;
  const double cosRadius = std::cos(m_viewRadius * kDegToRad);
  const int n = g_satDatabase ? g_satDatabase->GetSatCount() : 0;
  for (int i = 0; m_satRecords && i < m_candidateCount; ++i) {
    SatViewRecord& record = m_satRecords[i];
    if (record.calcTime == 0.0 || record.satIndex < 0 || record.satIndex >= n) {
      record.visible = 0;
      continue;
    }
    const bool selected = record.satIndex == m_selectedSat;
    const bool inside =
        wholeSky || AngularSeparationCos(record.altitude * kDegToRad, record.azimuth * kDegToRad,
                                         m_centerAltitude * kDegToRad, m_centerAzimuth * kDegToRad) > cosRadius;
    if (record.altitude > 0.0 && inside) {
      record.visible = 1;
      ComputeIllumination(record);
      if (!record.colourValid) {
        SetMarkerColour(record);
        record.colourValid = 1;
      }
      if (IsDrawSatNames()) {
        m_namesPresent = 1;
        if (!record.name) record.name = new wxString(g_satDatabase->GetSatName(record.satIndex));
      } else {
        m_namesPresent = 0;
      }
      if (selected) {
        m_selectedVisible = 1;
        m_selectedPlace = HorizontalPoint{record.altitude, record.azimuth};
      }
    } else {
      record.visible = 0;
    }
    if (selected) {
      ComputeIllumination(record);
      UpdateSatelliteStatus(record);
    }
  }
  if (!IsSceneNotifySuspended()) TouchScene(true);
}

void CSatellitePanel::ComputeIllumination(SatViewRecord& record) {
  if (record.shadow != kShadowNotComputed) return;
  CSGP4_SDP4* sat = g_satDatabase->GetSat(record.satIndex);
  XYZ position;
  PositionAt(sat, record.calcTime, position);
  const XYZ observerPos = g_satDatabase->GetWorkObserver()->GetPosition();
  const double observer[3] = {observerPos.x, observerPos.y, observerPos.z};
  const double point[3] = {position.x, position.y, position.z};
  // The engine's Sun and Moon of the last tick; before any tick has filled them, the record's own.
  double ownSun[3], ownMoon[3];
  const double* sun = g_astroEngine ? g_astroEngine->GetSunBuffer() : nullptr;
  const double* moon = g_astroEngine ? g_astroEngine->GetMoonBuffer() : nullptr;
  if (!sun || (sun[0] == 0.0 && sun[1] == 0.0 && sun[2] == 0.0)) {
    CalcSunMoonGeocentric(record.calcTime, ownSun, ownMoon);
    sun = ownSun;
    moon = ownMoon;
  }
  double phase = 0.0;
  record.shadow = CalcShadowState(observer, point, sun, moon, phase, SatelliteSettings().ShadowRule());
  record.magnitude = static_cast<float>(g_satDatabase->GetSatMagnitude(record.satIndex, record.range, phase));
}

void CSatellitePanel::SetMarkerColour(SatViewRecord& record) const {
  if (record.shadow != 0.0) {
    std::copy(kShadowColour, kShadowColour + 3, record.colour);
  } else if (record.magnitude > kUnknownMagnitude && IsSatMColorOn()) {
    GetSatMColourBytes(record.colour);
  } else if (IsSatColorOn()) {
    // Bright satellites keep the full colour, faint ones fade towards middle grey.
    double rgb[3];
    GetSatColourRGB(rgb[0], rgb[1], rgb[2]);
    const double m = std::min(std::max(static_cast<double>(record.magnitude), 4.0), 10.0);
    const double e = std::pow(2.8, 4.0 - m);
    for (int c = 0; c < 3; ++c) record.colour[c] = static_cast<unsigned char>((e * (rgb[c] - 0.5) + 0.5) * 255.0);
  } else {
    GetSatColourBytes(record.colour);
  }
}

void CSatellitePanel::UpdateSatelliteStatus(SatViewRecord& record) {
  if (m_statusSat == record.satIndex && s_lastStatusTime != -1.0 && s_lastStatusTime == record.calcTime) return;
  if (!g_satDatabase || record.satIndex < 0 || record.satIndex >= g_satDatabase->GetSatCount()) return;
  m_statusSat = record.satIndex;
  s_lastStatusTime = record.calcTime;

  wxString magnitude;
  if (record.shadow != 0.0)
    magnitude = ViewCaption("mag_shadow");
  else if (record.magnitude < kUnknownMagnitude)
    magnitude = FormatChecked(ViewCaption("mag_value"), "%.1f", static_cast<double>(record.magnitude));
  else
    magnitude = ViewCaption("mag_unknown");

  double ra = 0.0, dec = 0.0, hourAngle = 0.0;
  AltAzToRaDec(record.calcTime, record.altitude, record.azimuth, ra, dec, hourAngle);

  CSGP4_SDP4* sat = g_satDatabase->GetSat(record.satIndex);
  XYZ position;
  double latitude = 0.0, longitude = 0.0, height = record.height;
  if (PositionAt(sat, record.calcTime, position)) sat->GetSubPoint(latitude, longitude, height);
  wxString name = g_satDatabase->GetSatName(record.satIndex);
  name.Trim(true).Trim(false);

  m_satStatusText = FormatChecked(ViewCaption("mainfrm_status_sat"), kSatStatusFormat, name, sat->GetNoradNumber(),
                                  record.altitude, record.azimuth, FormatHourMinSec(ra / kDegToRad),
                                  FormatDegMinSec(dec / kDegToRad), record.range, height, magnitude);
  SetFrameStatusText(m_satStatusText, 1);
}

void CSatellitePanel::UpdateViewObjects() {
  const double t = GetFrameTime();
  if (t == 0.0) return;
  if (m_starField) m_starField->UpdateStars(t, m_viewSize, m_viewRadius, m_centerAltitude, m_centerAzimuth);
  if (m_solarSystem) {
    m_solarSystem->UpdateForView(m_viewSize, m_viewRadius, m_centerAltitude, m_centerAzimuth);
    OnBodiesUpdated();
  }
  UpdateSatelliteMarkers();
}

// ---- Figures ----

void CSatellitePanel::UpdateConstellationLines(double t) {
  // Segments of an earlier time would stay where the sky was then: without figures there are none.
  m_constellationSegments.clear();
  // The figures join BSC stars.
  if (!g_astroEngine || !g_astroEngine->GetBSC() || !g_options || !g_options->BSCCat || !g_options->BSCCat->flag)
    return;
  const auto& figures = g_astroEngine->GetConstellationFigures();
  // Every star of the figures is placed in one go: one lock of the catalogues, one observer and one
  // sidereal time for the instant.
  std::vector<STAR*> stars;
  for (const auto& figure : figures)
    for (int i = 0; i + 1 < figure->GetStarCount(); i += 2) {
      STAR* a = figure->GetStar(i);
      STAR* b = figure->GetStar(i + 1);
      if (!a || !b) continue;
      stars.push_back(a);
      stars.push_back(b);
    }
  g_astroEngine->UpdateStars(t, stars.data(), stars.size());
  for (size_t i = 0; i + 1 < stars.size(); i += 2) {
    const STAR* a = stars[i];
    const STAR* b = stars[i + 1];
    double h1 = a->altitude, a1 = a->azimuth, h2 = b->altitude, a2 = b->azimuth;
    if (!ClipSegment(h1, a1, h2, a2)) continue;
    m_constellationSegments.push_back({h1, a1});
    m_constellationSegments.push_back({h2, a2});
  }
}

void CSatellitePanel::UpdateMilkyWayLines(double t) {
  m_milkyWaySegments.clear();
  if (!g_astroEngine) return;
  // One observer and one sidereal time for every point of the instant, and each point turned to the
  // horizon once.
  const CAstroEngine::ObserverTerms o = g_astroEngine->Observer();
  const double lst = CalcGmst(t) + o.longitude;
  std::vector<HorizontalPoint> places;
  for (const std::vector<XYZ>& outline : g_astroEngine->GetMilkyWay()) {
    // Each point holds its right ascension and declination (radians) as x and y.
    places.resize(outline.size());
    for (size_t i = 0; i < outline.size(); ++i)
      CAstroEngine::RaDecToAltAzWith(o, lst, outline[i].x, outline[i].y, places[i].altitude, places[i].azimuth);
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
      double h1 = places[i].altitude, a1 = places[i].azimuth, h2 = places[i + 1].altitude, a2 = places[i + 1].azimuth;
      if (!ClipSegment(h1, a1, h2, a2)) continue;
      m_milkyWaySegments.push_back({h1, a1});
      m_milkyWaySegments.push_back({h2, a2});
    }
  }
}

// ---- Target, status and head-up texts ----

XYZ CSatellitePanel::GetTargetViewPos() {
  return HorizontalToView(m_target->GetAltitude(), m_target->GetAzimuth(), kTargetDepth);
}

XYZ CSatellitePanel::GetSecondTargetViewPos() {
  const STAR* second = m_target->GetSecondStar();
  return second ? HorizontalToView(second->altitude, second->azimuth, kSecondStarDepth) : GetTargetViewPos();
}

void CSatellitePanel::UpdateTargetInfo() {
  if (!m_target) return;
  if (!m_target->GetStar() && !m_target->GetBody() && !m_target->GetMeasurement()) return;
  const double altitude = m_target->GetAltitude();
  const double azimuth = m_target->GetAzimuth();
  const double magnitude = m_target->GetMagnitude();
  if (!m_hud) return;
  const wxString caption = ViewCaption("mainfrm_status_star_short");
  wxString text;
  if (magnitude > kNoTargetMagnitude) {
    // The caption's last word holds the magnitude.
    const wxString shortCaption = caption.Find(' ', true) == wxNOT_FOUND ? caption : caption.BeforeLast(' ');
    text = FormatChecked(shortCaption, kTargetShortFormat, m_target->GetName(), altitude, azimuth);
  } else {
    text = FormatChecked(caption, kTargetFormat, m_target->GetName(), altitude, azimuth, magnitude);
  }
  m_hud->SetTargetText(text);
}

void CSatellitePanel::UpdateStatusTime(const wxString& timeText) {
  const wxString text = FormatChecked(ViewCaption("status_time"), "%s", timeText);
  SetFrameStatusText(text, 2);
  if (m_hud) m_hud->SetTimeText(text);
}

void CSatellitePanel::UpdateHudVisMag(double magnitude) {
  if (!m_hud || magnitude >= kNoTargetMagnitude) return;
  m_hud->SetVisMagText(FormatChecked(ViewCaption("hud_vismag"), "Lim. mag: %.1f", magnitude));
}

void CSatellitePanel::UpdateHudFov(double fov, double width) {
  if (!m_hud) return;
  m_hud->SetFovText(FormatChecked(ViewCaption("hud_fov"), L"FOV: %.2f\u00B0  Width: %.2f\u00B0", fov, width));
}

void CSatellitePanel::UpdateHudFovCenter(double elevation, double azimuth) {
  if (!m_hud) return;
  m_hud->SetFovCenterText(
      FormatChecked(ViewCaption("hud_fov_center"), L"Centre: El %.2f\u00B0  Az %.2f\u00B0", elevation, azimuth));
}

// ---- Selection and resets ----

void CSatellitePanel::SelectSatellite(int satellite) {
  if (ViewHost* host = GetViewHost()) host->SetSelectedSatellite(satellite);
  m_selectedSat = satellite;
  if (IsTrackModeOn()) CalcTrack(nullptr);
  if (satellite == -1) {
    m_satStatusText.clear();
    m_statusSat = -1;
  }
}

void CSatellitePanel::ResetCaches() {
  m_bodiesTime = m_statusTimeTime = m_skyColourTime = m_engineTime = 0.0;
  for (int i = 0; m_satRecords && i < m_candidateCount; ++i) m_satRecords[i].calcTime = 0.0;
}

void CSatellitePanel::ResetSatellites() {
  ClearSatelliteLabels();
  ResetCaches();
  FreeSatRecords();
  m_candidateScanTime = 0.0;
  m_candidateCount = 0;
  m_statusSat = -1;
}

void CSatellitePanel::ClearSatelliteLabels() {
  m_namesPresent = 0;
  // Every record, not only the current candidates: a record may keep a name from an earlier scan.
  for (int i = 0; m_satRecords && i < m_satRecordCount; ++i) {
    delete m_satRecords[i].name;
    m_satRecords[i].name = nullptr;
  }
}
