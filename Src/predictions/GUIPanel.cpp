#include "predictions/GUIPanel.h"

#include "predictions/EventSearcher.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include <algorithm>
#include <memory>

#include "astro/Planet.h"
#include "astro/SolarSystem.h"
#include "settings/SettingControls.h"
#include "core/SafeFormat.h"
#include "predictions/GUIList.h"
#include "predictions/SearchSite.h"
#include "predictions/StarDlg.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/IntVar.h"
#include "settings/LangTable.h"
#include "settings/NotebookKeys.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "settings/ControlSize.h"

namespace {
wxString Tr(const wxString& key) { return TranslateKey(key); }

// One worker per search kind. It is joined by the page once it has given the page back: a detached
// worker would end, and run the toolkit's cleanup of its thread, unordered with anything the GUI
// thread does after the search, the end of the process included.
class CSearchThread : public wxThread {
 public:
  CSearchThread(std::function<void()> body) : wxThread(wxTHREAD_JOINABLE), m_body(std::move(body)) {}
  void OnExit() override { running = false; }
  ExitCode Entry() override {
    running = true;
    m_body();
    return nullptr;
  }
  std::atomic<bool> running{false};

 private:
  std::function<void()> m_body;
};
class CApproachesThread : public CSearchThread { using CSearchThread::CSearchThread; };
class CCrossThread : public CSearchThread { using CSearchThread::CSearchThread; };
class CPassesThread : public CSearchThread { using CSearchThread::CSearchThread; };
class CTransitsThread : public CSearchThread { using CSearchThread::CSearchThread; };
class CFlaresThread : public CSearchThread { using CSearchThread::CSearchThread; };

CSearchThread* MakeThread(SearchKind kind, std::function<void()> body) {
  switch (kind) {
    case SearchKind::Approaches: return new CApproachesThread(std::move(body));
    case SearchKind::Cross: return new CCrossThread(std::move(body));
    case SearchKind::Passes: return new CPassesThread(std::move(body));
    case SearchKind::Transits: return new CTransitsThread(std::move(body));
    case SearchKind::Flares: return new CFlaresThread(std::move(body));
  }
  return nullptr;
}

bool IsCalculationSetting(CVar* var) { return !var->inDialog && var->GetSection().IsSameAs("calculations", false); }

CDateVar* const* StartDates() {
  static CDateVar* dates[5];
  dates[0] = g_options->PassDate;
  dates[1] = g_options->SearchDate;
  dates[2] = g_options->TransitDate;
  dates[3] = g_options->FlaresDate;
  dates[4] = g_options->CrossDate;
  return dates;
}

// Label and control of one setting in a two-column grid.
void AddSettingRow(wxFlexGridSizer* grid, wxWindow* parent, CVar* var) {
  wxWindow* label = nullptr;
  wxSizer* control = nullptr;
  if (auto* d = dynamic_cast<CDateVar*>(var)) {
    label = d->CreateLabel(parent);
    control = d->CreateRow(parent);
  } else if (auto* c3 = dynamic_cast<CCustom3Var*>(var)) {
    label = c3->CreateLabel(parent);
    control = c3->CreateRow(parent);
  } else if (auto* dv = dynamic_cast<CDoubleVar*>(var)) {
    label = dv->CreateLabel(parent);
    control = new wxBoxSizer(wxHORIZONTAL);
    control->Add(dv->CreateTextCtrl(parent), 0, 0, 0);
  }
  if (!label || !control) return;
  grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(control, 0, 0);
}

// A second setting in the same row of the crossings grid.
void AddPairedRow(wxFlexGridSizer* grid, wxWindow* parent, CDoubleVar* first, CDoubleVar* second) {
  grid->Add(first->CreateLabel(parent), 0, wxALIGN_CENTER_VERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(first->CreateTextCtrl(parent), 0, 0, 0);
  row->Add(second->CreateLabel(parent), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
  row->Add(second->CreateTextCtrl(parent), 1, wxLEFT, 2);
  grid->Add(row, 0, wxEXPAND);
}

wxFlexGridSizer* MakeFirstColumnGrid() { return new wxFlexGridSizer(2, 4, 5); }

// The three columns of a search page side by side, the last one taking what is left. The gaps are
// narrow enough for the widest page to fit a 1280-pixel screen; a page that is still too wide (a
// longer translation, a larger font) scrolls sideways.
void SetColumns(wxWindow* page, wxSizer* first, wxSizer* second, wxSizer* third) {
  constexpr int kGap = 8;
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  columns->Add(first, 0, wxRIGHT, kGap);
  columns->Add(second, 0, wxRIGHT, kGap);
  columns->Add(third, 1, 0, 0);
  page->SetSizer(columns);
  if (auto* scrolled = dynamic_cast<CSideScrollPanel*>(page)) scrolled->FitContents();
  // Laid out at its full size from the start: the toolkit may draw the page before the notebook has
  // given it its size.
  page->SetSize(columns->CalcMin());
}

// Third column: age filter and time-of-day window in a two-column grid.
wxSizer* FilterGrid(wxWindow* parent, CDoubleFilterVar* age, CTimeFilterVar* window) {
  auto* grid = new wxFlexGridSizer(2, 2, 0);
  grid->Add(age->CreateCheckBox(parent), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(age->CreateRangeRow(parent), 0, 0);
  grid->Add(window->CreateCheckBox(parent), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(window->CreateRangeRow(parent), 0, 0);
  return grid;
}

void AddCheckRow(wxSizer* column, wxWindow* parent, CVar* var) {
  if (wxSizer* row = var->CreateRow(parent)) column->Add(row, 0, wxTOP, 10);
}
}  // namespace

struct CGUIPanel::PageInfo {
  int beginId;
  const char* titleKey;
  const char* beginKey;
  const char* beginTooltipKey;
};

const CGUIPanel::PageInfo& CGUIPanel::Info(SearchKind kind) {
  static const PageInfo infos[kSearchKindCount] = {
      {ID_BEGIN_APPROACHES, "SearchPanel_title", "SearchPanel_begin_btn", "SearchPanel_begin_btn_tooltip"},
      {ID_BEGIN_CROSS, "CrossPanel_title", "CrossPanel_begin_btn", "CrossPanel_begin_btn_tooltip"},
      {ID_BEGIN_PASSES, "PassesPanel_title", "PassesPanel_begin_btn", "PassesPanel_begin_btn_tooltip"},
      {ID_BEGIN_TRANSITS, "TransitPanel_title", "TransitPanel_begin_btn", "TransitPanel_begin_btn_tooltip"},
      {ID_BEGIN_FLARES, "FlaresPanel_title", "FlaresPanel_begin_btn", "FlaresPanel_begin_btn_tooltip"},
  };
  return infos[static_cast<int>(kind)];
}

// ---- Channel ----

void SearchChannel::Post(std::function<void(CGUIPanel&)> fn) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_page) return;
  CGUIPanel* page = m_page;
  // Queued on the page itself: when the page goes, its pending calls go with it.
  page->CallAfter([page, fn = std::move(fn)] { fn(*page); });
}

void SearchChannel::Detach() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_page = nullptr;
}

void SearchStops::Enter(Stage stage) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_stage = stage;
}

void SearchStops::Request() {
  std::lock_guard<std::mutex> lock(m_mutex);
  const bool again = m_flags[m_stage].load();
  for (int s = m_stage; s < kStageCount; ++s)
    if (s == m_stage || again) m_flags[s].store(true);
}

void SearchStops::RequestAll() {
  for (std::atomic<bool>& flag : m_flags) flag.store(true);
}

bool SearchStops::AnyRequested() const {
  for (const std::atomic<bool>& flag : m_flags)
    if (flag.load()) return true;
  return false;
}

void SearchContext::AddText(const wxString& text) {
  m_channel->Post([text](CGUIPanel& page) { page.AddText(text); });
}

void SearchContext::AddLines(std::vector<ResultLine> lines) {
  auto batch = std::make_shared<std::vector<ResultLine>>(std::move(lines));
  m_channel->Post([batch](CGUIPanel& page) {
    for (ResultLine& l : *batch) {
      wxColour colour;
      if (l.hasColour) colour.SetRGB(static_cast<wxUint32>(l.rgb));
      page.AddLine(l.text, colour, l.event);
    }
  });
}

void SearchContext::SetStatus(const wxString& text) {
  m_channel->Post([text](CGUIPanel& page) { page.GetHost()->SetSearchStatus(text); });
}

void SearchContext::EnterStage(SearchStops::Stage stage) {
  m_stops->Enter(stage);
  if (stage == SearchStops::kFinding || m_inResults) return;
  m_inResults = true;
  m_channel->Post([](CGUIPanel& page) { page.GetHost()->SetSearchStatus(Tr("list_panel_prepare_string")); });
}

void SearchContext::ShowResultsProgress(double share) {
  m_resultsShare = std::max(m_resultsShare, std::min(1.0, share));
  const int percent = static_cast<int>(m_resultsShare * 100.0);
  if (percent <= m_shownPercent) return;
  m_shownPercent = percent;
  m_channel->Post([percent](CGUIPanel& page) {
    page.GetHost()->SetSearchStatus(Tr("list_panel_prepare_string") + wxString::Format(" %d%%", percent));
  });
}

// ---- Construction ----

CGUIPanel::CGUIPanel(wxWindow* parent, CalcPageHost* host)
    : wxPanel(parent, 0, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_host(host),
      m_channel(std::make_shared<SearchChannel>(this)) {
  // The selection button of the chosen-stars setting opens the special-stars dialog.
  SetStarDialogFactory([](wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                          const wxSize& size, long style) -> wxDialog* {
    return new CStarDlg(parent, id, title, pos, size, style);
  });
  Freeze();
  BuildLayout();
  BuildPassesPage();
  BuildTransitsPage();
  BuildApproachesPage();
  BuildFlaresPage();
  BuildCrossPage();

  if (g_options) {
    for (int i = 0; i < g_options->GetVarCount(); ++i) {
      CVar* var = g_options->GetVar(i);
      if (IsCalculationSetting(var)) var->ToControl();
    }
    CDateVar* const* dates = StartDates();
    for (int i = 0; i < 5; ++i)
      if (dates[i]) dates[i]->ToControl();
  }
  ApplyListStyle();
  wxCommandEvent none;
  OnTransitDistanceCheck(none);

  Layout();
  m_list->FitColumn(std::max(100, m_list->GetClientSize().GetWidth()));
  m_list->SetFocus();
  Thaw();

  m_find->Bind(wxEVT_TEXT_ENTER, &CGUIPanel::OnFindEnter, this);
  m_find->Bind(wxEVT_TEXT, &CGUIPanel::OnFindText, this);
  Bind(wxEVT_BUTTON, &CGUIPanel::OnClear, this, ID_CALC_CLEAR);
  Bind(wxEVT_BUTTON, &CGUIPanel::OnSave, this, ID_CALC_SAVE);
  Bind(wxEVT_BUTTON, &CGUIPanel::OnBeginButton, this, ID_BEGIN_APPROACHES, ID_BEGIN_FLARES);
  m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CGUIPanel::OnLineActivated, this);
  m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CGUIPanel::OnLineRightClick, this);
  m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CGUIPanel::OnPageChanged, this);
  Bind(wxEVT_CHECKBOX, &CGUIPanel::OnTransitDistanceCheck, this, ID_TRANSIT_DISTANCE_BOX);
  Bind(wxEVT_SIZE, &CGUIPanel::OnSize, this);
}

CGUIPanel::~CGUIPanel() {
  // No worker reaches this page from now on; its queued calls go with the page, and a search still
  // running makes nothing more for it. It stops at its next look at the stops, and never waits for
  // this thread, so the join is short.
  m_channel->Detach();
  m_stops->RequestAll();
  JoinWorker();
  m_busy = true;
  SaveSettings();
  ClearList();
}

void CGUIPanel::BuildLayout() {
  m_list = new CGUIList(this, ID_CALC_LIST);
  m_find = new wxTextCtrl(this, ID_CALC_FIND, wxString(), wxDefaultPosition, wxSize(40, -1),
                          wxBORDER_STATIC | wxTE_PROCESS_ENTER);
  m_find->SetMaxLength(50);
  m_find->SetToolTip(Tr("TopPanel_find_btn_tooltip"));
  auto* save = AtLeastBest(new wxButton(this, ID_CALC_SAVE, Tr("TopPanel_save_btn")), wxSize(70, -1));
  save->SetToolTip(Tr("TopPanel_save_btn_tooltip"));
  auto* clear = AtLeastBest(new wxButton(this, ID_CALC_CLEAR, Tr("TopPanel_clear_btn")), wxSize(70, -1));
  clear->SetToolTip(Tr("TopPanel_clear_btn_tooltip"));
  // The search pages under the list are made after it: the keyboard goes from control to control in
  // the order they were made, and the screen shows the list and its buttons first.
  m_notebook = new wxNotebook(this, ID_CALC_NOTEBOOK, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM);
  // Order of the page tabs: approaches, crossings, passes, transits, flares.
  const SearchKind order[kSearchKindCount] = {SearchKind::Approaches, SearchKind::Cross, SearchKind::Passes,
                                              SearchKind::Transits, SearchKind::Flares};
  for (SearchKind kind : order) {
    auto* page = new CSideScrollPanel(m_notebook);
    m_pages[static_cast<int>(kind)] = page;
    m_notebook->AddPage(page, Tr(Info(kind).titleKey), false);
  }

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(m_find, 1, wxRIGHT, 2);
  row->Add(save, 0, wxRIGHT | wxFIXED_MINSIZE, 2);
  row->Add(clear, 0, wxFIXED_MINSIZE, 0);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(m_list, 1, wxEXPAND | wxBOTTOM, 2);
  column->Add(row, 0, wxEXPAND);
  column->Add(m_notebook, 0, wxEXPAND);
  int tab = g_options && g_options->CalcActiveTab ? g_options->CalcActiveTab->value : 0;
  if (tab >= 0 && tab < static_cast<int>(m_notebook->GetPageCount())) m_notebook->ChangeSelection(tab);
  SetSizer(column);
}

wxWindow* CGUIPanel::SearchPage(SearchKind kind) const { return m_pages[static_cast<int>(kind)]; }

void CGUIPanel::AddBeginButton(SearchKind kind, wxSizer* grid) {
  const PageInfo& info = Info(kind);
  auto* page = m_pages[static_cast<int>(kind)];
  auto* button = new wxButton(page, info.beginId, Tr(info.beginKey));
  m_begin[static_cast<int>(kind)] = button;
  button->SetToolTip(Tr(info.beginTooltipKey));
  grid->Add(button, 0, wxBOTTOM, 10);
  grid->AddSpacer(0);
}

void CGUIPanel::BuildPassesPage() {
  COptions* o = g_options;
  wxWindow* p = SearchPage(SearchKind::Passes);
  auto* first = MakeFirstColumnGrid();
  if (o) {
    for (CVar* v : std::initializer_list<CVar*>{o->PassDate, o->PassDuration, o->PassSunEl, o->PassSatEl, o->PassSatMag})
      AddSettingRow(first, p, v);
  }
  AddBeginButton(SearchKind::Passes, first);
  auto* second = new wxBoxSizer(wxVERTICAL);
  auto* third = new wxBoxSizer(wxVERTICAL);
  if (o) {
    second->Add(o->PassSatSrc->CreateRow(p), 0, 0);
    AddCheckRow(second, p, o->PassUseFilter);
    AddCheckRow(second, p, o->PassIllum);
    second->Add(o->PassSort->CreateRow(p), 0, wxTOP, 10);
    third->Add(FilterGrid(p, o->PassAge, o->PassTimeWindow), 0, 0);
  }
  SetColumns(p, first, second, third);
}

void CGUIPanel::BuildTransitsPage() {
  COptions* o = g_options;
  wxWindow* p = SearchPage(SearchKind::Transits);
  auto* first = MakeFirstColumnGrid();
  if (o) {
    AddSettingRow(first, p, o->TransitDate);
    AddSettingRow(first, p, o->TransitDuration);
    first->Add(o->TransitDistance->CreateLabel(p), 0, wxALIGN_CENTER_VERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(o->TransitDistance->CreateTextCtrl(p), 0, 0);
    m_transitDistanceBox =
        AtLeastBest(new wxCheckBox(p, ID_TRANSIT_DISTANCE_BOX, Tr("Options_TransitDistance_check")), wxSize(140, -1));
    m_transitDistanceBox->SetValue(true);
    row->Add(m_transitDistanceBox, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    first->Add(row, 0, wxEXPAND);
    AddSettingRow(first, p, o->TransitDiskEl);
    AddSettingRow(first, p, o->TransitSatMag);
  }
  AddBeginButton(SearchKind::Transits, first);
  auto* second = new wxBoxSizer(wxVERTICAL);
  auto* third = new wxBoxSizer(wxVERTICAL);
  if (o) {
    second->Add(o->TransitSatSrc->CreateRow(p), 0, 0);
    AddCheckRow(second, p, o->TransitUseFilter);
    AddCheckRow(second, p, o->TransitIllum);
    // "All bodies", then the bodies a transit can be searched over, in the order the driver maps them.
    // The setting keeps their keys and the choice shows their captions: the stored line is the same
    // in every language and reads back item for item (a caption of two words would be two items).
    wxArrayString bodies;
    bodies.Add("string_allobj");
    for (int id : {2, 3, 4, 5, 7, 8, 9, 10, 11}) {
      std::unique_ptr<CPlanet> body(CreateSolarBody(id));
      bodies.Add(body ? body->GetNameKey() : "");
    }
    o->TransitObjects->SetItems(bodies);
    o->TransitObjects->SetTranslated(true);
    second->Add(o->TransitObjects->CreateRow(p), 0, wxTOP, 10);
    second->Add(o->TransitSort->CreateRow(p), 0, wxTOP, 10);
    third->Add(o->TransitSepUnit->CreateRadioBox(p), 0, wxEXPAND);
    third->Add(o->TransitObserver->CreateRadioBox(p), 0, wxEXPAND | wxTOP, 2);
    third->Add(FilterGrid(p, o->TransitAge, o->TransitTimeWindow), 0, wxTOP, 2);
  }
  SetColumns(p, first, second, third);
}

void CGUIPanel::BuildApproachesPage() {
  COptions* o = g_options;
  wxWindow* p = SearchPage(SearchKind::Approaches);
  auto* first = MakeFirstColumnGrid();
  if (o) {
    for (CVar* v : std::initializer_list<CVar*>{o->SearchDate, o->SearchDuration, o->SearchDistance, o->SearchSatEl,
                                                o->SearchStarMag, o->SearchSatMag})
      AddSettingRow(first, p, v);
  }
  AddBeginButton(SearchKind::Approaches, first);
  auto* second = new wxBoxSizer(wxVERTICAL);
  auto* third = new wxBoxSizer(wxVERTICAL);
  if (o) {
    second->Add(o->SearchSatSrc->CreateRow(p), 0, 0);
    AddCheckRow(second, p, o->SearchUseFilter);
    AddCheckRow(second, p, o->SearchIllum);
    second->Add(o->SearchCatalog->CreateRow(p), 0, wxTOP, 10);
    second->Add(o->SearchSort->CreateRow(p), 0, wxTOP, 10);
    third->Add(o->SearchStarsVec->CreateRow(p, wxSize(150, 22)), 0, wxEXPAND);
    third->Add(FilterGrid(p, o->SearchAge, o->SearchTimeWindow), 0, wxTOP, 2);
  }
  SetColumns(p, first, second, third);
}

void CGUIPanel::BuildFlaresPage() {
  COptions* o = g_options;
  wxWindow* p = SearchPage(SearchKind::Flares);
  auto* first = MakeFirstColumnGrid();
  if (o) {
    for (CVar* v : std::initializer_list<CVar*>{o->FlaresDate, o->FlaresDuration, o->FlaresSunEl, o->FlaresSatEl,
                                                o->FlaresSatMag})
      AddSettingRow(first, p, v);
  }
  AddBeginButton(SearchKind::Flares, first);
  auto* second = new wxBoxSizer(wxVERTICAL);
  auto* third = new wxBoxSizer(wxVERTICAL);
  if (o) {
    second->Add(o->FlaresSatSrc->CreateRow(p), 0, 0);
    AddCheckRow(second, p, o->FlaresUseFilter);
    second->Add(o->FlaresSort->CreateRow(p), 0, wxTOP, 10);
    third->Add(FilterGrid(p, o->FlaresAge, o->FlareTimeWindow), 0, 0);
  }
  SetColumns(p, first, second, third);
}

void CGUIPanel::BuildCrossPage() {
  COptions* o = g_options;
  wxWindow* p = SearchPage(SearchKind::Cross);
  auto* first = MakeFirstColumnGrid();
  if (o) {
    AddSettingRow(first, p, o->CrossDate);
    AddSettingRow(first, p, o->CrossDuration);
    AddSettingRow(first, p, o->CrossDistance);
    AddPairedRow(first, p, o->CrossSatEl, o->CrossPart);
    AddPairedRow(first, p, o->CrossStarMag, o->CrossMagDiff);
    AddPairedRow(first, p, o->CrossSatMag, o->CrossAngle);
  }
  AddBeginButton(SearchKind::Cross, first);
  auto* second = new wxBoxSizer(wxVERTICAL);
  auto* third = new wxBoxSizer(wxVERTICAL);
  if (o) {
    second->Add(o->CrossSatSrc->CreateRow(p), 0, 0);
    AddCheckRow(second, p, o->CrossUseFilter);
    AddCheckRow(second, p, o->CrossIllum);
    second->Add(o->CrossCatalog->CreateRow(p), 0, wxTOP, 10);
    second->Add(o->CrossSort->CreateRow(p), 0, wxTOP, 10);
    third->Add(o->CrossStarsVec->CreateRow(p, wxSize(150, 22)), 0, wxEXPAND);
    third->Add(FilterGrid(p, o->CrossAge, o->CrossTimeWindow), 0, wxTOP, 2);
  }
  SetColumns(p, first, second, third);
}

// ---- Services ----

void CGUIPanel::SetFocus() {
  if (m_list) m_list->SetFocus();
}

void CGUIPanel::AddText(const wxString& text) {
  wxColour colour = g_options && g_options->CalcFont ? g_options->CalcFont->GetColour() : *wxBLACK;
  AddLine(text, colour, nullptr);
}

void CGUIPanel::AddLine(const wxString& text, const wxColour& colour, std::shared_ptr<const CSearchEvent> event) {
  m_list->Append(new CGUIListLine(text, colour, std::move(event)));
}

void CGUIPanel::ClearList() {
  m_list->DeleteAll();
  // Emptying the box must not filter again (its handler does nothing while the page is busy).
  m_find->ChangeValue(wxString());
  m_list->Refresh();
}

void CGUIPanel::ApplyListStyle() {
  if (!g_options) return;
  if (g_options->CalcFont) {
    m_list->SetFont(g_options->CalcFont->GetFont());
    m_list->SetPlainTextColour(g_options->CalcFont->GetColour());
  }
  if (g_options->CalcBkgColor) {
    m_list->SetBackgroundColour(g_options->CalcBkgColor->GetColour());
    m_list->SetRowBackground(g_options->CalcBkgColor->GetColour());
  }
  if (g_options->CalcHlColor) m_list->SetMarkedBackground(g_options->CalcHlColor->GetColour());
  m_list->Refresh();
}

void CGUIPanel::SetNightVision(bool on) {
  wxColour pageColour = on ? wxColour(110, 0, 0) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  m_notebook->SetBackgroundColour(pageColour);
  SetBackgroundColour(pageColour);
  wxColour control = on ? *wxBLACK : wxNullColour;
  if (g_options) {
    for (int i = 0; i < g_options->GetVarCount(); ++i) {
      CVar* var = g_options->GetVar(i);
      if (auto* c = dynamic_cast<CChoiceVar*>(var)) {
        if (c->GetControl()) c->GetControl()->SetBackgroundColour(control);
      } else if (auto* c3 = dynamic_cast<CCustom3Var*>(var)) {
        if (c3->GetUnitChoice()) c3->GetUnitChoice()->SetBackgroundColour(control);
      } else if (auto* f = dynamic_cast<CFontVar*>(var)) {
        if (f->GetSizeChoice()) f->GetSizeChoice()->SetBackgroundColour(control);
        if (f->GetFaceChoice()) f->GetFaceChoice()->SetBackgroundColour(control);
      } else if (auto* l = dynamic_cast<CLangVar*>(var)) {
        if (l->GetControl()) l->GetControl()->SetBackgroundColour(control);
      }
    }
  }
  Refresh();
}

void CGUIPanel::SaveSettings() {
  if (!g_options) return;
  if (g_options->CalcActiveTab) {
    g_options->CalcActiveTab->SetValue(m_notebook->GetSelection());
    g_options->CalcActiveTab->SaveIfChanged(g_options);
  }
  // Every other setting of the page is read and saved, and every control of the section forgotten,
  // while the controls still exist.
  g_options->SaveControlsAndForget("Calculations");
}

void CGUIPanel::EnableTop(bool on) {
  for (int id : {ID_CALC_FIND, ID_CALC_SAVE, ID_CALC_CLEAR})
    if (wxWindow* w = FindWindow(id)) w->Enable(on);
}

bool CGUIPanel::IsSearchRunning() const {
  return (g_satDatabase && g_satDatabase->IsBusy()) || (m_searcher && m_searcher->IsBusy());
}

void CGUIPanel::RequestStopSearch() {
  if (!IsSearchRunning() && !m_busy.load()) return;
  // The search's own stops: its worker, its teams of threads and its results phase poll them, and
  // nothing clears them, so a stop asked before the worker has begun is not lost.
  m_stops->Request();
}

wxString CGUIPanel::BuildHeaderLine(const wxArrayString& captions, const std::vector<int>& widths) {
  wxString header;
  for (size_t i = 0; i < captions.size(); ++i) {
    header += captions[i];
    int pad = (i < widths.size() ? widths[i] : 0) - static_cast<int>(captions[i].length());
    if (pad > 0) header += wxString('_', static_cast<size_t>(pad));
    header += "|";
  }
  return header;
}

// ---- Begin and the page's states ----

void CGUIPanel::OnBeginButton(wxCommandEvent& event) {
  for (int k = 0; k < kSearchKindCount; ++k)
    if (Info(static_cast<SearchKind>(k)).beginId == event.GetId()) OnBegin(static_cast<SearchKind>(k));
}

void CGUIPanel::OnBegin(SearchKind kind) {
  m_host->StopTimeRun();
  // A click while a search runs, or while a driver still holds the page before or after its search,
  // stops that search; it never starts a second driver.
  if (IsSearchRunning() || m_busy.load()) {
    RequestStopSearch();
    return;
  }
  m_stops = std::make_shared<SearchStops>();
  std::function<void(SearchContext&)> body;
  SearchSpan span;
  wxString header;
  bool ready = false;
  switch (kind) {
    case SearchKind::Passes: ready = PreparePassesSearch(body, span, header); break;
    case SearchKind::Flares: ready = PrepareFlaresSearch(body, span, header); break;
    case SearchKind::Transits: ready = PrepareTransitsSearch(body, span, header); break;
    case SearchKind::Cross: ready = PrepareStarSearch(true, body, span, header); break;
    case SearchKind::Approaches: ready = PrepareStarSearch(false, body, span, header); break;
  }
  if (!ready) return;
  TakePage(kind, span, header);
  const int headerLength = static_cast<int>(header.length());
  if (!StartWorker(kind, std::move(body), headerLength)) GiveBackPage(kind, -1, headerLength);
}

namespace {
bool RefuseBegin(CalcPageHost* host, const wxString& text) {
  host->ShowPageMessage(text, wxString(), wxOK | wxICON_EXCLAMATION);
  return false;
}
}  // namespace

bool CGUIPanel::ShowLimitMessage(const char* key) { return RefuseBegin(m_host, Tr(key)); }

bool CGUIPanel::ReadSetting(CVar* var) { return var->FromControl() || RefuseBegin(m_host, var->RefusalText()); }

void CGUIPanel::TakePage(SearchKind kind, const SearchSpan& span, const wxString& header) {
  m_busy = true;
  DisableTopControls();
  GetBeginButton(kind)->SetLabel(Tr("string_stop"));
  m_find->ChangeValue(wxString());
  m_list->ClearFilter();
  m_firstLine = m_list->GetLineCount();
  static const char* const startKeys[kSearchKindCount] = {"list_start_search", "list_start_cross", "list_start_passes",
                                                          "list_start_transit", "list_start_flares"};
  AddText(" ");
  AddText(FormatChecked(Tr(startKeys[static_cast<int>(kind)]), "From %s to %s", FormatLocalDateTime(span.start),
                           FormatLocalDateTime(span.end)));
  AddText(MakeRuleLine(static_cast<int>(header.length())));
  AddText(header);
}

void CGUIPanel::GiveBackPage(SearchKind kind, int foundCount, int headerLength, bool stopped) {
  // The worker's last act was to ask for this: it ends right after.
  JoinWorker();
  static const char* const foundKeys[kSearchKindCount] = {
      "list_panel_foundapproach_string", "list_panel_foundcross_string", "list_panel_foundpass_string",
      "list_panel_foundtransit_string", "list_panel_foundflare_string"};
  if (foundCount >= 0) {
    wxString found = FormatChecked(Tr(foundKeys[static_cast<int>(kind)]), "Found: %d", foundCount);
    // A stopped search may lack whole satellites; its count must not read like a complete one.
    if (stopped) found = FormatChecked(Tr("list_panel_stopped_string"), "%s (stopped)", found);
    m_host->SetSearchStatus(found);
  }
  AddText(MakeRuleLine(headerLength));
  AddText(wxString());
  EnableTopControls();
  wxButton* begin = GetBeginButton(kind);
  begin->SetLabel(Tr(Info(kind).beginKey));
  begin->Enable(true);
  m_list->ScrollToLine(m_firstLine + 1);
  m_busy = false;
}

bool CGUIPanel::StartWorker(SearchKind kind, std::function<void(SearchContext&)> body, int headerLength) {
  // The search holds the satellites from the click on, once with each stage's stop: a reload, or the
  // window closing, ends whichever stage it is in and waits for it, also before the worker has begun.
  std::vector<std::shared_ptr<SatSearchScope>> scopes;
  if (g_satDatabase) {
    for (int stage = 0; stage < SearchStops::kStageCount; ++stage) {
      scopes.push_back(std::make_shared<SatSearchScope>(
          *g_satDatabase, m_stops->Flag(static_cast<SearchStops::Stage>(stage)).get()));
      if (!scopes.back()->Started()) return false;
    }
  }
  std::shared_ptr<SearchChannel> channel = m_channel;
  // Held by the worker as long as the scopes that point to them.
  std::shared_ptr<SearchStops> stops = m_stops;
  // The search computes for the site as it is at its Begin: its threads never read the program's
  // site, whatever moves it meanwhile.
  const CObserver site = OptionsObserver();
  CSearchThread* thread =
      MakeThread(kind, [channel, kind, body = std::move(body), scopes, stops, headerLength, site]() mutable {
        SearchContext context(channel, kind, stops);
        {
          SearchSiteScope scope(site);
          body(context);
        }
        // The page is given back only once the search has let go of the satellites: a Begin on the
        // idle page then never meets this search still holding them.
        scopes.clear();
        const int found = context.GetFoundCount();
        // Read here, as the search ends: a click once it is over stops nothing.
        const bool stopped = stops->AnyRequested();
        channel->Post([kind, found, headerLength, stopped](CGUIPanel& page) {
          page.GiveBackPage(kind, found, headerLength, stopped);
        });
      });
  JoinWorker();  // the last search's, which has given the page back
  if (thread->Create() != wxTHREAD_NO_ERROR) {
    delete thread;
    return false;
  }
  if (thread->Run() != wxTHREAD_NO_ERROR) {
    delete thread;
    return false;
  }
  m_worker.reset(thread);
  return true;
}

void CGUIPanel::JoinWorker() {
  if (!m_worker) return;
  m_worker->Wait();
  m_worker.reset();
}

// ---- Handlers ----

void CGUIPanel::OnFindEnter(wxCommandEvent&) {
  if (m_busy.load()) return;
  wxString text = m_find->GetValue();
  text.Trim(true).Trim(false);
  if (text.empty() || !text.StartsWith("$")) return;
  m_find->SetValue(wxString());
  m_host->RunHiddenCommand(text);
}

void CGUIPanel::OnFindText(wxCommandEvent&) {
  if (m_busy.load()) return;
  wxString text = m_find->GetValue();
  wxString trimmed = text;
  trimmed.Trim(true).Trim(false);
  if (!trimmed.empty() && trimmed.StartsWith("$")) return;
  m_list->ApplyFilter(text);
  m_list->Refresh();
}

void CGUIPanel::OnClear(wxCommandEvent&) { ClearList(); }

void CGUIPanel::OnSave(wxCommandEvent&) {
  wxFileDialog dialog(this, Tr("TopPanel_save_btn"), wxString(), "out.txt", "*.txt",
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  PlaceCentred(&dialog);
  if (dialog.ShowModal() != wxID_OK) return;
  wxString error;
  if (!m_list->SaveToFile(dialog.GetPath(), &error))
    m_host->ShowPageMessage(error, Tr("msgbox_error_title"), wxOK | wxICON_EXCLAMATION);
}

void CGUIPanel::OnLineActivated(wxListEvent& event) {
  CGUIListLine* line = m_list->GetLine(event.GetIndex());
  if (line && line->event) m_host->GoToEvent(*line->event);
}

void CGUIPanel::OnLineRightClick(wxListEvent& event) {
  if (!wxGetKeyState(WXK_CONTROL)) return;
  wxColour highlight = g_options && g_options->CalcHlColor ? g_options->CalcHlColor->GetColour() : *wxYELLOW;
  m_list->ToggleMark(event.GetIndex(), highlight);
}

void CGUIPanel::OnPageChanged(wxBookCtrlEvent& event) {
  // An arrow on the tabs goes on to the next search page only while the keyboard stays there.
  if (!PageChangedOnTheTabs(m_notebook)) m_list->SetFocus();
  event.Skip();
}

void CGUIPanel::OnTransitDistanceCheck(wxCommandEvent&) {
  if (!g_options || !g_options->TransitDistance || !m_transitDistanceBox) return;
  if (wxTextCtrl* field = g_options->TransitDistance->GetTextCtrl()) field->Enable(!m_transitDistanceBox->GetValue());
}

void CGUIPanel::OnSize(wxSizeEvent& event) {
  if (m_list && m_host && m_host->IsShownForPage())
    m_list->FitColumn(std::max(100, GetClientSize().GetWidth() - 20));
  event.Skip();
}
