/*
 * Loads a language's captions into a table, finds the language folders on disk and offers them as
 * a setting. Load stores the captions under upper-case keys and Lookup folds its key the same way,
 * so the two must change together. Load does not turn to the default language by itself; that
 * fallback is in LanguageDir. The setting holds a folder name, which ToControl selects in the list
 * and FromControl reads back; both do nothing until CreateChoice has made the control.
 */
#include "settings/LangTable.h"

#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"

namespace {
wxString Trimmed(wxString s) {
  s.Trim(true);
  s.Trim(false);
  return s;
}
}  // namespace

const char* const kDefaultLanguage = "english";

wxString LanguageFilePath(const wxString& language) { return ResolvePath("Languages/" + language + "/lang.dat"); }

wxString LanguageDir(const wxString& language) {
  // The same choice the captions make: the chosen language when its lang.dat is there, else the
  // default; the folder is then taken as the file system spells it.
  wxString path = language.empty() ? wxString() : LanguageFilePath(language);
  if (path.empty() || !wxFileName::FileExists(path)) path = LanguageFilePath(kDefaultLanguage);
  // Cuts the file name off: "Languages/English/lang.dat" gives "Languages/English/". The default's
  // path is used without a look at whether its file exists.
  return path.BeforeLast('/') + "/";
}

bool CLangTable::Load(const wxString& language) {
  m_language = language;
  // Emptied before the file is read, so a failed load leaves no captions of the former language;
  // messages of earlier loads stay.
  m_table.clear();
  wxString path = LanguageFilePath(language);
  wxArrayString lines;
  std::string reason;
  m_openError.clear();
  if (!ReadNeededTextFileLines(path, lines, reason)) {
    m_openError = UnreadFileText("Can't open file", path, reason);
    AddMessage(m_openError);
    return false;
  }
  // The start writes these messages to the boot log.
  SkippedLines skipped(path, &m_messages, false);
  for (size_t i = 0; i < lines.size(); ++i) {
    const wxString& line = lines[i];
    if (Trimmed(line).empty() || IsCommentLine(line)) continue;
    // A line without "=" gives no caption either: it is told as one with an empty key is.
    int eq = line.Find('=');
    // The first "=" divides the line: "a = b = c" gives the key "a" and the text "b = c".
    wxString key = eq == wxNOT_FOUND ? wxString() : Trimmed(line.Left(eq));
    wxString text = eq == wxNOT_FOUND ? wxString() : Trimmed(line.Mid(eq + 1));
    if (key.empty() || text.empty() || key.length() > kMaxLength || text.length() > kMaxLength) {
      skipped.Skip(i + 1, [&] { return WhyWithLine("Bad lang string", line); });
      continue;
    }
    // A key that comes twice keeps its last text.
    m_table[key.Upper().ToStdWstring()] = text;
  }
  return true;
}

wxString CLangTable::Lookup(const wxString& key) const {
  if (key.empty()) return wxString();
  auto it = m_table.find(key.Upper().ToStdWstring());
  return it == m_table.end() ? wxString() : it->second;
}

wxArrayString ListLanguages(const wxString& languagesDir) {
  wxArrayString out;
  wxDir dir(languagesDir);
  if (!dir.IsOpened()) return out;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&name)) {
    wxDir sub(JoinPath(languagesDir, name));
    wxString file;
    bool found = false;
    // The file name matches in any case, and the search ends at the first match, so a folder is
    // listed once.
    for (bool f = sub.GetFirst(&file, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); f && !found; f = sub.GetNext(&file))
      found = file.IsSameAs("lang.dat", false);
    if (found) out.Add(name);
  }
  out.Sort();
  return out;
}

CLangVar::CLangVar(const wxString& name, const wxString& section, const wxString& value, bool inDialog) {
  Init(name, section, VAR_LANG);
  SetValue(value);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

bool CLangVar::Parse(const wxString& line) {
  ReadFieldString(line, "title", m_title);
  ReadFieldString(line, "value", m_value);
  return true;
}

wxString CLangVar::Format() { return m_name + FieldText("title", m_title) + FieldText("value", m_value); }

bool CLangVar::FromControl() {
  // With nothing selected the value stays as it is, so a language whose folder is not in the list
  // is kept when the dialog is read back.
  if (!m_control || m_control->GetSelection() == wxNOT_FOUND) return false;
  SetValue(m_control->GetStringSelection());
  return true;
}

bool CLangVar::ToControl() {
  if (!m_control) return false;
  // Only folders that hold a lang.dat directly: a name offered here always loads.
  if (wxDir::Exists("Languages")) {
    wxArrayString names = ListLanguages("Languages");
    m_control->Freeze();
    m_control->Clear();
    m_control->Append(names);
    m_control->Thaw();
  }
  // Refilling the list drops its selection, so a non-empty value is then selected anew and the
  // result is true.
  if (m_control->GetStringSelection() == m_value) return false;
  // Case is ignored, so "english" selects "English"; a name not in the list gives wxNOT_FOUND,
  // which leaves nothing selected.
  int index = m_control->FindString(m_value, false);
  m_control->SetSelection(index);
  return true;
}

wxStaticText* CLangVar::CreateLabel(wxWindow* parent) {
  return new wxStaticText(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
}

wxChoice* CLangVar::CreateChoice(wxWindow* parent) {
  m_control = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
  return m_control;
}

wxSizer* CLangVar::CreateRow(wxWindow* parent) {
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(CreateLabel(parent), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  wxChoice* choice = CreateChoice(parent);
  sizer->Add(choice, 0, wxRIGHT, 5)->SetMinSize(choice->GetBestSize());
  return sizer;
}
