#pragma once
// The calculations page: the result list, the find box with Save and Clear, and a notebook of the
// five search pages, each with the setting controls of its search and a Begin button. A search runs
// on a worker thread of its own; everything it shows reaches this page through the toolkit's event
// queue, so the worker never touches a window.
#include <wx/panel.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "predictions/SearchSupport.h"
#include "settings/FirmLayout.h"

class CGUIList;
class CSearchEvent;
class CEventSearcher;
class SpecStarList;
struct SearchRequest;
class CVar;
class wxButton;
class wxNotebook;
class wxTextCtrl;
class wxCheckBox;
class wxListEvent;
class wxBookCtrlEvent;
class wxThread;

// What the page needs of the main window.
class CalcPageHost {
 public:
  virtual ~CalcPageHost() = default;
  virtual void StopTimeRun() = 0;
  // Field 1 of the main window's status bar (search progress and the found count).
  virtual void SetSearchStatus(const wxString& text) = 0;
  virtual int ShowPageMessage(const wxString& text, const wxString& caption, long style) = 0;
  virtual bool IsShownForPage() const { return true; }
  // A found event shown in the views; a "$" command of the find box.
  virtual void GoToEvent(const CSearchEvent&) {}
  virtual void RunHiddenCommand(const wxString&) {}
};

enum class SearchKind { Approaches, Cross, Passes, Transits, Flares };
constexpr int kSearchKindCount = 5;

enum CalcPageIds {
  ID_CALC_LIST = 6000,
  ID_BEGIN_APPROACHES = 6001,
  ID_BEGIN_CROSS = 6002,
  ID_BEGIN_PASSES = 6003,
  ID_BEGIN_TRANSITS = 6004,
  ID_BEGIN_FLARES = 6005,
  ID_CALC_SAVE = 6009,
  ID_CALC_CLEAR = 6010,
  ID_CALC_FIND = 6011,
  ID_CALC_NOTEBOOK = 6012,
  ID_TRANSIT_DISTANCE_BOX = 6013,
};

// One line a search hands to the page: its text, colour and its own copy of the event.
// The colour travels as a plain value: the toolkit's colour objects share reference counts that are
// not safe across threads.
struct ResultLine {
  wxString text;
  bool hasColour = false;
  unsigned long rgb = 0;  // wxColour::GetRGB layout
  std::shared_ptr<const CSearchEvent> event;
};

// A search the worker runs with the page's searcher, in place of the kind's own single search.
using EventSearchCall = std::function<void(CEventSearcher&, SearchEventList&)>;
class SearchEventList;

// The stops of one search, made by its Begin click and shared with its worker. The search goes
// through stages: it finds, then details what it found (passes only), then sorts and lists it. A
// stop ends the stage the search is in, and the search goes on with what that stage made: a Stop
// while finding lists what was found. A stop in a stage already asked to stop (a second click before
// the search has moved on) ends the later stages as well; closing the window ends every stage.
// Nothing clears a stop.
class SearchStops : public std::enable_shared_from_this<SearchStops> {
 public:
  enum Stage { kFinding, kDetails, kListing, kStageCount };
  // The flag the stage polls; it lives as long as the pointer.
  std::shared_ptr<std::atomic<bool>> Flag(Stage stage) { return {shared_from_this(), &m_flags[stage]}; }
  std::atomic<bool>& operator[](Stage stage) { return m_flags[stage]; }
  // The worker moves on to the stage.
  void Enter(Stage stage);
  // A click on Stop.
  void Request();
  void RequestAll();
  // True once any stage was asked to stop: what the search found may then be short of the whole.
  bool AnyRequested() const;

 private:
  std::mutex m_mutex;
  Stage m_stage = kFinding;
  std::atomic<bool> m_flags[kStageCount] = {};
};

// The worker's side of a running search: posts to the page's GUI thread.
class SearchChannel;
class SearchContext {
 public:
  SearchContext(std::shared_ptr<SearchChannel> channel, SearchKind kind,
                std::shared_ptr<SearchStops> stops = std::make_shared<SearchStops>())
      : m_channel(std::move(channel)), m_kind(kind), m_stops(std::move(stops)) {}
  // Lines reach the page in batches of this many: the queue carries few events, and lines still
  // appear while the results phase runs.
  static constexpr size_t kLinesPerBatch = 200;
  void AddText(const wxString& text);
  // The lines reach the page in one queued call (MakeResultLines cuts them into batches).
  void AddLines(std::vector<ResultLine> lines);
  void SetStatus(const wxString& text);
  // The search moves on to the stage; the first stage of the results phase shows "prepare" (the
  // Begin button still stops the search).
  void EnterStage(SearchStops::Stage stage);
  // The flag the stage polls.
  std::atomic<bool>& StopOf(SearchStops::Stage stage) const { return (*m_stops)[stage]; }
  // The share of the results phase done (0 to 1), shown with "prepare" as a whole percentage each
  // time that grows; the share shown so far.
  void ShowResultsProgress(double share);
  double GetResultsProgress() const { return m_resultsShare; }
  // The number of events listed, for the found message when the worker gives the page back (with
  // the rule and empty lines) after the search has let go of the satellites.
  void Finish(int foundCount) { m_found = foundCount; }
  int GetFoundCount() const { return m_found; }
  SearchKind GetKind() const { return m_kind; }

 private:
  std::shared_ptr<SearchChannel> m_channel;
  SearchKind m_kind;
  std::shared_ptr<SearchStops> m_stops;
  bool m_inResults = false;
  double m_resultsShare = 0;
  int m_shownPercent = 0;
  int m_found = -1;
};

class CGUIPanel : public wxPanel {
 public:
  CGUIPanel(wxWindow* parent, CalcPageHost* host);
  ~CGUIPanel() override;

  void SetFocus() override;
  // Never squeezes the list's buttons and the search pages below their minimum (the page is laid out
  // before the window has its size).
  bool Layout() override { return LayOutFirmly(*this) || wxPanel::Layout(); }

  void AddText(const wxString& text);
  void AddLine(const wxString& text, const wxColour& colour, std::shared_ptr<const CSearchEvent> event);
  void ClearList();
  void ApplyListStyle();
  void SetNightVision(bool on);
  void SaveSettings();
  void EnableTopControls() { EnableTop(true); }
  void DisableTopControls() { EnableTop(false); }

  // A search computes (the satellite database's or the event searcher's busy flag); from the Begin
  // click that starts it until its worker has let go of the satellites.
  bool IsSearchRunning() const;
  // Asks a running search to stop, in whatever phase it is (also before its worker has begun): the
  // stage it is in ends, and it lists what it made so far (SearchStops).
  void RequestStopSearch();
  // A driver holds the page (from the Begin click that started it until the page is given back).
  bool IsBusy() const { return m_busy.load(); }

  CalcPageHost* GetHost() const { return m_host; }
  CGUIList* GetList() const { return m_list; }
  wxButton* GetBeginButton(SearchKind kind) const { return m_begin[static_cast<int>(kind)]; }
  wxNotebook* GetSearchNotebook() const { return m_notebook; }
  wxTextCtrl* GetFindBox() const { return m_find; }

  // The header: each column's caption padded with "_" to its width, then "|".
  static wxString BuildHeaderLine(const wxArrayString& captions, const std::vector<int>& widths);

  // Begin click on the GUI thread (the handlers of the five buttons).
  void OnBegin(SearchKind kind);

 private:
  friend class SearchChannel;
  friend class SearchContext;
  struct PageInfo;
  static const PageInfo& Info(SearchKind kind);

  void BuildLayout();
  void BuildPassesPage();
  void BuildTransitsPage();
  void BuildApproachesPage();
  void BuildFlaresPage();
  void BuildCrossPage();
  wxWindow* SearchPage(SearchKind kind) const;
  void AddBeginButton(SearchKind kind, wxSizer* grid);

  void EnableTop(bool on);
  // Takes the page for a driver: top controls off, Begin reads "string_stop", header lines written.
  void TakePage(SearchKind kind, const SearchSpan& span, const wxString& header);
  // Gives the page back when the worker is done (GUI thread). A found count of 0 or more is shown
  // with the kind's found message, which says so when the search was stopped before its end.
  void GiveBackPage(SearchKind kind, int foundCount, int headerLength, bool stopped = false);
  bool StartWorker(SearchKind kind, std::function<void(SearchContext&)> body, int headerLength);
  // Waits for the worker of the last search to end, when there is one, and lets it go.
  void JoinWorker();
  // Both refuse the Begin click with one box and return false: the translated key of a value out of
  // bounds, or the setting's own words when its field does not read.
  bool ShowLimitMessage(const char* key);
  bool ReadSetting(CVar* var);

  // The passes driver's settings, read and checked on the GUI thread; false ends the Begin click.
  bool PreparePassesSearch(std::function<void(SearchContext&)>& body, SearchSpan& span, wxString& header);
  bool PrepareFlaresSearch(std::function<void(SearchContext&)>& body, SearchSpan& span, wxString& header);
  bool PrepareTransitsSearch(std::function<void(SearchContext&)>& body, SearchSpan& span, wxString& header);
  bool PrepareStarSearch(bool crossings, std::function<void(SearchContext&)>& body, SearchSpan& span,
                         wxString& header);
  // The event search's body on the worker for the request; the searcher is the page's current one.
  std::function<void(SearchContext&)> MakeEventSearchBody(SearchKind kind, const SearchRequest& request,
                                                          const wxArrayString& columnKeys, const wxString& sortKey,
                                                          std::shared_ptr<const SpecStarList> stars,
                                                          wxString& header,
                                                          EventSearchCall search = nullptr);

  void OnFindEnter(wxCommandEvent& event);
  void OnFindText(wxCommandEvent& event);
  void OnClear(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnBeginButton(wxCommandEvent& event);
  void OnLineActivated(wxListEvent& event);
  void OnLineRightClick(wxListEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnTransitDistanceCheck(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);

  CalcPageHost* m_host;
  wxNotebook* m_notebook = nullptr;
  wxPanel* m_pages[kSearchKindCount] = {};
  wxButton* m_begin[kSearchKindCount] = {};
  CGUIList* m_list = nullptr;
  wxTextCtrl* m_find = nullptr;
  wxCheckBox* m_transitDistanceBox = nullptr;
  std::atomic<bool> m_busy{false};
  int m_firstLine = 0;
  // The event searcher of the running (or last) flare, transit or star search; shared with its worker.
  std::shared_ptr<CEventSearcher> m_searcher;
  // The stops of the running (or last) search, made by its Begin click: every stage of the search and
  // every thread of its teams polls them, and only a new Begin replaces them.
  std::shared_ptr<SearchStops> m_stops = std::make_shared<SearchStops>();
  std::shared_ptr<SearchChannel> m_channel;
  // The worker of the running (or last) search, until it is joined.
  std::unique_ptr<wxThread> m_worker;
};

// Routes the worker's requests to the page's GUI thread; after the page is gone they are dropped.
class SearchChannel {
 public:
  explicit SearchChannel(CGUIPanel* page) : m_page(page) {}
  void Post(std::function<void(CGUIPanel&)> fn);
  void Detach();

 private:
  std::mutex m_mutex;
  CGUIPanel* m_page;
};
