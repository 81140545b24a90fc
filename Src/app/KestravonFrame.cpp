#include "app/KestravonFrame.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include "app/AboutDlg.h"
#include "app/AppMessages.h"
#include "app/AppSettings.h"
#include "app/CatalogueCommands.h"
#include "app/CommandIds.h"
#include "app/FrameCommands.h"
#include "app/ToolBar.h"
#include "analysis/EphemerisDlg.h"
#include "app/EventDlg.h"
#include "app/OptionsDlg.h"
#include "app/TimeDlg.h"
#include "app/TimeSliderDlg.h"
#include "app/KestravonApp.h"
#include "app/MainWindowKeys.h"
#include "app/MessageLog.h"
#include "astro/AstroEngine.h"
#include "core/FileUtils.h"
#include "platform/gui/Picture.h"
#include "predictions/SearchEvent.h"
#include "satellites/SatDatabase.h"
#include "core/JulianDate.h"
#include "core/SafeFormat.h"
#include "core/SearchWait.h"
#include "core/TextUtils.h"
#include "observations/Measurement.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/FirmLayout.h"
#include "settings/NotebookKeys.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "mapview/MapPanel.h"
#include "views/ChartView.h"
#include "views/FinderStore.h"
#include "views/SkyView.h"
#include "settings/ControlSize.h"

KestravonFrame* g_mainFrame = nullptr;
bool g_mainFrameShown = false;

namespace {
constexpr const char* kProgramTitle = "Kestravon 2.4.1";
constexpr const char* kNotebookImages[] = {"Bitmaps/list.bmp", "Bitmaps/sky.bmp", "Bitmaps/chart.bmp",
                                           "Bitmaps/earth_t.bmp"};
// The clock's timer: often enough for a smooth sky, seldom enough to leave the processor idle.
constexpr int kMinClockPeriodMs = 20;
constexpr int kMaxClockPeriodMs = 250;

wxString Tr(const char* key) { return g_options ? g_options->Translate(key) : wxString(key); }

// "Common"/"InitDate": the start time kept between runs, local time DD/MM/YYYY hh:mm:ss.fff.
CStringVar MakeInitDateVar() { return CStringVar("InitDate", "Common", "", false, "%g"); }
}  // namespace

KestravonFrame::KestravonFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, title, pos, size, style), m_clockTimer(this) {
  g_mainFrame = this;
  SetViewHost(this);
  SetSearchWaitCheck([this](const char* wordsKey) { return SaysSearchWait(wordsKey); });
  SetTitle(kProgramTitle);
  Freeze();

  BuildMenus();

  auto* images = new wxImageList(16, 16, true);
  {
    wxLogNull quiet;  // a missing picture is skipped without a box
    for (const char* name : kNotebookImages) {
      wxBitmap bitmap;
      if (LoadPicture(ResolvePath(name), wxBITMAP_TYPE_BMP, bitmap)) images->Add(bitmap);
    }
  }

  CreateStatusBar(3);
  // The time field is as wide as a date and time in the font of this system, and as wide again as the
  // resize grip, which the bar draws over the last field's end whenever the window is not maximised.
  wxStatusBar* bar = GetStatusBar();
  const int grip = std::max(bar->GetSize().y, bar->GetCharHeight() + 8);
  int timeWidth = bar->GetTextExtent("00.00.0000 00:00:00").GetWidth() + 24 + grip;
  m_statusTimeWidth = std::max(timeWidth, kStatusTimeMinWidth);
  const int widths[3] = {m_statusFirstWidth, -1, m_statusTimeWidth};
  SetStatusWidths(3, widths);

  m_notebook = new wxNotebook(this, ID_NOTEBOOK);
  m_notebook->AssignImageList(images);
  int initPage = appsettings::InitPage();
  m_calcPage = new CCalcPage(m_notebook, this);
  m_notebook->AddPage(m_calcPage, Tr("list_caption"), initPage == 1, 0);
  if (s_buildsViews) {
    auto* sky = new C3DPanel(m_notebook);
    AddViewPage(sky, sky, ShownPage::Sky, Tr("sky_caption"), 1, initPage == 2);
    auto* chart = new C2DPanel(m_notebook);
    AddViewPage(chart, chart, ShownPage::Chart, Tr("chart_caption"), 2, initPage == 3);
    m_mapView = new CMapPanel(m_notebook);
    AddViewPage(m_mapView, m_mapView, ShownPage::Map, Tr("map_caption"), 3, initPage == 4);
  }
  BuildToolBar();

  SetInitialChecks();
  BindCommands();
  UpdateCatalogCommands();
  EnablePageCommands();
  m_startRealTimePending = appsettings::RunOnStart();

  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(m_notebook, 1, wxEXPAND);
  sizer->Add(m_toolPanel, 0, wxEXPAND);
  SetSizer(sizer);
  // Un-maximised, the window can be made no smaller than its pages need nor so short that the tool
  // column leaves tools to its overflow menu, as far as the screen has room.
  KeepRoomForContents(*this, wxSize(0, m_toolBar->GetBestSize().y));

  m_built = true;
  m_finderStore = std::make_unique<CFinderStore>();
  m_measSet = std::make_unique<MeasSet>();
  Thaw();
  m_notebook->Bind(wxEVT_NAVIGATION_KEY, &KestravonFrame::OnNavigationKey, this);
  Bind(wxEVT_CLOSE_WINDOW, &KestravonFrame::OnClose, this);
  Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &KestravonFrame::OnPageChanged, this, ID_NOTEBOOK);
  Bind(wxEVT_IDLE, &KestravonFrame::OnIdle, this);
  Bind(wxEVT_TIMER, &KestravonFrame::OnClockTimer, this, m_clockTimer.GetId());
  m_keysBeside = std::make_unique<MainWindowKeys>(this);
}

KestravonFrame::~KestravonFrame() {
  m_keysBeside.reset();
  m_clockTimer.Stop();
  if (appsettings::FovPosition())
    for (const ViewPage& v : m_views) v.view->SaveViewSettings();
  SaveStartTime();
  // The program's windows get their colours back before anything else goes.
  SetNightVision(false);
  // Pages go before the settings they save on their way out are written.
  m_notebook->DeleteAllPages();
  m_calcPage = nullptr;
  m_mapView = nullptr;
  m_views.clear();
  appsettings::SaveSatelliteSources();
  if (IsTimeRunning()) StopTimeRun();
  if (m_timeSlider) {
    delete m_timeSlider;
    m_timeSlider = nullptr;
  }
  // The event table's countdown ends with it.
  delete m_eventDlg;
  m_eventDlg = nullptr;
  // The options dialog's controls are forgotten by the settings before the options object goes.
  delete m_optionsDlg;
  m_optionsDlg = nullptr;
  m_finderStore.reset();
  m_measSet.reset();
  m_messageLog.reset();
  // Dialogs that edit settings are destroyed before the options object they write into. Then the core
  // objects in the reverse order of their creation: the satellite list and every open ini file are
  // written by their destructors.
  DeleteCoreObjects();
  SetSearchWaitCheck(nullptr);
  if (GetViewHost() == this) SetViewHost(nullptr);
  g_mainFrame = nullptr;
}

bool KestravonFrame::Layout() {
  if (!LayOutFirmly(*this)) return wxFrame::Layout();
  // The tool column ends at the window's lower edge, never below it: a tool past the edge could not
  // be reached, one the column has no room for is in its overflow menu.
  if (m_toolPanel && m_toolBar) {
    const wxRect column = m_toolPanel->GetRect();
    const int height = std::max(GetClientSize().y, m_toolBar->GetMinSize().y);
    if (column.height > height) m_toolPanel->SetSize(column.x, column.y, column.width, height);
  }
  return true;
}

// ---- Menus ----

void KestravonFrame::BuildMenus() {
  m_menuBar = new wxMenuBar;
  for (int i = 0; i < MENU_COUNT; ++i) m_menus[i] = new wxMenu;
  for (const MenuEntry& entry : MainMenuEntries()) {
    wxMenu* menu = m_menus[entry.menu];
    switch (entry.kind) {
      case MenuKind::Separator:
        menu->AppendSeparator();
        break;
      case MenuKind::Submenu:
        BuildSubmenu(menu, entry);
        break;
      default:
        AddMenuItem(menu, entry);
    }
  }
  for (int i = 0; i < MENU_COUNT; ++i) m_menuBar->Append(m_menus[i], Tr(kTopMenuKeys[i]));
  SetMenuBar(m_menuBar);
}

void KestravonFrame::AddMenuItem(wxMenu* menu, const MenuEntry& entry) {
  wxString text = wxString::FromUTF8(MenuItemText(Tr(entry.captionKey).utf8_string(), entry.accelerator));
  wxItemKind kind = entry.kind == MenuKind::Check ? wxITEM_CHECK
                    : entry.kind == MenuKind::Radio ? wxITEM_RADIO
                                                    : wxITEM_NORMAL;
  menu->Append(entry.id, text, wxEmptyString, kind);
  m_pageClass[entry.id] = entry.pageClass;
}

wxMenu* KestravonFrame::BuildSubmenu(wxMenu* parent, const MenuEntry& entry) {
  auto* sub = new wxMenu;
  for (const MenuEntry& item : SubmenuEntries(entry.submenu)) {
    if (item.kind == MenuKind::Separator)
      sub->AppendSeparator();
    else
      AddMenuItem(sub, item);
  }
  parent->Append(entry.id, Tr(entry.captionKey), sub);
  m_pageClass[entry.id] = entry.pageClass;
  if (entry.submenu == SubmenuKind::FindStar) m_findStarMenu = sub;
  if (entry.submenu == SubmenuKind::VisMag) m_visMagMenu = sub;
  if (entry.submenu == SubmenuKind::Fov) {
    m_fovMenu = sub;
    BuildFovMenu();
  }
  return sub;
}

void KestravonFrame::BuildFovMenu() {
  if (!m_fovMenu) return;
  // The first two and the last two items stay; presets and their separator go.
  while (m_fovMenu->GetMenuItemCount() > 4) m_fovMenu->Destroy(m_fovMenu->FindItemByPosition(2));
  FovPresetList* presets = g_options ? g_options->GetFovPresets() : nullptr;
  int count = presets ? presets->Count() : 0;
  // Only the first presets have commands. Further ones in the file are kept and listed, greyed, with
  // a line that says why: a preset the user wrote there is never silently missing.
  for (int i = 0; i < count; ++i) {
    const FovPreset* p = presets->Item(i);
    wxString caption = wxString::FromUTF8(FovPresetCaption(p->fov, p->equatorialMount, p->verticalFlip,
                                                           p->horizontalFlip));
    const bool offered = i < kFovPresetCommands;
    m_fovMenu->Insert(m_fovMenu->GetMenuItemCount() - 2, offered ? ID_PRESET_FIRST + i : wxID_ANY, caption)
        ->Enable(offered);
  }
  if (count > kFovPresetCommands)
    m_fovMenu->Insert(m_fovMenu->GetMenuItemCount() - 2, wxID_ANY, Tr("mainfrm_menu_presets_beyond"))->Enable(false);
  if (count > 0) m_fovMenu->InsertSeparator(m_fovMenu->GetMenuItemCount() - 2);
}

void KestravonFrame::SetInitialChecks() {
  // The drawing switches follow the view shown at start; with the calculations page shown they are off.
  if (const ViewPanel* view = GetActiveViewPanel())
    SyncViewStateChecks(*view);
  else
    for (int id : {ID_HOR_GRID, ID_EQ_GRID, ID_CONSTELLATIONS, ID_MILKYWAY, ID_UMBRA, ID_PENUMBRA})
      SetCommandCheck(id, false);
  SyncMountCheck();
  SyncFlipHorizontalCheck();
  SyncFlipVerticalCheck();
  SetCommandCheck(ID_SAT_LABELS, appsettings::DrawSatNames());
  SetCommandCheck(ID_DAYLIGHT, appsettings::SkyDaylight());
  CheckRightPanelItem(true);
  int earth = appsettings::SatsSrcEarth(), sky = appsettings::SatsSrcSky();
  SetCommandCheck(ID_MAP_SRC_ALL, earth == 1);
  SetCommandCheck(ID_MAP_SRC_SELECTED, earth == 2);
  SetCommandCheck(ID_SKY_SRC_ALL, sky == 1);
  SetCommandCheck(ID_SKY_SRC_SELECTED, sky == 2);
}

void KestravonFrame::BindCommands() {
  Bind(wxEVT_MENU, &KestravonFrame::OnCommand, this, ID_QUIT, ID_OPTIONS);
  SetCommandHandler(ID_QUIT, [this] { Close(true); });
  SetCommandHandler(ID_FULLSCREEN, [this] { ShowFullScreen(!IsFullScreen(), wxFULLSCREEN_ALL); });
  SetCommandHandler(ID_TIME_NOW, [this] { SetActualTime(); });
  SetCommandHandler(ID_TIME_FORWARD, [this] { StepTimeForward(); });
  SetCommandHandler(ID_TIME_BACK, [this] { StepTimeBackward(); });
  // A check command passes its new state: a set check mark means on.
  SetCheckCommandHandler(ID_SIMULATION, [this](bool on) { SetSimulationRun(on); });
  SetCheckCommandHandler(ID_REALTIME, [this](bool on) { SetRealTimeRun(on); });
  SetCommandHandler(ID_OPTIONS, [this] { ShowOptionsDialog(); });
  SetCommandHandler(ID_TIME_SET, [this] { ShowTimeDialog(); });
  SetCommandHandler(ID_EVENT_TABLE, [this] { ShowEventTable(); });
  SetCommandHandler(ID_ABOUT, [this] { ShowAboutDialog(); });
  SetCommandHandler(ID_RIGHT_PANEL, [this] {
    if (m_mapView && GetShownPage() == ShownPage::Map) m_mapView->ShowListPanel(m_menuBar->IsChecked(ID_RIGHT_PANEL));
  });
  SetCommandHandler(ID_SAT_EPHEMERIS, [this] {
    CEphemerisDlg dlg(this, -1, GetTime());
    PlaceCentred(&dlg);
    dlg.ShowModal();
  });
  InstallCatalogueCommands(*this);
  InstallFrameCommands(*this);
}

void KestravonFrame::SetCommandHandler(int commandId, std::function<void()> handler) {
  m_handlers[commandId] = std::move(handler);
  if (m_built) EnablePageCommands();
}

void KestravonFrame::SetCheckCommandHandler(int commandId, std::function<void(bool on)> handler) {
  SetCommandHandler(commandId, [this, handler = std::move(handler)] { handler(m_commandChecked); });
}

bool KestravonFrame::SaysSearchWait(const char* wordsKey) {
  if (!IsSearchBusy()) return false;
  // Over the window the user acts in (a measurement list beside this one, say), which has the
  // keyboard back when the box goes.
  wxWindow* focus = wxWindow::FindFocus();
  wxWindow* over = focus ? wxGetTopLevelParent(focus) : nullptr;
  ShowAppMessageBox(Tr(wordsKey), wxString(), wxOK | wxICON_INFORMATION, over ? over : this);
  return true;
}

bool KestravonFrame::IsSearchBusy() const {
  // The page is held by a search driver also before and after the search itself (while it lists what
  // was found, reading the satellites).
  return (m_calcPage && (m_calcPage->IsSearchRunning() || m_calcPage->IsBusy())) ||
         (g_satDatabase && g_satDatabase->IsBusy());
}

void KestravonFrame::RequestStopSearch() {
  if (m_calcPage) m_calcPage->RequestStopSearch();
  if (g_satDatabase) g_satDatabase->RequestCancel();
}

void KestravonFrame::OnCommand(wxCommandEvent& event) {
  auto it = m_handlers.find(event.GetId());
  if (it == m_handlers.end()) return;
  // A clicked tool has toggled itself and says so in the event; a menu item has toggled its mark.
  wxMenuItem* item = m_menuBar ? m_menuBar->FindItem(event.GetId()) : nullptr;
  if (m_toolBar && event.GetEventObject() == m_toolBar)
    m_commandChecked = event.IsChecked();
  else if (item && item->IsCheckable())
    m_commandChecked = item->IsChecked();
  else
    m_commandChecked = event.IsChecked();
  auto handler = it->second;  // the handler may replace itself
  handler();
}

int KestravonFrame::GetPageClass(int commandId) const {
  auto it = m_pageClass.find(commandId);
  return it == m_pageClass.end() ? 0 : it->second;
}

void KestravonFrame::SetCommandCheck(int commandId, bool on) {
  if (m_toolBar) {
    const wxToolBarToolBase* tool = m_toolBar->FindById(commandId);
    if (tool && tool->CanBeToggled() && tool->IsToggled() != on) m_toolBar->ToggleTool(commandId, on);
  }
  if (!m_menuBar) return;
  wxMenuItem* item = m_menuBar->FindItem(commandId);
  if (item && item->IsCheckable() && item->IsChecked() != on) item->Check(on);
}

void KestravonFrame::EnableCommand(int commandId, bool on) {
  if (m_toolBar && m_toolBar->FindById(commandId)) m_toolBar->EnableTool(commandId, on);
  if (!m_menuBar) return;
  if (wxMenuItem* item = m_menuBar->FindItem(commandId)) item->Enable(on);
}

void KestravonFrame::EnablePageCommands() {
  if (!m_menuBar) return;
  ShownPage page = GetShownPage();
  for (int i = 0; i < MENU_COUNT; ++i) {
    for (wxMenuItem* item : m_menus[i]->GetMenuItems()) {
      if (item->IsSeparator()) continue;
      int id = item->GetId();
      int pageClass = m_pageClass.emplace(id, 0).first->second;
      // Commands whose handlers arrive with later parts of the program stay disabled until then; a
      // submenu is enabled as a whole when any of its items can act.
      bool canAct = HasCommandHandler(id);
      if (wxMenu* sub = item->GetSubMenu())
        for (wxMenuItem* subItem : sub->GetMenuItems()) canAct = canAct || HasCommandHandler(subItem->GetId());
      EnableCommand(id, canAct && IsPageClassEnabled(pageClass, page));
    }
  }
  // The clock tool has no menu item: it offers setting the time of the sky and the chart.
  EnableCommand(ID_CLOCK_TOOL, HasCommandHandler(ID_CLOCK_TOOL) && page != ShownPage::Calculations &&
                                   page != ShownPage::Map);
}

void KestravonFrame::UpdateCatalogCommands() {
  using appsettings::Catalogue;
  using appsettings::CatalogueOn;
  EnableCommand(ID_FIND_STAR_BSC, CatalogueOn(Catalogue::BSC, true) && HasCommandHandler(ID_FIND_STAR_BSC));
  EnableCommand(ID_FIND_STAR_SKY2000,
                CatalogueOn(Catalogue::Sky2000, false) && HasCommandHandler(ID_FIND_STAR_SKY2000));
  EnableCommand(ID_FIND_STAR_TYCHO2, CatalogueOn(Catalogue::Tycho2, true) && HasCommandHandler(ID_FIND_STAR_TYCHO2));
}

void KestravonFrame::UpdateSatSourceChecks() {
  ViewPanel* view = GetActiveViewPanel();
  if (!view) return;
  int source = view->GetSatSource();
  SetCommandCheck(ID_MAP_SRC_ALL, source == 1);
  SetCommandCheck(ID_MAP_SRC_SELECTED, source == 2);
  SetCommandCheck(ID_MAP_SRC_THIRD, source == 3);
}

void KestravonFrame::SyncViewStateChecks(const ViewPanel& view) {
  SetCommandCheck(ID_EQ_GRID, view.IsEqGrid());
  SetCommandCheck(ID_HOR_GRID, view.IsHorGrid());
  SetCommandCheck(ID_CONSTELLATIONS, view.IsConstellations());
  SetCommandCheck(ID_MILKYWAY, view.IsMilkyWay());
  SetCommandCheck(ID_UMBRA, view.IsUmbra());
  SetCommandCheck(ID_PENUMBRA, view.IsPenumbra());
  SetCommandCheck(ID_STAR_NAMES, view.IsStarNames());
}

void KestravonFrame::CheckRightPanelItem(bool on) { SetCommandCheck(ID_RIGHT_PANEL, on); }
void KestravonFrame::SyncMountCheck() { SetCommandCheck(ID_EQ_MOUNT, appsettings::SkyMountType() == 1); }
void KestravonFrame::SyncFlipVerticalCheck() { SetCommandCheck(ID_FLIP_VERTICAL, appsettings::SkyFlipVertical()); }
void KestravonFrame::SyncFlipHorizontalCheck() {
  SetCommandCheck(ID_FLIP_HORIZONTAL, appsettings::SkyFlipHorizontal());
}

void KestravonFrame::ApplyCalcListStyle() {
  if (m_calcPage) m_calcPage->ApplyListStyle();
}

// ---- Pages ----

void KestravonFrame::AddViewPage(wxWindow* page, ViewPanel* view, ShownPage kind, const wxString& caption,
                                 int image, bool select) {
  m_views.push_back({page, view, kind});
  m_notebook->AddPage(page, caption, select, image);
}

ShownPage KestravonFrame::GetShownPage() const {
  wxWindow* shown = m_notebook ? m_notebook->GetCurrentPage() : nullptr;
  for (const ViewPage& v : m_views)
    if (v.page == shown) return v.kind;
  return ShownPage::Calculations;
}

const KestravonFrame::ViewPage* KestravonFrame::FindView(ShownPage kind) const {
  for (const ViewPage& v : m_views)
    if (v.kind == kind) return &v;
  return nullptr;
}

void KestravonFrame::ShowSatelliteIn(ShownPage kind, int satellite) {
  const ViewPage* v = FindView(kind);
  if (!v) return;
  int index = m_notebook->FindPage(v->page);
  if (index != wxNOT_FOUND) m_notebook->SetSelection(index);
  v->view->CenterOnSatellite(satellite, GetTime(), true);
}

void KestravonFrame::ShowSatelliteInChart(int satellite) { ShowSatelliteIn(ShownPage::Chart, satellite); }
void KestravonFrame::ShowSatelliteInSky(int satellite) { ShowSatelliteIn(ShownPage::Sky, satellite); }

void KestravonFrame::ResetViewsAfterSatellitesChanged(bool reloaded) {
  for (const ViewPage& v : m_views) v.view->ResetSatellites();
  // The track goes while the selection still names its satellite, so the shown view drops it too.
  SetTrackMode(false);
  m_selectedSat = -1;
  ViewPanel* map = m_mapView;
  if (reloaded)
    for (const ViewPage& v : m_views)
      if (v.view != map && v.view->GetSelectedSatellite() != -1) v.view->SelectSatellite(-1);
  if (GetStatusBar()) SetStatusText(wxString(), 1);
  if (m_mapView) {
    m_mapView->SelectSatelliteAndRedraw(-1);
    if (reloaded) m_mapView->UpdateSatelliteLists(true);
  }
  UpdateActiveView();
}

void KestravonFrame::ShowSatelliteDatabaseDialog() { ::ShowSatelliteDatabaseDialog(*this); }

void KestravonFrame::RecalcTracks() {
  if (!m_trackMode) return;
  for (const ViewPage& v : m_views) v.view->CalcTrack(nullptr);
}

void KestravonFrame::ApplySkyFont() {
  if (const ViewPage* v = FindView(ShownPage::Sky)) v->view->ApplyFont();
}

void KestravonFrame::ApplyChartFont() {
  if (const ViewPage* v = FindView(ShownPage::Chart)) v->view->ApplyFont();
}

CSatellitePanel* KestravonFrame::GetActiveSatellitePanel() {
  return dynamic_cast<CSatellitePanel*>(GetActiveViewPanel());
}

void KestravonFrame::SetFrameStatusText(const wxString& text, int field) {
  if (!GetStatusBar() || field < 0 || field >= GetStatusBar()->GetFieldsCount()) return;
  SetStatusText(text, field);
  FitStatusFields();
}

void KestravonFrame::FitStatusFields() {
  // The first field (a position under the mouse) gives up the room its text does not use, down to
  // its borders, so the selected satellite's line in the middle field is shown whole where it can be.
  constexpr int kPadding = 16;
  wxStatusBar* bar = GetStatusBar();
  if (!bar || bar->GetFieldsCount() != 3) return;
  auto needs = [bar](int field) {
    const wxString text = bar->GetStatusText(field);
    return text.empty() ? 0 : bar->GetTextExtent(text).x + kPadding;
  };
  const int width = bar->GetClientSize().x;
  const int room = width - m_statusTimeWidth - needs(1);
  int first = std::max(std::min(kStatusFirstWidth, room), std::min(kStatusFirstWidth, needs(0)));
  // No field is narrower than the bar's borders round its text (the middle one too, where the bar has
  // room for that): the bar repaints the inside of a field at each new text, and a narrower field's
  // inside has a negative width.
  const int least = 2 * bar->GetBorderX();
  if (const int rest = width - m_statusTimeWidth - least; rest >= least) first = std::min(first, rest);
  first = std::max(first, least);
  if (first == m_statusFirstWidth) return;
  m_statusFirstWidth = first;
  const int widths[3] = {first, -1, m_statusTimeWidth};
  SetStatusWidths(3, widths);
}

wxString KestravonFrame::GetFrameStatusText(int field) const {
  wxStatusBar* bar = GetStatusBar();
  return bar && field >= 0 && field < bar->GetFieldsCount() ? bar->GetStatusText(field) : wxString();
}

std::vector<ViewPanel*> KestravonFrame::GetViewPanels() const {
  std::vector<ViewPanel*> views;
  for (const ViewPage& v : m_views) views.push_back(v.view);
  return views;
}

ViewPanel* KestravonFrame::GetActiveViewPanel() {
  wxWindow* shown = m_notebook ? m_notebook->GetCurrentPage() : nullptr;
  for (const ViewPage& v : m_views)
    if (v.page == shown) return v.view;
  return nullptr;
}

int KestravonFrame::ShowPageMessage(const wxString& text, const wxString& caption, long style) {
  return ShowAppMessageBox(text, caption, style, this);
}

void KestravonFrame::AddCalculationText(const wxString& text) {
  if (m_calcPage) m_calcPage->AddText(text);
}

void KestravonFrame::ClearCalculationList() {
  if (m_calcPage) m_calcPage->ClearList();
}

void KestravonFrame::UpdateActiveView() {
  if (ClockView* view = GetActiveViewPanel()) view->OnTimeChanged(GetTime());
}

void KestravonFrame::ResetActiveViewCaches() {
  if (ClockView* view = GetActiveViewPanel()) view->ResetCaches();
}

void KestravonFrame::SetFocus() {
  wxWindow* shown = m_notebook ? m_notebook->GetCurrentPage() : nullptr;
  for (const ViewPage& v : m_views)
    if (v.page == shown) v.page->SetFocus();
}

// A hidden view does not follow the clock, the selection, the track or the label setting: the page
// change brings it up to date before it is seen.
void KestravonFrame::OnPageChanged(wxBookCtrlEvent& event) {
  if (!m_built) return;
  EnablePageCommands();
  // The place under the pointer, or a distance measured with it, was read on the page left: the new
  // page writes its own when the pointer moves over it.
  SetFrameStatusText(wxString(), 0);
  ViewPanel* view = GetActiveViewPanel();
  if (!view) {
    UpdateClockTimer();
    return;
  }
  view->OnRealTimeRun(m_clock.IsRealTime());
  view->OnSimulationRun(m_clock.IsSimulation());
  if (m_startRealTimePending) {
    m_startRealTimePending = false;
    SetRealTimeRun(true);
  }
  if (!appsettings::DrawSatNames() && view->HasSatelliteLabels()) view->ClearSatelliteLabels();
  if (view->GetSelectedSatellite() != m_selectedSat) view->SelectSatellite(m_selectedSat);
  view->ResetSatellites();
  view->ResetCaches();
  view->OnTimeChanged(GetTime());
  if (!m_trackMode) {
    if (view->IsTrackComputed()) view->ClearTrack();
  } else if (!view->IsTrackComputed() ||
             (m_selectedSat != -1 && view->GetSelectedSatellite() != m_selectedSat)) {
    view->CalcTrack(nullptr);
  }
  if (GetShownPage() == ShownPage::Map) {
    view->UpdateSatelliteLists(false);
    SetStatusText("", 1);
  }
  // Guiding holds the centre of the view it was switched on in.
  SetGuidingMode(false);
  SyncViewStateChecks(*view);
  // The view takes the keyboard, unless an arrow on the tabs changed the page: the next one goes on.
  if (!PageChangedOnTheTabs(m_notebook)) SetFocus();
  UpdateClockTimer();
}

void KestravonFrame::ForwardPageKey(wxKeyEvent& event) {
  int code = event.GetKeyCode();
  wxWindow* shown = m_notebook ? m_notebook->GetCurrentPage() : nullptr;
  bool isView = GetActiveViewPanel() != nullptr;
  // Only the keys of this window's own controls: a window beside it runs the view's keys its own way
  // (MainWindowKeys), and a modal dialog keeps its keys while the main window waits for it.
  auto* from = dynamic_cast<wxWindow*>(event.GetEventObject());
  const bool ours = from && wxGetTopLevelParent(from) == this;
  // A key the view leaves alone comes back here through the application object: pass it on once.
  static bool forwarding = false;
  if (isView && ours && !forwarding && (code == WXK_PAGEUP || code == WXK_PAGEDOWN)) {
    forwarding = true;
    shown->GetEventHandler()->ProcessEvent(event);
    forwarding = false;
    return;
  }
  event.Skip();
}

void KestravonFrame::OnNavigationKey(wxNavigationKeyEvent& event) {
  // The notebook never changes pages by keyboard navigation; the keys step the view's time instead.
  if (!event.IsFromTab()) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = event.GetDirection() ? WXK_PAGEDOWN : WXK_PAGEUP;
    key.SetEventObject(m_notebook);
    ForwardPageKey(key);
  }
  event.StopPropagation();
}

// ---- Closing ----

void KestravonFrame::OnClose(wxCloseEvent& event) {
  if (appsettings::ExitConfirm()) {
    int answer = ShowAppMessageBox(Tr("msgbox_exit_msg"), Tr("msgbox_exit_title"), wxYES_NO | wxICON_QUESTION, this);
    if (answer != wxYES) {
      if (event.CanVeto()) event.Veto();
      return;
    }
  }
  // A search in any phase is stopped, and the window goes at once: the satellite database waits,
  // as it is deleted with the window, for the search's worker to let go of it, which it does within
  // the one piece of work each of its threads has in hand.
  if (IsSearchBusy()) RequestStopSearch();
  event.Skip();  // the toolkit destroys the window
}

void KestravonFrame::SaveStartTime() {
  if (!g_options || !appsettings::SaveTime() || !IsValidJd(GetTime())) return;
  CStringVar initDate = MakeInitDateVar();
  initDate.SetValue(FormatDateTimeFieldsText(JdToLocalDateTimeFields(GetTime())));
  initDate.Save(g_options);
}

// ---- Clock ----

double KestravonFrame::GetTimeStepSeconds() { return appsettings::TimeStepSeconds(); }

void KestravonFrame::StopTimeRun() {
  m_clock.StopTimeRun();
  UpdateClockTimer();
}

void KestravonFrame::SetSimulationRun(bool on) {
  m_clock.SetSimulationRun(on);
  UpdateClockTimer();
}

void KestravonFrame::SetRealTimeRun(bool on) {
  m_clock.SetRealTimeRun(on);
  UpdateClockTimer();
}

void KestravonFrame::StepTimeForward() {
  m_clock.StepTimeForward();
  UpdateClockTimer();
}

void KestravonFrame::StepTimeBackward() {
  m_clock.StepTimeBackward();
  UpdateClockTimer();
}

void KestravonFrame::SetActualTime() {
  m_clock.SetActualTime();
  UpdateClockTimer();
}

void KestravonFrame::ApplyStartState() {
  if (m_startStateApplied) return;
  m_startStateApplied = true;
  double t = GetCurrentJd();
  if (appsettings::SaveTime() && g_options) {
    CStringVar initDate = MakeInitDateVar();
    DateTimeFields fields;
    if (initDate.Load(g_options) && ParseDateTimeText(initDate.GetValue(), fields)) {
      double saved = LocalDateTimeFieldsToJd(fields);
      if (IsValidJd(saved)) t = saved;
    }
  }
  // Stored before any view draws, so that the first drawing already sees the start time.
  SetTime(t);
  for (const ViewPage& v : m_views) {
    // Daylight is applied again from the view's own stored state.
    v.view->SetDaylight(v.view->IsDaylight());
    v.view->ResetView(false);
    v.view->LoadViewSettings();
  }
  if (ClockView* view = GetActiveViewPanel()) {
    view->ResetCaches();
    view->OnTimeChanged(t);
    if (m_startRealTimePending) {
      m_startRealTimePending = false;
      SetRealTimeRun(true);
    }
  }
  ShowTimeInStatusBar();
}

void KestravonFrame::SetTrackMode(bool on) {
  m_trackMode = on;
  SetCommandCheck(ID_TRACK, on);
  if (m_selectedSat == -1) return;
  ViewPanel* view = GetActiveViewPanel();
  if (!view) return;
  if (on) {
    view->CalcTrack(nullptr);
  } else {
    view->ClearTrack();
    view->TouchScene(true);
  }
}

void KestravonFrame::SetLockSatellite(bool on) {
  m_lockSatellite = on;
  SetCommandCheck(ID_LOCK_SAT, on);
}

void KestravonFrame::SetGuidingMode(bool on) {
  m_guidingMode = on;
  SetCommandCheck(ID_GUIDING, on);
  if (!on) return;
  if (ViewPanel* view = GetActiveViewPanel()) view->UpdateCenterRaDec();
}

void KestravonFrame::SetSatelliteLabels(bool on) {
  appsettings::SetDrawSatNames(on);
  SetCommandCheck(ID_SAT_LABELS, on);
  if (!on)
    for (const ViewPage& v : m_views) v.view->ClearSatelliteLabels();
  if (ViewPanel* view = GetActiveViewPanel()) view->UpdateSatelliteMarkers();
}

void KestravonFrame::GoToEvent(const CSearchEvent& event) {
  if (m_views.empty()) return;
  // Seen from another site, the event takes the program there, which waits for a running search;
  // seen from the site in force, it is shown at once.
  if (!TakeObserverOf(event)) return;
  m_startRealTimePending = false;
  if (IsTimeRunning()) StopTimeRun();
  m_shownEvent = std::make_unique<CSearchEvent>(event);
  const CSearchEvent& e = *m_shownEvent;

  // A pass without a time of its own is shown at the start of its listed interval.
  double t = e.eventJd;
  if (t == -1) t = e.shownFrom != -1 ? e.shownFrom : e.rise;

  SetTime(t);
  SetSliderTime(t);
  ShowTimeInStatusBar();

  // With no satellite selected, switching the track off touches no view.
  m_selectedSat = -1;
  SetTrackMode(false);
  m_selectedSat = e.satellite;

  for (const ViewPage& v : m_views) {
    ViewPanel* view = v.view;
    view->ClearTrack();
    if (e.HasSingleStar())
      view->SetTargetStar(*e.GetStar());
    else if (e.HasPlanet())
      view->SetTargetBodyById(e.body);
    else if (e.GetStar() && e.GetSecondStar())
      view->SetTargetStars(*e.GetStar(), *e.GetSecondStar());
    else
      view->ClearTarget();
    if (v.kind == ShownPage::Sky)
      view->CenterOnSatellite(e.satellite, t, false);
    else
      view->ResetView(true);
    view->SelectSatellite(e.satellite);
    view->CalcTrack(m_shownEvent.get());
    // A button release that follows the activation is not taken for a click in the view.
    view->SetLeftDragDistance(10);
  }
  SetTrackMode(true);

  // The result page counts the views from 1 (the calculations page is 0 and never chosen here).
  int page = appsettings::ResultPage();
  if (page >= 1 && page <= 3 && static_cast<size_t>(page) < m_notebook->GetPageCount())
    m_notebook->SetSelection(page);
}

void KestravonFrame::GoToMeasurement(const MeasRecord& record) {
  if (!record.stationFound) {
    // A station the file holds at a place no observer can have is there, and skipped: that is what
    // the user must fix, not a missing line.
    const std::string skipped = record.GetStation().problem;
    if (record.stationNumber == -1)
      LogMessage(Tr("MeasDlg_st_error2"));
    else if (!skipped.empty())
      LogMessage(wxString::Format("Station %d in STATIONS.IN is skipped: ", record.stationNumber) +
                 StdToWxString(skipped));
    else
      LogMessage(FormatChecked(Tr("MeasDlg_st_error1"), "Can't find station %d in", record.stationNumber) +
                 " STATIONS.IN");
    return;
  }
  const double t = record.jd;
  const MeasStation station = record.GetStation();
  // The station becomes the program's site: that waits for a running search.
  if (g_options && (!g_options->MoveObserver(station.latitude, station.longitude, station.altitude,
                                             searchwait::kViews) ||
                    !g_options->SetObserverName(wxEmptyString, searchwait::kViews)))
    return;
  SetTime(t);
  // The time is the measurement's from here on, whether or not the view can turn to the place.
  SetSliderTime(t);
  if (!g_astroEngine) return;

  // The engine keeps its own copy of the observer: it takes the station before the place is turned
  // to the horizon.
  if (g_options) g_astroEngine->SetSettings(MakeAstroSettings(*g_options));
  double alt = 0, az = 0;  // degrees
  g_astroEngine->RaDecToAltAz(t, record.raOfDate, record.decOfDate, alt, az);
  if (alt < 0) {
    LogMessage("Point is under horizon");
    return;
  }
  g_astroEngine->ResetStarCaches();
  g_astroEngine->UpdateObserverGeocentric();
  if (ViewPanel* view = GetActiveViewPanel()) {
    view->LookAtAndUpdate(alt, az);
    view->ResetCaches();
    view->OnTimeChanged(t);
  }
}

void KestravonFrame::LogMessage(const wxString& text) {
  if (!m_messageLog) m_messageLog = std::make_unique<CMessageLog>(this, Tr("LogWindow_title"));
  m_messageLog->Add(text);
}

bool KestravonFrame::TakeObserverOf(const CSearchEvent& e) {
  // An event without an observer copy leaves the observer as it is rather than moving it to 0, 0.
  if (!g_options || !e.GetObserver()) return true;
  if (!g_options->MoveObserver(e.GetObserverLatitude(), e.GetObserverLongitude(), e.GetObserverHeight(),
                               searchwait::kViews) ||
      !g_options->SetTimezone(e.GetObserverTimeZone(), searchwait::kViews))
    return false;
  if (CCustom1Var* zone = g_options->Timezone) {
    // A named site has its own zone; the computer's zone no longer applies.
    if (!e.GetObserverName().empty()) zone->SetFlag(false);
    zone->Save(g_options);
  }
  if (g_astroEngine) {
    g_astroEngine->SetSettings(MakeAstroSettings(*g_options));
    g_astroEngine->ResetStarCaches();
    g_astroEngine->UpdateObserverGeocentric();
  }
  return true;
}

void KestravonFrame::ShowTimeInStatusBar() {
  if (GetStatusBar() && IsValidJd(GetTime())) SetStatusText(FormatLocalDateTime(GetTime()), 2);
}

void KestravonFrame::UpdateClockTimer() {
  ClockView* view = IsTimeRunning() ? GetActiveViewPanel() : nullptr;
  if (!view) {
    if (m_clockTimer.IsRunning()) m_clockTimer.Stop();
    return;
  }
  int period = view->GetRefreshInterval();
  if (period < kMinClockPeriodMs) period = kMinClockPeriodMs;
  if (period > kMaxClockPeriodMs) period = kMaxClockPeriodMs;
  if (!m_clockTimer.IsRunning() || m_clockTimer.GetInterval() != period) m_clockTimer.Start(period);
}

void KestravonFrame::ClockTick() {
  m_clock.Tick();
  UpdateClockTimer();
}

void KestravonFrame::OnIdle(wxIdleEvent& event) {
  ClockTick();
  event.Skip();
}

// Idle events come only after other events: while the clock runs, the timer makes sure one comes
// every period, so the shown view follows the clock when nobody touches the program.
void KestravonFrame::OnClockTimer(wxTimerEvent&) { wxWakeUpIdle(); }

// ---- Dialogs ----

COptionsDlg* KestravonFrame::GetOptionsDialog() {
  if (!m_optionsDlg) m_optionsDlg = new COptionsDlg(this, 0);
  return m_optionsDlg;
}

void KestravonFrame::ShowOptionsDialog() {
  // The observer, the propagators and the catalogues it edits are a running search's inputs: it waits
  // for the search before it opens, so that nothing edited in it is refused at its OK.
  if (WaitsForRunningSearch("msgbox_options_wait")) return;
  GetOptionsDialog()->ShowModalFilled();
}

void KestravonFrame::ShowTimeDialog() {
  CTimeDlg dialog(this, wxID_ANY, Tr("SetTimeDlg_title"));
  DateTimeFields f = JdToLocalDateTimeFields(GetTime());
  dialog.SetFields(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
  dialog.SetJulianDate(GetTime());
  dialog.CreateLayout();
  PlaceCentred(&dialog);
  if (dialog.ShowModal() == wxID_OK) ApplyTimeFromDialog(dialog.GetJulianDate());
}

void KestravonFrame::ApplyTimeFromDialog(double jd) {
  if (!IsValidJd(jd)) return;
  bool running = IsTimeRunning();
  if (running) StopTimeRun();
  SetTime(jd);
  SetSliderTime(jd);
  if (running) {
    SetSimulationRun(true);
  } else if (ClockView* view = GetActiveViewPanel()) {
    view->ResetCaches();
    view->OnTimeChanged(jd);
  }
  ShowTimeInStatusBar();
}

void KestravonFrame::ShowTimeSlider() {
  ViewPanel* view = GetActiveViewPanel();
  if (!view || m_timeSlider) return;
  const double t = GetTime();
  m_timeSlider = new CDynamicDlg(this, this, wxEmptyString);
  m_timeSlider->SetTime(t);
  // At the lower right corner of the shown view, above the status bar.
  wxWindow* page = m_notebook->GetCurrentPage();
  wxRect area = page->GetScreenRect();
  wxSize client = m_timeSlider->GetClientSize();
  int statusHeight = GetStatusBar() ? GetStatusBar()->GetSize().GetHeight() : 0;
  MoveOnScreen(m_timeSlider,
               wxPoint(area.GetRight() - client.GetWidth(), area.GetBottom() - client.GetHeight() - statusHeight));
  // The keyboard stays in the view: a window manager gives a window shown the usual way the keyboard,
  // and the next Ctrl-D would then reach the slider, not the menu that hides it.
  m_timeSlider->ShowWithoutActivating();
  SetCommandCheck(ID_TIME_SLIDER, true);
  view->ResetSatellites();
  view->OnTimeChanged(t);
  SetFocus();
}

void KestravonFrame::OnTimeSliderClosed() {
  m_timeSlider = nullptr;
  SetCommandCheck(ID_TIME_SLIDER, false);
}

void KestravonFrame::SetSliderTime(double jd) {
  if (m_timeSlider) m_timeSlider->SetTime(jd);
}

CEventDlg* KestravonFrame::GetEventDialog() {
  if (!m_eventDlg) m_eventDlg = new CEventDlg(this);
  return m_eventDlg;
}

void KestravonFrame::ShowEventTable() {
  CEventDlg* dialog = GetEventDialog();
  dialog->RefillList();
  PlaceCentred(dialog);
  dialog->ShowModal();
}

void KestravonFrame::AddEventToTable(double time, int satellite, double viewEl, double viewAz) {
  GetEventDialog()->AddEvent(time, satellite, viewEl, viewAz);
}

void KestravonFrame::ShowAboutDialog() {
  CAboutDlg dialog(this, wxID_ANY, Tr("mainfrm_menu_about"));
  PlaceCentred(&dialog);
  dialog.ShowModal();
}
