#pragma once
// The satellite settings of the benchmarks that load the synthetic catalogue: one element file,
// synthetic.txt, in `directory`, seen from 50 N 14 E.
#include "satellites/SatelliteSettings.h"

class BenchSettings : public SatelliteSettingsProvider {
 public:
  int SgpModel() const override { return model; }
  double Latitude() const override { return 50.0; }
  double Longitude() const override { return 14.0; }
  double Height() const override { return height; }  // metres
  wxString ElsetDirPath() const override { return directory; }
  wxArrayString LoadTles() const override {
    wxArrayString files;
    files.Add("synthetic.txt");
    return files;
  }
  wxString directory;
  int model = 2;
  double height = 0.0;
};
