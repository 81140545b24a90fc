#pragma once
// The ephemeris dialog. With a satellite index it computes that satellite's table on screen and
// saves it as text; with -1 it writes ephemeris files of every satellite (or the user's catalogue)
// under "Ephemeris/". Opened modally with the frame's current Julian date; the caller centres,
// shows and destroys it.
#include <wx/dialog.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "analysis/Ephemeris.h"

class CCustom3Var;
class CDateVar;
class CDoubleVar;
class CRadioButVar;
class CRadioVar;
class CVar;
class wxCheckBox;
class wxGrid;

enum {
  ID_EPH_CALC_TABLE = 14243,
  ID_EPH_CALC_FILES = 14244,
  ID_EPH_SAVE = 14245,
};

// Called on the thread that computes a run at every step of it, with the instant it is at; null for
// none. For tests that hold a run in the middle of a satellite.
void SetEphemerisStepObserver(std::function<void(double jd)> observer);

class CEphemerisDlg : public wxDialog {
 public:
  CEphemerisDlg(wxWindow* parent, int satIndex, double jd);
  ~CEphemerisDlg() override;

  // The handlers' work, callable without events. False when a setting does not read back, a step is
  // refused, or a file cannot be written (CalcFiles then says which and why in a message box). A run
  // that finds no row says so in a box; CalcFiles then writes no file. A long run computes on a
  // thread of its own while the windows stay live; the progress box's Cancel ends it at its next
  // step (the table keeps its rows, the files what was computed).
  bool CalcTable();
  bool CalcFiles();
  // False when the table is empty, or with the file and the reason in `error` when it cannot be written.
  bool SaveTo(const wxString& path, wxString* error = nullptr);
  void RebuildColumns();

  wxGrid* GetGrid() const { return m_grid; }
  const std::vector<wxCheckBox*>& GetSwitches() const { return m_switches; }
  CDateVar* GetDateVar() const { return m_date; }
  CCustom3Var* GetDuration() const { return m_duration; }
  CCustom3Var* GetStep() const { return m_step; }
  CCustom3Var* GetStepLEO() const { return m_stepLEO; }
  CCustom3Var* GetStepHEO() const { return m_stepHEO; }
  CCustom3Var* GetStepGEO() const { return m_stepGEO; }
  CDoubleVar* GetSunEl() const { return m_sunEl; }
  CDoubleVar* GetEl() const { return m_el; }
  CRadioButVar* GetSource() const { return m_source; }
  CRadioVar* GetFileMode() const { return m_file; }
  // The file the last all-satellites run wrote into with one file per run; empty when it wrote none.
  const wxString& GetLastRunFile() const { return m_lastRunFile; }

 private:
  void CreateControls();
  wxSizer* CreateSettingsGrid(wxWindow* p, std::initializer_list<CCustom3Var*> spans);
  wxSizer* CreateTablePanel();
  wxSizer* CreateFilesPanel();
  CCustom3Var* MakeStepVar(const wxString& name, const wxString& title);
  // A setting read from its field; false, with a box saying why, when the field does not read.
  bool ReadSetting(CVar* var);
  // Reads the variables back from their controls; false when one does not read.
  bool ReadCommon(double& from, double& to);
  bool CheckStep(const CCustom3Var* step);
  std::vector<CVar*> AllVars() const;

  void OnCalcTable(wxCommandEvent&) { CalcTable(); }
  void OnCalcFiles(wxCommandEvent&) { CalcFiles(); }
  void OnSave(wxCommandEvent&);
  void OnClose(wxCommandEvent& event);
  void OnColumnCheck(wxCommandEvent&) { RebuildColumns(); }

  std::vector<wxCheckBox*> m_switches;
  wxGrid* m_grid = nullptr;
  CDateVar* m_date = nullptr;
  CCustom3Var* m_step = nullptr;
  CCustom3Var* m_stepLEO = nullptr;
  CCustom3Var* m_stepHEO = nullptr;
  CCustom3Var* m_stepGEO = nullptr;
  CCustom3Var* m_duration = nullptr;
  CDoubleVar* m_el = nullptr;
  CRadioButVar* m_source = nullptr;
  CRadioVar* m_file = nullptr;
  CDoubleVar* m_sunEl = nullptr;
  int m_satIndex;
  double m_jd;
  wxString m_lastRunFile;

  wxDECLARE_EVENT_TABLE();
};
