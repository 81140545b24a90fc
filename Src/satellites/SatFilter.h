#pragma once
// The satellite filter: conditions on the orbit and the brightness that the searches and the map
// use to skip satellites. Each satellite carries the verdict in its enabled flag.
#include <set>

#include "core/PtrArray.h"
#include "satellites/SatelliteSettings.h"

class CSGP4_SDP4;

class CSatelliteFilterItem {
 public:
  virtual ~CSatelliteFilterItem() = default;
  virtual bool Accept(const CSGP4_SDP4& sat) const { return true; }
  // Whether the condition can take part in the filter; every kind of condition can.
  virtual bool IsUsable() const { return true; }
};

// A range condition on one quantity of the satellite; bounds inclusive, a quantity that is not a
// number passes.
class CFilterItemMinMax : public CSatelliteFilterItem {
 public:
  bool Accept(const CSGP4_SDP4& sat) const override;
  virtual double Quantity(const CSGP4_SDP4& sat) const = 0;
  SatFilterRange range;
};

// Degrees.
class CFilterItemInlclimination : public CFilterItemMinMax {
 public:
  double Quantity(const CSGP4_SDP4& sat) const override;
};
// Minutes.
class CFilterItemPeriod : public CFilterItemMinMax {
 public:
  double Quantity(const CSGP4_SDP4& sat) const override;
};
// Apogee height at epoch, km; not a number (so passing) for a set the propagator refuses.
class CFilterItemApogee : public CFilterItemMinMax {
 public:
  double Quantity(const CSGP4_SDP4& sat) const override;
};
// Perigee height at epoch, km; likewise.
class CFilterItemPerigee : public CFilterItemMinMax {
 public:
  double Quantity(const CSGP4_SDP4& sat) const override;
};
class CFilterItemEcc : public CFilterItemMinMax {
 public:
  double Quantity(const CSGP4_SDP4& sat) const override;
};

class CFilterItemBool : public CSatelliteFilterItem {
 public:
  bool on = false;
};

// On: only satellites with a standard magnitude (below 500).
class CFilterItemMagUn : public CFilterItemBool {
 public:
  bool Accept(const CSGP4_SDP4& sat) const override;
};

// On: only the listed NORAD numbers.
class CFilterItemTask : public CSatelliteFilterItem {
 public:
  bool Accept(const CSGP4_SDP4& sat) const override;
  std::set<int> norads;
  bool on = false;
};

class CSatelliteFilter {
 public:
  // The conditions of the settings in force.
  CSatelliteFilter();
  ~CSatelliteFilter();
  CSatelliteFilter(const CSatelliteFilter&) = delete;
  CSatelliteFilter& operator=(const CSatelliteFilter&) = delete;

  void SetConditions(const SatFilterConditions& c);
  SatFilterConditions GetConditions() const;
  // Every condition accepts; stops at the first that refuses.
  bool Accept(const CSGP4_SDP4& sat) const;

  CFilterItemInlclimination* inclination;
  CFilterItemPeriod* period;
  CFilterItemApogee* apogee;
  CFilterItemPerigee* perigee;
  CFilterItemMagUn* magnitude;
  CFilterItemEcc* eccentricity;
  CFilterItemTask* task;

 private:
  TypedPtrList<CSatelliteFilterItem> m_items;
};
