// Transit searches over long spans and over several sites: the first progress and a stop come before
// the bodies of the span are worked out, and one table of the bodies serves every site of a run. Under
// the address sanitizer (tools/sanitize.sh address) the leak check at each test's exit also shows that
// a search run to its end, or stopped while it finds its first passes, leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "PredictionsTestSupport.h"
#include "TestTicks.h"
#include "astro/BodyPlaceTable.h"
#include "astro/PlanetObserver.h"
#include "core/JulianDate.h"
#include "predictions/EventSearcher.h"
#include "predictions/SearchSite.h"

namespace {

// A searcher that lets the test see the table of the bodies its windows read.
class TableWatcher : public CEventSearcher {
 public:
  using CEventSearcher::CEventSearcher;
  // The run's table while a search runs; null between runs.
  const BodyPlaceTable* Table() const { return m_bodyPlaces.get(); }
  // Every table a window read, kept alive so that two are never one address.
  std::vector<std::shared_ptr<const BodyPlaceTable>> Tables() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tables;
  }

 protected:
  void ScanWindow(int kind, const SearchRequest& window, RiseSetList& passes, SearchEventList& results) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (std::find(m_tables.begin(), m_tables.end(), m_bodyPlaces) == m_tables.end()) m_tables.push_back(m_bodyPlaces);
    }
    CEventSearcher::ScanWindow(kind, window, passes, results);
  }

 private:
  std::mutex m_mutex;
  std::vector<std::shared_ptr<const BodyPlaceTable>> m_tables;
};

// Moves the test's millisecond counter on at every text, so that the next progress is shown however
// fast the search runs, and stops the search at the text it is told to.
class SteppingPage : public SearchPage {
 public:
  SteppingPage(kvtest::TestTicks& ticks, int stopAt) : m_ticks(ticks), m_stopAt(stopAt) {}
  void SetStatusText(const wxString&) override {
    const BodyPlaceTable* table = searcher->Table();
    if (texts++ == 0) daysAtFirstText = table ? table->PiecesMade() : 0;
    m_ticks.Advance(1000);
    if (texts == m_stopAt) searcher->RequestCancel();
  }
  TableWatcher* searcher = nullptr;
  int texts = 0;
  int daysAtFirstText = -1;

 private:
  kvtest::TestTicks& m_ticks;
  int m_stopAt;
};

class LongTransits : public ::testing::Test {
 protected:
  void SetUp() override {
    sats.reset(new kvtest::GlobalSatellites({"S1", "S2", "S3"}));
    epoch = sats->db().GetSatEpoch(0);
    // Every body, at any distance up to 40 degrees, whatever the satellite's light.
    request.targetBody = 1;
    request.useBodySize = false;
    request.degreesUnit = true;
    request.distanceLimit = 40;
    request.minElevation = 0;
    request.satMagnitudeLimit = 99;
    request.sunlitOnly = false;
  }
  void TearDown() override { SetPlanetObserver(PlanetObserver()); }
  void Span(double from, double days) {
    request.requestedStart = request.windowStart = from;
    request.requestedEnd = request.windowEnd = from + days;
    request.duration = days * 1440;
  }

  kvtest::ShippedTexts texts;
  std::unique_ptr<kvtest::GlobalSatellites> sats;
  SearchRequest request;
  double epoch = 0;
};

TEST_F(LongTransits, ProgressAndAStopComeAsTheFirstDaysOfTheBodiesAreWorkedOut) {
  // Four hundred days: the bodies' places over the span were once worked out before the first window,
  // for minutes without a word and without heeding a stop. Now the search goes a stretch of days at a
  // time (1, 2, 4 ... days): it shows its progress while the first day's passes are found, then at
  // least once while the team scans each stretch's windows (and finds the next one's passes). A stop
  // at the first text comes before any day of the bodies is worked out, one at the fourth within the
  // first three stretches, a week; over the longest span the duration takes (100 years) as well.
  struct Case {
    double days;
    int stopAt;
    int mostDays;  // worked out by then; a day more before the span for the first windows' readings
  };
  const Case cases[] = {{400, 1, 0}, {400, 4, 7 + 2}, {36525, 4, 7 + 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.days << " days, stop at text " << c.stopAt);
    Span(epoch, c.days);
    kvtest::TestTicks ticks(3000000000u);
    ticks.Advance(1000);
    SteppingPage page(ticks, c.stopAt);
    TableWatcher searcher(&page);
    page.searcher = &searcher;
    SearchEventList events;
    searcher.FindTransits(request, events);
    EXPECT_GE(page.texts, c.stopAt);
    EXPECT_EQ(page.daysAtFirstText, 0);
    const std::vector<std::shared_ptr<const BodyPlaceTable>> tables = searcher.Tables();
    ASSERT_LE(tables.size(), 1u);
    const int days = tables.empty() ? 0 : tables[0]->PiecesMade();
    EXPECT_LE(days, c.mostDays);
    if (!tables.empty()) {
      EXPECT_LE(tables[0]->PiecesKept(), tables[0]->KeptLimit());
    }
    EXPECT_TRUE(searcher.IsCancelled());
    EXPECT_FALSE(searcher.IsBusy());
  }
}

TEST_F(LongTransits, EverySiteOfARunReadsOneTableAndListsWhatItsOwnSearchLists) {
  // Three sites, the second in a zone a quarter of an hour off the hour, each over the same local
  // hours: the run makes one table of the bodies, on the grid of the first site's span, and every site
  // lists the events its own search lists. The first site's are the same to the last bit; the others
  // read the bodies between other instants of the grid, a ten-millionth of an arcsecond apart.
  const std::vector<CObserver> sites = {CObserver(45, 0, 0, 0, "West"), CObserver(40, 80, 0, 5.75, "East"),
                                        CObserver(30, -100, 0, -6, "Far west")};
  DateTimeFields start{};
  start.year = 2006;
  start.month = 6;
  start.day = 26;
  start.hour = 4;
  const double minutes = 20 * 60;
  TableWatcher run;
  SearchEventList all;
  FindTransitsForSites(run, request, start, minutes, sites, all);
  EXPECT_EQ(run.Tables().size(), 1u) << "a table per site";
  EXPECT_EQ(run.Table(), nullptr) << "the table outlived its run";

  for (size_t k = 0; k < sites.size(); ++k) {
    SCOPED_TRACE(sites[k].GetName());
    std::vector<const CSearchEvent*> inRun;
    for (int i = 0; i < all.Count(); ++i)
      if (all.Item(i)->GetObserverName() == sites[k].GetName()) inRun.push_back(all.Item(i));
    SearchEventList alone;
    CEventSearcher searcher;
    FindTransitsForSites(searcher, request, start, minutes, {sites[k]}, alone);
    ASSERT_EQ(static_cast<int>(inRun.size()), alone.Count());
    EXPECT_GT(alone.Count(), 3);
    for (int i = 0; i < alone.Count(); ++i) {
      const CSearchEvent &a = *inRun[static_cast<size_t>(i)], &b = *alone.Item(i);
      EXPECT_EQ(a.satellite, b.satellite);
      EXPECT_EQ(a.body, b.body);
      EXPECT_EQ(a.windowNumber, b.windowNumber);
      if (k == 0) {
        EXPECT_EQ(a.eventJd, b.eventJd);
        EXPECT_EQ(a.distance, b.distance);
      } else {
        EXPECT_NEAR(JdDiffSeconds(a.eventJd, b.eventJd), 0, 1e-3);
        EXPECT_NEAR(a.distance, b.distance, 1e-9);
      }
    }
  }
}

}  // namespace
