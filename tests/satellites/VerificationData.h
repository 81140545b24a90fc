#pragma once
// Readers for the published SGP4 verification set kept in tests/data/satellites.
#include <map>
#include <string>
#include <vector>

namespace kvtest {

struct VerificationSet {
  std::string comment;
  std::string line1, line2;  // cut to 69 columns
  double start = 0, stop = 0, step = 0;
  int norad = 0;
};

struct VerificationRow {
  double t;
  double r[3], v[3];
};

// The element sets of SGP4-VER.TLE in file order.
std::vector<VerificationSet> ReadVerificationSets();
// The expected listings of tcppver.out, in file order (a catalogue number may appear twice).
std::vector<std::pair<int, std::vector<VerificationRow>>> ReadVerificationListings();

}  // namespace kvtest
