#include "core/FileUtils.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "core/TextFile.h"

wxString ToSlashes(const wxString& path) {
  wxString p = path;
  p.Replace("\\", "/");
  return p;
}

wxString StoredPath(const wxString& path) {
  if (path.Contains(":")) return path;
  if (path.StartsWith("\\") && !path.StartsWith("\\\\")) return ToSlashes(path.Mid(1));
  return ToSlashes(path);
}

bool IsAbsolutePath(const wxString& path) { return ToSlashes(path).StartsWith("/"); }

wxString JoinPath(const wxString& dirIn, const wxString& nameIn) {
  wxString dir = ToSlashes(dirIn);
  wxString name = ToSlashes(nameIn);
  if (dir.empty() || name.StartsWith("/")) return name;
  while (dir.length() > 1 && dir.EndsWith("/")) dir.RemoveLast();
  while (name.StartsWith("/")) name.Remove(0, 1);
  if (name.empty()) return dir;
  if (dir == "/") return dir + name;
  return dir + "/" + name;
}

wxString NormalPath(const wxString& pathIn) {
  const wxString path = ToSlashes(pathIn);
  if (path.empty()) return path;
  const bool absolute = path.StartsWith("/");
  std::vector<wxString> parts;
  for (const wxString& part : wxSplit(path, '/', '\0')) {
    if (part.empty() || part == ".") continue;
    if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
      continue;
    }
    // Above the root there is nothing to go back to.
    if (part == ".." && absolute && parts.empty()) continue;
    parts.push_back(part);
  }
  wxString out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
  if (out.empty()) out = ".";
  if (path.EndsWith("/") && !out.EndsWith("/")) out += "/";
  return out;
}

wxString AbsolutePath(const wxString& path, const wxString& base) {
  // A name with a drive is kept as it stands.
  if (path.Contains(":")) return path;
  // JoinPath keeps an absolute name as it stands.
  return NormalPath(JoinPath(base, path));
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  wxString r = JoinPath(wxString::FromUTF8(dir), wxString::FromUTF8(name));
  return std::string(r.utf8_str());
}

wxString ResolvePath(const wxString& pathIn) {
  wxString path = ToSlashes(pathIn);
  if (path.empty() || wxFileName::Exists(path)) return path;
  bool absolute = path.StartsWith("/");
  wxArrayString parts = wxSplit(path, '/', '\0');
  wxString current = absolute ? "/" : "";
  for (size_t i = 0; i < parts.GetCount(); ++i) {
    const wxString& part = parts[i];
    if (part.empty()) continue;
    wxString exact = current.empty() ? part : JoinPath(current, part);
    if (part == "." || part == ".." || wxFileName::Exists(exact)) {
      current = exact;
      continue;
    }
    wxString base = current.empty() ? "." : current;
    wxDir dir(base);
    wxString found;
    if (dir.IsOpened()) {
      wxString entry;
      bool more = dir.GetFirst(&entry, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
      while (more) {
        if (entry.CmpNoCase(part) == 0) {
          found = entry;
          break;
        }
        more = dir.GetNext(&entry);
      }
    }
    if (found.empty()) return path;
    current = current.empty() ? found : JoinPath(current, found);
  }
  return current;
}

bool WriteFileAtomic(const wxString& path, const std::string& bytes, wxString* error, int newFileMode) {
  auto fail = [&](const wxString& what) {
    if (error) *error = "Error while writing file " + path + ": " + what;
    return false;
  };
  // Converted at once: the buffer of a temporary string's conversion dies with the string.
  const std::string target(ToSlashes(path).utf8_str());
  std::string tmp = target + ".tmp-XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return fail(wxString::FromUTF8(std::strerror(errno)));

  mode_t mode = newFileMode >= 0 ? static_cast<mode_t>(newFileMode) : 0644;
  struct stat st;
  if (newFileMode < 0 && stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  fchmod(fd, mode);

  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(wxString::FromUTF8(std::strerror(e)));
    }
    written += static_cast<size_t>(n);
  }
  int syncError = ::fsync(fd) != 0 ? errno : 0;
  int closeError = ::close(fd) != 0 ? errno : 0;
  if (syncError || closeError) {
    ::unlink(tmp.c_str());
    return fail(wxString::FromUTF8(std::strerror(syncError ? syncError : closeError)));
  }
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    return fail(wxString::FromUTF8(std::strerror(e)));
  }
  return true;
}

bool WriteLinesAtomic(const wxString& path, const wxArrayString& lines, wxString* error, int newFileMode) {
  std::string bytes;
  for (const wxString& line : lines) {
    bytes += EncodeUtf8(line);
    bytes.push_back('\n');
  }
  return WriteFileAtomic(path, bytes, error, newFileMode);
}
