#pragma once
// Ephemeris tables of satellites for an observer: a time span sampled at a step while the Sun is at
// or below a limit, each sample's look angles, magnitude, range, sky place and element age, and the
// texts of the table and of the exported files. Nothing here needs a window.
#include <wx/string.h>

#include <functional>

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

// Fills the row from a satellite computed at jd (look angles, sub-point and Sun, selector 3). False
// when the satellite does not propagate to jd.
bool ComputeEphemerisRow(CSGP4_SDP4& sat, const EphemerisSite& site, double jd, EphemerisRow& row);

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

// The instant between a and b (within one second) at which the elevation crosses `limit`.
double FindElevationCrossing(const std::function<double(double)>& elevation, double a, double b, double limit);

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
// `progress` (when given) is asked at every pass with the sample time and may stop the run.
struct EphemerisCallbacks {
  std::function<void(const EphemerisRow& row, bool computed)> sample;
  std::function<double(const EphemerisRow& row, bool computed)> stepSeconds;
  std::function<bool(double t)> progress;
};
void SampleEphemeris(CSGP4_SDP4& sat, const EphemerisSite& site, double from, double to, double sunLimit,
                     const EphemerisCallbacks& callbacks);

// The step (minutes) an all-satellites run takes after a sample: the geostationary one for such
// orbits, the low one for periods under 7200 s or ranges under 2000 km, else the high one.
double ChooseClassStep(const CSGP4_SDP4& sat, double range, bool computed, double leo, double heo, double geo);

// "<folder>/YYYY-MM-DD hh-mm-ss.txt" of the local time; when such a file exists already, " (2)",
// " (3)" ... before the extension, so that a second run in the same second keeps the first file.
wxString UniqueRunFileName(const wxString& folder, const DateTimeFields& now);
