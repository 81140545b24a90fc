#pragma once
// Holds a search at a known point, whatever the machine's load, so that a test can act on it there:
// every team of threads a search starts waits before its first piece (HeldTeams), a pass search
// waits after the passes of its first satellite (HeldFinding), or the listing of a pass search waits
// in each pass's details until the search's stop is set (HeldListing).
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "core/ParallelWork.h"
#include "predictions/PassSearch.h"
#include "satellites/SatDatabase.h"

#include <wx/thread.h>

namespace heldsearch {

inline std::atomic<bool>& TeamsHeld() {
  static std::atomic<bool> held{false};
  return held;
}
inline std::atomic<int>& ThreadsHeld() {
  static std::atomic<int> count{0};
  return count;
}

// While it lives (until Release), the threads of every team started meanwhile wait before their
// first piece; the teams need more than one thread, which the object asks for.
class HeldTeams {
 public:
  HeldTeams() : m_threads(4) {
    static const bool registered = (RegisterWorkerContext([]() -> std::function<void()> {
                                      if (!TeamsHeld().load()) return nullptr;
                                      return [] {
                                        ++ThreadsHeld();
                                        while (TeamsHeld().load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                      };
                                    }),
                                    true);
    (void)registered;
    ThreadsHeld() = 0;
    TeamsHeld() = true;
  }
  ~HeldTeams() { Release(); }
  void Release() { TeamsHeld() = false; }
  // A search's team waits (or waited) at the hold: the search is under way.
  bool Reached() const { return ThreadsHeld().load() > 0; }

 private:
  WorkThreadCountScope m_threads;
};

// While it lives, a pass search works on one thread, satellite after satellite, and its first report
// of progress (made once the first satellite's passes are found) waits until Release: the search is
// then under way, with passes found and most satellites still to do.
class HeldFinding : public SatDatabaseUi {
 public:
  // The interface it replaces (a fixture's own recorder, say) is put back when it ends.
  HeldFinding() : m_threads(1), m_previous(&GetSatDatabaseUi()) { SetSatDatabaseUi(this); }
  ~HeldFinding() override {
    Release();
    SetSatDatabaseUi(m_previous);
  }
  void SetStatusText(const wxString&) override {
    if (wxIsMainThread() || reached.exchange(true)) return;
    while (!m_released.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Release() { m_released = true; }
  // The search waits (or waited) after its first satellite.
  std::atomic<bool> reached{false};

 private:
  WorkThreadCountScope m_threads;
  SatDatabaseUi* m_previous;
  std::atomic<bool> m_released{false};
};

// The listing of a pass search, watched: how many passes' details were asked for, and each request
// held until the search's stop is set, so that the listing is under way, and stays so, until the
// test stops it.
class HeldListing {
 public:
  HeldListing() : m_threads(4) {
    SetPassListingSourceFactory([this](CSatDatabase& db, const std::atomic<bool>& stop) {
      return std::unique_ptr<PassListingSource>(new Source(*this, MakeDatabasePassSource(db), stop));
    });
  }
  ~HeldListing() { SetPassListingSourceFactory(nullptr); }
  // Passes whose details the listing began to compute.
  std::atomic<int> asked{0};

 private:
  class Source : public PassListingSource {
   public:
    Source(HeldListing& owner, std::unique_ptr<PassListingSource> inner, const std::atomic<bool>& stop)
        : m_owner(owner), m_inner(std::move(inner)), m_stop(stop) {}
    double SunElevation(double jd) override { return m_inner->SunElevation(jd); }
    double Epoch(int sat) override { return m_inner->Epoch(sat); }
    bool CalcPassDetails(int sat, double from, double to, PassSummary& details) override {
      ++m_owner.asked;
      while (!m_stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return m_inner->CalcPassDetails(sat, from, to, details);
    }

   private:
    HeldListing& m_owner;
    std::unique_ptr<PassListingSource> m_inner;
    const std::atomic<bool>& m_stop;
  };
  WorkThreadCountScope m_threads;
};

}  // namespace heldsearch
