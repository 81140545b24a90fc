/*
 * Supplies the Earth constants of the WGS72 and WGS84 models, both as global variables and as
 * EarthConstants records. The globals start out as WGS72, and ApplyEarthModel switches them, the
 * Earth shape and an optional record together. Records are filled in two steps, base constants
 * first and derived values after, since the second step reads the first.
 */
#include "satellites/EarthModel.h"

#include <cmath>

#include "astro/EarthShape.h"

namespace {

// re3OverMu has to be changed together with re and mu, as nothing here recomputes it.
struct ModelColumn {
  double re, mu, re3OverMu, j2, j3, j4, f;
};

// Values exactly as published for each model; Re^3/mu precomputed so XKE is bit-identical everywhere.
constexpr ModelColumn kWgs72{6378.135, 398600.8, 650942.9922085947, 0.001082616, -2.53881e-6, -1.65597e-6,
                             0.003352779454167505};
constexpr ModelColumn kWgs84{6378.137, 398600.5, 650944.0944816993, 0.00108262998905, -2.53215306e-6,
                             -1.61098761e-6, 0.0033528106647474805};

// Setting 1 selects WGS72 and every other value WGS84.
const ModelColumn& ColumnFor(int earthModelSetting) { return earthModelSetting == 1 ? kWgs72 : kWgs84; }

void FillDerived(EarthConstants* rec) {
  rec->vkmpersec = rec->radiusearthkm * rec->xke / 60.0;
  rec->ss = 78.0 / rec->radiusearthkm + 1.0;
  double q = 42.0 / rec->radiusearthkm;
  rec->qzms2t = q * q * q * q;
}

}  // namespace

double g_earthRadius = kWgs72.re;
double g_earthFlattening = kWgs72.f;
double g_earthMu = kWgs72.mu;
double g_earthJ2 = kWgs72.j2;
double g_earthJ3 = kWgs72.j3;
double g_earthJ4 = kWgs72.j4;
// Constant-initialised (no sqrt or pow here), so that even code running before main sees them set.
// 60 / sqrt(650942.9922085947):
double g_sgpXKE = 0.07436691613317342;
double g_sgpCK2 = kWgs72.j2 / 2.0;
double g_sgpCK4 = -0.375 * kWgs72.j4;
double g_sgpS = 78.0 / kWgs72.re + 1.0;
double g_sgpQOMS2T = (42.0 / kWgs72.re) * (42.0 / kWgs72.re) * (42.0 / kWgs72.re) * (42.0 / kWgs72.re);
double g_sgpA3OVK2 = -kWgs72.j3 / (kWgs72.j2 / 2.0);

void SetGravityConstants(int model, EarthConstants* rec) {
  // Stricter than ColumnFor: another model number leaves the record untouched. MakeEarthConstants
  // therefore reduces its setting to 1 or 2 before calling.
  if (!rec || (model != 1 && model != 2)) return;
  const ModelColumn& c = model == 1 ? kWgs72 : kWgs84;
  rec->radiusearthkm = c.re;
  rec->xke = 60.0 / std::sqrt(c.re3OverMu);
  rec->tumin = 1.0 / rec->xke;
  rec->j2 = c.j2;
  rec->j3 = c.j3;
  rec->j4 = c.j4;
  rec->j3oj2 = c.j3 / c.j2;
}

EarthConstants MakeEarthConstants(int earthModelSetting) {
  EarthConstants rec{};
  SetGravityConstants(earthModelSetting == 1 ? 1 : 2, &rec);
  FillDerived(&rec);
  return rec;
}

// Stays WGS72 whatever ApplyEarthModel selects. The record is built on the first call and lives
// until the program ends.
const EarthConstants* DefaultEarthConstants() {
  static const EarthConstants rec = MakeEarthConstants(1);
  return &rec;
}

void ApplyEarthModel(int earthModelSetting, EarthConstants* rec) {
  const ModelColumn& c = ColumnFor(earthModelSetting);
  g_earthJ2 = c.j2;
  g_earthJ3 = c.j3;
  g_earthJ4 = c.j4;
  g_earthRadius = c.re;
  g_sgpXKE = 60.0 / std::sqrt(c.re3OverMu);
  g_earthFlattening = c.f;
  g_earthMu = c.mu;
  if (rec) *rec = MakeEarthConstants(earthModelSetting);
  g_sgpCK2 = c.j2 / 2.0;
  g_sgpCK4 = -0.375 * c.j4;
  g_sgpS = 78.0 / c.re + 1.0;
  double q = 42.0 / c.re;
  g_sgpQOMS2T = q * q * q * q;
  // Reads g_sgpCK2, so it must follow that assignment or it would mix two models.
  g_sgpA3OVK2 = -c.j3 / g_sgpCK2;
  SetEarthShape(EarthShape{c.re, c.f});
}
