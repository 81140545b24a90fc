// The texts of the started program's sky view at 1280 x 800, with the shipped site, mount and
// elements: wherever the picture is crowded (a low pass's time labels, the grids' numbers at the
// window's edges, a pass shown from a list), every text that is drawn lies inside the window, above
// the ground, beside its point, over no other text and at least a space of its font from any text
// beside it, and it is drawn where it was placed. With KV_SCREENSHOT_DIR set, each case leaves a
// picture for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <cmath>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FrameReadback.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "ViewPages.h"
#include "app/KestravonFrame.h"
#include "astro/SolarSystem.h"
#include "core/JulianDate.h"
#include "predictions/SearchEvent.h"
#include "satellites/PassRecords.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "settings/TimeTickVar.h"
#include "views/GLTextFont.h"
#include "views/LabelPlacer.h"
#include "views/SkyView.h"

namespace {

bool Magenta(int r, int g, int b) { return r > 100 && b > 100 && g < 60 && std::abs(r - b) < 60; }
bool Yellow(int r, int g, int b) { return r > 200 && g > 200 && b < 100; }

// The track of the selected satellite in yellow, lit or in the shadow, so that the picture tells it
// from the white grid lines.
void YellowTrack(CColorVar* lit, CColorVar* shadow) {
  for (CColorVar* colour : {lit, shadow}) colour->SetColour(wxColour(255, 255, 0));
}

// Every text of the view (names, labels, captions, letters, grid numbers) in magenta with the time
// labels on, so that the picture shows where texts were drawn, and the track in yellow.
template <class View, class Font, class Ticks>
void ColourTextsAndTrack(View* view, Font* font, Ticks* timeTicks, CColorVar* lit, CColorVar* shadow) {
  font->SetColour(wxColour(255, 0, 255));
  view->ApplyFont();
  TimeTickSettings ticks = timeTicks->GetSettings();
  ticks.SetColor(wxColour(255, 0, 255));
  timeTicks->SetSettings(ticks);
  timeTicks->SetActive(true);
  YellowTrack(lit, shadow);
}

// 20 January 2018, the elements' days, in the shipped site's local time.
double LocalTime(int day, int hour, int minute, int second) {
  DateTimeFields f;
  f.year = 2018;
  f.month = 1;
  f.day = day;
  f.hour = hour;
  f.minute = minute;
  f.second = second;
  return LocalDateTimeFieldsToJd(f);
}

// The program started in a 1280 x 800 window with the shipped settings, its sky page shown with the
// clock stopped, the time labels on, every text of the sky (names, labels, captions, letters, grid
// numbers) in magenta so that the picture shows where texts were drawn, and the track in yellow.
struct SkyLabels : ::testing::Test {
  apptest::WorkDir dir;
  C3DPanel* sky = nullptr;
  C2DPanel* chart = nullptr;
  kvtest::FrameReadback* probe = nullptr;

  // What a case changes in the working directory before the program starts.
  virtual void BeforeStart() {}

  void SetUp() override {
    BeforeStart();
    ASSERT_TRUE(dir.StartAt(wxSize(1280, 800)));
    sky = apptest::FindViewPage<C3DPanel>();
    chart = apptest::FindViewPage<C2DPanel>();
    ASSERT_NE(sky, nullptr);
    COptions& o = *g_options;
    ColourTextsAndTrack(sky, o.SkyFont, o.SkyTimeTick, o.SkySatTrackColor, o.SkySatTrackShadowColor);
    o.DrawSatNames->value = true;
    probe = apptest::ShowStill<kvtest::FrameReadback>(sky);
  }
  void TearDown() override { dir.Close(); }

  int Satellite(const char* name) const { return apptest::SatelliteNamed(name); }
  void DrawnAfter(const std::function<void()>& action) { apptest::DrawnAfter(probe, action); }
  void Tick(double jd) { apptest::DrawnAt(sky, probe, jd); }
  // The satellite chosen at `jd` as the user chooses it with the track on: the window's selection,
  // and the view's, which computes the pass.
  void Select(int satellite, double jd) {
    g_mainFrame->SetSelectedSatellite(satellite);
    g_mainFrame->SetTrackMode(true);
    Tick(jd);
    sky->SelectSatellite(satellite);
    Tick(jd);
  }
  // The satellite chosen with the track on, the view showing the track of its pass from rise to set.
  static bool ShowPass(CSatellitePanel* view, int satellite, double rise, double set) {
    g_mainFrame->SetSelectedSatellite(satellite);
    g_mainFrame->SetTrackMode(true);
    view->SelectSatellite(satellite);
    const CSearchEvent pass(satellite, g_satDatabase->GetSatName(satellite), -1.0f, 0.0f, true, -1.0, -1.0, rise, set,
                            nullptr);
    return view->CalcTrack(&pass);
  }
  // The chart drawn afresh at `jd`, its satellites computed anew.
  static void ChartAt(C2DPanel* chart, kvtest::FrameReadback* probe, double jd) {
    chart->ResetSatellites();
    apptest::DrawnAt(chart, probe, jd);
  }
  void Look(double elevation, double azimuth, double fov) {
    sky->SetZoom(fov, false);
    sky->LookAt(elevation, azimuth, false);
  }
  const std::vector<PlacedLabel>& Placed() const { return sky->GetLabelPlacer().GetPlaced(); }
  int CountPlaced(LabelRank rank) const {
    return static_cast<int>(std::count_if(Placed().begin(), Placed().end(),
                                          [rank](const PlacedLabel& p) { return p.request.rank == rank; }));
  }
  // The lowest whole pass under 15 degrees among the shipped satellites on 20 January evening.
  static bool LowPass(int& chosen, double& rise, double& set) {
    const double from = LocalTime(20, 17, 0, 0), to = LocalTime(20, 23, 0, 0);
    double best = 15;
    chosen = -1;
    for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) {
      RiseSetList passes;
      if (!g_satDatabase->FindPasses(i, from, to, passes, false, true)) continue;
      for (int k = 0; k < passes.Count(); ++k) {
        const CRiseSet& p = *passes[k];
        if (p.start == 0 || p.end == 0 || (p.end - p.start) * 1440 < 4) continue;
        SatCalcResult r;
        if (!g_satDatabase->CalcSatAt(i, (p.start + p.end) / 2, kCalcLookSun, &r)) continue;
        if (r.elevation < best && r.elevation > 3) {
          best = r.elevation;
          chosen = i;
          rise = p.start;
          set = p.end;
        }
      }
    }
    return chosen >= 0;
  }
  const PlacedLabel* FindText(LabelRank rank, const std::string& ending) const {
    for (const PlacedLabel& p : Placed()) {
      const std::string& t = p.request.text;
      if (p.request.rank == rank && t.size() >= ending.size() && t.compare(t.size() - ending.size(), ending.size(), ending) == 0)
        return &p;
    }
    return nullptr;
  }

  // What every placed text of the last drawing must be: inside the window, above the horizon as the
  // view turns its pixels back, clear of the head-up display and of each other (two spaces of its
  // font beside each other), beside its point, over no satellite's marker or body's disk where a side
  // of it was clear of them all; and nothing of a text drawn outside the boxes.
  void ExpectCleanTexts() { ExpectCleanTexts(sky, probe); }
  static void ExpectCleanTexts(CSatelliteCoinPanel* view, const kvtest::FrameReadback* probe) {
    const std::vector<PlacedLabel>& placed = view->GetLabelPlacer().GetPlaced();
    const std::vector<LabelBox>& reserved = view->GetLabelPlacer().GetReserved();
    const int W = probe->width, H = probe->height;
    ASSERT_GT(W, 1000);
    GLTextFont* font = view->GetTextFont();
    ASSERT_NE(font, nullptr);
    ASSERT_GT(font->Width(" "), 0.0);
    const LabelBox window{0, 0, static_cast<double>(W), static_cast<double>(H)};
    for (size_t i = 0; i < placed.size(); ++i) {
      const LabelBox& b = placed[i].box;
      SCOPED_TRACE(placed[i].request.text);
      EXPECT_TRUE(b.Within(window)) << b.left << "," << b.bottom << " " << b.right << "," << b.top;
      // A pixel inside each corner, as the view turns it back into the sky. (Only the chart writes
      // some texts, those of points on its horizon, outside the horizon circle.)
      for (double x : {b.left + 1, b.right - 1})
        for (double y : {b.bottom + 1, b.top - 1}) {
          if (!placed[i].request.stayAbove) continue;
          double altitude = 0, azimuth = 0;
          view->ScreenToHorizontal(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), altitude,
                                  azimuth);
          EXPECT_GT(altitude, 0.0) << "under the ground at " << x << "," << y;
        }
      for (const LabelBox& r : reserved) EXPECT_FALSE(b.Overlaps(r));
      // Two texts never read as one: beside each other on a row they stand at least two spaces of
      // their font apart (one is the space inside a name), one above the other the placer's spacing.
      for (size_t j = 0; j < i; ++j) {
        const LabelBox& o = placed[j].box;
        const double across = std::max(b.left - o.right, o.left - b.right);
        const double along = std::max(b.bottom - o.top, o.bottom - b.top);
        const double space = 2 * font->Width(" ") * std::max(placed[i].request.scale, placed[j].request.scale);
        EXPECT_TRUE(across >= space || along >= LabelPlacer::kSpacing)
            << "next to " << placed[j].request.text << ": " << across << " px beside it, " << along
            << " px above or below it";
      }
      // (A text that must show may have been moved out from its point.)
      const LabelBox& a = placed[i].request.anchor;
      if (!placed[i].request.mustShow) {
        EXPECT_LE(std::max({b.left - a.right, a.left - b.right, b.bottom - a.top, a.bottom - b.top}),
                  LabelPlacer::kGap + 1e-6)
            << "away from its point";
      }
      ExpectOverDrawnOnlyWithoutAClearSide(view, placed[i], W, H);
    }
    // Every magenta pixel belongs to a placed text (or to the head-up display, written in the same
    // font): the boxes are what the font draws.
    int stray = 0, inked = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const unsigned char* c = &probe->rgb[(static_cast<size_t>(y) * W + x) * 3];
        if (!Magenta(c[0], c[1], c[2])) continue;
        auto covers = [&](const LabelBox& b) {
          return x + 1 >= b.left && x <= b.right + 1 && y + 1 >= b.bottom && y <= b.top + 1;
        };
        if (std::any_of(placed.begin(), placed.end(), [&](const PlacedLabel& p) { return covers(p.box); }))
          ++inked;
        else if (!std::any_of(reserved.begin(), reserved.end(), covers))
          ++stray;
      }
    EXPECT_EQ(stray, 0) << "text drawn outside every placed box";
    if (!placed.empty()) {
      EXPECT_GT(inked, 0);
    }
  }

  // A text that need not show stands over a satellite's marker, a body's disk or the track only where
  // every side of it would: each of its other sides lies outside the window, under the ground (its
  // corners a pixel out, as the view turns them back), over a reserved area or over another of them.
  static void ExpectOverDrawnOnlyWithoutAClearSide(CSatelliteCoinPanel* view, const PlacedLabel& text, int W, int H) {
    const LabelPlacer& placer = view->GetLabelPlacer();
    const std::vector<LabelBox>& drawn = placer.GetAvoided();
    auto over = [&](const LabelBox& box, const std::vector<LabelBox>& areas) {
      return std::any_of(areas.begin(), areas.end(), [&](const LabelBox& d) { return box.Overlaps(d); });
    };
    auto overDrawn = [&](const LabelBox& box) {
      const std::vector<LabelSegment>& lines = placer.GetAvoidedLines();
      return over(box, drawn) || std::any_of(lines.begin(), lines.end(), [&](const LabelSegment& line) {
               return line.Meets(box, LabelPlacer::kLineRoom);
             });
    };
    if (text.request.mustShow || !overDrawn(text.box)) return;
    const std::vector<LabelSide>& sides = text.request.sides.empty() ? LabelPlacer::UsualSides() : text.request.sides;
    for (LabelSide side : sides) {
      double x, y;
      const LabelBox box = LabelPlacer::Candidate(text.request.anchor, text.request.extent, side, LabelPlacer::kGap, x, y);
      if (!box.Within(LabelBox{0, 0, static_cast<double>(W), static_cast<double>(H)}) ||
          over(box, placer.GetReserved()) || overDrawn(box))
        continue;
      bool above = true;
      for (double cx : {box.left - 1, box.right + 1})
        for (double cy : {box.bottom - 1, box.top + 1}) {
          double altitude = 0, azimuth = 0;
          view->ScreenToHorizontal(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)), altitude,
                                   azimuth);
          above = above && altitude > 0.0;
        }
      EXPECT_TRUE(text.request.stayAbove && !above)
          << "over a satellite's marker, a disk or the track, though its side " << static_cast<int>(side) << " at "
          << box.left << "," << box.bottom << " was clear of them";
    }
  }

  // The track runs through the point of every time label drawn (one whose point lies under the
  // selection box stands beside the box).
  void ExpectTrackAtTimeLabels() { ExpectTrackAtTimeLabels(sky, probe); }
  static void ExpectTrackAtTimeLabels(CSatelliteCoinPanel* view, const kvtest::FrameReadback* probe) {
    int labels = 0;
    for (const PlacedLabel& p : view->GetLabelPlacer().GetPlaced()) {
      const LabelBox& a = p.request.anchor;
      if ((p.request.rank != LabelRank::TimeLabel && p.request.rank != LabelRank::NearTimeLabel) || a.Width() > 0)
        continue;
      ++labels;
      EXPECT_GT(probe->Count(a.left, a.bottom, 2, 2, Yellow), 0)
          << "no track at the point of " << p.request.text << " (" << a.left << "," << a.bottom << ")";
    }
    EXPECT_GT(labels, 0);
  }
};

// The shipped ARIANE 40+ R/B pass of 20 January at 18:53:25, seen at 18:54:30 in the shipped view:
// the rise caption just over the satellite's box is drawn, and the labels next to the satellite
// stand above the ground, beside the name, where the name, the caption and the track leave room.
TEST_F(SkyLabels, TheLabelsNextToASatelliteLowInTheWestStandAboveTheGround) {
  const int ariane = Satellite("ARIANE 40+ R/B");
  ASSERT_GE(ariane, 0);
  const double jd = LocalTime(20, 18, 54, 30);
  Select(ariane, jd);
  ASSERT_TRUE(sky->IsTrackComputed());
  // Turned to the satellite as the user would, the view as shipped otherwise.
  DrawnAfter([&] { sky->CenterOnSatellite(ariane, jd, true); });
  Tick(jd);
  ASSERT_TRUE(sky->IsSelectedVisible());
  kvtest::SaveScreenshot(sky, "labels_ariane");
  ExpectCleanTexts();
  ExpectTrackAtTimeLabels();
  EXPECT_NE(FindText(LabelRank::SelectedName, "ARIANE 40+ R/B"), nullptr);
  // The caption's point is in view, 11 pixels over the box: it comes right after the name (and the
  // letters), before the labels on either side of the satellite's place. Those two stand where the
  // name, the caption and the ground leave them a side clear of the track, or not at all (the track
  // runs from the box up to the caption between them).
  EXPECT_NE(FindText(LabelRank::RiseSet, "Rise 18:53:25"), nullptr);
}

// The same satellite followed by the view at a narrow field while the clock runs: from one second to
// the next the name and the labels nearest it keep their sides (a label whose point comes out from
// under the satellite's box stands beside its point from then on, no longer beside the box).
TEST_F(SkyLabels, TextsNearALockedSatelliteKeepTheirSidesAsTheClockRuns) {
  const int ariane = Satellite("ARIANE 40+ R/B");
  ASSERT_GE(ariane, 0);
  const double jd = LocalTime(20, 18, 54, 30);
  Select(ariane, jd);
  ASSERT_TRUE(sky->IsTrackComputed());
  DrawnAfter([&] {
    g_mainFrame->SetLockSatellite(true);
    sky->SetZoom(10, false);
    sky->CenterOnSatellite(ariane, jd, true);
  });
  // Each text's side, and whether it stood beside the box (a label's point under it) or its point.
  std::map<std::string, std::pair<LabelSide, bool>> sides;
  int seen = 0;
  for (int second = 0; second <= 6; ++second) {
    SCOPED_TRACE(second);
    Tick(jd + second / 86400.0);
    ASSERT_TRUE(sky->IsSelectedVisible());
    if (second == 3) kvtest::SaveScreenshot(sky, "labels_locked_ariane");
    ExpectCleanTexts();
    for (const PlacedLabel& p : Placed()) {
      if (p.request.rank != LabelRank::SelectedName && p.request.rank != LabelRank::NearTimeLabel) continue;
      const bool besideBox = p.request.anchor.Width() > 0;
      const auto known = sides.find(p.request.text);
      if (known == sides.end() || known->second.second != besideBox) {
        sides[p.request.text] = {p.side, besideBox};
        continue;
      }
      ++seen;
      EXPECT_EQ(static_cast<int>(p.side), static_cast<int>(known->second.first)) << p.request.text << " changed sides";
    }
  }
  EXPECT_GE(seen, 12);
}

// A low pass seen along the horizon: its labels crowd near the rise and the set, where the track
// runs close to the ground; its rise and set captions stand at their marks.
TEST_F(SkyLabels, ALowPassKeepsItsLabelsAndCaptionsApartAndAboveTheGround) {
  int chosen = -1;
  double rise = 0, set = 0;
  ASSERT_TRUE(LowPass(chosen, rise, set)) << "no low pass";
  const double jd = rise + (set - rise) * 0.3;
  Select(chosen, jd);
  const CSearchEvent pass(chosen, g_satDatabase->GetSatName(chosen), -1.0f, 0.0f, true, -1.0, -1.0, rise, set,
                          nullptr);
  ASSERT_TRUE(sky->CalcTrack(&pass));
  // Looking along the middle of the pass, low, wide enough to hold it all.
  SatCalcResult middle;
  ASSERT_TRUE(g_satDatabase->CalcSatAt(chosen, (rise + set) / 2, kCalcLookSun, &middle));
  Look(12, middle.azimuth, 100);
  Tick(jd);
  kvtest::SaveScreenshot(sky, "labels_low_pass");
  ExpectCleanTexts();
  ExpectTrackAtTimeLabels();
  EXPECT_GE(CountPlaced(LabelRank::TimeLabel) + CountPlaced(LabelRank::NearTimeLabel), 3);
  EXPECT_GE(CountPlaced(LabelRank::RiseSet), 1);
}

// The chart places its texts by the same rule: the low pass over the whole sky, with both grids'
// numbers and the compass letters outside the horizon circle. Its track is drawn through the time
// labels' points (in yellow here: in its shipped white it is one more line among the grids').
TEST_F(SkyLabels, TheChartPlacesItsTextsByTheSameRule) {
  int chosen = -1;
  double rise = 0, set = 0;
  ASSERT_TRUE(LowPass(chosen, rise, set)) << "no low pass";
  COptions& o = *g_options;
  ColourTextsAndTrack(chart, o.ChartFont, o.ChartTimeTick, o.ChartSatTrackColor, o.ChartSatTrackShadowColor);
  o.ChartEqGrid->flag = true;
  o.ChartHorGrid->flag = true;
  auto* chartProbe = apptest::ShowStill<kvtest::FrameReadback>(chart);
  const double jd = rise + (set - rise) * 0.3;
  ASSERT_TRUE(ShowPass(chart, chosen, rise, set));
  for (double fov : {0.0, 60.0}) {
    SCOPED_TRACE(fov);
    if (fov > 0) {
      SatCalcResult middle;
      ASSERT_TRUE(g_satDatabase->CalcSatAt(chosen, (rise + set) / 2, kCalcLookSun, &middle));
      chart->SetFov(fov, false);
      chart->LookAt(middle.elevation, middle.azimuth, false);
    }
    const int before = chartProbe->renders;
    g_mainFrame->SetTime(jd);
    chart->ResetCaches();
    chart->OnTimeChanged(jd);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return chartProbe->renders > before; }));
    kvtest::SaveScreenshot(chart, fov > 0 ? "labels_chart_low_pass" : "labels_chart_whole_sky");
    ExpectCleanTexts(chart, chartProbe);
    ExpectTrackAtTimeLabels(chart, chartProbe);
    EXPECT_GT(chart->GetLabelPlacer().GetPlaced().size(), 4u);
  }
}

// Both grids with their numbers, looking east at 30 degrees, and the first view (level, 100 degrees
// wide) with the horizontal grid: the numbers at the edges keep their units and their places apart,
// and the line through the centre has its number.
TEST_F(SkyLabels, GridNumbersAtTheEdgesKeepTheirUnitsAndTheirPlacesApart) {
  COptions& o = *g_options;
  o.SkyEqGrid->flag = true;
  o.SkyHorGrid->flag = true;
  o.SkyEqGridNumbers->value = true;
  o.SkyHorGridNumbers->value = true;
  const double jd = LocalTime(20, 19, 0, 0);
  Look(30, 90, 100);
  Tick(jd);
  kvtest::SaveScreenshot(sky, "labels_grids_east");
  ExpectCleanTexts();
  int numbers = 0;
  for (const PlacedLabel& p : Placed()) {
    if (p.request.rank != LabelRank::GridNumber) continue;
    ++numbers;
    const std::string& t = p.request.text;
    EXPECT_TRUE(t.back() == '\xB0' || t.back() == 'h') << t << ": no unit";
  }
  EXPECT_GT(numbers, 10);

  o.SkyEqGrid->flag = false;
  Look(0, 180, 100);
  Tick(jd);
  kvtest::SaveScreenshot(sky, "labels_first_view");
  ExpectCleanTexts();
  EXPECT_NE(FindText(LabelRank::GridNumber, "180\xB0"), nullptr) << "the centre's azimuth line has no number";
}

// A pass shown from a result list centres the satellite at the event's time: its name, its time
// labels and its rise caption do not print over each other.
TEST_F(SkyLabels, APassShownFromAListKeepsTheNameOffTheRiseCaption) {
  const int ariane = Satellite("ARIANE 40+ R/B");
  ASSERT_GE(ariane, 0);
  RiseSetList passes;
  ASSERT_TRUE(g_satDatabase->FindPasses(ariane, LocalTime(20, 18, 0, 0), LocalTime(20, 20, 0, 0), passes, false, true));
  ASSERT_GT(passes.Count(), 0);
  const double rise = passes[0]->start, set = passes[0]->end;
  ASSERT_NE(rise, 0.0);
  const CSearchEvent pass(ariane, g_satDatabase->GetSatName(ariane), -1.0f, 0.0f, true, -1.0, rise + 20.0 / 86400,
                          rise, set, nullptr);
  g_mainFrame->GoToEvent(pass);
  // The page the window turned to shows the event's time; the sky is then shown at it as the clock
  // would show it.
  apptest::RunEventLoopFor(300);
  wxNotebook* book = g_mainFrame->GetNotebook();
  book->SetSelection(book->FindPage(sky));
  g_mainFrame->StopTimeRun();
  Tick(g_mainFrame->GetTime());
  ASSERT_TRUE(sky->IsSelectedVisible());
  kvtest::SaveScreenshot(sky, "labels_go_to_pass");
  ExpectCleanTexts();
  EXPECT_NE(FindText(LabelRank::SelectedName, "ARIANE 40+ R/B"), nullptr);
}

// The highest of the shipped satellites at 19:00, turned under the head-up display at the top left:
// its name shows all the same, as near its box as the display leaves room, over no line of the
// display.
TEST_F(SkyLabels, TheSelectedNameShowsWhenTheSatelliteIsUnderTheHeadUpDisplay) {
  const double jd = LocalTime(20, 19, 0, 0);
  int highest = -1;
  double elevation = 20;
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) {
    SatCalcResult r;
    if (g_satDatabase->CalcSatAt(i, jd, kCalcLookSun, &r) && r.elevation > elevation) {
      elevation = r.elevation;
      highest = i;
    }
  }
  ASSERT_GE(highest, 0) << "no satellite high enough";
  Select(highest, jd);
  DrawnAfter([&] {
    sky->SetZoom(30, false);
    sky->CenterOnSatellite(highest, jd, true);
  });
  Tick(jd);
  // The satellite's box is the placer's mark; the display's area is what it reserved first.
  auto box = [&]() -> LabelBox {
    for (const LabelBox& r : sky->GetLabelPlacer().GetReserved())
      if (std::fabs(r.Width() - 34) < 1e-6 && std::fabs(r.Height() - 34) < 1e-6) return r;
    return LabelBox{};
  };
  ASSERT_FALSE(sky->GetLabelPlacer().GetReserved().empty());
  const LabelBox display = sky->GetLabelPlacer().GetReserved().front();
  const double targetX = display.left + 100, targetY = display.top - 30;
  // Turned a little at a time until the box sits where it should: the view's centre moves by as many
  // pixels as the box is off, the other way.
  for (int step = 0; step < 4; ++step) {
    const LabelBox b = box();
    ASSERT_GT(b.Width(), 0) << "no selection box";
    const double bx = (b.left + b.right) / 2, by = (b.bottom + b.top) / 2;
    if (std::hypot(bx - targetX, by - targetY) < 3) break;
    double altitude = 0, azimuth = 0;
    sky->ScreenToHorizontal(static_cast<int>(std::lround(probe->width / 2.0 + bx - targetX)),
                            static_cast<int>(std::lround(probe->height / 2.0 + by - targetY)), altitude, azimuth);
    Look(altitude, azimuth, 30);
    Tick(jd);
  }
  const LabelBox b = box();
  const double bx = (b.left + b.right) / 2, by = (b.bottom + b.top) / 2;
  ASSERT_TRUE(bx > display.left && bx < display.right && by > display.bottom && by < display.top)
      << "the box at " << bx << "," << by << " is not under the display";
  kvtest::SaveScreenshot(sky, "labels_selected_under_display");
  const PlacedLabel* name = FindText(LabelRank::SelectedName, g_satDatabase->GetSatName(highest).ToStdString());
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(name->box.Overlaps(display));
  EXPECT_TRUE(name->box.Within(LabelBox{0, 0, static_cast<double>(probe->width), static_cast<double>(probe->height)}));
  // Right under the display, in the box's column.
  EXPECT_NEAR(name->box.top, display.bottom, 1e-6);
  EXPECT_LT(name->box.left, b.right);
  EXPECT_GT(name->box.right, b.left);
}

// The shipped satellites' passes of a day, each seen shortly before its set (or after its rise) at
// a site: the selected satellite, its rise and set times, and where it was at its set.
struct Pass {
  int satellite;
  double rise, set;
  double setAzimuth;
};
std::vector<Pass> PassesOfTheDay(double latitude, double longitude) {
  apptest::PlaceObserver(latitude, longitude, 100);
  std::vector<Pass> passes;
  const double from = LocalTime(20, 0, 0, 0);
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) {
    RiseSetList found;
    if (!g_satDatabase->FindPasses(i, from, from + 1, found, false, true) || found.Count() == 0) continue;
    const CRiseSet& p = *found[0];
    SatCalcResult r;
    if (p.start == 0 || p.end == 0 || !g_satDatabase->CalcSatAt(i, p.end, kCalcLookSun, &r)) continue;
    passes.push_back(Pass{i, p.start, p.end, r.azimuth});
  }
  return passes;
}

// The selected satellite's set caption and the compass letters show whenever their point is in view,
// wherever the satellite's box and name and the other letters stand: every pass of the shipped
// satellites in a day, at Sydney and at Vienna, seen a hundred degrees wide, level, towards its set,
// shortly before it; in the horizontal and the equatorial mount, in the shipped text size and a
// larger one.
TEST_F(SkyLabels, TheSetCaptionAndTheCompassLettersShowWheneverTheirPointIsInView) {
  const struct {
    const char* site;
    double latitude, longitude;
    int mount;          // 1 equatorial, 2 horizontal
    int textSize;
    double before;      // seconds before the set
  } cases[] = {
      {"Sydney", -33.87, 151.21, 2, 14, 90},
      {"Vienna", 48.21, 16.37, 2, 24, 20},
      {"Sydney", -33.87, 151.21, 1, 14, 20},
  };
  int seen = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.site << ", mount " << c.mount << ", size " << c.textSize);
    sky->SetMountType(c.mount);
    g_options->SkyFont->SetSize(c.textSize);
    sky->ApplyFont();
    for (const Pass& pass : PassesOfTheDay(c.latitude, c.longitude)) {
      const std::string name = g_satDatabase->GetSatName(pass.satellite).Trim().ToStdString();
      SCOPED_TRACE(name);
      ASSERT_TRUE(ShowPass(sky, pass.satellite, pass.rise, pass.set));
      Look(0, pass.setAzimuth + 5, 100);
      Tick(pass.set - c.before / 86400);
      double x, y;
      probe->Project(sky->GetSetMarkPos(), x, y);
      if (!(x > 0 && x < probe->width && y > 0 && y < probe->height)) continue;
      ++seen;
      // And so does every compass letter whose point is in view.
      for (int k = 0; k < 4; ++k) {
        const char* letters[] = {"N", "E", "S", "W"};
        double lx, ly;
        if (probe->space->ProjectInFront(sky->HorizontalToView(0, 90 * k, 5), lx, ly) && lx >= 0 &&
            lx <= probe->width && ly >= 0 && ly <= probe->height) {
          EXPECT_NE(FindText(LabelRank::Compass, letters[k]), nullptr) << "no " << letters[k];
        }
      }
      const std::string caption = sky->GetSetText().ToStdString();
      const PlacedLabel* shown = FindText(LabelRank::RiseSet, caption);
      ASSERT_NE(shown, nullptr) << "no \"" << caption << "\"";
      EXPECT_TRUE(shown->box.Within(LabelBox{0, 0, static_cast<double>(probe->width), static_cast<double>(probe->height)}));
      double altitude = 0, azimuth = 0;
      sky->ScreenToHorizontal(static_cast<int>(std::lround(shown->box.left + 1)),
                              static_cast<int>(std::lround(shown->box.bottom + 1)), altitude, azimuth);
      EXPECT_GT(altitude, 0.0);
      // Under the box, by the south letter; under the selected name.
      if (c.mount == 2 && c.textSize == 14 && (name == "SERT 2" || name == "OAO 2")) {
        kvtest::SaveScreenshot(sky, name == "SERT 2" ? "labels_set_caption_by_box_and_letter"
                                                     : "labels_set_caption_by_name");
        ExpectCleanTexts();
      }
    }
  }
  EXPECT_GT(seen, 60);
}

// The same on the chart, plain and mirrored, in the larger text size: the four letters, the rise
// captions shortly after the rise and the set captions shortly before the set of every pass of the
// day at Vienna.
TEST_F(SkyLabels, TheChartShowsItsLettersAndTheRiseAndSetCaptionsInEveryPass) {
  COptions& o = *g_options;
  ColourTextsAndTrack(chart, o.ChartFont, o.ChartTimeTick, o.ChartSatTrackColor, o.ChartSatTrackShadowColor);
  auto* chartProbe = apptest::ShowStill<kvtest::FrameReadback>(chart);
  o.ChartFont->SetSize(24);
  chart->ApplyFont();
  int seen = 0;
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as shipped");
    o.ChartInvertMap->SetValue(mirrored);
    for (const Pass& pass : PassesOfTheDay(48.21, 16.37)) {
      const std::string name = g_satDatabase->GetSatName(pass.satellite).Trim().ToStdString();
      SCOPED_TRACE(name);
      ASSERT_TRUE(ShowPass(chart, pass.satellite, pass.rise, pass.set));
      chart->LookAt(chart->GetCenterAltitude(), chart->GetCenterAzimuth(), false);
      for (bool rising : {true, false}) {
        ChartAt(chart, chartProbe, rising ? pass.rise + 20.0 / 86400 : pass.set - 20.0 / 86400);
        ++seen;
        const std::string caption = (rising ? chart->GetRiseText() : chart->GetSetText()).ToStdString();
        const std::vector<PlacedLabel>& placed = chart->GetLabelPlacer().GetPlaced();
        for (const std::string& text : {caption, std::string("N"), std::string("E"), std::string("S"), std::string("W")})
          EXPECT_TRUE(std::any_of(placed.begin(), placed.end(),
                                  [&](const PlacedLabel& p) { return p.request.text == text; }))
              << "no \"" << text << "\"";
        if (!mirrored && !rising && name == "ERS-1") {
          kvtest::SaveScreenshot(chart, "labels_chart_set_caption_by_box");
          ExpectCleanTexts(chart, chartProbe);
        }
      }
    }
  }
  EXPECT_GT(seen, 100);
}

// The Sun and the Moon in the sky and on the chart at noon of 20 January 2018 at Vienna: each disk as
// the view draws it is among what the placer keeps texts clear of.
TEST_F(SkyLabels, TheSunsAndTheMoonsDisksAreKeptClearOfTexts) {
  apptest::PlaceObserver(48.21, 16.37, 100);
  const double jd = LocalTime(20, 13, 0, 0);
  auto covered = [](const LabelPlacer& placer, double x, double y, double radius) {
    for (const LabelBox& d : placer.GetAvoided())
      if (std::fabs((d.left + d.right) / 2 - x) < 2 && std::fabs((d.bottom + d.top) / 2 - y) < 2 &&
          std::fabs(d.Width() - 2 * radius) < std::max(3.0, 0.1 * radius))
        return true;
    return false;
  };
  Tick(jd);
  CSolarSystem* bodies = sky->GetSolarSystem();
  ASSERT_NE(bodies, nullptr);
  for (const CPlanet* body : {static_cast<const CPlanet*>(bodies->sun), static_cast<const CPlanet*>(bodies->moon)}) {
    SCOPED_TRACE(body == bodies->sun ? "the Sun" : "the Moon");
    ASSERT_GT(body->altitude, 5.0);
    const double altitude = body->altitude, azimuth = body->azimuth;
    Look(altitude, azimuth, 5);
    Tick(jd);
    ASSERT_TRUE(body->visible);
    double x, y;
    probe->Project(sky->HorizontalToView(altitude, azimuth, 0.5), x, y);
    EXPECT_TRUE(covered(sky->GetLabelPlacer(), x, y, body->displayRadius * probe->height / 5)) << x << "," << y;
  }
}

// The program with every shipped satellite loaded and named.
struct SkyLabelsWholeCatalogue : SkyLabels {
  void BeforeStart() override {
    apptest::SetIniField(dir / "Ini/satellites.ini", "LoadTles", "value", "gpredict.txt|visual.txt");
  }
};

// Looking north over the whole catalogue's names, a hundred degrees wide: the north letter stands
// among them, and so does every other letter whose point is in view.
TEST_F(SkyLabelsWholeCatalogue, TheCompassLettersStandAmongTheWholeCataloguesNames) {
  ASSERT_GT(g_satDatabase->GetSatCount(), 900);
  const double jd = LocalTime(20, 19, 0, 0);
  Look(0, 0, 100);
  Tick(jd);
  kvtest::SaveScreenshot(sky, "labels_whole_catalogue_north");
  ExpectCleanTexts();
  EXPECT_GE(CountPlaced(LabelRank::SatelliteName), 15);
  EXPECT_NE(FindText(LabelRank::Compass, "N"), nullptr);
  // The letters whose points lie in the window: the horizon's azimuths from edge to edge.
  for (const char* letter : {"E", "S", "W"}) {
    SCOPED_TRACE(letter);
    const double azimuth = letter[0] == 'E' ? 90 : letter[0] == 'S' ? 180 : 270;
    bool inView = false;
    for (int x = 0; x <= probe->width && !inView; x += 4)
      for (int y = 0; y <= probe->height && !inView; y += 4) {
        double altitude = 0, a = 0;
        sky->ScreenToHorizontal(x, y, altitude, a);
        inView = std::fabs(altitude) < 0.5 && std::fabs(std::remainder(a - azimuth, 360.0)) < 0.5;
      }
    EXPECT_EQ(FindText(LabelRank::Compass, letter) != nullptr, inView);
  }
}

// The chart with the track and time labels of IRIDIUM 129 [+]'s pass from 19:00:11 to 19:15:17, at
// 19:10:04, as it is and mirrored: the four letters and both captions stand, though the label of
// 19:15:00 next to the satellite's place crowds the south letter and the set caption; the label the
// satellite has just passed stands as well.
TEST_F(SkyLabelsWholeCatalogue, TheChartKeepsItsLettersAndCaptionsAmongTheTimeLabels) {
  COptions& o = *g_options;
  ColourTextsAndTrack(chart, o.ChartFont, o.ChartTimeTick, o.ChartSatTrackColor, o.ChartSatTrackShadowColor);
  auto* chartProbe = apptest::ShowStill<kvtest::FrameReadback>(chart);
  const int iridium = Satellite("IRIDIUM 129 [+]");
  ASSERT_GE(iridium, 0);
  RiseSetList passes;
  ASSERT_TRUE(g_satDatabase->FindPasses(iridium, LocalTime(20, 18, 55, 0), LocalTime(20, 19, 20, 0), passes, false,
                                        true));
  ASSERT_GT(passes.Count(), 0);
  const double jd = LocalTime(20, 19, 10, 4);
  ASSERT_TRUE(ShowPass(chart, iridium, passes[0]->start, passes[0]->end));
  ASSERT_EQ(chart->GetRiseText(), "Rise 19:00:11");
  ASSERT_EQ(chart->GetSetText(), "Set 19:15:17");
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as shipped");
    // As the options dialog applies the mirror.
    o.ChartInvertMap->SetValue(mirrored);
    chart->LookAt(chart->GetCenterAltitude(), chart->GetCenterAzimuth(), false);
    ChartAt(chart, chartProbe, jd);
    kvtest::SaveScreenshot(chart, mirrored ? "labels_chart_iridium_mirrored" : "labels_chart_iridium");
    ExpectCleanTexts(chart, chartProbe);
    const std::vector<PlacedLabel>& placed = chart->GetLabelPlacer().GetPlaced();
    auto shown = [&](const std::string& text) {
      return std::any_of(placed.begin(), placed.end(), [&](const PlacedLabel& p) { return p.request.text == text; });
    };
    for (const char* text : {"N", "E", "S", "W", "Rise 19:00:11", "Set 19:15:17", "19:10:00"})
      EXPECT_TRUE(shown(text)) << text;
  }
}

}  // namespace
