#pragma once
// The computer's calendar clock replaced, for one scope, by a clock that stands where the test puts
// it, and the computer's time zone (TZ) set for the same scope. Whatever asks for the current instant
// then gets an answer the test knows exactly, however slowly a loaded machine runs it.
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/JulianDate.h"

namespace kvtest {

class TestUtcClock {
 public:
  // At the instant given in Universal Time.
  TestUtcClock(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    Set(year, month, day, hour, minute, second, millisecond);
    SetUtcClockSource(&Read);
  }
  ~TestUtcClock() { SetUtcClockSource(nullptr); }
  TestUtcClock(const TestUtcClock&) = delete;
  TestUtcClock& operator=(const TestUtcClock&) = delete;

  void Set(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const double jd = CalendarToJd(year, month, day, hour, minute, second, millisecond);
    Ms() = static_cast<long long>((jd - 2440587.5) * 86400000.0 + (jd >= 2440587.5 ? 0.5 : -0.5));
  }
  // The instant the clock stands at.
  double Jd() const { return 2440587.5 + static_cast<double>(Ms().load()) / 86400000.0; }

 private:
  static std::atomic<long long>& Ms() {
    static std::atomic<long long> ms{0};
    return ms;
  }
  static long long Read() { return Ms().load(); }
};

// The computer's time zone, as the TZ variable names it (a POSIX text such as "IST-5:30" for five
// and a half hours east of Greenwich), for one scope.
class ScopedComputerZone {
 public:
  explicit ScopedComputerZone(const char* tz) {
    const char* old = std::getenv("TZ");
    m_had = old != nullptr;
    if (old) m_old = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedComputerZone() {
    if (m_had)
      setenv("TZ", m_old.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ScopedComputerZone(const ScopedComputerZone&) = delete;
  ScopedComputerZone& operator=(const ScopedComputerZone&) = delete;

 private:
  bool m_had = false;
  std::string m_old;
};

}  // namespace kvtest
