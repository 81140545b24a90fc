#pragma once
// The editor of the finder equipment: the eyepieces and the CCDs of the main window's store, each in
// a grid on its own notebook page, and the colour, centre mark and frame alignment that every entry
// gets alike. OK and Apply rebuild both lists from the grids (emptied rows drop their entries, filled
// spare rows add new ones) and put them into the list files' buffers; Apply also redraws the shown
// view. A number cell holding text that is no number, or a description holding a comma (which the list
// file cannot keep), is marked and nothing is stored until it is mended.
#include <wx/dialog.h>

#include "settings/Grid.h"

class wxNotebook;
class CFinderStore;
class CColorVar;
class CBoolVar;
class CRadioVar;
class CSatellitePanel;

class FinderDlg : public wxDialog {
 public:
  enum { kOkId = 5100, kCancelId = 5101, kApplyId = 5102 };

  // The title is replaced by the translated one; a maximise box is added to the style.
  FinderDlg(wxWindow* parent, const wxString& title, CFinderStore* store, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
  ~FinderDlg() override;

  // Rebuilds both lists from the grids and saves them into their buffers. False, with nothing
  // changed, when a cell is refused (it is marked and its page shown).
  bool Apply();

  wxNotebook* GetNotebook() const { return m_notebook; }
  Grid* GetEyepieceGrid() const { return m_eyepieceGrid; }
  Grid* GetCcdGrid() const { return m_ccdGrid; }
  CColorVar* GetColorVar() const { return m_color; }
  CBoolVar* GetCenterVar() const { return m_drawCenter; }
  CRadioVar* GetAlignVar() const { return m_alignType; }

 private:
  void FillGrids();
  // The grid's first refused cell is marked and shown; false when there is one.
  bool CheckGrid(Grid& grid, int page, const std::vector<wxString>& numberKeys);
  void OnOk(wxCommandEvent& event);
  void OnApply(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxNotebook* m_notebook = nullptr;
  Grid* m_eyepieceGrid = nullptr;
  Grid* m_ccdGrid = nullptr;
  CFinderStore* m_store;  // not owned
  CColorVar* m_color = nullptr;
  CBoolVar* m_drawCenter = nullptr;
  CRadioVar* m_alignType = nullptr;
};

// The main window's finder command: with a view shown (`activeView` not null) the dialog is built
// with the window as parent, centred on the screen and run; OK redraws that view at the window's time.
// Returns the dialog's end code, 0 when nothing was shown.
int RunFinderDialog(wxWindow* frame, CFinderStore* store, CSatellitePanel* activeView);
