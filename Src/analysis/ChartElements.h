#pragma once
// The orbital quantities an orbit evolution chart can plot, and the units each can be shown in.
// Values come from an osculating-element record in base units (radians, kilometres, minutes, Julian
// dates UT); a unit converts the base value and names the axis label format.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

#include "satellites/Keplerian.h"

class CSGP4_SDP4;

class KUnit {
 public:
  KUnit(const wxString& key, const wxString& format) : m_key(key), m_format(format) {}
  virtual ~KUnit() = default;
  KUnit(const KUnit&) = delete;
  KUnit& operator=(const KUnit&) = delete;

  virtual double Convert(double value) const = 0;
  // The x scale's label mode (0 numbers, 4 calendar dates).
  virtual int GetLabelMode() const = 0;
  const wxString& GetKey() const { return m_key; }
  // printf format of one double for the axis labels.
  const wxString& GetFormat() const { return m_format; }

 private:
  wxString m_key;
  wxString m_format;
};

class KMultiplier : public KUnit {
 public:
  KMultiplier(const wxString& key, const wxString& format, double factor) : KUnit(key, format), m_factor(factor) {}
  double Convert(double value) const override { return value * m_factor; }
  int GetLabelMode() const override { return 0; }
  double GetFactor() const { return m_factor; }

 private:
  double m_factor;
};

// A Julian date shown as a plain number.
class KUJDate : public KUnit {
 public:
  KUJDate(const wxString& key, const wxString& format) : KUnit(key, format) {}
  double Convert(double value) const override { return value; }
  int GetLabelMode() const override { return 0; }
};

// A Julian date shown as calendar date and time by the x scale.
class KUCDate : public KUnit {
 public:
  explicit KUCDate(const wxString& key) : KUnit(key, "%g") {}
  double Convert(double value) const override { return value; }
  int GetLabelMode() const override { return 4; }
};

class KElement {
 public:
  KElement(const wxString& key, bool argument) : m_key(key), m_argument(argument) {}
  virtual ~KElement() = default;
  KElement(const KElement&) = delete;
  KElement& operator=(const KElement&) = delete;

  // From the satellite's own mean elements and last state.
  virtual double FromSatellite(const CSGP4_SDP4& sat) const = 0;
  // From an osculating record of the state at jd (UT).
  virtual double FromOsculating(const OsculatingElements& rec, double jd) const = 0;

  // How far a chart axis of this quantity opens on each side when every sample has the same value,
  // in the unit plotted; 0 for a tenth of the value (PaddedDataRange).
  virtual double FlatHalfSpan() const { return 0.0; }

  bool IsArgument() const { return m_argument; }
  const wxString& GetKey() const { return m_key; }
  const std::vector<std::unique_ptr<KUnit>>& GetUnits() const { return m_units; }
  // Null for an index outside the list.
  const KUnit* GetUnit(int index) const;
  void AddUnit(KUnit* unit) { m_units.emplace_back(unit); }
  wxArrayString GetUnitKeys() const;

 private:
  wxString m_key;
  bool m_argument;
  std::vector<std::unique_ptr<KUnit>> m_units;
};

// Node minus the Greenwich sidereal angle at jd, in [0, 2 pi).
double NodeFromGreenwich(double node, double jd);

// The eleven quantities in the order the chart lists them: eccentricity, inclination, period, node,
// node from Greenwich, semi-major axis, argument of perigee, argument of latitude, apogee, perigee,
// epoch. Only the epoch may be the argument.
std::vector<std::unique_ptr<KElement>> MakeChartElements();
