#pragma once
// The text buffer of one section's ini file. Lines are read once and edited in memory; Write puts
// the whole buffer into a temporary file beside the target and renames it over the target, so the
// file on disk is always either the old one or the complete new one, and every line the program did
// not change keeps its bytes.
#include "core/TextFile.h"

class CIniFile : public CTextFile {
 public:
  explicit CIniFile(const wxString& name) : CTextFile(name) {}
  // Why the last try to open the buffer failed ("Error while opening file <name>: <reason>"); empty
  // when it opened.
  const wxString& GetOpenError() const { return m_openError; }
  void SetOpenError(const wxString& error) { m_openError = error; }

 private:
  wxString m_openError;
};
