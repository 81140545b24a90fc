#pragma once
// The planetary-theory layer: heliocentric rectangular coordinates of the planets and the Earth, and
// the Moon relative to the Earth.
//
// Every function takes a Julian date in dynamical time (TT) and fills xyz[0..2] with coordinates in
// astronomical units referred to the ecliptic and equinox of J2000.0 (x toward the equinox, z toward
// the ecliptic north pole). The planets come from the full VSOP87B series, the Moon from the abridged
// ELP/MPP02 series in its DE405 fit (within 0.12 km of the complete series between 1900 and 2100, at a
// sixteenth of its cost). Each call depends on the date alone and keeps no state, so the
// functions may be called from any thread. The series are meant for a few thousand years around
// J2000; far outside that range they still return finite numbers, of no astronomical value.

// The astronomical unit of this layer's results, km.
constexpr double kVsop87AuKm = 149597870.691;

void GetMercuryHelioCoordsv(double jdTT, double* xyz);
void GetVenusHelioCoordsv(double jdTT, double* xyz);
void GetEarthHelioCoordsv(double jdTT, double* xyz);
void GetMarsHelioCoordsv(double jdTT, double* xyz);
void GetJupiterHelioCoordsv(double jdTT, double* xyz);
void GetSaturnHelioCoordsv(double jdTT, double* xyz);
void GetUranusHelioCoordsv(double jdTT, double* xyz);
void GetNeptuneHelioCoordsv(double jdTT, double* xyz);
// The Moon's geocentric position, same frame and unit.
void GetLunarParentCoordsv(double jdTT, double* xyz);

// The same series before the conversion to rectangular coordinates: heliocentric ecliptic longitude
// and latitude (radians) and radius (au) of J2000.0, for the body's table. Used by the tests and by
// callers that want the spherical form.
struct Vsop87Body;
void EvaluateVsop87B(const Vsop87Body& body, double jdTT, double& lon, double& lat, double& radius);
// The Moon's geocentric rectangular position in km, ecliptic and equinox J2000.0.
void EvaluateElpMpp02(double jdTT, double xyzKm[3]);
