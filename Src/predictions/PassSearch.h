#pragma once
// The pass search a passes driver runs on its worker: the pass engine over the chosen satellites,
// the pass listing, one event and one coloured line per listed pass.
#include <wx/arrstr.h>

#include <atomic>
#include <functional>
#include <memory>

#include "predictions/GUIPanel.h"
#include "predictions/PassListing.h"

struct PassSearchRequest {
  PassListingRequest listing;
  bool useFilter = false;
  int source = 1;        // 1 the active satellites, 2 the user's catalogue
  wxArrayString columns;  // column keys
  wxString sortKey;       // the column that sorts the events (by key, without case)
  // The observer the events keep (degrees, metres, hours).
  double observerLatitude = 0, observerLongitude = 0, observerHeight = 0, observerTimeZone = 0;
  // Ends the search and its listing; shared with whoever may ask for the stop.
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
};

class CSatDatabase;
// The database's satellites and the Sun, as the listing of a pass search computes a pass's details.
std::unique_ptr<PassListingSource> MakeDatabasePassSource(CSatDatabase& db);
// Makes each thread's listing source of a pass search (stop: the search's flag). Null restores
// MakeDatabasePassSource; a test may wrap that one to watch the listing.
using PassListingSourceFactory =
    std::function<std::unique_ptr<PassListingSource>(CSatDatabase& db, const std::atomic<bool>& stop)>;
void SetPassListingSourceFactory(PassListingSourceFactory factory);

// The search's header line and its body; an empty body when there is no satellite database.
struct PassSearchJob {
  wxString header;
  std::function<void(SearchContext&)> body;
};
PassSearchJob MakePassSearchJob(const PassSearchRequest& request);

class TableColumnList;
class SearchEventList;
// The result columns of the given keys (made on the GUI thread); returns the header line.
wxString MakeResultColumns(const wxArrayString& keys, TableColumnList& columns);
// On the worker: sorts the events by the column of sortKey, lists one coloured line per event and
// notes the found count. When the page has gone meanwhile (the window closes),
// it stops making lines.
void ListResultEvents(TableColumnList& columns, const wxString& sortKey, SearchEventList& events,
                      SearchContext& context);
