/*
 * Holds one process-wide Earth model in two atomics: setting overwrites both, and getting returns
 * them as a copy.
 */
#include "astro/EarthShape.h"

#include <atomic>

namespace {
std::atomic<double> g_radius{6378.135};
std::atomic<double> g_flattening{1.0 / 298.26};
}  // namespace

EarthShape GetEarthShape() { return EarthShape{g_radius.load(), g_flattening.load()}; }

void SetEarthShape(const EarthShape& shape) {
  g_radius.store(shape.equatorialRadiusKm);
  g_flattening.store(shape.flattening);
}
