#pragma once
// The observer the solar-system bodies are computed for, with the geocentric terms of the
// topocentric corrections. Until the options object exists it is kept here: the options object
// installs the observer of its settings with SetPlanetObserver whenever latitude, longitude or height
// change. Reading and setting are safe from any thread.

struct PlanetObserver {
  double latitudeDeg = 0.0;   // geodetic, north positive
  double longitudeDeg = 0.0;  // east positive
  double heightM = 0.0;
  double rhoSinPhi = 0.0;  // geocentric terms in Earth radii
  double rhoCosPhi = 1.0;
  double sinLat = 0.0;
  double cosLat = 1.0;
};

// The observer terms for a site: u = atan(0.99664719 tan(latitude)); rho sin phi' =
// 0.99664719 sin u + H/6378149 sin(latitude); rho cos phi' = cos u + H/6378149 cos(latitude).
PlanetObserver MakePlanetObserver(double latitudeDeg, double longitudeDeg, double heightM);

// A copy of the observer in force (by default latitude, longitude and height 0); the calling thread's
// own observer when it has one.
PlanetObserver GetPlanetObserver();
void SetPlanetObserver(const PlanetObserver& observer);
// An observer for the calling thread only (a search computing for another site); null removes it.
void SetThreadPlanetObserver(const PlanetObserver* observer);

// An observer in force on the calling thread for the life of the scope; the thread's earlier one (its
// own, or none, so the program's) is put back at the end. Other threads never see it.
class ThreadPlanetObserverScope {
 public:
  explicit ThreadPlanetObserverScope(const PlanetObserver& observer);
  ~ThreadPlanetObserverScope();
  ThreadPlanetObserverScope(const ThreadPlanetObserverScope&) = delete;
  ThreadPlanetObserverScope& operator=(const ThreadPlanetObserverScope&) = delete;

 private:
  bool m_hadOwn;
  PlanetObserver m_previous;
};
