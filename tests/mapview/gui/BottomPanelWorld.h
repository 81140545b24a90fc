#pragma once
// The map's bottom panel in a small world of its own: the shipped settings in a throw-away working
// directory (observer at 50 N 14 E, 300 m; time zone UT+2), the ISS and the Hubble telescope as the
// satellite database with sizes, radio frequencies and flare mirrors of the test's choosing, the
// astronomy engine, a main-window stand-in with a clock whose modes the test sets, and a stand-in map
// view that ends its tick in the panel's time update, as the map does.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../../views/gui/ViewBaseTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "astro/AstroEngine.h"
#include "core/JulianDate.h"
#include "mapview/MapBottomPanel.h"
#include "settings/CustomVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "views/ViewCommands.h"

namespace maptest {

// The main window's clock as the panel drives it: the switches set the modes the way the clock does.
class ClockHost : public viewtest::FakeViewHost {
 public:
  bool IsSimulationMode() const override { return simulation; }
  bool IsRealTimeMode() const override { return realTime; }
  void SetSimulationRun(bool on) override {
    calls.push_back(on ? "simulation on" : "simulation off");
    simulation = on;
    realTime = false;
  }
  void SetRealTimeRun(bool on) override {
    calls.push_back(on ? "real time on" : "real time off");
    realTime = on;
    simulation = false;
  }
  void StepTimeForward() override {
    calls.push_back("forward");
    simulation = realTime = false;
  }
  void StepTimeBackward() override {
    calls.push_back("back");
    simulation = realTime = false;
  }
  bool IsNightVision() const override { return night; }

  bool simulation = false, realTime = false, night = false;
  std::vector<std::string> calls;
};

// The map as the bottom panel sees it: its view base, told the time and asked to reset.
class MapStandIn : public viewtest::TestView {
 public:
  explicit MapStandIn(wxWindow* parent) : TestView(parent) {}
  void OnTimeChanged(double jd) override {
    ticks.push_back(jd);
    if (bottom) bottom->UpdateTime(jd);
  }
  void ResetCaches() override { ++resets; }

  std::vector<double> ticks;
  int resets = 0;
  CMapBottomPanel* bottom = nullptr;
};

const char* const kElements =
    "ISS (ZARYA)\n"
    "1 25544U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992\n"
    "2 25544  51.6424  32.9776 0003646  28.7227  39.5332 15.54190080 95614\n"
    "HST\n"
    "1 20580U 90037B   18020.43993022  .00000491  00000-0  19169-4 0  9991\n"
    "2 20580  28.4708  11.7463 0002625 356.7372 136.7243 15.08965836323135\n";

// A line of the magnitude file: NORAD in columns 1-5, the sizes (metres; blank for none) in 23-26,
// 28-31 and 33-36, the standard magnitude in 37-41 and the shape character in 43.
inline std::string NamesLine(int norad, const char* name, const char* s1, const char* s2, const char* s3,
                             const char* magnitude, char shape) {
  char b[128];
  std::snprintf(b, sizeof b, "%-5d %-15s %4s %4s %4s%5s %c\n", norad, name, s1, s2, s3, magnitude, shape);
  return b;
}

const char* const kFreqs =
    "25544, 145.800000, 1, Voice downlink\n"
    "25544, 437.550000, 0, Switched off\n"
    "25544, 437.800000, 1, Repeater\n";

// Tilts of 0.5 and 1.0 radians; the third mirror is switched off.
const char* const kFlares =
    "20580 First 28.647889756541161 57.295779513082323 5 1\n"
    "20580 Second 57.295779513082323 28.647889756541161 5 1\n"
    "20580 Off 10 10 5 0\n";

class BottomWorld {
 public:
  BottomWorld() {
    kvtest::WriteFile(dir / "tle/good.txt", kElements);
    kvtest::WriteFile(dir / "Data/tolvanenames", NamesLine(25544, "ISS", "2.0", "0.0", "0.0", "-1.3", 's') +
                                                      NamesLine(20580, "HST", "13.2", "4.2", "", "2.2", 'C'));
    kvtest::WriteFile(dir / "Data/freqs.dat", kFreqs);
    kvtest::WriteFile(dir / "Data/flares.dat", kFlares);
    kvtest::WriteFile(dir / "Data/iridium_status.dat", "");
    COptions& o = dir.MakeOptions();
    o.SetLatitude(50.0);
    o.SetLongitude(14.0);
    o.SetHeight(300.0);
    o.Timezone->SetValue(2);
    o.Timezone->SetFlag(false);
    o.LatLonType->SetValue(1);
    settings.directory = dir / "tle";
    settings.files.Add("good.txt");
    SetSatelliteSettingsProvider(&settings);
    SetSatDatabaseUi(&ui);
    db.reset(new CSatDatabase);
    g_satDatabase = db.get();
    AstroSettings s;
    s.latitudeDeg = 50.0;
    s.longitudeDeg = 14.0;
    s.heightM = 300.0;
    s.bsc.enabled = s.sky2000.enabled = s.tycho2.enabled = false;
    s.dataRoot = kvtest::ShippedPath("");
    engine.reset(new CAstroEngine(s));
    GetViewInteractionHooks().messageBox = [this](const wxString& text, const wxString&, long, wxWindow*) {
      boxes.push_back(text);
      return wxOK;
    };
    // As high as the map view makes the panel, which asks for the height of its tallest page.
    frame = new wxFrame(nullptr, wxID_ANY, "Map", wxDefaultPosition, wxSize(1200, 400));
    map = new MapStandIn(frame);
    panel = new CMapBottomPanel(map);
    map->bottom = panel;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    map->SetSizer(sizer);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(map, 1, wxEXPAND);
    frame->SetSizer(top);
    frame->Show();
    frame->Layout();
    asserts.Begin();
  }
  ~BottomWorld() {
    asserts.End();
    delete frame;
    GetViewInteractionHooks() = ViewInteractionHooks();
    g_satDatabase = nullptr;
    db.reset();
    engine.reset();
    SetSatDatabaseUi(nullptr);
    SetSatelliteSettingsProvider(nullptr);
    CSatellitePanel::ForgetCaptions();
  }

  int Index(int norad) const {
    int first = -1, last = -1;
    db->FindSatRange(norad, first, last);
    return first;
  }
  // Six hours after the ISS's epoch, UT.
  double Time() const { return db->GetSat(Index(25544))->GetEpoch() + 0.25; }

  calctest::WorkDir dir;
  kvtest::TestSatSettings settings;
  kvtest::RecordingUi ui;
  ClockHost host;
  std::unique_ptr<CSatDatabase> db;
  std::unique_ptr<CAstroEngine> engine;
  wxFrame* frame = nullptr;
  MapStandIn* map = nullptr;
  CMapBottomPanel* panel = nullptr;
  kvtest::ToolkitAssertions asserts;
  // The texts of the message boxes the panel showed.
  std::vector<wxString> boxes;
};

// The number after the label of an information line ("x: -1234.567 km" gives -1234.567).
inline double NumberIn(const wxString& line) {
  wxString rest = line.AfterFirst(':').Trim(false);
  double v = 0;
  rest.BeforeFirst(' ').ToCDouble(&v);
  return v;
}

}  // namespace maptest
