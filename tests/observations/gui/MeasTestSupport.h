#pragma once
// The measurement dialogs' world in tests: a working directory with the shipped captions and a
// station file, the main window as the dialogs see it, and every log line kept.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include <string>
#include <utility>
#include <vector>

#include "../../settings/SettingsTestUtil.h"
#include "GuiTestSupport.h"
#include "observations/Measurement.h"
#include "views/ViewHost.h"
#include "StubViewHost.h"

namespace meastest {

// IOD lines of two stations of the station file and one it lacks.
inline const char* const kIodLeiden = "28868 05 016A   4353 G 20240530172939920 17 15 2034500+400000 37 S+055 10";
inline const char* const kIodCape = "23794 96 010A   2701 G 20040506012614270 17 25 1100114-184298 38 I+020 10  10000";
inline const char* const kIodNowhere = "12345 98 067AB  7777 E 19991231235959    18 35 0512345+123456 26";

// The main window: what it was asked to do.
class RecordingHost : public kvtest::StubViewHost {
 public:
  void GoToMeasurement(const MeasRecord& record) override { wentTo.push_back(record); }
  void UpdateActiveView() override { ++updates; }

  std::vector<MeasRecord> wentTo;
  int updates = 0;
};

// Every line logged through the toolkit, with its level.
class LogLines : public wxLog {
 public:
  LogLines() : old_(wxLog::SetActiveTarget(this)) {}
  ~LogLines() override { wxLog::SetActiveTarget(old_); }
  std::vector<std::pair<wxLogLevel, std::string>> lines;
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(l.second);
    return texts;
  }

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    lines.emplace_back(level, msg.utf8_string());
  }

 private:
  wxLog* old_;
};

// A working directory with the shipped English captions and two stations; the options object made.
class World {
 public:
  World() {
    dir.Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
    dir.Write("Data/STATIONS.IN",
              "4353 LE     52.1545    4.4837      6.0 Leiden\n!2701,-33.94,18.41,40,Cape Town south roof\n");
    dir.Make();
    asserts.Begin();
    frame = new wxFrame(nullptr, wxID_ANY, "measurements", wxPoint(0, 0), wxSize(800, 600));
    frame->Show();
  }
  ~World() {
    frame->Destroy();
    asserts.End();
  }
  // The records of the lines, read as an import reads them.
  static MeasSet Read(const MeasLines& lines) {
    MeasSet set;
    MeasLines messages;
    EXPECT_TRUE(set.LoadLines(lines, messages));
    return set;
  }

  kvtest::OptionsDir dir;
  kvtest::ToolkitAssertions asserts;
  wxFrame* frame = nullptr;
  RecordingHost host;
};

// A list event as the control sends it for the shown row (or column) `index`.
inline void SendListEvent(wxListCtrl* list, wxEventType type, int index) {
  wxListEvent event(type, list->GetId());
  event.SetEventObject(list);
  event.m_itemIndex = index;
  event.m_col = index;
  list->GetEventHandler()->ProcessEvent(event);
}

}  // namespace meastest
