#pragma once
// Star catalogues (BSC, SKY2000, Tycho-2) split over the sky zones and subzones, and the culling of
// zones against a cone of the sky.
//
// Files under StarCatalogs/ (layouts in astro/CatalogueLayout.h). A file is refused, with a boot-log
// line, when it is not a whole number of records, holds more records than any real catalogue, or most
// of its records are not star records; records that name a zone or subzone outside the zone tables, or
// a place off the sphere, are skipped and counted. Within a subzone the stars must come in ascending
// magnitude (the collections stop at the first fainter star): a file that breaks the order is put in
// order at load and the fact logged.
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "astro/AstroSettings.h"
#include "astro/CatalogueLayout.h"
#include "astro/Star.h"

class CAstroEngine;
class CAstroState;
class CStarCat;

// One zone or subzone found by a culling: its index and whether it lies wholly inside the cone.
struct ZoneHit {
  int index;
  int inside;
};

class CSubZone {
 public:
  CSubZone(const double centre[3], int zoneIndex);
  virtual ~CSubZone() = default;
  StarList stars;  // not owning
  int zoneIndex;
  double centre[3];
};

class CStarZone {
 public:
  CStarZone(CStarCat* catalogue, int index);
  virtual ~CStarZone() = default;

  // Makes the stars down to the magnitude limit available; false when the zone has no stars to give.
  virtual bool EnsureLoaded(double magnitudeLimit) { return false; }
  virtual bool IsReleased() const { return false; }
  virtual void SetReleased(bool) {}
  // Gives the stars of a dynamic zone back.
  virtual void Unload() {}

  int GetSubZoneCount() const { return static_cast<int>(subZones.size()); }
  CSubZone* GetSubZone(int i) const { return subZones[i].get(); }

  StarList stars;  // BSC and SKY2000 only; not owning
  std::vector<std::unique_ptr<CSubZone>> subZones;
  CStarCat* catalogue;
  int zoneIndex;
  // Engine states (views) that still point at this zone's stars; a dynamic zone gives its stars back
  // only when none is left.
  std::set<const CAstroState*> holders;
};

// A zone whose stars live in a file of their own, read on first use.
class CDynamicStarZone : public CStarZone {
 public:
  CDynamicStarZone(CStarCat* catalogue, int index, const std::string& path);
  bool IsReleased() const override { return released; }
  void SetReleased(bool r) override { released = r; }

  bool released = true;
  std::string path;
  int recordCount = 0;
};

class CTycho2StarZone : public CDynamicStarZone {
 public:
  CTycho2StarZone(CStarCat* catalogue, int index, const std::string& path);
  bool EnsureLoaded(double magnitudeLimit) override;
  void Unload() override;

  std::uint16_t loadedLimit = 0;  // magnitude x 1000; 0 = nothing loaded
  int materialised = 0;           // records turned into stars, from the first
  std::string records;            // the whole file once read
  bool readFailed = false;        // refused once; not read again
  std::vector<std::unique_ptr<TYCHO2STAR[]>> starArrays;

 private:
  bool ReadRecords();
};

class CStarCat {
 public:
  CStarCat(CAstroEngine* engine, const wxString& name, const std::string& dataPath, bool dynamic,
           CatalogueSwitch* setting);
  virtual ~CStarCat() = default;
  CStarCat(const CStarCat&) = delete;
  CStarCat& operator=(const CStarCat&) = delete;

  virtual bool Load() = 0;
  virtual STAR* FindByHR(int hr) { return nullptr; }
  virtual STAR* FindBySAO(int sao) { return nullptr; }
  STAR* FindByName(const wxString& name);

  bool IsEnabled() const { return setting && setting->enabled; }
  double GetMaxFov() const { return setting ? setting->maxFovDeg : 0.0; }
  bool IsDynamic() const { return dynamic; }
  bool IsLoaded() const { return loaded; }
  const wxString& GetName() const { return name; }
  int GetZoneCount() const { return static_cast<int>(zones.size()); }
  CStarZone* GetZone(int i) const { return zones[i].get(); }
  CAstroEngine* GetEngine() const { return engine; }
  // Every star of the catalogue (BSC and SKY2000), in file order.
  virtual int GetStarCount() const { return 0; }
  virtual STAR* GetStar(int i) const { return nullptr; }
  // Records skipped at load because their zone, subzone or place was unusable.
  int GetSkippedCount() const { return skipped; }
  // Full path of a file below StarCatalogs/ of the engine's data root.
  std::string CataloguePath(const std::string& relative) const;

 protected:
  // One zone object per zone of the engine's tables and one subzone object per subzone record.
  void BuildZones();
  virtual CStarZone* MakeZone(int index) { return new CStarZone(this, index); }

  CAstroEngine* engine;
  std::vector<std::unique_ptr<CStarZone>> zones;
  std::string dataPath;
  wxString name;
  bool dynamic;
  bool loaded = false;
  CatalogueSwitch* setting;
  int skipped = 0;
};

class CBSCStarCat : public CStarCat {
 public:
  CBSCStarCat(CAstroEngine* engine, CatalogueSwitch* setting);
  bool Load() override;
  STAR* FindByHR(int hr) override;
  STAR* FindBySAO(int sao) override;
  int GetStarCount() const override { return static_cast<int>(stars.size()); }
  STAR* GetStar(int i) const override { return const_cast<BSCSTAR*>(&stars[i]); }

  std::vector<BSCSTAR> stars;
};

class CSky2000StarCat : public CStarCat {
 public:
  CSky2000StarCat(CAstroEngine* engine, CatalogueSwitch* setting);
  bool Load() override;
  STAR* FindByHR(int hr) override;
  STAR* FindBySAO(int sao) override;
  int GetStarCount() const override { return static_cast<int>(stars.size()); }
  STAR* GetStar(int i) const override { return const_cast<SKY2000STAR*>(&stars[i]); }

  std::vector<SKY2000STAR> stars;
};

class CTycho2StarCat : public CStarCat {
 public:
  CTycho2StarCat(CAstroEngine* engine, CatalogueSwitch* setting);
  bool Load() override;
  // A new star (the caller owns it) for the identifier, looked up through gsc.dat; null when none.
  TYCHO2STAR* FindByTYC(int tyc1, int tyc2, int tyc3);

  std::vector<catlayout::Tycho2Range> ranges;
  bool rangesRead = false;

 protected:
  CStarZone* MakeZone(int index) override;
};

// Largest record counts a file may hold: far above the real catalogues, far below what would exhaust
// memory on a damaged file.
constexpr int kMaxBscRecords = 100000;
constexpr int kMaxSky2000Records = 2000000;
constexpr int kMaxTycho2ZoneRecords = 1000000;

// Zones whose centre lies within radius (radians) plus 6.5 degrees of the unit vector d, in zone order;
// `inside` is set for zones wholly inside the cone. A cone that with its margin reaches the far side of
// the sky takes every zone.
int CullZones(const double d[3], double radius, const catlayout::ZoneTables& tables, std::vector<ZoneHit>& hits);
// The same over one zone's subzones with a margin of 1.5 degrees, in list order.
int CullSubZones(const double d[3], double radius, const std::vector<std::unique_ptr<CSubZone>>& subZones,
                 std::vector<ZoneHit>& hits);
// Subzones with stars before empty ones, brighter first star first.
int SubZoneOrder(const void* a, const void* b);
