/*
 * Converts star records and sky-zone tables between doubles in memory and fixed little-endian
 * bytes, and builds and searches the zone geometry that files each star. Writing a record runs
 * each scaled value through Field and EncodeScaled, packs the zone pair into one code where the
 * layout has one, and stores bytes with the Put functions; decoding reverses this with the same
 * offsets and scales. ZoneTables is filled through Set, directly or by way of Load and Parse, and
 * Set rebuilds the per-zone lists that Locate and the subzone numbers depend on.
 * BuildGeodesicZones makes such tables from a subdivided icosahedron, with no file read.
 */
#include "astro/CatalogueLayout.h"

#include "core/TextFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

namespace catlayout {

const char* const kZoneTablePath = "StarCatalogs/zonesb.dat";
const char* const kSubZoneTablePath = "StarCatalogs/zoness.dat";
const char* const kBscPath = "StarCatalogs/BSC/bsc.cat";
const char* const kSky2000Path = "StarCatalogs/Sky2000/sky2000.cat";
// Ends in a slash, so that a name from Tycho2ZoneFileName can be appended as it is.
const char* const kTycho2Dir = "StarCatalogs/Tycho2/";
const char* const kTycho2IndexPath = "StarCatalogs/Tycho2/gsc.dat";

namespace {

constexpr double kPi = 3.14159265358979323846;
// The readers compute pi/2 this way; the writers must subtract the very same number.
const double kHalfPi = 90.0 * kPi / 180.0;
constexpr double kArcsecPerRadian = 206264.80624709636;

// Returns false in every case, so a caller can report and leave in one statement; a null error
// drops the text.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

// Names the field and the value when the encoding fails. Seventeen significant digits are enough
// to identify a double exactly, so a value just past the limit is not shown rounded back inside
// it.
bool Field(double value, double offset, double scale, int bits, const char* name, std::uint32_t& raw,
           std::string* error) {
  if (EncodeScaled(value, offset, scale, bits, raw)) return true;
  std::ostringstream s;
  s.precision(17);
  s << name << " " << value << " does not fit its field";
  return Fail(error, s.str());
}

}  // namespace

// Three digits are a minimum, not a limit: 7 gives zone007.cat and 1234 gives zone1234.cat.
std::string Tycho2ZoneFileName(int zone) {
  char name[32];
  std::snprintf(name, sizeof name, "zone%03d.cat", zone);
  return name;
}

void PutU16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v & 0xff);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void PutU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}

// The bit pattern is copied, not the value converted, so a double read back by GetF64 is the same
// to the last bit. The shifts fix the byte order whatever the machine's own is.
void PutF64(unsigned char* p, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xff);
}

std::uint16_t GetU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened to unsigned before its shift: a top byte of 128 or more, shifted by 24 as a
// plain int, would run into the sign bit.
std::uint32_t GetU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

double GetF64(const unsigned char* p) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Inverse of DecodeScaled: the offset lifts negative values to zero or above before the division.
// Magnitude -1.46 with offset 5 and scale 0.001 gives 3.54 / 0.001 = 3540, which decodes to 3.54 -
// 5 = -1.46. On failure raw keeps its old value.
bool EncodeScaled(double value, double offset, double scale, int bits, std::uint32_t& raw) {
  const double r = std::nearbyint((value + offset) / scale);
  // Shifting a 32-bit one by 32 is undefined, so the full width has its limit written out. For 16
  // bits the limit is 65535.
  const double top = bits >= 32 ? 4294967295.0 : static_cast<double>((1u << bits) - 1);
  if (!(r >= 0 && r <= top)) return false;  // also rejects NaN
  raw = static_cast<std::uint32_t>(r);
  return true;
}

// Zone 12 with subzone 34 becomes 12000034. The subzone must stay below 1000000 or it would spill
// into the zone part, and zones up to 4293 fit 32 bits with any such subzone.
std::uint32_t PackZoneCode(int zone, int subzone) {
  return static_cast<std::uint32_t>(zone) * 1000000u + static_cast<std::uint32_t>(subzone);
}

void SplitZoneCode(std::uint32_t code, int& zone, int& subzone) {
  zone = static_cast<int>(code / 1000000u);
  subzone = static_cast<int>(code % 1000000u);
}

// The decimal places stay apart only while tyc2 is below 100000 and tyc1 below 10000. TYC 1-13-1
// gives 1000000000 + 100000 + 13 = 1000100013.
std::uint32_t PackTycho(int tyc1, int tyc2, int tyc3) {
  return static_cast<std::uint32_t>(tyc3) * 1000000000u + static_cast<std::uint32_t>(tyc1) * 100000u +
         static_cast<std::uint32_t>(tyc2);
}

// Right ascension 0 on the equator gives (1, 0, 0); the north pole gives (0, 1, 0) up to rounding.
void UnitVector(double ra, double dec, double v[3]) {
  const double c = std::cos(dec);
  v[0] = c * std::cos(ra);
  v[1] = std::sin(dec);
  v[2] = c * std::sin(ra);
}

// ---- Zone tables ------------------------------------------------------------------------------

bool ZoneTables::Parse(const std::string& zoneBytes, const std::string& subZoneBytes, std::string* error) {
  // Whole-number division is what drops a partial record at the end: 50 bytes of zone table count
  // as two records of 24.
  const std::size_t zoneCount = zoneBytes.size() / kZoneRecordSize;
  const std::size_t subCount = subZoneBytes.size() / kSubZoneRecordSize;
  if (zoneCount == 0) return Fail(error, "the zone table holds no whole record");
  if (subCount == 0) return Fail(error, "the subzone table holds no whole record");
  if (zoneCount > static_cast<std::size_t>(kMaxZones)) return Fail(error, "more than 492 zones");
  std::vector<ZoneCentre> zones(zoneCount);
  const auto* z = reinterpret_cast<const unsigned char*>(zoneBytes.data());
  for (std::size_t i = 0; i < zoneCount; ++i)
    for (int k = 0; k < 3; ++k) zones[i].v[k] = GetF64(z + i * kZoneRecordSize + 8 * k);
  std::vector<SubZoneCentre> subs(subCount);
  const auto* s = reinterpret_cast<const unsigned char*>(subZoneBytes.data());
  for (std::size_t i = 0; i < subCount; ++i) {
    const unsigned char* r = s + i * kSubZoneRecordSize;
    for (int k = 0; k < 3; ++k) subs[i].v[k] = GetF64(r + 8 * k);
    // Read as signed, so stored bytes ff ff become -1 and are refused by the range check below.
    // That check must come before Set, which uses the number as an index unchecked.
    subs[i].zone = static_cast<std::int16_t>(GetU16(r + 24));
    if (subs[i].zone < 0 || subs[i].zone >= static_cast<int>(zoneCount))
      return Fail(error, "subzone " + std::to_string(i) + " names zone " + std::to_string(subs[i].zone) +
                             ", outside the zone table");
  }
  // Up to here only local vectors are filled, so a failure above leaves the object's tables as
  // they were. The count of subzones per zone is checked afterwards because it needs the lists
  // that Set builds.
  Set(std::move(zones), std::move(subs));
  for (int i = 0; i < ZoneCount(); ++i)
    if (byZone_[i].size() > static_cast<std::size_t>(kMaxSubZonesPerZone))
      return Fail(error, "zone " + std::to_string(i) + " has more than 60 subzones");
  return true;
}

bool ZoneTables::Load(const std::string& zonePath, const std::string& subZonePath, std::string* error) {
  std::string a, b, reason;
  if (!ReadFileBytes(zonePath, a, &reason))
    return Fail(error, "cannot read " + zonePath + ": " + UnreadFileReason(reason));
  if (!ReadFileBytes(subZonePath, b, &reason))
    return Fail(error, "cannot read " + subZonePath + ": " + UnreadFileReason(reason));
  return Parse(a, b, error);
}

std::string ZoneTables::ZoneBytes() const {
  std::string out(zones_.size() * kZoneRecordSize, '\0');
  auto* p = reinterpret_cast<unsigned char*>(&out[0]);
  for (std::size_t i = 0; i < zones_.size(); ++i)
    for (int k = 0; k < 3; ++k) PutF64(p + i * kZoneRecordSize + 8 * k, zones_[i].v[k]);
  return out;
}

std::string ZoneTables::SubZoneBytes() const {
  std::string out(subZones_.size() * kSubZoneRecordSize, '\0');
  auto* p = reinterpret_cast<unsigned char*>(&out[0]);
  for (std::size_t i = 0; i < subZones_.size(); ++i) {
    unsigned char* r = p + i * kSubZoneRecordSize;
    for (int k = 0; k < 3; ++k) PutF64(r + 8 * k, subZones_[i].v[k]);
    // Written in the 16 bits that Parse reads as signed, so a zone index up to 32767 comes back
    // unchanged.
    PutU16(r + 24, static_cast<std::uint16_t>(subZones_[i].zone));
  }
  return out;
}

// Every subzone's zone must be a valid index into zones; neither this nor Index checks it. The
// limits on counts are checked in Parse, not here.
void ZoneTables::Set(std::vector<ZoneCentre> zones, std::vector<SubZoneCentre> subZones) {
  zones_ = std::move(zones);
  subZones_ = std::move(subZones);
  Index();
}

void ZoneTables::Index() {
  byZone_.assign(zones_.size(), {});
  // Ascending order keeps each list in table order. Catalogue records store positions in these
  // lists, so sorting or reordering them would make stored subzone numbers point at other centres.
  for (std::size_t i = 0; i < subZones_.size(); ++i) byZone_[subZones_[i].zone].push_back(static_cast<int>(i));
}

// Takes v as a unit vector, since its dot products are used as cosines. A score below 1 means the
// star is inside both margins. A pair at 2.6 and 1.2 degrees scores max(0.4, 0.8) = 0.8, and one
// at 3.9 and 0.75 degrees scores max(0.6, 0.5) = 0.6, so the second wins although its zone is
// farther away.
void ZoneTables::Locate(const double v[3], int& zone, int& subzone) const {
  // The nearest zone centre alone would leave stars near a zone's edge far from every subzone of
  // that zone, and the nearest subzone centre alone can belong to a zone whose centre is far: take
  // the pair with the most room left under both culling margins, among the zones near enough.
  static const double kDegToRad = 3.14159265358979323846 / 180.0;
  static const double kCandidateCos = std::cos((kZoneMarginDeg + 2.0) * kDegToRad);
  zone = -1;
  subzone = -1;
  double bestScore = 1e300;
  for (std::size_t i = 0; i < zones_.size(); ++i) {
    const double* c = zones_[i].v;
    const double t = v[0] * c[0] + v[1] * c[1] + v[2] * c[2];
    // Comparing cosines spares the arc cosine for zones more than 8.5 degrees away. They are
    // skipped only once a pair has been found, so a sparse table whose zones are all far still
    // gives an answer.
    if (t < kCandidateCos && zone >= 0) continue;
    // Rounding can take the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // hence the clamp.
    const double zoneAngle = std::acos(std::min(1.0, std::max(-1.0, t))) / kDegToRad / kZoneMarginDeg;
    // A pair's score is never below its zone part, so no subzone of this zone could improve on the
    // best.
    if (zoneAngle >= bestScore) continue;
    const std::vector<int>& list = byZone_[i];
    for (std::size_t j = 0; j < list.size(); ++j) {
      const double* s = subZones_[list[j]].v;
      const double u = v[0] * s[0] + v[1] * s[1] + v[2] * s[2];
      const double subAngle = std::acos(std::min(1.0, std::max(-1.0, u))) / kDegToRad / kSubZoneMarginDeg;
      const double score = std::max(zoneAngle, subAngle);
      if (score < bestScore) {
        bestScore = score;
        zone = static_cast<int>(i);
        // The position within the zone's list, not the index into the whole subzone table.
        subzone = static_cast<int>(j);
      }
    }
  }
}

namespace {

struct Vec3 {
  double x, y, z;
};

using GridKey = std::vector<std::pair<int, int>>;  // (icosahedron vertex, weight), vertex ascending

// Points of the icosahedron subdivided at the frequency, keyed by their barycentric weights so that
// a point on an edge shared by two faces is made once, from the same sums in the same order.
std::map<GridKey, Vec3> GeodesicPoints(int frequency) {
  const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
  const Vec3 base[12] = {{0, 1, phi},  {0, 1, -phi},  {0, -1, phi},  {0, -1, -phi},
                         {1, phi, 0},  {1, -phi, 0},  {-1, phi, 0},  {-1, -phi, 0},
                         {phi, 0, 1},  {-phi, 0, 1},  {phi, 0, -1},  {-phi, 0, -1}};
  auto adjacent = [&](int a, int b) {
    const double dx = base[a].x - base[b].x, dy = base[a].y - base[b].y, dz = base[a].z - base[b].z;
    return dx * dx + dy * dy + dz * dz < 4.5;  // edges are 2 long; the next distance is 2 phi
  };
  std::map<GridKey, Vec3> points;
  for (int a = 0; a < 12; ++a)
    for (int b = a + 1; b < 12; ++b)
      for (int c = b + 1; c < 12; ++c) {
        // Three mutually adjacent vertices are a face of the icosahedron, and a < b < c finds each
        // of the 20 faces once.
        if (!adjacent(a, b) || !adjacent(b, c) || !adjacent(a, c)) continue;
        for (int i = 0; i <= frequency; ++i)
          for (int j = 0; j <= frequency - i; ++j) {
            // The three weights sum to the frequency. They are not divided by it, because scaling
            // the point to unit length below cancels any common factor.
            const int w[3] = {i, j, frequency - i - j};
            const int idx[3] = {a, b, c};
            GridKey key;
            // Zero weights are left out so that the key does not depend on the face: an edge point
            // names two vertices, and a corner just one, in whichever face it is met. Since idx
            // ascends, the key does too.
            for (int k = 0; k < 3; ++k)
              if (w[k] != 0) key.emplace_back(idx[k], w[k]);
            if (points.count(key)) continue;
            Vec3 p{0, 0, 0};
            for (const auto& e : key) {
              p.x += e.second * base[e.first].x;
              p.y += e.second * base[e.first].y;
              p.z += e.second * base[e.first].z;
            }
            const double n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            points[key] = Vec3{p.x / n, p.y / n, p.z / n};
          }
      }
  return points;
}

}  // namespace

ZoneTables BuildGeodesicZones(int zoneFrequency, int subFrequency) {
  // Zones are numbered in the map's key order, which is the same on every run; the stored zone
  // numbers depend on it. The default frequencies give 492 zones and 10 x 49 x 49 + 2 = 24012
  // subzones.
  std::vector<ZoneCentre> zones;
  for (const auto& e : GeodesicPoints(zoneFrequency)) zones.push_back(ZoneCentre{{e.second.x, e.second.y, e.second.z}});
  std::vector<std::vector<SubZoneCentre>> perZone(zones.size());
  for (const auto& e : GeodesicPoints(subFrequency)) {
    const Vec3& p = e.second;
    int best = 0;
    double bestDot = -2;
    for (std::size_t i = 0; i < zones.size(); ++i) {
      const double t = p.x * zones[i].v[0] + p.y * zones[i].v[1] + p.z * zones[i].v[2];
      // Strictly greater, so a point equally near two zones goes to the lower index. The start of
      // -2 lies below any cosine, so the first zone is always taken.
      if (t > bestDot) {
        bestDot = t;
        best = static_cast<int>(i);
      }
    }
    perZone[best].push_back(SubZoneCentre{{p.x, p.y, p.z}, best});
  }
  std::vector<SubZoneCentre> subs;
  // Subzones are laid out zone by zone, keeping key order within each zone, which settles their
  // numbers there.
  for (const auto& list : perZone) subs.insert(subs.end(), list.begin(), list.end());
  ZoneTables t;
  t.Set(std::move(zones), std::move(subs));
  return t;
}

// ---- Catalogue records ------------------------------------------------------------------------

bool EncodeBsc(const BscStar& s, unsigned char* out, std::string* error) {
  // Every value is encoded and checked before the first byte is written, so a failure leaves the
  // output record untouched.
  std::uint32_t ra, dec, plx, pmRa, pmDec, rv, bv, mag;
  if (!Field(s.ra, 0, 1e-8, 32, "right ascension", ra, error) ||
      !Field(s.dec, kHalfPi, 1e-9, 32, "declination", dec, error) ||
      !Field(s.parallax, 0, 1e-15, 32, "parallax", plx, error) ||
      !Field(s.pmRa, 0.03, 1e-10, 32, "proper motion in right ascension", pmRa, error) ||
      !Field(s.pmDec, 0.01, 1e-11, 32, "proper motion in declination", pmDec, error) ||
      !Field(s.radialVelocity, 141, 0.01, 16, "radial velocity", rv, error) ||
      !Field(s.colour, 0.3, 0.0001, 16, "colour index", bv, error) ||
      !Field(s.magnitude, 5, 0.001, 16, "magnitude", mag, error))
    return false;
  if (s.hr < -32768 || s.hr > 32767) return Fail(error, "HR number does not fit its field");
  if (s.zone < 0 || s.subzone < 0 || s.subzone >= 1000000) return Fail(error, "bad zone or subzone");
  PutU32(out + 0, ra);
  PutU32(out + 4, dec);
  PutU32(out + 8, plx);
  PutU32(out + 12, pmRa);
  PutU32(out + 16, pmDec);
  PutU32(out + 20, PackZoneCode(s.zone, s.subzone));
  PutU16(out + 24, static_cast<std::uint16_t>(rv));
  PutU16(out + 26, static_cast<std::uint16_t>(bv));
  PutU16(out + 28, static_cast<std::uint16_t>(mag));
  PutU16(out + 30, static_cast<std::uint16_t>(static_cast<std::int16_t>(s.hr)));
  return true;
}

// Offsets, scales and byte positions must match EncodeBsc exactly; a change to one side alone
// shifts every decoded value.
BscStar DecodeBsc(const unsigned char* in) {
  BscStar s;
  s.ra = DecodeScaled(GetU32(in + 0), 0, 1e-8);
  s.dec = DecodeScaled(GetU32(in + 4), kHalfPi, 1e-9);
  s.parallax = DecodeScaled(GetU32(in + 8), 0, 1e-15);
  s.pmRa = DecodeScaled(GetU32(in + 12), 0.03, 1e-10);
  s.pmDec = DecodeScaled(GetU32(in + 16), 0.01, 1e-11);
  SplitZoneCode(GetU32(in + 20), s.zone, s.subzone);
  s.radialVelocity = DecodeScaled(GetU16(in + 24), 141, 0.01);
  s.colour = DecodeScaled(GetU16(in + 26), 0.3, 0.0001);
  s.magnitude = DecodeScaled(GetU16(in + 28), 5, 0.001);
  // Passing through a signed 16-bit type restores a negative number, which the encoder allows down
  // to -32768.
  s.hr = static_cast<std::int16_t>(GetU16(in + 30));
  return s;
}

bool EncodeSky2000(const Sky2000Star& s, unsigned char* out, std::string* error) {
  // Several offsets and scales differ from the BSC record's, so the two cannot share an encoder.
  // Radial velocity has 32 bits here in steps of 1e-6, from -409 to about 3886, and magnitude
  // starts at -1.45, so anything brighter is refused.
  std::uint32_t ra, dec, plx, pmRa, pmDec, rv, bv, mag;
  if (!Field(s.ra, 0, 1e-8, 32, "right ascension", ra, error) ||
      !Field(s.dec, kHalfPi, 1e-8, 32, "declination", dec, error) ||
      !Field(s.parallax, 0, 1e-14, 32, "parallax", plx, error) ||
      !Field(s.pmRa, 0.0037, 1e-10, 32, "proper motion in right ascension", pmRa, error) ||
      !Field(s.pmDec, 0.0029, 1e-11, 32, "proper motion in declination", pmDec, error) ||
      !Field(s.radialVelocity, 409, 1e-6, 32, "radial velocity", rv, error) ||
      !Field(s.colour, 0.38, 0.0001, 16, "colour index", bv, error) ||
      !Field(s.magnitude, 1.45, 0.001, 16, "magnitude", mag, error))
    return false;
  if (s.zone < 0 || s.subzone < 0 || s.subzone >= 1000000) return Fail(error, "bad zone or subzone");
  PutU32(out + 0, ra);
  PutU32(out + 4, dec);
  PutU32(out + 8, plx);
  PutU32(out + 12, pmRa);
  PutU32(out + 16, pmDec);
  PutU32(out + 20, PackZoneCode(s.zone, s.subzone));
  PutU32(out + 24, s.sao);
  PutU32(out + 28, rv);
  PutU16(out + 32, static_cast<std::uint16_t>(bv));
  PutU16(out + 34, static_cast<std::uint16_t>(mag));
  return true;
}

Sky2000Star DecodeSky2000(const unsigned char* in) {
  Sky2000Star s;
  s.ra = DecodeScaled(GetU32(in + 0), 0, 1e-8);
  s.dec = DecodeScaled(GetU32(in + 4), kHalfPi, 1e-8);
  s.parallax = DecodeScaled(GetU32(in + 8), 0, 1e-14);
  s.pmRa = DecodeScaled(GetU32(in + 12), 0.0037, 1e-10);
  s.pmDec = DecodeScaled(GetU32(in + 16), 0.0029, 1e-11);
  SplitZoneCode(GetU32(in + 20), s.zone, s.subzone);
  s.sao = GetU32(in + 24);
  s.radialVelocity = DecodeScaled(GetU32(in + 28), 409, 1e-6);
  s.colour = DecodeScaled(GetU16(in + 32), 0.38, 0.0001);
  s.magnitude = DecodeScaled(GetU16(in + 34), 1.45, 0.001);
  return s;
}

// Positions are in degrees here, not radians: 360 becomes 3600000000, which still fits 32 bits.
// Motions and photometry are already raw and are copied as they are, and the record has no place
// for a zone number.
bool EncodeTycho2(const Tycho2Star& s, unsigned char* out, std::string* error) {
  std::uint32_t ra, dec;
  if (!Field(s.raDeg, 0, 1e-7, 32, "right ascension", ra, error) ||
      !Field(s.decDeg, 90, 1e-7, 32, "declination", dec, error))
    return false;
  if (s.subzone < 0 || s.subzone > 0xffff) return Fail(error, "bad subzone");
  PutU32(out + 0, ra);
  PutU32(out + 4, dec);
  PutU32(out + 8, s.packedId);
  PutU16(out + 12, static_cast<std::uint16_t>(s.subzone));
  PutU16(out + 14, s.pmRaRaw);
  PutU16(out + 16, s.pmDecRaw);
  PutU16(out + 18, s.magnitudeRaw);
  PutU16(out + 20, s.colourRaw);
  return true;
}

Tycho2Star DecodeTycho2(const unsigned char* in) {
  Tycho2Star s;
  s.raDeg = GetU32(in + 0) * 1e-7;
  s.decDeg = GetU32(in + 4) * 1e-7 - 90;
  s.packedId = GetU32(in + 8);
  s.subzone = static_cast<std::int16_t>(GetU16(in + 12));
  s.pmRaRaw = GetU16(in + 14);
  s.pmDecRaw = GetU16(in + 16);
  s.magnitudeRaw = GetU16(in + 18);
  s.colourRaw = GetU16(in + 20);
  return s;
}

bool Tycho2PmRaRaw(double pmRaStarMasPerYear, double decDeg, std::uint16_t& raw) {
  const double c = std::cos(decDeg * kPi / 180.0);
  // Refuses declinations past a pole, where the cosine is negative, and NaN. Very near a pole the
  // division can make the rate huge, and the range check below then refuses it.
  if (!(c > 0)) return false;
  // mas/yr of arc on the sky -> rate of right ascension in 0.1 s of time per century:
  // x / cos(dec) mas/yr = x / cos(dec) / 15 ms/yr = x / cos(dec) / 15 tenths of a second per century.
  const double r = std::nearbyint(pmRaStarMasPerYear / c / 15.0 + kTycho2PmRaZero);
  if (!(r >= 0 && r <= 65535)) return false;
  raw = static_cast<std::uint16_t>(r);
  return true;
}

// A motion of -20 mas/yr is stored as 5755; the field spans -5775 to 59760 mas/yr.
bool Tycho2PmDecRaw(double pmDecMasPerYear, std::uint16_t& raw) {
  const double r = std::nearbyint(pmDecMasPerYear + kTycho2PmDecZero);
  if (!(r >= 0 && r <= 65535)) return false;
  raw = static_cast<std::uint16_t>(r);
  return true;
}

// The 15 turns seconds of time into arcseconds and the 10 undoes the tenths. Raw 4423 gives 4 x 15
// / 10 = 6 arcseconds per century, about 2.9e-5 radians.
double Tycho2PmRaRadPerCentury(std::uint16_t raw) {
  return (raw - kTycho2PmRaZero) * 15 / (kArcsecPerRadian * 10);
}

// A hundred years over a thousand mas per arcsecond leaves the divisor 10: raw 5785 is 10 mas/yr,
// or 1 arcsecond per century.
double Tycho2PmDecRadPerCentury(std::uint16_t raw) { return (raw - kTycho2PmDecZero) / (kArcsecPerRadian * 10); }

}  // namespace catlayout
