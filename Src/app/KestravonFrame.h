#pragma once
// The main window: menus, the three-field status bar, the notebook with the calculations page and
// the views, and the clock that drives the shown view. Reached through g_mainFrame.
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/CalcPage.h"
#include "app/Clock.h"
#include "app/MenuTable.h"
#include "app/ViewPanel.h"
#include "views/ViewHost.h"

class wxMenu;
class wxMenuBar;
class wxNotebook;
class wxBookCtrlEvent;
class wxNavigationKeyEvent;
class COptionsDlg;
class CEventDlg;
class CDynamicDlg;
class CSearchEvent;
class CMessageLog;
class MainWindowKeys;
class MeasRecord;
class MeasSet;
class CToolBar;
class wxPanel;
struct FovPreset;
class CMapPanel;
class CFinderStore;

extern bool g_mainFrameShown;

class KestravonFrame : public wxFrame, public ClockHost, public CalcPageHost, public ViewHost {
 public:
  KestravonFrame(const wxString& title, const wxPoint& pos, const wxSize& size,
                 long style = wxDEFAULT_FRAME_STYLE);
  // Saves the start time and the views' state, then deletes the satellite database, the astronomy
  // engine and the options object (which write their files) in that order.
  ~KestravonFrame() override;

  // ---- Views and pages ----
  // The window builds its own sky and chart views unless told otherwise before it is made (the tests
  // of its own logic put recording views in their place).
  static void SetBuildsViews(bool on) { s_buildsViews = on; }
  // A view page joins the notebook and the view list. The view is told the time by the clock.
  void AddViewPage(wxWindow* page, ViewPanel* view, ShownPage kind, const wxString& caption, int image,
                   bool select);
  // The shown view; null while the calculations page is shown.
  ViewPanel* GetActiveViewPanel();
  // The views in the order sky, chart, map (those that exist).
  std::vector<ViewPanel*> GetViewPanels() const;
  ShownPage GetShownPage() const;
  wxNotebook* GetNotebook() const { return m_notebook; }
  CCalcPage* GetCalcPage() const { return m_calcPage; }
  void AddCalculationText(const wxString& text);
  void ClearCalculationList();
  void UpdateActiveView() override;
  void ResetActiveViewCaches();
  void SetFocus() override;
  // The pages keep their least sizes in a window smaller than they need (a window manager may make
  // it so for a moment whatever least size the window asks for; a small screen has no room for that
  // size): they are cut off at its edge, not squeezed. The tool column is cut off at the right edge
  // only: in a window shorter than the column, the tools it has no room for are in its overflow menu.
  bool Layout() override;
  // Turns to the chart's (sky's) page and centres that view on the satellite at the current time.
  void ShowSatelliteInChart(int satellite) override;
  void ShowSatelliteInSky(int satellite) override;
  // The map view; null when the window has none.
  CMapPanel* GetMapView() const { return m_mapView; }
  // After the satellites changed under the views (a new filter, or, with `reloaded`, a database
  // loaded anew) every view builds its satellites again, the track and the selection go and the shown
  // view is drawn. A reload renumbers the satellites: every view then forgets its selection and the
  // map's lists are filled again.
  void ResetViewsAfterSatellitesChanged(bool reloaded);
  // With track mode on, every view computes the selected satellite's next track again.
  void RecalcTracks();
  void ApplySkyFont();
  void ApplyChartFont();

  // ---- Commands ----
  void SetCommandCheck(int commandId, bool on) override;
  void EnableCommand(int commandId, bool on);
  void EnablePageCommands();
  // A command gets its handler; commands without one stay disabled.
  void SetCommandHandler(int commandId, std::function<void()> handler);
  // A check command's handler gets the command's new state: the clicked tool's, or the menu item's.
  void SetCheckCommandHandler(int commandId, std::function<void(bool on)> handler);
  bool HasCommandHandler(int commandId) const { return m_handlers.count(commandId) != 0; }
  int GetPageClass(int commandId) const;
  wxMenu* GetTopMenu(TopMenu menu) const { return m_menus[menu]; }
  wxMenu* GetFovMenu() const { return m_fovMenu; }
  // Rebuilds the preset items of the field-of-view submenu from the options' preset list.
  void BuildFovMenu();
  void UpdateCatalogCommands();
  void CheckRightPanelItem(bool on) override;
  // Check marks of the sky's mount and flips from their settings.
  void SyncMountCheck();
  void SyncFlipVerticalCheck();
  void SyncFlipHorizontalCheck();
  // The satellite-source check marks from the shown view's source.
  void UpdateSatSourceChecks() override;
  void ApplyCalcListStyle();
  // Page Up and Page Down that no control of this window took go to the shown view.
  void ForwardPageKey(wxKeyEvent& event);
  // A search is computing with the satellites, the propagator model and the observer: what changes
  // them waits meanwhile (core/SearchWait.h); closing the window stops it.
  bool IsSearchBusy() const;
  void RequestStopSearch();
  // While a search is busy: true, once a box has said the words of the key. Asked on the window
  // thread; asked on another, a toolkit assertion, and the box comes later on the window thread.
  bool SaysSearchWait(const char* wordsKey);

  // ---- Dialogs ----
  // The options dialog is built once and kept; each showing refills it from the settings.
  void ShowOptionsDialog();
  void ShowSatelliteDatabaseDialog() override;
  COptionsDlg* GetOptionsDialog();
  // The set-time dialog; OK sets the time (a running clock goes on in simulation from it).
  void ShowTimeDialog();
  // Applies what the set-time dialog's OK returns.
  void ApplyTimeFromDialog(double jd);
  // The modeless time slider, opened at the shown view's lower right corner; null while closed.
  void ShowTimeSlider();
  CDynamicDlg* GetTimeSlider() const { return m_timeSlider; }
  void OnTimeSliderClosed();
  // The event table, built on first use and kept with its countdown.
  CEventDlg* GetEventDialog();
  void ShowEventTable() override;
  void AddEventToTable(double time, int satellite, double viewEl, double viewAz) override;
  void ShowAboutDialog();
  // ---- Display switches of the commands and the options dialog ----
  // The check mark first, then the shown view; redraw draws the view again at once. The figures need
  // the bright-star catalogue: without it switching them on is refused with a box.
  void SetConstellations(bool on, bool redraw = false);
  void SetMilkyWay(bool on, bool redraw);
  void SetStarNames(bool on, bool redraw);
  void SetUmbra(bool on, bool redraw);
  void SetPenumbra(bool on, bool redraw);
  // Night vision: the program's windows in red on black, the calculations page and every view in
  // their night colours. Switching off gives back the colours of before the first switch.
  void SetNightVision(bool on);
  bool IsNightVision() const override { return m_nightVision; }
  // The shown view takes the preset's flips, its mount when the preset has the equatorial one, and
  // its field of view.
  void ApplyFovPreset(const FovPreset& preset);
  // "$fload <file>" and "$fclear" of the calculations page's find box.
  void RunHiddenCommand(const wxString& text) override;
  // The distance tool: while on, clicks in a view measure distances.
  void SetDistanceTool(bool on);
  // The tool column at the window's right edge.
  CToolBar* GetCommandToolBar() const { return m_toolBar; }
  // A tool showing the PNG picture with its own tooltip text, a check tool when asked; a picture that
  // does not load is told in a box and its tool left out.
  void AddToolWithTip(int commandId, const wxString& picture, const wxString& tip, bool check);
  void SetSliderTime(double jd) override;

  // ---- Clock ----
  double GetTime() const override { return m_clock.GetTime(); }
  void SetTime(double jd) override { m_clock.SetTime(jd); }
  void SetTimeAndRedraw(double jd) { m_clock.SetTimeAndRedraw(jd); }
  bool IsTimeRunning() const override { return m_clock.IsTimeRunning(); }
  bool IsRealTimeMode() const { return m_clock.IsRealTime(); }
  bool IsSimulationMode() const { return m_clock.IsSimulation(); }
  void StopTimeRun() override;
  void SetSimulationRun(bool on);
  void SetRealTimeRun(bool on);
  void StepTimeForward() override;
  void StepTimeBackward() override;
  void SetActualTime();
  // Start time (the saved one when asked for), the views' saved state and the pending real-time
  // start; once, after the window is shown.
  void ApplyStartState();
  bool IsStartRealTimePending() const { return m_startRealTimePending; }
  // Whether the clock's timer is running (it runs only while the clock runs with a view shown).
  bool IsClockTimerRunning() const { return m_clockTimer.IsRunning(); }
  int GetSelectedSatellite() const override { return m_selectedSat; }
  void SetSelectedSatellite(int index) override { m_selectedSat = index; }
  // Track mode: with a satellite selected, the shown view computes (on) or drops (off) its track.
  void SetTrackMode(bool on);
  bool IsTrackModeOn() const override { return m_trackMode; }
  // The views keep the selected satellite in their centre.
  void SetLockSatellite(bool on) override;
  bool IsSatelliteLocked() const override { return m_lockSatellite; }
  // The shown view keeps its centre fixed against the stars from the moment guiding comes on.
  void SetGuidingMode(bool on);
  bool IsGuidingMode() const override { return m_guidingMode; }
  // The satellites' name labels on or off, kept in the settings at once.
  void SetSatelliteLabels(bool on);
  // Shows a found event: the clock stops at its time, the observer becomes the event's, every view
  // selects its satellite, aims at its target and computes its pass; then the result page is shown.
  // An event seen from another site or zone waits for a running search, which computes for the
  // program's; one seen from the program's own goes at once.
  void GoToEvent(const CSearchEvent& event) override;
  // The copy of the event shown last; null before the first.
  const CSearchEvent* GetShownEvent() const { return m_shownEvent.get(); }
  // Shows an imported measurement: the observer moves to its station (unnamed), the clock to its
  // instant, and the shown view looks at the measured place when it is above the horizon. What
  // stops it (no station, a place below the horizon) goes to the message log. A station that moves
  // the observer waits for a running search, which computes for the program's observer.
  void GoToMeasurement(const MeasRecord& record) override;
  // The measurements the views draw; the window holds them for its whole life.
  MeasSet* GetMeasSet() const override { return m_measSet.get(); }
  // Messages that need no answer, in a window of their own; nothing waits for them.
  void LogMessage(const wxString& text);
  CMessageLog* GetMessageLog() const { return m_messageLog.get(); }

  // CalcPageHost
  void SetSearchStatus(const wxString& text) override { SetStatusText(text, 1); }
  int ShowPageMessage(const wxString& text, const wxString& caption, long style) override;
  bool IsShownForPage() const override { return g_mainFrameShown; }

  // ClockHost
  ClockView* GetActiveClockView() override { return GetActiveViewPanel(); }

  // ViewHost: what the sky and chart views ask of the window.
  CSatellitePanel* GetActiveSatellitePanel() override;
  bool IsMainWindowShown() const override { return g_mainFrameShown; }
  bool IsDistanceToolOn() const override { return m_distanceTool; }
  void SetFrameStatusText(const wxString& text, int field) override;
  wxString GetFrameStatusText(int field) const override;
  // The eyepieces and CCDs the views outline, loaded when the window is built.
  CFinderStore* GetFinderStore() const override { return m_finderStore.get(); }
  double GetTimeStepSeconds() override;

 private:
  struct ViewPage {
    wxWindow* page;
    ViewPanel* view;
    ShownPage kind;
  };

  void BuildMenus();
  void BuildToolBar();
  void AddMenuItem(wxMenu* menu, const MenuEntry& entry);
  wxMenu* BuildSubmenu(wxMenu* parent, const MenuEntry& entry);
  void SetInitialChecks();
  void BindCommands();
  // The box of SaysSearchWait.
  void ShowSearchWaitBox(const char* wordsKey);
  void UpdateClockTimer();
  void ShowTimeInStatusBar();
  void SaveStartTime();
  // The event's site and zone become the program's; false, changing nothing, when that waits for a
  // running search.
  bool TakeObserverOf(const CSearchEvent& event);
  const ViewPage* FindView(ShownPage kind) const;
  void ShowSatelliteIn(ShownPage kind, int satellite);
  // The check marks of the drawing switches follow the shown view's own states.
  void SyncViewStateChecks(const ViewPanel& view);

  void OnCommand(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnClockTimer(wxTimerEvent& event);
  void OnNavigationKey(wxNavigationKeyEvent& event);
  void ClockTick();

  wxMenuBar* m_menuBar = nullptr;
  wxMenu* m_menus[MENU_COUNT] = {};
  wxMenu* m_findStarMenu = nullptr;
  wxMenu* m_visMagMenu = nullptr;
  wxMenu* m_fovMenu = nullptr;
  wxNotebook* m_notebook = nullptr;
  CCalcPage* m_calcPage = nullptr;
  CMapPanel* m_mapView = nullptr;
  std::vector<ViewPage> m_views;
  std::unordered_map<int, int> m_pageClass;
  std::map<int, std::function<void()>> m_handlers;
  wxPanel* m_toolPanel = nullptr;
  CToolBar* m_toolBar = nullptr;
  bool m_commandChecked = false;  // the new state of the check command being handled

  CClock m_clock{*this};
  wxTimer m_clockTimer;
  bool m_built = false;
  bool m_startRealTimePending = false;
  bool m_startStateApplied = false;
  int m_selectedSat = -1;
  bool m_trackMode = false;
  bool m_lockSatellite = false;
  bool m_guidingMode = false;
  bool m_distanceTool = false;
  bool m_nightVision = false;
  // The colours of the elements night vision recolours as they were before its first switch, in the
  // order of its table; empty until then.
  std::vector<std::uint32_t> m_dayColours;
  std::unique_ptr<CSearchEvent> m_shownEvent;
  COptionsDlg* m_optionsDlg = nullptr;
  CEventDlg* m_eventDlg = nullptr;
  CDynamicDlg* m_timeSlider = nullptr;  // not owned: it destroys itself when closed
  // The status bar's first and last field widths (the middle field takes the rest): the first at most
  // kStatusFirstWidth, the time field at least kStatusTimeMinWidth.
  static constexpr int kStatusFirstWidth = 175, kStatusTimeMinWidth = 125;
  int m_statusFirstWidth = kStatusFirstWidth;
  int m_statusTimeWidth = kStatusTimeMinWidth;
  void FitStatusFields();
  std::unique_ptr<CFinderStore> m_finderStore;
  std::unique_ptr<MeasSet> m_measSet;
  std::unique_ptr<CMessageLog> m_messageLog;
  // The main window's keys in the windows shown beside it.
  std::unique_ptr<MainWindowKeys> m_keysBeside;
  static inline bool s_buildsViews = true;
};

extern KestravonFrame* g_mainFrame;
// False until the main window has been maximised and shown for the first time.
extern bool g_mainFrameShown;
