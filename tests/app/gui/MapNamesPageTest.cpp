// The satellites' names on the started program's map page, with the shipped settings and element
// sets, at 1280 x 800 and at 900 x 700: over a day of the elements' epoch, with no satellite selected
// and with each in turn, with and without the selection box, every name drawn stands beside its own
// marker (or the selection box round it), over no other marker, inside the map from top to bottom
// and clear of every other name across the seam of the endless map; the selected satellite's name is
// always drawn; and nothing of a name is drawn outside the box it was placed in. With
// KV_SCREENSHOT_DIR set, the page is left as a picture at each size.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../../mapview/MapNameChecks.h"
#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "app/KestravonFrame.h"
#include "catalogue/SatDlg.h"
#include "core/JulianDate.h"
#include "mapview/MapDraw.h"
#include "mapview/MapNames.h"
#include "mapview/MapPanel.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/Options.h"
#include "views/ViewHost.h"

namespace {

// 20 January 2018, 0 h UT: among the shipped elements' epochs.
const double kEpochDay = CalendarToJd(2018, 1, 20, 0.0, 0, 0, 0);

MapRect Shifted(const MapRect& r, int dx) { return MapRect{r.left + dx, r.top, r.right + dx, r.bottom}; }

struct MapNamesOnPage : ::testing::Test {
  apptest::WorkDir dir;
  CMapPanel* map = nullptr;
  CMapDraw* draw = nullptr;
  int checks = 0;
  // The whole catalogue crowds the map: names may go over markers where no side is clear of them.
  bool crowded = false;
  size_t mostNames = 0;

  void SetUp() override {
    ASSERT_TRUE(dir.StartAt(wxSize(1280, 800)));
    map = apptest::ShowMapPage();
    ASSERT_NE(map, nullptr);
    draw = map->GetDrawWindow();
    g_options->DrawSatNames->value = true;
    ASSERT_GT(g_satDatabase->GetSatCount(), 20);
  }
  void TearDown() override { dir.Close(); }

  void Resize(const wxSize& size) {
    const int before = draw->GetMapWidth();
    g_mainFrame->SetSize(0, 0, size.x, size.y);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return g_mainFrame->GetSize() == size && draw->GetMapWidth() != before; }));
    ASSERT_NE(apptest::ShowMapPage(), nullptr);
  }
  // A space of the map's font, as the names are measured.
  int WordSpace() const {
    wxBitmap bitmap(8, 8);
    wxMemoryDC dc(bitmap);
    const ViewFontInfo font = map->GetFontInfo();
    dc.SetFont(wxFont(font.size, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, font.face));
    return dc.GetTextExtent(" ").GetWidth();
  }
  void Show(double jd, int selected, bool box) {
    g_options->MapSatBox->value = box;
    g_mainFrame->SetTime(jd);
    map->SelectSatelliteAndRedraw(selected);
    map->OnTimeChanged(jd);
  }

  // The layer drawn now: its names as the rule wants them. Returns how many satellites it shows.
  int CheckNames() {
    ++checks;
    draw->RebuildLayer();
    const std::vector<MapPlacedName>& placed = draw->GetPlacedNames();
    const int W = draw->GetMapWidth(), H = draw->GetMapHeight();
    // The satellites drawn, their markers and the selection box.
    const int selected = GetSelectedSatIndex();
    std::vector<std::pair<int, wxPoint>> drawn;
    std::vector<MapRect> kept, own;
    bool selectedDrawn = false;
    for (const MapSatRecord& r : map->GetMapRecords()) {
      if (r.calcTime == 0.0 || r.index < 0) continue;
      int x = 0, y = 0;
      draw->LatLonToPixel(r.latitude, r.longitude, x, y);
      drawn.emplace_back(r.index, wxPoint(x, y));
      kept.push_back(MapMarkerRect(wxPoint(x, y)));
      if (r.index != selected) continue;
      selectedDrawn = true;
      own.push_back(MapMarkerRect(wxPoint(x, y)));
      if (map->IsSatBox()) own.push_back(MapSelectionRect(wxPoint(x, y)));
    }
    kept.insert(kept.end(), own.begin(), own.end());
    const maptest::Covered covered =
        maptest::ExpectCleanNames(placed, W, H, WordSpace(), kept, selected, own, crowded);
    // The shipped satellites do not crowd the map: no name but the selected one covers a marker.
    if (!crowded) {
      EXPECT_EQ(covered.others, 0) << "a name over another satellite's marker";
    }
    mostNames = std::max(mostNames, placed.size());
    if (selected >= 0) {
      EXPECT_TRUE(selectedDrawn) << "the selected satellite is not drawn";
      EXPECT_FALSE(placed.empty());
      if (!placed.empty()) {
        EXPECT_EQ(placed[0].satellite, selected) << "the selected satellite's name is not placed first";
      }
    }
    // Each name its own satellite's, beside its marker (and the markers and the box its point lies
    // in); one name a satellite.
    std::set<int> named;
    for (const MapPlacedName& p : placed) {
      SCOPED_TRACE(std::string(p.text.utf8_str()));
      EXPECT_TRUE(named.insert(p.satellite).second) << "named twice";
      EXPECT_EQ(p.text, wxString(g_satDatabase->GetSatName(p.satellite)).Trim(true));
      bool found = false;
      for (const auto& d : drawn)
        found = found || (d.first == p.satellite &&
                          maptest::Describe(maptest::ExpectedMark(d.second, kept, W)) == maptest::Describe(p.mark));
      EXPECT_TRUE(found) << "not beside its marker: " << maptest::Describe(p.mark);
    }
    // With the shipped satellites most names find a place (with the shipped font some three in four at
    // the larger size, three in five at the smaller); with the whole catalogue many do.
    if (!crowded) {
      EXPECT_GE(3 * placed.size(), drawn.size()) << "most names left out";
    }
    return static_cast<int>(drawn.size());
  }

  // Every pixel the names change in the shown part of the layer lies in a placed box (or its copy
  // over the seam), and every placed name changes some pixel of its box.
  void CheckInk() {
    g_options->DrawSatNames->value = false;
    draw->RebuildLayer();
    const wxImage without = draw->GetLayer().ConvertToImage();
    g_options->DrawSatNames->value = true;
    draw->RebuildLayer();
    const wxImage with = draw->GetLayer().ConvertToImage();
    const std::vector<MapPlacedName>& placed = draw->GetPlacedNames();
    ASSERT_FALSE(placed.empty());
    const int W = draw->GetMapWidth(), H = draw->GetMapHeight();
    std::vector<int> inked(placed.size(), 0);
    int stray = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (with.GetRed(x, y) == without.GetRed(x, y) && with.GetGreen(x, y) == without.GetGreen(x, y) &&
            with.GetBlue(x, y) == without.GetBlue(x, y))
          continue;
        bool inside = false;
        for (size_t i = 0; i < placed.size(); ++i)
          for (int k = -1; k <= 1; ++k) {
            const MapRect b = Shifted(placed[i].box, k * W);
            // A pixel of slack for the smoothing of the glyphs' edges.
            if (x + 1 >= b.left && x <= b.right && y + 1 >= b.top && y <= b.bottom) {
              inside = true;
              ++inked[i];
            }
          }
        if (!inside) ++stray;
      }
    EXPECT_EQ(stray, 0) << "name pixels drawn outside every placed box";
    for (size_t i = 0; i < placed.size(); ++i) EXPECT_GT(inked[i], 0) << placed[i].text << " not drawn";
  }

  // A day of the shipped elements, hour by hour, with no satellite selected and with one, the box on
  // and off by turns; then at one hour each satellite selected in turn.
  void CheckADay() {
    const int count = g_satDatabase->GetSatCount();
    int most = 0;
    for (int hour = 0; hour < 24; ++hour) {
      SCOPED_TRACE("hour " + std::to_string(hour));
      const double jd = kEpochDay + hour / 24.0;
      Show(jd, -1, true);
      most = std::max(most, CheckNames());
      Show(jd, (hour * 7) % count, hour % 2 == 0);
      CheckNames();
    }
    EXPECT_GT(most, 20) << "too few satellites drawn to crowd the map";
    for (int s = 0; s < count; ++s) {
      SCOPED_TRACE("satellite " + std::to_string(s));
      Show(kEpochDay + 0.5, s, true);
      CheckNames();
    }
    CheckInk();
  }
};

TEST_F(MapNamesOnPage, EveryNameStandsBesideItsMarkerAndNoneOverAnotherAtBothSizes) {
  CheckADay();
  kvtest::SaveScreenshot(map, "map_names_1280x800");
  Resize(wxSize(900, 700));
  CheckADay();
  kvtest::SaveScreenshot(map, "map_names_900x700");
  EXPECT_GT(checks, 100);
}

// The whole shipped catalogue, about a thousand satellites, at 1280 x 800: names crowd in over
// markers where no side is clear of them, but many show, none over another, and the selected
// satellite's always, beside its box with its marker uncovered.
TEST_F(MapNamesOnPage, WithTheWholeCatalogueManyNamesShowNoneOverAnother) {
  const wxString files[] = {"gpredict.txt", "visual.txt"};
  g_options->LoadTles->SetItems(wxArrayString(2, files));
  // As the satellite dialog reloads them.
  ASSERT_TRUE(g_satDatabase->ReloadElements());
  g_satDatabase->SetSgpModel();
  GetSatDlgHost().afterReload();
  const int count = g_satDatabase->GetSatCount();
  ASSERT_GT(count, 900);
  crowded = true;
  for (int hour = 0; hour < 24; hour += 6) {
    SCOPED_TRACE("hour " + std::to_string(hour));
    const double jd = kEpochDay + hour / 24.0;
    Show(jd, -1, true);
    EXPECT_GT(CheckNames(), 900);
    Show(jd, (hour * 97) % count, hour % 12 == 0);
    CheckNames();
  }
  // The map (912 x 331 pixels) would hold some 90 names of the catalogue's mean width packed edge to
  // edge; without leave to cover a marker only the selected satellite was named.
  EXPECT_GE(mostNames, 45u);
  CheckInk();
  kvtest::SaveScreenshot(map, "map_names_catalogue_1280x800");
}

}  // namespace
