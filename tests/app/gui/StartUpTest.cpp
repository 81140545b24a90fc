// Start-up and shut-down of the whole program in a working directory of its own.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <thread>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "predictions/GUIList.h"
#include "astro/AstroEngine.h"
#include "core/JulianDate.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"

namespace fs = std::filesystem;
using apptest::WorkDir;

namespace {

ino_t Inode(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

void SetBool(const char* name, bool value) {
  auto* var = dynamic_cast<CBoolVar*>(g_options->FindVar(name));
  ASSERT_NE(var, nullptr) << name;
  var->SetValue(value);
  var->Save(g_options);
}

TEST(StartUp, AGoodWorkingDirectoryOpensTheMainWindowWithTheStatusLines) {
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  EXPECT_TRUE(dir.boxes.empty()) << dir.boxes.front().text;
  ASSERT_NE(g_options, nullptr);
  ASSERT_NE(g_astroEngine, nullptr);
  ASSERT_NE(g_satDatabase, nullptr);
  ASSERT_NE(g_mainFrame, nullptr);
  EXPECT_TRUE(g_mainFrameShown);
  EXPECT_TRUE(g_mainFrame->IsShown());
  EXPECT_EQ(g_mainFrame->GetTitle(), "Kestravon 2.4.1");
  // Maximised, or (without a window manager to do it) covering the work area.
  wxRect area = wxDisplay(g_mainFrame).GetClientArea();
  EXPECT_TRUE(g_mainFrame->IsMaximized() || g_mainFrame->GetSize() == area.GetSize());

  // The calculations page, shown first, starts with the satellites, the observer and the time zone.
  wxNotebook* book = g_mainFrame->GetNotebook();
  EXPECT_EQ(book->GetCurrentPage(), g_mainFrame->GetCalcPage());
  EXPECT_EQ(book->GetPageText(0), g_options->Translate("list_caption"));
  CGUIList* list = g_mainFrame->GetCalcPage()->GetList();
  ASSERT_GE(list->GetLineCount(), 3);
  EXPECT_EQ(list->GetLineText(0),
            wxString::Format("Satellites loaded: %d", g_satDatabase->GetSatCount()));
  EXPECT_GT(g_satDatabase->GetSatCount(), 0);
  EXPECT_TRUE(list->GetLineText(1).StartsWith("Observer:"));
  EXPECT_TRUE(list->GetLineText(2).StartsWith("Time zone:"));

  // Three status fields, the last with the current time; no view, so no active view.
  EXPECT_EQ(g_mainFrame->GetStatusBar()->GetFieldsCount(), 3);
  EXPECT_EQ(g_mainFrame->GetStatusBar()->GetStatusText(2), FormatLocalDateTime(g_mainFrame->GetTime()));
  // The time stays whole beside the resize grip that a window not maximised shows at the field's end
  // (a square as high as the bar, less two pixels).
  wxStatusBar* bar = g_mainFrame->GetStatusBar();
  wxRect timeField;
  ASSERT_TRUE(bar->GetFieldRect(2, timeField));
  EXPECT_GE(timeField.width - (bar->GetClientSize().y - 2), bar->GetTextExtent(bar->GetStatusText(2)).x + 8);
  EXPECT_EQ(g_mainFrame->GetActiveViewPanel(), nullptr);

  dir.Close();
  EXPECT_EQ(g_mainFrame, nullptr);
  EXPECT_EQ(g_satDatabase, nullptr);
  EXPECT_EQ(g_astroEngine, nullptr);
  EXPECT_EQ(g_options, nullptr);
}

TEST(StartUp, AMissingElementDirectoryEndsWithTheDatabasesMessage) {
  WorkDir dir;
  fs::remove_all(dir / "tle");
  EXPECT_FALSE(dir.Start());
  EXPECT_EQ(g_mainFrame, nullptr);
  ASSERT_FALSE(dir.boxes.empty());
  const apptest::Box& last = dir.boxes.back();
  EXPECT_EQ(last.text, "Internal error: E2");
  EXPECT_EQ(last.caption, "Kestravon");
  EXPECT_EQ(last.style, wxOK | wxICON_ERROR);
  // The database's own box about the folder comes first; no box is ever under the splash.
  for (const apptest::Box& box : dir.boxes) EXPECT_FALSE(box.splashShown) << box.text;
  // The options and the engine are left as they are: the process ends.
  EXPECT_NE(g_options, nullptr);
  EXPECT_NE(g_astroEngine, nullptr);
}

TEST(StartUp, TheOptionsMessagesEndTheStartInOneBoxBeforeTheEngine) {
  WorkDir dir;
  fs::remove_all(dir / "Ini");
  std::ofstream(dir / "Ini") << "a file where the folder should be\n";
  EXPECT_FALSE(dir.Start());
  ASSERT_EQ(dir.boxes.size(), 1u);
  wxString text = dir.boxes[0].text;
  EXPECT_TRUE(text.EndsWith("\n"));
  EXPECT_NE(text.Find("Ini/"), wxNOT_FOUND) << text;
  // One line per collected message, in their order.
  wxArrayString messages = g_options->GetMessages();
  wxString joined;
  for (const wxString& m : messages) joined += m + "\n";
  EXPECT_EQ(text, joined);
  EXPECT_EQ(g_astroEngine, nullptr);
  EXPECT_EQ(g_satDatabase, nullptr);
}

// A loaded element file with a set whose check digit is wrong and one whose line 2 is cut: the first
// loads, and the start goes on to the window with a box that names the skipped set.
TEST(StartUp, WhatTheLoadSkipsIsToldInABoxAndTheWindowOpens) {
  WorkDir dir;
  fs::copy_file(kvtest::DataPath("catalogue/flawed.txt"), dir / "tle/flawed.txt");
  std::string ini = kvtest::ReadFile(dir / "Ini/satellites.ini");
  const std::string loaded = "LoadTles title=[Options_LoadTles] value=[visual.txt]";
  ASSERT_NE(ini.find(loaded), std::string::npos);
  ini.replace(ini.find(loaded), loaded.size(), "LoadTles title=[Options_LoadTles] value=[visual.txt|flawed.txt]");
  kvtest::WriteFile(dir / "Ini/satellites.ini", ini);

  ASSERT_TRUE(dir.Start());
  EXPECT_TRUE(g_mainFrame->IsShown());
  ASSERT_EQ(dir.boxes.size(), 1u);
  const apptest::Box& box = dir.boxes[0];
  EXPECT_EQ(box.caption, "Kestravon");
  EXPECT_EQ(box.style, wxOK | wxICON_WARNING);
  EXPECT_FALSE(box.splashShown);
  EXPECT_NE(box.text.Find("flawed.txt: 1 of 3 element sets cannot be loaded (line 6, column 61: line 2 of element set "
                          "27424 \"CUT LINE 2\" has 60 columns, 69 expected; the set is skipped)"),
            wxNOT_FOUND)
      << box.text;
  wxArrayString fromFlawed;
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i)
    if (g_satDatabase->GetSat(i)->GetFileName() == "flawed.txt") fromFlawed.Add(g_satDatabase->GetSatName(i));
  fromFlawed.Sort();
  EXPECT_EQ(wxJoin(fromFlawed, '|'), "NOAA 19|WRONG CHECK DIGIT");
}

// A site list and a satellite list that are there and cannot be read (mode 0200, played for the
// superuser by the read check): the start says so over the window, naming each file and why; adding a
// site is refused in a box instead of replacing the saved sites with the new one; a quit leaves both
// files as they were.
TEST(StartUp, FilesThatDoNotReadAreToldAndNeverReplaced) {
  WorkDir dir;
  const std::map<std::string, std::string> held = {
      {dir / "Data/observer.dat",
       "#[ [name] ] [latitude] [longitude] [height] [timezone]\n[Home] 47.5 8.5 400 1\n[Hill] 47.6 8.6 800 1\n"
       "[Lake] 47.2 8.8 410 1\n[Town] 47.4 8.5 420 1\n[Farm] 47.3 8.4 500 1\n"},
      {dir / "Data/satellites.dat", "#[norad number] [filename] [element] [epoch]\n25544 | visual.txt | 999 | 18018.5\n"},
  };
  for (const auto& [path, bytes] : held) ASSERT_TRUE(kvtest::WriteFile(path, bytes));
  {
    kvtest::UnreadableFile sites(dir / "Data/observer.dat"), satellites(dir / "Data/satellites.dat");
    ASSERT_TRUE(dir.Start());
    EXPECT_TRUE(g_mainFrame->IsShown());
    ASSERT_EQ(dir.boxes.size(), 1u);
    EXPECT_EQ(dir.boxes[0].caption, "Kestravon");
    EXPECT_EQ(dir.boxes[0].style, wxOK | wxICON_WARNING);
    EXPECT_FALSE(dir.boxes[0].splashShown);
    EXPECT_EQ(dir.boxes[0].text,
              "These files could not be read. They are left as they are, and nothing is saved into them until the "
              "program is started again with them readable:\n"
              "Error while opening file Data/observer.dat: Permission denied\n"
              "Error while opening file Data/satellites.dat: Permission denied");

    COptionsDlg* dialog = g_mainFrame->GetOptionsDialog();
    dialog->FillControls();
    COptionsDlg::NamePrompt() = [] { return wxString("Hilltop"); };
    dialog->AddObserver();
    COptionsDlg::NamePrompt() = nullptr;
    ASSERT_EQ(dir.boxes.size(), 2u);
    EXPECT_EQ(dir.boxes[1].caption, "Error");
    EXPECT_EQ(dir.boxes[1].style & wxICON_ERROR, wxICON_ERROR);
    EXPECT_EQ(dir.boxes[1].text, "Error while opening file Data/observer.dat: Permission denied");
    dir.Close();
  }
  EXPECT_EQ(dir.boxes.size(), 2u);
  for (const auto& [path, bytes] : held) EXPECT_EQ(kvtest::ReadFile(path), bytes) << path;
  const std::string log = kvtest::ReadFile(dir / "bootlog.txt");
  EXPECT_NE(log.find("Error while opening file Data/observer.dat: Permission denied"), std::string::npos) << log;
}

// The Iridium status list gives the satellites their built-in mirrors: without it a flare search finds
// nothing. A list that is there and cannot be read is told over the window as an unreadable mirror
// file is, each named with why; a list that is missing is not.
TEST(StartUp, AnUnreadableIridiumStatusListIsToldAsTheMirrorFileIs) {
  WorkDir dir;
  ASSERT_TRUE(kvtest::ReadFile(dir / "Data/iridium_status.dat").size() > 0);
  {
    kvtest::UnreadableFile status(dir / "Data/iridium_status.dat"), mirrors(dir / "Data/flares.dat");
    ASSERT_TRUE(dir.Start());
    ASSERT_EQ(dir.boxes.size(), 1u);
    EXPECT_EQ(dir.boxes[0].style, wxOK | wxICON_WARNING);
    EXPECT_EQ(dir.boxes[0].text,
              "These files could not be read. They are left as they are, and nothing is saved into them until the "
              "program is started again with them readable:\n"
              "Error while opening file Data/iridium_status.dat: Permission denied\n"
              "Error while opening file Data/flares.dat: Permission denied");
    EXPECT_TRUE(g_satDatabase->GetIridiumStatus().entries.empty());
    dir.Close();
  }
  std::filesystem::remove(dir / "Data/iridium_status.dat");
  ASSERT_TRUE(dir.Start());
  EXPECT_EQ(dir.boxes.size(), 1u) << "no further box for a list that is not there";
  dir.Close();
}

// A settings file that is there and cannot be read ends the start as every settings problem does,
// its line naming the file and why; the options object's end does not write it.
TEST(StartUp, ASettingsFileThatDoesNotReadEndsTheStartAndIsNotWritten) {
  WorkDir dir;
  const std::string sky = kvtest::ReadFile(dir / "Ini/sky.ini");
  {
    kvtest::UnreadableFile unreadable(dir / "Ini/sky.ini");
    EXPECT_FALSE(dir.Start());
    ASSERT_EQ(dir.boxes.size(), 1u);
    EXPECT_NE(dir.boxes[0].text.Find("Error while opening file Ini/sky.ini: Permission denied\n"), wxNOT_FOUND)
        << dir.boxes[0].text;
    dir.CleanUpFailedStart();
  }
  EXPECT_EQ(kvtest::ReadFile(dir / "Ini/sky.ini"), sky);
}

TEST(StartUp, PicturesAreFoundUnderEitherFolderNameAndASplashIsNotNeeded) {
  WorkDir dir;
  fs::remove(dir / "Bitmaps/splash.jpg");
  fs::rename(dir / "Bitmaps", dir / "bitmaps");
  ASSERT_TRUE(dir.Start());
  EXPECT_TRUE(dir.boxes.empty());
  // The notebook's four pictures load from "bitmaps/" although they are named under "Bitmaps/".
  ASSERT_NE(g_mainFrame->GetNotebook()->GetImageList(), nullptr);
  EXPECT_EQ(g_mainFrame->GetNotebook()->GetImageList()->GetImageCount(), 4);
}

TEST(ShutDown, CloseSavesTheStartTimeAndEveryChangedFileThroughTemporaryFiles) {
  WorkDir dir;
  // A satellite list from an earlier run, so that its replacement shows.
  std::string satList = dir / "Data/satellites.dat";
  std::ofstream(satList) << "";
  ASSERT_TRUE(dir.Start());
  // The inode of a file rewritten in place stays; one replaced by a renamed temporary file changes;
  // one whose bytes would not change is not written at all.
  std::map<std::string, std::pair<ino_t, std::string>> before;
  // The settings of dialogs that this run did not open are not written: they stay as they were.
  std::map<std::string, std::string> unopened;
  for (const char* f : {"Ini/ephemeris.ini", "Ini/orbitevolution.ini"}) unopened[dir / f] = kvtest::ReadFile(dir / f);
  for (const auto& entry : fs::directory_iterator(dir / "Ini"))
    if (entry.path().extension() == ".ini" && !unopened.count(entry.path().string()))
      before[entry.path().string()] = {Inode(entry.path()), kvtest::ReadFile(entry.path().string())};
  ino_t satListBefore = Inode(satList);
  ASSERT_NE(satListBefore, 0u);
  ASSERT_GE(before.size(), 5u);

  double jd = LocalCalendarToJd(2031, 7, 4, 21, 5, 9, 250);
  g_mainFrame->SetTime(jd);
  dir.Close();

  std::string common = kvtest::ReadFile(dir / "Ini/common.ini");
  EXPECT_NE(common.find("InitDate title=[%g] value=[04/07/2031 21:05:09.250]"), std::string::npos) << common;
  int replaced = 0;
  for (const auto& [path, was] : before) {
    if (kvtest::ReadFile(path) == was.second) {
      EXPECT_EQ(Inode(path), was.first) << path << " was written with the bytes it held";
    } else {
      EXPECT_NE(Inode(path), was.first) << path << " was not replaced";
      ++replaced;
    }
  }
  EXPECT_GE(replaced, 1);  // common.ini at least
  for (const auto& [path, bytes] : unopened) {
    EXPECT_FALSE(bytes.empty()) << path;
    EXPECT_EQ(kvtest::ReadFile(path), bytes) << path;
  }
  EXPECT_NE(Inode(satList), satListBefore);
  // No temporary file is left behind.
  for (const char* folder : {"Ini", "Data"})
    for (const auto& entry : fs::directory_iterator(dir / folder)) {
      std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.find(".tmp") == std::string::npos && name.find('~') == std::string::npos) << name;
    }
}

TEST(ShutDown, ASecondStartRestoresTheTimeOnlyWhenSaveTimeIsSet) {
  struct Case {
    bool saveTime;
    bool restored;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    WorkDir dir;
    ASSERT_TRUE(dir.Start());
    double saved = LocalCalendarToJd(2029, 2, 28, 3, 4, 5, 678);
    g_mainFrame->SetTime(saved);
    SetBool("SaveTime", c.saveTime);
    dir.Close();
    // Without a saved time the start takes the computer's time of its moment, somewhere between these
    // two readings (millisecond fields, hence the margin), however long the start takes.
    const double before = GetCurrentJd();
    ASSERT_TRUE(dir.Start());
    const double after = GetCurrentJd();
    if (c.restored) {
      EXPECT_NEAR((g_mainFrame->GetTime() - saved) * 86400.0, 0.0, 0.0015);
    } else {
      EXPECT_GE(g_mainFrame->GetTime(), before - 0.002 / 86400.0);
      EXPECT_LE(g_mainFrame->GetTime(), after + 0.002 / 86400.0);
    }
    EXPECT_EQ(g_mainFrame->GetStatusBar()->GetStatusText(2), FormatLocalDateTime(g_mainFrame->GetTime()));
  }
}

TEST(ShutDown, ExitConfirmationKeepsTheWindowOpenUnlessTheAnswerIsYes) {
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  SetBool("ExitConfirm", true);
  dir.answer = wxNO;
  g_mainFrame->Close(true);
  wxTheApp->ProcessIdle();
  ASSERT_NE(g_mainFrame, nullptr);
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, g_options->Translate("msgbox_exit_msg"));
  EXPECT_EQ(dir.boxes[0].caption, g_options->Translate("msgbox_exit_title"));
  EXPECT_EQ(dir.boxes[0].style, wxYES_NO | wxICON_QUESTION);
  dir.answer = wxYES;
  dir.Close();
  EXPECT_EQ(g_mainFrame, nullptr);
  EXPECT_EQ(dir.boxes.size(), 2u);
}

}  // namespace

namespace {

TEST(BusySearch, CommandsThatChangeItsInputsWaitForItAndClosingStopsItAndWaitsForIt) {
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  int opened = 0;
  // The command opens the database dialog through its maker, counted here in place of a dialog.
  SetSatDialogFactory([&opened](wxWindow*, wxWindowID, const wxString&, const wxPoint&, const wxSize&, long) {
    ++opened;
    return static_cast<wxDialog*>(nullptr);
  });
  ASSERT_TRUE(g_satDatabase->BeginSearch());
  apptest::Command(ID_SAT_DATABASE);
  EXPECT_EQ(opened, 0);
  g_satDatabase->EndSearch();
  apptest::Command(ID_SAT_DATABASE);
  EXPECT_EQ(opened, 1);

  // A search on a thread of its own, as the pages run them: it holds the satellites and looks at its
  // flag between pieces of work.
  CSatDatabase* db = g_satDatabase;
  std::atomic<bool> started{false}, ended{false};
  std::thread search([db, &started, &ended] {
    SatSearchScope scope(*db);
    started = true;
    SatCalcResult r;
    while (!scope.Stop()) db->CalcSatAt(0, db->GetSatEpoch(0), kCalcLook, &r);
    db->CalcSatAt(1, db->GetSatEpoch(1), kCalcLook, &r);  // the piece in hand when the stop came
    ended = true;
  });
  while (!started) std::this_thread::yield();
  apptest::Command(ID_SAT_DATABASE);
  EXPECT_EQ(opened, 1);
  // One close stops the search and the window goes: the database, deleted with it, waited for the
  // search to let go of the satellites.
  g_mainFrame->Close(true);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(g_mainFrame, nullptr);
  EXPECT_EQ(g_satDatabase, nullptr);
  EXPECT_TRUE(ended.load());
  search.join();
  SetSatDialogFactory(nullptr);
}

}  // namespace
