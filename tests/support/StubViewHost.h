#pragma once
// The main window as the views see it, answering from public fields: a stopped clock, no selection
// and nothing else asked of it. Tests derive from it to record what a view asks; InstalledViewHost is
// the one the views find through GetViewHost while it lives.
#include <wx/string.h>

#include "views/ViewHost.h"

namespace kvtest {

class StubViewHost : public ViewHost {
 public:
  double GetTime() const override { return time; }
  bool IsTimeRunning() const override { return running; }
  void SetTime(double jd) override { time = jd; }
  void StepTimeForward() override {}
  void StepTimeBackward() override {}
  void SetSliderTime(double) override {}
  int GetSelectedSatellite() const override { return selected; }
  void SetSelectedSatellite(int index) override { selected = index; }
  bool IsSatelliteLocked() const override { return locked; }
  void SetLockSatellite(bool on) override { locked = on; }
  bool IsTrackModeOn() const override { return trackMode; }
  bool IsGuidingMode() const override { return guiding; }
  bool IsDistanceToolOn() const override { return false; }
  CSatellitePanel* GetActiveSatellitePanel() override { return activeView; }
  bool IsMainWindowShown() const override { return shown; }
  void SetFrameStatusText(const wxString&, int) override {}
  wxString GetFrameStatusText(int) const override { return wxString(); }
  void AddEventToTable(double, int, double, double) override {}
  void ShowEventTable() override {}
  MeasSet* GetMeasSet() const override { return measSet; }
  void GoToMeasurement(const MeasRecord&) override {}
  CFinderStore* GetFinderStore() const override { return finderStore; }

  double time = 0.0;  // JD
  bool running = false, locked = false, trackMode = false, guiding = false, shown = true;
  int selected = -1;
  CSatellitePanel* activeView = nullptr;
  MeasSet* measSet = nullptr;
  CFinderStore* finderStore = nullptr;
};

class InstalledViewHost : public StubViewHost {
 public:
  InstalledViewHost() { SetViewHost(this); }
  ~InstalledViewHost() override {
    if (GetViewHost() == this) SetViewHost(nullptr);
  }
};

}  // namespace kvtest
