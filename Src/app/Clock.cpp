/*
 * Keeps the current time and moves it in two exclusive modes, with Tick computing the new time and
 * passing it to the active view when due. m_time is the time last stored or handed over, so during
 * a run it can trail the computed time. Step and switching a mode off reset the view's caches
 * before showing the time, while StopTimeRun just drops the flags and the command checks.
 */
#include "app/Clock.h"

#include <cmath>

#include "app/CommandIds.h"
#include "core/JulianDate.h"
#include "platform/base/TickCount.h"

double ClockHost::GetComputerJd() { return GetCurrentJd(); }
std::uint32_t ClockHost::GetTickMs() { return GetTickCount(); }

void CClock::SetTimeAndRedraw(double jd) {
  m_time = jd;
  // During a run the time is stored but not shown, and the next due Tick replaces it with the time
  // it computes.
  if (IsTimeRunning()) return;
  if (ClockView* view = m_host.GetActiveClockView()) view->OnTimeChanged(jd);
}

void CClock::StopTimeRun() {
  m_running = false;
  m_simulation = false;
  m_realTime = false;
  m_host.SetCommandCheck(ID_REALTIME, false);
  m_host.SetCommandCheck(ID_SIMULATION, false);
}

double CClock::SimulationTime() const {
  // Unsigned difference: right across the counter's wrap after 2^32 ms.
  std::uint32_t elapsed = TickDiff(m_host.GetTickMs(), m_startTick);
  // From start tick 4294967000 to tick 704 the counter has run 296 + 704 = 1000 ms, so the result
  // is m_startTime plus 1 second.
  return JdPlusSeconds(m_startTime, elapsed * 0.001);
}

void CClock::ShowTime(ClockView* view, double jd) {
  view->OnTimeChanged(jd);
  m_host.SetSliderTime(jd);
}

void CClock::SetSimulationRun(bool on) {
  ClockView* view = m_host.GetActiveClockView();
  if (!view) return;
  bool wasSimulation = m_simulation;
  m_simulation = on;
  m_realTime = false;
  // Stays false until the view has had its callbacks, so a Tick in between does nothing.
  m_running = false;
  m_host.SetCommandCheck(ID_REALTIME, false);
  m_host.SetCommandCheck(ID_SIMULATION, on);
  if (on) {
    m_startTick = m_host.GetTickMs();
    m_startTime = m_time;
    view->OnSimulationRun(true);
    view->ResetCaches();
    m_running = true;
    m_forceUpdate = true;
    return;
  }
  // Keep the time the simulation had reached, not that of the last hand-over.
  if (wasSimulation) m_time = SimulationTime();
  view->OnSimulationRun(false);
  view->ResetCaches();
  ShowTime(view, m_time);
}

void CClock::SetRealTimeRun(bool on) {
  ClockView* view = m_host.GetActiveClockView();
  if (!view) return;
  bool wasRealTime = m_realTime;
  m_simulation = false;
  m_realTime = on;
  m_running = false;
  m_host.SetCommandCheck(ID_REALTIME, on);
  m_host.SetCommandCheck(ID_SIMULATION, false);
  if (on) {
    view->OnRealTimeRun(true);
    view->ResetCaches();
    m_running = true;
    m_forceUpdate = true;
    return;
  }
  if (wasRealTime) m_time = m_host.GetComputerJd();
  view->OnRealTimeRun(false);
  view->ResetCaches();
  ShowTime(view, m_time);
}

void CClock::Step(int direction) {
  ClockView* view = m_host.GetActiveClockView();
  if (!view) return;
  // StopTimeRun does not recompute the time, so the step starts from the last stored m_time.
  StopTimeRun();
  double t = m_time;
  double step = m_host.GetTimeStepSeconds();
  if (direction > 0)
    view->OnTimeStepForward();
  else
    view->OnTimeStepBack();
  view->ResetCaches();
  AddSecondsToJd(t, direction * step);
  // Stored before the view draws, so that whatever the view asks of the clock reads the new time.
  m_time = t;
  ShowTime(view, t);
}

void CClock::SetActualTime() {
  if (m_realTime) return;
  if (m_simulation) {
    SetRealTimeRun(true);
    return;
  }
  double t = m_host.GetComputerJd();
  m_time = t;
  if (ClockView* view = m_host.GetActiveClockView()) ShowTime(view, t);
}

bool CClock::Tick() {
  if (!IsTimeRunning()) return false;
  ClockView* view = m_host.GetActiveClockView();
  if (!view) return false;
  double t = m_realTime ? m_host.GetComputerJd() : SimulationTime();
  double interval = view->GetRefreshInterval() * 0.001;
  // With a refresh interval of 500 ms, a move of 0.4 s returns here and leaves m_time alone, so
  // the gap keeps growing over the ticks until it passes 0.5 s.
  if (!m_forceUpdate && !(JdDiffSeconds(t, m_time) > interval)) return false;
  m_time = t;
  m_forceUpdate = false;
  view->OnClockTick(t);
  m_host.SetSliderTime(t);
  return true;
}
