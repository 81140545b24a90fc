#pragma once
// Chooses which result columns a search shows and in which order: one choice per selectable
// column, each offering every column and an empty entry.
#include <wx/dialog.h>

#include <vector>

class CChoiceVar;
class wxChoice;

class CSetupColumnsDlg : public wxDialog {
 public:
  // var's items are the current column keys; selectable the keys this search may show.
  CSetupColumnsDlg(wxWindow* parent, CChoiceVar* var, const wxArrayString& selectable);

  const std::vector<wxChoice*>& GetChoices() const { return m_choices; }
  // The keys the OK button gives the setting (the selected keys, choice by choice), when a choice
  // shows another entry than it was shown with.
  wxArrayString CollectKeys() const;
  void OnOk(wxCommandEvent& event);

 private:
  bool IsTouched() const;
  CChoiceVar* m_var;
  wxArrayString m_current;
  wxArrayString m_selectable;  // "tc_empty" first
  std::vector<wxChoice*> m_choices;
  std::vector<int> m_shown;  // each choice's selection as the dialog showed it
};
