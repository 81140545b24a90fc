#pragma once
// Yes/no settings (a check box, optionally with a button that opens a further editor) and choice
// settings (one item of a list of texts, 1-based).
#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

#include "settings/Var.h"

class wxCheckBox;
class wxButton;
class wxChoice;
class wxStaticText;

class CBoolVar : public CVar {
 public:
  void ForgetControls() override { m_control = nullptr; }
  CBoolVar(const wxString& name, const wxString& section, bool value, bool inDialog,
           const wxString& title = wxString(), const wxString& tooltip = wxString());

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  wxSizer* CreateRow(wxWindow* parent) override;

  bool SetValue(bool value) {
    Store(this->value, value);
    return this->value;
  }
  wxCheckBox* GetControl() const { return m_control; }
  const wxString& GetTitle() const { return m_title; }

  bool value = false;

 protected:
  wxCheckBox* CreateCheckBox(wxWindow* parent);

  wxCheckBox* m_control = nullptr;
  wxString m_title;
  wxString m_tooltip;
};

// Receives the clicks of a setting's button. It is bound to the button (never pushed onto it), so
// either may be destroyed first.
class CButtonHandler : public wxEvtHandler {
 public:
  virtual void OnButton(wxCommandEvent& event) = 0;
};

// A check box with a button beside it; subclasses say what the button opens.
class CBoolBtnVar : public CBoolVar {
 public:
  void ForgetControls() override {
    CBoolVar::ForgetControls();
    m_button = nullptr;
  }
  CBoolBtnVar(const wxString& name, const wxString& section, bool value, bool inDialog, const wxString& title,
              const wxString& tooltip);
  ~CBoolBtnVar() override;

  wxSizer* CreateRow(wxWindow* parent) override;
  // The object whose OnButton receives the button's clicks. Owned by the variable.
  virtual CButtonHandler* CreateButtonHandler(wxWindow* parent) = 0;
  wxButton* GetButton() const { return m_button; }
  CButtonHandler* GetButtonHandler() const { return m_handler; }

 protected:
  wxButton* m_button = nullptr;
  CButtonHandler* m_handler = nullptr;
};

class CChoiceVar : public CVar {
 public:
  void ForgetControls() override { m_control = nullptr; }
  // Items come from the ini line.
  CChoiceVar(const wxString& name, const wxString& section, int selection, bool inDialog, const wxString& separator,
             const wxString& title);
  CChoiceVar(const wxString& name, const wxString& section, int selection, bool inDialog, const wxString& title,
             const wxString* items, int count, const wxString& separator, bool translated);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;

  int SetSelection(int selection) {
    Store(this->selection, selection);
    return this->selection;
  }
  void SetTranslated(bool translated) { Store(m_translated, translated); }
  bool IsTranslated() const { return m_translated; }
  wxArrayString GetItems() const { return m_items; }
  // Replaces the item list (a list-valued setting such as the loaded element files).
  void SetItems(const wxArrayString& items) {
    if (items != m_items) unchanged = false;
    m_items = items;
  }
  // The item of the selection; empty when the selection lies outside the items.
  wxString GetSelectedItem() const;
  void FillChoice();
  wxStaticText* CreateLabel(wxWindow* parent);
  wxChoice* CreateChoice(wxWindow* parent, const wxSize& size = wxDefaultSize);
  // Label and choice side by side.
  wxSizer* CreateRow(wxWindow* parent) override;
  wxChoice* GetControl() const { return m_control; }

  int selection = 1;  // 1-based

 private:
  wxArrayString m_items;
  bool m_translated = false;
  wxString m_title;
  wxString m_separator;
  wxChoice* m_control = nullptr;
};
