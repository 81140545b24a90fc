/*
 * Derives angle factors from kPi: degrees times kDegToRad give radians, kRadToDeg reverses it.
 */
#pragma once
// Program-wide angle constants.

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;  // 0.017453292519943295
constexpr double kRadToDeg = 180.0 / kPi;  // 57.29577951308232
constexpr double kTwoPi = 2.0 * kPi;       // 6.283185307179586
