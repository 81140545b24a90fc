#pragma once
// A working directory laid out as the program runs in it, with the program started and closed inside
// it, and message boxes answered by the test.
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "astro/Star.h"
#include "app/ViewPanel.h"
#include "app/KestravonFrame.h"

class CMapPanel;

namespace apptest {

struct Box {
  wxString text;
  wxString caption;
  long style;
  bool splashShown;  // a splash window was on the screen when the box came
  wxWindow* parent;  // the window the box stands over
};

// A copy of the shipped working-directory tree; the process works inside it while the object lives.
// Boxes are recorded and answered with `answer`.
class WorkDir {
 public:
  WorkDir();
  ~WorkDir();
  std::string operator/(const std::string& name) const { return m_dir / name; }
  // Starts the program; true when the main window is up.
  bool Start();
  // Starts the program with its clock stopped and its main window at the top left corner at that
  // size; true when the window has taken the size.
  bool StartAt(const wxSize& size);
  // Closes the main window (as the quit command does) and lets the toolkit destroy it.
  void Close();
  // After a failed start the process would end; the test deletes what was created instead.
  void CleanUpFailedStart();

  std::vector<Box> boxes;
  int answer;

 private:
  kvtest::TempDir m_dir{true};
};

// A page that follows the clock as a view does, recording what it is told and what the frame's time
// was at that moment.
class StandInView : public wxPanel, public ViewPanel {
 public:
  StandInView(wxWindow* parent, int interval) : wxPanel(parent), interval(interval) {}
  void OnTimeChanged(double jd) override {
    told.push_back(jd);
    frameTime.push_back(g_mainFrame ? g_mainFrame->GetTime() : 0.0);
  }
  int GetRefreshInterval() const override { return interval; }
  void OnRealTimeRun(bool on) override { realTime = on; }
  void OnSimulationRun(bool on) override { simulation = on; }
  void ResetCaches() override { ++resets; }
  int interval;
  bool realTime = false, simulation = false;
  int resets = 0;
  std::vector<double> told, frameTime;
};

// A view page that writes down every operation the window asks of it, in order, and answers the
// window's questions from its fields (which its own operations keep as a view would: selecting
// stores the selection, a track computed or cleared is shown or not).
class RecordingView : public StandInView {
 public:
  explicit RecordingView(wxWindow* parent) : StandInView(parent, 1) {}
  // Clock hand-overs are logged too, so that their place among the other calls can be checked.
  void OnTimeChanged(double jd) override {
    StandInView::OnTimeChanged(jd);
    Log("TimeChanged");
  }
  void OnRealTimeRun(bool on) override {
    StandInView::OnRealTimeRun(on);
    Log(on ? "RealTime on" : "RealTime off");
  }
  void OnSimulationRun(bool on) override {
    StandInView::OnSimulationRun(on);
    Log(on ? "Simulation on" : "Simulation off");
  }
  void ResetCaches() override {
    StandInView::ResetCaches();
    Log("ResetCaches");
  }
  void SelectSatellite(int satellite) override {
    selected = satellite;
    Log("SelectSatellite " + std::to_string(satellite));
  }
  bool CalcTrack(const CSearchEvent* event) override {
    if (event) trackEvent = event;
    trackShown = true;
    Log(event ? "CalcTrack event" : "CalcTrack next");
    return true;
  }
  void ClearTrack() override {
    trackShown = false;
    Log("ClearTrack");
  }
  void SetTargetStar(const STAR& star) override { Log("TargetStar " + Hr(star)); }
  void SetTargetStars(const STAR& first, const STAR& second) override {
    Log("TargetStars " + Hr(first) + " " + Hr(second));
  }
  void SetTargetBodyById(int body) override { Log("TargetBody " + std::to_string(body)); }
  void ClearTarget() override { Log("ClearTarget"); }
  void CenterOnSatellite(int satellite, double jd, bool refresh) override {
    centredAt = jd;
    Log("Center " + std::to_string(satellite) + (refresh ? " refresh" : ""));
  }
  void LookAtAndUpdate(double altitude, double azimuth) override {
    lookedAt = {altitude, azimuth};
    Log("LookAtAndUpdate");
  }
  void ResetView(bool refresh) override { Log(refresh ? "ResetView refresh" : "ResetView"); }
  void TouchScene(bool redraw) override { Log("TouchScene"); }
  void SetLeftDragDistance(double pixels) override { dragDistance = pixels; }
  int GetSelectedSatellite() const override { return selected; }
  bool IsTrackComputed() const override { return trackShown; }
  bool HasSatelliteLabels() const override { return labels; }
  void ClearSatelliteLabels() override {
    labels = false;
    Log("ClearSatelliteLabels");
  }
  void UpdateSatelliteMarkers() override { Log("UpdateSatelliteMarkers"); }
  void ResetSatellites() override { Log("ResetSatellites"); }
  int GetSatSource() const override { return satSource; }
  bool IsEqGrid() const override { return eqGrid; }
  bool IsHorGrid() const override { return horGrid; }
  bool IsConstellations() const override { return constellations; }
  bool IsMilkyWay() const override { return milkyWay; }
  bool IsUmbra() const override { return umbra; }
  bool IsPenumbra() const override { return penumbra; }
  bool IsStarNames() const override { return starNames; }
  void SetDaylight(bool on) override {
    daylight = on;
    Log(on ? "SetDaylight on" : "SetDaylight off");
  }
  bool IsDaylight() const override { return daylight; }
  void LoadViewSettings() override { Log("LoadViewSettings"); }
  void SaveViewSettings() override { Log("SaveViewSettings"); }
  void UpdateCenterRaDec() override { Log("UpdateCenterRaDec"); }
  void ApplyFont() override { Log("ApplyFont"); }
  void UpdateSatelliteLists(bool refill) override { Log(refill ? "SatelliteLists refill" : "SatelliteLists"); }

  std::vector<std::string> calls;
  const CSearchEvent* trackEvent = nullptr;
  double centredAt = 0, dragDistance = 0;
  std::pair<double, double> lookedAt{0, 0};  // altitude, azimuth (degrees)
  int selected = -1, satSource = 1;
  bool trackShown = false, labels = false, daylight = false;
  bool eqGrid = false, horGrid = false, constellations = false, milkyWay = false, umbra = false,
       penumbra = false, starNames = false;

 private:
  void Log(const std::string& call) { calls.push_back(call); }
  static std::string Hr(const STAR& star) { return std::to_string(static_cast<const BSCSTAR&>(star).GetHR()); }
};

// While it lives, a main window built builds no sky and chart views of its own: tests of the window's
// logic add recording views in their place.
class RecordingViewsOnly {
 public:
  RecordingViewsOnly() { KestravonFrame::SetBuildsViews(false); }
  ~RecordingViewsOnly() { KestravonFrame::SetBuildsViews(true); }
  RecordingViewsOnly(const RecordingViewsOnly&) = delete;
  RecordingViewsOnly& operator=(const RecordingViewsOnly&) = delete;
};

// A main window built outside a working directory finds none of its tool pictures: the boxes that
// say so are answered OK (and counted) while the object lives.
class BoxesAnswered {
 public:
  BoxesAnswered();
  ~BoxesAnswered();
  BoxesAnswered(const BoxesAnswered&) = delete;
  BoxesAnswered& operator=(const BoxesAnswered&) = delete;
  int count = 0;
};

// Puts the started program's observer there (degrees, metres) and gives its astronomy engine the site.
void PlaceObserver(double latitude, double longitude, double metres);

// Sends the main window the menu command `id`, as choosing it in the menu does.
void Command(int id);

// The index of a loaded satellite with that NORAD number; -1 when none is loaded.
int SatelliteIndex(int norad);

// The started program's map page shown and laid out in the notebook's present size (a page hidden
// while the window changed size takes the new size only when it is shown); null when there is no
// map page or it never settles.
CMapPanel* ShowMapPage();

// Runs the toolkit's event loop for that long (timers fire, idle events come).
void RunEventLoopFor(int milliseconds);

// Replaces one field of a setting's line in a copied ini file before the program reads it; a
// failure of the test when the file has no line for the setting.
void SetIniField(const std::string& file, const std::string& var, const std::string& field, const std::string& value);

// Message boxes of the toolkit's own (wxMessageBox, the views' boxes) while it lives, answered OK
// without showing them.
class BoxCatcher : public wxModalDialogHook {
 public:
  BoxCatcher() { Register(); }
  ~BoxCatcher() override { Unregister(); }
  std::vector<wxString> texts;

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog*) override {}
};

}  // namespace apptest
