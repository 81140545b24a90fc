#include "core/BootLog.h"

#include <wx/datetime.h>

#include <cstdio>
#include <mutex>
#include <sys/stat.h>

#include "core/TextFile.h"

const char* const kBootLogName = "bootlog.txt";

namespace {
std::mutex g_bootLogMutex;
}

void ClearBootLog() {
  std::lock_guard<std::mutex> lock(g_bootLogMutex);
  struct stat st;
  if (stat(kBootLogName, &st) != 0 || st.st_size == 0) return;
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
    for (const wxString& message : messages) bytes += EncodeUtf8(stamp + message + "\n");
    // Append mode: earlier lines are never rewritten, so none can be lost.
    FILE* f = std::fopen(kBootLogName, "a+");
    if (!f) return;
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
