#include "analysis/Ephemeris.h"

#include <wx/filename.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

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

namespace {

// What the C library's printf writes, in the program's locale: the texts wxString::Format made, in
// the locale's bytes, without a wide copy of the format and the text for each of the many fields of
// a long run.
template <typename... Args>
std::string Printf(const char* format, Args... args) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, format, args...);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof text) return std::string(text, static_cast<size_t>(n));
  std::string longer(static_cast<size_t>(n), '\0');
  std::snprintf(&longer[0], longer.size() + 1, format, args...);
  return longer;
}

bool IsAscii(const std::string& bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Letters, not bytes: a locale may write its decimal point in more than one.
size_t LetterCount(const std::string& bytes) {
  return IsAscii(bytes) ? bytes.size() : wxString(bytes.c_str(), wxConvLibc).length();
}

// A field as printf writes it in the program's locale.
std::string FieldBytes(int field, const EphemerisRow& r) {
  switch (field) {
    case 0: {
      DateTimeFields f = JdToLocalDateTimeFields(r.jd);
      return Printf("%02d %02d %02d", f.hour, f.minute, f.second);
    }
    case 1: return Printf("%08.4f", r.azimuth);
    case 2: return Printf("%08.4f", r.elevation);
    // Seven places: the estimate grows with the square of the set's age, so one that no longer fits
    // with a decimal is written in powers of ten in the same places ("1.2e+07"), and one beyond
    // those ("1e+100" and more, or no number at all) is marked as overflowing, as printers do.
    case 3: {
      std::string text = Printf("%07.1f", r.error);
      if (LetterCount(text) > 7) text = Printf("%.1e", r.error);
      return LetterCount(text) > 7 || !std::isfinite(r.error) ? std::string("*******") : text;
    }
    case 4:
      if (r.shadowed) return "s   ";
      if (r.magnitude > 500) return "?   ";
      return Printf("%-4.1f", r.magnitude);
    // Six digits: ranges of high orbits reach 100,000 km and more.
    case 5: return Printf("%06d", static_cast<int>(r.range));
    case 6: return Printf("%03.0f", r.phase);
    case 7: return Printf("%08.4f", r.ra);
    case 8: return Printf("%08.4f", r.dec);
    // Five places: sets older than 27 years and negative ages keep the column's width.
    case 9: return Printf("%05d", static_cast<int>(r.age));
    case 10: return Printf("%08.4f", r.hourAngle);
    default: return std::string();
  }
}

// Every field with its blanks (no line end), in UTF-8.
std::string EphemerisLineUtf8(const EphemerisRow& row) {
  std::string line;
  line.reserve(96);
  for (int i = 0; i < kEphemerisFieldCount; ++i) {
    line += FieldBytes(i, row);
    line.append(static_cast<size_t>(kEphemerisBlanks[i]), ' ');
  }
  return IsAscii(line) ? line : EncodeUtf8(wxString(line.c_str(), wxConvLibc));
}

}  // namespace

wxString FormatEphemerisField(int field, const EphemerisRow& r) {
  return wxString(FieldBytes(field, r).c_str(), wxConvLibc);
}

wxString FormatEphemerisLine(const EphemerisRow& row) { return wxString::FromUTF8(EphemerisLineUtf8(row)); }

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

bool ComputeEphemerisRow(CSGP4_SDP4& sat, const EphemerisSite& site, double jd, EphemerisRow& row,
                         double minElevation) {
  row = EphemerisRow();
  row.jd = jd;
  ObserverState observer;
  observer.Set(site.latitude, site.longitude, site.height, jd);
  SatCalcResult res;
  // Most samples lie below the elevation asked for and are only looked at: they are spared the Sun
  // and the Moon, which the shadow needs, and the sky place; the few kept are computed again whole.
  const bool lookFirst = minElevation > -HUGE_VAL;
  if (!sat.Calc(jd, lookFirst ? kCalcLook : kCalcLookSun, &observer, &res)) return false;
  if (lookFirst && res.elevation < minElevation) {
    row.azimuth = res.azimuth;
    row.elevation = res.elevation;
    row.range = res.range;
    row.age = jd - sat.GetEpoch();
    return true;
  }
  if (lookFirst && !sat.Calc(jd, kCalcLookSun, &observer, &res)) return false;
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

namespace {

int SideOf(double elevation, double limit) { return elevation > limit ? 1 : elevation < limit ? -1 : 0; }

// The Sun is computed on a grid of this step, and between two grid instants more finely only where
// the two do not settle the stretch between them; a stretch this short is left unsettled.
constexpr int kGridPerDay = 144;
constexpr double kGridDays = 1.0 / kGridPerDay;
constexpr double kFinestDays = 0.001 / 86400.0;
// Far beyond the rounding of a computed elevation (some 1e-9 degrees): a stretch is settled only
// when it clears the limit by this much more than the fastest change allows.
constexpr double kMarginDegrees = 1e-6;

}  // namespace

SunLimitSides::SunLimitSides(const EphemerisSite& site, double limit) : m_sun(site), m_limit(limit) {
  // The elevation h of a body at hour angle H and declination d, seen from latitude phi, changes
  // with H at cos(phi) sin(azimuth) and with d at cos(parallactic angle), both at most 1 in size:
  // the Sun's hour angle grows some 360 degrees a day (the sky's 361 less the Sun's own 0.9 to 1.1
  // eastward), its declination less than half a degree a day, and the parallax moves both by
  // hundredths of a degree a day. Rounded up generously.
  const double cosLatitude = std::fabs(std::cos(site.latitude * kDegToRad));
  m_rate = 365.0 * std::min(1.0, cosLatitude + 1e-9) + 2.0;
}

int SunLimitSides::Computed(double jd) {
  ++m_computations;
  return SideOf(m_sun.At(jd), m_limit);
}

double SunLimitSides::Start(long long day) const { return m_origin + static_cast<double>(day); }

int SunLimitSides::At(double jd) {
  if (!std::isfinite(jd)) return Computed(jd);
  if (!m_started) {
    m_origin = jd;
    m_started = true;
  }
  // Some 27,000 years either way; beyond them the instant is computed outright.
  if (!(std::fabs(jd - m_origin) < 1e7)) return Computed(jd);
  long long day = static_cast<long long>(std::floor(jd - m_origin));
  // The day's instants are those of Start; rounding must not put jd beside the day it is given to.
  while (jd < Start(day)) --day;
  while (jd > Start(day + 1)) ++day;
  const std::vector<Stretch>& stretches = m_last && day == m_lastDay ? *m_last : Day(day);
  m_last = &stretches;
  m_lastDay = day;
  auto it = std::lower_bound(stretches.begin(), stretches.end(), jd,
                             [](const Stretch& s, double t) { return s.to < t; });
  if (it == stretches.end() || jd < it->from || it->side == 0) return Computed(jd);
  return it->side;
}

const std::vector<SunLimitSides::Stretch>& SunLimitSides::Day(long long day) {
  auto found = m_days.find(day);
  if (found != m_days.end()) return found->second;
  std::vector<Stretch>& out = m_days[day];
  const double start = Start(day), end = Start(day + 1);
  double a = start, ea = m_sun.At(a);
  ++m_computations;
  for (int k = 1; k <= kGridPerDay; ++k) {
    const double b = k == kGridPerDay ? end : start + k * kGridDays;
    const double eb = m_sun.At(b);
    ++m_computations;
    Settle(a, SideOf(ea, m_limit), ea, b, SideOf(eb, m_limit), eb, out);
    a = b;
    ea = eb;
  }
  return out;
}

void SunLimitSides::Settle(double a, int sa, double ea, double b, int sb, double eb, std::vector<Stretch>& out) {
  // Between a and b the elevation comes no nearer the limit than the sum of the two distances less
  // what the rate allows over the stretch: on the same side with room to spare, it stays there.
  const double room = std::fabs(ea - m_limit) + std::fabs(eb - m_limit) - m_rate * (b - a);
  int side = 0;
  if (sa != 0 && sa == sb && room > kMarginDegrees) {
    side = sa;
  } else if (b - a > kFinestDays && std::isfinite(ea) && std::isfinite(eb)) {
    const double m = a + (b - a) / 2;
    const double em = m_sun.At(m);
    ++m_computations;
    const int sm = SideOf(em, m_limit);
    Settle(a, sa, ea, m, sm, em, out);
    Settle(m, sm, em, b, sb, eb, out);
    return;
  }
  if (!out.empty() && out.back().side == side && out.back().to == a)
    out.back().to = b;
  else
    out.push_back(Stretch{a, b, side});
}

double FindLimitCrossing(const std::function<int(double)>& side, double a, double b) {
  const int sa = side(a);
  while (JdDiffSeconds(a, b) > 1.0) {
    double m = (a + b) / 2;
    const int sm = side(m);
    if ((sa < 0 && sm < 0) || (sa > 0 && sm > 0))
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

void SampleEphemeris(CSGP4_SDP4& sat, const EphemerisSite& site, double from, double to, double sunLimit,
                     const EphemerisCallbacks& cb) {
  SunLimitSides sun(site, sunLimit);
  SampleEphemeris(sat, site, sun, from, to, cb);
}

void SampleEphemeris(CSGP4_SDP4& sat, const EphemerisSite& site, SunLimitSides& sun, double from, double to,
                     const EphemerisCallbacks& cb) {
  // Where the Sun is matters only by its side of the limit: above (daylight), below, or on it.
  auto side = [&sun](double jd) { return sun.At(jd); };
  double t = from;
  int s = sun.At(t);
  double prevT = t;
  int prevS = s;
  bool rising = s > 0;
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
    while ((s > 0 && t < to) || rising) {
      if (moved && cb.progress && !cb.progress(t)) return;
      prevT = t;
      rising = false;
      prevS = s;
      AddSecondsToJd(t, 60.0);
      s = sun.At(t);
      moved = true;
    }
    bool last = false;
    if (t >= to || JdDiffSeconds(t, to) < kSameInstantSeconds) {
      last = true;
      t = to;
      if (s > 0) return;
    }
    s = sun.At(t);
    if ((prevS > 0 && s < 0) || (prevS < 0 && s > 0)) {
      t = FindLimitCrossing(side, prevT, t);
      rising = prevS < 0 && s > 0;
      s = 0;
      moved = true;
    }
    EphemerisRow row;
    bool computed = ComputeEphemerisRow(sat, site, t, row, cb.minElevation);
    if (cb.sample) cb.sample(row, computed);
    prevT = t;
    prevS = s;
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
  cb.minElevation = minElevation;
  cb.sample = [&](const EphemerisRow& r, bool computed) {
    if (computed && r.elevation >= minElevation) rows.push_back(r);
  };
  SampleEphemeris(sat, site, from, to, sunLimit, cb);
  return rows;
}

namespace {

// The file a run's text goes to, started at a temporary name and put in place at Finish. Its errors
// are worded as the program words a failed read or write of the file.
class RunFile {
 public:
  explicit RunFile(const wxString& path) : m_path(path) {}
  // Starts the run's own file, which is new: the name appears only with the rows, at Finish.
  bool StartNew(wxString& error) {
    std::string reason;
    return m_file.OpenNew(m_path, &reason) || Fail(WriteError(reason), error);
  }
  // Starts a file that gathers the runs, with what it holds (false, and nothing written, when it is
  // there and cannot be read: it must not be replaced by the new lines alone).
  bool StartGathering(wxString& error) {
    std::string reason;
    struct stat st;
    m_held = OpenPlainFile(m_path.utf8_string(), O_RDONLY, st, &reason);
    if (m_held < 0 && !reason.empty()) return Fail(ReadErrorText(m_path, reason), error);
    if (m_held >= 0 && !UserMayRead(m_path.utf8_string())) return Fail(ReadErrorText(m_path, std::strerror(EACCES)), error);
    if (!m_file.Open(m_path, &reason)) return Fail(WriteError(reason), error);
    // Read a piece at a time: a file that gathered many runs may be large.
    std::vector<char> piece(m_held >= 0 ? 65536 : 0);
    while (m_held >= 0) {
      const ssize_t n = ::read(m_held, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Fail(ReadErrorText(m_path, std::strerror(errno)), error);
      if (n == 0) break;
      if (!m_file.Write(piece.data(), static_cast<size_t>(n))) return Failed(error);
    }
    Close();
    return true;
  }
  bool Write(const wxString& text, wxString& error) { return WriteBytes(EncodeUtf8(text), error); }
  bool WriteBytes(const std::string& bytes, wxString& error) { return m_file.Write(bytes) || Failed(error); }
  // The file in its place when it has rows, else left as it was.
  bool Finish(bool rows, wxString& error) {
    if (!rows) {
      m_file.Abandon();
      return true;
    }
    std::string reason;
    if (!m_file.Commit(&reason)) return Fail(WriteError(reason), error);
    m_path = m_file.Placed();
    return true;
  }
  // The file's name; after Finish the one it took.
  const wxString& Path() const { return m_path; }
  ~RunFile() { Close(); }

 private:
  wxString WriteError(const std::string& reason) const { return WriteErrorText(m_path, reason); }
  bool Failed(wxString& error) { return Fail(WriteError(m_file.WriteFailure()), error); }
  bool Fail(const wxString& text, wxString& error) {
    m_file.Abandon();
    Close();
    error = text;
    return false;
  }
  void Close() {
    if (m_held >= 0) ::close(m_held);
    m_held = -1;
  }

  wxString m_path;
  AtomicFileWriter m_file;
  int m_held = -1;
};

}  // namespace

EphemerisFilesResult WriteEphemerisFiles(const EphemerisFilesRun& run, EphemerisProgress& progress) {
  EphemerisFilesResult result;
  const bool onePerRun = !run.runFile.empty();
  // The Sun is the same for every satellite: the site and the instants are the run's.
  SunLimitSides sun(run.site, run.sunLimit);
  std::unique_ptr<RunFile> runFile;
  if (onePerRun) {
    runFile.reset(new RunFile(run.runFile));
    if (!runFile->StartNew(result.error)) return result;
  }
  for (size_t i = 0; i < run.satellites.size(); ++i) {
    if (progress.stop.load()) {
      result.stopped = true;
      break;
    }
    progress.satellite.store(static_cast<int>(i));
    progress.fraction.store(0.0);
    const EphemerisSatellite& s = run.satellites[i];
    std::unique_ptr<RunFile> satFile;
    if (!onePerRun) {
      // A satellite's file gathers the runs: this one goes behind what it holds.
      satFile.reset(new RunFile(wxString::Format("%s/sat%d.txt", run.folder, s.norad)));
      if (!satFile->StartGathering(result.error)) break;
    }
    RunFile& file = onePerRun ? *runFile : *satFile;
    if (!file.Write(FormatEphemerisHeader(run.start, s.name, s.norad, s.elset) + "\n", result.error)) break;
    int rows = 0;
    bool stopped = false, failed = false;
    EphemerisCallbacks cb;
    cb.minElevation = run.minElevation;
    auto follow = Follow(progress, run.from, run.to, stopped);
    // A file that cannot take more ends the run too.
    cb.progress = [&](double t) { return !failed && follow(t); };
    cb.sample = [&](const EphemerisRow& r, bool computed) {
      if (failed || !computed || r.elevation < run.minElevation) return;
      if (!file.WriteBytes(EphemerisLineUtf8(r) + "\n", result.error)) failed = true;
      ++rows;
    };
    CSGP4_SDP4& sat = *s.sat;
    cb.stepSeconds = [&](const EphemerisRow& r, bool computed) {
      return ChooseClassStep(sat, r.range, computed, run.leo, run.heo, run.geo) * 60.0;
    };
    SampleEphemeris(sat, run.site, sun, run.from, run.to, cb);
    if (failed || !file.Write("\n", result.error)) break;
    result.rows += rows;
    // A satellite without a row leaves its file as it was.
    if (!onePerRun && !satFile->Finish(rows > 0, result.error)) break;
    if (stopped) {
      result.stopped = true;
      break;
    }
  }
  // After a failure the temporary file has gone already.
  if (runFile && result.error.empty() && runFile->Finish(result.rows > 0, result.error) && result.rows > 0)
    result.runFile = runFile->Path();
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
  return FreeFileName(base + ".txt");
}
