#pragma once
// The options object: every registered setting variable, the open ini files, the translation
// table and the observer's cached terms. One exists for the life of the program (g_options);
// every part of the program reads settings through its members, named after the settings' keys.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "core/PtrArray.h"
#include "core/SearchWait.h"

class CVar;
class CIniFile;
class CLangTable;
class CBoolVar;
class CChoiceVar;
class CColorVar;
class CCustom1Var;
class CCustom2Var;
class CCustom3Var;
class CCustom4Var;
class CCustom5Var;
class CCustomSVar;
class CDateVar;
class CDoubleFilterVar;
class CDoubleVar;
class CFilterVar;
class CFontVar;
class CIntVar;
class CLangVar;
class CLatLonVar;
class CRadioButVar;
class CRadioVar;
class CSpinVar;
class CStringVar;
class CTimeFilterVar;
class CTimeTickVar;
class CVisMagVar;
class CoreSettingsProvider;
class CObserverList;
class FovPresetList;

using VarList = TypedPtrList<CVar>;

class COptions {
 public:
  // Registers every setting, loads each from its ini file, loads the translations and derives the
  // observer terms. Problems that must stop the program are in GetMessages afterwards.
  COptions();
  // Writes every open ini file.
  ~COptions();
  COptions(const COptions&) = delete;
  COptions& operator=(const COptions&) = delete;

  int GetVarCount() const { return m_vars.Count(); }
  CVar* GetVar(int index) const { return m_vars.Item(index); }
  // Takes ownership.
  void AddVar(CVar* var) { m_vars.Add(var); }
  // The variable of a key (without regard to case); null when none is registered.
  CVar* FindVar(const wxString& name) const;

  // Adds the text unless an equal one is already there.
  void AddMessage(const wxString& text);
  void AddMessages(const wxArrayString& texts);
  wxArrayString GetMessages() const;

  // Caption of a translation key; "" (and one "Can't find translation value: " message per key)
  // when the table has no text for it.
  wxString Translate(const wxString& key);
  CLangTable* GetLangTable() const { return m_langTable.get(); }

  // The buffer of "Ini/<section lower-cased>.ini", opened (and created empty) on first use; null,
  // with "Error while opening file <name>: <reason>" in the messages, when it cannot be. The boot log
  // gets that line too, once for each new reason.
  CIniFile* GetIniFile(const wxString& section);
  // Writes every open buffer to its file (a window's OK uses SaveChanged, which tells of its own files
  // alone). A buffer that holds what its file holds is not written. A write that fails (a changed
  // buffer whose file or folder the user may not write among them) leaves the file as it was; its
  // error is added to the messages and the boot log (and to `error`, one line a file), and the result
  // is false. A buffer whose file is there and did not read is never written; it too makes the result
  // false and is named in `error`. The destructor writes the same way, but passes over protected
  // files in silence.
  bool FlushIniFiles(wxString* error = nullptr);
  // The same for the buffer of one section; false too when that buffer could not be opened.
  bool FlushIniFile(const wxString& section, wxString* error = nullptr);
  // The save of a window's settings that the user asked for (an OK or an Apply): each variable whose
  // value changed goes into its section's buffer and is marked saved, and then the files of those
  // sections are written. False, with one line a file in `error` ("Error while ... file <name>:
  // <reason>"), when a changed section's file could not be written or never read: that change is not
  // on disk, and its buffer gets back the lines it held before, so that no later write takes it
  // there. It stays due (IsUnsaved), and the next save of the same variables tries it again, even
  // when their values no longer count as changed, until the window that made it gives it up
  // (ForgetUnsaved, at its Cancel: CSettingsEdit). Other files are not told of, so that a settings
  // file that cannot be read holds up no other window; the other buffers that hold changes are
  // written as the destructor writes them.
  bool SaveChanged(const std::vector<CVar*>& vars, wxString* error = nullptr);
  // Whether a change of the variable that SaveChanged was asked to store is not on disk.
  bool IsUnsaved(const CVar* var) const;
  // The user gave that change up: it is no longer tried again.
  void ForgetUnsaved(const CVar* var);

  // The observer's site and the time zone are what a search computes for (core/SearchWait.h): each of
  // these changes waits for a running search, says so with the words of `waitWords` and changes
  // nothing (false). Asked for what is in force, they change nothing and never wait.
  bool SetLatitude(double degrees, const char* waitWords = searchwait::kSite);
  bool SetLongitude(double degrees, const char* waitWords = searchwait::kSite);
  bool SetHeight(double metres, const char* waitWords = searchwait::kSite);
  // The site's parts put in force with what follows them, without asking: for a caller that has asked
  // before it stored the value (the options dialog), or where no search can run yet.
  void PutLatitude(double degrees);
  void PutLongitude(double degrees);
  void PutHeight(double metres);
  // The observer moved by a command of the user's (a found event, a measurement's station, a place on
  // the map): besides the three settings, the texts the options dialog shows follow, and the settings
  // go into their ini buffers, so that the dialog, the program and the next start all have one site.
  // Latitude and longitude are put on the site step first (CLatLonVar::RoundToSiteStep); the site in
  // force, asked for with or without the step, stays as it is.
  bool MoveObserver(double latitude, double longitude, double metres, const char* waitWords = searchwait::kSite);
  bool SetObserverName(const wxString& name, const char* waitWords = searchwait::kSite);
  wxString GetObserverName() const { return m_observerName; }
  // Hours east of UT; whether the zone follows the computer's is no search's concern, and the caller's.
  bool SetTimezone(double hours, const char* waitWords = searchwait::kSite);
  // Absolute directory of the element files.
  wxString GetElsetDirPath() const;
  void FormatLatLon(double latitude, double longitude, const wxString& format, wxString& latText, wxString& lonText,
                    bool dms);
  void FormatLatitude(double latitude, const wxString& format, wxString& text, bool dms);
  void FormatLongitude(double longitude, const wxString& format, wxString& text, bool dms);

  // The named observer sites, read from Data/observer.dat before the settings.
  CObserverList* GetObserverList() const { return m_observers.get(); }
  // Field-of-view presets of the views (Data/fovpresets.dat).
  FovPresetList* GetFovPresets() const { return m_fovPresets.get(); }
  // Rereads the presets; 1 when the file opened and held a line, else 0. Skipped lines are in
  // GetFovPresetMessages and the boot log.
  int LoadFovPresets();
  const wxArrayString& GetFovPresetMessages() const { return m_fovPresetMessages; }
  // Rewrites the preset file; on failure the error is in the messages (and in `error`) and the
  // result is false. A preset file that was there and did not read is never rewritten.
  bool SaveFovPresets(wxString* error = nullptr);
  // The site and preset files that were there and could not be read, one "Error while opening file
  // ...: reason" each. They are kept as they are.
  wxArrayString GetUnreadFiles() const;

  // For the window that owns the non-dialog settings of a section (the calculations page): each of
  // them whose control reads and whose value changed is saved into the section's buffer, then every
  // variable of the section forgets its controls (for "Calculations" also the search start dates,
  // which are never stored). Call it while the controls still exist, before the window's children
  // are destroyed.
  void SaveControlsAndForget(const wxString& section);

  // Observer terms.
  double cosLat = 1.0, sinLat = 0.0, cosLon = 1.0, sinLon = 0.0;
  double rhoSinPhi = 0.0, rhoCosPhi = 1.0;  // Earth radii

  // Observer
  CLatLonVar* Latitude = nullptr;
  CLatLonVar* Longitude = nullptr;
  CDoubleVar* Height = nullptr;
  CCustom1Var* Timezone = nullptr;
  // Satellites
  CRadioVar* SatsSrcSky = nullptr;
  CRadioVar* SatsSrcEarth = nullptr;
  CChoiceVar* LoadTles = nullptr;
  CStringVar* ElsetDir = nullptr;
  CChoiceVar* SgpModel = nullptr;
  CChoiceVar* EarthModel = nullptr;
  CBoolVar* UseTLENum = nullptr;
  CChoiceVar* SatColumns = nullptr;
  CIntVar* SatDlgSplitter = nullptr;
  CIntVar* SatDlgXPos = nullptr;
  CIntVar* SatDlgYPos = nullptr;
  CIntVar* SatDlgWidth = nullptr;
  CIntVar* SatDlgHeight = nullptr;
  CBoolVar* SatDlgMaximized = nullptr;
  CChoiceVar* ShadowRule = nullptr;
  // Stars
  CRadioButVar* ActiveStars = nullptr;
  CCustom4Var* BSCCat = nullptr;
  CCustom4Var* Sky2000Cat = nullptr;
  CCustom4Var* Tycho2Cat = nullptr;
  CChoiceVar* StarNameType = nullptr;
  // Sky
  CChoiceVar* SkyStarDrawType = nullptr;
  CCustom2Var* SkyStarColor = nullptr;
  CSpinVar* SkyStarSize = nullptr;
  CSpinVar* SkyStarK1 = nullptr;
  CSpinVar* SkyStarK2 = nullptr;
  CCustom2Var* SkyEqGrid = nullptr;
  CCustom2Var* SkyHorGrid = nullptr;
  CBoolVar* SkyEqGridNumbers = nullptr;
  CBoolVar* SkyHorGridNumbers = nullptr;
  CBoolVar* SkyFlipVertical = nullptr;
  CBoolVar* SkyFlipHorizontal = nullptr;
  CRadioVar* SkyMountType = nullptr;
  CSpinVar* SkyDarkPlanetSideContrast = nullptr;
  CFontVar* SkyFont = nullptr;
  CCustom2Var* SkySatColor = nullptr;
  CCustom2Var* SkySatMColor = nullptr;
  CSpinVar* SkySatMarkerSize = nullptr;
  CSpinVar* SkySatPointSize = nullptr;
  CChoiceVar* SkySatDrawType = nullptr;
  CColorVar* SkySatTrackColor = nullptr;
  CColorVar* SkySatTrackShadowColor = nullptr;
  CCustom2Var* SkyConstelColor = nullptr;
  CCustom2Var* SkyConstelNameColor = nullptr;
  CVisMagVar* SkyVisMag = nullptr;
  CBoolVar* SkyLHA = nullptr;
  CBoolVar* SkySatBox = nullptr;
  CCustom2Var* SkyMilkyway = nullptr;
  CCustom5Var* SkyShadowlevel = nullptr;
  CRadioVar* SkyTrackType = nullptr;
  CTimeTickVar* SkyTimeTick = nullptr;
  CBoolVar* SkyDaylight = nullptr;
  CBoolVar* SkyStarNames = nullptr;
  // Chart
  CChoiceVar* ChartStarDrawType = nullptr;
  CCustom2Var* ChartStarColor = nullptr;
  CSpinVar* ChartStarSize = nullptr;
  CSpinVar* ChartStarK1 = nullptr;
  CSpinVar* ChartStarK2 = nullptr;
  CCustom2Var* ChartEqGrid = nullptr;
  CCustom2Var* ChartHorGrid = nullptr;
  CBoolVar* ChartEqGridNumbers = nullptr;
  CBoolVar* ChartHorGridNumbers = nullptr;
  CBoolVar* ChartInvertMap = nullptr;
  CFontVar* ChartFont = nullptr;
  CCustom2Var* ChartSatColor = nullptr;
  CCustom2Var* ChartSatMColor = nullptr;
  CSpinVar* ChartSatMarkerSize = nullptr;
  CSpinVar* ChartSatPointSize = nullptr;
  CChoiceVar* ChartSatDrawType = nullptr;
  CColorVar* ChartSatTrackColor = nullptr;
  CColorVar* ChartSatTrackShadowColor = nullptr;
  CCustom2Var* ChartConstelColor = nullptr;
  CCustom2Var* ChartConstelNameColor = nullptr;
  CVisMagVar* ChartVisMag = nullptr;
  CBoolVar* ChartLHA = nullptr;
  CBoolVar* ChartSatBox = nullptr;
  CCustom2Var* ChartMilkyway = nullptr;
  CCustom5Var* ChartShadowlevel = nullptr;
  CRadioVar* ChartTrackType = nullptr;
  CTimeTickVar* ChartTimeTick = nullptr;
  CBoolVar* ChartStarNames = nullptr;
  // Map
  CCustom2Var* MapGridColor = nullptr;
  CCustom2Var* MapRadioHorizonColor = nullptr;
  CDoubleVar* MapHorSplitter = nullptr;
  CDoubleVar* MapVerSplitter = nullptr;
  CFontVar* MapFont = nullptr;
  CColorVar* MapSatColor = nullptr;
  CColorVar* MapSatTrackColor = nullptr;
  CColorVar* MapSatTrackShadowColor = nullptr;
  CCustom2Var* MapSunHorizonColor = nullptr;
  CCustom2Var* MapSunFillHorizonColor = nullptr;
  CBoolVar* MapSunDisk = nullptr;
  CBoolVar* MapMoonDisk = nullptr;
  CSpinVar* MapSunTwilight = nullptr;
  CBoolVar* MapSatBox = nullptr;
  // Common
  CChoiceVar* DateFormat = nullptr;
  CLangVar* Language = nullptr;
  CChoiceVar* InitPage = nullptr;
  CChoiceVar* ResultPage = nullptr;
  CDoubleVar* TimeStep = nullptr;
  CDoubleVar* SliderInterval = nullptr;
  CChoiceVar* MouseCoords = nullptr;
  CBoolVar* RunOnStart = nullptr;
  CCustom1Var* DynamicalTime = nullptr;
  CBoolVar* DrawSatNames = nullptr;
  CRadioVar* LatLonType = nullptr;
  CBoolVar* ExitConfirm = nullptr;
  CBoolVar* FovPosition = nullptr;
  CBoolVar* SaveTime = nullptr;
  CBoolVar* DrawHUD = nullptr;
  CBoolVar* DrawAzimuths = nullptr;
  CBoolVar* DrawSurface = nullptr;
  CBoolVar* DrawSky = nullptr;
  // Pass
  CDateVar* PassDate = nullptr;
  CCustom3Var* PassDuration = nullptr;
  CDoubleVar* PassSunEl = nullptr;
  CDoubleVar* PassSatEl = nullptr;
  CDoubleVar* PassSatMag = nullptr;
  CBoolVar* PassIllum = nullptr;
  CFilterVar* PassUseFilter = nullptr;
  CRadioButVar* PassSatSrc = nullptr;
  CChoiceVar* PassSort = nullptr;
  CChoiceVar* PassColumns = nullptr;
  CDoubleFilterVar* PassAge = nullptr;
  CTimeFilterVar* PassTimeWindow = nullptr;
  // Search
  CDateVar* SearchDate = nullptr;
  CDoubleVar* SearchSatEl = nullptr;
  CDoubleVar* SearchSatMag = nullptr;
  CDoubleVar* SearchStarMag = nullptr;
  CCustom3Var* SearchDuration = nullptr;
  CDoubleVar* SearchDistance = nullptr;
  CBoolVar* SearchIllum = nullptr;
  CFilterVar* SearchUseFilter = nullptr;
  CRadioButVar* SearchSatSrc = nullptr;
  CChoiceVar* SearchCatalog = nullptr;
  CChoiceVar* SearchSort = nullptr;
  CChoiceVar* SearchColumns = nullptr;
  CCustomSVar* SearchStarsVec = nullptr;
  CDoubleFilterVar* SearchAge = nullptr;
  CTimeFilterVar* SearchTimeWindow = nullptr;
  // Cross
  CDateVar* CrossDate = nullptr;
  CDoubleVar* CrossSatEl = nullptr;
  CDoubleVar* CrossSatMag = nullptr;
  CDoubleVar* CrossStarMag = nullptr;
  CCustom3Var* CrossDuration = nullptr;
  CDoubleVar* CrossDistance = nullptr;
  CBoolVar* CrossIllum = nullptr;
  CFilterVar* CrossUseFilter = nullptr;
  CRadioButVar* CrossSatSrc = nullptr;
  CChoiceVar* CrossCatalog = nullptr;
  CChoiceVar* CrossSort = nullptr;
  CChoiceVar* CrossColumns = nullptr;
  CCustomSVar* CrossStarsVec = nullptr;
  CDoubleFilterVar* CrossAge = nullptr;
  CDoubleVar* CrossMagDiff = nullptr;
  CDoubleVar* CrossAngle = nullptr;
  CDoubleVar* CrossPart = nullptr;
  CTimeFilterVar* CrossTimeWindow = nullptr;
  // Transit
  CDateVar* TransitDate = nullptr;
  CCustom3Var* TransitDuration = nullptr;
  CDoubleVar* TransitDistance = nullptr;
  CDoubleVar* TransitDiskEl = nullptr;
  CDoubleVar* TransitSatMag = nullptr;
  CChoiceVar* TransitObjects = nullptr;
  CBoolVar* TransitIllum = nullptr;
  CFilterVar* TransitUseFilter = nullptr;
  CRadioVar* TransitObserver = nullptr;
  CRadioVar* TransitSepUnit = nullptr;
  CRadioButVar* TransitSatSrc = nullptr;
  CChoiceVar* TransitSort = nullptr;
  CChoiceVar* TransitColumns = nullptr;
  CDoubleFilterVar* TransitAge = nullptr;
  CTimeFilterVar* TransitTimeWindow = nullptr;
  // Flares
  CDateVar* FlaresDate = nullptr;
  CCustom3Var* FlaresDuration = nullptr;
  CDoubleVar* FlaresSunEl = nullptr;
  CDoubleVar* FlaresSatEl = nullptr;
  CDoubleVar* FlaresSatMag = nullptr;
  CRadioButVar* FlaresSatSrc = nullptr;
  CChoiceVar* FlaresSort = nullptr;
  CFilterVar* FlaresUseFilter = nullptr;
  CChoiceVar* FlaresColumns = nullptr;
  CDoubleFilterVar* FlaresAge = nullptr;
  CTimeFilterVar* FlareTimeWindow = nullptr;
  // Look of the calculations page
  CFontVar* CalcFont = nullptr;
  CColorVar* CalcBkgColor = nullptr;
  CColorVar* CalcHlColor = nullptr;
  CIntVar* CalcActiveTab = nullptr;
  // DownloadDlg
  CBoolVar* SpaceTrack_SaveLogin = nullptr;
  CStringVar* SpaceTrack_User = nullptr;
  CStringVar* SpaceTrack_Password = nullptr;
  CBoolVar* DeleteOld = nullptr;
  CStringVar* Proxy = nullptr;
  CBoolVar* UseProxy = nullptr;
  // Hosts of the element services ("name" or "name:port") and a certificate-authority file for
  // their HTTPS transfers (empty: the system's store).
  CStringVar* SpaceTrackHost = nullptr;
  CStringVar* CelesTrackHost = nullptr;
  CStringVar* TolvaneHost = nullptr;
  CStringVar* CaFile = nullptr;
  // Meas
  CColorVar* MeasColor = nullptr;
  CColorVar* MeasObjColor = nullptr;
  CSpinVar* MeasSize = nullptr;
  CRadioVar* MeasAngleType = nullptr;

 private:
  // Registration, one function per group, called in this order.
  void RegisterSettings();
  void RegisterObserverSettings();
  void RegisterSatelliteSettings();
  void RegisterStarSettings();
  void RegisterSkySettings();
  void RegisterChartSettings();
  void RegisterMapSettings();
  void RegisterCommonSettings();
  void RegisterSearchSettings();
  void RegisterCalculationLookSettings();
  void RegisterDownloadSettings();
  void RegisterMeasurementSettings();
  void StartDatesAtCurrentTime();
  template <class T>
  T* Register(T* var) {
    AddVar(var);
    return var;
  }

  void LoadTranslations();
  bool IsSiteInForce(double latitude, double longitude, double metres) const;
  void CalcObserverGeocentric();
  void FormatAxis(double angle, const wxString& format, wxString& text, bool dms, const wxString& positive,
                  const wxString& negative);
  // Writes one buffer; a failure's text goes to the messages, the boot log and `error` (appended).
  bool WriteIniFile(CIniFile* file, wxString* error = nullptr);
  // WriteIniFile for a save nobody asked for: a file the user protected is passed over.
  void WriteUnlessProtected(CIniFile* file);

  std::unique_ptr<FovPresetList> m_fovPresets;
  VarList m_vars;
  std::unique_ptr<CObserverList> m_observers;
  wxArrayString m_fovPresetMessages;
  wxString m_fovPresetReadError;
  std::unique_ptr<CLangTable> m_langTable;
  std::map<wxString, CIniFile*> m_iniFiles;
  mutable std::mutex m_messagesMutex;
  wxArrayString m_messages;
  std::set<wxString> m_reportedKeys;
  // "section/name" (section lower-cased) of each variable whose save the user asked for is not on disk.
  std::set<wxString> m_unsavedVars;
  bool m_constructing = true;
  wxString m_observerName;
  wxString m_north, m_south, m_east, m_west;
  std::unique_ptr<CoreSettingsProvider> m_coreSettings;
};

extern COptions* g_options;
