#pragma once
// A fresh folder under the system's temporary folder for a benchmark's files, removed with everything
// in it when the object goes (the working directory is moved out of it first).
#include <cstdlib>
#include <filesystem>
#include <string>

class BenchTempDir {
 public:
  explicit BenchTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    m_path = pattern;
  }
  ~BenchTempDir() {
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  BenchTempDir(const BenchTempDir&) = delete;
  BenchTempDir& operator=(const BenchTempDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};
