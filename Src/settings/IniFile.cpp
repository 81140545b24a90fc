#include "settings/IniFile.h"

#include "core/FileUtils.h"

bool CIniFile::OnWrite(wxTextFileType typeNew, const wxMBConv&) {
  // Written as UTF-8, the encoding the buffers are read with when no byte-order mark says otherwise.
  std::string bytes;
  for (size_t i = 0; i < GetLineCount(); ++i) {
    wxTextFileType type = typeNew == wxTextFileType_None ? GetLineType(i) : typeNew;
    wxString line = GetLine(i) + GetEOL(type);
    bytes += line.utf8_string();
  }
  m_writeError.clear();
  return WriteFileAtomic(GetName(), bytes, &m_writeError, m_fileMode);
}
