// The map's model at the window's time: the ground point and shadow of every satellite it shows, the
// selected satellite's ground track over one period and the ground footprints of its flare mirrors.
#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/SunMoonLow.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "mapview/MapPanel.h"
#include "satellites/FlareMirrors.h"
#include "satellites/ObserverState.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"
#include "views/ViewHost.h"

namespace {

// Track steps: about 0.15 rad of orbital motion, never under 15 s nor over 3500 s; a shadow
// boundary is placed to 0.1 s.
constexpr double kTrackStepAngle = 0.15;  // radians
constexpr double kMinTrackStep = 15.0;
constexpr double kMaxTrackStep = 3500.0;
constexpr double kBoundaryPrecision = 0.1;

bool IsSatellite(int index) { return g_satDatabase && index >= 0 && index < g_satDatabase->GetSatCount(); }

// Seconds to the next track point after a calculation of the satellite at a point of that latitude.
double TrackStep(const CSGP4_SDP4& sat, double latitude) {
  XYZ p, v;
  double jd = 0.0;
  sat.GetLastState(p, v, jd);
  const XYZ ahead = p + v;  // where the satellite is one second later, km
  const double lengths = p.Length() * ahead.Length();
  // The angle it moves in a second; nothing to go by (a state at the centre) takes the longest step.
  const double angle = lengths > 0.0 ? SafeAcos((ahead.x * p.x + ahead.y * p.y + ahead.z * p.z) / lengths) : 0.0;
  if (!(angle > 0.0)) return kMaxTrackStep;
  const double q = 1.0 + std::pow(3.0 * std::fabs(latitude) / 90.0, 2.0);
  return std::fabs(std::min(std::max(kTrackStepAngle / angle / q, kMinTrackStep), kMaxTrackStep));
}

}  // namespace

void CMapPanel::BuildRecords() {
  m_records.clear();
  if (!g_satDatabase) return;
  const int source = GetSatSource();
  if (source == 1 || source == 3) {
    const int n = g_satDatabase->GetSatCount();
    m_records.resize(n + 1);
    for (int i = 0; i < n; ++i) m_records[i].index = i;
  } else {
    const int n = g_satDatabase->GetCatalogCount();
    m_records.resize(n + 1);
    for (int i = 0; i < n; ++i) m_records[i].index = g_satDatabase->GetCatalogItem(i)->index;
  }
}

bool CMapPanel::UpdateSatellites(double jd) {
  if (m_records.empty()) BuildRecords();
  if (m_records.empty()) return true;
  const int selected = GetSelectedSatIndex();
  MapSatRecord& selection = m_records.back();
  selection.calcTime = 0.0;
  selection.index = selected;

  ObserverState observer(jd);
  const double observerPos[3] = {observer.x, observer.y, observer.z};
  double sun[3], moon[3];
  CalcSunMoonGeocentric(jd, sun, moon);

  bool found = false;
  for (MapSatRecord& record : m_records) {
    // A record of a satellite the database no longer holds (it was reloaded behind the map's back)
    // is neither computed nor shown.
    if (!IsSatellite(record.index)) {
      record.calcTime = 0.0;
      continue;
    }
    if (&record == &selection && (selected < 0 || found)) {
      record.calcTime = 0.0;
      continue;
    }
    if (record.failTime != 0.0 && jd >= record.failTime) {
      record.calcTime = 0.0;
      continue;
    }
    CSGP4_SDP4* sat = g_satDatabase->GetSat(record.index);
    if (record.index != selected && !sat->IsEnabled()) {
      record.calcTime = 0.0;
      continue;
    }
    if (jd != record.calcTime) {
      SatCalcResult result{};
      if (!sat->Calc(jd, kCalcSubPoint, &observer, &result)) {
        record.failTime = jd;
        record.calcTime = 0.0;
        continue;
      }
      record.latitude = result.latitude;
      record.longitude = result.longitude;
      record.height = result.height;
      record.calcTime = jd;
      XYZ p, v;
      double at = 0.0;
      sat->GetLastState(p, v, at);
      const double point[3] = {p.x, p.y, p.z};
      double sunAngle = 0.0;
      record.shadow = CalcShadowState(observerPos, point, sun, moon, sunAngle, SatelliteSettings().ShadowRule());
    }
    if (record.index == selected) found = true;
  }

  if (selected >= 0 && !found) SelectSatellite(-1);
  if (GetSelectedSatIndex() >= 0 && IsTrackModeOn()) CalcTrack(nullptr);
  UpdateFlareFootprints();
  return true;
}

bool CMapPanel::CalcTrack(const CSearchEvent*) {
  const int s = m_selectedSat;
  if (!IsSatellite(s)) return false;
  CSGP4_SDP4& sat = *g_satDatabase->GetSat(s);
  // A satellite without mean motion has no period to span.
  if (!(sat.GetMeanMotion() > 0.0)) return false;
  const double period = kTwoPi / (sat.GetMeanMotion() / 60.0);  // seconds
  const double now = GetFrameTime();
  const double t0 = JdPlusSeconds(now, -period / 2.0), t1 = JdPlusSeconds(now, period / 2.0);

  m_trackPoints->Clear();
  m_trackComputed = 0;
  bool first = true, last = false;
  double previousShadow = 0.0, previousTime = 0.0, t = t0;
  SatCalcResult r{};
  for (;;) {
    if (t >= t1) {
      t = t1;
      last = true;
    }
    if (!g_satDatabase->CalcSatAt(s, t, kCalcSubPointSun, &r)) {
      m_trackPoints->Clear();
      return false;
    }
    bool boundary = false;
    const double shadow = r.illumination;
    if (!first && (previousShadow == 0.0) != (shadow == 0.0) && JdDiffSeconds(previousTime, t) > kBoundaryPrecision) {
      SatCalcResult before{}, m{};
      before.illumination = previousShadow;
      double edge = t;
      if (!g_satDatabase->FindShadowEdge(s, before, previousTime, t, edge, nullptr) ||
          !g_satDatabase->CalcSatAt(s, edge, kCalcSubPointSun, &m)) {
        m_trackPoints->Clear();
        return false;
      }
      r.latitude = m.latitude;
      r.longitude = m.longitude;
      boundary = true;
      last = false;
      t = edge;
    }
    auto* point = new TrackPoint;
    point->satellite = s;
    point->latitude = r.latitude;
    point->longitude = r.longitude;
    point->time = t;
    point->shadow = shadow;
    point->boundary = boundary ? 1 : 0;
    m_trackPoints->Add(point);
    previousShadow = shadow;
    previousTime = t;
    first = false;
    if (last) break;
    AddSecondsToJd(t, TrackStep(sat, r.latitude));
  }

  m_trackComputed = 1;
  TouchScene(true);
  return true;
}

void CMapPanel::UpdateFlareFootprints() {
  m_footprints.clear();
  const int selected = m_selectedSat;
  if (!IsSatellite(selected) || !g_satDatabase->HasMirrors(selected)) return;
  const std::vector<CMirror>& mirrors = g_satDatabase->GetSatMirrors(selected);
  const auto record = std::find_if(m_records.begin(), m_records.end(),
                                   [selected](const MapSatRecord& r) { return r.index == selected; });
  // No beam leaves a satellite in shadow, not even in partial shadow.
  if (record != m_records.end() && record->shadow != 0.0) return;
  for (const CMirror& mirror : mirrors) {
    if (!mirror.status) continue;
    GroundFootprint footprint;
    double flareAngle = 0.0;
    if (CalcFlareFootprint(selected, GetFrameTime(), mirror, flareAngle, footprint)) m_footprints.push_back(footprint);
  }
}

void CMapPanel::ResetCaches() {
  CSatellitePanel::ResetCaches();
  for (MapSatRecord& record : m_records) record.calcTime = 0.0;
  m_timeTextTime = 0.0;
}

void CMapPanel::ResetSatellites() {
  CSatellitePanel::ResetSatellites();
  m_records.clear();
}
