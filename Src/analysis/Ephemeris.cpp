#include "analysis/Ephemeris.h"

#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/Planet.h"
#include "astro/PlanetObserver.h"
#include "astro/SolarSystem.h"
#include "core/AngleConstants.h"
#include "core/FileUtils.h"
#include "core/TextFile.h"
#include "satellites/ObserverState.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"

const char* const kEphemerisFieldKeys[kEphemerisFieldCount] = {
    "SatEphemerisDlg_time",  "SatEphemerisDlg_Azimuth", "SatEphemerisDlg_Elevation", "SatEphemerisDlg_error",
    "SatEphemerisDlg_Magnitude", "SatEphemerisDlg_range", "SatEphemerisDlg_phase", "SatEphemerisDlg_Ra",
    "SatEphemerisDlg_De",    "SatEphemerisDlg_age",     "SatEphemerisDlg_lha"};
const int kEphemerisBlanks[kEphemerisFieldCount] = {2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 0};

wxString FormatEphemerisField(int field, const EphemerisRow& r) {
  switch (field) {
    case 0: {
      DateTimeFields f = JdToLocalDateTimeFields(r.jd);
      return wxString::Format("%02d %02d %02d", f.hour, f.minute, f.second);
    }
    case 1: return wxString::Format("%08.4f", r.azimuth);
    case 2: return wxString::Format("%08.4f", r.elevation);
    // Seven places: the estimate grows with the square of the set's age, so one that no longer fits
    // with a decimal is written in powers of ten in the same places ("1.2e+07"), and one beyond
    // those ("1e+100" and more, or no number at all) is marked as overflowing, as printers do.
    case 3: {
      wxString text = wxString::Format("%07.1f", r.error);
      if (text.length() > 7) text = wxString::Format("%.1e", r.error);
      return text.length() > 7 || !std::isfinite(r.error) ? wxString("*******") : text;
    }
    case 4:
      if (r.shadowed) return wxString::Format("%-4s", "s");
      if (r.magnitude > 500) return wxString::Format("%-4s", "?");
      return wxString::Format("%-4.1f", r.magnitude);
    // Six digits: ranges of high orbits reach 100,000 km and more.
    case 5: return wxString::Format("%06d", static_cast<int>(r.range));
    case 6: return wxString::Format("%03.0f", r.phase);
    case 7: return wxString::Format("%08.4f", r.ra);
    case 8: return wxString::Format("%08.4f", r.dec);
    // Five places: sets older than 27 years and negative ages keep the column's width.
    case 9: return wxString::Format("%05d", static_cast<int>(r.age));
    case 10: return wxString::Format("%08.4f", r.hourAngle);
    default: return wxString();
  }
}

wxString FormatEphemerisLine(const EphemerisRow& row) {
  wxString line;
  for (int i = 0; i < kEphemerisFieldCount; ++i) line += FormatEphemerisField(i, row) + wxString(' ', kEphemerisBlanks[i]);
  return line;
}

wxString FormatEphemerisHeader(const DateTimeFields& s, const wxString& name, int norad, int elset) {
  return wxString::Format("%d %d %d   %s #%d #%d", s.year, s.month, s.day, name, norad, elset);
}

EphemerisSite SiteFromSettings() {
  const SatelliteSettingsProvider& s = SatelliteSettings();
  return EphemerisSite{s.Latitude(), s.Longitude(), s.Height()};
}

void HorizontalToEquatorial(const EphemerisSite& site, double jd, double elevation, double azimuth, double& ra,
                            double& dec, double& hourAngle) {
  CAstroEngine::ObserverTerms o;
  o.cosLat = std::cos(site.latitude * kDegToRad);
  o.sinLat = std::sin(site.latitude * kDegToRad);
  o.longitude = site.longitude * kDegToRad;
  double r, d, h;
  CAstroEngine::AltAzToRaDecWith(o, CalcGmst(jd) + o.longitude, elevation, azimuth, r, d, h);
  ra = WrapDegrees(r * 57.29577951308232);
  dec = d * 57.29577951308232;
  hourAngle = WrapDegrees(h * 57.29577951308232);
}

bool ComputeEphemerisRow(CSGP4_SDP4& sat, const EphemerisSite& site, double jd, EphemerisRow& row) {
  row = EphemerisRow();
  row.jd = jd;
  ObserverState observer;
  observer.Set(site.latitude, site.longitude, site.height, jd);
  SatCalcResult res;
  if (!sat.Calc(jd, kCalcLookSubPointSun, &observer, &res)) return false;
  row.azimuth = res.azimuth;
  row.elevation = res.elevation;
  row.range = res.range;
  row.age = jd - sat.GetEpoch();
  const double revsPerDay = sat.GetMeanMotion() * 0.5 / kPi * 1440.0;
  if (revsPerDay > 0)
    row.error = std::fabs(0.1 * row.age * row.age * (1440.0 / revsPerDay) * 60.0 * 2.0 * sat.GetFirstDerivative()) / 60.0;
  row.shadowed = res.illumination != 0.0;
  row.magnitude = row.shadowed ? 999.0 : CalcSatMagnitude(sat, res.range, res.sunAngle);
  row.phase = 180.0 - res.sunAngle * 57.29577951308232;
  HorizontalToEquatorial(site, jd, res.elevation, res.azimuth, row.ra, row.dec, row.hourAngle);
  return true;
}

SunElevation::SunElevation(const EphemerisSite& site)
    : m_sun(CreateSolarBody(2)), m_observer(MakePlanetObserver(site.latitude, site.longitude, site.height)) {}

SunElevation::~SunElevation() { delete m_sun; }

double SunElevation::At(double jd) {
  // The bodies take their observer from the calling thread: the ephemeris's site is put there for
  // the call alone, so a search running beside it (or the views) keeps its own.
  ThreadPlanetObserverScope site(m_observer);
  double alt = 0, az = 0;
  m_sun->GetAzEl(jd, alt, az);
  return alt;
}

double FindElevationCrossing(const std::function<double(double)>& elevation, double a, double b, double limit) {
  const double ea = elevation(a);
  while (JdDiffSeconds(a, b) > 1.0) {
    double m = (a + b) / 2;
    double em = elevation(m);
    if ((limit > ea && limit > em) || (limit < ea && limit < em))
      a = m;
    else
      b = m;
  }
  return (a + b) / 2;
}

void EphemerisSpan(double start, double durationMinutes, double& from, double& to) {
  double end = JdPlusSeconds(start, durationMinutes * 60.0);
  from = std::min(start, end);
  to = std::max(start, end);
}

double UnitMinutes(double value, int unit) {
  if (unit == 1) return value * 60.0;
  if (unit == 2) return value * 1440.0;
  return value;
}

bool IsUsableStep(double stepMinutes) {
  return std::isfinite(stepMinutes) && std::trunc(stepMinutes * 60.0 * 1000.0) >= 1.0;
}

namespace {

// A step that lands this near the end is the end: far below the shortest step (a millisecond) and
// above the rounding of a Julian date (some 40 microseconds), so the end is never sampled twice.
constexpr double kSameInstantSeconds = 1e-4;

}  // namespace

void SampleEphemeris(CSGP4_SDP4& sat, const EphemerisSite& site, double from, double to, double L,
                     const EphemerisCallbacks& cb) {
  SunElevation sun(site);
  auto elevation = [&sun](double jd) { return sun.At(jd); };
  double t = from;
  double e = sun.At(t);
  double prevT = t, prevE = e;
  bool rising = e > L;
  if (!(t < to)) return;
  // The step instants are counted from an anchor (the start, a dusk or dawn, or the sample where the
  // step changed) rather than added up one by one: a sum of thousands of steps drifts by its
  // rounding, and a sum that fell a hair short of the end wrote the end twice.
  double anchor = t, stepSeconds = 0;
  long long steps = 0;
  for (;;) {
    if (cb.progress && !cb.progress(t)) return;
    bool moved = false;
    // Daylight is crossed in minutes; the exact dusk comes from the bisection below. A span where
    // the Sun never sinks to the limit is crossed here whole, so the run may be stopped here too.
    while ((e > L && t < to) || rising) {
      if (moved && cb.progress && !cb.progress(t)) return;
      prevT = t;
      rising = false;
      prevE = e;
      AddSecondsToJd(t, 60.0);
      e = sun.At(t);
      moved = true;
    }
    bool last = false;
    if (t >= to || JdDiffSeconds(t, to) < kSameInstantSeconds) {
      last = true;
      t = to;
      if (e > L) return;
    }
    e = sun.At(t);
    if ((prevE > L && L > e) || (prevE < L && L < e)) {
      t = FindElevationCrossing(elevation, prevT, t, L);
      rising = prevE < L && L < e;
      e = L;
      moved = true;
    }
    EphemerisRow row;
    bool computed = ComputeEphemerisRow(sat, site, t, row);
    if (cb.sample) cb.sample(row, computed);
    prevT = t;
    prevE = e;
    if (last) return;
    // Whole milliseconds, as the step is given; one that does not advance ends the run.
    const double step = std::trunc(cb.stepSeconds(row, computed) * 1000.0) / 1000.0;
    if (!(step > 0) || !std::isfinite(step)) return;
    if (moved || step != stepSeconds) {
      anchor = t;
      stepSeconds = step;
      steps = 0;
    }
    t = JdPlusSeconds(anchor, static_cast<double>(++steps) * stepSeconds);
  }
}

double EphemerisProgress::Done(int count) const {
  if (count <= 0) return 1.0;
  return std::clamp((satellite.load() + std::clamp(fraction.load(), 0.0, 1.0)) / count, 0.0, 1.0);
}

namespace {
// The progress callback of a run: where it is, whether to go on.
std::function<bool(double)> Follow(EphemerisProgress& progress, double from, double to, bool& stopped) {
  return [&progress, from, to, &stopped](double t) {
    if (progress.onStep) progress.onStep(t);
    if (to > from) progress.fraction.store((t - from) / (to - from));
    if (progress.stop.load()) stopped = true;
    return !stopped;
  };
}
}  // namespace

std::vector<EphemerisRow> ComputeEphemerisTable(CSGP4_SDP4& sat, const EphemerisSite& site, double from, double to,
                                                double sunLimit, double minElevation, double stepSeconds,
                                                EphemerisProgress& progress, bool& stopped) {
  std::vector<EphemerisRow> rows;
  stopped = false;
  EphemerisCallbacks cb;
  cb.progress = Follow(progress, from, to, stopped);
  cb.stepSeconds = [stepSeconds](const EphemerisRow&, bool) { return stepSeconds; };
  cb.sample = [&](const EphemerisRow& r, bool computed) {
    if (computed && r.elevation >= minElevation) rows.push_back(r);
  };
  SampleEphemeris(sat, site, from, to, sunLimit, cb);
  return rows;
}

namespace {
// What a file holds, for a run that adds to it: nothing for a new file; false, with the reason, when
// it is there and cannot be read (it must not be replaced by the new lines alone).
bool ReadForAppend(const wxString& path, std::string& bytes, wxString& error) {
  bytes.clear();
  std::string reason;
  if (ReadFileBytes(path, bytes, &reason) || reason.empty()) return true;
  error = ReadErrorText(path, reason);
  return false;
}
}  // namespace

EphemerisFilesResult WriteEphemerisFiles(const EphemerisFilesRun& run, EphemerisProgress& progress) {
  EphemerisFilesResult result;
  const bool onePerRun = !run.runFile.empty();
  // Every file is written whole through the one writer.
  std::string out;
  auto write = [&out](const wxString& text) { out += EncodeUtf8(text); };
  for (size_t i = 0; i < run.satellites.size(); ++i) {
    if (progress.stop.load()) {
      result.stopped = true;
      break;
    }
    progress.satellite.store(static_cast<int>(i));
    progress.fraction.store(0.0);
    const EphemerisSatellite& s = run.satellites[i];
    const wxString satFile = wxString::Format("%s/sat%d.txt", run.folder, s.norad);
    // A satellite's file gathers the runs: this one goes behind what it holds.
    if (!onePerRun && !ReadForAppend(satFile, out, result.error)) break;
    write(FormatEphemerisHeader(run.start, s.name, s.norad, s.elset) + "\n");
    int rows = 0;
    bool stopped = false;
    EphemerisCallbacks cb;
    cb.progress = Follow(progress, run.from, run.to, stopped);
    cb.sample = [&](const EphemerisRow& r, bool computed) {
      if (!computed || r.elevation < run.minElevation) return;
      write(FormatEphemerisLine(r) + "\n");
      ++rows;
    };
    CSGP4_SDP4& sat = *s.sat;
    cb.stepSeconds = [&](const EphemerisRow& r, bool computed) {
      return ChooseClassStep(sat, r.range, computed, run.leo, run.heo, run.geo) * 60.0;
    };
    SampleEphemeris(sat, run.site, run.from, run.to, run.sunLimit, cb);
    write("\n");
    result.rows += rows;
    // A satellite without a row leaves its file as it was.
    if (!onePerRun && rows > 0 && !WriteFileAtomic(satFile, out, &result.error)) break;
    if (stopped) {
      result.stopped = true;
      break;
    }
  }
  if (onePerRun && result.rows > 0) WriteFileAtomic(run.runFile, out, &result.error);
  return result;
}

double ChooseClassStep(const CSGP4_SDP4& sat, double range, bool computed, double leo, double heo, double geo) {
  if (IsGeostationary(sat)) return geo;
  double n = sat.GetMeanMotion() / 60.0;
  double period = n > 0 ? kTwoPi / n : 1e300;
  if (period < 7200.0 || (computed && range < 2000.0)) return leo;
  return heo;
}

wxString UniqueRunFileName(const wxString& folder, const DateTimeFields& f) {
  wxString base = wxString::Format("%s/%04d-%02d-%02d %02d-%02d-%02d", folder, f.year, f.month, f.day, f.hour,
                                   f.minute, f.second);
  wxString name = base + ".txt";
  for (int n = 2; wxFileName::Exists(name); ++n) name = wxString::Format("%s (%d).txt", base, n);
  return name;
}
