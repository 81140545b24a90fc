#include "satellites/SatelliteSettings.h"

#include <atomic>

namespace {
const SatelliteSettingsProvider g_defaults;
std::atomic<const SatelliteSettingsProvider*> g_provider{&g_defaults};
}  // namespace

const SatelliteSettingsProvider& SatelliteSettings() { return *g_provider.load(); }

void SetSatelliteSettingsProvider(const SatelliteSettingsProvider* provider) {
  g_provider.store(provider ? provider : &g_defaults);
}
