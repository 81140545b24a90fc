#pragma once
// bootlog.txt in the working directory: start-up messages for the user to read after the fact.
#include <wx/arrstr.h>
#include <wx/string.h>

#include "core/TextUtils.h"

// Empties the log when it exists and holds something.
void ClearBootLog();
// Appends "<local date> <local time> <message>". Never throws, never rewrites earlier lines; a log
// that cannot be written is skipped silently.
void AppendBootLog(const wxString& message);
// The same for many messages at once: the log is opened once for all of them.
void AppendBootLogLines(const wxArrayString& messages);
// Name of the log file (relative to the working directory).
extern const char* const kBootLogName;

// What a reader tells of the lines of one file that it skips: the first kListed each in the boot log
// (a warning) and among the messages, each as "<file> line <n>: <why>" (LineMessage), the rest only
// counted, and at the end one line that gives their number. A file of a hundred thousand broken lines
// must neither fill the log and the memory nor hold up the start while each is written.
class SkippedLines {
 public:
  static constexpr int kListed = 10;
  // Each listed text is added to messages (when given) and, with toBootLog, written to the boot log
  // behind "Warning:".
  SkippedLines(const wxString& file, wxArrayString* messages, bool toBootLog);
  // Tells the skipped line of that number (1-based); why it is skipped is made only when it is listed.
  template <typename MakeWhy>
  void Skip(long long line, MakeWhy makeWhy) {
    if (++m_count <= kListed) Tell(LineMessage(m_file, line, makeWhy()));
  }
  // The line with the number of those not listed, when there were any; also done on destruction.
  void Finish();
  ~SkippedLines() { Finish(); }
  SkippedLines(const SkippedLines&) = delete;
  SkippedLines& operator=(const SkippedLines&) = delete;

 private:
  void Tell(const wxString& text);

  wxString m_file;
  wxArrayString* m_messages;
  bool m_toBootLog;
  long long m_count = 0;
  bool m_finished = false;
};
