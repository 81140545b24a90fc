#include "core/FileUtils.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/TextFile.h"

wxString StoredPath(const wxString& path) {
  if (path.Contains(":")) return path;
  if (path.StartsWith("\\") && !path.StartsWith("\\\\")) return path.Mid(1);
  return path;
}

bool IsAbsolutePath(const wxString& path) { return path.StartsWith("/"); }

wxString NormalPath(const wxString& path) {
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

// On bytes: a name the system gives need not be UTF-8 text, and a text conversion would lose it.
std::string JoinPath(const std::string& dirIn, const std::string& name) {
  std::string dir = dirIn;
  if (dir.empty() || (!name.empty() && name[0] == '/')) return name;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (name.empty()) return dir;
  if (dir == "/") return dir + name;
  return dir + "/" + name;
}

wxString JoinPath(const wxString& dir, const wxString& name) {
  return wxString::FromUTF8(JoinPath(std::string(dir.utf8_str()), std::string(name.utf8_str())));
}

wxString ResolvePath(const wxString& path) {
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

namespace {

WriteAccessCheck& AccessCheck() {
  static WriteAccessCheck check;
  return check;
}

ReadAccessCheck& ReadCheck() {
  static ReadAccessCheck check;
  return check;
}

// The folder part of a path ("." for a bare name, "/" for a name at the root).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string(".");
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string SystemReason(int error) { return std::strerror(error); }

// Whether the file at `path` holds exactly `bytes`; read only when the sizes agree, and then a piece at
// a time: a download at the bound over a file of its size would otherwise hold both whole at once.
// A plain file the user may read, opened to be compared with; -1 when it is not one.
int OpenToCompare(const std::string& path) {
  struct stat opened;
  const int fd = OpenPlainFile(path, O_RDONLY, opened, nullptr);
  if (fd >= 0 && !UserMayRead(path)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool HoldsBytes(const std::string& path, const struct stat& st, const std::string& bytes) {
  if (static_cast<size_t>(st.st_size) != bytes.size()) return false;
  const int fd = OpenToCompare(path);
  if (fd < 0) return false;
  std::vector<char> piece(std::min<size_t>(bytes.size() + 1, 65536));
  size_t at = 0;
  bool same = true;
  for (;;) {
    const ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The end, where the bytes end too; or a failed read, which proves nothing.
      same = n == 0 && at == bytes.size();
      break;
    }
    const size_t got = static_cast<size_t>(n);
    if (got > bytes.size() - at || std::memcmp(piece.data(), bytes.data() + at, got) != 0) {
      same = false;
      break;
    }
    at += got;
  }
  ::close(fd);
  return same;
}

// Why the user may not replace the file at `target` (a final link target) that `exists` or not; empty
// when he may.
std::string ProtectionOf(const std::string& target, bool exists) {
  if (exists && !UserMayWrite(target)) return "the file is write-protected";
  const std::string folder = FolderOf(target);
  if (!UserMayWrite(folder)) return "the folder " + folder + " is write-protected";
  return std::string();
}

// The temporary files are named after the program and hidden: a user's own file does not look like
// one, and the name is short enough to lie beside a target of the longest name the system takes.
constexpr std::string_view kTempPrefix = ".kestravon-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kTempRandom = 6;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool LockFile(int fd, int how) {
  for (;;) {
    if (::flock(fd, how) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Makes a temporary file in the folder and locks it for as long as it stays open. The sweep of
// another copy of the program may take a file between its making and its lock; a file that is no
// longer the one under its name is given up for another.
int MakeLockedTempFile(const std::string& folder, std::string& tmp, int& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = JoinPath(folder, std::string(kTempPrefix) + std::string(kTempRandom, 'X') + std::string(kTempSuffix));
    const int fd = ::mkostemps(tmp.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
    if (fd < 0) {
      error = errno;
      return -1;
    }
    // A file system without locks gets an unlocked file; the sweep cannot lock it either and so
    // leaves it.
    if (!LockFile(fd, LOCK_EX)) return fd;
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::lstat(tmp.c_str(), &named) == 0 && SameFile(held, named)) return fd;
    ::close(fd);
  }
  error = EEXIST;
  return -1;
}

// Removes a temporary file that nobody holds locked. A file that cannot be opened or locked is left:
// it may be a live one.
bool RemoveUnlockedTempFile(const std::string& path, unsigned long long& size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // A save of a file the user may write but not read makes its temporary file that way too.
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held, named;
  if (LockFile(fd, LOCK_EX | LOCK_NB) && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
      ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
    removed = ::unlink(path.c_str()) == 0;
  if (removed) size = static_cast<unsigned long long>(held.st_size);
  ::close(fd);
  return removed;
}

// Whether anything at all has the name: a file, a folder, a link (one that leads nowhere too).
bool NameTaken(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Gives the file `from` the name `to` only where nothing has that name; 0, or the system's error
// (EEXIST when the name is taken).
int PlaceWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system without that rename: a second name is made only where none is, then the first
  // goes. Cut short between the two, the file is whole under its name and the sweep takes the other.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // Nor names of a file (a memory stick's file system): the name is looked at just before the rename.
  if (NameTaken(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string FolderRefusal(const wxString& path) {
  DIR* d = opendir(path.utf8_string().c_str());
  if (!d) return SystemReason(errno);
  closedir(d);
  return std::string();
}

std::string NotPlainFileReason(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return std::string();
  return S_ISDIR(st.st_mode) ? SystemReason(EISDIR) : std::string("it is not a plain file");
}

int OpenPlainFile(const std::string& path, int flags, struct stat& st, std::string* reason, int mode) {
  auto fail = [reason](const std::string& why) {
    if (reason) *reason = why;
    return -1;
  };
  if (reason) reason->clear();
  // Without O_NONBLOCK a named pipe would hold the open until some writer came, and a device might
  // wait for its line; the type is known only once the file is open.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    // No file of that name is no failure to read: the file is simply new.
    if (errno == ENOENT) return -1;
    return fail(SystemReason(errno));
  }
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return fail(SystemReason(e));
  }
  // A folder opens on some systems and then reads as nothing.
  const std::string notPlain = NotPlainFileReason(st);
  if (!notPlain.empty()) {
    ::close(fd);
    return fail(notPlain);
  }
  // A plain file reads and writes the same either way; the flag goes so that no read can stop short
  // with EAGAIN.
  const int held = ::fcntl(fd, F_GETFL);
  if (held != -1) ::fcntl(fd, F_SETFL, held & ~O_NONBLOCK);
  return fd;
}

bool MayWrite(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return true;
  if ((st.st_mode & 0222) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0;
}

bool UserMayWrite(const std::string& path) {
  const WriteAccessCheck& check = AccessCheck();
  return check ? check(path) : MayWrite(path);
}

WriteAccessCheck SetWriteAccessCheck(WriteAccessCheck check) {
  WriteAccessCheck previous = std::move(AccessCheck());
  AccessCheck() = std::move(check);
  return previous;
}

ReadAccessCheck SetReadAccessCheck(ReadAccessCheck check) {
  ReadAccessCheck previous = std::move(ReadCheck());
  ReadCheck() = std::move(check);
  return previous;
}

bool UserMayRead(const std::string& path) {
  const ReadAccessCheck& check = ReadCheck();
  return !check || check(path);
}

bool FinalLinkTarget(const std::string& path, std::string& target, std::string* reason) {
  std::string current = path;
  // The system's own limit on a chain of links.
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target = current;
      return true;
    }
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0) {
      if (reason) *reason = SystemReason(errno);
      return false;
    }
    link.resize(static_cast<size_t>(n));
    if (link.empty()) {
      if (reason) *reason = SystemReason(ENOENT);
      return false;
    }
    // A relative link is read from the folder that holds the link.
    current = link.front() == '/' ? link : JoinPath(FolderOf(current), link);
  }
  if (reason) *reason = SystemReason(ELOOP);
  return false;
}

bool IsWriteProtected(const wxString& path) {
  std::string target;
  if (!FinalLinkTarget(std::string(path.utf8_str()), target)) return false;
  struct stat st;
  return !ProtectionOf(target, stat(target.c_str(), &st) == 0).empty();
}

bool WriteFileAtomic(const wxString& path, const std::string& bytes, wxString* error, int newFileMode) {
  std::string reason;
  if (WriteFileAtomicWithReason(path, bytes, &reason, newFileMode)) return true;
  if (error) *error = WriteErrorText(path, reason);
  return false;
}

wxString WriteErrorText(const wxString& path, const std::string& reason) {
  return "Error while writing file " + path + ": " + wxString::FromUTF8(reason);
}

bool WriteFileAtomicWithReason(const wxString& path, const std::string& bytes, std::string* reason,
                               int newFileMode) {
  AtomicFileWriter file;
  if (!file.Open(path, reason, newFileMode)) return false;
  file.Write(bytes.data(), bytes.size());
  return file.Commit(reason);
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

bool AtomicFileWriter::Open(const wxString& path, std::string* reason, int newFileMode) {
  Abandon();
  // Converted at once: the buffer of a temporary string's conversion dies with the string.
  const std::string given(path.utf8_str());
  auto fail = [reason](const std::string& what) {
    if (reason) *reason = what;
    return false;
  };
  std::string linkReason;
  if (!FinalLinkTarget(given, m_target, &linkReason)) return fail(linkReason);
  struct stat st;
  if (stat(m_target.c_str(), &st) != 0) return Start(nullptr, false, reason, newFileMode);
  if (!S_ISREG(st.st_mode)) return fail(NotPlainFileReason(st));
  return Start(&st, false, reason, newFileMode);
}

bool AtomicFileWriter::OpenNew(const wxString& path, std::string* reason, int newFileMode) {
  Abandon();
  m_target = std::string(path.utf8_str());
  return Start(nullptr, true, reason, newFileMode);
}

bool AtomicFileWriter::Start(const struct stat* existing, bool isNew, std::string* reason, int newFileMode) {
  auto fail = [reason](const std::string& what) {
    if (reason) *reason = what;
    return false;
  };
  m_new = isNew;
  m_targetExists = existing != nullptr;
  m_targetSize = existing ? static_cast<unsigned long long>(existing->st_size) : 0;
  m_mode = newFileMode >= 0 ? newFileMode : existing ? static_cast<int>(existing->st_mode & 07777) : 0644;
  m_setMode = newFileMode >= 0;
  // A file of the same bytes is not written at all; whether the user may write it is asked only of
  // one that changes. A new file has no bytes of its own: a folder the user may not write refuses it
  // at once.
  m_protection = ProtectionOf(m_target, m_targetExists);
  if (!m_protection.empty() && isNew) return fail(m_protection);
  if (m_protection.empty()) {
    int makeError = 0;
    m_fd = MakeLockedTempFile(FolderOf(m_target), m_tmp, makeError);
    if (m_fd < 0) return fail(SystemReason(makeError));
    fchmod(m_fd, static_cast<mode_t>(m_mode));
    // A file of another account written by the superuser stays that account's; elsewhere this fails,
    // and the file is the writer's as it would be after any save.
    if (existing && (existing->st_uid != geteuid() || existing->st_gid != getegid())) {
      if (fchown(m_fd, existing->st_uid, existing->st_gid) != 0) {
        // Best effort only.
      }
    }
  }
  m_open = true;
  m_error = 0;
  m_written = 0;
  m_buffer.clear();
  return true;
}

bool AtomicFileWriter::Write(const char* data, size_t size) {
  if (!m_open || m_error != 0) return false;
  m_written += size;
  // A file that may not be replaced can only be left as it is: its bytes are held to be compared
  // with it at the end, no more of them than it holds.
  if (m_fd < 0) {
    if (m_written > m_targetSize)
      m_buffer.clear();
    else
      m_buffer.append(data, size);
    return true;
  }
  if (m_buffer.size() + size < kBufferBytes) {
    m_buffer.append(data, size);
    return true;
  }
  if (!Flush()) return false;
  if (size < kBufferBytes) {
    m_buffer.append(data, size);
    return true;
  }
  return WriteAll(data, size);
}

bool AtomicFileWriter::Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }

std::string AtomicFileWriter::WriteFailure() const {
  if (!m_open) return SystemReason(EBADF);
  return m_error != 0 ? SystemReason(m_error) : std::string();
}

bool AtomicFileWriter::Flush() {
  if (m_buffer.empty()) return true;
  const bool ok = WriteAll(m_buffer.data(), m_buffer.size());
  m_buffer.clear();
  return ok;
}

bool AtomicFileWriter::WriteAll(const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(m_fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      m_error = errno;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFileWriter::TargetHoldsWritten() {
  if (!m_targetExists || m_targetSize != m_written) return false;
  struct stat st;
  if (stat(m_target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Without a temporary file every byte is still held here.
  if (m_fd < 0) return HoldsBytes(m_target, st, m_buffer);
  if (static_cast<unsigned long long>(st.st_size) != m_written) return false;
  const int target = OpenToCompare(m_target);
  if (target < 0) return false;
  auto readAt = [](int fd, char* into, size_t size, unsigned long long at) {
    for (;;) {
      const ssize_t n = ::pread(fd, into, size, static_cast<off_t>(at));
      if (n >= 0 || errno != EINTR) return n;
    }
  };
  // Both read a piece at a time from their starts: the written file may be far larger than memory
  // should hold.
  std::vector<char> mine(65536), theirs(65536);
  unsigned long long at = 0;
  bool same = true;
  while (same && at < m_written) {
    const size_t want = static_cast<size_t>(std::min<unsigned long long>(mine.size(), m_written - at));
    const ssize_t a = readAt(m_fd, mine.data(), want, at);
    same = a > 0 && readAt(target, theirs.data(), static_cast<size_t>(a), at) == a &&
           std::memcmp(mine.data(), theirs.data(), static_cast<size_t>(a)) == 0;
    if (same) at += static_cast<unsigned long long>(a);
  }
  // The target must end where the bytes end.
  char extra;
  same = same && readAt(target, &extra, 1, at) == 0;
  ::close(target);
  return same;
}

bool AtomicFileWriter::Commit(std::string* reason) {
  auto fail = [this, reason](std::string what) {
    Abandon();
    if (reason) *reason = what;
    return false;
  };
  if (!m_open) return fail(SystemReason(EBADF));
  if (m_fd >= 0 && !Flush()) return fail(SystemReason(m_error));
  if (m_error != 0) return fail(SystemReason(m_error));
  if (m_new) {
    if (::fsync(m_fd) != 0) return fail(SystemReason(errno));
    // A file that took the name meanwhile keeps it; this one takes the next free name of the series.
    const std::string asked = m_target;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      if (attempt > 0) m_target = std::string(FreeFileName(wxString::FromUTF8(asked)).utf8_str());
      error = PlaceWithoutReplacing(m_tmp, m_target);
    }
    if (error != 0) return fail(SystemReason(error));
    return Settle();
  }
  if (TargetHoldsWritten()) {
    // Nothing to write. Only a file that must be kept from other eyes gets its bits.
    struct stat st;
    if (m_setMode && stat(m_target.c_str(), &st) == 0 && static_cast<int>(st.st_mode & 07777) != m_mode &&
        UserMayWrite(m_target))
      ::chmod(m_target.c_str(), static_cast<mode_t>(m_mode));
    Abandon();
    return true;
  }
  if (!m_protection.empty()) return fail(m_protection);
  if (::fsync(m_fd) != 0) return fail(SystemReason(errno));
  // Renamed while still open, and so locked: a sweep never finds the file under its temporary name
  // unlocked before it takes the target's place.
  if (std::rename(m_tmp.c_str(), m_target.c_str()) != 0) return fail(SystemReason(errno));
  return Settle();
}

bool AtomicFileWriter::Settle() {
  // The data reached the disk with the sync: the close can lose nothing now.
  ::close(m_fd);
  m_fd = -1;
  m_tmp.clear();
  m_open = false;
  m_buffer.clear();
  // The new name itself on disk too, so that a crash does not bring back the old file.
  int dirFd = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void AtomicFileWriter::Abandon() {
  if (m_fd >= 0) {
    ::unlink(m_tmp.c_str());
    ::close(m_fd);
  }
  m_fd = -1;
  m_tmp.clear();
  m_open = false;
  m_protection.clear();
  m_buffer.clear();
  m_buffer.shrink_to_fit();
}

wxString FreeFileName(const wxString& path) {
  const std::string wanted(path.utf8_str());
  if (!NameTaken(wanted)) return path;
  const size_t slash = wanted.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = wanted.rfind('.');
  // A dot that begins the name hides the file; it starts no extension.
  if (dot == std::string::npos || dot <= nameStart) dot = wanted.size();
  const std::string stem = wanted.substr(0, dot), extension = wanted.substr(dot);
  std::string name;
  for (long long n = 2;; ++n) {
    name = stem + " (" + std::to_string(n) + ")" + extension;
    if (!NameTaken(name)) break;
  }
  return wxString::FromUTF8(name);
}

bool IsAtomicWriteTempName(const std::string& name) {
  if (name.size() != kTempPrefix.size() + kTempRandom + kTempSuffix.size()) return false;
  if (name.compare(0, kTempPrefix.size(), kTempPrefix) != 0) return false;
  if (name.compare(name.size() - kTempSuffix.size(), kTempSuffix.size(), kTempSuffix) != 0) return false;
  for (size_t i = kTempPrefix.size(); i < kTempPrefix.size() + kTempRandom; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80 || !std::isalnum(c)) return false;
  }
  return true;
}

bool IsAtomicWriteTempName(const wxString& name) { return IsAtomicWriteTempName(std::string(name.utf8_str())); }

std::vector<std::string> RemoveStaleTempFiles(const wxString& dirName, std::vector<unsigned long long>* sizes) {
  std::vector<std::string> removed;
  // Names as bytes: a folder may hold names that are no UTF-8.
  auto sweep = [&removed, sizes](const std::string& dir, std::vector<std::string>* links) {
    if (!UserMayWrite(dir)) return;
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> doomed;
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      const std::string path = JoinPath(dir, name);
      struct stat st;
      if (lstat(path.c_str(), &st) != 0) continue;
      if (S_ISREG(st.st_mode) && IsAtomicWriteTempName(name)) doomed.push_back(path);
      if (links && S_ISLNK(st.st_mode)) links->push_back(path);
    }
    closedir(d);
    for (const std::string& path : doomed) {
      unsigned long long size = 0;
      if (!RemoveUnlockedTempFile(path, size)) continue;
      removed.push_back(path);
      if (sizes) sizes->push_back(size);
    }
  };
  const std::string dir(dirName.utf8_str());
  std::vector<std::string> links;
  sweep(dir.empty() ? "." : dir, &links);
  // A linked file's temporary files lie beside its target.
  for (const std::string& link : links) {
    std::string target;
    struct stat st;
    if (!FinalLinkTarget(link, target) || (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))) continue;
    sweep(FolderOf(target), nullptr);
  }
  return removed;
}

bool WriteLinesAtomic(const wxString& path, const wxArrayString& lines, wxString* error, int newFileMode) {
  std::string bytes;
  for (const wxString& line : lines) {
    bytes += EncodeUtf8(line);
    bytes.push_back('\n');
  }
  return WriteFileAtomic(path, bytes, error, newFileMode);
}
