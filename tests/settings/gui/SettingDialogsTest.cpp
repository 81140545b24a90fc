// The time-ticks and limiting-magnitude editors on real windows, and the calculations page's way
// out: its settings saved while their controls exist, then released.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../SettingsTestUtil.h"
#include "GuiTestSupport.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/IniFile.h"
#include "settings/IntVar.h"
#include "settings/SettingControls.h"
#include "settings/TimeTickVar.h"
#include "settings/VisMagVar.h"

namespace {

using kvtest::Click;

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    asserts_.Begin();
    dir_.reset(new kvtest::OptionsDir(true, ""));
    dir_->Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
    dir_->Make();
    top_ = new wxDialog(nullptr, wxID_ANY, "owner");
  }
  void TearDown() override {
    top_->Destroy();
    wxTheApp->ProcessIdle();
    dir_.reset();
    asserts_.End();
  }
  COptions& opts() { return dir_->options(); }

  std::unique_ptr<kvtest::OptionsDir> dir_;
  wxDialog* top_ = nullptr;
  kvtest::ToolkitAssertions asserts_;
};

// The message box would wait for a user; the test counts it instead.
class QuietTicksDlg : public TimeTicksDlg {
 public:
  using TimeTicksDlg::TimeTicksDlg;
  int errors = 0;

 protected:
  void ReportFormatError() override { ++errors; }
};

TEST_F(DialogTest, TimeTicksDialogEditsTheRecordOnlyOnAValidOk) {
  TimeTickSettings edited;
  QuietTicksDlg dlg(top_, &edited);
  kvtest::SaveScreenshot(&dlg, "time_ticks");
  EXPECT_EQ(dlg.GetTitle(), "Time ticks");
  EXPECT_EQ(dlg.GetMinuteField()->GetValue(), "30,15,5,1");
  EXPECT_EQ(dlg.GetDensityVar()->GetTextCtrl()->GetValue(), "10");

  struct Case {
    const char* minutes;
    const char* seconds;
    bool ok;
  } cases[] = {{"10, 2", "", true}, {"0", "5", false}, {"5", "61", false}, {"60,1", "7.5", false}};
  for (const Case& c : cases) {
    const TimeTickSettings before = edited;
    dlg.GetMinuteField()->SetValue(c.minutes);
    dlg.GetSecondField()->SetValue(c.seconds);
    dlg.GetDensityVar()->GetTextCtrl()->SetValue("12");
    dlg.GetShortBox()->SetValue(true);
    const int errors = dlg.errors;
    EXPECT_EQ(dlg.ApplyAndClose(), c.ok) << c.minutes << " / " << c.seconds;
    if (c.ok) {
      EXPECT_EQ(JoinSteps(edited.GetMinuteSteps()), "10,2");
      EXPECT_TRUE(edited.GetSecondSteps().empty());
      EXPECT_EQ(edited.GetDensity(), 12);
      EXPECT_TRUE(edited.IsShort());
      EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
    } else {
      EXPECT_EQ(dlg.errors, errors + 1);
      EXPECT_TRUE(edited == before) << "a refused list changes nothing";
    }
  }
  // The second button closes without writing.
  const TimeTickSettings before = edited;
  dlg.GetMinuteField()->SetValue("1");
  dlg.GetDensityVar()->GetTextCtrl()->SetValue("3");
  Click(dlg.FindWindow(1));
  EXPECT_TRUE(edited == before);
}

TEST_F(DialogTest, TimeTickRowShowsTheFlagAndApplyTakesTheEdits) {
  CTimeTickVar& v = *opts().SkyTimeTick;
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  top_->SetSizer(sizer);
  sizer->Add(v.CreateRow(top_));
  top_->Layout();
  ASSERT_NE(v.GetCheckBox(), nullptr);
  ASSERT_NE(v.GetButton(), nullptr);
  EXPECT_EQ(v.GetCheckBox()->GetLabel(), "Mark tracks with times");
  v.ToControl();
  EXPECT_FALSE(v.GetCheckBox()->GetValue());
  v.SetUnchanged();
  v.GetCheckBox()->SetValue(true);
  v.FromControl();
  EXPECT_TRUE(v.IsActive());
  EXPECT_FALSE(v.unchanged) << "the check box alone is a change";
  v.ForgetControls();
}

// The delete question answers itself.
class TestSkyDlg : public VisMagSkyDlg {
 public:
  TestSkyDlg(wxWindow* parent, CVisMagVar* var, bool yes) : VisMagSkyDlg(parent, var), yes_(yes) {}
  int asked = 0;

 protected:
  bool ConfirmDelete(int rows) override {
    asked = rows;
    return yes_;
  }

 private:
  bool yes_;
};

TEST_F(DialogTest, MagnitudeEditorClampsMarksAndKeepsTheValidRows) {
  CVisMagVar& v = *opts().SkyVisMag;
  v.GetControlCopy() = {VisMagEntry(60, 6), VisMagEntry(30, 7), VisMagEntry(10, 12.95)};
  TestSkyDlg dlg(top_, &v, true);
  kvtest::SaveScreenshot(&dlg, "limiting_magnitude");
  wxGrid* g = dlg.GetGrid();
  ASSERT_EQ(g->GetNumberRows(), 4) << "three rows and the spare one";
  EXPECT_EQ(g->GetColLabelValue(0), wxString::FromUTF8("Field of view (\xC2\xB0)"));
  EXPECT_EQ(g->GetCellValue(1, 0), "30");

  // Typed values: out of range clamped, not a number emptied, the spare row grows a new one.
  struct Edit {
    int row, col;
    const char* text;
    const char* shown;
  } edits[] = {{0, 0, "200", "100"}, {0, 1, "-50", "-10"}, {1, 0, "x", ""}, {1, 1, "8.5", "8.5"}};
  for (const Edit& e : edits) {
    g->SetCellValue(e.row, e.col, e.text);
    dlg.OnCellChange(e.row, e.col);
    EXPECT_EQ(g->GetCellValue(e.row, e.col), e.shown) << e.text;
  }
  EXPECT_EQ(g->GetCellBackgroundColour(1, 0), wxColour(155, 50, 50)) << "an empty key is invalid";
  EXPECT_EQ(g->GetCellBackgroundColour(0, 0), wxColour(255, 255, 255));
  g->SetCellValue(3, 0, "5");
  dlg.OnCellChange(3, 0);
  EXPECT_EQ(g->GetNumberRows(), 5);
  EXPECT_EQ(g->GetCellBackgroundColour(3, 1), wxColour(155, 50, 50)) << "a row without a magnitude";

  // Nothing selected: every row but the spare one is raised, stopping at 13; an empty one starts at -1.
  g->ClearSelection();
  dlg.ChangeMagnitudes(0.1);
  EXPECT_EQ(g->GetCellValue(0, 1), "-9.9");
  EXPECT_EQ(g->GetCellValue(2, 1), "13");
  EXPECT_EQ(g->GetCellValue(3, 1), "-0.9");
  EXPECT_EQ(g->GetCellValue(4, 1), "") << "the spare row stays empty";

  // Delete: only the spare row selected does nothing; a selected row goes after the question.
  g->SelectRow(4);
  EXPECT_FALSE(dlg.DeleteRows());
  EXPECT_EQ(dlg.asked, 0);
  g->SelectRow(1);
  EXPECT_TRUE(dlg.DeleteRows());
  EXPECT_EQ(dlg.asked, 1);
  EXPECT_EQ(g->GetNumberRows(), 4);

  // OK keeps only valid complete rows: 100 -9.9, 10 13 (5 -0.9 breaks the magnitude order).
  dlg.Ok();
  EXPECT_EQ(dlg.GetReturnCode(), VisMagDlg::kDoneCode);
  const VisMagTable& kept = v.GetControlCopy();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].key, 100);
  EXPECT_DOUBLE_EQ(kept[0].magnitude, -9.9);
  EXPECT_EQ(kept[1].key, 10);
  EXPECT_EQ(kept[1].magnitude, 13);
  EXPECT_EQ(v.GetTable().size(), 32u) << "the table changes only at the options' apply";
}

// Fainter and Brighter step the magnitudes by a tenth and show them as "%g" shows the decimal number
// (5.7, not the 5.6999999999999993 the sum of 5.6 and 0.1 makes); OK keeps that very number, the options'
// apply writes it as shown, and a view's raise or lower of its limit makes the same number.
TEST_F(DialogTest, MagnitudeStepsShowAndStoreTheDecimalNumber) {
  const struct {
    double magnitude;
    int steps;  // Fainter presses; negative: Brighter
    const char* shown;
    double kept;
  } cases[] = {
      {5.6, 1, "5.7", 5.7},       {5.2, -1, "5.1", 5.1},      {5.6, 3, "5.9", 5.9},
      {0.3, -3, "0", 0.0},        {4.8, -9, "3.9", 3.9},      {12.95, 1, "13", 13.0},
      {-9.95, -1, "-10", -10.0},  {5.123456789, 1, "5.223456789", 5.223456789},
  };
  CVisMagVar& v = *opts().SkyVisMag;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    v.GetControlCopy() = {VisMagEntry(60, c.magnitude)};
    VisMagSkyDlg dlg(top_, &v);
    for (int i = 0; i < std::abs(c.steps); ++i)
      Click(dlg.FindWindow(c.steps > 0 ? VisMagDlg::kIncMagId : VisMagDlg::kDecMagId));
    EXPECT_EQ(dlg.GetGrid()->GetCellValue(0, 1), c.shown);
    dlg.Ok();
    ASSERT_EQ(v.GetControlCopy().size(), 1u);
    EXPECT_EQ(v.GetControlCopy()[0].magnitude, c.kept);
    // The options' apply.
    v.FromControl();
    v.Save(&opts());
    ASSERT_TRUE(opts().FlushIniFiles());
    EXPECT_EQ(dir_->Read("Ini/skyvismag.ini"), std::string("#[fov] [mag]\n60\t") + c.shown + "\n");
    EXPECT_EQ(v.GetTable()[0].magnitude, c.kept);
    // A view's command at that row.
    VisMagTable rows = {VisMagEntry(60, c.magnitude)};
    VisMagCursor cursor(rows, true, 60);
    for (int i = 0; i < std::abs(c.steps); ++i) cursor.ChangeMagnitude(c.steps > 0 ? 0.1 : -0.1);
    EXPECT_EQ(rows[0].magnitude, c.kept);
  }
}

TEST_F(DialogTest, MagnitudeEditorResetAndCancel) {
  CVisMagVar& v = *opts().ChartVisMag;
  v.GetControlCopy() = {VisMagEntry(100, 5)};
  VisMagChartDlg dlg(top_, &v);
  Click(dlg.FindWindow(VisMagDlg::kResetId));
  EXPECT_EQ(dlg.GetGrid()->GetNumberRows(), 42);
  EXPECT_EQ(dlg.GetGrid()->GetCellValue(1, 0), "120") << "a whole zoom is shown with no decimals";
  EXPECT_EQ(dlg.GetGrid()->GetCellValue(3, 0), "172.7") << "a zoom is shown whole, not rounded to 173";
  Click(dlg.FindWindow(VisMagDlg::kCancelId));
  EXPECT_EQ(dlg.GetReturnCode(), VisMagDlg::kDoneCode);
  EXPECT_EQ(v.GetControlCopy().size(), 1u) << "cancel stores nothing";
}

TEST_F(DialogTest, MagnitudeRowHoldsTheEditorButton) {
  CVisMagVar& v = *opts().SkyVisMag;
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  top_->SetSizer(sizer);
  sizer->Add(v.CreateRow(top_));
  ASSERT_NE(v.GetButton(), nullptr);
  EXPECT_EQ(v.GetButton()->GetVar(), &v);
  EXPECT_EQ(v.GetButton()->GetLabel(), "Edit...");
  v.ForgetControls();
}

TEST_F(DialogTest, CalculationSettingsAreSavedBeforeTheirControlsGo) {
  COptions& o = opts();
  auto* page = new wxPanel(top_);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(sizer);
  sizer->Add(o.PassSunEl->CreateRow(page));
  sizer->Add(o.PassIllum->CreateRow(page));
  sizer->Add(o.CalcBkgColor->CreateRow(page));
  sizer->Add(o.PassDate->CreateRow(page));
  sizer->Add(o.PassSatEl->CreateRow(page));
  CIniFile* file = o.GetIniFile("Calculations");
  ASSERT_NE(file, nullptr);
  // A line of the user's, in a form the program does not write.
  file->AddLine("PassSatEl value=[0] ");
  for (CVar* var : std::initializer_list<CVar*>{o.PassSunEl, o.PassIllum, o.PassSatEl}) var->ToControl();
  o.PassSunEl->GetTextCtrl()->ChangeValue("-12");
  o.PassIllum->GetControl()->SetValue(false);

  o.SaveControlsAndForget("calculations");
  page->Destroy();
  wxTheApp->ProcessIdle();

  EXPECT_EQ(o.PassSunEl->value, -12);
  EXPECT_FALSE(o.PassIllum->value);
  EXPECT_EQ(o.PassSunEl->GetTextCtrl(), nullptr);
  EXPECT_EQ(o.CalcBkgColor->GetControl(), nullptr) << "dialog settings of the section let go too";
  EXPECT_FALSE(o.PassSunEl->FromControl()) << "no control to read any more";
  EXPECT_EQ(o.PassDate->GetField(0), nullptr) << "the start date's fields were on the page";
  bool saved = false;
  for (size_t i = 0; i < file->GetLineCount(); ++i) saved |= file->GetLine(i) == "PassSunEl title=[] tooltip=[] value=[-12.000000]";
  EXPECT_TRUE(saved);
  // A setting left as it was is not written: its line keeps the form the user gave it.
  for (size_t i = 0; i < file->GetLineCount(); ++i)
    if (file->GetLine(i).StartsWith("PassSatEl ")) {
      EXPECT_EQ(file->GetLine(i), "PassSatEl value=[0] ");
    }
}

}  // namespace
