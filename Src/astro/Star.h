#pragma once
// Stars of the three catalogues: the mean place of J2000 with its motion and photometry, and a cache
// of the apparent place and the horizon place of the last date the star was brought to.
#include <wx/string.h>

#include <cstdint>

#include "core/PtrArray.h"

struct StarCrossRef;

class STAR {
 public:
  STAR();
  STAR(const STAR& o);
  STAR& operator=(const STAR&) = delete;
  virtual ~STAR() = default;

  // "HR: %4d", "SAO: %6d" or "TYC: %d-%d-%d ".
  virtual wxString GetCatalogueId() const = 0;
  // The display name of the names object when it gives one, else the catalogue designation.
  virtual wxString GetName(bool aligned) const;
  // 1-based constellation of the star's names record; -1 when unknown.
  virtual int GetConstellationIndex() const;
  // The star's record in the names object; null when there is none.
  virtual const StarCrossRef* GetCrossRef() const = 0;

  // A new star of the same class with the same contents; the caller owns it. Null for an unknown type.
  STAR* Clone() const;
  bool IsSameStar(const STAR& other) const;
  // Unit vector (cos dec cos ra, sin dec, cos dec sin ra) of the cached apparent place.
  void CalcUnitVector();
  void GetUnitVector(double out[3]) const;
  const double* UnitVector() const { return vector; }

  wxString GetLabel() const { return label; }
  void SetLabel(const wxString& text) { label = text; }
  int GetCatalogueType() const { return catalogueType; }
  int GetZone() const { return zone; }
  int GetSubZone() const { return subzone; }
  bool IsVectorValid() const { return vectorValid; }
  void ResetVectorValid() { vectorValid = false; }
  double GetPmDec() const { return pmDec; }
  virtual double GetParallax() const { return 0.0; }
  virtual double GetRadialVelocity() const { return 0.0; }

  // Cached places (cacheDate 0 = nothing cached).
  double cacheDate = 0.0;   // Julian date (UT)
  double apparentRa = 0.0;  // radians, true equator and equinox of date
  double apparentDec = 0.0;
  double cosDec = 1.0;
  double sinDec = 0.0;
  double altitude = 0.0;  // degrees, diurnal aberration included
  double azimuth = 0.0;   // degrees from north through east
  // Serial number of the Earth state the apparent place was computed with (0 = none): a place made with
  // an older Earth state is stale even when the date did not change much.
  std::uint64_t placeStamp = 0;

  double meanRa = 0.0;  // radians, J2000
  double meanDec = 0.0;
  // Radians per Julian century (rate of right ascension) for BSC and SKY2000; the raw file numbers for
  // Tycho-2.
  double pmRa = 0.0;
  double pmDec = 0.0;
  double vector[3] = {0, 0, 0};
  std::int16_t zone = 0;
  std::int16_t subzone = 0;
  float screenSize = 0.0f;
  float magnitude = 0.0f;
  float colour = 0.0f;
  bool vectorValid = false;
  int catalogueType = -1;  // 0 BSC, 1 SKY2000, 2 Tycho-2
  wxString label;
};

class BSCSTAR : public STAR {
 public:
  BSCSTAR();
  BSCSTAR(const BSCSTAR& o) = default;
  wxString GetCatalogueId() const override;
  const StarCrossRef* GetCrossRef() const override;
  double GetParallax() const override { return parallax; }
  double GetRadialVelocity() const override { return radialVelocity; }
  int GetHR() const { return hr; }

  double parallax = 0.0;  // radians
  float radialVelocity = 0.0f;  // km/s
  std::int16_t hr = 0;
};

class SKY2000STAR : public STAR {
 public:
  SKY2000STAR();
  SKY2000STAR(const SKY2000STAR& o) = default;
  wxString GetCatalogueId() const override;
  const StarCrossRef* GetCrossRef() const override;
  double GetParallax() const override { return parallax; }
  double GetRadialVelocity() const override { return radialVelocity; }
  int GetSAO() const { return sao; }

  double parallax = 0.0;
  int sao = 0;
  float radialVelocity = 0.0f;
};

class TYCHO2STAR : public STAR {
 public:
  TYCHO2STAR();
  TYCHO2STAR(const TYCHO2STAR& o) = default;
  wxString GetCatalogueId() const override;
  const StarCrossRef* GetCrossRef() const override;
  std::uint32_t GetTycId() const { return tycId; }

  std::uint32_t tycId = 0;  // PackTycId
};

// Pointers to stars; never owns them (the catalogues own their stars in blocks).
class StarList {
 public:
  StarList() = default;
  StarList(const StarList&) = delete;
  StarList& operator=(const StarList&) = delete;

  void Add(STAR* s) { array.Add(s); }
  int Count() const { return array.count; }
  STAR* Item(int i) const { return static_cast<STAR*>(array.items[i]); }
  STAR* operator[](int i) const { return Item(i); }
  // Room for n pointers without giving up the ones held.
  void Reserve(int n);
  // Drops the pointers, not the stars.
  void Clear() { array.Clear(); }
  void Sort(int (*cmp)(const void*, const void*)) { array.Sort(cmp); }

  PtrArray array;
};

// TYC2 + TYC3 x 1000000000 + TYC1 x 100000, in unsigned arithmetic wide enough for every valid
// identifier (TYC3 up to 4); 0 for numbers outside the catalogue's ranges.
std::uint32_t PackTycId(int tyc1, int tyc2, int tyc3);
void UnpackTycId(std::uint32_t id, int& tyc1, int& tyc2, int& tyc3);
// zone x 1000000 + subzone.
void UnpackZoneCode(std::uint32_t code, int& zone, int& subzone);
double DecodeScaledU32(std::uint32_t raw, double offset, double scale);
double DecodeScaledU16(std::uint16_t raw, double offset, double scale);
