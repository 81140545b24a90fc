/*
 * MakeTle prints a TleFields into the fixed columns of both lines, 68 characters each, and
 * WithChecksum appends the 69th.
 */
#pragma once
// Builds well-formed two-line element sets (with correct checksums) from chosen elements.
#include <cstdio>
#include <string>

#include "satellites/TwoLineElements.h"

namespace kvtest {

struct TleFields {
  int norad = 90001;
  const char* epoch = "06176.50000000";
  const char* bstar = " 10000-3";  // columns 54-61
  double incl = 51.6, node = 80.0;
  // Printed as seven digits without the decimal point: 5000 becomes 0005000, read as 0.0005.
  int ecc7 = 5000;  // eccentricity x 1e7
  double argp = 90.0, mo = 45.0, revPerDay = 15.5;
};

inline std::string WithChecksum(std::string line68) {
  return line68 + static_cast<char>('0' + TleChecksum(line68));
}

inline void MakeTle(const TleFields& f, std::string& line1, std::string& line2) {
  // The printf widths are only minimums, so a value wider than its field, such as a six-digit
  // norad, shifts every later column.
  char b[128];
  std::snprintf(b, sizeof b, "1 %05dU 06001A   %14s  .00000000  00000-0 %8s 0  999", f.norad, f.epoch, f.bstar);
  line1 = WithChecksum(b);
  std::snprintf(b, sizeof b, "2 %05d %8.4f %8.4f %07d %8.4f %8.4f %11.8f%5d", f.norad, f.incl, f.node, f.ecc7, f.argp,
                f.mo, f.revPerDay, 1);
  line2 = WithChecksum(b);
}

}  // namespace kvtest
