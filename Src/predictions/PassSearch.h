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
};

class CSatDatabase;
// The database's satellites and the Sun, as the listing of a pass search computes a pass's details.
std::unique_ptr<PassListingSource> MakeDatabasePassSource(CSatDatabase& db);
// Makes each thread's listing source of a pass search (stop: the flag of the search's details). Null restores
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
// One coloured line per event, in the events' order, handed to deliver in batches of
// SearchContext::kLinesPerBatch as they are made, with progress given the number made after each
// batch. The stop is read before each line: once it is set no further line is made. Returns the
// number of lines made.
int MakeResultLines(TableColumnList& columns, const SearchEventList& events, const std::atomic<bool>* stop,
                    const std::function<void(std::vector<ResultLine>)>& deliver,
                    const std::function<void(int made)>& progress = nullptr);
// On the worker, the listing stage of a search: sorts the events by the column of sortKey, lists
// their lines as they are made and notes the found count (the number of lines listed). A stop of the
// stage ends it at once: nothing is listed after a stop while sorting, and the lines made before a
// stop while listing stay.
void ListResultEvents(TableColumnList& columns, const wxString& sortKey, SearchEventList& events,
                      SearchContext& context);
