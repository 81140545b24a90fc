// The drivers of the flare, transit, star-crossing and star-approach searches: settings read and
// checked on the GUI thread, then one event search on the worker, its events listed as result lines.
#include "astro/AstroEngine.h"
#include "astro/Star.h"
#include "astro/StarCatalog.h"
#include "core/JulianDate.h"
#include "predictions/EventSearcher.h"
#include "predictions/GUIPanel.h"
#include "predictions/PassSearch.h"
#include "predictions/SearchEvent.h"
#include "predictions/SearchSite.h"
#include "predictions/StarLists.h"
#include "predictions/TableColumns.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "settings/Var.h"

#include <wx/checkbox.h>

namespace {
// The searcher's progress goes to the page through the worker's context.
class ContextProgress : public SearchPage {
 public:
  // Owns its context, so it can go on reporting after the caller's copy is gone.
  explicit ContextProgress(SearchContext context) : m_context(std::move(context)) {}
  // CEventSearcher::ShowProgress holds back calls that come 200 ms or less after the last one,
  // except the closing one, so this need not limit the rate itself.
  void SetStatusText(const wxString& text) override { m_context.SetStatus(text); }

 private:
  SearchContext m_context;
};

// The star catalogue the page's choice names, when it is loaded and switched on; null otherwise.
CStarCat* ChosenCatalogue(int choice) {
  if (!g_astroEngine) return nullptr;
  CStarCat* cat = nullptr;
  if (choice == 1) cat = g_astroEngine->GetBSC();
  if (choice == 2) cat = g_astroEngine->GetSky2000();
  // This asks the loaded catalogue itself, while CatalogueChoiceUsable asks the options, so a
  // choice that passed there can still give null here.
  return cat && cat->IsLoaded() && cat->IsEnabled() ? cat : nullptr;
}

// Whether the chosen catalogue may be searched: 1 and 2 need their catalogue switched on and available.
bool CatalogueChoiceUsable(const COptions& o, int choice) {
  if (choice == 1) return o.BSCCat->flag && o.BSCCat->available;
  if (choice == 2) return o.Sky2000Cat->flag && o.Sky2000Cat->available;
  // Any other choice, such as 0, needs no catalogue and passes.
  return true;
}

// The requested and the window times start out equal. The window scan later narrows only the
// window times, in copies of the request, to pieces of 30 minutes, while the passes are still
// found over the requested span. A duration of 90 minutes is scanned as three windows.
void FillSpan(SearchRequest& request, const SearchSpan& span) {
  request.requestedStart = request.windowStart = span.start;
  request.requestedEnd = request.windowEnd = span.end;
  request.duration = span.minutes;
}

// The values go in by position: the two limits, the switch of the whole filter, then a switch for
// each limit. With the whole filter off the limits are ignored.
AgeFilter AgeOf(const CDoubleFilterVar& v) { return {v.minimum, v.maximum, v.enabled, v.hasMin, v.hasMax}; }

// The body identifiers behind the transit page's object choice (1-based; the first entry is every body).
int TransitTargetBody(int selection) {
  // The list skips 6, so selection 5 gives body 5 but selection 6 gives body 7 and selection 10
  // gives 11. A selection outside 1 to 10 falls back to 1.
  static const int bodies[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11};
  return selection >= 1 && selection <= 10 ? bodies[selection - 1] : 1;
}
}  // namespace

// Prepares all that the worker needs and returns the function it will run; nothing is searched
// yet. The header is set at once from the same column keys that later shape the result lines. An
// empty `search` means the standard finding for the kind, and a given one replaces it.
std::function<void(SearchContext&)> CGUIPanel::MakeEventSearchBody(SearchKind kind, const SearchRequest& request,
                                                                   const wxArrayString& columnKeys,
                                                                   const wxString& sortKey,
                                                                   std::shared_ptr<const SpecStarList> stars,
                                                                   wxString& header, EventSearchCall search) {
  auto columns = std::make_shared<TableColumnList>();
  header = MakeResultColumns(columnKeys, *columns);
  // A fresh searcher per search, stopped by the search's own stop of its finding; the page keeps it to
  // see it busy, the worker keeps it alive.
  auto progress = std::make_shared<ContextProgress>(SearchContext(m_channel, kind));
  auto searcher = std::make_shared<CEventSearcher>(progress.get(), m_stops->Flag(SearchStops::kFinding));
  m_searcher = searcher;
  // The searcher holds only a plain pointer to the progress object, and the request may hold one
  // into the star list. Capturing `progress` and `stars` keeps both alive while the search runs,
  // even though the body does not use them by name.
  return [kind, request, columns, sortKey, stars, searcher, progress, search](SearchContext& context) {
    SearchEventList events;
    if (search) {
      search(*searcher, events);
    } else {
      switch (kind) {
        case SearchKind::Flares: searcher->FindFlares(request, events); break;
        case SearchKind::Transits: searcher->FindTransits(request, events); break;
        case SearchKind::Cross: searcher->FindCrossings(request, events); break;
        case SearchKind::Approaches: searcher->FindApproaches(request, events); break;
        // No finding is run for this kind here, so the list stays empty and is passed on as such.
        case SearchKind::Passes: break;
      }
    }
    // What was found before a stop is listed.
    ListResultEvents(*columns, sortKey, events, context);
  };
}

// Reads the page in order and leaves at the first setting that ReadSetting refuses, before body,
// span and header are touched.
bool CGUIPanel::PrepareFlaresSearch(std::function<void(SearchContext&)>& body, SearchSpan& span, wxString& header) {
  COptions* o = g_options;
  if (!o) return false;
  if (!ReadSetting(o->FlaresSatEl)) return false;
  if (!ReadSetting(o->FlaresSunEl)) return false;
  if (!ReadSetting(o->FlaresSatMag)) return false;
  if (!ReadSetting(o->FlaresDuration)) return false;
  if (!ReadSetting(o->FlaresDate)) return false;
  o->FlaresUseFilter->FromControl();
  o->FlaresSatSrc->FromControl();
  if (!ReadSetting(o->FlaresAge)) return false;
  o->FlareTimeWindow->FromControl();

  SearchRequest request;
  request.timeWindow.Set(o->FlareTimeWindow->IsEnabled(), o->FlareTimeWindow->GetMinText(),
                         o->FlareTimeWindow->GetMaxText());
  // The limits reach the request as text, so whether they make a usable window is known only after
  // Set has read them.
  if (!request.timeWindow.valid) return ShowLimitMessage("msgbox_timewindow");
  span = MakeSearchSpan(LocalDateTimeFieldsToJd(o->FlaresDate->dateTime),
                        DurationMinutes(o->FlaresDuration->value, o->FlaresDuration->unit));
  FillSpan(request, span);
  request.minElevation = o->FlaresSatEl->value;
  request.sunElevationLimit = o->FlaresSunEl->value;
  request.satMagnitudeLimit = o->FlaresSatMag->value;
  request.source = o->FlaresSatSrc->selection;
  request.useFilter = o->FlaresUseFilter->value;
  // Fixed for flares, while the transit and star searches take it from a setting of their own.
  request.sunlitOnly = true;
  request.age = AgeOf(*o->FlaresAge);
  o->FlaresSort->FromControl();
  body = MakeEventSearchBody(SearchKind::Flares, request, o->FlaresColumns->GetItems(),
                             o->FlaresSort->GetSelectedItem(), nullptr, header);
  return true;
}

// Reads the page as the flare search does, but hands over its own search call, because a transit
// search may run for one site or for every site of the observer list.
bool CGUIPanel::PrepareTransitsSearch(std::function<void(SearchContext&)>& body, SearchSpan& span,
                                      wxString& header) {
  COptions* o = g_options;
  if (!o) return false;
  if (!ReadSetting(o->TransitDuration)) return false;
  if (!ReadSetting(o->TransitDiskEl)) return false;
  if (!ReadSetting(o->TransitSatMag)) return false;
  o->TransitIllum->FromControl();
  o->TransitUseFilter->FromControl();
  if (!ReadSetting(o->TransitDate)) return false;
  // The box asks for the body's own size as the limit, so the distance field is not read.
  const bool useBodySize = m_transitDistanceBox && m_transitDistanceBox->GetValue();
  // Stays -1 when the box is ticked. The request then carries that together with useBodySize,
  // which says that the limit is the body's size and not this number.
  double distance = -1;
  if (!useBodySize) {
    if (!ReadSetting(o->TransitDistance)) return false;
    distance = o->TransitDistance->value;
  }
  o->TransitObjects->FromControl();
  o->TransitSatSrc->FromControl();
  if (!ReadSetting(o->TransitAge)) return false;
  o->TransitTimeWindow->FromControl();

  SearchRequest request;
  request.timeWindow.Set(o->TransitTimeWindow->IsEnabled(), o->TransitTimeWindow->GetMinText(),
                         o->TransitTimeWindow->GetMaxText());
  if (!request.timeWindow.valid) return ShowLimitMessage("msgbox_timewindow");
  span = MakeSearchSpan(LocalDateTimeFieldsToJd(o->TransitDate->dateTime),
                        DurationMinutes(o->TransitDuration->value, o->TransitDuration->unit));
  o->TransitSepUnit->FromControl();
  o->TransitObserver->FromControl();
  FillSpan(request, span);
  request.distanceLimit = distance;
  request.minElevation = o->TransitDiskEl->value;
  // The Sun's elevation cannot exceed 90 degrees, so as an upper limit this rules nothing out.
  request.sunElevationLimit = 90;
  request.satMagnitudeLimit = o->TransitSatMag->value;
  request.source = o->TransitSatSrc->selection;
  request.useFilter = o->TransitUseFilter->value;
  request.sunlitOnly = o->TransitIllum->value;
  request.useBodySize = useBodySize;
  request.degreesUnit = o->TransitSepUnit->selection == 1;
  request.targetBody = TransitTargetBody(o->TransitObjects->selection);
  request.age = AgeOf(*o->TransitAge);
  // The sites are copied here, on the GUI thread: the worker computes each from its copy and never
  // changes the program's observer.
  std::vector<CObserver> sites;
  // Selection 2 takes every site of the list. A missing or empty list leaves `sites` empty, which
  // is why the search below may call front() only in the other case, where exactly one site was
  // added.
  if (o->TransitObserver->selection == 2) {
    if (CObserverList* list = o->GetObserverList())
      for (int i = 0; i < list->Count(); ++i) sites.push_back(*list->Item(i));
  } else {
    sites.push_back(OptionsObserver());
  }
  // Kept as calendar fields and minutes beside the Julian dates in the request, because
  // FindTransitsForSites takes the start in that form.
  const DateTimeFields localStart = o->TransitDate->dateTime;
  const double minutes = DurationMinutes(o->TransitDuration->value, o->TransitDuration->unit);
  const bool everySite = o->TransitObserver->selection == 2;
  // Everything is captured by value: the call runs on the worker after this function has returned,
  // when its locals are gone and the page's settings may have changed.
  EventSearchCall search = [request, localStart, minutes, sites, everySite](CEventSearcher& searcher,
                                                                             SearchEventList& events) {
    if (everySite) {
      FindTransitsForSites(searcher, request, localStart, minutes, sites, events);
    } else {
      // The program's observer as it was at Begin; its span is the one the page shows.
      SearchSiteScope scope(sites.front());
      searcher.FindTransits(request, events);
    }
  };
  o->TransitSort->FromControl();
  body = MakeEventSearchBody(SearchKind::Transits, request, o->TransitColumns->GetItems(),
                             o->TransitSort->GetSelectedItem(), nullptr, header, std::move(search));
  return true;
}

// Serves both star pages. The pointers at the top pick one page's set of settings, and the rest
// runs the same for both, apart from three settings that only crossings have. A setting added to
// one page needs its counterpart in this list, or a test of `crossings` where it is read.
bool CGUIPanel::PrepareStarSearch(bool crossings, std::function<void(SearchContext&)>& body, SearchSpan& span,
                                  wxString& header) {
  COptions* o = g_options;
  if (!o) return false;
  CChoiceVar* catalogueVar = crossings ? o->CrossCatalog : o->SearchCatalog;
  CDoubleVar* distanceVar = crossings ? o->CrossDistance : o->SearchDistance;
  CDoubleVar* satElVar = crossings ? o->CrossSatEl : o->SearchSatEl;
  CCustom3Var* durationVar = crossings ? o->CrossDuration : o->SearchDuration;
  CDoubleVar* starMagVar = crossings ? o->CrossStarMag : o->SearchStarMag;
  CDoubleVar* satMagVar = crossings ? o->CrossSatMag : o->SearchSatMag;
  CBoolVar* illumVar = crossings ? o->CrossIllum : o->SearchIllum;
  CFilterVar* filterVar = crossings ? o->CrossUseFilter : o->SearchUseFilter;
  CDateVar* dateVar = crossings ? o->CrossDate : o->SearchDate;
  CCustomSVar* starsVar = crossings ? o->CrossStarsVec : o->SearchStarsVec;
  CRadioButVar* sourceVar = crossings ? o->CrossSatSrc : o->SearchSatSrc;
  CDoubleFilterVar* ageVar = crossings ? o->CrossAge : o->SearchAge;
  CTimeFilterVar* windowVar = crossings ? o->CrossTimeWindow : o->SearchTimeWindow;

  catalogueVar->FromControl();
  const int catalogue = catalogueVar->selection;
  // Tested before the other fields are read, so an unusable catalogue is reported first.
  if (!CatalogueChoiceUsable(*o, catalogue)) return ShowLimitMessage("msgbox_appr_nocats");
  if (!ReadSetting(distanceVar)) return false;
  if (crossings) {
    if (!ReadSetting(o->CrossPart)) return false;
    if (!ReadSetting(o->CrossAngle)) return false;
    if (!ReadSetting(o->CrossMagDiff)) return false;
  }
  if (!ReadSetting(satElVar)) return false;
  if (!ReadSetting(durationVar)) return false;
  if (!ReadSetting(starMagVar)) return false;
  if (!ReadSetting(satMagVar)) return false;
  illumVar->FromControl();
  filterVar->FromControl();
  if (!ReadSetting(dateVar)) return false;

  starsVar->FromControl();
  std::shared_ptr<SpecStarList> stars;
  // Only with the flag on is a list made. Otherwise `stars` stays null, and that is what later
  // leaves the special stars out of the request.
  if (starsVar->flag) {
    stars = std::make_shared<SpecStarList>();
    // Without a catalogue nothing is parsed, so the new list has neither stars nor complaints and
    // the search ends at the specstarerr3 message below.
    if (CStarCat* cat = ChosenCatalogue(catalogue)) stars->Parse(starsVar->value, *cat);
    wxString message;
    const wxArrayString lists[2] = {stars->GetUnparsed(), stars->GetNotFound()};
    const char* const keys[2] = {"msgbox_specstarerr1", "msgbox_specstarerr2"};
    // Entries that could not be read and stars that were not found go into one message, each group
    // under its own heading; an empty group is left out.
    for (int i = 0; i < 2; ++i) {
      if (lists[i].empty()) continue;
      message += TranslateKey(keys[i]) + "\n";
      for (const wxString& entry : lists[i]) message += entry + "\n";
      message += "\n";
    }
    if (!message.empty()) {
      m_host->ShowPageMessage(message, TranslateKey("msgbox_error_title"), wxOK);
      // Bad entries alone do not stop the search. With three entries of which one is not found,
      // the message names that one and the search goes on with the other two; it ends here only
      // when no star is left.
      if (stars->GetStars().Count() == 0) return false;
    } else if (stars->GetStars().Count() == 0) {
      m_host->ShowPageMessage(TranslateKey("msgbox_specstarerr3"), TranslateKey("msgbox_error_title"), wxOK);
      return false;
    }
  }
  sourceVar->FromControl();
  if (!ReadSetting(ageVar)) return false;
  windowVar->FromControl();

  SearchRequest request;
  request.timeWindow.Set(windowVar->IsEnabled(), windowVar->GetMinText(), windowVar->GetMaxText());
  if (!request.timeWindow.valid) return ShowLimitMessage("msgbox_timewindow");
  span = MakeSearchSpan(LocalDateTimeFieldsToJd(dateVar->dateTime),
                        DurationMinutes(durationVar->value, durationVar->unit));
  FillSpan(request, span);
  request.distanceLimit = distanceVar->value;
  request.minElevation = satElVar->value;
  // As for transits, a limit of 90 degrees leaves the Sun's height out of the choice.
  request.sunElevationLimit = 90;
  request.satMagnitudeLimit = satMagVar->value;
  request.starMagnitudeLimit = starMagVar->value;
  request.source = sourceVar->selection;
  request.useFilter = filterVar->value;
  request.sunlitOnly = illumVar->value;
  // Body size and unit are fixed for stars, where the transit page lets the user choose. The
  // distance limit is therefore marked as degrees.
  request.useBodySize = false;
  request.degreesUnit = true;
  request.catalogue = catalogue;
  if (stars) {
    request.specialStarsOn = true;
    // A plain pointer into the shared list, copied along with the request. It stays valid only
    // because `stars` is also handed to MakeEventSearchBody, whose returned function holds on to
    // it; without that the list would go when this function returns.
    request.specialStarList = &stars->GetStars();
  }
  // For approaches these three fields keep the values a new SearchRequest starts with.
  if (crossings) {
    request.crossPart = o->CrossPart->value;
    request.crossAngle = o->CrossAngle->value;
    request.crossMagnitudeDifference = o->CrossMagDiff->value;
  }
  request.age = AgeOf(*ageVar);
  CChoiceVar* sortVar = crossings ? o->CrossSort : o->SearchSort;
  CChoiceVar* columnsVar = crossings ? o->CrossColumns : o->SearchColumns;
  sortVar->FromControl();
  // No search call is given, so the kind chosen here decides between FindCrossings and
  // FindApproaches.
  body = MakeEventSearchBody(crossings ? SearchKind::Cross : SearchKind::Approaches, request, columnsVar->GetItems(),
                             sortVar->GetSelectedItem(), stars, header);
  return true;
}
