#pragma once
// The settings the satellite model reads (propagator variant, Earth model, shadow rule, the observer's
// site, the element files, the satellite filter's conditions). The options object installs a
// provider at start-up; until then the defaults answer.
#include <wx/arrstr.h>
#include <wx/string.h>

// One range condition of the satellite filter: off, or a minimum and/or a maximum (inclusive).
struct SatFilterRange {
  bool enabled = false;
  bool hasMin = false;
  double minimum = 0.0;
  bool hasMax = false;
  double maximum = 0.0;
};

// The conditions of the satellite filter; the defaults let every satellite pass.
struct SatFilterConditions {
  SatFilterRange inclination;   // degrees
  SatFilterRange period;        // minutes
  SatFilterRange apogee;        // km
  SatFilterRange perigee;       // km
  SatFilterRange eccentricity;
  bool magnitudeKnown = false;  // only satellites with a standard magnitude
};

class SatelliteSettingsProvider {
 public:
  virtual ~SatelliteSettingsProvider() = default;
  // Propagator variant 1, 2 or 3.
  virtual int SgpModel() const { return 1; }
  // 1 WGS-72, anything else WGS-84.
  virtual int EarthModel() const { return 1; }
  // 1 umbra only, 2 penumbra counts as shadow.
  virtual int ShadowRule() const { return 1; }
  // Observer: degrees north, degrees east, metres above the ellipsoid.
  virtual double Latitude() const { return 0.0; }
  virtual double Longitude() const { return 0.0; }
  virtual double Height() const { return 0.0; }
  // Absolute directory of the element files ("tle" in the working directory).
  virtual wxString ElsetDirPath() const;
  // Names of the element files to load, in loading order.
  virtual wxArrayString LoadTles() const { return wxArrayString(); }
  // Move the user's catalogue to the newest loaded element sets at start-up.
  virtual bool UseTLENum() const { return false; }
  // The observer's latitude and longitude as the status line shows them.
  virtual void FormatObserverLatLon(wxString& latitude, wxString& longitude) const;
  virtual SatFilterConditions FilterConditions() const { return SatFilterConditions(); }
  // A place as the program shows it (degrees, longitude east); format is a printf format of one
  // number.
  virtual void FormatLatLon(double latitude, double longitude, const wxString& format, wxString& latitudeText,
                            wxString& longitudeText) const;
  // The star chart is drawn mirrored (east to the right).
  virtual bool ChartInvertMap() const { return false; }
};

// The provider in force. Never null.
const SatelliteSettingsProvider& SatelliteSettings();
// Installs a provider (not owned); null restores the defaults.
void SetSatelliteSettingsProvider(const SatelliteSettingsProvider* provider);
// A provider (not owned) that answers on the calling thread only, in front of the installed one, so a
// worker can compute for another site while every other thread keeps the program's observer; null
// removes it.
void SetThreadSatelliteSettingsProvider(const SatelliteSettingsProvider* provider);
