// The satellite information texts for a satellite at a fixed time, and the element-set viewer.
#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

#include "CatalogueTestSupport.h"
#include "GuiTestSupport.h"
#include "catalogue/SatInfoDlg.h"
#include "catalogue/TleInfoDlg.h"
#include "core/JulianDate.h"
#include "satellites/ElementFiles.h"

namespace {

using cattest::CatalogueDir;

// Names the same element set that tle/old.txt holds, so the database can find it there.
const char* kOldIss = "25544 | old.txt | 999 | 18020.89808844\n";

// Reads only the entries with NORAD number 25544. A failed read does not stop here by itself, but
// at(0) then throws on the empty list instead of reading past it.
std::unique_ptr<CSGP4_SDP4> OldIss(CatalogueDir& cat) {
  std::vector<SatFileEntryTLE> entries;
  EXPECT_TRUE(ReadTleFile(cat.dir.Path("tle/old.txt"), "old.txt", entries, 25544));
  std::unique_ptr<CSGP4_SDP4> sat = cat.db->CreateFromTle(entries.at(0));
  sat->Init(2);
  return sat;
}

// The 0 switches off wxSplit's escape character, a backslash by default, so that backslashes in a
// text are left alone.
wxArrayString Lines(const wxString& text) { return wxSplit(text, '\n', 0); }

// Takes the text after the first colon, drops leading blanks and stops at the next blank, which
// cuts off the unit: "x: 1234.5 km" gives 1234.5. ToCDouble expects a decimal point whatever the
// locale.
double NumberIn(const wxString& line) {
  wxString digits = line.AfterFirst(':').Trim(false);
  double v = 0;
  digits.BeforeFirst(' ').ToCDouble(&v);
  return v;
}

TEST(SatInfo, TheItemsOfAFixtureSatelliteAtAFixedTime) {
  CatalogueDir cat(kOldIss);
  std::unique_ptr<CSGP4_SDP4> sat = OldIss(cat);
  // A quarter of a day after the epoch, which the orbit text must show as a data age of 0.25 days.
  const double jd = sat->GetEpoch() + 0.25;
  SatInfoTexts t = MakeSatInfoTexts(*sat, jd);

  // The database's own satellite at the same time, for the place in the sky.
  int first, last;
  ASSERT_TRUE(cat.db->FindSatRange(25544, first, last));
  SatCalcResult r{};
  // The place in the sky comes from a second object, the database's own satellite, so the position
  // lines are compared with a separate calculation.
  ASSERT_TRUE(cat.db->CalcSatAt(first, jd, kCalcLookSubPointSun, &r));

  const wxString dir = cat.options->GetElsetDirPath();
  const struct {
    const wxString* text;
    size_t line;
    wxString expected;
  } cases[] = {
      {&t.identity, 0, "Name: ISS (ZARYA)"},
      {&t.identity, 1, "Int. designator: " + sat->GetDesignator()},  // "1998-067A" as the object keeps it
      {&t.identity, 2, "NORAD: 25544"},
      {&t.identity, 3, "File: " + dir + "/old.txt"},
      {&t.identity, 4, "Element set: 999"},
      {&t.identity, 5, "Time: " + FormatLocalDateTimeMs(jd)},
      {&t.orbit, 0, "Data age: 0.25 days"},
      {&t.orbit, 1, wxString::FromUTF8("Inclination: 51.6424\xC2\xB0")},
      {&t.orbit, 2, "Eccentricity: 0.0003646"},
      {&t.orbit, 3, wxString::Format("Apogee: %.1f km", sat->GetApogeeAtEpoch())},
      {&t.orbit, 4, wxString::Format("Perigee: %.1f km", sat->GetPerigeeAtEpoch())},
      {&t.orbit, 5, "Period: 92.65 min"},  // 1440 / 15.5419008
      {&t.position, 0, wxString::FromUTF8("Elevation: ") + wxString::Format("%.2f", r.elevation) +
                           wxString::FromUTF8("\xC2\xB0")},
      {&t.position, 1, wxString::FromUTF8("Azimuth: ") + wxString::Format("%.2f", r.azimuth) +
                           wxString::FromUTF8("\xC2\xB0")},
      {&t.position, 2, wxString::Format("Height: %.1f km", r.height)},
      {&t.position, 3, wxString::Format("Range: %.1f km", r.range)},
  };
  for (const auto& c : cases) {
    wxArrayString lines = Lines(*c.text);
    // Stops before the index below can run past the end of a text that came out too short.
    ASSERT_GT(lines.size(), c.line) << *c.text;
    EXPECT_EQ(lines[c.line], c.expected);
  }
  EXPECT_EQ(Lines(t.identity).size(), 6u);
  EXPECT_EQ(Lines(t.orbit).size(), 6u);
  wxArrayString pos = Lines(t.position);
  ASSERT_EQ(pos.size(), 12u);
  const char* labels[] = {"Latitude: ", "Longitude: ", "Sun-sat-observer: ", "RA: ",
                          "Dec: ",      "RA 2000: ",   "Dec 2000: ",         "LHA: "};
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(pos[4 + i].StartsWith(labels[i])) << pos[4 + i];

  // The state vector: a low orbit near 6780 km from the centre at 7.66 km/s.
  wxArrayString state = Lines(t.state);
  ASSERT_EQ(state.size(), 7u);
  const double x = NumberIn(state[0]), y = NumberIn(state[1]), z = NumberIn(state[2]);
  // With an eccentricity of 0.0003646 the distance varies by only about 2.5 km either way, well
  // inside the tolerance of 60.
  EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 6780.0, 60.0);
  const double vx = NumberIn(state[3]), vy = NumberIn(state[4]), vz = NumberIn(state[5]);
  // The speed line must be the length of the printed velocity vector; the tolerance allows for the
  // rounding of the printed digits.
  EXPECT_NEAR(NumberIn(state[6]), std::sqrt(vx * vx + vy * vy + vz * vz), 1e-4);
  EXPECT_NEAR(NumberIn(state[6]), 7.66, 0.05);

  // No magnitude table: unknown, or the shadow when it is in one; no size lines.
  wxArrayString bright = wxSplit(t.brightness, '\n', 0);
  EXPECT_EQ(bright[0], r.illumination != 0.0 ? "In shadow" : "Magnitude: unknown");
  // The whole text is this one line and its line break, which proves that no size lines follow.
  EXPECT_EQ(t.brightness, bright[0] + "\n");

  ASSERT_EQ(t.elementLines.size(), 3u);
  EXPECT_EQ(t.elementLines[0], "ISS (ZARYA)");
  EXPECT_TRUE(t.elementLines[2].StartsWith("2 25544"));
}

// A set the propagator refuses shows no numbers of its own where there are none: not its variant's
// apogee and perigee (-4.5e22 km under two of the three), nor a place, state or brightness made from
// an empty result. What the set itself says (inclination, eccentricity, period) stays.
TEST(SatInfo, ASetThePropagatorRefusesShowsMarksInsteadOfNumbers) {
  CatalogueDir cat(kOldIss);
  const char* l1 = "1 25544U 98067A   18020.89808844  .00002078  00000-0  38550-4 0  9992";
  const char* l2 = "2 25544  51.6424  32.9776 9999999  28.7227  39.5332 15.54190080 95618";  // e = 0.9999999
  // The same set is tried under each of the three models, because they fail in different ways but
  // must show the same marks.
  for (int model : {1, 2, 3}) {
    SCOPED_TRACE(model);
    std::string error;
    std::unique_ptr<CSGP4_SDP4> sat = MakeSatelliteFromTle("ISS (ZARYA)", l1, l2, model, nullptr, true, error);
    // Even this set makes a satellite object. The refusal shows only when a position is
    // calculated, so the texts have to deal with it themselves.
    ASSERT_TRUE(sat) << error;
    SatInfoTexts t = MakeSatInfoTexts(*sat, sat->GetEpoch() + 0.25);
    const struct {
      const wxString* text;
      size_t line;
      wxString expected;
    } cases[] = {
        {&t.orbit, 1, wxString::FromUTF8("Inclination: 51.6424\xC2\xB0")},
        {&t.orbit, 2, "Eccentricity: 0.9999999"},
        {&t.orbit, 3, "Apogee: ? km"},
        {&t.orbit, 4, "Perigee: ? km"},
        {&t.orbit, 5, "Period: 92.65 min"},
        {&t.position, 0, wxString::FromUTF8("Elevation: ?\xC2\xB0")},
        {&t.position, 3, "Range: ? km"},
        {&t.position, 4, "Latitude: ?"},
        {&t.position, 7, "RA: ?"},
        {&t.state, 0, "x: ? km"},
        {&t.state, 6, "Speed: ? km/s"},
        {&t.brightness, 0, "Magnitude: unknown"},
    };
    for (const auto& c : cases) {
      wxArrayString lines = Lines(*c.text);
      ASSERT_GT(lines.size(), c.line) << *c.text;
      EXPECT_EQ(lines[c.line], c.expected);
    }
    // The dialog would look the same for every model, so one picture is enough.
    if (model == 1) {
      CSatInfoDlg dlg(nullptr, wxID_ANY, wxString());
      dlg.SetSatellite(*sat, sat->GetEpoch() + 0.25);
      kvtest::SaveScreenshot(&dlg, "satinfo_refused");
    }
  }
}

TEST(SatInfo, OpenedFromTheDatabaseDialogAtTheSetsEpoch) {
  CatalogueDir cat(kOldIss);
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  CSatInfoDlg* info = nullptr;
  wxString identity, orbit;
  // Stands in for the modal run and inspects the dialog while it is certain to exist. The labels
  // are copied out, and afterwards the pointer is only compared with null, because the dialog may
  // be gone by then.
  GetSatDlgHost().showModal = [&](wxDialog& d) {
    info = dynamic_cast<CSatInfoDlg*>(&d);
    if (info) {
      identity = info->GetText(0)->GetLabel();
      orbit = info->GetText(2)->GetLabel();
      EXPECT_EQ(info->GetTitle(), "Satellite information");
      const wxTextCtrl* lines = info->GetElementLinesCtrl();
      EXPECT_EQ(lines->GetNumberOfLines(), 3);
      int w, h;
      lines->GetTextExtent("X", &w, &h);
      // The box must hold three lines of text plus 10 pixels; 3 pixels are allowed for differences
      // in measuring.
      EXPECT_GE(lines->GetMinSize().y, 3 * h + 10 - 3);
      EXPECT_LE(lines->GetMinSize().x, 750);
      kvtest::SaveScreenshot(info, "satinfo");
    }
    return wxID_OK;
  };
  // The command works on the menu's rows, so these have to be set before it is sent.
  dlg.SetMenuRows({dlg.ActiveRow(0)});
  cattest::Command(dlg, ID_SATDLG_INFO);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Lines(orbit)[0], "Data age: 0.00 days");
  // Opened from the list, the dialog shows the set at its own epoch: the age is 0 and the time
  // equals the row's epoch text.
  EXPECT_EQ(Lines(identity)[5], "Time: " + dlg.ActiveRow(0)->epochText);

  // A set that is no longer in its file shows nothing.
  info = nullptr;
  cat.dir.Write("tle/old.txt", "");
  cattest::Command(dlg, ID_SATDLG_INFO);
  EXPECT_EQ(info, nullptr);
}

TEST(TleInfo, HeaderNamesTheFileAndTheLinesSetTheMinimumSize) {
  CatalogueDir cat(kOldIss);
  std::vector<SatFileEntryTLE> entries;
  ASSERT_TRUE(ReadTleFile(cat.dir.Path("tle/old.txt"), "old.txt", entries, 25544));
  TleInfoDlg dlg(nullptr, entries[0]);
  EXPECT_EQ(dlg.GetTitle(), "Element set");
  std::unique_ptr<CSGP4_SDP4> sat = cat.db->CreateFromTle(entries[0]);
  EXPECT_EQ(dlg.GetHeader()->GetLabel(), "File: old.txt\nEpoch: " + FormatLocalDateTimeMs(sat->GetEpoch()));
  EXPECT_EQ(dlg.GetTextField()->GetValue(), entries[0].GetName() + "\n" + entries[0].GetLine1() + "\n" +
                                                entries[0].GetLine2());
  int w, h;
  const wxFont font = dlg.GetTextField()->GetFont();
  // Measured in the field's own fixed-width font, since another font would give a different width
  // and the size check would fail.
  dlg.GetTextField()->GetTextExtent(entries[0].GetLine2(), &w, &h, nullptr, nullptr, &font);
  EXPECT_EQ(dlg.GetTextField()->GetMinSize(), wxSize(std::min(w + 40, 750), 3 * h + 10));
  EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_TELETYPE);
  EXPECT_TRUE(dlg.GetTextField()->IsEditable() == false);
  kvtest::SaveScreenshot(&dlg, "tleinfo");

  // A long table line is capped at 750 pixels; an entry that makes no satellite has no epoch.
  SatFileEntryKep kep(wxString('9', 400), "table.kep");
  TleInfoDlg wide(nullptr, kep);
  EXPECT_EQ(wide.GetTextField()->GetMinSize().x, 750);
  EXPECT_TRUE(wide.GetHeader()->GetLabel().EndsWith(kEmptyDateTimeText));
}

}  // namespace
