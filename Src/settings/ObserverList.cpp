#include "settings/ObserverList.h"

#include <wx/filename.h>

#include <algorithm>

#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "settings/Options.h"
#include "settings/Var.h"

namespace {
const char* const kObserverHeader = "#[ [name] ] [latitude] [longitude] [height] [timezone]";
const char* const kPresetHeader = "#[field of view] [equatorial mount] [vertical flip] [horizontal flip]";

wxString Trim(wxString s) { return s.Trim(true).Trim(false); }

void Skip(const wxString& file, size_t index, const wxString& line, const wxString& why, wxArrayString& messages) {
  wxString text = wxString::Format("line %d: ", static_cast<int>(index + 1)) + why + ": [" + line + "]";
  messages.Add(text);
  AppendBootLog("Warning:" + file + " " + text);
}
}  // namespace

CObserver::CObserver(double lat, double lon, double h, double tz, const wxString& name)
    : latitude(lat), longitude(lon), height(h), timezone(tz), m_name(name) {
  m_name.Replace("]", "");
}

CObserverList::CObserverList() { Load(); }

bool CObserverList::Load() {
  m_sites.DeleteAll();
  m_messages.clear();
  const wxString path = ResolvePath(FileName());
  wxArrayString lines;
  if (!ReadTextFileLines(path, lines)) return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const wxString line = Trim(lines[i]);
    if (line.empty() || IsCommentLine(line)) continue;
    const int open = line.Find('['), close = line.Find(']');
    wxString name;
    wxArrayString words;
    if (open != wxNOT_FOUND && close != wxNOT_FOUND && close > open + 1) {
      name = Trim(line.Mid(open + 1, close - open - 1));
      words = Tokenize(line.Mid(close + 1), " ");
    }
    double v[4];
    bool numbers = words.size() == 4;
    for (size_t k = 0; numbers && k < 4; ++k) numbers = TextToDouble(words[k], v[k]);
    if (name.empty() || !numbers) {
      Skip(FileName(), i, line, "not \"[name] latitude longitude height timezone\"", m_messages);
    } else {
      m_sites.Add(new CObserver(v[0], v[1], v[2], v[3], name.Left(kMaxNameLength)));
    }
    if (m_sites.Count() >= kMaxSites) break;
  }
  return true;
}

bool CObserverList::Save(wxString* error) {
  wxArrayString lines;
  lines.Add(kObserverHeader);
  for (int i = 0; i < m_sites.Count(); ++i) {
    const CObserver* o = m_sites.Item(i);
    lines.Add("[" + o->GetName() + "] " + FormatIniDouble(o->latitude) + " " + FormatIniDouble(o->longitude) + " " +
              FormatNumber("%g", o->height) + " " + FormatNumber("%g", o->timezone));
  }
  wxString why;
  if (WriteLinesAtomic(ResolvePath(FileName()), lines, &why)) return true;
  if (error) *error = why;
  AppendBootLog("Error:" + why);
  return false;
}

bool ReadFovPresetFile(const wxString& path, FovPresetList& presets, wxArrayString& messages) {
  wxArrayString lines;
  if (!ReadTextFileLines(path, lines)) return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const wxString line = Trim(lines[i]);
    if (line.empty() || IsCommentLine(line)) continue;
    const wxArrayString words = Tokenize(line, " ");
    double fov;
    if (words.size() != 4 || !TextToDouble(words[0], fov)) {
      Skip("Data/fovpresets.dat", i, line, "not \"field-of-view mount flip flip\"", messages);
      continue;
    }
    auto* p = new FovPreset;
    p->fov = std::max(0.1, std::min(fov, 100.0));
    // The file is written with "true" for an equatorial mount; older files say "eq" or "equatorial".
    p->equatorialMount = words[1].IsSameAs("eq", false) || words[1].IsSameAs("equatorial", false) ||
                         words[1].IsSameAs("true", false);
    p->verticalFlip = words[2].IsSameAs("true", false);
    p->horizontalFlip = words[3].IsSameAs("true", false);
    presets.Add(p);
  }
  return true;
}

wxArrayString FormatFovPresetFile(const FovPresetList& presets) {
  wxArrayString lines;
  lines.Add(kPresetHeader);
  for (int i = 0; i < presets.Count(); ++i) {
    const FovPreset* p = presets.Item(i);
    lines.Add(FormatNumber("%.4f", p->fov) + " " + BoolText(p->equatorialMount) + " " + BoolText(p->verticalFlip) +
              " " + BoolText(p->horizontalFlip));
  }
  return lines;
}

int COptions::LoadFovPresets() {
  m_fovPresets->Clear();
  m_fovPresetMessages.clear();
  const wxString path = ResolvePath("Data/fovpresets.dat");
  if (!ReadFovPresetFile(path, *m_fovPresets, m_fovPresetMessages)) return 0;
  return ReadTextFileLines(path).empty() ? 0 : 1;
}

bool COptions::SaveFovPresets() {
  wxString error;
  if (WriteLinesAtomic(ResolvePath("Data/fovpresets.dat"), FormatFovPresetFile(*m_fovPresets), &error)) return true;
  AddMessage(error);
  AppendBootLog("Error:" + error);
  return false;
}
