#pragma once
// The computer's millisecond counter: monotonic (never set back with the wall clock), starting at an
// arbitrary value and wrapping after 2^32 ms (about 49.7 days). Callers take differences as unsigned
// 32-bit numbers, which stay right across one wrap.
#include <cstdint>

std::uint32_t GetTickCount();

// The unsigned difference later - earlier in milliseconds, right across one wrap of the counter.
inline std::uint32_t TickDiff(std::uint32_t later, std::uint32_t earlier) { return later - earlier; }

// Tests put their own counter in place of the computer's; null restores it.
using TickSource = std::uint32_t (*)();
void SetTickSource(TickSource source);
