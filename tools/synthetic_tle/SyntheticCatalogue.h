#pragma once
// A large synthetic two-line element catalogue for tests and benchmarks: well-formed sets with
// correct checksums and a spread of orbits (low Earth orbits of every inclination, sun-synchronous
// ones, medium orbits, geostationary and Molniya orbits, transfer orbits). The same count and seed
// always give the same bytes. Header-only so that tests and benchmarks can write it into their build
// folder without a library.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace synthetic {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : m_state(seed) {}
  uint64_t Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi).
  double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

 private:
  uint64_t m_state;
};

// Modulo-10 sum of the first 68 columns: digits count their value, '-' counts 1.
inline int Checksum(const std::string& line) {
  int sum = 0;
  for (size_t i = 0; i < 68 && i < line.size(); ++i) {
    char c = line[i];
    if (c >= '0' && c <= '9') sum += c - '0';
    if (c == '-') sum += 1;
  }
  return sum % 10;
}

// "±MMMMM±E": a mantissa with its decimal point before the first digit and a power of ten.
inline std::string Exponential(double value) {
  if (value == 0.0) return " 00000-0";
  char sign = value < 0 ? '-' : ' ';
  double a = std::fabs(value);
  int exp = static_cast<int>(std::floor(std::log10(a))) + 1;
  int mantissa = static_cast<int>(std::lround(a / std::pow(10.0, exp) * 1e5));
  if (mantissa >= 100000) {
    mantissa /= 10;
    ++exp;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%05d%c%d", sign, mantissa, exp < 0 ? '-' : '+', std::abs(exp) % 10);
  return buf;
}

struct ElementSet {
  std::string name, line1, line2;
};

// The set of one satellite. Epochs lie within ten days of 2024 day 100.
inline ElementSet MakeSet(int index, Random& rng) {
  int norad = 10000 + index * 3 + rng.Int(0, 2);
  double u = rng.Uniform(0.0, 1.0);
  double n, e, incl;
  const char* kind;
  if (u < 0.55) {  // low Earth orbit, any inclination
    n = rng.Uniform(13.0, 16.2);
    e = rng.Uniform(0.0, 0.02);
    incl = rng.Uniform(0.0, 110.0);
    kind = "LEO";
  } else if (u < 0.75) {  // sun-synchronous
    n = rng.Uniform(14.0, 15.3);
    e = rng.Uniform(0.0, 0.003);
    incl = rng.Uniform(97.0, 99.5);
    kind = "SSO";
  } else if (u < 0.82) {  // medium orbits (navigation)
    n = rng.Uniform(1.7, 2.3);
    e = rng.Uniform(0.0, 0.02);
    incl = rng.Uniform(50.0, 65.0);
    kind = "MEO";
  } else if (u < 0.92) {  // geostationary belt
    n = rng.Uniform(0.99, 1.01);
    e = rng.Uniform(0.0, 0.002);
    incl = rng.Uniform(0.0, 15.0);
    kind = "GEO";
  } else if (u < 0.96) {  // Molniya
    n = rng.Uniform(2.0, 2.01);
    e = rng.Uniform(0.65, 0.74);
    incl = rng.Uniform(62.0, 65.0);
    kind = "HEO";
  } else {  // transfer orbits
    n = rng.Uniform(2.2, 3.5);
    e = rng.Uniform(0.55, 0.73);
    incl = rng.Uniform(0.0, 30.0);
    kind = "GTO";
  }
  double node = rng.Uniform(0.0, 360.0), argp = rng.Uniform(0.0, 360.0), mean = rng.Uniform(0.0, 360.0);
  double day = 100.0 + rng.Uniform(-10.0, 10.0);
  double bstar = n > 10.0 ? rng.Uniform(-2e-5, 4e-4) : 0.0;
  double ndot = n > 10.0 ? rng.Uniform(-2e-6, 3e-5) : rng.Uniform(-1e-7, 1e-7);
  int launchYear = rng.Int(0, 99);
  int launch = rng.Int(1, 300);
  char piece[4] = {static_cast<char>('A' + rng.Int(0, 25)), ' ', ' ', 0};
  int elset = rng.Int(1, 999);
  int rev = rng.Int(0, 99999);
  int eccDigits = static_cast<int>(std::lround(e * 1e7));
  if (eccDigits > 9999999) eccDigits = 9999999;

  char ndotText[16];
  std::snprintf(ndotText, sizeof ndotText, "%.8f", std::fabs(ndot));  // "0.xxxxxxxx"
  std::string nd = std::string(ndot < 0 ? "-" : " ") + (ndotText + 1);

  char l1[80], l2[80];
  std::snprintf(l1, sizeof l1, "1 %05dU %02d%03d%s %02d%012.8f %s  00000-0 %s 0 %4d", norad, launchYear, launch, piece,
                24, day, nd.c_str(), Exponential(bstar).c_str(), elset);
  std::snprintf(l2, sizeof l2, "2 %05d %8.4f %8.4f %07d %8.4f %8.4f %11.8f%5d", norad, incl, node, eccDigits, argp, mean,
                n, rev);
  ElementSet s;
  char name[32];
  std::snprintf(name, sizeof name, "SYNTH %s %05d", kind, norad);
  s.name = name;
  s.line1 = std::string(l1) + static_cast<char>('0' + Checksum(l1));
  s.line2 = std::string(l2) + static_cast<char>('0' + Checksum(l2));
  return s;
}

// The catalogue as three-line sets; false when the file cannot be written.
inline bool WriteCatalogue(const std::string& path, int count, uint64_t seed = 20240410) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  Random rng(seed);
  for (int i = 0; i < count; ++i) {
    ElementSet s = MakeSet(i, rng);
    out << s.name << '\n' << s.line1 << '\n' << s.line2 << '\n';
  }
  return static_cast<bool>(out.flush());
}

}  // namespace synthetic
