#include "analysis/EphemerisDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <sys/stat.h>

#include "analysis/AnalysisServices.h"
#include "core/FileUtils.h"
#include "core/TextFile.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "satellites/SatDatabase.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"
#include "settings/Boxes.h"
#include "settings/FirmLayout.h"
#include "settings/Grid.h"

wxBEGIN_EVENT_TABLE(CEphemerisDlg, wxDialog)
  EVT_BUTTON(ID_EPH_CALC_TABLE, CEphemerisDlg::OnCalcTable)
  EVT_BUTTON(ID_EPH_CALC_FILES, CEphemerisDlg::OnCalcFiles)
  EVT_BUTTON(ID_EPH_SAVE, CEphemerisDlg::OnSave)
  EVT_BUTTON(wxID_OK, CEphemerisDlg::OnClose)
  EVT_CHECKBOX(wxID_ANY, CEphemerisDlg::OnColumnCheck)
wxEND_EVENT_TABLE()

namespace {

const char* const kSection = "Ephemeris";
const char* const kFolder = "Ephemeris";
// The unit items when the settings file gives none: the reading of the unit index is fixed.
const wxString kUnits[3] = {"unit_minute", "unit_hour", "unit_day"};

// "Error while <doing> <path>: <the system's reason>", taken right after the call that failed.
wxString FileError(const char* doing, const wxString& path) {
  return wxString::Format("Error while %s %s: %s", doing, path, wxString::FromUTF8(std::strerror(errno)));
}

// The folder of the exports beside the working directory, made when missing; false with the reason.
bool EnsureFolder(wxString& error) {
  if (wxFileName::DirExists(kFolder)) return true;
  wxLogNull quiet;
  if (wxFileName::Mkdir(kFolder, 0777)) return true;
  error = FileError("creating folder", kFolder);
  return false;
}

bool ValidSatellite(int index) {
  return g_satDatabase && index >= 0 && index < g_satDatabase->GetSatCount();
}

std::function<void(double)>& StepObserver() {
  static std::function<void(double)> observer;
  return observer;
}

// Runs `work` on a thread of its own while every window stays live: the GUI thread turns an event
// loop of its own (the main window redraws, its clock goes on), looks at the run every 50 ms, moves
// the progress box (when there is one) and, once the box is cancelled, asks the run to stop, which
// it does at its next step. The other windows take no input meanwhile. Returns when the work has
// ended.
void RunBesideWindows(CProgressBox* box, EphemerisProgress& progress, const std::function<void()>& update,
                      const std::function<void()>& work) {
  progress.onStep = StepObserver();
  std::unique_ptr<wxWindowDisabler> disabled;
  if (!box) disabled.reset(new wxWindowDisabler);
  // The box's Cancel stops the run at once; its close box is seen at the next look.
  if (box)
    box->Bind(wxEVT_BUTTON, [&progress](wxCommandEvent& event) {
      progress.stop.store(true);
      event.Skip();
    }, wxID_CANCEL);
  std::atomic<bool> finished{false};
  std::thread worker;
  try {
    worker = std::thread([&] {
      work();
      finished.store(true);
    });
  } catch (const std::system_error&) {
    // No thread to be had: the work runs here, as a short one would.
    work();
    return;
  }
  wxGUIEventLoop loop;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (box && !progress.stop.load()) {
      update();
      if (box->WasCancelled()) progress.stop.store(true);
    }
    if (finished.load() && loop.IsRunning()) loop.Exit();
  });
  timer.Start(50);
  loop.Run();
  timer.Stop();
  worker.join();
}

}  // namespace

void SetEphemerisStepObserver(std::function<void(double jd)> observer) { StepObserver() = std::move(observer); }

CEphemerisDlg::CEphemerisDlg(wxWindow* parent, int satIndex, double jd)
    : wxDialog(parent, wxID_ANY, wxString()), m_satIndex(satIndex), m_jd(jd) {
  m_date = new CDateVar("EphStart", "null", nullptr, false);
  m_date->title = "SatEphemerisDlg_startTime";
  m_duration = MakeStepVar("EphDuration", "SatEphemerisDlg_duration");
  m_sunEl = new CDoubleVar("EphSunEl", kSection, 0, false, "%g", "SatEphemerisDlg_sunel");
  m_el = new CDoubleVar("EphEl", kSection, 10, false, "%g", "SatEphemerisDlg_el");
  for (CDoubleVar* v : {m_sunEl, m_el}) v->SetRange(-90.0, 90.0, RangeWords(-90.0, 90.0, "degrees"));
  if (m_satIndex < 0) {
    const wxString sources[2] = {"Options_All_static", "Options_selected_static"};
    m_source = new CRadioButVar("EphSource", kSection, 1, false, "SatEphemerisDlg_EphSource_radio",
                                "Options_select_btn", sources, 2, true);
    const wxString files[2] = {"SatEphemerisDlg_onefile", "SatEphemerisDlg_filepersat"};
    m_file = new CRadioVar("EphFile", kSection, 1, false, true, "SatEphemerisDlg_EphFile_radio", files, 2);
  }
  // The spans loaded themselves when they were made.
  for (CVar* v : {static_cast<CVar*>(m_sunEl), static_cast<CVar*>(m_el), static_cast<CVar*>(m_source),
                  static_cast<CVar*>(m_file)})
    if (v && g_options) v->LoadAsStored(g_options);
  m_date->SetDateTime(JdToLocalDateTimeFields(jd));
  CreateControls();
  for (wxCheckBox* c : m_switches) c->SetValue(true);
  if (m_satIndex < 0) {
    SetTitle(TranslateKey("SatEphemerisDlg_title"));
  } else {
    SetTitle(TranslateKey("SatEphemerisDlg_title") + ": " +
             (ValidSatellite(m_satIndex) ? g_satDatabase->GetSatName(m_satIndex) : wxString()));
    RebuildColumns();
  }
  for (CVar* v : AllVars()) v->ToControl();
}

CEphemerisDlg::~CEphemerisDlg() {
  for (CVar* v : AllVars()) {
    v->ForgetControls();
    delete v;
  }
}

std::vector<CVar*> CEphemerisDlg::AllVars() const {
  std::vector<CVar*> all;
  for (CVar* v : std::initializer_list<CVar*>{m_date, m_source, m_file, m_duration, m_sunEl, m_el, m_step, m_stepLEO,
                                              m_stepHEO, m_stepGEO})
    if (v) all.push_back(v);
  return all;
}

CCustom3Var* CEphemerisDlg::MakeStepVar(const wxString& name, const wxString& title) {
  auto* v = new CCustom3Var(name, kSection, 10, true, false, wxString(), title, wxString(), kUnits, 3, 0);
  v->SetLargestSpan(kLongestSpanDays, LongestSpanText());
  if (g_options) v->LoadAsStored(g_options);
  return v;
}

void CEphemerisDlg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_satIndex >= 0 ? CreateTablePanel() : CreateFilesPanel(), 1, wxEXPAND);
  top->Add(new wxButton(this, wxID_OK, TranslateKey("Common_close_btn")), 0, wxALIGN_RIGHT | wxALL, 2);
  SetSizerAndFit(top);
  // Enter in a field calculates, as the user who typed a span expects. Close stores the settings;
  // Escape and the close box leave them as they were, as a Cancel would: the dialog ends with
  // wxID_CANCEL, which the toolkit gives a dialog closed without a button of that identifier.
  SetDialogKeys(this, m_satIndex >= 0 ? ID_EPH_CALC_TABLE : ID_EPH_CALC_FILES, wxID_NONE);
  CloseOnEscape(this);
}

// Both pages start with the date, the span settings of their own and the two elevation limits.
wxSizer* CEphemerisDlg::CreateSettingsGrid(wxWindow* p, std::initializer_list<CCustom3Var*> spans) {
  auto* grid = new wxFlexGridSizer(2, 4, 4);
  grid->Add(m_date->CreateLabel(p), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_date->CreateRow(p));
  for (CCustom3Var* v : spans) {
    grid->Add(v->CreateLabel(p), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(v->CreateRow(p));
  }
  for (CDoubleVar* v : {m_sunEl, m_el}) {
    grid->Add(v->CreateLabel(p), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(v->CreateTextCtrl(p, wxSize(75, 22)));
  }
  return grid;
}

wxSizer* CEphemerisDlg::CreateTablePanel() {
  auto* box = new CFramedBoxSizer(wxVERTICAL, this, wxString());
  wxWindow* p = box->GetStaticBox();
  m_step = MakeStepVar("EphStep", "SatEphemerisDlg_step");
  box->Add(CreateSettingsGrid(p, {m_duration, m_step}));
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(p, ID_EPH_CALC_TABLE, TranslateKey("Common_calc_btn")));
  buttons->Add(new wxButton(p, ID_EPH_SAVE, TranslateKey("Common_save_btn")));
  box->Add(buttons);
  box->Add(5, 5);
  auto* switches = new wxBoxSizer(wxHORIZONTAL);
  for (int i = 0; i < kEphemerisFieldCount; ++i) {
    auto* c = new wxCheckBox(p, wxID_ANY, TranslateKey(kEphemerisFieldKeys[i]));
    m_switches.push_back(c);
    switches->Add(c, 0, wxALL, 5);
  }
  box->Add(switches);
  m_grid = new wxGrid(p, wxID_ANY, wxDefaultPosition, wxSize(200, 160));
  m_grid->CreateGrid(10, 10);
  m_grid->EnableEditing(false);
  TabOutOfRowEnds(m_grid);
  // Rows wider than the table scroll sideways, with a bar that shows so.
  KeepScrollBarsBesideContents(*m_grid);
  box->Add(m_grid, 1, wxEXPAND | wxALL, 5);
  return box;
}

wxSizer* CEphemerisDlg::CreateFilesPanel() {
  auto* box = new CFramedBoxSizer(wxVERTICAL, this, wxString());
  wxWindow* p = box->GetStaticBox();
  m_stepLEO = MakeStepVar("EphStepLEO", "SatEphemerisDlg_stepLEO");
  m_stepHEO = MakeStepVar("EphStepHEO", "SatEphemerisDlg_stepHEO");
  m_stepGEO = MakeStepVar("EphStepGEO", "SatEphemerisDlg_stepGEO");
  box->Add(CreateSettingsGrid(p, {m_duration, m_stepLEO, m_stepHEO, m_stepGEO}));
  box->Add(m_source->CreateRow(p), 0, wxEXPAND | wxTOP, 4);
  box->Add(m_file->CreateRadioBox(p), 0, wxEXPAND | wxTOP, 4);
  box->Add(new wxStaticText(p, wxID_ANY, TranslateKey("SatEphemerisDlg_path") + " ./" + kFolder + "/"), 0, wxTOP, 4);
  box->Add(new wxButton(p, ID_EPH_CALC_FILES, TranslateKey("Common_calc_btn")), 0, wxTOP, 4);
  return box;
}

void CEphemerisDlg::RebuildColumns() {
  if (!m_grid) return;
  m_grid->BeginBatch();
  if (m_grid->GetNumberCols() > 0) m_grid->DeleteCols(0, m_grid->GetNumberCols());
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  m_grid->ClearGrid();
  m_grid->SetColLabelSize(20);
  m_grid->SetRowLabelSize(40);
  m_grid->SetDefaultRowSize(20, true);
  for (size_t i = 0; i < m_switches.size(); ++i) {
    if (!m_switches[i]->GetValue()) continue;
    m_grid->AppendCols(1);
    m_grid->SetColLabelValue(m_grid->GetNumberCols() - 1, m_switches[i]->GetLabel());
  }
  m_grid->AutoSizeColumns();
  m_grid->EndBatch();
}

bool CEphemerisDlg::ReadSetting(CVar* var) {
  if (var->FromControl()) return true;
  // A field that does not read stops the calculation, and the user is told which and why.
  GetAnalysisServices().ShowMessage(this, var->RefusalText());
  return false;
}

bool CEphemerisDlg::CheckStep(const CCustom3Var* step) {
  if (IsUsableStep(UnitMinutes(step->value, step->unit))) return true;
  // A step that does not advance would sample the same instant for ever.
  GetAnalysisServices().ShowMessage(this, TranslateKey("SatEphemerisDlg_badstep"));
  return false;
}

bool CEphemerisDlg::ReadCommon(double& from, double& to) {
  if (!ReadSetting(m_duration) || !ReadSetting(m_el) || !ReadSetting(m_date) || !ReadSetting(m_sunEl)) return false;
  EphemerisSpan(LocalDateTimeFieldsToJd(m_date->dateTime), UnitMinutes(m_duration->value, m_duration->unit), from, to);
  return true;
}

bool CEphemerisDlg::CalcTable() {
  if (!m_grid || !ValidSatellite(m_satIndex)) return false;
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  double from, to;
  if (!ReadSetting(m_step) || !ReadCommon(from, to)) return false;
  if (!CheckStep(m_step)) return false;
  // The run computes with a copy of its own: the views compute the satellite meanwhile.
  std::unique_ptr<CSGP4_SDP4> sat = g_satDatabase->GetSat(m_satIndex)->Clone();
  const EphemerisSite site = SiteFromSettings();
  const double stepSeconds = UnitMinutes(m_step->value, m_step->unit) * 60.0;
  const double minEl = m_el->value, sunEl = m_sunEl->value;
  const int P = static_cast<int>(std::trunc(JdDiffSeconds(from, to) / stepSeconds / 50.0));
  std::vector<EphemerisRow> rows;
  bool stopped = false;
  EphemerisProgress progress;
  auto work = [&] { rows = ComputeEphemerisTable(*sat, site, from, to, sunEl, minEl, stepSeconds, progress, stopped); };
  if (P > 5) {
    // A long span computes beside the windows, with a progress box when there may be one.
    std::unique_ptr<CProgressBox> box;
    if (GetAnalysisServices().ShowProgress())
      box.reset(new CProgressBox(wxString(), wxString(), P, nullptr, wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE));
    const wxString format = TranslateKey("satdlg_prgbar");
    RunBesideWindows(box.get(), progress, [&] {
      const int pos = std::max(0, std::min(P, static_cast<int>(std::trunc(P * progress.Done(1)))));
      box->Update(pos, FormatNumber(format, 100.0 * pos / P, "%.0f %%"));
    }, work);
  } else {
    work();
  }
  // The rows made so far stay when the run was cancelled.
  m_grid->BeginBatch();
  int row = 0;
  for (const EphemerisRow& r : rows) {
    int col = 0;
    for (int f = 0; f < kEphemerisFieldCount; ++f) {
      if (!m_switches[f]->GetValue()) continue;
      if (row >= m_grid->GetNumberRows()) m_grid->AppendRows(1);
      if (col >= m_grid->GetNumberCols()) m_grid->AppendCols(1);
      m_grid->SetCellValue(row, col++, FormatEphemerisField(f, r));
    }
    if (col > 0) ++row;
  }
  m_grid->EndBatch();
  m_grid->AutoSizeColumns();
  // An empty table alone does not tell a span without a sample from a run that went wrong.
  if (rows.empty() && !stopped) GetAnalysisServices().ShowMessage(this, TranslateKey("SatEphemerisDlg_nothing"));
  return true;
}

bool CEphemerisDlg::CalcFiles() {
  if (!g_satDatabase) return false;
  double from, to;
  for (CCustom3Var* s : {m_stepLEO, m_stepHEO, m_stepGEO})
    if (!ReadSetting(s)) return false;
  m_file->FromControl();
  m_source->FromControl();
  if (!ReadCommon(from, to)) return false;
  for (CCustom3Var* s : {m_stepLEO, m_stepHEO, m_stepGEO})
    if (!CheckStep(s)) return false;
  // Every file that cannot be made or written is said, in one box, and ends the run.
  wxString error;
  auto failed = [this](const wxString& error) {
    GetAnalysisServices().ShowMessage(this, error);
    return false;
  };
  if (!EnsureFolder(error)) return failed(error);
  // Everything the run reads is taken here: it computes on a thread of its own, with a copy of each
  // satellite, while the windows go on (the views compute the same satellites meanwhile).
  EphemerisFilesRun run;
  run.leo = UnitMinutes(m_stepLEO->value, m_stepLEO->unit);
  run.heo = UnitMinutes(m_stepHEO->value, m_stepHEO->unit);
  run.geo = UnitMinutes(m_stepGEO->value, m_stepGEO->unit);
  run.minElevation = m_el->value;
  run.sunLimit = m_sunEl->value;
  run.from = from;
  run.to = to;
  run.site = SiteFromSettings();
  run.start = m_date->dateTime;
  run.folder = kFolder;
  const int count = g_satDatabase->GetSatCount();
  for (int i = 0; i < count; ++i) {
    if (m_source->selection == 2 && !g_satDatabase->IsInCatalog(i)) continue;
    CSGP4_SDP4* sat = g_satDatabase->GetSat(i);
    run.satellites.push_back({sat->Clone(), sat->GetName(), sat->GetNoradNumber(), sat->GetElementSetNumber()});
  }
  // The run's file is named after the time of the Calculate; the name appears with the rows only. A
  // folder that cannot take the file ends the run at its start, before any work.
  if (m_file->selection == 1) run.runFile = UniqueRunFileName(kFolder, GetLocalNow());
  std::unique_ptr<CProgressBox> box;
  if (GetAnalysisServices().ShowProgress())
    box.reset(new CProgressBox(TranslateKey("SatEphemerisDlg_epCalc"), TranslateKey("SatEphemerisDlg_progress"),
                               std::max(1, count), nullptr, wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE));
  const wxString format = TranslateKey("satdlg_prgbar");
  const int satellites = static_cast<int>(run.satellites.size());
  EphemerisProgress progress;
  EphemerisFilesResult result;
  RunBesideWindows(box.get(), progress, [&] {
    // The box counts the database's satellites, as the run goes through them in their order.
    const double done = progress.Done(satellites);
    box->Update(std::min(std::max(1, count) - 1, static_cast<int>(done * count)),
                FormatNumber(format, 100.0 * done, "%.0f %%"));
  }, [&] { result = WriteEphemerisFiles(run, progress); });
  box.reset();
  m_lastRunFile = result.runFile;
  if (!result.error.empty()) return failed(result.error);
  if (result.rows == 0 && !result.stopped)
    GetAnalysisServices().ShowMessage(this, TranslateKey("SatEphemerisDlg_nothingfiles"));
  return true;
}

bool CEphemerisDlg::SaveTo(const wxString& path, wxString* error) {
  if (!m_grid || m_grid->GetNumberRows() == 0 || !ValidSatellite(m_satIndex)) return false;
  CSGP4_SDP4* sat = g_satDatabase->GetSat(m_satIndex);
  wxArrayString lines;
  lines.Add(FormatEphemerisHeader(m_date->dateTime, GetTitle(), sat->GetNoradNumber(), sat->GetElementSetNumber()));
  for (int r = 0; r < m_grid->GetNumberRows(); ++r) {
    wxString line;
    for (int c = 0; c < m_grid->GetNumberCols(); ++c)
      line += m_grid->GetCellValue(r, c) + wxString(' ', c < kEphemerisFieldCount ? kEphemerisBlanks[c] : 0);
    lines.Add(line);
  }
  return WriteLinesAtomic(path, lines, error);
}

void CEphemerisDlg::OnSave(wxCommandEvent&) {
  if (!m_grid || m_grid->GetNumberRows() == 0 || !ValidSatellite(m_satIndex)) return;
  wxString error;
  // Without the folder the chooser starts in the working directory; the user may save elsewhere.
  EnsureFolder(error);
  wxString path = GetAnalysisServices().ChooseSaveFile(
      this, TranslateKey("TopPanel_save_btn"),
      wxString::Format("%s/sat%d", kFolder, g_satDatabase->GetSatNorad(m_satIndex)),
      "txt files (*.txt)|*.txt|all files (*.*)|*.*");
  error.clear();
  if (!path.empty() && !SaveTo(path, &error)) GetAnalysisServices().ShowMessage(this, error);
}

void CEphemerisDlg::OnClose(wxCommandEvent& event) {
  for (CVar* v : std::initializer_list<CVar*>{m_duration, m_sunEl, m_step, m_stepLEO, m_stepHEO, m_stepGEO, m_el,
                                              m_source, m_file}) {
    if (!v) continue;
    v->FromControl();
    // What the user left as the file gave it keeps its line as the file has it.
    if (g_options) v->SaveIfChanged(g_options);
  }
  event.Skip();
}
