// The view tick: when satellites are rescanned and recomputed, how their markers are coloured and
// placed, when the status texts are rebuilt, the figures' segments, the target's place and text, and
// the pace of everything else, and how the view follows the running clock.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "ViewBaseTestSupport.h"
#include "astro/AngleMath.h"
#include "astro/Planet.h"
#include "astro/StarCatalog.h"
#include "astro/SunMoonLow.h"
#include "core/AngleConstants.h"
#include "observations/Measurement.h"
#include "platform/base/TickCount.h"
#include "settings/BoolChoiceVar.h"
#include "settings/LangTable.h"
#include "settings/StringVar.h"

namespace {
using viewtest::ProbeView;
using viewtest::ViewWorld;

// Records are ordered by candidate and not by satellite number, so the satellite has to be
// searched for by satIndex. Null means it is not a candidate of the last scan.
SatViewRecord* RecordOf(CSatellitePanel& view, int satellite) {
  for (int i = 0; i < view.GetCandidateCount(); ++i)
    if (view.GetSatRecords()[i].satIndex == satellite) return &view.GetSatRecords()[i];
  return nullptr;
}

// A world with satellite 0 at least 30 degrees high at t0.
struct SatelliteUp {
  // The host gets the same time as t0, so what the view asks of its clock agrees with what the
  // tests pass in. A t0 of 0 is taken by the tests as no such moment found.
  SatelliteUp() {
    t0 = ViewWorld::TimeAbove(0, ViewWorld::Start(), 30.0);
    world.host.time = t0;
  }
  ProbeView& view() { return *world.view; }
  // The record is looked up on each call because a scan refills the list and may put the satellite
  // elsewhere. EXPECT is used since ASSERT cannot appear in a function that returns a value.
  SatViewRecord& Record() {
    SatViewRecord* r = RecordOf(view(), 0);
    EXPECT_NE(r, nullptr);
    return *r;
  }
  ViewWorld world;
  double t0 = 0.0;
};

// Distance from the origin of the view's plane, where the horizon is the circle of radius 90.
double Radius(const XYZ& p) { return std::hypot(p.x, p.y); }

// Replaces one line of the working directory's language file and reads it again.
void SetCaption(const std::string& key, const std::string& text) {
  // The key must be followed by a space or an equals sign to match, so a longer key that starts
  // the same way keeps its line.
  std::ifstream in("Languages/english/lang.dat");
  std::stringstream out;
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, key.size() + 1, key + " ") != 0 && line.compare(0, key.size() + 1, key + "=") != 0)
      out << line << "\n";
  out << key << " = " << text << "\n";
  // The file is closed before the same path is written; its remaining lines are already held in
  // out.
  in.close();
  kvtest::WriteFile("Languages/english/lang.dat", out.str());
  // The table is loaded first and the panel's kept captions dropped after it, so the next text is
  // built from the new line.
  g_options->GetLangTable()->Load("english");
  CSatellitePanel::ForgetCaptions();
}
}  // namespace

// ---- Candidates and recomputation ----

TEST(ViewTick, SatellitesAreRescannedOnlyWhenTheTimeHasMovedMoreThan428SecondsEitherWay) {
  SatelliteUp s;
  ASSERT_NE(s.t0, 0.0);
  struct Case {
    double seconds;
    bool rescan;
  } cases[] = {{428.0, false}, {429.0, true}, {-428.0, false}, {-429.0, true}};
  for (const Case& c : cases) {
    // Each case starts without records, so the scan at t0 does not depend on the time the previous
    // case left behind.
    s.view().ResetSatellites();
    ASSERT_TRUE(s.view().UpdateSatellites(s.t0));
    EXPECT_EQ(s.view().ScanTime(), s.t0);
    const double t = JdPlusSeconds(s.t0, c.seconds);
    s.view().UpdateSatellites(t);
    // The limit lies between 428 and 429 seconds in both directions. Within it the scan time stays
    // at t0 even though the view was given a later or earlier time.
    EXPECT_EQ(s.view().ScanTime(), c.rescan ? t : s.t0) << c.seconds;
  }
}

TEST(ViewTick, ASatelliteIsRecomputedOnlyOnceItCouldHaveMovedVisiblyUnlessItIsSelected) {
  SatelliteUp s;
  // A satellite of 0.1 degree per second. With the clock standing the tolerance is half the
  // threshold of 0.2 % of the view radius; a running clock in a wide view tolerates less.
  struct Case {
    bool running;
    double radius;  // degrees
    double seconds;
    bool selected;
    bool recomputed;
  } cases[] = {
      {false, 50.0, 0.45, false, false}, {false, 50.0, 0.55, false, true}, {true, 50.0, 0.15, false, false},
      {true, 50.0, 0.25, false, true},   {true, 20.0, 0.10, false, false}, {true, 20.0, 0.18, false, true},
      {true, 5.0, 0.04, false, false},   {true, 5.0, 0.06, false, true},   {false, 50.0, 0.01, true, true},
  };
  // Two cases in numbers: at a radius of 50 the threshold is 0.1 degree and its half 0.05, reached
  // after 0.5 s, between the 0.45 and 0.55 cases. At a radius of 5 the half is 0.005 degree,
  // reached after 0.05 s, between 0.04 and 0.06.
  for (const Case& c : cases) {
    s.world.host.running = c.running;
    s.view().SetViewRadius(c.radius);
    // The selected satellite is recomputed even after 0.01 s, when it has moved just 0.001 degree.
    s.view().SelectSatellite(c.selected ? 0 : -1);
    s.view().ResetSatellites();
    s.view().UpdateSatellites(s.t0);
    // The reference stays good over the second update because less than a second passes, far too
    // little for a new scan.
    SatViewRecord& r = s.Record();
    // The speed is planted after the first computation, which would have overwritten it, and
    // decides how far the satellite is thought to have moved.
    r.angularSpeed = 0.1;
    r.shadow = 0.0;
    const double t = JdPlusSeconds(s.t0, c.seconds);
    s.view().UpdateSatellites(t);
    EXPECT_EQ(r.calcTime, c.recomputed ? t : s.t0) << c.running << " " << c.radius << " " << c.seconds;
    // A recomputation leaves the shadow at -1, which marks the light as still to be worked out.
    // The planted 0 surviving proves the record was not touched.
    EXPECT_EQ(r.shadow, c.recomputed ? -1.0 : 0.0);
  }
}

TEST(ViewTick, ARecomputedSatelliteHoldsItsLookAnglesAndItsLightAsTheDatabaseComputesThem) {
  SatelliteUp s;
  // The whole tick is needed here, since UpdateSatellites alone leaves the light undetermined.
  s.view().OnTimeChanged(s.t0);
  SatViewRecord& r = s.Record();
  SatCalcResult expected;
  ASSERT_TRUE(g_satDatabase->CalcSatAt(0, s.t0, kCalcLookSun, &expected));
  EXPECT_NEAR(r.altitude, expected.elevation, 1e-9);
  EXPECT_NEAR(r.azimuth, expected.azimuth, 1e-9);
  EXPECT_NEAR(r.range, expected.range, 1e-6);
  EXPECT_NEAR(r.angularSpeed, expected.angularMotion, 1e-9);
  EXPECT_EQ(r.shadow, expected.illumination);
  // The magnitude depends on both range and sun angle, so the expected one is built from the same
  // result that gave the look angles.
  EXPECT_NEAR(r.magnitude, g_satDatabase->GetSatMagnitude(0, expected.range, expected.sunAngle), 1e-3);
}

// ---- Markers ----

TEST(ViewTick, MarkerColoursFollowShadowMagnitudeAndTheColourSwitches) {
  SatelliteUp s;
  s.view().OnTimeChanged(s.t0);
  // Pure red for known magnitudes and pure green for unknown ones, so each result tells which of
  // the two colours it came from.
  s.view().satColour[0] = 255;
  s.view().satColour[1] = 0;
  s.view().satColour[2] = 0;
  s.view().satMColour[0] = 0;
  s.view().satMColour[1] = 255;
  s.view().satMColour[2] = 0;
  struct Case {
    double shadow;
    float magnitude;
    bool colourOn, mColourOn;
    int rgb[3];
  } cases[] = {
      {1.0, 600.0f, true, true, {100, 100, 255}},  // in shadow, whatever else
      {0.5, 3.0f, true, false, {100, 100, 255}},
      {0.0, 600.0f, true, true, {0, 255, 0}},      // unknown magnitude takes its own colour
      {0.0, 600.0f, true, false, {127, 127, 127}},  // ... or fades as the faintest
      {0.0, 3.0f, true, false, {255, 0, 0}},        // brighter than 4: unfaded
      {0.0, 4.0f, true, true, {255, 0, 0}},
      {0.0, 6.0f, true, false, {143, 111, 111}},    // 2.8^-2 of the way from grey
      {0.0, 10.0f, true, false, {127, 127, 127}},
      {0.0, 12.0f, true, false, {127, 127, 127}},
      {0.0, 6.0f, false, true, {255, 0, 0}},        // no fading: the plain colour
  };
  // The fading in numbers: the share of the satellite's colour is 2.8 to the power of 4 minus the
  // magnitude. At 4 it is 1; at 6 it is about 0.128, which lifts red from grey 127 to 143 and
  // lowers the others to 111; at 10 it is about 0.002, too little to leave grey.
  for (const Case& c : cases) {
    SatViewRecord& r = s.Record();
    r.shadow = c.shadow;
    r.magnitude = c.magnitude;
    // Colours are worked out only for records whose flag is down, so it has to be cleared for each
    // case.
    r.colourValid = 0;
    s.view().satColorOn = c.colourOn;
    s.view().satMColorOn = c.mColourOn;
    s.view().UpdateSatelliteMarkers();
    EXPECT_EQ(r.colourValid, 1);
    EXPECT_EQ(r.colour[0], c.rgb[0]) << c.shadow << " " << c.magnitude;
    EXPECT_EQ(r.colour[1], c.rgb[1]) << c.shadow << " " << c.magnitude;
    EXPECT_EQ(r.colour[2], c.rgb[2]) << c.shadow << " " << c.magnitude;
  }
  // The colour stays until the satellite is computed again; the marker stands where the satellite is.
  SatViewRecord& r = s.Record();
  // The shadow alone changes and the flag stays up, so the red of the last case must remain
  // instead of turning to the shadow colour.
  r.shadow = 1.0;
  s.view().UpdateSatelliteMarkers();
  EXPECT_EQ(r.colour[0], 255);
  EXPECT_EQ(s.view().GetMarkerViewPos(r), s.view().HorizontalToView(r.altitude, r.azimuth, 0.7));
}

TEST(ViewTick, ASatelliteIsVisibleAboveTheHorizonInsideTheViewsConeAndAnywhereUpWithARadiusOf90) {
  SatelliteUp s;
  s.view().OnTimeChanged(s.t0);
  const SatViewRecord& r = s.Record();
  // The remainder keeps the azimuth below 360: 250 becomes 430 and then 70.
  const double opposite = std::fmod(r.azimuth + 180.0, 360.0);
  struct Case {
    double radius, centreAltitude, centreAzimuth;
    bool visible;
  } cases[] = {
      {10.0, r.altitude, r.azimuth, true},
      {10.0, r.altitude - 15.0, r.azimuth, false},
      {89.9, 0.0, opposite, false},
      {90.0, 0.0, opposite, true},
  };
  // Centred on the horizon opposite, a satellite 30 degrees high is 150 degrees away, outside a
  // cone of 89.9. A radius of 90 skips the cone, so being above the horizon is enough.
  for (const Case& c : cases) {
    s.view().SetViewRadius(c.radius);
    s.view().SetCenter(c.centreAltitude, c.centreAzimuth);
    s.view().UpdateSatelliteMarkers();
    EXPECT_EQ(s.Record().visible, c.visible ? 1 : 0) << c.radius << " " << c.centreAltitude;
  }
  // Candidates below the horizon are never visible, whatever the view.
  for (int i = 0; i < s.view().GetCandidateCount(); ++i) {
    const SatViewRecord& other = s.view().GetSatRecords()[i];
    if (other.altitude <= 0.0) {
      EXPECT_EQ(other.visible, 0);
    }
  }
}

TEST(ViewTick, NameTextsExistWhileNamesAreDrawnAndGoWithTheNextScanOrAReset) {
  SatelliteUp s;
  // The option has to be on before the tick, which is what makes the texts.
  g_options->DrawSatNames->SetValue(true);
  s.view().OnTimeChanged(s.t0);
  EXPECT_TRUE(s.view().HasSatelliteLabels());
  ASSERT_NE(s.Record().name, nullptr);
  EXPECT_EQ(*s.Record().name, g_satDatabase->GetSatName(0));

  // Names switched off: the next scan zero-fills the records, so their texts are freed first.
  const int held = s.view().NamesHeld();
  g_options->DrawSatNames->SetValue(false);
  // 429 seconds is just enough to force a scan.
  s.view().OnTimeChanged(JdPlusSeconds(s.t0, 429.0));
  EXPECT_EQ(s.view().namesFreed, held);
  EXPECT_EQ(s.view().NamesHeld(), 0);
  EXPECT_FALSE(s.view().HasSatelliteLabels());

  g_options->DrawSatNames->SetValue(true);
  // One second after the last scan no new one is due, so the names come back by filling in the
  // existing records.
  s.view().OnTimeChanged(JdPlusSeconds(s.t0, 430.0));
  EXPECT_TRUE(s.view().HasSatelliteLabels());
  s.view().ResetSatellites();
  EXPECT_EQ(s.view().GetSatRecords(), nullptr);
  EXPECT_EQ(s.view().GetCandidateCount(), 0);
  EXPECT_FALSE(s.view().HasSatelliteLabels());
  s.view().OnTimeChanged(JdPlusSeconds(s.t0, 431.0));
  EXPECT_NE(s.view().GetSatRecords(), nullptr);
  // The reset makes the next tick scan although the last scan was only two seconds earlier.
  EXPECT_EQ(s.view().ScanTime(), JdPlusSeconds(s.t0, 431.0));
}

TEST(ViewTick, RecordsFollowADatabaseThatGrewOrShrankWithoutAReset) {
  SatelliteUp s;
  g_options->DrawSatNames->SetValue(true);
  s.view().OnTimeChanged(s.t0);
  ASSERT_EQ(s.view().RecordCount(), 12);
  struct Case {
    int satellites;
  } cases[] = {{40}, {3}};
  for (const Case& c : cases) {
    kvtest::WriteFile(s.world.dir / "tle/sats.txt", viewtest::MadeUpSatellites(c.satellites));
    ASSERT_TRUE(g_satDatabase->ReloadElements());
    ASSERT_EQ(g_satDatabase->GetSatCount(), c.satellites);
    // Only one second has passed since the scan, so it is the changed number of satellites, not
    // the time, that makes the records follow. On the second pass the time does not move at all.
    s.view().OnTimeChanged(JdPlusSeconds(s.t0, 1.0));
    EXPECT_EQ(s.view().RecordCount(), c.satellites);
    // After shrinking to 3 no record may still name satellites 3 to 39, which the database can no
    // longer answer for.
    for (int i = 0; i < s.view().GetCandidateCount(); ++i) EXPECT_LT(s.view().GetSatRecords()[i].satIndex, c.satellites);
  }
}

// ---- Status texts ----

TEST(ViewTick, TheSelectedSatellitesStatusIsRebuiltForANewSelectionOrANewTimeOnly) {
  SatelliteUp s;
  auto& host = s.world.host;
  s.view().SelectSatellite(0);
  EXPECT_EQ(host.selected, 0);
  // The first tick both finds the satellite and builds its text; the selection before it had no
  // record to build from.
  s.view().OnTimeChanged(s.t0);
  ASSERT_EQ(host.statusSets[1], 1);
  const wxString text = host.status[1];
  EXPECT_EQ(s.view().GetSatelliteStatusText(), text);
  EXPECT_TRUE(text.StartsWith("SAT 90001 (90001)")) << text;
  const SatViewRecord& r = s.Record();
  // A nonzero shadow, full or partial, replaces the magnitude by the shadow caption.
  const wxString magnitude = TranslateKey(r.shadow != 0.0 ? "mag_shadow" : "mag_unknown");
  EXPECT_TRUE(text.EndsWith(magnitude)) << text;
  EXPECT_TRUE(text.Contains(wxString::Format("%.1f", r.altitude))) << text;

  // Same satellite and same time, so the text is not built again.
  s.view().UpdateSatelliteMarkers();
  EXPECT_EQ(host.statusSets[1], 1);

  // Dropping the selection also drops the satellite the text was built for, so choosing it again
  // rebuilds the text even at an unchanged time.
  s.view().SelectSatellite(-1);
  EXPECT_EQ(s.view().GetSatelliteStatusText(), "");
  s.view().SelectSatellite(0);
  s.view().UpdateSatelliteMarkers();
  EXPECT_EQ(host.statusSets[1], 2);

  // The last status time is shared: a view whose status satellite is the selected one does not
  // build the text again for a time another view has just built it for.
  ProbeView other(s.world.frame);
  other.SelectSatellite(0);
  other.OnTimeChanged(s.t0);
  // The second view has no status satellite of its own yet, so it builds the text although t0 is
  // already covered.
  EXPECT_EQ(host.statusSets[1], 3);
  const double t1 = JdPlusSeconds(s.t0, 1.0);
  other.OnTimeChanged(t1);
  EXPECT_EQ(host.statusSets[1], 4);
  // The other view has just built the text for t1 and this view already has satellite 0 as its
  // status satellite, so the count stays at 4.
  s.view().OnTimeChanged(t1);
  EXPECT_EQ(host.statusSets[1], 4);
  s.view().OnTimeChanged(JdPlusSeconds(s.t0, 2.0));
  EXPECT_EQ(host.statusSets[1], 5);
}

TEST(ViewTick, CaptionsThatDoNotTakeTheArgumentsGiveWayToTheProgramsOwnFormats) {
  SatelliteUp s;
  // Each caption is wrong in kind or number of its arguments. Such a format must be turned down
  // before use, because a variable argument call would read the wrong data with it.
  SetCaption("mainfrm_status_sat", "%d %s");
  SetCaption("status_time", "%d");
  SetCaption("mainfrm_status_star_short", "%s %s");
  s.view().SelectSatellite(0);
  s.view().SetTargetStar(*g_astroEngine->GetBSC()->FindByHR(424));
  // The tick comes after all three captions are replaced, so the status, time and target texts
  // each meet a format that does not fit.
  s.view().OnTimeChanged(s.t0);
  EXPECT_TRUE(s.world.host.status[1].StartsWith("SAT 90001 (90001)  El: ")) << s.world.host.status[1];
  EXPECT_EQ(s.world.host.status[2], FormatLocalDateTime(s.t0));
  EXPECT_TRUE(s.view().GetHud()->target.StartsWith(s.view().GetViewTarget()->GetName() + "  Alt: "));
}

TEST(ViewTick, ASelectedSatelliteOutOfReachClearsTheStatusTheTrackAndTheLock) {
  SatelliteUp s;
  auto& host = s.world.host;
  s.view().OnTimeChanged(s.t0);
  // Looks for a satellite the scan at t0 left out, which therefore has no record to build a status
  // from.
  int gone = -1;
  for (int i = 0; i < g_satDatabase->GetSatCount() && gone < 0; ++i)
    if (!RecordOf(s.view(), i)) gone = i;
  ASSERT_GE(gone, 0) << "every satellite is a candidate";
  // Old text, track mode and lock are planted so that the clearing of each can be seen.
  host.status[1] = "old";
  host.trackMode = true;
  host.locked = true;
  s.view().SelectSatellite(gone);
  // One second later no scan is due, so the candidates are the ones the satellite was found
  // missing from.
  s.view().OnTimeChanged(JdPlusSeconds(s.t0, 1.0));
  EXPECT_EQ(host.status[1], "");
  EXPECT_EQ(s.view().trackClears, 1);
  EXPECT_FALSE(host.locked);
}

TEST(ViewTick, TheTrackIsComputedForASelectedSatelliteUpAndAgainWhenItsTimeLeavesTheTrack) {
  SatelliteUp s;
  s.world.host.trackMode = true;
  s.view().SelectSatellite(0);
  // With track mode on, the selection itself already asks for a track before any tick.
  EXPECT_EQ(s.view().trackComputations, 1);
  s.view().OnTimeChanged(s.t0);
  EXPECT_EQ(s.view().trackComputations, 2);  // up and no track yet

  // The probe only counts computations, so the test itself declares the track present and sets its
  // span.
  s.view().SetTrackComputed(true);
  s.view().SetTrackSpan(JdPlusSeconds(s.t0, -300.0), JdPlusSeconds(s.t0, 300.0));
  s.view().OnTimeChanged(JdPlusSeconds(s.t0, 1.0));
  EXPECT_EQ(s.view().trackComputations, 2);
  // The track now ends 1.5 s after t0 and the tick comes at 2 s, outside it, so it has to be
  // computed anew.
  s.view().SetTrackSpan(JdPlusSeconds(s.t0, -300.0), JdPlusSeconds(s.t0, 1.5));
  s.view().OnTimeChanged(JdPlusSeconds(s.t0, 2.0));
  EXPECT_EQ(s.view().trackComputations, 3);
}

// ---- Figures ----

TEST(ViewTick, FigureSegmentsEndOnOrAboveTheHorizonAndBelowOnesAreLeftOut) {
  SatelliteUp s;
  s.view().OnTimeChanged(s.t0);

  // Stars stand in the figure two by two, each pair one segment: 0 with 1, 2 with 3. A segment
  // counts unless both ends are below the horizon. The altitudes are those the tick above left in
  // the stars.
  int expected = 0;
  for (const auto& figure : g_astroEngine->GetConstellationFigures())
    for (int i = 0; i + 1 < figure->GetStarCount(); i += 2)
      if (!(figure->GetStar(i)->altitude < 0.0 && figure->GetStar(i + 1)->altitude < 0.0)) ++expected;
  // The segments as the view draws them.
  auto scene = [&](const HorizontalSegments& segments) {
    std::vector<XYZ> points;
    for (const HorizontalPoint& p : segments) points.push_back(s.view().GetSegmentViewPos(p));
    return points;
  };
  const std::vector<XYZ> lines = scene(s.view().GetConstellationSegments());
  ASSERT_GT(expected, 0);
  // Two points for each segment kept.
  EXPECT_EQ(static_cast<int>(lines.size()), 2 * expected);

  for (const std::vector<XYZ>& segments : {lines, scene(s.view().GetMilkyWaySegments())}) {
    ASSERT_GT(segments.size(), 0u);
    ASSERT_EQ(segments.size() % 2, 0u);
    int clipped = 0;
    for (size_t i = 0; i < segments.size(); i += 2) {
      const XYZ& a = segments[i];
      const XYZ& b = segments[i + 1];
      EXPECT_EQ(a.z, 0.25);
      EXPECT_LE(Radius(a), 90.0 + 1e-9);
      EXPECT_LE(Radius(b), 90.0 + 1e-9);
      // An end on the circle of radius 90 was cut there. At least one is required below, or the
      // test would pass without any clipping.
      if (std::fabs(Radius(a) - 90.0) < 1e-9 || std::fabs(Radius(b) - 90.0) < 1e-9) ++clipped;
    }
    EXPECT_GT(clipped, 0);
  }

  // A clipped end lies where the chart segment between the stars' own places meets the horizon.
  int checked = 0;
  // Counts the segments the view kept, so that points 2n and 2n + 1 belong to the pair at hand.
  // The skipping below must follow the view's own rule, otherwise every later comparison uses the
  // wrong segment.
  int n = 0;
  for (const auto& figure : g_astroEngine->GetConstellationFigures()) {
    for (int i = 0; i + 1 < figure->GetStarCount(); i += 2) {
      const STAR* a = figure->GetStar(i);
      const STAR* b = figure->GetStar(i + 1);
      if (a->altitude < 0.0 && b->altitude < 0.0) continue;
      const XYZ pa = s.view().HorizontalToView(a->altitude, a->azimuth, 0.25);
      const XYZ pb = s.view().HorizontalToView(b->altitude, b->azimuth, 0.25);
      const XYZ& qa = lines[2 * n];
      const XYZ& qb = lines[2 * n + 1];
      ++n;
      // Pairs with both ends below were skipped, so equal sides here mean both are up, and such a
      // segment must be passed on unchanged.
      if ((a->altitude < 0.0) == (b->altitude < 0.0)) {
        EXPECT_EQ(qa, pa);
        EXPECT_EQ(qb, pb);
        continue;
      }
      // Exactly one end is below; that end was moved to the horizon and the other must stay where
      // its star is.
      const XYZ& above = a->altitude < 0.0 ? qb : qa;
      const XYZ& moved = a->altitude < 0.0 ? qa : qb;
      EXPECT_EQ(above, a->altitude < 0.0 ? pb : pa);
      EXPECT_NEAR(Radius(moved), 90.0, 1e-6);
      // The clipping chart is the equidistant one; on the horizon it agrees with the view's plane.
      double ax, ay, bx, by;
      HorizontalToEquidistant(a->altitude, a->azimuth, ax, ay);
      HorizontalToEquidistant(b->altitude, b->azimuth, bx, by);
      const double dx = bx - ax, dy = by - ay, ex = moved.x - ax, ey = moved.y - ay;
      // The cross product divided by the length is the distance of the moved end from the line
      // through both stars, which must be nil.
      EXPECT_NEAR((dx * ey - dy * ex) / std::hypot(dx, dy), 0.0, 1e-6);
      // The dot product from 0 to the squared length puts the moved end between the two stars and
      // not on the line's extension.
      EXPECT_GE(ex * dx + ey * dy, 0.0);
      EXPECT_LE(ex * dx + ey * dy, dx * dx + dy * dy);
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(ViewTick, ConstellationFiguresNeedTheBrightStarCatalogueSwitchedOn) {
  SatelliteUp s;
  s.view().OnTimeChanged(s.t0);
  EXPECT_GT(s.view().GetConstellationSegments().size(), 0u);
  // Switched off, the figures go rather than stay where the sky was.
  g_options->BSCCat->flag = false;
  s.view().OnTimeChanged(JdPlusSeconds(s.t0, 60.0));
  EXPECT_EQ(s.view().GetConstellationSegments().size(), 0u);
  // The Milky Way does not hang on the star catalogue's switch, so it must still be there.
  EXPECT_GT(s.view().GetMilkyWaySegments().size(), 0u);
}

// ---- Target, HUD and pace ----

TEST(ViewTick, TheTargetIsPlacedAndNamedInTheHeadUpDisplayWithItsMagnitudeWhenItHasOne) {
  SatelliteUp s;
  ProbeView& view = s.view();
  STAR* vega = g_astroEngine->GetBSC()->FindByHR(7001);
  STAR* procyon = g_astroEngine->GetBSC()->FindByHR(2943);
  view.SetTargetStars(*vega, *procyon);
  view.OnTimeChanged(s.t0);
  const ViewTarget& target = *view.GetViewTarget();
  // The target holds copies of its stars, so the catalogue's own Procyon has to be brought to the
  // same time before the places can be compared.
  g_astroEngine->UpdateStar(s.t0, procyon);
  EXPECT_EQ(view.GetTargetViewPos(), view.HorizontalToView(target.GetAltitude(), target.GetAzimuth(), 0.0));
  // The two markers get different depths, 0 for the first star and 0.1 for the second.
  EXPECT_EQ(view.GetSecondTargetViewPos(), view.HorizontalToView(procyon->altitude, procyon->azimuth, 0.1));
  EXPECT_TRUE(view.GetHud()->target.StartsWith(target.GetName()));
  EXPECT_TRUE(view.GetHud()->target.EndsWith(wxString::Format("Mag:%.1f", target.GetMagnitude())))
      << view.GetHud()->target;

  // A measurement is placed at the view's time or at its own, as the setting says; it has no
  // magnitude to show.
  MeasRecord m;
  m.objectNumber = 12345;
  m.jd = JdPlusSeconds(s.t0, -3 * 3600.0);
  m.raOfDate = 2.0;
  m.decOfDate = 0.6;
  view.SetTargetMeasurement(m);
  // Setting 1 places the measurement at the view's time, setting 2 at its own, three hours
  // earlier, so the two places clearly differ.
  for (int angleType : {1, 2}) {
    g_options->MeasAngleType->SetValue(angleType);
    // The setting doubles as the number of seconds, which gives each pass a new time. The expected
    // place below uses the same sum.
    view.OnTimeChanged(JdPlusSeconds(s.t0, angleType));
    double altitude = 0.0, azimuth = 0.0;
    g_astroEngine->RaDecToAltAz(angleType == 1 ? JdPlusSeconds(s.t0, angleType) : m.jd, m.raOfDate, m.decOfDate,
                                altitude, azimuth);
    EXPECT_EQ(view.GetViewTarget()->GetAltitude(), altitude);
    EXPECT_EQ(view.GetViewTarget()->GetAzimuth(), azimuth);
    EXPECT_FALSE(view.GetHud()->target.Contains("Mag")) << view.GetHud()->target;
    EXPECT_TRUE(view.GetHud()->target.StartsWith(view.GetViewTarget()->GetName()));
  }
}

TEST(ViewTick, EachTickRedrawsOnceAndRefreshesEachKindAtItsOwnPace) {
  SatelliteUp s;
  ProbeView& view = s.view();
  struct Step {
    double seconds;
    int statusTimes, skyColours, bodyUpdates;
  } steps[] = {{0.0, 1, 1, 1}, {0.1, 1, 1, 1}, {0.3, 2, 1, 1}, {1.5, 3, 1, 2}, {302.0, 4, 2, 3}};
  int ticks = 0;
  // The counts add up over the steps. At 0.1 s nothing is due; at 0.3 s only the time text is; at
  // 1.5 s the bodies follow; the sky colour waits until 302 s.
  for (const Step& step : steps) {
    view.OnTimeChanged(JdPlusSeconds(s.t0, step.seconds));
    ++ticks;
    // However many parts were refreshed, a tick asks for one redraw.
    EXPECT_EQ(view.touches, ticks);
    // Redraw notices must be let through again when the tick ends, or later changes would not be
    // drawn.
    EXPECT_FALSE(view.IsSceneNotifySuspended());
    EXPECT_EQ(s.world.host.statusSets[2], step.statusTimes) << step.seconds;
    EXPECT_EQ(view.skyColourUpdates, step.skyColours) << step.seconds;
    EXPECT_EQ(view.bodyUpdates, step.bodyUpdates) << step.seconds;
  }
  EXPECT_EQ(s.world.host.status[2], FormatLocalDateTime(JdPlusSeconds(s.t0, 302.0)));
  EXPECT_EQ(view.GetHud()->time, s.world.host.status[2]);
  // Bodies refreshed by the tick have their places for its time.
  CPlanet* moon = view.GetSolarSystem()->FindBody(kBodyMoon);
  double altitude = 0.0, azimuth = 0.0;
  // A Moon made separately gives a place that owes nothing to the view's refresh at 302 s.
  std::unique_ptr<CPlanet> own(CreateSolarBody(kBodyMoon));
  own->GetAzEl(JdPlusSeconds(s.t0, 302.0), altitude, azimuth);
  EXPECT_NEAR(moon->altitude, altitude, 1e-6);
}

TEST(ViewTick, GuidingKeepsTheSkyPlaceInTheCentreAndALockedSatelliteTakesPrecedence) {
  SatelliteUp s;
  ProbeView& view = s.view();
  view.SetCenter(40.0, 100.0);
  // The sky place is taken from the centre just set and has to be stored before the clock moves
  // on, since guiding steers back to it.
  view.UpdateCenterRaDec();
  double ra = 0.0, dec = 0.0;
  view.GetCenterRaDec(ra, dec);
  s.world.host.guiding = true;
  const double later = JdPlusSeconds(s.t0, 3600.0);
  view.OnTimeChanged(later);
  double altitude = 0.0, azimuth = 0.0;
  RaDecToAltAz(later, ra, dec, altitude, azimuth);
  // An hour later the place may have set; the view then looks at the horizon and not below it.
  EXPECT_NEAR(view.lastLookElevation, std::max(altitude, 0.0), 1e-9);
  EXPECT_NEAR(view.lastLookAzimuth, azimuth, 1e-9);

  // Guiding is still on, so this shows that the lock decides when both ask for the view.
  s.world.host.locked = true;
  view.SelectSatellite(0);
  view.OnTimeChanged(s.t0);
  SatCalcResult r;
  ASSERT_TRUE(g_satDatabase->CalcSatAt(0, s.t0, kCalcLook, &r));
  EXPECT_NEAR(view.lastLookElevation, r.elevation, 1e-9);
  EXPECT_NEAR(view.lastLookAzimuth, r.azimuth, 1e-9);
}

TEST(ViewTick, HeadUpLinesTakeTheirNumbersAndAMagnitudeOfNoneLeavesTheLimitLineAsItWas) {
  SatelliteUp s;
  CHud& hud = *s.view().GetHud();
  s.view().UpdateHudVisMag(6.5);
  EXPECT_TRUE(hud.visMag.Contains("6.5")) << hud.visMag;
  // 995 is taken as no magnitude, so the line keeps the 6.5 from the call before.
  s.view().UpdateHudVisMag(995.0);
  EXPECT_TRUE(hud.visMag.Contains("6.5"));
  s.view().UpdateHudFov(30.0, 45.5);
  EXPECT_TRUE(hud.fov.Contains("30.00") && hud.fov.Contains("45.50")) << hud.fov;
  s.view().UpdateHudFovCenter(12.25, 250.5);
  EXPECT_TRUE(hud.fovCenter.Contains("12.25") && hud.fovCenter.Contains("250.50")) << hud.fovCenter;
  // The altitude must come before the azimuth; finding both numbers would not reveal that they
  // were swapped.
  EXPECT_LT(hud.fovCenter.Find("12.25"), hud.fovCenter.Find("250.50"));
}

// ---- The running clock ----

namespace {

// The computer's millisecond counter, moved by the test.
std::uint32_t g_tickMs = 0;
std::uint32_t TestTicks() { return g_tickMs; }

// Counts the times handed on to the view, which touches cannot show since a tick in which nothing
// moved does not draw. It relies on OnClockTick calling the virtual OnTimeChanged.
class TickCountingView : public ProbeView {
 public:
  explicit TickCountingView(wxWindow* parent) : ProbeView(parent) {}
  void OnTimeChanged(double jd) override {
    ++ticks;
    ProbeView::OnTimeChanged(jd);
  }
  int ticks = 0;
};

}  // namespace

// Ten seconds of a running clock that hands the time over every 20 ms, as it does while the toolkit
// idles: the view follows it ten times a second and draws only the pictures in which something moved.
TEST(ViewClock, TheViewFollowsTheRunningClockTenTimesASecondAndDrawsOnlyWhatMoved) {
  struct Case {
    const char* what;
    bool satelliteUp;
    double viewSize;  // 500 pixels high
    int fewestDraws, mostDraws;
  } cases[] = {
      // The head-up time changes once a second; the sky turns by a tenth of a pixel.
      {"nothing up but the clock's seconds", false, 190.0, 10, 11},
      // The satellite crosses a 10 degree field by pixels between any two ticks.
      {"a satellite crossing a narrow field", true, 10.0, 100, 100},
  };
  // Set before any view is made, so that no view measures its pace against the real counter.
  SetTickSource(&TestTicks);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewWorld world(1);
    world.host.running = true;
    const double t0 = c.satelliteUp ? ViewWorld::TimeAbove(0, ViewWorld::Start(), 30.0)
                                    : ViewWorld::TimeBelow(0, ViewWorld::Start(), -10.0);
    ASSERT_NE(t0, 0.0);
    world.host.time = t0;
    // The frame is the parent and deletes the view with itself, so the test must not.
    auto* view = new TickCountingView(world.frame);
    view->SetViewSize(c.viewSize);
    if (c.satelliteUp) view->SelectSatellite(0);
    g_tickMs = 123456;
    // 500 steps of 20 ms make the ten seconds. One step in five passes the limit of ten a second,
    // which gives the 100 ticks expected below.
    for (int i = 0; i < 500; ++i) {
      view->OnClockTick(JdPlusSeconds(t0, 0.02 * i));
      // The counter moves by the same 20 ms as the time, so the clock runs at true speed.
      g_tickMs += 20;
    }
    EXPECT_EQ(view->ticks, 100);
    // In the quiet case the first tick draws, and the 9.9 s up to the last tick hold 9 or 10
    // changes of the second, hence 10 or 11 drawings.
    EXPECT_GE(view->touches, c.fewestDraws);
    EXPECT_LE(view->touches, c.mostDraws);
    // Whatever else asks for the time is served at once and draws.
    const int touches = view->touches;
    // A direct call bypasses the limit, and 10.0 s is just a tenth of a second after the last
    // tick.
    view->OnTimeChanged(JdPlusSeconds(t0, 10.0));
    EXPECT_EQ(view->touches, touches + 1);
  }
  // Takes the test's counter away again, so later tests do not run on one that stands still.
  SetTickSource(nullptr);
}
