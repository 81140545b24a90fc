#pragma once
// The joinable worker thread that carries out one download request and reports by events.
#include "download/CurlTransfer.h"
#include "download/DownloadSources.h"

#include <wx/thread.h>

#include <atomic>
#include <memory>
#include <string>

// Result codes of starting and waiting for a download thread.
enum {
  kCurlThreadNoError = 0,
  kCurlThreadRunning = 1,
  kCurlThreadNoTransfer = 3,
  kCurlThreadAborted = 5,
  kCurlThreadFailed = 6,
};

class wxCurlBaseThread : public wxThread {
 public:
  wxCurlBaseThread(wxEvtHandler* sink, int id);
  ~wxCurlBaseThread() override;

  void OnExit() override;
  // The toolkit's own test or the abort flag; called on the worker.
  bool TestDestroy() override;
  // The abort flag alone, for the GUI thread.
  bool IsAborting() const { return abort_.load(); }
  bool HasTransfer() const;
  // Whether StartThread has started the worker (it may have ended since).
  bool IsStarted() const { return started_; }

  virtual int StartThread() = 0;
  // Asks the worker to stop and waits for it: gives kCurlThreadAborted.
  virtual int Abort();
  // Joins the worker (once) and gives the run's result code.
  virtual int Wait();
  virtual wxThreadError Pause();
  virtual wxThreadError Resume();

  static int ProtocolOfUrl(const wxString& url);
  static wxCurlBase* CreateTransferFor(int protocol);

 protected:
  int PrepareTransfer();
  // The transfer of the run; only the worker uses it once the thread runs.
  wxCurlBase* transfer_ = nullptr;
  int protocol_ = -1;
  wxEvtHandler* sink_;
  int eventId_;
  bool started_ = false;

 private:
  std::atomic<bool> abort_{false};
  mutable wxMutex transferLock_;
  bool joined_ = false;
  ExitCode exitCode_ = nullptr;
};

class wxCurlDownloadThread : public wxCurlBaseThread {
 public:
  // Copies the request. The worker starts with StartThread, once the thread object and the event
  // sink are whole: started here, it would run (and post to the sink) while a class derived from
  // either was still being built. A thread that could not start never posts an event.
  wxCurlDownloadThread(const TleDataSet& request, wxEvtHandler* sink, int id);
  int StartThread() override;

 protected:
  ExitCode Entry() override;

 private:
  TleDataSet request_;
};

// Unpacks a job's received bytes as its unpack type says and writes them to the job's file through
// a temporary name, so that the existing file is replaced only by a complete one. The file is written
// only when the check of its content takes it (CheckElementSetText for an element file,
// CheckMagnitudeText for the magnitude file). Neither the bytes nor the file unpacked from them may
// pass kMaxDownloadBytes. On failure the reason is set and nothing on disk changes; `refused` tells
// whether the bytes were refused (they did not unpack or read as the job's file) rather than not
// written. `note` gets what the check says of a file it takes (CheckElementSetText).
bool UnpackAndSave(const DownloadJob& job, const std::string& bytes, wxString* reason = nullptr,
                   bool* refused = nullptr, wxString* note = nullptr);
// Whether a received element file may replace the one on disk: read exactly as the database reads an
// element file when it loads it (ReadElementFileSets, which keeps no set), the load would keep at
// least one satellite of it, and a text of two-line sets ends with a line that completes a set (a body
// cut short, even at a line end, is refused). What the load skips of it (a broken set, a table line of values no orbit
// has) does not refuse the rest, but `note` then says how much of it the load will leave out and
// why, first of all (empty when it leaves out nothing). False with the reason, which names the line
// and the columns, otherwise.
bool CheckElementSetText(const std::string& text, wxString* reason = nullptr, wxString* note = nullptr);
// Whether a received magnitude file holds a line that the database's reader of the file takes.
bool CheckMagnitudeText(const std::string& text, wxString* reason = nullptr);
// Inflates a zlib stream, or a gzip stream of one or more members (detected from the header); false
// unless every member ends cleanly with its check value, nothing but members follows, and the result
// stays within kMaxDownloadBytes.
bool InflateZlibOrGzip(const std::string& in, std::string* out, wxString* reason = nullptr);
// Whether name is "<base>_YYYY_MM_DD.txt".
bool IsDatedCopyName(const wxString& name, const wxString& baseName);
// Removes the older dated copies of the job's item in its directory when the job asks for it.
void DeleteOlderCopies(const DownloadJob& job);
