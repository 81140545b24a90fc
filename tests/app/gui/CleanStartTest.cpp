// The program itself, started as a user starts it: a fresh working directory laid out from the shipped
// tree, the main window shown, then closed through the window system like a click on its close box.
// The toolkit and its libraries have nothing to complain about on the way, and a start and quit that
// changed nothing leaves the user's files as they were.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using apptest::AskToClose;
using apptest::LayOutWorkingDirectory;

namespace {

using Clock = std::chrono::steady_clock;

// The program's titled top-level windows that are shown, found by the process id GTK puts on them. The
// splash screen has no title: on a busy machine it stays up for seconds before the main window comes,
// and a close sent to it would leave the main window open.
std::vector<Window> ShownTitledWindowsOf(Display* display, pid_t pid) {
  std::vector<Window> found;
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return found;
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  for (unsigned i = 0; i < count && pidAtom != None; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && items == 1 && format == 32 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
      XWindowAttributes attributes;
      char* name = nullptr;
      if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
          XFetchName(display, children[i], &name) && name && *name)
        found.push_back(children[i]);
      if (name) XFree(name);
    }
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

bool FromToolkit(const std::string& line) {
  for (const char* domain : {"Gtk-", "Gdk-", "GLib-", "Pango-", "GdkPixbuf-"})
    if (line.find(domain) != std::string::npos) return true;
  return false;
}

struct ProgramRun {
  bool exited = false;  // it quit by itself when its windows were closed
  int status = 0;
  std::string errors;   // what it printed on its error output
};

// Starts the program in `work`, waits for its main window, gives it a little time and closes its
// windows as the user's click on their close boxes does; then waits for it to end.
ProgramRun StartAndQuit(const std::string& work, const std::string& errors) {
  ProgramRun run;
  const pid_t child = fork();
  if (child == -1) return run;
  if (child == 0) {
    int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0 || chdir(work.c_str()) != 0) _exit(127);
    execl(KV_PROGRAM_PATH, KV_PROGRAM_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    kill(child, SIGKILL);
    waitpid(child, &run.status, 0);
    run.errors = "no X display";
    return run;
  }
  // Waits for the main window; the limit only keeps a program that never shows one from hanging.
  std::vector<Window> shown;
  bool ended = false;
  for (const auto limit = Clock::now() + std::chrono::seconds(120); Clock::now() < limit;) {
    shown = ShownTitledWindowsOf(display, child);
    if (!shown.empty()) break;
    if (waitpid(child, &run.status, WNOHANG) == child) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (ended || shown.empty()) {
    if (!ended) {
      kill(child, SIGKILL);
      waitpid(child, &run.status, 0);
    }
    XCloseDisplay(display);
    run.errors = (ended ? "the program ended on its own:\n" : "no window came up:\n") + kvtest::ReadFile(errors);
    return run;
  }
  // A little time in which the program works through its start; a slow machine only shortens what is
  // seen, it never makes the test fail.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // A box over the main window (what the start removed, say) takes the close first, and the main
  // window waits for it: the windows still shown are asked again whenever they change.
  std::vector<Window> asked = ShownTitledWindowsOf(display, child);
  for (Window w : asked) AskToClose(display, w);
  for (const auto limit = Clock::now() + std::chrono::seconds(120); Clock::now() < limit;) {
    if (waitpid(child, &run.status, WNOHANG) == child) {
      run.exited = true;
      break;
    }
    const std::vector<Window> shown = ShownTitledWindowsOf(display, child);
    if (!shown.empty() && shown != asked) {
      for (Window w : shown) AskToClose(display, w);
      asked = shown;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  XCloseDisplay(display);
  if (!run.exited) {
    kill(child, SIGKILL);
    waitpid(child, &run.status, 0);
  }
  run.errors = kvtest::ReadFile(errors);
  return run;
}

void ExpectCleanQuit(const ProgramRun& run) {
  ASSERT_TRUE(run.exited) << "the program did not quit when its window was closed:\n" << run.errors;
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "exit status " << run.status;
}

TEST(CleanStart, AFreshStartAndANormalQuitPrintNothingFromTheToolkit) {
  kvtest::TempDir base;
  const std::string work = base / "work";
  ASSERT_TRUE(LayOutWorkingDirectory(work));
  const ProgramRun run = StartAndQuit(work, base / "stderr.txt");
  ExpectCleanQuit(run);

  std::istringstream lines(run.errors);
  std::vector<std::string> toolkit;
  for (std::string line; std::getline(lines, line);)
    if (FromToolkit(line)) toolkit.push_back(line);
  EXPECT_TRUE(toolkit.empty()) << toolkit.size() << " lines from the toolkit, the whole error output:\n" << run.errors;
}

// What tells a file that was rewritten from one that was left alone.
struct FileState {
  ino_t inode;
  struct timespec mtime;
  bool operator==(const FileState& o) const {
    return inode == o.inode && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

// Every file under the folders, links followed to the file they name.
std::map<std::string, FileState> FilesUnder(const std::string& root, const std::vector<std::string>& folders) {
  std::map<std::string, FileState> files;
  for (const std::string& folder : folders)
    for (const auto& entry : fs::recursive_directory_iterator(root + "/" + folder)) {
      struct stat st;
      if (stat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      files[fs::relative(entry.path(), root).string()] = FileState{st.st_ino, st.st_mtim};
    }
  return files;
}

// The bytes of every file under the folders, by name relative to `root`.
std::map<std::string, std::string> BytesUnder(const std::string& root, const std::vector<std::string>& folders) {
  std::map<std::string, std::string> files;
  for (const std::string& folder : folders)
    for (const auto& entry : fs::recursive_directory_iterator(root + "/" + folder))
      if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = kvtest::ReadFile(entry.path());
  return files;
}

// The text without the line that starts with `name` and a blank.
std::string WithoutLine(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string kept;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + " ", 0) != 0) kept += line + "\n";
  return kept;
}

// The very first start and its quit, with nothing changed, leave every settings and data file with the
// bytes it had: a view never shown does not store the field of view it narrowed, no setting is written
// again in the program's own form, a setting a file lacks gets no line, no empty list makes a file.
// The files as shipped, as a user may have written them (here every settings line ends in a blank,
// which the program never writes), and as he may have trimmed them (the second line of every settings
// file gone, most of them a setting's). Only the program's time, kept at the quit for the next start,
// may differ.
TEST(CleanStart, TheFirstStartAndQuitLeaveEveryFileByteForByte) {
  enum class Form { Shipped, HandWritten, HandTrimmed };
  for (const Form form : {Form::Shipped, Form::HandWritten, Form::HandTrimmed}) {
    SCOPED_TRACE(form == Form::Shipped ? "as shipped" : form == Form::HandWritten ? "hand-written lines" : "hand-trimmed");
    kvtest::TempDir base;
    const std::string work = base / "work";
    ASSERT_TRUE(LayOutWorkingDirectory(work));
    if (form != Form::Shipped)
      for (const auto& [name, bytes] : BytesUnder(work, {"Ini"})) {
        std::istringstream in(bytes);
        std::string edited;
        int number = 0;
        for (std::string line; std::getline(in, line); ++number) {
          if (form == Form::HandWritten)
            edited += line + " \n";
          else if (number != 1)
            edited += line + "\n";
        }
        ASSERT_TRUE(kvtest::WriteFile(work + "/" + name, edited));
      }
    const std::map<std::string, std::string> before = BytesUnder(work, {"Ini", "Data"});
    ASSERT_GT(before.size(), 20u);
    ExpectCleanQuit(StartAndQuit(work, base / "stderr.txt"));
    const std::map<std::string, std::string> after = BytesUnder(work, {"Ini", "Data"});
    for (const auto& [name, bytes] : before) {
      auto it = after.find(name);
      if (it == after.end()) {
        ADD_FAILURE() << name << " is gone";
      } else if (name == "Ini/common.ini") {
        EXPECT_EQ(WithoutLine(it->second, "InitDate"), WithoutLine(bytes, "InitDate"));
      } else {
        EXPECT_EQ(it->second, bytes) << name;
      }
    }
    for (const auto& entry : after) EXPECT_TRUE(before.count(entry.first)) << entry.first << " is new";
  }
}

// A user's settings and site list kept elsewhere and linked into the working directory, and the
// temporary files of saves that were cut short: a first start settles what it writes, takes the
// temporary files away and keeps the links; a second start and quit without a change rewrites nothing.
TEST(CleanStart, AStartAndQuitWithoutAChangeLeavesEveryFileAsItWas) {
  kvtest::TempDir base;
  const std::string work = base / "work";
  ASSERT_TRUE(LayOutWorkingDirectory(work));
  fs::create_directory(base / "mine");
  for (const char* file : {"Ini/common.ini", "Data/observer.dat"}) {
    const std::string target = base / ("mine/" + fs::path(file).filename().string());
    fs::rename(work + "/" + file, target);
    fs::create_symlink(target, work + "/" + file);
  }
  const std::vector<std::string> stale = {work + "/Ini/.kestravon-Ab12Cd.tmp", work + "/Data/.kestravon-000000.tmp",
                                          work + "/tle/.kestravon-zZ9yY8.tmp", base / "mine/.kestravon-QwErTy.tmp"};
  // The user's own files, among them a copy of an element file and temporary files of the older
  // form, which cannot be told from such copies.
  const std::vector<std::string> lookAlikes = {
      work + "/Data/flares.dat.tmp-keep", work + "/tle/visual.txt.tmp-backup", work + "/Ini/sky.ini.tmp-Ab12Cd",
      work + "/tle/.kestravon-Ab12Cd.tmp.txt", base / "mine/notes.txt.tmp-QwErTy"};
  for (const std::string& path : stale) ASSERT_TRUE(kvtest::WriteFile(path, "half a save"));
  for (const std::string& path : lookAlikes) ASSERT_TRUE(kvtest::WriteFile(path, "the user's"));

  ExpectCleanQuit(StartAndQuit(work, base / "stderr-first.txt"));
  for (const std::string& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
  for (const std::string& path : lookAlikes) EXPECT_TRUE(fs::exists(path)) << path;
  for (const char* file : {"Ini/common.ini", "Data/observer.dat"})
    EXPECT_TRUE(fs::is_symlink(work + "/" + file)) << file;

  const std::map<std::string, FileState> before = FilesUnder(work, {"Ini", "Data"});
  const std::map<std::string, FileState> mineBefore = FilesUnder(base.path(), {"mine"});
  ASSERT_GT(before.size(), 20u);
  ExpectCleanQuit(StartAndQuit(work, base / "stderr-second.txt"));
  const std::map<std::string, FileState> after = FilesUnder(work, {"Ini", "Data"});
  for (const auto& [name, state] : before) {
    auto it = after.find(name);
    if (it == after.end())
      ADD_FAILURE() << name << " is gone";
    else
      EXPECT_TRUE(it->second == state) << name << " was written";
  }
  for (const auto& entry : after) EXPECT_TRUE(before.count(entry.first)) << entry.first << " is new";
  EXPECT_TRUE(FilesUnder(base.path(), {"mine"}) == mineBefore);
  for (const char* file : {"Ini/common.ini", "Data/observer.dat"})
    EXPECT_TRUE(fs::is_symlink(work + "/" + file)) << file;
}

}  // namespace
