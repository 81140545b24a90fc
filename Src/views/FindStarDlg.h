#pragma once
// Looks a star up in one of the three star catalogues (BSC, SKY2000, Tycho-2) by its common name, its
// Bayer or Flamsteed designation or its catalogue number, and turns a view to it: the view takes the
// star as its target and looks at it at the main window's time. A star below the horizon leaves the
// view as it was. The dialog stays open for further searches.
#include <wx/combobox.h>
#include <wx/dialog.h>

#include <vector>

class wxRadioBox;
class wxStaticText;
class wxTextCtrl;
class CSatellitePanel;
class STAR;

// A combo box that completes the typed text with the first item beginning with it (compared
// upper-cased in the user's locale); the completed part stays selected, so typing on replaces it.
class CComboBox : public wxComboBox {
 public:
  CComboBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxSize& size = wxDefaultSize);
  void OnKeyUp(wxKeyEvent& event);
  // The completion after a key: true when an item was found and selected.
  bool Complete(int keyCode);
};

class CFindStarDlg : public wxDialog {
 public:
  enum { ID_FIND = 10000, ID_CLOSE = 5101 };
  enum Method { kCommonName = 0, kBayer = 1, kFlamsteed = 2, kNumber = 3 };
  // What a search ended with.
  enum class Outcome { kShown, kWrongNumber, kNotFound, kBelowHorizon, kNoCatalogue, kNothing };

  // `catalogue` is "BSC", "SKY2000" or "TYCHO2" in any case.
  CFindStarDlg(wxWindow* parent, CSatellitePanel* view, wxWindowID id, const wxString& catalogue);

  // Enables and fills the controls of the chosen method.
  void UpdateControls();
  // The search of the Find button.
  Outcome Find();

  wxRadioBox* GetMethodBox() const { return m_method; }
  wxTextCtrl* GetNumberField() const { return m_number; }
  wxTextCtrl* GetTycField(int i) const { return m_tyc[i]; }
  CComboBox* GetNameBox() const { return m_name; }
  CComboBox* GetLetterBox() const { return m_letter; }
  CComboBox* GetSuperscriptBox() const { return m_superscript; }
  CComboBox* GetConstellationBox() const { return m_constellation; }

 protected:
  // A message box with the text of the key; tests answer it themselves.
  virtual void ShowMessage(const wxString& key);

 private:
  enum class Catalogue { kBsc, kSky2000, kTycho2 };
  void BuildControls();
  void OnFind(wxCommandEvent& event);
  void OnMethod(wxCommandEvent& event);
  Outcome Report(Outcome outcome, const char* key);
  Outcome ShowStar(STAR* star);

  CSatellitePanel* m_view;  // not owned
  Catalogue m_catalogue;
  wxRadioBox* m_method = nullptr;
  wxStaticText* m_numberCaption = nullptr;
  wxTextCtrl* m_number = nullptr;
  wxTextCtrl* m_tyc[3] = {nullptr, nullptr, nullptr};
  std::vector<wxStaticText*> m_tycCaptions;
  wxStaticText* m_nameCaption = nullptr;
  CComboBox* m_name = nullptr;
  CComboBox* m_letter = nullptr;
  CComboBox* m_superscript = nullptr;
  CComboBox* m_constellation = nullptr;
};

// The main window's find-star commands: with a view shown (`activeView` not null) the dialog for the
// catalogue is built with the window as parent, centred on the screen and run. Returns the dialog's
// end code, 0 when nothing was shown.
int RunFindStarDialog(wxWindow* frame, CSatellitePanel* activeView, const wxString& catalogue);
