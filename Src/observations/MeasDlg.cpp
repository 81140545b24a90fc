/*
 * Builds a modeless dialog around a list of measurement records and moves records between files,
 * manual input, the list and a target set. File and manual input arrive as a separate set, whose
 * records FillList copies into rows; ApplyToSet copies the rows back over the target, which the
 * dialog changes nowhere else. Popup menu commands come back to the dialog's own event table, and
 * a right-clicked row travels with its menu as client data. The target and the main window are
 * held as plain pointers, so both must outlive the dialog.
 */
#include "observations/MeasDlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "observations/MeasDialogs.h"
#include "settings/Boxes.h"
#include "settings/Var.h"
#include "views/ViewHost.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

wxBEGIN_EVENT_TABLE(MeasDlg, wxDialog)
  EVT_BUTTON(wxID_OK, MeasDlg::OnOK)
  EVT_BUTTON(wxID_APPLY, MeasDlg::OnApply)
  EVT_BUTTON(wxID_CANCEL, MeasDlg::OnCancel)
  EVT_BUTTON(MeasDlg::ID_LOAD, MeasDlg::OnLoadButton)
  EVT_BUTTON(MeasDlg::ID_CLEAR, MeasDlg::OnClear)
  EVT_BUTTON(MeasDlg::ID_OPTIONS, MeasDlg::OnOptions)
  EVT_LIST_ITEM_ACTIVATED(MeasDlg::ID_LIST, MeasDlg::OnItemActivated)
  EVT_LIST_ITEM_RIGHT_CLICK(MeasDlg::ID_LIST, MeasDlg::OnItemRightClick)
  EVT_MENU(MeasDlg::ID_LOAD_FILE, MeasDlg::OnLoadFile)
  EVT_MENU(MeasDlg::ID_LOAD_MANUAL, MeasDlg::OnLoadManual)
  EVT_MENU(MeasDlg::ID_GOTO, MeasDlg::OnMenuGoTo)
  EVT_MENU(MeasDlg::ID_INFO, MeasDlg::OnMenuInfo)
wxEND_EVENT_TABLE()

MeasDlg::MeasDlg(wxWindow* parent, ViewHost* frame, const wxString& title, MeasSet* target, const wxPoint& pos,
                 const wxSize& size, long style)
    : wxDialog(parent, wxID_ANY, title, pos, wxDefaultSize, style | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX),
      m_target(target),
      m_frame(frame) {
  SetTitle(TranslateKey("MeasDlg_title"));
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(CreateListPanel(), 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_OK, TranslateKey("Common_ok_btn")), 0, wxALL, 2);
  buttons->Add(new wxButton(this, wxID_APPLY, TranslateKey("Common_apply_btn")), 0, wxALL, 2);
  buttons->Add(new wxButton(this, wxID_CANCEL, TranslateKey("Common_cancel_btn")), 0, wxALL, 2);
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 2);
  SetSizerAndFit(top);
  SetDialogKeys(this, wxID_OK, wxID_CANCEL);
  // Has to follow CreateListPanel, which sets m_list. Without a target the dialog starts with an
  // empty list.
  if (m_target) FillList(*m_target);
}

MeasDlg::~MeasDlg() = default;

// The returned pointer is borrowed: OnOK and OnCancel destroy the dialog, and the pointer dangles
// from then on.
MeasDlg* MeasDlg::Open(wxWindow* parent, ViewHost* frame, MeasSet* target) {
  auto* dialog = new MeasDlg(parent, frame, wxString(), target);
  PlaceCentred(dialog);
  dialog->Show();
  return dialog;
}

wxSizer* MeasDlg::CreateListPanel() {
  auto* box = new CFramedBoxSizer(wxVERTICAL, this);
  wxWindow* panel = box->GetStaticBox();
  m_list = CreateList(panel);
  box->Add(m_list, 1, wxEXPAND | wxBOTTOM, 7);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  m_loadButton = new wxButton(panel, ID_LOAD, TranslateKey("Measdlg_load_btn"));
  row->Add(m_loadButton, 0, wxRIGHT, 2);
  row->Add(new wxButton(panel, ID_CLEAR, TranslateKey("Measdlg_clear_btn")));
  row->Add(new wxButton(panel, ID_OPTIONS, TranslateKey("Options_title")));
  box->Add(row);
  return box;
}

MeasList* MeasDlg::CreateList(wxWindow* parent) {
  return new MeasList(parent, ID_LIST, false, wxDefaultPosition, wxSize(640, 400),
                      wxLC_REPORT | wxLC_VIRTUAL | wxVSCROLL);
}

void MeasDlg::FillList(const MeasSet& set) {
  for (const MeasRecord& record : set.records) m_list->AddItem(new MEASITEM(record));
  m_list->RefreshAll();
  WidenToShowColumns(m_list);
}

void MeasDlg::LoadFromFile(const wxString& path) {
  // The old rows go before the read, so a file that cannot be read leaves the list empty. The
  // local set starts empty and LoadFile appends to it; a load that returns false may still have
  // read some records, and those become rows too.
  m_list->DeleteAllItems();
  MeasSet read;
  wxArrayString messages;
  const bool loaded = read.LoadFile(path, messages);
  // What was read stands in the list behind a box that tells what was not, down to a line the file
  // holds that is no measurement: the user who chose the file learns of every line it left out.
  FillList(read);
  ReportMeasLoad(this, read, loaded, messages, path);
}

void MeasDlg::ApplyToSet() {
  if (!m_target) return;
  // Clear drops the target's records but not its stations. Each copied record brings its own
  // station along, so no new lookup is needed. Three rows applied to a target of ten records leave
  // three, and an empty list empties the target.
  m_target->Clear();
  const int count = m_list->GetItemCount();
  for (int i = 0; i < count; ++i)
    if (const auto* row = static_cast<const MEASITEM*>(m_list->GetItemAt(i))) m_target->Add(row->record);
}

void MeasDlg::ShowInfo(const MeasRecord& record) {
  MeasInfoDlg dialog(this, record);
  PlaceCentred(&dialog);
  ShowMeasModal(dialog);
}

MEASITEM* MeasDlg::GetRowAt(int index) const {
  return static_cast<MEASITEM*>(m_list->Model().GetShownItemAt(index));
}

void MeasDlg::PopupDialogMenu(wxMenu& menu, const wxPoint& at) {
  const MeasDlgHooks& hooks = GetMeasDlgHooks();
  if (hooks.popupMenu)
    hooks.popupMenu(*this, menu, at);
  else
    PopupMenuThenSend(*this, menu, at);
}

// The event object is the menu the command came from, and its client data is the row
// OnItemRightClick stored there. Another source, or a menu without client data, gives null, which
// both callers accept.
MEASITEM* MeasDlg::MenuRow(wxCommandEvent& event) const {
  auto* menu = wxDynamicCast(event.GetEventObject(), wxMenu);
  return menu ? static_cast<MEASITEM*>(menu->GetClientData()) : nullptr;
}

void MeasDlg::GoTo(const MEASITEM* row) {
  if (!row || !m_frame) return;
  // A copy: going there redraws the views, and nothing must depend on the row staying put.
  const MeasRecord record = row->record;
  m_frame->GoToMeasurement(record);
}

void MeasDlg::OnOK(wxCommandEvent&) {
  ApplyToSet();
  // The redraw has to come after ApplyToSet, or the view would be drawn from the set's former
  // records.
  if (m_frame) m_frame->UpdateActiveView();
  // The dialog was opened with Show, so there is no modal loop to end. wxWidgets puts off deleting
  // a top-level window until pending events are handled, so this handler can still return
  // normally.
  Destroy();
}

void MeasDlg::OnApply(wxCommandEvent&) {
  ApplyToSet();
  if (m_frame) m_frame->UpdateActiveView();
}

// Closing the window from its title bar ends here as well, because wxDialog turns a close into a
// Cancel command.
void MeasDlg::OnCancel(wxCommandEvent&) { Destroy(); }

void MeasDlg::OnLoadButton(wxCommandEvent&) {
  wxMenu menu;
  menu.Append(ID_LOAD_FILE, TranslateKey("Measdlg_load_file"));
  menu.Append(ID_LOAD_MANUAL, TranslateKey("Measdlg_load_manual"));
  // GetRect is relative to the button's parent, the static box, while the popup position is in the
  // dialog's client coordinates; the corner is therefore converted by way of the screen.
  const wxRect button = m_loadButton->GetRect();
  PopupDialogMenu(menu, ScreenToClient(m_loadButton->GetParent()->ClientToScreen(button.GetBottomLeft())));
}

void MeasDlg::OnClear(wxCommandEvent&) {
  m_list->DeleteAllItems();
  m_list->RefreshAll();
}

void MeasDlg::OnOptions(wxCommandEvent&) {
  MeasOptionsDlg dialog(this);
  PlaceCentred(&dialog);
  ShowMeasModal(dialog);
}

void MeasDlg::OnItemActivated(wxListEvent& event) { GoTo(GetRowAt(static_cast<int>(event.GetIndex()))); }

void MeasDlg::OnItemRightClick(wxListEvent& event) {
  MEASITEM* row = GetRowAt(static_cast<int>(event.GetIndex()));
  if (!row) return;
  wxMenu menu;
  // The menu carries a pointer to the row, not a copy, so the row must exist until the command's
  // handler has run.
  menu.SetClientData(row);
  menu.Append(ID_INFO, TranslateKey("Measdlg_info"));
  menu.Append(ID_GOTO, TranslateKey("Measdlg_goto"));
  PopupDialogMenu(menu, ScreenToClient(wxGetMousePosition()));
}

void MeasDlg::OnLoadFile(wxCommandEvent&) {
  const MeasDlgHooks& hooks = GetMeasDlgHooks();
  wxString path;
  if (hooks.chooseFile) {
    path = hooks.chooseFile(this);
  } else {
    wxFileDialog dialog(this, TranslateKey("Measdlg_openstr"), wxString(), wxString(), "*.*", wxFD_OPEN);
    PlaceCentred(&dialog);
    if (dialog.ShowModal() == wxID_OK) path = dialog.GetPath();
  }
  // An empty path means no file was chosen; the test keeps a cancelled choice from wiping the rows
  // in LoadFromFile.
  if (!path.empty()) LoadFromFile(path);
}

void MeasDlg::OnLoadManual(wxCommandEvent&) {
  MeasInputDlg dialog(this);
  PlaceCentred(&dialog);
  // Unlike a file load this keeps the present rows: two records entered with five rows in the list
  // give seven.
  if (ShowMeasModal(dialog) == wxID_OK) FillList(dialog.GetSet());
}

void MeasDlg::OnMenuGoTo(wxCommandEvent& event) { GoTo(MenuRow(event)); }

void MeasDlg::OnMenuInfo(wxCommandEvent& event) {
  if (const MEASITEM* row = MenuRow(event)) ShowInfo(row->record);
}
