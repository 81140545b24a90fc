// Each setting kind's dialog row on a real window: built, shown the variable's value, edited
// through its controls, written back at "Apply" (FromControl), and bad input refused.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "../SettingsTestUtil.h"
#include "GuiTestSupport.h"
#include "LayoutCheck.h"
#include "TestUtcClock.h"
#include "core/JulianDate.h"
#include "core/TextUtils.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/IntVar.h"
#include "settings/LangTable.h"
#include "settings/SettingControls.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"
#include "settings/VisMagVar.h"

namespace {

using kvtest::Click;
using kvtest::SetCheckBox;

class RowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    asserts_.Begin();
    dir_.reset(new kvtest::OptionsDir(true, ""));
    dir_->Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")) +
                                                  "u_min=minutes\nu_hour=hours\ntitle_key=Caption\n");
    dir_->Make();
    dlg_ = new wxDialog(nullptr, wxID_ANY, "rows", wxDefaultPosition, wxSize(600, 400),
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    sizer_ = new wxBoxSizer(wxVERTICAL);
    dlg_->SetSizer(sizer_);
  }
  void TearDown() override {
    if (dlg_) dlg_->Destroy();
    wxTheApp->ProcessIdle();
    dir_.reset();
    asserts_.End();
  }
  void Place(wxSizer* row) {
    ASSERT_NE(row, nullptr);
    sizer_->Add(row, 0, wxALL, 4);
    dlg_->Layout();
  }
  // With KV_SCREENSHOT_DIR set, the dialog (the rows' own unless told) is fitted to its rows and
  // saved as <name>.png for a look by eye.
  void Screenshot(const char* name, wxDialog* shown = nullptr) {
    if (kvtest::ScreenshotDir().empty()) return;
    if (!shown) shown = dlg_;
    shown->Fit();
    kvtest::SaveScreenshot(shown, name);
  }
  COptions& opts() { return dir_->options(); }

  std::unique_ptr<kvtest::OptionsDir> dir_;
  wxDialog* dlg_ = nullptr;
  wxBoxSizer* sizer_ = nullptr;
  kvtest::ToolkitAssertions asserts_;
};

TEST_F(RowTest, BoolAndChoice) {
  CBoolVar b("B", "S", true, true, "title_key", "title_key");
  Place(b.CreateRow(dlg_));
  EXPECT_EQ(b.GetControl()->GetLabel(), "Caption");
  EXPECT_TRUE(b.ToControl());
  EXPECT_FALSE(b.ToControl());
  b.GetControl()->SetValue(false);
  EXPECT_TRUE(b.FromControl());
  EXPECT_FALSE(b.value);
  EXPECT_FALSE(b.unchanged);

  static const wxString items[] = {"u_min", "u_hour"};
  CChoiceVar c("C", "S", 2, true, "title_key", items, 2, " ", true);
  Place(c.CreateRow(dlg_));
  ASSERT_EQ(c.GetControl()->GetCount(), 2u);
  EXPECT_EQ(c.GetControl()->GetString(1), "hours") << "translated items are shown translated";
  EXPECT_EQ(c.GetItems()[1], "u_hour");
  EXPECT_TRUE(c.ToControl());
  EXPECT_EQ(c.GetControl()->GetSelection(), 1);
  c.GetControl()->SetSelection(0);
  EXPECT_TRUE(c.FromControl());
  EXPECT_EQ(c.selection, 1);
  c.SetSelection(7);
  EXPECT_TRUE(c.ToControl());
  EXPECT_EQ(c.GetControl()->GetSelection(), wxNOT_FOUND) << "a selection beyond the items selects nothing";
  EXPECT_FALSE(c.ToControl());
  EXPECT_FALSE(c.FromControl());
  EXPECT_EQ(c.selection, 7);
  Screenshot("bool_choice");
}

TEST_F(RowTest, FilterButtonIsBoundAndOutlivesNeitherSide) {
  int opened = 0;
  SetSatFilterDialogFactory([&opened](wxWindow* parent) -> wxDialog* {
    ++opened;
    return nullptr;
  });
  {
    CFilterVar f("PassUseFilter", "Calculations", false, true, "title_key", "");
    Place(f.CreateRow(dlg_));
    ASSERT_NE(f.GetButton(), nullptr);
    Click(f.GetButton(), wxEVT_BUTTON);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(f.value) << "the dialog does not change the switch";
    Screenshot("filter");
  }
  // The variable is gone; the button stays and its click reaches nothing.
  wxWindowList children = dlg_->GetChildren();
  for (wxWindow* w : children)
    if (auto* button = dynamic_cast<wxButton*>(w)) Click(button, wxEVT_BUTTON);
  EXPECT_EQ(opened, 1);
  // And the other way round: the window (with the button) goes first, then the variable.
  CFilterVar g("SearchUseFilter", "Calculations", false, true, "title_key", "");
  wxDialog* other = new wxDialog(nullptr, wxID_ANY, "other");
  other->SetSizer(g.CreateRow(other));
  other->Destroy();
  wxTheApp->ProcessIdle();
  SetSatFilterDialogFactory(nullptr);
}

TEST_F(RowTest, Colours) {
  CColorVar k("K", "S", 10, 20, 30, true, "title_key");
  Place(k.CreateRow(dlg_));
  EXPECT_TRUE(k.ToControl());
  EXPECT_EQ(k.GetControl()->GetBackgroundColour(), wxColour(10, 20, 30));
  k.GetControl()->SetColour(wxColour(200, 100, 0));
  EXPECT_TRUE(k.FromControl());
  EXPECT_EQ(k.red, 200);
  EXPECT_FALSE(k.unchanged);

  CCustom2Var g("G", "S", 1, 2, 3, false, true, "title_key", "title_key");
  Place(g.CreateRow(dlg_));
  EXPECT_TRUE(g.ToControl());
  EXPECT_FALSE(g.ToControl());
  g.GetCheckBox()->SetValue(true);
  g.GetSwatch()->SetColour(wxColour(4, 5, 6));
  EXPECT_TRUE(g.FromControl());
  EXPECT_TRUE(g.flag);
  EXPECT_EQ(g.GetColour(), wxColour(4, 5, 6));

  CCustom5Var s("SkyShadowlevel", "Sky", 35780, false, true, wxColour(0, 0, 255), wxColour(0, 118, 236), true, "%g",
                "title_key", "title_key", "title_key", "title_key", "");
  Place(s.CreatePanel(dlg_));
  EXPECT_TRUE(s.ToControl());
  EXPECT_EQ(s.GetTextCtrl()->GetValue(), "35780");
  EXPECT_TRUE(s.GetCheckBox2()->GetValue());
  s.GetCheckBox1()->SetValue(true);
  s.GetSwatch2()->SetColour(wxColour(9, 9, 9));
  s.GetTextCtrl()->SetValue("12x");
  EXPECT_FALSE(s.FromControl()) << "the level does not convert";
  EXPECT_TRUE(s.flag1) << "flags and colours are taken before the number";
  EXPECT_EQ(s.GetColour2(), wxColour(9, 9, 9));
  EXPECT_DOUBLE_EQ(s.value, 35780);
  s.GetTextCtrl()->SetValue("1000");
  EXPECT_TRUE(s.FromControl());
  EXPECT_DOUBLE_EQ(s.value, 1000);
  Screenshot("colours");
}

TEST_F(RowTest, NumberWithFlagUnitAndText) {
  CCustom1Var tz("Timezone", "Observer", 3, false, true);
  Place(tz.CreateRow(dlg_));
  EXPECT_TRUE(tz.ToControl());
  EXPECT_TRUE(tz.GetTextCtrl()->IsEnabled());
  EXPECT_EQ(tz.GetTextCtrl()->GetValue(), "3");
  SetCheckBox(tz.GetCheckBox(), true);
  EXPECT_FALSE(tz.GetTextCtrl()->IsEnabled());
  EXPECT_EQ(tz.GetTextCtrl()->GetValue(), FormatNumber("%g", GetLocalTimeZoneHours() + GetLocalDstHours()));
  EXPECT_TRUE(tz.FromControl());
  EXPECT_TRUE(tz.flag);
  SetCheckBox(tz.GetCheckBox(), false);
  EXPECT_TRUE(tz.GetTextCtrl()->IsEnabled());
  tz.GetTextCtrl()->SetValue("1,5");
  EXPECT_FALSE(tz.FromControl());
  EXPECT_FALSE(tz.flag) << "the flag is stored before the number fails";

  CCustom1Var dt("DynamicalTime", "Common", 69, false, true);
  Place(dt.CreateRow(dlg_));
  dt.ToControl();
  SetCheckBox(dt.GetCheckBox(), true);
  EXPECT_EQ(dt.GetTextCtrl()->GetValue(), "65");

  CCustom4Var cat("Tycho2Cat", "Stars", 10, true, true);
  Place(cat.CreateRow(dlg_));
  EXPECT_FALSE(cat.GetCheckBox()->IsEnabled()) << "catalogue files missing";
  EXPECT_TRUE(cat.ToControl());
  EXPECT_TRUE(cat.GetCheckBox()->GetValue());

  static const wxString units[] = {"u_min", "u_hour"};
  CCustom3Var d("CrossDuration", "Calculations", 10, true, false, "%g", "title_key", "", units, 2, 1);
  Place(d.CreateRow(dlg_));
  EXPECT_TRUE(d.ToControl());
  EXPECT_EQ(d.GetUnitChoice()->GetStringSelection(), "hours");
  EXPECT_EQ(d.GetTextCtrl()->GetValue(), "10");
  d.GetUnitChoice()->SetSelection(0);
  d.GetTextCtrl()->SetValue("2.5");
  EXPECT_TRUE(d.FromControl());
  EXPECT_EQ(d.unit, 0);
  EXPECT_DOUBLE_EQ(d.value, 2.5);

  CCustomSVar stars("SearchStarsVec", "Calculations", "hr 424", false, true, "title_key", "", "title_key", "");
  Place(stars.CreateRow(dlg_, wxSize(150, 22)));
  stars.ToControl();
  EXPECT_FALSE(stars.GetTextCtrl()->IsEnabled());
  SetCheckBox(stars.GetCheckBox(), true);
  EXPECT_TRUE(stars.GetTextCtrl()->IsEnabled());
  stars.GetTextCtrl()->SetValue("hr 424 ] hd 5");
  EXPECT_TRUE(stars.FromControl());
  EXPECT_EQ(stars.GetValue(), "hr 424 ] hd 5");
  Screenshot("custom");
}

// A search's or an ephemeris's span beyond a century either way, with the unit beside it, is refused
// with what the field takes, and nothing is taken, the unit neither; a text that is no number is refused
// as before. Within the span every number is taken with its unit.
TEST_F(RowTest, ADurationBeyondACenturyIsRefusedWithWhatItTakes) {
  static const wxString units[] = {"u_min", "u_hour", "Common_duration_days_choice"};
  CCustom3Var d("CrossDuration", "Calculations", 10, true, false, "%g", "title_key", "", units, 3, 0);
  d.SetLargestSpan(kLongestSpanDays, LongestSpanText());
  Place(d.CreateRow(dlg_));
  const std::string range = "The field \"Caption\" takes -36525 to 36525 days.";
  const struct {
    const char* typed;
    int unit;
    const char* refusal;  // null: taken
  } cases[] = {
      {"1e300", 2, range.c_str()},  {"36526", 2, range.c_str()},   {"-36526", 2, range.c_str()},
      {"1e-300", 0, nullptr},       {"876625", 1, range.c_str()},  {"36525", 2, nullptr},
      {"-36525", 2, nullptr},       {"876600", 1, nullptr},        {"999999", 0, nullptr},
      {"ten", 0, "The field \"Caption\" needs a number."},
      {"nan", 0, "The field \"Caption\" needs a number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    d.SetValue(10);
    d.SetUnit(0);
    d.ToControl();
    d.GetUnitChoice()->SetSelection(c.unit);
    d.GetTextCtrl()->ChangeValue(c.typed);
    if (c.refusal) {
      EXPECT_FALSE(d.FromControl());
      EXPECT_EQ(d.RefusalText(), c.refusal);
      EXPECT_EQ(d.value, 10);
      EXPECT_EQ(d.unit, 0);
    } else {
      EXPECT_TRUE(d.FromControl());
      EXPECT_EQ(d.value, std::atof(c.typed));
      EXPECT_EQ(d.unit, c.unit);
    }
  }
}

// Every number setting the program shows in a field, as registered (a search's limits and its element
// set age filter among them): its field shows the longest numbers its range takes whole (the ends, a
// number with every digit the field shows, one with an exponent of three digits, a limit of 15" as
// 0.0041667 degrees) and takes them typed; a number beyond an end, a huge one, the same written in 309
// digits, -5 where the range starts above it, "nan" and one too near 0 to be a number of its own
// (1e-320, told so) are refused with the range's words, or the words its search has for it, and nothing
// is taken; the ends are taken.
TEST_F(RowTest, EveryNumberFieldShowsWhatItsRangeTakesWholeAndRefusesTheRest) {
  // The durations take their units from their lines.
  std::string durations;
  for (const char* name : {"PassDuration", "SearchDuration", "TransitDuration", "FlaresDuration"})
    durations += std::string(name) + " value=[10] value2=[m h d] value3=[0] flag=[false]\n";
  dir_->Close();
  dir_->Write("Ini/calculations.ini", durations);
  dir_->Make();
  COptions& o = opts();
  const std::string digits309 = "1" + std::string(308, '0');
  std::vector<std::string> checked;
  for (int i = 0; i < o.GetVarCount(); ++i) {
    CVar* var = o.GetVar(i);
    const NumberRange* range = nullptr;
    wxTextCtrl* field = nullptr;
    double* value = nullptr;
    auto row = new wxBoxSizer(wxHORIZONTAL);
    switch (var->GetKind()) {
      case VAR_DOUBLE: {
        auto* v = static_cast<CDoubleVar*>(var);
        if (!v->GetRange().HasField()) break;
        range = &v->GetRange();
        row->Add(v->CreateTextCtrl(dlg_));
        field = v->GetTextCtrl();
        value = &v->value;
        break;
      }
      case VAR_CUSTOM1: {
        auto* v = static_cast<CCustom1Var*>(var);
        v->SetFlag(false);  // the number is the user's
        range = &v->GetRange();
        row->Add(v->CreateRow(dlg_));
        field = v->GetTextCtrl();
        value = &v->value;
        break;
      }
      case VAR_CUSTOM3: {
        auto* v = static_cast<CCustom3Var*>(var);
        v->SetUnit(0);  // minutes: the most digits
        row->Add(v->CreateRow(dlg_));
        field = v->GetTextCtrl();
        value = &v->value;
        break;
      }
      case VAR_CUSTOM5: {
        auto* v = static_cast<CCustom5Var*>(var);
        range = &v->GetRange();
        row->Add(v->CreatePanel(dlg_));
        field = v->GetTextCtrl();
        value = &v->value;
        break;
      }
      case VAR_DOUBLE_FILTER: {
        // The minimum's field; the maximum's is the same kind of field.
        auto* v = static_cast<CDoubleFilterVar*>(var);
        range = &v->GetRange();
        row->Add(v->CreateRow(dlg_));
        v->enabled = v->hasMin = true;
        field = v->GetMinField();
        value = &v->minimum;
        break;
      }
      default:
        break;
    }
    if (!field) {
      delete row;
      continue;
    }
    SCOPED_TRACE(var->GetName());
    checked.push_back(var->GetName().ToStdString());
    Place(row);
    dlg_->Fit();
    // The ends, in the unit of the field (a duration's finest unit is minutes).
    double lowest, highest;
    if (var->GetKind() == VAR_CUSTOM3) {
      lowest = -kLongestSpanDays * 1440.0;
      highest = kLongestSpanDays * 1440.0;
    } else {
      ASSERT_TRUE(range->IsBounded()) << "a number setting without a range";
      lowest = range->Lowest();
      highest = range->Highest();
    }
    const double sign = lowest < 0 ? -1.0 : 1.0;
    // Six digits, as the fields show a number typed with no more.
    double within = 0;
    ASSERT_TRUE(TextToDouble(FormatNumber("%g", lowest + (highest - lowest) * 0.987654321), within));
    // And a limit of 15" in degrees, and -5, where the range holds them.
    const double longest[] = {lowest, highest, sign * 1.23456e-300, within, 0.0041667, -5.0};
    for (double v : longest) {
      if (v < lowest || v > highest) continue;
      SCOPED_TRACE(FormatNumberWhole("%g", v).ToStdString());
      *value = v;
      var->ToControl();
      if (var->GetKind() == VAR_CUSTOM3) {
        ASSERT_NE(static_cast<CCustom3Var*>(var)->GetUnitChoice()->GetSelection(), wxNOT_FOUND) << "a unit shown";
      }
      const wxString text = FormatNumberWhole("%g", v);
      EXPECT_EQ(field->GetValue(), text);
      EXPECT_TRUE(kvtest::ShowsItsTextWhole(field)) << text << " in " << field->GetSize().x << " px";
      const int limit = gtk_entry_get_max_length(GTK_ENTRY(field->GetHandle()));
      EXPECT_TRUE(limit == 0 || limit >= static_cast<int>(text.length())) << text << " typed in " << limit;
      // Typed as the field shows it, it is taken as it stands.
      *value = highest;
      var->ToControl();
      field->ChangeValue(text);
      EXPECT_TRUE(var->FromControl()) << var->RefusalText();
      EXPECT_EQ(*value, v);
    }
    const wxString words = var->RangeText();
    ASSERT_FALSE(words.empty());
    const std::string below = FormatNumberWhole("%g", lowest - std::max(1.0, std::fabs(lowest)) * 0.5).ToStdString();
    const std::string above = FormatNumberWhole("%g", highest + std::max(1.0, std::fabs(highest)) * 0.5).ToStdString();
    std::vector<std::string> refused = {below, above, "1e-320", "-1e-320", "1e308", digits309, "nan"};
    if (lowest > -5.0) refused.push_back("-5");
    for (const std::string& typed : refused) {
      SCOPED_TRACE(typed.substr(0, 20));
      *value = highest;
      var->ToControl();
      field->ChangeValue(typed);
      // A text longer than the field takes does not get into it (an empty limit field is no limit).
      const int limit = gtk_entry_get_max_length(GTK_ENTRY(field->GetHandle()));
      if (limit > 0 && static_cast<int>(typed.length()) > limit) {
        EXPECT_NE(field->GetValue(), typed);
        continue;
      }
      EXPECT_FALSE(var->FromControl());
      EXPECT_EQ(*value, highest);
      const wxString refusal = var->RefusalText();
      if (typed == "nan") {
        EXPECT_TRUE(refusal.EndsWith("needs a number.")) << refusal;
        continue;
      }
      // A number the range holds is refused for saying why: too near 0 to be a number of its own.
      if (typed.find("e-320") != std::string::npos) {
        EXPECT_TRUE(refusal.Contains(words) && refusal.Contains(typed + " is too near 0 to be a number of its own"))
            << refusal;
        continue;
      }
      const wxString own = range && !range->RefusalKey().empty() ? o.Translate(range->RefusalKey()) : wxString();
      EXPECT_TRUE(refusal.Contains(words) || (!own.empty() && refusal == own)) << refusal;
    }
    for (double v : {lowest, highest}) {
      *value = 1.5;
      var->ToControl();
      field->ChangeValue(FormatNumberWhole("%g", v));
      EXPECT_TRUE(var->FromControl()) << var->RefusalText();
      EXPECT_EQ(*value, v);
    }
    var->ForgetControls();
    sizer_->Clear(true);
  }
  // Those shown in the options dialog and on the search pages; a number setting added later is checked
  // as well.
  for (const char* name : {"Height", "Timezone", "SkyShadowlevel", "ChartShadowlevel", "TimeStep", "SliderInterval",
                           "DynamicalTime", "PassDuration", "PassSunEl", "PassSatEl", "PassSatMag", "SearchSatEl",
                           "SearchSatMag", "SearchStarMag", "SearchDuration", "SearchDistance", "CrossSatEl",
                           "CrossSatMag", "CrossStarMag", "CrossDuration", "CrossDistance", "CrossMagDiff",
                           "CrossAngle", "CrossPart", "TransitDuration", "TransitDistance", "TransitDiskEl",
                           "TransitSatMag", "FlaresDuration", "FlaresSunEl", "FlaresSatEl", "FlaresSatMag", "PassAge",
                           "SearchAge", "CrossAge", "TransitAge", "FlaresAge"})
    EXPECT_NE(std::find(checked.begin(), checked.end(), name), checked.end()) << name;
}

TEST_F(RowTest, IntegerAndSpin) {
  CIntVar i("I", "S", 4, true, "title_key");
  Place(i.CreateRow(dlg_));
  EXPECT_TRUE(i.ToControl());
  for (const char* bad : {"", "12a", "1.5"}) {
    i.GetTextCtrl()->SetValue(bad);
    EXPECT_FALSE(i.FromControl()) << bad;
    EXPECT_EQ(i.value, 4);
  }
  i.GetTextCtrl()->SetValue("-9");
  EXPECT_TRUE(i.FromControl()) << "no range: negatives too";
  EXPECT_EQ(i.value, -9);

  CSpinVar s("MeasSize", "Meas", 5, 1, 60, true, "title_key");
  Place(s.CreateDefaultSpinBox(dlg_));
  EXPECT_TRUE(s.ToControl());
  EXPECT_EQ(s.GetSpin()->GetValue(), 5);
  EXPECT_FALSE(s.GetTextCtrl()->IsEditable());
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"0", false}, {"61", false}, {"1", true}, {"60", true}};
  for (const Case& c : cases) {
    s.GetTextCtrl()->SetValue(c.text);
    EXPECT_EQ(s.FromControl(), c.ok) << c.text;
  }
  s.GetTextCtrl()->SetValue("5");
  wxSpinEvent up(wxEVT_SPIN_UP, s.GetSpin()->GetId());
  up.SetEventObject(s.GetSpin());
  s.GetSpin()->ProcessWindowEvent(up);
  EXPECT_EQ(s.GetTextCtrl()->GetValue(), "6");
  wxSpinEvent down(wxEVT_SPIN_DOWN, s.GetSpin()->GetId());
  down.SetEventObject(s.GetSpin());
  s.GetSpin()->ProcessWindowEvent(down);
  EXPECT_EQ(s.GetTextCtrl()->GetValue(), "5");
  EXPECT_EQ(s.value, 60) << "the spin button changes the field, not the variable";
  Screenshot("integer");
}

TEST_F(RowTest, RealNumbersAndTheAngleEditor) {
  CDoubleVar d("D", "S", 0.5, true, "%g", "title_key");
  Place(d.CreateRow(dlg_));
  EXPECT_TRUE(d.ToControl());
  EXPECT_EQ(d.GetTextCtrl()->GetValue(), "0.5");
  d.GetTextCtrl()->SetValue("abc");
  EXPECT_FALSE(d.FromControl());
  d.GetTextCtrl()->SetValue(" 2.25");
  EXPECT_TRUE(d.FromControl());
  EXPECT_DOUBLE_EQ(d.value, 2.25);

  CDoubleDegVar a("A", "S", 12.5, true);
  Place(a.CreateRow(dlg_));
  EXPECT_EQ(a.GetButton()->GetLabel(), kDegreeSign);
  a.SetDegreeUnit(false);
  EXPECT_EQ(a.GetButton()->GetLabel(), "h");
  EXPECT_DOUBLE_EQ(a.value, 12.5);
  a.SetDegreeUnit(true);
  a.ToControl();

  struct Case {
    AngleEditorDialog::Mode mode;
    const char* field;
    const char* shown[3];   // whole units, minutes, seconds as the editor opens
    const char* typed[3];   // null: leave the field
    int hemisphere;         // -1: leave
    const char* written;    // null: nothing may be written
  } cases[] = {
      {AngleEditorDialog::Degrees, "12.5", {"12", "30", "0.0"}, {nullptr, nullptr, nullptr}, -1, "12.500000"},
      {AngleEditorDialog::Degrees, "1.99999", {"2", "0", "0.0"}, {nullptr, nullptr, nullptr}, -1, "2.000000"},
      {AngleEditorDialog::Degrees, "-0.5", {"-0", "30", "0.0"}, {nullptr, nullptr, nullptr}, -1, "-0.500000"},
      {AngleEditorDialog::Degrees, "-12.25", {"-12", "15", "0.0"}, {nullptr, nullptr, nullptr}, -1, "-12.250000"},
      {AngleEditorDialog::Hours, "1", {"1", "0", "0.0"}, {"12", "59", "60"}, -1, "13.000000"},
      {AngleEditorDialog::Hours, "1", {"1", "0", "0.0"}, {"24", "0", "0"}, -1, nullptr},
      {AngleEditorDialog::Hours, "1", {"1", "0", "0.0"}, {"1", "60", "0"}, -1, nullptr},
      {AngleEditorDialog::Degrees, "1", {"1", "0", "0.0"}, {"1", "-5", "0"}, -1, nullptr},
      {AngleEditorDialog::Degrees, "1", {"1", "0", "0.0"}, {"x", "0", "0"}, -1, nullptr},
      {AngleEditorDialog::Latitude, "33.5", {"33", "30", "0.0"}, {nullptr, nullptr, nullptr}, 1, "-33.500000"},
      {AngleEditorDialog::Latitude, "10S", {"10", "0", "0.0"}, {"-10", nullptr, nullptr}, 1, "10.000000"},
      {AngleEditorDialog::Latitude, "10", {"10", "0", "0.0"}, {"95", nullptr, nullptr}, -1, nullptr},
      {AngleEditorDialog::Longitude, "junk", {"0", "0", "0.0"}, {"200", "0", "0"}, 1, "-200.000000"},
  };
  for (const Case& c : cases) {
    a.GetTextCtrl()->SetValue(c.field);
    AngleEditorDialog editor(dlg_, c.mode, a.GetTextCtrl());
    EXPECT_EQ(editor.GetWholeField()->GetValue(), c.shown[0]) << c.field;
    EXPECT_EQ(editor.GetMinutesField()->GetValue(), c.shown[1]) << c.field;
    EXPECT_EQ(editor.GetSecondsField()->GetValue(), c.shown[2]) << c.field;
    wxTextCtrl* fields[3] = {editor.GetWholeField(), editor.GetMinutesField(), editor.GetSecondsField()};
    for (int k = 0; k < 3; ++k)
      if (c.typed[k]) fields[k]->SetValue(c.typed[k]);
    if (c.hemisphere >= 0) editor.GetHemisphere()->SetSelection(c.hemisphere);
    if (c.mode == AngleEditorDialog::Latitude && c.hemisphere == 1) Screenshot("latitude_editor", &editor);
    EXPECT_EQ(editor.Apply(), c.written != nullptr) << c.field;
    EXPECT_EQ(a.GetTextCtrl()->GetValue(), c.written ? c.written : c.field) << c.field;
  }
  Screenshot("real");
}

// Every kind of number field shows the number its setting holds with all the digits it has (not the six
// of "%g", nor the six characters a user may type into some), reads back from an untouched field as that
// very number and marks nothing changed, and takes an edit, to the last digit.
TEST_F(RowTest, NumberFieldsShowEveryDigitAndAnUntouchedFieldChangesNothing) {
  static const wxString units[] = {"u_min", "u_hour"};
  CDoubleVar height("Height", "Observer", 0, true, "%g");
  CDoubleVar plain("MapHorSplitter", "Map", 0, true, "");
  CDoubleDegVar angle("A", "S", 0, true);
  CCustom1Var zone("Timezone", "Observer", 0, false, true);
  CCustom3Var duration("CrossDuration", "Calculations", 0, true, false, "%g", "title_key", "", units, 2, 0);
  CCustom5Var shadow("SkyShadowlevel", "Sky", 0, false, true, wxColour(0, 0, 255), wxColour(0, 118, 236), true, "%g",
                     "title_key", "title_key", "title_key", "title_key", "");
  CDoubleFilterVar age("PassAge", "Calculations", true, "title_key", "%g");
  age.Parse("PassAge title=[title_key] min=[1] max=[2] enable=[true]");
  const struct {
    const char* what;
    CVar* var;
    double* value;
    wxTextCtrl* (*field)(CVar*);
    double stored;
    const char* shown;
    const char* typed;
  } cases[] = {
      {"height", &height, &height.value,
       [](CVar* v) { return static_cast<CDoubleVar*>(v)->GetTextCtrl(); }, 1234.567, "1234.567", "1234.5678"},
      {"number without a format", &plain,
       &plain.value, [](CVar* v) { return static_cast<CDoubleVar*>(v)->GetTextCtrl(); }, 0.123456789,
       "0.123456789", "0.5"},
      {"angle", &angle, &angle.value,
       [](CVar* v) { return static_cast<CDoubleDegVar*>(v)->GetTextCtrl(); }, -12.3456789, "-12.3456789", "7.25"},
      {"number with a flag", &zone, &zone.value,
       [](CVar* v) { return static_cast<CCustom1Var*>(v)->GetTextCtrl(); }, 5.7512345, "5.7512345", "-3.5"},
      {"number with a unit", &duration,
       &duration.value, [](CVar* v) { return static_cast<CCustom3Var*>(v)->GetTextCtrl(); }, 1440.125, "1440.125", "3"},
      {"shadow level", &shadow,
       &shadow.value, [](CVar* v) { return static_cast<CCustom5Var*>(v)->GetTextCtrl(); }, 35786.0123,
       "35786.0123", "35786.5"},
      {"range minimum", &age, &age.minimum,
       [](CVar* v) { return static_cast<CDoubleFilterVar*>(v)->GetMinField(); }, 1.000001, "1.000001", "0.25"},
      {"range maximum", &age, &age.maximum,
       [](CVar* v) { return static_cast<CDoubleFilterVar*>(v)->GetMaxField(); }, 1234567.5, "1234567.5", "9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.field(c.var)) Place(c.var->CreateRow(dlg_));
    wxTextCtrl* field = c.field(c.var);
    ASSERT_NE(field, nullptr);
    *c.value = c.stored;
    c.var->ToControl();
    EXPECT_EQ(field->GetValue(), c.shown);
    const wxString line = c.var->Format();
    for (int apply = 0; apply < 2; ++apply) {
      c.var->SetUnchanged();
      EXPECT_TRUE(c.var->FromControl());
      EXPECT_TRUE(c.var->unchanged) << "apply " << apply;
      EXPECT_EQ(*c.value, c.stored) << "apply " << apply;
    }
    EXPECT_EQ(c.var->Format(), line);
    field->SetValue(c.typed);
    c.var->SetUnchanged();
    EXPECT_TRUE(c.var->FromControl());
    EXPECT_FALSE(c.var->unchanged);
    EXPECT_EQ(*c.value, std::atof(c.typed));
    // The first text typed back is an edit of its own.
    field->SetValue(c.shown);
    c.var->SetUnchanged();
    EXPECT_TRUE(c.var->FromControl());
    EXPECT_FALSE(c.var->unchanged);
    EXPECT_EQ(*c.value, c.stored);
  }
}

TEST_F(RowTest, LatitudeRow) {
  CLatLonVar lat("Latitude", "Observer", 0, CLatLonVar::kLatitude, true);
  lat.SetValueText("50 5 30N");
  Place(lat.CreateRow(dlg_));
  EXPECT_TRUE(lat.ToControl());
  EXPECT_EQ(lat.GetTextCtrl()->GetValue(), "50 5 30N");
  lat.GetTextCtrl()->SetValue("95");
  EXPECT_FALSE(lat.FromControl());
  EXPECT_EQ(lat.GetValueText(), "50 5 30N");
  lat.GetTextCtrl()->SetValue("33.5S");
  EXPECT_TRUE(lat.FromControl());
  EXPECT_DOUBLE_EQ(lat.value, -33.5);
  EXPECT_EQ(lat.GetValueText(), "33.5S");
  // A value set elsewhere is kept and shown to a millionth of a degree (under 0.1 m on the ground),
  // in fixed point, and the text fits the field.
  const struct {
    double value;
    const char* text;
  } cases[] = {{12.25, "12.25"},
               {-33.86, "-33.86"},
               {-89.123456, "-89.123456"},
               {50 + 5 / 60.0 + 30 / 3600.0, "50.091667"},
               {-89.99999987654321, "-90"},
               {0.000001, "0.000001"},  // "%g" would write 1e-06
               {-0.0000004, "0"}};      // not "-0"
  for (const auto& c : cases) {
    lat.SetValue(c.value);
    lat.UpdateValueText();
    EXPECT_EQ(lat.GetValueText(), c.text);
    EXPECT_LE(std::fabs(lat.value - c.value), 0.5e-6) << c.text;
    double back = 0;
    EXPECT_TRUE(lat.ParseText(lat.GetValueText(), back)) << c.text;
    EXPECT_EQ(back, lat.value) << c.text;
    lat.ToControl();
    wxTextCtrl* field = lat.GetTextCtrl();
    EXPECT_TRUE(kvtest::ShowsItsTextWhole(field)) << c.text << " in " << field->GetSize().x << " px";
  }
  Screenshot("latitude");
}

// The widest site text (a sign, three whole degrees, six decimals) fits its field in a face whose sign
// and point are narrower than its digits and in one where all are as wide.
TEST_F(RowTest, ASiteFieldShowsTheWidestSiteWholeInAnyFace) {
  for (wxFontFamily family : {wxFONTFAMILY_DEFAULT, wxFONTFAMILY_TELETYPE}) {
    SCOPED_TRACE(family == wxFONTFAMILY_TELETYPE ? "fixed-width face" : "the desktop's face");
    dlg_->SetFont(wxFont(wxFontInfo(11).Family(family)));
    CLatLonVar lon("Longitude", "Observer", 0, CLatLonVar::kLongitude, true);
    Place(lon.CreateRow(dlg_));
    lon.SetValue(-151.215299);
    lon.UpdateValueText();
    lon.ToControl();
    wxTextCtrl* field = lon.GetTextCtrl();
    ASSERT_EQ(field->GetValue(), "-151.215299");
    EXPECT_TRUE(kvtest::ShowsItsTextWhole(field)) << "in " << field->GetSize().x << " px";
    lon.ForgetControls();
    sizer_->Clear(true);
  }
}

TEST_F(RowTest, StringRadioAndFont) {
  CStringVar s("Proxy", "DownloadDlg", "[::1]:3128", true, "title_key");
  Place(s.CreateRow(dlg_, 0, 150, 22));
  EXPECT_TRUE(s.ToControl());
  s.GetTextCtrl()->SetValue("proxy:8080");
  EXPECT_TRUE(s.FromControl());
  EXPECT_EQ(s.GetValue(), "proxy:8080");

  static const wxString labels[] = {"u_min", "u_hour"};
  CRadioVar r("SatsSrcSky", "Satellites", 2, true, true, "title_key", labels, 2);
  Place(r.CreateRadioBox(dlg_));
  EXPECT_EQ(r.GetControl()->GetString(0), "minutes");
  EXPECT_TRUE(r.ToControl());
  EXPECT_EQ(r.GetControl()->GetSelection(), 1);
  r.GetControl()->SetSelection(0);
  EXPECT_TRUE(r.FromControl());
  EXPECT_EQ(r.selection, 1);

  CRadioVar none("LatLonType", "Common", 1, true);
  Place(none.CreateRadioBox(dlg_));
  EXPECT_FALSE(none.ToControl()) << "a box without labels gets no selection";
  EXPECT_FALSE(none.FromControl());
  EXPECT_EQ(none.selection, 1);

  int opened = 0;
  SetStarDialogFactory([&opened](wxWindow*, wxWindowID, const wxString& title, const wxPoint&, const wxSize& size,
                                 long) -> wxDialog* {
    ++opened;
    EXPECT_EQ(title, " ");
    EXPECT_EQ(size, wxSize(400, 500));
    return nullptr;
  });
  CRadioButVar active("ActiveStars", "Stars", 1, true, "title_key", "Options_select_btn", labels, 2, true);
  Place(active.CreateRow(dlg_));
  Click(active.GetButton(), wxEVT_BUTTON);
  EXPECT_EQ(opened, 1);
  SetStarDialogFactory(nullptr);

  wxFont font(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  CFontVar f("CalcFont", "Calculations", font, true, true, true);
  f.SetRGB(1, 2, 3);
  Place(f.CreatePanel(dlg_));
  EXPECT_TRUE(f.ToControl());
  EXPECT_EQ(f.GetSizeChoice()->GetStringSelection(), "14");
  EXPECT_GT(f.GetFaceChoice()->GetCount(), 0u);
  f.GetSizeChoice()->SetSelection(wxNOT_FOUND);
  EXPECT_TRUE(f.FromControl());
  EXPECT_EQ(f.size, 14) << "no size selected keeps the size";
  f.GetSizeChoice()->SetSelection(13);
  f.GetColourBox()->SetColour(wxColour(7, 8, 9));
  EXPECT_TRUE(f.FromControl());
  EXPECT_EQ(f.size, 36);
  EXPECT_EQ(f.GetColour(), wxColour(7, 8, 9));
  Screenshot("string_radio_font");
}

// The size choice shows the stored size, also one its list lacks (which takes its place among the sizes),
// and left alone stores nothing; a size chosen is stored and shown.
TEST_F(RowTest, TheSizeChoiceShowsTheStoredSizeAndAnUntouchedChoiceStoresNothing) {
  const struct {
    int stored;
    int chosen;  // picked afterwards
  } cases[] = {{14, 9}, {8, 36}, {36, 8}, {13, 12}, {13, 14}, {17, 16}, {9, 14}, {35, 36}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", chosen " << c.chosen);
    CFontVar f("MapFont", "S", wxNullFont, false, false, true);
    const wxString line = wxString::Format("MapFont title=[t] tooltip=[] faceName=[] color=[1 2 3] size=[%d]", c.stored);
    ASSERT_TRUE(f.Parse(line));
    Place(f.CreatePanel(dlg_));
    wxChoice* sizes = f.GetSizeChoice();
    f.ToControl();
    EXPECT_EQ(sizes->GetStringSelection(), wxString::Format("%d", c.stored));
    // Every size once, in order.
    for (unsigned i = 1; i < sizes->GetCount(); ++i) {
      int previous = 0, next = 0;
      ASSERT_TRUE(TextToInt(sizes->GetString(i - 1), previous) && TextToInt(sizes->GetString(i), next));
      EXPECT_LT(previous, next) << sizes->GetString(i - 1) << " before " << sizes->GetString(i);
    }
    f.SetUnchanged();
    EXPECT_TRUE(f.FromControl());
    EXPECT_TRUE(f.unchanged);
    EXPECT_EQ(f.Format(), line);

    sizes->SetStringSelection(wxString::Format("%d", c.chosen));
    f.FromControl();
    EXPECT_FALSE(f.unchanged);
    EXPECT_EQ(f.size, c.chosen);
    EXPECT_FALSE(f.ToControl()) << "the choice already shows the size chosen";
    f.ForgetControls();
    sizer_->Clear(true);
  }
}

// Text in a fixed-width face: a run of narrow letters is as wide as a run of wide ones.
bool IsFixedWidth(wxWindow* window, const wxFont& font) {
  int narrow = 0, wide = 0, h = 0;
  window->GetTextExtent("iiiiiiii", &narrow, &h, nullptr, nullptr, &font);
  window->GetTextExtent("MMMMMMMM", &wide, &h, nullptr, nullptr, &font);
  return narrow == wide;
}

TEST_F(RowTest, AFixedPitchFontOffersFixedWidthFacesOnlyAndIsFixedWidthWithoutAFace) {
  for (bool fixedPitch : {true, false}) {
    SCOPED_TRACE(fixedPitch ? "fixed pitch" : "any pitch");
    // As the options object makes them: no face of their own.
    CFontVar f(fixedPitch ? "CalcFont" : "MapFont", "S", wxNullFont, fixedPitch, true, true);
    ASSERT_TRUE(f.GetFaceName().empty());
    Place(f.CreatePanel(dlg_));
    wxChoice* faces = f.GetFaceChoice();
    // The shipped packages bring both faces of the family.
    EXPECT_NE(faces->FindString("DejaVu Sans Mono"), wxNOT_FOUND);
    EXPECT_EQ(faces->FindString("DejaVu Sans") != wxNOT_FOUND, !fixedPitch);
    if (fixedPitch) {
      for (unsigned i = 0; i < faces->GetCount(); ++i) {
        const wxFont face(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, faces->GetString(i));
        EXPECT_TRUE(IsFixedWidth(dlg_, face)) << faces->GetString(i);
      }
    }
    EXPECT_EQ(IsFixedWidth(dlg_, f.GetFont()), fixedPitch);
    EXPECT_EQ(f.GetFont().GetPointSize(), 14);
    f.ForgetControls();
    sizer_->Clear(true);
  }
}

// The face choice shows the face the text is drawn in, by its name, when the setting names none (as
// shipped) or names one that is not installed; left as shown it stores nothing, and a face chosen is
// stored and shown. Whatever face fontconfig takes for the default, the one shown draws alike.
TEST_F(RowTest, TheFaceChoiceShowsTheFaceInUseAndAnUntouchedChoiceStoresNothing) {
  const wxString sample = "Wide MMMM, narrow iiii, digits 0123456789";
  auto extent = [this, &sample](const wxFont& font) {
    int w = 0, h = 0;
    dlg_->GetTextExtent(sample, &w, &h, nullptr, nullptr, &font);
    return wxSize(w, h);
  };
  for (bool fixedPitch : {true, false}) {
    for (const char* stored : {"", "No Such Face Installed"}) {
      SCOPED_TRACE(testing::Message() << (fixedPitch ? "fixed pitch, " : "any pitch, ") << "stored [" << stored << "]");
      CFontVar f(fixedPitch ? "CalcFont" : "MapFont", "S", wxNullFont, fixedPitch, true, true);
      f.SetFaceName(stored);
      Place(f.CreatePanel(dlg_));
      wxChoice* faces = f.GetFaceChoice();
      f.ToControl();
      const wxString shown = faces->GetStringSelection();
      ASSERT_FALSE(shown.empty()) << "the choice shows no face";
      const wxFont drawn(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, shown);
      EXPECT_EQ(extent(drawn), extent(f.GetFont())) << shown << " is not the face the text is drawn in";
      f.SetUnchanged();
      EXPECT_TRUE(f.FromControl());
      EXPECT_EQ(f.GetFaceName(), stored);
      EXPECT_TRUE(f.unchanged);

      int other = 0;
      while (faces->GetString(other) == shown) ++other;
      faces->SetSelection(other);
      f.FromControl();
      EXPECT_EQ(f.GetFaceName(), faces->GetString(other));
      EXPECT_FALSE(f.unchanged);
      faces->SetSelection(wxNOT_FOUND);
      f.ToControl();
      EXPECT_EQ(faces->GetStringSelection(), f.GetFaceName()) << "a stored face is shown as it is";
      f.ForgetControls();
      sizer_->Clear(true);
    }
  }
}

TEST_F(RowTest, RangeFilters) {
  CDoubleFilterVar age("PassAge", "Calculations", true, "title_key", "%g");
  age.Parse("PassAge title=[title_key] min=[] max=[5] enable=[false]");
  Place(age.CreateRow(dlg_));
  age.GetMinField()->SetValue("keep");
  age.ToControl();
  EXPECT_EQ(age.GetMinField()->GetValue(), "keep") << "an absent limit leaves its field";
  EXPECT_EQ(age.GetMaxField()->GetValue(), "5");
  EXPECT_FALSE(age.GetMaxField()->IsEnabled());
  SetCheckBox(age.GetCheckBox(), true);
  EXPECT_TRUE(age.GetMinField()->IsEnabled());
  age.GetMinField()->SetValue("1.5");
  age.GetMaxField()->SetValue("");
  EXPECT_TRUE(age.FromControl());
  EXPECT_TRUE(age.hasMin);
  EXPECT_FALSE(age.hasMax);
  EXPECT_TRUE(age.enabled);
  EXPECT_EQ(age.Format(), "PassAge title=[title_key] tooltip=[] min=[1.500000] max=[] enable=[true]");

  CTimeFilterVar window("PassTimeWindow", "Calculations", true, "title_key", "title_key");
  Place(window.CreateRow(dlg_));
  window.Set("20:00", "04:00", false);
  window.ToControl();
  EXPECT_EQ(window.GetMinField()->GetValue(), "20:00");
  EXPECT_FALSE(window.GetMaxField()->IsEnabled());
  window.GetMinField()->SetValue("");
  window.GetCheckBox()->SetValue(true);
  window.FromControl();
  EXPECT_FALSE(window.hasStart);
  EXPECT_TRUE(window.IsEnabled());
  window.ToControl();
  EXPECT_TRUE(window.GetMaxField()->IsEnabled());
  Screenshot("filters");
}

// Rows no dialog of the program builds: a range filter on one line and the shadow level's caption.
TEST_F(RowTest, OneLineRangeFilterAndShadowLevelCaption) {
  // Translations differ from the plain labels, so that the one-line row shows which it uses.
  dir_->Write("Languages/english/lang.dat", "string_min=Least\nstring_max=Most\ntitle_key=Caption\n");
  dir_->Make();
  CDoubleFilterVar age("PassAge", "Calculations", true, "title_key", "%g");
  age.Parse("PassAge title=[title_key] min=[2] max=[7.5] enable=[false]");
  Place(age.CreateFullRow(dlg_));
  auto labelled = [this](const wxString& text) {
    int found = 0;
    for (wxWindow* w : dlg_->GetChildren())
      if (auto* t = dynamic_cast<wxStaticText*>(w)) found += t->GetLabel() == text;
    return found;
  };
  EXPECT_EQ(labelled("Min"), 1);
  EXPECT_EQ(labelled("Max"), 1);
  EXPECT_EQ(labelled("Least"), 0);
  ASSERT_NE(age.GetCheckBox(), nullptr);
  EXPECT_EQ(age.GetCheckBox()->GetLabel(), "Caption");
  EXPECT_FALSE(age.GetMinField()->IsEnabled());
  EXPECT_TRUE(age.ToControl());
  EXPECT_EQ(age.GetMinField()->GetValue(), "2");
  EXPECT_EQ(age.GetMaxField()->GetValue(), "7.5");
  SetCheckBox(age.GetCheckBox(), true);
  EXPECT_TRUE(age.GetMaxField()->IsEnabled()) << "the check box drives the fields of this row too";
  age.GetMaxField()->SetValue("9");
  EXPECT_TRUE(age.FromControl());
  EXPECT_TRUE(age.enabled);
  EXPECT_DOUBLE_EQ(age.maximum, 9);

  CCustom5Var level("SkyShadowlevel", "Sky", 35780, false, true, wxColour(0, 0, 255), wxColour(0, 118, 236), true,
                    "%g", "title_key", "title_key", "title_key", "title_key", "");
  wxStaticText* caption = level.CreateLabel(dlg_);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetParent(), dlg_);
  EXPECT_EQ(caption->GetLabel(), "Caption");
}

// Apply reads every control and saves what it marked changed: a control left alone is no change, and
// every edit is one, also one that brings back a value the variable held before (a limit typed where
// there was none, equal to the one the line once had).
TEST_F(RowTest, ApplyMarksWhatTheUserChangedAndNothingElse) {
  CVisMagVar sky("SkyVisMag", "skyvismag", true);
  sky.SetTable({VisMagEntry(60, 6), VisMagEntry(10, 9)});
  CDoubleFilterVar age("PassAge", "Calculations", true, "title_key", "%g");
  age.Parse("PassAge title=[title_key] min=[2] max=[5] enable=[true]");
  CTimeFilterVar window("PassTimeWindow", "Calculations", true, "title_key", "title_key");
  window.Parse("PassTimeWindow title=[title_key] min=[20:00] max=[04:00] enable=[true]");
  // As the program writes a window without a start.
  CTimeFilterVar open("FlareTimeWindow", "Calculations", true, "title_key", "title_key");
  open.Parse("FlareTimeWindow title=[title_key] min=[] max=[04:00] enable=[true]");
  DateTimeFields start;
  start.year = 2009;
  start.month = 3;
  start.day = 7;
  CDateVar date("PassDate", "", &start, true);
  const struct {
    const char* what;
    CVar* var;
    std::function<void()> edit;
  } cases[] = {
      {"magnitude table", &sky, [&] { sky.GetControlCopy()[1].magnitude = 9.5; }},
      {"range filter: the minimum cleared", &age, [&] { age.GetMinField()->SetValue(""); }},
      {"range filter: the same minimum typed again", &age, [&] { age.GetMinField()->SetValue("2"); }},
      {"time filter: the start cleared", &window, [&] { window.GetMinField()->SetValue(""); }},
      {"time filter: the same start typed again", &window, [&] { window.GetMinField()->SetValue("20:00"); }},
      {"time filter without a start: one typed", &open, [&] { open.GetMinField()->SetValue("06:00"); }},
      {"date", &date, [&] { date.GetField(2)->SetValue("08"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (wxSizer* row = c.var->CreateRow(dlg_)) Place(row);
    c.var->ToControl();
    for (int apply = 0; apply < 2; ++apply) {
      c.var->SetUnchanged();
      c.var->FromControl();
      EXPECT_TRUE(c.var->unchanged) << "apply " << apply;
    }
    c.edit();
    c.var->SetUnchanged();
    c.var->FromControl();
    EXPECT_FALSE(c.var->unchanged);
    // Read again, the same controls are no further change.
    c.var->SetUnchanged();
    c.var->FromControl();
    EXPECT_TRUE(c.var->unchanged);
  }
  EXPECT_EQ(sky.GetTable()[1].magnitude, 9.5);
  EXPECT_EQ(date.dateTime.day, 8);
  // A limit taken away is gone for the searches too, not only from the line.
  window.GetMinField()->SetValue("");
  window.FromControl();
  EXPECT_EQ(window.GetMinText(), "");
  EXPECT_TRUE(window.Format().Contains(" min=[] max=[04:00] ")) << window.Format();
}

TEST_F(RowTest, DateFieldsAndTheNowButton) {
  DateTimeFields start;
  start.year = 2009;
  start.month = 3;
  start.day = 7;
  CDateVar date("PassDate", "", &start, true);
  Place(date.CreateRow(dlg_));
  EXPECT_TRUE(date.ToControl());
  EXPECT_EQ(date.GetField(0)->GetValue(), "2009");
  EXPECT_EQ(date.GetField(1)->GetValue(), "03");
  date.GetField(2)->SetValue("31");
  date.GetField(1)->SetValue("02");
  EXPECT_FALSE(date.FromControl());
  EXPECT_FALSE(date.FromControl());
  ASSERT_EQ(date.GetMessages().size(), 1u) << "the same message is not repeated";
  EXPECT_EQ(date.dateTime.month, 3);
  date.GetField(2)->SetValue("28");
  EXPECT_TRUE(date.FromControl());
  EXPECT_EQ(date.dateTime.month, 2);
  // "Now" puts in the current instant as the site's zone reads it, not the computer's wall clock: an
  // hour east of a computer on Greenwich time, half an hour before midnight is already next year.
  kvtest::TestUtcClock utc(2026, 12, 31, 23, 30, 15, 0);
  kvtest::ScopedComputerZone computer("UTC0");
  g_options->Timezone->SetValue(1.0);
  date.dateTime.year = 1990;
  Click(date.GetButton(), wxEVT_BUTTON);
  const wxString shown[6] = {"2027", "01", "01", "00", "30", "15"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(date.GetField(i)->GetValue(), shown[i]) << i;
  EXPECT_NEAR((LocalDateTimeFieldsToJd(date.dateTime) - utc.Jd()) * 86400.0, 0.0, 1e-4);
  Screenshot("date");
}

TEST_F(RowTest, LanguageChoiceListsLoadableLanguages) {
  dir_->Write("Languages/deutsch/lang.dat", "a=b\n");
  dir_->Write("Languages/outer/inner/lang.dat", "a=b\n");
  CLangVar lang("Language", "Common", "English", true);
  Place(lang.CreateRow(dlg_));
  EXPECT_TRUE(lang.ToControl());
  ASSERT_EQ(lang.GetControl()->GetCount(), 2u);
  EXPECT_EQ(lang.GetControl()->GetStringSelection(), "english");
  lang.GetControl()->SetSelection(0);
  EXPECT_TRUE(lang.FromControl());
  EXPECT_EQ(lang.GetValue(), "deutsch");
  lang.SetValue("klingon");
  EXPECT_TRUE(lang.ToControl());
  EXPECT_FALSE(lang.FromControl()) << "a value not in the list is kept";
  EXPECT_EQ(lang.GetValue(), "klingon");
}

// A dialog whose modal run ends at once, so that a button's whole click can run in a test.
class InstantDialog : public wxDialog {
 public:
  InstantDialog(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size)
      : wxDialog(parent, wxID_ANY, title, pos, size) {}
  // Without a window manager the toolkit cannot say whether the window is maximised; the call is
  // what counts.
  void Maximize(bool maximize) override { asked = maximize; }
  int ShowModal() override {
    shownMaximized = asked;
    ++runs;
    return wxID_OK;
  }
  bool asked = false;
  static int runs;
  static bool shownMaximized;
};
int InstantDialog::runs = 0;
bool InstantDialog::shownMaximized = false;

TEST_F(RowTest, SatelliteSourceButtonOpensTheDatabaseWhereTheSettingsSay) {
  COptions& o = opts();
  o.SatDlgXPos->SetValue(30);
  o.SatDlgYPos->SetValue(40);
  o.SatDlgWidth->SetValue(300);
  o.SatDlgHeight->SetValue(200);
  wxPoint gotPos;
  wxSize gotSize;
  wxString gotTitle;
  SetSatDialogFactory([&](wxWindow* parent, wxWindowID, const wxString& title, const wxPoint& pos, const wxSize& size,
                          long) -> wxDialog* {
    gotPos = pos;
    gotSize = size;
    gotTitle = title;
    return new InstantDialog(parent, title, pos, size);
  });
  static const wxString labels[] = {"u_min", "u_hour"};
  struct Case {
    const char* name;
    bool maximized;
    int runs;
  } cases[] = {{"EphSource", false, 1}, {"PassSatSrc", true, 1}, {"Other", false, 0}};
  for (const Case& c : cases) {
    InstantDialog::runs = 0;
    o.SatDlgMaximized->SetValue(c.maximized);
    CRadioButVar src(c.name, "Calculations", 1, true, "title_key", "Options_select_btn", labels, 2, true);
    Place(src.CreateRow(dlg_));
    Click(src.GetButton(), wxEVT_BUTTON);
    EXPECT_EQ(InstantDialog::runs, c.runs) << c.name;
    if (!c.runs) continue;
    EXPECT_EQ(gotPos, wxPoint(30, 40));
    EXPECT_EQ(gotSize, wxSize(300, 200));
    EXPECT_EQ(gotTitle, "Satellite database");
    EXPECT_EQ(InstantDialog::shownMaximized, c.maximized) << c.name;
  }
  SetSatDialogFactory(nullptr);

  SetSatFilterDialogFactory([](wxWindow* parent) -> wxDialog* {
    return new InstantDialog(parent, "filter", wxDefaultPosition, wxDefaultSize);
  });
  InstantDialog::runs = 0;
  CFilterVar f("FlaresUseFilter", "Calculations", true, true, "title_key", "");
  Place(f.CreateRow(dlg_));
  Click(f.GetButton(), wxEVT_BUTTON);
  EXPECT_EQ(InstantDialog::runs, 1);
  SetSatFilterDialogFactory(nullptr);
}

TEST_F(RowTest, FromControlOnAWorkerThreadReadsOnTheGuiThread) {
  CIntVar i("I", "S", 4, true);
  Place(i.CreateRow(dlg_));
  i.GetTextCtrl()->SetValue("17");
  bool result = false;
  std::thread worker([&] { result = i.FromControlOnGuiThread(); });
  // The worker waits for the GUI thread to run the read.
  for (int waited = 0; i.value != 17 && waited < 5000; ++waited) {
    wxTheApp->ProcessPendingEvents();
    wxMilliSleep(1);
  }
  if (i.value != 17) {
    worker.detach();
    FAIL() << "the read never reached the GUI thread";
  }
  worker.join();
  EXPECT_TRUE(result);
}

}  // namespace
