#include "platform/gui/Sound.h"

#include <canberra.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace kvsound {
namespace {

// One context for the whole run (never destroyed, so no thread can find it gone); canberra contexts
// may be used from several threads.
std::mutex g_contextMutex;
ca_context* g_context = nullptr;
bool g_contextFailed = false;
std::atomic<uint32_t> g_nextId{1};

ca_context* Context() {
  std::lock_guard<std::mutex> lock(g_contextMutex);
  if (g_context || g_contextFailed) return g_context;
  ca_context* context = nullptr;
  if (ca_context_create(&context) != CA_SUCCESS) {
    g_contextFailed = true;
    return nullptr;
  }
  ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Kestravon", nullptr);
  if (ca_context_open(context) != CA_SUCCESS) {
    ca_context_destroy(context);
    g_contextFailed = true;
    return nullptr;
  }
  g_context = context;
  return g_context;
}

struct Finish {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
};

void OnFinished(ca_context*, uint32_t, int, void* userdata) {
  // The finish record is shared: the waiting side may have given up (stop) and gone.
  auto* holder = static_cast<std::shared_ptr<Finish>*>(userdata);
  {
    std::lock_guard<std::mutex> lock((*holder)->mutex);
    (*holder)->finished = true;
  }
  (*holder)->done.notify_all();
  delete holder;
}

}  // namespace

uint32_t PlayAsync(const std::string& path) {
  ca_context* context = Context();
  if (!context) return 0;
  uint32_t id = g_nextId++;
  if (ca_context_play(context, id, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL, "never",
                      nullptr) != CA_SUCCESS)
    return 0;
  return id;
}

bool PlayBlocking(const std::string& path, const std::atomic<bool>* stop) {
  ca_context* context = Context();
  if (!context) return false;
  ca_proplist* props = nullptr;
  if (ca_proplist_create(&props) != CA_SUCCESS) return false;
  ca_proplist_sets(props, CA_PROP_MEDIA_FILENAME, path.c_str());
  ca_proplist_sets(props, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
  auto finish = std::make_shared<Finish>();
  auto* holder = new std::shared_ptr<Finish>(finish);
  uint32_t id = g_nextId++;
  int rc = ca_context_play_full(context, id, props, OnFinished, holder);
  ca_proplist_destroy(props);
  if (rc != CA_SUCCESS) {
    delete holder;  // the callback is not called when the play fails at once
    return false;
  }
  std::unique_lock<std::mutex> lock(finish->mutex);
  while (!finish->finished) {
    if (stop && stop->load()) {
      lock.unlock();
      ca_context_cancel(context, id);
      return true;
    }
    finish->done.wait_for(lock, std::chrono::milliseconds(10));
  }
  return true;
}

void Stop(uint32_t id) {
  if (id == 0) return;
  if (ca_context* context = Context()) ca_context_cancel(context, id);
}

}  // namespace kvsound
