#pragma once
// The settings the satellite model reads (propagator variant, Earth model, shadow rule, the observer's
// site). The options object installs a provider at start-up; until then the defaults answer.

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
};

// The provider in force. Never null.
const SatelliteSettingsProvider& SatelliteSettings();
// Installs a provider (not owned); null restores the defaults.
void SetSatelliteSettingsProvider(const SatelliteSettingsProvider* provider);
