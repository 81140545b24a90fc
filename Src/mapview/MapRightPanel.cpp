#include "mapview/MapRightPanel.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "catalogue/SatInfoDlg.h"
#include "catalogue/SatList.h"
#include "mapview/MapPanel.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "settings/ControlSize.h"
#include "settings/FirmLayout.h"

namespace {

constexpr int kBorder = 2;          // pixels round the lists and their captions
constexpr int kMinPaneHeight = 120;
constexpr int kFindWidth = 170;
// Rows of a list that its pane keeps however far the sash between the lists is moved (under the header).
constexpr int kLeastListRows = 1;

bool IsSatellite(int index) { return g_satDatabase && index >= 0 && index < g_satDatabase->GetSatCount(); }

wxArrayString ColumnKeys() {
  wxArrayString keys;
  if (g_options && g_options->SatColumns) keys = g_options->SatColumns->GetItems();
  // A list without columns would show nothing at all.
  return keys.empty() ? DefaultSatColumnKeys() : keys;
}

std::vector<ITEM*> Rows(const CSatList& list) {
  std::vector<ITEM*> rows;
  for (int i = 0; i < list.GetAllItemCount(); ++i) rows.push_back(static_cast<ITEM*>(list.GetItemAt(i)));
  return rows;
}

// Whether the satellite's elements still carry it to the window's time; its elevation then.
bool ComputesNow(int index, double& elevation) {
  SatCalcResult look{};
  if (!IsSatellite(index) || !g_satDatabase->CalcSatAt(index, GetFrameTime(), kCalcLook, &look)) return false;
  elevation = look.elevation;
  return true;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CMapRightPanel, wxScrolled<wxPanel>)
  EVT_SIZE(CMapRightPanel::OnSize)
  EVT_TEXT(kRightFind, CMapRightPanel::OnFindText)
  EVT_MENU(kRightMenuInfo, CMapRightPanel::OnShowSatInfo)
  EVT_MENU(kRightMenuEphemeris, CMapRightPanel::OnEphemeris)
  EVT_MENU(kRightMenuOrbitEvolution, CMapRightPanel::OnOrbitEvolution)
  EVT_MENU(kRightMenuSelect, CMapRightPanel::OnSelect)
  EVT_MENU(kRightMenuDeselect, CMapRightPanel::OnDeselect)
  EVT_MENU(kRightMenuToSky, CMapRightPanel::OnShowInSky)
  EVT_MENU(kRightMenuToChart, CMapRightPanel::OnShowInChart)
  EVT_LIST_ITEM_ACTIVATED(kRightAllList, CMapRightPanel::OnItemActivated)
  EVT_LIST_ITEM_ACTIVATED(kRightActiveList, CMapRightPanel::OnItemActivated)
  EVT_LIST_ITEM_RIGHT_CLICK(kRightAllList, CMapRightPanel::OnAllListRightClick)
  EVT_LIST_ITEM_RIGHT_CLICK(kRightActiveList, CMapRightPanel::OnActiveListRightClick)
  EVT_MENU(kRightMenuAddToActive, CMapRightPanel::OnAddToActive)
  EVT_MENU(kRightMenuRemoveFromActive, CMapRightPanel::OnRemoveFromActive)
  EVT_SPLITTER_SASH_POS_CHANGING(kRightSplitter, CMapRightPanel::OnSashPosChanging)
  EVT_SPLITTER_SASH_POS_CHANGED(kRightSplitter, CMapRightPanel::OnSashPosChanged)
  EVT_BUTTON(kRightDatabaseButton, CMapRightPanel::OnElementBases)
  EVT_RADIOBOX(wxID_ANY, CMapRightPanel::OnSatSource)
wxEND_EVENT_TABLE()

CMapRightPanel::CMapRightPanel(wxWindow* parent, CMapPanel* map)
    : wxScrolled<wxPanel>(parent, wxID_ANY, wxDefaultPosition, wxSize(500, 210),
                          wxTAB_TRAVERSAL | wxNO_BORDER | wxHSCROLL | wxVSCROLL),
      m_map(map) {
  SetScrollRate(10, 10);
  KeepScrollBarsBesideContents(*this);
  CreateControls();
  GetSizer()->Fit(this);
  // The sizes given at creation are where the panel and its splitter start, not their least sizes:
  // the pane around gives the panel what it has, and the panel scrolls to what its controls need.
  SetMinSize(GetLeastSize());
  m_splitter->SetMinSize(wxDefaultSize);
}

CMapRightPanel::~CMapRightPanel() {
  // The setting must not go on writing into the radio box that goes with this panel.
  if (g_options && g_options->SatsSrcEarth && g_options->SatsSrcEarth->GetControl() == m_source)
    g_options->SatsSrcEarth->ForgetControls();
}

CSatList* CMapRightPanel::CreateList(wxWindow* parent, int id) {
  auto* list =
      new CSatList(parent, id, false, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxVSCROLL);
  list->CreateColumns(ColumnKeys());
  // A list scrolls to its rows and columns itself: its least size is not all of them (the toolkit's
  // best size is every column side by side), or the panel would scroll to a list it could show. It
  // keeps room for its own scroll bars whole, which a list of a few rows and wide columns shows both.
  wxSize least(kFindWidth, (kLeastListRows + 1) * list->GetCharHeight() * 3 / 2);
  least.IncTo(ScrollBarsLeastSize(*list));
  list->SetMinSize(least);
  return list;
}

void CMapRightPanel::CreateControls() {
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  m_splitter = new wxSplitterWindow(this, kRightSplitter, wxDefaultPosition, wxSize(200, 100), wxSP_3D, "splitter");
  m_splitter->SetMinimumPaneSize(kMinPaneHeight);
  sizer->Add(m_splitter, 1, wxEXPAND);

  auto* top = new wxPanel(m_splitter);
  auto* topSizer = new wxBoxSizer(wxVERTICAL);
  const int edges = wxEXPAND | wxLEFT | wxRIGHT | wxTOP;
  topSizer->Add(new wxStaticText(top, wxID_ANY, TranslateKey("satdlg_allsat_static")), 0, edges, kBorder);
  m_allList = CreateList(top, kRightAllList);
  topSizer->Add(m_allList, 1, edges, kBorder);
  m_find = new wxTextCtrl(top, kRightFind, wxString(), wxDefaultPosition, wxSize(kFindWidth, -1));
  m_find->SetToolTip(TranslateKey("Satdlg_find_tooltip"));
  topSizer->Add(m_find, 0, edges, kBorder);
  top->SetSizer(topSizer);

  auto* bottom = new wxPanel(m_splitter);
  auto* bottomSizer = new wxBoxSizer(wxVERTICAL);
  bottomSizer->Add(new wxStaticText(bottom, wxID_ANY, TranslateKey("satdlg_active_static")), 0, edges, kBorder);
  m_activeList = CreateList(bottom, kRightActiveList);
  bottomSizer->Add(m_activeList, 1, wxEXPAND | wxALL, kBorder);
  auto* controls = new wxBoxSizer(wxVERTICAL);
  if (g_options && g_options->SatsSrcEarth) {
    controls->Add(g_options->SatsSrcEarth->CreateRadioBox(bottom), 0, wxALIGN_RIGHT);
    m_source = g_options->SatsSrcEarth->GetControl();
  }
  auto* button = AtLeastBest(new wxButton(bottom, kRightDatabaseButton, TranslateKey("string_tlebases")), wxSize(60, -1));
  controls->Add(button, 0, wxALIGN_RIGHT);
  bottomSizer->Add(controls, 0, wxEXPAND);
  bottom->SetSizer(bottomSizer);

  // However far the sash is moved, neither pane becomes too low for its controls.
  m_splitter->SetMinimumPaneSize(
      std::max({kMinPaneHeight, topSizer->CalcMin().GetHeight(), bottomSizer->CalcMin().GetHeight()}));
  m_splitter->SplitHorizontally(top, bottom);
  SetSizer(sizer);
  if (g_options && g_options->SatsSrcEarth) g_options->SatsSrcEarth->ToControl();
}

wxSize CMapRightPanel::GetLeastSize() const { return ScrollBarsLeastSize(*this); }

// ---- The lists ----

void CMapRightPanel::RebuildLists(bool all) {
  // The menu's rows may be among those about to go.
  m_menuRows.clear();
  m_find->SetValue(wxString());
  if (all) {
    m_allList->DeleteAllItems();
    m_allList->ClearFilter();
    for (int i = 0; g_satDatabase && i < g_satDatabase->GetSatCount(); ++i) {
      const CSGP4_SDP4* sat = g_satDatabase->GetSat(i);
      m_allList->AddItem(new ITEM(i, sat->GetEntryInfo(), sat->GetName(), sat->GetDesignator(), kRowTle));
    }
    m_allList->SortByColumn(0);
    m_allList->SetItemCount(m_allList->GetAllItemCount());
    m_allList->Refresh();
  }

  const std::vector<ITEM*> allRows = Rows(*m_allList);
  for (ITEM* row : allRows) row->partner = nullptr;
  m_activeList->DeleteAllItems();
  m_activeList->ClearFilter();
  // The all-satellites rows of each number, in list order, so that each entry takes the first match.
  std::unordered_map<int, std::vector<ITEM*>> byNorad;
  for (ITEM* row : allRows) byNorad[row->GetNorad()].push_back(row);
  for (int i = 0; g_satDatabase && i < g_satDatabase->GetCatalogCount(); ++i) {
    const UserSat& entry = *g_satDatabase->GetCatalogItem(i);
    const auto candidates = byNorad.find(entry.key.GetNorad());
    if (candidates == byNorad.end()) continue;
    for (ITEM* row : candidates->second) {
      // An entry listed twice in the catalogue appears once.
      if (row->partner || !g_satDatabase->IsSatOfEntry(entry, row->index)) continue;
      m_activeList->AddItem(MakeActiveCopy(*row));
      break;
    }
  }
  m_activeList->SetItemCount(m_activeList->GetAllItemCount());
  m_activeList->Refresh();
  m_allList->Refresh();
  FitListColumns();
}

void CMapRightPanel::ResetColumns() {
  for (CSatList* list : {m_allList, m_activeList}) {
    list->ClearColumns();
    list->CreateColumns(ColumnKeys());
    list->Refresh();
    list->FitColumnWidths();
  }
}

void CMapRightPanel::FitListColumns() {
  Freeze();
  for (CSatList* list : {m_allList, m_activeList}) list->FitColumnWidthsFrozen();
  Thaw();
}

void CMapRightPanel::SetNightMode(bool on) {
  for (CSatList* list : {m_allList, m_activeList}) {
    list->SetNightPalette(on);
    list->Refresh();
  }
}

void CMapRightPanel::AddToActive(const std::vector<ITEM*>& chosen) {
  // The rows may be a list's own selection, which adding rows changes; a row chosen twice joins once.
  std::vector<ITEM*> joining;
  std::unordered_set<const ITEM*> seen;
  for (ITEM* row : chosen)
    if (!row->partner && row->kind == 1 && seen.insert(row).second) joining.push_back(row);
  std::vector<int> active;
  for (const ITEM* row : Rows(*m_activeList)) active.push_back(row->index);
  for (const ITEM* row : joining) active.push_back(row->index);
  // The catalogue first: while a search computes with it, the list stays as it is.
  if (!SaveActiveToCatalog(active)) return;
  for (ITEM* row : joining) m_activeList->AddItem(MakeActiveCopy(*row));
  ActiveListChanged();
}

void CMapRightPanel::RemoveFromActive(const std::vector<ITEM*>& chosen) {
  // The rows may be the list's own selection, which removing rows changes.
  const std::vector<ITEM*> leaving = ActiveCopiesOf(chosen);
  std::vector<int> active;
  for (const ITEM* row : Rows(*m_activeList))
    if (std::find(leaving.begin(), leaving.end(), row) == leaving.end()) active.push_back(row->index);
  if (!SaveActiveToCatalog(active)) return;
  for (ITEM* copy : leaving) {
    UnlinkPartner(*copy);
    m_activeList->RemoveItem(copy);
    delete copy;
  }
  m_menuRows.clear();
  ActiveListChanged();
}

void CMapRightPanel::ActiveListChanged() {
  m_activeList->Model().ForgetCellTexts();
  m_activeList->SetItemCount(m_activeList->GetAllItemCount());
  m_activeList->Refresh();
  if (m_activeList->GetItemCount() > 0) m_activeList->EnsureVisible(0);
  Freeze();
  m_activeList->FitColumnWidthsFrozen();
  Thaw();
  // Partner marks colour the rows of the other list.
  m_allList->Refresh();
}

bool CMapRightPanel::SaveActiveToCatalog(const std::vector<int>& active) {
  if (!g_satDatabase) return false;
  // Entries whose element set is not loaded are not in the list, but they stay the user's. A
  // satellite of the list keeps the entries that chose it as they are: an entry may name the copy of
  // its set in a file other than the one the satellite was loaded from.
  std::vector<SatEntryInfo> unloaded;
  std::unordered_map<int, std::vector<SatEntryInfo>> chosen;
  for (int i = 0; i < g_satDatabase->GetCatalogCount(); ++i) {
    const UserSat* entry = g_satDatabase->GetCatalogItem(i);
    if (!IsSatellite(entry->index))
      unloaded.push_back(entry->key);
    else if (g_satDatabase->IsSatOfEntry(*entry, entry->index))
      chosen[entry->index].push_back(entry->key);
  }
  std::vector<UserSat> entries;
  for (int index : active) {
    if (!IsSatellite(index)) continue;
    const auto kept = chosen.find(index);
    if (kept == chosen.end()) {
      entries.emplace_back(g_satDatabase->GetSat(index)->GetEntryInfo(), index);
      continue;
    }
    for (const SatEntryInfo& key : kept->second) entries.emplace_back(key);
  }
  for (const SatEntryInfo& key : unloaded) entries.emplace_back(key);
  return g_satDatabase->ReplaceCatalog(entries);
}

void CMapRightPanel::RefreshMap() {
  if (m_map->GetSatSource() != 2) return;
  m_map->ResetSatellites();
  m_map->OnTimeChanged(GetFrameTime());
}

// ---- Events ----

void CMapRightPanel::OnSize(wxSizeEvent& event) {
  event.Skip();
  // The splitter fits the sash into the new size by itself: that move is not the user's.
  m_sashDragged = false;
  const int h = GetClientSize().GetHeight();
  if (!g_options || !g_options->MapVerSplitter || !m_map->IsConstructed() || h == 0 || !m_splitter) return;
  m_splitter->SetSashPosition(static_cast<int>(h * g_options->MapVerSplitter->GetValue()));
}

void CMapRightPanel::OnSashPosChanging(wxSplitterEvent& event) {
  event.Skip();
  // The splitter asks this only while the user drags the sash.
  if (event.GetEventObject() == m_splitter) m_sashDragged = true;
}

void CMapRightPanel::OnSashPosChanged(wxSplitterEvent& event) {
  event.Skip();
  const int h = GetClientSize().GetHeight();
  if (!g_options || !g_options->MapVerSplitter || !m_map->IsConstructed() || h == 0 ||
      event.GetEventObject() != m_splitter || !m_sashDragged)
    return;
  m_sashDragged = false;
  g_options->MapVerSplitter->SetValue(static_cast<double>(m_splitter->GetSashPosition()) / h);
  g_options->MapVerSplitter->Save(g_options);
}

void CMapRightPanel::OnFindText(wxCommandEvent&) { m_allList->ApplyFilter(m_find->GetValue()); }

void CMapRightPanel::OnItemActivated(wxListEvent& event) {
  auto* list = event.GetId() == kRightAllList ? m_allList : m_activeList;
  const auto* row = static_cast<const ITEM*>(list->Model().GetShownItemAt(static_cast<int>(event.GetIndex())));
  if (!row) return;
  double elevation = 0.0;
  if (ComputesNow(row->index, elevation)) {
    m_map->SelectSatelliteAndRedraw(row->index);
    return;
  }
  ShowMessageBox(TranslateKey("msgbox_satdie"), wxString(), wxOK | wxICON_INFORMATION, this);
}

void CMapRightPanel::OnAllListRightClick(wxListEvent&) { ShowRowMenu(m_allList, true); }
void CMapRightPanel::OnActiveListRightClick(wxListEvent&) { ShowRowMenu(m_activeList, false); }

void CMapRightPanel::ShowRowMenu(CSatList* list, bool allList) {
  std::vector<BASEITEM*>* selection = nullptr;
  if (list->GetSelectedItems(selection) == 0) return;
  m_menuRows.clear();
  for (BASEITEM* row : *selection) m_menuRows.push_back(static_cast<ITEM*>(row));
  const int count = static_cast<int>(m_menuRows.size());
  const ITEM* first = m_menuRows[0];

  double elevation = 0.0;
  const bool computes = count == 1 && ComputesNow(first->index, elevation);
  wxString title;
  if (count > 1)
    title = wxString::Format("%d satellites", count);
  else
    title = computes ? first->name : first->name + " (decayed)";
  wxMenu menu(title);
  static const ViewMenuItem items[] = {{kRightMenuInfo, "mainfrm_menu_showsatinfo"},
               {kRightMenuEphemeris, "Mainfrm_menu_satephemeris"},
               {kRightMenuOrbitEvolution, "Mainfrm_menu_orbevol"},
               {0, nullptr},
               {kRightMenuSelect, "Mainfrm_menu_select"},
               {kRightMenuDeselect, "Mainfrm_menu_deselect"},
               {0, nullptr},
               {kRightMenuToSky, "mainfrm_menu_tosky"},
               {kRightMenuToChart, "mainfrm_menu_tochart"},
               {0, nullptr},
               {kRightMenuAddToActive, "mainfrm_menu_addtoactive"},
               {kRightMenuRemoveFromActive, "mainfrm_menu_rmfrmactive"}};
  AppendViewMenuItems(menu, items, WXSIZEOF(items));
  for (const ViewMenuItem& item : items) {
    if (item.id == 0) continue;
    bool on = false;
    if (count > 1) {
      on = item.id == (allList ? kRightMenuAddToActive : kRightMenuRemoveFromActive);
    } else if (computes) {
      const bool selected = GetSelectedSatIndex() == first->index;
      switch (item.id) {
        case kRightMenuAddToActive: on = allList && !first->partner; break;
        case kRightMenuRemoveFromActive: on = !allList || first->partner; break;
        case kRightMenuToSky:
        case kRightMenuToChart: on = elevation > 0.0; break;
        case kRightMenuSelect: on = !selected; break;
        case kRightMenuDeselect: on = selected; break;
        default: on = true;
      }
    }
    menu.Enable(item.id, on);
  }

  PopupMenuAtPointer(*this, menu);
}

int CMapRightPanel::FirstMenuSatellite() const {
  return !m_menuRows.empty() && IsSatellite(m_menuRows[0]->index) ? m_menuRows[0]->index : -1;
}

void CMapRightPanel::OnShowSatInfo(wxCommandEvent&) {
  const int satellite = FirstMenuSatellite();
  if (satellite < 0) return;
  CSatInfoDlg dialog(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
  dialog.SetSatellite(*g_satDatabase->GetSat(satellite), GetFrameTime());
  PlaceCentred(&dialog);
  ShowModalDialog(dialog);
}

void CMapRightPanel::OnEphemeris(wxCommandEvent&) {
  const int satellite = FirstMenuSatellite();
  if (satellite < 0) return;
  CEphemerisDlg dialog(this, satellite, GetFrameTime());
  PlaceCentred(&dialog);
  ShowModalDialog(dialog);
}

void CMapRightPanel::OnOrbitEvolution(wxCommandEvent&) {
  const int satellite = FirstMenuSatellite();
  if (satellite < 0) return;
  ElementsChartDlg dialog(this, satellite);
  PlaceCentred(&dialog);
  ShowModalDialog(dialog);
}

void CMapRightPanel::OnSelect(wxCommandEvent&) {
  const int satellite = FirstMenuSatellite();
  if (satellite >= 0) m_map->SelectSatelliteAndRedraw(satellite);
}

void CMapRightPanel::OnDeselect(wxCommandEvent&) {
  if (!m_menuRows.empty()) m_map->SelectSatelliteAndRedraw(-1);
}

void CMapRightPanel::OnShowInSky(wxCommandEvent&) {
  const int satellite = FirstMenuSatellite();
  ViewHost* host = GetViewHost();
  if (satellite >= 0 && host) host->ShowSatelliteInSky(satellite);
}

void CMapRightPanel::OnShowInChart(wxCommandEvent&) {
  const int satellite = FirstMenuSatellite();
  ViewHost* host = GetViewHost();
  if (satellite >= 0 && host) host->ShowSatelliteInChart(satellite);
}

void CMapRightPanel::OnAddToActive(wxCommandEvent&) {
  if (m_menuRows.empty()) return;
  AddToActive(m_menuRows);
  RefreshMap();
}

void CMapRightPanel::OnRemoveFromActive(wxCommandEvent&) {
  if (m_menuRows.empty()) return;
  RemoveFromActive(m_menuRows);
  RefreshMap();
}

void CMapRightPanel::OnElementBases(wxCommandEvent&) {
  if (ViewHost* host = GetViewHost()) host->ShowSatelliteDatabaseDialog();
}

void CMapRightPanel::OnSatSource(wxCommandEvent& event) {
  if (!m_source || event.GetEventObject() != m_source || !g_options || !g_options->SatsSrcEarth) return;
  g_options->SatsSrcEarth->SetValue(m_source->GetSelection() + 1);
  m_map->SetSatSource(m_map->GetSatSource());
  m_map->SetFocus();
  if (ViewHost* host = GetViewHost()) host->UpdateSatSourceChecks();
}
