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
#include <chrono>
#include <climits>
#include <mutex>
#include <random>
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
// The record of the saves in progress has a name of the same kind and an ending of its own.
constexpr std::string_view kRecordSuffix = ".saves";

WriterAbilities& Abilities() {
  static WriterAbilities abilities;
  return abilities;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool LockFile(int fd, int how) {
  for (;;) {
    if (::flock(fd, how) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Whether the name is the program's prefix, six letters or digits and the ending.
bool IsProgramName(const std::string& name, std::string_view suffix) {
  if (name.size() != kTempPrefix.size() + kTempRandom + suffix.size()) return false;
  if (name.compare(0, kTempPrefix.size(), kTempPrefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  for (size_t i = kTempPrefix.size(); i < kTempPrefix.size() + kTempRandom; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80 || !std::isalnum(c)) return false;
  }
  return true;
}

// A name of the program's own with six letters and digits drawn at random; the file is made with
// O_EXCL, so that a name that is taken costs only another draw.
std::string NewProgramName(std::string_view suffix) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 draw = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), static_cast<unsigned>(::getpid()),
                       static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    return std::mt19937_64(seed);
  }();
  std::string name(kTempPrefix);
  for (size_t i = 0; i < kTempRandom; ++i) name.push_back(kLetters[draw() % (sizeof kLetters - 1)]);
  return name.append(suffix);
}

// The path from the root: the next start may run in another working directory. Empty when the
// working directory is not known.
std::string AbsoluteOf(std::string path) {
  if (!path.empty() && path.front() == '/') return path;
  while (path.compare(0, 2, "./") == 0) path.erase(0, 2);
  if (path == ".") path.clear();
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return std::string();
  return JoinPath(std::string(cwd), path);
}

void SyncFolder(const std::string& folder) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  ::fsync(dirFd);
  ::close(dirFd);
}

// A name in a line of the record: a line end and the backslash are the only bytes written otherwise.
std::string EscapedName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out.push_back(c);
  }
  return out;
}

std::string UnescapedName(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      out.push_back(text[i] == 'n' ? '\n' : text[i]);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool WriteWhole(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The record of this process's saves in progress: "+<name>" before a temporary file gets its name,
// "-<name>" once the name has gone, a line each. The file is there only while a name is: made at the
// first one and removed with the last, so that between saves nothing of it is left. It is locked
// while it lives, so that the start of another copy leaves it alone.
class SaveRecord {
 public:
  explicit SaveRecord(std::string folder) : m_folder(std::move(folder)) {}
  ~SaveRecord() { Remove(); }
  SaveRecord(const SaveRecord&) = delete;
  SaveRecord& operator=(const SaveRecord&) = delete;

  // Writes the name down before the file is given it; false when it could not be. A name that lives
  // as long as its file is written (a file of a file system that makes only named ones) is put on
  // the disk first, with the record's own name, so that it outlives a crash of the machine too; a
  // name given only to be renamed at once need outlive only the process.
  bool Add(const std::string& name, bool durable) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0 && !Make()) return false;
    if (!WriteWhole(m_fd, "+" + EscapedName(name) + "\n")) {
      if (m_names == 0) Remove();
      return false;
    }
    ++m_names;
    if (durable) {
      if (!m_onDisk) SyncFolder(m_folder);
      m_onDisk = true;
      ::fdatasync(m_fd);
    }
    return true;
  }
  // Strikes out a name that has gone (renamed, or removed); with the last the record goes. Neither
  // need reach the disk first: a name the record still holds is only looked for in vain.
  void Strike(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0) return;
    if (m_names > 0) --m_names;
    if (m_names == 0)
      Remove();
    else
      WriteWhole(m_fd, "-" + EscapedName(name) + "\n");
  }

 private:
  bool Make() {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string path = JoinPath(m_folder, NewProgramName(kRecordSuffix));
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return false;
      }
      // Without a lock the record could not be told from the one of a copy that has ended.
      struct stat held, named;
      const bool locked = LockFile(fd, LOCK_EX);
      // The start of another copy may have taken the file, empty, before the lock.
      const bool mine = locked && ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(held, named);
      if (!mine) {
        if (!locked) ::unlink(path.c_str());
        ::close(fd);
        if (!locked) return false;
        continue;
      }
      m_fd = fd;
      m_path = path;
      m_onDisk = false;
      return true;
    }
    return false;
  }
  void Remove() {
    if (m_fd < 0) return;
    ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_names = 0;
  }

  std::mutex m_mutex;
  std::string m_folder, m_path;
  int m_fd = -1;
  size_t m_names = 0;
  bool m_onDisk = false;
};

namespace {

std::mutex& RecordMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<SaveRecord>& RecordInForce() {
  static std::shared_ptr<SaveRecord> record;
  return record;
}

std::shared_ptr<SaveRecord> CurrentRecord() {
  std::lock_guard<std::mutex> lock(RecordMutex());
  return RecordInForce();
}

// Opens a file without a name in the folder, locked for as long as it stays open; -1 where the file
// system makes none, or the writer may not use it. The file can be named later only through /proc
// (or by a privileged process): without /proc it is not made.
int OpenUnnamedTempFile(const std::string& folder) {
  if (!Abilities().unnamedFiles || ::access("/proc/self/fd", X_OK) != 0) return -1;
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  // Once it has a name, the sweep of another copy of the program finds it locked.
  LockFile(fd, LOCK_EX);
  return fd;
}

// Gives the file without a name the name `to` where no file has that name; 0, or the system's error
// (EEXIST when the name is taken).
int LinkUnnamed(int fd, const std::string& to) {
  if (::linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  // Without the privilege that needs, through the descriptor's entry in /proc.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// Another name of the file in the folder, not a temporary one; empty when it has none there.
std::string OtherName(const std::string& folder, const struct stat& file) {
  DIR* d = opendir(folder.c_str());
  if (!d) return std::string();
  std::string found;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || IsAtomicWriteTempName(name)) continue;
    struct stat st;
    const std::string path = JoinPath(folder, name);
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && SameFile(st, file)) {
      found = path;
      break;
    }
  }
  closedir(d);
  return found;
}

// Removes a temporary file that nobody holds locked. A file that cannot be opened or locked is left:
// it may be a live one. A file that has another name too was placed whole under it by a save that
// ended before it took the temporary name away.
bool RemoveUnlockedTempFile(const std::string& path, RemovedTempFile& removedFile) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // A save of a file the user may write but not read makes its temporary file that way too.
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat held, named;
  if (LockFile(fd, LOCK_EX | LOCK_NB) && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
      ::lstat(path.c_str(), &named) == 0 && SameFile(held, named)) {
    const std::string wholeAs = held.st_nlink > 1 ? OtherName(FolderOf(path), held) : std::string();
    removed = ::unlink(path.c_str()) == 0;
    if (removed) removedFile = RemovedTempFile{path, static_cast<unsigned long long>(held.st_size), wholeAs};
  }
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
  if (Abilities().renameWithoutReplacing) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  }
  // A file system without that rename: a second name is made only where none is, then the first
  // goes. Cut short between the two, the file is whole under its name; the sweep takes the other and
  // says so (RemovedTempFile::wholeAs).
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
    const std::string folder = FolderOf(m_target);
    m_fd = OpenUnnamedTempFile(folder);
    m_unnamed = m_fd >= 0;
    int makeError = 0;
    if (!m_unnamed) m_fd = MakeNamedTempFile(folder, makeError);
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
      error = m_unnamed ? LinkUnnamed(m_fd, m_target) : PlaceWithoutReplacing(m_tmp, m_target);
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
  if (m_unnamed) {
    // A target that was not there takes the file's name at once, where it is still free; a file in
    // its place needs a name of the file's own to be renamed over it.
    const int error = m_targetExists ? EEXIST : LinkUnnamed(m_fd, m_target);
    if (error == 0) return Settle();
    if (error != EEXIST) return fail(SystemReason(error));
    if (const int named = NameTempFile()) return fail(SystemReason(named));
  }
  // Renamed while still open, and so locked: a sweep never finds the file under its temporary name
  // unlocked before it takes the target's place.
  if (std::rename(m_tmp.c_str(), m_target.c_str()) != 0) return fail(SystemReason(errno));
  return Settle();
}

int AtomicFileWriter::MakeNamedTempFile(const std::string& folder, int& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_tmp = JoinPath(folder, NewProgramName(kTempSuffix));
    RecordTempName(true);
    const int fd = ::open(m_tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = errno;
      EndRecord();
      if (error == EEXIST) continue;
      m_tmp.clear();
      return -1;
    }
    // A file system without locks gets an unlocked file; the sweep cannot lock it either and so
    // leaves it. The sweep of another copy of the program may take the file between its making and
    // its lock; a file that is no longer the one under its name is given up for another.
    if (!LockFile(fd, LOCK_EX)) return fd;
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::lstat(m_tmp.c_str(), &named) == 0 && SameFile(held, named)) return fd;
    ::close(fd);
    EndRecord();
  }
  m_tmp.clear();
  error = EEXIST;
  return -1;
}

int AtomicFileWriter::NameTempFile() {
  const std::string folder = FolderOf(m_target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_tmp = JoinPath(folder, NewProgramName(kTempSuffix));
    RecordTempName(false);
    const int error = LinkUnnamed(m_fd, m_tmp);
    if (error == 0) {
      m_unnamed = false;
      return 0;
    }
    EndRecord();
    m_tmp.clear();
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

void AtomicFileWriter::RecordTempName(bool durable) {
  m_record = CurrentRecord();
  if (!m_record) return;
  m_recorded = AbsoluteOf(m_tmp);
  // Without a record the save goes on: the sweep of the program's own folders still finds the name.
  if (m_recorded.empty() || !m_record->Add(m_recorded, durable)) {
    m_record.reset();
    m_recorded.clear();
  }
}

void AtomicFileWriter::EndRecord() {
  if (m_record) m_record->Strike(m_recorded);
  m_record.reset();
  m_recorded.clear();
}

bool AtomicFileWriter::Settle() {
  // The data reached the disk with the sync: the close can lose nothing now.
  ::close(m_fd);
  m_fd = -1;
  m_tmp.clear();
  m_unnamed = false;
  m_open = false;
  m_buffer.clear();
  // The new name itself on disk too, so that a crash does not bring back the old file, nor the
  // temporary name once the record no longer holds it.
  SyncFolder(FolderOf(m_target));
  EndRecord();
  return true;
}

void AtomicFileWriter::Abandon() {
  if (m_fd >= 0) {
    if (!m_tmp.empty()) ::unlink(m_tmp.c_str());
    ::close(m_fd);
    // The name gone on disk before the record lets it go.
    if (m_record) SyncFolder(FolderOf(m_tmp.empty() ? m_target : m_tmp));
  }
  EndRecord();
  m_fd = -1;
  m_tmp.clear();
  m_unnamed = false;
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
  std::string stem = wanted.substr(0, dot);
  const std::string extension = wanted.substr(dot);
  // A name of the series already goes on with the next number: "T (2).txt" taken gives "T (3).txt",
  // not "T (2) (2).txt". The number is written as the series writes it (no leading zero), and short
  // enough to count on from.
  long long first = 2;
  const size_t open = stem.rfind(" (");
  if (open != std::string::npos && open >= nameStart && stem.back() == ')') {
    const std::string digits = stem.substr(open + 2, stem.size() - open - 3);
    const bool plain = !digits.empty() && digits.size() <= 9 && (digits[0] != '0' || digits.size() == 1) &&
                       std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (plain) {
      first = std::stoll(digits) + 1;
      stem.erase(open);
    }
  }
  std::string name;
  for (long long n = first;; ++n) {
    name = stem + " (" + std::to_string(n) + ")" + extension;
    if (!NameTaken(name)) break;
  }
  return wxString::FromUTF8(name);
}

bool IsAtomicWriteTempName(const std::string& name) { return IsProgramName(name, kTempSuffix); }

bool IsAtomicWriteTempName(const wxString& name) { return IsAtomicWriteTempName(std::string(name.utf8_str())); }

bool IsSaveRecordName(const std::string& name) { return IsProgramName(name, kRecordSuffix); }

std::vector<std::string> RemoveStaleTempFiles(const wxString& dirName, std::vector<RemovedTempFile>* files) {
  std::vector<std::string> removed;
  // Names as bytes: a folder may hold names that are no UTF-8.
  auto sweep = [&removed, files](const std::string& dir, std::vector<std::string>* links) {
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
      RemovedTempFile file;
      if (!RemoveUnlockedTempFile(path, file)) continue;
      removed.push_back(path);
      if (files) files->push_back(file);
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

void SetSaveRecordFolder(const wxString& folder) {
  const std::string given(folder.utf8_str());
  std::shared_ptr<SaveRecord> next;
  if (!given.empty()) {
    const std::string absolute = AbsoluteOf(given);
    if (!absolute.empty()) next = std::make_shared<SaveRecord>(absolute);
  }
  std::shared_ptr<SaveRecord> previous;
  {
    std::lock_guard<std::mutex> lock(RecordMutex());
    previous = std::move(RecordInForce());
    RecordInForce() = std::move(next);
  }
  // The previous record goes here, or with the last save that still writes into it.
}

std::vector<RemovedTempFile> RemoveRecordedTempFiles(const wxString& folderName) {
  std::vector<RemovedTempFile> removed;
  const std::string given(folderName.utf8_str());
  const std::string folder = given.empty() ? std::string(".") : given;
  std::vector<std::string> records;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (IsSaveRecordName(e->d_name)) records.push_back(JoinPath(folder, e->d_name));
    closedir(d);
  }
  // No record holds more than the saves of one run under way at once; anything longer is no record.
  constexpr size_t kMostBytes = size_t{1} << 24;
  for (const std::string& path : records) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    // A copy of the program that still runs holds its record locked: its saves are under way.
    if (!LockFile(fd, LOCK_EX | LOCK_NB) || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) ||
        ::lstat(path.c_str(), &named) != 0 || !SameFile(held, named) ||
        static_cast<unsigned long long>(held.st_size) > kMostBytes) {
      ::close(fd);
      continue;
    }
    std::string bytes(static_cast<size_t>(held.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    // The names written down and not struck out, in their order. A line without its end was cut
    // short as it was written: its name was never given.
    std::vector<std::string> names;
    size_t at = 0;
    for (size_t end; (end = bytes.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string_view line(bytes.data() + at, end - at);
      if (line.empty()) continue;
      const std::string name = UnescapedName(line.substr(1));
      if (line[0] == '+') {
        names.push_back(name);
      } else if (line[0] == '-') {
        const auto it = std::find(names.rbegin(), names.rend(), name);
        if (it != names.rend()) names.erase(std::next(it).base());
      }
    }
    for (const std::string& name : names) {
      // Only what is surely a temporary file of the program's, where the user may write.
      const size_t slash = name.rfind('/');
      if (name.empty() || name.front() != '/' || !IsAtomicWriteTempName(name.substr(slash + 1)) ||
          !UserMayWrite(FolderOf(name)))
        continue;
      RemovedTempFile file;
      if (RemoveUnlockedTempFile(name, file)) removed.push_back(file);
    }
    ::unlink(path.c_str());
    ::close(fd);
  }
  return removed;
}

WriterAbilities SetWriterAbilities(WriterAbilities abilities) {
  const WriterAbilities previous = Abilities();
  Abilities() = abilities;
  return previous;
}

bool WriteLinesAtomic(const wxString& path, const wxArrayString& lines, wxString* error, int newFileMode) {
  std::string bytes;
  for (const wxString& line : lines) {
    bytes += EncodeUtf8(line);
    bytes.push_back('\n');
  }
  return WriteFileAtomic(path, bytes, error, newFileMode);
}
