// Where the sky and the chart look and how wide they show is kept from one run of the program to the
// next: a centre and a field set by the field-of-view dialog, by the wheel or by a drag come back as
// they were after every restart, to the last digit of the head-up display and of the stored lines.
// The chart shows another field at another centre for the same zoom, so that what it keeps is the
// field at the centre kept.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "ViewPages.h"
#include "app/CommandIds.h"
#include "platform/sowin/SoWinRenderArea.h"
#include "settings/DoubleVar.h"
#include "views/FovCenterDlg.h"
#include "views/ViewCommands.h"
#include "views/ViewRecords.h"

namespace {

using apptest::WorkDir;

// What the user sees of a view's place and what the program keeps of it.
struct Place {
  double altitude = 0, azimuth = 0, fov = 0;
  std::string hudFov, hudCentre;  // UTF-8
};

Place PlaceOf(CSatellitePanel* view) {
  return Place{view->GetCenterAltitude(), view->GetCenterAzimuth(), view->GetFov(),
               view->GetHud()->fov.ToStdString(wxConvUTF8), view->GetHud()->fovCenter.ToStdString(wxConvUTF8)};
}

// The view's three stored lines ("<Prefix>FovElevation", "<Prefix>FovAzimuth", "<Prefix>Fov"), as its
// section's file holds them.
std::string StoredLines(const WorkDir& dir, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream file(kvtest::ReadFile(dir / ("Ini/" + wxString(prefix).Lower().ToStdString() + ".ini")));
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  std::string kept;
  for (const char* key : {"FovElevation ", "FovAzimuth ", "Fov "})
    for (const std::string& line : lines)
      if (line.rfind(prefix + key, 0) == 0) kept += line + "\n";
  return kept;
}

// A mouse event of the kind at a pixel of the view's render area (origin upper left), handed to the
// area as the toolkit hands it.
void Send(CSatelliteCoinPanel* view, wxEventType type, const wxPoint& at, bool left, int wheel = 0) {
  wxWindow* canvas = view->GetRenderArea()->getWidget();
  wxMouseEvent event(type);
  event.SetPosition(at);
  event.SetLeftDown(left);
  event.m_wheelRotation = wheel;
  event.m_wheelDelta = 120;
  event.SetEventObject(canvas);
  canvas->GetEventHandler()->ProcessEvent(event);
}

// The window's field-of-view command, its modal dialog handed to `use` as it opens.
void OnDialog(const std::function<void(CFovCencterDlg*)>& use) {
  bool seen = false;
  wxTheApp->CallAfter([&] {
    for (wxWindow* top : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<CFovCencterDlg*>(top);
      if (!dialog || !dialog->IsModal()) continue;
      seen = true;
      use(dialog);
      return;
    }
  });
  apptest::Command(ID_SET_FOV);
  wxTheApp->ProcessPendingEvents();
  EXPECT_TRUE(seen) << "no dialog came";
}

// The dialog filled in and confirmed as the user does.
void SetInDialog(const char* elevation, const char* azimuth, const char* fov) {
  OnDialog([&](CFovCencterDlg* dialog) {
    dialog->GetFirstValue()->GetTextCtrl()->ChangeValue(elevation);
    dialog->GetSecondValue()->GetTextCtrl()->ChangeValue(azimuth);
    dialog->GetFovValue()->GetTextCtrl()->ChangeValue(fov);
    kvtest::Press(dialog, CFovCencterDlg::kOkId);
  });
}

// What the dialog shows when it opens (elevation, azimuth, field), cancelled after.
std::vector<std::string> ShownInDialog() {
  std::vector<std::string> shown(3);
  OnDialog([&](CFovCencterDlg* dialog) {
    shown = {dialog->GetFirstValue()->GetTextCtrl()->GetValue().ToStdString(wxConvUTF8),
             dialog->GetSecondValue()->GetTextCtrl()->GetValue().ToStdString(wxConvUTF8),
             dialog->GetFovValue()->GetTextCtrl()->GetValue().ToStdString(wxConvUTF8)};
    kvtest::Press(dialog, CFovCencterDlg::kCancelId);
  });
  return shown;
}

// The number a stored line holds, as written: "<Prefix><key> ... value=[<number>]".
std::string StoredValue(const std::string& stored, const std::string& line) {
  std::istringstream lines(stored);
  for (std::string text; std::getline(lines, text);) {
    if (text.rfind(line + " ", 0) != 0) continue;
    const size_t from = text.find("value=[");
    const size_t to = from == std::string::npos ? from : text.find(']', from);
    if (to != std::string::npos) return text.substr(from + 7, to - from - 7);
  }
  return "(no " + line + ")";
}

// The number a field's text stands for, NaN for anything else.
double Number(const std::string& text) {
  double value;
  return wxString::FromUTF8(text).ToCDouble(&value) ? value : std::nan("");
}

TEST(KeptViewPlace, AFieldAndCentreSetByTheDialogTheWheelOrADragComeBackAsTheyWereThroughThreeRestarts) {
  const struct {
    const char* what;
    bool isSky;
    std::function<void(CSatelliteCoinPanel*)> act;
    bool asked;  // the dialog asked for El 35, Az 120, FOV 40
  } cases[] = {
      {"sky, dialog", true, [](CSatelliteCoinPanel*) { SetInDialog("35", "120", "40"); }, true},
      {"chart, dialog", false, [](CSatelliteCoinPanel*) { SetInDialog("35", "120", "40"); }, true},
      {"sky, wheel", true,
       [](CSatelliteCoinPanel* view) {
         for (int notch = 0; notch < 3; ++notch)
           Send(view, wxEVT_MOUSEWHEEL, wxPoint(view->GetViewerWidth() / 2, view->GetViewerHeight() / 2), false, 120);
       },
       false},
      {"chart, wheel", false,
       [](CSatelliteCoinPanel* view) {
         for (int notch = 0; notch < 3; ++notch)
           Send(view, wxEVT_MOUSEWHEEL, wxPoint(view->GetViewerWidth() / 2, view->GetViewerHeight() / 2), false, 120);
       },
       false},
      {"sky, drag", true, nullptr, false},
      {"chart, drag", false, nullptr, false},
  };
  // Presses a second apart: no press of a drag is taken for the second of a double click.
  long long now = 1000000;
  GetViewInteractionHooks().clockMs = [&now] { return now; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string section = c.isSky ? "Sky" : "Chart";
    WorkDir dir;
    C3DPanel* sky = nullptr;
    C2DPanel* chart = nullptr;
    auto start = [&]() -> CSatelliteCoinPanel* {
      apptest::StartWithViews(dir, sky, chart);
      if (!sky || !chart) return nullptr;
      CSatelliteCoinPanel* view = c.isSky ? static_cast<CSatelliteCoinPanel*>(sky) : chart;
      apptest::ShowStill<apptest::DrawCounter>(view);
      return view;
    };
    CSatelliteCoinPanel* view = start();
    ASSERT_NE(view, nullptr);
    // Where an earlier run left it.
    view->LookAt(30, 200, false);
    view->SetFov(60, false);
    if (c.act) {
      c.act(view);
    } else {
      const int w = view->GetViewerWidth(), h = view->GetViewerHeight();
      const wxPoint from(w / 2 - 60, h / 2 - 40), to(w / 2 + 90, h / 2 + 60);
      now += 1000;
      Send(view, wxEVT_MOTION, from, false);
      Send(view, wxEVT_LEFT_DOWN, from, true);
      for (int i = 1; i <= 10; ++i)
        Send(view, wxEVT_MOTION, wxPoint(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10), true);
      Send(view, wxEVT_LEFT_UP, to, false);
    }
    const Place set = PlaceOf(view);
    if (c.asked) {
      // The field asked at the centre asked, on the head-up display as well.
      EXPECT_NEAR(set.altitude, 35, 1e-9);
      EXPECT_NEAR(set.azimuth, 120, 1e-9);
      EXPECT_NEAR(set.fov, 40, 1e-4);
      EXPECT_EQ(set.hudFov.rfind("FOV: 40.00\xC2\xB0", 0), 0u) << set.hudFov;
      EXPECT_EQ(set.hudCentre, "Centre: El 35.00\xC2\xB0  Az 120.00\xC2\xB0");
    } else {
      EXPECT_GT(std::fabs(set.fov - 60) + std::fabs(set.altitude - 30), 1.0) << "the view did not change";
    }
    // What was typed is what the view holds, what the file holds and what the dialog shows again,
    // to the digit: no rounding of the camera or of the projection shows through.
    auto expectAsTyped = [&](CSatelliteCoinPanel* shown) {
      if (!c.asked) return;
      const Place now = PlaceOf(shown);
      EXPECT_EQ(now.altitude, 35.0);
      EXPECT_EQ(now.azimuth, 120.0);
      EXPECT_EQ(now.fov, 40.0);
      const std::vector<std::string> fields = ShownInDialog();
      EXPECT_EQ(Number(fields[0]), 35.0) << fields[0];
      EXPECT_EQ(Number(fields[1]), 120.0) << fields[1];
      EXPECT_EQ(Number(fields[2]), 40.0) << fields[2];
    };
    auto expectStoredAsTyped = [&](const std::string& lines) {
      if (!c.asked) return;
      EXPECT_EQ(Number(StoredValue(lines, section + "FovElevation")), 35.0) << lines;
      EXPECT_EQ(Number(StoredValue(lines, section + "FovAzimuth")), 120.0) << lines;
      EXPECT_EQ(Number(StoredValue(lines, section + "Fov")), 40.0) << lines;
    };
    expectAsTyped(view);
    dir.Close();
    const std::string stored = StoredLines(dir, section);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), 3) << stored;
    expectStoredAsTyped(stored);

    for (int restart = 1; restart <= 3; ++restart) {
      SCOPED_TRACE(restart);
      view = start();
      ASSERT_NE(view, nullptr);
      const Place back = PlaceOf(view);
      EXPECT_NEAR(back.altitude, set.altitude, 1e-9);
      EXPECT_NEAR(std::remainder(back.azimuth - set.azimuth, 360.0), 0.0, 1e-9);
      EXPECT_NEAR(back.fov, set.fov, 1e-5);
      EXPECT_EQ(back.hudFov, set.hudFov);
      EXPECT_EQ(back.hudCentre, set.hudCentre);
      expectAsTyped(view);
      dir.Close();
      EXPECT_EQ(StoredLines(dir, section), stored);
    }
  }
  GetViewInteractionHooks().clockMs = nullptr;
}

}  // namespace
