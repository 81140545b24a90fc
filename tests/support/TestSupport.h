#pragma once
// Helpers shared by the tests: fixture paths and throw-away working directories.
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kvtest {

// Path of a fixture under tests/data.
std::string DataPath(const std::string& relative);
// Path of a shipped file under data/.
std::string ShippedPath(const std::string& relative);
// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Writes bytes to a file, creating parent folders; true on success.
bool WriteFile(const std::string& path, const std::string& bytes);

// While the object lives a folder stands where the file was: no one, the root user included, can
// write the file then (renaming a new file over a folder fails). The file comes back with its bytes
// when the object goes, or at Release.
class FileBlocked {
 public:
  explicit FileBlocked(const std::string& path);
  ~FileBlocked() { Release(); }
  FileBlocked(const FileBlocked&) = delete;
  FileBlocked& operator=(const FileBlocked&) = delete;
  void Release();

 private:
  std::string path_;
  std::string bytes_;
  bool existed_ = false, blocked_ = false;
};

// While the object lives the program's readers take the file for one the user may not read, as a
// file of mode 0200 is to any account but the superuser's (who reads everything, and runs the tests
// on CI): the read check (SetReadAccessCheck) refuses it, known by its inode wherever a path to it
// leads. The test's own ReadFile still reads it. Several may live at once and go in any order; the
// check in force before the first comes back when the last goes.
class UnreadableFile {
 public:
  explicit UnreadableFile(const std::string& path);
  ~UnreadableFile();
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

 private:
  std::pair<unsigned long long, unsigned long long> id_;
};

// A named pipe in a file's place while the object lives: no program's reader or writer may wait on
// it. A reader that opens it the plain way waits for a writer, for ever; so a thread of the object
// watches where the process's threads wait, and when one waits for the other end of a pipe it opens
// the pipe to write and closes it again, which lets the reader go on (it reads an empty file). The
// wait is a failure of the test, added when the object goes. (Where the system does not tell where
// its threads wait, the thread lets readers go in any case, and a wait goes unseen.) The object also
// holds the pipe open to read, and takes out whatever a writer puts in, which Written counts. The pipe
// is removed when the object goes.
class NamedPipe {
 public:
  explicit NamedPipe(const std::string& path);
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;
  // Bytes that writers have put into the pipe.
  size_t Written();

 private:
  void Serve();
  void Drain();

  std::string path_;
  int readEnd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> waited_{false};
  std::atomic<size_t> written_{0};
  std::thread thread_;
};

// While it lives, the search gate (core/SearchWait.h) is this stand-in for the main window's: it
// writes down the words each change asked with and answers `busy`, as the window does while a search
// runs (the words then stand for the box the window would show).
class SearchGate {
 public:
  SearchGate();
  ~SearchGate();
  SearchGate(const SearchGate&) = delete;
  SearchGate& operator=(const SearchGate&) = delete;
  bool busy = true;
  std::vector<std::string> asked;
};

// A fresh empty directory, removed with everything in it when the object goes. With chdir the
// process works inside it until then (the program resolves its files against the working directory).
class TempDir {
 public:
  explicit TempDir(bool chdir = false);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string oldCwd_;
};

}  // namespace kvtest
