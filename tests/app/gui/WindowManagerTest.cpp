// The program as users run it: under a window manager, which decorates, maximises and restores its
// window. A display of its own (1280 x 800, the manager on it) so that nothing else is disturbed; the
// main window comes up maximised as the shipped settings ask, is restored, made 900 x 700 and
// maximised again, its four pages are shown at each size, and it is closed. Through all of it the
// program prints nothing on its error output.
//
// Every step waits for the program to have laid out and painted what it was asked for: the test asks
// the program's toolkit to report a frame drawn after the step (the window managers' synchronised
// resize: a sync request, then a configure notice, then the counter the toolkit sets when it has
// drawn the next frame). A slow machine only makes the test slower.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/extensions/sync.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ProgramRun.h"
#include "TestSupport.h"
#include "app/ToolBar.h"

namespace {

using Clock = std::chrono::steady_clock;

// Only keeps a run that went wrong from hanging; no step needs anywhere near as long.
constexpr auto kPatience = std::chrono::seconds(120);
const char* const kWindowManager = "openbox";

bool WaitFor(const std::function<bool()>& done) {
  for (const auto limit = Clock::now() + kPatience; Clock::now() < limit;) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

// What the test lacks to run the program under a window manager on a display of its own, for the
// skip message; empty when the server and the manager were both found.
std::string MissingPrograms(const std::string& server, const std::string& manager) {
  if (server.empty()) return "no Xvfb to run a display of the test's own (package xvfb)";
  if (manager.empty())
    return std::string("no window manager to run the program under: install ") + kWindowManager +
           " (apt-get install --no-install-recommends " + kWindowManager + ")";
  return std::string();
}

// A process started by the test and ended (if it has not ended by itself) when the object goes.
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() { Stop(); }

  // Starts argv[0] in `dir` with the variables of `env` set, its output (both streams) to `output`;
  // `keep` is a descriptor the program inherits.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
             const std::string& dir, const std::string& output, int keep = -1) {
    m_pid = fork();
    if (m_pid == -1) return false;
    if (m_pid == 0) {
      // A test ended by force (a time limit) takes its server, manager and program with it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(127);
      if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      // Nothing but the descriptor asked for is handed on (the test's display connection included).
      for (int other = 3; other < 1024; ++other)
        if (other != keep) close(other);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    return true;
  }

  pid_t pid() const { return m_pid; }

  // True once the process has ended; its status is then in `status`.
  bool Ended() {
    if (m_pid <= 0) return true;
    if (waitpid(m_pid, &m_status, WNOHANG) != m_pid) return false;
    m_pid = -1;
    return true;
  }
  int status() const { return m_status; }

  void Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    if (!WaitFor([this] { return Ended(); })) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &m_status, 0);
      m_pid = -1;
    }
  }

 private:
  pid_t m_pid = -1;
  int m_status = 0;
};

Atom A(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The 32-bit items of a window's property (cardinals, windows, atoms).
std::vector<unsigned long> Items(Display* display, Window window, Atom property, Atom type) {
  std::vector<unsigned long> items;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data && format == 32)
    items.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
  if (data) XFree(data);
  return items;
}

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};
std::ostream& operator<<(std::ostream& out, const Size& s) { return out << s.width << " x " << s.height; }

// Errors on the test's own display (a window that went with the program) are answers, not faults:
// the calls that meet them fail and say so. Those of other displays go to the handler there was.
Display* g_ownDisplay = nullptr;
XErrorHandler g_otherErrors = nullptr;
int OnXError(Display* display, XErrorEvent* error) {
  if (display == g_ownDisplay || !g_otherErrors) return 0;
  return g_otherErrors(display, error);
}

// The display: a server of the test's own with the window manager on it.
class Session {
 public:
  ~Session() {
    if (display) {
      XSetErrorHandler(g_otherErrors);
      g_ownDisplay = nullptr;
      XCloseDisplay(display);
    }
    m_manager.Stop();
    m_server.Stop();
  }

  // False with the reason in `problem`. `screen` is the screen's size, WIDTHxHEIGHT.
  bool Start(const std::string& folder, const std::string& server, const std::string& manager,
             const std::string& screen = "1280x800") {
    // The server picks a free display number and writes it down once it takes connections.
    int number[2];
    if (pipe(number) != 0) return Fail("no pipe");
    const bool started = m_server.Start({server, "-displayfd", std::to_string(number[1]), "-screen", "0",
                                         screen + "x24", "-nolisten", "tcp", "-noreset"},
                                        {}, "", folder + "/server.txt", number[1]);
    close(number[1]);
    std::string digits;
    for (char c; started && read(number[0], &c, 1) == 1 && c != '\n';) digits += c;
    close(number[0]);
    if (digits.empty()) return Fail("the X server did not start:\n" + kvtest::ReadFile(folder + "/server.txt"));
    name = ":" + digits;
    display = XOpenDisplay(name.c_str());
    if (!display) return Fail("no connection to the test's own X server " + name);
    g_ownDisplay = display;
    g_otherErrors = XSetErrorHandler(OnXError);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor) ||
        !XSyncQueryExtension(display, &event, &error) || !XSyncInitialize(display, &major, &minor))
      return Fail("the X server has no XTEST or SYNC extension");

    // The manager's defaults, whatever the user running the tests set up for himself.
    const std::vector<std::pair<std::string, std::string>> env = {{"DISPLAY", name},
                                                                  {"XDG_CONFIG_HOME", folder + "/config"},
                                                                  {"XDG_CACHE_HOME", folder + "/cache"},
                                                                  {"XDG_DATA_HOME", folder + "/data"}};
    if (!m_manager.Start({manager, "--sm-disable"}, env, folder, folder + "/manager.txt"))
      return Fail("the window manager did not start");
    const Window root = DefaultRootWindow(display);
    if (!WaitFor([&] {
          return !Items(display, root, A(display, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW).empty() || m_manager.Ended();
        }) ||
        m_manager.Ended())
      return Fail("the window manager did not take the screen:\n" + kvtest::ReadFile(folder + "/manager.txt"));
    return true;
  }

  Display* display = nullptr;
  std::string name;
  std::string problem;

 private:
  bool Fail(const std::string& why) {
    problem = why;
    return false;
  }
  Process m_server, m_manager;
};

// The program's main window, seen and moved through the window system as a user and a window manager
// do.
class MainWindow {
 public:
  MainWindow(Display* display, Window window) : m_display(display), m_window(window) {
    const std::vector<unsigned long> counters =
        Items(display, window, A(display, "_NET_WM_SYNC_REQUEST_COUNTER"), XA_CARDINAL);
    m_counter = counters.empty() ? None : static_cast<XSyncCounter>(counters[0]);
  }

  bool CanSettle() const { return m_counter != None; }

  Size GetSize() const {
    XWindowAttributes a;
    if (!XGetWindowAttributes(m_display, m_window, &a)) return Size();
    return {a.width, a.height};
  }

  bool IsMaximized() const {
    const std::vector<unsigned long> state = Items(m_display, m_window, A(m_display, "_NET_WM_STATE"), XA_ATOM);
    const auto has = [&](const char* name) {
      return std::find(state.begin(), state.end(), A(m_display, name)) != state.end();
    };
    return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
  }

  // The least size the window asks the manager for.
  Size GetLeastSize() const {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(m_display, m_window, &hints, &supplied) || !(hints.flags & PMinSize)) return Size();
    return {hints.min_width, hints.min_height};
  }

  // The window with the manager's frame around it.
  Size GetFramedSize() const {
    const std::vector<unsigned long> extents =
        Items(m_display, m_window, A(m_display, "_NET_FRAME_EXTENTS"), XA_CARDINAL);
    Size size = GetSize();
    if (extents.size() == 4) {
      size.width += static_cast<int>(extents[0] + extents[1]);
      size.height += static_cast<int>(extents[2] + extents[3]);
    }
    return size;
  }

  // What a pager asks the manager for: the window maximised or not, or given a size.
  void Maximize(bool on) const {
    ToManager(A(m_display, "_NET_WM_STATE"), on ? 1 : 0, A(m_display, "_NET_WM_STATE_MAXIMIZED_VERT"),
              A(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0);
  }
  void Resize(const Size& size) const {
    // Position and size given, the manager's own gravity, asked by a pager.
    ToManager(A(m_display, "_NET_MOVERESIZE_WINDOW"), (0xF << 8) | (2 << 12), 0, 0, size.width, size.height);
  }

  // Waits until the program has drawn a frame after everything it was sent so far: a sync request,
  // then a notice of the window's place as the manager sends one, then an exposure that has the
  // toolkit draw; the toolkit sets the window's counter to the request's value when that frame is
  // drawn. Asked again when another sync request (the manager's own) took the place of this one.
  bool Settle() {
    if (m_counter == None) return false;
    for (const auto limit = Clock::now() + kPatience; Clock::now() < limit;) {
      const long value = ++m_syncValue;
      XEvent request{};
      request.xclient.type = ClientMessage;
      request.xclient.window = m_window;
      request.xclient.message_type = A(m_display, "WM_PROTOCOLS");
      request.xclient.format = 32;
      request.xclient.data.l[0] = static_cast<long>(A(m_display, "_NET_WM_SYNC_REQUEST"));
      request.xclient.data.l[1] = CurrentTime;
      request.xclient.data.l[2] = value;
      request.xclient.data.l[3] = 0;
      request.xclient.data.l[4] = 0;
      XSendEvent(m_display, m_window, False, NoEventMask, &request);

      XWindowAttributes a;
      Window child = None;
      int x = 0, y = 0;
      if (!XGetWindowAttributes(m_display, m_window, &a) ||
          !XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child))
        return false;
      XEvent configure{};
      configure.xconfigure.type = ConfigureNotify;
      configure.xconfigure.event = m_window;
      configure.xconfigure.window = m_window;
      configure.xconfigure.x = x;
      configure.xconfigure.y = y;
      configure.xconfigure.width = a.width;
      configure.xconfigure.height = a.height;
      configure.xconfigure.above = None;
      XSendEvent(m_display, m_window, False, StructureNotifyMask, &configure);
      XClearArea(m_display, m_window, 0, 0, 1, 1, True);
      XFlush(m_display);

      for (const auto retry = Clock::now() + std::chrono::seconds(2); Clock::now() < retry;) {
        XSyncValue counter;
        if (!XSyncQueryCounter(m_display, m_counter, &counter)) return false;
        if (XSyncValueLow32(counter) == static_cast<unsigned>(value) && XSyncValueHigh32(counter) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return false;
  }

  // The pixels of the top `rows` rows, as 0xRRGGBB, as far as they are on the screen.
  std::vector<std::vector<unsigned>> Capture(int rows) const {
    std::vector<std::vector<unsigned>> pixels;
    Size size = GetSize();
    Window child = None;
    int x = 0, y = 0;
    XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    size.width = std::min(size.width, DisplayWidth(m_display, DefaultScreen(m_display)) - x);
    rows = std::min({rows, size.height, DisplayHeight(m_display, DefaultScreen(m_display)) - y});
    if (x < 0 || y < 0 || size.width <= 0 || rows <= 0) return pixels;
    XImage* image = XGetImage(m_display, m_window, 0, 0, size.width, rows, AllPlanes, ZPixmap);
    if (!image) return pixels;
    const auto channel = [](unsigned long pixel, unsigned long mask) {
      if (!mask) return 0u;
      int shift = 0;
      while (!((mask >> shift) & 1)) ++shift;
      return static_cast<unsigned>((pixel & mask) >> shift) & 0xFF;
    };
    pixels.assign(rows, std::vector<unsigned>(size.width));
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < size.width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        pixels[y][x] =
            channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 | channel(p, image->blue_mask);
      }
    XDestroyImage(image);
    return pixels;
  }

  // Where the picture stands in the window's top part (its top left corner); x -1 when nowhere.
  std::pair<int, int> Find(const wxImage& picture, int rows) const { return FindIn(Capture(rows), picture); }

  // Where the picture stands in pixels captured of the window. The see-through part of a picture with
  // an alpha channel is that of its pixels not wholly opaque (they are blended with what is behind);
  // of one without, its bottom left colour, as the toolkit's image lists take it.
  static std::pair<int, int> FindIn(const std::vector<std::vector<unsigned>>& shown, const wxImage& picture) {
    const int w = picture.GetWidth(), h = picture.GetHeight();
    const auto colour = [&](int x, int y) {
      return static_cast<unsigned>(picture.GetRed(x, y)) << 16 | static_cast<unsigned>(picture.GetGreen(x, y)) << 8 |
             picture.GetBlue(x, y);
    };
    const unsigned clear = colour(0, h - 1);
    const auto seeThrough = [&](int x, int y) {
      return picture.HasAlpha() ? picture.GetAlpha(x, y) < 255 : colour(x, y) == clear;
    };
    for (int top = 0; top + h <= static_cast<int>(shown.size()); ++top)
      for (int left = 0; !shown.empty() && left + w <= static_cast<int>(shown[0].size()); ++left) {
        bool same = true;
        for (int y = 0; same && y < h; ++y)
          for (int x = 0; same && x < w; ++x) same = seeThrough(x, y) || shown[top + y][left + x] == colour(x, y);
        if (same) return {left, top};
      }
    return {-1, -1};
  }

  // A click of the first button at that point of the window, as the user's.
  void Click(int x, int y) const {
    Window child = None;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XFlush(m_display);
  }

  Window window() const { return m_window; }

 private:
  void ToManager(Atom type, long l0, long l1, long l2, long l3, long l4) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = m_window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(m_display);
  }

  Display* m_display;
  Window m_window;
  XSyncCounter m_counter = None;
  long m_syncValue = 0;
};

// The program's titled windows among those the manager manages (the splash screen has no title).
Window MainWindowOf(Display* display, pid_t pid) {
  for (unsigned long w : Items(display, DefaultRootWindow(display), A(display, "_NET_CLIENT_LIST"), XA_WINDOW)) {
    const std::vector<unsigned long> owner = Items(display, w, A(display, "_NET_WM_PID"), XA_CARDINAL);
    char* title = nullptr;
    const bool titled = XFetchName(display, w, &title) && title && *title;
    if (title) XFree(title);
    if (titled && owner.size() == 1 && static_cast<pid_t>(owner[0]) == pid) return w;
  }
  return None;
}

// The size of the part of the screen windows are maximised to.
Size WorkArea(Display* display) {
  const std::vector<unsigned long> area =
      Items(display, DefaultRootWindow(display), A(display, "_NET_WORKAREA"), XA_CARDINAL);
  if (area.size() < 4)
    return {DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
  return {static_cast<int>(area[2]), static_cast<int>(area[3])};
}

// A checksum of the window's pixels under its tabs (the page shown), the status bar left out: it
// shows the running time.
unsigned long PageChecksum(const MainWindow& window, int tabsBottom) {
  const std::vector<std::vector<unsigned>> shown = window.Capture(window.GetSize().height - 40);
  unsigned long sum = 0;
  for (size_t y = std::min(shown.size(), static_cast<size_t>(tabsBottom)); y < shown.size(); ++y)
    for (unsigned c : shown[y]) sum = sum * 31 + c;
  return sum;
}

TEST(WindowManager, AMaximisedStartRestoreResizeEveryPageAndQuitPrintNothing) {
  const std::string server = FindProgram("Xvfb"), manager = FindProgram(kWindowManager);
  const std::string missing = MissingPrograms(server, manager);
  if (!missing.empty()) GTEST_SKIP() << missing;

  kvtest::TempDir base;
  const std::string work = base / "work";
  ASSERT_TRUE(apptest::LayOutWorkingDirectory(work));
  Session session;
  ASSERT_TRUE(session.Start(base.path(), server, manager)) << session.problem;
  Display* display = session.display;

  const std::string errors = base / "stderr.txt";
  Process program;
  ASSERT_TRUE(program.Start({KV_PROGRAM_PATH}, {{"DISPLAY", session.name}}, work, errors));

  // What the program printed, step by step.
  std::vector<std::pair<std::string, std::string>> printed;
  size_t seen = 0;
  const auto after = [&](const std::string& step) {
    const std::string all = kvtest::ReadFile(errors);
    if (all.size() > seen) printed.push_back({step, all.substr(seen)});
    seen = all.size();
  };
  // A wait that ends too when the program does.
  const auto until = [&](const std::function<bool()>& done) {
    return WaitFor([&] { return done() || program.Ended(); }) && !program.Ended();
  };

  const auto steps = [&] {
    Window id = None;
    ASSERT_TRUE(until([&] { return (id = MainWindowOf(display, program.pid())) != None; })) << "no main window";
    MainWindow window(display, id);
    ASSERT_TRUE(window.CanSettle()) << "the toolkit gives the window no counter of drawn frames";
    ASSERT_TRUE(until([&] { return window.IsMaximized(); })) << "the shipped settings maximise the window";
    ASSERT_TRUE(window.Settle());
    after("the start");
    const Size maximised = window.GetSize();

    // The tabs are found by their pictures, which are drawn as they are whatever the font.
    std::vector<std::pair<std::string, wxImage>> tabs;
    for (const char* picture : {"sky", "chart", "earth_t", "list"}) {
      wxImage image(work + "/Bitmaps/" + picture + ".bmp", wxBITMAP_TYPE_BMP);
      ASSERT_TRUE(image.IsOk()) << picture;
      tabs.push_back({picture, image});
    }
    const auto showEveryPage = [&](const std::string& when) {
      for (const auto& [picture, image] : tabs) {
        const std::pair<int, int> at = window.Find(image, 200);
        ASSERT_GE(at.first, 0) << "no tab with " << picture << ".bmp on the screen " << when;
        const int tabsBottom = at.second + image.GetHeight() + 12;
        const unsigned long before = PageChecksum(window, tabsBottom);
        window.Click(at.first + image.GetWidth() / 2, at.second + image.GetHeight() / 2);
        // The views draw with OpenGL in windows of their own, in their own time.
        EXPECT_TRUE(until([&] { return PageChecksum(window, tabsBottom) != before; }))
            << "the tab with " << picture << ".bmp showed no other page " << when;
        ASSERT_TRUE(window.Settle());
        after("the page of " + picture + ".bmp " + when);
      }
    };
    showEveryPage("in the maximised window");
    if (HasFatalFailure()) return;

    window.Maximize(false);
    ASSERT_TRUE(until([&] { return !window.IsMaximized() && !(window.GetSize() == maximised); }))
        << "the window was not restored";
    ASSERT_TRUE(window.Settle());
    after("restoring the window");
    // The program opens its window over the whole work area; restored, it has that size again, not
    // the few pixels the toolkit gave it for a moment before it was first shown.
    EXPECT_EQ(window.GetFramedSize(), WorkArea(display));
    showEveryPage("in the restored window");
    if (HasFatalFailure()) return;

    // Never below the least size the window asks for (with a large font it may be more than 900 x 700).
    const Size least = window.GetLeastSize();
    const Size small = {std::max(900, least.width), std::max(700, least.height)};
    window.Resize({900, 700});
    ASSERT_TRUE(until([&] { return window.GetSize() == small; }))
        << "the window is " << window.GetSize() << ", not " << small;
    ASSERT_TRUE(window.Settle());
    after("making the window 900 x 700");
    showEveryPage("in the window made 900 x 700");
    if (HasFatalFailure()) return;

    window.Maximize(true);
    ASSERT_TRUE(until([&] { return window.IsMaximized() && window.GetSize() == maximised; }))
        << "the window was not maximised again";
    ASSERT_TRUE(window.Settle());
    after("maximising the window again");
    showEveryPage("in the window maximised again");
    if (HasFatalFailure()) return;

    apptest::AskToClose(display, window.window());
    ASSERT_TRUE(WaitFor([&] { return program.Ended(); })) << "the program did not quit when its window was closed";
    EXPECT_TRUE(WIFEXITED(program.status()) && WEXITSTATUS(program.status()) == 0)
        << "exit status " << program.status();
  };
  steps();
  if (program.Ended() && HasFatalFailure()) ADD_FAILURE() << "the program ended, exit status " << program.status();
  program.Stop();
  after("the end");

  std::ostringstream report;
  for (const auto& [step, text] : printed) report << "after " << step << ":\n" << text;
  EXPECT_TRUE(printed.empty()) << "the program printed on its error output\n" << report.str();
}

// Maximised on the screens of small laptops, the main window shows every tool of its column, none of
// them left to the column's overflow menu: each tool's picture is found in the window, one below the
// other in the column's order, at the window's right edge. The sky page is shown, where every tool is
// enabled and drawn in its picture's own colours.
TEST(WindowManager, MaximisedOnSmallLaptopScreensTheToolColumnShowsEveryTool) {
  const std::string server = FindProgram("Xvfb"), manager = FindProgram(kWindowManager);
  const std::string missing = MissingPrograms(server, manager);
  if (!missing.empty()) GTEST_SKIP() << missing;

  for (const char* screen : {"1366x768", "1280x720"}) {
    SCOPED_TRACE(std::string("a screen of ") + screen);
    kvtest::TempDir base;
    const std::string work = base / "work";
    ASSERT_TRUE(apptest::LayOutWorkingDirectory(work));
    std::vector<std::pair<std::string, wxImage>> tools;
    for (const ToolEntry& tool : ToolBarEntries()) {
      tools.push_back({tool.picture, wxImage(work + "/" + tool.picture, wxBITMAP_TYPE_PNG)});
      ASSERT_TRUE(tools.back().second.IsOk()) << tool.picture;
    }
    const wxImage skyTab(work + "/Bitmaps/sky.bmp", wxBITMAP_TYPE_BMP);
    ASSERT_TRUE(skyTab.IsOk());

    Session session;
    ASSERT_TRUE(session.Start(base.path(), server, manager, screen)) << session.problem;
    Display* display = session.display;
    Process program;
    ASSERT_TRUE(program.Start({KV_PROGRAM_PATH}, {{"DISPLAY", session.name}}, work, base / "stderr.txt"));
    const auto until = [&](const std::function<bool()>& done) {
      return WaitFor([&] { return done() || program.Ended(); }) && !program.Ended();
    };

    Window id = None;
    ASSERT_TRUE(until([&] { return (id = MainWindowOf(display, program.pid())) != None; })) << "no main window";
    MainWindow window(display, id);
    ASSERT_TRUE(window.CanSettle()) << "the toolkit gives the window no counter of drawn frames";
    ASSERT_TRUE(until([&] { return window.IsMaximized(); })) << "the shipped settings maximise the window";
    ASSERT_TRUE(window.Settle());
    const std::pair<int, int> tab = window.Find(skyTab, 200);
    ASSERT_GE(tab.first, 0) << "no tab with sky.bmp on the screen";
    window.Click(tab.first + skyTab.GetWidth() / 2, tab.second + skyTab.GetHeight() / 2);

    // Where each tool's picture stands; x -1 for one not on the screen.
    std::vector<std::pair<int, int>> found;
    const auto findAll = [&] {
      // The right quarter of the window, where the column stands: a search of the whole is slow.
      std::vector<std::vector<unsigned>> shown = window.Capture(window.GetSize().height);
      const int left = window.GetSize().width * 3 / 4;
      for (std::vector<unsigned>& row : shown) row.erase(row.begin(), row.begin() + std::min<size_t>(left, row.size()));
      found.clear();
      for (const auto& tool : tools) {
        const std::pair<int, int> at = MainWindow::FindIn(shown, tool.second);
        found.push_back({at.first < 0 ? -1 : at.first + left, at.second});
      }
      return std::none_of(found.begin(), found.end(), [](const std::pair<int, int>& at) { return at.first < 0; });
    };
    // The page's tools are enabled once the page is shown; a wrong column only makes the wait long.
    EXPECT_TRUE(until([&] { return window.Settle() && findAll(); })) << "not every tool is on the screen";
    const int width = window.GetSize().width;
    for (size_t i = 0; i < tools.size(); ++i) {
      EXPECT_GE(found[i].first, 0) << tools[i].first << " is not on the screen";
      if (found[i].first < 0 || found[0].first < 0) continue;
      EXPECT_EQ(found[i].first, found[0].first) << tools[i].first << " is not in the column";
      EXPECT_GT(found[i].first + tools[i].second.GetWidth(), width - 100)
          << tools[i].first << " is not at the window's right edge";
      if (i > 0 && found[i - 1].first >= 0) {
        EXPECT_GT(found[i].second, found[i - 1].second) << tools[i].first << " is not below " << tools[i - 1].first;
      }
    }

    apptest::AskToClose(display, window.window());
    EXPECT_TRUE(WaitFor([&] { return program.Ended(); })) << "the program did not quit when its window was closed";
  }
}

// ---- The satellite database dialog under the manager ----

// A dialog over the window `over` that the manager shows, by its title; None while there is none. A
// box over the dialog takes the dialog's title, but stands over the dialog.
Window ShownDialog(Display* display, Window over, const std::string& title) {
  for (unsigned long w : Items(display, DefaultRootWindow(display), A(display, "_NET_CLIENT_LIST"), XA_WINDOW)) {
    Window parent = None;
    char* name = nullptr;
    const bool same = XFetchName(display, w, &name) && name && title == name;
    if (name) XFree(name);
    if (same && XGetTransientForHint(display, w, &parent) && parent == over) return w;
  }
  return None;
}

bool IsActive(Display* display, Window window) {
  const std::vector<unsigned long> active =
      Items(display, DefaultRootWindow(display), A(display, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
  return active.size() == 1 && active[0] == window;
}

// Where the manager shows the window, its frame included.
struct Frame {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Frame& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};
std::ostream& operator<<(std::ostream& out, const Frame& f) {
  return out << f.x << "," << f.y << " " << f.width << " x " << f.height;
}
Frame FrameOf(Display* display, Window window) {
  XWindowAttributes a;
  Window child = None;
  int x = 0, y = 0;
  if (!XGetWindowAttributes(display, window, &a) ||
      !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return Frame();
  std::vector<unsigned long> e = Items(display, window, A(display, "_NET_FRAME_EXTENTS"), XA_CARDINAL);
  if (e.size() != 4) e.assign(4, 0);
  const int left = static_cast<int>(e[0]), right = static_cast<int>(e[1]), top = static_cast<int>(e[2]),
            bottom = static_cast<int>(e[3]);
  return {x - left, y - top, a.width + left + right, a.height + top + bottom};
}

// A key pressed and let go on the keyboard, with Control held when asked.
void PressKey(Display* display, KeySym key, bool control = false) {
  const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L), code = XKeysymToKeycode(display, key);
  if (control) XTestFakeKeyEvent(display, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (control) XTestFakeKeyEvent(display, ctrl, False, CurrentTime);
  XFlush(display);
}

// What a pager asks the manager for on the user's behalf: the window's frame moved there.
void MoveFrame(Display* display, Window window, int x, int y) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = A(display, "_NET_MOVERESIZE_WINDOW");
  event.xclient.format = 32;
  event.xclient.data.l[0] = (1 << 8) | (1 << 9) | (2 << 12);  // x and y, from a pager, the window's gravity
  event.xclient.data.l[1] = x;
  event.xclient.data.l[2] = y;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

// The integer setting's value in the ini file's text; "" when it has no line.
std::string IniValue(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, name.size() + 1, name + " ") != 0) continue;
    const size_t from = line.find("value=[");
    if (from == std::string::npos) return "";
    return line.substr(from + 7, line.find(']', from) - from - 7);
  }
  return "";
}

// The ini file's text with the setting's value replaced; unchanged when it has no line for it.
std::string WithIniValue(const std::string& text, const std::string& name, const std::string& value) {
  std::istringstream lines(text);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    const size_t from = line.compare(0, name.size() + 1, name + " ") == 0 ? line.find("value=[") : std::string::npos;
    if (from != std::string::npos) line.replace(from + 7, line.find(']', from) - from - 7, value);
    out += line + "\n";
  }
  return out;
}

// Under a window manager, from a fresh start, the database dialog opens centred over the main window
// whatever dialogs came and went before it (the Options dialog, left with OK or Escape, among them),
// and a start and quit keep nothing of the place the program gave it; a move of the user's own is
// kept (its place, not its size) and the next start opens the dialog there.
TEST(WindowManager, TheDatabaseDialogOpensCentredOverTheMainWindowAndKeepsOnlyTheUsersMove) {
  const std::string server = FindProgram("Xvfb"), manager = FindProgram(kWindowManager);
  const std::string missing = MissingPrograms(server, manager);
  if (!missing.empty()) GTEST_SKIP() << missing;

  kvtest::TempDir base;
  Session session;
  ASSERT_TRUE(session.Start(base.path(), server, manager, "1366x768")) << session.problem;
  Display* display = session.display;
  const std::string database = "Satellite database", options = "Options";

  // A dialog opened by a key, then ended by a key once the manager has given it the keyboard.
  struct Step {
    KeySym open;
    bool control;
    std::string title;
    KeySym end;
  };
  const Step ctrlB{XK_b, true, database, XK_Escape};
  const Step optionsOk{XK_F10, false, options, XK_Return};
  const Step optionsEscape{XK_F10, false, options, XK_Escape};
  struct Case {
    const char* name;
    std::vector<Step> steps;  // the last opens the database dialog whose place is looked at
    bool userMoves;           // the user moves it before it is left
  } cases[] = {
      {"Options OK, then Ctrl-B", {optionsOk, ctrlB}, false},
      {"Ctrl-B, Options, then Ctrl-B", {ctrlB, optionsEscape, ctrlB}, false},
      {"moved by the user", {ctrlB}, true},
  };
  const Frame moved{100, 80, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kvtest::TempDir dir;
    const std::string work = dir / "work";
    ASSERT_TRUE(apptest::LayOutWorkingDirectory(work));
    // Runs the program in `work` through the steps. The last dialog must come to rest at `at` (its
    // frame's top left corner), or centred over the main window's frame when `at` is null; then the
    // user moves it there when asked.
    const auto run = [&](const std::vector<Step>& steps, const Frame* at, const Frame* moveTo) {
      Process program;
      ASSERT_TRUE(program.Start({KV_PROGRAM_PATH}, {{"DISPLAY", session.name}}, work, dir / "stderr.txt"));
      // A wait that ends too when the program does, and then says what it printed.
      const auto until = [&](const std::function<bool()>& done) {
        if (WaitFor([&] { return done() || program.Ended(); }) && !program.Ended()) return true;
        if (program.Ended())
          ADD_FAILURE() << "the program ended, status " << program.status() << ", printing:\n"
                        << kvtest::ReadFile(dir / "stderr.txt");
        return false;
      };
      Window id = None;
      ASSERT_TRUE(until([&] { return (id = MainWindowOf(display, program.pid())) != None; })) << "no main window";
      MainWindow main(display, id);
      ASSERT_TRUE(until([&] { return main.IsMaximized() && IsActive(display, id); }) && main.Settle())
          << "the main window did not come up maximised with the keyboard";
      for (size_t s = 0; s < steps.size(); ++s) {
        const Step& step = steps[s];
        // A key pressed while the manager is still handing the keyboard back from the dialog before
        // goes nowhere, as a user's would.
        ASSERT_TRUE(until([&] { return IsActive(display, id); }))
            << "step " << s << ": the keyboard did not come back to the main window";
        PressKey(display, step.open, step.control);
        Window dialog = None;
        ASSERT_TRUE(until([&] {
          dialog = ShownDialog(display, id, step.title);
          return dialog != None && IsActive(display, dialog);
        })) << "step " << s << ": no " << step.title << " dialog with the keyboard";
        if (s + 1 == steps.size()) {
          Frame shown, wanted;
          const auto rests = [&](const Frame* where) {
            return until([&] {
              shown = FrameOf(display, dialog);
              const Frame frame = FrameOf(display, id);
              wanted = where ? *where
                             : Frame{frame.x + (frame.width - shown.width) / 2, frame.y + (frame.height - shown.height) / 2,
                                     0, 0};
              return std::abs(shown.x - wanted.x) <= 1 && std::abs(shown.y - wanted.y) <= 1;
            });
          };
          EXPECT_TRUE(rests(at)) << "shown at " << shown << ", not at " << wanted.x << "," << wanted.y;
          if (moveTo) {
            MoveFrame(display, dialog, moveTo->x, moveTo->y);
            ASSERT_TRUE(rests(moveTo)) << "the manager did not move it: at " << shown;
          }
        }
        PressKey(display, step.end);
        ASSERT_TRUE(until([&] { return ShownDialog(display, id, step.title) == None; }))
            << "step " << s << ": the " << step.title << " dialog stayed";
      }
      apptest::AskToClose(display, id);
      ASSERT_TRUE(WaitFor([&] { return program.Ended(); })) << "the program did not quit";
    };
    // The place and size the settings hold.
    const auto stored = [&] {
      const std::string ini = kvtest::ReadFile(work + "/Ini/satellites.ini");
      std::string text;
      for (const char* name : {"SatDlgXPos", "SatDlgYPos", "SatDlgWidth", "SatDlgHeight"})
        text += (text.empty() ? "" : " ") + IniValue(ini, name);
      return text;
    };
    run(c.steps, nullptr, c.userMoves ? &moved : nullptr);
    if (HasFatalFailure()) return;
    if (!c.userMoves) {
      EXPECT_EQ(stored(), "-1 -1 900 600") << "the place the program gave it was kept";
      continue;
    }
    EXPECT_EQ(stored(), "100 80 900 600");
    // The next start opens it where the user left it, and keeps that.
    run({ctrlB}, &moved, nullptr);
    if (HasFatalFailure()) return;
    EXPECT_EQ(stored(), "100 80 900 600");
  }
}

// On a 1024 x 600 screen under the manager, with two element files ticked: Ctrl+B, a moment for the
// user to read, Return. The dialog goes as its OK makes it go and both files stay in the settings; at
// the next start the same keys keep them again. The program prints nothing meanwhile.
TEST(WindowManager, ReturnInTheDatabaseDialogPressesOkAndKeepsBothTickedFiles) {
  const std::string server = FindProgram("Xvfb"), manager = FindProgram(kWindowManager);
  const std::string missing = MissingPrograms(server, manager);
  if (!missing.empty()) GTEST_SKIP() << missing;

  kvtest::TempDir base;
  Session session;
  ASSERT_TRUE(session.Start(base.path(), server, manager, "1024x600")) << session.problem;
  Display* display = session.display;
  const std::string work = base / "work", database = "Satellite database";
  ASSERT_TRUE(apptest::LayOutWorkingDirectory(work));
  const std::string ini = work + "/Ini/satellites.ini";
  ASSERT_TRUE(kvtest::WriteFile(ini, WithIniValue(kvtest::ReadFile(ini), "LoadTles", "gpredict.txt|visual.txt")));
  ASSERT_EQ(IniValue(kvtest::ReadFile(ini), "LoadTles"), "gpredict.txt|visual.txt");
  for (const char* start : {"the first start", "the next start"}) {
    SCOPED_TRACE(start);
    Process program;
    ASSERT_TRUE(program.Start({KV_PROGRAM_PATH}, {{"DISPLAY", session.name}}, work, base / "stderr.txt"));
    const auto until = [&](const std::function<bool()>& done) {
      return WaitFor([&] { return done() || program.Ended(); }) && !program.Ended();
    };
    Window id = None;
    ASSERT_TRUE(until([&] { return (id = MainWindowOf(display, program.pid())) != None; })) << "no main window";
    MainWindow main(display, id);
    ASSERT_TRUE(until([&] { return main.IsMaximized() && IsActive(display, id); }) && main.Settle())
        << "the main window did not come up with the keyboard";
    PressKey(display, XK_b, true);
    Window dialog = None;
    ASSERT_TRUE(until([&] {
      dialog = ShownDialog(display, id, database);
      return dialog != None && IsActive(display, dialog);
    })) << "no database dialog with the keyboard";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    PressKey(display, XK_Return);
    ASSERT_TRUE(until([&] { return ShownDialog(display, id, database) == None; })) << "Return left the dialog open";
    ASSERT_TRUE(until([&] { return IsActive(display, id); })) << "the keyboard did not come back to the main window";
    apptest::AskToClose(display, id);
    ASSERT_TRUE(WaitFor([&] { return program.Ended(); })) << "the program did not quit";
    EXPECT_EQ(IniValue(kvtest::ReadFile(ini), "LoadTles"), "gpredict.txt|visual.txt");
    EXPECT_EQ(kvtest::ReadFile(base / "stderr.txt"), "");
  }
}

}  // namespace
