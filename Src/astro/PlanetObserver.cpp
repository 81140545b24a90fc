#include "astro/PlanetObserver.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "core/AngleConstants.h"
#include "core/ParallelWork.h"

namespace {
// The observer in force, read without a lock from any thread: every change publishes a new copy, and
// the copies live as long as the program, so a reader never sees one change under it.
std::atomic<const PlanetObserver*> g_observer{nullptr};
std::mutex g_writeMutex;
std::vector<std::unique_ptr<const PlanetObserver>>& Copies() {
  static auto* copies = new std::vector<std::unique_ptr<const PlanetObserver>>;
  return *copies;
}
thread_local bool t_hasObserver = false;
thread_local PlanetObserver t_observer;

// The threads of a team compute the bodies for the same observer as the thread that started them.
const bool kCarriedToTeams = (RegisterWorkerContext([]() -> std::function<void()> {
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
  const double u = std::atan(0.99664719 * std::tan(lat));
  o.rhoSinPhi = 0.99664719 * std::sin(u) + (heightM / 6378149.0) * o.sinLat;
  o.rhoCosPhi = std::cos(u) + (heightM / 6378149.0) * o.cosLat;
  return o;
}

PlanetObserver GetPlanetObserver() {
  if (t_hasObserver) return t_observer;
  const PlanetObserver* now = g_observer.load(std::memory_order_acquire);
  return now ? *now : PlanetObserver();
}

void SetPlanetObserver(const PlanetObserver& observer) {
  std::lock_guard<std::mutex> lock(g_writeMutex);
  const PlanetObserver* now = g_observer.load(std::memory_order_relaxed);
  if (now && std::memcmp(now, &observer, sizeof observer) == 0) return;
  Copies().push_back(std::make_unique<const PlanetObserver>(observer));
  g_observer.store(Copies().back().get(), std::memory_order_release);
}

void SetThreadPlanetObserver(const PlanetObserver* observer) {
  t_hasObserver = observer != nullptr;
  if (observer) t_observer = *observer;
}

ThreadPlanetObserverScope::ThreadPlanetObserverScope(const PlanetObserver& observer)
    : m_hadOwn(t_hasObserver), m_previous(t_observer) {
  SetThreadPlanetObserver(&observer);
}

ThreadPlanetObserverScope::~ThreadPlanetObserverScope() { SetThreadPlanetObserver(m_hadOwn ? &m_previous : nullptr); }
