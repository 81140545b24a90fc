#pragma once
// Small numeric helpers the core needs; the full angle toolbox is in astro/AngleMath.h.
#include <cmath>

// Integer part plus one when the fractional part (signed like x) is at least 0.5. For negative x this
// is the integer part toward zero: RoundHalfUp(-2.7) is -2.
inline int RoundHalfUp(double x) {
  double ip = std::trunc(x);
  return static_cast<int>(ip) + ((x - ip) >= 0.5 ? 1 : 0);
}
