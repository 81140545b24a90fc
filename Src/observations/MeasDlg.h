#pragma once
// The measurement dialog (modeless): a working copy of the main window's measurements in a list,
// filled from files or pasted text, cleared, inspected and written back into the main window's set
// with OK or Apply. Several may be open at once; each writes the set only when told to.
#include <wx/dialog.h>

#include "observations/MeasList.h"
#include "observations/Measurement.h"

class ViewHost;
class wxButton;

class MeasDlg : public wxDialog {
 public:
  enum {
    ID_LIST = 10001,
    ID_LOAD = 10002,
    ID_CLEAR = 10003,
    ID_OPTIONS = 10004,
    ID_LOAD_FILE = 10005,
    ID_LOAD_MANUAL = 10006,
    ID_GOTO = 10007,
    ID_INFO = 10008,
  };

  // frame: the main window, which goes to measurements and redraws its view; target: its set.
  MeasDlg(wxWindow* parent, ViewHost* frame, const wxString& title, MeasSet* target,
          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
          long style = wxDEFAULT_DIALOG_STYLE);
  ~MeasDlg() override;

  // The main window's measurements command: a new dialog over the window's set, centred and shown
  // without waiting. It destroys itself when it is closed.
  static MeasDlg* Open(wxWindow* parent, ViewHost* frame, MeasSet* target);

  // Appends a row for each record of the set.
  void FillList(const MeasSet& set);
  // Replaces the rows by the file's records; problems go to the log when the load fails.
  void LoadFromFile(const wxString& path);
  // The target set's records become the rows, in the list's order.
  void ApplyToSet();
  void ShowInfo(const MeasRecord& record);

  MeasList* GetList() const { return m_list; }
  // The row shown at the index; null when there is none.
  MEASITEM* GetRowAt(int index) const;

 private:
  wxSizer* CreateListPanel();
  MeasList* CreateList(wxWindow* parent);
  void PopupDialogMenu(wxMenu& menu, const wxPoint& at);
  MEASITEM* MenuRow(wxCommandEvent& event) const;
  void GoTo(const MEASITEM* row);

  void OnOK(wxCommandEvent& event);
  void OnApply(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnLoadButton(wxCommandEvent& event);
  void OnClear(wxCommandEvent& event);
  void OnOptions(wxCommandEvent& event);
  void OnItemActivated(wxListEvent& event);
  void OnItemRightClick(wxListEvent& event);
  void OnLoadFile(wxCommandEvent& event);
  void OnLoadManual(wxCommandEvent& event);
  void OnMenuGoTo(wxCommandEvent& event);
  void OnMenuInfo(wxCommandEvent& event);

  MeasList* m_list = nullptr;
  MeasSet* m_target = nullptr;
  ViewHost* m_frame = nullptr;
  wxButton* m_loadButton = nullptr;

  wxDECLARE_EVENT_TABLE();
};
