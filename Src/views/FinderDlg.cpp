#include "views/FinderDlg.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "core/TextUtils.h"
#include "satellites/gui/FlareFreqGrid.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/GridItem.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"
#include "settings/Var.h"
#include "views/FinderStore.h"
#include "views/SatellitePanel.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

namespace {
const std::vector<wxString> kEyepieceNumberKeys = {"field"};
const std::vector<wxString> kCcdNumberKeys = {"width", "height", "rotation"};

// The numbers a column's cells take.
const NumberRange* ColumnRange(const wxString& key) {
  return key == "rotation" ? &FinderRotationRange() : &FinderSizeRange();
}
const wxString kAlignLabels[2] = {"FinderDlg_alignType_1", "FinderDlg_alignType_2"};
// Rows below the entries for new ones.
constexpr int kSpareRows = 5;

wxString Tr(const char* key) { return TranslateKey(key); }

wxString DegreeLabel(const char* key) { return Tr(key) + "," + kDegreeSign; }

// A panel for one notebook page holding its grid in an unlabelled box.
wxPanel* GridPage(wxWindow* parent, Grid*& grid) {
  auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  auto* box = new CFramedBoxSizer(new wxStaticBox(panel, wxID_ANY, wxString()), wxVERTICAL);
  grid = new Grid(panel, wxID_ANY, wxDefaultPosition, wxSize(370, 140), wxWANTS_CHARS);
  box->Add(grid, 1, wxEXPAND);
  panel->SetSizer(box);
  return panel;
}

template <typename Entry>
void FillGrid(Grid& grid, const std::vector<Entry>& list) {
  grid.Reset(static_cast<int>(list.size()) + kSpareRows);
  for (size_t i = 0; i < list.size(); ++i) {
    Entry copy = list[i];
    GridItem item;
    copy.BindToGrid(item);
    item.WriteToGrid(grid, static_cast<int>(i));
  }
  grid.FitColumnsIfPending();
}

// Every row that reads becomes an entry with the dialog's shared settings.
template <typename Entry>
void ReadGrid(Grid& grid, std::vector<Entry>& list, const wxColour& colour, bool drawCenter, int alignType) {
  list.clear();
  for (int row = 0; row < grid.GetNumberRows(); ++row) {
    Entry entry;
    GridItem item;
    entry.BindToGrid(item);
    if (!item.ReadFromGrid(grid, row)) continue;
    entry.drawCenter = drawCenter;
    entry.red = colour.Red();
    entry.green = colour.Green();
    entry.blue = colour.Blue();
    entry.alignType = alignType;
    list.push_back(entry);
  }
}

// The first description cell holding a comma, marked; -1 when none.
int MarkCommaDescription(Grid& grid) {
  return MarkFirstRefusedCell(grid, {"description"}, [](const wxString& text) { return text.Contains(","); });
}

// What the main window's UpdateActiveView does: the shown view computes and draws at the window's
// time.
void UpdateView(CSatellitePanel* view) {
  if (view) view->OnTimeChanged(GetFrameTime());
}
}  // namespace

FinderDlg::FinderDlg(wxWindow* parent, const wxString& title, CFinderStore* store, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxDialog(parent, wxID_ANY, title, pos, size, style | wxMAXIMIZE_BOX), m_store(store) {
  SetTitle(Tr("FinderDlg_title"));

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, kOkId, Tr("Common_ok_btn")), 0, wxALL, 2);
  buttons->Add(new wxButton(this, kApplyId, Tr("Common_apply_btn")), 0, wxALL, 2);
  buttons->Add(new wxButton(this, kCancelId, Tr("Common_cancel_btn")), 0, wxALL, 2);
  // Never loaded or saved: they only build, fill and read their controls.
  m_color = new CColorVar(wxString(), wxString(), 255, 255, 255, false, "FinderDlg_color");
  m_drawCenter = new CBoolVar(wxString(), wxString(), false, false, "FinderDlg_drawCenter");
  m_alignType = new CRadioVar(wxString(), wxString(), 1, false, true, "FinderDlg_alignType", kAlignLabels, 2);

  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* body = new CFramedBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxVERTICAL);
  m_notebook = new wxNotebook(this, wxID_ANY);
  m_notebook->AddPage(GridPage(m_notebook, m_eyepieceGrid), Tr("FinderDlg_panel1"), true);
  m_notebook->AddPage(GridPage(m_notebook, m_ccdGrid), Tr("FinderDlg_panel2"), false);
  body->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
  auto* shared = new wxBoxSizer(wxHORIZONTAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(m_color->CreateRow(this), 0, wxALL, 2);
  column->Add(m_drawCenter->CreateRow(this), 0, wxALL, 2);
  shared->Add(column, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  shared->Add(m_alignType->CreateRadioBox(this), 0, wxALL, 2);
  body->Add(shared, 0, wxEXPAND | wxALL, 2);
  top->Add(body, 1, wxEXPAND | wxALL, 5);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 2);

  m_eyepieceGrid->AddColumn("status", wxString(), true, false, -1);
  m_eyepieceGrid->AddColumn("field", DegreeLabel("FinderDlg_field"), false, false, -1);
  m_eyepieceGrid->AddColumn("description", Tr("FinderDlg_description"), false, false, -1);
  m_ccdGrid->AddColumn("status", wxString(), true, false, -1);
  m_ccdGrid->AddColumn("width", DegreeLabel("FinderDlg_width"), false, false, -1);
  m_ccdGrid->AddColumn("height", DegreeLabel("FinderDlg_height"), false, false, -1);
  m_ccdGrid->AddColumn("rotation", DegreeLabel("FinderDlg_rotation"), false, false, -1);
  m_ccdGrid->AddColumn("description", Tr("FinderDlg_description"), false, false, -1);
  FillGrids();
  SetSizerAndFit(top);
  SetDialogKeys(this, kOkId, kCancelId);

  Bind(wxEVT_BUTTON, &FinderDlg::OnOk, this, kOkId);
  Bind(wxEVT_BUTTON, &FinderDlg::OnApply, this, kApplyId);
  Bind(wxEVT_BUTTON, &FinderDlg::OnCancel, this, kCancelId);
  // The close box is Cancel.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    wxCommandEvent cancel(wxEVT_BUTTON, kCancelId);
    OnCancel(cancel);
  });
}

FinderDlg::~FinderDlg() {
  delete m_color;
  delete m_drawCenter;
  delete m_alignType;
}

void FinderDlg::FillGrids() {
  static const EyepieceList kNoEyepieces;
  static const CcdList kNoCcds;
  const EyepieceList& eyepieces = m_store ? m_store->GetEyepieces() : kNoEyepieces;
  const CcdList& ccds = m_store ? m_store->GetCcds() : kNoCcds;
  FillGrid(*m_eyepieceGrid, eyepieces);
  FillGrid(*m_ccdGrid, ccds);

  // The entries share one colour, centre mark and alignment: the first entry's stand for all.
  const Finder* first = nullptr;
  if (!eyepieces.empty()) {
    first = &eyepieces.front();
  } else if (!ccds.empty()) {
    first = &ccds.front();
  }
  if (first) {
    m_color->SetRGB(first->red, first->green, first->blue);
    m_drawCenter->SetValue(first->drawCenter);
    m_alignType->SetValue(first->alignType + 1);
  }
  m_color->ToControl();
  m_drawCenter->ToControl();
  m_alignType->ToControl();
}

bool FinderDlg::CheckGrid(Grid& grid, int page, const std::vector<wxString>& numberKeys) {
  const bool number = MarkUnreadableRow(grid, numberKeys, ColumnRange) >= 0;
  if (!number && MarkCommaDescription(grid) < 0) return true;
  m_notebook->SetSelection(page);
  // A red cell alone does not tell why OK does nothing.
  ShowMessageBox(number ? RefusedNumberCellText(grid, ColumnRange) : RefusedCellText(grid, "msgbox_cell_comma"),
                 TranslateKey("msgbox_error_title"), wxOK | wxICON_EXCLAMATION, this);
  return false;
}

bool FinderDlg::Apply() {
  if (!m_store) return false;
  if (!CheckGrid(*m_eyepieceGrid, 0, kEyepieceNumberKeys) || !CheckGrid(*m_ccdGrid, 1, kCcdNumberKeys)) return false;
  m_color->FromControl();
  m_drawCenter->FromControl();
  m_alignType->FromControl();
  const wxColour colour = m_color->GetColour();
  const bool drawCenter = m_drawCenter->value;
  const int alignType = m_alignType->GetValue() - 1;
  ReadGrid(*m_eyepieceGrid, m_store->GetEyepieces(), colour, drawCenter, alignType);
  ReadGrid(*m_ccdGrid, m_store->GetCcds(), colour, drawCenter, alignType);
  wxString error;
  if (!m_store->Save(&error)) {
    // The lists hold the rows while the dialog stays open with them; a Cancel takes them back.
    ShowMessageBox(error, TranslateKey("msgbox_error_title"), wxOK | wxICON_ERROR, this);
    return false;
  }
  return true;
}

void FinderDlg::OnOk(wxCommandEvent&) {
  // A refusal is said in a box.
  if (!Apply()) return;
  EndModalOrHide(this, kOkId);
}

void FinderDlg::OnApply(wxCommandEvent&) {
  if (!Apply()) return;
  // The shown view outlines the new equipment at once; the dialog stays open.
  if (ViewHost* host = GetViewHost()) UpdateView(host->GetActiveSatellitePanel());
}

void FinderDlg::OnCancel(wxCommandEvent&) {
  // Rows an OK or Apply put in force and could not store are given up, and the shown view drops
  // their outlines.
  if (m_store && m_store->TakeBackUnsaved())
    if (ViewHost* host = GetViewHost()) UpdateView(host->GetActiveSatellitePanel());
  EndModalOrHide(this, kCancelId);
}

int RunFinderDialog(wxWindow* frame, CFinderStore* store, CSatellitePanel* activeView) {
  if (!activeView || !store) return 0;
  FinderDlg dlg(frame, wxString(), store);
  PlaceCentred(&dlg, CentreOver::Screen);
  const int code = dlg.ShowModal();
  if (code == FinderDlg::kOkId) UpdateView(activeView);
  return code;
}
