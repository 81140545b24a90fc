#include "settings/Options.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>

#include "astro/PlanetObserver.h"
#include "core/BootLog.h"
#include "core/CoreSettings.h"
#include "core/FileUtils.h"
#include "core/JulianDate.h"
#include "core/TextUtils.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/IniFile.h"
#include "settings/LangTable.h"
#include "settings/ObserverList.h"
#include "settings/StringVar.h"

COptions* g_options = nullptr;

namespace {
const double kDegToRad = M_PI / 180.0;

// What the core reads of the settings, answered from the options object.
class OptionsCoreSettings : public CoreSettingsProvider {
 public:
  explicit OptionsCoreSettings(COptions* options) : m_options(options) {}
  double TimezoneHours() const override { return m_options->Timezone ? m_options->Timezone->value : 0.0; }
  int DateFormat() const override { return m_options->DateFormat ? m_options->DateFormat->selection : 1; }
  double DeltaTSeconds() const override {
    return m_options->DynamicalTime ? m_options->DynamicalTime->value : kStandardDeltaTSeconds;
  }
  std::string Translate(const std::string& key) const override {
    return WxToStdString(m_options->Translate(StdToWxString(key)));
  }

 private:
  COptions* m_options;
};
}  // namespace

COptions::COptions() : m_fovPresets(new FovPresetList), m_observers(new CObserverList) {
  RegisterSettings();
  // A setting its file lacks keeps its default and gets no line: a start writes nothing the user did
  // not change (a missing section file is only made, empty). The line comes with the first save of a
  // change.
  for (int i = 0; i < m_vars.Count(); ++i) {
    CVar* var = m_vars.Item(i);
    if (!var->LoadAsStored(this)) AddMessages(var->GetMessages());
  }
  LoadTranslations();
  // The site's angles are read once the hemisphere letters are known. An angle that does not read or
  // that no place has leaves the observer at 0, which the boot log says as it says a height that is
  // not a number.
  for (CLatLonVar* angle : {Latitude, Longitude}) {
    if (!angle || angle->ApplyValueText(this) || angle->IsLineMissing()) continue;
    const wxString range = angle == Latitude ? ObserverLatitudeRangeText() : ObserverLongitudeRangeText();
    ReportBadValue(*angle, "value", angle->GetValueText(),
                   wxString("Not a ") + (angle == Latitude ? "latitude" : "longitude") + " within " + range +
                       ": 0 is used.");
    // The options show the angle in force, which an untouched OK keeps; the file keeps its line until
    // the user sets another angle.
    angle->UpdateValueText();
  }
  // No search runs before the options exist.
  PutLatitude(Latitude ? Latitude->value : 0.0);
  PutLongitude(Longitude ? Longitude->value : 0.0);
  PutHeight(Height ? Height->value : 0.0);
  if (Timezone && Timezone->flag) {
    Timezone->SetValue(GetLocalTimeZoneHours() + GetLocalDstHours());
    // The computer's zone is taken at every start; it is not a change to write back.
    Timezone->SetUnchanged();
  }
  // The flag is the standard value, which the dialog shows it to be: a line holding another number
  // beside it is not what the user sees ticked.
  if (DynamicalTime && DynamicalTime->flag) {
    DynamicalTime->SetValue(kStandardDeltaTSeconds);
    DynamicalTime->SetUnchanged();
  }
  // The hemisphere letters never change while the program runs: the table is loaded once.
  m_north = Translate("string_north_s");
  m_south = Translate("string_south_s");
  m_east = Translate("string_east_s");
  m_west = Translate("string_west_s");
  LoadFovPresets();
  m_constructing = false;
  m_coreSettings.reset(new OptionsCoreSettings(this));
  SetCoreSettingsProvider(m_coreSettings.get());
  StartDatesAtCurrentTime();
}

void COptions::StartDatesAtCurrentTime() {
  // One instant for all five, shown in the program's zone as every typed date is read in it.
  const DateTimeFields now = GetNowInProgramZone();
  for (CDateVar* date : {PassDate, SearchDate, CrossDate, TransitDate, FlaresDate}) {
    if (!date) continue;
    date->SetDateTime(now);
    date->SetUnchanged();
  }
}

COptions::~COptions() {
  if (&CoreSettings() == m_coreSettings.get()) SetCoreSettingsProvider(nullptr);
  m_vars.Clear();
  for (auto& entry : m_iniFiles) {
    CIniFile* file = entry.second;
    // At the end of the program a file the user protected keeps what it holds, without a word: he
    // asked for nothing, and there is nobody left to tell.
    if (file->IsOpened()) {
      WriteUnlessProtected(file);
      file->Close();
    }
    delete file;
  }
  m_iniFiles.clear();
  if (g_options == this) g_options = nullptr;
}

void COptions::LoadTranslations() {
  m_langTable.reset(new CLangTable);
  wxString language = Language ? Language->GetValue() : wxString(kDefaultLanguage);
  if (m_langTable->Load(language)) {
    // Lines the table refused (too long, no key or no text) would otherwise go unnoticed.
    for (const wxString& m : m_langTable->GetMessages()) AppendBootLog("Warning:" + m);
    return;
  }
  // A language that does not load must not lock the user out: say why and carry on in english.
  AppendBootLog("Warning:" + m_langTable->GetOpenError() + ". Using language: " + kDefaultLanguage);
  if (!language.IsSameAs(kDefaultLanguage, false) && !m_langTable->Load(kDefaultLanguage))
    AppendBootLog("Warning:" + m_langTable->GetOpenError());
}

CVar* COptions::FindVar(const wxString& name) const {
  for (int i = 0; i < m_vars.Count(); ++i)
    if (m_vars.Item(i)->GetName().IsSameAs(name, false)) return m_vars.Item(i);
  return nullptr;
}

void COptions::AddMessage(const wxString& text) {
  std::lock_guard<std::mutex> lock(m_messagesMutex);
  if (m_messages.Index(text, true) == wxNOT_FOUND) m_messages.Add(text);
}

void COptions::AddMessages(const wxArrayString& texts) {
  for (const wxString& t : texts) AddMessage(t);
}

wxArrayString COptions::GetMessages() const {
  std::lock_guard<std::mutex> lock(m_messagesMutex);
  return m_messages;
}

wxString COptions::Translate(const wxString& key) {
  if (key.empty()) return wxString();
  wxString text = m_langTable ? m_langTable->Lookup(key) : wxString();
  if (!text.empty()) return text;
  wxString message = "Can't find translation value: " + key.Upper();
  if (m_constructing) {
    // Start-up ends on any message; a missing caption is no reason for that, so it goes to the
    // boot log instead.
    std::lock_guard<std::mutex> lock(m_messagesMutex);
    if (m_reportedKeys.insert(key.Upper()).second) AppendBootLog("Warning:" + message);
  } else {
    AddMessage(message);
  }
  return wxString();
}

CIniFile* COptions::GetIniFile(const wxString& section) {
  wxString key = section.Lower();
  auto it = m_iniFiles.find(key);
  if (it == m_iniFiles.end()) {
    wxString dir = ResolvePath("Ini");
    it = m_iniFiles.emplace(key, new CIniFile(JoinPath(dir, key + ".ini"))).first;
    // The download dialog's section holds the login password in plain text.
    if (key == "downloaddlg") it->second->SetFileMode(0600);
  }
  CIniFile* file = it->second;
  if (!file->IsOpened()) {
    wxString error;
    if (!OpenTextFile(*file, TextFileAccess::Read, error)) {
      AddMessage(error);
      // Every setting of the section tries again; the log says each reason once. A file that does
      // not open ends the start, and the log is where the user looks for why afterwards.
      if (error != file->GetOpenError()) AppendBootLog("Error:" + error);
      file->SetOpenError(error);
      return nullptr;
    }
    file->SetOpenError(wxString());
  }
  return file;
}

void COptions::SaveControlsAndForget(const wxString& section) {
  for (int i = 0; i < m_vars.Count(); ++i) {
    CVar* var = m_vars.Item(i);
    if (!var->GetSection().IsSameAs(section, false)) continue;
    // Only a setting whose value changed since it was loaded: an untouched line keeps its bytes.
    if (!var->inDialog && var->FromControl()) var->SaveIfChanged(this);
    var->ForgetControls();
  }
  // The search start dates are never stored, but their fields live on the same page.
  if (section.IsSameAs("calculations", false))
    for (CVar* date : {PassDate, SearchDate, CrossDate, TransitDate, FlaresDate})
      if (date) date->ForgetControls();
}

namespace {
void AppendLine(wxString* to, const wxString& line) {
  if (to) *to += to->empty() ? line : "\n" + line;
}
}  // namespace

bool COptions::WriteIniFile(CIniFile* file, wxString* errors) {
  const wxString& name = file->GetName();
  // A buffer that holds what the file holds is not written, so only a changed file the user may not
  // write fails here (and is named to him).
  if (file->Write()) return true;
  wxString error = file->GetWriteError();
  if (error.empty()) error = "Error while writing file " + name;
  AddMessage(error);
  AppendBootLog("Error:" + error);
  AppendLine(errors, error);
  return false;
}

void COptions::WriteUnlessProtected(CIniFile* file) {
  if (!IsWriteProtected(file->GetName())) WriteIniFile(file);
}

bool COptions::FlushIniFiles(wxString* error) {
  bool ok = true;
  for (auto& entry : m_iniFiles) {
    CIniFile* file = entry.second;
    if (file->IsOpened()) {
      if (!WriteIniFile(file, error)) ok = false;
    } else if (!file->GetOpenError().empty()) {
      // The file could not be made or read (its folder missing or protected, a folder or a pipe in
      // its place, a file the user may not read): what was set in its section is lost all the same.
      // GetIniFile wrote the reason to the boot log when it arose.
      AppendLine(error, file->GetOpenError());
      ok = false;
    }
  }
  return ok;
}

bool COptions::FlushIniFile(const wxString& section, wxString* error) {
  auto it = m_iniFiles.find(section.Lower());
  if (it != m_iniFiles.end() && it->second->IsOpened()) return WriteIniFile(it->second, error);
  // GetIniFile has already said why the buffer is not open; the caller's save is lost all the same.
  if (it != m_iniFiles.end() && !it->second->GetOpenError().empty()) {
    AppendLine(error, it->second->GetOpenError());
    return false;
  }
  // Nothing has asked for the section yet: its file is opened now, which also tells why it cannot be.
  CIniFile* file = GetIniFile(section);
  if (file) return WriteIniFile(file, error);
  AppendLine(error, m_iniFiles.at(section.Lower())->GetOpenError());
  return false;
}

namespace {
wxString UnsavedKey(const CVar* var) { return var->GetSection().Lower() + "/" + var->GetName(); }
}  // namespace

bool COptions::SaveChanged(const std::vector<CVar*>& vars, wxString* error) {
  // Sections in the order their first variable comes, each with the variables saved into it and the
  // lines its buffer held before.
  struct Section {
    wxString name;
    std::vector<CVar*> saved;
    CIniFile* buffer;
    wxArrayString before;
  };
  std::vector<Section> sections;
  for (CVar* var : vars) {
    if (!var || var->GetSection().empty()) continue;
    // A change whose file failed before is saved again: its buffer does not hold it, and its value no
    // longer counts as changed.
    if (var->unchanged && !m_unsavedVars.count(UnsavedKey(var))) continue;
    const wxString section = var->GetSection().Lower();
    auto it = std::find_if(sections.begin(), sections.end(), [&](const Section& s) { return s.name == section; });
    if (it == sections.end()) {
      CIniFile* buffer = GetIniFile(var->GetSection());
      it = sections.insert(sections.end(), {section, {}, buffer, buffer ? buffer->GetLines() : wxArrayString()});
    }
    var->Save(this);
    var->SetUnchanged();
    it->saved.push_back(var);
  }
  bool ok = true;
  for (const Section& section : sections) {
    const bool written = FlushIniFile(section.name, error);
    // A change that is not on disk is not in the buffer either: no later write (another window's
    // save, the end of the program) may put there what the user may still cancel.
    if (!written && section.buffer) section.buffer->SetLines(section.before);
    for (const CVar* var : section.saved) {
      if (written)
        m_unsavedVars.erase(UnsavedKey(var));
      else
        m_unsavedVars.insert(UnsavedKey(var));
    }
    ok = ok && written;
  }
  // What other windows and commands have put into their buffers (a site moved to an event's) goes to
  // disk with it, as it would at the end of the program: in silence, a file the user protected passed
  // over. This save tells of its own files alone.
  for (auto& entry : m_iniFiles) {
    auto same = [&entry](const Section& s) { return s.name == entry.first; };
    const bool own = std::any_of(sections.begin(), sections.end(), same);
    if (!own && entry.second->IsOpened()) WriteUnlessProtected(entry.second);
  }
  return ok;
}

bool COptions::IsUnsaved(const CVar* var) const { return var && m_unsavedVars.count(UnsavedKey(var)) > 0; }

void COptions::ForgetUnsaved(const CVar* var) {
  if (var) m_unsavedVars.erase(UnsavedKey(var));
}

bool COptions::SetLatitude(double degrees, const char* waitWords) {
  if (Latitude && Latitude->value != degrees && WaitsForRunningSearch(waitWords)) return false;
  PutLatitude(degrees);
  return true;
}

bool COptions::SetLongitude(double degrees, const char* waitWords) {
  if (Longitude && Longitude->value != degrees && WaitsForRunningSearch(waitWords)) return false;
  PutLongitude(degrees);
  return true;
}

bool COptions::SetHeight(double metres, const char* waitWords) {
  if (Height && Height->value != metres && WaitsForRunningSearch(waitWords)) return false;
  PutHeight(metres);
  return true;
}

void COptions::PutLatitude(double degrees) {
  if (Latitude) Latitude->SetValue(degrees);
  cosLat = std::cos(degrees * kDegToRad);
  sinLat = std::sin(degrees * kDegToRad);
  CalcObserverGeocentric();
}

void COptions::PutLongitude(double degrees) {
  if (Longitude) Longitude->SetValue(degrees);
  cosLon = std::cos(degrees * kDegToRad);
  sinLon = std::sin(degrees * kDegToRad);
  CalcObserverGeocentric();
}

void COptions::PutHeight(double metres) {
  if (Height) Height->SetValue(metres);
  CalcObserverGeocentric();
}

bool COptions::IsSiteInForce(double latitude, double longitude, double metres) const {
  return Latitude && Longitude && Height && Latitude->value == latitude && Longitude->value == longitude &&
         Height->value == metres;
}

bool COptions::MoveObserver(double latitude, double longitude, double metres, const char* waitWords) {
  const double lat = CLatLonVar::RoundToSiteStep(latitude), lon = CLatLonVar::RoundToSiteStep(longitude);
  // An event seen from the site in force, say: nothing moves, so nothing waits.
  if (IsSiteInForce(latitude, longitude, metres) || IsSiteInForce(lat, lon, metres)) return true;
  if (WaitsForRunningSearch(waitWords)) return false;
  // The site is kept as the options dialog shows it, so that its fields hold the whole text and an
  // OK there does not move the site again.
  PutLatitude(lat);
  PutLongitude(lon);
  PutHeight(metres);
  for (CLatLonVar* var : {Latitude, Longitude})
    if (var) var->UpdateValueText();
  for (CVar* var : {static_cast<CVar*>(Latitude), static_cast<CVar*>(Longitude), static_cast<CVar*>(Height)})
    if (var) var->Save(this);
  return true;
}

bool COptions::SetObserverName(const wxString& name, const char* waitWords) {
  if (name == m_observerName) return true;
  if (WaitsForRunningSearch(waitWords)) return false;
  m_observerName = name;
  return true;
}

bool COptions::SetTimezone(double hours, const char* waitWords) {
  if (!Timezone || Timezone->value == hours) return true;
  if (WaitsForRunningSearch(waitWords)) return false;
  Timezone->SetValue(hours);
  return true;
}

void COptions::CalcObserverGeocentric() {
  const double lat = (Latitude ? Latitude->value : 0.0) * kDegToRad;
  const double h = Height ? Height->value : 0.0;
  const double u = std::atan(0.99664719 * std::tan(lat));
  rhoSinPhi = 0.99664719 * std::sin(u) + (h / 6378149.0) * sinLat;
  rhoCosPhi = std::cos(u) + (h / 6378149.0) * cosLat;
  // The Sun, Moon and planets are placed for the observer in force: without this they would be
  // computed for 0 N 0 E whatever site is set.
  SetPlanetObserver(MakePlanetObserver(Latitude ? Latitude->value : 0.0, Longitude ? Longitude->value : 0.0, h));
}

wxString COptions::GetElsetDirPath() const {
  // A drive path is used as it stands; an absolute path names its folder wherever the program runs.
  return AbsolutePath(StoredPath(ElsetDir ? ElsetDir->GetValue() : wxString("./tle")), wxGetCwd());
}

void COptions::FormatAxis(double angle, const wxString& format, wxString& text, bool dms, const wxString& positive,
                          const wxString& negative) {
  int type = LatLonType ? LatLonType->selection : 1;
  if (type == 1) {
    double a = std::fabs(angle);
    text = dms ? FormatDegMinSec(a) : FormatNumber(format, a, "%g");
    text += angle >= 0.0 ? positive : negative;
  } else if (type == 2) {
    text = dms ? FormatDegMinSec(angle) : FormatNumber(format, angle, "%g");
  }
}

void COptions::FormatLatitude(double latitude, const wxString& format, wxString& text, bool dms) {
  FormatAxis(latitude, format, text, dms, m_north, m_south);
}

void COptions::FormatLongitude(double longitude, const wxString& format, wxString& text, bool dms) {
  FormatAxis(longitude, format, text, dms, m_east, m_west);
}

void COptions::FormatLatLon(double latitude, double longitude, const wxString& format, wxString& latText,
                            wxString& lonText, bool dms) {
  FormatLatitude(latitude, format, latText, dms);
  FormatLongitude(longitude, format, lonText, dms);
}
