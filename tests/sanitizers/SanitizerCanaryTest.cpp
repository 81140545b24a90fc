// The sanitizers' suppressions (tests/support/tsan.supp, lsan.supp) are to hide what the system
// libraries do among their own threads and keep for the life of the process, never a fault of our
// own code. An entry is matched against every frame of every stack of a report, and each callback of
// the program's windows runs below GLib's main loop: an entry that names GLib as a whole hides every
// race and every leak of ours in them, and one that names GTK every misused lock of ours in a
// callback GTK calls. The canaries run such a race, such a leak and such locks of our own code
// (canary/MainLoopCanary.cpp) as a program of their own, under the sanitizer options that
// tools/sanitize.sh gives, and pass only when the sanitizer reports them, or leaves out exactly what
// the file says it leaves out. Built without the sanitizer they test nothing and say so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The project's suppression file is in the sanitizer's options as tools/sanitize.sh puts it there; a
// run by hand gets it too, so that the canary always checks that very file. The report is to reach
// the canary's own output, where the test reads it, even under a log_path given for the other tests.
void UseProjectSuppressions(const char* variable, const char* file) {
  const std::string wanted = std::string("suppressions=") + KV_SOURCE_DIR + "/tests/support/" + file;
  const char* given = std::getenv(variable);
  std::string options = given ? given : "";
  if (options.find(wanted) == std::string::npos) options = wanted + (options.empty() ? "" : ":" + options);
  options += ":log_path=stderr";
  setenv(variable, options.c_str(), 1);
}

struct CanaryRun {
  int status = -1;  // the exit code; -1 when it did not end by itself
  std::string report;
};

CanaryRun RunCanary(const std::string& mode) {
  kvtest::TempDir dir;
  const std::string out = dir / "report.txt";
  const std::string command = std::string("'") + KV_SANITIZER_CANARY + "' " + mode + " >'" + out + "' 2>&1";
  const int status = std::system(command.c_str());
  CanaryRun run;
  if (status != -1 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.report = kvtest::ReadFile(out);
  return run;
}

TEST(SanitizerCanary, ARaceOfOurOwnCodeThroughTheMainLoopIsReported) {
  if (!kThreadSanitizer) GTEST_SKIP() << "built without ThreadSanitizer (tools/sanitize.sh thread runs it)";
  UseProjectSuppressions("TSAN_OPTIONS", "tsan.supp");
  const CanaryRun run = RunCanary("race");
  EXPECT_NE(run.status, 0) << run.report;
  EXPECT_NE(run.report.find("WARNING: ThreadSanitizer: data race"), std::string::npos)
      << "TSAN_OPTIONS=" << std::getenv("TSAN_OPTIONS") << "\n" << run.report;
  EXPECT_NE(run.report.find("KvCanaryReadOnIdle"), std::string::npos) << run.report;
}

TEST(SanitizerCanary, AMutexOfOursUnlockedTwiceInACallbackOfGtkIsReported) {
  if (!kThreadSanitizer) GTEST_SKIP() << "built without ThreadSanitizer (tools/sanitize.sh thread runs it)";
  UseProjectSuppressions("TSAN_OPTIONS", "tsan.supp");
  const CanaryRun run = RunCanary("unlock");
  EXPECT_NE(run.status, 0) << run.report;
  EXPECT_NE(run.report.find("WARNING: ThreadSanitizer: unlock of an unlocked mutex"), std::string::npos)
      << "TSAN_OPTIONS=" << std::getenv("TSAN_OPTIONS") << "\n" << run.report;
  EXPECT_NE(run.report.find("KvCanaryUnlockInGtkCallback"), std::string::npos) << run.report;
  // Called by GTK itself: its frame stands right below ours.
  EXPECT_NE(run.report.find("libgtk-3.so"), std::string::npos) << run.report;
}

// What the "mutex:" entries of tsan.supp hide, as its comment says: a misused lock (an unlock of a mutex
// nobody holds, a mutex destroyed while held) with a frame of such a library in a stack, which is how
// the library's own unlocks are seen; never a lock-order inversion, whose report is of another kind.
// Each fault runs once in a callback Pango calls and once in our own code alone, which shows that the
// fault is reported by itself and that it is the entry that hides it.
TEST(SanitizerCanary, TheMutexEntriesHideMisusedLocksInTheirLibrariesCallbacksButNoLockOrder) {
  if (!kThreadSanitizer) GTEST_SKIP() << "built without ThreadSanitizer (tools/sanitize.sh thread runs it)";
  UseProjectSuppressions("TSAN_OPTIONS", "tsan.supp");
  // The suppressions that matched are listed at the exit: the hidden report is there by name.
  setenv("TSAN_OPTIONS", (std::string(std::getenv("TSAN_OPTIONS")) + ":print_suppressions=1").c_str(), 1);
  const struct {
    const char* fault;
    const char* caller;
    const char* report;  // the sanitizer's words for the fault
    bool reported;
  } cases[] = {
      {"order", "pango", "lock-order-inversion (potential deadlock)", true},
      {"order", "main", "lock-order-inversion (potential deadlock)", true},
      {"destroy", "pango", "destroy of a locked mutex", false},
      {"destroy", "main", "destroy of a locked mutex", true},
      {"unlock", "pango", "unlock of an unlocked mutex", false},
      {"unlock", "main", "unlock of an unlocked mutex", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fault) + " in " + c.caller);
    const CanaryRun run = RunCanary(std::string("lock ") + c.fault + " " + c.caller);
    EXPECT_NE(run.report.find("canary: lock fault done"), std::string::npos) << run.report;
    const bool reported = run.report.find(std::string("WARNING: ThreadSanitizer: ") + c.report) != std::string::npos;
    EXPECT_EQ(reported, c.reported) << run.report;
    EXPECT_EQ(run.status != 0, c.reported) << run.report;
    const bool hiddenByEntry = run.report.find("mutex:libpango-1.0.so.0") != std::string::npos;
    EXPECT_EQ(hiddenByEntry, !c.reported) << run.report;
    if (c.reported && std::string(c.caller) == "pango") {
      EXPECT_NE(run.report.find("libpango-1.0.so"), std::string::npos) << "Pango stands in the stack\n" << run.report;
    }
  }
}

// What the GL driver's entry of tsan.supp hides, as its comment says: the race the driver's own
// threads and the window thread make over a frame's fence, and a race between a thread of ours and the
// driver's copy of our memory; never a race of our own code in a drawing. The fence and the copy run
// once more without the entry: the sanitizer reports them by themselves, and it is the entry that
// hides them. The fence's report has no frame of ours: it is the driver's alone.
TEST(SanitizerCanary, TheGlDriverEntryHidesTheDriversOwnFenceRaceButNoRaceOfOursInADrawing) {
  if (!kThreadSanitizer) GTEST_SKIP() << "built without ThreadSanitizer (tools/sanitize.sh thread runs it)";
  UseProjectSuppressions("TSAN_OPTIONS", "tsan.supp");
  const std::string entry = "race:swrast_dri.so";
  const std::string project = kvtest::ReadFile(std::string(KV_SOURCE_DIR) + "/tests/support/tsan.supp");
  const size_t at = project.find("\n" + entry + "\n");
  ASSERT_NE(at, std::string::npos) << "tsan.supp has the driver's entry on a line of its own";
  kvtest::TempDir dir;
  const std::string withoutEntry = dir / "without-driver.supp";
  kvtest::WriteFile(withoutEntry, project.substr(0, at + 1) + project.substr(at + entry.size() + 2));
  // The suppressions that matched are listed at the exit: the hidden report is there by name. A later
  // "suppressions=" takes the place of the project's file.
  const std::string options = std::string(std::getenv("TSAN_OPTIONS")) + ":print_suppressions=1";
  const struct {
    const char* fault;
    bool withEntry;
    bool reported;
  } cases[] = {
      {"fence", true, false}, {"fence", false, true}, {"copy", true, false},
      {"copy", false, true},  {"ours", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fault) + (c.withEntry ? " with" : " without") + " the entry");
    setenv("TSAN_OPTIONS", (options + (c.withEntry ? "" : ":suppressions=" + withoutEntry)).c_str(), 1);
    const CanaryRun run = RunCanary(std::string("gl ") + c.fault);
    if (run.status == 3) {
      GTEST_SKIP() << "no display with GL (tools/sanitize.sh runs the tests under Xvfb)\n" << run.report;
    }
    EXPECT_NE(run.report.find("canary: gl done"), std::string::npos) << run.report;
    const bool reported = run.report.find("WARNING: ThreadSanitizer: data race") != std::string::npos;
    EXPECT_EQ(reported, c.reported) << run.report;
    EXPECT_EQ(run.status != 0, c.reported) << run.report;
    const bool hiddenByEntry = run.report.find(entry) != std::string::npos;
    EXPECT_EQ(hiddenByEntry, c.withEntry && !c.reported) << run.report;
    if (!reported) continue;
    if (std::string(c.fault) == "fence") {
      EXPECT_NE(run.report.find("pthread_mutex_destroy"), std::string::npos) << run.report;
      EXPECT_NE(run.report.find("swrast_dri.so"), std::string::npos) << run.report;
      EXPECT_EQ(run.report.find("KvCanary"), std::string::npos) << "no frame of ours\n" << run.report;
    } else if (std::string(c.fault) == "copy") {
      // The driver's own memcpy reads the picture.
      EXPECT_NE(run.report.find("memcpy"), std::string::npos) << run.report;
      EXPECT_NE(run.report.find("swrast_dri.so"), std::string::npos) << run.report;
    } else {
      EXPECT_NE(run.report.find("KvCanaryReadInDrawing"), std::string::npos) << run.report;
    }
  }
}

TEST(SanitizerCanary, ALeakOfOurOwnCodeThroughTheMainLoopIsReported) {
  if (!kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer (tools/sanitize.sh address runs it)";
  UseProjectSuppressions("LSAN_OPTIONS", "lsan.supp");
  const CanaryRun run = RunCanary("leak");
  EXPECT_NE(run.status, 0) << run.report;
  EXPECT_NE(run.report.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos)
      << "LSAN_OPTIONS=" << std::getenv("LSAN_OPTIONS") << "\n" << run.report;
  EXPECT_NE(run.report.find("KvCanaryLeakOnIdle"), std::string::npos) << run.report;
}

}  // namespace
