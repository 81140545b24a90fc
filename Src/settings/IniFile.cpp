#include "settings/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Temporary file beside the target, flushed to disk, renamed over the target; the old file stays
// as it was when any step fails. The target keeps its permission bits.
bool ReplaceFile(const std::string& target, const std::string& bytes, wxString& error) {
  auto fail = [&](int err) {
    error = "Error while writing file " + wxString::FromUTF8(target) + ": " + wxString::FromUTF8(std::strerror(err));
    return false;
  };
  std::string tmp = target + ".tmp-XXXXXX";
  int fd = mkstemp(&tmp[0]);
  if (fd < 0) return fail(errno);
  struct stat st;
  fchmod(fd, stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(err);
    }
    done += static_cast<size_t>(n);
  }
  int err = 0;
  if (::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && std::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return fail(err);
  }
  return true;
}
}  // namespace

bool CIniFile::OnWrite(wxTextFileType typeNew, const wxMBConv&) {
  // Written as UTF-8, the encoding the buffers are read with when no byte-order mark says otherwise.
  std::string bytes;
  for (size_t i = 0; i < GetLineCount(); ++i) {
    wxTextFileType type = typeNew == wxTextFileType_None ? GetLineType(i) : typeNew;
    wxString line = GetLine(i) + GetEOL(type);
    bytes += line.utf8_string();
  }
  m_writeError.clear();
  return ReplaceFile(GetName().utf8_string(), bytes, m_writeError);
}
