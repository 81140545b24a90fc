#pragma once
// The computer's millisecond counter replaced, for one scope, by a counter that only the test moves.
// Whatever reads the counter (the simulation clock, the tooltip delay, progress throttling) then
// gives the same answer however slowly a loaded machine runs the test.
#include <atomic>
#include <cstdint>

#include "platform/base/TickCount.h"

namespace kvtest {

class TestTicks {
 public:
  explicit TestTicks(std::uint32_t start = 1000000) {
    Counter() = start;
    SetTickSource(&Read);
  }
  ~TestTicks() { SetTickSource(nullptr); }
  TestTicks(const TestTicks&) = delete;
  TestTicks& operator=(const TestTicks&) = delete;

  void Advance(std::uint32_t ms) { Counter() += ms; }
  std::uint32_t Now() const { return Counter(); }

 private:
  static std::atomic<std::uint32_t>& Counter() {
    static std::atomic<std::uint32_t> counter{0};
    return counter;
  }
  static std::uint32_t Read() { return Counter().load(); }
};

}  // namespace kvtest
