/*
 * Runs numbered pieces of work on threads made for one call and joined before it returns, while
 * the calling thread waits, reports progress and passes on the first exception. Registered
 * captures run first on the calling thread, and what they return runs on each new thread before it
 * takes a piece. The threads claim ranges of pieces from one atomic counter, so no piece is given
 * out twice. A team of one, or a system that starts no thread, gets a plain loop on the calling
 * thread instead.
 */
#include "core/ParallelWork.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_threadCount{0};
// Set on the threads of a team: a team started there works on that thread alone.
thread_local bool t_inTeam = false;

// Made on first use: libraries register from their static initialisers, in no known order.
struct ContextRegistry {
  std::mutex mutex;
  std::vector<WorkerContextCapture> captures;
};
ContextRegistry& Registry() {
  static ContextRegistry registry;
  return registry;
}

int CoreCount() {
  // hardware_concurrency may return 0 when the count is not known.
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

// Small enough at the end that no thread is left with a long tail, large enough early on that the
// shared counter is seldom touched.
int ChunkSize(int remaining, int team) { return std::clamp(remaining / (16 * team), 1, 64); }

}  // namespace

int WorkThreadCount() {
  const int n = g_threadCount.load();
  return n > 0 ? n : CoreCount();
}

void SetWorkThreadCount(int threads) { g_threadCount.store(std::max(0, threads)); }

// Keeps the raw setting and not WorkThreadCount(), so that a previous 0 comes back as one per core
// and not as a fixed number.
WorkThreadCountScope::WorkThreadCountScope(int threads) : m_previous(g_threadCount.load()) {
  SetWorkThreadCount(threads);
}

WorkThreadCountScope::~WorkThreadCountScope() { g_threadCount.store(m_previous); }

void RegisterWorkerContext(WorkerContextCapture capture) {
  ContextRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.captures.push_back(std::move(capture));
}

int TeamSize(int pieces, int threads) {
  if (t_inTeam || pieces <= 1) return 1;
  const int n = threads > 0 ? threads : WorkThreadCount();
  return std::max(1, std::min(n, pieces));
}

int ParallelFor(int pieces, const std::function<void(int piece, int worker)>& work, const ParallelRun& run) {
  auto stopped = [&run] { return run.stop && run.stop->load(); };
  const int team = TeamSize(pieces, run.threads);
  if (team <= 1) {
    int finished = 0;
    for (int i = 0; i < pieces && !stopped(); ++i) {
      work(i, 0);
      ++finished;
      if (run.progress) run.progress(finished);
    }
    // With no pieces, or a stop set before the first one, progress is still called once.
    if (run.progress && finished == 0) run.progress(0);
    return finished;
  }

  std::vector<std::function<void()>> contexts;
  {
    ContextRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The captures run with the registry locked, so a capture must not register another one. An
    // empty result means there is nothing to carry over.
    for (const WorkerContextCapture& capture : r.captures)
      if (std::function<void()> install = capture()) contexts.push_back(std::move(install));
  }

  std::atomic<int> next{0}, finished{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex mutex;
  std::condition_variable ended;
  int endedThreads = 0;

  auto member = [&](int worker) {
    t_inTeam = true;
    try {
      for (const std::function<void()>& install : contexts) install();
      bool done = false;
      while (!done && !failed.load() && !stopped()) {
        // With 1000 pieces and a team of 4 the first chunk is 1000 / 64 = 15 pieces, and below 128
        // left it is 1. A stale count only changes the chunk's size; fetch_add decides who owns
        // which pieces.
        const int chunk = ChunkSize(pieces - next.load(std::memory_order_relaxed), team);
        const int first = next.fetch_add(chunk);
        if (first >= pieces) break;
        const int last = std::min(pieces, first + chunk);
        for (int i = first; i < last; ++i) {
          if (failed.load() || stopped()) {
            done = true;
            break;
          }
          work(i, worker);
          finished.fetch_add(1, std::memory_order_relaxed);
        }
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      // Only the first exception is kept; later ones from other threads are dropped.
      if (!error) error = std::current_exception();
      failed.store(true);
    }
    std::lock_guard<std::mutex> lock(mutex);
    ++endedThreads;
    ended.notify_all();
  };

  std::vector<std::thread> threads;
  threads.reserve(team);
  try {
    // The worker number is the count of threads already started, so the numbers stay without gaps
    // when a later start fails.
    for (int w = 0; w < team; ++w) threads.emplace_back(member, static_cast<int>(threads.size()));
  } catch (const std::system_error&) {
    // Fewer threads than asked: the ones that started share the pieces.
  }
  if (threads.empty()) {
    // Not one thread could be made: the pieces run here, one after the other.
    ParallelRun alone = run;
    // A team of one takes the loop at the top, so this call goes one level deep.
    alone.threads = 1;
    return ParallelFor(pieces, work, alone);
  }
  const int started = static_cast<int>(threads.size());
  int reported = -1;
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (endedThreads < started) {
      // Finished pieces do not notify; the 50 ms timeout is what lets progress be reported between
      // thread ends.
      ended.wait_for(lock, std::chrono::milliseconds(50));
      const int now = finished.load();
      if (run.progress && now != reported) {
        // Unlocked during the callback, so that a slow one does not keep ending threads from
        // counting themselves.
        lock.unlock();
        run.progress(now);
        reported = now;
        lock.lock();
      }
    }
  }
  // The joins come before the last reads: they make the relaxed increments and the stored error
  // visible here without the lock.
  for (std::thread& t : threads) t.join();
  const int total = finished.load();
  if (run.progress && total != reported) run.progress(total);
  if (error) std::rethrow_exception(error);
  return total;
}
