#pragma once
// The resident memory of the benchmark's own process, for counters of how far a piece of work
// raises it at its peak.
#include <fstream>
#include <string>

// A line of /proc/self/status in MiB ("VmRSS:", "VmHWM:").
inline double StatusMiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  return 0;
}

// Brings the peak down to the memory in use, so that an earlier benchmark's cannot hide this one's,
// and gives that memory: the peak's rise is StatusMiB("VmHWM:") less it.
inline double StartPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusMiB("VmRSS:");
}
