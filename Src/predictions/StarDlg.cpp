/*
 * Edits a list of stars on copies: the constructor turns the target's entries into lines, the
 * handlers change those lines, and OnOk writes them back. Row i of the list control and
 * m_entries[i] stand for the same star, so AppendLine, DeleteLine and OnClear change both
 * together. Selecting a line loads it into the text fields, and OnAdd reads those fields to rename
 * a line or append one. A number of -1 means not given.
 */
#include "predictions/StarDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "settings/SettingControls.h"
#include "settings/Var.h"
#include "settings/DialogKeys.h"
#include "settings/FirmLayout.h"

namespace {
// Gives -1 for a blank field or text that is not wholly a number. Base 10 is fixed because
// SelectLine writes at least two digits: "08" reads as 8, where octal would fail.
int ReadNumber(wxTextCtrl* field) {
  long v;
  wxString text = field->GetValue();
  text.Trim(true).Trim(false);
  return !text.empty() && text.ToLong(&v, 10) ? static_cast<int>(v) : -1;
}

// Each later test overwrites the label, so an entry with HR 7 and HD 100 reads "HD  100"; one with
// no number gets an empty label.
wxString EntryLabel(const StarIdEntry& e) {
  wxString label;
  if (e.hr != -1) label = wxString::Format("HR  %d", e.hr);
  if (e.hd != -1) label = wxString::Format("HD  %d", e.hd);
  if (e.sao != -1) label = wxString::Format("SAO %d", e.sao);
  return label;
}

wxString LineText(const wxString& label, const wxString& name) {
  return wxString::Format("%-12s %s", label, name);
}
}  // namespace

wxString StarEntryLineText(const StarIdEntry& entry) { return LineText(EntryLabel(entry), entry.GetName()); }

// With neither a target nor an engine m_target stays null: the dialog opens empty and OK just
// closes it. The dialog owns its child windows, so the raw pointers are not deleted here.
CStarDlg::CStarDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                   long style, std::vector<StarIdEntry>* target)
    : wxDialog(parent, id, title, pos, size, style),
      m_target(target ? target : (g_astroEngine ? &g_astroEngine->GetSpecialStars() : nullptr)) {
  SetTitle(TranslateKey("stardlg_title"));
  m_list = new wxListCtrl(this, ID_STARDLG_LIST, wxDefaultPosition, wxDefaultSize,
                          wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxVSCROLL);
  KeepScrollBarsBesideContents(*m_list);
  // Report mode needs a column to show rows, so one is made although its header is hidden.
  m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 200);

  auto* fields = new wxFlexGridSizer(2, 4, 5);
  auto addField = [&](int fieldId, const char* caption, const char* tooltip) {
    auto* field = new wxTextCtrl(this, fieldId);
    field->SetToolTip(TranslateKey(tooltip));
    fields->Add(new wxStaticText(this, wxID_ANY, TranslateKey(caption)), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(field, 1, wxEXPAND);
    return field;
  };
  m_hd = addField(ID_STARDLG_HD, "list_panel_star_hd_static", "list_panel_star_hd_tooltip");
  m_hr = addField(ID_STARDLG_HR, "list_panel_star_hr_static", "list_panel_star_hr_tooltip");
  m_sao = addField(ID_STARDLG_SAO, "list_panel_star_sao_static", "list_panel_star_sao_tooltip");
  m_name = addField(ID_STARDLG_NAME, "list_panel_star_name_static", "list_panel_star_name_tooltip");
  fields->AddGrowableCol(1);
  auto* add = new wxButton(this, ID_STARDLG_ADD, TranslateKey("list_panel_star_add_btn"));
  add->SetToolTip(TranslateKey("list_panel_star_add_tooltip"));
  // OK before Clear, as they are shown: Tab takes the buttons in the order they were made.
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, ID_STARDLG_OK, TranslateKey("Common_Ok_btn")), 0, wxALL, 4);
  auto* clear = new wxButton(this, ID_STARDLG_CLEAR, TranslateKey("Common_clear_btn"));
  clear->SetToolTip(TranslateKey("satdlg_clear_tooltip"));
  buttons->Add(clear, 0, wxALL, 4);
  buttons->Add(new wxButton(this, ID_STARDLG_CANCEL, TranslateKey("Common_cancel_btn")), 0, wxALL, 4);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_list, 1, wxEXPAND | wxALL, 4);
  top->Add(fields, 0, wxEXPAND | wxALL, 4);
  top->Add(add, 0, wxALL, 4);
  top->Add(buttons, 0, wxALIGN_CENTER);
  SetSizer(top);
  Layout();
  SetDialogKeys(this, ID_STARDLG_OK, ID_STARDLG_CANCEL);

  if (m_target)
    for (const StarIdEntry& e : *m_target) AppendLine(std::make_unique<StarIdEntry>(e), StarEntryLineText(e));

  Bind(wxEVT_BUTTON, &CStarDlg::OnAdd, this, ID_STARDLG_ADD);
  Bind(wxEVT_BUTTON, &CStarDlg::OnClear, this, ID_STARDLG_CLEAR);
  Bind(wxEVT_BUTTON, &CStarDlg::OnOk, this, ID_STARDLG_OK);
  Bind(wxEVT_BUTTON, &CStarDlg::OnCancel, this, ID_STARDLG_CANCEL);
  m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CStarDlg::OnItemSelected, this);
  m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CStarDlg::OnItemActivated, this);
}

wxString CStarDlg::GetLineText(int line) const { return m_list->GetItemText(line); }

wxTextCtrl* CStarDlg::GetField(int id) const {
  switch (id) {
    case ID_STARDLG_HD: return m_hd;
    case ID_STARDLG_HR: return m_hr;
    case ID_STARDLG_SAO: return m_sao;
    case ID_STARDLG_NAME: return m_name;
  }
  return nullptr;
}

void CStarDlg::ShowMessage(const wxString& text) {
  ShowSettingMessageBox(text, wxString(), wxOK | wxICON_EXCLAMATION, this);
}

// Inserting at the current count puts the row last, as push_back does, which keeps row numbers
// equal to entry indexes.
void CStarDlg::AppendLine(std::unique_ptr<StarIdEntry> entry, const wxString& text) {
  long row = m_list->InsertItem(m_list->GetItemCount(), text);
  m_entries.push_back(std::move(entry));
  m_list->EnsureVisible(row);
}

// One number decides whether the star is already listed: HD if given, else HR, else SAO. With HD
// 100 and HR 7 typed, a line holding only HR 7 is no match, and a new line is added.
void CStarDlg::OnAdd(wxCommandEvent&) {
  int hd = ReadNumber(m_hd), hr = ReadNumber(m_hr), sao = ReadNumber(m_sao);
  wxString name = m_name->GetValue().Left(31);
  if (hd < 0 && hr < 0 && sao < 0) {
    ShowMessage(TranslateKey("msgbox_star_add_1"));
    return;
  }
  int found = -1;
  wxString label;
  for (size_t i = 0; i < m_entries.size() && found < 0; ++i) {
    const StarIdEntry& e = *m_entries[i];
    if (hd != -1 ? e.hd == hd : hr != -1 ? e.hr == hr : e.sao == sao) found = static_cast<int>(i);
  }
  // Only the name of the matched entry changes; other numbers typed beside the matching one are
  // not stored.
  if (found >= 0) {
    StarIdEntry& e = *m_entries[found];
    e.SetName(name);
    label = hd != -1 ? wxString::Format("HD  %d", hd) : hr != -1 ? wxString::Format("HR  %d", hr)
                                                                 : wxString::Format("SAO  %d", sao);
    m_list->SetItemText(found, LineText(label, name));
    m_list->EnsureVisible(found);
    return;
  }
  auto entry = std::make_unique<StarIdEntry>(hr, hd, sao, name);
  // The text is made before the move: as arguments of one call their order is unspecified, and
  // entry could already be empty when read.
  wxString text = StarEntryLineText(*entry);
  AppendLine(std::move(entry), text);
}

// Fills a single number field, choosing in the order OnAdd searches, so that Add after a selection
// renames this entry, or an earlier one with the same number.
void CStarDlg::SelectLine(int line) {
  if (line < 0 || line >= GetLineCount()) return;
  const StarIdEntry& e = *m_entries[line];
  m_name->SetValue(e.GetName());
  m_hd->SetValue(wxString());
  m_hr->SetValue(wxString());
  m_sao->SetValue(wxString());
  if (e.hd != -1)
    m_hd->SetValue(wxString::Format("%02d", e.hd));
  else if (e.hr != -1)
    m_hr->SetValue(wxString::Format("%02d", e.hr));
  else if (e.sao != -1)
    m_sao->SetValue(wxString::Format("%02d", e.sao));
}

// Reached by a double click or Enter on a line. The fields are emptied too, as selecting the line
// had loaded the deleted star into them.
void CStarDlg::DeleteLine(int line) {
  if (line < 0 || line >= GetLineCount()) return;
  m_list->DeleteItem(line);
  m_entries.erase(m_entries.begin() + line);
  for (wxTextCtrl* f : {m_hd, m_hr, m_sao, m_name}) f->SetValue(wxString());
}

void CStarDlg::OnItemSelected(wxListEvent& event) { SelectLine(static_cast<int>(event.GetIndex())); }
void CStarDlg::OnItemActivated(wxListEvent& event) { DeleteLine(static_cast<int>(event.GetIndex())); }

void CStarDlg::OnClear(wxCommandEvent&) {
  m_list->DeleteAllItems();
  m_entries.clear();
}

// Replaces the whole target with copies in line order, so OK on an empty list empties it.
void CStarDlg::OnOk(wxCommandEvent&) {
  if (m_target) {
    m_target->clear();
    for (const auto& e : m_entries) m_target->push_back(*e);
  }
  EndModalOrHide(this, 1);
}

void CStarDlg::OnCancel(wxCommandEvent&) {
  m_entries.clear();
  EndModalOrHide(this, 0);
}
