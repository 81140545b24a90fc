#include "core/CoreSettings.h"

#include <atomic>

namespace {
const CoreSettingsProvider kDefaults;
std::atomic<const CoreSettingsProvider*> g_provider{&kDefaults};
}  // namespace

std::string CoreSettingsProvider::Translate(const std::string& key) const {
  // Units of the hour-angle texts, so that they read sensibly before any language is loaded.
  if (key == "string_h") return "h";
  if (key == "string_m") return "m";
  if (key == "string_s") return "s";
  return std::string();
}

const CoreSettingsProvider& CoreSettings() { return *g_provider.load(std::memory_order_acquire); }

void SetCoreSettingsProvider(const CoreSettingsProvider* provider) {
  g_provider.store(provider ? provider : &kDefaults, std::memory_order_release);
}
