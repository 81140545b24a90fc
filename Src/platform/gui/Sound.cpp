#include "platform/gui/Sound.h"

#include <canberra.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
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

std::atomic<bool> g_off{false};
std::mutex g_logMutex;
std::function<void(const std::string&)> g_failureLog;
std::string g_libraryError;  // the sound library's last complaint, for the log line

// Stands in for ALSA's own error printer, which writes several lines to stderr for every sound that
// cannot reach a device (hundreds in a countdown on a machine without one).
__attribute__((format(printf, 5, 6))) void KeepLibraryError(const char*, int, const char*, int, const char* format,
                                                             ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The first complaint names the cause ("cannot find card '0'"); the later ones only follow from it.
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (g_libraryError.empty()) g_libraryError = text;
}

// canberra's ALSA backend loads libasound when the context opens; the library is only looked up
// here, never loaded, so a machine that plays through another backend is left as it is. The handle
// stays open for the run, as the handler does.
void QuietenLibraryErrors() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&KeepLibraryError);
}

// A file that cannot be read is the caller's problem, not the machine's: it does not turn sound off.
bool Readable(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

// Why a readable file did not play. The sound library's own words blame a file ("File or data not
// found") where what it did not find is the sound device.
std::string MachineReason(int error) {
  switch (error) {
    case CA_ERROR_NOTFOUND: return "no sound device was found";
    case CA_ERROR_NODRIVER: return "no sound driver could be loaded";
    case CA_ERROR_NOTAVAILABLE: return "no sound service is available";
    case CA_ERROR_ACCESS: return "the sound device may not be used";
    default: return std::string("sound service: ") + ca_strerror(error);
  }
}

// The machine cannot play (no device, no service): said once, and not tried again in this run.
void TurnOff(const std::string& path, int error) {
  if (g_off.exchange(true)) return;
  std::function<void(const std::string&)> log;
  std::string detail;
  {
    std::lock_guard<std::mutex> lock(g_logMutex);
    log = g_failureLog;
    detail = g_libraryError;
  }
  if (!log) return;
  std::string line = "Sound is off for this run: " + path + " could not be played (" + MachineReason(error);
  if (!detail.empty()) line += "; ALSA: " + detail;
  log(line + ")");
}

// A failed play of a readable file: the file itself is to blame only when it is not a sound.
void PlayFailed(const std::string& path, int error) {
  if (error != CA_ERROR_CORRUPT) TurnOff(path, error);
}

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
  QuietenLibraryErrors();
  g_context = context;
  return g_context;
}

// The context for playing the file; null for a file that cannot be read, and null (sound turned off)
// when the machine has no way to play.
ca_context* ContextFor(const std::string& path) {
  if (g_off.load() || !Readable(path)) return nullptr;
  ca_context* context = Context();
  if (!context) TurnOff(path, CA_ERROR_NOTAVAILABLE);
  return context;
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
  ca_context* context = ContextFor(path);
  if (!context) return 0;
  uint32_t id = g_nextId++;
  int rc = ca_context_play(context, id, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL, "never",
                           nullptr);
  if (rc != CA_SUCCESS) {
    PlayFailed(path, rc);
    return 0;
  }
  return id;
}

bool PlayBlocking(const std::string& path, const std::atomic<bool>* stop) {
  ca_context* context = ContextFor(path);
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
    PlayFailed(path, rc);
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

void SetFailureLog(std::function<void(const std::string&)> log) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_failureLog = std::move(log);
}

bool IsOff() { return g_off.load(); }

}  // namespace kvsound
