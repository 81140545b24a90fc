// The program killed (kill -9) in the middle of an ephemeris run, as a crash or a user ends it: a
// process of its own (this test program started again, in the role of the program) starts in a
// working directory, runs the ephemeris and is held at a step the test chooses, where the test kills
// it. Nothing is left under the name of a file the run was writing: the rows were in a hidden temporary
// file, which the next start removes and names, to the user in a box and in the boot log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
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
#include "app/KestravonApp.h"
#include "app/KestravonFrame.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "satellites/SatDatabase.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/StringVar.h"

namespace fs = std::filesystem;

namespace {

// Set in the environment of the process that plays the program: "<working directory> <case> <descriptor>".
const char* const kChildVariable = "KV_KILLED_RUN_CHILD";
// The run is held at this step of its first satellite: rows have been made by then, and the span
// (ten years at one-minute steps) is far from its end.
constexpr long kHeldAt = 2000;
const std::string kEarlier = "2023 12 31   EARLIER RUN #1 #1\nits rows\n\n";

enum class Run { OneFile, FilePerSatellite, Table };
const struct Case {
  const char* what;
  Run run;
} kCases[] = {
    {"all satellites into one file", Run::OneFile},
    {"all satellites, a file for each", Run::FilePerSatellite},
    {"one satellite's table", Run::Table},
};

// The names in the folder, sorted; none when there is no such folder.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& e : fs::directory_iterator(dir, ignored)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The program's part: starts in the working directory, runs the case's ephemeris with every step a
// row, and at the held step tells the test (the first satellite's NORAD number and a line end) and
// waits to be killed.
[[noreturn]] void PlayTheProgram(const std::string& spec) {
  std::istringstream in(spec);
  std::string work;
  size_t index = 0;
  int told = -1;
  in >> work >> index >> told;
  if (!in || index >= std::size(kCases) || chdir(work.c_str()) != 0) _exit(2);
  const Case& c = kCases[index];
  SetMessageBoxHook([](const wxString&, const wxString&, long, wxWindow*) { return wxOK; });
  if (!KestravonApp::StartUp()) _exit(3);
  const int norad = g_satDatabase->GetSatNorad(0);
  // A satellite's file from an earlier run, which the new rows go behind.
  if (c.run == Run::FilePerSatellite &&
      !(fs::create_directory("Ephemeris") && WriteFileAtomic(wxString::Format("Ephemeris/sat%d.txt", norad), kEarlier)))
    _exit(4);
  long steps = 0;
  const std::string message = std::to_string(norad) + "\n";
  SetEphemerisStepObserver([&](double) {
    if (++steps != kHeldAt) return;
    if (write(told, message.data(), message.size()) != static_cast<ssize_t>(message.size())) _exit(5);
    for (;;) pause();
  });
  // From the first satellite's epoch, where its set surely gives rows.
  CEphemerisDlg dlg(g_mainFrame, c.run == Run::Table ? 0 : -1, g_satDatabase->GetSatEpoch(0));
  dlg.GetDuration()->GetTextCtrl()->SetValue("3652");
  dlg.GetDuration()->GetUnitChoice()->SetSelection(2);
  for (CCustom3Var* step : {dlg.GetStep(), dlg.GetStepLEO(), dlg.GetStepHEO(), dlg.GetStepGEO()}) {
    if (!step) continue;
    step->GetTextCtrl()->SetValue("1");
    step->GetUnitChoice()->SetSelection(0);
  }
  dlg.GetSunEl()->GetTextCtrl()->SetValue("90");
  dlg.GetEl()->GetTextCtrl()->SetValue("-90");
  if (c.run == Run::Table) {
    dlg.CalcTable();
  } else {
    dlg.GetFileMode()->GetControl()->SetSelection(c.run == Run::OneFile ? 0 : 1);
    dlg.CalcFiles();
  }
  // Never here: the run is killed long before its end.
  _exit(6);
}

// Starts this test program again in the program's part for the case, in `work`; its output goes to
// `log`. Gives its process id and, in `told`, the end of the pipe it speaks through.
pid_t StartTheProgram(const std::string& work, size_t index, const std::string& log, int& told) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  // Everything the child needs is made before the fork: between fork and exec it only makes system
  // calls, which is safe whatever another thread held at the fork.
  std::vector<std::string> environment;
  for (char** v = environ; *v; ++v)
    if (std::string(*v).rfind(std::string(kChildVariable) + "=", 0) != 0) environment.push_back(*v);
  environment.push_back(std::string(kChildVariable) + "=" + work + " " + std::to_string(index) + " " +
                        std::to_string(pipeEnds[1]));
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

TEST(KilledRun, NothingIsLeftUnderTheRunsNameAndTheNextStartNamesWhatItRemoved) {
  if (const char* spec = std::getenv(kChildVariable)) PlayTheProgram(spec);
  for (size_t index = 0; index < std::size(kCases); ++index) {
    const Case& c = kCases[index];
    SCOPED_TRACE(c.what);
    apptest::WorkDir dir;
    const std::string work = dir / "";
    int told = -1;
    const pid_t program = StartTheProgram(work, index, dir / "program.log", told);
    ASSERT_GT(program, 0);
    const std::string norad = WaitUntilHeld(told);
    close(told);
    kill(program, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_FALSE(norad.empty()) << "the program did not come to the held step:\n" << kvtest::ReadFile(dir / "program.log");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // What the kill left: the rows in a hidden temporary file only, no file under the run's name, a
    // satellite's file from before as it was; a table leaves nothing at all.
    const std::string ephemeris = dir / "Ephemeris";
    std::vector<std::string> left = Entries(ephemeris);
    const std::string satFile = "sat" + norad + ".txt";
    std::string temporary;
    for (const std::string& name : left)
      if (IsAtomicWriteTempName(name)) temporary = "Ephemeris/" + name;
    std::vector<std::string> expected;
    if (c.run == Run::FilePerSatellite) expected.push_back(satFile);
    if (c.run != Run::Table) {
      ASSERT_FALSE(temporary.empty()) << "no temporary file beside the run's";
      expected.push_back(fs::path(temporary).filename().string());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(left, expected);
    if (c.run == Run::FilePerSatellite) {
      EXPECT_EQ(kvtest::ReadFile(ephemeris + "/" + satFile), kEarlier);
    }
    unsigned long long size = 0;
    if (!temporary.empty()) {
      size = fs::file_size(dir / temporary);
      EXPECT_GT(size, kEarlier.size());
    }

    // The next start removes the temporary file and says so, over the main window and in the log.
    ASSERT_TRUE(dir.Start());
    const std::string bootLog = kvtest::ReadFile(dir / "bootlog.txt");
    if (c.run == Run::Table) {
      EXPECT_TRUE(dir.boxes.empty()) << dir.boxes.front().text;
      EXPECT_EQ(bootLog.find("Removed"), std::string::npos) << bootLog;
    } else {
      const std::string named = temporary + " (" + ByteSizeText(size) + ")";
      ASSERT_EQ(dir.boxes.size(), 1u);
      EXPECT_EQ(dir.boxes[0].text.utf8_string(),
                "When the program last ran, it ended before a save was complete (it was killed, or the computer "
                "went down). The part written was removed with its temporary file, and the file being saved is as "
                "it was before the save:\n" + named);
      EXPECT_EQ(dir.boxes[0].style, wxOK | wxICON_WARNING);
      EXPECT_EQ(dir.boxes[0].parent, g_mainFrame);
      EXPECT_NE(bootLog.find(" Warning:Removed " + named + ", the temporary file of a save that was cut short.\n"),
                std::string::npos)
          << bootLog;
    }
    EXPECT_EQ(Entries(ephemeris), c.run == Run::FilePerSatellite ? std::vector<std::string>{satFile}
                                                                  : std::vector<std::string>());
    if (c.run == Run::FilePerSatellite) {
      EXPECT_EQ(kvtest::ReadFile(ephemeris + "/" + satFile), kEarlier);
    }
    dir.Close();
  }
}

}  // namespace
