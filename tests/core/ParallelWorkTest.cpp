// Work shared out among a team of threads: every piece once, in slots the caller reads in order; the
// stop; the progress; the calling thread's settings on every thread of the team.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/ParallelWork.h"

namespace {

TEST(ParallelWork, EveryPieceRunsOnceEachThreadInOrderAndTheProgressOnlyRises) {
  struct Case {
    int pieces, threads;
  };
  const Case cases[] = {{0, 4}, {1, 4}, {3, 8}, {1000, 1}, {1000, 3}, {5000, 8}};
  const std::thread::id caller = std::this_thread::get_id();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pieces << " pieces, " << c.threads << " threads");
    const int team = TeamSize(c.pieces, c.threads);
    EXPECT_EQ(team, std::max(1, std::min(c.threads, c.pieces)));
    std::vector<std::atomic<int>> runs(c.pieces);
    std::vector<std::vector<int>> byWorker(team);
    std::vector<int> progress;
    bool progressElsewhere = false;
    ParallelRun run;
    run.threads = c.threads;
    run.progress = [&](int finished) {
      progressElsewhere = progressElsewhere || std::this_thread::get_id() != caller;
      progress.push_back(finished);
    };
    const int finished = ParallelFor(c.pieces, [&](int piece, int worker) {
      ASSERT_GE(worker, 0);
      ASSERT_LT(worker, team);
      ++runs[piece];
      byWorker[worker].push_back(piece);  // a worker's own slot: no other thread writes it
    }, run);
    EXPECT_EQ(finished, c.pieces);
    for (int k = 0; k < c.pieces; ++k) EXPECT_EQ(runs[k].load(), 1) << k;
    for (const std::vector<int>& pieces : byWorker)
      for (size_t k = 1; k < pieces.size(); ++k) EXPECT_LT(pieces[k - 1], pieces[k]);
    EXPECT_FALSE(progressElsewhere);
    ASSERT_FALSE(progress.empty());
    for (size_t k = 1; k < progress.size(); ++k) EXPECT_LE(progress[k - 1], progress[k]);
    EXPECT_EQ(progress.back(), c.pieces);
  }
}

// Once the stop is set no piece starts: a thread that had already passed its look at the flag may
// still begin one piece, so at most one piece per other thread begins after it. What does not depend
// on the order in which the threads come: the count of pieces that began with the flag already set.
TEST(ParallelWork, AfterTheStopAtMostOnePieceBeginsOnEachOtherThread) {
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    std::atomic<bool> stop{false};
    std::atomic<int> begunAfterStop{0}, begun{0};
    ParallelRun run;
    run.stop = &stop;
    run.threads = threads;
    const int stopper = 300;
    const int finished = ParallelFor(100000, [&](int piece, int) {
      if (stop.load()) ++begunAfterStop;
      ++begun;
      if (piece == stopper) stop = true;
    }, run);
    EXPECT_TRUE(stop.load());
    EXPECT_LE(begunAfterStop.load(), TeamSize(100000, threads) - 1);
    EXPECT_EQ(finished, begun.load());
    EXPECT_LT(finished, 100000);
  }
  // A stop asked before the team starts: nothing runs.
  std::atomic<bool> stop{true};
  ParallelRun run;
  run.stop = &stop;
  int progressCalls = 0, lastProgress = -1;
  run.progress = [&](int finished) {
    ++progressCalls;
    lastProgress = finished;
  };
  EXPECT_EQ(ParallelFor(50, [](int, int) { ADD_FAILURE() << "a piece ran after the stop"; }, run), 0);
  EXPECT_GE(progressCalls, 1);
  EXPECT_EQ(lastProgress, 0);
}

thread_local int t_site = 0;
const bool kSiteCarried = (RegisterWorkerContext([]() -> std::function<void()> {
                             const int site = t_site;
                             return [site] { t_site = site; };
                           }),
                           true);

TEST(ParallelWork, TheTeamSeesTheStartingThreadsSettingsAndATeamInsideATeamStaysOnItsThread) {
  ASSERT_TRUE(kSiteCarried);
  t_site = 42;
  std::mutex mutex;
  std::set<int> sites;
  std::set<std::thread::id> threads;
  bool nestedLeftItsThread = false;
  ParallelRun run;
  run.threads = 4;
  ParallelFor(64, [&](int, int) {
    const std::thread::id here = std::this_thread::get_id();
    EXPECT_EQ(TeamSize(10, 4), 1);
    bool left = false;
    ParallelFor(10, [&](int, int worker) { left = left || worker != 0 || std::this_thread::get_id() != here; });
    std::lock_guard<std::mutex> lock(mutex);
    sites.insert(t_site);
    threads.insert(here);
    nestedLeftItsThread = nestedLeftItsThread || left;
  }, run);
  t_site = 0;
  EXPECT_EQ(sites, std::set<int>{42});
  EXPECT_FALSE(nestedLeftItsThread);
  EXPECT_FALSE(threads.count(std::this_thread::get_id())) << "the starting thread only waits";
}

TEST(ParallelWork, AnExceptionOfAPieceStopsTheTeamAndReachesTheCaller) {
  std::atomic<int> begun{0};
  ParallelRun run;
  run.threads = 4;
  EXPECT_THROW(ParallelFor(100000, [&](int piece, int) {
    ++begun;
    if (piece == 10) throw std::runtime_error("piece 10");
  }, run), std::runtime_error);
  EXPECT_LT(begun.load(), 100000);
  // The count set for the process, and a scope that sets it for a while.
  {
    WorkThreadCountScope one(1);
    EXPECT_EQ(WorkThreadCount(), 1);
    EXPECT_EQ(TeamSize(100), 1);
  }
  EXPECT_GE(WorkThreadCount(), 1);
}

}  // namespace
