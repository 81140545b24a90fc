// The bottom panel's time controls: the calendar and Julian-date fields set the program's time in UT
// or local time, the spin buttons carry into the next unit, and the buttons and the clock choice drive
// the main window's clock, whose modes the panel mirrors.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

#include "BottomPanelWorld.h"
#include "settings/DoubleVar.h"
#include "settings/IntVar.h"

namespace {

// The message that refuses a typed date, as the language file words it (never empty: a text the
// language table cannot take would leave the box blank).
wxString RefusalMessage() {
  const wxString text = g_options->Translate("SetTimeDlg_range_msg");
  EXPECT_TRUE(text.Contains("1990 to 2100")) << text;
  return text;
}

using maptest::BottomWorld;
using Field = CMapBottomPanel::Field;

constexpr double kMs = 1.0 / 86400000.0;  // one millisecond, days

void SendTextEnter(wxTextCtrl* text) {
  wxCommandEvent event(wxEVT_TEXT_ENTER, text->GetId());
  event.SetEventObject(text);
  event.SetString(text->GetValue());
  text->ProcessWindowEvent(event);
}

void SelectRadio(wxRadioBox* box, int selection) {
  box->SetSelection(selection);
  wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(selection);
  box->ProcessWindowEvent(event);
}

// A step of the spin button as the toolkit reports it (the button steps its field's text first), and
// the map's redraw that follows once the step is reported.
void Spin(BottomWorld& w, Field field, int direction) {
  CSpinCtrl* spin = w.panel->GetTimeField(field)->GetSpin();
  wxSpinEvent event(direction > 0 ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin->GetId());
  event.SetEventObject(spin);
  spin->ProcessWindowEvent(event);
  kvtest::WaitUntil([&] { return !w.map->ticks.empty(); });
}

wxString FieldText(const BottomWorld& w, Field f) { return w.panel->GetTimeField(f)->GetTextCtrl()->GetValue(); }

// The panel shows `jd` as the map's tick would leave it; the clock stands there.
void ShowTime(BottomWorld& w, double jd) {
  w.host.time = jd;
  w.panel->UpdateTime(jd);
  w.map->ticks.clear();
  w.map->resets = 0;
}

// The program's time was set to `jd`: the clock holds it, the map was reset and redrawn at it.
void ExpectTimeSet(const BottomWorld& w, double jd, const std::string& what) {
  EXPECT_NEAR(w.host.time, jd, 0.5 * kMs) << what;
  ASSERT_FALSE(w.map->ticks.empty()) << what;
  EXPECT_EQ(w.map->ticks.back(), w.host.time) << what;
  EXPECT_EQ(w.map->resets, 1) << what;
}

TEST(BottomPanelTime, TheFieldsShowTheTimeInLocalTimeOrUt) {
  BottomWorld w;
  const double jd = CalendarToJd(2018, 1, 21, 23.0, 4, 5, 678);
  w.panel->UpdateTime(jd);
  // Local at start, two hours ahead of UT: the next day.
  const char* local[] = {"2018", "1", "22", "1", "4", "5", "678"};
  for (int f = 0; f < CMapBottomPanel::FIELD_COUNT; ++f) EXPECT_EQ(FieldText(w, Field(f)), local[f]) << f;
  EXPECT_EQ(w.panel->GetJdVar()->GetTextCtrl()->GetValue(), wxString::Format("%.10f", jd));
  EXPECT_EQ(w.panel->GetZoneBox()->GetSelection(), 1);

  // Switching the scale reads the numbers shown in the new scale: the instant moves by the zone.
  ShowTime(w, jd);
  SelectRadio(w.panel->GetZoneBox(), 0);
  ExpectTimeSet(w, jd + 2.0 / 24.0, "to UT");
  EXPECT_EQ(FieldText(w, Field::DAY), "22");
  EXPECT_EQ(FieldText(w, Field::HOUR), "1");
  w.panel->UpdateTime(jd);
  EXPECT_EQ(FieldText(w, Field::DAY), "21");
  EXPECT_EQ(FieldText(w, Field::HOUR), "23");
}

TEST(BottomPanelTime, TypedCalendarFieldsSetTheClock) {
  BottomWorld w;
  const double start = CalendarToJd(2018, 1, 31, 10.0, 20, 30, 400);
  struct Case {
    const char* what;
    int zone;  // 0 UT, 1 local
    std::map<Field, const char*> typed;
    double expected;
    const char* dayShown;
  } cases[] = {
      {"all fields, UT", 0,
       {{Field::YEAR, "2019"}, {Field::MONTH, "3"}, {Field::DAY, "4"}, {Field::HOUR, "5"},
        {Field::MINUTE, "6"}, {Field::SECOND, "7"}, {Field::MILLISECOND, "8"}},
       CalendarToJd(2019, 3, 4, 5.0, 6, 7, 8), "4"},
      {"all fields, local", 1,
       {{Field::YEAR, "2019"}, {Field::MONTH, "3"}, {Field::DAY, "4"}, {Field::HOUR, "5"},
        {Field::MINUTE, "6"}, {Field::SECOND, "7"}, {Field::MILLISECOND, "8"}},
       CalendarToJd(2019, 3, 4, 3.0, 6, 7, 8), "4"},
      {"29 February of a leap year", 0, {{Field::YEAR, "2020"}, {Field::MONTH, "2"}, {Field::DAY, "29"}},
       CalendarToJd(2020, 2, 29, 10.0, 20, 30, 400), "29"},
  };
  for (const Case& c : cases) {
    w.panel->GetZoneBox()->SetSelection(c.zone);
    // In local time the fields start out at the same numbers.
    ShowTime(w, c.zone == 1 ? start - 2.0 / 24.0 : start);
    ASSERT_EQ(FieldText(w, Field::HOUR), "10");
    for (const auto& [field, text] : c.typed) w.panel->GetTimeField(field)->GetTextCtrl()->ChangeValue(text);
    SendTextEnter(w.panel->GetTimeField(c.typed.begin()->first)->GetTextCtrl());
    ExpectTimeSet(w, c.expected, c.what);
    // The map's tick wrote the time back into the fields.
    EXPECT_EQ(FieldText(w, Field::DAY), c.dayShown) << c.what;
    EXPECT_EQ(w.panel->GetJdVar()->GetTextCtrl()->GetValue(), wxString::Format("%.10f", w.host.time)) << c.what;
    EXPECT_TRUE(w.boxes.empty()) << c.what;
  }
}

// Enter in a time field sets the time from every field whose text it takes. A field whose text it does
// not take (minute 75, hour 24, letters, an empty field, a year beyond the fields' years, a day the month
// lacks) keeps its value, and the message says what the fields take; the edits beside it apply all the
// same. A day the month lacks keeps the day shown before where the month has that, else becomes the
// month's last day, as a step of the month keeps it. Each field then shows the time set.
TEST(BottomPanelTime, AFieldItDoesNotTakeKeepsItsValueAndTheOthersEditsApply) {
  BottomWorld w;
  w.panel->GetZoneBox()->SetSelection(0);
  const double start = CalendarToJd(2018, 1, 31, 10.0, 20, 30, 400);
  struct Case {
    const char* what;
    std::map<Field, const char*> typed;
    int date[7];  // the time set: year .. millisecond
    bool told;
  } cases[] = {
      {"hour 20, minute 75", {{Field::HOUR, "20"}, {Field::MINUTE, "75"}}, {2018, 1, 31, 20, 20, 30, 400}, true},
      {"hour 24 beside a minute", {{Field::HOUR, "24"}, {Field::MINUTE, "45"}}, {2018, 1, 31, 10, 45, 30, 400}, true},
      {"hour 99 beside a second", {{Field::HOUR, "99"}, {Field::SECOND, "5"}}, {2018, 1, 31, 10, 20, 5, 400}, true},
      {"month 13 beside a year", {{Field::YEAR, "2019"}, {Field::MONTH, "13"}}, {2019, 1, 31, 10, 20, 30, 400}, true},
      {"letters in the month beside a day", {{Field::MONTH, "5a"}, {Field::DAY, "3"}}, {2018, 1, 3, 10, 20, 30, 400},
       true},
      {"an empty millisecond beside a second", {{Field::MILLISECOND, ""}, {Field::SECOND, "59"}},
       {2018, 1, 31, 10, 20, 59, 400}, true},
      {"a year beyond the fields' years beside a month", {{Field::YEAR, "2200"}, {Field::MONTH, "3"}},
       {2018, 3, 31, 10, 20, 30, 400}, true},
      {"30 February", {{Field::MONTH, "2"}, {Field::DAY, "30"}}, {2018, 2, 28, 10, 20, 30, 400}, true},
      {"February beside the 31st shown", {{Field::MONTH, "2"}}, {2018, 2, 28, 10, 20, 30, 400}, true},
      {"31 April", {{Field::MONTH, "4"}, {Field::DAY, "31"}}, {2018, 4, 30, 10, 20, 30, 400}, true},
      {"29 February of a year that is not a leap year, beside an hour",
       {{Field::MONTH, "2"}, {Field::DAY, "29"}, {Field::HOUR, "6"}}, {2018, 2, 28, 6, 20, 30, 400}, true},
      {"every field taken", {{Field::YEAR, "2028"}, {Field::MONTH, "2"}, {Field::DAY, "29"}, {Field::HOUR, "23"},
        {Field::MINUTE, "59"}, {Field::SECOND, "59"}, {Field::MILLISECOND, "999"}},
       {2028, 2, 29, 23, 59, 59, 999}, false},
  };
  for (const Case& c : cases) {
    ShowTime(w, start);
    w.boxes.clear();
    for (const auto& [field, text] : c.typed) w.panel->GetTimeField(field)->GetTextCtrl()->ChangeValue(text);
    SendTextEnter(w.panel->GetTimeField(c.typed.begin()->first)->GetTextCtrl());
    const int* d = c.date;
    ExpectTimeSet(w, CalendarToJd(d[0], d[1], d[2], d[3], d[4], d[5], d[6]), c.what);
    for (int f = 0; f < CMapBottomPanel::FIELD_COUNT; ++f)
      EXPECT_EQ(FieldText(w, Field(f)), wxString::Format("%d", d[f])) << c.what << ", field " << f;
    if (c.told) {
      ASSERT_EQ(w.boxes.size(), 1u) << c.what;
      EXPECT_EQ(w.boxes[0], RefusalMessage()) << c.what;
    } else {
      EXPECT_TRUE(w.boxes.empty()) << c.what;
    }
  }
  // A time in force before the fields' years (a search's event) keeps its year while an hour is typed,
  // without a word.
  ShowTime(w, CalendarToJd(1960, 5, 1, 3.0, 0, 0, 0));
  w.boxes.clear();
  w.panel->GetTimeField(Field::HOUR)->GetTextCtrl()->ChangeValue("4");
  SendTextEnter(w.panel->GetTimeField(Field::HOUR)->GetTextCtrl());
  ExpectTimeSet(w, CalendarToJd(1960, 5, 1, 4.0, 0, 0, 0), "1960");
  EXPECT_TRUE(w.boxes.empty());
}

TEST(BottomPanelTime, TheJulianDateFieldSetsTheClock) {
  BottomWorld w;
  const double start = CalendarToJd(2018, 1, 31, 10.0, 20, 30, 400);
  wxTextCtrl* jdText = w.panel->GetJdVar()->GetTextCtrl();

  ShowTime(w, start);
  w.panel->GetTimeField(Field::MONTH)->GetTextCtrl()->ChangeValue("7");  // not applied: the JD counts
  jdText->ChangeValue("2458150.75");
  SendTextEnter(jdText);
  ExpectTimeSet(w, 2458150.75, "typed date");
  EXPECT_EQ(FieldText(w, Field::MONTH), "2");  // 2018-02-01 06:00 UT, 08:00 local
  EXPECT_EQ(FieldText(w, Field::HOUR), "8");

  // Text that is no date, or a Julian date outside the calendar fields' years, keeps the time with the
  // one message, and the field shows the time again.
  for (const char* bad : {"abc", "", "1e300", "nan", "inf", "0", "1000000", "2447892.4"}) {
    ShowTime(w, start);
    w.boxes.clear();
    jdText->ChangeValue(bad);
    SendTextEnter(jdText);
    EXPECT_EQ(w.host.time, start) << bad;
    EXPECT_TRUE(w.map->ticks.empty()) << bad;
    EXPECT_EQ(jdText->GetValue(), wxString::Format("%.10f", start)) << bad;
    ASSERT_EQ(w.boxes.size(), 1u) << bad;
    EXPECT_EQ(w.boxes[0], RefusalMessage()) << bad;
  }
}

TEST(BottomPanelTime, SpinningPastAFieldsEndCarriesIntoTheNextUnit) {
  BottomWorld w;
  w.panel->GetZoneBox()->SetSelection(0);
  struct Case {
    const char* what;
    double from;
    Field field;
    int direction;
    double to;
    const char* shown;  // the spun field's text afterwards
  } cases[] = {
      {"second up", CalendarToJd(2018, 3, 10, 12.0, 30, 20, 0), Field::SECOND, +1,
       CalendarToJd(2018, 3, 10, 12.0, 30, 21, 0), "21"},
      {"second up at 59", CalendarToJd(2018, 3, 10, 12.0, 30, 59, 0), Field::SECOND, +1,
       CalendarToJd(2018, 3, 10, 12.0, 31, 0, 0), "0"},
      {"second down at 0", CalendarToJd(2018, 3, 10, 12.0, 30, 0, 0), Field::SECOND, -1,
       CalendarToJd(2018, 3, 10, 12.0, 29, 59, 0), "59"},
      {"minute up at 59", CalendarToJd(2018, 12, 31, 23.0, 59, 10, 0), Field::MINUTE, +1,
       CalendarToJd(2019, 1, 1, 0.0, 0, 10, 0), "0"},
      {"millisecond up at 999", CalendarToJd(2018, 3, 10, 12.0, 30, 20, 999), Field::MILLISECOND, +1,
       CalendarToJd(2018, 3, 10, 12.0, 30, 21, 0), "0"},
      {"hour down at 0", CalendarToJd(2018, 3, 1, 0.0, 5, 0, 0), Field::HOUR, -1,
       CalendarToJd(2018, 2, 28, 23.0, 5, 0, 0), "23"},
      {"month down at 1", CalendarToJd(2018, 1, 15, 8.0, 0, 0, 0), Field::MONTH, -1,
       CalendarToJd(2017, 12, 15, 8.0, 0, 0, 0), "12"},
      {"month up at 12", CalendarToJd(2018, 12, 15, 8.0, 0, 0, 0), Field::MONTH, +1,
       CalendarToJd(2019, 1, 15, 8.0, 0, 0, 0), "1"},
      {"day up at 31 January", CalendarToJd(2018, 1, 31, 8.0, 0, 0, 0), Field::DAY, +1,
       CalendarToJd(2018, 2, 1, 8.0, 0, 0, 0), "1"},
      {"day up at 28 February", CalendarToJd(2018, 2, 28, 8.0, 0, 0, 0), Field::DAY, +1,
       CalendarToJd(2018, 3, 1, 8.0, 0, 0, 0), "1"},
      {"month up from 31 January stays in February", CalendarToJd(2018, 1, 31, 8.0, 0, 0, 0), Field::MONTH, +1,
       CalendarToJd(2018, 2, 28, 8.0, 0, 0, 0), "2"},
      {"year up from 29 February", CalendarToJd(2020, 2, 29, 8.0, 0, 0, 0), Field::YEAR, +1,
       CalendarToJd(2021, 2, 28, 8.0, 0, 0, 0), "2021"},
  };
  for (const Case& c : cases) {
    ShowTime(w, c.from);
    Spin(w, c.field, c.direction);
    ExpectTimeSet(w, c.to, c.what);
    EXPECT_EQ(FieldText(w, c.field), c.shown) << c.what;
  }
  // A step that would leave the years the fields take is not taken.
  for (auto [from, field, direction] : {std::tuple{CalendarToJd(1990, 6, 1, 8.0, 0, 0, 0), Field::YEAR, -1},
                                        std::tuple{CalendarToJd(2100, 12, 31, 23.0, 59, 59, 999), Field::SECOND, +1}}) {
    ShowTime(w, from);
    CSpinCtrl* spin = w.panel->GetTimeField(field)->GetSpin();
    wxSpinEvent event(direction > 0 ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin->GetId());
    event.SetEventObject(spin);
    spin->ProcessWindowEvent(event);
    kvtest::WaitUntil([] { return false; }, 0.2);
    EXPECT_EQ(w.host.time, from);
    EXPECT_TRUE(w.map->ticks.empty());
  }
}

// The toolkit's own spin button, clicked: one held at its end would send nothing at all.
TEST(BottomPanelTime, AClickOnTheSpinButtonAtTheFieldsEndCarries) {
  BottomWorld w;
  w.panel->GetZoneBox()->SetSelection(0);
  const double from = CalendarToJd(2018, 3, 10, 12.0, 30, 59, 0);
  ShowTime(w, from);
  CSpinCtrl* spin = w.panel->GetTimeField(Field::SECOND)->GetSpin();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return spin->IsShownOnScreen() && spin->GetSize().y > 4; }));
  const wxSize size = spin->GetSize();
  wxUIActionSimulator sim;
  // The upper arrow steps up.
  sim.MouseMove(spin->ClientToScreen(wxPoint(size.x / 2, size.y / 6)));
  kvtest::WaitUntil([] { return false; }, 0.1);
  sim.MouseClick();
  EXPECT_TRUE(kvtest::WaitUntil([&] { return !w.map->ticks.empty(); })) << "the click sent no step";
  EXPECT_NEAR(w.host.time, CalendarToJd(2018, 3, 10, 12.0, 31, 0, 0), 0.5 * kMs);
  EXPECT_EQ(FieldText(w, Field::SECOND), "0");
}

TEST(BottomPanelTime, TheButtonsAndTheClockChoiceDriveTheClock) {
  BottomWorld w;
  CMapBottomPanel& p = *w.panel;
  kvtest::Click(p.GetBackButton());
  kvtest::Click(p.GetForwardButton());
  p.GetRunButton()->SetValue(true);
  kvtest::Click(p.GetRunButton(), wxEVT_TOGGLEBUTTON);
  EXPECT_TRUE(p.GetRunButton()->GetValue());
  p.GetRunButton()->SetValue(false);
  kvtest::Click(p.GetRunButton(), wxEVT_TOGGLEBUTTON);
  SelectRadio(p.GetClockModeBox(), 0);
  SelectRadio(p.GetClockModeBox(), 1);
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"back", "forward", "simulation on", "simulation off",
                                                    "real time on", "simulation off"}));
  // Choosing the simulation clock leaves it stopped, with the fields open for a time.
  EXPECT_FALSE(p.GetRunButton()->GetValue());
  EXPECT_TRUE(p.GetTimeField(Field::YEAR)->GetTextCtrl()->IsEnabled());
}

TEST(BottomPanelTime, TheControlsMirrorTheClockModes) {
  BottomWorld w;
  CMapBottomPanel& p = *w.panel;
  struct Case {
    const char* what;
    bool simulation, realTime;
    int mode;
    bool fields, buttons, pressed;
  } cases[] = {
      {"simulation running", true, false, 1, false, true, true},
      {"real time running", false, true, 0, false, false, false},
      {"stopped", false, false, 1, true, true, false},
  };
  for (const Case& c : cases) {
    w.host.simulation = c.simulation;
    w.host.realTime = c.realTime;
    p.UpdateTimeModeControls();
    EXPECT_EQ(p.GetClockModeBox()->GetSelection(), c.mode) << c.what;
    for (int f = 0; f < CMapBottomPanel::FIELD_COUNT; ++f) {
      EXPECT_EQ(p.GetTimeField(Field(f))->GetTextCtrl()->IsEnabled(), c.fields) << c.what << f;
      EXPECT_EQ(p.GetTimeField(Field(f))->GetSpin()->IsEnabled(), c.fields) << c.what << f;
    }
    EXPECT_EQ(p.GetJdVar()->GetTextCtrl()->IsEnabled(), c.fields) << c.what;
    EXPECT_EQ(p.GetZoneBox()->IsEnabled(), c.fields) << c.what;
    for (wxWindow* b : {static_cast<wxWindow*>(p.GetBackButton()), static_cast<wxWindow*>(p.GetRunButton()),
                        static_cast<wxWindow*>(p.GetForwardButton())})
      EXPECT_EQ(b->IsEnabled(), c.buttons) << c.what;
    EXPECT_EQ(p.GetRunButton()->GetValue(), c.pressed) << c.what;
  }
}

}  // namespace
