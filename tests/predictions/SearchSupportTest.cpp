#include <gtest/gtest.h>

#include "core/CoreSettings.h"
#include "core/JulianDate.h"
#include "predictions/GUIPanel.h"
#include "predictions/SearchSupport.h"

#include <memory>
#include <string>
#include <utility>

namespace {

TEST(TimeOfDay, TextsAndTheirFields) {
  struct Case {
    const char* text;
    bool ok;
    int h, m, s;
  } cases[] = {
      {"5", true, 5, 0, 0},        {"21:30", true, 21, 30, 0}, {" 4 : 05 : 09 ", true, 4, 5, 9},
      {"25:61", true, 25, 61, 0},  {"x", false, 0, 0, 0},      {"12:xx", false, 0, 0, 0},
      {"", false, 0, 0, 0},        {"1:2:3:4", true, 1, 2, 3},
  };
  for (const Case& c : cases) {
    DateTimeFields f{};
    f.year = 2000;
    EXPECT_EQ(ParseTimeOfDay(c.text, f), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(f.hour, c.h) << c.text;
    EXPECT_EQ(f.minute, c.m) << c.text;
    EXPECT_EQ(f.second, c.s) << c.text;
    EXPECT_EQ(f.year, 0) << c.text;
  }
}

TEST(TimeOfDay, AWindowIsValidWhenOffOrWhenBothEndsParse) {
  struct Case {
    bool on;
    const char* start;
    const char* end;
    bool valid;
  } cases[] = {
      {false, "junk", "", true}, {true, "20:00", "23:30", true}, {true, "20:00", "", false},
      {true, "", "22", false},   {true, "2x", "22", false},      {false, "", "", true},
  };
  for (const Case& c : cases) {
    TimeWindow w;
    w.Set(c.on, c.start, c.end);
    EXPECT_EQ(w.valid, c.valid) << c.start << " " << c.end;
    EXPECT_EQ(w.enabled, c.on);
  }
}

TEST(ResultLines, RuleAndMagnitudeColours) {
  EXPECT_EQ(MakeRuleLine(0), "");
  EXPECT_EQ(MakeRuleLine(1), "");
  EXPECT_EQ(MakeRuleLine(4), "___");
  struct Case {
    double mag;
    bool lit;
    wxColour colour;
  } cases[] = {
      {11, true, wxColour(184, 186, 201)}, {7, true, wxColour(164, 221, 217)}, {5, true, wxColour(155, 233, 152)},
      {3.9, true, wxColour(0, 255, 0)},    {3.9, false, wxColour(100, 100, 255)},
      {999, false, wxColour(100, 100, 255)},
  };
  for (const Case& c : cases) EXPECT_EQ(GetMagnitudeColour(c.mag, c.lit), c.colour) << c.mag;
  // Exactly 10 and lit: no test applies, the list's own colour is used.
  EXPECT_FALSE(GetMagnitudeColour(10, true).IsOk());
}

TEST(SearchSpanTest, UnitsAndNegativeDurations) {
  EXPECT_DOUBLE_EQ(DurationMinutes(2, 2), 2880);
  EXPECT_DOUBLE_EQ(DurationMinutes(2, 1), 120);
  EXPECT_DOUBLE_EQ(DurationMinutes(2, 0), 2);
  EXPECT_DOUBLE_EQ(DurationMinutes(2, 7), 2);
  const double jd = 2461000.25;
  SearchSpan forward = MakeSearchSpan(jd, 90);
  EXPECT_DOUBLE_EQ(forward.start, jd);
  EXPECT_NEAR((forward.end - jd) * 1440, 90, 1e-6);
  SearchSpan back = MakeSearchSpan(jd, -90);
  EXPECT_DOUBLE_EQ(back.end, jd);
  EXPECT_NEAR((jd - back.start) * 1440, 90, 1e-6);
  EXPECT_DOUBLE_EQ(back.minutes, 90);
  SearchSpan none = MakeSearchSpan(jd, 0);
  EXPECT_EQ(none.start, none.end);
}

TEST(TimeOfDay, PassesMeetTheWindowAcrossMidnight) {
  // UT is the program's zone here (no settings installed).
  const double midnight = CalendarToJd(2031, 3, 10, 0, 0, 0, 0);
  auto at = [&](int h, int m) { return midnight + (h * 60 + m) / 1440.0; };
  TimeWindow evening;
  evening.Set(true, "20:00", "23:00");
  TimeWindow night;
  night.Set(true, "22:00", "2:00");
  struct Case {
    const TimeWindow* w;
    double s, e;
    bool meets;
  } cases[] = {
      {&evening, at(21, 0), at(21, 5), true},  {&evening, at(19, 50), at(20, 1), true},
      {&evening, at(23, 1), at(23, 9), false}, {&evening, at(5, 0), at(5, 9), false},
      {&night, at(23, 30), at(23, 40), true},  {&night, at(1, 0), at(1, 10), true},
      {&night, at(3, 0), at(3, 10), false},    {&evening, at(23, 50), at(24, 10), false},
      {&night, at(21, 55), at(22, 1), true},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeWindowOverlaps(c.s, c.e, *c.w), c.meets) << (c.s - midnight) * 24;
  TimeWindow off;
  off.Set(false, "", "");
  EXPECT_TRUE(TimeWindowOverlaps(at(3, 0), at(3, 1), off));
}

// A click on Stop ends the stage the search is in, and the search goes on with what that stage
// made; a click in a stage already asked to stop (the search has not moved on yet) ends the later
// stages too. Steps: F, D, L enter finding, details, listing; "s" is a click. The flags are
// finding, details, listing.
TEST(SearchStopsTest, EachClickEndsTheStageTheSearchIsIn) {
  // Steps and the flags they leave.
  const std::pair<const char*, const char*> cases[] = {
      {"F", "000"},      {"Fs", "100"},  {"FsD", "100"}, {"FsDs", "110"},  {"FsDsL", "110"}, {"FsDsLs", "111"},
      {"Fss", "111"},    {"FDs", "010"}, {"FDsLs", "011"}, {"FDLs", "001"}, {"s", "100"},     {"FsDss", "111"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    auto stops = std::make_shared<SearchStops>();
    for (const char* step = c.first; *step; ++step) {
      if (*step == 's') stops->Request();
      if (*step == 'F') stops->Enter(SearchStops::kFinding);
      if (*step == 'D') stops->Enter(SearchStops::kDetails);
      if (*step == 'L') stops->Enter(SearchStops::kListing);
    }
    std::string flags;
    for (SearchStops::Stage stage : {SearchStops::kFinding, SearchStops::kDetails, SearchStops::kListing})
      flags += (*stops)[stage].load() ? '1' : '0';
    EXPECT_EQ(flags, c.second);
    // Closing the window ends every stage, and the flag a stage polls is the one shared with it.
    stops->RequestAll();
    EXPECT_TRUE(stops->Flag(SearchStops::kListing)->load());
  }
}

}  // namespace
