/*
 * Checks what the results table makes of three hand-made search events: the text and width of each
 * cell, the order after a column's sort, and the lines handed out in batches. The fixture builds
 * the events over three named satellites, and the tests turn keys into columns with
 * CreateTableColumns. A column holds the text of one event at a time, so FillCell has to come
 * before each GetCell that is compared. The index of an event is kept in its passNumber, by which
 * the tests recognise it after copying and sorting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "PredictionsTestSupport.h"
#include "astro/Star.h"
#include "core/JulianDate.h"
#include "predictions/PassSearch.h"
#include "predictions/TableColumns.h"
#include "settings/ObserverList.h"

namespace {

// The rows of kEvents fill these fields by position, so a field added or moved here needs the same
// change in each row. The sat field is an index into the satellites listed below, not a NORAD
// number, and flareAngle is in radians: 0.1 shows as 5.7 degrees.
struct EventSpec {
  int sat;
  float maxEl, satMag;
  bool lit;
  double rise, set, time, duration;
  bool clipped;
  double age;
  const char* name;
  double distance, el, az, flareAngle, crossAngle, crossPos;
  float objMag;
  const char* site;
  double timezone;
};

// Satellites: 0 "Zeta" NORAD 90001, 1 "alpha" 90002, 2 "Beta" 90003.
const EventSpec kEvents[] = {
    {2, 45, 3.24f, true, 2460311.2, 2460311.21, 2460311.205, 5.5, false, 2.5, "Vega", 0.5, 30, 100, 0.1, 40, 0.25,
     0.03f, "Prague", 1},
    {0, 80, -1.5f, false, 2460311.1, 2460311.4, 2460311.15, 3.0, true, 0.5, "altair", 1.5, 60, 10, 0.3, 10, 0.9,
     0.77f, "Brno", 2},
    {1, 12, 999.0f, true, 2460311.3, 2460311.35, 2460311.32, 7.25, false, 10, "Deneb", 0.1, 5, 300, 0.2, 80, 0.5,
     1.25f, "Ondrejov", 1},
};

// The number is narrowed to 16 bits, so keep hr at 32767 or below.
std::unique_ptr<BSCSTAR> Star(int hr, float magnitude) {
  std::unique_ptr<BSCSTAR> s(new BSCSTAR);
  s->hr = static_cast<std::int16_t>(hr);
  s->magnitude = magnitude;
  return s;
}

class TableColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      const EventSpec& s = kEvents[i];
      CObserver site(50, 14, 300, s.timezone, s.site);
      auto* e = new CSearchEvent(s.sat, s.name, s.objMag, s.satMag, s.lit, s.distance, s.time, s.rise, s.set, &site);
      e->maxElevation = s.maxEl;
      e->duration = s.duration;
      e->clipped = s.clipped;
      e->age = s.age;
      e->elevation = s.el;
      e->azimuth = s.az;
      e->flareAngle = s.flareAngle;
      e->crossAngle = s.crossAngle;
      e->crossPosition = s.crossPos;
      // Copies carry this number along, so a sorted list can be read back as event numbers.
      e->passNumber = static_cast<short>(i);
      events[i] = e;
    }
    // Brightest star: none (777) for event 0, 0.77 for event 1, the brighter of two for event 2.
    events[1]->SetStar(Star(1, 0.77f).get());
    // The smaller magnitude is the brighter, so event 2 counts as 1.25, not 2.0. Ascending, the
    // events then stand at 0.77, 1.25 and 777, which is the order 120 expected of tc_starMaxMag.
    // Each star made here is destroyed at the end of its statement, so the pointer passed is not
    // valid after it.
    events[2]->SetStar(Star(2, 2.0f).get());
    events[2]->SetSecondStar(Star(3, 1.25f).get());
    // NORAD 90003 is satellite 2, the one of event 0, so the status cell of that event reads "ok".
    SetMirrorStatusLookup([](int norad) { return norad == 90003 ? wxString("ok") : wxString(); });
  }
  void TearDown() override {
    // The lookup is set through a free function and not held by the fixture, so it is taken out
    // here to keep it from reaching later tests.
    SetMirrorStatusLookup(nullptr);
    for (CSearchEvent* e : events) delete e;
  }

  kvtest::ShippedTexts texts;
  kvtest::GlobalSatellites sats{{"Zeta", "alpha", "Beta"}};
  // Owned by the fixture and deleted in TearDown; the tests put copies into their lists.
  CSearchEvent* events[3] = {};
};

TEST_F(TableColumnsTest, EachColumnFormatsAndSorts) {
  struct Row {
    const char* key;
    int width;           // after widening to the caption
    const char* cell0;   // event 0's cell; null: checked below from the date functions
    const char* order;   // event numbers after the column's sort; "012" for a column that does not sort
  };
  // The values are chosen so that a wrong sort key shows. For tc_name, 201 means alpha, Beta,
  // Zeta, which needs a comparison that ignores case: by character codes alpha would come last and
  // give 012. For tc_dist the distances 0.5, 1.5 and 0.1 give 201 as well.
  const Row rows[] = {
      {"tc_name", 23, "Beta                   ", "201"},
      {"tc_intdes", 12, "2006-001A   ", "201"},
      {"tc_norad", 6, " 90003", "120"},
      {"tc_maxEl", 5, "  45 ", "102"},  // caption "MaxEl" is wider than the column
      {"tc_satMag", 10, "       3.2", "102"},
      {"tc_flareMag", 5, "  3.2", "102"},
      {"tc_riseTime", 20, nullptr, "102"},
      {"tc_setTime", 20, nullptr, "021"},
      {"tc_time", 20, nullptr, "102"},
      {"tc_timeTz", 20, nullptr, "102"},
      {"tc_passDuration", 7, "    5.5", "120"},
      {"tc_dataAge", 8, "     2.5", "102"},
      {"tc_object", 9, "Vega     ", "120"},
      {"tc_star", 22, "Vega                  ", "120"},
      {"tc_star1", 22, "Vega                  ", "120"},
      {"tc_starMag", 9, "      0.0", "012"},
      {"tc_dist", 7, "   0.50", "201"},
      {"tc_el", 4, "  30", "102"},
      {"tc_az", 4, " 100", "201"},
      {"tc_site", 20, "Prague              ", "012"},
      {"tc_status", 6, "    ok", "012"},
      {"tc_mirrorName", 9, "Vega     ", "012"},
      {"tc_mirrorAngle", 5, "  5.7", "021"},
      {"tc_crossAngle", 7, "  40   ", "102"},
      {"tc_crossRatio", 8, "0.25    ", "021"},  // caption "Position" is wider than the column
      {"tc_star2", 22, " -                    ", "120"},
      {"tc_starMaxMag", 9, "    777.0", "120"},
  };
  ASSERT_EQ(sizeof rows / sizeof rows[0], 27u);  // 26 columns; "tc_star1" is a second key of one
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    wxArrayString keys;
    keys.Add(row.key);
    TableColumnList columns;
    CreateTableColumns(keys, columns);
    ASSERT_EQ(columns.Count(), 1);
    CTableColumn& c = *columns.Item(0);
    EXPECT_EQ(c.GetKey(), row.key);
    EXPECT_TRUE(texts.Has(std::string(row.key) + "_s"));
    EXPECT_EQ(c.GetCaption(), wxString::FromUTF8(texts.Translate(std::string(row.key) + "_s").c_str()));
    EXPECT_EQ(c.GetWidth(), row.width);
    // The width has to hold for each event, including those whose cell is a word or a mark instead
    // of a number, or the columns of the table would not line up.
    for (CSearchEvent* e : events) {
      c.FillCell(*e);
      EXPECT_EQ(static_cast<int>(c.GetCell().length()), row.width);
    }
    // The loop above ends with event 2 in the column, so event 0 is filled in again before its
    // text is compared.
    c.FillCell(*events[0]);
    if (row.cell0) {
      EXPECT_EQ(c.GetCell(), row.cell0);
    } else {
      // Date-time cells: the text right-aligned in 20 characters.
      const wxString k = row.key;
      // Both tc_time and tc_timeTz show the instant of the event. They differ in the zone:
      // tc_timeTz uses the 1 hour of event 0's site, the others go through FormatLocalDateTime.
      double jd = k == "tc_riseTime" ? events[0]->rise : k == "tc_setTime" ? events[0]->set : events[0]->eventJd;
      wxString text = k == "tc_timeTz" ? FormatDateTime(jd, 1, false) : FormatLocalDateTime(jd);
      wxString cell = c.GetCell();
      // Trim works in place, hence the copies. Stripping the left side must leave just the text,
      // and stripping the right side must change nothing, which together prove the padding is all
      // on the left.
      EXPECT_EQ(wxString(cell).Trim(false), text);
      EXPECT_EQ(wxString(cell).Trim(), cell);
    }
    SearchEventList list;
    for (CSearchEvent* e : events) list.Add(new CSearchEvent(*e));
    c.Sort(list);
    std::string order;
    for (int i = 0; i < list.Count(); ++i)
      for (int n = 0; n < 3; ++n)
        if (list.Item(i)->passNumber == n) order += static_cast<char>('0' + n);
    EXPECT_EQ(order, row.order);
  }
}

// Lines are made in the events' order and handed on in batches as they are made; a stop asked while a
// batch is handed on (a click while the lines reach the list) ends the making before the next line.
TEST_F(TableColumnsTest, LinesGoOutInBatchesAndAStopEndsThemBeforeTheNextLine) {
  wxArrayString keys;
  keys.Add("tc_name");
  keys.Add("tc_norad");
  TableColumnList columns;
  CreateTableColumns(keys, columns);
  SearchEventList list;
  // Two full batches and a last one of 50, so both a whole and a partly filled batch are handed
  // on.
  const int count = 2 * static_cast<int>(SearchContext::kLinesPerBatch) + 50;
  for (int i = 0; i < count; ++i) list.Add(new CSearchEvent(*events[i % 3]));
  for (int stopAfter : {0, 1, 2, 3}) {  // batches handed on before the stop; 0: no stop
    SCOPED_TRACE(stopAfter);
    std::atomic<bool> stop{false};
    std::vector<size_t> batches;
    std::vector<int> progress;
    int lines = 0;
    const int made = MakeResultLines(
        columns, list, &stop,
        [&](std::vector<ResultLine> batch) {
          for (const ResultLine& line : batch) {
            EXPECT_EQ(line.event->passNumber, lines % 3);
            EXPECT_FALSE(line.text.empty());
            ++lines;
          }
          batches.push_back(batch.size());
          // The batch is counted before the comparison, so the count is at least 1 and a stopAfter
          // of 0 never sets the stop.
          if (static_cast<int>(batches.size()) == stopAfter) stop = true;
        },
        [&](int made) { progress.push_back(made); });
    const size_t full = SearchContext::kLinesPerBatch;
    const std::vector<size_t> whole = {full, full, 50};
    // A stop after batch 1 leaves {full}, and after batch 2 {full, full}. A stop after batch 3
    // comes when no line is left, so it gives the same three batches as no stop.
    const std::vector<size_t> expected(whole.begin(), whole.begin() + (stopAfter == 0 ? 3 : std::min(stopAfter, 3)));
    EXPECT_EQ(batches, expected);
    EXPECT_EQ(made, lines);
    ASSERT_FALSE(progress.empty());
    // The last progress report has to match the lines really made, also when a stop cut them
    // short.
    EXPECT_EQ(progress.back(), made);
  }
}

TEST_F(TableColumnsTest, MagnitudeAndDurationTextsOfEachCase) {
  wxArrayString keys;
  // Keys are matched whatever their case, and an unknown key is skipped without leaving a gap:
  // three keys give two columns, with the duration at index 1.
  keys.Add("TC_SATMAG");
  keys.Add("no_such_column");
  keys.Add("tc_passDuration");
  TableColumnList columns;
  CreateTableColumns(keys, columns);
  ASSERT_EQ(columns.Count(), 2);
  // Event 1 has a magnitude of -1.5 but is not lit, so the shadow text wins over the number. The
  // 999 of event 2 stands for no known magnitude and shows as a question mark.
  const char* mag[] = {"       3.2", "    shadow", "         ?"};
  // The plus sign marks event 1, whose pass is clipped.
  const char* duration[] = {"    5.5", "   3.0+", "    7.2"};  // "%.1f" of 7.25 rounds to even
  for (int i = 0; i < 3; ++i) {
    columns.Item(0)->FillCell(*events[i]);
    EXPECT_EQ(columns.Item(0)->GetCell(), mag[i]);
    columns.Item(1)->FillCell(*events[i]);
    EXPECT_EQ(columns.Item(1)->GetCell(), duration[i]);
  }
  TableColumnList none;
  CreateTableColumns(wxArrayString(), none);
  EXPECT_EQ(none.Count(), 0);
}

// These keys belong to no column, so the caption check of the column test does not reach them.
TEST(TableColumnTexts, EveryKeyOfTheSearchesHasAnEnglishText) {
  kvtest::ShippedTexts texts;
  for (const char* key : {"mag_shadow_s", "list_panel_searching_string", "list_panel_calcpasses_string"})
    EXPECT_TRUE(texts.Has(key)) << key;
}

}  // namespace

// "MMA_right" and "MMA right" must both read "MMA right". That is 9 characters, just the width of
// the column, so a narrower column would cut it; "MMA left" has 8 and gets one blank, which the
// Trim below removes.
TEST_F(TableColumnsTest, MirrorNamesFromTheFileAndBuiltInOnesReadAlikeAndWhole) {
  wxArrayString keys;
  keys.Add("tc_mirrorName");
  TableColumnList columns;
  CreateTableColumns(keys, columns);
  ASSERT_EQ(columns.Count(), 1);
  CTableColumn& column = *columns.Item(0);
  CObserver site(50, 14, 300, 1, "Prague");
  for (const char* name : {"MMA_right", "MMA right", "MMA_front", "MMA left"}) {
    CSearchEvent flare(0, name, 0.0f, -2.0f, true, 0.0, 2460311.2, 0.0, 0.0, &site);
    column.FillCell(flare);
    wxString shown = name;
    shown.Replace("_", " ");
    EXPECT_EQ(wxString(column.GetCell()).Trim(), shown) << name;
  }
}
