/*
 * Carries a pass search from the Begin click to the lines on the page. PreparePassesSearch reads
 * the settings on the GUI thread into a request, and MakePassSearchJob turns that into a header
 * and a body for the worker. The body finds the passes, has the listing filter them, turns the
 * visible ones into events and hands these to ListResultEvents to sort and list. Finding, details
 * and listing each poll a stop flag of their own, so a stopped stage still passes on what it made.
 */
#include "predictions/PassSearch.h"

#include "astro/Planet.h"
#include "core/JulianDate.h"
#include "predictions/SearchEvent.h"
#include "predictions/TableColumns.h"
#include "satellites/PassEngine.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/StringVar.h"

namespace {
// The pass engine and the Sun for the listing; each thread of the listing has its own.
class DatabasePassSource : public PassListingSource {
 public:
  explicit DatabasePassSource(CSatDatabase& db) : m_db(db) {}
  double SunElevation(double jd) override {
    double altitude, azimuth;
    m_sun.GetAzEl(jd, altitude, azimuth);
    return altitude;
  }
  bool CalcPassDetails(int sat, double from, double to, PassSummary& out) override {
    // On failure out is left as it was, and the listing drops the pass.
    PassDetails d;
    if (!m_db.CalcPassDetails(sat, from, to, d)) return false;
    out.maxElevation = d.maxElevation;
    out.maxElevationJd = d.maxElevationJd;
    out.maxSunlitElevation = d.maxSunlitElevation;
    out.maxSunlitElevationJd = d.maxSunlitElevationJd;
    out.minMagnitude = d.minMagnitude;
    out.visible = d.visible;
    return true;
  }
  double Epoch(int sat) override { return m_db.GetSatEpoch(sat); }

 private:
  CSatDatabase& m_db;
  // Held by value, so each source has its own Sun, whereas sources made for one database all refer
  // to that same database.
  CSun m_sun;
};

// The share of the results phase's progress the details of the passes take; the lines take the rest.
constexpr double kDetailsShare = 0.8;

// Empty until SetPassListingSourceFactory is called, and an empty factory means the database
// source. Being a local static, it is constructed on first use, whatever the order in which other
// globals start up.
PassListingSourceFactory& ListingSourceFactory() {
  static PassListingSourceFactory factory;
  return factory;
}
}  // namespace

std::unique_ptr<PassListingSource> MakeDatabasePassSource(CSatDatabase& db) {
  return std::make_unique<DatabasePassSource>(db);
}

// Affects jobs made afterwards; a job already made keeps the copy it captured. Setting an empty
// function brings back the database source.
void SetPassListingSourceFactory(PassListingSourceFactory factory) { ListingSourceFactory() = std::move(factory); }

wxString MakeResultColumns(const wxArrayString& keys, TableColumnList& columns) {
  // Columns and captions are made on the GUI thread; the worker only fills and sorts them.
  CreateTableColumns(keys, columns);
  wxArrayString captions;
  std::vector<int> widths;
  for (int i = 0; i < columns.Count(); ++i) {
    captions.Add(columns.Item(i)->GetCaption());
    widths.push_back(columns.Item(i)->GetWidth());
  }
  return CGUIPanel::BuildHeaderLine(captions, widths);
}

// Builds one line per event and delivers them in batches: 450 events go out as 200, 200 and 50,
// with progress called at 200, 400 and 450. The stop is checked before each event, and the return
// value counts the lines made, including those of a batch cut short.
int MakeResultLines(TableColumnList& columns, const SearchEventList& events, const std::atomic<bool>* stop,
                    const std::function<void(std::vector<ResultLine>)>& deliver,
                    const std::function<void(int made)>& progress) {
  std::vector<ResultLine> batch;
  int made = 0;
  for (int i = 0; i < events.Count() && !(stop && stop->load()); ++i) {
    const CSearchEvent& e = *events.Item(i);
    wxString text;
    for (int c = 0; c < columns.Count(); ++c) {
      // The column holds the cell of the event filled last, so it must be read before the next
      // event, and one column list cannot serve two threads at once.
      columns.Item(c)->FillCell(e);
      text += columns.Item(c)->GetCell() + " ";
    }
    wxColour colour = GetMagnitudeColour(e.satMagnitude, e.lit);
    batch.push_back({text, colour.IsOk(), colour.IsOk() ? colour.GetRGB() : 0, std::make_shared<const CSearchEvent>(e)});
    ++made;
    if (batch.size() == SearchContext::kLinesPerBatch || i + 1 == events.Count()) {
      deliver(std::move(batch));
      // A moved-from vector is valid but its content is unspecified; clearing it makes sure the
      // next batch starts empty.
      batch.clear();
      if (progress) progress(made);
    }
  }
  // Reached with lines left only after a stop: stopped after 250 events, the last 50 are still
  // delivered here, without a progress call.
  if (!batch.empty()) deliver(std::move(batch));
  return made;
}

void ListResultEvents(TableColumnList& columns, const wxString& sortKey, SearchEventList& events,
                      SearchContext& context) {
  context.EnterStage(SearchStops::kListing);
  const std::atomic<bool>& stop = context.StopOf(SearchStops::kListing);
  // A stop while sorting leaves nothing ready to list.
  bool sorted = true;
  // The key is compared without regard to case. When no column matches, nothing is sorted and the
  // events are listed in the order they came.
  for (int c = 0; c < columns.Count() && sorted; ++c)
    if (columns.Item(c)->GetKey().IsSameAs(sortKey, false)) sorted = columns.Item(c)->Sort(events, &stop);
  int listed = 0;
  if (sorted) {
    // The lines take what the results phase has left of its progress.
    const double from = context.GetResultsProgress(), count = std::max(1, events.Count());
    // The starting share is read once beforehand, because ShowResultsProgress changes it while the
    // lines are made. Starting from 0.8, 100 lines of 200 give 0.8 + 0.2 * 0.5 = 0.9.
    listed = MakeResultLines(
        columns, events, &stop, [&](std::vector<ResultLine> lines) { context.AddLines(std::move(lines)); },
        [&](int made) { context.ShowResultsProgress(from + (1.0 - from) * made / count); });
  }
  // Called even when the sort was stopped, so the count becomes 0 rather than staying at its
  // initial -1, and the found message is still shown.
  context.Finish(listed);
}

PassSearchJob MakePassSearchJob(const PassSearchRequest& request) {
  PassSearchJob job;
  // The empty body tells the caller that there is nothing to run.
  if (!g_satDatabase) return job;
  auto columns = std::make_shared<TableColumnList>();
  job.header = MakeResultColumns(request.columns, *columns);
  // The factory in force when the search begins is the one its threads use.
  PassListingSourceFactory factory = ListingSourceFactory();
  // Everything is captured by value, so later changes to the settings do not reach a running
  // search. The columns are shared rather than copied: the body fills the same ones the header was
  // built from, which keeps the cells in line with their captions.
  job.body = [request, columns, factory](SearchContext& context) {
    CSatDatabase& db = *g_satDatabase;
    const PassListingRequest& r = request.listing;
    RiseSetList passes;
    db.FindAllPasses(r.start, r.end, passes, request.useFilter, request.source, false,
                     &context.StopOf(SearchStops::kFinding));
    // The passes found before a stop are detailed and listed; a stop now ends the details, and the
    // passes looked at before it are listed.
    context.EnterStage(SearchStops::kDetails);
    const std::atomic<bool>& stop = context.StopOf(SearchStops::kDetails);
    std::vector<PassCandidate> candidates;
    for (int i = 0; i < passes.Count(); ++i) {
      const CRiseSet* p = passes.Item(i);
      candidates.push_back({p->satIndex, p->start, p->end, p->passNumber});
    }
    passes.Clear();
    // A double, so that the division below is not cut to whole numbers, and at least 1 so that it
    // never divides by zero. With 200 candidates, 50 looked at give 0.8 * 50 / 200 = 0.2.
    const double count = std::max<size_t>(1, candidates.size());
    std::vector<VisiblePass> visible = ListVisiblePasses(
        candidates, r,
        [&]() -> std::unique_ptr<PassListingSource> {
          return factory ? factory(db, stop) : MakeDatabasePassSource(db);
        },
        &stop, [&](int looked) { context.ShowResultsProgress(kDetailsShare * looked / count); });

    CObserver observer(request.observerLatitude, request.observerLongitude, request.observerHeight,
                       request.observerTimeZone, wxString());
    SearchEventList events;
    for (const VisiblePass& v : visible) {
      auto* e = new CSearchEvent(v.sat, db.GetSatName(v.sat), -1.0f, static_cast<float>(v.magnitude), v.lit, -1, -1,
                                 v.rise, v.set, nullptr);
      // The event was made with the rise and set as found, which may be 0 or lie outside the span;
      // the interval is the part inside it, and the age and duration below belong to that part.
      e->SetInterval(v.from, v.to);
      e->SetCulmination(v.culmination, v.culminationJd);
      e->SetObserver(&observer);
      e->passNumber = static_cast<short>(v.passNumber);
      e->age = v.ageDays;
      e->duration = v.minutes;
      e->clipped = v.partial;
      events.Add(e);
    }
    ListResultEvents(*columns, request.sortKey, events, context);
  };
  return job;
}

// Fills body and header only on success. The span may already have been changed when false is
// returned, so the caller must not use it then.
bool CGUIPanel::PreparePassesSearch(std::function<void(SearchContext&)>& body, SearchSpan& span, wxString& header) {
  COptions* o = g_options;
  if (!o) return false;
  // Settings in the order the user sees the checks; the first that does not read, or whose value its
  // range refuses, ends the click with its message.
  if (!ReadSetting(o->PassSatEl)) return false;
  if (!ReadSetting(o->PassSunEl)) return false;
  if (!ReadSetting(o->PassSatMag)) return false;
  if (!ReadSetting(o->PassDuration)) return false;
  o->PassIllum->FromControl();
  o->PassUseFilter->FromControl();
  if (!ReadSetting(o->PassDate)) return false;
  o->PassSatSrc->FromControl();
  if (!ReadSetting(o->PassAge)) return false;
  o->PassTimeWindow->FromControl();

  PassSearchRequest request;
  PassListingRequest& r = request.listing;
  r.window.Set(o->PassTimeWindow->IsEnabled(), o->PassTimeWindow->GetMinText(), o->PassTimeWindow->GetMaxText());
  // ShowLimitMessage returns false, so this both tells the user and refuses the click.
  if (!r.window.valid) return ShowLimitMessage("msgbox_timewindow");

  // The same span goes to the caller and into the request, so the page and the worker agree on the
  // limits.
  span = MakeSearchSpan(LocalDateTimeFieldsToJd(o->PassDate->dateTime),
                        DurationMinutes(o->PassDuration->value, o->PassDuration->unit));
  r.start = span.start;
  r.end = span.end;
  r.satElevation = o->PassSatEl->value;
  r.sunElevation = o->PassSunEl->value;
  r.satMagnitude = o->PassSatMag->value;
  r.sunlitOnly = o->PassIllum->value;
  // Filled by position: the two limits first, then the switch for the whole filter and one for
  // each limit. A change to the order of the fields in AgeFilter must be repeated here.
  r.age = {o->PassAge->minimum, o->PassAge->maximum, o->PassAge->enabled, o->PassAge->hasMin, o->PassAge->hasMax};
  request.useFilter = o->PassUseFilter->value;
  request.source = o->PassSatSrc->selection;
  request.columns = o->PassColumns->GetItems();
  // The observer is copied as plain numbers, so the body builds its own observer without reading
  // the options on the worker.
  request.observerLatitude = o->Latitude->value;
  request.observerLongitude = o->Longitude->value;
  request.observerHeight = o->Height->GetValue();
  request.observerTimeZone = o->Timezone->value;
  o->PassSort->FromControl();
  request.sortKey = o->PassSort->GetSelectedItem();

  PassSearchJob job = MakePassSearchJob(request);
  if (!job.body) return false;
  body = std::move(job.body);
  header = job.header;
  return true;
}
