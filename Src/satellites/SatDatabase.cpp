/*
 * Holds the loaded satellites, sorted by NORAD number, and guards them against being replaced
 * while a search uses them. A search runs between BeginSearch and EndSearch, which count it and
 * register its stop flag. A change of the element sets or of a model runs between BeginReplacing
 * and EndReplacing: it first stops the running searches and then keeps new ones out. These calls
 * share the counters and flags under m_searchMutex. ReloadElements builds the satellites from the
 * element files and the index that FindSatRange looks numbers up in.
 */
#include "satellites/SatDatabase.h"

#include <algorithm>
#include <chrono>

#include "core/BootLog.h"
#include "core/CoreSettings.h"
#include "core/FileUtils.h"
#include "core/SafeFormat.h"
#include "core/TextUtils.h"
#include "platform/base/TickCount.h"
#include "satellites/Keplerian.h"
#include "satellites/SatelliteSettings.h"
#include "satellites/TwoLineElements.h"

CSatDatabase* g_satDatabase = nullptr;

namespace {

SatDatabaseUi g_defaultUi;
SatDatabaseUi* g_ui = &g_defaultUi;

// A static inside the function is built at first use, so a factory can be set even while other
// static objects are still being constructed.
std::function<std::unique_ptr<SatDatabaseAddOns>(CSatDatabase&)>& AddOnsFactory() {
  static std::function<std::unique_ptr<SatDatabaseAddOns>(CSatDatabase&)> factory;
  return factory;
}

wxString Translate(const char* key) { return StdToWxString(CoreSettings().Translate(key)); }

// The arguments point at the list's items, which are pointers themselves, hence the double
// indirection.
int CompareNorad(const void* a, const void* b) {
  const CSGP4_SDP4* x = *static_cast<CSGP4_SDP4* const*>(a);
  const CSGP4_SDP4* y = *static_cast<CSGP4_SDP4* const*>(b);
  int nx = x->GetNoradNumber(), ny = y->GetNoradNumber();
  return nx < ny ? -1 : nx > ny ? 1 : 0;
}

}  // namespace

void SatDatabaseUi::ShowMessageBox(const wxString& text) { AppendBootLog("Error:" + text); }

SatDatabaseUi& GetSatDatabaseUi() { return *g_ui; }
// Null brings back the default, so g_ui always points at an object. The caller keeps ownership of
// ui and must keep it alive while it is set.
void SetSatDatabaseUi(SatDatabaseUi* ui) { g_ui = ui ? ui : &g_defaultUi; }

// The factory is asked only in the database's constructor, so it has to be set before a database
// is made.
void SetSatDatabaseAddOnsFactory(std::function<std::unique_ptr<SatDatabaseAddOns>(CSatDatabase&)> factory) {
  AddOnsFactory() = std::move(factory);
}

CSatDatabase::CSatDatabase() {
  m_filter.reset(new CSatelliteFilter);
  LoadNames();
  // The factory receives this database before any satellite is loaded. When there is no factory,
  // or it returns null, the plain add-ons are used.
  if (AddOnsFactory()) m_addOns = AddOnsFactory()(*this);
  if (!m_addOns) m_addOns.reset(new SatDatabaseAddOns);
  m_addOns->Load();
  // No search runs on a database under construction.
  PutEarthModel();
  if (!ReloadElements()) m_loaded = false;
  // The satellites have to be there by now: each catalogue entry is resolved to an index among
  // them.
  LoadCatalog();
  if (SatelliteSettings().UseTLENum()) UpdateCatalogToNewest();
  PutSgpModel();
}

CSatDatabase::~CSatDatabase() {
  StopSearches(m_stopTimeout);
  // Has to come before m_catalog is cleared below, or the entries would be missing from the file.
  SaveCatalog();
  DeleteSatellites();
  m_magnitudes.clear();
  m_catalog.Clear();
  m_addOns.reset();
  m_filter.reset();
  if (g_satDatabase == this) g_satDatabase = nullptr;
}

void CSatDatabase::DeleteSatellites() { m_sats.Clear(); }

// After true the caller must call EndSearch with the same stop. After false nothing was counted,
// and an EndSearch would take away another search's count.
bool CSatDatabase::BeginSearch(std::atomic<bool>* stop) {
  std::lock_guard<std::mutex> lock(m_searchMutex);
  if (m_replacing) return false;
  ++m_runningSearches;
  // A stop of every search that is still under way holds for one that begins meanwhile; nothing here
  // clears a stop already asked of this search.
  if (stop) {
    m_searchStops.push_back(stop);
    if (m_cancel.load()) stop->store(true);
  }
  return true;
}

void CSatDatabase::EndSearch(std::atomic<bool>* stop) {
  std::lock_guard<std::mutex> lock(m_searchMutex);
  if (stop) {
    auto it = std::find(m_searchStops.begin(), m_searchStops.end(), stop);
    // Once removed, the flag is no longer written to by a later stop, so its owner may destroy it
    // after this call.
    if (it != m_searchStops.end()) m_searchStops.erase(it);
  }
  if (m_runningSearches > 0) --m_runningSearches;
  // A stop asked of the searches that ran is not left behind for the next one.
  if (m_runningSearches == 0) m_cancel.store(false);
  m_searchEnded.notify_all();
}

bool CSatDatabase::IsBusy() const {
  std::lock_guard<std::mutex> lock(m_searchMutex);
  return m_runningSearches > 0;
}

void CSatDatabase::RequestCancel() {
  std::lock_guard<std::mutex> lock(m_searchMutex);
  StopRunningSearches();
}

// The caller must hold m_searchMutex, which guards the count and the list of stop flags.
void CSatDatabase::StopRunningSearches() {
  // With no search running, no EndSearch would follow to clear m_cancel, and the next search would
  // begin already stopped.
  if (m_runningSearches == 0) return;
  m_cancel.store(true);
  for (std::atomic<bool>* stop : m_searchStops) stop->store(true);
}

bool CSatDatabase::StopSearches(double timeoutSeconds) {
  std::unique_lock<std::mutex> lock(m_searchMutex);
  if (m_runningSearches == 0) return true;
  StopRunningSearches();
  // The wait releases the mutex, which EndSearch needs to lower the count. The result is false
  // when searches still run after timeoutSeconds.
  return m_searchEnded.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                [this] { return m_runningSearches == 0; });
}

bool CSatDatabase::BeginReplacing() {
  std::unique_lock<std::mutex> lock(m_searchMutex);
  if (m_runningSearches > 0) {
    StopRunningSearches();
    if (!m_searchEnded.wait_for(lock, std::chrono::duration<double>(m_stopTimeout),
                                [this] { return m_runningSearches == 0; })) {
      AppendBootLog("Error:The satellites were not replaced: a search did not stop.");
      return false;
    }
  }
  // The mutex has been held since the count was last seen at 0, so no search can slip in before
  // the flag is set. After true, each way out of the caller must reach EndReplacing, or
  // BeginSearch goes on refusing.
  m_replacing = true;
  return true;
}

void CSatDatabase::EndReplacing() {
  std::lock_guard<std::mutex> lock(m_searchMutex);
  m_replacing = false;
}

bool CSatDatabase::SetEarthModel() {
  if (!BeginReplacing()) return false;
  PutEarthModel();
  EndReplacing();
  return true;
}

void CSatDatabase::PutEarthModel() { ::ApplyEarthModel(SatelliteSettings().EarthModel(), &m_earthConstants); }

bool CSatDatabase::SetSgpModel() {
  if (!BeginReplacing()) return false;
  PutSgpModel();
  EndReplacing();
  return true;
}

// Takes no guard of its own: SetSgpModel holds the replacement around it, and the constructor
// calls it before any search can run.
void CSatDatabase::PutSgpModel() {
  int model = SatelliteSettings().SgpModel();
  for (int i = 0; i < m_sats.Count(); ++i) m_sats.Item(i)->Init(model);
  // The filter's verdicts follow the new model at once.
  PutFilterFlags();
}

void CSatDatabase::PutFilterFlags() {
  m_filter->SetConditions(SatelliteSettings().FilterConditions());
  for (int i = 0; i < m_sats.Count(); ++i) m_sats.Item(i)->SetEnabled(m_filter->Accept(*m_sats.Item(i)));
}

// Looks for the first satellite whose flag would change, and only then deals with a running
// search; one such check is enough for them all. When no flag differs, PutFilterFlags still runs,
// to give m_filter the conditions in force.
bool CSatDatabase::SetFilterFlags(const char* waitWords) {
  const CSatelliteFilter filter;  // the conditions in force
  for (int i = 0; i < m_sats.Count(); ++i) {
    if (filter.Accept(*m_sats.Item(i)) == m_sats.Item(i)->IsEnabled()) continue;
    if (WaitsForRunningSearch(waitWords)) return false;
    break;
  }
  PutFilterFlags();
  return true;
}

std::unique_ptr<CSGP4_SDP4> CSatDatabase::CreateFromTle(const SatFileEntryTLE& entry) const {
  std::unique_ptr<CSGP4_SDP4> sat;
  if (IsDeepSpaceTle(entry.GetLine2Bytes().c_str()))
    sat.reset(new CSDP4(entry.GetName(), entry.GetLine1Bytes(), entry.GetLine2Bytes(), CSGP4_SDP4::kFromBytes));
  else
    sat.reset(new CSGP4(entry.GetName(), entry.GetLine1Bytes(), entry.GetLine2Bytes(), CSGP4_SDP4::kFromBytes));
  sat->SetEarthConstants(&m_earthConstants);
  sat->SetFileName(entry.GetFileName());
  return sat;
}

std::unique_ptr<CSGP4_SDP4> CSatDatabase::CreateFromKep(const SatFileEntryKep& entry) {
  KepElements rec;
  // The null for an entry that does not parse is skipped by AddSatellite.
  if (!entry.Parse(rec)) return nullptr;
  std::unique_ptr<CSGP4_SDP4> sat(new CKEP(rec));
  sat->SetFileName(entry.GetFileName());
  return sat;
}

std::unique_ptr<CSGP4_SDP4> CreateSatelliteObject(const SatFileEntry& entry) {
  switch (entry.GetType()) {
    case kEntryTle:
      // A two-line set needs a database because CreateFromTle hands over that database's Earth
      // constants; CreateFromKep is static and needs none.
      if (!g_satDatabase) return nullptr;
      return g_satDatabase->CreateFromTle(static_cast<const SatFileEntryTLE&>(entry));
    case kEntryKep: return CSatDatabase::CreateFromKep(static_cast<const SatFileEntryKep&>(entry));
    default: return nullptr;
  }
}

void CSatDatabase::AddSatellite(std::unique_ptr<CSGP4_SDP4> sat) {
  if (!sat) return;
  // Stays at 999 when the satellite does not use the table or the table lacks its number.
  double mag = 999.0;
  if (sat->UsesMagnitudeTable()) {
    auto it = m_magnitudes.find(sat->GetNoradNumber());
    if (it != m_magnitudes.end()) mag = it->second.stdMagnitude;
  }
  sat->SetStdMagnitude(mag);
  m_sats.Add(sat.release());
}

bool CSatDatabase::ReloadElements() {
  if (!BeginReplacing()) return false;
  // The old satellites go before the folder is checked, so a refused folder leaves the database
  // empty.
  DeleteSatellites();
  m_problems.clear();
  wxString dir = SatelliteSettings().ElsetDirPath();
  const std::string refusal = FolderRefusal(dir);
  if (!refusal.empty()) {
    // The index would otherwise still name positions of deleted satellites.
    m_noradIndex.clear();
    // Comes before the message, so that searches are not refused for as long as a message box
    // stays open.
    EndReplacing();
    GetSatDatabaseUi().ShowMessageBox("Can't find TLE directory " + dir + ": " + wxString::FromUTF8(refusal));
    return false;
  }
  std::vector<SatFileEntryTLE> tles;
  std::vector<SatFileEntryKep> keps;
  // Each file is read as the download check reads a received one: what one keeps, the other saves.
  // A set that cannot make a satellite is reported where it stands, even when another file holds
  // the same lines.
  LoadElementFiles(dir, SatelliteSettings().LoadTles(), tles, keps, m_problems);
  for (const SatFileEntryTLE& e : tles) AddSatellite(CreateFromTle(e));
  for (const SatFileEntryKep& e : keps) AddSatellite(CreateFromKep(e));
  // Brings the sets of one NORAD number side by side, which FindSatRange relies on.
  m_sats.Sort(CompareNorad);
  m_noradIndex.clear();
  m_noradIndex.reserve(m_sats.Count());
  // Later sets overwrite earlier ones, so the value ends as one past the number's last position:
  // sets at 4, 5 and 6 leave 7.
  for (int i = 0; i < m_sats.Count(); ++i) m_noradIndex[m_sats.Item(i)->GetNoradNumber()] = i + 1;
  m_problems.AppendToBootLog();
  EndReplacing();
  return true;
}

bool CSatDatabase::CalcSat(int i, double jd, int selector, const ObserverState* observer, SatCalcResult* result) {
  return GetSat(i)->Calc(jd, selector, observer, result);
}

// Builds the observer's state for jd on each call; for many satellites at one instant, CalcSat can
// share a single one.
bool CSatDatabase::CalcSatAt(int i, double jd, int selector, SatCalcResult* result) {
  ObserverState observer(jd);
  return GetSat(i)->Calc(jd, selector, &observer, result);
}

bool CSatDatabase::FindSatRange(int norad, int& first, int& last) const {
  auto it = m_noradIndex.find(norad);
  if (it == m_noradIndex.end()) return false;
  // From a stored 7 the last position is 6, and the loop steps back while the number stays the
  // same, to 4 in the case of sets at 4, 5 and 6.
  last = it->second - 1;
  first = last;
  while (first > 0 && GetSat(first - 1)->GetNoradNumber() == norad) --first;
  return true;
}

bool CSatDatabase::HasMirrorsForNorad(int norad) const { return m_addOns->HasMirrorsForNorad(norad); }
bool CSatDatabase::HasFreqsForNorad(int norad) const { return m_addOns->HasFreqsForNorad(norad); }

void CSatDatabase::ShowSatCountStatus() {
  GetSatDatabaseUi().AddCalculationText(
      FormatChecked(Translate("list_sats_info_string"), "Satellites loaded: %d", GetSatCount()));
}

void CSatDatabase::ShowObserverStatus() {
  wxString lat, lon;
  SatelliteSettings().FormatObserverLatLon(lat, lon);
  GetSatDatabaseUi().AddCalculationText(FormatChecked(Translate("list_obs_info_string"), "Observer: %s %s",
                                                      lat.wc_str(), lon.wc_str()));
}

void CSatDatabase::ShowTimeZoneStatus() {
  GetSatDatabaseUi().AddCalculationText(
      FormatChecked(Translate("list_obs_tz_info_string"), "Time zone: %g h", CoreSettings().TimezoneHours()));
}

void CSatDatabase::UpdateStatusTexts() {
  ShowSatCountStatus();
  ShowObserverStatus();
  ShowTimeZoneStatus();
}

void CSatDatabase::ShowStatusText(const wxString& text) { GetSatDatabaseUi().SetStatusText(text); }

void CSatDatabase::ShowPassProgress(int current, bool done) {
  if (!m_progressFormatLoaded) {
    m_progressFormat = Translate("list_panel_calcpasses_string");
    m_progressFormatLoaded = true;
  }
  const std::uint32_t now = GetTickCount();
  // Updates within 200 ms of the last one shown are dropped, except the first and the final one.
  if (!done && m_progressShown && TickDiff(now, m_lastProgressTick) <= 200) return;
  int count = GetSatCount();
  // Satellite 50 of 200 gives 25%; without satellites the result is 0 rather than a division by
  // zero.
  double percent = done ? 100.0 : count > 0 ? static_cast<double>(current) / count * 100.0 : 0.0;
  ShowStatusText(FormatChecked(m_progressFormat, "Calculating passes: %.0f%%", percent));
  m_lastProgressTick = now;
  m_progressShown = true;
}

wxString CSatDatabase::FormatSatDebug(int i) const {
  if (i < 0 || i >= GetSatCount()) return "NULL";
  const CSGP4_SDP4* sat = GetSat(i);
  XYZ p, v;
  double jd = 0;
  // Reads the state that is already there instead of calculating, so it can describe a satellite
  // whose calculation has just failed.
  sat->GetLastState(p, v, jd);
  return wxString::Format("%s #%d JD:%f file:%s TLE:%d", sat->GetName(), sat->GetNoradNumber(), jd,
                          sat->GetFileName(), sat->GetElementSetNumber());
}

// An index out of range does no harm here: FormatSatDebug answers "NULL" for it.
void CSatDatabase::ReportSatFailure(int i, const wxString& place) {
  GetSatDatabaseUi().AddCalculationText(wxString::Format("DEBUG: Failed %s in %s", FormatSatDebug(i), place));
}
