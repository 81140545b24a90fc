#pragma once
// The transfer layer over one libcurl easy handle, the stream that receives a job's bytes, and the
// events with which a download run reports to the GUI thread.
#include "download/DownloadSources.h"

#include <curl/curl.h>
#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <atomic>
#include <string>

class wxCurlBaseThread;
class wxCurlBase;

// libcurl's process-wide set-up, done once on the main thread before any transfer exists (libcurl
// requires it to happen before other threads use the library). Safe to call more than once.
void InitCurlGlobal();

// Flags of a transfer.
enum {
  kCurlFlagProgress = 1,  // report download progress events
  kCurlFlagEvents = 2,    // post the begin, end and login events
};

// ---- Events -------------------------------------------------------------------------------------

// Milliseconds since the epoch, to the whole second (the clock the progress figures use).
long long CurlClockNowMs();

// A progress report. The figures are taken from the transfer's begin and paused times when the
// event is made on the worker, so handling it never reads the transfer, which the worker deletes
// when it ends while events may still wait in the queue.
class wxCurlProgressBaseEvent : public wxEvent {
 public:
  wxCurlProgressBaseEvent(int id = -1, wxEventType type = wxEVT_NULL, wxCurlBase* transfer = nullptr,
                          const wxString& url = wxString());
  wxCurlBase* GetTransfer() const { return transfer_; }
  const wxString& GetUrl() const { return url_; }
  wxDateTime GetEventTime() const;
  // For tests and replays: the clock values the figures are computed from.
  void SetTimes(long long eventTimeMs, long long beginTimeMs, long long pausedMs);

  // Bytes per whole second of elapsed time (infinite within the first second).
  virtual double GetSpeed() const;
  virtual wxTimeSpan GetElapsedTime() const;
  virtual wxTimeSpan GetEstimatedTotalTime() const;
  virtual wxTimeSpan GetEstimatedRemainingTime() const;
  virtual double GetTotalBytes() const = 0;
  virtual double GetTransferredBytes() const = 0;
  double GetPercent() const;

 protected:
  long long ElapsedMs() const;
  long long EstimatedTotalMs() const;

  wxCurlBase* transfer_;
  wxString url_;
  long long eventTimeMs_;
  long long beginTimeMs_;
  long long pausedMs_;
};

class wxCurlDownloadEvent : public wxCurlProgressBaseEvent {
 public:
  wxCurlDownloadEvent();
  wxCurlDownloadEvent(int id, wxCurlBase* transfer, double total, double now, const wxString& url);
  wxEvent* Clone() const override { return new wxCurlDownloadEvent(*this); }
  double GetTotalBytes() const override { return total_; }
  double GetTransferredBytes() const override { return now_; }

 private:
  double total_ = 0;
  double now_ = 0;
};

class wxCurlBeginPerformEvent : public wxEvent {
 public:
  wxCurlBeginPerformEvent(int id = -1, const DownloadJob& job = DownloadJob());
  wxEvent* Clone() const override { return new wxCurlBeginPerformEvent(*this); }
  const DownloadJob& GetJob() const { return job_; }

 private:
  DownloadJob job_;
};

class wxCurlEndPerformEvent : public wxEvent {
 public:
  wxCurlEndPerformEvent(int id = -1, const wxString& message = wxString(), long responseCode = -1,
                        const DownloadJob& job = DownloadJob(), const wxString& note = wxString());
  wxEvent* Clone() const override { return new wxCurlEndPerformEvent(*this); }
  // Empty when the job was saved.
  const wxString& GetMessage() const { return message_; }
  // What the user should know of a file that was saved: what of it the load will leave out. Empty
  // when nothing.
  const wxString& GetNote() const { return note_; }
  long GetResponseCode() const { return responseCode_; }
  const DownloadJob& GetJob() const { return job_; }

 private:
  wxString message_;
  wxString note_;
  long responseCode_;
  DownloadJob job_;
};

// A job of the run that was not tried, since what came before it in its source failed: a job (its
// caption is named) or the source's login.
class wxCurlSkipPerformEvent : public wxEvent {
 public:
  enum Cause { kAfterFailedJob, kAfterRefusedLogin };
  wxCurlSkipPerformEvent(int id = -1, const DownloadJob& job = DownloadJob(), Cause cause = kAfterFailedJob,
                         const wxString& failedCaption = wxString());
  wxEvent* Clone() const override { return new wxCurlSkipPerformEvent(*this); }
  const DownloadJob& GetJob() const { return job_; }
  Cause GetCause() const { return cause_; }
  // The caption of the job that failed (empty after a refused login).
  const wxString& GetFailedCaption() const { return failedCaption_; }

 private:
  DownloadJob job_;
  Cause cause_;
  wxString failedCaption_;
};

class wxCurlLoginPerformEvent : public wxEvent {
 public:
  wxCurlLoginPerformEvent(int id = -1, const wxString& sourceName = wxString());
  wxEvent* Clone() const override { return new wxCurlLoginPerformEvent(*this); }
  const wxString& GetSourceName() const { return sourceName_; }

 private:
  wxString sourceName_;
};

class wxCurlLoginFinishEvent : public wxEvent {
 public:
  wxCurlLoginFinishEvent(int id = -1, const wxString& sourceName = wxString(),
                         const wxString& message = wxString());
  wxEvent* Clone() const override { return new wxCurlLoginFinishEvent(*this); }
  const wxString& GetSourceName() const { return sourceName_; }
  // Empty when the login was accepted.
  const wxString& GetMessage() const { return message_; }

 private:
  wxString sourceName_;
  wxString message_;
};

// A size report; nothing in the program sends one.
class wxCurlSizeEvent : public wxEvent {
 public:
  wxCurlSizeEvent(int id, const wxString& url, long long size);
  wxEvent* Clone() const override { return new wxCurlSizeEvent(*this); }
  const wxString& GetUrl() const { return url_; }
  long long GetSize() const { return size_; }

 private:
  wxString url_;
  long long size_;
};

wxDECLARE_EVENT(wxCURL_BEGIN_PERFORM_EVENT, wxCurlBeginPerformEvent);
wxDECLARE_EVENT(wxCURL_DOWNLOAD_EVENT, wxCurlDownloadEvent);
wxDECLARE_EVENT(wxCURL_END_PERFORM_EVENT, wxCurlEndPerformEvent);
wxDECLARE_EVENT(wxCURL_LOGIN_FINISH_EVENT, wxCurlLoginFinishEvent);
wxDECLARE_EVENT(wxCURL_LOGIN_PERFORM_EVENT, wxCurlLoginPerformEvent);
wxDECLARE_EVENT(wxCURL_SIZE_QUERY_EVENT, wxCurlSizeEvent);
wxDECLARE_EVENT(wxCURL_SKIP_PERFORM_EVENT, wxCurlSkipPerformEvent);

// ---- Received bytes -----------------------------------------------------------------------------

// The most bytes a reply, and the file unpacked from it, may hold. The largest file the services
// publish, the whole public catalogue, is a few megabytes: a reply past this is broken or hostile,
// and holding it whole in memory could exhaust the machine.
constexpr size_t kMaxDownloadBytes = size_t{64} << 20;
// Why a reply is refused when it, or the file it unpacks to, passes kMaxDownloadBytes.
wxString OversizeReason(bool unpacked);
// Appends n bytes to bytes that may hold `limit` bytes at most with them (the caller has checked
// that they do). The room doubles while the bytes are few, and past a megabyte it is the limit's at
// once; it never passes the limit. Collecting a body at the bound moves no more than a megabyte of it,
// a few times, and holds the memory of the bytes written and no more.
void AppendWithinLimit(std::string& bytes, const char* data, size_t n, size_t limit);

// The stream a reply's bytes are collected in, in memory. It refuses further bytes once its thread
// has been asked to stop, which makes libcurl end the transfer with CURLE_WRITE_ERROR; without a
// thread it is never stopped. It also refuses the bytes that would take it past its limit, and then
// says so (IsOverLimit), so that an endless reply ends as a refused one rather than filling the
// memory. Its buffer grows as AppendWithinLimit grows it: a reply of any size costs a few moves of a
// megabyte at most, not a move of all that came before for every block libcurl hands over.
class wxCurlDownloadThreadOutputFilter : public wxOutputStream {
 public:
  explicit wxCurlDownloadThreadOutputFilter(wxCurlBaseThread* thread = nullptr, size_t limit = kMaxDownloadBytes)
      : thread_(thread), limit_(limit) {}
  const std::string& GetBytes() const { return bytes_; }
  // Hands the bytes over without a copy; the stream is empty afterwards.
  std::string TakeBytes() { return std::move(bytes_); }
  bool IsOverLimit() const { return overLimit_; }

 protected:
  size_t OnSysWrite(const void* buffer, size_t size) override;
  wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(bytes_.size()); }

 private:
  wxCurlBaseThread* thread_;
  size_t limit_;
  std::string bytes_;
  bool overLimit_ = false;
};

// ---- Callbacks ----------------------------------------------------------------------------------

size_t CurlHeaderCallback(char* data, size_t size, size_t count, void* text);
size_t CurlStreamWriteCallback(char* data, size_t size, size_t count, void* stream);
int CurlProgressCallback(void* transfer, curl_off_t downloadTotal, curl_off_t downloadNow,
                         curl_off_t uploadTotal, curl_off_t uploadNow);
int CurlDebugCallback(CURL* handle, curl_infotype kind, char* data, size_t size, void* log);
// One line of the verbose log for a libcurl debug record; empty for an unknown kind. Request
// bodies and credentials headers are replaced by a placeholder: they carry the password.
std::string FormatCurlDebugLine(int kind, const char* data, size_t size);

// ---- Transfers ----------------------------------------------------------------------------------

class wxCurlBase {
 public:
  wxCurlBase(const wxString& url = wxString(), const wxString& user = wxString(),
             const wxString& password = wxString(), wxEvtHandler* sink = nullptr, int id = -1,
             long flags = 0);
  virtual ~wxCurlBase();
  wxCurlBase(const wxCurlBase&) = delete;
  wxCurlBase& operator=(const wxCurlBase&) = delete;

  virtual void ApplyDefaults();
  virtual void ApplyHeaders();
  virtual void ClearHeaders();
  virtual void ResetResponse();

  bool InitHandle();
  void CleanupHandle();
  void ResetHandle();
  CURL* GetHandle() const { return handle_; }

  // curl_easy_setopt; keeps the error text of the result. The value must have the type the option
  // takes (long, a pointer, a function pointer or curl_off_t).
  template <typename T>
  bool SetOption(CURLoption option, T value) {
    CURLcode rc = curl_easy_setopt(handle_, option, value);
    StoreErrorText(rc);
    return rc == CURLE_OK;
  }
  template <typename T>
  bool QueryInfo(CURLINFO info, T* result) {
    CURLcode rc = curl_easy_getinfo(handle_, info, result);
    StoreErrorText(rc);
    return rc == CURLE_OK;
  }
  void StoreErrorText(CURLcode code);
  const wxString& GetErrorText() const { return errorText_; }
  wxString GetErrorBufferText() const;

  void SetEventSink(wxEvtHandler* sink, int id) {
    sink_ = sink;
    eventId_ = id;
  }
  wxEvtHandler* GetEventSink() const { return sink_; }
  int GetEventId() const { return eventId_; }
  void SetFlags(long flags) { flags_ = flags; }
  long GetFlags() const { return flags_; }
  void SetVerbose(bool verbose) { verbose_ = verbose; }
  const std::string& GetVerboseLog() const { return verboseLog_; }

  const wxString& GetUrl() const { return url_; }
  void SetUrl(const wxString& url) { url_ = currentUrl_ = url; }
  const wxString& GetCurrentUrl() const { return currentUrl_; }
  const wxString& GetUsername() const { return user_; }
  void SetUsername(const wxString& user) { user_ = user; }
  void SetPassword(const wxString& password) { password_ = password; }
  int GetPort() const { return port_; }
  void SetPort(int port) { port_ = port; }
  void SetUseProxy(bool use) { useProxy_ = use; }
  void SetProxyHost(const wxString& host) { proxyHost_ = host; }
  void SetProxyUsername(const wxString& user) { proxyUser_ = user; }
  void SetProxyPassword(const wxString& password) { proxyPassword_ = password; }
  void SetProxyPort(int port) { proxyPort_ = port; }
  const std::string& GetResponseHeader() const { return responseHeader_; }
  const std::string& GetResponseBody() const { return responseBody_; }
  long GetResponseCode() const { return responseCode_; }
  bool IsResponseOk() const { return responseCode_ >= 200 && responseCode_ <= 299; }

  // Whole-second clock values in milliseconds; written by the worker and by pause and resume on
  // the GUI thread.
  wxDateTime GetBeginTime() const;
  long long GetBeginTimeMs() const { return beginTimeMs_.load(); }
  void SetBeginTimeMs(long long ms) { beginTimeMs_.store(ms); }
  long long GetPausedTime() const { return pausedMs_.load(); }
  void AddPausedTime();

  // The thread whose stop request ends the current transfer from the progress callback.
  void SetStopSource(wxCurlBaseThread* thread) { stopSource_ = thread; }
  wxCurlBaseThread* GetStopSource() const { return stopSource_; }

  bool RunDownloadSet(const TleDataSet& request, wxCurlBaseThread* thread);
  void RunJobs(const std::vector<DownloadJob>& jobs, const TleDataSet& request,
               wxCurlBaseThread* thread, CURLcode* result);
  // Reports the jobs from `from` on as not tried.
  void PostSkipped(std::vector<DownloadJob>::const_iterator from, std::vector<DownloadJob>::const_iterator end,
                   wxCurlSkipPerformEvent::Cause cause, const wxString& failedCaption);

 protected:
  bool EventsEnabled() const { return (flags_ & kCurlFlagEvents) && sink_; }
  void Post(const wxEvent& event);
  // Sets the options every request of a run shares: proxy, TLS verification, limits.
  void ApplyRunOptions(const TleDataSet& request);
  CURLcode Perform();
  // The failure text of the last request: libcurl's error buffer, else its code's text.
  wxString FailureText(CURLcode result) const;
  bool Login(const TleDataSet& request, wxCurlBaseThread* thread, CURLcode* result);

  CURL* handle_ = nullptr;
  wxString url_;
  wxString currentUrl_;
  wxString user_;
  wxString password_;
  std::string login_;
  int port_ = -1;
  std::string responseHeader_;
  std::string responseBody_;
  long responseCode_ = -1;
  wxArrayString headers_;
  curl_slist* headerList_ = nullptr;
  bool useProxy_ = false;
  wxString proxyHost_;
  wxString proxyUser_;
  wxString proxyPassword_;
  std::string proxyLogin_;
  int proxyPort_ = -1;
  bool verbose_ = false;
  std::string verboseLog_;
  char errorBuffer_[CURL_ERROR_SIZE];
  wxString errorText_;
  wxEvtHandler* sink_ = nullptr;
  int eventId_ = -1;
  long flags_ = 0;
  std::atomic<long long> beginTimeMs_{0};
  std::atomic<long long> pausedMs_{0};
  wxCurlBaseThread* stopSource_ = nullptr;
  int failures_ = 0;  // refused logins and jobs not saved in the current run
  // Copies of the texts handed to libcurl, kept alive while the handle may read them.
  std::string urlText_;
  std::string proxyText_;
  std::string caFileText_;
};

class wxCurlHTTP : public wxCurlBase {
 public:
  using wxCurlBase::wxCurlBase;
  ~wxCurlHTTP() override;
  virtual void ResetPostData();
  bool PerformDownloadSet(const TleDataSet& request, wxCurlBaseThread* thread);
};
