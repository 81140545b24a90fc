// The event searches of the shipped element file (data/tle/gpredict.txt, with its flare mirrors) against
// the shipped bright-star catalogue and the bodies of the solar system, from 50 N 14 E 300 m: the result lines, as the pages write them, are those of the lists kept in
// tests/data/predictions. The lists were made before the places of the stars, the Earth and the Sun
// in these searches were last reworked for speed; any digit that moves is a changed result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PredictionsTestSupport.h"
#include "astro/AstroEngine.h"
#include "predictions/EventSearcher.h"
#include "predictions/GUIPanel.h"
#include "predictions/PassSearch.h"
#include "predictions/SearchSite.h"
#include "predictions/TableColumns.h"
#include "settings/ObserverList.h"

namespace {

constexpr double kStart = 2458139.5;  // 2018-01-21 0h UT, a day after most of the sets' epochs

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ShippedCatalogueLists : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"Data/flares.dat", "Data/iridium_status.dat"})
      kvtest::WriteFile(sats / f, kvtest::ReadFile(kvtest::ShippedPath(f)));
    sats.AddFile("gpredict.txt", kvtest::ReadFile(kvtest::ShippedPath("tle/gpredict.txt")));
    g_satDatabase = &sats.Make();
    ASSERT_GT(g_satDatabase->GetSatCount(), 900);
    AstroSettings a;
    a.dataRoot = kvtest::ShippedPath("");
    a.latitudeDeg = sats.settings.latitude;
    a.longitudeDeg = sats.settings.longitude;
    a.heightM = sats.settings.height;
    engine = std::make_unique<CAstroEngine>(a);
    ASSERT_TRUE(engine->GetBSC() && engine->GetBSC()->IsLoaded());
  }
  void TearDown() override {
    engine.reset();
    g_satDatabase = nullptr;
  }

  // The folder the test started in (the database's own folder is a throw-away one).
  const std::filesystem::path startFolder = std::filesystem::current_path();
  kvtest::ShippedTexts texts;
  kvtest::SatDatabaseDir sats;
  std::unique_ptr<CAstroEngine> engine;
};

TEST_F(ShippedCatalogueLists, EventsListAsBefore) {
  struct Case {
    const char* list;  // under tests/data/predictions
    int kind;          // 0 approaches, 1 crossings, 2 transits of every body, 3 flares
    double distance;      // degrees
    double starLimit;     // magnitude
    double satLimit;      // magnitude
    double minElevation;  // degrees
    double days;          // from 2018-01-21 0h UT
    double magDiff, crossAngle;
    std::vector<wxString> columns;
  };
  const std::vector<wxString> crossColumns = {"tc_name",    "tc_norad",      "tc_time",      "tc_star1",
                                              "tc_star2",   "tc_starMaxMag", "tc_satMag",    "tc_crossAngle",
                                              "tc_crossRatio", "tc_dist",    "tc_el",        "tc_az"};
  const Case cases[] = {
      {"crossings_day.txt", 1, 1.0, 5, 15, 10, 1, 0.5, 20, crossColumns},
      // Wide pairs down to the horizon, at any angle: most of the sky's pairs meet some track.
      {"crossings_wide.txt", 1, 3.0, 5, 15, 0, 0.125, 1.5, 0, crossColumns},
      {"approaches_day.txt", 0, 0.1, 3, 15, 10, 1, 0, 0,
       {"tc_name", "tc_norad", "tc_time", "tc_star", "tc_starMag", "tc_satMag", "tc_dist", "tc_el", "tc_az"}},
      {"transits_day.txt", 2, 0.5, 0, 5, 0, 1, 0, 0,
       {"tc_name", "tc_norad", "tc_time", "tc_object", "tc_satMag", "tc_dist", "tc_el", "tc_az"}},
      // Few satellites of the file carry mirrors: a week of their flares.
      {"flares_week.txt", 3, 0, 0, 8, 0, 7, 0, 0,
       {"tc_name", "tc_norad", "tc_time", "tc_flareMag", "tc_mirrorName", "tc_mirrorAngle", "tc_el", "tc_az"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    SearchRequest r;
    r.requestedStart = r.windowStart = kStart;
    r.requestedEnd = r.windowEnd = kStart + c.days;
    r.duration = 1440 * c.days;
    r.distanceLimit = c.distance;
    r.minElevation = c.minElevation;
    r.satMagnitudeLimit = c.satLimit;
    r.starMagnitudeLimit = c.starLimit;
    r.sunlitOnly = true;
    r.catalogue = 1;
    r.crossMagnitudeDifference = c.magDiff;
    r.crossAngle = c.crossAngle;
    r.crossPart = 0.1;
    r.targetBody = 1;
    CEventSearcher searcher;
    SearchEventList events;
    if (c.kind == 3) {
      searcher.FindFlares(r, events);
    } else if (c.kind == 2) {
      // The bodies for the satellites' site, as the transit page has them.
      SearchSiteScope site(CObserver(sats.settings.latitude, sats.settings.longitude, sats.settings.height, 0, "test"));
      searcher.FindTransits(r, events);
    } else {
      searcher.ScanStarEvents(r, c.kind, events);
    }

    wxArrayString keys;
    for (const wxString& k : c.columns) keys.Add(k);
    TableColumnList columns;
    std::string made = std::string(MakeResultColumns(keys, columns).utf8_str()) + "\n";
    MakeResultLines(columns, events, nullptr, [&](std::vector<ResultLine> lines) {
      for (const ResultLine& l : lines) made += std::string(l.text.utf8_str()) + "\n";
    });

    const std::vector<std::string> want = Lines(kvtest::ReadFile(kvtest::DataPath("predictions/" + std::string(c.list))));
    const std::vector<std::string> got = Lines(made);
    EXPECT_GE(got.size(), 10u) << "too few events for a comparison to mean much";
    if (got != want) {
      // The list made is left beside the test for a look at every difference.
      std::ofstream(startFolder / (std::string("made_") + c.list)) << made;
      ADD_FAILURE() << "the list differs from the kept one (" << got.size() << " lines against " << want.size()
                    << "); it is in made_" << c.list << " in the test's folder";
      for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(none)", w = i < want.size() ? want[i] : "(none)";
        if (g != w) {
          ADD_FAILURE() << "line " << i + 1 << "\n made: " << g << "\n kept: " << w;
          break;
        }
      }
    }
  }
}

}  // namespace
