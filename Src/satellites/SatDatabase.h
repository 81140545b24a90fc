#pragma once
// The satellite database: every loaded element set as a satellite object, sorted by NORAD number and
// named everywhere else by its index; the user's catalogue; standard magnitudes; the satellite filter;
// the choice of satellites near a view.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/PtrArray.h"
#include "core/SearchWait.h"
#include "satellites/ElementFiles.h"
#include "satellites/FlareMirrors.h"
#include "satellites/MagnitudeFile.h"
#include "satellites/MirrorAnalysis.h"
#include "satellites/RadioFreqs.h"
#include "satellites/EarthModel.h"
#include "satellites/ObserverState.h"
#include "satellites/Satellite.h"
#include "satellites/SatFilter.h"

class CSatDatabase;
class RiseSetList;
struct PassDetails;

// One entry of the user's catalogue: the key of an element set and the index of the loaded satellite
// that carries it (-1 when none does).
class UserSat {
 public:
  explicit UserSat(const SatEntryInfo& key, int index = -1) : index(index), key(key) {}
  UserSat(const UserSat&) = default;
  virtual ~UserSat() = default;
  // A new key; the index stays.
  UserSat& operator=(const SatEntryInfo& newKey) {
    key = newKey;
    return *this;
  }
  // "<norad> | <file> | <element set> | <epoch text>".
  wxString FormatLine() const;

  int index;
  SatEntryInfo key;
};

class UserSatList : public TypedPtrList<UserSat> {};

// A line of the satellite list file; false unless it holds exactly four "|"-separated items with
// whole numbers first and third.
bool ParseUserSatLine(const wxString& line, SatEntryInfo& key);

// One satellite of a view. The candidate scan (FindSatellitesInView) zero-fills the records and writes
// the index of each candidate; the view keeps what it computes in the rest. Plain data: the records
// are zero-filled and copied as bytes, so the name text is a pointer the view owns and frees.
struct SatViewRecord {
  int satIndex = 0;
  int state = 0;                // -1 once the candidate scan chose the record
  double riseTime = 0.0;        // pass rise and set of the view's track (JD); 0 when none was found
  double setTime = 0.0;
  wxString* name = nullptr;     // the satellite's name while names are drawn; owned by the view
  double shadow = 0.0;          // -1 not computed; 0 sunlit; non-zero in shadow
  float magnitude = 0.0f;       // -666 not computed; above 500 unknown
  double altitude = 0.0;        // degrees
  double azimuth = 0.0;         // degrees
  double height = 0.0;          // km
  double range = 0.0;           // km
  double calcTime = 0.0;        // JD of the last computation; 0 never
  double angularSpeed = 0.0;    // degrees per second as the observer sees it
  unsigned char colour[3] = {0, 0, 0};
  unsigned char colourValid = 0;
  unsigned char visible = 0;    // above the horizon and inside the view
};

// Coefficients of the test whether an orbit can reach above an observer's horizon.
struct OrbitReachCoeffs {
  double f[7];
};
OrbitReachCoeffs MakeOrbitReachCoeffs(double semiLatusRectum, double eccentricity, const CSGP4_SDP4::Orbit& orbit,
                                      double sinLat, double cosLat, double earthRadiusAtObserver);
// Negative: the satellite cannot be above the horizon at that local sidereal angle (c, s its cosine
// and sine).
double EvalOrbitReach(const OrbitReachCoeffs& k, double c, double s);
double EvalOrbitReachAtAngle(const OrbitReachCoeffs& k, double theta);
// The observer's distance from the Earth's centre for the reach test (km): its horizon plane put a
// margin below the ellipsoid, so that what the test leaves out (geodetic against geocentric vertical,
// the observer's height, the motion of the orbit within a span) can only keep a satellite, never drop
// one.
double OrbitReachRadius(double latitude, double longitude);
// A span of local sidereal angles (radians, the shorter way from theta1 to theta2) for the reach test.
struct OrbitReachSpan {
  double c1, s1, c2, s2, cm, sm;  // cosines and sines of the ends and the middle
  double quarterTurn;
};
OrbitReachSpan MakeOrbitReachSpan(double theta1, double theta2);
// True when the orbit cannot come above the horizon anywhere in the span: the reach function is
// negative at both ends and in the middle by more than it can change over a quarter of the span.
bool OrbitOutOfReach(const OrbitReachCoeffs& k, const OrbitReachSpan& span);

// Visual magnitude at range (km) with illumination angle phi (radians; pi when the observer sees the
// fully lit side).
double CalcSatMagnitude(const CSGP4_SDP4& sat, double range, double phi);
double CalcSatMagnitudeFromStd(double stdMagnitude, double range, double phi);
// Its time derivative, in magnitudes per the time unit of the two rates.
double CalcSatMagnitudeRate(double range, double rangeRate, double phi, double phiRate);
// |v| below 1e-15 becomes 1e-15 with v's sign (0 becomes +1e-15).
double ClampTiny(double v);

// What the database tells the user: message boxes, lines of the calculations list, the status bar.
// The application installs one that reaches its windows; the default writes message boxes to the
// boot log and drops the rest.
class SatDatabaseUi {
 public:
  virtual ~SatDatabaseUi() = default;
  virtual void ShowMessageBox(const wxString& text);
  virtual void AddCalculationText(const wxString& text) {}
  virtual void SetStatusText(const wxString& text) {}
};
SatDatabaseUi& GetSatDatabaseUi();
// Not owned; null restores the default.
void SetSatDatabaseUi(SatDatabaseUi* ui);

// Flare mirrors, the Iridium status list, radio frequencies and the results of the mirror analysis,
// which the database owns through this object. It is made at construction by the factory when one is
// installed (a subclass may answer differently), else as it stands; the standard one loads
// Data/iridium_status.dat, Data/flares.dat and Data/freqs.dat.
class SatDatabaseAddOns {
 public:
  SatDatabaseAddOns() = default;
  virtual ~SatDatabaseAddOns() = default;
  SatDatabaseAddOns(const SatDatabaseAddOns&) = delete;
  SatDatabaseAddOns& operator=(const SatDatabaseAddOns&) = delete;
  // Reads the three files.
  virtual void Load();
  // Data/flares.dat, then the built-in mirrors of every entry of the Iridium status list.
  void LoadMirrors();
  virtual bool HasMirrorsForNorad(int norad) const;
  virtual bool HasFreqsForNorad(int norad) const;

  MirrorTable mirrors;
  IridiumStatusList iridium{wxString()};  // empty until Load
  FreqTable freqs;
  MirrorFitList mirrorFits;
  // Why the Iridium status list, the mirror and the frequency files, there at the last load, could not
  // be read; empty when they read or were missing.
  wxString iridiumReadError, mirrorsReadError, freqsReadError;
};
void SetSatDatabaseAddOnsFactory(std::function<std::unique_ptr<SatDatabaseAddOns>(CSatDatabase&)> factory);

class CSatDatabase {
 public:
  // Loads the magnitudes, applies the Earth model, reads the element files of the settings and the
  // user's catalogue, and prepares every satellite. See IsLoaded.
  CSatDatabase();
  // Writes the user's catalogue.
  ~CSatDatabase();
  CSatDatabase(const CSatDatabase&) = delete;
  CSatDatabase& operator=(const CSatDatabase&) = delete;

  // False when the element directory could not be opened at construction.
  bool IsLoaded() const { return m_loaded; }
  // Replaces every satellite by the sets of the element files listed in the settings. Running
  // searches are stopped and waited for first; false when they do not stop, or (after a message box)
  // when the element directory cannot be opened. Every index held elsewhere is stale afterwards.
  bool ReloadElements();
  // Problems found by the last reload: files that could not be read, lines that are no element set.
  const ElementFileProblems& GetLoadProblems() const { return m_problems; }
  // A search's inputs change through Set… (and the catalogue's verbs below), which change them only
  // when they may: they wait for a running search, or stop it, and answer whether they did. Put… is
  // the change itself, for a caller that asked before it stored anything (a dialog that edits the
  // input) or that runs where no search can (the construction).
  //
  // The settings' models. Both rewrite state that searches compute with: they stop running searches
  // first and return false (changing nothing) when the searches do not stop.
  bool SetEarthModel();
  bool SetSgpModel();
  void PutEarthModel();
  // The filter's verdicts follow the new model.
  void PutSgpModel();
  // Every satellite's enabled flag <- the filter's verdict under the settings' current conditions.
  // The flags are a search's input (core/SearchWait.h): when one would change while a search runs,
  // none does, the user is told with the words of `waitWords`, and the answer is false.
  bool SetFilterFlags(const char* waitWords = searchwait::kFilter);
  void PutFilterFlags();
  void CatalogChanged() {}

  // Magnitudes and sizes from the magnitude and name file; false (table unchanged) when the file
  // cannot be opened.
  bool LoadNames(const wxString& path = "Data/tolvanenames");
  double GetStdMagnitude(int norad) const;
  bool GetPhysicalData(int norad, float& size1, float& size2, float& size3, int& shape) const;
  double GetSatMagnitude(int index, double range, double phi) const;

  // New satellite objects; the caller owns them. Null for an unusable entry.
  std::unique_ptr<CSGP4_SDP4> CreateFromTle(const SatFileEntryTLE& entry) const;
  static std::unique_ptr<CSGP4_SDP4> CreateFromKep(const SatFileEntryKep& entry);

  int GetSatCount() const { return m_sats.Count(); }
  CSGP4_SDP4* GetSat(int i) const { return m_sats.Item(i); }
  wxString GetSatName(int i) const { return GetSat(i)->GetName(); }
  wxString GetSatIntDes(int i) const { return GetSat(i)->GetDesignator(); }
  int GetSatNorad(int i) const { return GetSat(i)->GetNoradNumber(); }
  double GetSatEpoch(int i) const { return GetSat(i)->GetEpoch(); }
  int GetSatElementType(int i) const { return GetSat(i)->GetElementType(); }
  bool CalcSat(int i, double jd, int selector, const ObserverState* observer, SatCalcResult* result);
  // With the observer of the settings at jd.
  bool CalcSatAt(int i, double jd, int selector, SatCalcResult* result);
  // The run of indices holding that NORAD number; false when none does.
  bool FindSatRange(int norad, int& first, int& last) const;
  bool HasMirrors(int i) const { return HasMirrorsForNorad(GetSatNorad(i)); }
  bool HasMirrorsForNorad(int norad) const;
  bool HasFreqs(int i) const { return HasFreqsForNorad(GetSatNorad(i)); }
  bool HasFreqsForNorad(int norad) const;

  // Flare mirrors by NORAD number (none: an empty list). Reading them changes nothing, so a view may
  // read them while a flare search does.
  const std::vector<CMirror>& GetSatMirrors(int i) const { return GetMirrorsForNorad(GetSatNorad(i)); }
  const std::vector<CMirror>& GetMirrorsForNorad(int norad) const;
  const MirrorTable& GetMirrorTable() const { return m_addOns->mirrors; }
  // The mirrors are a search's input (core/SearchWait.h): a change while a search runs waits for it,
  // tells the user with the words of `waitWords` and changes nothing (false). The same mirrors again
  // change nothing and never wait.
  bool SetSatMirrors(int i, const std::vector<CMirror>& mirrors, const char* waitWords = searchwait::kMirrors) {
    return SetMirrorsForNorad(GetSatNorad(i), mirrors, waitWords);
  }
  bool SetMirrorsForNorad(int norad, const std::vector<CMirror>& mirrors, const char* waitWords = searchwait::kMirrors);
  const IridiumStatusList& GetIridiumStatus() const { return m_addOns->iridium; }
  // Data/flares.dat, then the built-in mirrors of each satellite of the Iridium status list; false
  // when it waits for a running search, as above.
  bool LoadMirrors(const char* waitWords = searchwait::kMirrors);
  // The saved mirrors to Data/flares.dat; false (old file kept, the file and the reason in `error`)
  // when it cannot be written, or when it was there and could not be read at the last load.
  bool SaveMirrors(wxString* error = nullptr);
  // Radio frequencies by NORAD number, as the mirrors.
  std::vector<CFreq>& GetSatFreqs(int i) { return GetFreqsForNorad(GetSatNorad(i)); }
  std::vector<CFreq>& GetFreqsForNorad(int norad) { return m_addOns->freqs[norad]; }
  bool SaveFreqs(wxString* error = nullptr);

  // The orientations of a flare mirror that explain the observed flares of Data/<fileName>, kept in
  // the mirror-fit list until the next analysis or ClearMirrorFits; messages go to errors.
  void RunMirrorAnalysis(const wxString& fileName, wxArrayString& errors, MirrorAnalysisProgress* progress = nullptr);
  const MirrorFitList& GetMirrorFits() const { return m_addOns->mirrorFits; }
  void ClearMirrorFits() { m_addOns->mirrorFits.clear(); }

  // The satellites that can be above the horizon between jd1 and jd2, into records (room for
  // GetSatCount); source 2 takes only the user's catalogue. Returns how many were chosen.
  int FindSatellitesInView(double jd1, double jd2, SatViewRecord* records, int source);

  // The user's catalogue. An entry keeps the key it was made with. It uses the satellite of that key
  // or, when the key's file is loaded and the load kept the key's set from another file holding the
  // same lines, that copy. A satellite an entry uses passes the filter.
  //
  // The catalogue is a search's input (core/SearchWait.h): a change while a search runs waits for it,
  // tells the user with the words of `waitWords` and changes nothing; the answer is then false. What
  // leaves the catalogue as it is never waits.
  bool IsInCatalog(int i) const;
  bool AddToCatalog(int i, const char* waitWords = searchwait::kActiveList);
  // False also when no entry uses the satellite.
  bool RemoveFromCatalog(int i, const char* waitWords = searchwait::kActiveList);
  bool AddCatalogEntry(const SatEntryInfo& key, const char* waitWords = searchwait::kActiveList);
  // The whole catalogue at once, in order: an entry with a satellite index uses that satellite, one
  // without (-1) the satellite its key finds.
  bool ReplaceCatalog(const std::vector<UserSat>& entries, const char* waitWords = searchwait::kActiveList);
  // The same without asking.
  void PutCatalog(const std::vector<UserSat>& entries);
  // The satellite an entry of the key uses; -1 when none is loaded.
  int FindSatOfKey(const SatEntryInfo& key) const;
  // Whether satellite i is the one the entry uses.
  bool IsSatOfEntry(const UserSat& entry, int i) const;
  bool ClearCatalog(const char* waitWords = searchwait::kActiveList);
  int GetCatalogCount() const { return m_catalog.Count(); }
  const UserSat* GetCatalogItem(int n) const { return m_catalog.Item(n); }
  // Adds the entries of the file; false when they wait for a running search.
  bool LoadCatalog(const wxString& path = kCatalogPath);
  // Written to a temporary file and renamed over the old one; false (old file kept, boot-log line,
  // the file and the reason appended to `error` as a line) when that fails, and while the file was
  // there and could not be read by LoadCatalog.
  bool SaveCatalog(const wxString& path = kCatalogPath, wxString* error = nullptr);
  // The files this database reads (the catalogue, the Iridium status list, the mirrors, the
  // frequencies) that were there and could not be read, one "Error while opening file ...: reason"
  // each. They are kept as they are.
  wxArrayString GetUnreadFiles() const;
  bool UpdateCatalogToNewest(const char* waitWords = searchwait::kActiveList);
  static const char* const kCatalogPath;

  // Lines for the user.
  void ShowSatCountStatus();
  void ShowObserverStatus();
  void ShowTimeZoneStatus();
  void UpdateStatusTexts();
  void ShowStatusText(const wxString& text);
  void ShowPassProgress(int current, bool done);
  wxString FormatSatDebug(int i) const;
  void ReportSatFailure(int i, const wxString& place);

  // Searches over the satellites. BeginSearch before the first satellite (false while the satellites
  // are being replaced), EndSearch after the last, with the search's own stop flag (or none): the
  // flag is set when every search is asked to stop (RequestCancel, StopSearches, a reload) and is
  // never cleared here, so a stop asked of a search before it begins is not lost.
  bool BeginSearch(std::atomic<bool>* stop = nullptr);
  void EndSearch(std::atomic<bool>* stop = nullptr);
  bool IsBusy() const;
  // Whether every running search was asked to stop (cleared once none runs).
  bool IsCancelled() const { return m_cancel.load(); }
  // Asks every running search to stop; nothing when none runs.
  void RequestCancel();
  // Asks every running search to stop and waits until they have ended; false after the timeout.
  bool StopSearches(double timeoutSeconds);
  // How long a reload or a model change waits for searches to stop (30 s unless set).
  void SetSearchStopTimeout(double seconds) { m_stopTimeout = seconds; }

  // The pass engine (PassEngine.cpp). Every call computes on its own copy of the satellite, so the
  // views may compute the same satellite meanwhile. FindAllPasses: source 1 the active list, 2 the
  // user's catalogue; holds a search scope (busy) with the given stop flag; the satellites are shared
  // out among a team of threads (ParallelWork.h), and the list holds their passes in the order of
  // the source, each satellite's in time order, as one thread would find them. A span of no length
  // has no passes.
  void FindAllPasses(double jdStart, double jdEnd, RiseSetList& list, bool useFilter, int source, bool mirrorsOnly,
                     std::atomic<bool>* stop = nullptr);
  bool FindPasses(int sat, double jdStart, double jdEnd, RiseSetList& list, bool cancellable, bool stepBack);
  bool CalcPassDetails(int sat, double from, double to, PassDetails& details);
  bool FindHorizonCrossing(int sat, double a, double b, double& jd);
  bool FindMaxElevation(int sat, double a, double b, double& jd, double& elevation);
  bool ScanMaxElevation(int sat, double a, double b, double& jd, double& elevation);
  bool FindMinMagnitude(int sat, double a, double b, double& jd, double& magnitude, bool& sunlit);
  bool FindShadowEdge(int sat, const SatCalcResult& atA, double a, double b, double& jd, SatCalcResult* atEdge);
  bool FindMinRange(int sat, double a, double b, double& jd, double& range);
  bool FindRiseSetAround(int sat, double jd, double& rise, double& set);

  ObserverState* GetWorkObserver() { return &m_workObserver; }
  const EarthConstants* GetEarthConstants() const { return &m_earthConstants; }
  CSatelliteFilter& GetFilter() { return *m_filter; }

 private:
  void AddSatellite(std::unique_ptr<CSGP4_SDP4> sat);
  void DeleteSatellites();
  // Stops searches and keeps new ones out until EndReplacing; false when they do not stop.
  bool BeginReplacing();
  void EndReplacing();
  // Sets the stop-all flag and every running search's own flag; m_searchMutex held.
  void StopRunningSearches();
  // The change itself, once it may be made.
  void PutCatalogEntry(const SatEntryInfo& key, int index);

  std::unordered_map<int, int> m_noradIndex;  // NORAD number -> last index + 1
  SatMagnitudeTable m_magnitudes;
  std::atomic<bool> m_cancel{false};
  bool m_loaded = true;
  TypedPtrList<CSGP4_SDP4> m_sats;
  ObserverState m_workObserver;
  UserSatList m_catalog;
  wxString m_catalogReadError;
  EarthConstants m_earthConstants{};
  std::unique_ptr<CSatelliteFilter> m_filter;
  std::unique_ptr<SatDatabaseAddOns> m_addOns;
  ElementFileProblems m_problems;

  mutable std::mutex m_searchMutex;
  std::condition_variable m_searchEnded;
  int m_runningSearches = 0;
  std::vector<std::atomic<bool>*> m_searchStops;  // of the running searches that gave one
  bool m_replacing = false;
  double m_stopTimeout = 30.0;

  wxString m_progressFormat;
  bool m_progressFormatLoaded = false;
  std::uint32_t m_lastProgressTick = 0;
  bool m_progressShown = false;
};

extern CSatDatabase* g_satDatabase;

// A satellite object for an entry of either kind (through the global database for two-line sets);
// null for an unusable entry or an unknown kind.
std::unique_ptr<CSGP4_SDP4> CreateSatelliteObject(const SatFileEntry& entry);

// A search holds this while it computes: a reload waits for it to end, and a stop of every search
// sets the search's own flag (its own one when none is given).
class SatSearchScope {
 public:
  explicit SatSearchScope(CSatDatabase& db, std::atomic<bool>* stop = nullptr)
      : m_db(db), m_stop(stop ? stop : &m_ownStop), m_started(db.BeginSearch(m_stop)) {}
  ~SatSearchScope() {
    if (m_started) m_db.EndSearch(m_stop);
  }
  SatSearchScope(const SatSearchScope&) = delete;
  SatSearchScope& operator=(const SatSearchScope&) = delete;
  bool Started() const { return m_started; }
  // The flag the search polls.
  std::atomic<bool>& Stop() const { return *m_stop; }

 private:
  CSatDatabase& m_db;
  std::atomic<bool> m_ownStop{false};
  std::atomic<bool>* m_stop;
  bool m_started;
};
