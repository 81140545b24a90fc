// The mouse on the map: clicks that select and double clicks that deselect, drags that scroll round
// the Earth, the three context menus and their commands, and the texts hovering writes into the
// status bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "MapTestSupport.h"
#include "astro/AstroEngine.h"

#include "settings/DoubleVar.h"
#include "settings/IniFile.h"

namespace {

using maptest::MapWorld;
using maptest::WorldOptions;

// A satellite of the world with no other within 40 pixels at the world's start time.
int LoneSatellite(MapWorld& world) {
  world.map->OnTimeChanged(MapWorld::Start());
  const MapSatRecordList& records = world.map->GetMapRecords();
  for (const MapSatRecord& a : records) {
    if (a.calcTime == 0.0) continue;
    const wxPoint pa = world.WindowPixel(a.latitude, a.longitude);
    bool alone = pa.x > 60 && pa.x < world.Draw()->GetMapWidth() - 60;
    for (const MapSatRecord& b : records) {
      if (&a == &b || b.calcTime == 0.0 || b.index == a.index) continue;
      const wxPoint pb = world.WindowPixel(b.latitude, b.longitude);
      if (std::hypot(pa.x - pb.x, pa.y - pb.y) < 40) alone = false;
    }
    if (alone) return a.index;
  }
  return -1;
}

wxPoint PixelOfSatellite(MapWorld& world, int satellite) {
  const MapSatRecord* r = world.Record(satellite);
  return r ? world.WindowPixel(r->latitude, r->longitude) : wxPoint();
}

TEST(MapMouse, AClickSelectsAJitterDoesNotScrollAndADragNeverSelects) {
  MapWorld world({12, false, false});
  const int s = LoneSatellite(world);
  ASSERT_GE(s, 0);
  const wxPoint p = PixelOfSatellite(world, s);

  // 17 pixels off still hits; 18 does not.
  world.Click(p + wxPoint(0, 18));
  EXPECT_EQ(world.host.selected, -1);
  world.Click(p + wxPoint(17, 0));
  EXPECT_EQ(world.host.selected, s);
  world.map->SelectSatelliteAndRedraw(-1);

  // Motions that wander within 3 pixels of the press are a click, however many they are, and do not
  // scroll; one 7 pixels away makes a drag of it, which selects nothing.
  CMapDraw* draw = world.Draw();
  world.map->OnMapMouse(kMapMotion, p.x, p.y);
  world.map->OnMapMouse(kMapLeftDown, p.x, p.y);
  for (int i = 0; i < 30; ++i) world.map->OnMapMouse(kMapMotion, p.x + 3 - i % 4, p.y + i % 2);
  world.map->OnMapMouse(kMapLeftUp, p.x + 3, p.y);
  EXPECT_EQ(world.host.selected, s);
  EXPECT_EQ(draw->GetScroll(), 0.0);
  world.map->SelectSatelliteAndRedraw(-1);
  world.map->OnMapMouse(kMapMotion, p.x, p.y);
  world.map->OnMapMouse(kMapLeftDown, p.x, p.y);
  for (int x : {3, 7, 2}) world.map->OnMapMouse(kMapMotion, p.x + x, p.y);
  world.map->OnMapMouse(kMapLeftUp, p.x + 2, p.y);
  EXPECT_EQ(world.host.selected, -1);
  EXPECT_EQ(draw->GetScroll(), 0.0);

  // A motion 16 pixels from the press scrolls by the step since the last position.
  world.map->OnMapMouse(kMapMotion, p.x, p.y);
  world.map->OnMapMouse(kMapLeftDown, p.x, p.y);
  world.map->OnMapMouse(kMapMotion, p.x + 16, p.y);
  EXPECT_NEAR(draw->GetScroll(), 360.0 - 16.0 * 360.0 / draw->GetMapWidth(), 1e-9);
  world.map->OnMapMouse(kMapLeftUp, p.x + 16, p.y);
  EXPECT_EQ(world.host.selected, -1);
}

TEST(MapMouse, DraggingRoundTheEarthComesBackToTheSameMap) {
  MapWorld world({1, false, false});
  CMapDraw* draw = world.Draw();
  const int w = draw->GetMapWidth(), y = 200, x0 = CMapDraw::kMargin + w / 4 + 5;
  auto dragBy = [&](int dx) {
    world.map->OnMapMouse(kMapMotion, x0, y);
    world.map->OnMapMouse(kMapLeftDown, x0, y);
    world.map->OnMapMouse(kMapMotion, x0 + dx / 2, y);
    world.map->OnMapMouse(kMapMotion, x0 + dx, y);
    world.map->OnMapMouse(kMapLeftUp, x0 + dx, y);
  };
  // The first motion after the press scrolls by its whole step once the measure is past 15.
  dragBy(w / 2);
  EXPECT_NEAR(draw->GetScroll(), 180.0, 360.0 / w);
  double lat = 0, lon = 0;
  ASSERT_TRUE(draw->PixelToLatLon(CMapDraw::kMargin, y, lat, lon));
  EXPECT_NEAR(lon, 0.0, 360.0 / w);
  dragBy(w / 2);
  dragBy(-w / 4);
  dragBy(w / 4);
  EXPECT_NEAR(draw->GetScroll(), 0.0, 2 * 360.0 / w);
  // A drag by the whole width turns the Earth once round.
  const double before = draw->GetScroll();
  dragBy(w / 2);
  dragBy(w - w / 2);
  const double turned = std::fmod(draw->GetScroll() - before + 720.0, 360.0);
  EXPECT_NEAR(std::min(turned, 360.0 - turned), 0.0, 1e-6);

  // The pointer leaving the window forgets its place: the next drag's first motion does not scroll.
  world.map->OnMapMouse(kMapLeftDown, x0, y);
  world.map->ForgetPointer();
  const double kept = draw->GetScroll();
  world.map->OnMapMouse(kMapMotion, x0 + 40, y);
  EXPECT_EQ(draw->GetScroll(), kept);
}

// A drag scrolls the map by the pointer's whole travel, the part before it passed the drag threshold
// too, whether the travel came in one motion, in ten or in a hundred.
TEST(MapMouse, TheSameTravelInOneTenOrAHundredMotionsScrollsTheSame) {
  MapWorld world({1, false, false});
  CMapDraw* draw = world.Draw();
  const int w = draw->GetMapWidth(), y = 200, x0 = CMapDraw::kMargin + w / 4;
  for (int travel : {100, -100, 12}) {
    for (int motions : {1, 10, 100}) {
      SCOPED_TRACE(std::to_string(travel) + " pixels in " + std::to_string(motions) + " motions");
      const double before = draw->GetScroll();
      world.map->OnMapMouse(kMapMotion, x0, y);
      world.map->OnMapMouse(kMapLeftDown, x0, y);
      for (int i = 1; i <= motions; ++i) world.map->OnMapMouse(kMapMotion, x0 + travel * i / motions, y);
      world.map->OnMapMouse(kMapLeftUp, x0 + travel, y);
      // A travel below the drag threshold does not scroll, in any number of motions.
      const double moved = std::abs(travel) > 15 ? -travel * 360.0 / w : 0.0;
      EXPECT_NEAR(std::remainder(draw->GetScroll() - before - moved, 360.0), 0.0, 1e-9);
    }
  }
}

// The pointer moves to `from`, the left button goes down, the pointer travels `travel` pixels across
// in `motions` motions and the button comes up: the events the toolkit hands the drawing window.
void DragAcross(CMapDraw* draw, const wxPoint& from, int travel, int motions) {
  const auto send = [draw](wxEventType type, int x, int y, bool down) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetLeftDown(down);
    event.SetEventObject(draw);
    draw->GetEventHandler()->ProcessEvent(event);
  };
  send(wxEVT_MOTION, from.x, from.y, false);
  send(wxEVT_LEFT_DOWN, from.x, from.y, true);
  for (int i = 1; i <= motions; ++i) send(wxEVT_MOTION, from.x + travel * i / motions, from.y, true);
  send(wxEVT_LEFT_UP, from.x + travel, from.y, false);
}

// The layer column the screen shows at the map's left edge: the one shift of the layer (its map
// columns taken round the seam) that the whole map area on the screen matches; -1 when none does.
int ShownColumn(CMapDraw* draw) {
  const int w = draw->GetMapWidth(), h = draw->GetMapHeight();
  const wxImage layer = draw->GetLayer().ConvertToImage();
  const wxImage shown = kvtest::ScreenPicture(draw, wxRect(CMapDraw::kMargin, CMapDraw::kMargin, w, h));
  if (!shown.IsOk() || shown.GetWidth() != w || shown.GetHeight() != h) return -1;
  const auto same = [&](int column, int y) {
    for (int x = 0; x < w; ++x) {
      const int from = (x + column) % w;
      if (shown.GetRed(x, y) != layer.GetRed(from, y) || shown.GetGreen(x, y) != layer.GetGreen(from, y) ||
          shown.GetBlue(x, y) != layer.GetBlue(from, y))
        return false;
    }
    return true;
  };
  int found = -1;
  for (int column = 0; column < w; ++column) {
    bool all = true;
    for (int y = 0; all && y < h; y += std::max(1, h / 16)) all = same(column, y);
    if (!all) continue;
    if (found >= 0) return -1;  // a picture that repeats tells no place
    found = column;
  }
  for (int y = 0; found >= 0 && y < h; ++y)
    if (!same(found, y)) return -1;
  return found;
}

// After any drags the map paints, with nothing on the error output: the screen shows the layer from
// the column the pointer's travel put at the left edge (not a blank area), in one motion or in many,
// round the seam and back, in windows of several sizes one after the other. The drags are given as
// (travel, motions), the travel in pixels plus a share of the map's width.
TEST(MapMouse, AfterAnyDragsTheMapPaintsTheLayerFromTheColumnTheTravelPutThere) {
  MapWorld world({12, false, true, wxSize(1200, 800)});
  world.map->OnTimeChanged(MapWorld::Start());
  CMapDraw* draw = world.Draw();
  struct Drag {
    int pixels;
    double share;
    int motions;
  };
  const struct {
    const char* name;
    std::vector<Drag> drags;
  } cases[] = {
      {"out in 100 one-pixel motions, back in one", {{100, 0, 100}, {-100, 0, 1}}},
      {"out in 100 one-pixel motions, back in ten", {{100, 0, 100}, {-100, 0, 10}}},
      {"out in one, back in 100 one-pixel motions", {{100, 0, 1}, {-100, 0, 100}}},
      {"round the seam three times and back",
       {{0, 0.9, 100}, {0, 0.9, 100}, {0, 0.9, 100}, {0, -0.9, 1}, {0, -0.9, 3}, {0, -0.9, 200}}},
  };
  for (const wxSize& size : {wxSize(1366, 720), wxSize(1024, 600), wxSize(1093, 614), wxSize(1600, 900)}) {
    const int before = draw->GetMapWidth();
    world.frame->SetSize(size);
    kvtest::WaitUntil([&] { return draw->GetMapWidth() != before && !draw->IsRebuildPending(); });
    const int w = draw->GetMapWidth();
    ASSERT_GT(w, 200) << "the window is " << size.x << " x " << size.y;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", map " + std::to_string(w) + " pixels wide");
      kvtest::ErrorOutput errors;
      draw->Refresh();
      int column = -1;
      ASSERT_TRUE(kvtest::WaitUntil([&] { return (column = ShownColumn(draw)) >= 0; })) << "before the drags";
      for (const Drag& d : c.drags) {
        const int travel = d.pixels + static_cast<int>(std::lround(d.share * w));
        // Pressed where the whole travel stays on the map.
        const wxPoint from(CMapDraw::kMargin + (travel > 0 ? 5 : w - 5), draw->GetMapHeight() / 2);
        DragAcross(draw, from, travel, d.motions);
        column = ((column - travel) % w + w) % w;
        draw->Update();
      }
      int shown = -1;
      EXPECT_TRUE(kvtest::WaitUntil([&] { return (shown = ShownColumn(draw)) == column; }))
          << "the screen shows the layer from column " << shown << " (-1: no shift of it), not from " << column;
      EXPECT_EQ(errors.Text(), "");
    }
  }
  kvtest::SaveScreenshot(draw, "map_after_drags");
}

TEST(MapMouse, ADoubleClickOnEmptyMapDeselectsAndOnASatelliteKeepsIt) {
  MapWorld world({12, false, false});
  const int s = LoneSatellite(world);
  ASSERT_GE(s, 0);
  const wxPoint p = PixelOfSatellite(world, s);
  world.Click(p);
  ASSERT_EQ(world.host.selected, s);
  world.host.status[1] = "track";
  world.map->OnMapMouse(kMapLeftDoubleClick, p.x, p.y);
  EXPECT_EQ(world.host.selected, s);
  EXPECT_EQ(world.host.status[1], "track");
  world.map->OnMapMouse(kMapLeftDoubleClick, p.x, p.y + 30);
  EXPECT_EQ(world.host.selected, -1);
  EXPECT_EQ(world.host.status[1], "");

  // Outside the map area every button only empties the place text.
  world.host.status[0] = "somewhere";
  world.Click(wxPoint(3, 3));
  EXPECT_EQ(world.host.status[0], "");
  EXPECT_EQ(world.host.selected, -1);
}

TEST(MapStatus, HoveringShowsThePlaceAndOverTheTrackTheSatelliteThere) {
  MapWorld world({12, false, false});
  world.host.trackMode = true;
  const int s = LoneSatellite(world);
  ASSERT_GE(s, 0);
  world.map->SelectSatelliteAndRedraw(s);
  const TrackPointList& track = world.map->GetTrackPoints();
  ASSERT_GT(track.Count(), 10);

  const wxPoint place = world.WindowPixel(-80.0, 30.0);
  world.map->OnMapMouse(kMapMotion, place.x, place.y);
  double lat = 0, lon = 0;
  ASSERT_TRUE(world.Draw()->PixelToLatLon(place.x, place.y, lat, lon));
  wxString latText, lonText;
  g_options->FormatLatLon(lat, lon, "%.1f", latText, lonText, false);
  EXPECT_EQ(world.host.status[0], "Lat: " + latText + "  Lon: " + lonText);

  // Over a point in the middle of the track: the satellite's state at about that time.
  const TrackPoint* mid = track.Item(track.Count() / 2);
  const wxPoint onTrack = world.WindowPixel(mid->latitude, mid->longitude);
  world.map->OnMapMouse(kMapMotion, onTrack.x, onTrack.y);
  wxString name = g_satDatabase->GetSatName(s);
  name.Trim(true);
  EXPECT_TRUE(world.host.status[1].StartsWith(name + " (")) << world.host.status[1];
  double jd = 0;
  ASSERT_TRUE(world.Draw()->PixelToLatLon(onTrack.x, onTrack.y, lat, lon));
  ASSERT_TRUE(world.map->HitTestTrackTime(lat, lon, jd));
  EXPECT_LT(std::fabs(jd - mid->time) * 86400.0, 120.0);
  EXPECT_TRUE(world.host.status[1].EndsWith(FormatLocalTimeMs(jd))) << world.host.status[1];

  // The track's own ends give no time.
  EXPECT_FALSE(world.map->HitTestTrackTime(track.Item(0)->latitude, track.Item(0)->longitude, jd));
  const TrackPoint* end = track.Item(track.Count() - 1);
  EXPECT_FALSE(world.map->HitTestTrackTime(end->latitude, end->longitude, jd));

  // Off the track the text goes; with the clock running it is left alone.
  world.map->OnMapMouse(kMapMotion, place.x, place.y);
  EXPECT_EQ(world.host.status[1], "");
  world.host.status[1] = "kept";
  world.host.running = true;
  world.map->OnMapMouse(kMapMotion, onTrack.x, onTrack.y);
  EXPECT_EQ(world.host.status[1], "kept");
  EXPECT_FALSE(world.map->HitTestTrackTime(lat, lon, jd));
}

TEST(MapMenus, TheSatelliteMenuOffersItsItemsByCatalogueAndElevation) {
  MapWorld world({12, false, false});
  world.map->OnTimeChanged(MapWorld::Start());
  // A satellite below the observer's horizon and one above it.
  int below = -1, above = -1;
  double aboveTime = 0;
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) {
    SatCalcResult r{};
    g_satDatabase->CalcSatAt(i, MapWorld::Start(), kCalcLook, &r);
    if (r.elevation <= 0 && below < 0) below = i;
    const double t = viewtest::ViewWorld::TimeAbove(i, MapWorld::Start(), 10.0);
    if (t != 0 && above < 0) above = i, aboveTime = t;
  }
  ASSERT_GE(below, 0);
  ASSERT_GE(above, 0);
  if (g_satDatabase->IsInCatalog(below)) g_satDatabase->RemoveFromCatalog(below);

  world.map->ShowSatelliteMenu(below);
  ASSERT_EQ(world.menus.size(), 1u);
  const viewtest::SeenMenu& menu = world.menus[0];
  EXPECT_EQ(menu.title, g_satDatabase->GetSatName(below));
  const std::vector<int> order = {kMapMenuSatelliteInfo, kMapMenuEphemeris,  kMapMenuOrbitEvolution,   0,
                                  kMapMenuSelect,        kMapMenuDeselect,   0,
                                  kMapMenuToSky,         kMapMenuToChart,    0,
                                  kMapMenuAddToActive,   kMapMenuRemoveFromActive, 0,
                                  kMapMenuCalcMirror,    kMapMenuMirrors,    0,
                                  kMapMenuFrequencies};
  EXPECT_EQ(menu.ids, order);
  for (int id : {kMapMenuSelect, kMapMenuToSky, kMapMenuToChart, kMapMenuCalcMirror, kMapMenuRemoveFromActive})
    EXPECT_FALSE(menu.IsEnabled(id)) << id;
  for (int id : {kMapMenuSatelliteInfo, kMapMenuDeselect, kMapMenuAddToActive, kMapMenuMirrors})
    EXPECT_TRUE(menu.IsEnabled(id)) << id;

  world.host.time = aboveTime;
  g_satDatabase->AddToCatalog(above);
  world.map->ShowSatelliteMenu(above);
  for (int id : {kMapMenuToSky, kMapMenuToChart, kMapMenuCalcMirror, kMapMenuRemoveFromActive})
    EXPECT_TRUE(world.menus.back().IsEnabled(id)) << id;
  EXPECT_FALSE(world.menus.back().IsEnabled(kMapMenuAddToActive));
  EXPECT_FALSE(world.menus.back().IsEnabled(kMapMenuSelect));

  // The commands that go to the main window and to the base's dialogs carry the satellite.
  for (int id : {kMapMenuToSky, kMapMenuToChart, kMapMenuSatelliteInfo, kMapMenuEphemeris}) {
    world.choose = id;
    world.map->ShowSatelliteMenu(above);
  }
  EXPECT_EQ(world.host.calls, (std::vector<std::string>{"Sky " + std::to_string(above), "Chart " + std::to_string(above)}));
  ASSERT_EQ(world.dialogTitles.size(), 2u);
  EXPECT_TRUE(world.dialogTitles[0].Contains("CSatInfoDlg"));
  EXPECT_TRUE(world.dialogTitles[1].Contains("CEphemerisDlg"));
  world.choose = kMapMenuDeselect;
  world.map->SelectSatelliteAndRedraw(above);
  world.map->ShowSatelliteMenu(above);
  EXPECT_EQ(world.host.selected, -1);
}

TEST(MapMenus, AddingAndRemovingReachTheCatalogueAndTheMapOfActiveSatellites) {
  MapWorld world({12, false, false});
  g_satDatabase->ClearCatalog();
  g_options->SatsSrcEarth->SetValue(2);
  world.map->ResetSatellites();
  world.map->OnTimeChanged(MapWorld::Start());
  ASSERT_EQ(world.map->GetMapRecords().size(), 1u);

  world.choose = kMapMenuAddToActive;
  world.map->ShowSatelliteMenu(5);
  EXPECT_TRUE(g_satDatabase->IsInCatalog(5));
  EXPECT_EQ(g_satDatabase->GetCatalogCount(), 1);
  EXPECT_NE(world.Record(5), nullptr);
  EXPECT_EQ(world.map->GetRightPanel()->GetActiveList()->GetAllItemCount(), 1);

  world.choose = kMapMenuRemoveFromActive;
  world.map->ShowSatelliteMenu(5);
  EXPECT_FALSE(g_satDatabase->IsInCatalog(5));
  EXPECT_EQ(world.Record(5), nullptr);
  EXPECT_EQ(world.map->GetRightPanel()->GetActiveList()->GetAllItemCount(), 0);

  // With every satellite shown the records stay as they are.
  g_options->SatsSrcEarth->SetValue(1);
  world.map->ResetSatellites();
  world.map->OnTimeChanged(MapWorld::Start());
  const MapSatRecord* before = &world.map->GetMapRecords()[0];
  world.choose = kMapMenuAddToActive;
  world.map->ShowSatelliteMenu(5);
  EXPECT_EQ(&world.map->GetMapRecords()[0], before);
  EXPECT_EQ(world.map->GetRightPanel()->GetActiveList()->GetAllItemCount(), 1);
}

TEST(MapMenus, TheRightButtonOpensTheMenuOfWhatLiesUnderIt) {
  MapWorld world({12, false, false});
  world.host.trackMode = true;
  const int s = LoneSatellite(world);
  ASSERT_GE(s, 0);
  const wxPoint p = PixelOfSatellite(world, s);

  // Nothing selected: the site menu, even over a satellite.
  world.RightClick(p);
  ASSERT_EQ(world.menus.size(), 1u);
  EXPECT_EQ(world.menus[0].ids, std::vector<int>{kMapMenuSetSite});
  EXPECT_EQ(world.menus[0].title, "");

  world.map->SelectSatelliteAndRedraw(s);
  world.RightClick(p);
  EXPECT_EQ(world.menus.back().title, g_satDatabase->GetSatName(s));

  // Over the track (not on the satellite): its time, which the command makes the window's.
  const TrackPointList& track = world.map->GetTrackPoints();
  const TrackPoint* point = track.Item(track.Count() / 4);
  const wxPoint at = world.WindowPixel(point->latitude, point->longitude);
  double lat = 0, lon = 0, jd = 0;
  ASSERT_TRUE(world.Draw()->PixelToLatLon(at.x, at.y, lat, lon));
  ASSERT_TRUE(world.map->HitTestTrackTime(lat, lon, jd));
  world.choose = kMapMenuSetTrackTime;
  world.RightClick(at);
  EXPECT_EQ(world.menus.back().ids, std::vector<int>{kMapMenuSetTrackTime});
  EXPECT_EQ(world.menus.back().title, g_satDatabase->GetSatName(s) + ": " + FormatLocalTimeMs(jd));
  EXPECT_DOUBLE_EQ(world.host.time, jd);
}

TEST(MapMenus, SettingTheSiteMovesTheObserverThereAtGroundLevelWithoutAName) {
  MapWorld world({3, false, false});
  AstroSettings astro;
  astro.bsc.enabled = astro.sky2000.enabled = astro.tycho2.enabled = false;
  auto engine = std::make_unique<CAstroEngine>(astro);
  g_astroEngine = engine.get();
  g_options->SetObserverName("Home");
  const wxPoint p = world.WindowPixel(-33.9, 151.2);
  double lat = 0, lon = 0;
  ASSERT_TRUE(world.Draw()->PixelToLatLon(p.x, p.y, lat, lon));
  world.choose = kMapMenuSetSite;
  world.RightClick(p);
  // The clicked point to a millionth of a degree: the site the options dialog shows whole.
  const double keptLat = CLatLonVar::RoundToSiteStep(lat), keptLon = CLatLonVar::RoundToSiteStep(lon);
  EXPECT_NE(keptLat, lat);  // a pixel's place has more digits than that
  EXPECT_EQ(g_options->Latitude->value, keptLat);
  EXPECT_EQ(g_options->Longitude->value, keptLon);
  EXPECT_EQ(g_options->Latitude->GetValueText(), CLatLonVar::SiteText(keptLat));
  EXPECT_EQ(g_options->Longitude->GetValueText(), CLatLonVar::SiteText(keptLon));
  EXPECT_DOUBLE_EQ(g_options->Height->GetValue(), 0.0);
  EXPECT_EQ(g_options->GetObserverName(), "");
  EXPECT_EQ(g_astroEngine->GetSettings().latitudeDeg, keptLat);
  EXPECT_EQ(g_astroEngine->GetSettings().longitudeDeg, keptLon);
  // Kept in the settings' file buffer at once.
  CIniFile* observer = g_options->GetIniFile("Observer");
  bool kept = false;
  for (size_t i = 0; i < observer->GetLineCount(); ++i)
    kept = kept || observer->GetLine(i) == g_options->Latitude->Format();
  EXPECT_TRUE(kept);
  // The home mark stands there at the next drawing.
  world.PlainLayer();
  g_options->SetLatitude(lat);
  const wxImage layer = world.Layer();
  int x = 0, y = 0;
  world.Draw()->LatLonToPixel(lat, lon, x, y);
  EXPECT_NE(wxColour(layer.GetRed(x, y), layer.GetGreen(x, y), layer.GetBlue(x, y)), wxColour(0, 0, 0));
  g_astroEngine = nullptr;
}

}  // namespace
