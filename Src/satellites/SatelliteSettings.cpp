/*
 * Picks the provider that answers the satellite model's settings: the calling thread's override
 * first, then the program-wide one, which starts as built-in defaults. Worker teams take over the
 * override of the thread that starts them. Providers are held by plain pointer, so each must
 * outlive its installation.
 */
#include "satellites/SatelliteSettings.h"

#include <wx/filefn.h>

#include <atomic>
#include <cmath>

#include "core/FileUtils.h"
#include "core/ParallelWork.h"
#include "core/SafeFormat.h"
#include "core/TextUtils.h"

namespace {
const SatelliteSettingsProvider g_defaults;
std::atomic<const SatelliteSettingsProvider*> g_provider{&g_defaults};
thread_local const SatelliteSettingsProvider* t_provider = nullptr;

// The threads of a team compute for the same site as the thread that started them.
const bool kCarriedToTeams = (RegisterWorkerContext([]() -> std::function<void()> {
                                // Copied by value because t_provider inside the returned function
                                // names the worker's own variable, not the starter's.
                                const SatelliteSettingsProvider* provider = t_provider;
                                if (!provider) return nullptr;
                                return [provider] { t_provider = provider; };
                              }),
                              true);
}  // namespace

// Chosen afresh at each call; a reference kept across a switch still names the earlier provider.
const SatelliteSettingsProvider& SatelliteSettings() { return t_provider ? *t_provider : *g_provider.load(); }

void SetThreadSatelliteSettingsProvider(const SatelliteSettingsProvider* provider) { t_provider = provider; }

void SetSatelliteSettingsProvider(const SatelliteSettingsProvider* provider) {
  // Null becomes the defaults here, so the dereference in SatelliteSettings needs no check.
  g_provider.store(provider ? provider : &g_defaults);
}

wxString SatelliteSettingsProvider::ElsetDirPath() const { return JoinPath(wxGetCwd(), "tle"); }

void SatelliteSettingsProvider::FormatObserverLatLon(wxString& latitude, wxString& longitude) const {
  double lat = Latitude(), lon = Longitude();
  // The letter carries the sign: -33.5 is formatted as 33.5 with S, and zero counts as N.
  latitude = FormatDegMinSec(std::fabs(lat)) + (lat >= 0.0 ? "N" : "S");
  longitude = FormatDegMinSec(std::fabs(lon)) + (lon >= 0.0 ? "E" : "W");
}

void SatelliteSettingsProvider::FormatLatLon(double latitude, double longitude, const wxString& format,
                                             wxString& latitudeText, wxString& longitudeText) const {
  latitudeText = FormatChecked(format, "%g", std::fabs(latitude)) + (latitude >= 0.0 ? "N" : "S");
  longitudeText = FormatChecked(format, "%g", std::fabs(longitude)) + (longitude >= 0.0 ? "E" : "W");
}
