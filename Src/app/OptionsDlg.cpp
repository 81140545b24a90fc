#include "app/OptionsDlg.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <algorithm>

#include "app/AppMessages.h"
#include "app/AppSettings.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/TimeSliderDlg.h"
#include "astro/AstroEngine.h"
#include "core/JulianDate.h"
#include "core/SearchWait.h"
#include "mapview/MapPanel.h"
#include "predictions/SetupColumnsDlg.h"
#include "satellites/SatDatabase.h"
#include "settings/Boxes.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/CustomVar.h"
#include "settings/DialogKeys.h"
#include "settings/DoubleVar.h"
#include "settings/IntVar.h"
#include "settings/LangTable.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"
#include "settings/TimeTickVar.h"
#include "settings/VisMagVar.h"
#include "views/SatellitePanel.h"
#include "settings/ControlSize.h"
#include "settings/FirmLayout.h"

namespace {
wxString Tr(const char* key) { return TranslateKey(key); }

// The least room of a page: what does not fit is scrolled to.
const wxSize kLeastPage(300, 200);

bool Changed(const CVar* var) { return var && var->inDialog && !var->unchanged; }

void ShowBox(const wxString& text, wxWindow* parent) {
  ShowAppMessageBox(text, wxEmptyString, wxOK | wxICON_EXCLAMATION, parent);
}

// The field a number setting of the dialog is typed into; null for a setting of another kind.
const wxTextCtrl* NumberFieldOf(const CVar* var) {
  switch (var->GetKind()) {
    case VAR_LATLON: return static_cast<const CLatLonVar*>(var)->GetTextCtrl();
    case VAR_DOUBLE: return static_cast<const CDoubleVar*>(var)->GetTextCtrl();
    case VAR_CUSTOM1: return static_cast<const CCustom1Var*>(var)->GetTextCtrl();
    case VAR_CUSTOM5: return static_cast<const CCustom5Var*>(var)->GetTextCtrl();
    default: return nullptr;
  }
}

// The setting as the page names it: the caption beside (or above) its field.
wxString ShownLabel(const CVar* var) {
  wxString key;
  switch (var->GetKind()) {
    case VAR_LATLON: key = static_cast<const CLatLonVar*>(var)->GetTitle(); break;
    case VAR_DOUBLE: key = static_cast<const CDoubleVar*>(var)->GetTitle(); break;
    case VAR_CUSTOM1: key = static_cast<const CCustom1Var*>(var)->GetTitle(); break;
    case VAR_INT:
    case VAR_SPIN: key = static_cast<const CIntVar*>(var)->GetTitle(); break;
    case VAR_CUSTOM5: {
      // The field's own caption says only the quantity: the panel's says what it is of.
      const auto* shadow = static_cast<const CCustom5Var*>(var);
      if (!shadow->GetTitle().empty() && !shadow->GetValueTitle().empty())
        return TranslateKey(shadow->GetTitle()) + " - " + TranslateKey(shadow->GetValueTitle());
      break;
    }
    default: break;
  }
  const wxString label = key.empty() ? wxString() : TranslateKey(key);
  return label.empty() ? var->GetName() : label;
}
}  // namespace

COptionsDlg::COptionsDlg(wxWindow* parent, int)
    : wxDialog(parent, wxID_ANY, Tr("Options_title"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
  BuildPages();
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { if (Apply()) EndDialog(1); }, ID_OPT_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); }, ID_OPT_APPLY);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, ID_OPT_CANCEL);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddObserver(); }, ID_OPT_ADD_OBSERVER);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { SetupColumns(event.GetId()); }, ID_OPT_PASS_COLUMNS,
       ID_OPT_FLARE_COLUMNS);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    wxMenu* menu = BuildObserverMenu();
    PopupMenuThenSend(*this, *menu);
    delete menu;
  }, ID_OPT_OBSERVER_MENU);
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnObserverMenuItem(event.GetId()); });
  // The close box is Cancel.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Cancel(); });
}

COptionsDlg::~COptionsDlg() {
  for (CVar* var : m_shownOrder) var->ForgetControls();
}

void COptionsDlg::EndDialog(int result) {
  if (IsModal())
    EndModal(result);
  else
    Hide();
}

// ---- Pages ----

wxPanel* COptionsDlg::AddPage(const char* captionKey, wxStaticBoxSizer*& frame) {
  // The sky and chart pages are wider and taller than a 1024 x 600 screen: there the pages scroll.
  auto* page = new CScrollPanel(m_notebook, kLeastPage);
  frame = new CFramedBoxSizer(wxVERTICAL, page);
  frame->Add(350, 10);  // every page at least 350 pixels wide
  page->SetSizer(frame);
  m_notebook->AddPage(page, Tr(captionKey), false);
  return page;
}

void COptionsDlg::Shown(CVar* var) {
  if (!m_shown.insert(var).second) return;
  m_shownOrder.push_back(var);
  // Rows are added to the page made last.
  if (m_notebook->GetPageCount() > 0) m_pageOf[var] = m_notebook->GetPageText(m_notebook->GetPageCount() - 1);
}

void COptionsDlg::AddRow(wxWindow* parent, wxSizer* sizer, CVar* var) {
  if (!var) return;
  if (wxSizer* row = var->CreateRow(parent)) {
    sizer->Add(row, 0, wxALL, 3);
    Shown(var);
  }
}

void COptionsDlg::AddRows(wxWindow* parent, wxSizer* sizer, std::initializer_list<CVar*> vars) {
  for (CVar* var : vars) AddRow(parent, sizer, var);
}

wxSizer* COptionsDlg::AddFrame(wxWindow* parent, wxSizer* sizer, std::initializer_list<CVar*> vars,
                               const char* captionKey) {
  auto* frame = new CFramedBoxSizer(wxVERTICAL, parent, captionKey ? Tr(captionKey) : wxString());
  AddRows(frame->GetStaticBox(), frame, vars);
  sizer->Add(frame, 0, wxEXPAND | wxALL, 3);
  return frame;
}

void COptionsDlg::BuildPages() {
  auto* main = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_MULTILINE);
  main->Add(m_notebook, 1, wxEXPAND);
  if (g_options) {
    BuildObserverPage();
    BuildCommonPage();
    BuildSatellitesPage();
    BuildStarsPage();
    BuildSkyPage();
    BuildChartPage();
    BuildMapPage();
    BuildCalcPage();
  }
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, ID_OPT_OK, Tr("Common_ok_btn")), 0, wxALL, 3);
  buttons->Add(new wxButton(this, ID_OPT_APPLY, Tr("Common_apply_btn")), 0, wxALL, 3);
  buttons->Add(new wxButton(this, ID_OPT_CANCEL, Tr("Common_cancel_btn")), 0, wxALL, 3);
  main->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 3);
  // As large as the largest page where the screen has room (PlaceCentred fits it to a smaller one).
  SetSizer(main);
  FitWholeContents(*this);
  SetDialogKeys(this, ID_OPT_OK, ID_OPT_CANCEL);
}

void COptionsDlg::BuildObserverPage() {
  COptions& o = *g_options;
  wxStaticBoxSizer* frame;
  AddPage("Options_pageObs_title", frame);
  wxWindow* box = frame->GetStaticBox();
  auto* grid = new wxFlexGridSizer(2, 5, 10);
  for (CLatLonVar* var : {o.Latitude, o.Longitude}) {
    if (!var) continue;
    grid->Add(var->CreateLabel(box), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(var->CreateRow(box));
    Shown(var);
  }
  if (o.Height) {
    grid->Add(o.Height->CreateLabel(box), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(o.Height->CreateTextCtrl(box, wxSize(85, 22)));
    Shown(o.Height);
  }
  frame->Add(grid, 0, wxALL, 5);
  AddRow(box, frame, o.Timezone);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* add = new wxButton(box, ID_OPT_ADD_OBSERVER, Tr("Options_addobs_btn"));
  add->SetToolTip(Tr("Options_addobs_tooltip"));
  auto* get = new wxButton(box, ID_OPT_OBSERVER_MENU, Tr("Options_getobs_btn"));
  get->SetToolTip(Tr("Options_getobs_tooltip"));
  row->Add(add, 0, wxRIGHT, 5);
  row->Add(get);
  frame->Add(row, 0, wxALL, 5);
}

void COptionsDlg::BuildCommonPage() {
  COptions& o = *g_options;
  wxStaticBoxSizer* frame;
  AddPage("Options_pageCommon_title", frame);
  wxWindow* box = frame->GetStaticBox();
  auto* grid = new wxFlexGridSizer(2, 5, 10);
  for (CChoiceVar* var : {o.DateFormat}) {
    if (!var) continue;
    grid->Add(var->CreateLabel(box), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(var->CreateChoice(box));
    Shown(var);
  }
  if (o.Language) {
    grid->Add(o.Language->CreateLabel(box), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(o.Language->CreateChoice(box));
    Shown(o.Language);
  }
  for (CChoiceVar* var : {o.InitPage, o.ResultPage}) {
    if (!var) continue;
    grid->Add(var->CreateLabel(box), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(var->CreateChoice(box));
    Shown(var);
  }
  for (CDoubleVar* var : {o.TimeStep, o.SliderInterval}) {
    if (!var) continue;
    grid->Add(var->CreateLabel(box), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(var->CreateTextCtrl(box, wxSize(75, 22)));
    Shown(var);
  }
  frame->Add(grid, 0, wxALL, 5);
  AddRows(box, frame, {o.MouseCoords, o.LatLonType, o.RunOnStart, o.DynamicalTime, o.ExitConfirm, o.FovPosition,
                       o.SaveTime});
}

void COptionsDlg::BuildSatellitesPage() {
  wxStaticBoxSizer* frame;
  AddPage("Options_pageSats_title", frame);
  wxWindow* box = frame->GetStaticBox();
  for (int i = 0; i < g_options->GetVarCount(); ++i) {
    CVar* var = g_options->GetVar(i);
    if (!var->inDialog || !var->GetSection().IsSameAs("satellites", false)) continue;
    var->SetUnchanged();
    switch (var->GetKind()) {
      case VAR_INT:
      case VAR_DOUBLE:
      case VAR_DOUBLE_DEG:
      case VAR_BOOL:
      case VAR_CUSTOM1:
      case VAR_CUSTOM4:
      case VAR_COLOR:
      case VAR_CHOICE:
      case VAR_CUSTOM2:
      case VAR_SPIN:
      case VAR_RADIOBUT:
      case VAR_RADIO:
      case VAR_FONT:
        AddRow(box, frame, var);
        break;
      default:
        break;  // kinds without a row here
    }
  }
}

void COptionsDlg::BuildStarsPage() {
  COptions& o = *g_options;
  wxStaticBoxSizer* frame;
  AddPage("Options_pageStars_title", frame);
  wxWindow* box = frame->GetStaticBox();
  wxSizer* cats = AddFrame(box, frame, {o.BSCCat, o.Sky2000Cat, o.Tycho2Cat}, "Options_starcats_static");
  cats->SetMinSize(200, -1);
  AddRow(box, frame, o.StarNameType);
}

void COptionsDlg::BuildSkyPage() {
  COptions& o = *g_options;
  wxStaticBoxSizer* frame;
  AddPage("Options_pageSky_title", frame);
  wxWindow* box = frame->GetStaticBox();
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* right = new wxBoxSizer(wxVERTICAL);
  AddFrame(box, left, {o.SkyStarColor, o.SkyVisMag, o.SkyStarSize, o.SkyStarK1, o.SkyStarK2, o.SkyStarDrawType});
  AddFrame(box, left, {o.SkyHorGrid, o.SkyEqGrid, o.SkyHorGridNumbers, o.SkyEqGridNumbers, o.SkyLHA});
  AddFrame(box, right, {o.SkySatColor, o.SkySatMColor, o.SkySatMarkerSize, o.SkySatPointSize, o.SkySatDrawType,
                        o.SkySatBox, o.SkySatTrackColor, o.SkySatTrackShadowColor, o.SkyTrackType, o.SkyTimeTick});
  auto* view = new CFramedBoxSizer(wxVERTICAL, box);
  wxWindow* viewBox = view->GetStaticBox();
  auto* flips = new wxBoxSizer(wxHORIZONTAL);
  auto* flipColumn = new wxBoxSizer(wxVERTICAL);
  AddRows(viewBox, flipColumn, {o.SkyFlipHorizontal, o.SkyFlipVertical});
  flips->Add(flipColumn);
  AddRow(viewBox, flips, o.SkyMountType);
  view->Add(flips);
  AddRows(viewBox, view, {o.SkyConstelColor, o.SkyConstelNameColor, o.SkyMilkyway, o.SkyFont,
                          o.SkyDarkPlanetSideContrast, o.SkyShadowlevel});
  auto* third = new wxBoxSizer(wxVERTICAL);
  third->Add(view, 0, wxEXPAND | wxALL, 3);
  columns->Add(left);
  columns->Add(right);
  columns->Add(third);
  frame->Add(columns);
}

void COptionsDlg::BuildChartPage() {
  COptions& o = *g_options;
  wxStaticBoxSizer* frame;
  AddPage("Options_pageChart_title", frame);
  wxWindow* box = frame->GetStaticBox();
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* right = new wxBoxSizer(wxVERTICAL);
  AddFrame(box, left, {o.ChartStarColor, o.ChartVisMag, o.ChartStarSize, o.ChartStarK1, o.ChartStarK2,
                       o.ChartStarDrawType});
  AddFrame(box, left, {o.ChartHorGrid, o.ChartEqGrid, o.ChartHorGridNumbers, o.ChartEqGridNumbers, o.ChartLHA});
  AddFrame(box, right, {o.ChartSatColor, o.ChartSatMColor, o.ChartSatMarkerSize, o.ChartSatPointSize,
                        o.ChartSatDrawType, o.ChartSatBox, o.ChartSatTrackColor, o.ChartSatTrackShadowColor,
                        o.ChartTrackType, o.ChartTimeTick});
  auto* third = new wxBoxSizer(wxVERTICAL);
  AddRows(box, third, {o.ChartFont, o.ChartInvertMap, o.ChartConstelColor, o.ChartConstelNameColor,
                       o.ChartMilkyway, o.ChartShadowlevel});
  columns->Add(left);
  columns->Add(right);
  columns->Add(third);
  frame->Add(columns);
}

void COptionsDlg::BuildMapPage() {
  COptions& o = *g_options;
  wxStaticBoxSizer* frame;
  AddPage("Options_pageMap_title", frame);
  AddFrame(frame->GetStaticBox(), frame,
           {o.MapSatTrackColor, o.MapSatTrackShadowColor, o.MapSatColor, o.MapGridColor, o.MapRadioHorizonColor,
            o.MapFont, o.MapSunHorizonColor, o.MapSunFillHorizonColor, o.MapSunDisk, o.MapMoonDisk,
            o.MapSunTwilight, o.MapSatBox});
}

void COptionsDlg::BuildCalcPage() {
  COptions& o = *g_options;
  wxStaticBoxSizer* frame;
  AddPage("Options_pageCalc_title", frame);
  wxWindow* box = frame->GetStaticBox();
  AddRows(box, frame, {o.CalcFont, o.CalcBkgColor, o.CalcHlColor});
  auto* columns = new CFramedBoxSizer(wxVERTICAL, box, Tr("Options_tableColumns"));
  auto* grid = new wxFlexGridSizer(2, 5, 5);
  struct Setup {
    const char* caption;
    int id;
  };
  for (const Setup& s : {Setup{"SearchPanel_title", ID_OPT_SEARCH_COLUMNS}, Setup{"PassesPanel_title", ID_OPT_PASS_COLUMNS},
                         Setup{"TransitPanel_title", ID_OPT_TRANSIT_COLUMNS},
                         Setup{"FlaresPanel_title", ID_OPT_FLARE_COLUMNS}, Setup{"CrossPanel_title", ID_OPT_CROSS_COLUMNS}}) {
    grid->Add(new wxStaticText(columns->GetStaticBox(), wxID_ANY, Tr(s.caption)), 0, wxALIGN_CENTER_VERTICAL);
    auto* button = new wxButton(columns->GetStaticBox(), s.id, Tr("ColumnsDlg_title"));
    grid->Add(button);
  }
  columns->Add(grid, 0, wxALL, 3);
  frame->Add(columns, 0, wxEXPAND | wxALL, 3);
}

namespace {
wxArrayString Keys(std::initializer_list<const char*> keys) {
  wxArrayString out;
  for (const char* key : keys) out.Add(key);
  return out;
}
}  // namespace

wxArrayString GetPassColumnKeys() {
  return Keys({"tc_name", "tc_intdes", "tc_norad", "tc_maxEl", "tc_satMag", "tc_riseTime", "tc_setTime",
               "tc_dataAge", "tc_passDuration"});
}
wxArrayString GetSearchColumnKeys() {
  return Keys({"tc_name", "tc_intdes", "tc_norad", "tc_star", "tc_starMag", "tc_satMag", "tc_dist", "tc_el", "tc_az",
               "tc_riseTime", "tc_setTime", "tc_time", "tc_dataAge", "tc_passDuration"});
}
wxArrayString GetCrossColumnKeys() {
  return Keys({"tc_name", "tc_intdes", "tc_norad", "tc_star", "tc_star2", "tc_starMaxMag", "tc_crossAngle",
               "tc_crossRatio", "tc_satMag", "tc_dist", "tc_el", "tc_az", "tc_riseTime", "tc_setTime", "tc_time",
               "tc_dataAge", "tc_passDuration"});
}
wxArrayString GetTransitColumnKeys() {
  return Keys({"tc_name", "tc_intdes", "tc_norad", "tc_object", "tc_satMag", "tc_dist", "tc_el", "tc_az",
               "tc_riseTime", "tc_setTime", "tc_timeTz", "tc_site", "tc_dataAge", "tc_passDuration"});
}
wxArrayString GetFlareColumnKeys() {
  return Keys({"tc_name", "tc_intdes", "tc_norad", "tc_flareMag", "tc_el", "tc_az", "tc_mirrorAngle",
               "tc_mirrorName", "tc_status", "tc_time", "tc_riseTime", "tc_setTime", "tc_dataAge", "tc_passDuration"});
}

void COptionsDlg::SetupColumns(int buttonId) {
  if (!g_options) return;
  COptions& o = *g_options;
  CChoiceVar* var = nullptr;
  wxArrayString keys;
  switch (buttonId) {
    case ID_OPT_PASS_COLUMNS: var = o.PassColumns; keys = GetPassColumnKeys(); break;
    case ID_OPT_SEARCH_COLUMNS: var = o.SearchColumns; keys = GetSearchColumnKeys(); break;
    case ID_OPT_CROSS_COLUMNS: var = o.CrossColumns; keys = GetCrossColumnKeys(); break;
    case ID_OPT_TRANSIT_COLUMNS: var = o.TransitColumns; keys = GetTransitColumnKeys(); break;
    case ID_OPT_FLARE_COLUMNS: var = o.FlaresColumns; keys = GetFlareColumnKeys(); break;
    default: return;
  }
  if (!var) return;
  CSetupColumnsDlg dialog(this, var, keys);
  PlaceCentred(&dialog);
  dialog.ShowModal();
}

// ---- Showing and applying ----

std::vector<CVar*> COptionsDlg::DialogVars() const {
  std::vector<CVar*> vars;
  if (!g_options) return vars;
  for (int i = 0; i < g_options->GetVarCount(); ++i)
    if (g_options->GetVar(i)->inDialog) vars.push_back(g_options->GetVar(i));
  return vars;
}

void COptionsDlg::FillControls() {
  if (!g_options) return;
  m_edit.Begin(DialogVars());
  for (CVar* var : m_edit.Vars()) {
    var->SetUnchanged();
    var->ToControl();
  }
}

int COptionsDlg::ShowModalFilled() {
  FillControls();
  PlaceCentred(this);
  return ShowModal();
}

std::vector<CVar*> COptionsDlg::UnreadableControls() const {
  std::vector<CVar*> bad;
  for (CVar* var : m_shownOrder) {
    bool ok = true;
    double d;
    int n;
    switch (var->GetKind()) {
      case VAR_LATLON: {
        auto* v = static_cast<CLatLonVar*>(var);
        ok = !v->GetTextCtrl() || v->ParseText(v->GetTextCtrl()->GetValue(), d);
        break;
      }
      case VAR_DOUBLE: {
        auto* v = static_cast<CDoubleVar*>(var);
        ok = !v->GetTextCtrl() || (TextToDouble(v->GetTextCtrl()->GetValue(), d) && v->Takes(d));
        break;
      }
      case VAR_CUSTOM1: {
        // While the flag is ticked the field shows what the flag stands for (the computer's zone), which
        // the setting takes whatever it is.
        auto* v = static_cast<CCustom1Var*>(var);
        const bool flagged = v->GetCheckBox() && v->GetCheckBox()->GetValue();
        ok = !v->GetTextCtrl() || (TextToDouble(v->GetTextCtrl()->GetValue(), d) && (flagged || v->Takes(d)));
        break;
      }
      case VAR_CUSTOM5: {
        auto* v = static_cast<CCustom5Var*>(var);
        ok = !v->GetTextCtrl() || (TextToDouble(v->GetTextCtrl()->GetValue(), d) && v->Takes(d));
        break;
      }
      case VAR_INT:
      case VAR_SPIN: {
        auto* v = static_cast<CIntVar*>(var);
        if (v->GetTextCtrl()) {
          ok = TextToInt(v->GetTextCtrl()->GetValue(), n) && v->GetRange().Takes(n);
        }
        break;
      }
      default:
        break;
    }
    if (!ok) bad.push_back(var);
  }
  return bad;
}

wxString COptionsDlg::LabelInBox(const CVar* var) const {
  const wxString label = ShownLabel(var);
  // The sky's and the chart's fields of one quantity share a caption: the page tells them apart.
  const auto page = m_pageOf.find(var);
  if (page == m_pageOf.end()) return label;
  for (const CVar* other : m_shownOrder)
    if (other != var && ShownLabel(other) == label) return page->second + " - " + label;
  return label;
}

wxString COptionsDlg::BadValuesText(const std::vector<CVar*>& bad) const {
  wxString text = Tr("msgbox_options_badvalue");
  for (CVar* var : bad) {
    text += "\n" + LabelInBox(var);
    // A number that reads and is refused all the same: the user is told what the setting takes, and why
    // a number within that is refused.
    if (var->RangeText().empty()) continue;
    text += ": " + var->RangeText();
    const wxTextCtrl* field = NumberFieldOf(var);
    double v;
    if (field && TextToDouble(field->GetValue(), v) && IsTooNearZero(v))
      text += "; " + field->GetValue().Strip(wxString::both) + " is too near 0 to be a number of its own";
  }
  return text;
}

bool COptionsDlg::Apply() {
  if (!g_options) return false;
  COptions& o = *g_options;
  // Propagators, the observer and the catalogues are a running search's inputs: nothing changes under
  // it. The dialog reads all of them before it puts any in force, so it asks once, here.
  if (WaitsForRunningSearch(searchwait::kOptionsBusy)) return false;
  // A value the setting does not take (a latitude beyond 90 degrees, a word in a number field) stops
  // the whole Apply, so that the settings never end up half applied.
  std::vector<CVar*> bad = UnreadableControls();
  if (!bad.empty()) {
    ShowBox(BadValuesText(bad), this);
    return false;
  }

  // The values stored before the edit, for a Cancel (an Apply of a dialog never filled counts them
  // as it finds them).
  if (m_edit.Vars().empty()) m_edit.Begin(DialogVars());

  // 1. The local clock reading under the zone in force before the edit.
  const DateTimeFields localBefore = LocalClockReading();

  // 2. Controls to settings; a cleared mark afterwards means the user changed it.
  for (int i = 0; i < o.GetVarCount(); ++i) {
    CVar* var = o.GetVar(i);
    if (!var->inDialog) continue;
    var->SetUnchanged();
    var->FromControl();
  }
  PutInForce(localBefore);

  // 15, 16. The changed settings into their buffers, and their files to disk.
  // The settings already act; a file that could not be written is said at once, and the dialog stays
  // open with the values, so that the user can make room or change the rights and apply again. A
  // Cancel then takes back what is not on disk.
  wxString error;
  if (!m_edit.Save(o, &error)) {
    ShowAppSaveFailure(error, this);
    return false;
  }
  return true;
}

DateTimeFields COptionsDlg::LocalClockReading() const {
  KestravonFrame* frame = g_mainFrame;
  return JdToLocalDateTimeFields(frame ? frame->GetTime() : GetCurrentJd());
}

void COptionsDlg::Cancel() {
  // A change that an OK or Apply put in force and could not store is given up with the edit: the
  // settings go back to what their files hold, and whatever follows them is put right again, as
  // for any change. That is a change of a running search's inputs as well, asked for as at Apply.
  if (g_options) {
    const std::vector<CVar*>& vars = m_edit.Vars();
    const bool takesBack = std::any_of(vars.begin(), vars.end(), [](CVar* var) { return g_options->IsUnsaved(var); });
    if (takesBack && WaitsForRunningSearch(searchwait::kOptionsBusy)) return;
    const DateTimeFields localBefore = LocalClockReading();
    if (!m_edit.TakeBackUnsaved(*g_options).empty()) PutInForce(localBefore);
    for (CVar* var : m_edit.Vars()) var->SetUnchanged();
  }
  EndDialog(0);
}

void COptionsDlg::PutInForce(const DateTimeFields& localBefore) {
  COptions& o = *g_options;
  KestravonFrame* frame = g_mainFrame;

  // 3. Observer. The values are stored in the settings already, where the setters that ask for a
  // running search would find nothing to change and never ask: the dialog asked for all of its inputs
  // before it read them (Apply), or before it takes back what it could not store (Cancel). What follows
  // the site is put in force without asking.
  bool observerChanged = false;
  if (Changed(o.Latitude)) o.PutLatitude(o.Latitude->value), observerChanged = true;
  if (Changed(o.Longitude)) o.PutLongitude(o.Longitude->value), observerChanged = true;
  if (Changed(o.Height)) o.PutHeight(o.Height->value), observerChanged = true;
  bool cataloguesChanged = Changed(o.BSCCat) || Changed(o.Sky2000Cat) || Changed(o.Tycho2Cat);
  if (g_astroEngine && (observerChanged || cataloguesChanged || Changed(o.StarNameType)))
    g_astroEngine->SetSettings(MakeAstroSettings(o));
  if (observerChanged) {
    if (g_astroEngine) {
      g_astroEngine->ResetStarCaches();
      g_astroEngine->UpdateObserverGeocentric();
    }
    if (g_satDatabase) g_satDatabase->ShowObserverStatus();
  }

  // 4. A new zone keeps the local clock reading: the instant moves. Real time stays the current
  // instant, which no zone moves; only its reading changes.
  CDynamicDlg* slider = frame ? frame->GetTimeSlider() : nullptr;
  if (Changed(o.Timezone)) {
    if (!(frame && frame->IsRealTimeMode())) {
      double moved = LocalDateTimeFieldsToJd(localBefore);
      if (frame) frame->SetTime(moved);
      if (slider) slider->SetTime(moved);
    }
    if (g_satDatabase) g_satDatabase->ShowTimeZoneStatus();
  }
  // 5.
  if (Changed(o.SliderInterval) && slider && frame) slider->SetTime(frame->GetTime());

  // 6. Star catalogues.
  bool starsChanged = cataloguesChanged || (o.ActiveStars && !o.ActiveStars->unchanged);
  if (cataloguesChanged && g_astroEngine) {
    g_astroEngine->CreateCatalogues();
    CopyCatalogueAvailability(g_astroEngine->GetSettings(), o);
  }
  if (cataloguesChanged && frame) {
    if (Changed(o.BSCCat) && !o.BSCCat->flag) {
      frame->SetConstellations(false);
      // The figures join catalogue stars: a view not shown now would otherwise come back with its
      // figure switch on and nothing to draw.
      for (ViewPanel* each : frame->GetViewPanels())
        if (auto* panel = dynamic_cast<CSatellitePanel*>(each)) panel->SetConstellations(false);
    }
    frame->UpdateCatalogCommands();
  }

  // 7.
  if ((Changed(o.CalcBkgColor) || Changed(o.CalcFont) || Changed(o.CalcHlColor)) && frame) frame->ApplyCalcListStyle();

  // 8. Each view's letters at its new font.
  if (Changed(o.SkyFont) && frame) frame->ApplySkyFont();
  if (Changed(o.ChartFont) && frame) frame->ApplyChartFont();

  // 9. The mount and the flips are the sky's own settings, not the shown page's: their checks follow
  // them whichever page is shown.
  ViewPanel* view = frame ? frame->GetActiveViewPanel() : nullptr;
  if (frame) {
    if (Changed(o.SkyMountType)) frame->SyncMountCheck();
    if (Changed(o.SkyFlipHorizontal)) frame->SyncFlipHorizontalCheck();
    if (Changed(o.SkyFlipVertical)) frame->SyncFlipVerticalCheck();
  }
  // A new site turns the equatorial mount's picture as a new mount or flip does.
  const bool viewMoved = Changed(o.SkyMountType) || Changed(o.SkyFlipHorizontal) || Changed(o.SkyFlipVertical) ||
                         Changed(o.ChartInvertMap) || Changed(o.Latitude) || Changed(o.Longitude);

  // 10. Check marks of the drawing switches, from what the shown view now draws.
  if (view) {
    auto sync = [&](CVar* sky, CVar* chart, int command, bool on) {
      if (Changed(sky) || Changed(chart)) frame->SetCommandCheck(command, on);
    };
    sync(o.SkyEqGrid, o.ChartEqGrid, ID_EQ_GRID, view->IsEqGrid());
    sync(o.SkyHorGrid, o.ChartHorGrid, ID_HOR_GRID, view->IsHorGrid());
    sync(o.SkyConstelColor, o.ChartConstelColor, ID_CONSTELLATIONS, view->IsConstellations());
    sync(o.SkyMilkyway, o.ChartMilkyway, ID_MILKYWAY, view->IsMilkyWay());
    sync(o.SkyShadowlevel, o.ChartShadowlevel, ID_UMBRA, view->IsUmbra());
    sync(o.SkyShadowlevel, o.ChartShadowlevel, ID_PENUMBRA, view->IsPenumbra());
  }

  // 11. Propagators, without stopping searches: none runs, as the dialog asked above.
  if (g_satDatabase && (Changed(o.SgpModel) || Changed(o.EarthModel))) {
    if (Changed(o.EarthModel)) g_satDatabase->PutEarthModel();
    g_satDatabase->PutSgpModel();
  }

  // 12.
  if (Changed(o.MapSatColor) && frame && frame->GetMapView()) frame->GetMapView()->UpdateSatelliteIcons();

  // 13. Tracks drawn with the new time ticks, and again with the new track type.
  if (frame && (Changed(o.SkyTimeTick) || Changed(o.ChartTimeTick))) frame->RecalcTracks();
  if (frame && (Changed(o.SkyTrackType) || Changed(o.ChartTrackType))) frame->RecalcTracks();

  // 14. The shown view turned to its new mount or flips, at its new limiting magnitude, without a
  // target star the new catalogues may no longer hold; then one full redraw.
  if (view) {
    if (CSatellitePanel* panel = frame->GetActiveSatellitePanel()) {
      if (viewMoved) panel->LookAt(panel->GetCenterAltitude(), panel->GetCenterAzimuth(), false);
      if (Changed(o.SkyVisMag) || Changed(o.ChartVisMag)) panel->UpdateLimitingMagnitude();
      if (starsChanged && (panel->HasTargetStar() || panel->HasTargetStarPair())) panel->ClearTarget();
    }
    view->ResetSatellites();
    view->ResetCaches();
    view->OnTimeChanged(frame->GetTime());
  }
}

// ---- Observer sites ----

std::function<wxString()>& COptionsDlg::NamePrompt() {
  static std::function<wxString()> prompt = [] {
    wxTextEntryDialog dialog(nullptr, Tr("options_newobs_static"), Tr("options_newobs_title"), wxEmptyString,
                             wxOK | wxCANCEL | wxCENTRE);
    PlaceCentred(&dialog, CentreOver::Screen);
    return dialog.ShowModal() == wxID_OK ? dialog.GetValue() : wxString();
  };
  return prompt;
}

void COptionsDlg::AddObserver() {
  if (!g_options || !g_options->GetObserverList()) return;
  COptions& o = *g_options;
  CObserverList& list = *o.GetObserverList();
  // Tested as it will be stored: "[Home]" or " Home" would otherwise pass as another name than "Home".
  const wxString typed = NamePrompt()();
  const wxString name = CObserverList::CleanName(typed);
  if (name.empty()) {
    // Nothing typed is a cancel; a name of brackets alone is refused with a word.
    if (!typed.Strip(wxString::both).empty()) ShowBox(Tr("msgbox_obsnoname"), this);
    return;
  }
  if (list.Count() >= CObserverList::kMaxSites) {
    ShowBox(Tr("msgbox_tomuchobs"), this);
    return;
  }
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Item(i)->GetName().IsSameAs(name, false)) {
      ShowBox(Tr("msgbox_obsexist"), this);
      return;
    }
  }
  if (!o.Latitude || !o.Longitude || !o.Height || !o.Timezone) return;
  // The site is what OK would store from the fields; the settings themselves change only at OK or
  // Apply, which then read every field as it stands. A field OK would refuse is refused here too,
  // with the same words, and makes no site.
  std::vector<CVar*> bad;
  for (CVar* var : UnreadableControls())
    if (var == o.Latitude || var == o.Longitude || var == o.Height || var == o.Timezone) bad.push_back(var);
  if (!bad.empty()) {
    ShowBox(BadValuesText(bad), this);
    return;
  }
  double lat, lon, height, zone;
  if (!o.Latitude->PeekControl(lat) || !o.Longitude->PeekControl(lon) || !o.Height->PeekControl(height) ||
      !o.Timezone->PeekControl(zone))
    return;
  // On the site step, which the list keeps and the fields show when the site is picked: a site typed
  // in degrees, minutes and seconds is stored with six decimals as every other.
  list.GetArray().Add(new CObserver(CLatLonVar::RoundToSiteStep(lat), CLatLonVar::RoundToSiteStep(lon), height,
                                    zone, name));
  // The site stays in the list (and the menu) for this session either way.
  wxString error;
  if (!list.Save(&error)) ShowAppSaveFailure(error, this);
}

wxMenu* COptionsDlg::BuildObserverMenu() const {
  auto* menu = new wxMenu;
  CObserverList* list = g_options ? g_options->GetObserverList() : nullptr;
  int count = list ? list->Count() : 0;
  for (int i = 0; i < count; ++i)
    menu->Append(ID_OPT_OBSERVER_FIRST + i, wxString::Format("%-30s", list->Item(i)->GetName()));
  if (count > 0) menu->AppendSeparator();
  menu->Append(ID_OPT_CLEAR_OBSERVERS, Tr("options_clearobs_menu"));
  menu->Enable(ID_OPT_CLEAR_OBSERVERS, count > 0);
  return menu;
}

void COptionsDlg::OnObserverMenuItem(int id) {
  CObserverList* list = g_options ? g_options->GetObserverList() : nullptr;
  if (!list) return;
  COptions& o = *g_options;
  if (id == ID_OPT_CLEAR_OBSERVERS) {
    // A question that deletes defaults to No: an Enter pressed without reading keeps the list.
    if (ShowAppMessageBox(Tr("options_clearobs_msb"), Tr("options_clearobs_dlg"), wxYES_NO | wxNO_DEFAULT, this) ==
        wxYES) {
      list->GetArray().DeleteAll();
      wxString error;
      if (!list->Save(&error)) ShowAppSaveFailure(error, this);
    }
    return;
  }
  int index = id - ID_OPT_OBSERVER_FIRST;
  if (index < 0 || index >= list->Count()) return;
  const CObserver* site = list->Item(index);
  auto put = [](wxTextCtrl* text, double value) {
    if (text) text->ChangeValue(FormatNumberWhole("%g", value));
  };
  // The angle fields take the site step.
  auto putAngle = [](CLatLonVar* var, double value) {
    if (var && var->GetTextCtrl()) var->GetTextCtrl()->ChangeValue(CLatLonVar::SiteText(value));
  };
  putAngle(o.Latitude, site->latitude);
  putAngle(o.Longitude, site->longitude);
  put(o.Height ? o.Height->GetTextCtrl() : nullptr, site->height);
  if (o.Timezone) {
    put(o.Timezone->GetTextCtrl(), site->timezone);
    if (o.Timezone->GetCheckBox()) o.Timezone->GetCheckBox()->SetValue(false);
    if (o.Timezone->GetTextCtrl()) o.Timezone->GetTextCtrl()->Enable(true);
  }
}
