// kv_catalogue_tool: writes the sky-zone tables and converts star catalogues into the program's
// binary files.
//
//   kv_catalogue_tool zones   <StarCatalogs dir>
//   kv_catalogue_tool bsc     <bright-star table> <StarCatalogs dir>
//   kv_catalogue_tool sky2000 <sky2kv4.dat> <StarCatalogs dir>
//   kv_catalogue_tool tycho2  <catalog.dat> [suppl_1.dat ...] <StarCatalogs dir>
//
// The catalogue commands read the zone tables from the StarCatalogs dir, so `zones` comes first.
// Every run over the same input writes the same bytes.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CatalogueConverters.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Exit status 2 marks a command line that was not understood, while Error gives 1 for a run that
// started and failed, so a calling script can tell them apart.
int Usage() {
  std::cerr << "usage: kv_catalogue_tool zones <StarCatalogs dir>\n"
               "       kv_catalogue_tool bsc <bright-star table> <StarCatalogs dir>\n"
               "       kv_catalogue_tool sky2000 <sky2kv4.dat> <StarCatalogs dir>\n"
               "       kv_catalogue_tool tycho2 <catalog.dat> [more Tycho-2 files] <StarCatalogs dir>\n";
  return 2;
}

int Error(const std::string& text) {
  std::cerr << "kv_catalogue_tool: " << text << "\n";
  return 1;
}

// An existing name counts as success, so that a repeated run works. mkdir creates only the last
// component of the path, so the parent directory must already be there.
bool MakeDir(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

// Prints the reason for a failure itself, so the callers only have to turn false into exit status
// 1.
bool Write(const std::string& path, const std::string& bytes) {
  std::string why;
  if (catconv::WriteFileReplacing(path, bytes, &why)) return true;
  std::cerr << "kv_catalogue_tool: " << why << "\n";
  return false;
}

void PrintReport(const std::string& what, const catconv::Report& r) {
  std::cerr << what << ": " << r.linesRead << " lines, " << r.starsKept << " stars, " << r.warnings.size()
            << " lines skipped\n";
  // The total above counts every warning, but only the first 20 are printed: 500 warnings give the
  // count 500 and 20 lines.
  const std::size_t shown = r.warnings.size() < 20 ? r.warnings.size() : 20;
  for (std::size_t i = 0; i < shown; ++i) std::cerr << "  " << r.warnings[i] << "\n";
}

bool LoadZones(const std::string& dir, catlayout::ZoneTables& zones) {
  std::string why;
  if (zones.Load(dir + "/zonesb.dat", dir + "/zoness.dat", &why)) return true;
  std::cerr << "kv_catalogue_tool: " << why << " (run the zones command first)\n";
  return false;
}

// Largest distance, degrees, from a direction to the centre of the zone and of the subzone it is
// given, over the subdivision points of a finer icosahedral grid: the tables are unusable when
// either exceeds the margins the program culls with.
void WorstDistances(const catlayout::ZoneTables& t, double& zoneDeg, double& subDeg) {
  // Only the zone centres of this grid are used, as test directions; its own subzones play no
  // part.
  const catlayout::ZoneTables probe = catlayout::BuildGeodesicZones(97, 1);
  // The smallest cosine belongs to the largest angle, so both start at 1 (angle 0) and only fall.
  // A product rounded to slightly above 1 can therefore never reach acos below, which would return
  // NaN for it.
  double zoneCos = 1, subCos = 1;
  for (int i = 0; i < probe.ZoneCount(); ++i) {
    const double* v = probe.Zone(i).v;
    int zone, sub;
    // Locate gives the subzone as a position within its zone's list; SubZonesOf(zone)[sub] turns
    // that into the index that SubZone takes.
    t.Locate(v, zone, sub);
    const double* zc = t.Zone(zone).v;
    const double* sc = t.SubZone(t.SubZonesOf(zone)[sub]).v;
    // The dot products are taken as cosines, which holds only while the centres and the test
    // directions are unit vectors.
    const double a = v[0] * zc[0] + v[1] * zc[1] + v[2] * zc[2];
    const double b = v[0] * sc[0] + v[1] * sc[1] + v[2] * sc[2];
    if (a < zoneCos) zoneCos = a;
    if (b < subCos) subCos = b;
  }
  zoneDeg = std::acos(zoneCos) * 180 / kPi;
  subDeg = std::acos(subCos) * 180 / kPi;
}

// Builds and measures the tables in memory first and touches the disk only once they have passed
// the limits, so a rejected geometry leaves the present files as they were.
int Zones(const std::string& dir) {
  const catlayout::ZoneTables t = catlayout::BuildGeodesicZones();
  std::size_t most = 0;
  for (int z = 0; z < t.ZoneCount(); ++z) most = std::max(most, t.SubZonesOf(z).size());
  double zoneDeg, subDeg;
  WorstDistances(t, zoneDeg, subDeg);
  std::cerr << t.ZoneCount() << " zones, " << t.SubZoneCount() << " subzones, at most " << most
            << " in a zone; farthest point " << zoneDeg << " deg from its zone centre, " << subDeg
            << " deg from its subzone centre\n";
  // A distance equal to its margin is already refused, whereas the zone count and the subzones per
  // zone may reach their maximum.
  if (t.ZoneCount() > catlayout::kMaxZones || most > static_cast<std::size_t>(catlayout::kMaxSubZonesPerZone) ||
      zoneDeg >= catlayout::kZoneMarginDeg || subDeg >= catlayout::kSubZoneMarginDeg)
    return Error("zone geometry outside the program's limits");
  if (!MakeDir(dir)) return Error("cannot create " + dir);
  // The second table is written only if the first one succeeded; a failure of either gives status
  // 1.
  return Write(dir + "/zonesb.dat", t.ZoneBytes()) && Write(dir + "/zoness.dat", t.SubZoneBytes()) ? 0 : 1;
}

// Loads the zones, reads and checks the table, encodes it in memory and only then creates the
// directory and writes. An error at any earlier step leaves bsc.cat unchanged.
int Bsc(const std::string& table, const std::string& dir) {
  catlayout::ZoneTables zones;
  if (!LoadZones(dir, zones)) return 1;
  std::ifstream in(table);
  if (!in) return Error("cannot open " + table);
  std::vector<catlayout::BscStar> stars;
  catconv::Report report;
  if (!catconv::ReadBscTable(in, stars, report)) return Error("cannot read " + table);
  PrintReport(table, report);
  // Stricter than the other two catalogue commands, which print their warnings and carry on: here
  // a single warning ends the run.
  if (!report.warnings.empty()) return Error("the bright-star table has bad lines");
  std::string bytes, why;
  if (!catconv::BuildBscFile(stars, zones, catlayout::kBscStarCount, bytes, &why)) return Error(why);
  if (!MakeDir(dir + "/BSC")) return Error("cannot create " + dir + "/BSC");
  return Write(dir + "/BSC/bsc.cat", bytes) ? 0 : 1;
}

// Warnings do not stop this conversion. What decides is whether enough stars with a magnitude
// remain for SelectBrightest.
int Sky2000(const std::string& input, const std::string& dir) {
  catlayout::ZoneTables zones;
  if (!LoadZones(dir, zones)) return 1;
  std::ifstream in(input);
  if (!in) return Error("cannot open " + input);
  std::vector<catconv::Sky2000Entry> entries;
  catconv::Report report;
  if (!catconv::ReadSky2000(in, entries, report)) return Error("cannot read " + input);
  PrintReport(input, report);
  std::string bytes, why;
  // The selection has to come before the build, because BuildSky2000File is given the same count
  // as a requirement and refuses any other number of entries.
  if (!catconv::SelectBrightest(entries, catlayout::kSky2000StarCount, &why)) return Error(why);
  if (!catconv::BuildSky2000File(entries, zones, catlayout::kSky2000StarCount, bytes, &why)) return Error(why);
  if (!MakeDir(dir + "/Sky2000")) return Error("cannot create " + dir + "/Sky2000");
  return Write(dir + "/Sky2000/sky2000.cat", bytes) ? 0 : 1;
}

// Gathers the stars of all inputs before building, since a zone file can hold stars from several
// of them. This relies on ReadTycho2 adding to the entries it is handed.
int Tycho2(const std::vector<std::string>& inputs, const std::string& dir) {
  catlayout::ZoneTables zones;
  if (!LoadZones(dir, zones)) return 1;
  std::vector<catconv::Tycho2Entry> entries;
  for (const std::string& input : inputs) {
    std::ifstream in(input);
    if (!in) return Error("cannot open " + input);
    // A fresh report for each input keeps the printed line and star counts per file.
    catconv::Report report;
    if (!catconv::ReadTycho2(in, entries, report)) return Error("cannot read " + input);
    PrintReport(input, report);
  }
  catconv::Tycho2Files files;
  std::string why;
  if (!catconv::BuildTycho2Files(entries, zones, files, &why)) return Error(why);
  const std::string out = dir + "/Tycho2";
  if (!MakeDir(out)) return Error("cannot create " + out);
  for (std::size_t z = 0; z < files.zoneFiles.size(); ++z)
    if (!Write(out + "/" + catlayout::Tycho2ZoneFileName(static_cast<int>(z)), files.zoneFiles[z])) return 1;
  // The index goes last: if a zone file cannot be written, the loop above returns and the old
  // gsc.dat stays in place.
  return Write(out + "/gsc.dat", files.index) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string cmd = args[0];
  if (cmd == "zones" && args.size() == 2) return Zones(args[1]);
  if (cmd == "bsc" && args.size() == 3) return Bsc(args[1], args[2]);
  if (cmd == "sky2000" && args.size() == 3) return Sky2000(args[1], args[2]);
  // Everything between the command and the last argument is an input. For "tycho2 a b dir" args
  // has four elements, the inputs are a and b, and dir is the output directory. A wrong argument
  // count for any command falls through to the usage text.
  if (cmd == "tycho2" && args.size() >= 3)
    return Tycho2(std::vector<std::string>(args.begin() + 1, args.end() - 1), args.back());
  return Usage();
}
