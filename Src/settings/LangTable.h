#pragma once
// Translations: one folder per language under Languages/, each with a lang.dat of "key = text"
// lines. Keys are matched without regard to case.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <unordered_map>

#include "settings/Var.h"

class wxChoice;
class wxStaticText;

class CLangTable {
 public:
  CLangTable() = default;
  // Reads Languages/<language>/lang.dat (folder and file names matched without regard to case).
  // False, with UnreadFileText("Can't open file", <path>, <reason>) in the messages and as
  // GetOpenError, when it cannot be read; the table is then empty.
  bool Load(const wxString& language);
  // Why the last Load could not read its file; empty when it could.
  const wxString& GetOpenError() const { return m_openError; }
  // The text of a key in any case; empty for an empty or unknown key.
  wxString Lookup(const wxString& key) const;
  void AddMessage(const wxString& text) { m_messages.Add(text); }
  wxArrayString GetMessages() const { return m_messages; }
  const wxString& GetLanguage() const { return m_language; }
  size_t GetCount() const { return m_table.size(); }

  // Longest key and text (after trimming) that a line may hold.
  static const size_t kMaxLength = 249;

 private:
  wxString m_language;
  wxString m_openError;
  wxArrayString m_messages;
  std::unordered_map<std::wstring, wxString> m_table;
};

// The language the program falls back to when the chosen one cannot be read.
extern const char* const kDefaultLanguage;

// Path of a language's lang.dat, with the folder resolved without regard to case.
wxString LanguageFilePath(const wxString& language);
// "Languages/<folder>/" of the language the captions are read from: the folder of `language` as it is
// spelt on disk, or that of the default language when `language` has no lang.dat.
wxString LanguageDir(const wxString& language);
// The folders directly under `languagesDir` that hold a lang.dat, sorted.
wxArrayString ListLanguages(const wxString& languagesDir = "Languages");

// The Language setting: the name of the folder under Languages/.
class CLangVar : public CVar {
 public:
  void ForgetControls() override { m_control = nullptr; }
  CLangVar(const wxString& name, const wxString& section, const wxString& value, bool inDialog);

  bool FromControl() override;
  bool ToControl() override;
  bool Parse(const wxString& line) override;
  wxString Format() override;
  wxSizer* CreateRow(wxWindow* parent) override;

  wxString GetValue() const { return m_value; }
  void SetValue(const wxString& value) { Store(m_value, value); }
  // LanguageDir of the value: the folder of every language file (star and constellation names too).
  wxString GetLanguageDir() const { return LanguageDir(m_value); }
  wxStaticText* CreateLabel(wxWindow* parent);
  wxChoice* CreateChoice(wxWindow* parent);
  wxChoice* GetControl() const { return m_control; }

 private:
  wxString m_value;
  wxString m_title;
  wxChoice* m_control = nullptr;
};
