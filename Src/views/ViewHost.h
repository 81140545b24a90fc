#pragma once
// What the sky and chart views (and the map) need of the main window: its clock, the shared
// selection and modes, the status bar and a few of its dialogs. The main window installs itself as
// the host when it is built and removes itself when it goes; without a host (a view tested on its
// own) the free functions below answer as a window with a stopped clock at time 0, nothing
// selected and every mode off would.
#include <wx/string.h>

// TranslateKey (COptions::Translate of the options object; empty without one) comes from here.
#include "settings/Var.h"

class CSatellitePanel;
class CFinderStore;
class MeasRecord;
class MeasSet;

class ViewHost {
 public:
  virtual ~ViewHost() = default;

  // The clock (Julian date, UT).
  virtual double GetTime() const = 0;
  virtual bool IsTimeRunning() const = 0;
  // Stores the time; a running clock goes on from it.
  virtual void SetTime(double jd) = 0;
  virtual void StepTimeForward() = 0;
  virtual void StepTimeBackward() = 0;
  // The time-slider dialog, when it is shown, follows the time.
  virtual void SetSliderTime(double jd) = 0;
  // The clock's two running modes (at most one is on) and their switches. Switching one on turns
  // the other off; switching simulation off keeps the time the simulation had reached.
  virtual bool IsSimulationMode() const { return false; }
  virtual bool IsRealTimeMode() const { return false; }
  virtual void SetSimulationRun(bool on) {}
  virtual void SetRealTimeRun(bool on) {}
  // While on, the program's windows are drawn in their night colours.
  virtual bool IsNightVision() const { return false; }

  // The shared selection and the modes of the toolbar.
  virtual int GetSelectedSatellite() const = 0;
  virtual void SetSelectedSatellite(int index) = 0;
  virtual bool IsSatelliteLocked() const = 0;
  virtual void SetLockSatellite(bool on) = 0;
  virtual bool IsTrackModeOn() const = 0;
  virtual bool IsGuidingMode() const = 0;
  virtual bool IsDistanceToolOn() const = 0;

  // The view whose page is shown; null while the calculations page is.
  virtual CSatellitePanel* GetActiveSatellitePanel() = 0;
  // True once the main window has been shown for the first time.
  virtual bool IsMainWindowShown() const = 0;

  // Status-bar fields 0 (pointer or distance), 1 (satellite, search), 2 (time).
  virtual void SetFrameStatusText(const wxString& text, int field) = 0;
  virtual wxString GetFrameStatusText(int field) const = 0;

  // The event table.
  virtual void AddEventToTable(double jd, int satellite, double altitude, double azimuth) = 0;
  virtual void ShowEventTable() = 0;
  // Imported measurements and the finder equipment; null when the window has none.
  virtual MeasSet* GetMeasSet() const = 0;
  virtual void GoToMeasurement(const MeasRecord& record) = 0;
  // Runs the shown view's time tick at the current time (it redraws what it shows). A host without
  // views has nothing to redraw.
  virtual void UpdateActiveView() {}
  virtual CFinderStore* GetFinderStore() const = 0;

  // What the map view and its satellite lists ask of the window; a host without them does nothing.
  // Turns to the sky's (chart's) page and centres that view on the satellite at the window's time.
  virtual void ShowSatelliteInSky(int satellite) {}
  virtual void ShowSatelliteInChart(int satellite) {}
  virtual void ShowSatelliteDatabaseDialog() {}
  // The check mark of the right-panel command.
  virtual void CheckRightPanelItem(bool on) {}
  // The satellite-source check marks from the shown view's source.
  virtual void UpdateSatSourceChecks() {}
};

// The installed host, or null.
ViewHost* GetViewHost();
void SetViewHost(ViewHost* host);

// Shorthands the views and their layers use; each answers the no-host default without a host.
int GetSelectedSatIndex();          // -1
bool IsSatelliteLocked();           // false
bool IsTrackModeOn();               // false
bool IsFrameTimeRunning();          // false
double GetFrameTime();              // 0
bool IsDrawSatNames();              // the DrawSatNames setting (false without options)
void SetFrameStatusText(const wxString& text, int field);
