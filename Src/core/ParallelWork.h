#pragma once
// Many independent pieces of work (the satellites of a pass search, the passes of a flare search, the
// 30-minute windows of a star search) spread over a team of threads, one per core. Each piece writes
// only into its own slot of the caller's results, so the caller reads them back in the order a single
// thread would have made them, whichever thread finished first.
//
// The threads of a team see the calling thread's per-thread settings (the observer a search computes
// for, its settings provider): every library that keeps such a setting registers how to carry it over
// (RegisterWorkerContext).
#include <atomic>
#include <functional>

// Threads a team has: the count set by SetWorkThreadCount, else one per core (at least one).
int WorkThreadCount();
// 0 returns to one per core. For the benchmarks and the tests that compare one thread with many.
void SetWorkThreadCount(int threads);

// While it lives, teams have that many threads.
class WorkThreadCountScope {
 public:
  explicit WorkThreadCountScope(int threads);
  ~WorkThreadCountScope();
  WorkThreadCountScope(const WorkThreadCountScope&) = delete;
  WorkThreadCountScope& operator=(const WorkThreadCountScope&) = delete;

 private:
  int m_previous;
};

// capture runs on the thread that starts a team and returns what each thread of the team runs first,
// to take over the starting thread's setting for the team's lifetime.
using WorkerContextCapture = std::function<std::function<void()>()>;
void RegisterWorkerContext(WorkerContextCapture capture);

struct ParallelRun {
  // Read before every piece: once it is set, no further piece starts, and the pieces under way end
  // as soon as they look at it themselves.
  const std::atomic<bool>* stop = nullptr;
  // Called on the starting thread only, with the number of pieces finished so far (never smaller
  // than the number it gave before), now and then while the team works and once at its end.
  std::function<void(int finished)> progress;
  // Threads of the team; 0 takes WorkThreadCount().
  int threads = 0;
};

// How many threads a team for that many pieces gets (so that state kept per thread can be made
// beforehand). One on a thread of a team: teams do not nest, a nested run works on its own thread.
int TeamSize(int pieces, int threads = 0);

// Runs work(piece, worker) for every piece of [0, pieces) that starts before the stop; worker, in
// [0, TeamSize(pieces, run.threads)), names the thread the piece runs on. The pieces are handed out
// in chunks that shrink towards the end, so that a slow piece does not hold the others back; each
// thread gets its pieces in increasing order. Returns when every started piece has finished, with
// their number. An exception of a piece stops the team and is thrown again on the starting thread.
int ParallelFor(int pieces, const std::function<void(int piece, int worker)>& work, const ParallelRun& run = {});
