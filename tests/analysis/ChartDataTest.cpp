// The chart's quantities and units, the reading of element histories, the move to the ascending
// node, the samples of a series with sets that fail, picking and the text export.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <type_traits>

#include "TestSupport.h"
#include "analysis/ChartElements.h"
#include "analysis/ElementsChart.h"
#include "analysis/PlotWindow.h"
#include "astro/AngleMath.h"
#include "core/AngleConstants.h"
#include "satellites/EarthModel.h"
#include "satellites/SatDatabase.h"

namespace {

const char* const kHistory = "tle/history/iss-generated-history.txt";

std::unique_ptr<CSGP4_SDP4> MakeSat(const SatFileEntry& e) {
  if (e.GetType() == kEntryKep) return CSatDatabase::CreateFromKep(static_cast<const SatFileEntryKep&>(e));
  const auto& t = static_cast<const SatFileEntryTLE&>(e);
  std::string error;
  return MakeSatelliteFromTle(t.GetName().ToStdString(), t.GetLine1Bytes(), t.GetLine2Bytes(), kSgpRevised, nullptr,
                              true, error);
}

std::vector<std::unique_ptr<SatFileEntry>> History() {
  std::vector<std::unique_ptr<SatFileEntry>> entries;
  EXPECT_TRUE(ReadElementSets(25544, 0, kvtest::ShippedPath(kHistory), entries));
  return entries;
}

const KElement& Element(const std::vector<std::unique_ptr<KElement>>& list, const char* key) {
  for (const auto& e : list)
    if (e->GetKey() == key) return *e;
  ADD_FAILURE() << key;
  return *list.front();
}

TEST(ChartElements, ListOrderUnitsAndValuesFromARecord) {
  ApplyEarthModel(1, nullptr);
  auto list = MakeChartElements();
  OsculatingElements r;
  r.a = 7000;
  r.e = 0.01;
  r.i = 0.9;
  r.node = 1.2;
  r.argp = 2.5;
  r.period = 97.1;
  r.argLatitude = 0.3;
  const double jd = 2458140.5;
  struct Case {
    const char* key;
    bool argument;
    double value;
    std::vector<std::string> units;  // key|format|factor
  };
  const double re = g_earthRadius;
  std::vector<Case> cases = {
      {"kep_ecc", false, 0.01, {"|%.8f|1"}},
      {"kep_incl", false, 0.9, {"unit_deg|%.6f|57.2957795131", "unit_rad|%.8f|1"}},
      {"kep_period", false, 97.1, {"unit_minute|%.4f|1", "unit_hour|%.6f|0.0166666667"}},
      {"kep_raan", false, 1.2, {"unit_deg|%.3f|57.2957795131", "unit_rad|%.5f|1"}},
      {"kep_raangw", false, NodeFromGreenwich(1.2, jd), {"unit_deg|%.3f|57.2957795131", "unit_rad|%.5f|1"}},
      {"kep_sma", false, 7000, {"unit_kmeter|%.4f|1", "unit_meter|%.1f|1000"}},
      {"kep_aop", false, 2.5, {"unit_deg|%.3f|57.2957795131", "unit_rad|%.5f|1"}},
      {"kep_aol", false, 0.3, {"unit_deg|%.3f|57.2957795131", "unit_rad|%.5f|1"}},
      {"kep_apogee", false, 1.01 * 7000 - re, {"unit_kmeter|%.4f|1", "unit_meter|%.1f|1000"}},
      {"kep_perigee", false, 0.99 * 7000 - re, {"unit_kmeter|%.4f|1", "unit_meter|%.1f|1000"}},
      {"kep_date", true, jd, {}},
  };
  ASSERT_EQ(list.size(), cases.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    const KElement& e = *list[k];
    SCOPED_TRACE(c.key);
    EXPECT_EQ(e.GetKey(), c.key);
    EXPECT_EQ(e.IsArgument(), c.argument);
    EXPECT_NEAR(e.FromOsculating(r, jd), c.value, 1e-9);
    if (c.units.empty()) continue;
    ASSERT_EQ(e.GetUnits().size(), c.units.size());
    for (size_t u = 0; u < c.units.size(); ++u) {
      const KUnit* unit = e.GetUnit(static_cast<int>(u));
      std::ostringstream got;
      got << unit->GetKey() << "|" << unit->GetFormat() << "|";
      EXPECT_EQ(c.units[u].substr(0, got.str().size()), got.str());
      double factor = std::stod(c.units[u].substr(got.str().size()));
      EXPECT_NEAR(unit->Convert(2.0), 2.0 * factor, 1e-9);
      EXPECT_EQ(unit->GetLabelMode(), 0);
    }
  }
  // The epoch's units keep the date; only the calendar one asks the scale for date labels.
  const KElement& epoch = *list.back();
  ASSERT_EQ(epoch.GetUnitKeys().size(), 2u);
  EXPECT_EQ(epoch.GetUnit(0)->GetKey(), "unit_cdate");
  EXPECT_EQ(epoch.GetUnit(0)->GetLabelMode(), 4);
  EXPECT_EQ(epoch.GetUnit(1)->GetFormat(), "%.10f");
  EXPECT_EQ(epoch.GetUnit(1)->GetLabelMode(), 0);
  EXPECT_EQ(epoch.GetUnit(0)->Convert(jd), jd);
  // No selection (index -1) and a stale one give no unit.
  EXPECT_EQ(epoch.GetUnit(-1), nullptr);
  EXPECT_EQ(epoch.GetUnit(2), nullptr);
}

TEST(ChartElements, NodeFromGreenwichWrapsIntoOneTurn) {
  const double jd = 2458140.5;
  const double gmst = CalcGmst(jd);
  EXPECT_EQ(NodeFromGreenwich(gmst, jd), 0.0);
  double below = NodeFromGreenwich(gmst - 1e-9, jd);
  EXPECT_GT(below, kTwoPi - 1e-8);
  EXPECT_LT(below, kTwoPi);
  EXPECT_NEAR(NodeFromGreenwich(gmst + 1.0, jd), 1.0, 1e-12);
  EXPECT_NEAR(NodeFromGreenwich(gmst + 3 * kTwoPi + 0.5, jd), 0.5, 1e-9);
}

TEST(ChartElements, CircularOrbitHasEqualApogeeAndPerigee) {
  ApplyEarthModel(2, nullptr);
  auto list = MakeChartElements();
  OsculatingElements r;
  r.a = 6800;
  r.e = 0;
  EXPECT_EQ(Element(list, "kep_apogee").FromOsculating(r, 0), 6800 - g_earthRadius);
  EXPECT_EQ(Element(list, "kep_perigee").FromOsculating(r, 0), 6800 - g_earthRadius);
  ApplyEarthModel(1, nullptr);
}

class ElementFolder : public ::testing::Test {
 protected:
  kvtest::TempDir dir;
  void Write(const std::string& name, const std::string& bytes) { kvtest::WriteFile(dir / name, bytes); }
};

TEST_F(ElementFolder, ReadsEveryPlainFileOfTheFolderForOneSatellite) {
  const std::string history = kvtest::ReadFile(kvtest::ShippedPath(kHistory));
  ASSERT_FALSE(history.empty());
  Write("a-history", history);  // no dot in the name: still read
  Write("b.txt", kvtest::ReadFile(kvtest::ShippedPath("tle/gpredict.txt")));
  Write(".hidden.txt", history);
  Write("sub/c.txt", history);
  Write("d.kep", kvtest::ReadFile(kvtest::DataPath("satellites/elements/table.kep")));
  Write("e-copy.txt", history);
  Write(".kestravon-Ab12Cd.tmp", history);  // a save cut short
  std::vector<std::unique_ptr<SatFileEntry>> entries;
  std::vector<std::pair<int, int>> calls;
  ASSERT_TRUE(ReadElementSets(25544, 0, dir.path(), entries, [&](int i, int n) { calls.emplace_back(i, n); }));
  // The 40 generated sets: the one set of the gpredict file is one of the history's, and the copy of
  // the history repeats them all, each still one point. The hidden file and the subfolder are not
  // read, nor is the temporary file of a save; the Keplerian table holds no two-line set.
  EXPECT_EQ(entries.size(), 40u);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls.back(), std::make_pair(3, 4));
  for (const auto& e : entries) {
    int norad = 0;
    EXPECT_TRUE(e->GetNorad(norad));
    EXPECT_EQ(norad, 25544);
    EXPECT_EQ(e->GetType(), kEntryTle);
  }
  EXPECT_EQ(entries.front()->GetFileName(), "a-history");

  // One file alone; another satellite's number finds nothing but succeeds.
  entries.clear();
  ASSERT_TRUE(ReadElementSets(25544, 0, dir / "a-history", entries));
  EXPECT_EQ(entries.size(), 40u);
  entries.clear();
  ASSERT_TRUE(ReadElementSets(1, 0, dir.path(), entries));
  EXPECT_TRUE(entries.empty());
  // Keplerian kind reads only table lines.
  int kepNorad = 0;
  {
    std::vector<SatFileEntryKep> kep;
    ASSERT_TRUE(ReadKepFile(wxString(dir / "d.kep"), "d.kep", kep, -1));
    ASSERT_FALSE(kep.empty());
    kep.front().GetNorad(kepNorad);
  }
  ASSERT_TRUE(ReadElementSets(kepNorad, 1, dir.path(), entries));
  EXPECT_FALSE(entries.empty());
}

// The history is read as the load reads an element file: a set whose columns are broken is no point
// (it would be one in a wrong orbit), and a file larger than any element file is not read; named
// alone, it fails with the reason.
TEST_F(ElementFolder, ReadsEachFileAsTheLoadDoes) {
  std::string history = kvtest::ReadFile(kvtest::ShippedPath(kHistory));
  const size_t line2 = history.find("\n2 25544 ");
  ASSERT_NE(line2, std::string::npos);
  history[line2 + 1 + 18] = 'x';  // in the right ascension of the node
  Write("history.txt", history);
  Write("huge.txt", "");
  std::filesystem::resize_file(dir / "huge.txt", std::uintmax_t{1} << 30);
  std::vector<std::unique_ptr<SatFileEntry>> entries;
  ASSERT_TRUE(ReadElementSets(25544, 0, dir.path(), entries));
  EXPECT_EQ(entries.size(), 39u);
  entries.clear();
  std::string reason;
  EXPECT_FALSE(ReadElementSets(25544, 0, dir / "huge.txt", entries, nullptr, &reason));
  EXPECT_EQ(reason, "it is larger than 64 MiB, the most a file of its kind may hold");
  EXPECT_TRUE(entries.empty());
}

TEST_F(ElementFolder, EmptyOrMissingPathFails) {
  std::vector<std::unique_ptr<SatFileEntry>> entries;
  EXPECT_FALSE(ReadElementSets(25544, 0, "", entries));
  EXPECT_FALSE(ReadElementSets(25544, 0, dir / "missing", entries));
}

TEST(ChartSamples, RefinementEndsAtTheAscendingNode) {
  ApplyEarthModel(1, nullptr);
  auto entries = History();
  ASSERT_EQ(entries.size(), 40u);
  for (size_t k = 0; k < entries.size(); k += 7) {
    auto sat = MakeSat(*entries[k]);
    ASSERT_TRUE(sat);
    ASSERT_TRUE(sat->Calc(sat->GetEpoch(), -1, nullptr, nullptr));
    ASSERT_TRUE(RefineToAscendingNode(*sat, g_earthMu));
    XYZ p, v;
    double jd;
    sat->GetLastState(p, v, jd);
    OsculatingElements rec;
    ASSERT_TRUE(CalcOsculatingElements(p, v, rec, g_earthMu));
    double h = rec.timeSincePerigee;
    if (h > 0.5 * rec.period * 60) h -= rec.period * 60;
    EXPECT_LT(std::fabs(h), 0.5);
    // At the node the satellite crosses the equator going north, within half an orbit of the epoch.
    EXPECT_LT(std::fabs(p.z), 0.5 * 7.7);
    EXPECT_GT(v.z, 0);
    EXPECT_LT(std::fabs(jd - sat->GetEpoch()) * 1440, 0.5 * rec.period + 0.1);
  }
}

TEST(ChartSamples, ASetThatFailsIsSkippedAndCounted) {
  ApplyEarthModel(1, nullptr);
  auto entries = History();
  ASSERT_EQ(entries.size(), 40u);
  const SatFileEntry* unusable = entries[3].get();
  const SatFileEntry* failing = entries[10].get();
  int made = 0;
  SatelliteFactory factory = [&](const SatFileEntry& e) -> std::unique_ptr<CSGP4_SDP4> {
    ++made;
    if (&e == unusable) return nullptr;
    if (&e == failing) {
      // Perigee below the surface: the propagation to the epoch fails.
      std::string error;
      return MakeSatelliteFromTle("X", "1 25544U 98067A   18050.89808844  .00002078  00000-0  38550-4 0  9992",
                                  "2 25544  51.6424  32.9776 5003646  28.7227  39.5332 15.54190080 95614", kSgpRevised,
                                  nullptr, false, error);
    }
    return MakeSat(e);
  };
  auto list = MakeChartElements();
  const KElement& incl = Element(list, "kep_incl");
  const KElement& epoch = Element(list, "kep_date");
  std::vector<ChartSample> samples;
  int skipped = -1;
  BuildChartSamples(entries, incl, epoch, incl.GetUnit(0), epoch.GetUnit(0), kSgpRevised, g_earthMu, factory, samples,
                    skipped);
  EXPECT_EQ(made, 40);
  EXPECT_EQ(skipped, 2);
  ASSERT_EQ(samples.size(), 38u);
  EXPECT_TRUE(entries.empty());
  for (const ChartSample& s : samples) {
    ASSERT_TRUE(s.entry);
    EXPECT_NEAR(s.y, 51.64, 0.2);  // degrees
    EXPECT_EQ(s.x, s.jd);
  }
}

ChartSeries SeriesOf(std::vector<std::pair<double, double>> points) {
  ChartSeries s(4, 1, wxColour(0, 0, 0), nullptr, nullptr, nullptr, nullptr);
  double jd = 2458000;
  for (auto& p : points) {
    ChartSample c;
    c.x = p.first;
    c.y = p.second;
    c.jd = jd++;
    c.entry.reset(new SatFileEntryKep("|line", "f.kep"));
    s.samples.push_back(std::move(c));
  }
  return s;
}

TEST(ChartSamples, SeriesOwnTheirEntriesAlone) {
  static_assert(!std::is_copy_constructible<ChartSeries>::value, "a copy would share entries and layer");
  static_assert(!std::is_copy_constructible<ChartSample>::value, "a copy would share the entry");
  std::vector<ChartSeries> list;
  list.push_back(SeriesOf({{1, 1}, {2, 2}}));
  const SatFileEntry* first = list[0].samples[0].entry.get();
  for (int i = 0; i < 20; ++i) list.push_back(SeriesOf({{3, 3}}));  // reallocations move
  EXPECT_EQ(list[0].samples[0].entry.get(), first);
  list[0].DeleteEntries();
  EXPECT_EQ(list[0].samples[0].entry, nullptr);
}

TEST(ChartPicking, NearestSampleWithinTwentyPixels) {
  // Scale 1 pixel per unit, view origin at 0: pixel = (x, -y).
  std::vector<ChartSeries> list;
  list.push_back(SeriesOf({{100, -100}, {200, -100}}));
  list.push_back(SeriesOf({{100, -100}, {150, -130}}));
  struct Case {
    int x, y;
    bool found;
    int series, sample;
  };
  for (Case c : {Case{100, 100, true, 0, 0},   // equal distance in both series: the first wins
                 Case{120, 100, false, 0, 0},  // exactly 20 pixels away
                 Case{119, 100, true, 0, 0}, Case{150, 125, true, 1, 1}, Case{195, 110, true, 0, 1},
                 Case{400, 400, false, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    SamplePick pick;
    EXPECT_EQ(FindNearestSample(list, 0, 0, 1, 1, c.x, c.y, 20, pick), c.found);
    if (c.found) {
      EXPECT_EQ(pick.series, c.series);
      EXPECT_EQ(pick.sample, c.sample);
    }
  }
}

TEST(ChartExport, RowsEndAtTheShortestSeries) {
  std::vector<ChartSeries> list;
  list.push_back(SeriesOf({{2458000.5, 1}, {2458001.5, 2}, {2458002.5, 3}, {2458003.5, 4}, {2458004.5, 5}}));
  list.push_back(SeriesOf({{2458000.25, 0.125}, {2458001.25, 0.25}, {2458002.25, 0.5}}));
  wxArrayString lines = FormatChartExport(list);
  ASSERT_EQ(lines.size(), 3u);
  wxArrayString f = wxSplit(lines[1], ',', '\0');
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f[0], "2458001.50000000000000");
  EXPECT_EQ(f[1], " " + FormatLocalDateTimeMs(2458001.5));
  EXPECT_EQ(f[2], " 2.00000000000000");
  EXPECT_EQ(f[3], " 2458001.25000000000000");
  EXPECT_EQ(f[5], " 0.25000000000000");
  EXPECT_TRUE(FormatChartExport({}).empty());
}

}  // namespace
