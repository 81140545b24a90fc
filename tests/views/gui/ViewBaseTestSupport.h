#pragma once
// A view of the base's logic in a small world of its own: the shipped settings and language file in a
// throw-away working directory, a satellite database of made-up low-orbit satellites, the astronomy
// engine over the shipped bright-star catalogue, and a main-window stand-in that records what the
// view asks of it.
#include <wx/frame.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "../../predictions/gui/CalcPageTestSupport.h"
#include "../../satellites/SatDatabaseTestSupport.h"
#include "../../satellites/TleTestSupport.h"
#include "TestView.h"
#include "astro/AstroEngine.h"
#include "core/JulianDate.h"
#include "settings/CustomVar.h"
#include "settings/Options.h"
#include "views/ViewHost.h"
#include "StubViewHost.h"

namespace viewtest {

// The main window as the views see it, with every answer a field and every status text kept.
class FakeViewHost : public kvtest::InstalledViewHost {
 public:
  void SetFrameStatusText(const wxString& text, int field) override {
    status[field] = text;
    ++statusSets[field];
  }
  wxString GetFrameStatusText(int field) const override { return status[field]; }

  std::array<wxString, 3> status;
  std::array<int, 3> statusSets{};
};

// The test view with its protected state in reach and a count of what the tick asked of it.
class ProbeView : public TestView {
 public:
  explicit ProbeView(wxWindow* parent) : TestView(parent) {}
  double ScanTime() const { return m_candidateScanTime; }
  int RecordCount() const { return m_satRecordCount; }
  void MakeSceneReady() { SetSceneReady(true); }
  const wxCursor& DragCursor() const { return m_dragCursor; }
  const wxBitmap& SelectedSatBitmap() const { return m_selectedSatBitmap; }
  const wxBitmap& SelectedStarBitmap() const { return m_selectedStarBitmap; }
  void SetCenterRaDec(double ra, double dec) {
    m_centerRa = ra;
    m_centerDec = dec;
  }
  void GetCenterRaDec(double& ra, double& dec) const {
    ra = m_centerRa;
    dec = m_centerDec;
  }
  SatViewRecord& Record(int i) { return GetSatRecords()[i]; }

  void UpdateSkyColors(double) override { ++skyColourUpdates; }
  void CalcViewExtent() override { ++extentUpdates; }
  void SetViewerSize(int width, int height) override {
    ++viewerSizeCalls;
    TestView::SetViewerSize(width, height);
  }
  void OnBodiesUpdated() override { ++bodyUpdates; }
  // The track itself is not this view's business: computing it only counts, and a test may give it
  // points to span a time.
  bool CalcTrack(const CSearchEvent*) override {
    ++trackComputations;
    return false;
  }
  void ClearTrack() override { ++trackClears; }
  void SetTrackSpan(double first, double last) {
    m_trackPoints->Clear();
    for (double t : {first, last}) {
      TrackPoint* p = new TrackPoint;
      p->time = t;
      m_trackPoints->Add(p);
    }
  }
  void SetTrackComputed(bool on) { m_trackComputed = on ? 1 : 0; }
  // Counts the name texts freed, so a test can tell that none was dropped without being freed.
  void ClearSatelliteLabels() override {
    for (int i = 0; i < m_satRecordCount; ++i)
      if (m_satRecords[i].name) ++namesFreed;
    TestView::ClearSatelliteLabels();
  }
  int NamesHeld() const {
    int n = 0;
    for (int i = 0; i < m_satRecordCount; ++i)
      if (m_satRecords[i].name) ++n;
    return n;
  }

  int skyColourUpdates = 0, extentUpdates = 0, viewerSizeCalls = 0, bodyUpdates = 0;
  int trackComputations = 0, trackClears = 0, namesFreed = 0;
};

// Made-up satellites on 51.6 degree orbits with their nodes and anomalies spread, NORAD 90001 on.
inline std::string MadeUpSatellites(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) {
    kvtest::TleFields f;
    f.norad = 90001 + i;
    f.node = std::fmod(30.0 * i, 360.0);
    f.mo = std::fmod(37.0 * i, 360.0);
    std::string l1, l2;
    kvtest::MakeTle(f, l1, l2);
    file += "SAT " + std::to_string(90001 + i) + "\n" + l1 + "\n" + l2 + "\n";
  }
  return file;
}

// The shipped settings and language file in a throw-away working directory, the observer at 50 N,
// 14 E, 300 m keeping UT, and a satellite database over the element file given.
class SatelliteWorld {
 public:
  explicit SatelliteWorld(const std::string& elements) {
    kvtest::WriteFile(dir / "tle/sats.txt", elements);
    COptions& o = dir.MakeOptions();
    o.SetLatitude(50.0);
    o.SetLongitude(14.0);
    o.SetHeight(300.0);
    o.Timezone->SetValue(0);
    o.Timezone->SetFlag(false);
    settings.directory = dir / "tle";
    settings.files.Add("sats.txt");
    SetSatelliteSettingsProvider(&settings);
    SetSatDatabaseUi(&ui);
    db.reset(new CSatDatabase);
    g_satDatabase = db.get();
  }
  ~SatelliteWorld() {
    g_satDatabase = nullptr;
    db.reset();
    SetSatDatabaseUi(nullptr);
    SetSatelliteSettingsProvider(nullptr);
  }

  calctest::WorkDir dir;
  kvtest::TestSatSettings settings;
  kvtest::RecordingUi ui;
  std::unique_ptr<CSatDatabase> db;
};

class ViewWorld : public SatelliteWorld {
 public:
  explicit ViewWorld(int satellites = 12) : SatelliteWorld(MadeUpSatellites(satellites)) {
    g_options->BSCCat->flag = true;
    AstroSettings s;
    s.latitudeDeg = 50.0;
    s.longitudeDeg = 14.0;
    s.heightM = 300.0;
    s.bsc.enabled = true;
    s.sky2000.enabled = false;
    s.tycho2.enabled = false;
    s.dataRoot = kvtest::ShippedPath("");
    engine.reset(new CAstroEngine(s));
    frame = new wxFrame(nullptr, wxID_ANY, "View", wxDefaultPosition, wxSize(600, 600));
    view = new ProbeView(frame);
    CSatellitePanel::ForgetCaptions();
  }
  ~ViewWorld() {
    delete frame;
    engine.reset();
    CSatellitePanel::ForgetCaptions();
  }

  // The first time from `from` on (steps of 20 s, within a day) at which the satellite stands at
  // least `elevation` degrees high; 0 when there is none.
  static double TimeAbove(int satellite, double from, double elevation) {
    for (int step = 0; step < 86400 / 20; ++step) {
      const double jd = JdPlusSeconds(from, 20.0 * step);
      SatCalcResult r;
      if (g_satDatabase->CalcSatAt(satellite, jd, kCalcLook, &r) && r.elevation >= elevation) return jd;
    }
    return 0.0;
  }
  static double TimeBelow(int satellite, double from, double elevation) {
    for (int step = 0; step < 86400 / 20; ++step) {
      const double jd = JdPlusSeconds(from, 20.0 * step);
      SatCalcResult r;
      if (g_satDatabase->CalcSatAt(satellite, jd, kCalcLook, &r) && r.elevation <= elevation) return jd;
    }
    return 0.0;
  }

  // Two days after the element sets' epoch, UT.
  static double Start() { return CalendarToJd(2006, 6, 27, 0.0, 0, 0, 0); }

  FakeViewHost host;
  std::unique_ptr<CAstroEngine> engine;
  wxFrame* frame = nullptr;
  ProbeView* view = nullptr;
};

}  // namespace viewtest
