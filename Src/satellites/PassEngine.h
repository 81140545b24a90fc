#pragma once
// The pass engine: when a satellite is above the observer's horizon, refined to fractions of a second,
// and what happens during a pass (highest point, brightest point, shadow edges).
//
// The engine computes through a PassSource. The database's source is a private copy of the satellite
// object (Clone), so a search never sees the state that a view on another thread leaves in the shared
// object, and the shared object's lock is not taken once per step.
#include <atomic>
#include <memory>

#include "satellites/PassRecords.h"
#include "satellites/Satellite.h"

class CSatDatabase;

// What the engine found during one pass; fields no sample updated keep their starting values.
struct PassDetails {
  double maxElevation = -90;  // degrees
  double maxElevationJd = 0;
  double maxSunlitElevation = -90;  // degrees
  double maxSunlitElevationJd = 0;
  double minMagnitude = 999;  // brightest visual magnitude while sunlit
  double minMagnitudeJd = 0;
  bool visible = false;  // some part of the pass was sunlit
};

// The orbit as the last calculation left it.
struct PassOrbitState {
  double eccentricity = 0;  // current
  double distance = 0;      // km from the Earth's centre
  double speed = 0;         // km/s
  bool deepSpace = false;   // the deep-space propagator is in use
  double apogeeHeight = 0;  // km above the equatorial radius
  CSGP4_SDP4::Orbit orbit{};
};

// One satellite as the engine computes it.
class PassSource {
 public:
  virtual ~PassSource() = default;
  // The options' observer at jd; false when the satellite cannot be propagated there.
  virtual bool Calc(double jd, int selector, SatCalcResult& result) = 0;
  virtual PassOrbitState GetState() = 0;
  // Visual magnitude at a range (km) and phase angle (radians); above 500 means unknown.
  virtual double Magnitude(double range, double phase) = 0;
  // The element set's mean motion (radians per second) and eccentricity.
  double meanMotion = 0;
  double elementEccentricity = 0;
};

// A private copy of a database satellite.
class SatPassSource : public PassSource {
 public:
  SatPassSource(const CSatDatabase& db, int index);
  bool Calc(double jd, int selector, SatCalcResult& result) override;
  PassOrbitState GetState() override;
  double Magnitude(double range, double phase) override;

 private:
  const CSatDatabase& m_db;
  int m_index;
  std::unique_ptr<CSGP4_SDP4> m_sat;
};

// Seconds the satellite needs from true anomaly v (radians) to v + delta on an orbit of eccentricity e
// and mean motion n (radians per second); a full period is added when the difference is negative.
double PassStepSeconds(double v, double delta, double e, double n);

// The algorithms on one source. cancel (may be null) is polled once per step of FindPasses.
class PassEngine {
 public:
  PassEngine(PassSource& source, int satIndex, const std::atomic<bool>* cancel = nullptr)
      : m_src(source), m_sat(satIndex), m_cancel(cancel) {}

  // Appends the passes between jdStart and jdEnd to list in time order. False when the satellite was
  // skipped, a calculation failed, the search was cancelled or a set could not be refined; what was
  // appended stays.
  bool FindPasses(double jdStart, double jdEnd, RiseSetList& list, bool stepBack);
  bool CalcPassDetails(double from, double to, PassDetails& details);
  bool FindHorizonCrossing(double a, double b, double& jd);
  bool FindMaxElevation(double a, double b, double& jd, double& elevation);
  bool ScanMaxElevation(double a, double b, double& jd, double& elevation);
  bool FindMinMagnitude(double a, double b, double& jd, double& magnitude, bool& sunlit);
  bool FindShadowEdge(const SatCalcResult& atA, double a, double b, double& jd, SatCalcResult* atEdge);
  bool FindMinRange(double a, double b, double& jd, double& range);
  // The rise and set of the pass in progress at jd; both 0 for a satellite that never sets.
  bool FindRiseSetAround(double jd, double& rise, double& set);

 private:
  bool Cancelled() const { return m_cancel && m_cancel->load(); }

  PassSource& m_src;
  int m_sat;
  const std::atomic<bool>* m_cancel;
};
