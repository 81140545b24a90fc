// The program itself, started as a user starts it: a fresh working directory laid out from the shipped
// tree, the main window shown, then closed through the window system like a click on its close box.
// The toolkit and its libraries have nothing to complain about on the way.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// The shipped tree laid out by the same shell function ./run uses.
bool LayOutWorkingDirectory(const std::string& work) {
  const pid_t child = fork();
  if (child == -1) return false;
  if (child == 0) {
    execlp("bash", "bash", "-c", "KV_ROOT=\"$1\"; . \"$KV_ROOT/tools/setup.sh\" && kv_layout_workdir \"$2\"",
           "bash", KV_SOURCE_DIR, work.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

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

// What the window system sends when the user clicks a window's close box.
void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

bool FromToolkit(const std::string& line) {
  for (const char* domain : {"Gtk-", "Gdk-", "GLib-", "Pango-", "GdkPixbuf-"})
    if (line.find(domain) != std::string::npos) return true;
  return false;
}

TEST(CleanStart, AFreshStartAndANormalQuitPrintNothingFromTheToolkit) {
  kvtest::TempDir base;
  const std::string work = base / "work";
  ASSERT_TRUE(LayOutWorkingDirectory(work));
  const std::string errors = base / "stderr.txt";

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0 || chdir(work.c_str()) != 0) _exit(127);
    execl(KV_PROGRAM_PATH, KV_PROGRAM_PATH, static_cast<char*>(nullptr));
    _exit(127);
  }

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  // Waits for the main window; the limit only keeps a program that never shows one from hanging.
  std::vector<Window> shown;
  int status = 0;
  bool exited = false;
  for (const auto limit = Clock::now() + std::chrono::seconds(120); Clock::now() < limit;) {
    shown = ShownTitledWindowsOf(display, child);
    if (!shown.empty()) break;
    if (waitpid(child, &status, WNOHANG) == child) {
      exited = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_FALSE(exited) << "the program ended on its own:\n" << kvtest::ReadFile(errors);
  if (shown.empty()) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    FAIL() << "no window came up:\n" << kvtest::ReadFile(errors);
  }
  // A little time in which the program works through its start; a slow machine only shortens what is
  // seen, it never makes the test fail.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (Window w : ShownTitledWindowsOf(display, child)) AskToClose(display, w);

  for (const auto limit = Clock::now() + std::chrono::seconds(120); !exited && Clock::now() < limit;) {
    if (waitpid(child, &status, WNOHANG) == child) {
      exited = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  XCloseDisplay(display);
  if (!exited) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << "the program did not quit when its window was closed";
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status;
  }

  const std::string text = kvtest::ReadFile(errors);
  std::istringstream lines(text);
  std::vector<std::string> toolkit;
  for (std::string line; std::getline(lines, line);)
    if (FromToolkit(line)) toolkit.push_back(line);
  EXPECT_TRUE(toolkit.empty()) << toolkit.size() << " lines from the toolkit, the whole error output:\n" << text;
}

}  // namespace
