#pragma once
// Files of per-satellite records (flare mirrors, radio frequencies): one record a line, beginning
// with the NORAD number, the records of one satellite together. Item is a record type with
// `bool ParseLine(const wxString& line, int& norad)`, `wxString FormatLine(int norad) const` and
// `static const char* const kLineForm`, what a line holds.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <vector>

#include "core/BootLog.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"

// Empty lines and comment lines are skipped, and so are lines that do not read, each told in the boot
// log with the file and its line (SkippedLines). False (table unchanged) when the file cannot be read;
// `readError` then says why when the file is there (ReadTextFileLines).
template <typename Item>
bool LoadNoradTableFile(const wxString& path, std::map<int, std::vector<Item>>& table,
                        wxString* readError = nullptr) {
  wxArrayString lines;
  if (!ReadTextFileLines(path, lines, readError)) return false;
  SkippedLines skipped(path, nullptr, true);
  for (size_t i = 0; i < lines.size(); ++i) {
    wxString line = lines[i];
    line.Trim(true).Trim(false);
    if (line.empty() || IsCommentLine(line)) continue;
    Item item;
    int norad = 0;
    if (item.ParseLine(line, norad))
      table[norad].push_back(item);
    else
      skipped.Skip(i + 1, [&] {
        return WhyWithLine("not \"" + wxString(Item::kLineForm) + "\"", line);
      });
  }
  return true;
}

// Writes the records that `stored` takes into the file, a satellite's records together: comments,
// blank lines and lines that do not read stay, a satellite whose records did not change keeps its
// lines as they stand, and a new satellite's records go to the end, an empty line after them.
// Written to a temporary file and renamed over the old one. False (old file kept) on failure, with the
// file and the reason in `error`.
template <typename Item, typename Stored>
bool SaveNoradTableFile(const wxString& path, const std::map<int, std::vector<Item>>& table, Stored stored,
                        wxString* error = nullptr) {
  std::vector<TextRecord> records;
  for (const auto& entry : table)
    for (const Item& item : entry.second)
      if (stored(item)) records.push_back(TextRecord{wxString::Format("%d", entry.first), item.FormatLine(entry.first)});
  auto read = [](const wxString& raw, wxString& group, wxString& text) {
    wxString line = raw;
    line.Trim(true).Trim(false);
    Item item;
    int norad = 0;
    if (line.empty() || IsCommentLine(line) || !item.ParseLine(line, norad)) return false;
    group = wxString::Format("%d", norad);
    text = item.FormatLine(norad);
    return true;
  };
  return RewriteRecordFile(path, wxArrayString(), records, read, true, error);
}
