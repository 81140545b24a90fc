#pragma once
// What the tests of the view tools share: a main window stand-in as the views' host (a stopped
// clock at a given time, the finder store and the measurements it is given), a test view that
// records what the tools ask of it, and the modal-dialog driver.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <functional>

#include "TestView.h"
#include "astro/Star.h"
#include "views/ViewHost.h"
#include "StubViewHost.h"

namespace tooltest {

class FakeHost : public kvtest::InstalledViewHost {
 public:
  FakeHost() { time = 2460000.5; }
};

// A test view that counts the ticks it is given and records where it was sent and what it targets.
class ToolView : public viewtest::TestView {
 public:
  explicit ToolView(wxWindow* parent) : TestView(parent) {}
  int ticks = 0;
  double lastTickTime = 0.0;
  int lookAndUpdates = 0;
  double lookAltitude = 0.0, lookAzimuth = 0.0;
  int fovSets = 0;
  double lastFov = 0.0;
  std::vector<std::string> calls;  // "SetFov" and "LookAt" in the order they came
  int targetStars = 0;
  wxString targetName;

  void OnTimeChanged(double jd) override {
    ++ticks;
    lastTickTime = jd;
  }
  void LookAtAndUpdate(double altitude, double azimuth) override {
    ++lookAndUpdates;
    lookAltitude = altitude;
    lookAzimuth = azimuth;
  }
  void LookAt(double elevation, double azimuth, bool refresh) override {
    calls.push_back("LookAt");
    TestView::LookAt(elevation, azimuth, refresh);
  }
  void SetFov(double degrees, bool) override {
    calls.push_back("SetFov");
    ++fovSets;
    lastFov = degrees;
    m_viewSize = degrees;
  }
  void SetTargetStar(const STAR& star) override {
    ++targetStars;
    targetName = star.GetCatalogueId();
  }
};

// Runs `open` (which shows a modal dialog of type Dlg) and, once the dialog runs, `act` on it; `act`
// must end the dialog. False when no such dialog was seen.
template <typename Dlg>
bool DriveModal(const std::function<void()>& open, const std::function<void(Dlg&)>& act) {
  bool seen = false;
  wxTheApp->CallAfter([&] {
    for (wxWindow* top : wxTopLevelWindows) {
      auto* dlg = dynamic_cast<Dlg*>(top);
      if (!dlg || !dlg->IsModal()) continue;
      seen = true;
      act(*dlg);
      return;
    }
  });
  open();
  // When no dialog ran, the look-up is still queued: run it now, while what it refers to exists.
  wxTheApp->ProcessPendingEvents();
  return seen;
}

}  // namespace tooltest
