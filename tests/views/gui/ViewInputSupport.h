#pragma once
// What the mouse, key and menu tests of the views share: a main-window stand-in that records what a
// view asks of it, a test view that records the base's calls it would pass on to the scene, and the
// pop-up menus, dialogs and message boxes answered by the test.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestView.h"
#include "ViewBaseTestSupport.h"
#include "observations/Measurement.h"
#include "satellites/SatDatabase.h"
#include "views/ViewCommands.h"
#include "views/ViewHost.h"

namespace viewtest {

// The main-window stand-in of the view-base tests, also recording the commands a view sends to the
// window and answering with the active view, the distance tool and the measurements set here.
class InputHost : public FakeViewHost {
 public:
  InputHost() { time = 2461000.5; }
  void SetTime(double jd) override {
    time = jd;
    Log("SetTime");
  }
  void StepTimeForward() override { Log("StepForward"); }
  void StepTimeBackward() override { Log("StepBackward"); }
  void SetSliderTime(double jd) override { sliderTime = jd; }
  bool IsDistanceToolOn() const override { return distanceTool; }
  CSatellitePanel* GetActiveSatellitePanel() override { return active; }
  void AddEventToTable(double jd, int satellite, double altitude, double azimuth) override {
    events.push_back({jd, static_cast<double>(satellite), altitude, azimuth});
  }
  void ShowEventTable() override { Log("ShowEventTable"); }
  MeasSet* GetMeasSet() const override { return measurements.records.empty() ? nullptr : &measurements; }
  void GoToMeasurement(const MeasRecord& record) override {
    wentTo = record;
    Log("GoToMeasurement");
  }

  bool Called(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }

  double sliderTime = 0.0;
  bool distanceTool = false;
  CSatellitePanel* active = nullptr;
  std::vector<std::vector<double>> events;  // time, satellite, altitude, azimuth
  mutable MeasSet measurements;
  MeasRecord wentTo;
  std::vector<std::string> calls;

 private:
  void Log(const std::string& call) { calls.push_back(call); }
};

// The test view with the scene-side calls written down instead of done, and the tick's state set
// by hand.
class InputView : public TestView {
 public:
  explicit InputView(wxWindow* parent) : TestView(parent) {}

  // Candidate records as a tick would leave them: visible, computed, above the horizon.
  void SetCandidates(const std::vector<SatViewRecord>& records) {
    ClearSatelliteLabels();  // names an earlier tick gave the records it replaces
    delete[] m_satRecords;
    m_satRecords = new SatViewRecord[records.size()];
    for (size_t i = 0; i < records.size(); ++i) m_satRecords[i] = records[i];
    m_satRecordCount = m_candidateCount = static_cast<int>(records.size());
  }
  static SatViewRecord Candidate(int satellite, double altitude, double azimuth, double jd = 2461000.5) {
    SatViewRecord r;
    r.satIndex = satellite;
    r.altitude = altitude;
    r.azimuth = azimuth;
    r.calcTime = jd;
    r.visible = 1;
    return r;
  }
  void SetSelected(int satellite) { m_selectedSat = satellite; }
  // Track points at these places and times, all drawn.
  void SetTrack(const std::vector<std::vector<double>>& points) {
    m_trackPoints->Clear();
    for (const auto& p : points) {
      auto* point = new TrackPoint;
      point->altitude = p[0];
      point->azimuth = p[1];
      point->time = p[2];
      point->valid = 1;
      m_trackPoints->Add(point);
    }
  }
  void SetSatStatusText(const wxString& text) { m_satStatusText = text; }
  // The pixel (origin lower left, y up) nearest to a horizontal place.
  wxPoint PixelOf(double altitude, double azimuth) const {
    const double d = M_PI / 180.0;
    const double r = 90.0 * std::cos(altitude * d) / (1.0 + std::sin(altitude * d));
    const double t = (450.0 - azimuth) * d, s = m_viewSize / m_viewerHeight;
    return wxPoint(static_cast<int>(std::lround(m_viewerWidth / 2.0 + r * std::cos(t) / s)),
                   static_cast<int>(std::lround(m_viewerHeight / 2.0 + r * std::sin(t) / s)));
  }
  void Place(int x, int y, double& altitude, double& azimuth) { ScreenToHorizontal(x, y, altitude, azimuth); }
  // A press and release of the first button without motion.
  void Click(int x, int y) {
    OnSceneMouseEvent(kSceneFirstButtonDown, x, y);
    OnSceneMouseEvent(kSceneFirstButtonUp, x, y);
  }
  void RightClick(int x, int y) {
    OnSceneMouseEvent(kSceneSecondButtonDown, x, y);
    OnSceneMouseEvent(kSceneSecondButtonUp, x, y);
  }

  void SelectSatellite(int satellite) override {
    m_selectedSat = satellite;
    Log("Select " + std::to_string(satellite));
  }
  void ClearTrack() override { Log("ClearTrack"); }
  void ClearTarget() override {
    CSatellitePanel::ClearTarget();
    Log("ClearTarget");
  }
  void UpdateSatelliteMarkers() override { Log("UpdateSatelliteMarkers"); }
  void OnTimeChanged(double jd) override {
    tickTimes.push_back(jd);
    Log("Tick");
  }
  void ResetCaches() override { Log("ResetCaches"); }
  void ResetView(bool) override { Log("ResetView"); }
  void ShowSatelliteMenu(int satellite) override {
    Log("SatelliteMenu " + std::to_string(satellite));
    if (realSatelliteMenu) CSatellitePanel::ShowSatelliteMenu(satellite);
  }
  bool OnDragPan(int, int) override {
    Log("Pan");
    return true;
  }
  bool OnDragRotate(int, int) override {
    Log("Rotate");
    return true;
  }
  bool HandleViewCommand(int command) override {
    Log("ViewCommand " + std::to_string(command));
    return true;
  }
  void OnMirrorsChanged() override { Log("MirrorsChanged"); }
  void OnFrequenciesChanged() override { Log("FrequenciesChanged"); }
  CVisMagVar* GetVisMagVar() const override { return visMagVar; }
  const VisMagTable* GetFovTable() const override {
    return visMagVar ? &visMagVar->GetTable() : TestView::GetFovTable();
  }
  CSpinVar* GetStarK1Var() const override { return k1Var; }
  CSpinVar* GetStarK2Var() const override { return k2Var; }

  bool Called(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }

  std::vector<std::string> calls;
  std::vector<double> tickTimes;
  CVisMagVar* visMagVar = nullptr;
  CSpinVar *k1Var = nullptr, *k2Var = nullptr;
  bool realSatelliteMenu = false;

 private:
  void Log(const std::string& call) { calls.push_back(call); }
};

// A shown menu as the test saw it.
struct SeenMenu {
  wxString title;
  std::vector<int> ids;  // items in order, separators as 0
  std::vector<bool> enabled;
  bool IsEnabled(int id) const {
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) return enabled[i];
    return false;
  }
};

// The items of a menu about to be shown.
inline SeenMenu SeeMenu(const wxMenu& menu) {
  SeenMenu seen;
  seen.title = menu.GetTitle();
  const wxMenuItemList& items = menu.GetMenuItems();
  auto it = items.begin();
  // The toolkit may show a titled menu's title as an item of its own, with a separator under it.
  if (it != items.end() && !menu.GetTitle().empty() && (*it)->GetItemLabelText() == menu.GetTitle()) {
    ++it;
    if (it != items.end() && (*it)->IsSeparator()) ++it;
  }
  for (; it != items.end(); ++it) {
    seen.ids.push_back((*it)->IsSeparator() ? 0 : (*it)->GetId());
    seen.enabled.push_back((*it)->IsEnabled());
  }
  return seen;
}

// The item's command as a click on it in the shown menu sends it.
inline void ChooseMenuItem(wxWindow& window, wxMenu& menu, int id) {
  wxMenuInvokingWindowSetter setter(menu, &window);
  menu.SendEvent(id);
}

// A frame with the view, the host installed, and the things that would wait for a user answered:
// a shown menu is written down and, when `choose` is set, that item is chosen as a click on it
// would; a dialog is handed to `onDialog` and ends with its answer; boxes are written down.
class ViewFixture {
 public:
  ViewFixture() {
    frame = new wxFrame(nullptr, wxID_ANY, "view", wxDefaultPosition, wxSize(500, 500));
    view = new InputView(frame);
    frame->Show();
    host.active = view;
    SetViewHost(&host);  // over the host of a view world made before
    ViewInteractionHooks& hooks = GetViewInteractionHooks();
    hooks.clockMs = [this] { return now; };
    hooks.popupMenu = [this](wxWindow& window, wxMenu& menu, const wxPoint&) {
      menus.push_back(SeeMenu(menu));
      if (choose) ChooseMenuItem(window, menu, choose);
    };
    hooks.showModal = [this](wxDialog& dialog) {
      dialogs.push_back(&dialog);
      const int answer = onDialog ? onDialog(dialog) : wxID_CANCEL;
      dialogs.back() = nullptr;
      return answer;
    };
    hooks.messageBox = [this](const wxString& text, const wxString& caption, long style, wxWindow*) {
      boxes.push_back({text, caption});
      boxStyles.push_back(style);
      return wxOK;
    };
  }
  ~ViewFixture() {
    GetViewInteractionHooks() = ViewInteractionHooks();
    delete frame;
  }

  InputHost host;
  wxFrame* frame;
  InputView* view;
  long long now = 1000000;
  int choose = 0;
  std::function<int(wxDialog&)> onDialog;
  std::vector<SeenMenu> menus;
  std::vector<wxDialog*> dialogs;
  std::vector<std::pair<wxString, wxString>> boxes;  // text, caption
  std::vector<long> boxStyles;
};

}  // namespace viewtest
