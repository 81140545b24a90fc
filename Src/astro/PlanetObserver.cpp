/*
 * Decides which observer the bodies are computed for: the calling thread's own if it has one,
 * otherwise the published one. A scope object saves and restores the thread's choice, and a hook
 * registered at start-up carries it to worker threads.
 */
#include "astro/PlanetObserver.h"

#include <cmath>
#include <functional>

#include "core/AngleConstants.h"
#include "core/ParallelWork.h"
#include "core/PublishedValue.h"

namespace {
// The observer in force; the copies live as long as the program, whose last threads may still read one.
PublishedValue<PlanetObserver>& Published() {
  static auto* observer = new PublishedValue<PlanetObserver>;
  return *observer;
}
thread_local bool t_hasObserver = false;
thread_local PlanetObserver t_observer;

// The threads of a team compute the bodies for the same observer as the thread that started them.
const bool kCarriedToTeams = (RegisterWorkerContext([]() -> std::function<void()> {
                                // An empty function means there is nothing to hand on. Otherwise
                                // the observer is captured by value, independent of later changes
                                // on the starting thread.
                                if (!t_hasObserver) return nullptr;
                                const PlanetObserver observer = t_observer;
                                return [observer] { SetThreadPlanetObserver(&observer); };
                              }),
                              true);
}  // namespace

PlanetObserver MakePlanetObserver(double latitudeDeg, double longitudeDeg, double heightM) {
  PlanetObserver o;
  o.latitudeDeg = latitudeDeg;
  o.longitudeDeg = longitudeDeg;
  o.heightM = heightM;
  const double lat = latitudeDeg * kDegToRad;
  o.sinLat = std::sin(lat);
  o.cosLat = std::cos(lat);
  // u allows for the polar flattening: at latitude 45 and height 0 the two terms become 0.7036 and
  // 0.7083.
  const double u = std::atan(0.99664719 * std::tan(lat));
  o.rhoSinPhi = 0.99664719 * std::sin(u) + (heightM / 6378149.0) * o.sinLat;
  o.rhoCosPhi = std::cos(u) + (heightM / 6378149.0) * o.cosLat;
  return o;
}

PlanetObserver GetPlanetObserver() {
  if (t_hasObserver) return t_observer;
  return Published().Get();
}

void SetPlanetObserver(const PlanetObserver& observer) { Published().Publish(observer); }

// Copies the observer, so the pointer need not stay valid after the call.
void SetThreadPlanetObserver(const PlanetObserver* observer) {
  t_hasObserver = observer != nullptr;
  if (observer) t_observer = *observer;
}

// The members save the earlier state before the body replaces it, so nested scopes must end in
// reverse order.
ThreadPlanetObserverScope::ThreadPlanetObserverScope(const PlanetObserver& observer)
    : m_hadOwn(t_hasObserver), m_previous(t_observer) {
  SetThreadPlanetObserver(&observer);
}

ThreadPlanetObserverScope::~ThreadPlanetObserverScope() { SetThreadPlanetObserver(m_hadOwn ? &m_previous : nullptr); }
