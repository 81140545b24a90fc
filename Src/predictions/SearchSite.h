#pragma once
// The observer a search computes for, put in force on the thread that runs the search and nowhere
// else: the satellites' look angles and passes, the solar-system bodies, the time of day of the
// time window and the site the events keep all follow it there, while the views, the status bar and
// the settings keep the program's observer (name included) untouched.
#include <wx/string.h>

#include <memory>
#include <vector>

#include "core/JulianDate.h"
#include "predictions/EventSearcher.h"
#include "settings/ObserverList.h"

class SearchSiteScope {
 public:
  // The site is copied; the scope must end on the thread it began on.
  explicit SearchSiteScope(const CObserver& site);
  ~SearchSiteScope();
  SearchSiteScope(const SearchSiteScope&) = delete;
  SearchSiteScope& operator=(const SearchSiteScope&) = delete;

 private:
  class Provider;
  std::unique_ptr<Provider> m_provider;
  CObserver m_site;
  const CObserver* m_previousSite;
};

// The calling thread's search site, or null when it computes for the program's observer.
const CObserver* CurrentSearchSite();
// Hours east of UT of the local time a search works in: its site's zone, else the program's.
double SearchTimezoneHours();
// The observer terms the stars of a search are placed for, worked out now: its site's, else those the
// astronomy engine holds; null without an engine.
std::shared_ptr<const AstroObserverTerms> SearchSkyObserver();

// Transits seen from each site in turn, each over the span that the local start and the duration
// (minutes; negative ends the span at the start) give in that site's own time zone; the events keep
// their site. The searcher counts as busy across all sites, and a stop ends the loop.
void FindTransitsForSites(CEventSearcher& searcher, SearchRequest request, const DateTimeFields& localStart,
                          double minutes, const std::vector<CObserver>& sites, SearchEventList& results);
