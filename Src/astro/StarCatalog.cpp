/*
 * Reads star catalogues from fixed-size binary records and files the stars under the zones and
 * subzones of the engine's zone tables. BSC and SKY2000 are loaded whole by their constructors; a
 * Tycho-2 zone reads its file on demand and creates stars only down to the magnitude asked for.
 * Stars live in blocks owned by a catalogue or zone, and the lists hold bare pointers into them,
 * so a listed block must not move. BuildZones has to run before loading, since records are checked
 * against its subzones. CullZones and CullSubZones pick the parts of the sky near a direction.
 */
#include "astro/StarCatalog.h"

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "core/AngleConstants.h"
#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"

namespace {

void LogFile(const std::string& path, const wxString& text) {
  AppendBootLog("Star catalogue " + wxString::FromUTF8(path) + ": " + text);
}

// Checks of a whole file of fixed-size records before any record is used. False (logged) when the file
// is not a whole number of records, holds none, or more than `maxRecords`.
bool CheckRecordFile(const std::string& path, std::size_t size, std::size_t recordSize, int maxRecords,
                     int& count) {
  if (size % recordSize != 0) {
    LogFile(path, wxString(CountText(static_cast<long long>(size), "byte is", "bytes are")) +
                      wxString::Format(" not a whole number of %zu-byte records; the file is refused.", recordSize));
    return false;
  }
  count = static_cast<int>(size / recordSize);
  if (count == 0) {
    LogFile(path, "the file holds no record; it is refused.");
    return false;
  }
  // Compares the full quotient, not count, so a number of records too large for an int is refused
  // as well.
  if (size / recordSize > static_cast<std::size_t>(maxRecords)) {
    LogFile(path, wxString::Format("%zu records are more than a star catalogue holds (%d); the file is refused.",
                                   size / recordSize, maxRecords));
    return false;
  }
  return true;
}

// Takes radians. The slack of 1e-6 lets a place at exactly 360 degrees or at a pole pass despite
// rounding; NaN and infinity fail the isfinite tests.
bool PlaceIsSane(double ra, double dec) {
  return std::isfinite(ra) && std::isfinite(dec) && ra >= 0 && ra <= kTwoPi + 1e-6 && std::fabs(dec) <= kPi / 2 + 1e-6;
}

// Stars of each subzone in ascending magnitude (stable); the number of subzones that were not.
int OrderSubZones(CStarCat& cat) {
  int reordered = 0;
  for (int z = 0; z < cat.GetZoneCount(); ++z) {
    CStarZone* zone = cat.GetZone(z);
    for (int s = 0; s < zone->GetSubZoneCount(); ++s) {
      PtrArray& a = zone->GetSubZone(s)->stars.array;
      auto less = [](void* x, void* y) { return static_cast<STAR*>(x)->magnitude < static_cast<STAR*>(y)->magnitude; };
      // Lists already in order are left alone and not counted, so the caller logs only real
      // changes. Sorting moves the pointers; the stars stay where they are.
      if (std::is_sorted(a.items, a.items + a.count, less)) continue;
      std::stable_sort(a.items, a.items + a.count, less);
      ++reordered;
    }
  }
  return reordered;
}

// The zone comes from the caller because it is not taken from the record. Magnitudes are stored in
// thousandths, so 8500 becomes 8.5; colours are also shifted by 6 to allow negative values, so
// 6500 becomes 0.5.
void FillTycho2Star(const catlayout::Tycho2Star& r, int zone, TYCHO2STAR& s) {
  s.meanRa = r.raDeg * kDegToRad;
  s.meanDec = r.decDeg * kDegToRad;
  s.tycId = r.packedId;
  s.zone = static_cast<std::int16_t>(zone);
  s.subzone = static_cast<std::int16_t>(r.subzone);
  s.pmRa = r.pmRaRaw;
  s.pmDec = r.pmDecRaw;
  s.magnitude = static_cast<float>(r.magnitudeRaw * 0.001);
  s.colour = static_cast<float>(r.colourRaw * 0.001 - 6);
}

}  // namespace

// ---- Zones --------------------------------------------------------------------------------------

CSubZone::CSubZone(const double c[3], int zone) : zoneIndex(zone) { std::copy(c, c + 3, centre); }

CStarZone::CStarZone(CStarCat* cat, int index) : catalogue(cat), zoneIndex(index) {}

CDynamicStarZone::CDynamicStarZone(CStarCat* cat, int index, const std::string& p)
    : CStarZone(cat, index), path(p) {}

CTycho2StarZone::CTycho2StarZone(CStarCat* cat, int index, const std::string& p) : CDynamicStarZone(cat, index, p) {}

bool CTycho2StarZone::ReadRecords() {
  // A failure is remembered, so later calls for this zone return at once instead of reading the
  // file again.
  if (readFailed) return false;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    readFailed = true;
    return false;
  }
  // Ends like a failure but without a log entry, as an empty file is normal for a zone.
  if (bytes.empty()) {  // a zone without stars
    readFailed = true;
    return false;
  }
  int count = 0;
  if (!CheckRecordFile(path, bytes.size(), catlayout::kTycho2RecordSize, kMaxTycho2ZoneRecords, count)) {
    readFailed = true;
    return false;
  }
  // Keep only records that can be filed in this zone; the rest are counted, never used as indices.
  const int subCount = GetSubZoneCount();
  std::string kept;
  kept.reserve(bytes.size());
  int skippedHere = 0;
  for (int i = 0; i < count; ++i) {
    const char* r = bytes.data() + i * catlayout::kTycho2RecordSize;
    const catlayout::Tycho2Star s = catlayout::DecodeTycho2(reinterpret_cast<const unsigned char*>(r));
    if (s.subzone < 0 || s.subzone >= subCount || !PlaceIsSane(s.raDeg * kDegToRad, s.decDeg * kDegToRad)) {
      ++skippedHere;
      continue;
    }
    kept.append(r, catlayout::kTycho2RecordSize);
  }
  const int keptCount = static_cast<int>(kept.size() / catlayout::kTycho2RecordSize);
  // Refused when fewer than half of the records are usable: of 10 records, 5 kept are enough and 4
  // are not.
  if (keptCount * 2 < count) {
    LogFile(path, wxString::Format("%d of %d records name no subzone of zone %d or no place on the sky; the "
                                   "file is refused.",
                                   skippedHere, count, zoneIndex));
    readFailed = true;
    return false;
  }
  if (skippedHere > 0)
    LogFile(path, wxString::Format("%d of %d records name no subzone of zone %d or no place on the sky and "
                                   "were skipped.",
                                   skippedHere, count, zoneIndex));
  // The loading below finds its last record by binary search over the magnitudes.
  auto mag = [&](int i) { return catlayout::GetU16(reinterpret_cast<const unsigned char*>(kept.data()) + i * 22 + 18); };
  bool ordered = true;
  for (int i = 1; i < keptCount && ordered; ++i) ordered = mag(i - 1) <= mag(i);
  if (!ordered) {
    // Sorts indices rather than 22-byte records; the stable sort keeps the file order among equal
    // magnitudes.
    std::vector<int> order(keptCount);
    for (int i = 0; i < keptCount; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return mag(a) < mag(b); });
    std::string sorted;
    sorted.reserve(kept.size());
    for (int i : order) sorted.append(kept, i * catlayout::kTycho2RecordSize, catlayout::kTycho2RecordSize);
    kept.swap(sorted);
    LogFile(path, "the records were not in ascending magnitude and have been put in order.");
  }
  // Filled records tell EnsureLoaded that the file has been read, so it is set only after all
  // checks and the ordering are done.
  records.swap(kept);
  recordCount = keptCount;
  return keptCount > 0;
}

// Creates the stars up to the limit that do not exist yet. The records are in ascending magnitude,
// so the existing stars are the first `materialised` records, and a fainter limit only adds to
// them. A brighter limit removes nothing.
bool CTycho2StarZone::EnsureLoaded(double magnitudeLimit) {
  if (records.empty() && !ReadRecords()) return false;
  const auto* base = reinterpret_cast<const unsigned char*>(records.data());
  auto mag = [&](int i) { return catlayout::GetU16(base + static_cast<std::size_t>(i) * 22 + 18); };
  // Clamped before the conversion: a limit of 70 or a NaN must not wrap around.
  const double scaled = magnitudeLimit * 1000.0;
  const std::uint16_t c =
      !(scaled > 0) ? 0 : (scaled >= 65535.0 ? 65535 : static_cast<std::uint16_t>(scaled));
  // Zero means that no limit has been loaded, so it cannot serve as a match for c = 0.
  if (loadedLimit != 0 && loadedLimit >= c) return true;
  int lo = 0, hi = recordCount - 1;
  // Narrows to two neighbouring records, which are then tested from the fainter side. With
  // magnitudes 3000, 5000, 7000, 9000 and c = 7500 it stops at lo = 2, hi = 3; record 3 is too
  // faint, so last = 2. A single record leaves lo = hi = 0.
  while (std::abs(lo - hi) > 1) {
    const int mid = (lo + hi) / 2;
    if (c < mag(mid)) hi = mid;
    else lo = mid;
  }
  int last;
  if (c >= mag(hi)) last = hi;
  else if (c >= mag(lo)) last = lo;
  else return true;
  // `last` is an index and `materialised` a count: with 2 stars present and last = 4, records 2, 3
  // and 4 are new, so n = 3.
  const int n = last - materialised + 1;
  if (n <= 0) return true;
  // Each step gets a block of its own. Enlarging an earlier block would move its stars and break
  // the pointers in the subzone lists.
  std::unique_ptr<TYCHO2STAR[]> arr(new TYCHO2STAR[n]);
  for (int k = 0; k < n; ++k) {
    const catlayout::Tycho2Star r = catlayout::DecodeTycho2(base + static_cast<std::size_t>(materialised + k) * 22);
    FillTycho2Star(r, zoneIndex, arr[k]);
    // The index is in range because ReadRecords dropped the other records. Adding in record order
    // keeps each subzone list in ascending magnitude.
    subZones[r.subzone]->stars.Add(&arr[k]);
  }
  starArrays.push_back(std::move(arr));
  materialised += n;
  loadedLimit = c;
  return true;
}

void CTycho2StarZone::Unload() {
  if (materialised == 0) return;
  // The lists point into starArrays, so they are emptied before the blocks are freed. The raw
  // records stay, and the next EnsureLoaded rebuilds the stars without reading the file. Pointers
  // to these stars held elsewhere become invalid.
  for (auto& s : subZones) s->stars.Clear();
  starArrays.clear();
  loadedLimit = 0;
  materialised = 0;
}

// Expects unit vectors and a radius in radians. The dot product is the cosine of the separation,
// so a larger value means a nearer zone and no arc cosine is needed. A hit carries 1 when the
// centre lies closer than the radius less the margin, otherwise 0.
int CullZones(const double d[3], double radius, const catlayout::ZoneTables& tables, std::vector<ZoneHit>& hits) {
  const double m = catlayout::kZoneMarginDeg * kDegToRad;
  // Past pi the cosine turns back up and would drop the zones on the far side.
  const double outer = radius + m >= kPi ? -2.0 : std::cos(radius + m);
  const double inner = std::cos(radius - m);
  // With a radius below the margin the difference is negative, and its cosine equals that of the
  // positive angle. For radius 1 and margin 3 degrees, a zone 1 degree away would pass the inner
  // test, though the circle cannot hold it.
  const bool deep = radius > m;
  hits.clear();
  for (int i = 0; i < tables.ZoneCount(); ++i) {
    const double* c = tables.Zone(i).v;
    const double t = d[0] * c[0] + d[1] * c[1] + d[2] * c[2];
    if (t > outer) hits.push_back(ZoneHit{i, (t > inner && deep) ? 1 : 0});
  }
  return static_cast<int>(hits.size());
}

// The same test as CullZones with the subzone margin. A hit's index is the position in the given
// vector, and hits keep its order, so subzones sorted by SubZoneOrder come out brightest first.
int CullSubZones(const double d[3], double radius, const std::vector<std::unique_ptr<CSubZone>>& subZones,
                 std::vector<ZoneHit>& hits) {
  const double m = catlayout::kSubZoneMarginDeg * kDegToRad;
  const double outer = radius + m >= kPi ? -2.0 : std::cos(radius + m);
  const double inner = std::cos(radius - m);
  const bool deep = radius > m;
  hits.clear();
  for (std::size_t i = 0; i < subZones.size(); ++i) {
    const double* c = subZones[i]->centre;
    const double t = d[0] * c[0] + d[1] * c[1] + d[2] * c[2];
    if (t > outer) hits.push_back(ZoneHit{static_cast<int>(i), (t > inner && deep) ? 1 : 0});
  }
  return static_cast<int>(hits.size());
}

// Takes pointers to CSubZone pointers, as qsort passes them. Subzones with stars come before empty
// ones, then the lower magnitude of the first star wins: 1.5 goes before 4.0. This is the
// brightest star only if each list is already in order.
int SubZoneOrder(const void* a, const void* b) {
  const CSubZone* x = *static_cast<CSubZone* const*>(a);
  const CSubZone* y = *static_cast<CSubZone* const*>(b);
  const bool xs = x->stars.Count() > 0, ys = y->stars.Count() > 0;
  if (xs != ys) return xs ? -1 : 1;
  if (!xs) return 0;
  const float mx = x->stars.Item(0)->magnitude, my = y->stars.Item(0)->magnitude;
  return mx < my ? -1 : (mx > my ? 1 : 0);
}

// ---- Catalogues ---------------------------------------------------------------------------------

CStarCat::CStarCat(CAstroEngine* e, const wxString& n, const std::string& path, bool dyn, CatalogueSwitch* s)
    : engine(e), dataPath(path), name(n), dynamic(dyn), setting(s) {}

std::string CStarCat::CataloguePath(const std::string& relative) const {
  return engine->DataPath("StarCatalogs/" + relative);
}

// MakeZone is virtual, so this must be called from the constructor of the derived catalogue;
// during the base constructor the override would not be reached yet. Without zone tables the
// catalogue has no zones.
void CStarCat::BuildZones() {
  const catlayout::ZoneTables& t = engine->GetZoneTables();
  if (!engine->HasZones()) return;
  zones.reserve(t.ZoneCount());
  for (int i = 0; i < t.ZoneCount(); ++i) {
    zones.emplace_back(MakeZone(i));
    zones.back()->subZones.reserve(55);
  }
  // Subzones are appended in table order, which makes a subzone's number within its zone its
  // position in subZones while loading.
  for (int i = 0; i < t.SubZoneCount(); ++i) {
    const catlayout::SubZoneCentre& s = t.SubZone(i);
    zones[s.zone]->subZones.emplace_back(new CSubZone(s.v, s.zone));
  }
}

// The names object only supplies the HR number; the star itself is then searched for in this
// catalogue.
STAR* CStarCat::FindByName(const wxString& n) {
  const CStarNames* names = engine->GetNames();
  const StarCrossRef* r = names ? names->FindByName(n) : nullptr;
  return r ? FindByHR(r->hr) : nullptr;
}

namespace {

// Reads a BSC or SKY2000 file: refuses what is not a catalogue, skips records it cannot file, hangs
// the stars on their zones and subzones and puts each subzone in magnitude order.
template <class StarT, class Decode>
bool LoadWholeCatalogue(CStarCat& cat, const std::string& path, std::size_t recordSize, int maxRecords,
                        Decode decode, std::vector<StarT>& stars, int& skipped) {
  std::string bytes, reason;
  if (!ReadFileBytes(path, bytes, &reason)) {
    LogFile(path, "cannot be read: " + wxString::FromUTF8(UnreadFileReason(reason)) + ".");
    return false;
  }
  int count = 0;
  if (!CheckRecordFile(path, bytes.size(), recordSize, maxRecords, count)) return false;
  const bool zoned = cat.GetZoneCount() > 0;
  // Decoded in place: no star is copied, and the block never moves once the lists point into it.
  std::vector<StarT> kept(count);
  std::size_t k = 0;
  skipped = 0;
  for (int i = 0; i < count; ++i) {
    // k advances only for accepted records, so the slot of a skipped one is decoded into again by
    // the next record.
    StarT& s = kept[k];
    int zone = 0, subzone = 0;
    decode(reinterpret_cast<const unsigned char*>(bytes.data()) + i * recordSize, s, zone, subzone);
    // Without zone tables there is nothing to check the numbers against, and a star needs only a
    // valid place.
    const bool filed = !zoned || (zone >= 0 && zone < cat.GetZoneCount() && subzone >= 0 &&
                                  subzone < cat.GetZone(zone)->GetSubZoneCount());
    if (!filed || !PlaceIsSane(s.meanRa, s.meanDec)) {
      ++skipped;
      continue;
    }
    s.zone = static_cast<std::int16_t>(zone);
    s.subzone = static_cast<std::int16_t>(subzone);
    ++k;
  }
  // Shrinking does not reallocate. The same rule as for Tycho-2 follows: fewer than half of the
  // records kept refuses the file, before any list points to a star.
  kept.resize(k);
  if (kept.size() * 2 < static_cast<std::size_t>(count)) {
    LogFile(path, wxString::Format("%d of %d records name no zone or subzone of the zone tables or no place on "
                                   "the sky; the file is refused.",
                                   skipped, count));
    return false;
  }
  if (skipped > 0)
    LogFile(path, wxString::Format("%d of %d records name no zone or subzone of the zone tables or no place on "
                                   "the sky and were skipped.",
                                   skipped, count));
  stars.swap(kept);  // from here on the stars do not move
  if (zoned) {
    for (StarT& s : stars) {
      CStarZone* z = cat.GetZone(s.zone);
      z->stars.Add(&s);
      z->GetSubZone(s.subzone)->stars.Add(&s);
    }
    // Has to come before the sort of the subzones, which takes the first star of each list as its
    // brightest.
    const int reordered = OrderSubZones(cat);
    if (reordered > 0)
      LogFile(path, "the stars of " + wxString(CountText(reordered, "subzone were", "subzones were")) +
                        " not in ascending magnitude and have been put in order.");
    for (int z = 0; z < cat.GetZoneCount(); ++z) {
      auto& subs = cat.GetZone(z)->subZones;
      // Moves the owning pointers, so each CSubZone keeps its address. From here on a star's
      // subzone number need no longer be its index in subZones, which is why the stars are filed
      // first.
      std::stable_sort(subs.begin(), subs.end(), [](const std::unique_ptr<CSubZone>& a,
                                                    const std::unique_ptr<CSubZone>& b) {
        const CSubZone* x = a.get();
        const CSubZone* y = b.get();
        return SubZoneOrder(&x, &y) < 0;
      });
    }
  }
  return true;
}

}  // namespace

// Zones come first, because Load files the stars into them. If the file is refused, the object
// still exists with loaded false and no stars.
CBSCStarCat::CBSCStarCat(CAstroEngine* e, CatalogueSwitch* s) : CStarCat(e, "BSC", "BSC/bsc.cat", false, s) {
  BuildZones();
  Load();
}

bool CBSCStarCat::Load() {
  auto decode = [](const unsigned char* in, BSCSTAR& s, int& zone, int& subzone) {
    const catlayout::BscStar r = catlayout::DecodeBsc(in);
    s.meanRa = r.ra;
    s.meanDec = r.dec;
    s.parallax = r.parallax;
    s.pmRa = r.pmRa;
    s.pmDec = r.pmDec;
    s.radialVelocity = static_cast<float>(r.radialVelocity);
    s.colour = static_cast<float>(r.colour);
    s.magnitude = static_cast<float>(r.magnitude);
    s.hr = static_cast<std::int16_t>(r.hr);
    // The record holds zone and subzone as one number; LoadWholeCatalogue checks both parts before
    // it stores them in the star.
    UnpackZoneCode(catlayout::GetU32(in + 20), zone, subzone);
  };
  loaded = LoadWholeCatalogue(*this, CataloguePath(dataPath), catlayout::kBscRecordSize, kMaxBscRecords, decode,
                              stars, skipped);
  return loaded;
}

STAR* CBSCStarCat::FindByHR(int hr) {
  for (BSCSTAR& s : stars)
    if (s.hr == hr) return &s;
  return nullptr;
}

// A BSC star has no SAO number of its own, so it is looked up in the names record of each star.
// saoSet keeps records without one from matching. The result still belongs to the catalogue.
STAR* CBSCStarCat::FindBySAO(int sao) {
  for (BSCSTAR& s : stars) {
    const StarCrossRef* r = s.GetCrossRef();
    if (r && r->saoSet && r->sao == sao) return &s;
  }
  return nullptr;
}

CSky2000StarCat::CSky2000StarCat(CAstroEngine* e, CatalogueSwitch* s)
    : CStarCat(e, "Sky2000", "Sky2000/sky2000.cat", false, s) {
  BuildZones();
  Load();
}

bool CSky2000StarCat::Load() {
  auto decode = [](const unsigned char* in, SKY2000STAR& s, int& zone, int& subzone) {
    const catlayout::Sky2000Star r = catlayout::DecodeSky2000(in);
    s.meanRa = r.ra;
    s.meanDec = r.dec;
    s.parallax = r.parallax;
    s.pmRa = r.pmRa;
    s.pmDec = r.pmDec;
    s.sao = static_cast<int>(r.sao);
    s.radialVelocity = static_cast<float>(r.radialVelocity);
    s.colour = static_cast<float>(r.colour);
    s.magnitude = static_cast<float>(r.magnitude);
    UnpackZoneCode(catlayout::GetU32(in + 20), zone, subzone);
  };
  loaded = LoadWholeCatalogue(*this, CataloguePath(dataPath), catlayout::kSky2000RecordSize, kMaxSky2000Records,
                              decode, stars, skipped);
  return loaded;
}

STAR* CSky2000StarCat::FindBySAO(int sao) {
  for (SKY2000STAR& s : stars)
    if (s.sao == sao) return &s;
  return nullptr;
}

// The reverse of the BSC case: the HR number comes from the names record, so stars without a
// record are not found.
STAR* CSky2000StarCat::FindByHR(int hr) {
  for (SKY2000STAR& s : stars) {
    const StarCrossRef* r = s.GetCrossRef();
    if (r && r->hr == hr) return &s;
  }
  return nullptr;
}

CTycho2StarCat::CTycho2StarCat(CAstroEngine* e, CatalogueSwitch* s) : CStarCat(e, "Tycho2", "Tycho2/", true, s) {
  BuildZones();
  Load();
}

CStarZone* CTycho2StarCat::MakeZone(int index) {
  return new CTycho2StarZone(this, index, CataloguePath(dataPath + catlayout::Tycho2ZoneFileName(index)));
}

// Opens no file. Each zone reads its own at the first EnsureLoaded, so a missing zone file shows
// up only there.
bool CTycho2StarCat::Load() {
  loaded = true;
  return true;
}

// Searches the zone files directly, whatever magnitude is loaded. Unlike FindByHR and FindBySAO
// above, it returns a new star that belongs to the caller.
TYCHO2STAR* CTycho2StarCat::FindByTYC(int tyc1, int tyc2, int tyc3) {
  if (!rangesRead) {
    const std::string path = CataloguePath(dataPath + "gsc.dat");
    wxArrayString lines;
    // rangesRead stays false on this path, so a later call tries the file again.
    if (!ReadTextFileLines(wxString::FromUTF8(path), lines)) return nullptr;
    for (const wxString& line : lines) {
      const wxArrayString f = Tokenize(line, " ");
      if (f.size() != 5) continue;
      int v[5];
      bool ok = true;
      for (int i = 0; i < 5 && ok; ++i) ok = WholeTextToInt(f[i], v[i]);
      if (ok) ranges.push_back(catlayout::Tycho2Range{v[0], v[1], v[2], v[3], v[4]});
    }
    rangesRead = true;
  }
  const std::uint32_t id = PackTycId(tyc1, tyc2, tyc3);
  // PackTycId gives 0 for invalid numbers. Past this point the three numbers are not negative, so
  // the unsigned casts below leave them unchanged.
  if (id == 0) return nullptr;
  for (const catlayout::Tycho2Range& r : ranges) {
    const auto u = [](int x) { return static_cast<std::uint32_t>(x); };
    if (!(u(r.tyc1Low) <= u(tyc1) && u(tyc1) <= u(r.tyc1High) && u(r.tyc2Low) <= u(tyc2) && u(tyc2) <= u(r.tyc2High)))
      continue;
    if (r.zone < 0 || r.zone > 999) continue;
    std::string bytes;
    // A zone file that cannot be read, or does not hold the star, does not end the search; a later
    // range may also cover the number.
    if (!ReadFileBytes(CataloguePath(dataPath + catlayout::Tycho2ZoneFileName(r.zone)), bytes)) continue;
    const std::size_t n = bytes.size() / catlayout::kTycho2RecordSize;
    for (std::size_t i = 0; i < n; ++i) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + i * catlayout::kTycho2RecordSize;
      // Compares the packed identifier in the raw record first, so only the matching record is
      // decoded.
      if (catlayout::GetU32(p + 8) != id) continue;
      const catlayout::Tycho2Star t = catlayout::DecodeTycho2(p);
      auto* s = new TYCHO2STAR;
      FillTycho2Star(t, r.zone, *s);
      return s;
    }
  }
  return nullptr;
}
