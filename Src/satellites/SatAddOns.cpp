// The database's flare mirrors, Iridium status list, radio frequencies and mirror analysis.
#include "satellites/SatDatabase.h"

#include <algorithm>

#include "core/SearchWait.h"
#include "satellites/SatelliteSettings.h"

namespace {
const char* const kMirrorPath = "Data/flares.dat";
const char* const kFreqPath = "Data/freqs.dat";
}  // namespace

void SatDatabaseAddOns::Load() {
  iridium.entries.clear();
  // Without the list no satellite has the built-in mirrors, and a flare search finds nothing: a list
  // that is there and does not read is told as an unreadable mirror file is.
  iridium.loaded = iridium.Load("Data/iridium_status.dat", &iridiumReadError);
  // Has to follow the Iridium list: LoadMirrors hands out the built-in mirrors by iridium.entries,
  // and only when iridium.loaded is set.
  LoadMirrors();
  freqs.clear();
  LoadFreqFile(kFreqPath, freqs, &freqsReadError);
}

void SatDatabaseAddOns::LoadMirrors() {
  // Without this, a second call would append the built-in mirrors to lists that hold them already.
  mirrors.clear();
  LoadMirrorFile(kMirrorPath, mirrors, &mirrorsReadError);
  if (iridium.loaded) {
    const std::vector<CMirror> builtIn = BuiltInIridiumMirrors();
    for (const IridiumStatusList::Entry& e : iridium.entries) {
      // Creates an empty list for a satellite that the mirror file does not name. For one that it
      // does name, the built-in mirrors go behind those of the file.
      std::vector<CMirror>& list = mirrors[e.norad];
      list.insert(list.end(), builtIn.begin(), builtIn.end());
    }
  }
}

bool SatDatabaseAddOns::HasMirrorsForNorad(int norad) const {
  auto it = mirrors.find(norad);
  // A number can be in the map with an empty list, as SetMirrorsForNorad leaves it when given no
  // mirrors; that counts as having none.
  return it != mirrors.end() && !it->second.empty();
}

bool SatDatabaseAddOns::HasFreqsForNorad(int norad) const {
  auto it = freqs.find(norad);
  return it != freqs.end() && !it->second.empty();
}

bool CSatDatabase::LoadMirrors(const char* waitWords) {
  if (WaitsForRunningSearch(waitWords)) return false;
  m_addOns->LoadMirrors();
  return true;
}

const std::vector<CMirror>& CSatDatabase::GetMirrorsForNorad(int norad) const {
  // Static, so that the reference returned for an unknown number stays valid after the call. A
  // reference into the map lasts only until the mirrors are loaded again.
  static const std::vector<CMirror> kNone;
  const auto it = m_addOns->mirrors.find(norad);
  return it != m_addOns->mirrors.end() ? it->second : kNone;
}

namespace {
bool SameMirror(const CMirror& a, const CMirror& b) {
  // The angles are compared exactly, so the smallest edit counts as a change, and so does a
  // difference in status or saved alone.
  return a.angle1 == b.angle1 && a.angle2 == b.angle2 && a.maxangle == b.maxangle && a.name == b.name &&
         a.status == b.status && a.saved == b.saved;
}
}  // namespace

bool CSatDatabase::SetMirrorsForNorad(int norad, const std::vector<CMirror>& mirrors, const char* waitWords) {
  const std::vector<CMirror>& now = GetMirrorsForNorad(norad);
  // An unchanged list is accepted without waiting for a search. With both ends given, std::equal
  // also tells lists of different length apart.
  if (std::equal(now.begin(), now.end(), mirrors.begin(), mirrors.end(), SameMirror)) return true;
  if (WaitsForRunningSearch(waitWords)) return false;
  m_addOns->mirrors[norad] = mirrors;
  return true;
}

namespace {
// A table whose file was there and did not read lacks that file's records: written, it would drop them.
bool Unsaved(const wxString& readError, wxString* error) {
  if (error) *error = readError;
  return false;
}
}  // namespace

bool CSatDatabase::SaveMirrors(wxString* error) {
  if (!m_addOns->mirrorsReadError.empty()) return Unsaved(m_addOns->mirrorsReadError, error);
  return SaveMirrorFile(kMirrorPath, m_addOns->mirrors, error);
}

bool CSatDatabase::SaveFreqs(wxString* error) {
  if (!m_addOns->freqsReadError.empty()) return Unsaved(m_addOns->freqsReadError, error);
  return SaveFreqFile(kFreqPath, m_addOns->freqs, error);
}

wxArrayString CSatDatabase::GetUnreadFiles() const {
  wxArrayString unread;
  for (const wxString& e :
       {m_catalogReadError, m_addOns->iridiumReadError, m_addOns->mirrorsReadError, m_addOns->freqsReadError})
    if (!e.empty()) unread.Add(e);
  return unread;
}

void CSatDatabase::RunMirrorAnalysis(const wxString& fileName, wxArrayString& errors,
                                     MirrorAnalysisProgress* progress) {
  ClearMirrorFits();
  FlareObservationList observations;
  ReadFlareObservations("Data/" + fileName, observations, errors);
  // Works on the observations just read, as do the two steps after it, so the order of the four
  // calls matters.
  MatchElementSets(*this, observations);
  InitMirrors(observations);
  PredictMatches(*this, SatelliteSettings().ChartInvertMap() ? -1.0 : 1.0, observations, m_addOns->mirrorFits,
                 errors, progress);
  // Stands in for a null progress, so that the closing steps need no test of the pointer.
  MirrorAnalysisProgress none;
  MirrorAnalysisProgress& p = progress ? *progress : none;
  p.Begin("Finishing...", wxEmptyString, 1);
  observations.clear();
  p.Update(1, "Done");
  p.End();
}
