#pragma once
// Shared by the download tests: a console application for event handling, and a handler that
// records what a download run posts.
#include "download/CurlTransfer.h"
#include "download/DownloadThread.h"

#include <wx/event.h>

#include <functional>
#include <string>
#include <vector>

namespace kvtest {

struct RecordedEvent {
  std::string kind;  // "login", "loginfinish", "begin", "end", "skip", "progress"
  std::string text;  // source name, or the job's file name
  std::string message;  // a skipped job: the failed job's caption, or "after the login"
  long code = 0;
  std::string url;
};

class EventRecorder : public wxEvtHandler {
 public:
  EventRecorder();
  // Handles what the worker has queued so far.
  void Drain();
  std::vector<RecordedEvent> events;
  // The events without progress reports, as "kind:text".
  std::vector<std::string> Sequence() const;
  const RecordedEvent* FindEnd(const std::string& fileName) const;
  // The first event of a kind.
  const RecordedEvent* Find(const std::string& kind) const;
};

// Runs a request on a download thread to its end and handles its events; gives the Wait code.
int RunToEnd(const TleDataSet& request, EventRecorder& recorder);

// How far the resident memory of the process rises above where it stood while `run` runs: the peak
// is first brought down to the memory in use, so that an earlier peak cannot hide this one.
long long PeakGrowth(const std::function<void()>& run);
// Why the resident memory cannot tell what code takes in this build, or null when it can. Under a
// sanitizer it holds the sanitizer's shadow of every page touched and the blocks it holds back from
// reuse: a bound on it is skipped there, with this reason, and checked in the other builds.
const char* ResidentMemoryUnmeasurable();

}  // namespace kvtest
