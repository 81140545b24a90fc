#pragma once
// bootlog.txt in the working directory: start-up messages for the user to read after the fact.
#include <wx/arrstr.h>
#include <wx/string.h>

// Empties the log when it exists and holds something.
void ClearBootLog();
// Appends "<local date> <local time> <message>". Never throws, never rewrites earlier lines; a log
// that cannot be written is skipped silently.
void AppendBootLog(const wxString& message);
// The same for many messages at once: the log is opened once for all of them.
void AppendBootLogLines(const wxArrayString& messages);
// Name of the log file (relative to the working directory).
extern const char* const kBootLogName;
