// The map view's model and drawing: the satellites at their ground points with their shadows, the
// ground track over one period with its shadow boundaries, the visibility circle, the day side and
// the twilight line, the tick's time texts, the list pane and the missing Earth picture.
#include <gtest/gtest.h>
#include <wx/splitter.h>

#include <cmath>

#include "MapTestSupport.h"
#include "astro/AngleMath.h"
#include "astro/SunMoonLow.h"
#include "core/AngleConstants.h"
#include "mapview/MapGeometry.h"
#include "mapview/MapRightPanel.h"
#include "satellites/FlareMirrors.h"
#include "satellites/ObserverState.h"
#include "settings/DoubleVar.h"
#include "settings/IntVar.h"

namespace {

using maptest::MapWorld;
using maptest::WorldOptions;

wxColour PixelOf(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Pixels of the colour within `reach` of (x, y).
int CountNear(const wxImage& image, int x, int y, int reach, const wxColour& colour) {
  int n = 0;
  for (int j = y - reach; j <= y + reach; ++j)
    for (int i = x - reach; i <= x + reach; ++i)
      if (i >= 0 && j >= 0 && i < image.GetWidth() && j < image.GetHeight() && PixelOf(image, i, j) == colour) ++n;
  return n;
}

TEST(MapSatellites, EachIsComputedAtItsGroundPointAndDrawnThereInItsShadowColour) {
  MapWorld world({12, false, false});
  world.PlainLayer();
  const double t = MapWorld::Start();
  world.map->OnTimeChanged(t);
  const wxImage layer = world.Layer();
  int sunlit = 0, dark = 0;
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) {
    const MapSatRecord* record = world.Record(i);
    ASSERT_NE(record, nullptr) << i;
    SatCalcResult r{};
    ASSERT_TRUE(g_satDatabase->CalcSatAt(i, t, kCalcSubPointSun, &r));
    EXPECT_NEAR(record->latitude, r.latitude, 1e-9);
    EXPECT_NEAR(record->longitude, r.longitude, 1e-9);
    EXPECT_NEAR(record->height, r.height, 1e-9);
    EXPECT_EQ(record->shadow != 0.0, r.illumination != 0.0) << i;
    int x = 0, y = 0;
    world.Draw()->LatLonToPixel(record->latitude, record->longitude, x, y);
    // The marker's white parts take the colour: red in sunlight, blue in shadow.
    const wxColour colour = record->shadow == 0.0 ? wxColour(255, 0, 0) : wxColour(100, 100, 255);
    EXPECT_GT(CountNear(layer, x, y, 3, colour), 3) << i;
    ++(record->shadow == 0.0 ? sunlit : dark);
  }
  EXPECT_GT(sunlit, 0);
  EXPECT_GT(dark, 0);
}

TEST(MapSatellites, TheSourceChoosesThemAndTheSelectedOneIsAlwaysComputed) {
  MapWorld world;
  const double t = MapWorld::Start();
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) g_satDatabase->GetSat(i)->SetEnabled(true);
  g_satDatabase->ClearCatalog();
  g_satDatabase->AddToCatalog(3);
  g_satDatabase->AddCatalogEntry(SatEntryInfo("sats.txt", 12345, 1, "06176.50000000", 2453913.0));

  // Sources 2 and 0: the catalogue; an entry without its element set is a record never computed.
  for (int source : {2, 0}) {
    world.map->SetSatSource(source);
    EXPECT_EQ(world.map->GetMapRecords().size(), 3u) << source;
    EXPECT_EQ(world.map->GetMapRecords()[1].index, -1);
    EXPECT_NE(world.Record(3), nullptr);
    EXPECT_EQ(world.Record(4), nullptr);
  }
  // The selected satellite is computed in the selection record when the source does not hold it.
  world.map->SelectSatelliteAndRedraw(4);
  EXPECT_EQ(world.host.selected, 4);
  ASSERT_NE(world.Record(4), nullptr);
  EXPECT_EQ(world.Record(4), &world.map->GetMapRecords().back());

  // Sources 1 and 3: every loaded satellite, but one without the enabled flag only while selected.
  g_satDatabase->GetSat(7)->SetEnabled(false);
  for (int source : {1, 3}) {
    world.map->SetSatSource(source);
    EXPECT_EQ(world.map->GetMapRecords().size(), static_cast<size_t>(g_satDatabase->GetSatCount() + 1));
    EXPECT_EQ(world.Record(7), nullptr);
  }
  world.map->SelectSatelliteAndRedraw(7);
  EXPECT_NE(world.Record(7), nullptr);
  world.map->OnTimeChanged(JdPlusSeconds(t, 1));
  EXPECT_EQ(world.Record(7)->calcTime, JdPlusSeconds(t, 1));
}

TEST(MapSatellites, OneThatCannotBeComputedIsHiddenFromThenOnAndLosesTheSelection) {
  MapWorld world({4, true, true});
  const int decayed = 4;
  ASSERT_EQ(g_satDatabase->GetSatName(decayed), "DECAYED");
  g_satDatabase->GetSat(decayed)->SetEnabled(true);
  // The last minute at which it computes, and the next.
  double good = 0.0, bad = 0.0;
  for (int k = 0; k < 30 * 1440 && bad == 0.0; ++k) {
    const double t = JdPlusSeconds(g_satDatabase->GetSatEpoch(decayed), 60.0 * k);
    SatCalcResult r{};
    const bool computes = g_satDatabase->CalcSatAt(decayed, t, kCalcSubPoint, &r);
    if (computes) good = t;
    if (!computes && good != 0.0) bad = t;
  }
  ASSERT_NE(bad, 0.0);
  world.host.time = good;
  world.map->SelectSatelliteAndRedraw(decayed);
  EXPECT_EQ(world.host.selected, decayed);
  ASSERT_NE(world.Record(decayed), nullptr);
  world.host.trackMode = true;
  world.map->SelectSatelliteAndRedraw(decayed);
  world.host.time = bad;
  world.map->OnTimeChanged(bad);
  EXPECT_EQ(world.host.selected, -1);
  EXPECT_EQ(world.map->GetTrackPoints().Count(), 0);
  EXPECT_EQ(world.Record(decayed), nullptr);
  // Hidden later too, but tried again before the failure.
  world.host.time = JdPlusSeconds(bad, 600);
  world.map->OnTimeChanged(world.host.time);
  EXPECT_EQ(world.Record(decayed), nullptr);
  world.host.time = good;
  world.map->OnTimeChanged(good);
  EXPECT_NE(world.Record(decayed), nullptr);
}

TEST(MapSatellites, AReloadBehindTheMapsBackLeavesNoGoneSatelliteShown) {
  MapWorld world({8, false, false});
  world.map->OnTimeChanged(MapWorld::Start());
  ASSERT_NE(world.Record(7), nullptr);
  kvtest::WriteFile(world.dir / "tle/sats.txt", viewtest::MadeUpSatellites(4));
  ASSERT_TRUE(g_satDatabase->ReloadElements());
  ASSERT_EQ(g_satDatabase->GetSatCount(), 4);
  world.map->OnTimeChanged(JdPlusSeconds(MapWorld::Start(), 10));
  for (const MapSatRecord& r : world.map->GetMapRecords()) {
    if (r.index >= 4) {
      EXPECT_EQ(r.calcTime, 0.0) << r.index;
    }
  }
  const MapSatRecord* hit = nullptr;
  double distance = 0;
  for (int i = 4; i < 8; ++i) {
    const MapSatRecord& gone = world.map->GetMapRecords()[i];
    EXPECT_FALSE(world.map->HitTestSatellite(gone.latitude, gone.longitude, hit, distance, i));
  }
}

TEST(MapTrack, SpansOnePeriodWithAdaptiveStepsAndPlacesShadowBoundaries) {
  MapWorld world({12, false, true});
  world.host.trackMode = true;
  const double t = MapWorld::Start();
  world.host.time = t;
  // The satellite whose track passes through the Earth's shadow.
  for (int s = 0; s < g_satDatabase->GetSatCount(); ++s) {
    world.map->SelectSatelliteAndRedraw(s);
    const TrackPointList& track = world.map->GetTrackPoints();
    ASSERT_GT(track.Count(), 10);
    int boundaries = 0;
    for (int i = 0; i < track.Count(); ++i) boundaries += track.Item(i)->boundary;
    if (boundaries < 2) continue;

    const double period = kTwoPi / (g_satDatabase->GetSat(s)->GetMeanMotion() / 60.0);
    EXPECT_NEAR(JdDiffSeconds(track.Item(0)->time, t), period / 2.0, 0.002);
    EXPECT_NEAR(JdDiffSeconds(track.Item(track.Count() - 1)->time, t), period / 2.0, 0.002);
    EXPECT_EQ(track.Item(0)->boundary, 0);
    for (int i = 0; i < track.Count(); ++i) {
      const TrackPoint* p = track.Item(i);
      EXPECT_EQ(p->satellite, s);
      SatCalcResult r{};
      ASSERT_TRUE(g_satDatabase->CalcSatAt(s, p->time, kCalcSubPointSun, &r));
      EXPECT_NEAR(p->latitude, r.latitude, 1e-6);
      EXPECT_NEAR(p->longitude, r.longitude, 1e-6);
      if (i > 0) {
        const double step = JdDiffSeconds(track.Item(i - 1)->time, p->time);
        if (!p->boundary && !track.Item(i - 1)->boundary && i < track.Count() - 1) {
          EXPECT_GE(step, 15.0 - 0.002);
          EXPECT_LE(step, 3500.0);
        }
      }
      if (!p->boundary) continue;
      // The shadow changes within 0.1 s of a boundary point, which carries the state it leads into.
      SatCalcResult before{}, after{};
      ASSERT_TRUE(g_satDatabase->CalcSatAt(s, JdPlusSeconds(p->time, -0.15), kCalcSubPointSun, &before));
      ASSERT_TRUE(g_satDatabase->CalcSatAt(s, JdPlusSeconds(p->time, 0.15), kCalcSubPointSun, &after));
      EXPECT_NE(before.illumination == 0.0, after.illumination == 0.0) << i;
      EXPECT_EQ(p->shadow == 0.0, after.illumination == 0.0) << i;
    }
    // Steps shrink towards the poles: compare the mean step at low and high latitudes.
    double lowSum = 0, highSum = 0;
    int low = 0, high = 0;
    for (int i = 1; i + 1 < track.Count(); ++i) {
      const TrackPoint* p = track.Item(i);
      if (p->boundary || track.Item(i + 1)->boundary) continue;
      const double step = JdDiffSeconds(p->time, track.Item(i + 1)->time);
      if (std::fabs(p->latitude) < 10) lowSum += step, ++low;
      if (std::fabs(p->latitude) > 45) highSum += step, ++high;
    }
    ASSERT_GT(low, 0);
    ASSERT_GT(high, 0);
    EXPECT_GT(lowSum / low, 1.3 * highSum / high);

    // Drawn in the track colours, on the map.
    world.PlainLayer();
    g_options->MapSatTrackColor->SetRGB(255, 255, 0);
    g_options->MapSatTrackShadowColor->SetRGB(255, 0, 255);
    const wxImage layer = world.Layer();
    int yellow = 0, magenta = 0;
    for (int i = 0; i < track.Count(); ++i) {
      int x = 0, y = 0;
      world.Draw()->LatLonToPixel(track.Item(i)->latitude, track.Item(i)->longitude, x, y);
      yellow += CountNear(layer, x, y, 1, wxColour(255, 255, 0)) > 0;
      magenta += CountNear(layer, x, y, 1, wxColour(255, 0, 255)) > 0;
    }
    EXPECT_GT(yellow, 3);
    EXPECT_GT(magenta, 3);

    // Switching the selection off drops the track.
    world.map->SelectSatelliteAndRedraw(-1);
    EXPECT_EQ(world.map->GetTrackPoints().Count(), 0);
    EXPECT_FALSE(world.map->IsTrackComputed());
    return;
  }
  FAIL() << "no satellite passes through the shadow";
}

TEST(MapDrawing, TheSelectedSatelliteHasItsVisibilityCircleAndBox) {
  MapWorld world({3, false, false});
  world.PlainLayer();
  g_options->MapRadioHorizonColor->flag = true;
  g_options->MapRadioHorizonColor->SetRGB(0, 255, 255);
  g_options->MapSatBox->value = true;
  world.map->SelectSatelliteAndRedraw(1);
  const MapSatRecord* record = world.Record(1);
  ASSERT_NE(record, nullptr);
  const wxImage layer = world.Layer();
  const double radius = RadioHorizonRadius(record->height);
  // The circle's northern and southern points (degrees of latitude away) lie on the drawn line.
  for (double north : {radius, -radius}) {
    int x = 0, y = 0;
    world.Draw()->LatLonToPixel(record->latitude + north, record->longitude, x, y);
    EXPECT_GT(CountNear(layer, x, y, 2, wxColour(0, 255, 255)), 0) << north;
  }
  int x = 0, y = 0;
  world.Draw()->LatLonToPixel(record->latitude, record->longitude, x, y);
  EXPECT_EQ(CountNear(layer, x, y, 4, wxColour(0, 255, 255)), 0);
  // The box's corners, 13 pixels from the satellite.
  EXPECT_GT(CountNear(layer, x - 13, y - 13, 1, wxColour(0, 255, 0)), 0);
  EXPECT_GT(CountNear(layer, x + 13, y + 13, 1, wxColour(0, 255, 0)), 0);
}

TEST(MapDrawing, TheSelectedSatellitesSwitchedOnMirrorsHaveFootprintsWhileItIsSunlit) {
  MapWorld world({12, false, false});
  world.PlainLayer();
  world.map->OnTimeChanged(MapWorld::Start());
  int sunlit = -1, dark = -1;
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) {
    const MapSatRecord* r = world.Record(i);
    if (r && r->shadow == 0.0 && sunlit < 0) sunlit = i;
    if (r && r->shadow != 0.0 && dark < 0) dark = i;
  }
  ASSERT_GE(sunlit, 0);
  ASSERT_GE(dark, 0);
  for (int s : {sunlit, dark}) {
    std::vector<CMirror> mirrors;
    for (double azimuth : {0.0, 120.0, 240.0}) {
      mirrors.push_back(CMirror("MMA", 40.0 * kDegToRad, azimuth * kDegToRad, 20.0 * kDegToRad, false));
      mirrors.back().RebuildRotation();
    }
    mirrors[2].status = false;
    ASSERT_TRUE(g_satDatabase->SetSatMirrors(s, mirrors));
  }
  EXPECT_TRUE(world.map->GetFootprints().empty());
  world.map->SelectSatelliteAndRedraw(dark);
  EXPECT_TRUE(world.map->GetFootprints().empty());
  world.map->SelectSatelliteAndRedraw(sunlit);
  ASSERT_EQ(world.map->GetFootprints().size(), 2u);
  // Where a footprint lies on the Earth its outline is drawn in white.
  const wxImage layer = world.Layer();
  int drawn = 0, hitting = 0;
  for (const GroundFootprint& f : world.map->GetFootprints()) {
    for (const XYZ& p : f.ring) {
      if (p.z < 0) continue;
      ++hitting;
      int x = 0, y = 0;
      world.Draw()->LatLonToPixel(p.x, p.y, x, y);
      drawn += CountNear(layer, x, y, 1, *wxWHITE) > 0;
    }
  }
  EXPECT_GT(hitting, 0);
  EXPECT_EQ(drawn, hitting);
}

// The Sun's place on the map at jd: latitude, longitude (0-360) and distance (km).
void SunGroundPoint(double jd, double& latitude, double& longitude, double& height) {
  double sun[3], moon[3];
  CalcSunMoonGeocentric(jd, sun, moon);
  EciToGeodeticDeg(XYZ(sun[0] / 1000, sun[1] / 1000, sun[2] / 1000), jd, latitude, longitude, height);
}

TEST(MapDayNight, AtAnEquinoxTheTwilightLineRunsThroughThePolesAndTheDaySideIsFilled) {
  MapWorld world({1, false, false});
  world.PlainLayer();
  const wxColour line(200, 0, 0), fill(0, 0, 120);
  g_options->MapSunHorizonColor->flag = true;
  g_options->MapSunHorizonColor->SetRGB(line.Red(), line.Green(), line.Blue());
  g_options->MapSunFillHorizonColor->flag = true;
  g_options->MapSunFillHorizonColor->SetRGB(fill.Red(), fill.Green(), fill.Blue());
  g_options->MapSunTwilight->value = 0;
  const double equinox = CalendarToJd(2024, 3, 20, 3.0 + 6.0 / 60.0, 0, 0, 0);
  world.host.time = equinox;
  world.map->OnTimeChanged(equinox);
  double latitude = 0, longitude = 0, height = 0;
  SunGroundPoint(equinox, latitude, longitude, height);
  ASSERT_NEAR(latitude, 0.0, 0.1);
  EXPECT_NEAR(world.map->GetSunMarker().GetLongitude(), longitude, 1e-9);
  const wxImage layer = world.Layer();
  const int w = world.Draw()->GetMapWidth(), h = world.Draw()->GetMapHeight();

  // On every row the line stands 90 degrees east and west of the Sun, and the rows stay clear of
  // the top and bottom edges.
  for (double lat : {-60.0, -30.0, 0.0, 30.0, 60.0}) {
    for (double side : {-90.0, 90.0}) {
      int x = 0, y = 0;
      world.Draw()->LatLonToPixel(lat, longitude + side, x, y);
      EXPECT_GT(CountNear(layer, std::min(x, w - 1), y, 2, line), 0) << lat << " " << side;
    }
  }
  for (int x = 0; x < w; ++x) {
    EXPECT_NE(PixelOf(layer, x, 0), line);
    EXPECT_NE(PixelOf(layer, x, h - 1), line);
  }
  // Day under the Sun and at both poles' day side; night opposite it.
  int x = 0, y = 0;
  for (double lat : {0.0, 70.0, -70.0}) {
    world.Draw()->LatLonToPixel(lat, longitude + 30.0, x, y);
    EXPECT_EQ(PixelOf(layer, x, y), fill) << lat;
  }
  world.Draw()->LatLonToPixel(0.0, longitude + 180.0, x, y);
  EXPECT_EQ(PixelOf(layer, std::min(x, w - 1), y), wxColour(0, 0, 0));

  // Astronomical twilight moves the line 18 degrees into the night.
  g_options->MapSunTwilight->value = -18;
  const wxImage dusk = world.Layer();
  world.Draw()->LatLonToPixel(0.0, longitude + 100.0, x, y);
  EXPECT_EQ(PixelOf(dusk, x, y), fill);
  world.Draw()->LatLonToPixel(0.0, longitude + 108.0, x, y);
  EXPECT_GT(CountNear(dusk, x, y, 2, line), 0);
}

TEST(MapDayNight, TheFillStartsOffTheSeamAndWithoutLinesTheMapIsUnchanged) {
  MapWorld world({1, false, false});
  world.PlainLayer();
  const wxColour fill(0, 0, 120);
  g_options->MapSunFillHorizonColor->flag = true;
  g_options->MapSunFillHorizonColor->SetRGB(fill.Red(), fill.Green(), fill.Blue());
  // A time at which the Sun stands over the seam.
  double t = CalendarToJd(2024, 6, 21, 0.0, 0, 0, 0);
  double latitude = 0, longitude = 0, height = 0;
  for (int k = 0; k < 4320; ++k, t = JdPlusSeconds(t, 20)) {
    SunGroundPoint(t, latitude, longitude, height);
    // Just west of the seam the Sun's pixel is the map's right edge.
    if (longitude > 179.75 && longitude < 180.0) break;
  }
  ASSERT_GT(longitude, 179.75);
  ASSERT_LT(longitude, 180.0);
  world.map->OnTimeChanged(t);
  wxImage layer = world.Layer();
  // The line takes the fill colour; the day side round the seam is filled on both edges.
  int x = 0, y = 0;
  world.Draw()->LatLonToPixel(latitude, 170.0, x, y);
  EXPECT_EQ(PixelOf(layer, x, y), fill);
  world.Draw()->LatLonToPixel(latitude, -170.0, x, y);
  EXPECT_EQ(PixelOf(layer, x, y), fill);
  world.Draw()->LatLonToPixel(latitude, 0.0, x, y);
  EXPECT_EQ(PixelOf(layer, x, y), wxColour(0, 0, 0));

  // Only the disk: the map under it keeps its colours.
  g_options->MapSunFillHorizonColor->flag = false;
  g_options->MapSunDisk->value = true;
  world.map->OnTimeChanged(t);
  layer = world.Layer();
  world.Draw()->LatLonToPixel(latitude, 170.0, x, y);
  EXPECT_EQ(PixelOf(layer, x, y), wxColour(0, 0, 0));
}

TEST(MapTick, TimeTextsFollowAtMostEveryFifthOfASecondAndNothingShownComputesNoBodies) {
  MapWorld world({3, false, true});
  const double t = MapWorld::Start();
  world.map->ResetCaches();
  world.host.statusSets = {};
  world.map->OnTimeChanged(t);
  world.map->OnTimeChanged(JdPlusSeconds(t, 0.1));
  EXPECT_EQ(world.host.statusSets[2], 1);
  EXPECT_EQ(world.Record(0)->calcTime, JdPlusSeconds(t, 0.1));
  world.map->OnTimeChanged(JdPlusSeconds(t, 0.5));
  EXPECT_EQ(world.host.statusSets[2], 2);

  // The Sun and Moon keep their places while nothing of them is drawn.
  world.PlainLayer();
  const double sunLongitude = world.map->GetSunMarker().GetLongitude();
  world.map->OnTimeChanged(JdPlusSeconds(t, 3 * 3600));
  EXPECT_EQ(world.map->GetSunMarker().GetLongitude(), sunLongitude);
  g_options->MapMoonDisk->value = true;
  world.map->OnTimeChanged(JdPlusSeconds(t, 3 * 3600));
  EXPECT_EQ(world.map->GetSunMarker().GetLongitude(), sunLongitude);
  EXPECT_NE(world.map->GetMoonMarker().GetLatitude(), 0.0);
}

TEST(MapPanes, TheListPaneTogglesAndTheSashesAreKept) {
  MapWorld world({3, false, false});
  wxSplitterWindow* splitter = world.map->GetSplitter();
  ASSERT_TRUE(splitter->IsSplit());
  world.map->ShowListPanel(true);
  EXPECT_FALSE(splitter->IsSplit());
  // Shown again at 0.85 of the width when the setting holds no fraction.
  g_options->MapHorSplitter->SetValue(0.0);
  world.map->ShowListPanel(true);
  ASSERT_TRUE(splitter->IsSplit());
  EXPECT_NEAR(splitter->GetSashPosition(), 0.85 * world.map->GetClientSize().GetWidth(), 2.0);
  world.map->ShowListPanel(false);
  EXPECT_FALSE(splitter->IsSplit());

  // A resize puts the sash at the fraction; a move by hand (the splitter asks while it is dragged,
  // then tells) stores the new one at once.
  g_options->MapHorSplitter->SetValue(0.6);
  world.map->ShowListPanel(true);
  world.frame->SetSize(wxSize(1000, 700));
  ASSERT_TRUE(kvtest::WaitUntil([&] {
    return std::abs(splitter->GetSashPosition() - static_cast<int>(0.6 * world.map->GetClientSize().GetWidth())) <= 2;
  }));
  const int quarter = world.map->GetClientSize().GetWidth() / 4;
  for (wxEventType type : {wxEVT_SPLITTER_SASH_POS_CHANGING, wxEVT_SPLITTER_SASH_POS_CHANGED}) {
    wxSplitterEvent moved(type, splitter);
    moved.SetSashPosition(quarter);
    splitter->GetEventHandler()->ProcessEvent(moved);
  }
  EXPECT_NEAR(g_options->MapHorSplitter->GetValue(), 0.25, 0.01);

  // Dragged to the edge the pane goes, and the window's check mark with it.
  world.host.calls.clear();
  splitter->Unsplit(world.map->GetRightPanel()->GetParent());
  wxSplitterEvent unsplit(wxEVT_SPLITTER_UNSPLIT, splitter);
  splitter->GetEventHandler()->ProcessEvent(unsplit);
  EXPECT_EQ(world.host.calls, std::vector<std::string>{"RightPanel off"});
}

TEST(MapDrawing, WithoutTheEarthPictureTheMapIsBlackWithItsGridAndANarrowWindowHasNoMap) {
  MapWorld world({3, false, false});
  EXPECT_FALSE(world.map->GetEarthImage().IsOk());
  world.PlainLayer();
  g_options->MapGridColor->flag = true;
  g_options->MapGridColor->SetRGB(10, 200, 10);
  const wxImage layer = world.Layer();
  const int h = world.Draw()->GetMapHeight();
  EXPECT_EQ(PixelOf(layer, 0, h / 4), wxColour(10, 200, 10));  // the meridian of -180
  EXPECT_EQ(PixelOf(layer, 5, static_cast<int>(std::floor(h / 2.0 + 0.5))), wxColour(10, 200, 10));  // the equator
  EXPECT_EQ(PixelOf(layer, 5, h / 4 + 3), wxColour(0, 0, 0));

  // Narrower than its margins: no map area, no places, no scrolling, no hits. (The pane keeps the
  // time controls at their width, so the drawing window is made narrow itself.)
  world.Draw()->SetSize(wxSize(30, 200));
  ASSERT_TRUE(kvtest::WaitUntil([&] { return world.Draw()->GetMapWidth() == 0; }));
  double lat = 0, lon = 0;
  EXPECT_FALSE(world.Draw()->PixelToLatLon(CMapDraw::kMargin, CMapDraw::kMargin, lat, lon));
  EXPECT_FALSE(world.Draw()->ScrollBy(10));
  world.map->OnTimeChanged(MapWorld::Start());
  const MapSatRecord* hit = nullptr;
  double distance = 0;
  EXPECT_FALSE(world.map->HitTestSatellite(0, 0, hit, distance, -1));
  world.Draw()->Refresh();
  world.Draw()->Update();
}

}  // namespace
