#pragma once
// Throw-away working directories with star data for the engine tests: the shipped zone tables, small
// catalogues encoded with the program's own record layouts, and the boot log read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "astro/AstroEngine.h"
#include "astro/CatalogueLayout.h"

namespace startest {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

inline std::string Join(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) s += p;
  return s;
}

inline const catlayout::ZoneTables& ShippedZones() {
  static catlayout::ZoneTables t = [] {
    catlayout::ZoneTables z;
    std::string why;
    z.Load(kvtest::ShippedPath("StarCatalogs/zonesb.dat"), kvtest::ShippedPath("StarCatalogs/zoness.dat"), &why);
    return z;
  }();
  return t;
}

// A star of either zoned catalogue at (ra, dec) degrees, filed by the shipped zone tables.
template <class StarRecord>
StarRecord Filed(double raDeg, double decDeg, double mag) {
  StarRecord s;
  s.ra = raDeg * kDeg;
  s.dec = decDeg * kDeg;
  s.magnitude = mag;
  double v[3];
  catlayout::UnitVector(s.ra, s.dec, v);
  ShippedZones().Locate(v, s.zone, s.subzone);
  return s;
}

// The records laid out one after another as a catalogue file holds them.
template <class StarRecord>
std::string CatalogueBytes(const std::vector<StarRecord>& stars, std::size_t recordSize,
                           bool (*encode)(const StarRecord&, unsigned char*, std::string*)) {
  std::string out(stars.size() * recordSize, '\0');
  for (std::size_t i = 0; i < stars.size(); ++i) {
    std::string why;
    EXPECT_TRUE(encode(stars[i], reinterpret_cast<unsigned char*>(&out[i * recordSize]), &why)) << why;
  }
  return out;
}

inline catlayout::BscStar Bsc(int hr, double raDeg, double decDeg, double mag) {
  auto s = Filed<catlayout::BscStar>(raDeg, decDeg, mag);
  s.hr = hr;
  return s;
}

inline std::string BscBytes(const std::vector<catlayout::BscStar>& stars) {
  return CatalogueBytes(stars, catlayout::kBscRecordSize, catlayout::EncodeBsc);
}

inline catlayout::Sky2000Star Sky(unsigned sao, double raDeg, double decDeg, double mag) {
  auto s = Filed<catlayout::Sky2000Star>(raDeg, decDeg, mag);
  s.sao = sao;
  return s;
}

inline std::string SkyBytes(const std::vector<catlayout::Sky2000Star>& stars) {
  return CatalogueBytes(stars, catlayout::kSky2000RecordSize, catlayout::EncodeSky2000);
}

// A Tycho-2 record; its zone is returned through `zone`.
inline catlayout::Tycho2Star Tyc(int tyc1, int tyc2, double raDeg, double decDeg, double mag, int& zone) {
  catlayout::Tycho2Star s;
  s.raDeg = raDeg;
  s.decDeg = decDeg;
  s.packedId = catlayout::PackTycho(tyc1, tyc2, 1);
  s.pmRaRaw = static_cast<std::uint16_t>(catlayout::kTycho2PmRaZero);
  s.pmDecRaw = static_cast<std::uint16_t>(catlayout::kTycho2PmDecZero);
  s.magnitudeRaw = static_cast<std::uint16_t>(std::lround(mag * 1000));
  s.colourRaw = 6500;
  double v[3];
  catlayout::UnitVector(raDeg * kDeg, decDeg * kDeg, v);
  ShippedZones().Locate(v, zone, s.subzone);
  return s;
}

inline std::string TycBytes(const std::vector<catlayout::Tycho2Star>& stars) {
  return CatalogueBytes(stars, catlayout::kTycho2RecordSize, catlayout::EncodeTycho2);
}

// A working directory (the process is moved into it) with the shipped zone tables; other files are
// added by the test. The boot log is written there.
class SkyDir {
 public:
  explicit SkyDir(bool withZones = true) : dir_(true) {
    if (withZones) {
      Put("StarCatalogs/zonesb.dat", kvtest::ReadFile(kvtest::ShippedPath("StarCatalogs/zonesb.dat")));
      Put("StarCatalogs/zoness.dat", kvtest::ReadFile(kvtest::ShippedPath("StarCatalogs/zoness.dat")));
    }
  }
  void Put(const std::string& rel, const std::string& bytes) { ASSERT_TRUE(kvtest::WriteFile(dir_ / rel, bytes)); }
  void CopyShipped(const std::string& rel) { Put(rel, kvtest::ReadFile(kvtest::ShippedPath(rel))); }
  void MakeDir(const std::string& rel) { Put(rel + "/.keep", ""); }
  std::string BootLog() const { return kvtest::ReadFile(dir_ / "bootlog.txt"); }
  int BootLogLines() const {
    const std::string log = BootLog();
    int n = 0;
    for (char c : log) n += c == '\n';
    return n;
  }
  const std::string& path() const { return dir_.path(); }

 private:
  kvtest::TempDir dir_;
};

// Settings with only the given catalogues switched on.
inline AstroSettings Switches(bool bsc, bool sky, bool tycho) {
  AstroSettings s;
  s.bsc.enabled = bsc;
  s.sky2000.enabled = sky;
  s.tycho2.enabled = tycho;
  s.tycho2.maxFovDeg = 180;
  return s;
}

}  // namespace startest
