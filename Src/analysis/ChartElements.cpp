/*
 * Defines the orbital quantities a chart can plot, each with its display units and two ways to get
 * a value: from a satellite object or from a record of osculating elements. Values leave these
 * classes in base units (radians, kilometres, minutes, days), and the units attached in the
 * constructors carry the factors and formats for display. Quantities that depend on the
 * satellite's place or on the Earth's turn are derived from its last state. MakeChartElements
 * builds the whole set.
 */
#include "analysis/ChartElements.h"

#include <cmath>

#include "astro/AngleMath.h"
#include "core/AngleConstants.h"
#include "satellites/EarthModel.h"
#include "satellites/Satellite.h"

// An index out of range, such as -1 for no selection, gives null, so the result must be checked.
// The element still owns the unit.
const KUnit* KElement::GetUnit(int index) const {
  if (index < 0 || index >= static_cast<int>(m_units.size())) return nullptr;
  return m_units[index].get();
}

// The keys keep the order of m_units, so a position in this array is a valid index for GetUnit.
wxArrayString KElement::GetUnitKeys() const {
  wxArrayString keys;
  for (const auto& u : m_units) keys.Add(u->GetKey());
  return keys;
}

// Measures the node from Greenwich instead of the equinox, in radians within [0, 2 pi). A node of
// 1 with a sidereal angle of 2 gives -1, which one added turn makes 5.283.
double NodeFromGreenwich(double node, double jd) {
  double v = std::fmod(node - CalcGmst(jd), kTwoPi);
  if (v < 0.0) v += kTwoPi;
  // fmod of a value just below 0 plus 2 pi may round up to exactly 2 pi.
  if (v >= kTwoPi) v = 0.0;
  return v;
}

namespace {

// The factor 1.0 marks radians as the base unit, so a value handed to these units must not be in
// degrees already.
void AddAngleUnits(KElement& e, const char* degFormat, const char* radFormat) {
  e.AddUnit(new KMultiplier("unit_deg", degFormat, kRadToDeg));
  e.AddUnit(new KMultiplier("unit_rad", radFormat, 1.0));
}

// Kilometres are the base; the metre unit multiplies by 1000 and shows fewer decimals.
void AddLengthUnits(KElement& e) {
  e.AddUnit(new KMultiplier("unit_kmeter", "%.4f", 1.0));
  e.AddUnit(new KMultiplier("unit_meter", "%.1f", 1000.0));
}

// Fills rec from the satellite's last position and velocity and returns the date of that state, so
// that the elements and their time stay a matching pair.
double OsculatingOf(const CSGP4_SDP4& sat, OsculatingElements& rec) {
  XYZ p, v;
  double jd = 0;
  sat.GetLastState(p, v, jd);
  CalcOsculatingElements(p, v, rec, g_earthMu);
  return jd;
}

// Kepler's third law, a^3 = mu / n^2. A mean motion of 0.06 rad/min is 0.001 rad/s, which with mu
// at 398600 km^3/s^2 gives about 7360 km. A mean motion that is not positive gives 0 instead of a
// division by zero.
double SemiMajorAxisOf(const CSGP4_SDP4& sat) {
  double n = sat.GetMeanMotion() / 60.0;  // rad/s
  return n > 0 ? std::cbrt(g_earthMu / (n * n)) : 0.0;
}

// Each quantity: its key, whether it is an argument, its value from a record and from a satellite.
class KEccentricity : public KElement {
 public:
  // A pure ratio, so its one unit has an empty key and a factor of 1.
  explicit KEccentricity(const wxString& key) : KElement(key, false) { AddUnit(new KMultiplier("", "%.8f", 1.0)); }
  double FromSatellite(const CSGP4_SDP4& s) const override { return s.GetEccentricity(); }
  double FromOsculating(const OsculatingElements& r, double) const override { return r.e; }
};

class KInclination : public KElement {
 public:
  explicit KInclination(const wxString& key) : KElement(key, false) { AddAngleUnits(*this, "%.6f", "%.8f"); }
  double FromSatellite(const CSGP4_SDP4& s) const override { return s.GetInclination(); }
  double FromOsculating(const OsculatingElements& r, double) const override { return r.i; }
};

class KPeriod : public KElement {
 public:
  explicit KPeriod(const wxString& key) : KElement(key, false) {
    AddUnit(new KMultiplier("unit_minute", "%.4f", 1.0));
    AddUnit(new KMultiplier("unit_hour", "%.6f", 1.0 / 60.0));
  }
  // Mean motion is in radians per minute, so a turn divided by it is in minutes: 0.06 gives
  // 104.72. Zero or less gives a period of 0.
  double FromSatellite(const CSGP4_SDP4& s) const override {
    return s.GetMeanMotion() > 0 ? kTwoPi / s.GetMeanMotion() : 0.0;
  }
  double FromOsculating(const OsculatingElements& r, double) const override { return r.period; }
};

class KRAAN : public KElement {
 public:
  explicit KRAAN(const wxString& key) : KElement(key, false) { AddAngleUnits(*this, "%.3f", "%.5f"); }
  double FromSatellite(const CSGP4_SDP4& s) const override { return s.GetNode(); }
  double FromOsculating(const OsculatingElements& r, double) const override { return r.node; }
};

// The sidereal angle changes through the day, so the node needs the exact time it belongs to. The
// satellite path therefore takes both from one last state instead of using GetNode as KRAAN does.
class KRAANGEO : public KElement {
 public:
  explicit KRAANGEO(const wxString& key) : KElement(key, false) { AddAngleUnits(*this, "%.3f", "%.5f"); }
  double FromSatellite(const CSGP4_SDP4& s) const override {
    OsculatingElements rec;
    double jd = OsculatingOf(s, rec);
    return NodeFromGreenwich(rec.node, jd);
  }
  // Here jd must be the time of the record; a different date would turn the result by the Earth's
  // rotation in between.
  double FromOsculating(const OsculatingElements& r, double jd) const override {
    return NodeFromGreenwich(r.node, jd);
  }
};

class KSemimajorAxis : public KElement {
 public:
  explicit KSemimajorAxis(const wxString& key) : KElement(key, false) { AddLengthUnits(*this); }
  double FromSatellite(const CSGP4_SDP4& s) const override { return SemiMajorAxisOf(s); }
  double FromOsculating(const OsculatingElements& r, double) const override { return r.a; }
};

class KArgOfPerigee : public KElement {
 public:
  explicit KArgOfPerigee(const wxString& key) : KElement(key, false) { AddAngleUnits(*this, "%.3f", "%.5f"); }
  double FromSatellite(const CSGP4_SDP4& s) const override { return s.GetArgPerigee(); }
  double FromOsculating(const OsculatingElements& r, double) const override { return r.argp; }
};

// This angle runs with the satellite along its orbit, so it is worked out from the last state; the
// date that OsculatingOf returns is not needed.
class KArgOfLatitude : public KElement {
 public:
  explicit KArgOfLatitude(const wxString& key) : KElement(key, false) { AddAngleUnits(*this, "%.3f", "%.5f"); }
  double FromSatellite(const CSGP4_SDP4& s) const override {
    OsculatingElements rec;
    OsculatingOf(s, rec);
    return rec.argLatitude;
  }
  double FromOsculating(const OsculatingElements& r, double) const override { return r.argLatitude; }
};

// Its value is the Julian date itself: that of the last state for a satellite, the given jd for a
// record. The true passed to the base marks it as an argument, unlike the other quantities here.
class KEpoch : public KElement {
 public:
  explicit KEpoch(const wxString& key) : KElement(key, true) {
    AddUnit(new KUCDate("unit_cdate"));
    AddUnit(new KUJDate("unit_jdate", "%.10f"));
  }
  double FromSatellite(const CSGP4_SDP4& s) const override {
    XYZ p, v;
    double jd = 0;
    s.GetLastState(p, v, jd);
    return jd;
  }
  double FromOsculating(const OsculatingElements&, double jd) const override { return jd; }
  // A day either side, in every unit (all are days).
  double FlatHalfSpan() const override { return 1.0; }
};

// Height above g_earthRadius, not distance from the centre: with e = 0.1 and a = 8000 km the
// distance is 8800 km, and the radius comes off that. If SemiMajorAxisOf returns 0, the height is
// minus the radius.
class KApogee : public KElement {
 public:
  explicit KApogee(const wxString& key) : KElement(key, false) { AddLengthUnits(*this); }
  double FromSatellite(const CSGP4_SDP4& s) const override {
    return (1 + s.GetEccentricity()) * SemiMajorAxisOf(s) - g_earthRadius;
  }
  double FromOsculating(const OsculatingElements& r, double) const override { return (1 + r.e) * r.a - g_earthRadius; }
};

// The near end of the same ellipse: e = 0.1 and a = 8000 km give 7200 km less the radius. A
// negative height means that the perigee lies below that radius.
class KPerigee : public KElement {
 public:
  explicit KPerigee(const wxString& key) : KElement(key, false) { AddLengthUnits(*this); }
  double FromSatellite(const CSGP4_SDP4& s) const override {
    return (1 - s.GetEccentricity()) * SemiMajorAxisOf(s) - g_earthRadius;
  }
  double FromOsculating(const OsculatingElements& r, double) const override { return (1 - r.e) * r.a - g_earthRadius; }
};

}  // namespace

// Builds new objects on every call and passes their ownership to the caller. The order here is the
// order of the list, so inserting an element moves the indices of those after it.
std::vector<std::unique_ptr<KElement>> MakeChartElements() {
  std::vector<std::unique_ptr<KElement>> list;
  list.emplace_back(new KEccentricity("kep_ecc"));
  list.emplace_back(new KInclination("kep_incl"));
  list.emplace_back(new KPeriod("kep_period"));
  list.emplace_back(new KRAAN("kep_raan"));
  list.emplace_back(new KRAANGEO("kep_raangw"));
  list.emplace_back(new KSemimajorAxis("kep_sma"));
  list.emplace_back(new KArgOfPerigee("kep_aop"));
  list.emplace_back(new KArgOfLatitude("kep_aol"));
  list.emplace_back(new KApogee("kep_apogee"));
  list.emplace_back(new KPerigee("kep_perigee"));
  list.emplace_back(new KEpoch("kep_date"));
  return list;
}
