// The fixture of the sanitizer canaries (tests/sanitizers/SanitizerCanaryTest.cpp): faults of our
// own code reached through GLib's main loop, as a signal or idle callback of the program's windows
// is, or called by GTK itself. Run as a program of its own, so that the sanitizer's report ends it
// and not the test.
//   race: a thread writes a plain number that an idle callback reads without a lock.
//   leak: an idle callback allocates a block and drops the only pointer to it.
//   unlock: a callback that GTK calls directly (a tree model's walk) unlocks a mutex of ours twice.
#include <glib.h>
#include <gtk/gtk.h>

#include <atomic>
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

int main(int argc, char** argv) {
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
