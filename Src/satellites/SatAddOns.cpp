// The database's flare mirrors, Iridium status list, radio frequencies and mirror analysis.
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"

namespace {
const char* const kMirrorPath = "Data/flares.dat";
const char* const kFreqPath = "Data/freqs.dat";
}  // namespace

void SatDatabaseAddOns::Load() {
  iridium.entries.clear();
  iridium.loaded = iridium.Load();
  LoadMirrors();
  freqs.clear();
  LoadFreqFile(kFreqPath, freqs);
}

void SatDatabaseAddOns::LoadMirrors() {
  mirrors.clear();
  LoadMirrorFile(kMirrorPath, mirrors);
  if (iridium.loaded) {
    const std::vector<CMirror> builtIn = BuiltInIridiumMirrors();
    for (const IridiumStatusList::Entry& e : iridium.entries) {
      std::vector<CMirror>& list = mirrors[e.norad];
      list.insert(list.end(), builtIn.begin(), builtIn.end());
    }
  }
}

bool SatDatabaseAddOns::HasMirrorsForNorad(int norad) const {
  auto it = mirrors.find(norad);
  return it != mirrors.end() && !it->second.empty();
}

bool SatDatabaseAddOns::HasFreqsForNorad(int norad) const {
  auto it = freqs.find(norad);
  return it != freqs.end() && !it->second.empty();
}

bool CSatDatabase::LoadMirrors() {
  m_addOns->LoadMirrors();
  return true;
}

bool CSatDatabase::SaveMirrors(wxString* error) { return SaveMirrorFile(kMirrorPath, m_addOns->mirrors, error); }

bool CSatDatabase::SaveFreqs(wxString* error) { return SaveFreqFile(kFreqPath, m_addOns->freqs, error); }

void CSatDatabase::RunMirrorAnalysis(const wxString& fileName, wxArrayString& errors,
                                     MirrorAnalysisProgress* progress) {
  ClearMirrorFits();
  FlareObservationList observations;
  ReadFlareObservations("Data/" + fileName, observations, errors);
  MatchElementSets(*this, observations);
  InitMirrors(observations);
  PredictMatches(*this, SatelliteSettings().ChartInvertMap() ? -1.0 : 1.0, observations, m_addOns->mirrorFits,
                 errors, progress);
  MirrorAnalysisProgress none;
  MirrorAnalysisProgress& p = progress ? *progress : none;
  p.Begin("Finishing...", wxEmptyString, 1);
  observations.clear();
  p.Update(1, "Done");
  p.End();
}
