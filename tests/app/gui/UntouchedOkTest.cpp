// Every dialog over a settings file or a list, opened as the program opens it and ended with its OK
// (or its one Close): untouched, it writes no file, whatever form the user gave the files; with one
// change, the file of that change is the only one written.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>


#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FileStates.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "ViewPages.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "astro/PlanetObserver.h"
#include "catalogue/SatDlg.h"
#include "catalogue/SatList.h"
#include "download/gui/DownloadDlg.h"
#include "observations/MeasDialogs.h"
#include "predictions/SetupColumnsDlg.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/OptionsSatelliteSettings.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/Grid.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/TimeTickVar.h"
#include "settings/VisMagVar.h"
#include "views/FinderDlg.h"
#include "views/FinderStore.h"

namespace {
// The database's one change: the first satellite of the whole list not yet active becomes active.
void AddASatelliteToTheActiveList(wxDialog* d) {
  auto* database = static_cast<CSatDlg*>(d);
  for (int i = 0; i < database->GetAllList()->GetAllItemCount(); ++i)
    if (!database->AllRow(i)->partner) {
      database->AddToActive({database->AllRow(i)});
      break;
    }
}

namespace fs = std::filesystem;

using apptest::Describe;
using apptest::Files;
using apptest::ReadFiles;
using apptest::Written;

// The files as a user may have written them by hand: every settings line ends in a blank, numbers are
// written otherwise than the program writes them (with more digits than six, or as a whole number), a
// step list has blanks, a column list holds a key no search knows, and the frequency and mirror lists
// hold lines of the station's that the program lays out otherwise.
void WriteByHand(const std::string& root) {
  for (const auto& entry : fs::directory_iterator(root + "/Ini")) {
    std::istringstream in(kvtest::ReadFile(entry.path()));
    std::string edited;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("EphEl ", 0) == 0) line = "EphEl title=[SatEphemerisDlg_el] tooltip=[] value=[10]";
      // A zoom between whole numbers, a field of view and a field with more than six digits.
      if (line.rfind("120\t", 0) == 0) line = "120.5\t5";
      if (line.rfind("83.3\t", 0) == 0) line = "83.33333333\t5";
      if (line.rfind("0, 7, ", 0) == 0) line = "0, 7.123456789, 0, 0, 7x50 binoculars, 1, 255, 0, 0, 0";
      if (line.rfind("SkyTimeTick ", 0) == 0) {
        const size_t steps = line.find("secsteps=[30,15,5,1]");
        ASSERT_NE(steps, std::string::npos);
        line.replace(steps, 20, "secsteps=[30, 15, 5, 1]");
      }
      if (line.rfind("PassColumns ", 0) == 0) {
        const size_t end = line.find("] value2");
        ASSERT_NE(end, std::string::npos);
        line.insert(end, " tc_gone");
      }
      edited += line + " \n";
    }
    ASSERT_TRUE(kvtest::WriteFile(entry.path(), edited));
  }
  std::ofstream(root + "/Data/freqs.dat", std::ios::app) << "25544,145.80000001,1,Voice downlink\n";
  std::ofstream(root + "/Data/flares.dat", std::ios::app) << "25544  Solar_array 40.0 240 5.123456 1\n\n";
}

struct Row {
  const char* name;
  std::function<void()> open;              // runs the dialog modally, as the program does
  std::function<void(wxDialog*)> ok;       // presses its OK (or its one Close)
  std::function<void(wxDialog*)> change;   // one change a user makes; null: nothing to change
  const char* file;                        // the one file that change is written to
};

std::function<void(wxDialog*)> Pressing(int id) {
  return [id](wxDialog* dialog) { kvtest::Press(dialog, id); };
}

TEST(UntouchedOk, ADialogClosedWithoutATouchWritesNothingAndOneChangeOnlyItsFile) {
  apptest::WorkDir dir;
  ASSERT_NO_FATAL_FAILURE(WriteByHand(dir / ""));
  ASSERT_TRUE(dir.Start());
  g_mainFrame->StopTimeRun();
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  COptions& o = *g_options;
  const double jd = g_mainFrame->GetTime();
  KestravonFrame* frame = g_mainFrame;
  // The magnitude tables and the time ticks are edited inside the options dialog, which stores them at
  // its OK.
  auto ticks = [frame] {
    COptionsDlg* options = frame->GetOptionsDialog();
    options->FillControls();
    {
      TimeTicksDlg editor(options, &g_options->SkyTimeTick->GetEditSettings());
      editor.ShowModal();
    }
    ASSERT_TRUE(options->Apply());
  };
  auto magnitudes = [frame](bool sky) {
    COptionsDlg* options = frame->GetOptionsDialog();
    options->FillControls();
    CVisMagVar* var = sky ? g_options->SkyVisMag : g_options->ChartVisMag;
    if (sky) {
      VisMagSkyDlg editor(options, var);
      editor.ShowModal();
    } else {
      VisMagChartDlg editor(options, var);
      editor.ShowModal();
    }
    ASSERT_TRUE(options->Apply());
  };
  auto raiseFirst = [](wxDialog* d) {
    auto* editor = static_cast<VisMagDlg*>(d);
    editor->GetGrid()->SelectRow(0);
    editor->ChangeMagnitudes(0.1);
  };
  auto cell = [](Grid* grid, const char* column) { return grid->GetColumnMap().at(column).index; };

  const Row rows[] = {
      {"options", [] { apptest::Command(ID_OPTIONS); }, Pressing(ID_OPT_OK),
       [&o](wxDialog*) { o.TimeStep->GetTextCtrl()->ChangeValue("7"); }, "Ini/common.ini"},
      {"ephemeris of every satellite",
       [frame, jd] {
         CEphemerisDlg dialog(frame, -1, jd);
         dialog.ShowModal();
       },
       Pressing(wxID_OK), [](wxDialog* d) { static_cast<CEphemerisDlg*>(d)->GetEl()->GetTextCtrl()->ChangeValue("20"); },
       "Ini/ephemeris.ini"},
      {"ephemeris of a satellite",
       [frame, jd, iss] {
         CEphemerisDlg dialog(frame, iss, jd);
         dialog.ShowModal();
       },
       Pressing(wxID_OK), [](wxDialog* d) { static_cast<CEphemerisDlg*>(d)->GetSunEl()->GetTextCtrl()->ChangeValue("-12"); },
       "Ini/ephemeris.ini"},
      {"orbit evolution",
       [frame, iss] {
         ElementsChartDlg dialog(frame, iss);
         dialog.ShowModal();
       },
       Pressing(ID_CHART_CLOSE), [](wxDialog* d) { static_cast<ElementsChartDlg*>(d)->GetMarkerSizeVar()->GetTextCtrl()->ChangeValue("7"); },
       "Ini/orbitevolution.ini"},
      {"download",
       [frame] {
         CDownloadDlg dialog(frame);
         dialog.ShowModal();
       },
       Pressing(wxID_OK), [&o](wxDialog*) { o.DeleteOld->GetControl()->SetValue(true); }, "Ini/downloaddlg.ini"},
      {"result columns",
       [frame] {
         CSetupColumnsDlg dialog(frame, g_options->PassColumns, GetPassColumnKeys());
         dialog.ShowModal();
       },
       Pressing(wxID_OK), [](wxDialog* d) { static_cast<CSetupColumnsDlg*>(d)->GetChoices()[0]->SetSelection(0); },
       "Ini/calculations.ini"},
      {"sky magnitude limits", [magnitudes] { magnitudes(true); }, Pressing(VisMagDlg::kOkId),
       raiseFirst, "Ini/skyvismag.ini"},
      {"chart magnitude limits", [magnitudes] { magnitudes(false); }, Pressing(VisMagDlg::kOkId),
       raiseFirst, "Ini/chartvismag.ini"},
      {"time ticks", ticks, [](wxDialog* d) { static_cast<TimeTicksDlg*>(d)->ApplyAndClose(); },
       [](wxDialog* d) { static_cast<TimeTicksDlg*>(d)->GetDensityVar()->GetTextCtrl()->ChangeValue("12"); },
       "Ini/sky.ini"},
      {"frequencies",
       [frame, iss] {
         FreqsDlg dialog(frame, iss);
         dialog.ShowModal();
       },
       Pressing(FreqsDlg::kOkId),
       [cell](wxDialog* d) {
         Grid* grid = static_cast<FreqsDlg*>(d)->GetGrid();
         grid->SetCellValue(0, cell(grid, "desc"), "Voice");
       },
       "Data/freqs.dat"},
      {"mirrors",
       [frame, iss, jd] {
         MirrorsDlg dialog(frame, iss, jd);
         dialog.ShowModal();
       },
       Pressing(MirrorsDlg::kOkId),
       [cell](wxDialog* d) {
         Grid* grid = static_cast<MirrorsDlg*>(d)->GetGrid();
         grid->SetCellValue(0, cell(grid, "name"), "Panel");
       },
       "Data/flares.dat"},
      {"finder",
       [] {
         // The finder outlines its fields in the view shown.
         wxNotebook* pages = g_mainFrame->GetNotebook();
         pages->SetSelection(pages->FindPage(apptest::FindViewPage<C3DPanel>()));
         apptest::Command(ID_FINDER);
       },
       Pressing(FinderDlg::kOkId),
       [cell](wxDialog* d) {
         Grid* grid = static_cast<FinderDlg*>(d)->GetEyepieceGrid();
         grid->SetCellValue(1, cell(grid, "description"), "Telescope at 60 times");
       },
       "Ini/eyepieces.ini"},
      {"satellite filter", [] { apptest::Command(ID_SAT_FILTER); }, Pressing(wxID_OK),
       [](wxDialog* d) {
         // The first condition's box (the inclination's), ticked without limits: every satellite stays.
         wxCheckBox* first = nullptr;
         std::function<void(wxWindow*)> find = [&](wxWindow* w) {
           if (!first) first = dynamic_cast<wxCheckBox*>(w);
           for (wxWindow* c : w->GetChildren()) find(c);
         };
         find(d);
         ASSERT_NE(first, nullptr);
         kvtest::SetCheckBox(first, !first->GetValue());
       },
       "Ini/satfilter.ini"},
      {"measurement options",
       [frame] {
         MeasOptionsDlg dialog(frame);
         dialog.ShowModal();
       },
       Pressing(wxID_OK), [&o](wxDialog*) { o.MeasSize->GetTextCtrl()->ChangeValue("8"); }, "Ini/meas.ini"},
      {"event table", [] { apptest::Command(ID_EVENT_TABLE); }, Pressing(wxID_OK), nullptr, nullptr},
      {"database", [] { apptest::Command(ID_SAT_DATABASE); }, Pressing(ID_SATDLG_OK),
       AddASatelliteToTheActiveList,
       "Data/satellites.dat"},
  };
  for (const bool changed : {false, true}) {
    for (const Row& row : rows) {
      if (changed && !row.change) continue;
      SCOPED_TRACE(std::string(row.name) + (changed ? ", one change" : ", untouched"));
      ASSERT_TRUE(o.FlushIniFiles());
      const Files before = ReadFiles(dir / "");
      bool pressed = false;
      {
        kvtest::WhileOpen act([&](wxDialog* dialog) {
          if (changed) row.change(dialog);
          row.ok(dialog);
          pressed = true;
        });
        row.open();
        EXPECT_TRUE(act.hadKeyboard) << "the dialog never came";
      }
      EXPECT_TRUE(pressed);
      EXPECT_TRUE(dir.boxes.empty()) << dir.boxes[0].text;
      dir.boxes.clear();
      // What the program holds is on disk, as at its end.
      ASSERT_TRUE(o.FlushIniFiles());
      const std::map<std::string, std::string> written = Written(before, ReadFiles(dir / ""));
      if (!changed)
        EXPECT_TRUE(written.empty()) << Describe(written);
      else
        EXPECT_TRUE(written.size() == 1 && written.count(row.file)) << Describe(written);
    }
  }
  dir.Close();
}

// Settings files the user may not read (the finder's eyepieces and the satellite filter's conditions,
// which the start passes over): a dialog whose change does not belong in them closes on OK as ever,
// with only its own file written; a change that belongs in one is refused with that file's name and
// reason, the dialog staying open, and goes to disk with the next OK once the file reads again.
TEST(UntouchedOk, AFileThatDidNotReadHoldsUpOnlyAChangeThatBelongsInIt) {
  apptest::WorkDir dir;
  std::map<std::string, std::unique_ptr<kvtest::UnreadableFile>> unreadable;
  for (const char* file : {"Ini/eyepieces.ini", "Ini/satfilter.ini"})
    unreadable[file] = std::make_unique<kvtest::UnreadableFile>(dir / file);
  ASSERT_TRUE(dir.Start());
  g_mainFrame->StopTimeRun();
  COptions& o = *g_options;
  KestravonFrame* frame = g_mainFrame;
  CSatFilterSettings& filter = GetOptionsSatelliteSettings()->Filter();
  auto enabled = [] {
    int count = 0;
    for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) count += g_satDatabase->GetSat(i)->IsEnabled();
    return count;
  };
  auto cell = [](Grid* grid, const char* column) { return grid->GetColumnMap().at(column).index; };
  auto finder = [] {
    wxNotebook* pages = g_mainFrame->GetNotebook();
    pages->SetSelection(pages->FindPage(apptest::FindViewPage<C3DPanel>()));
    apptest::Command(ID_FINDER);
  };
  struct Case {
    const char* name;
    std::function<void()> open;
    int ok;
    std::function<void(wxDialog*)> change;  // null: untouched
    const char* file;                       // the file the change goes to
    bool unread;                            // that file is one of those that did not read
  };
  const Case cases[] = {
      {"options", [] { apptest::Command(ID_OPTIONS); }, ID_OPT_OK, nullptr, nullptr, false},
      {"satellite filter", [] { apptest::Command(ID_SAT_FILTER); }, wxID_OK, nullptr, nullptr, false},
      {"measurement options", [frame] { MeasOptionsDlg(frame).ShowModal(); }, wxID_OK, nullptr, nullptr, false},
      {"finder", finder, FinderDlg::kOkId, nullptr, nullptr, false},
      {"options", [] { apptest::Command(ID_OPTIONS); }, ID_OPT_OK,
       [&o](wxDialog*) { o.TimeStep->GetTextCtrl()->ChangeValue("7"); }, "Ini/common.ini", false},
      {"measurement options", [frame] { MeasOptionsDlg(frame).ShowModal(); }, wxID_OK,
       [&o](wxDialog*) { o.MeasSize->GetTextCtrl()->ChangeValue("8"); }, "Ini/meas.ini", false},
      {"finder", finder, FinderDlg::kOkId,
       [cell](wxDialog* d) {
         Grid* grid = static_cast<FinderDlg*>(d)->GetCcdGrid();
         grid->SetCellValue(0, cell(grid, "description"), "Camera at the focus");
       },
       "Ini/ccds.ini", false},
      {"satellite filter", [] { apptest::Command(ID_SAT_FILTER); }, wxID_OK,
       [&filter](wxDialog*) {
         kvtest::SetCheckBox(filter.inclination->GetCheckBox(), true);
         filter.inclination->GetMinField()->ChangeValue("50");
         filter.inclination->GetMaxField()->ChangeValue("52");
       },
       "Ini/satfilter.ini", true},
      {"finder", finder, FinderDlg::kOkId,
       [cell](wxDialog* d) {
         // The list that did not read came up empty: a new eyepiece in its first row.
         Grid* grid = static_cast<FinderDlg*>(d)->GetEyepieceGrid();
         grid->SetCellValue(0, cell(grid, "field"), "0.5");
         grid->SetCellValue(0, cell(grid, "description"), "Telescope at 60 times");
       },
       "Ini/eyepieces.ini", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.change ? std::string(", a change to ") + c.file : ", untouched"));
    const Files before = ReadFiles(dir / "");
    std::vector<bool> openAfterOk;
    std::vector<wxString> told;  // the finder tells in a box of the toolkit's
    {
      kvtest::WhileOpen act([&](wxDialog* dialog) {
        if (c.change) c.change(dialog);
        {
          apptest::BoxCatcher boxes;
          kvtest::Press(dialog, c.ok);
          told = boxes.texts;
        }
        openAfterOk.push_back(dialog->IsModal());
        if (!c.unread || !dialog->IsModal()) return;
        // The file reads again: the same OK puts the change on disk.
        unreadable.erase(c.file);
        kvtest::Press(dialog, c.ok);
        openAfterOk.push_back(dialog->IsModal());
      });
      c.open();
      ASSERT_TRUE(act.hadKeyboard) << "the dialog never came";
    }
    for (const apptest::Box& box : dir.boxes) told.push_back(box.text);
    dir.boxes.clear();
    if (c.unread) {
      EXPECT_EQ(openAfterOk, (std::vector<bool>{true, false}));
      EXPECT_EQ(told, std::vector<wxString>{std::string("Error while opening file ") + c.file + ": Permission denied"});
    } else {
      EXPECT_EQ(openAfterOk, std::vector<bool>{false});
      EXPECT_TRUE(told.empty()) << told[0];
    }
    const std::map<std::string, std::string> written = Written(before, ReadFiles(dir / ""));
    if (!c.change)
      EXPECT_TRUE(written.empty()) << Describe(written);
    else
      EXPECT_TRUE(written.size() == 1 && written.count(c.file)) << Describe(written);
  }
  // The filter's conditions act as they are stored, and the stored change is the typed one.
  EXPECT_LT(enabled(), g_satDatabase->GetSatCount());
  const std::string conditions = kvtest::ReadFile(dir / "Ini/satfilter.ini");
  EXPECT_NE(conditions.find("min=[50.000000] max=[52.000000] enable=[true]"), std::string::npos) << conditions;
  EXPECT_NE(kvtest::ReadFile(dir / "Ini/eyepieces.ini").find("Telescope at 60 times"), std::string::npos);
  dir.Close();
}

}  // namespace

namespace {

// A change whose file cannot be written (a folder stands in its place) or did not read at the start:
// the OK that tries to store it says so and the dialog stays open; the Cancel that follows gives the
// change up. It is then not in force, and neither a later untouched OK of the same dialog nor the end
// of the program takes it to its file, once the file can be written again.
TEST(UntouchedOk, AChangeThatCouldNotBeStoredIsGoneAfterCancel) {
  struct Case {
    const char* name;
    const char* file;  // where the change belongs
    std::function<void()> open;
    int ok, cancel;
    std::function<void(wxDialog*)> change;
    std::function<std::string()> inForce;  // what the program draws or computes with
  };
  auto cell = [](Grid* grid, const char* column) { return grid->GetColumnMap().at(column).index; };
  auto finder = [] {
    wxNotebook* pages = g_mainFrame->GetNotebook();
    pages->SetSelection(pages->FindPage(apptest::FindViewPage<C3DPanel>()));
    apptest::Command(ID_FINDER);
  };
  auto lines = [](const auto& list) {
    std::string text;
    for (const auto& entry : list) text += entry.ToLine().ToStdString() + "\n";
    return text;
  };
  auto filterVars = [] {
    CSatFilterSettings& f = GetOptionsSatelliteSettings()->Filter();
    int enabled = 0;
    for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) enabled += g_satDatabase->GetSat(i)->IsEnabled();
    return (f.inclination->Format() + f.period->Format()).ToStdString() + " " + std::to_string(enabled);
  };
  std::function<int()> iss = [] { return apptest::SatelliteIndex(25544); };
  const std::vector<Case> cases = {
      {"options, constellation names", "Ini/sky.ini", [] { apptest::Command(ID_OPTIONS); }, ID_OPT_OK, ID_OPT_CANCEL,
       [](wxDialog*) {
         wxCheckBox* names = g_options->SkyConstelNameColor->GetCheckBox();
         kvtest::SetCheckBox(names, !names->GetValue());
       },
       [] { return g_options->SkyConstelNameColor->Format().ToStdString(); }},
      {"options, observer height", "Ini/observer.ini", [] { apptest::Command(ID_OPTIONS); }, ID_OPT_OK, ID_OPT_CANCEL,
       [](wxDialog*) { g_options->Height->GetTextCtrl()->ChangeValue("1234"); },
       [] {
         const PlanetObserver site = GetPlanetObserver();
         return wxString::Format("%.17g %.17g %.17g %.17g", g_options->Height->value, g_options->rhoCosPhi,
                                 g_options->rhoSinPhi, site.heightM)
             .ToStdString();
       }},
      {"finder, a new eyepiece", "Ini/eyepieces.ini", finder, FinderDlg::kOkId, FinderDlg::kCancelId,
       [cell](wxDialog* d) {
         Grid* grid = static_cast<FinderDlg*>(d)->GetEyepieceGrid();
         const int row = static_cast<int>(g_mainFrame->GetFinderStore()->GetEyepieces().size());
         grid->SetCellValue(row, cell(grid, "status"), "1");
         grid->SetCellValue(row, cell(grid, "field"), "2");
         grid->SetCellValue(row, cell(grid, "description"), "Cancelled");
       },
       [lines] { return lines(g_mainFrame->GetFinderStore()->GetEyepieces()); }},
      {"satellite filter", "Ini/satfilter.ini", [] { apptest::Command(ID_SAT_FILTER); }, wxID_OK, wxID_CANCEL,
       [](wxDialog*) {
         CSatFilterSettings& f = GetOptionsSatelliteSettings()->Filter();
         kvtest::SetCheckBox(f.inclination->GetCheckBox(), true);
         f.inclination->GetMinField()->ChangeValue("50");
         f.inclination->GetMaxField()->ChangeValue("52");
       },
       filterVars},
      {"measurement options", "Ini/meas.ini", [] { MeasOptionsDlg(g_mainFrame).ShowModal(); }, wxID_OK, wxID_CANCEL,
       [](wxDialog*) { g_options->MeasSize->GetTextCtrl()->ChangeValue("8"); },
       [] { return g_options->MeasSize->Format().ToStdString(); }},
      {"frequencies", "Data/freqs.dat", [iss] { FreqsDlg(g_mainFrame, iss()).ShowModal(); }, FreqsDlg::kOkId,
       FreqsDlg::kCancelId,
       [cell](wxDialog* d) {
         Grid* grid = static_cast<FreqsDlg*>(d)->GetGrid();
         grid->SetCellValue(0, cell(grid, "desc"), "Cancelled");
       },
       [iss] {
         std::string text;
         for (const CFreq& f : g_satDatabase->GetSatFreqs(iss())) text += f.FormatLine(25544).ToStdString() + "\n";
         return text;
       }},
      {"mirrors", "Data/flares.dat", [iss] { MirrorsDlg(g_mainFrame, iss(), g_mainFrame->GetTime()).ShowModal(); },
       MirrorsDlg::kOkId, MirrorsDlg::kCancelId,
       [cell](wxDialog* d) {
         Grid* grid = static_cast<MirrorsDlg*>(d)->GetGrid();
         grid->SetCellValue(0, cell(grid, "name"), "Cancelled");
       },
       [iss] {
         std::string text;
         for (const CMirror& m : g_satDatabase->GetSatMirrors(iss())) text += m.name.ToStdString() + "\n";
         return text;
       }},
      {"database", "Data/satellites.dat", [] { apptest::Command(ID_SAT_DATABASE); }, ID_SATDLG_OK, ID_SATDLG_CANCEL,
       AddASatelliteToTheActiveList,
       [] {
         std::string text = std::to_string(g_satDatabase->GetSatCount()) + "\n";
         for (int i = 0; i < g_satDatabase->GetCatalogCount(); ++i)
           text += g_satDatabase->GetCatalogItem(i)->FormatLine().ToStdString() + "\n";
         return text;
       }},
  };
  // The lists read after the start may also be unreadable from it (a settings file the options object
  // loads must read, or the program does not start).
  auto readLater = [](const Case& c) {
    return std::string(c.file) == "Ini/eyepieces.ini" || std::string(c.file) == "Ini/satfilter.ini";
  };
  for (const bool unreadable : {false, true}) {
    apptest::WorkDir dir;
    std::map<std::string, std::unique_ptr<kvtest::UnreadableFile>> unread;
    std::map<std::string, std::string> stored;
    for (const Case& c : cases) {
      stored[c.file] = kvtest::ReadFile(dir / c.file);
      if (unreadable && readLater(c)) unread[c.file] = std::make_unique<kvtest::UnreadableFile>(dir / c.file);
    }
    ASSERT_TRUE(dir.Start());
    g_mainFrame->StopTimeRun();
    // What the start put into the buffers is on disk (the files that did not read are passed over).
    EXPECT_EQ(g_options->FlushIniFiles(), !unreadable);
    dir.boxes.clear();
    for (const Case& c : cases) {
      if (unreadable && !unread.count(c.file)) continue;
      SCOPED_TRACE(std::string(c.name) + (unreadable ? ", file unreadable from the start" : ", file unwritable"));
      const std::string before = c.inForce();
      std::unique_ptr<kvtest::FileBlocked> blocked;
      if (!unreadable) blocked = std::make_unique<kvtest::FileBlocked>(dir / c.file);
      std::vector<wxString> told;
      bool openAfterOk = false;
      {
        kvtest::WhileOpen act([&](wxDialog* dialog) {
          c.change(dialog);
          {
            apptest::BoxCatcher boxes;
            kvtest::Press(dialog, c.ok);
            told = boxes.texts;
          }
          openAfterOk = dialog->IsModal();
          kvtest::Press(dialog, c.cancel);
        });
        c.open();
        ASSERT_TRUE(act.hadKeyboard) << "the dialog never came";
      }
      for (const apptest::Box& box : dir.boxes) told.push_back(box.text);
      dir.boxes.clear();
      EXPECT_TRUE(openAfterOk);
      ASSERT_EQ(told.size(), 1u);
      EXPECT_TRUE(told[0].Contains(c.file)) << told[0];
      EXPECT_EQ(c.inForce(), before) << "the cancelled change is still in force";
      // The file can be had again: an OK without a touch stores nothing.
      blocked.reset();
      unread.erase(c.file);
      {
        kvtest::WhileOpen act([&](wxDialog* dialog) { kvtest::Press(dialog, c.ok); });
        c.open();
      }
      EXPECT_TRUE(dir.boxes.empty()) << dir.boxes[0].text;
      dir.boxes.clear();
      EXPECT_EQ(c.inForce(), before);
      EXPECT_EQ(kvtest::ReadFile(dir / c.file), stored[c.file]) << "a later OK stored the cancelled change";
    }
    dir.Close();
    for (const Case& c : cases) {
      if (unreadable && !readLater(c)) continue;
      EXPECT_EQ(kvtest::ReadFile(dir / c.file), stored[c.file]) << c.name << ": the end of the program stored it";
    }
  }
}

}  // namespace
