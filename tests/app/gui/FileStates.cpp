/*
 * Takes snapshots of a directory tree and reduces two of them to a short text of what changed in
 * between. A caller runs ReadFiles before and after a step; Written then pairs the two maps by
 * relative path, and Describe joins the result into one string, which is empty when nothing
 * changed.
 */
#include "FileStates.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "TestSupport.h"

namespace apptest {

Files ReadFiles(const std::string& dir) {
  namespace fs = std::filesystem;
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == "bootlog.txt") continue;
    struct stat st {};
    if (stat(entry.path().c_str(), &st) != 0) continue;
    files[fs::relative(entry.path(), dir).string()] =
        FileState{kvtest::ReadFile(entry.path()), st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return files;
}

std::map<std::string, std::string> Written(const Files& before, const Files& after) {
  std::map<std::string, std::string> written;
  for (const auto& [name, state] : after) {
    auto it = before.find(name);
    // A file rewritten with the same bytes but a newer time still counts as written: it gets an
    // entry with no lines.
    if (it != before.end() && it->second == state) continue;
    std::string& lines = written[name];
    if (it == before.end()) {
      lines = "(new)";
      continue;
    }
    std::istringstream was(it->second.bytes), is(state.bytes);
    // Lines are compared by position: "a", "b" turned into "a", "c", "d" gives "[c] [d] ".
    for (std::string a, b; std::getline(is, b);)
      if (!std::getline(was, a) || a != b) lines += "[" + b + "] ";
  }
  for (const auto& entry : before)
    if (!after.count(entry.first)) written[entry.first] = "(removed)";
  return written;
}

std::string Describe(const std::map<std::string, std::string>& written) {
  std::string text;
  for (const auto& [name, lines] : written) text += name + " " + lines + "\n";
  return text;
}

}  // namespace apptest
