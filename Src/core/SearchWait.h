#pragma once
// A search computes, on threads of its own, with what the program holds when it begins: the site, the
// time zone, the active list, the satellite filter, the flare mirrors and the satellites. What owns
// one of them asks here before it changes it (COptions for the site and the zone, CSatDatabase for
// the active list, the filter and the mirrors), so that no command can change them under a search: a
// change that would, waits for the search instead and changes nothing, and a box says so and what to
// do (the status bar is where the search shows its progress, which would cover the words before they
// could be read). What leaves them as they are never waits.
#include <functional>

// Whether the change must wait now; when it must, the user has been told so with the translated
// words of `wordsKey`. The main window installs the answer; without one (a library tested on its own)
// nothing waits.
bool WaitsForRunningSearch(const char* wordsKey);

using SearchWaitCheck = std::function<bool(const char* wordsKey)>;
// Empty removes it.
void SetSearchWaitCheck(SearchWaitCheck check);

// The words of the changes, each asking the user to do the change again once the search is over.
namespace searchwait {
constexpr const char* kSite = "msgbox_site_wait";
constexpr const char* kActiveList = "msgbox_activelist_wait";
constexpr const char* kFilter = "msgbox_filter_wait";
constexpr const char* kMirrors = "msgbox_mirrors_wait";
// A view turned to what a search found, or to a measurement, at a site of its own.
constexpr const char* kViews = "msgbox_views_wait";
// The dialogs that edit several inputs at once, asked before they open.
constexpr const char* kOptions = "msgbox_options_wait";
constexpr const char* kDatabase = "msgbox_database_wait";
// A dialog asked again where it would put them in force: it stays open with what the user entered.
constexpr const char* kOptionsBusy = "msgbox_options_busy";
constexpr const char* kDatabaseBusy = "satdlg_busy";
constexpr const char* kFilterBusy = "msgbox_filter_busy";
}  // namespace searchwait
