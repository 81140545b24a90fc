// The program killed (kill -9) in the middle of a save, as a crash or a user ends it: a process of its
// own (this test program started again, in the role of the program) starts in a working directory,
// saves, and is ended at a moment the test chooses: at a step of an ephemeris run, where the test
// kills it, or at the very moment a save places its file, where a library loaded into it
// (KillAtPlacing) kills it. Nothing is left under the name of a file the save was writing, and no
// temporary file outlives the next start in any folder: the start removes each and names it, to the
// user in a box and in the boot log. Each case runs on the file systems the writer meets: one that
// makes files without a name, and ones that make only named files (played through the writer's
// abilities).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "analysis/EphemerisDlg.h"
#include "app/AppMessages.h"
#include "app/CalcPage.h"
#include "app/KestravonApp.h"
#include "app/KestravonFrame.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "predictions/GUIList.h"
#include "satellites/SatDatabase.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/StringVar.h"

namespace fs = std::filesystem;

namespace {

// Set in the environment of the process that plays the program: "<working directory> <chosen folder>
// <part> <case> <file system> <descriptor>".
const char* const kChildVariable = "KV_KILLED_RUN_CHILD";
// The run is held at this step of its first satellite: rows have been made by then, and the span
// (ten years at one-minute steps) is far from its end.
constexpr long kHeldAt = 2000;
const std::string kEarlier = "2023 12 31   EARLIER RUN #1 #1\nits rows\n\n";
const std::string kEarlierExport = "an earlier export\n";

const struct FileSystem {
  const char* what;
  WriterAbilities abilities;
} kFileSystems[] = {
    {"files without a name", {true, true}},
    {"named files only", {false, true}},
    {"named files only, no rename that refuses a taken name", {false, false}},
};
constexpr size_t kUnnamed = 0, kNamed = 1, kLinkOnly = 2;

enum class Run { OneFile, FilePerSatellite, Table };
const struct HeldCase {
  const char* what;
  Run run;
} kHeldCases[] = {
    {"all satellites into one file", Run::OneFile},
    {"all satellites, a file for each", Run::FilePerSatellite},
    {"one satellite's table", Run::Table},
};

enum class Writer { Settings, SiteList, TableToChosenFolder, Export, OneFile, FilePerSatellite };
const struct Placing {
  const char* what;
  Writer writer;
  // A part of the name the save places its file under (KV_KILL_..._PLACING).
  const char* placed;
  // A file has that name already: the save replaces it.
  bool replaces;
} kPlacings[] = {
    {"settings", Writer::Settings, "Ini/observer.ini", true},
    {"the site list", Writer::SiteList, "Data/observer.dat", true},
    {"one satellite's table saved to a folder the user chose", Writer::TableToChosenFolder, "chosen/sat", false},
    {"the result list's export to out.txt in the working directory", Writer::Export, "/out.txt", true},
    {"all satellites into one file", Writer::OneFile, "Ephemeris/2", false},
    {"all satellites, a file for each", Writer::FilePerSatellite, "Ephemeris/sat", true},
};

enum Part { kHeldRun, kKilledBeforePlacing, kKilledAfterPlacing };

// The names in the folder, sorted; none when there is no such folder.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& e : fs::directory_iterator(dir, ignored)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every temporary file of a save under the folders, in their sub-folders too.
std::vector<std::string> TemporaryFiles(const std::vector<std::string>& folders) {
  std::vector<std::string> found;
  for (const std::string& folder : folders) {
    std::error_code ignored;
    for (const auto& e : fs::recursive_directory_iterator(folder, ignored))
      if (IsAtomicWriteTempName(e.path().filename().string())) found.push_back(e.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The path as the start names it: from the working directory within it, else whole.
std::string Shown(const std::string& path, const std::string& work) {
  return path.compare(0, work.size(), work) == 0 ? path.substr(work.size()) : path;
}

// The ephemeris dialog of the first satellite, or of all, set to make a row at every step.
void EveryStepARow(CEphemerisDlg& dlg, const char* days, const char* minutes) {
  dlg.GetDuration()->GetTextCtrl()->SetValue(days);
  dlg.GetDuration()->GetUnitChoice()->SetSelection(2);
  for (CCustom3Var* step : {dlg.GetStep(), dlg.GetStepLEO(), dlg.GetStepHEO(), dlg.GetStepGEO()}) {
    if (!step) continue;
    step->GetTextCtrl()->SetValue(minutes);
    step->GetUnitChoice()->SetSelection(0);
  }
  dlg.GetSunEl()->GetTextCtrl()->SetValue("90");
  dlg.GetEl()->GetTextCtrl()->SetValue("-90");
}

// A satellite's file from an earlier run, which the new rows of the first satellite go behind.
void WriteEarlierSatelliteFile() {
  std::error_code ignored;
  fs::create_directories("Ephemeris", ignored);
  if (!WriteFileAtomic(wxString::Format("Ephemeris/sat%d.txt", g_satDatabase->GetSatNorad(0)), kEarlier)) _exit(4);
}

// The held run: the case's ephemeris with every step a row; at the held step it tells the test (the
// first satellite's NORAD number and a line end) and waits to be killed.
[[noreturn]] void HoldARun(const HeldCase& c, int told) {
  const int norad = g_satDatabase->GetSatNorad(0);
  if (c.run == Run::FilePerSatellite) WriteEarlierSatelliteFile();
  long steps = 0;
  const std::string message = std::to_string(norad) + "\n";
  SetEphemerisStepObserver([&](double) {
    if (++steps != kHeldAt) return;
    if (write(told, message.data(), message.size()) != static_cast<ssize_t>(message.size())) _exit(5);
    for (;;) pause();
  });
  // From the first satellite's epoch, where its set surely gives rows.
  CEphemerisDlg dlg(g_mainFrame, c.run == Run::Table ? 0 : -1, g_satDatabase->GetSatEpoch(0));
  EveryStepARow(dlg, "3652", "1");
  if (c.run == Run::Table) {
    dlg.CalcTable();
  } else {
    dlg.GetFileMode()->GetControl()->SetSelection(c.run == Run::OneFile ? 0 : 1);
    dlg.CalcFiles();
  }
  // Never here: the run is killed long before its end.
  _exit(6);
}

// The save of the case, as the user's command makes it; the library kills the program as it places
// the file.
[[noreturn]] void Save(const Placing& p, bool after, const std::string& work, const std::string& chosen) {
  if (p.writer == Writer::FilePerSatellite) WriteEarlierSatelliteFile();
  setenv(after ? "KV_KILL_AFTER_PLACING" : "KV_KILL_BEFORE_PLACING", p.placed, 1);
  wxString error;
  switch (p.writer) {
    case Writer::Settings:
      g_options->MoveObserver(12.5, 0, 0);
      g_options->FlushIniFiles(&error);
      break;
    case Writer::SiteList:
      g_options->GetObserverList()->GetArray().Add(new CObserver(47.5, 8.5, 400, 1, "Home"));
      g_options->GetObserverList()->Save(&error);
      break;
    case Writer::TableToChosenFolder: {
      CEphemerisDlg dlg(g_mainFrame, 0, g_satDatabase->GetSatEpoch(0));
      EveryStepARow(dlg, "1", "10");
      if (!dlg.CalcTable()) _exit(7);
      dlg.SaveTo(wxString::FromUTF8(chosen + "/sat" + std::to_string(g_satDatabase->GetSatNorad(0)) + ".txt"), &error);
      break;
    }
    case Writer::Export: {
      CCalcPage* page = g_mainFrame->GetCalcPage();
      for (const char* line : {"a pass", "another pass", "a third"}) page->AddLine(line, *wxBLACK, nullptr);
      // Where the save box proposes it: out.txt in the working directory.
      page->GetList()->SaveToFile(wxString::FromUTF8(work + "out.txt"), &error);
      break;
    }
    case Writer::OneFile:
    case Writer::FilePerSatellite: {
      CEphemerisDlg dlg(g_mainFrame, -1, g_satDatabase->GetSatEpoch(0));
      EveryStepARow(dlg, "1", "60");
      dlg.GetFileMode()->GetControl()->SetSelection(p.writer == Writer::OneFile ? 0 : 1);
      dlg.CalcFiles();
      break;
    }
  }
  // Never here: the save is killed as it places its file.
  _exit(8);
}

// The program's part: starts in the working directory on the case's file system and runs the part.
[[noreturn]] void PlayTheProgram(const std::string& spec) {
  std::istringstream in(spec);
  std::string work, chosen;
  int part = 0;
  size_t index = 0, fileSystem = 0;
  int told = -1;
  in >> work >> chosen >> part >> index >> fileSystem >> told;
  const size_t cases = part == kHeldRun ? std::size(kHeldCases) : std::size(kPlacings);
  if (!in || index >= cases || fileSystem >= std::size(kFileSystems) || chdir(work.c_str()) != 0) _exit(2);
  SetWriterAbilities(kFileSystems[fileSystem].abilities);
  SetMessageBoxHook([](const wxString&, const wxString&, long, wxWindow*) { return wxOK; });
  if (!KestravonApp::StartUp()) _exit(3);
  if (part == kHeldRun) HoldARun(kHeldCases[index], told);
  Save(kPlacings[index], part == kKilledAfterPlacing, work, chosen);
}

// Starts this test program again in the program's part for the case, in `work`, with the library that
// kills it at a placing loaded; its output goes to `log`. Gives its process id and, in `told`, the end
// of the pipe it speaks through.
pid_t StartTheProgram(const std::string& work, const std::string& chosen, Part part, size_t index,
                      size_t fileSystem, const std::string& log, int& told) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  // Everything the child needs is made before the fork: between fork and exec it only makes system
  // calls, which is safe whatever another thread held at the fork.
  std::vector<std::string> environment;
  std::string sanitizer = "verify_asan_link_order=0";
  for (char** v = environ; *v; ++v) {
    const std::string variable = *v;
    if (variable.rfind(std::string(kChildVariable) + "=", 0) == 0 || variable.rfind("LD_PRELOAD=", 0) == 0) continue;
    // The library comes before the sanitizer's run-time in the list of those loaded, which is no fault here.
    if (variable.rfind("ASAN_OPTIONS=", 0) == 0) {
      sanitizer = variable.substr(13) + ":" + sanitizer;
      continue;
    }
    environment.push_back(variable);
  }
  environment.push_back("ASAN_OPTIONS=" + sanitizer);
  environment.push_back(std::string("LD_PRELOAD=") + KV_KILL_AT_PLACING_LIBRARY);
  environment.push_back(std::string(kChildVariable) + "=" + work + " " + chosen + " " + std::to_string(part) + " " +
                        std::to_string(index) + " " + std::to_string(fileSystem) + " " + std::to_string(pipeEnds[1]));
  std::vector<char*> env;
  for (std::string& v : environment) env.push_back(v.data());
  env.push_back(nullptr);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                       "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  char* const argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
  const pid_t tests = getpid();
  const pid_t child = fork();
  if (child == 0) {
    // A test ended by force takes the program with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != tests) _exit(1);
    close(pipeEnds[0]);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0) _exit(127);
    execve(argv[0], argv, env.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  told = pipeEnds[0];
  return child;
}

// What the program says when it comes to the held step; empty when it ended before (its log tells why).
std::string WaitUntilHeld(int told) {
  std::string said;
  char c = 0;
  // The limit only keeps a program that never comes to the step from hanging the test.
  pollfd pending{told, POLLIN, 0};
  while (poll(&pending, 1, 300000) == 1 && read(told, &c, 1) == 1 && c != '\n') said += c;
  return c == '\n' ? said : std::string();
}

const std::string kCutShort =
    "When the program last ran, it ended before a save was complete (it was killed, or the computer went down). "
    "The part written was removed with its temporary file, and the file being saved is as it was before the save:";
const std::string kWhole =
    "When the program last ran, it ended just after a save was complete. The file saved is whole; only the "
    "temporary name it had beside its own was left, and it was removed:";

// The next start in the working directory: every temporary file found after the kill is removed and
// named, with its size, over the main window and in the boot log; with none there is no box. None is
// left anywhere.
void ExpectTheNextStartRemovesAndNames(apptest::WorkDir& dir, const std::vector<std::string>& temporaries,
                                       const std::vector<std::string>& folders) {
  const std::string work = dir / "";
  std::vector<std::string> named;
  for (const std::string& path : temporaries)
    named.push_back(Shown(path, work) + " (" + ByteSizeText(fs::file_size(path)) + ")");
  ASSERT_TRUE(dir.Start());
  const std::string bootLog = kvtest::ReadFile(dir / "bootlog.txt");
  if (named.empty()) {
    EXPECT_TRUE(dir.boxes.empty()) << dir.boxes.front().text;
    EXPECT_EQ(bootLog.find("Removed"), std::string::npos) << bootLog;
  } else {
    std::string text = kCutShort;
    for (const std::string& n : named) text += "\n" + n;
    ASSERT_EQ(dir.boxes.size(), 1u);
    EXPECT_EQ(dir.boxes[0].text.utf8_string(), text);
    EXPECT_EQ(dir.boxes[0].style, wxOK | wxICON_WARNING);
    EXPECT_EQ(dir.boxes[0].parent, g_mainFrame);
    for (const std::string& n : named)
      EXPECT_NE(bootLog.find(" Warning:Removed " + n + ", the temporary file of a save that was cut short.\n"),
                std::string::npos)
          << bootLog;
  }
  EXPECT_EQ(TemporaryFiles(folders), std::vector<std::string>());
}

TEST(KilledRun, NothingIsLeftUnderTheRunsNameAndTheNextStartNamesWhatItRemoved) {
  if (const char* spec = std::getenv(kChildVariable)) PlayTheProgram(spec);
  for (size_t fileSystem : {kUnnamed, kNamed})
    for (size_t index = 0; index < std::size(kHeldCases); ++index) {
      const HeldCase& c = kHeldCases[index];
      SCOPED_TRACE(std::string(c.what) + ", " + kFileSystems[fileSystem].what);
      apptest::WorkDir dir;
      const std::string work = dir / "";
      int told = -1;
      const pid_t program = StartTheProgram(work, "-", kHeldRun, index, fileSystem, dir / "program.log", told);
      ASSERT_GT(program, 0);
      const std::string norad = WaitUntilHeld(told);
      close(told);
      kill(program, SIGKILL);
      int status = 0;
      ASSERT_EQ(waitpid(program, &status, 0), program);
      ASSERT_FALSE(norad.empty()) << "the program did not come to the held step:\n" << kvtest::ReadFile(dir / "program.log");
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

      // What the kill left: no file under the run's name, a satellite's file from before as it was; the
      // rows only in a hidden temporary file where the file system gave that a name, else nowhere; a
      // table leaves nothing at all.
      const std::string ephemeris = dir / "Ephemeris";
      const std::string satFile = "sat" + norad + ".txt";
      const std::vector<std::string> temporaries = TemporaryFiles({work});
      std::vector<std::string> expected;
      if (c.run == Run::FilePerSatellite) expected.push_back(satFile);
      if (c.run != Run::Table && fileSystem == kNamed) {
        ASSERT_EQ(temporaries.size(), 1u) << "no temporary file beside the run's";
        EXPECT_EQ(fs::path(temporaries[0]).parent_path().string(), work + "Ephemeris");
        EXPECT_GT(fs::file_size(temporaries[0]), kEarlier.size());
        expected.push_back(fs::path(temporaries[0]).filename().string());
        std::sort(expected.begin(), expected.end());
      } else {
        EXPECT_EQ(temporaries, std::vector<std::string>());
      }
      EXPECT_EQ(Entries(ephemeris), expected);
      if (c.run == Run::FilePerSatellite) {
        EXPECT_EQ(kvtest::ReadFile(ephemeris + "/" + satFile), kEarlier);
      }

      ExpectTheNextStartRemovesAndNames(dir, temporaries, {work});
      EXPECT_EQ(Entries(ephemeris), c.run == Run::FilePerSatellite ? std::vector<std::string>{satFile}
                                                                    : std::vector<std::string>());
      if (c.run == Run::FilePerSatellite) {
        EXPECT_EQ(kvtest::ReadFile(ephemeris + "/" + satFile), kEarlier);
      }
      dir.Close();
    }
}

// Every writer killed just before it places its file, in the program's folders and in any other (a
// folder the user chose, the working directory): what it was saving over is as it was, nothing has
// the new file's name, and the next start leaves no temporary file anywhere and names each it
// removed. A file without a name leaves nothing at all where it takes a name no file has; one that
// replaces a file is named beside it just before its rename, and is found through the record of saves
// in progress like every named one. Killed between the two names of a placing by link (a file system
// without a rename that refuses a taken name), the new file is whole, and the start says so.
TEST(KilledRun, KilledAsASavePlacesItsFileNoTemporaryOutlivesTheNextStart) {
  if (const char* spec = std::getenv(kChildVariable)) PlayTheProgram(spec);
  struct Kill {
    size_t placing, fileSystem;
    Part part;
  };
  std::vector<Kill> kills;
  for (size_t fileSystem : {kUnnamed, kNamed})
    for (size_t placing = 0; placing < std::size(kPlacings); ++placing)
      kills.push_back({placing, fileSystem, kKilledBeforePlacing});
  const size_t oneFile = 4;
  ASSERT_EQ(kPlacings[oneFile].writer, Writer::OneFile);
  kills.push_back({oneFile, kLinkOnly, kKilledAfterPlacing});

  for (const Kill& k : kills) {
    const Placing& p = kPlacings[k.placing];
    const bool after = k.part == kKilledAfterPlacing;
    SCOPED_TRACE(std::string(p.what) + ", " + kFileSystems[k.fileSystem].what + (after ? ", after the link" : ""));
    apptest::WorkDir dir;
    kvtest::TempDir elsewhere;
    const std::string work = dir / "", chosen = elsewhere / "chosen";
    fs::create_directory(chosen);
    // What the saves go over: an earlier export, a satellite's file from an earlier run.
    ASSERT_TRUE(kvtest::WriteFile(dir / "out.txt", kEarlierExport));
    fs::create_directory(dir / "Ephemeris");
    const std::vector<std::string> folders = {work, chosen};
    std::vector<std::pair<std::string, std::string>> before;
    for (const std::string& f : {dir / "Ini/observer.ini", dir / "Data/observer.dat", dir / "out.txt"})
      before.emplace_back(f, kvtest::ReadFile(f));
    int told = -1;
    const pid_t program = StartTheProgram(work, chosen, k.part, k.placing, k.fileSystem, dir / "program.log", told);
    ASSERT_GT(program, 0);
    close(told);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the program was not killed as it placed the file (" << status << "):\n"
        << kvtest::ReadFile(dir / "program.log");

    // What the kill left: the files saved over as they were, and a temporary file where it had a
    // name: always on a file system of named files, else only to replace a file.
    for (const auto& [file, bytes] : before) EXPECT_EQ(kvtest::ReadFile(file), bytes) << file;
    const std::vector<std::string> temporaries = TemporaryFiles(folders);
    for (const std::string& name : Entries(chosen)) EXPECT_TRUE(IsAtomicWriteTempName(name)) << name;
    std::vector<std::string> ephemeris = Entries(dir / "Ephemeris");
    // A satellite's file is there only as it was before.
    const auto isTemporary = [](const std::string& name) { return IsAtomicWriteTempName(name); };
    ephemeris.erase(std::remove_if(ephemeris.begin(), ephemeris.end(), isTemporary), ephemeris.end());
    for (const std::string& name : ephemeris)
      if (name.rfind("sat", 0) == 0) {
        EXPECT_EQ(kvtest::ReadFile(dir / "Ephemeris/" + name), kEarlier);
      }
    if (after) {
      // The run's file has its name and is whole; the temporary name is a second one of it.
      ASSERT_EQ(temporaries.size(), 1u);
      ASSERT_EQ(ephemeris.size(), 1u);
      const std::string placed = dir / "Ephemeris/" + ephemeris[0];
      const std::string rows = kvtest::ReadFile(placed);
      EXPECT_EQ(rows.substr(rows.size() - 2), "\n\n");
      struct stat st;
      ASSERT_EQ(stat(temporaries[0].c_str(), &st), 0);
      EXPECT_EQ(st.st_nlink, 2u);

      ASSERT_TRUE(dir.Start());
      const std::string named = "Ephemeris/" + ephemeris[0] + " (" + ByteSizeText(rows.size()) + ")";
      ASSERT_EQ(dir.boxes.size(), 1u);
      EXPECT_EQ(dir.boxes[0].text.utf8_string(), kWhole + "\n" + named);
      const std::string bootLog = kvtest::ReadFile(dir / "bootlog.txt");
      EXPECT_NE(bootLog.find(" Warning:Removed " + Shown(temporaries[0], work) + ", a second name of Ephemeris/" +
                             ephemeris[0] + ", whose save was complete.\n"),
                std::string::npos)
          << bootLog;
      EXPECT_EQ(kvtest::ReadFile(placed), rows);
      EXPECT_EQ(TemporaryFiles(folders), std::vector<std::string>());
      EXPECT_EQ(Entries(dir / "Ephemeris"), std::vector<std::string>({ephemeris[0]}));
      dir.Close();
      continue;
    }
    const bool named = k.fileSystem != kUnnamed || p.replaces;
    ASSERT_EQ(temporaries.size(), named ? 1u : 0u) << ::testing::PrintToString(temporaries);
    std::string folderOfTarget = p.writer == Writer::TableToChosenFolder ? chosen
                                 : p.writer == Writer::Export             ? dir / ""
                                 : p.writer == Writer::Settings           ? dir / "Ini"
                                 : p.writer == Writer::SiteList           ? dir / "Data"
                                                                          : dir / "Ephemeris";
    if (folderOfTarget.back() == '/') folderOfTarget.pop_back();
    if (named) {
      EXPECT_EQ(fs::path(temporaries[0]).parent_path().string(), folderOfTarget);
    }
    // Nothing under the name of a new file: no run file, no table.
    for (const std::string& name : ephemeris) EXPECT_EQ(name.rfind("sat", 0), 0u) << name;

    ExpectTheNextStartRemovesAndNames(dir, temporaries, folders);
    for (const auto& [file, bytes] : before) EXPECT_EQ(kvtest::ReadFile(file), bytes) << file;
    EXPECT_EQ(Entries(chosen), std::vector<std::string>());
    dir.Close();
  }
}

}  // namespace
