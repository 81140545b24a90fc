// main() of the GUI test programs: a wx application is running (without a main loop) while the
// tests create windows and dialogs. Listing the tests needs no display.
//
// With KV_TEST_SCREEN=<width>x<height> in the environment the tests run on an X server of that size
// of their own (Xvfb), not on the display the run has: what must fit a small screen is then checked
// against a real screen of that size, with the toolkit placing and sizing windows for it. With
// KV_TEST_WINDOW_MANAGER=<program> as well, that window manager runs on it (its own defaults, whatever
// the user set up), so that windows are framed, maximised and kept to their least sizes as people see
// them; KV_TEST_MANAGED is then set to its name once it has taken the screen.
//
// The tests, and the program they start, see only the faces of the packages the project installs
// (the fontconfig file beside the tests in the build folder), so that they measure the same texts
// the same on every machine. KV_TEST_FONTCONFIG_FILE=<file> names another fontconfig file, to try
// the windows with other faces. GTK's own settings (those of its choosers) are kept in memory.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {
class TestApp : public wxApp {
 public:
  bool OnInit() override {
    wxInitAllImageHandlers();
    return true;
  }
};

// An X server of the asked size, started for this process and ended with it.
class OwnScreen {
 public:
  ~OwnScreen() {
    Stop(m_manager);
    if (!m_managerHome.empty()) std::filesystem::remove_all(m_managerHome);
    Stop(m_server);
  }

  // False, with the reason on the error output, when the size is not WIDTHxHEIGHT or the server does
  // not come up.
  bool Start(const std::string& size) {
    if (!std::regex_match(size, std::regex("[0-9]+x[0-9]+"))) {
      std::fprintf(stderr, "KV_TEST_SCREEN=%s: expected WIDTHxHEIGHT, such as 1280x800\n", size.c_str());
      return false;
    }
    int ready[2];
    if (pipe(ready) != 0) return false;
    // Everything the child needs is made before the fork: between fork and exec it only makes system
    // calls, which is safe whatever another thread held at the fork.
    const std::string fd = std::to_string(ready[1]), screen = size + "x24";
    const pid_t tests = getpid();
    m_server = fork();
    if (m_server < 0) return false;
    if (m_server == 0) {
      // The server goes when the tests go, however they end (also when they ended before this line).
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != tests) _exit(1);
      close(ready[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it takes clients, and the pipe closes when it ends
    // first. One that does neither is given up on in time, on however busy a machine.
    std::string number;
    bool told = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!told) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd pending{ready[0], POLLIN, 0};
      const int polled = left.count() > 0 ? poll(&pending, 1, static_cast<int>(left.count())) : 0;
      if (polled < 0 && errno == EINTR) continue;
      char c;
      if (polled <= 0 || read(ready[0], &c, 1) != 1) break;
      if (c == '\n')
        told = true;
      else
        number += c;
    }
    close(ready[0]);
    if (!told || number.empty()) {
      std::fprintf(stderr, "KV_TEST_SCREEN=%s: Xvfb did not start\n", size.c_str());
      return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    return true;
  }

  // Starts the window manager on the screen and waits until it has taken it; false (with the reason
  // on the error output) when it does not, and the tests then run without one.
  bool StartManager(const std::string& program) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    char folder[] = "/tmp/kv-manager-XXXXXX";
    if (mkdtemp(folder)) m_managerHome = folder;
    const std::string home = m_managerHome.empty() ? "/nonexistent" : m_managerHome;
    // As for the server, everything the child needs is made before the fork.
    std::vector<std::string> variables = {"XDG_CONFIG_HOME=" + home + "/config", "XDG_CACHE_HOME=" + home + "/cache",
                                          "XDG_DATA_HOME=" + home + "/data"};
    for (char** v = environ; *v; ++v)
      if (std::strncmp(*v, "XDG_", 4) != 0) variables.push_back(*v);
    std::vector<char*> env;
    for (std::string& v : variables) env.push_back(v.data());
    env.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--sm-disable"), nullptr};
    const pid_t tests = getpid();
    m_manager = fork();
    if (m_manager == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != tests) _exit(1);
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
      }
      close(ConnectionNumber(display));
      execvpe(argv[0], argv, env.data());
      _exit(127);
    }
    bool running = false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_manager > 0 && !running && std::chrono::steady_clock::now() < deadline) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* value = nullptr;
      running = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                   &format, &count, &after, &value) == Success &&
                count == 1;
      if (value) XFree(value);
      if (!running && waitpid(m_manager, nullptr, WNOHANG) != 0) break;
      if (!running) usleep(20000);
    }
    XCloseDisplay(display);
    if (!running) std::fprintf(stderr, "KV_TEST_WINDOW_MANAGER=%s: the manager did not take the screen\n", program.c_str());
    return running;
  }

 private:
  // A process that does not end when asked (a machine too loaded to schedule it) is not waited for
  // without end: the test program would hang after its last test.
  static void Stop(pid_t process) {
    if (process <= 0) return;
    kill(process, SIGTERM);
    for (int waited = 0; waited < 1000; ++waited) {
      if (waitpid(process, nullptr, WNOHANG) != 0) return;
      usleep(10000);
    }
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
  }

  pid_t m_server = -1;
  pid_t m_manager = -1;
  std::string m_managerHome;  // the manager's settings folders
};
}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  const char* fonts = std::getenv("KV_TEST_FONTCONFIG_FILE");
  setenv("FONTCONFIG_FILE", fonts && *fonts ? fonts : KV_PROJECT_FONTS_CONF, 1);
  // GTK's choosers keep what they were last set to in the desktop's settings store; the tests keep
  // theirs in memory, leaving the user's alone, and need no session bus for it (without one, the store
  // writes a warning at every chooser that closes).
  setenv("GSETTINGS_BACKEND", "memory", 1);
  OwnScreen screen;
  if (const char* size = std::getenv("KV_TEST_SCREEN"); size && *size) {
    if (!screen.Start(size)) return 1;
    const char* manager = std::getenv("KV_TEST_WINDOW_MANAGER");
    if (manager && *manager && screen.StartManager(manager)) setenv("KV_TEST_MANAGED", manager, 1);
  }
  if (!wxEntryStart(argc, argv)) return 1;
  if (!wxTheApp || !wxTheApp->CallOnInit()) return 1;
  int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
