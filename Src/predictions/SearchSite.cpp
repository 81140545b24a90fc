/*
 * Puts an observer in force for one thread by swapping three thread-wide settings: the satellite
 * settings provider, the planet observer and the site pointer kept here. SearchSiteScope installs
 * them and its destructor puts back what was there, so scopes may nest but must end in reverse
 * order. The free functions read the site pointer and fall back to the program's values when it is
 * null. FindTransitsForSites opens one scope per site around each search.
 */
#include "predictions/SearchSite.h"

#include "astro/AstroEngine.h"
#include "astro/PlanetObserver.h"
#include "core/CoreSettings.h"
#include "core/ParallelWork.h"
#include "predictions/SearchSupport.h"
#include "satellites/SatelliteSettings.h"

namespace {
thread_local const CObserver* t_site = nullptr;

// The threads of a team keep the events' site and local time of the thread that started them (the
// satellites' and the bodies' observer travel with their own libraries).
const bool kCarriedToTeams = (RegisterWorkerContext([]() -> std::function<void()> {
                                // The outer function reads the starting thread's site and the one
                                // it returns sets that site on a team thread. Only the pointer is
                                // carried, so the scope that owns the site must outlive the team's
                                // work. The comma expression lets a constant's initialisation do
                                // the registration.
                                const CObserver* site = t_site;
                                if (!site) return nullptr;
                                return [site] { t_site = site; };
                              }),
                              true);
}  // namespace

// The satellites' settings as installed, with the site's place in front.
class SearchSiteScope::Provider : public SatelliteSettingsProvider {
 public:
  // Keeps references only: the base provider and the site must outlive this object.
  Provider(const SatelliteSettingsProvider& base, const CObserver& site) : m_base(base), m_site(site) {}
  int SgpModel() const override { return m_base.SgpModel(); }
  int EarthModel() const override { return m_base.EarthModel(); }
  int ShadowRule() const override { return m_base.ShadowRule(); }
  double Latitude() const override { return m_site.latitude; }
  double Longitude() const override { return m_site.longitude; }
  double Height() const override { return m_site.height; }
  wxString ElsetDirPath() const override { return m_base.ElsetDirPath(); }
  wxArrayString LoadTles() const override { return m_base.LoadTles(); }
  bool UseTLENum() const override { return m_base.UseTLENum(); }
  SatFilterConditions FilterConditions() const override { return m_base.FilterConditions(); }
  void FormatLatLon(double latitude, double longitude, const wxString& format, wxString& latitudeText,
                    wxString& longitudeText) const override {
    m_base.FormatLatLon(latitude, longitude, format, latitudeText, longitudeText);
  }
  bool ChartInvertMap() const override { return m_base.ChartInvertMap(); }
  const SatelliteSettingsProvider& Base() const { return m_base; }

 private:
  const SatelliteSettingsProvider& m_base;
  const CObserver& m_site;
};

// SatelliteSettings() is read before the new provider is installed, so the base is whatever was in
// force, possibly an enclosing scope's provider. The provider and t_site refer to the member copy
// of the site, not to the argument, which may end sooner.
SearchSiteScope::SearchSiteScope(const CObserver& site) : m_site(site), m_previousSite(t_site) {
  m_provider.reset(new Provider(SatelliteSettings(), m_site));
  SetThreadSatelliteSettingsProvider(m_provider.get());
  const PlanetObserver planets = MakePlanetObserver(m_site.latitude, m_site.longitude, m_site.height);
  SetThreadPlanetObserver(&planets);
  t_site = &m_site;
}

SearchSiteScope::~SearchSiteScope() {
  t_site = m_previousSite;
  // The scope before this one (if any) is put back, else the thread follows the program again.
  const SatelliteSettingsProvider& base = m_provider->Base();
  // With the thread's own provider cleared, SatelliteSettings() in the next line yields the
  // program's provider. If that is the base, null stays in place; otherwise the base belongs to an
  // enclosing scope and is installed again.
  SetThreadSatelliteSettingsProvider(nullptr);
  SetThreadSatelliteSettingsProvider(&base == &SatelliteSettings() ? nullptr : &base);
  if (m_previousSite) {
    // Only the previous site was remembered, so its planet observer is worked out afresh.
    const PlanetObserver planets =
        MakePlanetObserver(m_previousSite->latitude, m_previousSite->longitude, m_previousSite->height);
    SetThreadPlanetObserver(&planets);
  } else {
    SetThreadPlanetObserver(nullptr);
  }
}

const CObserver* CurrentSearchSite() { return t_site; }

double SearchTimezoneHours() { return t_site ? t_site->timezone : CoreSettings().TimezoneHours(); }

std::shared_ptr<const AstroObserverTerms> SearchSkyObserver() {
  if (!g_astroEngine) return nullptr;
  return std::make_shared<const AstroObserverTerms>(
      t_site ? g_astroEngine->ObserverTermsAt(t_site->latitude, t_site->longitude, t_site->height)
             : g_astroEngine->Observer());
}

void FindTransitsForSites(CEventSearcher& searcher, SearchRequest request, const DateTimeFields& localStart,
                          double minutes, const std::vector<CObserver>& sites, SearchEventList& results) {
  CEventSearcher::RunScope run(searcher);
  for (const CObserver& site : sites) {
    // Checked before each site; events already found for earlier sites stay in results.
    if (searcher.IsCancelled()) break;
    SearchSiteScope scope(site);
    // Each site gets the span of its own local time: the same clock times, another stretch of UT.
    const SearchSpan span = MakeSearchSpan(DateTimeFieldsToJdZone(localStart, site.timezone), minutes);
    // The request is a by-value copy, so the caller's own is untouched. A local start of 20:00
    // becomes 18:00 UT for a site at +2 and 01:00 UT of the next day at -5.
    request.requestedStart = request.windowStart = span.start;
    request.requestedEnd = request.windowEnd = span.end;
    request.duration = span.minutes;
    searcher.FindTransits(request, results);
  }
}
