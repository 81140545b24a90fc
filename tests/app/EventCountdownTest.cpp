#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/EventCountdown.h"
#include "app/TimeSliderDlg.h"

namespace {

constexpr double kSecond = 1.0 / 86400.0;

TEST(CountdownWait, IsAboutFourPercentOfTheTimeLeftPlusATenthOfASecond) {
  struct Case {
    double secondsLeft;
    double expectedMs;
  } cases[] = {
      {3600, 145933.33}, {60, 2530.56}, {10, 505.09}, {0, 100.0}, {-10, 505.09},  // past: the distance counts
  };
  const double event = 2462000.5;
  for (const Case& c : cases)
    EXPECT_NEAR(CountdownWaitMs(event, event - c.secondsLeft * kSecond), c.expectedMs, 0.01) << c.secondsLeft;
}

TEST(SliderWindow, AnIntervalThatIsNotPositiveCountsAsOneMinute) {
  struct Case {
    double minutes;
    double halfSeconds;
  } cases[] = {{60, 1800}, {10, 300}, {1, 30}, {0, 30}, {-20, 30}, {0.2, 30}, {NAN, 30}};
  for (const Case& c : cases) EXPECT_EQ(SliderHalfWindowSeconds(c.minutes), c.halfSeconds) << c.minutes;
}

TEST(EventList, KeepsEventsSortedByTimeAndOneEntryPerSatelliteAndTime) {
  CEventList list;
  EXPECT_TRUE(list.Add({30.0, 10, 20, 4}));
  EXPECT_TRUE(list.Add({10.0, 0, 0, -1}));
  EXPECT_TRUE(list.Add({20.0, 0, 0, 4}));
  EXPECT_FALSE(list.Add({30.0, 45, 90, 4}));  // same satellite, same time: kept once
  EXPECT_TRUE(list.Add({30.0, 0, 0, 5}));     // another satellite at that time
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Times(), (std::vector<double>{10.0, 20.0, 30.0, 30.0}));
  EXPECT_EQ(list.At(2).viewEl, 10);  // the first entry of that time kept its direction

  EXPECT_FALSE(list.RemoveAt(-1));
  EXPECT_FALSE(list.RemoveAt(4));
  EXPECT_TRUE(list.RemoveAt(0));
  EXPECT_EQ(list.Times(), (std::vector<double>{20.0, 30.0, 30.0}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// A countdown on a clock of the test's own, recording what it plays.
struct Recorder {
  std::mutex mutex;
  std::vector<std::string> sounds;
  std::atomic<int> starts{0}, ends{0};
  std::atomic<double> clock{0.0};
  double step = 0.0;  // days the clock moves at each reading

  CCountdown::Hooks Hooks() {
    CCountdown::Hooks h;
    h.now = [this] {
      double t = clock.load();
      clock.store(t + step);
      return t;
    };
    h.playTick = [this](const std::string& path) { Record(path); };
    h.playFinal = [this](const std::string& path, const std::atomic<bool>&) { Record(path); };
    h.runningChanged = [this](bool on) { ++(on ? starts : ends); };
    return h;
  }
  void Record(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex);
    sounds.push_back(path.substr(path.size() - 5));
  }
  std::vector<std::string> Sounds() {
    std::lock_guard<std::mutex> lock(mutex);
    return sounds;
  }
};

// Waits for what the countdown's thread does in its own time; the limit only keeps a broken countdown
// from hanging the suite.
template <typename Done>
void WaitFor(Done done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WaitUntilStopped(const CCountdown& countdown) {
  WaitFor([&] { return !countdown.IsRunning(); });
}

TEST(Countdown, TicksUntilTheEventThenPlaysTheFinalSoundAndSkipsPastEvents) {
  Recorder r;
  r.clock = 100.0;
  r.step = 0.2 * kSecond;  // each reading 0.2 s later, so the waits stay near 0.1 s
  CCountdown countdown(r.Hooks());
  // 99.0 is past and silent. The event at 100.7 is first read at 100.2, then ticks at 100.4, 100.6
  // and 100.8; that last cycle started after it, so its final sound follows.
  ASSERT_TRUE(countdown.Start({99.0, 100.0 + 0.7 * kSecond}));
  EXPECT_TRUE(countdown.IsRunning());
  WaitUntilStopped(countdown);
  EXPECT_FALSE(countdown.IsRunning());
  EXPECT_EQ(r.Sounds(), (std::vector<std::string>{"M.wav", "M.wav", "M.wav", "S.wav"}));
  EXPECT_EQ(r.starts, 1);
  EXPECT_EQ(r.ends, 1);
}

TEST(Countdown, OnlyPastEventsEndTheCountdownAtOnceWithoutSound) {
  Recorder r;
  r.clock = 100.0;
  CCountdown countdown(r.Hooks());
  ASSERT_TRUE(countdown.Start({50.0, 99.9, 100.0}));
  WaitUntilStopped(countdown);
  EXPECT_FALSE(countdown.IsRunning());
  EXPECT_TRUE(r.Sounds().empty());
  EXPECT_EQ(r.ends, 1);
}

TEST(Countdown, AStopRightAfterTheStartIsNeverLost) {
  // The flags are set before the thread exists: a stop that comes before the thread has run at all
  // still ends it, and the countdown never reports running afterwards.
  Recorder r;
  r.clock = 100.0;
  CCountdown countdown(r.Hooks());
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(countdown.Start({100.0 + 3600 * kSecond}));
    countdown.Stop();
    EXPECT_FALSE(countdown.IsRunning());
  }
  EXPECT_EQ(r.starts, r.ends);
}

TEST(Countdown, StopLeavesALongWaitAndAPlayingFinalSoundAtOnce) {
  using Clock = std::chrono::steady_clock;
  // A tick an hour before the event waits 146 s; the stop must not wait for it.
  Recorder r;
  r.clock = 100.0;
  CCountdown countdown(r.Hooks());
  ASSERT_TRUE(countdown.Start({100.0 + 3600 * kSecond}));
  WaitFor([&] { return !r.Sounds().empty(); });
  ASSERT_EQ(r.Sounds().size(), 1u);
  // Not a speed measure: a stop that waited for the tick would take 146 s, and for the sound below 60 s.
  auto t0 = Clock::now();
  countdown.Stop();
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(30));
  EXPECT_FALSE(countdown.IsRunning());

  // A final sound that would play for a long time is cut off by the stop.
  CCountdown::Hooks hooks = r.Hooks();
  std::atomic<bool> finalPlaying{false};
  hooks.playFinal = [&finalPlaying](const std::string&, const std::atomic<bool>& stop) {
    finalPlaying = true;
    for (int i = 0; i < 60000 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  r.clock = 100.0;
  r.step = 0.2 * kSecond;
  CCountdown second(hooks);
  ASSERT_TRUE(second.Start({100.0 + 0.1 * kSecond}));  // ahead at the first reading, reached at the next
  WaitFor([&] { return finalPlaying.load(); });
  ASSERT_TRUE(finalPlaying);
  t0 = Clock::now();
  second.Stop();
  EXPECT_LT(Clock::now() - t0, std::chrono::seconds(30));
}

TEST(Countdown, SurvivesAThousandRapidChangesOfItsListWhileRunning) {
  // The pattern of the event table: every add, remove and clear stops the countdown, changes the list
  // and starts it again. The list changes on this thread while the countdown reads its own copy.
  Recorder r;
  r.clock = 100.0;
  r.step = 0.01 * kSecond;
  CCountdown countdown(r.Hooks());
  CEventList list;
  std::mt19937 random(7);
  countdown.Start(list.Times());
  for (int i = 0; i < 1000; ++i) {
    bool ran = countdown.IsRunning();
    if (ran) countdown.Stop();
    switch (random() % 3) {
      case 0:
        list.Add({100.0 + (random() % 20) * 0.05 * kSecond, 0, 0, static_cast<int>(random() % 3)});
        break;
      case 1:
        list.RemoveAt(static_cast<int>(random() % 5));
        break;
      default:
        if (random() % 4 == 0) list.Clear();
    }
    countdown.Start(list.Times());
  }
  countdown.Stop();
  EXPECT_FALSE(countdown.IsRunning());
  EXPECT_EQ(r.starts, r.ends);
}

}  // namespace
