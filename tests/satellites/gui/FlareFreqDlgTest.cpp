// The frequency and mirror editors under a display: they show a satellite's list, take edits, refuse
// cells that are no number, and write their files through a temporary file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "../../settings/SettingsTestUtil.h"
#include "core/SearchWait.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"
#include "satellites/gui/OptionsSatelliteSettings.h"
#include "settings/SettingControls.h"

namespace {

const char* kFreqs =
    "25544, 145.8125, 1, Voice downlink, FM\n"
    "25544, 437.8, 0, Repeater\n";
const char* kMirrors =
    "25544 panel 10 20 3 1\n"
    "25544 dish 45 180 4 0\n";

class EditorDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
    dir.Write("Ini/satellites.ini", "LoadTles title=[Options_LoadTles] value=[good.txt] value2=[1] flag=[false]\n"
                                    "ElsetDir title=[Options_ElsetDir] value=[./tle]\n");
    dir.Write("Ini/observer.ini", "Latitude title=[t] value=[50.5] value2=[50.5]\n");
    dir.Write("tle/good.txt", kvtest::ReadFile(kvtest::DataPath("satellites/elements/good.txt")));
    dir.Write("Data/freqs.dat", kFreqs);
    dir.Write("Data/flares.dat", kMirrors);
    dir.Write("Data/iridium_status.dat", "20580 +\n");
    options = &dir.Make();
    settings.reset(new COptionsSatelliteSettings(options));
    settings->Install();
    Restart();
    SetSettingMessageBox([this](const wxString& text, const wxString& caption, long, wxWindow*) {
      boxes.push_back(caption + ": " + text);
      return wxOK;
    });
  }
  void TearDown() override {
    SetSettingMessageBox(nullptr);
    g_satDatabase = nullptr;
    db.reset();
    settings.reset();
  }
  // The next start of the program: the files read again.
  void Restart() {
    g_satDatabase = nullptr;
    db.reset(new CSatDatabase);
    g_satDatabase = db.get();
  }
  int Index(int norad) {
    int first = -1, last = -1;
    EXPECT_TRUE(db->FindSatRange(norad, first, last));
    return first;
  }
  void Press(wxDialog& dlg, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dlg.FindWindow(id));
    dlg.FindWindow(id)->ProcessWindowEvent(event);
  }
  static int Col(Grid& grid, const char* key) { return grid.GetColumnMap().at(key).index; }
  ino_t Inode(const char* relative) {
    struct stat st;
    return stat(dir.Path(relative).c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // Runs the action with writes beyond 40 bytes failing half-way, as on a full disk.
  template <typename F>
  void WithFullDisk(F action) {
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    action();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
  }
  int FilesInData() {
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path("Data"))) files += e.is_regular_file();
    return files;
  }

  kvtest::OptionsDir dir;
  std::vector<wxString> boxes;
  COptions* options = nullptr;
  std::unique_ptr<COptionsSatelliteSettings> settings;
  std::unique_ptr<CSatDatabase> db;
};

TEST_F(EditorDlgTest, FrequencyEditorShowsEveryDigitAndOkKeepsThem) {
  const int iss = Index(25544);
  FreqsDlg dlg(nullptr, iss);
  EXPECT_EQ(dlg.GetTitle(), "Radio frequencies");
  Grid& grid = *dlg.GetGrid();
  ASSERT_EQ(grid.GetNumberRows(), 7);
  EXPECT_EQ(grid.GetColLabelValue(Col(grid, "value")), "Frequency");
  EXPECT_EQ(grid.GetCellValue(0, Col(grid, "value")), "145.8125");
  EXPECT_EQ(grid.GetCellValue(0, Col(grid, "desc")), "Voice downlink, FM");
  EXPECT_EQ(grid.GetCellValue(0, Col(grid, "status")), "1");
  EXPECT_EQ(grid.GetCellValue(1, Col(grid, "status")), "0");
  EXPECT_EQ(grid.GetCellValue(2, Col(grid, "value")), "");
  const ino_t before = Inode("Data/freqs.dat");
  Press(dlg, FreqsDlg::kOkId);
  EXPECT_EQ(dlg.GetReturnCode(), FreqsDlg::kDoneCode);
  ASSERT_EQ(db->GetSatFreqs(iss).size(), 2u);
  EXPECT_EQ(db->GetSatFreqs(iss)[0].value, 145.8125);
  // Nothing changed: the file is left as it was, not even written again.
  EXPECT_EQ(dir.Read("Data/freqs.dat"), kFreqs);
  EXPECT_EQ(Inode("Data/freqs.dat"), before) << "the unchanged file was written again";
}

TEST_F(EditorDlgTest, FrequencyEditorEditsAndRefusesCellsThatAreNoNumber) {
  const int iss = Index(25544);
  FreqsDlg dlg(nullptr, iss);
  Grid& grid = *dlg.GetGrid();
  const int value = Col(grid, "value"), desc = Col(grid, "desc"), status = Col(grid, "status");
  grid.SetCellValue(1, value, "");  // removes the repeater
  grid.SetCellValue(2, value, "2401.2");
  grid.SetCellValue(2, status, "1");
  grid.SetCellValue(2, desc, "S band, FM");
  grid.SetCellValue(3, value, "145.9");  // no description, not shown
  struct Bad {
    const char* text;
    const char* why;  // after the cell's text
  };
  const char* const noNumber = " is not a number this cell can take.";
  const char* const beyond = " is not within 0 to 300000 MHz.";
  // A frequency the file would write in 309 digits, or one below nothing, is no frequency either.
  for (const Bad& b : {Bad{"145,9", noNumber}, Bad{"abc", noNumber}, Bad{"145.9 MHz", noNumber}, Bad{"nan", noNumber},
                       Bad{"1e999", noNumber}, Bad{"1e308", beyond}, Bad{"-5", beyond}, Bad{"300000.5", beyond},
                       Bad{"1e-320", " is too near 0 to be a number of its own."}}) {
    grid.SetCellValue(4, value, b.text);
    boxes.clear();
    Press(dlg, FreqsDlg::kOkId);
    EXPECT_NE(dlg.GetReturnCode(), FreqsDlg::kDoneCode) << b.text;
    // The dialog says why, not only with a red cell.
    EXPECT_EQ(boxes, std::vector<wxString>{wxString("Error: Row 5, Frequency: \"") + b.text + "\"" + b.why});
    EXPECT_EQ(grid.GetGridCursorRow(), 4);
    EXPECT_EQ(grid.GetCellBackgroundColour(4, value), wxColour(255, 160, 160));
    EXPECT_EQ(db->GetSatFreqs(iss).size(), 2u) << "nothing stored";
    EXPECT_EQ(dir.Read("Data/freqs.dat"), kFreqs);
  }
  grid.SetCellValue(4, value, "  ");  // blank: a spare row again
  Press(dlg, FreqsDlg::kOkId);
  EXPECT_EQ(dlg.GetReturnCode(), FreqsDlg::kDoneCode);
  EXPECT_NE(grid.GetCellBackgroundColour(4, value), wxColour(255, 160, 160));
  EXPECT_EQ(dir.Read("Data/freqs.dat"),
            "25544, 145.8125, 1, Voice downlink, FM\n25544, 2401.200000, 1, S band, FM\n25544, 145.900000, 0, \n");
  // The next start reads the description with its comma.
  Restart();
  const std::vector<CFreq>& freqs = db->GetSatFreqs(Index(25544));
  ASSERT_EQ(freqs.size(), 3u);
  EXPECT_EQ(freqs[1].description, "S band, FM");
  EXPECT_TRUE(freqs[1].active);
  EXPECT_FALSE(freqs[2].active);
  EXPECT_EQ(freqs[2].description, "");
}

TEST_F(EditorDlgTest, FrequencyEditorCancelAndAFailedWrite) {
  const int hst = Index(20580);
  {
    FreqsDlg dlg(nullptr, hst);
    EXPECT_EQ(dlg.GetGrid()->GetNumberRows(), 5);
    dlg.GetGrid()->SetCellValue(0, Col(*dlg.GetGrid(), "value"), "2255.5");
    Press(dlg, FreqsDlg::kCancelId);
    EXPECT_EQ(dlg.GetReturnCode(), FreqsDlg::kDoneCode);
  }
  EXPECT_TRUE(db->GetSatFreqs(hst).empty());
  EXPECT_EQ(dir.Read("Data/freqs.dat"), kFreqs);

  // OK on a full disk: one box that names the file and why, and the dialog stays open with the row.
  FreqsDlg dlg(nullptr, hst);
  dlg.GetGrid()->SetCellValue(0, Col(*dlg.GetGrid(), "value"), "2255.5");
  WithFullDisk([&] { Press(dlg, FreqsDlg::kOkId); });
  EXPECT_NE(dlg.GetReturnCode(), FreqsDlg::kDoneCode);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Error: Error while writing file Data/freqs.dat: File too large");
  EXPECT_EQ(dlg.GetGrid()->GetCellValue(0, Col(*dlg.GetGrid(), "value")), "2255.5");
  EXPECT_EQ(dir.Read("Data/freqs.dat"), kFreqs) << "the old file is whole";
  EXPECT_EQ(FilesInData(), 3) << "no temporary file is left";
  // With room again the same OK keeps the row.
  Press(dlg, FreqsDlg::kOkId);
  EXPECT_EQ(dlg.GetReturnCode(), FreqsDlg::kDoneCode);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_NE(dir.Read("Data/freqs.dat").find("20580, 2255.5"), std::string::npos) << dir.Read("Data/freqs.dat");
}

TEST_F(EditorDlgTest, MirrorEditorShowsFlaresEditsAndApplyLeavesNoStaleRows) {
  const int iss = Index(25544);
  const double jd = 2458139.0;
  MirrorsDlg dlg(nullptr, iss, jd);
  EXPECT_EQ(dlg.GetTitle(), "Flare mirrors");
  EXPECT_FALSE(dlg.IsReadOnly());
  Grid& grid = *dlg.GetGrid();
  const int name = Col(grid, "name"), a1 = Col(grid, "angle1"), a2 = Col(grid, "angle2"), amax = Col(grid, "maxangle"),
            flat = Col(grid, "flarelat"), fangle = Col(grid, "flareangle");
  ASSERT_EQ(grid.GetNumberRows(), 7);
  EXPECT_EQ(grid.GetColLabelValue(a1), "Tilt");
  EXPECT_EQ(grid.GetCellValue(0, name), "panel");
  EXPECT_EQ(grid.GetCellValue(0, a1), "10.0000");
  EXPECT_EQ(grid.GetCellValue(1, a2), "180.0000");
  EXPECT_EQ(grid.GetCellValue(1, Col(grid, "status")), "0");
  EXPECT_TRUE(grid.IsReadOnly(0, fangle));
  EXPECT_FALSE(grid.IsReadOnly(0, a1));
  // Each row's flare values are those of the mirror at the dialog's instant.
  for (int row = 0; row < 2; ++row) {
    CMirrorFlare expected(db->GetSatMirrors(iss)[row]);
    expected.Update(iss, jd);
    EXPECT_EQ(grid.GetCellValue(row, flat), expected.flarelat);
    EXPECT_EQ(grid.GetCellValue(row, fangle), wxString::Format("%.4f", expected.flareangle * 180 / M_PI));
    EXPECT_FALSE(grid.GetCellValue(row, flat).empty());
  }

  // A new mirror with a blank in its name, and a bad angle that is refused.
  grid.SetCellValue(2, name, "left panel");
  grid.SetCellValue(2, Col(grid, "status"), "1");
  grid.SetCellValue(2, a1, "40");
  grid.SetCellValue(2, amax, "5");
  // Angles that are no number, or none a mirror has (the file would keep 1e308 and the next start
  // refuse the line), are each refused with what the column takes.
  const struct {
    int col;
    const char* text;
    const char* told;
  } bad[] = {
      {a2, "4o", "Error: Row 3, Azimuth: \"4o\" is not a number this cell can take."},
      {a2, "1e308", "Error: Row 3, Azimuth: \"1e308\" is not within -360 to 360 degrees."},
      {a1, "-360.5", "Error: Row 3, Tilt: \"-360.5\" is not within -360 to 360 degrees."},
      {amax, "-5", "Error: Row 3, Max. angle: \"-5\" is not within 0 to 180 degrees."},
      {amax, "1e-320", "Error: Row 3, Max. angle: \"1e-320\" is too near 0 to be a number of its own."},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.text);
    grid.SetCellValue(2, a1, "40");
    grid.SetCellValue(2, a2, "120");
    grid.SetCellValue(2, amax, "5");
    grid.SetCellValue(2, b.col, b.text);
    boxes.clear();
    Press(dlg, MirrorsDlg::kApplyId);
    EXPECT_EQ(boxes, std::vector<wxString>{b.told});
    EXPECT_EQ(grid.GetGridCursorRow(), 2);
    EXPECT_EQ(grid.GetGridCursorCol(), b.col);
    EXPECT_EQ(db->GetSatMirrors(iss).size(), 2u);
    EXPECT_EQ(dir.Read("Data/flares.dat"), kMirrors);
  }
  grid.SetCellValue(2, a1, "40");
  grid.SetCellValue(2, amax, "5");
  grid.SetCellValue(2, a2, "120");
  // Clearing the first mirror's tilt deletes it at Apply.
  grid.SetCellValue(0, a1, "");
  Press(dlg, MirrorsDlg::kApplyId);
  ASSERT_EQ(db->GetSatMirrors(iss).size(), 2u);
  EXPECT_EQ(db->GetSatMirrors(iss)[0].name, "dish");
  EXPECT_EQ(db->GetSatMirrors(iss)[1].name, "left panel");
  EXPECT_EQ(dir.Read("Data/flares.dat"), "25544 dish 45 180 4 0\n25544 left_panel 40 120 5 1\n");
  // A fresh table: the rows below the mirrors are empty, nothing of the deleted row is left.
  ASSERT_EQ(grid.GetNumberRows(), 7);
  EXPECT_EQ(grid.GetCellValue(0, name), "dish");
  EXPECT_EQ(grid.GetCellValue(1, name), "left panel");
  for (int row = 2; row < 7; ++row) EXPECT_EQ(grid.GetCellValue(row, a1), "") << row;
  // OK after Apply stores the same two mirrors, not the deleted one again.
  Press(dlg, MirrorsDlg::kOkId);
  EXPECT_EQ(dlg.GetReturnCode(), MirrorsDlg::kDoneCode);
  EXPECT_EQ(db->GetSatMirrors(iss).size(), 2u);
  EXPECT_EQ(dir.Read("Data/flares.dat"), "25544 dish 45 180 4 0\n25544 left_panel 40 120 5 1\n");
  // The next start keeps the mirror whose name had a blank.
  Restart();
  ASSERT_EQ(db->GetSatMirrors(Index(25544)).size(), 2u);
  EXPECT_EQ(db->GetSatMirrors(Index(25544))[1].name, "left_panel");
  EXPECT_NEAR(db->GetSatMirrors(Index(25544))[1].angle2, 120 * M_PI / 180, 1e-12);
}

TEST_F(EditorDlgTest, MirrorEditorCancelAfterApplyKeepsTheApplyAndAFailedWriteKeepsTheFile) {
  const int iss = Index(25544);
  {
    MirrorsDlg dlg(nullptr, iss, 2458139.0);
    Grid& grid = *dlg.GetGrid();
    grid.SetCellValue(1, Col(grid, "maxangle"), "2.5");
    Press(dlg, MirrorsDlg::kApplyId);
    grid.SetCellValue(0, Col(grid, "maxangle"), "9");
    Press(dlg, MirrorsDlg::kCancelId);
    EXPECT_EQ(dlg.GetReturnCode(), MirrorsDlg::kDoneCode);
  }
  EXPECT_EQ(dir.Read("Data/flares.dat"), "25544 panel 10 20 3 1\n25544 dish 45 180 2.5 0\n");
  const std::string before = dir.Read("Data/flares.dat");
  MirrorsDlg dlg(nullptr, iss, 2458139.0);
  for (int button : {MirrorsDlg::kApplyId, MirrorsDlg::kOkId}) {
    boxes.clear();
    // A change, so that there is something to write.
    dlg.GetGrid()->SetCellValue(0, Col(*dlg.GetGrid(), "maxangle"), button == MirrorsDlg::kOkId ? "4" : "5");
    WithFullDisk([&] { Press(dlg, button); });
    EXPECT_NE(dlg.GetReturnCode(), MirrorsDlg::kDoneCode) << button;
    ASSERT_EQ(boxes.size(), 1u) << button;
    EXPECT_EQ(boxes[0], "Error: Error while writing file Data/flares.dat: File too large");
    EXPECT_EQ(dir.Read("Data/flares.dat"), before);
    EXPECT_EQ(FilesInData(), 3);
  }
}

// Cancel gives up mirrors that an Apply put in force and could not write; while a search computes with
// the mirrors that waits like any change of them: the editor stays open with them until a Cancel after
// the search.
TEST_F(EditorDlgTest, MirrorEditorCancelDuringASearchKeepsItsMirrorsAndStaysOpen) {
  const int iss = Index(25544);
  ASSERT_EQ(db->GetSatMirrors(iss).size(), 2u);
  const double stored = db->GetSatMirrors(iss)[0].maxangle;
  MirrorsDlg dlg(nullptr, iss, 2458139.0);
  dlg.GetGrid()->SetCellValue(0, Col(*dlg.GetGrid(), "maxangle"), "5");
  WithFullDisk([&] { Press(dlg, MirrorsDlg::kApplyId); });
  ASSERT_EQ(boxes.size(), 1u);
  const double applied = db->GetSatMirrors(iss)[0].maxangle;
  ASSERT_NE(applied, stored);
  const std::string file = dir.Read("Data/flares.dat");

  kvtest::SearchGate gate;
  Press(dlg, MirrorsDlg::kCancelId);
  EXPECT_EQ(gate.asked, std::vector<std::string>{searchwait::kMirrors});
  EXPECT_NE(dlg.GetReturnCode(), MirrorsDlg::kDoneCode);
  EXPECT_EQ(db->GetSatMirrors(iss)[0].maxangle, applied);
  EXPECT_EQ(dir.Read("Data/flares.dat"), file);

  gate.busy = false;
  Press(dlg, MirrorsDlg::kCancelId);
  EXPECT_EQ(dlg.GetReturnCode(), MirrorsDlg::kDoneCode);
  EXPECT_EQ(db->GetSatMirrors(iss)[0].maxangle, stored);
  EXPECT_EQ(dir.Read("Data/flares.dat"), file);
}

TEST_F(EditorDlgTest, MirrorEditorOfAnIridiumSatelliteIsReadOnly) {
  const int hst = Index(20580);
  ASSERT_EQ(db->GetSatMirrors(hst).size(), 3u);
  MirrorsDlg dlg(nullptr, hst, 2458139.0);
  EXPECT_TRUE(dlg.IsReadOnly());
  Grid& grid = *dlg.GetGrid();
  EXPECT_FALSE(grid.IsEditable());
  EXPECT_EQ(grid.GetNumberRows(), 8);
  EXPECT_EQ(grid.GetCellValue(0, Col(grid, "name")), "MMA right");
  EXPECT_EQ(grid.GetCellValue(2, Col(grid, "angle1")), "40.0000");
  grid.SetCellValue(0, Col(grid, "angle1"), "");
  Press(dlg, MirrorsDlg::kOkId);
  EXPECT_EQ(dlg.GetReturnCode(), MirrorsDlg::kDoneCode);
  EXPECT_EQ(db->GetSatMirrors(hst).size(), 3u);
  // The file is written again; the built-in mirrors are not in it.
  EXPECT_EQ(dir.Read("Data/flares.dat"), "25544 panel 10 20 3 1\n25544 dish 45 180 4 0\n");
}

}  // namespace
