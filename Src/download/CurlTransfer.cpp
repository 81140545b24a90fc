#include "download/CurlTransfer.h"

#include "core/TextUtils.h"
#include "download/DownloadThread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

wxDEFINE_EVENT(wxCURL_BEGIN_PERFORM_EVENT, wxCurlBeginPerformEvent);
wxDEFINE_EVENT(wxCURL_DOWNLOAD_EVENT, wxCurlDownloadEvent);
wxDEFINE_EVENT(wxCURL_END_PERFORM_EVENT, wxCurlEndPerformEvent);
wxDEFINE_EVENT(wxCURL_LOGIN_FINISH_EVENT, wxCurlLoginFinishEvent);
wxDEFINE_EVENT(wxCURL_LOGIN_PERFORM_EVENT, wxCurlLoginPerformEvent);
wxDEFINE_EVENT(wxCURL_SIZE_QUERY_EVENT, wxCurlSizeEvent);
wxDEFINE_EVENT(wxCURL_SKIP_PERFORM_EVENT, wxCurlSkipPerformEvent);

void InitCurlGlobal() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

long long CurlClockNowMs() { return static_cast<long long>(time(nullptr)) * 1000; }

// ---- Events -------------------------------------------------------------------------------------

wxCurlProgressBaseEvent::wxCurlProgressBaseEvent(int id, wxEventType type, wxCurlBase* transfer,
                                                 const wxString& url)
    : wxEvent(id, type),
      transfer_(transfer),
      url_(url),
      eventTimeMs_(CurlClockNowMs()),
      beginTimeMs_(transfer ? transfer->GetBeginTimeMs() : eventTimeMs_),
      pausedMs_(transfer ? transfer->GetPausedTime() : 0) {}

wxDateTime wxCurlProgressBaseEvent::GetEventTime() const { return wxDateTime(wxLongLong(eventTimeMs_)); }

void wxCurlProgressBaseEvent::SetTimes(long long eventTimeMs, long long beginTimeMs, long long pausedMs) {
  eventTimeMs_ = eventTimeMs;
  beginTimeMs_ = beginTimeMs;
  pausedMs_ = pausedMs;
}

long long wxCurlProgressBaseEvent::ElapsedMs() const { return eventTimeMs_ - beginTimeMs_ + pausedMs_; }

double wxCurlProgressBaseEvent::GetSpeed() const {
  // Whole seconds on purpose: the clock has that resolution, and within the first second the
  // speed is infinite (or not a number when nothing has arrived).
  long long seconds = ElapsedMs() / 1000;
  return GetTransferredBytes() / static_cast<double>(seconds);
}

wxTimeSpan wxCurlProgressBaseEvent::GetElapsedTime() const { return wxTimeSpan::Milliseconds(ElapsedMs()); }

long long wxCurlProgressBaseEvent::EstimatedTotalMs() const {
  double speed = GetSpeed();
  if (speed == 0 || std::isnan(speed)) return 0;
  double seconds = GetTotalBytes() / speed;
  if (!std::isfinite(seconds)) return 0;
  return static_cast<long long>(seconds) * 1000;
}

wxTimeSpan wxCurlProgressBaseEvent::GetEstimatedTotalTime() const {
  return wxTimeSpan::Milliseconds(EstimatedTotalMs());
}

wxTimeSpan wxCurlProgressBaseEvent::GetEstimatedRemainingTime() const {
  long long total = EstimatedTotalMs();
  long long elapsed = ElapsedMs();
  if (std::llabs(total) > std::llabs(elapsed)) return wxTimeSpan::Milliseconds(total - elapsed);
  return wxTimeSpan::Milliseconds(0);
}

double wxCurlProgressBaseEvent::GetPercent() const {
  double total = GetTotalBytes();
  return total == 0 ? 0.0 : GetTransferredBytes() / total * 100.0;
}

wxCurlDownloadEvent::wxCurlDownloadEvent() : wxCurlProgressBaseEvent(-1, wxCURL_DOWNLOAD_EVENT) {}

wxCurlDownloadEvent::wxCurlDownloadEvent(int id, wxCurlBase* transfer, double total, double now,
                                         const wxString& url)
    : wxCurlProgressBaseEvent(id, wxCURL_DOWNLOAD_EVENT, transfer, url), total_(total), now_(now) {}

wxCurlBeginPerformEvent::wxCurlBeginPerformEvent(int id, const DownloadJob& job)
    : wxEvent(id, wxCURL_BEGIN_PERFORM_EVENT), job_(job) {}

wxCurlEndPerformEvent::wxCurlEndPerformEvent(int id, const wxString& message, long responseCode,
                                             const DownloadJob& job, const wxString& note)
    : wxEvent(id, wxCURL_END_PERFORM_EVENT), message_(message), note_(note), responseCode_(responseCode), job_(job) {}

wxCurlSkipPerformEvent::wxCurlSkipPerformEvent(int id, const DownloadJob& job, Cause cause,
                                               const wxString& failedCaption)
    : wxEvent(id, wxCURL_SKIP_PERFORM_EVENT), job_(job), cause_(cause), failedCaption_(failedCaption) {}

wxCurlLoginPerformEvent::wxCurlLoginPerformEvent(int id, const wxString& sourceName)
    : wxEvent(id, wxCURL_LOGIN_PERFORM_EVENT), sourceName_(sourceName) {}

wxCurlLoginFinishEvent::wxCurlLoginFinishEvent(int id, const wxString& sourceName, const wxString& message)
    : wxEvent(id, wxCURL_LOGIN_FINISH_EVENT), sourceName_(sourceName), message_(message) {}

wxCurlSizeEvent::wxCurlSizeEvent(int id, const wxString& url, long long size)
    : wxEvent(id, wxCURL_SIZE_QUERY_EVENT), url_(url), size_(size) {}

// ---- Received bytes -----------------------------------------------------------------------------

wxString OversizeReason(bool unpacked) {
  const wxString mb = wxString::FromAscii(ByteSizeText(kMaxDownloadBytes).c_str());
  return (unpacked ? "it unpacks to more than " : "the server sent more than ") + mb +
         ", far more than any file of the element services";
}

size_t wxCurlDownloadThreadOutputFilter::OnSysWrite(const void* buffer, size_t size) {
  if (thread_ && thread_->TestDestroy()) return static_cast<size_t>(-1);
  if (size > limit_ - bytes_.size()) {
    overLimit_ = true;
    m_lasterror = wxSTREAM_WRITE_ERROR;
    return 0;
  }
  AppendWithinLimit(bytes_, static_cast<const char*>(buffer), size, limit_);
  return size;
}

void AppendWithinLimit(std::string& bytes, const char* data, size_t n, size_t limit) {
  if (n > bytes.capacity() - bytes.size()) {
    // Grown by what each block needs, a body near the bound would move once a block: the square of
    // its size in copying. So the room doubles while it is small, and past a megabyte the room for
    // the whole limit is taken at once. The system gives memory only to the pages written into, so
    // that room costs what the bytes cost; the bytes never move again; and no block they grew
    // through is left behind: freed blocks of a few megabytes go back to the heap, not to the
    // system, and doubling to the bound would leave half as much again with the process. The room
    // is asked of a new string, which gets what it asks (a string that grows may take more).
    constexpr size_t kFirstRoom = size_t{64} << 10;
    constexpr size_t kSmallRoom = size_t{1} << 20;
    const size_t needed = bytes.size() + n;
    const size_t doubled = std::max(kFirstRoom, 2 * bytes.capacity());
    const size_t room = std::max(needed, std::min(limit, needed <= kSmallRoom ? doubled : limit));
    std::string moved;
    moved.reserve(room);
    moved.append(bytes);
    bytes.swap(moved);
  }
  bytes.append(data, n);
}

// ---- Callbacks ----------------------------------------------------------------------------------

size_t CurlHeaderCallback(char* data, size_t size, size_t count, void* text) {
  if (text) static_cast<std::string*>(text)->append(data, size * count);
  return size * count;
}

size_t CurlStreamWriteCallback(char* data, size_t size, size_t count, void* stream) {
  if (!stream) return 0;
  auto* out = static_cast<wxOutputStream*>(stream);
  out->Write(data, size * count);
  return out->LastWrite();
}

int CurlProgressCallback(void* transferPtr, curl_off_t downloadTotal, curl_off_t downloadNow,
                         curl_off_t uploadTotal, curl_off_t uploadNow) {
  auto* transfer = static_cast<wxCurlBase*>(transferPtr);
  if (!transfer) return 0;
  if ((transfer->GetFlags() & kCurlFlagProgress) && transfer->GetEventSink() &&
      (uploadTotal == 0 || uploadNow == 0)) {
    wxCurlDownloadEvent event(transfer->GetEventId(), transfer, static_cast<double>(downloadTotal),
                              static_cast<double>(downloadNow), transfer->GetCurrentUrl());
    wxQueueEvent(transfer->GetEventSink(), event.Clone());
  }
  // libcurl calls this at least once a second, also while a server sends nothing, so a stop
  // request ends even a stalled transfer promptly.
  wxCurlBaseThread* thread = transfer->GetStopSource();
  return thread && thread->TestDestroy() ? 1 : 0;
}

std::string FormatCurlDebugLine(int kind, const char* data, size_t size) {
  static const char* const kPrefixes[] = {"Text: ",      "Header in: ",    "Header out: ",
                                          "Data in: ",   "Data out: ",     "SSL Data in: ",
                                          "SSL Data out: ", "End: "};
  if (kind < 0 || kind > 7) return std::string();
  std::string line = kPrefixes[kind];
  std::string body(data, size);
  if (kind == CURLINFO_DATA_OUT || kind == CURLINFO_SSL_DATA_OUT) {
    body = "[" + CountText(static_cast<long long>(size), "byte", "bytes") + "]";
  } else if (kind == CURLINFO_HEADER_OUT) {
    // Hide the values of credential headers, line by line.
    std::string cleaned;
    size_t pos = 0;
    while (pos < body.size()) {
      size_t end = body.find('\n', pos);
      std::string row = body.substr(pos, end == std::string::npos ? std::string::npos : end - pos + 1);
      std::string lower;
      for (char c : row) lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
      if (lower.rfind("authorization:", 0) == 0 || lower.rfind("proxy-authorization:", 0) == 0) {
        row = row.substr(0, row.find(':') + 1) + " [hidden]\r\n";
      }
      cleaned += row;
      if (end == std::string::npos) break;
      pos = end + 1;
    }
    body = cleaned;
  }
  return line + body + "\n";
}

int CurlDebugCallback(CURL*, curl_infotype kind, char* data, size_t size, void* log) {
  if (log) static_cast<std::string*>(log)->append(FormatCurlDebugLine(kind, data, size));
  return 0;
}

// ---- Transfers ----------------------------------------------------------------------------------

wxCurlBase::wxCurlBase(const wxString& url, const wxString& user, const wxString& password,
                       wxEvtHandler* sink, int id, long flags)
    : url_(url), currentUrl_(url), user_(user), password_(password), sink_(sink), eventId_(id), flags_(flags) {
  errorBuffer_[0] = '\0';
  InitHandle();
}

wxCurlBase::~wxCurlBase() {
  CleanupHandle();
  ClearHeaders();
}

bool wxCurlBase::InitHandle() {
  if (!handle_) handle_ = curl_easy_init();
  return handle_ != nullptr;
}

void wxCurlBase::CleanupHandle() {
  if (handle_) curl_easy_cleanup(handle_);
  handle_ = nullptr;
}

void wxCurlBase::ResetHandle() {
  if (handle_) curl_easy_reset(handle_);
}

void wxCurlBase::StoreErrorText(CURLcode code) { errorText_ = wxString::FromUTF8(curl_easy_strerror(code)); }

wxString wxCurlBase::GetErrorBufferText() const { return wxString::FromUTF8(errorBuffer_); }

void wxCurlBase::ResetResponse() {
  responseHeader_.clear();
  responseBody_.clear();
  responseCode_ = -1;
}

void wxCurlBase::ClearHeaders() {
  headers_.clear();
  if (headerList_) {
    curl_slist_free_all(headerList_);
    headerList_ = nullptr;
    if (handle_) SetOption(CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  }
}

void wxCurlBase::ApplyHeaders() {
  if (headers_.empty() || !handle_) return;
  if (headerList_) curl_slist_free_all(headerList_);
  headerList_ = nullptr;
  for (const wxString& h : headers_) headerList_ = curl_slist_append(headerList_, h.utf8_str());
  SetOption(CURLOPT_HTTPHEADER, headerList_);
}

void wxCurlBase::ApplyDefaults() {
  if (!handle_) return;
  curl_easy_reset(handle_);
  ResetResponse();
  SetOption(CURLOPT_HEADERFUNCTION, &CurlHeaderCallback);
  SetOption(CURLOPT_HEADERDATA, static_cast<void*>(&responseHeader_));
  SetOption(CURLOPT_ERRORBUFFER, errorBuffer_);
  // The progress callback is installed in every case: it is also where a stop request is seen.
  SetOption(CURLOPT_NOPROGRESS, 0L);
  SetOption(CURLOPT_XFERINFOFUNCTION, &CurlProgressCallback);
  SetOption(CURLOPT_XFERINFODATA, static_cast<void*>(this));
  // Transfers run on a worker thread: no signals for time-outs.
  SetOption(CURLOPT_NOSIGNAL, 1L);
  if (!user_.empty() || !password_.empty()) {
    login_ = std::string(user_.utf8_str()) + ":" + std::string(password_.utf8_str());
    SetOption(CURLOPT_USERPWD, login_.c_str());
    SetOption(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
  }
  if (port_ != -1) SetOption(CURLOPT_PORT, static_cast<long>(port_));
  if (useProxy_) {
    if (!proxyHost_.empty()) {
      proxyText_ = proxyHost_.utf8_str();
      SetOption(CURLOPT_PROXY, proxyText_.c_str());
    }
    if (proxyPort_ != -1) SetOption(CURLOPT_PROXYPORT, static_cast<long>(proxyPort_));
    if (!proxyUser_.empty() || !proxyPassword_.empty()) {
      proxyLogin_ = std::string(proxyUser_.utf8_str()) + ":" + std::string(proxyPassword_.utf8_str());
      SetOption(CURLOPT_PROXYUSERPWD, proxyLogin_.c_str());
    }
  }
  if (verbose_) {
    SetOption(CURLOPT_VERBOSE, 1L);
    SetOption(CURLOPT_DEBUGFUNCTION, &CurlDebugCallback);
    SetOption(CURLOPT_DEBUGDATA, static_cast<void*>(&verboseLog_));
  }
}

wxDateTime wxCurlBase::GetBeginTime() const { return wxDateTime(wxLongLong(beginTimeMs_.load())); }

void wxCurlBase::AddPausedTime() { pausedMs_ += CurlClockNowMs() - beginTimeMs_.load(); }

void wxCurlBase::Post(const wxEvent& event) {
  if (EventsEnabled()) wxQueueEvent(sink_, event.Clone());
}

void wxCurlBase::ApplyRunOptions(const TleDataSet& request) {
  if (!request.GetProxy().empty()) {
    proxyText_ = request.GetProxy().utf8_str();
    curl_easy_setopt(handle_, CURLOPT_PROXY, proxyText_.c_str());
  }
  // Peer and host are verified for every request: the login sends the password.
  curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.GetCaFile().empty()) {
    caFileText_ = request.GetCaFile().utf8_str();
    curl_easy_setopt(handle_, CURLOPT_CAINFO, caFileText_.c_str());
  }
  curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
  const TransferLimits& limits = request.GetLimits();
  curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSec);
  curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedLimit);
  curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedTimeSec);
  // A reply that announces more than the bound is refused before its body comes; one without a length
  // is stopped by its output filter when it passes the bound.
  curl_easy_setopt(handle_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxDownloadBytes));
}

CURLcode wxCurlBase::Perform() {
  errorBuffer_[0] = '\0';
  CURLcode rc = curl_easy_perform(handle_);
  long code = -1;
  if (curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) responseCode_ = code;
  return rc;
}

wxString wxCurlBase::FailureText(CURLcode result) const {
  wxString text = GetErrorBufferText();
  if (text.empty()) text = wxString::FromUTF8(curl_easy_strerror(result));
  return text;
}

namespace {

// Ends the run: the worker was asked to stop (the filter refused bytes, or the progress callback
// ended the transfer).
bool IsStopResult(CURLcode rc) { return rc == CURLE_WRITE_ERROR || rc == CURLE_ABORTED_BY_CALLBACK; }

// A reply past the bound, announced or received, fails with libcurl's own code for it: the filter's
// refusal shows as a write error, which would otherwise read as a stop request and end the run.
bool IsOversizeReply(CURLcode* rc, const wxCurlDownloadThreadOutputFilter& reply) {
  if (reply.IsOverLimit()) *rc = CURLE_FILESIZE_EXCEEDED;
  return *rc == CURLE_FILESIZE_EXCEEDED;
}

// "host[:port]" of a URL: the text between "://" and the next "/".
wxString UrlAuthority(const wxString& url) {
  int start = url.Find("://");
  wxString rest = start == wxNOT_FOUND ? url : url.Mid(start + 3);
  int slash = rest.Find('/');
  return slash == wxNOT_FOUND ? rest : rest.Left(slash);
}

}  // namespace

bool wxCurlBase::Login(const TleDataSet& request, wxCurlBaseThread* thread, CURLcode* result) {
  const SpaceTrackData& source = request.GetSpaceTrack();
  Post(wxCurlLoginPerformEvent(eventId_, source.GetName()));

  wxCurlDownloadThreadOutputFilter reply;  // never stopped (no thread), but bounded as every reply is
  SetOption(CURLOPT_WRITEFUNCTION, &CurlStreamWriteCallback);
  SetOption(CURLOPT_WRITEDATA, static_cast<void*>(static_cast<wxOutputStream*>(&reply)));

  curl_mime* form = curl_mime_init(handle_);
  auto addField = [form](const char* name, const wxString& value) {
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, name);
    curl_mime_data(part, value.utf8_str(), CURL_ZERO_TERMINATED);
  };
  addField("_submitted", "1");
  addField("username", source.GetUser());
  addField("password", source.GetPassword());
  curl_easy_setopt(handle_, CURLOPT_MIMEPOST, form);
  urlText_ = ("https://" + UrlAuthority(source.GetJobs().front().GetUrl()) + "/perl/login.pl").utf8_str();
  curl_easy_setopt(handle_, CURLOPT_URL, urlText_.c_str());
  curl_easy_setopt(handle_, CURLOPT_COOKIEJAR, kSpaceTrackCookieFile);

  *result = Perform();
  curl_easy_setopt(handle_, CURLOPT_MIMEPOST, static_cast<curl_mime*>(nullptr));
  curl_mime_free(form);
  const bool oversize = IsOversizeReply(result, reply);

  const std::string& text = reply.GetBytes();
  if (*result == CURLE_OK && text.find("automatic redirects") != std::string::npos) {
    Post(wxCurlLoginFinishEvent(eventId_, source.GetName(), wxString()));
    return true;
  }
  if (EventsEnabled()) {
    QueryInfo(CURLINFO_RESPONSE_CODE, &responseCode_);
    StoreErrorText(*result);
    wxString message = oversize             ? "The answer to the login was refused: " + OversizeReason(false)
                       : *result != CURLE_OK ? FailureText(*result)
                                             : request.GetTexts().wrongLogin;
    Post(wxCurlLoginFinishEvent(eventId_, source.GetName(), message));
  }
  ++failures_;
  return false;
}

bool wxCurlBase::RunDownloadSet(const TleDataSet& request, wxCurlBaseThread* thread) {
  pausedMs_ = 0;
  beginTimeMs_ = CurlClockNowMs();
  stopSource_ = thread;
  failures_ = 0;
  ApplyRunOptions(request);

  CURLcode result = CURLE_OK;
  if (!request.GetSpaceTrack().GetJobs().empty()) {
    // The login's cookie goes with the later requests of this handle.
    const std::vector<DownloadJob>& jobs = request.GetSpaceTrack().GetJobs();
    if (Login(request, thread, &result))
      RunJobs(jobs, request, thread, &result);
    else if (!IsStopResult(result))
      PostSkipped(jobs.begin(), jobs.end(), wxCurlSkipPerformEvent::kAfterRefusedLogin, wxString());
    if (IsStopResult(result)) return false;
  }
  if (!request.GetCelesTrack().GetJobs().empty()) {
    RunJobs(request.GetCelesTrack().GetJobs(), request, thread, &result);
    if (IsStopResult(result)) return false;
  }
  if (!request.GetTolvane().GetJobs().empty()) {
    RunJobs(request.GetTolvane().GetJobs(), request, thread, &result);
    if (IsStopResult(result)) return false;
  }
  // A refused login or a job that was not saved fails the run even when libcurl's last result
  // was fine.
  return result == CURLE_OK && failures_ == 0;
}

void wxCurlBase::PostSkipped(std::vector<DownloadJob>::const_iterator from,
                             std::vector<DownloadJob>::const_iterator end, wxCurlSkipPerformEvent::Cause cause,
                             const wxString& failedCaption) {
  for (; from != end; ++from) Post(wxCurlSkipPerformEvent(eventId_, *from, cause, failedCaption));
}

void wxCurlBase::RunJobs(const std::vector<DownloadJob>& jobs, const TleDataSet& request,
                         wxCurlBaseThread* thread, CURLcode* result) {
  for (auto it = jobs.begin(); it != jobs.end(); ++it) {
    const DownloadJob& job = *it;
    Post(wxCurlBeginPerformEvent(eventId_, job));

    wxCurlDownloadThreadOutputFilter received(thread);
    SetOption(CURLOPT_WRITEFUNCTION, &CurlStreamWriteCallback);
    SetOption(CURLOPT_WRITEDATA, static_cast<void*>(static_cast<wxOutputStream*>(&received)));
    curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
    urlText_ = job.GetUrl().utf8_str();
    curl_easy_setopt(handle_, CURLOPT_URL, urlText_.c_str());
    *result = Perform();

    // Only a complete, successful reply replaces the file; anything else leaves the existing file
    // and its older copies alone. A body that is not taken says so, so that the user does not look
    // for a fault of the disk; only a write that failed is one.
    bool saved = false;
    wxString message, note;
    if (IsOversizeReply(result, received)) {
      message = request.GetTexts().fileRefused + ": " + OversizeReason(false);
    } else if (*result != CURLE_OK || received.GetLastError() != wxSTREAM_NO_ERROR) {
      message = FailureText(*result);
    } else if (!IsResponseOk()) {
      message = wxString::Format("The server answered with HTTP status %ld", responseCode_);
    } else {
      wxString reason;
      bool refused = false;
      saved = UnpackAndSave(job, received.TakeBytes(), &reason, &refused, &note);
      if (saved) {
        DeleteOlderCopies(job);
      } else {
        message = refused ? request.GetTexts().fileRefused : request.GetTexts().fileSaveFail;
        if (!reason.empty()) message += ": " + reason;
      }
    }
    if (EventsEnabled()) {
      StoreErrorText(*result);
      Post(wxCurlEndPerformEvent(eventId_, message, responseCode_, job, note));
    }
    if (!saved) ++failures_;
    if (IsStopResult(*result)) return;
    // The rest of the source's list is not tried after a failure; each of its jobs says so.
    if (!saved) {
      PostSkipped(it + 1, jobs.end(), wxCurlSkipPerformEvent::kAfterFailedJob, job.GetCaption());
      return;
    }
  }
}

wxCurlHTTP::~wxCurlHTTP() { ResetPostData(); }

void wxCurlHTTP::ResetPostData() {}

bool wxCurlHTTP::PerformDownloadSet(const TleDataSet& request, wxCurlBaseThread* thread) {
  if (!handle_) return false;
  ApplyDefaults();
  if (!RunDownloadSet(request, thread)) return false;
  ClearHeaders();
  return IsResponseOk();
}
