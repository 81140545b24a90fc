#pragma once
// Converters from published star catalogue formats into the program's binary catalogue files
// (layouts in astro/CatalogueLayout.h). Every converter assigns each star its zone and subzone from
// the zone tables and orders the records so that the brightest star of each subzone comes first.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "astro/CatalogueLayout.h"

namespace catconv {

// Problems met in an input: lines skipped with the reason, values clamped. A conversion goes on
// past them; the caller decides whether they matter.
struct Report {
  long linesRead = 0;
  long starsKept = 0;
  std::vector<std::string> warnings;
  void Warn(long line, const std::string& text);
};

// ---- Bright Star Catalogue -------------------------------------------------------------------

// The joined bright-star table written by tools/stars/make_star_data.py: one star per line,
// blank-separated:
//   HR  RA(deg, J2000)  Dec(deg)  pmRA*cos(dec)(mas/yr)  pmDec(mas/yr)  parallax(mas)  RV(km/s)  B-V  V
// Lines starting with '#' and empty lines are skipped.
bool ReadBscTable(std::istream& in, std::vector<catlayout::BscStar>& stars, Report& report);

// ---- SKY2000 Master Catalog, version 4 (sky2kv4.dat, 520-byte fixed-column lines) ------------

struct Sky2000Entry {
  catlayout::Sky2000Star star;
  long skymapId = 0;
  bool hasMagnitude = false;
};
// False (with the reason) for a line that has no position or a value the record cannot hold. Blank
// optional fields become 0; a missing observed V falls back to the derived V; a missing B-V stays 0;
// a magnitude brighter than -1.45 or a colour below -0.38 is stored at that limit.
bool ParseSky2000Line(const std::string& line, Sky2000Entry& entry, std::string* error);
bool ReadSky2000(std::istream& in, std::vector<Sky2000Entry>& entries, Report& report);
// Keeps the `count` brightest entries that have a magnitude (ties by Skymap number); false when
// there are fewer.
bool SelectBrightest(std::vector<Sky2000Entry>& entries, std::size_t count, std::string* error);

// ---- Tycho-2 (catalog.dat: 206-byte lines, fields separated by '|') ---------------------------

struct Tycho2Entry {
  catlayout::Tycho2Star star;
  int tyc1 = 0, tyc2 = 0, tyc3 = 0;
};
// Mean place and proper motion when the line has them, else the observed place without motion.
// V = VT - 0.090 (BT - VT), B-V = 0.850 (BT - VT) with both magnitudes; with one of them that one
// and B-V 0.5. A magnitude below 0 is stored as 0, a proper motion beyond its field at the limit.
bool ParseTycho2Line(const std::string& line, Tycho2Entry& entry, std::string* error);
bool ReadTycho2(std::istream& in, std::vector<Tycho2Entry>& entries, Report& report);

// ---- Writers ---------------------------------------------------------------------------------

// Assign zones, sort (zone, subzone, magnitude, number) and encode. `requiredCount` 0 accepts any
// number of stars; otherwise the star count must match (the program refuses other sizes).
bool BuildBscFile(std::vector<catlayout::BscStar> stars, const catlayout::ZoneTables& zones,
                  std::size_t requiredCount, std::string& bytes, std::string* error);
bool BuildSky2000File(std::vector<Sky2000Entry> entries, const catlayout::ZoneTables& zones,
                      std::size_t requiredCount, std::string& bytes, std::string* error);

// One file per zone (every zone of the table gets one, possibly empty), records in ascending
// magnitude, and the gsc.dat index: for each zone, one line per TYC1 found in it with the
// lowest and highest TYC2, ordered by zone and TYC1.
struct Tycho2Files {
  std::vector<std::string> zoneFiles;  // index = zone
  std::string index;                   // gsc.dat
};
bool BuildTycho2Files(std::vector<Tycho2Entry> entries, const catlayout::ZoneTables& zones, Tycho2Files& files,
                      std::string* error);

// Writes the bytes to a temporary name beside the path and renames it into place.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace catconv
