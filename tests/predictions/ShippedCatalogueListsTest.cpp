// The star searches of the shipped element file (data/tle/gpredict.txt) against the shipped bright-star
// catalogue, one day from 50 N 14 E 300 m with the pages' default limits: the result lines, as the
// page writes them, are those of the lists kept in tests/data/predictions. The lists were made before
// the engine's places of stars were last reworked for speed; any digit that moves is a changed result.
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
#include "predictions/TableColumns.h"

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

TEST_F(ShippedCatalogueLists, ADayOfCrossingsAndApproachesListsAsBefore) {
  struct Case {
    const char* list;  // under tests/data/predictions
    int kind;          // 0 approaches, 1 crossings
    double distance;   // degrees
    double starLimit;  // magnitude
    std::vector<wxString> columns;
  };
  const Case cases[] = {
      {"crossings_day.txt", 1, 1.0, 5,
       {"tc_name", "tc_norad", "tc_time", "tc_star1", "tc_star2", "tc_starMaxMag", "tc_satMag", "tc_crossAngle",
        "tc_crossRatio", "tc_dist", "tc_el", "tc_az"}},
      {"approaches_day.txt", 0, 0.1, 3,
       {"tc_name", "tc_norad", "tc_time", "tc_star", "tc_starMag", "tc_satMag", "tc_dist", "tc_el", "tc_az"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    SearchRequest r;
    r.requestedStart = r.windowStart = kStart;
    r.requestedEnd = r.windowEnd = kStart + 1;
    r.duration = 1440;
    r.distanceLimit = c.distance;
    r.minElevation = 10;
    r.satMagnitudeLimit = 15;
    r.starMagnitudeLimit = c.starLimit;
    r.sunlitOnly = true;
    r.catalogue = 1;
    r.crossMagnitudeDifference = 0.5;
    r.crossAngle = 20;
    r.crossPart = 0.1;
    CEventSearcher searcher;
    SearchEventList events;
    searcher.ScanStarEvents(r, c.kind, events);

    wxArrayString keys;
    for (const wxString& k : c.columns) keys.Add(k);
    TableColumnList columns;
    std::string made = std::string(MakeResultColumns(keys, columns).utf8_str()) + "\n";
    MakeResultLines(columns, events, nullptr, [&](std::vector<ResultLine> lines) {
      for (const ResultLine& l : lines) made += std::string(l.text.utf8_str()) + "\n";
    });

    const std::vector<std::string> want = Lines(kvtest::ReadFile(kvtest::DataPath("predictions/" + std::string(c.list))));
    const std::vector<std::string> got = Lines(made);
    EXPECT_GT(got.size(), 20u) << "too few events for a comparison to mean much";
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
