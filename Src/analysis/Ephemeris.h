#pragma once
// Ephemeris tables of satellites for an observer: a time span sampled at a step while the Sun is at
// or below a limit, each sample's look angles, magnitude, range, sky place and element age, and the
// texts of the table and of the exported files. Nothing here needs a window.
#include <wx/string.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "astro/PlanetObserver.h"
#include "core/JulianDate.h"
#include "satellites/Satellite.h"

class CSGP4_SDP4;
class CPlanet;

enum { kEphemerisFieldCount = 11 };

// One computed sample.
struct EphemerisRow {
  double jd = 0;         // UT
  double azimuth = 0;    // degrees
  double elevation = 0;  // degrees
  double error = 0;      // estimate from the set's age and drag
  bool shadowed = false;
  double magnitude = 999;  // above 500: unknown
  double range = 0;        // km
  double phase = 0;        // degrees: 180 minus the satellite-observer-Sun angle
  double ra = 0;           // degrees [0, 360)
  double dec = 0;          // degrees
  double age = 0;          // days since the set's epoch
  double hourAngle = 0;    // degrees [0, 360)
};

// The caption key of each field, in field order.
extern const char* const kEphemerisFieldKeys[kEphemerisFieldCount];
// Blanks written after each field in the text files.
extern const int kEphemerisBlanks[kEphemerisFieldCount];
// The text of one field of a row (time of day in the program's zone).
wxString FormatEphemerisField(int field, const EphemerisRow& row);
// Every field with its blanks (no line end): one line of an all-satellites file.
wxString FormatEphemerisLine(const EphemerisRow& row);
// "%d %d %d   %s #%d #%d" of the start date's fields, a name, NORAD and element-set numbers.
wxString FormatEphemerisHeader(const DateTimeFields& start, const wxString& name, int norad, int elset);

// The observer the samples are computed for.
struct EphemerisSite {
  double latitude = 0;   // degrees
  double longitude = 0;  // degrees east
  double height = 0;     // metres
};
// The observer of the settings.
EphemerisSite SiteFromSettings();

// Right ascension, declination and local hour angle (degrees) of a horizontal direction at jd.
void HorizontalToEquatorial(const EphemerisSite& site, double jd, double elevation, double azimuth, double& ra,
                            double& dec, double& hourAngle);

// Fills the row from a satellite computed at jd (look angles and Sun, selector 2). A row below
// `minElevation` gets its look angles, range and age only. False when the satellite does not
// propagate to jd.
bool ComputeEphemerisRow(CSGP4_SDP4& sat, const EphemerisSite& site, double jd, EphemerisRow& row,
                         double minElevation = -HUGE_VAL);

// The Sun's elevation (degrees) at a Julian date for the site.
class SunElevation {
 public:
  explicit SunElevation(const EphemerisSite& site);
  ~SunElevation();
  SunElevation(const SunElevation&) = delete;
  SunElevation& operator=(const SunElevation&) = delete;
  double At(double jd);

 private:
  CPlanet* m_sun;
  PlanetObserver m_observer;
};

// On which side of a limit the Sun's elevation at a site lies, at any instant: +1 above, -1 below, 0
// neither (on it). Always what comparing SunElevation::At with the limit gives, but the Sun is
// computed only where its answer could differ from that of the instants around: the elevation moves
// no faster than the sky turns, so one computed well away from the limit settles a stretch of time
// around it. What the computations settle is kept for the instants asked later: every satellite of a
// run asks the one object, and the Sun is worked out once for the run, not once per satellite and
// sample. What is kept is a few stretches of time a day, some kilobytes for a year. Not for two
// threads at once.
class SunLimitSides {
 public:
  SunLimitSides(const EphemerisSite& site, double limit);
  int At(double jd);
  // How often the Sun was computed (a bench's and a test's measure).
  long long Computations() const { return m_computations; }

 private:
  struct Stretch {
    double from, to;
    int side;  // 0: not settled, the Sun is computed at the instant asked
  };
  int Computed(double jd);
  double Start(long long day) const;
  const std::vector<Stretch>& Day(long long day);
  void Settle(double a, int sa, double ea, double b, int sb, double eb, std::vector<Stretch>& out);

  SunElevation m_sun;
  double m_limit;
  double m_rate;  // degrees per day, at least the elevation's
  double m_origin = 0;
  bool m_started = false;
  std::map<long long, std::vector<Stretch>> m_days;
  long long m_lastDay = 0;
  const std::vector<Stretch>* m_last = nullptr;
  long long m_computations = 0;
};

// The instant between a and b (within one second) at which the side of a limit changes.
double FindLimitCrossing(const std::function<int(double)>& side, double a, double b);

// The span from a start, a duration in minutes (negative: the span ends at the start).
void EphemerisSpan(double start, double durationMinutes, double& from, double& to);
// Minutes of a number with a unit index (0 minutes, 1 hours, 2 days; others minutes).
double UnitMinutes(double value, int unit);
// A step advances the sampling only when it is at least one millisecond (AddSecondsToJd truncates).
bool IsUsableStep(double stepMinutes);

// Samples [from, to] while the Sun is at or below sunLimit; each sample's row goes to `sample`
// (with whether the satellite was computed); `step` gives the next step in seconds from it. The
// samples lie whole steps after the start (or after a dusk, or the sample where the step changed);
// the end is sampled once, also when a step lands on it.
// `progress` (when given) is asked at every pass with the sample time, and at every minute of a
// daylight crossing, and may stop the run.
struct EphemerisCallbacks {
  // Samples below this elevation are given with their look angles, range and age only (the rows a
  // run does not keep).
  double minElevation = -HUGE_VAL;
  std::function<void(const EphemerisRow& row, bool computed)> sample;
  std::function<double(const EphemerisRow& row, bool computed)> stepSeconds;
  std::function<bool(double t)> progress;
};
void SampleEphemeris(CSGP4_SDP4& sat, const EphemerisSite& site, double from, double to, double sunLimit,
                     const EphemerisCallbacks& callbacks);
// The same with the Sun's sides of the limit shared with other satellites of the run (the same site).
void SampleEphemeris(CSGP4_SDP4& sat, const EphemerisSite& site, SunLimitSides& sun, double from, double to,
                     const EphemerisCallbacks& callbacks);

// The step (minutes) an all-satellites run takes after a sample: the geostationary one for such
// orbits, the low one for periods under 7200 s or ranges under 2000 km, else the high one.
double ChooseClassStep(const CSGP4_SDP4& sat, double range, bool computed, double leo, double heo, double geo);

// "<folder>/YYYY-MM-DD hh-mm-ss.txt" of the local time; when such a file exists already, " (2)",
// " (3)" ... before the extension, so that a second run in the same second keeps the first file.
wxString UniqueRunFileName(const wxString& folder, const DateTimeFields& now);

// Where a run that computes on a thread of its own stands, shared with the window that shows it.
// The window sets `stop` (its Cancel); the run looks at it at every step and ends there.
struct EphemerisProgress {
  std::atomic<bool> stop{false};
  // The satellite being computed (its index in the run) and how far into the span it is, 0 to 1.
  std::atomic<int> satellite{0};
  std::atomic<double> fraction{0.0};
  // When set, called on the computing thread at every step with the instant it is at (tests).
  std::function<void(double jd)> onStep;
  // How far the whole run is, 0 to 1, over `count` satellites.
  double Done(int count) const;
};

// The rows of one satellite kept for the table: samples computed at or above `minElevation`, at a
// fixed step (seconds). Touches no window and nothing shared but the satellite given: call it with a
// copy of its own off the GUI thread. `stopped` tells whether the run ended at the progress's stop.
std::vector<EphemerisRow> ComputeEphemerisTable(CSGP4_SDP4& sat, const EphemerisSite& site, double from, double to,
                                                double sunLimit, double minElevation, double stepSeconds,
                                                EphemerisProgress& progress, bool& stopped);

// One satellite of an all-satellites run: a copy of its propagator for the run alone, and what its
// header names.
struct EphemerisSatellite {
  std::unique_ptr<CSGP4_SDP4> sat;
  wxString name;
  int norad = 0;
  int elset = 0;
};

// Everything an all-satellites run needs, gathered on the GUI thread before it starts.
struct EphemerisFilesRun {
  std::vector<EphemerisSatellite> satellites;
  EphemerisSite site;
  double from = 0, to = 0, sunLimit = 0, minElevation = 0;
  double leo = 0, heo = 0, geo = 0;  // class steps, minutes
  DateTimeFields start{};            // the headers' date
  wxString folder;                   // the satellites' files are "<folder>/sat<NORAD>.txt"
  // The name asked for the run's one file, a new one (UniqueRunFileName); empty: a file per satellite.
  wxString runFile;
};

struct EphemerisFilesResult {
  int rows = 0;         // lines written (or to be written) for samples
  bool stopped = false;
  wxString error;       // the file that could not be read or written, and why; it ended the run
  wxString runFile;     // the run's one file as written; empty when none was
};

// Writes the ephemeris text files of every satellite of the run: each satellite's samples go behind
// its header, into its own file (added to what it holds) or into the run's file. The rows go to a
// temporary file as they are made, and it takes the file's place at the end of the satellite (its own
// file) or of the run (the run's file), only when a row was made; memory stays the same however long
// the span. Nothing is under the run's file's name before that: a run cut short (the program killed)
// leaves only the temporary file, which the next start removes. The run's file never replaces
// another: a file that took its name meanwhile keeps it, and the run's goes under the next free
// name. Touches no window; runs on any thread. A stop ends the run at the next step, and what was
// computed so far is written.
EphemerisFilesResult WriteEphemerisFiles(const EphemerisFilesRun& run, EphemerisProgress& progress);
