#pragma once
// Earth models (WGS-72, WGS-84) and the constants the orbit propagators read.
//
// The program-wide values start out as WGS-72, the default model, so a satellite made before any
// model has been applied still gets finite constants; ApplyEarthModel switches them.

// Gravity and shape constants of one Earth model as the revised propagator reads them. Every
// two-line satellite object points to one of these.
struct EarthConstants {
  double tumin;        // 1 / XKE, minutes per time unit
  double radiusearthkm;
  double xke;          // Earth radii^1.5 per minute
  double j2, j3, j4;
  double j3oj2;
  double vkmpersec;    // Re * XKE / 60: km/s per (Earth radius per minute)
  double ss;           // 78 / Re + 1
  double qzms2t;       // (42 / Re)^4
};

extern double g_earthRadius;      // equatorial radius, km; the propagators' unit of length
extern double g_earthFlattening;
extern double g_earthMu;          // km^3 / s^2
extern double g_earthJ2, g_earthJ3, g_earthJ4;
extern double g_sgpXKE;
extern double g_sgpCK2;
extern double g_sgpCK4;
extern double g_sgpS;
extern double g_sgpQOMS2T;
extern double g_sgpA3OVK2;

// Fills the first seven fields of rec for model 1 (WGS-72) or 2 (WGS-84); other values leave it as is.
void SetGravityConstants(int model, EarthConstants* rec);

// Makes the model chosen by the EarthModel setting (1 = WGS-72, anything else WGS-84) the one in
// force: the globals above, the ellipsoid of astro/EarthShape and, when given, rec.
void ApplyEarthModel(int earthModelSetting, EarthConstants* rec);

// A complete record of the model (1 = WGS-72, other = WGS-84), without touching the globals.
EarthConstants MakeEarthConstants(int earthModelSetting);

// The record used by satellites that were never given one: WGS-72, complete.
const EarthConstants* DefaultEarthConstants();

// Flattening of the ellipsoid of the geodetic conversion, kept whatever the Earth model.
constexpr double kGeodeticFlattening = 0.003352779454167505;
