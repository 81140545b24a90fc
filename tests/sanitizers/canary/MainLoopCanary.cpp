// The fixture of the sanitizer canaries (tests/sanitizers/SanitizerCanaryTest.cpp): faults of our
// own code reached through GLib's main loop, as a signal or idle callback of the program's windows
// is. Run as a program of its own, so that the sanitizer's report ends it and not the test.
//   race: a thread writes a plain number that an idle callback reads without a lock.
//   leak: an idle callback allocates a block and drops the only pointer to it.
#include <glib.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {
long g_unguarded = 0;
// Relaxed: it orders nothing for the sanitizer, it only lets the read come after the write.
std::atomic<bool> g_written{false};
volatile long g_seen = 0;
void* volatile g_dropped = nullptr;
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

int main(int argc, char** argv) {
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
