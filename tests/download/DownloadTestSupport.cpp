/*
 * Starts a wxWidgets console application and libcurl once for the whole test program, records the
 * events of a download run and measures how far the process's memory rises. Events from the worker
 * wait in a queue and reach the recorder's list when Drain handles them on the calling thread.
 * RunToEnd therefore starts the thread, waits for its end and then drains, after which the list
 * can be searched.
 */
#include "DownloadTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <fstream>

namespace kvtest {
namespace {

// Queued events are handled through the application object; the download tests need no display.
class ConsoleEnvironment : public ::testing::Environment {
 public:
  // The application object has to be set before wxEntryStart, which would otherwise create one of
  // its own. A failed assertion leaves SetUp at once, so the later steps do not run on a
  // half-started library.
  void SetUp() override {
    // Reached as wxAppConsole throughout: the object is no wxApp, so wxTheApp (a cast to wxApp)
    // would be a downcast to a type it does not have.
    wxAppConsole::SetInstance(new wxAppConsole);
    int argc = 1;
    // argv takes writable characters, which a string literal is not.
    static char name[] = "kv_download_tests";
    char* argv[] = {name, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxAppConsole::GetInstance()->CallOnInit());
    InitCurlGlobal();
  }
  void TearDown() override {
    // OnExit comes first because wxEntryCleanup deletes the application object; that is also why
    // the object made in SetUp has no delete here.
    wxAppConsole::GetInstance()->OnExit();
    wxEntryCleanup();
  }
};

// Registers during static initialisation, ahead of RUN_ALL_TESTS. GoogleTest takes ownership of
// the environment.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);

}  // namespace

EventRecorder::EventRecorder() {
  Bind(wxCURL_LOGIN_PERFORM_EVENT, [this](wxCurlLoginPerformEvent& e) {
    events.push_back({"login", e.GetSourceName().ToStdString(), "", 0, ""});
  });
  Bind(wxCURL_LOGIN_FINISH_EVENT, [this](wxCurlLoginFinishEvent& e) {
    events.push_back({"loginfinish", e.GetSourceName().ToStdString(), e.GetMessage().utf8_string(), 0, ""});
  });
  Bind(wxCURL_BEGIN_PERFORM_EVENT, [this](wxCurlBeginPerformEvent& e) {
    events.push_back({"begin", e.GetJob().GetFileName().ToStdString(), "", 0,
                      e.GetJob().GetUrl().ToStdString()});
  });
  Bind(wxCURL_END_PERFORM_EVENT, [this](wxCurlEndPerformEvent& e) {
    events.push_back({"end", e.GetJob().GetFileName().ToStdString(), e.GetMessage().utf8_string(),
                      e.GetResponseCode(), e.GetJob().GetUrl().ToStdString()});
  });
  Bind(wxCURL_SKIP_PERFORM_EVENT, [this](wxCurlSkipPerformEvent& e) {
    const bool login = e.GetCause() == wxCurlSkipPerformEvent::kAfterRefusedLogin;
    events.push_back({"skip", e.GetJob().GetFileName().ToStdString(),
                      login ? std::string("after the login") : e.GetFailedCaption().utf8_string(), 0,
                      e.GetJob().GetUrl().ToStdString()});
  });
  Bind(wxCURL_DOWNLOAD_EVENT, [this](wxCurlDownloadEvent& e) {
    events.push_back({"progress", "", "", 0, e.GetUrl().ToStdString()});
  });
}

void EventRecorder::Drain() { wxAppConsole::GetInstance()->ProcessPendingEvents(); }

std::vector<std::string> EventRecorder::Sequence() const {
  std::vector<std::string> out;
  for (const auto& e : events) {
    if (e.kind != "progress") out.push_back(e.kind + ":" + e.text);
  }
  return out;
}

const RecordedEvent* EventRecorder::FindEnd(const std::string& fileName) const {
  for (const auto& e : events) {
    // The result points into the events vector, so a later Drain that records more events can
    // invalidate it.
    if (e.kind == "end" && e.text == fileName) return &e;
  }
  return nullptr;
}

const RecordedEvent* EventRecorder::Find(const std::string& kind) const {
  for (const auto& e : events) {
    if (e.kind == kind) return &e;
  }
  return nullptr;
}

namespace {
// A line of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
long long StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The key must start the line. For "VmRSS: 5120 kB", stoll skips the blanks, stops at the unit
    // and gives 5120, returned as 5242880 bytes.
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(key.size())) * 1024;
  }
  return -1;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer);
#else
constexpr bool kSanitized = false;
#endif
}  // namespace

const char* ResidentMemoryUnmeasurable() {
  return kSanitized ? "in a sanitizer build the resident memory holds the sanitizer's own; the bound is not checked"
                    : nullptr;
}

long long PeakGrowth(const std::function<void()>& run) {
  // The temporary stream closes at the end of this statement, so the reset has taken place before
  // the next line reads the memory in use.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long long before = StatusBytes("VmRSS:");
  run();
  return StatusBytes("VmHWM:") - before;
}

int RunToEnd(const TleDataSet& request, EventRecorder& recorder) {
  wxCurlDownloadThread thread(request, &recorder, 6004);
  // EXPECT rather than ASSERT, because ASSERT can be used only in functions returning void.
  EXPECT_EQ(thread.StartThread(), kCurlThreadNoError);
  // Waiting before draining means the run's last events are already queued when they are handled.
  int code = thread.Wait();
  recorder.Drain();
  return code;
}

}  // namespace kvtest
