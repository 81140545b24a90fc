// The fixture of the sanitizer canaries (tests/sanitizers/SanitizerCanaryTest.cpp): faults of our
// own code reached through GLib's main loop, as a signal or idle callback of the program's windows
// is, or called by GTK itself. Run as a program of its own, so that the sanitizer's report ends it
// and not the test.
//   race: a thread writes a plain number that an idle callback reads without a lock.
//   leak: an idle callback allocates a block and drops the only pointer to it.
//   unlock: a callback that GTK calls directly (a tree model's walk) unlocks a mutex of ours twice.
//   lock <fault> <caller>: a misused lock of ours, where <fault> is "order" (two mutexes taken in one
//     order, then in the other), "destroy" (a mutex destroyed while held) or "unlock" (a mutex unlocked
//     that nobody holds), and <caller> is "pango" (a callback Pango calls directly, as it calls the
//     program's while it lays out text) or "main" (our own code, no library between).
//   gl <case>: frames drawn with the GL driver of the display, in a window and context of their own
//     as a view's canvas has them, where <case> is "fence" (the driver alone: each frame asked whether
//     it is done until it is, then swapped; no fault of ours), "ours" (a thread writes a plain number
//     that the drawing reads between its GL calls, without a lock) or "copy" (a thread fills a
//     picture that glTexImage2D copies, without a lock). Ends with 3 when there is no display.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <pango/pango.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace {
long g_unguarded = 0;
// Relaxed: it orders nothing for the sanitizer, it only lets the read come after the write.
std::atomic<bool> g_written{false};
volatile long g_seen = 0;
void* volatile g_dropped = nullptr;
std::mutex g_ours;
unsigned char g_picture[64 * 64 * 4];
}  // namespace

// Not static, and out of the anonymous namespace: the test finds these names in the reports.
gboolean KvCanaryReadOnIdle(gpointer loop) {
  while (!g_written.load(std::memory_order_relaxed)) std::this_thread::yield();
  g_seen = g_unguarded;
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

gboolean KvCanaryLeakOnIdle(gpointer loop) {
  g_dropped = new char[4096];
  g_dropped = nullptr;
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_REMOVE;
}

gboolean KvCanaryUnlockInGtkCallback(GtkTreeModel*, GtkTreePath*, GtkTreeIter*, gpointer) {
  g_ours.lock();
  g_ours.unlock();
  g_ours.unlock();
  return TRUE;  // the walk ends here
}

// Each fault on mutexes of its own, so that one run holds one report.
void KvCanaryLockFault(const char* fault) {
  if (std::strcmp(fault, "order") == 0) {
    static pthread_mutex_t first = PTHREAD_MUTEX_INITIALIZER, second = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&first);
    pthread_mutex_lock(&second);
    pthread_mutex_unlock(&second);
    pthread_mutex_unlock(&first);
    pthread_mutex_lock(&second);
    pthread_mutex_lock(&first);
    pthread_mutex_unlock(&first);
    pthread_mutex_unlock(&second);
  } else if (std::strcmp(fault, "destroy") == 0) {
    static pthread_mutex_t held;
    pthread_mutex_init(&held, nullptr);
    pthread_mutex_lock(&held);
    pthread_mutex_destroy(&held);
  } else if (std::strcmp(fault, "unlock") == 0) {
    static pthread_mutex_t loose = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&loose);
    pthread_mutex_unlock(&loose);
    pthread_mutex_unlock(&loose);
  }
}

gboolean KvCanaryLockInPangoCallback(PangoAttribute*, gpointer fault) {
  KvCanaryLockFault(static_cast<const char*>(fault));
  return FALSE;  // the attribute stays in the list
}

void KvCanaryReadInDrawing() { g_seen = g_unguarded; }

void KvCanaryUploadPicture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, g_picture);
  glDeleteTextures(1, &texture);
}

namespace {

void DrawTriangle(int frame) {
  glClearColor(static_cast<float>(frame % 10) / 10.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glVertex2f(-1.0f, -1.0f);
  glVertex2f(1.0f, -1.0f);
  glVertex2f(0.0f, 1.0f);
  glEnd();
}

int RunGl(const char* what) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::puts("canary: no display");
    return 3;
  }
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 16, None};
  XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
  if (!visual) {
    std::puts("canary: no GL visual");
    XCloseDisplay(display);
    return 3;
  }
  const Window root = RootWindow(display, visual->screen);
  XSetWindowAttributes set{};
  set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
  const Window window =
      XCreateWindow(display, root, 0, 0, 128, 128, 0, visual->depth, InputOutput, visual->visual, CWColormap, &set);
  XMapWindow(display, window);
  GLXContext context = glXCreateContext(display, visual, nullptr, True);
  glXMakeCurrent(display, window, context);

  if (std::strcmp(what, "fence") == 0) {
    // The driver's threads must have finished a frame before the window thread looks, and the window
    // thread must let go of the frame's fence last: that happens in some frames, not in every one.
    for (int frame = 0; frame < 200; ++frame) {
      DrawTriangle(frame);
      GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
      glFlush();
      while (glClientWaitSync(done, 0, 0) == GL_TIMEOUT_EXPIRED) std::this_thread::yield();
      glDeleteSync(done);
      glXSwapBuffers(display, window);
    }
  } else {
    const bool copy = std::strcmp(what, "copy") == 0;
    std::thread writer([copy] {
      if (copy) {
        std::memset(g_picture, 0x80, sizeof g_picture);
      } else {
        g_unguarded = 42;
      }
      g_written.store(true, std::memory_order_relaxed);
    });
    while (!g_written.load(std::memory_order_relaxed)) std::this_thread::yield();
    DrawTriangle(0);
    if (copy) {
      KvCanaryUploadPicture();
    } else {
      KvCanaryReadInDrawing();
    }
    glXSwapBuffers(display, window);
    writer.join();
  }
  glXMakeCurrent(display, None, nullptr);
  glXDestroyContext(display, context);
  XDestroyWindow(display, window);
  XFree(visual);
  XCloseDisplay(display);
  // The frames ran to their end: a report that is missing was left out, not never reached.
  std::puts("canary: gl done");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "gl") == 0) return RunGl(argv[2]);
  if (argc > 3 && std::strcmp(argv[1], "lock") == 0) {
    if (std::strcmp(argv[3], "pango") == 0) {
      // An attribute list needs no display: Pango walks it and calls back without one.
      PangoAttrList* list = pango_attr_list_new();
      pango_attr_list_insert(list, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
      PangoAttrList* taken = pango_attr_list_filter(list, KvCanaryLockInPangoCallback, argv[2]);
      if (taken) pango_attr_list_unref(taken);
      pango_attr_list_unref(list);
    } else {
      KvCanaryLockFault(argv[2]);
    }
    // The fault ran to its end: a report that is missing was left out, not never reached.
    std::puts("canary: lock fault done");
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "unlock") == 0) {
    // A list store needs no display: GTK walks it and calls back without one.
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_INT);
    gtk_list_store_insert_with_values(store, nullptr, -1, 0, 1, -1);
    gtk_tree_model_foreach(GTK_TREE_MODEL(store), KvCanaryUnlockInGtkCallback, nullptr);
    g_object_unref(store);
    return 0;
  }
  const bool leak = argc > 1 && std::strcmp(argv[1], "leak") == 0;
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::thread writer([leak] {
    if (!leak) g_unguarded = 42;
    g_written.store(true, std::memory_order_relaxed);
  });
  g_idle_add(leak ? KvCanaryLeakOnIdle : KvCanaryReadOnIdle, loop);
  g_main_loop_run(loop);
  writer.join();
  g_main_loop_unref(loop);
  return 0;
}
