/*
 * Copies, names and compares the stars of the three catalogues and converts the packed numbers of
 * their files. catalogueType, set by each derived constructor, steers the unchecked casts in Clone
 * and IsSameStar, so it must agree with the object's real class. Names come from the astro
 * engine's names object through GetCrossRef, with the catalogue designation as the fallback. The
 * unit vector is a cache that CalcUnitVector fills once the apparent place is set.
 */
#include "astro/Star.h"

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/StarNames.h"

namespace {
// Looked up anew on each call, so a star can exist before the engine does; it then has no names
// record.
const CStarNames* Names() { return g_astroEngine ? g_astroEngine->GetNames() : nullptr; }
}  // namespace

STAR::STAR() = default;

STAR::STAR(const STAR& o)
    : cacheDate(o.cacheDate),
      apparentRa(o.apparentRa),
      apparentDec(o.apparentDec),
      cosDec(o.cosDec),
      sinDec(o.sinDec),
      altitude(o.altitude),
      azimuth(o.azimuth),
      placeStamp(o.placeStamp),
      meanRa(o.meanRa),
      meanDec(o.meanDec),
      pmRa(o.pmRa),
      pmDec(o.pmDec),
      zone(o.zone),
      subzone(o.subzone),
      screenSize(o.screenSize),
      magnitude(o.magnitude),
      colour(o.colour),
      vectorValid(o.vectorValid),
      catalogueType(o.catalogueType),
      label(o.GetLabel()) {
  std::copy(o.vector, o.vector + 3, vector);
}

wxString STAR::GetName(bool aligned) const {
  const StarCrossRef* r = GetCrossRef();
  const CStarNames* names = Names();
  if (r && names) {
    // A non-null names pointer also proves that g_astroEngine is set, so it needs no check of its
    // own here.
    wxString n = names->GetDisplayName(*r, aligned, g_astroEngine->GetStarNameType());
    if (!n.empty()) return n;
  }
  return GetCatalogueId();
}

int STAR::GetConstellationIndex() const {
  const StarCrossRef* r = GetCrossRef();
  return r && r->constellationSet ? r->constellation : -1;
}

STAR* STAR::Clone() const {
  switch (catalogueType) {
    case 0: return new BSCSTAR(static_cast<const BSCSTAR&>(*this));
    case 1: return new SKY2000STAR(static_cast<const SKY2000STAR&>(*this));
    case 2: return new TYCHO2STAR(static_cast<const TYCHO2STAR&>(*this));
    default: return nullptr;
  }
}

bool STAR::IsSameStar(const STAR& other) const {
  // Identifiers are compared only within one catalogue, so the BSC and SKY2000 entries of one real
  // star count as different.
  if (catalogueType != other.catalogueType) return false;
  switch (catalogueType) {
    case 0: return static_cast<const BSCSTAR&>(*this).hr == static_cast<const BSCSTAR&>(other).hr;
    case 1: return static_cast<const SKY2000STAR&>(*this).sao == static_cast<const SKY2000STAR&>(other).sao;
    case 2: return static_cast<const TYCHO2STAR&>(*this).tycId == static_cast<const TYCHO2STAR&>(other).tycId;
    default: return false;
  }
}

void STAR::CalcUnitVector() {
  SphericalToVec3(apparentDec, apparentRa, 0, 1, 1, vector);
  vectorValid = true;
}

void STAR::GetUnitVector(double out[3]) const { std::copy(vector, vector + 3, out); }

BSCSTAR::BSCSTAR() { catalogueType = 0; }

wxString BSCSTAR::GetCatalogueId() const { return wxString::Format("HR: %4d", static_cast<int>(hr)); }

const StarCrossRef* BSCSTAR::GetCrossRef() const {
  const CStarNames* n = Names();
  return n ? n->FindByHR(hr) : nullptr;
}

SKY2000STAR::SKY2000STAR() { catalogueType = 1; }

wxString SKY2000STAR::GetCatalogueId() const { return wxString::Format("SAO: %6d", sao); }

const StarCrossRef* SKY2000STAR::GetCrossRef() const {
  const CStarNames* n = Names();
  return n ? n->FindBySAO(sao) : nullptr;
}

TYCHO2STAR::TYCHO2STAR() { catalogueType = 2; }

wxString TYCHO2STAR::GetCatalogueId() const {
  int t1, t2, t3;
  UnpackTycId(tycId, t1, t2, t3);
  return wxString::Format("TYC: %d-%d-%d ", t1, t2, t3);
}

const StarCrossRef* TYCHO2STAR::GetCrossRef() const {
  const CStarNames* n = Names();
  return n ? n->FindByTycId(tycId) : nullptr;
}

void StarList::Reserve(int n) {
  if (n <= array.capacity) return;
  // The old pointers are copied before their block is freed, and count stays as it is. An items
  // pointer taken earlier is invalid afterwards.
  void** block = new void*[n]();
  std::copy(array.items, array.items + array.count, block);
  delete[] array.items;
  array.items = block;
  array.capacity = n;
}

std::uint32_t PackTycId(int tyc1, int tyc2, int tyc3) {
  // TYC3 x 10^9 alone passes the int32 range; the sum is formed in 64 bits and checked against 32.
  if (tyc1 < 0 || tyc1 > 99999 || tyc2 < 0 || tyc2 > 99999 || tyc3 < 0 || tyc3 > 4) return 0;
  // TYC 1-13-1 gives 13 + 1000000000 + 100000 = 1000100013. With TYC3 = 4 the range check still
  // lets in sums above 4294967295, for which 0 is returned.
  const std::uint64_t id = static_cast<std::uint64_t>(tyc2) + static_cast<std::uint64_t>(tyc3) * 1000000000ull +
                           static_cast<std::uint64_t>(tyc1) * 100000ull;
  return id > 0xffffffffull ? 0 : static_cast<std::uint32_t>(id);
}

void UnpackTycId(std::uint32_t id, int& tyc1, int& tyc2, int& tyc3) {
  // Takes the sum apart from the largest factor down: 1000100013 gives tyc3 = 1, rest = 100013,
  // then tyc1 = 1 and tyc2 = 13.
  tyc3 = static_cast<int>(id / 1000000000u);
  const std::uint32_t rest = id - static_cast<std::uint32_t>(tyc3) * 1000000000u;
  tyc1 = static_cast<int>(rest / 100000u);
  tyc2 = static_cast<int>(rest - static_cast<std::uint32_t>(tyc1) * 100000u);
}

void UnpackZoneCode(std::uint32_t code, int& zone, int& subzone) {
  // Code 123000045 gives zone 123 and subzone 45. The largest 32-bit code gives zone 4294, so
  // narrowing to 16 bits loses nothing.
  zone = static_cast<std::int16_t>(code / 1000000u);
  subzone = static_cast<int>(code - static_cast<std::uint32_t>(code / 1000000u) * 1000000u);
}

double DecodeScaledU32(std::uint32_t raw, double offset, double scale) { return raw * scale - offset; }

double DecodeScaledU16(std::uint16_t raw, double offset, double scale) { return raw * scale - offset; }
