#include "core/BootLog.h"

#include <wx/datetime.h>

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileUtils.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"

const char* const kBootLogName = "bootlog.txt";

namespace {
std::mutex g_bootLogMutex;

// One message as log lines, each behind the stamp. A line break of the message starts a new line; any
// other control character (a junk file's bytes quoted in a message, say) is written as \xNN, so that
// the log stays a text file that every viewer shows whole. Tabs stay; a value that is no character
// is written as \u{N}, so that the log is valid UTF-8.
std::string LogLines(const wxString& stamp, const wxString& message) {
  wxString out = stamp;
  const size_t n = message.length();
  size_t start = 0;
  for (size_t i = 0; i <= n; ++i) {
    const bool lineFeed = i < n && message[i] == '\n';
    const bool crLf = i + 1 < n && message[i] == '\r' && message[i + 1] == '\n';
    if (i < n && !lineFeed && !crLf) continue;
    out += EscapeControlCharacters(message.Mid(start, i - start), true);
    if (i == n) break;
    if (crLf) ++i;
    out += "\n" + stamp;
    start = i + 1;
  }
  return EncodeUtf8(out + "\n");
}
}  // namespace

void ClearBootLog() {
  std::lock_guard<std::mutex> lock(g_bootLogMutex);
  struct stat st;
  // Only a plain file is emptied: opening a named pipe to write would wait for a reader.
  if (stat(kBootLogName, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0 || !UserMayWrite(kBootLogName))
    return;
  if (FILE* f = std::fopen(kBootLogName, "w")) std::fclose(f);
}

void AppendBootLog(const wxString& message) { AppendBootLogLines(wxArrayString(1, &message)); }

void AppendBootLogLines(const wxArrayString& messages) {
  if (messages.empty()) return;
  try {
    // The lock also covers the clock and locale formatting, which touch the C library's time-zone
    // state.
    std::lock_guard<std::mutex> lock(g_bootLogMutex);
    wxDateTime now = wxDateTime::Now();
    const wxString stamp = now.FormatDate() + " " + now.FormatTime() + " ";
    std::string bytes;
    for (const wxString& message : messages) bytes += LogLines(stamp, message);
    // A log the user protected is left alone; appending needs no right on the folder.
    struct stat st;
    if (stat(kBootLogName, &st) == 0 && !UserMayWrite(kBootLogName)) return;
    // Append mode: earlier lines are never rewritten, so none can be lost. The open does not wait, and
    // anything but a plain file is left alone: a named pipe without a reader would take the lines
    // until it is full and then hold the program.
    const int fd = OpenPlainFile(kBootLogName, O_RDWR | O_APPEND | O_CREAT, st, nullptr);
    if (fd < 0) return;
    FILE* f = ::fdopen(fd, "a+");
    if (!f) {
      ::close(fd);
      return;
    }
    // A last line left without its line end (an editor, a crash) must not swallow the new one.
    bool unterminated = std::fseek(f, -1, SEEK_END) == 0 && std::fgetc(f) != '\n';
    std::fseek(f, 0, SEEK_END);  // a read must be followed by a seek before writing
    if (unterminated) std::fputc('\n', f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  } catch (...) {
    // The log is a convenience; nothing it does may stop the program.
  }
}

SkippedLines::SkippedLines(const wxString& file, wxArrayString* messages, bool toBootLog)
    : m_file(file), m_messages(messages), m_toBootLog(toBootLog) {}

void SkippedLines::Tell(const wxString& text) {
  if (m_messages) m_messages->Add(text);
  if (m_toBootLog) AppendBootLog("Warning:" + text);
}

void SkippedLines::Finish() {
  if (m_finished) return;
  m_finished = true;
  if (m_count <= kListed) return;
  const wxString text = m_file + ": " + CountText(m_count - kListed, "more line", "more lines") +
                        wxString::Format(" skipped, not listed (%lld in all)", m_count);
  if (m_messages) m_messages->Add(text);
  if (m_toBootLog) AppendBootLog("Warning:" + text);
}

