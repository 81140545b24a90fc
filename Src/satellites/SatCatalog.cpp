// The user's catalogue of the satellite database and its file.
#include <algorithm>
#include <vector>

#include <wx/filename.h>

#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/SearchWait.h"
#include "core/TextUtils.h"
#include "satellites/ElementFiles.h"
#include "satellites/SatDatabase.h"

const char* const CSatDatabase::kCatalogPath = "Data/satellites.dat";

namespace {
const wxString kCatalogHeader = "#[norad number] [filename] [element] [epoch]";

bool WholeBase10(const wxString& text, int& out) {
  if (text.empty()) return false;
  return WholeTextToInt(text, out);
}
}  // namespace

wxString UserSat::FormatLine() const {
  return wxString::Format("%d | %s | %d | %s", key.GetNorad(), key.GetFileName(), key.GetElsetNumber(),
                          key.GetEpochText());
}

bool ParseUserSatLine(const wxString& line, SatEntryInfo& key) {
  wxArrayString items = Tokenize(line, "|");
  if (items.GetCount() != 4) return false;
  int norad = 0, elset = 0;
  if (!WholeBase10(items[0], norad) || !WholeBase10(items[2], elset)) return false;
  wxString file = items[1];
  wxString epoch = items[3];
  file.Trim(true);
  epoch.Trim(true);
  key = SatEntryInfo(file, norad, elset, epoch, 0.0);
  return true;
}

bool CSatDatabase::IsSatOfEntry(const UserSat& entry, int i) const {
  if (i < 0 || i >= GetSatCount()) return false;
  // Both tests below ask for the same NORAD number: the key is copied only for the few entries of it.
  if (entry.key.GetNorad() != GetSat(i)->GetNoradNumber()) return false;
  const SatEntryInfo key = GetSat(i)->GetEntryInfo();
  // Its own set, or the copy that the entry was given because the load kept the set once, from
  // another file (FindSatOfKey).
  return entry.key.IsEqual(key) || (entry.index == i && entry.key.IsSameSet(key));
}

int CSatDatabase::FindSatOfKey(const SatEntryInfo& key) const {
  int first, last;
  if (!FindSatRange(key.GetNorad(), first, last)) return -1;
  for (int i = first; i <= last; ++i)
    if (GetSat(i)->GetEntryInfo().IsEqual(key)) return i;
  // The key's file is loaded, yet its copy of the set is not: the load keeps a set that two files
  // hold once, from the file where it met the set first. The entry uses that copy and keeps its own
  // key, so that it is written back as the user chose it and finds its set again in its own file
  // once the other file is no longer loaded.
  if (SatelliteSettings().LoadTles().Index(key.GetFileName(), true) == wxNOT_FOUND) return -1;
  for (int i = first; i <= last; ++i)
    if (GetSat(i)->GetEntryInfo().IsSameSet(key)) return i;
  return -1;
}

bool CSatDatabase::IsInCatalog(int i) const {
  for (int n = 0; n < m_catalog.Count(); ++n)
    if (IsSatOfEntry(*m_catalog.Item(n), i)) return true;
  return false;
}

void CSatDatabase::PutCatalogEntry(const SatEntryInfo& key, int index) {
  if (index >= 0) GetSat(index)->SetEnabled(true);
  m_catalog.Add(new UserSat(key, index));
}

bool CSatDatabase::AddToCatalog(int i, const char* waitWords) {
  if (WaitsForRunningSearch(waitWords)) return false;
  PutCatalogEntry(GetSat(i)->GetEntryInfo(), i);
  return true;
}

bool CSatDatabase::RemoveFromCatalog(int i, const char* waitWords) {
  for (int n = 0; n < m_catalog.Count(); ++n) {
    UserSat* entry = m_catalog.Item(n);
    if (!IsSatOfEntry(*entry, i)) continue;
    if (WaitsForRunningSearch(waitWords)) return false;
    GetSat(i)->SetEnabled(false);
    m_catalog.RemoveAt(n);
    delete entry;
    return true;
  }
  return false;
}

bool CSatDatabase::AddCatalogEntry(const SatEntryInfo& key, const char* waitWords) {
  if (WaitsForRunningSearch(waitWords)) return false;
  PutCatalogEntry(key, FindSatOfKey(key));
  return true;
}

bool CSatDatabase::ReplaceCatalog(const std::vector<UserSat>& entries, const char* waitWords) {
  std::vector<UserSat> resolved;
  for (const UserSat& entry : entries)
    resolved.emplace_back(entry.key, entry.index >= 0 ? entry.index : FindSatOfKey(entry.key));
  bool same = static_cast<int>(resolved.size()) == m_catalog.Count();
  for (size_t n = 0; same && n < resolved.size(); ++n) {
    const UserSat& now = *m_catalog.Item(static_cast<int>(n));
    const UserSat& next = resolved[n];
    same = now.index == next.index && now.key.IsEqual(next.key) &&
           (next.index < 0 || GetSat(next.index)->IsEnabled());
  }
  if (same) return true;
  if (WaitsForRunningSearch(waitWords)) return false;
  PutCatalog(resolved);
  return true;
}

void CSatDatabase::PutCatalog(const std::vector<UserSat>& entries) {
  m_catalog.Clear();
  for (const UserSat& entry : entries)
    PutCatalogEntry(entry.key, entry.index >= 0 ? entry.index : FindSatOfKey(entry.key));
}

bool CSatDatabase::ClearCatalog(const char* waitWords) { return ReplaceCatalog({}, waitWords); }

bool CSatDatabase::LoadCatalog(const wxString& path) {
  wxArrayString lines;
  if (!ReadTextFileLines(path, lines, &m_catalogReadError)) {
    if (!m_catalogReadError.empty()) AppendBootLog("Error:" + m_catalogReadError);
    return true;
  }
  // A line that names no element set stays in the file (a save keeps it) and is told with its line.
  SkippedLines skipped(path, nullptr, true);
  std::vector<SatEntryInfo> keys;
  for (size_t i = 0; i < lines.size(); ++i) {
    wxString line = lines[i];
    line.Trim(true).Trim(false);
    if (line.empty() || IsCommentLine(line)) continue;
    SatEntryInfo key;
    if (ParseUserSatLine(line, key))
      keys.push_back(key);
    else
      skipped.Skip(i + 1, [&] {
        return WhyWithLine("not \"norad number|file name|element set|epoch\"", line);
      });
  }
  if (!keys.empty() && WaitsForRunningSearch(searchwait::kActiveList)) return false;
  for (const SatEntryInfo& key : keys) PutCatalogEntry(key, FindSatOfKey(key));
  return true;
}

bool CSatDatabase::SaveCatalog(const wxString& path, wxString* reason) {
  // An empty list without a file reads back as the same empty list: no file is made for it.
  if (m_catalog.Count() == 0 && !wxFileName::Exists(path, wxFILE_EXISTS_ANY)) return true;
  std::vector<TextRecord> entries;
  for (int n = 0; n < m_catalog.Count(); ++n) entries.push_back(TextRecord{wxString(), m_catalog.Item(n)->FormatLine()});
  auto read = [](const wxString& raw, wxString& group, wxString& text) {
    wxString line = raw;
    line.Trim(true).Trim(false);
    SatEntryInfo key;
    if (line.empty() || IsCommentLine(line) || !ParseUserSatLine(line, key)) return false;
    group.clear();
    text = UserSat(key, -1).FormatLine();
    return true;
  };
  // The catalogue lacks the entries of a file that did not read: written, it would lose them.
  wxString error = m_catalogReadError;
  if (error.empty() && RewriteRecordFile(path, wxArrayString(1, &kCatalogHeader), entries, read, false, &error))
    return true;
  AppendBootLog("Error:" + error);
  if (reason) *reason += reason->empty() ? error : "\n" + error;
  return false;
}

bool CSatDatabase::UpdateCatalogToNewest(const char* waitWords) {
  if (m_catalog.Count() > 0 && WaitsForRunningSearch(waitWords)) return false;
  for (int n = 0; n < m_catalog.Count(); ++n) {
    UserSat* entry = m_catalog.Item(n);
    int first, last;
    if (!FindSatRange(entry->key.GetNorad(), first, last)) continue;
    int best = first;
    for (int i = first; i <= last; ++i)
      if (GetSat(i)->GetEpoch() >= GetSat(best)->GetEpoch()) best = i;
    // The entry names that satellite from now on; its old index would point at the older set. An
    // entry that uses the newest set already, as the copy of another file, keeps its own key.
    const SatEntryInfo newest = GetSat(best)->GetEntryInfo();
    if (!(entry->index == best && entry->key.IsSameSet(newest))) entry->key = newest;
    entry->index = best;
  }
  std::vector<UserSat*> sorted;
  for (int n = 0; n < m_catalog.Count(); ++n) sorted.push_back(m_catalog.Item(n));
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const UserSat* a, const UserSat* b) { return a->key.GetNorad() < b->key.GetNorad(); });
  m_catalog.ClearArray();
  for (size_t n = 0; n < sorted.size(); ++n) {
    if (n + 1 < sorted.size() && sorted[n]->key.IsEqual(sorted[n + 1]->key)) {
      delete sorted[n];
      continue;
    }
    m_catalog.Add(sorted[n]);
  }
  return true;
}
