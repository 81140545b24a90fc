#pragma once
// Satellites given by osculating Keplerian elements (one '|'-separated table line each), propagated
// with an analytic J2 theory, and the osculating elements of any position and velocity.
#include <memory>
#include <string>

#include "core/XYZ.h"
#include "satellites/Satellite.h"

// Standard gravitational parameter the program uses for osculating elements, km^3/s^2.
constexpr double kKepMu = 398600.44;

struct KepElements {
  int norad = 0;
  int designator = 0;       // 0 from table lines (their designator is empty)
  double epoch = 0.0;       // JD (UT)
  double field6 = 0.0;      // radians, meaning not used
  double field7 = 0.0;
  double semiMajorAxis = 0.0;  // km
  double eccentricity = 0.0;
  double inclination = 0.0;    // radians
  double node = 0.0;           // radians
  double argPerigee = 0.0;     // radians
  double argLatitude = 0.0;    // radians, at epoch
  double period = 0.0;         // minutes
  double field18 = 0.0;
  double magnitude = 0.0;      // table field 19
  std::string epochText;       // date and time fields joined
  double px = 0, py = 0, pz = 0, qx = 0, qy = 0, qz = 0;  // perifocal unit vectors
  int noPropagation = 0;
};

struct OsculatingElements {
  double a = 0;        // km
  double e = 0;
  double i = 0;        // radians, 0..pi
  double node = 0;     // radians, 0..2 pi
  double argp = 0;     // radians, 0..2 pi
  double period = 0;   // minutes
  double argLatitude = 0;   // radians, 0..2 pi
  double timeSincePerigee = 0;  // seconds
  double sinI = 0, cosI = 0;
  double spare = 0;
  XYZ position;  // km
  XYZ velocity;  // km/s

  double ApogeeHeight(double radius) const { return a * (1.0 + e) - radius; }
};

// Why a table line gives no satellite: the field and its columns (characters of the line, 1-based,
// inclusive; the field 0 is the line as a whole) and what is wrong, with the bytes it quotes escaped
// (QuoteTextBytes).
struct KepFault {
  int field = 0;
  int firstColumn = 0, lastColumn = 0;
  std::string text;
};

// A data line of a table: first character '|' and not the header "|  NKO".
bool IsKepDataLine(const std::string& line);
// The semi-major axes (km) of the orbits a table line may give: below the Earth's radius the perigee
// lies inside the Earth, and the J2 terms, no longer small, take the propagation beyond what a
// double holds; above the other lies no orbit of the Earth.
constexpr double kKepMinSemiMajorAxis = 6378.0;
constexpr double kKepMaxSemiMajorAxis = 1e9;
// Minutes of one revolution of an orbit of that semi-major axis (km).
double KepPeriodOf(double semiMajorAxis);
// False unless the line is a data line of at least 22 fields whose number fields each hold one
// finite number (blanks around it aside) and name an orbit: a semi-major axis from
// kKepMinSemiMajorAxis to kKepMaxSemiMajorAxis and an eccentricity from 0 up to below 1. The period
// is not needed, as the orbit comes from the semi-major axis: 0 or below gives the satellite no mean
// motion; otherwise it must lie between the periods of the smallest and the largest orbit taken. With
// fault given, says why when it is false.
bool ParseKepLine(const std::string& line, KepElements& out, KepFault* fault = nullptr);
// Position (km) and velocity (km/s) at jd by the J2 theory; nothing when the record says not to
// propagate.
void PropagateKep(const KepElements& rec, double jd, XYZ& position, XYZ& velocity);
// False for a state that is not on an ellipse, including purely radial motion (no angular momentum).
bool CalcOsculatingElements(const XYZ& r, const XYZ& v, OsculatingElements& out, double mu = kKepMu);
void KepPerifocalVectors(double argPerigee, double node, double inclination, double p[3], double q[3]);
// First-order J2 short-period terms added (mean to osculating) or subtracted (osculating to mean).
void KepShortPeriodJ2(double& a, double& e, double& i, double& node, double& argp, double& u, bool add);
double KepTimeSincePerigee(double xi, double eta, double a, double u, double mu);

class CKEP : public CSGP4_SDP4 {
 public:
  explicit CKEP(const KepElements& rec);

  int GetElementType() const override { return 1; }
  // The model is ignored: a Keplerian satellite has one theory.
  void Init(int model) override;
  bool UsesMagnitudeTable() const override { return false; }
  bool GetElementLines(const wxString& directory, wxArrayString& lines) const override;
  std::unique_ptr<CSGP4_SDP4> Clone() const override;

  const KepElements& GetRecord() const { return m_rec; }

 protected:
  int Step(double jd, double minutes, bool decayRule) override;

 private:
  KepElements m_rec;
};
