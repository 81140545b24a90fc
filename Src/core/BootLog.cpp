#include "core/BootLog.h"

#include <wx/datetime.h>

#include <cstdio>
#include <mutex>
#include <sys/stat.h>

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

void AppendBootLog(const wxString& message) {
  try {
    wxDateTime now = wxDateTime::Now();
    wxString line = now.FormatDate() + " " + now.FormatTime() + " " + message + "\n";
    wxScopedCharBuffer utf8 = line.utf8_str();
    std::lock_guard<std::mutex> lock(g_bootLogMutex);
    // Append mode: earlier lines are never read back or rewritten, so none can be lost.
    FILE* f = std::fopen(kBootLogName, "a");
    if (!f) return;
    std::fwrite(utf8.data(), 1, utf8.length(), f);
    std::fclose(f);
  } catch (...) {
    // The log is a convenience; nothing it does may stop the program.
  }
}
