#include "download/DownloadThread.h"

#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "satellites/ElementFiles.h"
#include "satellites/Keplerian.h"
#include "satellites/MagnitudeFile.h"
#include "satellites/TwoLineElements.h"

#include <wx/dir.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include <cstdint>

// ---- Thread -------------------------------------------------------------------------------------

wxCurlBaseThread::wxCurlBaseThread(wxEvtHandler* sink, int id)
    : wxThread(wxTHREAD_JOINABLE), sink_(sink), eventId_(id) {}

wxCurlBaseThread::~wxCurlBaseThread() {
  // A joinable thread must be joined before its object goes; a worker still running is stopped
  // first so that this never waits on a stalled server.
  if (started_ && !joined_) Abort();
  wxMutexLocker lock(transferLock_);
  delete transfer_;
  transfer_ = nullptr;
}

void wxCurlBaseThread::OnExit() {
  // Cleaning the handle up makes libcurl write the session's cookie file.
  wxMutexLocker lock(transferLock_);
  delete transfer_;
  transfer_ = nullptr;
}

bool wxCurlBaseThread::TestDestroy() {
  if (abort_.load()) return true;
  // The toolkit's own test (which is also where a pause takes effect) belongs to the worker alone.
  return wxThread::This() == this && wxThread::TestDestroy();
}

bool wxCurlBaseThread::HasTransfer() const {
  wxMutexLocker lock(transferLock_);
  return transfer_ != nullptr;
}

int wxCurlBaseThread::Abort() {
  abort_ = true;
  if (IsPaused()) Resume();
  return Wait();
}

int wxCurlBaseThread::Wait() {
  if (started_ && !joined_) {
    exitCode_ = wxThread::Wait();
    joined_ = true;
  }
  if (abort_.load()) return kCurlThreadAborted;
  return exitCode_ ? kCurlThreadNoError : kCurlThreadFailed;
}

wxThreadError wxCurlBaseThread::Pause() {
  {
    wxMutexLocker lock(transferLock_);
    if (transfer_) transfer_->AddPausedTime();
  }
  return wxThread::Pause();
}

wxThreadError wxCurlBaseThread::Resume() {
  {
    wxMutexLocker lock(transferLock_);
    if (transfer_) transfer_->SetBeginTimeMs(CurlClockNowMs());
  }
  return wxThread::Resume();
}

int wxCurlBaseThread::ProtocolOfUrl(const wxString& url) {
  if (url.StartsWith("http:") || url.StartsWith("https:")) return 0;
  if (url.StartsWith("ftp:") || url.StartsWith("ftps:")) return 1;
  return -1;
}

wxCurlBase* wxCurlBaseThread::CreateTransferFor(int protocol) {
  return protocol == 0 ? new wxCurlHTTP() : nullptr;
}

int wxCurlBaseThread::PrepareTransfer() {
  if (IsAlive()) return kCurlThreadRunning;
  wxMutexLocker lock(transferLock_);
  if (protocol_ != 0) {
    protocol_ = 0;
    delete transfer_;
    transfer_ = CreateTransferFor(0);
  }
  if (!transfer_ || !transfer_->GetHandle()) return kCurlThreadNoTransfer;
  transfer_->SetEventSink(sink_, eventId_);
  transfer_->SetFlags(kCurlFlagProgress | kCurlFlagEvents);
  return kCurlThreadNoError;
}

wxCurlDownloadThread::wxCurlDownloadThread(const TleDataSet& request, wxEvtHandler* sink, int id)
    : wxCurlBaseThread(sink, id), request_(request) {}

int wxCurlDownloadThread::StartThread() {
  if (IsAlive()) return kCurlThreadRunning;
  if (int rc = PrepareTransfer()) return rc;
  if (started_) return kCurlThreadNoTransfer;  // one request per thread object
  // The default stack: libcurl and TLS need far more than a few kilobytes.
  if (wxThreadError rc = Create()) return rc;
  if (wxThreadError rc = Run()) return rc;
  started_ = true;
  return kCurlThreadNoError;
}

wxThread::ExitCode wxCurlDownloadThread::Entry() {
  // The toolkit's log is not for the worker: its failures go into the events.
  wxLogNull noLog;
  wxCurlBase* transfer = transfer_;
  if (!transfer || !transfer->GetHandle() || protocol_ != 0) return nullptr;
  auto* http = dynamic_cast<wxCurlHTTP*>(transfer);
  bool ok = http && http->PerformDownloadSet(request_, this);
  return ok ? reinterpret_cast<ExitCode>(1) : nullptr;
}

// ---- Unpacking and saving -----------------------------------------------------------------------

bool InflateZlibOrGzip(const std::string& in, std::string* out, wxString* reason) {
  auto fail = [reason](const wxString& why) {
    if (reason) *reason = why;
    return false;
  };
  if (in.size() > kMaxDownloadBytes) return fail(OversizeReason(false));
  z_stream zs{};
  // 15 window bits + 32: detect a zlib or a gzip header.
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return fail("the decompressor could not start");
  auto isGzipStart = [](const Bytef* p, size_t n) { return n >= 2 && p[0] == 0x1f && p[1] == 0x8b; };
  const bool gzip = isGzipStart(reinterpret_cast<const Bytef*>(in.data()), in.size());
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  // The output grows a block at a time and is given up at the bound, so a small body that unpacks
  // to gigabytes never takes more memory than a file may have.
  std::string result;
  char buf[65536];
  wxString why;
  for (;;) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    const int rc = inflate(&zs, Z_NO_FLUSH);
    const size_t n = sizeof buf - zs.avail_out;
    if (n > kMaxDownloadBytes - result.size()) {
      why = OversizeReason(true);
      break;
    }
    AppendWithinLimit(result, buf, n, kMaxDownloadBytes);
    if (rc == Z_OK) continue;
    if (rc == Z_STREAM_END) {
      if (zs.avail_in == 0) break;
      // gzip members may follow one another (joined gzip files are one file); anything else after
      // the end, or after a zlib stream, is no part of the file.
      if (!gzip || !isGzipStart(zs.next_in, zs.avail_in)) {
        why = "the compressed data is followed by bytes that are not part of it";
        break;
      }
      inflateReset(&zs);
      continue;
    }
    // Z_BUF_ERROR: no progress is possible, since the input ended before the stream did.
    why = rc == Z_BUF_ERROR ? "the compressed data ends before the end of its stream"
          : rc == Z_MEM_ERROR ? "the decompressor ran out of memory"
                              : "the compressed data is damaged";
    break;
  }
  inflateEnd(&zs);
  if (!why.empty()) return fail(why);
  *out = std::move(result);
  return true;
}

namespace {

// The whole stream, up to kMaxDownloadBytes; false with the reason when it ends with an error rather
// than at its end, or passes the bound.
bool ReadStream(wxInputStream& in, std::string* out, wxString* reason) {
  char buf[65536];
  for (;;) {
    in.Read(buf, sizeof buf);
    if (in.LastRead() > kMaxDownloadBytes - out->size()) {
      if (reason) *reason = OversizeReason(true);
      return false;
    }
    AppendWithinLimit(*out, buf, in.LastRead(), kMaxDownloadBytes);
    const wxStreamError e = in.GetLastError();
    if (e == wxSTREAM_EOF || (e == wxSTREAM_NO_ERROR && in.LastRead() == 0 && in.Eof())) return true;
    if (e != wxSTREAM_NO_ERROR || in.LastRead() == 0) break;
  }
  if (reason) *reason = "the received data is damaged or incomplete";
  return false;
}

bool SaveBytes(const wxString& path, const std::string& bytes, wxString* reason) {
  wxString error;
  if (WriteFileAtomic(path, bytes, &error)) return true;
  if (reason) *reason = error;
  return false;
}

bool IsPacked(const DownloadJob& job) {
  return job.GetUnpackType() == kUnpackZlib || job.GetUnpackType() == kUnpackZip;
}

// The job's file unpacked from the reply (IsPacked).
bool Unpack(const DownloadJob& job, const std::string& bytes, std::string* out, wxString* reason) {
  switch (job.GetUnpackType()) {
    case kUnpackZlib:
      return InflateZlibOrGzip(bytes, out, reason);
    case kUnpackZip: {
      wxLogNull noLog;  // the zip reader logs its own complaints
      wxMemoryInputStream mem(bytes.data(), bytes.size());
      wxZipInputStream zip(mem, wxConvLocal);
      if (!zip.IsOk()) {
        if (reason) *reason = "the zip archive cannot be read";
        return false;
      }
      std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
      if (!entry) {
        // An archive cut short has lost its directory: that is no empty archive.
        if (reason)
          *reason = zip.GetLastError() == wxSTREAM_EOF ? "the zip archive holds no file"
                                                       : "the zip archive is damaged or incomplete";
        return false;
      }
      // An entry that says it is larger than a file may be is refused before it is unpacked; one
      // that says less than it holds is stopped at the bound as it is read.
      if (entry->GetSize() > static_cast<wxFileOffset>(kMaxDownloadBytes)) {
        if (reason) *reason = OversizeReason(true);
        return false;
      }
      if (!zip.OpenEntry(*entry)) {
        if (reason) *reason = "the first file of the zip archive cannot be opened";
        return false;
      }
      // The size the entry gives is room enough unless it lies; then the room grows.
      if (entry->GetSize() > 0) out->reserve(static_cast<size_t>(entry->GetSize()));
      // The entry's own name does not matter: its data goes under the job's file name. Its
      // check value is verified when the entry has been read to the end.
      const bool ok = ReadStream(zip, out, reason);
      zip.CloseEntry();
      return ok;
    }
    default:
      return false;
  }
}

}  // namespace

bool CheckElementSetText(const std::string& text, wxString* reason, wxString* note) {
  auto fail = [reason](const wxString& why) {
    if (reason) *reason = why;
    return false;
  };
  if (note) note->clear();
  auto where = [](const ElementFileProblem& p) { return p.Where() + ": " + p.reason; };
  // The body is read as the database reads an element file when it loads it: it is saved when that
  // load would keep a satellite of it, unless the text ends where no element set does. A body cut
  // short at a line end (after a name, or after a set's first line) loses the sets after the cut
  // without a broken line: the file on disk is worth more than the part. Only what the reading found
  // matters here, so its sets are not kept: a body at the bound would hold half as much again in them.
  ElementFileProblems problems;
  const ElementFileReading read = ReadElementFileSets(text, wxString(), nullptr, nullptr, problems);
  // What the load will leave out of a body the check takes, as the load's own message says it.
  auto take = [&] {
    if (note) *note = problems.LossText(wxString());
    return true;
  };
  // A body none of whose sets loads counts them as a body that loses some of them does: "3 of 3
  // element sets cannot be loaded" as "1 of 3".
  auto none = [&](const char* what) {
    const wxString loss = problems.LossText(wxString());
    return fail(what + (loss.empty() ? " (" + where(read.firstSkipped) + ")" : ": " + loss));
  };
  if (read.table) {
    if (read.kept > 0) return take();
    if (read.found == 0) return fail("the received table holds no Keplerian element line");
    return none("the received table holds no Keplerian element line that can be read");
  }
  if (read.found == 0 && read.lost == 0) return fail("the received text holds no element set");
  if (read.endsEarly) return fail("the received element sets are incomplete (" + where(read.endProblem) + ")");
  if (read.kept > 0) return take();
  return none("the received text holds no element set that can be loaded");
}

bool CheckMagnitudeText(const std::string& text, wxString* reason) {
  SatMagnitudeTable table;
  MagnitudeLineFault first;
  // One line the reader takes is all the check asks for: the rest is read when the file is loaded.
  if (ReadMagnitudeBytes(text, table, &first, nullptr, 1) > 0) return true;
  if (reason) {
    *reason = "the received text holds no line of standard magnitudes";
    if (first.line > 0)
      *reason += wxString::Format(" (line %d, ", first.line) +
                 wxString::FromAscii(FormatColumns(first.firstColumn, first.lastColumn).c_str()) + ": " +
                 StdToWxString(first.text) + ")";
  }
  return false;
}

bool UnpackAndSave(const DownloadJob& job, const std::string& bytes, wxString* reason, bool* refused,
                   wxString* note) {
  if (refused) *refused = true;
  if (note) note->clear();
  // A plain reply is the file itself: it is checked and written as it came, not copied first.
  const bool packed = IsPacked(job);
  std::string unpacked;
  if (packed && !Unpack(job, bytes, &unpacked, reason)) return false;
  if (!packed && bytes.size() > kMaxDownloadBytes) {
    if (reason) *reason = OversizeReason(false);
    return false;
  }
  const std::string& text = packed ? unpacked : bytes;
  // A file replaces the one on disk (and an element file, with it, the older copies) only when the
  // reader that will read it takes it: an element file whole and with a set to load, the magnitude
  // file with a line of magnitudes.
  const bool readable = job.GetContent() == DownloadContent::MagnitudeFile ? CheckMagnitudeText(text, reason)
                                                                           : CheckElementSetText(text, reason, note);
  if (!readable) return false;
  if (refused) *refused = false;
  return SaveBytes(job.GetPath(), text, reason);
}

bool IsDatedCopyName(const wxString& name, const wxString& baseName) {
  // <base>_YYYY_MM_DD.txt
  const wxString prefix = baseName + "_";
  if (!name.StartsWith(prefix) || !name.EndsWith(".txt")) return false;
  wxString date = name.Mid(prefix.length(), name.length() - prefix.length() - 4);
  if (date.length() != 10) return false;
  for (size_t i = 0; i < date.length(); ++i) {
    bool separator = i == 4 || i == 7;
    wxUniChar c = date[i];
    if (separator ? c != '_' : !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

void DeleteOlderCopies(const DownloadJob& job) {
  if (!job.GetDeleteOlder()) return;
  wxLogNull noLog;
  wxDir dir(job.GetDirectory());
  if (!dir.IsOpened()) return;
  wxArrayString doomed;
  wxString name;
  for (bool more = dir.GetFirst(&name, "*.*", wxDIR_FILES); more; more = dir.GetNext(&name)) {
    if (name != job.GetFileName() && IsDatedCopyName(name, job.GetBaseName())) doomed.push_back(name);
  }
  for (const wxString& n : doomed) wxRemoveFile(JoinPath(job.GetDirectory(), n));
}
