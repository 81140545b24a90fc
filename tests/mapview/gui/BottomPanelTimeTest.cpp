// The bottom panel's time controls: the calendar and Julian-date fields set the program's time in UT
// or local time, the spin buttons carry into the next unit, and the buttons and the clock choice drive
// the main window's clock, whose modes the panel mirrors.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include <map>

#include "BottomPanelWorld.h"
#include "settings/DoubleVar.h"
#include "settings/IntVar.h"

namespace {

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
      {"a minute out of range keeps its value, the other edits count", 0,
       {{Field::MINUTE, "75"}, {Field::HOUR, "7"}},
       CalendarToJd(2018, 1, 31, 7.0, 20, 30, 400), "31"},
      {"text that is no number keeps the value", 0, {{Field::SECOND, "x5"}, {Field::MONTH, "?"}}, start, "31"},
      {"a year outside the fields' range keeps the year", 0, {{Field::YEAR, "2200"}, {Field::DAY, "2"}},
       CalendarToJd(2018, 1, 2, 10.0, 20, 30, 400), "2"},
      {"30 February is the month's last day", 0, {{Field::MONTH, "2"}, {Field::DAY, "30"}},
       CalendarToJd(2018, 2, 28, 10.0, 20, 30, 400), "28"},
      {"in a leap year too", 0, {{Field::YEAR, "2020"}, {Field::MONTH, "2"}},
       CalendarToJd(2020, 2, 29, 10.0, 20, 30, 400), "29"},
  };
  for (const Case& c : cases) {
    w.panel->GetZoneBox()->SetSelection(c.zone);
    // In local time the fields start out at the same numbers.
    ShowTime(w, c.zone == 1 ? start - 2.0 / 24.0 : start);
    ASSERT_EQ(FieldText(w, Field::HOUR), "10");
    for (const auto& [field, text] : c.typed) w.panel->GetTimeField(field)->GetTextCtrl()->ChangeValue(text);
    SendTextEnter(w.panel->GetTimeField(c.typed.begin()->first)->GetTextCtrl());
    if (c.expected == start) {
      EXPECT_NEAR(w.host.time, start, 0.5 * kMs) << c.what;
    } else {
      ExpectTimeSet(w, c.expected, c.what);
    }
    // The map's tick wrote the time back into the fields.
    EXPECT_EQ(FieldText(w, Field::DAY), c.dayShown) << c.what;
    EXPECT_EQ(w.panel->GetJdVar()->GetTextCtrl()->GetValue(), wxString::Format("%.10f", w.host.time)) << c.what;
  }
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

  // Text that is no date keeps the time, and the field shows it again.
  for (const char* bad : {"abc", "", "1e300", "nan", "inf"}) {
    ShowTime(w, start);
    jdText->ChangeValue(bad);
    SendTextEnter(jdText);
    EXPECT_NEAR(w.host.time, start, 0.5 * kMs) << bad;
    EXPECT_EQ(jdText->GetValue(), wxString::Format("%.10f", start)) << bad;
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
      {"year down at 1990", CalendarToJd(1990, 6, 1, 8.0, 0, 0, 0), Field::YEAR, -1,
       CalendarToJd(1989, 6, 1, 8.0, 0, 0, 0), "1989"},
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
