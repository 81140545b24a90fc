#include "app/FrameCommands.h"

#include <wx/bitmap.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "app/AppMessages.h"
#include "app/AppSettings.h"
#include "app/CommandIds.h"
#include "app/FindSatDlg.h"
#include "app/KestravonFrame.h"
#include "app/TimeSliderDlg.h"
#include "app/ToolBar.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "platform/gui/Picture.h"
#include "platform/gui/SystemColours.h"
#include "observations/MeasDlg.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/MirrorAnalysisProgressDlg.h"
#include "satellites/gui/SatFilterDlg.h"
#include "settings/Boxes.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "views/FindStarDlg.h"
#include "views/FinderDlg.h"
#include "views/FovCenterDlg.h"
#include "views/SatellitePanel.h"
#include "settings/ControlSize.h"

namespace {

FramePopupHook g_popupHook;

wxString Tr(const char* key) { return g_options ? g_options->Translate(key) : wxString(key); }

void PopupAtPointer(KestravonFrame& frame, wxMenu& menu) {
  const wxPoint at = frame.ScreenToClient(wxGetMousePosition());
  if (g_popupHook)
    g_popupHook(menu, at);
  else
    PopupMenuThenSend(frame, menu, at);
}

// After a new mount or flip the view looks at its centre again and places its satellites anew.
void Reorient(KestravonFrame& frame, CSatellitePanel& view) {
  view.LookAt(view.GetCenterAltitude(), view.GetCenterAzimuth(), false);
  view.ResetSatellites();
  view.OnTimeChanged(frame.GetTime());
}

FovPresetList* Presets() { return g_options ? g_options->GetFovPresets() : nullptr; }
int PresetCount() { return Presets() ? Presets()->Count() : 0; }
// The presets in the menu are those of the session; a file that could not be written is said.
void SavePresets(wxWindow* parent) {
  wxString error;
  if (g_options && !g_options->SaveFovPresets(&error)) ShowAppSaveFailure(error, parent);
}

// What the satellite filter's OK asks of the window once the satellites have their new flags.
void AfterSatFilterApplied() {
  if (g_mainFrame) g_mainFrame->ResetViewsAfterSatellitesChanged(false);
}

// The elements night vision recolours, with their night colours (red, green, blue).
struct NightColour {
  int element;
  int red, green, blue;
};
const NightColour kNightTable[] = {
    {kvcolours::k3dDarkShadow, 0, 0, 0},        {kvcolours::kButtonFace, 110, 0, 0},
    {kvcolours::kButtonHighlight, 110, 0, 0},   {kvcolours::k3dLight, 192, 48, 48},
    {kvcolours::kButtonShadow, 0, 0, 0},        {kvcolours::kActiveBorder, 0, 0, 0},
    {kvcolours::kActiveCaption, 0, 0, 0},       {kvcolours::kAppWorkspace, 110, 0, 0},
    {kvcolours::kInactiveBorder, 0, 0, 0},      {kvcolours::kInactiveCaption, 0, 0, 0},
    {kvcolours::kTooltipBackground, 0, 0, 0},   {kvcolours::kMenu, 0, 0, 0},
    {kvcolours::kScrollBar, 110, 0, 0},         {kvcolours::kWindow, 0, 0, 0},
    {kvcolours::kWindowFrame, 110, 0, 0},       {kvcolours::kMenuText, 192, 48, 48},
    {kvcolours::kInactiveCaptionText, 110, 0, 0}, {kvcolours::kCaptionText, 110, 0, 0},
    {kvcolours::kHighlightText, 192, 48, 48},   {kvcolours::kWindowText, 192, 48, 48},
    {kvcolours::kTooltipText, 192, 48, 48},     {kvcolours::kHotTrack, 110, 0, 0},
    {kvcolours::kMenuBar, 110, 0, 0},
};

}  // namespace

void SetFramePopupHook(FramePopupHook hook) { g_popupHook = std::move(hook); }

// ---- Display switches ----

void KestravonFrame::SetConstellations(bool on, bool redraw) {
  if (on && !appsettings::CatalogueOn(appsettings::Catalogue::BSC, true)) {
    ShowAppMessageBox(Tr("msgbox_appr_nobsc"), wxString(), wxOK | wxICON_WARNING, this);
    SetCommandCheck(ID_CONSTELLATIONS, false);
    return;
  }
  SetCommandCheck(ID_CONSTELLATIONS, on);
  CSatellitePanel* view = GetActiveSatellitePanel();
  if (!view) return;
  view->SetConstellations(on);
  if (!redraw) return;
  view->ResetCaches();
  view->OnTimeChanged(GetTime());
}

namespace {
// The switches other than the figures differ only in their command and the view's setter.
void SetViewSwitch(KestravonFrame& frame, int command, void (CSatellitePanel::*set)(bool), bool on, bool redraw) {
  frame.SetCommandCheck(command, on);
  CSatellitePanel* view = frame.GetActiveSatellitePanel();
  if (!view) return;
  (view->*set)(on);
  if (redraw) view->OnTimeChanged(frame.GetTime());
}
}  // namespace

void KestravonFrame::SetMilkyWay(bool on, bool redraw) {
  SetViewSwitch(*this, ID_MILKYWAY, &CSatellitePanel::SetMilkyWay, on, redraw);
}
void KestravonFrame::SetStarNames(bool on, bool redraw) {
  SetViewSwitch(*this, ID_STAR_NAMES, &CSatellitePanel::SetStarNames, on, redraw);
}
void KestravonFrame::SetUmbra(bool on, bool redraw) { SetViewSwitch(*this, ID_UMBRA, &CSatellitePanel::SetUmbra, on, redraw); }
void KestravonFrame::SetPenumbra(bool on, bool redraw) {
  SetViewSwitch(*this, ID_PENUMBRA, &CSatellitePanel::SetPenumbra, on, redraw);
}

void KestravonFrame::SetDistanceTool(bool on) {
  m_distanceTool = on;
  SetCommandCheck(ID_DISTANCE, on);
  if (on) return;
  // Every view's measurement goes, also one on a page not shown, and its reading with it.
  bool shown = false;
  for (const ViewPage& v : m_views) {
    auto* view = dynamic_cast<CSatellitePanel*>(v.view);
    if (!view || !view->IsDistanceShown()) continue;
    shown = true;
    view->HideDistance();
    if (view == GetActiveSatellitePanel()) view->TouchScene(true);
  }
  if (shown) SetFrameStatusText(wxString(), 0);
}

// ---- Night vision ----

void KestravonFrame::SetNightVision(bool on) {
  if (on == m_nightVision) return;
  std::vector<int> elements;
  std::vector<std::uint32_t> night;
  for (const NightColour& c : kNightTable) {
    elements.push_back(c.element);
    night.push_back(kvcolours::PackRgb(c.red, c.green, c.blue));
  }
  // Switching off gives back the colours of before the first switch.
  if (m_dayColours.empty())
    for (int element : elements) m_dayColours.push_back(kvcolours::GetSysColour(element));
  kvcolours::SetSysColours(static_cast<int>(elements.size()), elements.data(),
                           on ? night.data() : m_dayColours.data());
  if (m_calcPage) m_calcPage->SetNightVision(on);
  for (const ViewPage& v : m_views)
    if (auto* view = dynamic_cast<CSatellitePanel*>(v.view)) view->SetNightMode(on);
  m_nightVision = on;
}

// ---- Field-of-view presets ----

void KestravonFrame::ApplyFovPreset(const FovPreset& preset) {
  CSatellitePanel* view = GetActiveSatellitePanel();
  if (!view) return;
  view->SetFlipVertical(preset.verticalFlip);
  view->SetFlipHorizontal(preset.horizontalFlip);
  // A preset made with the horizontal mount leaves the mount as it is.
  if (preset.equatorialMount) view->SetMountType(1);
  // The field at the centre it is seen at, in degrees (the chart's zoom is no field).
  view->LookAt(view->GetCenterAltitude(), view->GetCenterAzimuth(), false);
  view->SetFov(preset.fov, false);
  view->ResetSatellites();
  view->OnTimeChanged(GetTime());
}

// ---- Hidden commands ----

void KestravonFrame::RunHiddenCommand(const wxString& text) {
  auto showChart = [this] {
    if (m_notebook && m_notebook->GetPageCount() > 2) m_notebook->SetSelection(2);
    if (const ViewPage* chart = FindView(ShownPage::Chart)) chart->view->TouchScene(true);
  };
  if (text.StartsWith("$fload")) {
    const wxArrayString items = Tokenize(text, " ");
    if (items.size() < 2) return;
    wxArrayString errors;
    if (g_satDatabase) {
      WxMirrorAnalysisProgress progress(this);
      g_satDatabase->RunMirrorAnalysis(items[1], errors, &progress);
    }
    showChart();
    if (errors.empty()) return;
    wxString all;
    for (const wxString& e : errors) all += e + "\n";
    ShowAppMessageBox(all, "Calculation status:", wxOK, this);
  } else if (text.StartsWith("$fclear")) {
    if (g_satDatabase) g_satDatabase->ClearMirrorFits();
    showChart();
  }
}

// ---- Tools ----

namespace {
bool LoadToolPicture(const wxString& path, wxBitmap& picture, std::string& reason) {
  return LoadPicture(ResolvePath(path), wxBITMAP_TYPE_PNG, picture, &reason);
}
}  // namespace

void KestravonFrame::AddToolWithTip(int commandId, const wxString& picture, const wxString& tip, bool check) {
  wxBitmap bitmap;
  std::string reason;
  if (!LoadToolPicture(picture, bitmap, reason)) {
    const wxString text = "Cannot find file " + picture + ": " + wxString::FromUTF8(reason);
    // Normal and check tools tell it in differently made boxes.
    if (check)
      ShowAppMessageBox(text, wxMessageBoxCaptionStr, wxOK | wxCENTRE, this);
    else
      ShowAppMessageBox(text, wxString(), wxOK | wxICON_ERROR, this);
    return;
  }
  m_toolBar->AddTool(commandId, wxString(), bitmap, wxNullBitmap, check ? wxITEM_CHECK : wxITEM_NORMAL, wxString(),
                     wxString(), new CTooltipStorage(tip));
}

namespace {

// The tool column's panel. Its tools take no keyboard, and a panel none of whose children take it
// takes it itself: an unseen stop on every page's Tab round, from which the arrows jump to whatever
// lies near. The column is worked with the pointer; its commands have menu items and keys.
class ToolColumnPanel : public wxPanel {
 public:
  explicit ToolColumnPanel(wxWindow* parent)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 10), wxTAB_TRAVERSAL | wxNO_BORDER) {
    m_container.DisableSelfFocus();
  }
};

}  // namespace

void KestravonFrame::BuildToolBar() {
  m_toolPanel = new ToolColumnPanel(this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_toolPanel->SetSizer(sizer);
  m_toolBar = new CToolBar(m_toolPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxTB_VERTICAL | wxTB_FLAT | wxTB_NODIVIDER);
  for (const ToolEntry& t : ToolBarEntries()) AddToolWithTip(t.id, t.picture, Tr(t.tooltipKey), t.check);
  m_toolBar->Realize();
  // The column takes the panel's height: given less than its tools need, it keeps the rest in its
  // overflow menu. The panel asks for no more than that least column, so that the pages beside it are
  // never laid out taller than the window to make room for tools it could not show anyway; the
  // window's least size counts every tool (KeepRoomForContents).
  sizer->Add(m_toolBar, 1, 0);
  wxSize least = m_toolPanel->GetMinSize();
  least.IncTo(m_toolBar->GetMinSize());
  m_toolPanel->SetMinSize(least);
  // The tools have no help texts: hovering one must not empty the status bar's pointer field.
  SetStatusBarPane(-1);
}

// ---- The commands ----

void InstallFrameCommands(KestravonFrame& frame) {
  KestravonFrame* f = &frame;
  auto view = [f] { return f->GetActiveSatellitePanel(); };

  f->SetCommandHandler(ID_NIGHTVISION, [f] { f->SetNightVision(!f->IsNightVision()); });
  f->SetCommandHandler(ID_CLOCK_TOOL, [f] {
    wxMenu menu;
    menu.Append(ID_TIME_SET, Tr("mainfrm_menu_time_set"));
    menu.Append(ID_TIME_NOW, Tr("mainfrm_menu_time_actualtime"));
    PopupAtPointer(*f, menu);
  });
  f->SetCommandHandler(ID_TIME_SLIDER, [f] {
    if (CDynamicDlg* slider = f->GetTimeSlider())
      slider->Close(false);
    else
      f->ShowTimeSlider();
    // The tool toggled itself; it shows whether the slider is open.
    f->SetCommandCheck(ID_TIME_SLIDER, f->GetTimeSlider() != nullptr);
  });
  f->SetCommandHandler(ID_ADD_EVENT, [f, view] {
    if (CSatellitePanel* v = view()) f->AddEventToTable(f->GetTime(), -1, v->GetCenterAltitude(), v->GetCenterAzimuth());
  });

  // Views.
  f->SetCommandHandler(ID_ZOOM_IN, [view] {
    if (CSatellitePanel* v = view()) v->ZoomIn();
  });
  f->SetCommandHandler(ID_ZOOM_OUT, [view] {
    if (CSatellitePanel* v = view()) v->ZoomOut();
  });
  f->SetCommandHandler(ID_INITIAL_VIEW, [view] {
    if (CSatellitePanel* v = view()) {
      v->ResetView(true);
      v->UpdateViewObjects();
    }
  });
  f->SetCheckCommandHandler(ID_EQ_MOUNT, [f, view](bool on) {
    f->SetCommandCheck(ID_EQ_MOUNT, on);
    if (CSatellitePanel* v = view()) {
      // Off is the horizontal mount (2), not "no mount".
      v->SetMountType(on ? 1 : 2);
      Reorient(*f, *v);
    }
  });
  const struct {
    int id;
    void (CSatellitePanel::*set)(bool);
  } flips[] = {{ID_FLIP_VERTICAL, &CSatellitePanel::SetFlipVertical},
               {ID_FLIP_HORIZONTAL, &CSatellitePanel::SetFlipHorizontal}};
  for (const auto& flip : flips) {
    f->SetCheckCommandHandler(flip.id, [f, view, id = flip.id, set = flip.set](bool on) {
      f->SetCommandCheck(id, on);
      if (CSatellitePanel* v = view()) {
        (v->*set)(on);
        Reorient(*f, *v);
      }
    });
  }
  const struct {
    int id;
    void (CSatellitePanel::*set)(bool);
  } grids[] = {{ID_EQ_GRID, &CSatellitePanel::SetEqGrid}, {ID_HOR_GRID, &CSatellitePanel::SetHorGrid}};
  for (const auto& grid : grids) {
    f->SetCheckCommandHandler(grid.id, [f, view, id = grid.id, set = grid.set](bool on) {
      f->SetCommandCheck(id, on);
      if (CSatellitePanel* v = view()) {
        (v->*set)(on);
        v->TouchScene(true);
      }
    });
  }
  f->SetCheckCommandHandler(ID_DAYLIGHT, [f](bool on) {
    for (ViewPanel* v : f->GetViewPanels()) v->SetDaylight(on);
    f->SetCommandCheck(ID_DAYLIGHT, on);
  });
  f->SetCheckCommandHandler(ID_CONSTELLATIONS, [f](bool on) { f->SetConstellations(on, true); });
  f->SetCheckCommandHandler(ID_MILKYWAY, [f](bool on) { f->SetMilkyWay(on, true); });
  f->SetCheckCommandHandler(ID_UMBRA, [f](bool on) { f->SetUmbra(on, true); });
  f->SetCheckCommandHandler(ID_PENUMBRA, [f](bool on) { f->SetPenumbra(on, true); });
  f->SetCheckCommandHandler(ID_STAR_NAMES, [f](bool on) { f->SetStarNames(on, true); });
  for (int id : {ID_VISMAG_INC, ID_VISMAG_DEC}) {
    // Magnitudes: fainter stars come in with the larger limit.
    const double delta = id == ID_VISMAG_INC ? 0.1 : -0.1;
    f->SetCommandHandler(id, [f, view, delta] {
      if (CSatellitePanel* v = view()) {
        v->AdjustLimitingMagnitude(delta);
        v->ResetCaches();
        v->OnTimeChanged(f->GetTime());
      }
    });
  }
  const struct {
    int id, source;
  } sources[] = {{ID_SKY_SRC_ALL, 1},     {ID_SKY_SRC_SELECTED, 2}, {ID_SKY_SRC_THIRD, 3},
                 {ID_MAP_SRC_ALL, 1},     {ID_MAP_SRC_SELECTED, 2}, {ID_MAP_SRC_THIRD, 3}};
  for (const auto& s : sources) {
    f->SetCommandHandler(s.id, [view, source = s.source] {
      if (CSatellitePanel* v = view()) v->SetSatSource(source);
    });
  }

  // Satellite tools. Lock and guiding exclude each other.
  f->SetCheckCommandHandler(ID_SAT_LABELS, [f](bool on) { f->SetSatelliteLabels(on); });
  f->SetCheckCommandHandler(ID_TRACK, [f](bool on) { f->SetTrackMode(on); });
  f->SetCheckCommandHandler(ID_LOCK_SAT, [f](bool on) {
    if (f->IsGuidingMode()) f->SetGuidingMode(false);
    f->SetLockSatellite(on);
  });
  f->SetCheckCommandHandler(ID_GUIDING, [f](bool on) {
    if (f->IsSatelliteLocked()) f->SetLockSatellite(false);
    f->SetGuidingMode(on);
  });
  f->SetCheckCommandHandler(ID_DISTANCE, [f](bool on) { f->SetDistanceTool(on); });
  f->SetCommandHandler(ID_FIND_SAT, [f, view] {
    if (!view()) return;
    CFindSatDlg dialog(f, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, 500));
    PlaceCentred(&dialog);
    dialog.ShowModal();
  });
  const struct {
    int id;
    const char* catalogue;
  } findStar[] = {{ID_FIND_STAR_BSC, "BSC"}, {ID_FIND_STAR_SKY2000, "SKY2000"}, {ID_FIND_STAR_TYCHO2, "TYCHO2"}};
  for (const auto& c : findStar) {
    f->SetCommandHandler(c.id, [f, view, catalogue = c.catalogue] { RunFindStarDialog(f, view(), catalogue); });
  }
  f->SetCommandHandler(ID_SET_FOV, [f, view] { RunFovCenterDialog(f, view()); });
  f->SetCommandHandler(ID_FINDER, [f, view] { RunFinderDialog(f, f->GetFinderStore(), view()); });
  // Every use opens one more dialog; each closes itself.
  f->SetCommandHandler(ID_MEASUREMENTS, [f] { MeasDlg::Open(f, f, f->GetMeasSet()); });
  f->SetCommandHandler(ID_SAT_FILTER, [f] { ShowSatFilterDialog(f); });
  SetSatFilterAppliedHook(&AfterSatFilterApplied);

  // Field-of-view presets. Every preset command first enables "add preset" by the count of presets
  // before it acts; nothing else changes that item.
  auto presetCommand = [f](std::function<void()> action) {
    return [f, action] {
      f->EnableCommand(ID_ADD_PRESET, PresetCount() <= 2);
      action();
    };
  };
  f->SetCommandHandler(ID_FOV, presetCommand([f] {
    // A copy: a submenu of the menu bar cannot be popped up on its own.
    wxMenu menu;
    for (wxMenuItem* item : f->GetFovMenu()->GetMenuItems()) {
      if (item->IsSeparator()) {
        menu.AppendSeparator();
        continue;
      }
      menu.Append(item->GetId(), item->GetItemLabel())->Enable(item->IsEnabled());
    }
    PopupAtPointer(*f, menu);
  }));
  f->SetCommandHandler(ID_ADD_PRESET, presetCommand([f, view] {
    CSatellitePanel* v = view();
    if (PresetCount() >= kFovPresetCommands || !v || !Presets()) return;
    // The field in degrees, as the menu shows it: the chart's own size is a height on its plane.
    Presets()->Add(new FovPreset{v->GetFov(), v->GetMountType() == 1, v->IsFlipVertical(), v->IsFlipHorizontal()});
    f->BuildFovMenu();
    SavePresets(f);
  }));
  f->SetCommandHandler(ID_CLEAR_PRESETS, presetCommand([f] {
    if (!Presets()) return;
    Presets()->Clear();
    f->BuildFovMenu();
    SavePresets(f);
  }));
  for (int i = 0; i < kFovPresetCommands; ++i) {
    f->SetCommandHandler(ID_PRESET_FIRST + i, presetCommand([f, i] {
      if (PresetCount() <= i) return;
      f->ApplyFovPreset(*Presets()->Item(i));
      f->SyncMountCheck();
      f->SyncFlipVerticalCheck();
      f->SyncFlipHorizontalCheck();
    }));
  }
}
