#include "TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/FileUtils.h"
#include "core/SearchWait.h"

namespace fs = std::filesystem;

namespace kvtest {

std::string DataPath(const std::string& relative) { return std::string(KV_TEST_DATA_DIR) + "/" + relative; }

std::string ShippedPath(const std::string& relative) { return std::string(KV_DATA_DIR) + "/" + relative; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  fs::path p(path);
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

FileBlocked::FileBlocked(const std::string& path) : path_(path) {
  existed_ = fs::is_regular_file(path_);
  if (existed_) bytes_ = ReadFile(path_);
  std::error_code ec;
  fs::remove(path_, ec);
  // A file inside, so that the folder is not empty either.
  blocked_ = fs::create_directories(path_, ec) && WriteFile(path_ + "/blocked", "");
  if (!blocked_) throw std::runtime_error("cannot block " + path_);
}

void FileBlocked::Release() {
  if (!blocked_) return;
  blocked_ = false;
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (existed_) WriteFile(path_, bytes_);
}

namespace {
// The files refused while any UnreadableFile lives, and the check that was in force before the first.
struct Unreadable {
  std::vector<std::pair<unsigned long long, unsigned long long>> files;
  ReadAccessCheck before;
};
Unreadable& UnreadableFiles() {
  static Unreadable unreadable;
  return unreadable;
}
}  // namespace

UnreadableFile::UnreadableFile(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) throw std::runtime_error("no file " + path);
  id_ = {st.st_dev, st.st_ino};
  Unreadable& u = UnreadableFiles();
  if (u.files.empty())
    u.before = SetReadAccessCheck([](const std::string& p) {
      const Unreadable& now = UnreadableFiles();
      struct stat at;
      if (stat(p.c_str(), &at) == 0)
        for (const auto& file : now.files)
          if (file.first == at.st_dev && file.second == at.st_ino) return false;
      return !now.before || now.before(p);
    });
  u.files.push_back(id_);
}

UnreadableFile::~UnreadableFile() {
  Unreadable& u = UnreadableFiles();
  u.files.erase(std::find(u.files.begin(), u.files.end(), id_));
  if (u.files.empty()) SetReadAccessCheck(std::move(u.before));
}

namespace {

std::string ReadProcFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

// Whether a thread of this process waits in the kernel for the other end of a pipe to be opened.
// `hidden` is set when threads sleep and not one says where: the system keeps it to itself.
bool ThreadWaitsForPipePartner(bool& hidden) {
  hidden = false;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) {
    hidden = true;
    return false;
  }
  bool waits = false, told = false, sleeping = false;
  while (const dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    const std::string task = std::string("/proc/self/task/") + e->d_name;
    const std::string wchan = ReadProcFile(task + "/wchan");
    if (wchan == "wait_for_partner" || wchan == "fifo_open") waits = true;
    if (!wchan.empty() && wchan != "0") {
      told = true;
      continue;
    }
    // The state follows the command name, which may hold blanks and parentheses.
    const std::string stat = ReadProcFile(task + "/stat");
    const size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S') sleeping = true;
  }
  closedir(tasks);
  hidden = sleeping && !told;
  return waits;
}

}  // namespace

NamedPipe::NamedPipe(const std::string& path) : path_(path) {
  if (mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("cannot make a pipe at " + path_);
  // Opened before any reader or writer of the test comes: a writer that opens it without waiting
  // finds a reader, and what it writes is taken out.
  readEnd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (readEnd_ < 0) throw std::runtime_error("cannot open the pipe at " + path_);
  thread_ = std::thread([this] { Serve(); });
}

NamedPipe::~NamedPipe() {
  stop_ = true;
  thread_.join();
  ::close(readEnd_);
  ::unlink(path_.c_str());
  if (waited_) ADD_FAILURE() << "a reader waited for a writer on the named pipe " << path_;
}

size_t NamedPipe::Written() {
  Drain();  // what came since the thread last looked
  return written_.load();
}

void NamedPipe::Drain() {
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(readEnd_, buffer, sizeof buffer)) > 0) written_ += static_cast<size_t>(n);
}

void NamedPipe::Serve() {
  // A thread on its way to sleep is sleeping and has no place yet: hidden only when it stays so.
  int hiddenScans = 0;
  while (!stop_) {
    Drain();
    bool hidden = false;
    const bool waits = ThreadWaitsForPipePartner(hidden);
    if (waits) waited_ = true;
    hiddenScans = hidden ? hiddenScans + 1 : 0;
    if (waits || hiddenScans >= 3) {
      // Succeeds at once, as this object holds the pipe open to read; the waiting reader goes on, and
      // reads the end of the file once this end is closed.
      const int writeEnd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writeEnd >= 0) ::close(writeEnd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TempDir::TempDir(bool chdir) {
  std::string tmpl = (fs::temp_directory_path() / "kvtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  if (chdir) {
    oldCwd_ = fs::current_path().string();
    fs::current_path(path_);
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!oldCwd_.empty()) fs::current_path(oldCwd_, ec);
  fs::remove_all(path_, ec);
}

SearchGate::SearchGate() {
  SetSearchWaitCheck([this](const char* wordsKey) {
    asked.push_back(wordsKey);
    return busy;
  });
}

SearchGate::~SearchGate() { SetSearchWaitCheck(nullptr); }

}  // namespace kvtest
