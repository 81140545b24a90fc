#pragma once
// The user's own list of moments to watch for, and the countdown that sounds them on the computer's
// clock (not the program's simulated time). Neither needs a window: the event table dialog holds one
// of each.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct EventRecord {
  double time = 0.0;    // Julian date (UT)
  double viewEl = 0.0;  // degrees: where the view looked
  double viewAz = 0.0;  // degrees
  int satellite = -1;   // index in the satellite database, -1 for none
};

// Kept sorted by time, ascending; an event with the same time and satellite as one already held is
// not added twice.
class CEventList {
 public:
  // False when an equal event is held already.
  bool Add(const EventRecord& event);
  // False (nothing removed) for an index outside the list.
  bool RemoveAt(int index);
  void Clear() { m_events.clear(); }
  int Count() const { return static_cast<int>(m_events.size()); }
  const EventRecord& At(int index) const { return m_events[index]; }
  std::vector<double> Times() const;

 private:
  std::vector<EventRecord> m_events;
};

// Milliseconds between two ticks of the countdown: about 4 % of the time still to go, plus 0.1 s
// (|days| x 3,500,000 + 100).
double CountdownWaitMs(double eventJd, double nowJd);

// The countdown thread. It works on its own copy of the event times, so the list may change on the
// caller's side at any moment; callers still stop it around a change and start it again with the new
// times, so that it never sounds an event that was just removed.
class CCountdown {
 public:
  struct Hooks {
    std::function<double()> now;                       // the computer's clock as a Julian date
    std::function<void(const std::string&)> playTick;  // returns at once
    // Plays to the end; returns early when the flag is set.
    std::function<void(const std::string&, const std::atomic<bool>&)> playFinal;
    // Called on the countdown thread when it starts and when it ends; must not wait for the caller.
    std::function<void(bool running)> runningChanged;
  };
  // Sounds played by default: the working directory's Sound/M.wav and Sound/S.wav.
  static Hooks DefaultHooks();

  explicit CCountdown(Hooks hooks);
  ~CCountdown();
  CCountdown(const CCountdown&) = delete;
  CCountdown& operator=(const CCountdown&) = delete;

  // Starts the thread over these times (a running one is stopped first). The running and stop flags
  // are set here, before the thread exists, so that a Stop right after always finds them. False when
  // the thread could not be created.
  bool Start(std::vector<double> times);
  // Asks the thread to end and waits for it; returns at once when it does not run. The thread leaves
  // every wait as soon as it is asked.
  void Stop();
  bool IsRunning() const { return m_running.load(); }

 private:
  void Run(std::vector<double> times);
  // Waits up to ms, or until stopped; true when stopped.
  bool WaitOrStop(double ms);

  Hooks m_hooks;
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::thread m_thread;
};
