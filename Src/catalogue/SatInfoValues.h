#pragma once
// The quantities both satellite information views show (the information dialog and the map's
// information page), computed in one place; each view makes its own texts from them.
#include <wx/string.h>

#include "satellites/Satellite.h"

struct SatInfoValues {
  SatCalcResult result{};  // look angles, ground point and Sun of the calculation
  double ra = 0.0, dec = 0.0, hourAngle = 0.0;  // of date, radians
  double ra2000 = 0.0, dec2000 = 0.0;           // radians
  wxString latitudeText, longitudeText;         // the ground point as the program writes places
};

// Computes the satellite at jd (UT) for the settings' observer, asking for look angles, ground point
// and Sun; the satellite keeps that calculation as its last one. False when the satellite cannot be
// computed at jd: the values then describe an all-zero result.
bool ComputeSatInfoValues(CSGP4_SDP4& sat, double jd, SatInfoValues& values);

// A place (degrees; longitude east, any turn) as the program writes places, the longitude within 180
// degrees of Greenwich, with three decimals where the layout has decimals.
void FormatPlaceTexts(double latitude, double longitude, wxString& latitudeText, wxString& longitudeText);

// What the sizes of the magnitude file (metres; -1 where none is given) describe.
enum class SatBodyShape { kUnknown, kSphere, kCylinder, kBox };
// The shape, and in `largest` the size that the angular size is taken of: a sphere's diameter, the
// larger of a cylinder's length and diameter, a box's largest edge. Unknown leaves `largest` alone.
SatBodyShape ClassifySatBody(double length, double width, double depth, double& largest);
// Angular size (degrees) of a size in metres seen from a range in km.
double AngularSizeDeg(double sizeMetres, double rangeKm);
