#pragma once
// The pass engine: when a satellite is above the observer's horizon, refined to fractions of a second,
// and what happens during a pass (highest point, brightest point, shadow edges).
//
// The engine computes through a PassSource. The database's source is a private copy of the satellite
// object (Clone), so a search never sees the state that a view on another thread leaves in the shared
// object, and the shared object's lock is not taken once per step.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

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
  // FindPasses a stretch at a time, for a search over a span too long to hold all its passes at once:
  // BeginPasses, then ContinuePasses as long as it answers true. Each call appends what FindPasses
  // would append next, up to the first pass that rises after `until` (appended too), the span's end,
  // or the first step past `until` with the satellite below the horizon, where it appends nothing
  // more (a satellite that does not rise for years is not followed to the span's end in one call);
  // all the calls together append FindPasses' passes in its order. PassesResult is what FindPasses
  // would have answered, once ContinuePasses has answered false.
  void BeginPasses(double jdStart, double jdEnd, bool stepBack);
  bool ContinuePasses(double until, RiseSetList& list);
  bool PassesResult() const { return m_scan.result; }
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
  // Ends the scan of passes with FindPasses' answer; false, for ContinuePasses to return.
  bool EndPasses(bool result);

  // Where the scan of passes stands between two calls of ContinuePasses.
  struct PassScan {
    bool running = false, result = false;
    double jdEnd = 0;
    double lat = 0, lon = 0, radius = 0;  // the observer's (radians) and the orbits' reach there
    double n = 0, e = 0;                  // mean motion (radians a second) and eccentricity
    double jd = 0;                        // the instant reached
    double start = 0, end = 0;            // of the pass under way
    int count = 0;                        // passes appended
    SatCalcResult cur{};                  // at jd
  };

  PassSource& m_src;
  int m_sat;
  const std::atomic<bool>* m_cancel;
  PassScan m_scan;
};

// The passes CSatDatabase::FindAllPasses finds over a span (not limited to a search of its own: the
// caller holds the database's search), sorted by rise as the searches sort them, handed out a stretch
// of time at a time: a search over a long span holds the passes of the stretch it is at, not those of
// the whole span. Each stretch's passes are found on a team of threads, satellite by satellite, each
// satellite's engine going on from where the stretch before left it.
class PassStream {
 public:
  // As FindAllPasses takes them; stop (may be null) ends the search of every satellite.
  PassStream(CSatDatabase& db, double jdStart, double jdEnd, bool useFilter, int source, bool mirrorsOnly,
             const std::atomic<bool>* stop);
  ~PassStream();
  PassStream(const PassStream&) = delete;
  PassStream& operator=(const PassStream&) = delete;

  // Appends to list the passes that rise by `until` and were not handed out before, in their order in
  // FindAllPasses' list sorted stably by rise. progress: as ParallelRun's, counting satellites.
  void Next(double until, RiseSetList& list, const std::function<void(int)>& progress = nullptr);
  // Next in two steps, for a team that has other work to do beside it: Advance finds a satellite's
  // passes that rise by `until` (each satellite, 0 to Satellites() - 1, on one thread at a time, the
  // satellites on any threads at once), then Take, once every satellite has advanced, hands them out.
  int Satellites() const;
  void Advance(int satellite, double until);
  void Take(double until, RiseSetList& list);

 private:
  struct Satellite;
  CSatDatabase& m_db;
  double m_start, m_end;
  bool m_useFilter, m_mirrorsOnly;
  const std::atomic<bool>* m_stop;
  std::vector<int> m_order;
  std::vector<std::unique_ptr<Satellite>> m_satellites;
};
