#pragma once
// The find-satellite dialog: the satellites above the horizon of the shown view, as the view last
// computed them, in a list that narrows as the user types. Activating a row selects that satellite
// in the view and turns the view to it; the dialog stays open for the next one. The list is a
// snapshot taken when the dialog is built.
#include <wx/dialog.h>

class CSatList;
class wxListEvent;
class wxTextCtrl;

enum FindSatDlgIds { ID_FINDSAT_LIST = 23300, ID_FINDSAT_TEXT = 23303 };

class CFindSatDlg : public wxDialog {
 public:
  CFindSatDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

  // Lists the shown view's satellites above the horizon, sorted by name.
  void FillList();
  // Selects the satellite of that shown row in the view and centres the view on it; nothing for a row
  // that is not there.
  void ShowSatellite(int row);

  CSatList* GetList() const { return m_list; }
  wxTextCtrl* GetFindField() const { return m_find; }

 private:
  void CreateControls();
  wxSizer* CreateContent();
  void OnFindText(wxCommandEvent& event);
  void OnItemActivated(wxListEvent& event);

  CSatList* m_list = nullptr;
  wxTextCtrl* m_find = nullptr;
};
