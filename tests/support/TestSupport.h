#pragma once
// Helpers shared by the tests: fixture paths and throw-away working directories.
#include <string>

namespace kvtest {

// Path of a fixture under tests/data.
std::string DataPath(const std::string& relative);
// Path of a shipped file under data/.
std::string ShippedPath(const std::string& relative);
// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Writes bytes to a file, creating parent folders; true on success.
bool WriteFile(const std::string& path, const std::string& bytes);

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
