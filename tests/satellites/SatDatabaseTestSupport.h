#pragma once
// A satellite database in a throw-away working directory, with settings and a user interface the
// test controls.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"

namespace kvtest {

class TestSatSettings : public SatelliteSettingsProvider {
 public:
  int SgpModel() const override { return model; }
  double Latitude() const override { return latitude; }
  double Longitude() const override { return longitude; }
  double Height() const override { return height; }
  wxString ElsetDirPath() const override { return directory; }
  wxArrayString LoadTles() const override { return files; }
  bool UseTLENum() const override { return useTleNum; }
  SatFilterConditions FilterConditions() const override { return filter; }

  int model = 2;
  double latitude = 50.0, longitude = 14.0, height = 300.0;
  wxString directory;
  wxArrayString files;
  bool useTleNum = false;
  SatFilterConditions filter;
};

class RecordingUi : public SatDatabaseUi {
 public:
  void ShowMessageBox(const wxString& text) override { boxes.push_back(std::string(text.utf8_str())); }
  void AddCalculationText(const wxString& text) override { lines.push_back(std::string(text.utf8_str())); }
  void SetStatusText(const wxString& text) override { status.push_back(std::string(text.utf8_str())); }
  std::vector<std::string> boxes, lines, status;
};

// Works inside a fresh directory holding "tle/" (the element directory, given without a trailing
// "/") and "Data/"; installs its settings and user interface while it lives.
class SatDatabaseDir {
 public:
  SatDatabaseDir() : m_dir(true) {
    std::filesystem::create_directories(m_dir / "tle");
    std::filesystem::create_directories(m_dir / "Data");
    settings.directory = m_dir / "tle";
    SetSatelliteSettingsProvider(&settings);
    SetSatDatabaseUi(&ui);
  }
  ~SatDatabaseDir() {
    db.reset();
    SetSatDatabaseUi(nullptr);
    SetSatelliteSettingsProvider(nullptr);
  }
  // Copies a fixture of tests/data/satellites/elements into the element directory and lists it.
  void AddFixture(const std::string& name) {
    WriteFile(m_dir / ("tle/" + name), ReadFile(DataPath("satellites/elements/" + name)));
    settings.files.Add(name);
  }
  void AddFile(const std::string& name, const std::string& bytes) {
    WriteFile(m_dir / ("tle/" + name), bytes);
    settings.files.Add(name);
  }
  CSatDatabase& Make() {
    db.reset();
    db.reset(new CSatDatabase);
    return *db;
  }
  std::string operator/(const std::string& name) const { return m_dir / name; }

  TestSatSettings settings;
  RecordingUi ui;
  std::unique_ptr<CSatDatabase> db;

 private:
  TempDir m_dir;
};

}  // namespace kvtest
