/*
 * Turns the text of three star catalogues into fixed-size binary records. The readers go line by
 * line, drop a bad line with a warning in the Report and fail only when the stream itself breaks.
 * SelectBrightest can cut the SKY2000 list before it is built. The builders work on their own copy
 * of the list, find each star's zone and subzone, sort and encode into strings, and there a single
 * star that cannot be encoded fails the whole build. Nothing is written to disk until
 * WriteFileReplacing gets finished bytes.
 */
#include "CatalogueConverters.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

using catlayout::BscStar;
using catlayout::Sky2000Star;
using catlayout::Tycho2Star;
using catlayout::ZoneTables;

namespace catconv {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
// Arcseconds in one radian, 180 * 3600 / pi; dividing by it turns arcseconds into radians.
constexpr double kArcsecPerRadian = 206264.80624709636;
// mas/yr -> radians per Julian century
constexpr double kMasPerYearToRadPerCentury = 0.1 / kArcsecPerRadian;
// Limits of the SKY2000 record's magnitude and colour fields (their offsets).
constexpr double kSky2000BrightestMagnitude = -1.45;
constexpr double kSky2000BluestColour = -0.38;

// Returns false in every case, so a caller can set the message and leave in one statement. The
// error pointer may be null.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Text of nothing but blanks becomes empty. The carriage return is stripped too, so files with
// either line ending read alike.
std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  const std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Columns are 1-based and inclusive; a field beyond the end of the line is blank.
std::string Columns(const std::string& line, int first, int last) {
  // Checked first because substr throws when it starts beyond the end. Columns 28 to 35 become 8
  // characters from index 27, fewer if the line stops inside the field.
  if (static_cast<int>(line.size()) < first) return "";
  return Trim(line.substr(first - 1, last - first + 1));
}

// Whole-text number; blank or trailing junk fails.
bool ToDouble(const std::string& text, double& out) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  // strtod reports overflow only through errno and never clears it, so it is cleared here. The end
  // pointer catches 12x, and isfinite the words inf and nan, which strtod accepts.
  errno = 0;
  const double v = std::strtod(t.c_str(), &end);
  if (errno != 0 || end == t.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  // Written only on success; callers rely on this to keep their default for a blank field.
  out = v;
  return true;
}

// The same rules for whole numbers. Base 10 is fixed so that 08 reads as eight and not as a faulty
// octal number; 1.5 fails at the point.
bool ToLong(const std::string& text, long& out) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (errno != 0 || end == t.c_str() || *end != '\0') return false;
  out = v;
  return true;
}

// The catalogue gives the motion along the sky, already multiplied by cos(dec); dividing by it
// gives the rate of right ascension itself. At 60 degrees 100 mas a year becomes 200, or 20
// arcseconds a century. At the pole the quotient has no meaning and 0 is returned.
double RaRateFromStar(double pmRaStarMasPerYear, double decRad) {
  const double c = std::cos(decRad);
  return c > 1e-9 ? pmRaStarMasPerYear / c * kMasPerYearToRadPerCentury : 0.0;
}

// Takes radians. The indices can come back negative, which BuildTycho2Files checks before it uses
// them.
void Locate(const ZoneTables& zones, double ra, double dec, int& zone, int& subzone) {
  double v[3];
  catlayout::UnitVector(ra, dec, v);
  zones.Locate(v, zone, subzone);
}

}  // namespace

void Report::Warn(long line, const std::string& text) {
  warnings.push_back("line " + std::to_string(line) + ": " + text);
}

// ---- Bright Star Catalogue table --------------------------------------------------------------

bool ReadBscTable(std::istream& in, std::vector<BscStar>& stars, Report& report) {
  std::string line;
  while (std::getline(in, line)) {
    // Blank and comment lines are counted too, so a warning names the line as an editor shows it.
    ++report.linesRead;
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    std::istringstream fields(t);
    std::string f[9];
    int n = 0;
    while (n < 9 && fields >> f[n]) ++n;
    // A tenth field rejects the line just as a missing one does, since either would mean shifted
    // columns.
    std::string extra;
    if (n != 9 || (fields >> extra)) {
      report.Warn(report.linesRead, "expected 9 fields");
      continue;
    }
    long hr;
    double v[8];
    bool ok = ToLong(f[0], hr);
    // Stops at the first bad field. The range test below then does not read the unset values,
    // because it looks at ok first.
    for (int i = 0; i < 8 && ok; ++i) ok = ToDouble(f[i + 1], v[i]);
    if (!ok || v[1] < -90 || v[1] > 90) {
      report.Warn(report.linesRead, "bad number");
      continue;
    }
    BscStar s;
    s.hr = static_cast<int>(hr);
    // Brings any angle into 0 to below 360: -30 becomes 330 and 725 becomes 5. The outer remainder
    // turns a sum of exactly 360 into 0.
    s.ra = std::fmod(std::fmod(v[0], 360.0) + 360.0, 360.0) * kDeg;
    s.dec = v[1] * kDeg;
    // Uses the declination set above, so the order of these lines matters.
    s.pmRa = RaRateFromStar(v[2], s.dec);
    s.pmDec = v[3] * kMasPerYearToRadPerCentury;
    // Milliarcseconds to arcseconds to radians.
    s.parallax = v[4] / 1000.0 / kArcsecPerRadian;
    s.radialVelocity = v[5];
    s.colour = v[6];
    s.magnitude = v[7];
    stars.push_back(s);
    ++report.starsKept;
  }
  // The end of the input also stops the loop and is no failure; only a read error is. Rejected
  // lines show in the report alone.
  return !in.bad();
}

// ---- SKY2000 ----------------------------------------------------------------------------------

bool ParseSky2000Line(const std::string& line, Sky2000Entry& entry, std::string* error) {
  long id = 0;
  // The number and the position are required; the other fields may be blank. The caller's entry is
  // written only at the end, so a failure leaves it as it was.
  if (!ToLong(Columns(line, 28, 35), id)) return Fail(error, "no Skymap number");
  long rah, ram, ded, dem;
  double ras, des;
  if (!ToLong(Columns(line, 119, 120), rah) || !ToLong(Columns(line, 121, 122), ram) ||
      !ToDouble(Columns(line, 123, 129), ras) || !ToLong(Columns(line, 131, 132), ded) ||
      !ToLong(Columns(line, 133, 134), dem) || !ToDouble(Columns(line, 135, 140), des))
    return Fail(error, "no position");
  // The sign has its own column and is read apart from the degrees, because -00 read as a number
  // would lose it and put the star north.
  const bool south = Columns(line, 130, 130) == "-";
  Sky2000Entry e;
  e.skymapId = id;
  Sky2000Star& s = e.star;
  // An hour is 15 degrees: 6 h 30 min gives 97.5.
  s.ra = (rah + ram / 60.0 + ras / 3600.0) * 15.0 * kDeg;
  s.dec = (south ? -1.0 : 1.0) * (ded + dem / 60.0 + des / 3600.0) * kDeg;
  if (s.ra < 0 || s.ra >= 2 * kPi || std::fabs(s.dec) > kPi / 2) return Fail(error, "position out of range");
  double pmRa = 0, pmDe = 0, rv = 0, plx = 0, bv = 0, v = 0;
  ToDouble(Columns(line, 150, 157), pmRa);  // seconds of time per year
  ToDouble(Columns(line, 158, 165), pmDe);  // arcsec per year
  ToDouble(Columns(line, 168, 173), rv);
  ToDouble(Columns(line, 176, 183), plx);   // arcsec
  ToDouble(Columns(line, 259, 264), bv);
  // The second magnitude field is tried only when the first gives no number. With neither, v stays
  // 0, so the flag and not the value tells whether a magnitude is known.
  e.hasMagnitude = ToDouble(Columns(line, 233, 238), v) || ToDouble(Columns(line, 239, 243), v);
  long sao = 0;
  ToLong(Columns(line, 44, 49), sao);
  // Seconds of time to arcseconds, then a year to a century: 0.01 s a year is 15 arcseconds a
  // century. The rate is already one of right ascension, so no division by cos(dec) is needed.
  s.pmRa = pmRa * 15.0 * 100.0 / kArcsecPerRadian;
  s.pmDec = pmDe * 100.0 / kArcsecPerRadian;
  s.radialVelocity = rv;
  // A blank or negative parallax is stored as 0.
  s.parallax = plx > 0 ? plx / kArcsecPerRadian : 0.0;
  s.colour = bv;
  s.magnitude = v;
  s.sao = sao > 0 ? static_cast<std::uint32_t>(sao) : 0u;
  // The record cannot hold anything brighter than -1.45 or bluer than -0.38 (Sirius is -1.46):
  // such stars keep the field's limit rather than being lost.
  s.magnitude = std::max(s.magnitude, kSky2000BrightestMagnitude);
  s.colour = std::max(s.colour, kSky2000BluestColour);
  // A trial encoding whose bytes are thrown away. A star that does not fit is dropped here with
  // its line, whereas in BuildSky2000File it would fail the whole file.
  unsigned char scratch[catlayout::kSky2000RecordSize];
  std::string why;
  if (!catlayout::EncodeSky2000(s, scratch, &why)) return Fail(error, why);
  entry = e;
  return true;
}

bool ReadSky2000(std::istream& in, std::vector<Sky2000Entry>& entries, Report& report) {
  std::string line, why;
  while (std::getline(in, line)) {
    ++report.linesRead;
    if (Trim(line).empty()) continue;
    Sky2000Entry e;
    if (!ParseSky2000Line(line, e, &why)) {
      report.Warn(report.linesRead, why);
      continue;
    }
    entries.push_back(e);
    ++report.starsKept;
  }
  return !in.bad();
}

bool SelectBrightest(std::vector<Sky2000Entry>& entries, std::size_t count, std::string* error) {
  // Entries without a magnitude hold 0 and would pass for some of the brightest, so they go before
  // the sort. They are gone from the caller's list even if too few remain.
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Sky2000Entry& e) { return !e.hasMagnitude; }),
                entries.end());
  if (entries.size() < count)
    return Fail(error, "only " + std::to_string(entries.size()) + " entries have a magnitude; " +
                           std::to_string(count) + " are needed");
  std::stable_sort(entries.begin(), entries.end(), [](const Sky2000Entry& a, const Sky2000Entry& b) {
    if (a.star.magnitude != b.star.magnitude) return a.star.magnitude < b.star.magnitude;
    // Equal magnitudes are ordered by number, so which star falls at the cut does not depend on
    // the input order.
    return a.skymapId < b.skymapId;
  });
  // Only ever shortens the list, as the count was checked above.
  entries.resize(count);
  return true;
}

// ---- Tycho-2 ----------------------------------------------------------------------------------

bool ParseTycho2Line(const std::string& line, Tycho2Entry& entry, std::string* error) {
  std::vector<std::string> f;
  std::size_t start = 0;
  // Empty fields are kept, so the fixed indices below hold. The text after the last bar is a field
  // as well.
  for (;;) {
    const std::size_t bar = line.find('|', start);
    f.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  if (f.size() < 26) return Fail(error, "fewer than 26 fields");
  Tycho2Entry e;
  {
    std::istringstream ids(f[0]);
    std::string a, b, c;
    long t1, t2, t3;
    if (!(ids >> a >> b >> c) || !ToLong(a, t1) || !ToLong(b, t2) || !ToLong(c, t3) || t1 < 1 || t1 > 9999 ||
        t2 < 1 || t2 > 99999 || t3 < 1 || t3 > 4)
      return Fail(error, "bad Tycho identifier");
    e.tyc1 = static_cast<int>(t1);
    e.tyc2 = static_cast<int>(t2);
    e.tyc3 = static_cast<int>(t3);
  }
  double ra, dec, pmRa = 0, pmDe = 0;
  // The first position is used only if both its coordinates are there, and the motion is read only
  // with it. A star placed by fields 24 and 25 keeps a motion of 0.
  if (ToDouble(f[2], ra) && ToDouble(f[3], dec)) {
    ToDouble(f[4], pmRa);  // mas/yr, mu_alpha cos(dec)
    ToDouble(f[5], pmDe);
  } else if (!(ToDouble(f[24], ra) && ToDouble(f[25], dec))) {
    return Fail(error, "no position");
  }
  if (ra < 0 || ra >= 360 || dec < -90 || dec > 90) return Fail(error, "position out of range");
  double bt = 0, vt = 0;
  const bool hasBt = ToDouble(f[17], bt);
  const bool hasVt = ToDouble(f[19], vt);
  double v, bv = 0.5;
  // With both magnitudes the colour corrects the result: bt 10 and vt 9 give v = 8.91 and bv =
  // 0.85. With one alone it is taken as it stands and the colour stays at 0.5.
  if (hasBt && hasVt) {
    v = vt - 0.090 * (bt - vt);
    bv = 0.850 * (bt - vt);
  } else if (hasVt) {
    v = vt;
  } else if (hasBt) {
    v = bt;
  } else {
    return Fail(error, "no magnitude");
  }
  Tycho2Star& s = e.star;
  s.raDeg = ra;
  s.decDeg = dec;
  s.packedId = catlayout::PackTycho(e.tyc1, e.tyc2, e.tyc3);
  // Near the poles the rate of right ascension outgrows its field, and a few stars move faster
  // than the declination field holds: such a motion is kept at the field's limit, not the star lost.
  if (!catlayout::Tycho2PmRaRaw(pmRa, dec, s.pmRaRaw)) s.pmRaRaw = pmRa < 0 ? 0 : 65535;
  if (!catlayout::Tycho2PmDecRaw(pmDe, s.pmDecRaw)) s.pmDecRaw = pmDe < 0 ? 0 : 65535;
  // Magnitudes below 0 do not fit the field: such a star is stored at 0.
  const double magRaw = std::max(0.0, std::nearbyint(v * 1000.0));
  // The colour is shifted by 6 so that negative ones fit an unsigned field: 0.85 is stored as
  // 6850.
  const double colRaw = std::nearbyint((bv + 6.0) * 1000.0);
  // Has to precede the casts below, because converting a double outside the range of the 16-bit
  // type is undefined.
  if (magRaw > 65535 || colRaw < 0 || colRaw > 65535) return Fail(error, "photometry out of range");
  s.magnitudeRaw = static_cast<std::uint16_t>(magRaw);
  s.colourRaw = static_cast<std::uint16_t>(colRaw);
  entry = e;
  return true;
}

bool ReadTycho2(std::istream& in, std::vector<Tycho2Entry>& entries, Report& report) {
  std::string line, why;
  while (std::getline(in, line)) {
    ++report.linesRead;
    if (Trim(line).empty()) continue;
    Tycho2Entry e;
    if (!ParseTycho2Line(line, e, &why)) {
      report.Warn(report.linesRead, why);
      continue;
    }
    entries.push_back(e);
    ++report.starsKept;
  }
  return !in.bad();
}

// ---- Writers ----------------------------------------------------------------------------------

namespace {

// Needs zone and subzone filled in beforehand. Within a subzone the brightest come first, and the
// key settles ties so that the output does not depend on the input order.
template <typename Star, typename Key>
void SortBySubzone(std::vector<Star>& stars, Key key) {
  std::stable_sort(stars.begin(), stars.end(), [&](const Star& a, const Star& b) {
    if (a.zone != b.zone) return a.zone < b.zone;
    if (a.subzone != b.subzone) return a.subzone < b.subzone;
    if (a.magnitude != b.magnitude) return a.magnitude < b.magnitude;
    return key(a) < key(b);
  });
}

// A required count of 0 accepts any number of stars.
bool CheckCount(std::size_t have, std::size_t required, std::string* error) {
  if (required == 0 || have == required) return true;
  return Fail(error, std::to_string(have) + " stars where the catalogue must hold " + std::to_string(required));
}

}  // namespace

bool BuildBscFile(std::vector<BscStar> stars, const ZoneTables& zones, std::size_t requiredCount, std::string& bytes,
                  std::string* error) {
  if (!CheckCount(stars.size(), requiredCount, error)) return false;
  for (BscStar& s : stars) Locate(zones, s.ra, s.dec, s.zone, s.subzone);
  SortBySubzone(stars, [](const BscStar& s) { return s.hr; });
  // The full size is reserved at once and each record encoded in its place, record i at i times
  // the record size. The contents count only if the function returns true.
  bytes.assign(stars.size() * catlayout::kBscRecordSize, '\0');
  auto* p = reinterpret_cast<unsigned char*>(&bytes[0]);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    std::string why;
    if (!catlayout::EncodeBsc(stars[i], p + i * catlayout::kBscRecordSize, &why))
      return Fail(error, "HR " + std::to_string(stars[i].hr) + ": " + why);
  }
  return true;
}

bool BuildSky2000File(std::vector<Sky2000Entry> entries, const ZoneTables& zones, std::size_t requiredCount,
                      std::string& bytes, std::string* error) {
  if (!CheckCount(entries.size(), requiredCount, error)) return false;
  for (Sky2000Entry& e : entries) Locate(zones, e.star.ra, e.star.dec, e.star.zone, e.star.subzone);
  // Sorted here and not by SortBySubzone, because the tie is broken by the Skymap number, which
  // belongs to the entry and not to the star.
  std::stable_sort(entries.begin(), entries.end(), [](const Sky2000Entry& a, const Sky2000Entry& b) {
    if (a.star.zone != b.star.zone) return a.star.zone < b.star.zone;
    if (a.star.subzone != b.star.subzone) return a.star.subzone < b.star.subzone;
    if (a.star.magnitude != b.star.magnitude) return a.star.magnitude < b.star.magnitude;
    return a.skymapId < b.skymapId;
  });
  bytes.assign(entries.size() * catlayout::kSky2000RecordSize, '\0');
  auto* p = reinterpret_cast<unsigned char*>(&bytes[0]);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string why;
    if (!catlayout::EncodeSky2000(entries[i].star, p + i * catlayout::kSky2000RecordSize, &why))
      return Fail(error, "Skymap " + std::to_string(entries[i].skymapId) + ": " + why);
  }
  return true;
}

bool BuildTycho2Files(std::vector<Tycho2Entry> entries, const ZoneTables& zones, Tycho2Files& files,
                      std::string* error) {
  std::vector<std::vector<Tycho2Entry>> byZone(zones.ZoneCount());
  for (Tycho2Entry& e : entries) {
    int zone, subzone;
    Locate(zones, e.star.raDeg * kDeg, e.star.decDeg * kDeg, zone, subzone);
    // Tested before the zone is used as an index below.
    if (zone < 0 || subzone < 0) return Fail(error, "no zone table");
    // Only the subzone is stored in the star; the zone follows from the file the star goes into.
    e.star.subzone = subzone;
    byZone[zone].push_back(e);
  }
  files.zoneFiles.assign(zones.ZoneCount(), std::string());
  std::ostringstream index;
  for (int z = 0; z < zones.ZoneCount(); ++z) {
    std::vector<Tycho2Entry>& list = byZone[z];
    // Within a zone the order is by brightness alone and not by subzone, unlike the other two
    // catalogues. The packed number settles ties.
    std::stable_sort(list.begin(), list.end(), [](const Tycho2Entry& a, const Tycho2Entry& b) {
      if (a.star.magnitudeRaw != b.star.magnitudeRaw) return a.star.magnitudeRaw < b.star.magnitudeRaw;
      return a.star.packedId < b.star.packedId;
    });
    // A zone without stars keeps an empty string, so the position in zoneFiles remains the zone
    // number.
    std::string& bytes = files.zoneFiles[z];
    bytes.assign(list.size() * catlayout::kTycho2RecordSize, '\0');
    auto* p = reinterpret_cast<unsigned char*>(&bytes[0]);
    std::map<int, std::pair<int, int>> ranges;  // TYC1 -> lowest, highest TYC2
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string why;
      if (!catlayout::EncodeTycho2(list[i].star, p + i * catlayout::kTycho2RecordSize, &why))
        return Fail(error, "TYC " + std::to_string(list[i].tyc1) + "-" + std::to_string(list[i].tyc2) + "-" +
                               std::to_string(list[i].tyc3) + ": " + why);
      auto it = ranges.find(list[i].tyc1);
      if (it == ranges.end()) {
        ranges[list[i].tyc1] = {list[i].tyc2, list[i].tyc2};
      } else {
        it->second.first = std::min(it->second.first, list[i].tyc2);
        it->second.second = std::max(it->second.second, list[i].tyc2);
      }
    }
    // TYC1 is written twice, as both ends of a range of one. Zone 5 with TYC1 12 and TYC2 from 7
    // to 40 gives 5 12 12 7 40. The map hands the numbers out in rising order.
    for (const auto& r : ranges)
      index << z << ' ' << r.first << ' ' << r.first << ' ' << r.second.first << ' ' << r.second.second << '\n';
  }
  files.index = index.str();
  return true;
}

// The new bytes go to a file beside the target and take its name only when complete, so a failed
// write leaves the old contents in place. The temporary file is removed on failure.
bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string* error) {
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return Fail(error, "cannot create " + tmp);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Forces buffered bytes out, so that a full disk shows in the test below. The block then
    // closes the stream before the rename.
    out.flush();
    if (!out) {
      std::remove(tmp.c_str());
      return Fail(error, "cannot write " + tmp);
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return Fail(error, "cannot rename " + tmp + " to " + path);
  }
  return true;
}

}  // namespace catconv
