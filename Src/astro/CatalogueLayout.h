#pragma once
// Byte layouts of the star catalogue files and of the two sky-zone tables under StarCatalogs/, with
// little-endian writers and readers of their records, and the zone geometry the shipped tables were
// built from. The catalogue readers and the converters in tools/ both go through this file, so a
// layout is written down once.
//
// Directions are unit vectors (cos dec cos ra, sin dec, cos dec sin ra): the second component is the
// polar one. Angles are radians unless a name says otherwise.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace catlayout {

// ---- Sizes and limits ------------------------------------------------------------------------

constexpr std::size_t kZoneRecordSize = 24;     // zonesb.dat: three doubles
constexpr std::size_t kSubZoneRecordSize = 26;  // zoness.dat: three doubles, s16 zone index
constexpr std::size_t kBscRecordSize = 32;
constexpr std::size_t kSky2000RecordSize = 36;
constexpr std::size_t kTycho2RecordSize = 22;
constexpr int kBscStarCount = 9096;
constexpr int kSky2000StarCount = 257286;
constexpr int kMaxZones = 492;
constexpr int kMaxSubZonesPerZone = 60;
// Culling margins of the zone search: every star must lie within these of its zone's and its
// subzone's centre, or a view near it would miss it.
constexpr double kZoneMarginDeg = 6.5;
constexpr double kSubZoneMarginDeg = 1.5;

// Paths relative to the working directory.
extern const char* const kZoneTablePath;     // "StarCatalogs/zonesb.dat"
extern const char* const kSubZoneTablePath;  // "StarCatalogs/zoness.dat"
extern const char* const kBscPath;           // "StarCatalogs/BSC/bsc.cat"
extern const char* const kSky2000Path;       // "StarCatalogs/Sky2000/sky2000.cat"
extern const char* const kTycho2Dir;         // "StarCatalogs/Tycho2/"
extern const char* const kTycho2IndexPath;   // "StarCatalogs/Tycho2/gsc.dat"
// "zone%03d.cat"
std::string Tycho2ZoneFileName(int zone);

// ---- Little-endian primitives ----------------------------------------------------------------

void PutU16(unsigned char* p, std::uint16_t v);
void PutU32(unsigned char* p, std::uint32_t v);
void PutF64(unsigned char* p, double v);
std::uint16_t GetU16(const unsigned char* p);
std::uint32_t GetU32(const unsigned char* p);
double GetF64(const unsigned char* p);

// raw x scale - offset, the raw number taken as unsigned.
inline double DecodeScaled(std::uint32_t raw, double offset, double scale) { return raw * scale - offset; }
// The raw number whose decoding is nearest to value; false when it does not fit in `bits` bits.
bool EncodeScaled(double value, double offset, double scale, int bits, std::uint32_t& raw);

// zone x 1000000 + subzone.
std::uint32_t PackZoneCode(int zone, int subzone);
void SplitZoneCode(std::uint32_t code, int& zone, int& subzone);
// TYC3 x 1000000000 + TYC1 x 100000 + TYC2.
std::uint32_t PackTycho(int tyc1, int tyc2, int tyc3);

// ---- Zone tables -----------------------------------------------------------------------------

struct ZoneCentre {
  double v[3];
};
struct SubZoneCentre {
  double v[3];
  int zone;  // index into the zone table
};

class ZoneTables {
 public:
  // Reads both tables from their bytes; a partial record at the end is ignored. Fails with a reason
  // when a table has no whole record, a subzone names a zone outside the table, or the limits above
  // are exceeded.
  bool Parse(const std::string& zoneBytes, const std::string& subZoneBytes, std::string* error);
  bool Load(const std::string& zonePath, const std::string& subZonePath, std::string* error);
  std::string ZoneBytes() const;
  std::string SubZoneBytes() const;

  int ZoneCount() const { return static_cast<int>(zones_.size()); }
  int SubZoneCount() const { return static_cast<int>(subZones_.size()); }
  const ZoneCentre& Zone(int index) const { return zones_[index]; }
  // The subzones of one zone in file order: their position in this list is the subzone index the
  // catalogue files store.
  const std::vector<int>& SubZonesOf(int zone) const { return byZone_[zone]; }
  const SubZoneCentre& SubZone(int globalIndex) const { return subZones_[globalIndex]; }

  // The zone and subzone (its index within the zone) that a star in this direction is filed under:
  // of the pairs whose zone is near, the one that keeps the star farthest inside both culling
  // margins (largest of zone distance / kZoneMarginDeg and subzone distance / kSubZoneMarginDeg
  // smallest); ties go to the lower index. -1, -1 without tables.
  void Locate(const double v[3], int& zone, int& subzone) const;

  // For building the tables.
  void Set(std::vector<ZoneCentre> zones, std::vector<SubZoneCentre> subZones);

 private:
  void Index();
  std::vector<ZoneCentre> zones_;
  std::vector<SubZoneCentre> subZones_;
  std::vector<std::vector<int>> byZone_;
};

// The shipped geometry: zone centres are the vertices of an icosahedron whose faces are cut into
// zoneFrequency^2 triangles (10 f^2 + 2 points: 492 for 7), projected onto the sphere; subzone
// centres are the vertices of the same construction at subFrequency, each given to its nearest zone.
// Built with +, x, / and sqrt only, so that every machine produces the same bytes.
ZoneTables BuildGeodesicZones(int zoneFrequency = 7, int subFrequency = 49);

void UnitVector(double ra, double dec, double v[3]);

// ---- Catalogue records -----------------------------------------------------------------------

struct BscStar {
  double ra = 0;              // mean place, J2000
  double dec = 0;
  double parallax = 0;        // radians
  double pmRa = 0;            // rate of right ascension, radians per Julian century
  double pmDec = 0;           // radians per Julian century
  int zone = 0;
  int subzone = 0;
  double radialVelocity = 0;  // km/s
  double colour = 0;          // B-V
  double magnitude = 0;       // V
  int hr = 0;
};

struct Sky2000Star {
  double ra = 0;
  double dec = 0;
  double parallax = 0;
  double pmRa = 0;
  double pmDec = 0;
  int zone = 0;
  int subzone = 0;
  std::uint32_t sao = 0;
  double radialVelocity = 0;
  double colour = 0;
  double magnitude = 0;
};

// Tycho-2 records keep proper motions and photometry as raw numbers (see the conversions below).
struct Tycho2Star {
  double raDeg = 0;
  double decDeg = 0;
  std::uint32_t packedId = 0;  // PackTycho
  int subzone = 0;
  std::uint16_t pmRaRaw = 0;
  std::uint16_t pmDecRaw = 0;
  std::uint16_t magnitudeRaw = 0;  // magnitude x 1000
  std::uint16_t colourRaw = 0;     // (colour + 6) x 1000
};

// Encoders fail (with the field named in error) when a value does not fit its field.
bool EncodeBsc(const BscStar& s, unsigned char* out, std::string* error);
BscStar DecodeBsc(const unsigned char* in);
bool EncodeSky2000(const Sky2000Star& s, unsigned char* out, std::string* error);
Sky2000Star DecodeSky2000(const unsigned char* in);
bool EncodeTycho2(const Tycho2Star& s, unsigned char* out, std::string* error);
Tycho2Star DecodeTycho2(const unsigned char* in);

// Tycho-2 proper-motion fields. The readers turn them into radians per Julian century as
// (raw - 4419) x 15 / (206264.80624709636 x 10) for the rate of right ascension and
// (raw - 5775) / (206264.80624709636 x 10) for declination, i.e. raw - 4419 is the rate of right
// ascension in units of 0.1 s of time per century and raw - 5775 the declination motion in mas/yr.
constexpr double kTycho2PmRaZero = 4419;
constexpr double kTycho2PmDecZero = 5775;
// pmRaStar is mu_alpha x cos(dec) in mas/yr, as the catalogues give it. False when out of range.
bool Tycho2PmRaRaw(double pmRaStarMasPerYear, double decDeg, std::uint16_t& raw);
bool Tycho2PmDecRaw(double pmDecMasPerYear, std::uint16_t& raw);
double Tycho2PmRaRadPerCentury(std::uint16_t raw);
double Tycho2PmDecRadPerCentury(std::uint16_t raw);

// One line of gsc.dat: "zone tyc1Low tyc1High tyc2Low tyc2High".
struct Tycho2Range {
  int zone;
  int tyc1Low, tyc1High, tyc2Low, tyc2High;
};

}  // namespace catlayout
