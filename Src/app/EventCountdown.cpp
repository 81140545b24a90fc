/*
 * Keeps events sorted by time and plays a countdown for a list of times on a worker thread. Start
 * launches Run, which ticks faster as an event nears and then plays the final sound; Stop sets
 * m_stop, wakes the waiting thread and joins it. Run calls the hooks on the worker thread, so they
 * must not call Start or Stop themselves.
 */
#include "app/EventCountdown.h"

#include <wx/filename.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/JulianDate.h"
#include "platform/gui/Sound.h"

bool CEventList::Add(const EventRecord& event) {
  for (const EventRecord& e : m_events)
    if (e.time == event.time && e.satellite == event.satellite) return false;
  // An event goes after those with an equal time, so the list stays sorted and ties keep their
  // order of arrival.
  auto at = std::upper_bound(m_events.begin(), m_events.end(), event.time,
                             [](double t, const EventRecord& e) { return t < e.time; });
  m_events.insert(at, event);
  return true;
}

bool CEventList::RemoveAt(int index) {
  if (index < 0 || index >= Count()) return false;
  m_events.erase(m_events.begin() + index);
  return true;
}

std::vector<double> CEventList::Times() const {
  std::vector<double> times;
  times.reserve(m_events.size());
  for (const EventRecord& e : m_events) times.push_back(e.time);
  return times;
}

// The wait is about 1/25 of the time left plus 100 ms: one hour ahead (1/24 day) gives about
// 145,933 ms, one minute ahead about 2,531 ms.
double CountdownWaitMs(double eventJd, double nowJd) { return std::fabs(eventJd - nowJd) * 3500000.0 + 100.0; }

namespace {
std::string SoundPath(const char* name) {
  wxFileName file(ResolvePath(name));
  file.MakeAbsolute();
  return file.GetFullPath().utf8_string();
}
}  // namespace

CCountdown::Hooks CCountdown::DefaultHooks() {
  // A machine without sound is told about once, in the boot log, not on every tick.
  kvsound::SetFailureLog([](const std::string& line) { AppendBootLog(wxString::FromUTF8(line)); });
  Hooks hooks;
  hooks.now = [] { return GetCurrentJd(); };
  hooks.playTick = [](const std::string& path) { kvsound::PlayAsync(path); };
  hooks.playFinal = [](const std::string& path, const std::atomic<bool>& stop) { kvsound::PlayBlocking(path, &stop); };
  return hooks;
}

CCountdown::CCountdown(Hooks hooks) : m_hooks(std::move(hooks)) {}

CCountdown::~CCountdown() { Stop(); }

bool CCountdown::Start(std::vector<double> times) {
  // The previous thread must be joined first: assigning to a joinable std::thread would end the
  // program, and clearing m_stop early could let the old run go on.
  Stop();
  m_stop = false;
  // Set before the thread exists, so it cannot overwrite the false that a short run stores at its
  // end.
  m_running = true;
  try {
    m_thread = std::thread(&CCountdown::Run, this, std::move(times));
  } catch (const std::system_error&) {
    m_running = false;
    return false;
  }
  return true;
}

void CCountdown::Stop() {
  {
    // Changing the flag under the mutex keeps the wake-up from falling between the check in
    // WaitOrStop and its sleep.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

bool CCountdown::WaitOrStop(double ms) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_wake.wait_for(lock, std::chrono::duration<double, std::milli>(ms), [this] { return m_stop.load(); });
}

void CCountdown::Run(std::vector<double> times) {
  if (m_hooks.runningChanged) m_hooks.runningChanged(true);
  const std::string tick = m_hooks.playTick ? SoundPath("Sound/M.wav") : std::string();
  const std::string finalSound = m_hooks.playFinal ? SoundPath("Sound/S.wav") : std::string();
  for (double eventTime : times) {
    if (m_stop) break;
    if (m_hooks.now() >= eventTime) continue;  // already past: no sound
    for (;;) {
      if (m_stop) break;
      double now = m_hooks.now();
      if (m_hooks.playTick) m_hooks.playTick(tick);
      if (WaitOrStop(CountdownWaitMs(eventTime, now))) break;
      // Tests the reading taken before the wait, so the final sound comes once a tick has been
      // played at or past the event time.
      if (eventTime > now) continue;
      if (m_hooks.playFinal) m_hooks.playFinal(finalSound, m_stop);
      break;
    }
  }
  m_running = false;
  if (m_hooks.runningChanged) m_hooks.runningChanged(false);
}
