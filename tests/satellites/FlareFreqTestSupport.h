#pragma once
// A database of the ISS and the Hubble telescope (fixture good.txt) made the global one, and the
// satellite's own inertial state from a separate copy of it.
#include "SatDatabaseTestSupport.h"

namespace kvtest {

class TestFlareSettings : public TestSatSettings {
 public:
  bool ChartInvertMap() const override { return invertChart; }
  bool invertChart = false;
};

class GlobalSatDatabase {
 public:
  explicit GlobalSatDatabase(bool load = true) : dir_(true) {
    std::filesystem::create_directories(dir_ / "tle");
    std::filesystem::create_directories(dir_ / "Data");
    settings.directory = dir_ / "tle";
    WriteFile(dir_ / "tle/good.txt", ReadFile(DataPath("satellites/elements/good.txt")));
    settings.files.Add("good.txt");
    SetSatelliteSettingsProvider(&settings);
    if (load) Make();
  }
  ~GlobalSatDatabase() {
    g_satDatabase = nullptr;
    db.reset();
    SetSatelliteSettingsProvider(nullptr);
  }
  CSatDatabase& Make() {
    g_satDatabase = nullptr;
    db.reset();
    db.reset(new CSatDatabase);
    g_satDatabase = db.get();
    return *db;
  }
  int Index(int norad) const {
    int first = -1, last = -1;
    db->FindSatRange(norad, first, last);
    return first;
  }
  // Position and velocity by a propagation of a copy, apart from the database's own calculation.
  bool State(int index, double jd, XYZ& position, XYZ& velocity) const {
    std::unique_ptr<CSGP4_SDP4> copy = db->GetSat(index)->Clone();
    return copy->Propagate((jd - copy->GetEpoch()) * 1440.0, position, velocity) == 0;
  }
  std::string operator/(const std::string& name) const { return dir_ / name; }

  TestFlareSettings settings;
  std::unique_ptr<CSatDatabase> db;

 private:
  TempDir dir_;
};

inline double Dot(const XYZ& a, const XYZ& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline XYZ Unit(XYZ v) {
  v.Normalize();
  return v;
}

}  // namespace kvtest
