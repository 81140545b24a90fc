#pragma once
// What a step of a test wrote below the program's working directory: every file's bytes and the time
// it was last written, taken before and after, and the files that differ with the lines that differ.
#include <map>
#include <string>

namespace apptest {

struct FileState {
  std::string bytes;
  long long written = 0;  // nanoseconds
  bool operator==(const FileState& o) const { return bytes == o.bytes && written == o.written; }
};
using Files = std::map<std::string, FileState>;

// Every file below the folder but the boot log, by its path relative to the folder.
Files ReadFiles(const std::string& dir);

// The files written, made or removed between the two states, each with the lines that differ
// ("(new)", "(removed)" for whole files).
std::map<std::string, std::string> Written(const Files& before, const Files& after);

// One line per file written: its name and its lines that differ.
std::string Describe(const std::map<std::string, std::string>& written);

}  // namespace apptest
