// The field-of-view centre dialog under a display: it opens on the view's centre and field, converts
// the centre between elevation-azimuth and right ascension-declination at the window's time, and the
// main window's command turns the view to the direction, then applies the field of view there.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "../../settings/SettingsTestUtil.h"
#include "GuiTestSupport.h"
#include "ToolTestSupport.h"
#include "astro/AstroEngine.h"
#include "settings/DoubleVar.h"
#include "settings/SettingControls.h"
#include "views/FovCenterDlg.h"
#include "views/ViewCommands.h"

namespace {

class FovCenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assertions.Begin();
    dir.Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
    dir.Make();
    frame = new wxFrame(nullptr, wxID_ANY, "views");
    view = new tooltest::ToolView(frame);
    view->SetCenter(35.5, 123.25);
    view->SetViewSize(40.0);
    host.activeView = view;
  }
  void TearDown() override {
    frame->Destroy();
    assertions.End();
  }
  // Runs the command; `act` gets the dialog and must end it.
  int Run(const std::function<void(CFovCencterDlg&)>& act) {
    // The start value -1 differs from the 0 the command returns without a view, so a command that
    // never ran cannot pass for one that showed nothing.
    int code = -1;
    EXPECT_TRUE(tooltest::DriveModal<CFovCencterDlg>([&] { code = RunFovCenterDialog(frame, view); }, act));
    return code;
  }
  // In wxWidgets SetSelection changes the box without sending an event, so the radio event is
  // built and sent by hand; without it the dialog would never learn of the switch. The event goes
  // out even when the mode is already selected, which lets a test choose the shown form again.
  static void Choose(CFovCencterDlg& dlg, int mode) {
    dlg.GetModeBox()->SetSelection(mode);
    wxCommandEvent event(wxEVT_RADIOBOX, dlg.GetModeBox()->GetId());
    event.SetInt(mode);
    event.SetEventObject(dlg.GetModeBox());
    dlg.GetModeBox()->ProcessWindowEvent(event);
  }
  // Returns the raw text, not a parsed number, so comparisons also check the decimals shown:
  // "35.5" would not equal "35.500000".
  static wxString Text(CDoubleDegVar* var) { return var->GetTextCtrl()->GetValue(); }

  kvtest::ToolkitAssertions assertions;
  kvtest::OptionsDir dir;
  tooltest::FakeHost host;
  wxFrame* frame = nullptr;
  tooltest::ToolView* view = nullptr;
};

TEST_F(FovCenterTest, OpensOnTheViewAndOkUnchangedSetsTheSameCentreThenTheSameField) {
  const int code = Run([](CFovCencterDlg& dlg) {
    EXPECT_EQ(dlg.GetTitle(), "Field of view");
    EXPECT_EQ(dlg.GetModeBox()->GetSelection(), CFovCencterDlg::kHorizontal);
    EXPECT_EQ(dlg.GetFirstCaption()->GetLabel(), "Elevation");
    EXPECT_EQ(Text(dlg.GetFirstValue()), "35.500000");
    EXPECT_EQ(Text(dlg.GetSecondValue()), "123.250000");
    EXPECT_EQ(Text(dlg.GetFovValue()), "40.000000");
    kvtest::SaveScreenshot(&dlg, "fov_center_horizontal");
    kvtest::Press(&dlg, CFovCencterDlg::kOkId);
  });
  EXPECT_EQ(code, CFovCencterDlg::kOkId);
  // The order matters here as well as the calls: the view turns first and gets its field
  // afterwards.
  EXPECT_EQ(view->calls, (std::vector<std::string>{"LookAt", "SetFov"}));
  EXPECT_EQ(view->lastFov, 40.0);
  EXPECT_EQ(view->lastLookElevation, 35.5);
  EXPECT_EQ(view->lastLookAzimuth, 123.25);
}

// A view's centre is a computed number: the fields show it with six decimals, in either form, and an
// OK that changed nothing hands the view back the centre it had, every digit of it.
TEST_F(FovCenterTest, ComputedNumbersShowSixDecimalsAndComeBackWhole) {
  host.time = 2458139.40;
  view->SetCenter(12.3352000001013375, 201.24999999987);
  view->SetViewSize(39.9999999999);
  const int code = Run([](CFovCencterDlg& dlg) {
    EXPECT_EQ(Text(dlg.GetFirstValue()), "12.335200");
    EXPECT_EQ(Text(dlg.GetSecondValue()), "201.250000");
    EXPECT_EQ(Text(dlg.GetFovValue()), "40.000000");
    kvtest::Press(&dlg, CFovCencterDlg::kOkId);
  });
  EXPECT_EQ(code, CFovCencterDlg::kOkId);
  // Exact equality is intended. Parsing the shown "40.000000" would give 40.0 and fail, so an
  // untouched field has to hand back the number it was filled with, not its rounded text.
  EXPECT_EQ(view->lastFov, 39.9999999999);
  EXPECT_EQ(view->lastLookElevation, 12.3352000001013375);
  EXPECT_EQ(view->lastLookAzimuth, 201.24999999987);

  Run([](CFovCencterDlg& dlg) {
    Choose(dlg, CFovCencterDlg::kEquatorial);
    for (CDoubleDegVar* var : {dlg.GetFirstValue(), dlg.GetSecondValue()}) {
      const wxString text = Text(var);
      // Counts from the decimal point to the end: the point plus six digits makes 7, as in
      // "12.335200", where the length is 9 and the point is at index 2.
      EXPECT_EQ(text.length() - text.Find('.'), 7u) << text;
    }
    kvtest::Press(&dlg, CFovCencterDlg::kCancelId);
  });
}

// A field holding what it cannot take (no number, a number beyond what the frame or a view has, or one
// too near 0 to be a number of its own) is refused in a box that names it and says what it takes, and
// the dialog stays open with it; within the ranges, a negative elevation is applied as 0.
TEST_F(FovCenterTest, NegativeElevationIsAppliedAsZeroAndAFieldThatCannotTakeItsTextIsRefused) {
  std::vector<wxString> boxes;
  // Collects the text in place of showing a box, which would otherwise wait for an answer in the
  // middle of the test.
  GetViewInteractionHooks().messageBox = [&boxes](const wxString& text, const wxString&, long, wxWindow*) {
    boxes.push_back(text);
    return wxOK;
  };
  Run([&boxes](CFovCencterDlg& dlg) {
    const struct {
      CDoubleDegVar* var;
      const char* typed;
      const char* told;
    } refused[] = {
        {dlg.GetFovValue(), "wide", "The field \"Field of view\" needs a number."},
        {dlg.GetFovValue(), "nan", "The field \"Field of view\" needs a number."},
        {dlg.GetFovValue(), "-5", "The field \"Field of view\" takes 0 to 360 degrees."},
        {dlg.GetFovValue(), "1e-320",
         "The field \"Field of view\" takes 0 to 360 degrees; 1e-320 is too near 0 to be a number of its own."},
        {dlg.GetFirstValue(), "90.5", "The field \"Elevation\" takes -90 to 90 degrees."},
        {dlg.GetFirstValue(), "1e308", "The field \"Elevation\" takes -90 to 90 degrees."},
        {dlg.GetSecondValue(), "-360.5", "The field \"Azimuth\" takes -360 to 360 degrees."},
    };
    for (const auto& r : refused) {
      SCOPED_TRACE(r.typed);
      // All three fields get acceptable values before the bad text replaces one of them, so the
      // refusal can only come from the field under test. The -10 is within -90 to 90 and is not
      // refused.
      dlg.GetFirstValue()->GetTextCtrl()->SetValue("-10");
      dlg.GetSecondValue()->GetTextCtrl()->SetValue("200.5");
      dlg.GetFovValue()->GetTextCtrl()->SetValue("0.0041667");
      r.var->GetTextCtrl()->SetValue(r.typed);
      boxes.clear();
      kvtest::Press(&dlg, CFovCencterDlg::kOkId);
      // Comparing the whole vector requires exactly one box per press, not just the right words
      // somewhere.
      EXPECT_EQ(boxes, std::vector<wxString>{wxString::FromUTF8(r.told)});
      EXPECT_TRUE(dlg.IsModal()) << "the dialog stays open with the field to mend";
      EXPECT_EQ(r.var->GetTextCtrl()->GetValue(), r.typed);
    }
    dlg.GetFirstValue()->GetTextCtrl()->SetValue("-10");
    dlg.GetSecondValue()->GetTextCtrl()->SetValue("200.5");
    dlg.GetFovValue()->GetTextCtrl()->SetValue("0.0041667");
    boxes.clear();
    kvtest::Press(&dlg, CFovCencterDlg::kOkId);
    EXPECT_TRUE(boxes.empty());
  });
  EXPECT_EQ(view->lastLookElevation, 0.0);
  EXPECT_EQ(view->lastLookAzimuth, 200.5);
  EXPECT_EQ(view->lastFov, 0.0041667);
  // The hook holds a reference to the local vector, so it has to be put back before this test
  // returns; a later box would otherwise write to a dead object.
  GetViewInteractionHooks() = ViewInteractionHooks();
}

TEST_F(FovCenterTest, RightAscensionAndDeclinationTurnTheViewToThatPointNow) {
  host.time = 2460000.25;
  double altitude = 0.0, azimuth = 0.0;
  // The function takes radians: 6 hours is a quarter turn, 6 / 24 * 2π = π/2, and 20 degrees is
  // about 0.349. These match the "6" and "20" typed below.
  RaDecToAltAz(host.time, 6.0 / 24.0 * 2.0 * M_PI, 20.0 * M_PI / 180.0, altitude, azimuth);
  // A point below the horizon would have its negative elevation applied as 0, and the comparison
  // with the computed altitude would no longer hold.
  ASSERT_GT(altitude, 0.0) << "choose a time when the point is up";
  Run([](CFovCencterDlg& dlg) {
    Choose(dlg, CFovCencterDlg::kEquatorial);
    EXPECT_EQ(dlg.GetFirstCaption()->GetLabel(), "Right ascension");
    EXPECT_EQ(dlg.GetSecondCaption()->GetLabel(), "Declination");
    EXPECT_EQ(dlg.GetFirstValue()->GetButton()->GetLabel(), "h");
    kvtest::SaveScreenshot(&dlg, "fov_center_equatorial");
    dlg.GetFirstValue()->GetTextCtrl()->SetValue("6");
    dlg.GetSecondValue()->GetTextCtrl()->SetValue("20");
    dlg.GetFovValue()->GetTextCtrl()->SetValue("30");
    kvtest::Press(&dlg, CFovCencterDlg::kOkId);
  });
  EXPECT_EQ(view->lastFov, 30.0);
  EXPECT_NEAR(view->lastLookElevation, altitude, 1e-9);
  EXPECT_NEAR(view->lastLookAzimuth, azimuth, 1e-9);
}

TEST_F(FovCenterTest, SwitchingFormsAndBackKeepsTheCentreAndChoosingTheShownFormConvertsNothing) {
  host.time = 2460123.3;
  Run([](CFovCencterDlg& dlg) {
    Choose(dlg, CFovCencterDlg::kHorizontal);  // already shown
    EXPECT_EQ(Text(dlg.GetFirstValue()), "35.500000");
    Choose(dlg, CFovCencterDlg::kEquatorial);
    const wxString ra = Text(dlg.GetFirstValue());
    EXPECT_NE(ra, "35.500000");
    Choose(dlg, CFovCencterDlg::kEquatorial);
    // Converting again would take the right ascension for an elevation and change the text.
    EXPECT_EQ(Text(dlg.GetFirstValue()), ra);
    Choose(dlg, CFovCencterDlg::kHorizontal);
    EXPECT_EQ(dlg.GetFirstValue()->GetButton()->GetLabel(), wxString::FromUTF8("\xC2\xB0"));
    double elevation = 0, azimuth = 0;
    EXPECT_TRUE(Text(dlg.GetFirstValue()).ToCDouble(&elevation));
    EXPECT_TRUE(Text(dlg.GetSecondValue()).ToCDouble(&azimuth));
    // The tolerance leaves room for two conversions and for reading back text rounded to six
    // decimals.
    EXPECT_NEAR(elevation, 35.5, 1e-4);
    EXPECT_NEAR(azimuth, 123.25, 1e-4);
    kvtest::Press(&dlg, CFovCencterDlg::kOkId);
  });
  EXPECT_NEAR(view->lastLookElevation, 35.5, 1e-4);
  EXPECT_NEAR(view->lastLookAzimuth, 123.25, 1e-4);
}

TEST_F(FovCenterTest, CancelLeavesTheViewAndNoViewShowsNothing) {
  EXPECT_EQ(Run([](CFovCencterDlg& dlg) {
              // The edit makes the cancel meaningful: 80 differs from the view's 35.5, so applying
              // it would show up as a recorded call.
              dlg.GetFirstValue()->GetTextCtrl()->SetValue("80");
              kvtest::Press(&dlg, CFovCencterDlg::kCancelId);
            }),
            CFovCencterDlg::kCancelId);
  EXPECT_TRUE(view->calls.empty());
  // Called directly, with nothing to drive a dialog, so the command has to return by itself.
  EXPECT_EQ(RunFovCenterDialog(frame, nullptr), 0);
}

}  // namespace
