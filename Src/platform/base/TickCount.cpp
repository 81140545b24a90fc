/*
 * Serves the millisecond counter from a replaceable source, falling back to the steady clock while
 * none is set.
 */
#include "platform/base/TickCount.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<TickSource> g_source{nullptr};

std::uint32_t SteadyTicks() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Narrowing keeps the count modulo 2^32: 4294967297 ms reads as 1.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}
}  // namespace

std::uint32_t GetTickCount() {
  TickSource source = g_source.load(std::memory_order_acquire);
  return source ? source() : SteadyTicks();
}

void SetTickSource(TickSource source) { g_source.store(source, std::memory_order_release); }
