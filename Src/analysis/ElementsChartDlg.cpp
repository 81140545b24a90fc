/*
 * Runs the orbit evolution chart dialog: the user picks a quantity, its argument, their units, a
 * style and a file or folder, and each press of Plot adds one series to the plot window. Plot
 * copies the controls into the settings variables and unit picks, BuildSeries reads the element
 * sets and turns them into samples, and AddSeriesLayer draws them before the series moves into
 * m_series. Clicks, style changes, export and Clear all work on m_series. The elements and units a
 * series points to live in m_elements, so that list must stay unchanged while series exist.
 * Messages, file choosers and popup menus go through GetAnalysisServices().
 */
#include "analysis/ElementsChartDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "analysis/AnalysisServices.h"
#include "analysis/PlotLayers.h"
#include "core/FileUtils.h"
#include "core/SafeFormat.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"
#include "settings/Boxes.h"

// The choice and scroll entries are tied to no particular control. OnChoice therefore checks which
// control sent the event, while OnStyleChanged rereads all three style settings whatever moved.
wxBEGIN_EVENT_TABLE(ElementsChartDlg, wxDialog)
  EVT_BUTTON(ID_CHART_PLOT, ElementsChartDlg::OnPlot)
  EVT_BUTTON(ID_CHART_BROWSE, ElementsChartDlg::ShowBrowseMenu)
  EVT_BUTTON(ID_CHART_EXPORT, ElementsChartDlg::OnExport)
  EVT_BUTTON(ID_CHART_CLEAR, ElementsChartDlg::OnClear)
  EVT_MENU(ID_CHART_TLEINFO, ElementsChartDlg::OnElementSetInfo)
  EVT_MENU(ID_CHART_RESET, ElementsChartDlg::OnResetView)
  EVT_MENU(ID_CHART_FILE, ElementsChartDlg::OnBrowseFile)
  EVT_MENU(ID_CHART_DIR, ElementsChartDlg::OnBrowseDir)
  EVT_BUTTON(ID_CHART_CLOSE, ElementsChartDlg::OnCloseButton)
  EVT_CLOSE(ElementsChartDlg::OnCloseWindow)
  EVT_CHOICE(wxID_ANY, ElementsChartDlg::OnChoice)
  EVT_SCROLL_THUMBTRACK(ElementsChartDlg::OnStyleChanged)
wxEND_EVENT_TABLE()

namespace {
const char* const kSection = "OrbitEvolution";
}

ElementsChartDlg::ElementsChartDlg(wxWindow* parent, int satIndex)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER),
      m_satIndex(satIndex) {
  // Without a database, or with an index outside it, the name stays empty and the dialog still
  // opens.
  wxString name = g_satDatabase && satIndex >= 0 && satIndex < g_satDatabase->GetSatCount()
                      ? g_satDatabase->GetSatName(satIndex)
                      : wxString();
  SetTitle(TranslateKey("ElementsChartDlg_title") + " - " + name);

  // The list order is what ties a choice to its element: keys runs parallel to m_elements and
  // argKeys to m_arguments, so position n in a choice is entry n of its vector. m_arguments only
  // borrows pointers from m_elements.
  m_elements = MakeChartElements();
  wxArrayString keys, argKeys;
  for (const auto& e : m_elements) {
    keys.Add(e->GetKey());
    if (e->IsArgument()) {
      argKeys.Add(e->GetKey());
      m_arguments.push_back(e.get());
    }
  }
  m_parameter = new CChoiceVar("Parameter", kSection, 1, false, "ElementsChartDlg_par", &keys[0],
                               static_cast<int>(keys.size()), "|", true);
  m_argument = new CChoiceVar("Argument", kSection, 1, false, "ElementsChartDlg_arg", &argKeys[0],
                              static_cast<int>(argKeys.size()), "|", true);
  m_path = new CStringVar("Path", kSection, wxString(), false, "ElementsChartDlg_path");
  m_color = new CColorVar("Color", kSection, 0, 0, 0, false, "ElementsChartDlg_color");
  m_markerSize = new CSpinVar("MarkerSize", kSection, 4, 0, 10, false, "ElementsChartDlg_markersize");
  m_lineSize = new CSpinVar("LineSize", kSection, 1, 0, 10, false, "ElementsChartDlg_linesize");
  // Every variable listed here is loaded, shown, saved and deleted by loops over m_vars; one left
  // out would get none of these.
  m_vars = {m_parameter, m_argument, m_path, m_color, m_markerSize, m_lineSize};
  if (g_options)
    for (CVar* v : m_vars)
      v->LoadAsStored(g_options);

  CreateControls();
  GetSizer()->SetSizeHints(this);
  // IncTo raises each dimension separately, so a minimum of 850 x 560 opens as 850 x 600.
  wxSize size = GetMinSize();
  size.IncTo(wxSize(800, 600));
  SetSize(size);
  // The values were loaded before any control existed, so they are copied into the controls now.
  // The unit lists come last because they depend on the selected parameter and argument.
  for (CVar* v : m_vars) v->ToControl();
  RefreshUnitChoices();
}

// The child windows are still alive in this body, since the wxDialog base destroys them
// afterwards. Each variable therefore drops its controls before it is deleted.
ElementsChartDlg::~ElementsChartDlg() {
  for (CVar* v : m_vars) {
    v->ForgetControls();
    delete v;
  }
}

void ElementsChartDlg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* box = new CFramedBoxSizer(wxVERTICAL, this, wxString());
  wxWindow* panel = box->GetStaticBox();
  // Creates m_plot, which the next line puts in the sizer, so this call has to come first.
  CreatePlotWindow(panel);
  box->Add(m_plot, 1, wxEXPAND);
  box->Add(5, 2);

  auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
  pathRow->Add(m_path->CreateLabel(panel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
  pathRow->Add(m_path->CreateTextCtrl(panel, 0, wxSize(250, 22)), 0, wxALIGN_CENTER_VERTICAL);
  m_browse = new wxButton(panel, ID_CHART_BROWSE, TranslateKey("ElementsChartDlg_browse"));
  pathRow->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);
  pathRow->Add(120, 1);
  pathRow->Add(new wxButton(panel, ID_CHART_CLEAR, TranslateKey("ElementsChartDlg_clear")), 0, wxALIGN_CENTER_VERTICAL);
  pathRow->Add(new wxButton(panel, ID_CHART_EXPORT, TranslateKey("ElementsChartDlg_export")), 0, wxALIGN_CENTER_VERTICAL);
  box->Add(pathRow);
  box->Add(10, 10);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* grid = new wxFlexGridSizer(3, 2, 2);
  grid->Add(m_parameter->CreateLabel(panel), 0, wxALIGN_CENTER_VERTICAL);
  wxChoice* par = m_parameter->CreateChoice(panel);
  AtLeastBest(par, wxSize(250, -1));
  grid->Add(par);
  m_yUnitChoice = CreateUnitChoice(panel);
  grid->Add(m_yUnitChoice);
  grid->Add(m_argument->CreateLabel(panel), 0, wxALIGN_CENTER_VERTICAL);
  wxChoice* arg = m_argument->CreateChoice(panel);
  AtLeastBest(arg, wxSize(250, -1));
  grid->Add(arg);
  m_xUnitChoice = CreateUnitChoice(panel);
  grid->Add(m_xUnitChoice);
  row->Add(grid);
  row->Add(50, 1);
  row->Add(m_color->CreateRow(panel), 0, wxALIGN_CENTER_VERTICAL);
  row->Add(m_markerSize->CreateDefaultSpinBox(panel));
  row->Add(m_lineSize->CreateDefaultSpinBox(panel));
  box->Add(row);
  box->Add(10, 10);
  box->Add(new wxButton(panel, ID_CHART_PLOT, TranslateKey("ElementsChartDlg_plot")));
  top->Add(box, 1, wxEXPAND);
  top->Add(new wxButton(this, ID_CHART_CLOSE, TranslateKey("Common_close_btn")), 0, wxALIGN_RIGHT | wxALL, 2);
  SetSizer(top);
  // Enter in the fields plots; Escape is the one Close.
  SetDialogKeys(this, ID_CHART_PLOT, ID_CHART_CLOSE);
  m_plot->SetDoubleBuffer(true);
  m_plot->ShowScrollbars(false);
  m_plot->Fit();
}

// Builds the plot with its four permanent layers: selection marker, clip, x scale and y scale.
// AddSeriesLayer puts each series in front of these in the layer list, and Clear removes only
// series layers, so the member pointers to the marker and scales stay usable across plots.
void ElementsChartDlg::CreatePlotWindow(wxWindow* parent) {
  m_plot = new mpWindow(parent, this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER);
  wxFont font(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  m_selection = new mpFXYVector(wxGetTranslation("Selection"));
  m_selection->ShowName(false);
  m_scaleX = new mpScaleX(wxEmptyString, mpALIGN_BOTTOM, false, kPlotLabelJulianDate);
  m_scaleY = new mpScaleY(wxEmptyString, mpALIGN_LEFT, false);
  m_scaleY->SetLabelFormat("%g");
  // Both scales stay hidden until the first series is added, and Clear hides them again.
  for (mpLayer* scale : {static_cast<mpLayer*>(m_scaleX), static_cast<mpLayer*>(m_scaleY)}) {
    scale->SetVisible(false);
    scale->SetDrawOutsideMargins(false);
    scale->SetFont(font);
  }
  m_plot->SetPlotMargins(0, 0, 50, 100);
  m_plot->AppendLayer(m_selection, false);
  m_plot->AppendLayer(new mpClip, false);
  m_plot->AppendLayer(m_scaleX, false);
  m_plot->AppendLayer(m_scaleY, false);
}

wxTextCtrl* ElementsChartDlg::GetPathCtrl() const { return m_path->GetTextCtrl(); }
wxChoice* ElementsChartDlg::GetParameterChoice() const { return m_parameter->GetControl(); }
wxChoice* ElementsChartDlg::GetArgumentChoice() const { return m_argument->GetControl(); }

// The stored selection counts from 1: selection 1 is m_elements[0], and 0 gives index -1 and so
// null. SelectedArgument follows the same rule with m_arguments, and Plot gives up when either is
// null.
const KElement* ElementsChartDlg::SelectedParameter() const {
  int i = m_parameter->selection - 1;
  return i >= 0 && i < static_cast<int>(m_elements.size()) ? m_elements[i].get() : nullptr;
}

const KElement* ElementsChartDlg::SelectedArgument() const {
  int i = m_argument->selection - 1;
  return i >= 0 && i < static_cast<int>(m_arguments.size()) ? m_arguments[i] : nullptr;
}

wxChoice* ElementsChartDlg::CreateUnitChoice(wxWindow* parent) const {
  // As wide as the widest unit of any element, so no unit is shortened and a change of element
  // moves nothing.
  auto* choice = new wxChoice(parent, wxID_ANY);
  // These entries exist only to be measured. The list is cleared after sizing, and FillUnitChoice
  // later puts in the units of the selected element.
  for (const auto& e : m_elements)
    for (const wxString& key : e->GetUnitKeys())
      if (!key.empty()) choice->Append(TranslateKey(key));
  AtLeastBest(choice, wxSize(120, -1));
  choice->Clear();
  return choice;
}

// Value counts from 1, like the other choices. With three units, 2 selects the second row, while 0
// or 4 leaves nothing selected.
void ElementsChartDlg::FillUnitChoice(wxChoice* choice, const KElement* element, int value) {
  choice->Clear();
  // A unit with an empty key still gets a blank row, because the row number is later used as the
  // index into the element's units.
  if (element)
    for (const wxString& key : element->GetUnitKeys()) choice->Append(key.empty() ? wxString() : TranslateKey(key));
  int index = value - 1;
  choice->SetSelection(index >= 0 && index < static_cast<int>(choice->GetCount()) ? index : wxNOT_FOUND);
}

// Selects the unit positions that Plot last stored, not what the unit lists show at the moment.
void ElementsChartDlg::RefreshUnitChoices() {
  FillUnitChoice(m_xUnitChoice, SelectedArgument(), m_xUnit);
  FillUnitChoice(m_yUnitChoice, SelectedParameter(), m_yUnit);
}

void ElementsChartDlg::OnChoice(wxCommandEvent& event) {
  wxObject* from = event.GetEventObject();
  // The unit lists send choice events here too. Refilling them then would put back the position of
  // the last Plot and undo the user's pick.
  if (from != m_parameter->GetControl() && from != m_argument->GetControl()) return;
  m_parameter->FromControl();
  m_argument->FromControl();
  RefreshUnitChoices();
}

bool ElementsChartDlg::Plot() {
  m_parameter->FromControl();
  m_argument->FromControl();
  // With nothing selected GetSelection returns -1, which is stored as 0. GetUnit(-1) then gives
  // null, and the series is plotted in base units.
  m_yUnit = m_yUnitChoice->GetSelection() + 1;
  m_xUnit = m_xUnitChoice->GetSelection() + 1;
  m_color->FromControl();
  m_markerSize->FromControl();
  m_lineSize->FromControl();
  const KElement* y = SelectedParameter();
  const KElement* x = SelectedArgument();
  if (!x || !y) return false;
  ChartSeries series(m_markerSize->value, m_lineSize->value, m_color->GetColour(), y, x, y->GetUnit(m_yUnit - 1),
                     x->GetUnit(m_xUnit - 1));
  if (!BuildSeries(series)) {
    series.DeleteEntries();
    return false;
  }
  // The layer is made before the move, so the series in m_series carries the layer pointer that
  // UpdateStyle and Clear need.
  AddSeriesLayer(series);
  m_series.push_back(std::move(series));
  return true;
}

// Fills the series with samples, or tells the user why it cannot. False means there is nothing to
// draw: the path could not be read, no set matched, or every set was skipped.
bool ElementsChartDlg::BuildSeries(ChartSeries& series) {
  m_path->FromControl();
  const wxString path = m_path->GetValue();
  int norad = 0, type = 0;
  if (g_satDatabase && m_satIndex >= 0 && m_satIndex < g_satDatabase->GetSatCount()) {
    norad = g_satDatabase->GetSatNorad(m_satIndex);
    type = g_satDatabase->GetSatElementType(m_satIndex);
  }
  std::vector<std::unique_ptr<SatFileEntry>> entries;
  std::string reason;
  bool ok;
  {
    // The box is created at the first report, when the number of files is known. Reports carry the
    // file's index, so four files show 0, 25, 50 and 75 %. The end of the block destroys the box
    // before any message below appears.
    std::unique_ptr<CProgressBox> progress;
    ChartProgress report;
    if (GetAnalysisServices().ShowProgress()) {
      wxString format = TranslateKey("satdlg_prgbar");
      report = [&progress, format, this](int i, int count) {
        if (!progress) {
          progress.reset(new CProgressBox(TranslateKey("ElementsChartDlg_fileread"), wxString(), count, this,
                                          wxPD_APP_MODAL | wxPD_AUTO_HIDE));
          progress->SetSize(300, 120);
        }
        progress->Update(std::min(i, count), FormatNumber(format, count ? 100.0 * i / count : 100.0, "%.0f %%"));
      };
    }
    ok = ReadElementSets(norad, type, path, entries, report, &reason);
  }
  if (!ok) {
    wxString text = TranslateKey("msgbox_dirfail");
    // Shows the path as StoredPath resolves it, which is the one actually tried. An empty path has
    // no reason, so only the general text appears.
    if (!reason.empty()) text += "\n" + StoredPath(path) + ": " + wxString::FromUTF8(reason);
    GetAnalysisServices().ShowMessage(this, text);
    if (m_path->GetTextCtrl()) m_path->GetTextCtrl()->SetFocus();
    return false;
  }
  if (entries.empty()) {
    GetAnalysisServices().ShowMessage(this, TranslateKey("msgbox_notle"));
    return false;
  }
  // All series share the two scales, so the labels follow the latest series that has a unit;
  // without one the previous format stays.
  if (series.xUnit) {
    m_scaleX->SetLabelMode(series.xUnit->GetLabelMode());
    m_scaleX->SetLabelFormat(series.xUnit->GetFormat());
  }
  if (series.yUnit) m_scaleY->SetLabelFormat(series.yUnit->GetFormat());
  // Must be set before AddSeriesLayer calls Fit, which needs a width for the axes when all samples
  // have the same value.
  m_plot->SetFlatHalfSpans(series.xElement->FlatHalfSpan(), series.yElement->FlatHalfSpan());
  // Counted now because BuildChartSamples empties entries.
  const size_t total = entries.size();
  BuildChartSamples(entries, *series.yElement, *series.xElement, series.yUnit, series.xUnit,
                    SatelliteSettings().SgpModel(), g_earthMu,
                    [](const SatFileEntry& e) { return CreateSatelliteObject(e); }, series.samples, m_lastSkipped);
  if (m_lastSkipped > 0) {
    // A set that does not propagate (decayed, or not an orbit) costs only its own point.
    GetAnalysisServices().ShowMessage(this, FormatChecked(TranslateKey("ElementsChartDlg_skipped"), "%d of %d",
                                                    m_lastSkipped, static_cast<int>(total)));
  }
  return !series.samples.empty();
}

void ElementsChartDlg::AddSeriesLayer(ChartSeries& series) {
  m_plot->PrependLayer(series.CreateLayer(), false);
  m_scaleX->SetVisible(true);
  m_scaleY->SetVisible(true);
  m_plot->Fit();
  m_plot->Refresh();
}

// Restyles only the latest series; earlier ones keep the style they had when the next was plotted.
void ElementsChartDlg::OnStyleChanged(wxScrollEvent& event) {
  event.Skip();
  if (m_series.empty()) return;
  m_markerSize->FromControl();
  m_lineSize->FromControl();
  m_color->FromControl();
  m_series.back().UpdateStyle(m_markerSize->value, m_lineSize->value, m_color->GetColour());
  m_plot->Refresh();
}

// The nearest sample must be less than 20 pixels away. With the view's left edge at 100 and 10
// pixels per unit, a sample at x = 103 lies at pixel 30: a click at 45 on the same height finds
// it, one at 50 does not.
void ElementsChartDlg::OnPlotClick(int x, int y) {
  m_selection->ClearPoints();
  SamplePick pick;
  if (FindNearestSample(m_series, m_plot->GetXpos(), m_plot->GetYpos(), m_plot->GetXscl(), m_plot->GetYscl(), x, y,
                        20, pick)) {
    const ChartSample& s = m_series[pick.series].samples[pick.sample];
    m_selection->SetPoints({s.x}, {s.y});
    m_selection->SetContinuity(true);
    m_selection->SetPen(wxPen(wxColour(255, 0, 0), 2, wxPENSTYLE_SOLID));
    m_selection->SetBrush(wxBrush(wxColour(255, 0, 0), wxBRUSHSTYLE_TRANSPARENT));
    m_selection->SetMarkerSize(15);
    m_selection->SetDrawOutsideMargins(false);
    // Refresh only queues a repaint. Update carries it out at once, so the marker is on screen
    // before the menu opens; its points are removed as soon as ShowChartMenu returns.
    m_plot->Refresh();
    m_plot->Update();
    ShowChartMenu(s.entry.get());
    m_selection->ClearPoints();
  } else {
    ShowChartMenu(nullptr);
  }
  m_plot->Refresh();
}

void ElementsChartDlg::ShowChartMenu(const SatFileEntry* entry) {
  wxMenu menu;
  menu.Append(ID_CHART_RESET, TranslateKey("ElementsChartDlg_reset"));
  if (entry) {
    menu.AppendSeparator();
    menu.Append(ID_CHART_TLEINFO, TranslateKey("ElementsChartDlg_tleinfo"));
  }
  // Set before the menu opens because OnElementSetInfo reads it. The pointer is borrowed from a
  // sample and is good only while that sample keeps its entry.
  m_menuEntry = entry;
  wxPoint at = ScreenToClient(wxGetMousePosition());
  GetAnalysisServices().PopupMenu(this, menu, at.x + 5, at.y + 5);
  SetFocus();
}

void ElementsChartDlg::OnElementSetInfo(wxCommandEvent&) {
  if (m_menuEntry) GetAnalysisServices().ShowElementSetInfo(this, *m_menuEntry);
}

void ElementsChartDlg::ShowBrowseMenu(wxCommandEvent&) {
  wxMenu menu;
  menu.Append(ID_CHART_FILE, TranslateKey("ElementsChartDlg_file"));
  menu.Append(ID_CHART_DIR, TranslateKey("ElementsChartDlg_dir"));
  wxPoint at = m_browse->GetPosition();
  // The button's position is relative to its parent panel, while the menu is placed relative to
  // the dialog, so the point is converted through screen coordinates. Adding the button's height
  // opens the menu just below it.
  at = ScreenToClient(m_browse->GetParent()->ClientToScreen(at));
  GetAnalysisServices().PopupMenu(this, menu, at.x, at.y + m_browse->GetSize().y);
  SetFocus();
}

void ElementsChartDlg::OnBrowseFile(wxCommandEvent&) {
  // Takes over a path typed but not yet plotted, so the chooser starts from it. Cancelling leaves
  // the field as it was.
  m_path->FromControl();
  wxString chosen = GetAnalysisServices().ChooseOpenFile(this, m_path->GetValue());
  if (chosen.empty()) return;
  m_path->SetValue(chosen);
  m_path->ToControl();
}

void ElementsChartDlg::OnBrowseDir(wxCommandEvent&) {
  m_path->FromControl();
  wxString chosen = GetAnalysisServices().ChooseDirectory(this, m_path->GetValue());
  if (chosen.empty()) return;
  m_path->SetValue(chosen);
  m_path->ToControl();
}

// The plot window owns the layers, so each one is removed through it before its series goes.
void ElementsChartDlg::Clear() {
  for (ChartSeries& s : m_series) {
    if (s.layer) m_plot->RemoveLayer(s.layer, true, false);
    s.layer = nullptr;
    s.DeleteEntries();
  }
  m_series.clear();
  m_scaleX->SetVisible(false);
  m_scaleY->SetVisible(false);
  m_plot->Refresh();
}

// Each series adds three fields to a row and the shortest one sets the number of rows: series of 5
// and 3 samples give 3 rows of 6 fields.
bool ElementsChartDlg::ExportTo(const wxString& path, wxString* error) {
  return WriteLinesAtomic(path, FormatChartExport(m_series), error);
}

void ElementsChartDlg::OnExport(wxCommandEvent&) {
  if (m_series.empty()) return;
  wxString path = GetAnalysisServices().ChooseSaveFile(this, TranslateKey("TopPanel_save_btn"), "out.txt", "*.txt");
  if (path.empty()) return;
  wxString error;
  if (!ExportTo(path, &error)) GetAnalysisServices().ShowMessage(this, error);
}

// The unit picks are not in m_vars, so they are not stored here.
void ElementsChartDlg::SaveSettings() {
  // Only what the user changed: an untouched setting keeps its line as the file has it.
  for (CVar* v : m_vars) {
    v->FromControl();
    if (g_options) v->SaveIfChanged(g_options);
  }
}

// Frees the element sets but keeps the plotted values. m_menuEntry may point to one of the freed
// sets, so it is cleared as well.
void ElementsChartDlg::OnCloseButton(wxCommandEvent&) {
  SaveSettings();
  for (ChartSeries& s : m_series) s.DeleteEntries();
  m_menuEntry = nullptr;
  EndModalOrHide(this, ID_CHART_CLOSE);
}

// The title bar's close takes the same path as the button, so settings are saved either way.
void ElementsChartDlg::OnCloseWindow(wxCloseEvent&) {
  wxCommandEvent unused;
  OnCloseButton(unused);
}
