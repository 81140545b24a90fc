#pragma once
// The text buffer of one section's ini file. Lines are read once and edited in memory; Write puts
// the whole buffer into a temporary file beside the target and renames it over the target, so the
// file on disk is always either the old one or the complete new one.
#include <wx/textfile.h>

class CIniFile : public wxTextFile {
 public:
  explicit CIniFile(const wxString& name) : wxTextFile(name) {}
  // Why the last Write failed; empty after a successful one.
  const wxString& GetWriteError() const { return m_writeError; }
  // Permission bits every write gives the file (a file holding a password is the user's alone);
  // -1 keeps those of the file on disk (0644 for a new one).
  void SetFileMode(int mode) { m_fileMode = mode; }
  int GetFileMode() const { return m_fileMode; }

 protected:
  bool OnWrite(wxTextFileType typeNew, const wxMBConv& conv) override;

 private:
  wxString m_writeError;
  int m_fileMode = -1;
};
