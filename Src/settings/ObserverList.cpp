#include "settings/ObserverList.h"

#include <algorithm>
#include <vector>

#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/JulianDate.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "settings/Options.h"
#include "settings/Var.h"

namespace {
const wxString kObserverHeaderText = "#[ [name] ] [latitude] [longitude] [height] [timezone]";
const wxString kPresetHeaderText = "#[field of view] [equatorial mount] [vertical flip] [horizontal flip]";

wxString Trim(wxString s) { return s.Trim(true).Trim(false); }

// What a skipped line's message says: the line cut to a length a message can show, its control
// characters (a NUL would cut the box's text short) written as \xNN.
}  // namespace

namespace {
// The file keeps a name between brackets on one line: a bracket of either kind goes (a "]" would end
// the name, and a "[" kept while its partner goes would make "[Vienna]" another name than "Vienna"),
// and a control character (a line break would split the line) becomes a blank.
wxString StorableName(const wxString& name) {
  wxString kept;
  for (wxUniChar c : name) {
    if (c == '[' || c == ']') continue;
    kept += IsControlCharacter(c.GetValue()) ? wxUniChar(' ') : c;
  }
  return kept;
}
}  // namespace

CObserver::CObserver(double lat, double lon, double h, double tz, const wxString& name)
    : latitude(lat), longitude(lon), height(h), timezone(tz), m_name(StorableName(name)) {}

wxString CObserverList::CleanName(const wxString& name) {
  // Trimmed again after the cut: a cut inside the name must not leave a blank at its end.
  return Trim(Trim(StorableName(name)).Left(kMaxNameLength));
}

CObserverList::CObserverList() { Load(); }

wxString ObserverHeightRangeText() {
  return RangeWords(kLowestObserverHeight, kHighestObserverHeight, "m");
}

wxString ObserverLatitudeRangeText() {
  return RangeWords(-kLargestObserverLatitude, kLargestObserverLatitude, "degrees");
}

wxString ObserverLongitudeRangeText() {
  return RangeWords(-kLargestObserverLongitude, kLargestObserverLongitude, "degrees");
}

wxString ZoneRangeText() {
  return RangeWords(kWestmostZoneHours, kEastmostZoneHours, "h");
}

wxString ObserverPlaceProblem(double latitude, double longitude, double height) {
  if (!IsObserverLatitude(latitude)) return "latitude not within " + ObserverLatitudeRangeText();
  if (!IsObserverLongitude(longitude)) return "longitude not within " + ObserverLongitudeRangeText();
  if (!IsObserverHeight(height)) return "height not within " + ObserverHeightRangeText();
  return wxString();
}

namespace {
const wxString kSiteForm = "not \"[name] latitude longitude height timezone\"";

// One site line: "[name] latitude longitude height timezone"; the name cut to its longest length.
// False for a line that is no site, with the words of its skip in `why` when given: a line of the
// form whose numbers no observer can have (a latitude beyond the poles, a height under the ocean
// floor or in space, a zone no clock shows) is no site either.
bool ParseSiteLine(const wxString& line, double v[4], wxString& name, wxString* why = nullptr) {
  if (why) *why = kSiteForm;
  const int open = line.Find('['), close = line.Find(']');
  if (open == wxNOT_FOUND || close == wxNOT_FOUND || close <= open + 1) return false;
  name = CObserverList::CleanName(line.Mid(open + 1, close - open - 1));
  const wxArrayString words = Tokenize(line.Mid(close + 1), " ", 4);
  if (name.empty() || words.size() != 4) return false;
  for (size_t k = 0; k < 4; ++k)
    if (!TextToDouble(words[k], v[k])) return false;
  wxString problem = ObserverPlaceProblem(v[0], v[1], v[2]);
  // A site's zone is the clock its times are shown in and read by (a transit search over every site).
  if (problem.empty() && !IsClockZone(v[3])) problem = "timezone not within " + ZoneRangeText();
  if (why) *why = problem;
  return problem.empty();
}

// The list's own form, "%f" for the angles (the site step, CLatLonVar::RoundToSiteStep, to the
// millionth of a degree) whatever digits a site was given, so that every line reads alike; a height
// and a zone as the fields show them.
wxString FormatSite(const CObserver& o) {
  return "[" + o.GetName() + "] " + FormatNumber("%f", o.latitude) + " " + FormatNumber("%f", o.longitude) + " " +
         FormatNumberWhole("%g", o.height) + " " + FormatNumberWhole("%g", o.timezone);
}

bool ReadSiteRecord(const wxString& raw, wxString& group, wxString& text) {
  const wxString line = Trim(raw);
  double v[4];
  wxString name;
  if (line.empty() || IsCommentLine(line) || !ParseSiteLine(line, v, name)) return false;
  group.clear();
  text = FormatSite(CObserver(v[0], v[1], v[2], v[3], name));
  return true;
}

// The fields of view of the sky view, degrees.
const NumberRange& PresetFovRange() {
  static const NumberRange range = [] {
    NumberRange r;
    r.Set(0.1, 100.0, RangeWords(0.1, 100.0, "degrees"));
    r.SetFieldless();
    return r;
  }();
  return range;
}

// A field of view the sky view cannot show is brought to the nearest it can; `outcome` (when given) then
// says so, in the words of a refused setting ("Not within 0.1 to 100 degrees: 100 is used.").
bool ParsePresetLine(const wxString& line, FovPreset& p, wxString* outcome = nullptr) {
  const wxArrayString words = Tokenize(line, " ", 4);
  double fov;
  if (words.size() != 4 || !TextToDouble(words[0], fov)) return false;
  const NumberRange& range = PresetFovRange();
  p.fov = std::max(range.Lowest(), std::min(fov, range.Highest()));
  if (outcome) {
    *outcome = range.Takes(fov) ? wxString() : range.Outcome(fov, p.fov, "%g", "%g");
    // The line follows the words.
    if (outcome->EndsWith(".")) outcome->RemoveLast();
  }
  // The file is written with "true" for an equatorial mount; older files say "eq" or "equatorial".
  p.equatorialMount = words[1].IsSameAs("eq", false) || words[1].IsSameAs("equatorial", false) ||
                      words[1].IsSameAs("true", false);
  p.verticalFlip = words[2].IsSameAs("true", false);
  p.horizontalFlip = words[3].IsSameAs("true", false);
  return true;
}

wxString FormatPreset(const FovPreset& p) {
  return FormatNumber("%.4f", p.fov) + " " + BoolText(p.equatorialMount) + " " + BoolText(p.verticalFlip) + " " +
         BoolText(p.horizontalFlip);
}

bool ReadPresetRecord(const wxString& raw, wxString& group, wxString& text) {
  const wxString line = Trim(raw);
  FovPreset p;
  if (line.empty() || IsCommentLine(line) || !ParsePresetLine(line, p)) return false;
  group.clear();
  text = FormatPreset(p);
  return true;
}
}  // namespace

bool CObserverList::Load() {
  m_sites.DeleteAll();
  m_messages.clear();
  const wxString path = ResolvePath(FileName());
  wxArrayString lines;
  if (!ReadTextFileLines(path, lines, &m_readError)) {
    if (!m_readError.empty()) AppendBootLog("Error:" + m_readError);
    return false;
  }
  SkippedLines skipped(FileName(), &m_messages, true);
  for (size_t i = 0; i < lines.size(); ++i) {
    const wxString line = Trim(lines[i]);
    if (line.empty() || IsCommentLine(line)) continue;
    double v[4];
    wxString name, why;
    if (!ParseSiteLine(line, v, name, &why))
      skipped.Skip(i + 1, [&] { return WhyWithLine(why, line); });
    else
      m_sites.Add(new CObserver(v[0], v[1], v[2], v[3], name));
    if (m_sites.Count() >= kMaxSites) break;
  }
  return true;
}

bool CObserverList::Save(wxString* error) {
  std::vector<TextRecord> sites;
  for (int i = 0; i < m_sites.Count(); ++i) sites.push_back(TextRecord{wxString(), FormatSite(*m_sites.Item(i))});
  // The list lacks the sites of a file that did not read, even once the file reads again: written,
  // it would drop them.
  wxString why = m_readError;
  if (why.empty() &&
      RewriteRecordFile(ResolvePath(FileName()), wxArrayString(1, &kObserverHeaderText), sites, ReadSiteRecord, false,
                        &why))
    return true;
  if (error) *error = why;
  AppendBootLog("Error:" + why);
  return false;
}

bool ReadFovPresetFile(const wxString& path, FovPresetList& presets, wxArrayString& messages, wxString* readError) {
  wxArrayString lines;
  if (!ReadTextFileLines(path, lines, readError)) return false;
  const wxString file = "Data/fovpresets.dat";
  SkippedLines skipped(file, &messages, true);
  for (size_t i = 0; i < lines.size(); ++i) {
    const wxString line = Trim(lines[i]);
    if (line.empty() || IsCommentLine(line)) continue;
    auto* p = new FovPreset;
    wxString outcome;
    if (!ParsePresetLine(line, *p, &outcome)) {
      delete p;
      skipped.Skip(i + 1, [&] { return WhyWithLine("not \"field-of-view mount flip flip\"", line); });
      continue;
    }
    // A field of view brought within what the view shows is told as a line left out is, with its line.
    if (!outcome.empty()) skipped.Skip(i + 1, [&] { return WhyWithLine(outcome, line); });
    presets.Add(p);
  }
  return true;
}

bool SaveFovPresetFile(const wxString& path, const FovPresetList& presets, wxString* error) {
  std::vector<TextRecord> records;
  for (int i = 0; i < presets.Count(); ++i) records.push_back(TextRecord{wxString(), FormatPreset(*presets.Item(i))});
  return RewriteRecordFile(path, wxArrayString(1, &kPresetHeaderText), records, ReadPresetRecord, false, error);
}

int COptions::LoadFovPresets() {
  m_fovPresets->Clear();
  m_fovPresetMessages.clear();
  const wxString path = ResolvePath("Data/fovpresets.dat");
  if (!ReadFovPresetFile(path, *m_fovPresets, m_fovPresetMessages, &m_fovPresetReadError)) {
    if (!m_fovPresetReadError.empty()) AppendBootLog("Error:" + m_fovPresetReadError);
    return 0;
  }
  return ReadTextFileLines(path).empty() ? 0 : 1;
}

bool COptions::SaveFovPresets(wxString* reason) {
  // The presets of a file that did not read are not in the list: written, it would lose them.
  wxString error = m_fovPresetReadError;
  if (error.empty() && SaveFovPresetFile(ResolvePath("Data/fovpresets.dat"), *m_fovPresets, &error)) return true;
  AddMessage(error);
  AppendBootLog("Error:" + error);
  if (reason) *reason = error;
  return false;
}

wxArrayString COptions::GetUnreadFiles() const {
  wxArrayString unread;
  if (m_observers && !m_observers->GetReadError().empty()) unread.Add(m_observers->GetReadError());
  if (!m_fovPresetReadError.empty()) unread.Add(m_fovPresetReadError);
  return unread;
}
