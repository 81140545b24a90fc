// The selected satellite's sky track for one pass, its rise and set marks and its time labels.
#include <algorithm>
#include <climits>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "core/JulianDate.h"
#include "core/SafeFormat.h"
#include "predictions/SearchEvent.h"
#include "satellites/PassRecords.h"
#include "views/SatellitePanel.h"
#include "views/ViewHost.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
// The shadow boundary is located to this many seconds.
constexpr double kShadowPrecision = 0.1;

// Seconds of one revolution; 0 when the mean motion gives none (zero, negative or not a number), so
// that no search window or step is made from it.
double PeriodSeconds(int satellite) {
  const double meanMotion = g_satDatabase->GetSat(satellite)->GetMeanMotion();  // radians per minute
  const double period = 2.0 * M_PI / (meanMotion / 60.0);
  return std::isfinite(period) && period > 0.0 ? period : 0.0;
}

// Rise and set of the first pass of the period after `from`, with the half period on either side of
// `from` standing in for an end the search did not find; false when no pass was found.
bool FindNextPass(int satellite, double from, double period, double& rise, double& set, double& start, double& end) {
  if (period <= 0.0) return false;
  RiseSetList passes;
  if (!g_satDatabase->FindPasses(satellite, from, from + period / kSecondsPerDay, passes, false, true) ||
      passes.Count() == 0)
    return false;
  rise = passes.Item(0)->start;
  set = passes.Item(0)->end;
  start = rise != 0.0 ? rise : from - period / 2.0 / kSecondsPerDay;
  end = set != 0.0 ? set : from + period / 2.0 / kSecondsPerDay;
  return true;
}

void HorizontalToSky(double jd, double altitude, double azimuth, double& ra, double& dec) {
  double hourAngle;
  AltAzToRaDec(jd, altitude, azimuth, ra, dec, hourAngle);
}

// With diurnal aberration when the program's engine is there.
void SkyToHorizontal(double jd, double ra, double dec, double& altitude, double& azimuth) {
  if (g_astroEngine)
    g_astroEngine->RaDecToAltAz(jd, ra, dec, altitude, azimuth);
  else
    RaDecToAltAz(jd, ra, dec, altitude, azimuth);
}

bool InShadow(const SatCalcResult& r) { return r.illumination != 0.0; }

}  // namespace

void CSatellitePanel::ClearTrack() {
  m_trackPoints->Clear();
  m_riseText.clear();
  m_setText.clear();
  // The shown list only points into the list of all labels, which owns and deletes them.
  m_shownLabels->ClearArray();
  m_allLabels->Clear();
  m_trackComputed = 0;
}

bool CSatellitePanel::CalcTrack(const CSearchEvent* event) {
  ClearTrack();
  const int sat = m_selectedSat;
  if (!g_satDatabase || sat < 0 || sat >= g_satDatabase->GetSatCount()) return false;
  const double period = PeriodSeconds(sat);

  double start = 0.0, end = 0.0;
  if (event) {
    if (event->satellite != sat) return false;
    start = event->rise;
    end = event->set;
    double rise, set;
    if ((start == 0.0 || end == 0.0) && !FindNextPass(sat, GetFrameTime(), period, rise, set, start, end))
      return false;
  } else {
    SatViewRecord* record = FindCandidate(sat);
    if (!record || record->calcTime == 0.0) return false;
    if (!FindNextPass(sat, record->calcTime, period, record->riseTime, record->setTime, start, end)) return false;
  }

  // A mark on the horizon below the satellite's place at jd, with its caption and its fixed sky place.
  auto placeMark = [&](double jd, const char* key, const char* builtin, wxString& text, double& ra, double& dec,
                       HorizontalPoint& mark, bool& up) {
    SatCalcResult at;
    if (!g_satDatabase->CalcSatAt(sat, jd, kCalcLookSun, &at)) return false;
    text = FormatChecked(KeptCaption(key), builtin, FormatLocalTime(jd));
    HorizontalToSky(jd, at.elevation, at.azimuth, ra, dec);
    mark = HorizontalPoint{0.0, at.azimuth};
    up = true;
    return true;
  };
  if (end != 0.0 && !placeMark(end, "sky_set", "Set %s", m_setText, m_setRa, m_setDec, m_setMark, m_setMarkUp))
    return false;
  if (start != 0.0 &&
      !placeMark(start, "sky_rise", "Rise %s", m_riseText, m_riseRa, m_riseDec, m_riseMark, m_riseMarkUp))
    return false;

  if (IsTimeTicksOn()) CalcTrackLabels(sat, start, end);

  // An event without a shown interval has no span to lie outside of: its whole track is drawn solid.
  const bool interval = event && event->intervalSet;
  // About 0.3 degree between points, at least 1 s, at most 1/150 of a revolution (when there is one).
  const double longestStep = period > 0.0 ? period / 150.0 : HUGE_VAL;
  double t = start;
  SatCalcResult r;
  double previousTime = 0.0;
  SatCalcResult previous{};
  bool first = true, previousAbove = false;
  auto addPoint = [&](double time, double altitude, double azimuth, double shadow) {
    TrackPoint* point = new TrackPoint;
    point->time = time;
    point->altitude = altitude;
    point->azimuth = azimuth;
    point->valid = 1;
    point->shadow = shadow;
    HorizontalToSky(time, altitude, azimuth, point->ra, point->dec);
    point->outsideEvent = interval && (time < event->shownFrom || time > event->shownTo);
    m_trackPoints->Add(point);
  };
  // Where the track meets the horizon between a point above it and one below (or on it): the point
  // below moved onto the horizon towards the one above, at the time their elevations put it. The
  // line so begins at the rise and ends at the set, on their marks, and not at the first and last
  // points above, which lie up to a step (0.3 degree) from them.
  auto addCrossing = [&](const SatCalcResult& up, double upTime, const SatCalcResult& down, double downTime) {
    double altitude = down.elevation, azimuth = down.azimuth;
    ClipToHorizon(up.elevation, up.azimuth, altitude, azimuth);
    const double share = up.elevation / (up.elevation - down.elevation);
    addPoint(upTime + share * (downTime - upTime), altitude, azimuth, up.illumination);
  };
  while (t <= end) {
    if (!g_satDatabase->CalcSatAt(sat, t, kCalcLookSun, &r)) return false;
    if (!first && InShadow(previous) != InShadow(r) && JdDiffSeconds(previousTime, t) > kShadowPrecision) {
      // The satellite entered or left the shadow since the last point: the point goes to the boundary,
      // so that the line changes colour there.
      const double illumination = r.illumination;
      double edge = t;
      if (!g_satDatabase->FindShadowEdge(sat, previous, previousTime, t, edge, nullptr)) return false;
      if (!g_satDatabase->CalcSatAt(sat, edge, kCalcLookSun, &r)) return false;
      r.illumination = illumination;
      t = edge;
    }
    const bool above = IsAboveHorizon(r.elevation, r.azimuth);
    if (!first && above && !previousAbove) addCrossing(r, t, previous, previousTime);
    if (!first && !above && previousAbove) addCrossing(previous, previousTime, r, t);
    first = false;
    previousAbove = above;

    if (above) addPoint(t, r.elevation, r.azimuth, r.illumination);

    double step = std::fabs(std::min(std::max(0.3 / r.angularMotion, 1.0), longestStep));
    // A speed that is not a number must not stall the loop.
    if (!(step >= 1.0)) step = 1.0;
    previousTime = t;
    previous = r;
    AddSecondsToJd(t, step);
    if (interval) {
      // The dashed part of the line begins and ends exactly at the ends of the shown interval.
      if (previousTime < event->shownFrom && t > event->shownFrom)
        t = event->shownFrom;
      else if (previousTime < event->shownTo && t > event->shownTo)
        t = event->shownTo;
    }
    // The last point is the end itself, the set, where the line ends.
    if (previousTime < end && t > end) t = end;
  }

  if (IsSecondTrackType()) UpdateTrackView(GetFrameTime());
  if (IsTimeTicksOn()) SelectShownLabels();
  m_trackComputed = 1;
  if (!IsSceneNotifySuspended()) TouchScene(true);
  return true;
}

void CSatellitePanel::UpdateTrackView(double jd) {
  double altitude, azimuth;
  SkyToHorizontal(jd, m_riseRa, m_riseDec, altitude, azimuth);
  m_riseMarkUp = altitude >= 0.0;
  m_riseMark = HorizontalPoint{altitude, azimuth};
  SkyToHorizontal(jd, m_setRa, m_setDec, altitude, azimuth);
  m_setMarkUp = altitude >= 0.0;
  m_setMark = HorizontalPoint{altitude, azimuth};

  // Each pair is placed from both points' true places, so a track that sinks below the horizon ends
  // at the crossing and one that rises begins there. The point above keeps the crossing: the next
  // pair, both below, drops the point below.
  const TrackPointList& points = *m_trackPoints;
  for (int k = 0; k + 1 < points.Count(); ++k) {
    TrackPoint& a = *points.Item(k);
    TrackPoint& b = *points.Item(k + 1);
    double ha, Aa, hb, Ab;
    SkyToHorizontal(jd, a.ra, a.dec, ha, Aa);
    SkyToHorizontal(jd, b.ra, b.dec, hb, Ab);
    a.valid = b.valid = 1;
    if (ha > 0.0 && hb < 0.0) {
      double hc = hb, Ac = Ab;
      ClipToHorizon(ha, Aa, hc, Ac);
      a.altitude = hc;
      a.azimuth = Ac;
      b.altitude = ha;
      b.azimuth = Aa;
    } else if (hb > 0.0 && ha < 0.0) {
      ClipToHorizon(hb, Ab, ha, Aa);
      a.altitude = ha;
      a.azimuth = Aa;
      b.altitude = hb;
      b.azimuth = Ab;
    } else if (ha < 0.0 && hb < 0.0) {
      a.valid = b.valid = 0;
    } else {
      a.altitude = ha;
      a.azimuth = Aa;
      b.altitude = hb;
      b.azimuth = Ab;
    }
  }

  if (!IsTimeTicksOn()) return;
  for (int i = 0; i < m_allLabels->Count(); ++i) {
    TrackLabel& label = *m_allLabels->Item(i);
    SkyToHorizontal(jd, label.ra, label.dec, altitude, azimuth);
    label.visible = altitude > 0.0;
    label.altitude = altitude;
    label.azimuth = azimuth;
  }
}

bool CSatellitePanel::CalcTrackLabels(int satellite, double start, double end) {
  if (!g_satDatabase || satellite < 0 || satellite >= g_satDatabase->GetSatCount() || !IsValidJd(start) ||
      !IsValidJd(end))
    return false;
  // Minutes, rounded to whole milliseconds so that a span of exactly an hour counts as one.
  const double minutes = std::round(std::fabs(end - start) * kSecondsPerDay * 1000.0) / 60000.0;
  const int step = minutes <= 60 ? 1 : minutes <= 120 ? 5 : minutes <= 300 ? 30 : 60;  // seconds

  DateTimeFields fields = JdToDateTimeFields(start);
  fields.second = fields.millisecond = 0;
  double t = DateTimeFieldsToJd(fields);
  while (t <= end) {
    SatCalcResult r;
    if (!g_satDatabase->CalcSatAt(satellite, t, kCalcLookSun, &r)) return false;
    DateTimeFields local = JdToLocalDateTimeFields(t);
    if (IsAboveHorizon(r.elevation, r.azimuth)) {
      TrackLabel* label = new TrackLabel;
      label->satellite = satellite;
      label->altitude = r.elevation;
      label->azimuth = r.azimuth;
      label->time = t;
      label->hour = local.hour;
      label->minute = local.minute;
      label->second = local.second;
      label->visible = 1;
      HorizontalToSky(t, r.elevation, r.azimuth, label->ra, label->dec);
      m_allLabels->Add(label);
    }
    // The calendar carries the seconds over into minutes, hours and days.
    local.second += step;
    const double next = LocalDateTimeFieldsToJd(local);
    if (!(next > t)) return false;
    t = next;
  }
  return true;
}

void CSatellitePanel::SelectShownLabels() {
  m_shownLabels->ClearArray();
  const TrackLabelList& labels = *m_allLabels;
  const int n = labels.Count();
  if (n < 2) return;

  double angle = 0.0;  // radians
  int hours = 0, minutes = 0;
  for (int i = 0; i < n; ++i) {
    const TrackLabel& label = *labels.Item(i);
    if (label.second == 0) {
      ++minutes;
      if (label.minute == 0) ++hours;
    }
    if (i == 0) continue;
    // Measured between the points the labels are drawn at, as the view places them now.
    XYZ a = GetLabelViewPos(*labels.Item(i - 1)), b = GetLabelViewPos(label);
    a.Normalize();
    b.Normalize();
    angle += std::acos(std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0, 1.0));
  }
  const double spacing = angle / n * 180.0 / M_PI;  // degrees

  const int density = GetTimeTickDensity();
  if (density == 0 || !(spacing > 0.0)) return;
  // How many label spacings the view spans, and how many labels that asks for.
  const int spans = static_cast<int>(std::min(std::max(GetFov() / spacing, 1.0), static_cast<double>(INT_MAX)));
  const double wanted = n / (static_cast<double>(spans) / density);
  const int c = static_cast<int>(std::min(wanted, static_cast<double>(INT_MAX)));
  if (c < 2) return;

  int step = 0, unit = 0;
  ChooseLabelStep(c, hours, minutes, n - minutes, step, unit);
  if (step < 1) return;
  for (int i = 0; i < n; ++i) {
    TrackLabel* label = labels.Item(i);
    bool shown = false;
    switch (unit) {
      case kLabelUnitHours:
        shown = label->minute == 0 && label->second == 0 && label->hour % step == 0;
        break;
      case kLabelUnitMinutes:
        shown = label->second == 0 && label->minute % step == 0;
        break;
      case kLabelUnitSeconds:
        shown = label->second % step == 0;
        break;
    }
    if (shown) m_shownLabels->Add(label);
  }
}

void CSatellitePanel::ChooseLabelStep(int c, int hours, int minutes, int seconds, int& step, int& unit) {
  if (hours < c) {
    step = ChooseMinuteStep(c, hours, minutes, seconds, unit);
    if (step != -1) return;
  }
  unit = kLabelUnitHours;
  step = std::max(hours / std::max(c, 1), 1);
}

int CSatellitePanel::ChooseMinuteStep(int c, int hours, int minutes, int seconds, int& unit) {
  if (minutes < c) {
    const int step = ChooseSecondStep(c, minutes, seconds);
    if (step != -1) {
      unit = kLabelUnitSeconds;
      return step;
    }
  }
  unit = kLabelUnitMinutes;
  wxArrayInt steps;
  GetTimeTickMinuteSteps(steps);
  return ChooseTickStep(c, hours, minutes, steps);
}

int CSatellitePanel::ChooseSecondStep(int c, int minutes, int seconds) {
  wxArrayInt steps;
  GetTimeTickSecondSteps(steps);
  return ChooseTickStep(c, minutes, seconds, steps);
}

int ChooseTickStep(int c, int coarse, int fine, const wxArrayInt& steps) {
  // Labels wanted between two coarse marks, and the spacing in units that gives them.
  const int between = std::max((c - coarse) / std::max(coarse, 1), 1);
  const double spacing = (coarse >= 2 ? 60 : fine) / static_cast<double>(between);
  const int wanted = static_cast<int>(std::min(std::max(std::floor(spacing + 0.5), 1.0), 60.0));
  int step = -1, largest = -1;
  for (size_t i = 0; i < steps.GetCount(); ++i) {
    if (steps[i] >= wanted) step = steps[i];
    largest = std::max(largest, steps[i]);
  }
  // Where no listed step is wide enough, the list's largest step serves: a list of short steps alone
  // ("1", labels every minute) would otherwise leave a pass of a few minutes, which has no whole hour
  // to fall back on, without any label. A spacing of more than half the larger unit is nearer to that
  // unit's round marks, which then serve where the span has some (so the usual lists, whose largest
  // step is that half, choose as they always have).
  if (step == -1 && (wanted <= 30 || coarse < 1)) step = largest;
  return step;
}
