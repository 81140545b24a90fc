// The clock against a counter and a computer clock of the test's own, and a view that records what
// it is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Clock.h"
#include "app/CommandIds.h"
#include "core/CoreSettings.h"
#include "core/JulianDate.h"
#include "TestUtcClock.h"

namespace {

// Drives a CClock by hand: tests move the fake host's counter and computer time, call the clock,
// then check its stored time. What the clock passes on ends up in two places, the menu checks and
// slider times in the host and the times and calls in the view. The clock reads the host again as
// it runs, so changing a host field between two calls is how time passes here, without waiting.
// The last test swaps the faked computer time for ClockHost's own, read under a fixed UTC clock.
constexpr double kT0 = 2461000.25;  // an arbitrary start time

class RecordingView : public ClockView {
 public:
  explicit RecordingView(int interval) : interval(interval) {}
  void OnTimeChanged(double jd) override { times.push_back(jd); }
  int GetRefreshInterval() const override { return interval; }
  void ResetCaches() override { calls.push_back("reset"); }
  void OnSimulationRun(bool on) override { calls.push_back(on ? "sim on" : "sim off"); }
  void OnRealTimeRun(bool on) override { calls.push_back(on ? "real on" : "real off"); }
  void OnTimeStepForward() override { calls.push_back("forward"); }
  void OnTimeStepBack() override { calls.push_back("back"); }
  int interval;
  std::vector<double> times;
  std::vector<std::string> calls;
};

class FakeHost : public ClockHost {
 public:
  // May give null: tests clear the pointer to stand for a program with no view shown.
  ClockView* GetActiveClockView() override { return view; }
  void SetCommandCheck(int id, bool on) override { checks[id] = on; }
  void SetSliderTime(double jd) override { sliderTimes.push_back(jd); }
  double GetTimeStepSeconds() override { return step; }
  double GetComputerJd() override { return computerJd; }
  std::uint32_t GetTickMs() override { return tick; }
  ClockView* view = nullptr;
  // Reading a missing id with [] inserts it as false, so a command that was never set reads as
  // unchecked, and a test for an empty map must come before any such read.
  std::map<int, bool> checks;
  std::vector<double> sliderTimes;
  double step = 60.0;
  // A whole day after kT0, so a time taken from the computer cannot be mistaken for one that
  // merely stayed or stepped by seconds.
  double computerJd = kT0 + 1.0;
  std::uint32_t tick = 1000;
};

// A double near 2461000 resolves about 4.7e-10 day, or 40 microseconds, which is why the callers
// compare with a tolerance such as 1e-4 s instead of exactly.
double Seconds(double jdA, double jdB) { return (jdA - jdB) * 86400.0; }

// The host is declared before the clock because the clock is built on it and must be destroyed
// first. SetTime stores the start time without telling the view, so each test begins with empty
// records.
struct ClockFixture : ::testing::Test {
  RecordingView sky{1};
  FakeHost host;
  CClock clock{host};
  void SetUp() override {
    host.view = &sky;
    clock.SetTime(kT0);
  }
};

TEST_F(ClockFixture, SimulationRunsWithTheCounterAndStopsWhereItHadGot) {
  clock.SetSimulationRun(true);
  EXPECT_TRUE(clock.IsTimeRunning());
  EXPECT_TRUE(host.checks[ID_SIMULATION]);
  EXPECT_FALSE(host.checks[ID_REALTIME]);
  // The first tick after a start hands over even without movement.
  ASSERT_TRUE(clock.Tick());
  EXPECT_DOUBLE_EQ(sky.times.back(), kT0);
  host.tick += 1200;
  ASSERT_TRUE(clock.Tick());
  EXPECT_NEAR(Seconds(clock.GetTime(), kT0), 1.2, 1e-4);
  // No tick after 1.2 s; switching off at 2.5 s still gives 2.5 s.
  host.tick += 1300;
  // Switching off reads the counter once more and hands the final time to the view, so the 1300 ms
  // since the last tick are not lost.
  clock.SetSimulationRun(false);
  EXPECT_FALSE(clock.IsTimeRunning());
  EXPECT_NEAR(Seconds(clock.GetTime(), kT0), 2.5, 1e-4);
  EXPECT_NEAR(Seconds(sky.times.back(), kT0), 2.5, 1e-4);
  EXPECT_FALSE(host.checks[ID_SIMULATION]);
  EXPECT_EQ(sky.calls, (std::vector<std::string>{"sim on", "reset", "sim off", "reset"}));
}

TEST_F(ClockFixture, ElapsedTimeIsRightAcrossTheCounterWrap) {
  host.tick = 0xFFFFF000u;
  clock.SetSimulationRun(true);
  // The 32-bit unsigned difference 0x00000800 - 0xFFFFF000 wraps to 0x1800, which is 6144 ms; a
  // signed or wider subtraction would give a large negative time.
  host.tick = 0x00000800u;  // 0x1000 + 0x800 ms later
  clock.Tick();
  EXPECT_NEAR(Seconds(clock.GetTime(), kT0), 6.144, 1e-4);
}

TEST_F(ClockFixture, TheViewIsToldOnlyWhenTheTimeMovedByMoreThanItsInterval) {
  RecordingView map(1000);
  host.view = &map;
  clock.SetSimulationRun(true);
  ASSERT_TRUE(clock.Tick());  // forced
  // The advances add up until they exceed 1000 ms: 400 + 600 is exactly 1000 and stays untold, 1
  // more makes 1001 and is told. The sum then starts again, 999 is untold and 2 more makes 1001.
  struct Case {
    std::uint32_t advanceMs;
    bool told;
  } cases[] = {{400, false}, {600, false}, {1, true}, {999, false}, {2, true}};
  double lastShown = clock.GetTime();
  for (const Case& c : cases) {
    host.tick += c.advanceMs;
    EXPECT_EQ(clock.Tick(), c.told) << c.advanceMs;
    if (!c.told) {
      EXPECT_DOUBLE_EQ(clock.GetTime(), lastShown) << "the stored time lags until a hand-over";
    }
    lastShown = clock.GetTime();
  }
  // The forced first tick plus the two told cases.
  EXPECT_EQ(map.times.size(), 3u);
}

TEST_F(ClockFixture, RealTimeFollowsTheComputerClock) {
  clock.SetRealTimeRun(true);
  EXPECT_TRUE(host.checks[ID_REALTIME]);
  ASSERT_TRUE(clock.Tick());
  EXPECT_DOUBLE_EQ(clock.GetTime(), host.computerJd);
  host.computerJd += 0.5 / 86400.0;
  ASSERT_TRUE(clock.Tick());
  EXPECT_DOUBLE_EQ(sky.times.back(), host.computerJd);
  // Switching it off keeps the computer's time of that moment.
  host.computerJd += 3.0 / 86400.0;
  clock.SetRealTimeRun(false);
  EXPECT_DOUBLE_EQ(clock.GetTime(), host.computerJd);
  EXPECT_FALSE(clock.IsTimeRunning());
}

TEST_F(ClockFixture, StepsStopTheClockFirstAndMoveByTheStepSetting) {
  // Both setters take one bool, so a member pointer runs the same steps from either mode.
  for (auto start : {&CClock::SetSimulationRun, &CClock::SetRealTimeRun}) {
    // The previous pass ends 60 s after kT0, so the start has to be set again.
    clock.SetTime(kT0);
    (clock.*start)(true);
    ASSERT_TRUE(clock.IsTimeRunning());
    clock.StepTimeForward();
    clock.StepTimeForward();
    EXPECT_FALSE(clock.IsTimeRunning());
    EXPECT_FALSE(host.checks[ID_SIMULATION]);
    EXPECT_FALSE(host.checks[ID_REALTIME]);
    // Two steps of 60 s from kT0 in both modes. For real time this also shows that a step starts
    // from the stored time, not from the computer's, which is a day ahead.
    EXPECT_NEAR(Seconds(clock.GetTime(), kT0), 120.0, 1e-4);
    clock.StepTimeBackward();
    EXPECT_NEAR(Seconds(clock.GetTime(), kT0), 60.0, 1e-4);
    EXPECT_DOUBLE_EQ(sky.times.back(), clock.GetTime());
    EXPECT_DOUBLE_EQ(host.sliderTimes.back(), clock.GetTime());
    EXPECT_FALSE(clock.Tick());
  }
  EXPECT_EQ(std::count(sky.calls.begin(), sky.calls.end(), "back"), 2);
}

TEST_F(ClockFixture, StepsTruncateToWholeMilliseconds) {
  host.step = 0.0017;
  clock.StepTimeForward();
  // 1.7 ms becomes 1 ms; the tolerance is tight enough to reject both an untruncated 1.7 and a
  // rounded 2.
  EXPECT_NEAR(Seconds(clock.GetTime(), kT0), 0.001, 2e-5);
}

TEST_F(ClockFixture, NowTurnsASimulationIntoRealTimeAndLeavesRealTimeAlone) {
  clock.SetSimulationRun(true);
  clock.SetActualTime();
  EXPECT_TRUE(clock.IsRealTime());
  EXPECT_TRUE(host.checks[ID_REALTIME]);
  EXPECT_FALSE(host.checks[ID_SIMULATION]);
  // An unchanged count shows that a second call in real time does not switch the mode again, which
  // would add calls to the record.
  size_t calls = sky.calls.size();
  clock.SetActualTime();
  EXPECT_EQ(sky.calls.size(), calls);
  // A stopped clock jumps to the computer's time and shows it.
  clock.StopTimeRun();
  clock.SetActualTime();
  EXPECT_DOUBLE_EQ(clock.GetTime(), host.computerJd);
  EXPECT_DOUBLE_EQ(sky.times.back(), host.computerJd);
}

TEST_F(ClockFixture, WithoutAShownViewNothingChangesAndNothingTicks) {
  host.view = nullptr;
  clock.SetSimulationRun(true);
  clock.SetRealTimeRun(true);
  clock.StepTimeForward();
  EXPECT_FALSE(clock.IsTimeRunning());
  EXPECT_FALSE(clock.IsSimulation());
  EXPECT_TRUE(host.checks.empty());
  EXPECT_DOUBLE_EQ(clock.GetTime(), kT0);
  // A running clock whose view goes away keeps its mode but does not tick.
  host.view = &sky;
  clock.SetSimulationRun(true);
  host.view = nullptr;
  host.tick += 5000;
  EXPECT_FALSE(clock.Tick());
  EXPECT_TRUE(clock.IsTimeRunning());
  EXPECT_DOUBLE_EQ(clock.GetTime(), kT0);
}

// A view that tells the running clock's hand-overs from every other change of the time.
TEST_F(ClockFixture, OnlyTheRunningClocksHandOversComeAsClockTicks) {
  // Overriding OnClockTick separates the hand-overs from other changes. RecordingView leaves it
  // alone, and there the hand-overs arrive in times through OnTimeChanged.
  struct TickView : RecordingView {
    TickView() : RecordingView(1) {}
    void OnClockTick(double jd) override { ticks.push_back(jd); }
    std::vector<double> ticks;
  } view;
  host.view = &view;
  clock.SetSimulationRun(true);
  ASSERT_TRUE(clock.Tick());
  host.tick += 500;
  ASSERT_TRUE(clock.Tick());
  ASSERT_EQ(view.ticks.size(), 2u);
  EXPECT_NEAR(Seconds(view.ticks[1], kT0), 0.5, 1e-4);
  EXPECT_EQ(host.sliderTimes, view.ticks) << "the time slider follows the hand-overs";
  EXPECT_TRUE(view.times.empty());
  clock.SetSimulationRun(false);
  clock.StepTimeForward();
  clock.SetActualTime();
  // One each for switching off, the step and the jump to the computer's time.
  EXPECT_EQ(view.times.size(), 3u);
  EXPECT_EQ(view.ticks.size(), 2u);
}

TEST_F(ClockFixture, SetTimeAndRedrawDrawsOnlyAStoppedClock) {
  clock.SetTimeAndRedraw(kT0 + 1);
  EXPECT_EQ(sky.times.size(), 1u);
  clock.SetRealTimeRun(true);
  // While the clock runs the time is stored but the view is not told, so the count stays at 1.
  clock.SetTimeAndRedraw(kT0 + 2);
  EXPECT_EQ(sky.times.size(), 1u);
  EXPECT_DOUBLE_EQ(clock.GetTime(), kT0 + 2);
}

class ZoneSettings : public CoreSettingsProvider {
 public:
  explicit ZoneSettings(double hours) : hours(hours) {}
  double TimezoneHours() const override { return hours; }
  double hours;
};

TEST(ClockRealTime, RunsAtTheCurrentUniversalTimeWhateverTheProgramsZone) {
  // A site whose zone is not the computer's: real time is still the current instant, and only its
  // reading in the program's zone moves with the setting.
  kvtest::TestUtcClock utc(2026, 12, 13, 0, 28, 11, 0);
  // Pins the computer's own zone to UTC, so the cases differ in the program's zone alone.
  kvtest::ScopedComputerZone computer("UTC0");
  const double now = utc.Jd();
  struct Case {
    double zone;
    // From 00:28 UTC, 5.5 hours ahead reads 05:58, and 8 hours behind reads 16:28 of the day
    // before.
    int hour, minute;  // what the clock's time reads in that zone
  } cases[] = {{0.0, 0, 28}, {1.0, 1, 28}, {5.5, 5, 58}, {-8.0, 16, 28}};
  for (const Case& c : cases) {
    ZoneSettings settings(c.zone);
    SetCoreSettingsProvider(&settings);
    RecordingView view(1);
    struct Host : FakeHost {
      // Bypasses the fake's fixed field and uses the base class's reading of the computer clock,
      // which is what this test is about.
      double GetComputerJd() override { return ClockHost::GetComputerJd(); }
    } host;
    host.view = &view;
    CClock clock(host);
    clock.SetRealTimeRun(true);
    clock.Tick();
    EXPECT_NEAR(Seconds(clock.GetTime(), now), 0.0, 1e-4) << c.zone;
    DateTimeFields shown = JdToLocalDateTimeFields(clock.GetTime());
    EXPECT_EQ(shown.hour, c.hour) << c.zone;
    EXPECT_EQ(shown.minute, c.minute) << c.zone;
    // The "now" command of a stopped clock takes the same instant.
    clock.StopTimeRun();
    // Moves the stored time away first, so the match below must come from SetActualTime and not
    // from the earlier tick.
    clock.SetTime(kT0);
    clock.SetActualTime();
    EXPECT_NEAR(Seconds(clock.GetTime(), now), 0.0, 1e-4) << c.zone;
    // The provider is a local of this pass, so it has to be unregistered before it goes out of
    // scope.
    SetCoreSettingsProvider(nullptr);
  }
}

}  // namespace
