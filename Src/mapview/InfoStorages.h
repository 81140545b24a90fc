#pragma once
// The line groups of the map's information pages. Each storage creates its items in drawing order and
// keeps a pointer to each; the items' translated formats decide labels, units and decimals.
#include "settings/InfoItem.h"

class wxDC;

// Name and designator, NORAD number, element file, element-set number.
class CIdentityItems : public CControlStorage {
 public:
  CIdentityItems();
  StorageItem *name, *norad, *file, *element;
};

// Where the satellite is for the observer: elevation, azimuth, height, range (degrees, km), the ground
// point's latitude and longitude texts, the Sun-satellite-observer angle (degrees), right ascension,
// declination and local hour angle texts.
class CTimeControls : public CControlStorage {
 public:
  CTimeControls();
  ~CTimeControls() override;
  StorageItem *elevation, *azimuth, *altitude, *range, *latitude, *longitude, *sso, *ra, *dec, *lha;
};

// Age of the element set (days), inclination (degrees), eccentricity, apogee and perigee heights (km),
// period (minutes).
class CElementItems : public CControlStorage {
 public:
  CElementItems();
  StorageItem *dataAge, *inclination, *eccentricity, *apogee, *perigee, *period;
};

// Magnitude text, shape text, sizes (metres) and the angular size text; only the lines that fit the
// satellite's shape are shown.
class CPhysicalItems : public CControlStorage {
 public:
  // The magnitude and, for a sphere, a cylinder or a box, at most four lines about the body.
  static constexpr int kMostShown = 5;

  CPhysicalItems();
  StorageItem *magnitude, *form, *length, *width, *depth, *diameter, *angularSize;
};

// Position (km) and velocity (km/s) of the last calculation and the speed.
class CStateVectorItems : public CControlStorage {
 public:
  CStateVectorItems();
  StorageItem *x, *y, *z, *vx, *vy, *vz, *speed;
};

// Sun and Moon: elevation and azimuth (degrees), the ground point under each (texts), right ascension
// and declination (texts); the Moon's phase angle (degrees) and lit fraction (per cent).
class CSunMoonItems : public CControlStorage {
 public:
  CSunMoonItems();
  StorageItem *sunElevation, *sunAzimuth, *sunLatitude, *sunLongitude, *sunRa, *sunDec;
  StorageItem *moonElevation, *moonAzimuth, *moonLatitude, *moonLongitude, *moonRa, *moonDec;
  StorageItem *moonPhase, *moonIlluminated;
};

// Draws the shown items one under the other from (x, y); hidden items take no room. `right` gets the
// largest right edge and `bottom` the lower edge of the last line (both 0 when nothing is shown).
void DrawInfoItems(wxDC& dc, const CControlStorage& storage, int x, int y, int& right, int& bottom,
                   bool draw = true);
