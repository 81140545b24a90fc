#pragma once
// The few user settings the core reads (time zone, date layout, dynamical-time offset, captions).
// The options object installs a provider at start-up; until then, and in tests that need no
// options, the built-in defaults answer.
#include <string>

class CoreSettingsProvider {
 public:
  virtual ~CoreSettingsProvider() = default;
  // Hours east of Greenwich added to Universal Time to get the program's local time.
  virtual double TimezoneHours() const { return 0.0; }
  // Date-time layout 1 to 6.
  virtual int DateFormat() const { return 1; }
  // TT - UT in seconds.
  virtual double DeltaTSeconds() const { return 65.0; }
  // Caption of a translation key, UTF-8; empty when unknown.
  virtual std::string Translate(const std::string& key) const;
};

// The provider in force. Never null.
const CoreSettingsProvider& CoreSettings();
// Installs a provider (not owned); null restores the built-in defaults.
void SetCoreSettingsProvider(const CoreSettingsProvider* provider);
