#pragma once
// The program's clock: the current time (Julian date, UT) and the two exclusive running modes, real
// time (the computer's clock) and simulation (a start time plus the milliseconds elapsed since). It
// hands a new time to the shown view when the time has moved by more than that view's refresh
// interval. No window code: the main window supplies the view, the command checks and the settings.
#include <cstdint>

// What the clock needs of a view.
class ClockView {
 public:
  virtual ~ClockView() = default;
  virtual void OnTimeChanged(double jd) = 0;
  // The running clock's own hand-over; a view may take its time from it at a pace of its own.
  virtual void OnClockTick(double jd) { OnTimeChanged(jd); }
  // Milliseconds by which the time must move before the view is told again.
  virtual int GetRefreshInterval() const = 0;
  virtual void ResetCaches() {}
  virtual void OnSimulationRun(bool on) {}
  virtual void OnRealTimeRun(bool on) {}
  virtual void OnTimeStepForward() {}
  virtual void OnTimeStepBack() {}
};

// What the clock needs of the window that carries it.
class ClockHost {
 public:
  virtual ~ClockHost() = default;
  // The shown view; null while no view is shown.
  virtual ClockView* GetActiveClockView() = 0;
  virtual void SetCommandCheck(int commandId, bool on) = 0;
  // The time-slider dialog, when one is shown, follows every new time.
  virtual void SetSliderTime(double jd) {}
  // Seconds of one step forward or back.
  virtual double GetTimeStepSeconds() = 0;
  // The computer's clock as a Julian date (UT).
  virtual double GetComputerJd();
  // The computer's millisecond counter.
  virtual std::uint32_t GetTickMs();
};

class CClock {
 public:
  explicit CClock(ClockHost& host) : m_host(host) {}

  double GetTime() const { return m_time; }
  // Stores the time; no view is told and the mode stays.
  void SetTime(double jd) { m_time = jd; }
  // Stores the time and, while the clock is stopped, shows it in the active view.
  void SetTimeAndRedraw(double jd);
  bool IsTimeRunning() const { return m_running && (m_realTime || m_simulation); }
  bool IsRealTime() const { return m_realTime; }
  bool IsSimulation() const { return m_simulation; }
  // Both modes off; the views are not told and the time is not recomputed.
  void StopTimeRun();
  // Mode switches; without an active view nothing at all changes.
  void SetSimulationRun(bool on);
  void SetRealTimeRun(bool on);
  // Stop the clock, then move the time by the step setting.
  void StepTimeForward() { Step(+1); }
  void StepTimeBackward() { Step(-1); }
  // The "now" command: a running simulation becomes real time; a stopped clock jumps to the
  // computer's time; real time is left alone.
  void SetActualTime();
  // One tick of the running clock: computes the new time and hands it to the active view when due.
  // True when the view was told.
  bool Tick();
  // The time a running simulation has reached.
  double SimulationTime() const;

  // The next tick tells the view even if the time moved by less than its interval.
  void ForceUpdate() { m_forceUpdate = true; }

 private:
  void Step(int direction);
  void ShowTime(ClockView* view, double jd);

  ClockHost& m_host;
  double m_time = 0.0;
  bool m_realTime = false;
  bool m_simulation = false;
  bool m_running = false;
  bool m_forceUpdate = true;
  std::uint32_t m_startTick = 0;
  double m_startTime = 0.0;
};
