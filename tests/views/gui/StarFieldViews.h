#pragma once
// Views and an engine for the star-field and sky-figure tests: the shipped bright-star catalogue and
// star names under an observer at 50 N 14 E, and test views whose star settings are real setting
// variables and whose flip, daylight and colour switches are public fields.
#include <wx/app.h>
#include <wx/frame.h>

#include <memory>

#include "TestSupport.h"
#include "TestView.h"
#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "satellites/SatelliteSettings.h"
#include "settings/IntVar.h"
#include "StubViewHost.h"
#include "views/ViewHost.h"

namespace startest_views {

// 2026-07-15 22:00 UT: a summer night, Vega near the zenith and Sirius far below the horizon.
constexpr double kSummerNight = 2461237.4166666667;
constexpr int kVegaHr = 7001;
constexpr int kSiriusHr = 2491;

// The engine over the shipped data folder with only the bright-star catalogue.
inline std::unique_ptr<CAstroEngine> ShippedEngine() {
  AstroSettings s;
  s.latitudeDeg = 50;
  s.longitudeDeg = 14;
  s.heightM = 300;
  s.sky2000.enabled = false;
  s.tycho2.enabled = false;
  s.dataRoot = kvtest::ShippedPath("");
  return std::make_unique<CAstroEngine>(s);
}

// A main window with a stopped clock at `time` and nothing else, installed while it lives, and the
// engine's observer for the satellite model's observer state.
class ClockHost : public kvtest::InstalledViewHost, public SatelliteSettingsProvider {
 public:
  explicit ClockHost(double jd) {
    time = jd;
    SetSatelliteSettingsProvider(this);
  }
  ~ClockHost() override { SetSatelliteSettingsProvider(nullptr); }

  double Latitude() const override { return 50; }
  double Longitude() const override { return 14; }
  double Height() const override { return 300; }
};

class StarsView : public viewtest::TestView {
 public:
  explicit StarsView(wxWindow* parent) : viewtest::TestView(parent) { m_limitingMagnitude = 6.0; }

  CSpinVar k1Var{"StarK1", "null", 100, 0, 1000, false};
  CSpinVar k2Var{"StarK2", "null", 100, 0, 1000, false};
  CSpinVar sizeVar{"StarSize", "null", 5, 0, 50, false};
  bool flip = false, starColourOn = false, starNames = false;
  int starColour[3] = {200, 100, 50};
  double shadowLevel = 500;  // km

  void SetLimit(double magnitude) { m_limitingMagnitude = magnitude; }
  CSpinVar* GetStarK1Var() const override { return const_cast<CSpinVar*>(&k1Var); }
  CSpinVar* GetStarK2Var() const override { return const_cast<CSpinVar*>(&k2Var); }
  CSpinVar* GetStarSizeVar() const override { return const_cast<CSpinVar*>(&sizeVar); }
  bool IsFlipHorizontal() const override { return flip; }
  bool IsStarColorOn() const override { return starColourOn; }
  void GetStarColor(int& r, int& g, int& b) const override {
    r = starColour[0];
    g = starColour[1];
    b = starColour[2];
  }
  bool IsStarNames() const override { return starNames; }
  double GetShadowLevel() const override { return shadowLevel; }
  void SetField(CStarsProto* field) { SetStarField(field); }
};

// A frame holding one view; the view goes with the frame.
template <class View>
class ViewWindow {
 public:
  ViewWindow() : frame(new wxFrame(nullptr, wxID_ANY, "view", wxPoint(20, 20), wxSize(520, 420))) {
    view = new View(frame);
  }
  ~ViewWindow() {
    frame->Destroy();
    wxTheApp->ProcessIdle();  // deletes the frame and the view now, before the engine goes
  }
  wxFrame* frame;
  View* view;
};

}  // namespace startest_views
