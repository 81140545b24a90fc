#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/base/TickCount.h"

namespace {

TEST(TickCount, AdvancesWithTimeInMilliseconds) {
  // The reference span encloses the counter's: however long the thread is held up in between, the
  // counter cannot count more than the reference.
  auto t0 = std::chrono::steady_clock::now();
  std::uint32_t a = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::uint32_t b = GetTickCount();
  auto real = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(TickDiff(b, a), 49u);
  EXPECT_LE(TickDiff(b, a), static_cast<std::uint32_t>(real) + 2u);
}

TEST(TickCount, DifferencesSurviveTheWrap) {
  struct Case {
    std::uint32_t later, earlier, diff;
  } cases[] = {{5, 0xFFFFFFFBu, 10}, {0, 0xFFFFFFFFu, 1}, {1000, 1000, 0}, {0x80000000u, 0, 0x80000000u}};
  for (const Case& c : cases) EXPECT_EQ(TickDiff(c.later, c.earlier), c.diff);
}

std::uint32_t FixedTicks() { return 42; }

TEST(TickCount, ASourceOfTheTestsOwnStandsInAndIsRemoved) {
  SetTickSource(&FixedTicks);
  EXPECT_EQ(GetTickCount(), 42u);
  SetTickSource(nullptr);
  // Back on the computer's counter, which moves.
  std::uint32_t a = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(TickDiff(GetTickCount(), a), 4u);
}

}  // namespace
