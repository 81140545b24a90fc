#include "platform/sowin/SoWin.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/sensors/SoSensorManager.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/module.h>
#include <wx/timer.h>

#include <algorithm>
#include <cmath>

namespace {

// Runs the scene library's sensor queues from the wx event loop. The sensor manager reports every change
// of its queues; from that the driver keeps one one-shot timer at the earliest timer sensor and, while
// delayed sensors wait, one idle-time call (with a timer at the delay timeout as a backstop for a loop
// that is never idle). Nothing runs while the queues are empty, so an idle window costs nothing.
class SensorDriver : public wxEvtHandler {
 public:
  SensorDriver() {
    timerSensors_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RunTimerSensors(); });
    delayTimeout_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RunDelayQueue(false); });
    SoDB::getSensorManager()->setChangedCallback(&SensorDriver::QueuesChanged, this);
    Schedule();
  }
  ~SensorDriver() override {
    SoDB::getSensorManager()->setChangedCallback(nullptr, nullptr);
    timerSensors_.Stop();
    delayTimeout_.Stop();
  }

 private:
  static void QueuesChanged(void* self) { static_cast<SensorDriver*>(self)->Schedule(); }

  static int MillisecondsUntil(const SbTime& when) {
    double ms = (when - SbTime::getTimeOfDay()).getValue() * 1000.0;
    // At least 1 ms: a sensor that is always due (an animation as fast as it can go) must still leave
    // the loop time for paint and input.
    return static_cast<int>(std::clamp(std::ceil(ms), 1.0, 1.0e9));
  }

  void Schedule() {
    SoSensorManager* sensors = SoDB::getSensorManager();
    SbTime when;
    if (sensors->isTimerSensorPending(when)) {
      timerSensors_.StartOnce(MillisecondsUntil(when));
    } else {
      timerSensors_.Stop();
    }
    if (sensors->isDelaySensorPending()) {
      if (!idleCallQueued_) {
        idleCallQueued_ = true;
        CallAfter([this] {
          idleCallQueued_ = false;
          RunDelayQueue(true);
        });
      }
      if (!delayTimeout_.IsRunning()) {
        delayTimeout_.StartOnce(MillisecondsUntil(SbTime::getTimeOfDay() + SoDB::getDelaySensorTimeout()));
      }
    } else {
      delayTimeout_.Stop();
    }
  }

  void RunTimerSensors() {
    SoDB::getSensorManager()->processTimerQueue();
    Schedule();
  }

  void RunDelayQueue(bool idle) {
    SoDB::getSensorManager()->processDelayQueue(idle ? TRUE : FALSE);
    Schedule();
  }

  wxTimer timerSensors_;
  wxTimer delayTimeout_;
  bool idleCallQueued_ = false;
};

SensorDriver* g_driver = nullptr;
bool g_sceneLibraryReady = false;

// Stops the driver with the wx application, while timers and the event handler can still be torn down.
class SensorDriverModule : public wxModule {
 public:
  bool OnInit() override { return true; }
  void OnExit() override {
    delete g_driver;
    g_driver = nullptr;
  }

 private:
  wxDECLARE_DYNAMIC_CLASS(SensorDriverModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(SensorDriverModule, wxModule);

}  // namespace

void SoWin::init(const char* /*appName*/, const char* /*className*/) {
  if (!g_sceneLibraryReady) {
    // The scene library itself cannot be started twice; only the driver follows the wx application.
    SoDB::init();
    SoNodeKit::init();
    SoInteraction::init();
    g_sceneLibraryReady = true;
  }
  if (!g_driver && wxTheApp) g_driver = new SensorDriver;
}
