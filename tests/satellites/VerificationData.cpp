/*
 * Both readers scan a data file line by line and let a heading or first line apply to what follows
 * it, so the order of lines in the file matters.
 */
#include "VerificationData.h"

#include <cstdlib>
#include <sstream>

#include "TestSupport.h"

namespace kvtest {

std::vector<VerificationSet> ReadVerificationSets() {
  std::istringstream in(ReadFile(DataPath("satellites/SGP4-VER.TLE")));
  std::vector<VerificationSet> sets;
  std::string line, comment, line1;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#", 0) == 0) {
      comment = line;
      continue;
    }
    if (line.rfind("1 ", 0) == 0) {
      line1 = line.substr(0, 69);
      continue;
    }
    if (line.rfind("2 ", 0) == 0) {
      VerificationSet s;
      // The last # line read is kept, so several sets can share one comment.
      s.comment = comment;
      s.line1 = line1;
      s.line2 = line.substr(0, 69);
      // Columns past 69 hold start, stop and step; without them the three stay 0.
      std::istringstream extra(line.size() > 69 ? line.substr(69) : std::string());
      extra >> s.start >> s.stop >> s.step;
      s.norad = std::atoi(line.substr(2, 5).c_str());
      sets.push_back(s);
    }
  }
  return sets;
}

std::vector<std::pair<int, std::vector<VerificationRow>>> ReadVerificationListings() {
  std::istringstream in(ReadFile(DataPath("satellites/tcppver.out")));
  std::vector<std::pair<int, std::vector<VerificationRow>>> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("xx") != std::string::npos) {
      // atoi stops at the first non-digit, so a heading "5 xx" gives 5.
      out.emplace_back(std::atoi(line.c_str()), std::vector<VerificationRow>());
      continue;
    }
    if (out.empty()) continue;
    std::istringstream row(line);
    VerificationRow r;
    // Only lines starting with seven numbers become rows; further columns are ignored.
    if (row >> r.t >> r.r[0] >> r.r[1] >> r.r[2] >> r.v[0] >> r.v[1] >> r.v[2]) out.back().second.push_back(r);
  }
  return out;
}

}  // namespace kvtest
