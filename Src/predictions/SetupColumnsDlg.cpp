#include "predictions/SetupColumnsDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include "settings/BoolChoiceVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"
#include "settings/FirmLayout.h"

namespace {
constexpr const char* kEmptyColumn = "tc_empty";
}

CSetupColumnsDlg::CSetupColumnsDlg(wxWindow* parent, CChoiceVar* var, const wxArrayString& selectable)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_var(var),
      m_current(var->GetItems()),
      m_selectable(selectable) {
  SetTitle(TranslateKey("ColumnsDlg_title"));
  m_selectable.Insert(kEmptyColumn, 0);
  wxArrayString entries;
  for (const wxString& key : m_selectable) entries.Add(TranslateKey(key));

  auto* box = new CFramedBoxSizer(wxVERTICAL, this);
  // With many keys the choices are taller than a small screen: there they scroll.
  auto* list = new CScrollPanel(box->GetStaticBox(), wxDefaultSize);
  auto* choices = new wxBoxSizer(wxVERTICAL);
  for (size_t i = 1; i < m_selectable.size(); ++i) {
    auto* choice =
        AtLeastBest(new wxChoice(list, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries), wxSize(200, -1));
    size_t c = i - 1;
    int found = c < m_current.size() ? m_selectable.Index(m_current[c], true) : wxNOT_FOUND;
    // A key this search does not know (or no key) leaves the choice on the empty entry, found by its
    // place rather than by its caption, which depends on the language.
    choice->SetSelection(found == wxNOT_FOUND ? 0 : found);
    choices->Add(choice, 0, wxALL, 2);
    m_choices.push_back(choice);
    m_shown.push_back(choice->GetSelection());
  }
  list->SetSizer(choices);
  // At least three choices in view.
  list->SetLeastSize(wxSize(-1, m_choices.empty() ? 0 : 3 * (m_choices.front()->GetBestSize().y + 4)));
  box->Add(list, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_OK, TranslateKey("Common_ok_btn")), 0, wxALL, 5);
  buttons->Add(new wxButton(this, wxID_CANCEL, TranslateKey("Common_Cancel_btn")), 0, wxALL, 5);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(box, 1, wxEXPAND | wxALL, 5);
  top->Add(buttons, 0, wxALIGN_CENTER);
  SetSizer(top);
  FitWholeContents(*this);
  SetDialogKeys(this, wxID_OK, wxID_CANCEL);
  Bind(wxEVT_BUTTON, &CSetupColumnsDlg::OnOk, this, wxID_OK);
}

wxArrayString CSetupColumnsDlg::CollectKeys() const {
  wxArrayString keys;
  for (wxChoice* choice : m_choices) {
    int sel = choice->GetSelection();
    if (sel != wxNOT_FOUND && sel < static_cast<int>(m_selectable.size())) keys.Add(m_selectable[sel]);
  }
  return keys;
}

bool CSetupColumnsDlg::IsTouched() const {
  for (size_t i = 0; i < m_choices.size(); ++i)
    if (m_choices[i]->GetSelection() != m_shown[i]) return true;
  return false;
}

void CSetupColumnsDlg::OnOk(wxCommandEvent&) {
  // Choices left as they were shown keep the setting as it is, keys this search does not know and
  // keys beyond the choices included, and its line keeps the bytes the file has.
  if (IsTouched()) {
    m_current = CollectKeys();
    m_var->SetItems(m_current);
    if (g_options) m_var->SaveIfChanged(g_options);
  }
  EndModalOrHide(this, wxID_OK);
}
