// Parsing rules of each setting kind: which fields a line must hold, how out-of-range and
// malformed values end, and the colour and date conversions.
#include <gtest/gtest.h>

#include "SettingsTestUtil.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/IntVar.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"

namespace {

// A caption passed in code beats the line's, and an empty one is filled from the line: the title
// stays code_title while the tooltip becomes tip. TRUE is read whatever its case and written back
// in lower case.
TEST(BoolAndChoice, KeysFromCodeWinAndSelectionsStayInRange) {
  CBoolVar b("B", "S", false, true, "code_title", "");
  EXPECT_TRUE(b.Parse("B title=[file_title] tooltip=[tip] value=[TRUE]"));
  EXPECT_TRUE(b.value);
  EXPECT_EQ(b.Format(), "B title=[code_title] tooltip=[tip] value=[true]");

  // Selections count from 1 over the three items a, b and c. A value2 of 0, 4, -2 or a word ends
  // at 1, the first item, and only 3 is taken as it stands. The constructor gives 2, so a fallback
  // to the first item can't be mistaken for a default left alone.
  struct Case {
    const char* value2;
    int selection;
  } cases[] = {{"0", 1}, {"4", 1}, {"word", 1}, {"3", 3}, {"-2", 1}};
  for (const Case& c : cases) {
    CChoiceVar choice("C", "S", 2, true, "|", "");
    EXPECT_TRUE(choice.Parse(std::string("C value=[a | b|c] value2=[") + c.value2 + "] flag=[false]"));
    EXPECT_EQ(choice.selection, c.selection) << c.value2;
    EXPECT_EQ(choice.GetItems().size(), 3u);
  }
  CChoiceVar choice("C", "S", 1, true, "|", "");
  // Blanks around an item are cut, so "a " is written back as "a". The items end up joined without
  // them, and the flag the line lacks is written as false.
  choice.Parse("C value=[a | b|c] value2=[2]");
  EXPECT_EQ(choice.Format(), "C title=[] value=[a|b|c] value2=[2] flag=[false]");
  EXPECT_EQ(choice.GetSelectedItem(), "b");
  // With no items there is nothing to select, so the selected item must come back as an empty
  // text, even after a selection of 5 is asked for.
  CChoiceVar empty("E", "S", 1, true, " ", "");
  EXPECT_EQ(empty.Format(), "E title=[] value=[] value2=[1] flag=[false]");
  empty.SetSelection(5);
  EXPECT_EQ(empty.GetSelectedItem(), "");
}

TEST(Colours, LinesNeedTheirCaptionsAndThreeNumbers) {
  // Each colour starts as 7 7 7, so a red of 7 after a refused line shows that nothing was stored.
  // Both captions and all three numbers are required, but the range is not checked: 300 is
  // accepted and kept as 300.
  struct Case {
    const char* line;
    bool ok;
    int red;
  } cases[] = {
      {"K title=[a] title2=[b] value=[0 128 255]", true, 0},
      {"K title=[a] title2=[b] value=[0 128]", false, 7},
      {"K title=[a] value=[0 128 255]", false, 7},
      {"K title=[a] title2=[b] value=[300 0 0]", true, 300},
  };
  for (const Case& c : cases) {
    CColorVar k("K", "S", 7, 7, 7, true);
    EXPECT_EQ(k.Parse(c.line), c.ok) << c.line;
    EXPECT_EQ(k.red, c.red) << c.line;
  }
  // The field keeps 300; only the conversion to wxColour cuts it, to 300 - 256 = 44.
  CColorVar k("K", "S", 300, 128, 255, true);
  EXPECT_EQ(k.GetColour(), wxColour(44, 128, 255)) << "a hand-edited 300 shows as its low byte";
  double r, g, b;
  // GetRGB returns fractions of 255, so 128 comes back as 128 / 255 = 0.50196.
  k.SetRGB(255, 128, 0);
  k.GetRGB(r, g, b);
  EXPECT_DOUBLE_EQ(r, 1.0);
  EXPECT_NEAR(g, 0.50196, 1e-5);
  EXPECT_DOUBLE_EQ(b, 0.0);

  // Fields are stored as they are read, with no undo when a later one fails. The line is refused
  // for its flag, yet title, flagtitle and colour have already changed, and the flag keeps the
  // true it was built with.
  CCustom2Var grid("G", "S", 1, 2, 3, true, true);
  EXPECT_FALSE(grid.Parse("G title=[t] flagtitle=[f] value=[4 5 6] flag=[maybe]"));
  EXPECT_EQ(grid.red, 4) << "the colour read before the bad flag stays";
  EXPECT_EQ(grid.Format(), "G title=[t] title2=[] flagtitle=[f] value=[4 5 6] flag=[true]");
}

TEST(Colours, HsvRoundTripsInDegrees) {
  // Hue is in degrees, saturation and value run from 0 to 1. For 1, 0.5, 0.25 the spread is 1 -
  // 0.25 = 0.75, so saturation is 0.75 / 1 and hue is 60 * (0.5 - 0.25) / 0.75 = 20. A grey has no
  // hue and gets -1, but black gets 0; both must still convert back to the same colour.
  struct Case {
    double rgb[3];
    double hsv[3];
  } cases[] = {
      {{1, 0, 0}, {0, 1, 1}},
      {{0, 0, 1}, {240, 1, 1}},
      {{0, 1, 0}, {120, 1, 1}},
      {{0.5, 0.5, 0.5}, {-1, 0, 0.5}},
      {{0, 0, 0}, {0, 0, 0}},
      {{1, 0.5, 0.25}, {20, 0.75, 1}},
  };
  for (const Case& c : cases) {
    double hsv[3], back[3];
    CColor::RGBtoHSV(c.rgb, hsv);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(hsv[i], c.hsv[i], 1e-12);
    CColor::HSVtoRGB(hsv, back);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c.rgb[i], 1e-12);
  }
  // White has a luminance, the middle component, of 1. The way back is held to 1e-3 only, far
  // looser than the 1e-12 asked of HSV.
  double white[3] = {1, 1, 1}, xyz[3], rgb[3];
  CColor::RGBtoXYZ(white, xyz);
  EXPECT_NEAR(xyz[1], 1.0, 1e-5);
  CColor::XYZtoRGB(xyz, rgb);
  for (double v : rgb) EXPECT_NEAR(v, 1.0, 1e-3);
}

TEST(NumbersWithFlagOrUnit, RequiredFieldsAndUnitClamp) {
  CCustom1Var tz("Timezone", "S", 0, true, true);
  EXPECT_FALSE(tz.Parse("Timezone title=[t] value=[2] flag=[true]")) << "no flagtitle";
  EXPECT_FALSE(tz.Parse("Timezone flagtitle=[f] value=[2] flag=[1]"));
  EXPECT_TRUE(tz.Parse("Timezone flagtitle=[f] value=[0.5] flag=[false]"));
  // The title t comes from the first line, which was refused; the accepted line has no title and
  // leaves the earlier one standing. A refused line can therefore still show up in what is saved
  // later.
  EXPECT_EQ(tz.Format(), "Timezone title=[t] title2=[] flagtitle=[f] tooltip=[] value=[0.500000] flag=[false]");

  static const wxString units[] = {"m", "h", "d"};
  // Units count from 0 here, unlike the selections of a choice. Every case starts at unit 0, so
  // the 1 left by the refused last line shows that a false result does not mean the unit was
  // untouched.
  struct Case {
    const char* line;
    bool ok;
    int unit;
  } cases[] = {
      {"D value=[5] value2=[m h d] value3=[2] flag=[false]", true, 2},
      {"D value=[5] value2=[m h d] flag=[false]", true, 1},            // no unit: the second item
      {"D value=[5] value2=[m h d] value3=[7] flag=[false]", true, 2},  // clamped to the last item
      {"D value=[5] value2=[m h d] value3=[-1] flag=[false]", true, 0},
      {"D value=[5] value3=[1] flag=[false]", false, 1},               // no items
  };
  for (const Case& c : cases) {
    CCustom3Var d("D", "S", 10, true, false, "%g", "", "", units, 3, 0);
    EXPECT_EQ(d.Parse(c.line), c.ok) << c.line;
    EXPECT_EQ(d.unit, c.unit) << c.line;
  }
  // The constructor and SetUnit clamp as Parse does: 9 becomes 2, the last of three units, and -4
  // becomes 0.
  CCustom3Var d("D", "S", 10, true, false, "%g", "", "", units, 3, 9);
  EXPECT_EQ(d.unit, 2);
  d.SetUnit(-4);
  EXPECT_EQ(d.unit, 0);

  // An empty value is a value and replaces the default hr 424. A missing flag is what refuses a
  // line.
  CCustomSVar stars("Stars", "S", "hr 424", false, true, "", "", "", "");
  EXPECT_TRUE(stars.Parse("Stars value=[] flag=[true]"));
  EXPECT_EQ(stars.GetValue(), "");
  EXPECT_FALSE(stars.Parse("Stars value=[x]"));
}

TEST(ShadowLevel, FieldsAreReadOneByOne) {
  // No field depends on another: the unreadable value and flag1 keep their defaults, the missing
  // flag2 and color1 too, while color2 is still taken. Parse reports true all the same, so its
  // result says nothing about how much was read.
  CCustom5Var s("SkyShadowlevel", "Sky", 35780, false, false, wxColour(0, 0, 255), wxColour(0, 118, 236), true, "%g",
                "shadowlevel_title", "shadowlevel_umbra", "shadowlevel_penumbra", "shadowlevel_value", "");
  EXPECT_TRUE(s.Parse("SkyShadowlevel color2=[1 2 3] value=[abc] flag1=[maybe]"));
  EXPECT_DOUBLE_EQ(s.value, 35780);
  EXPECT_FALSE(s.flag1);
  EXPECT_EQ(s.GetColour1(), wxColour(0, 0, 255));
  double r, g, b;
  // These components come back as plain channel numbers, 1 + 2 + 3 = 6, not as the fractions
  // CColorVar::GetRGB gives.
  s.GetColour2RGB(r, g, b);
  EXPECT_EQ(r + g + b, 6.0);
  EXPECT_EQ(s.Format(), "SkyShadowlevel value=[35780.000000] flag1=[false] flag2=[false] color1=[0 0 255] color2=[1 2 3]");
}

TEST(IntAndDouble, MalformedValuesKeepTheDefault) {
  CIntVar i("I", "S", 3, true, "code");
  EXPECT_TRUE(i.Parse("I value=[7]"));
  EXPECT_EQ(i.value, 7);
  EXPECT_EQ(i.GetTitle(), "code");
  EXPECT_TRUE(i.Parse("I title=[file] value=[7x]"));
  EXPECT_EQ(i.value, 7);
  EXPECT_EQ(i.GetTitle(), "file") << "an integer setting takes the file's title";
  // Unlike the integer setting, a double keeps the title given in code and takes only the tooltip,
  // which was empty. The unreadable value leaves 1.5 without refusing the line.
  CDoubleVar d("D", "S", 1.5, true, "", "code", "");
  EXPECT_TRUE(d.Parse("D title=[file] tooltip=[tip] value=[nope]"));
  EXPECT_DOUBLE_EQ(d.value, 1.5);
  EXPECT_EQ(d.GetTitle(), "code");
  EXPECT_EQ(d.GetTooltip(), "tip");
  CDoubleDegVar deg("A", "S", 1, true);
  EXPECT_FALSE(deg.Parse("A value=[2]")) << "an angle line needs its title";
}

TEST(LatLonText, AcceptedAndRefusedForms) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  // Axis 1 is a latitude, axis 2 a longitude. A text holds one number or three, so two or four are
  // refused. 50 5 30 is 50 + 5/60 + 30/3600 = 50.0917. A minus sign counts for the whole angle
  // even before a zero, so -0 30 0 is -0.5, and a minus together with S cancels out. Minutes and
  // seconds must be in range, and the limit applies to the whole angle: 90 0 1 is too far north.
  struct Case {
    int axis;
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {1, "50 5 30N", true, 50.0916666667},
      {2, "13.25W", true, -13.25},
      {1, "-0 30 0", true, -0.5},
      {1, "50.5 N", true, 50.5},
      {1, "12 30 15", true, 12.5041666667},
      {1, "  -33.5  ", true, -33.5},
      {1, "33.5S", true, -33.5},
      {1, "-33.5S", true, 33.5},
      {1, "50 30", false, 0},
      {1, "12 30 15 7", false, 0},
      {1, "", false, 0},
      {1, "n50.5", false, 0},
      {1, "100", false, 0},
      {1, "90 0 1", false, 0},
      {1, "10 75 0", false, 0},
      {1, "10 -5 0", false, 0},
      {1, "10 5 61", false, 0},
      {2, "50.5N", false, 0},  // a latitude letter on a longitude
      {2, "181", true, 181},
  };
  for (const Case& c : cases) {
    CLatLonVar v("V", "", 0, c.axis, true);
    // The marker 12345 must survive each refused text, as ParseText may write its result only on
    // success.
    double out = 12345;
    EXPECT_EQ(v.ParseText(c.text, out, &opts), c.ok) << c.text;
    EXPECT_NEAR(out, c.ok ? c.value : 12345, 1e-9) << c.text;
  }
}

TEST(LatLonText, AnUntranslatedLetterDoesNotEatTheLastDigit) {
  kvtest::OptionsDir dir(true, "");
  // This language file has no entries for the compass letters. An empty letter would match the end
  // of any text, and cutting one character for it would turn 45 into 4.
  dir.Write("Languages/english/lang.dat", "other=x\n");
  COptions& opts = dir.Make();
  EXPECT_TRUE(opts.GetMessages().empty());
  CLatLonVar v("V", "", 0, CLatLonVar::kLatitude, true);
  double out = 0;
  EXPECT_TRUE(v.ParseText("45", out, &opts));
  EXPECT_DOUBLE_EQ(out, 45.0);
}

TEST(StringRadioFont, LineRules) {
  CStringVar s("S", "X", "default", true);
  EXPECT_TRUE(s.Parse("S title=[t]"));
  EXPECT_EQ(s.GetValue(), "") << "a line without a value empties it";

  CRadioVar r("R", "X", 1, true);
  EXPECT_TRUE(r.Parse("R title=[t] value=[a b c] value2=[2] flag=[false]"));
  EXPECT_EQ(r.GetCount(), 3);
  EXPECT_EQ(r.selection, 2);
  CRadioVar r2("R", "X", 1, true);
  // The selection is stored before the missing flag is noticed, so it has already moved from 1 to
  // 2.
  EXPECT_FALSE(r2.Parse("R title=[t] value=[a b c] value2=[2]")) << "no flag";
  EXPECT_EQ(r2.selection, 2);
  CRadioVar r3("R", "X", 2, true);
  // Selections start at 1, so 0 falls back to the first item and not to the 2 given to the
  // constructor.
  EXPECT_TRUE(r3.Parse("R title=[t] value=[a b] value2=[0] flag=[true]"));
  EXPECT_EQ(r3.selection, 1);

  static const wxString labels[] = {"x", "y"};
  // Labels and title given in code win: the four items in the line do not replace the two labels.
  CRadioButVar rb("ActiveStars", "X", 1, true, "t", "b", labels, 2, true);
  EXPECT_TRUE(rb.Parse("ActiveStars title=[other] value=[p q r s] value2=[2] flag=[false]"));
  EXPECT_EQ(rb.selection, 2);
  EXPECT_EQ(rb.GetLabels().size(), 2u);
  EXPECT_EQ(rb.GetTitle(), "t");
  // The range comes from the two labels, not from the four items read before, so 3 falls back to
  // 1. A line with value2 alone is enough here.
  EXPECT_TRUE(rb.Parse("ActiveStars value2=[3]"));
  EXPECT_EQ(rb.selection, 1);

  wxFont font(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  CFontVar sky("SkyFont", "Sky", font, true, false, true);
  EXPECT_EQ(sky.GetColour(), wxColour(0, 0, 0)) << "defined before any line sets it";
  // A size is a number in a list, not a point size. 40 lies outside the list and ends as 8.
  EXPECT_TRUE(sky.Parse("SkyFont title=[t] faceName=[Ignored] color=[1 2 3] size=[40]"));
  EXPECT_EQ(sky.GetFaceName(), font.GetFaceName()) << "a face that is not editable is not read";
  EXPECT_EQ(sky.size, 8);
  EXPECT_FALSE(sky.Parse("SkyFont title=[t] color=[1 2 3]")) << "no size";
  CFontVar map("MapFont", "Map", font, false, true, true);
  EXPECT_FALSE(map.Parse("MapFont title=[t] color=[1 2 3] size=[12]")) << "no face";
  EXPECT_TRUE(map.Parse("MapFont title=[t] faceName=[Mono] color=[1 2 3] size=[13]"));
  // List position and size number are different counts: size 13 sits at position 0. It is also the
  // last size with a text, so 14 gives an empty one, and position -1, nothing chosen, gives 0.
  EXPECT_EQ(map.IndexOfSize(), 0);
  EXPECT_EQ(FontSizeText(13), "36");
  EXPECT_EQ(FontSizeText(14), "");
  EXPECT_EQ(FontSizeFromIndex(-1), 0);
}

TEST(Filters, LimitsMayBeAbsent) {
  CDoubleFilterVar age("PassAge", "Calculations", true, "t", "%g");
  EXPECT_FALSE(age.unchanged);
  // An empty limit counts as no limit, so hasMin is false and min is written back empty.
  EXPECT_TRUE(age.Parse("PassAge title=[t] min=[] max=[5] enable=[TRUE]"));
  EXPECT_FALSE(age.hasMin);
  EXPECT_TRUE(age.hasMax);
  EXPECT_TRUE(age.enabled);
  EXPECT_EQ(age.Format(), "PassAge title=[t] tooltip=[] min=[] max=[5.000000] enable=[true]");
  // Any limits may be left out, and a word other than true switches the filter off instead of
  // refusing the line.
  EXPECT_TRUE(age.Parse("PassAge title=[t] enable=[on]"));
  EXPECT_FALSE(age.enabled);
  EXPECT_FALSE(age.Parse("PassAge min=[1] enable=[true]")) << "no title";

  CTimeFilterVar window("PassTimeWindow", "Calculations", true, "t", "tip");
  EXPECT_TRUE(window.Parse("PassTimeWindow min=[] max=[06:00] enable=[false]"));
  // Here the field's presence counts, not its content: the empty min still sets hasStart, unlike
  // hasMin in the number filter.
  EXPECT_TRUE(window.hasStart);
  EXPECT_EQ(window.GetMinText(), "");
  EXPECT_EQ(window.GetMaxText(), "06:00");
  EXPECT_FALSE(window.Parse("PassTimeWindow min=[1]"));
}

TEST(DateSetting, RangesOfEveryField) {
  // Fields run from year to second. The flag outOfRange tells a readable number outside its range
  // from a text that is no number, such as an empty hour or 1x. Years go from 1957 to 2099, so 05
  // is the year 5 and too early. The day is checked against its month: February 29 passes in 2024
  // but not in 2023.
  struct Case {
    const char* fields[6];
    bool ok;
    bool outOfRange;
  } cases[] = {
      {{"2026", "12", "12", "23", "59", "59"}, true, false},
      {{"1957", "1", "1", "0", "0", "0"}, true, false},
      {{"2099", "12", "31", "0", "0", "0"}, true, false},
      {{"1956", "12", "31", "0", "0", "0"}, false, true},
      {{"2100", "1", "1", "0", "0", "0"}, false, true},
      {{"05", "1", "1", "0", "0", "0"}, false, true},
      {{"2023", "2", "29", "0", "0", "0"}, false, true},
      {{"2024", "2", "29", "0", "0", "0"}, true, false},
      {{"2026", "4", "31", "0", "0", "0"}, false, true},
      {{"2026", "1", "0", "0", "0", "0"}, false, true},
      {{"2026", "13", "1", "0", "0", "0"}, false, true},
      {{"2026", "1", "1", "24", "0", "0"}, false, true},
      {{"2026", "1", "1", "0", "60", "0"}, false, true},
      {{"2026", "1", "1", "0", "0", "60"}, false, true},
      {{"2026", "1", "1", "", "0", "0"}, false, false},
      {{"2026", "1x", "1", "0", "0", "0"}, false, false},
  };
  for (const Case& c : cases) {
    wxString texts[6];
    for (int i = 0; i < 6; ++i) texts[i] = c.fields[i];
    DateTimeFields f;
    // A parsed date has its milliseconds set to 0, while a refused one must leave the caller's
    // fields alone, so 500 shows which happened.
    f.millisecond = 500;
    bool outOfRange = false;
    EXPECT_EQ(CDateVar::ParseFields(texts, f, &outOfRange), c.ok) << c.fields[0] << "-" << c.fields[1] << "-" << c.fields[2];
    EXPECT_EQ(outOfRange, c.outOfRange) << c.fields[0] << "-" << c.fields[1];
    EXPECT_EQ(f.millisecond, c.ok ? 0 : 500);
  }
  DateTimeFields now;
  now.year = 2009;
  CDateVar date("PassDate", "", &now, true);
  EXPECT_TRUE(date.unchanged);
  // A date setting writes no line, and Load and Save report success even when handed a null
  // pointer.
  EXPECT_EQ(date.Format(), "");
  EXPECT_TRUE(date.Load(nullptr));
  EXPECT_TRUE(date.Save(nullptr));
}

}  // namespace
