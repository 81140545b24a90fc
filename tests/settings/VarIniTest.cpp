// The ini line grammar, Load and Save against a section's buffer, and every setting type written,
// flushed to disk, read back and found equal.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "SettingsTestUtil.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/IniFile.h"
#include "settings/IntVar.h"
#include "settings/LangTable.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"

namespace {

// The key must match a whole word with its case, and the search steps over the contents of other
// fields. Within brackets ]] stands for one ], so title=[value=[7]]] holds the text value=[7] and
// the real value is 8. Blanks around the text are trimmed.
TEST(IniFieldReaders, TextFieldsAreFoundByTheirWholeKey) {
  struct Case {
    const char* line;
    const char* key;
    bool found;
    const char* value;
  } cases[] = {
      {"Name title=[a] value=[  12.5 ]", "value", true, "12.5"},
      {"Name title=[a] value=[b", "value", true, "b"},  // no closing bracket: to the end of the line
      {"Name flagtitle=[x] title=[y]", "title", true, "y"},
      {"Name flagtitle=[x]", "title", false, ""},
      {"Name title=[value=[7]]] value=[8]", "value", true, "8"},
      {"Name value=[a]]b] next=[c]", "value", true, "a]b"},
      {"Name value=[]]]", "value", true, "]"},
      {"Name value=[]", "value", true, ""},
      {"value=[1]", "value", false, ""},  // the first word is the variable's name
      {"Name Value=[1]", "value", false, ""},
  };
  for (const Case& c : cases) {
    // The preset text shows whether a failed read leaves the caller's variable alone, which is how
    // defaults survive a missing field.
    wxString out = "untouched";
    EXPECT_EQ(ReadFieldString(c.line, c.key, out), c.found) << c.line;
    EXPECT_EQ(out, c.found ? wxString(c.value) : wxString("untouched")) << c.line;
  }
}

// A conversion must use up the whole field text. When it fails, the reader returns false and the
// output keeps its former value.
TEST(IniFieldReaders, NumbersBoolsAndColoursConvertAsAWhole) {
  long l = -1;
  EXPECT_TRUE(ReadFieldLong("N value=[ 42 ]", "value", l));
  EXPECT_EQ(l, 42);
  // The last of these has twenty digits, more than a 64-bit long can hold, and must be refused
  // rather than cut to the largest value.
  for (const char* bad : {"N value=[]", "N value=[12a]", "N value=[1.5]", "N", "N value=[99999999999999999999]"}) {
    l = -1;
    EXPECT_FALSE(ReadFieldLong(bad, "value", l)) << bad;
    EXPECT_EQ(l, -1) << bad;
  }
  double d = -1;
  EXPECT_TRUE(ReadFieldDouble("N value=[-2.5e1]", "value", d));
  EXPECT_DOUBLE_EQ(d, -25.0);
  // The decimal comma is refused outright; reading 0,5 as 0 would silently change a setting.
  for (const char* bad : {"N value=[]", "N value=[0,5]", "N value=[1.5x]"}) {
    d = -1;
    EXPECT_FALSE(ReadFieldDouble(bad, "value", d)) << bad;
    EXPECT_EQ(d, -1) << bad;
  }
  bool b = false;
  EXPECT_TRUE(ReadFieldBool("N value=[TRUE]", "value", b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(ReadFieldBool("N value=[False]", "value", b));
  EXPECT_FALSE(b);
  // Set to true first, since b is already false here and a reader that wrongly stored false for an
  // unknown word would go unnoticed.
  b = true;
  EXPECT_FALSE(ReadFieldBool("N value=[yes]", "value", b));
  EXPECT_TRUE(b);
  wxColour c(1, 2, 3);
  EXPECT_TRUE(ReadFieldColour("N color=[0 128 255]", "color", c));
  EXPECT_EQ(c, wxColour(0, 128, 255));
  // A colour is exactly three numbers: too few, too many or one that is not a number leaves the
  // colour read before.
  for (const char* bad : {"N color=[1 2]", "N color=[1 2 3 4]", "N color=[1 x 3]"}) {
    EXPECT_FALSE(ReadFieldColour(bad, "color", c)) << bad;
    EXPECT_EQ(c, wxColour(0, 128, 255)) << bad;
  }
}

// A locale with a decimal comma, compiled into a folder of the test's own (no system locale
// needs to be installed); false when the locale tools are missing.
bool UseCommaLocale(const kvtest::TempDir& dir) {
  // The compiled locale goes into the test's folder and the tool's output is discarded, so a
  // failure shows only in the exit code.
  std::string cmd = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8") + " >/dev/null 2>&1";
  // localedef can exit with an error after mere warnings although it wrote the locale, so a
  // failing code counts only when the compiled LC_NUMERIC is absent as well.
  if (std::system(cmd.c_str()) != 0 && !wxFileExists(dir / "de_DE.UTF-8/LC_NUMERIC")) return false;
  // LOCPATH makes setlocale look in the test's folder. It is needed only during that call and is
  // removed afterwards, so that later locale lookups use the system's own paths.
  setenv("LOCPATH", dir.path().c_str(), 1);
  bool ok = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  unsetenv("LOCPATH");
  return ok;
}

TEST(IniFieldReaders, NumbersIgnoreTheProcessLocale) {
  kvtest::TempDir dir;
  // The name is copied into a string because the buffer setlocale returns may be overwritten by
  // the next call, and it is needed again at the end.
  std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (!UseCommaLocale(dir)) GTEST_SKIP() << "localedef cannot build a locale here";
  char probe[16];
  // Without this probe the checks below could pass merely because the locale had not taken effect.
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5") << "the process really uses a decimal comma";
  CDoubleVar var("Step", "", 0.5, true, "%g");
  // The line stores six decimals with a point, whatever the display format %g and the process
  // locale say.
  EXPECT_EQ(var.Format(), "Step title=[] tooltip=[] value=[0.500000]");
  EXPECT_EQ(FormatNumber("%g", 1.5), "1.5");
  double d = 0;
  EXPECT_TRUE(ReadFieldDouble("N value=[0.25]", "value", d));
  EXPECT_DOUBLE_EQ(d, 0.25);
  EXPECT_FALSE(ReadFieldDouble("N value=[0,25]", "value", d));
  // The locale belongs to the whole process and would leak into the tests that follow. The checks
  // above are EXPECTs, which do not leave the test, so this line is reached even when one of them
  // fails.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// A display format is used only if it takes exactly one floating-point number. Passing a double to
// %s or %d, or too few arguments to a format with two fields, is undefined behaviour in printf.
// The third argument, where given, is the format used instead: an empty format with %.6f gives
// 0.500000.
TEST(IniFieldReaders, FormatsThatDoNotTakeOneNumberFallBack) {
  EXPECT_EQ(FormatNumber("%.2f", 1.0), "1.00");
  EXPECT_EQ(FormatNumber("%s", 1.5), "1.5");
  EXPECT_EQ(FormatNumber("%d", 1.5, "%.1f"), "1.5");
  EXPECT_EQ(FormatNumber("", 0.5, "%.6f"), "0.500000");
  EXPECT_EQ(FormatNumber("%g %g", 2.0), "2");
}

// Tests write their ini files through dir first and touch opts() or Buffer() afterwards; the first
// such call builds the options object.
class SectionTest : public ::testing::Test {
 protected:
  kvtest::OptionsDir dir;
  CIniFile* Buffer(const char* section = "Test") { return opts().GetIniFile(section); }
  COptions& opts() {
    // Make destroys the current object and builds another, so calling it on each access would lose
    // the buffers and leave earlier references dangling.
    if (!made_) {
      dir.Make();
      made_ = true;
    }
    return dir.options();
  }
  std::string BootLog() { return dir.Read("bootlog.txt"); }

 private:
  bool made_ = false;
};

// The name is compared as a whole word without case, so PassSatElevation is no match for
// PassSatEl. Comment lines are passed over, leading blanks are ignored and a tab may end the name.
// With two matching lines the first wins.
TEST_F(SectionTest, LoadReadsTheFirstLineWhoseNameMatchesWithoutCase) {
  dir.Write("Ini/test.ini",
            "PassSatElevation value=[0]\n// comment PassSatEl value=[1]\n# PassSatEl value=[2]\n\n"
            "  passsatel\ttitle=[t] value=[3]  \nPassSatEl value=[4]\n");
  CIntVar var("PassSatEl", "Test", 10, true);
  EXPECT_TRUE(var.Load(&opts()));
  EXPECT_EQ(var.value, 3);
  // Save replaces the line that Load would read, index 4, in the variable's own spelling. The
  // title read from the file is kept, the absent tooltip is written empty, and the later duplicate
  // stays untouched.
  var.SetValue(5);
  EXPECT_TRUE(var.Save(&opts()));
  CIniFile* file = Buffer();
  ASSERT_EQ(file->GetLineCount(), 6u);
  EXPECT_EQ(file->GetLine(0), "PassSatElevation value=[0]");
  EXPECT_EQ(file->GetLine(1), "// comment PassSatEl value=[1]");
  EXPECT_EQ(file->GetLine(4), "PassSatEl title=[t] tooltip=[] value=[5]");
  EXPECT_EQ(file->GetLine(5), "PassSatEl value=[4]");
}

TEST_F(SectionTest, AMissingLineKeepsTheDefaultWarnsAndIsAppendedOnSave) {
  dir.Write("Ini/test.ini", "; only a comment\n");
  CDoubleVar var("TimeStep", "Test", 1.5, true, "%g");
  // A missing line is no failure: Load returns true, the constructor's 1.5 stands and the warning
  // goes to the boot log.
  EXPECT_TRUE(var.Load(&opts()));
  EXPECT_DOUBLE_EQ(var.value, 1.5);
  EXPECT_NE(BootLog().find("Warning:In ini file: Test. Failed to find var: [TimeStep]. Using default value."),
            std::string::npos);
  var.Save(&opts());
  // Until the flush the new line exists only in the section's buffer.
  ASSERT_TRUE(opts().FlushIniFiles());
  EXPECT_EQ(dir.Read("Ini/test.ini"), "; only a comment\nTimeStep title=[] tooltip=[] value=[1.500000]\n");
}

// The value has two components where three are needed. Load still returns true and the components
// keep their defaults, so the message held by the variable is what tells the caller; the options
// object's own list stays empty.
TEST_F(SectionTest, ALineThatDoesNotParseIsRecordedInTheVariableOnly) {
  dir.Write("Ini/test.ini", "Grid title=[a] flagtitle=[b] value=[1 2] flag=[true]\n");
  CCustom2Var var("Grid", "Test", 9, 9, 9, false, true);
  EXPECT_TRUE(var.Load(&opts()));
  ASSERT_EQ(var.GetMessages().size(), 1u);
  EXPECT_EQ(var.GetMessages()[0], "Error while parsing ini file: Test. Failed to read var: Grid");
  EXPECT_EQ(var.red, 9);
  EXPECT_TRUE(opts().GetMessages().empty());
}

TEST_F(SectionTest, ValuesOutsideTheirRangeAreReportedAndHandledAsTheKindSays) {
  dir.Write("Ini/test.ini",
            "K title=[a] title2=[b] value=[300 0 -1]\nF title=[t] faceName=[x] color=[1 2 3] size=[99]\n"
            "R title=[t] value=[a b] value2=[-3] flag=[false]\nC title=[t] value=[] value2=[2] flag=[false]\n");
  CColorVar k("K", "Test", 1, 1, 1, true);
  // The stored components are kept as they were read, even beyond 0..255; only the colour made
  // from them is cut to bytes.
  EXPECT_TRUE(k.Load(&opts()));
  EXPECT_EQ(k.red, 300);
  // 300 - 256 = 44, and the low byte of -1 is 255.
  EXPECT_EQ(k.GetColour(), wxColour(44, 0, 255));
  CFontVar f("F", "Test", wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL), false, true, true);
  EXPECT_TRUE(f.Load(&opts()));
  // The size is not brought to the nearer limit: 99 becomes 8, not 36.
  EXPECT_EQ(f.size, 8);
  CRadioVar r("R", "Test", 2, true);
  EXPECT_TRUE(r.Load(&opts()));
  // -3 is no selection, so the default 2 given to the constructor remains.
  EXPECT_EQ(r.selection, 2);
  // Without items only selection 1, the default that is written, goes without a word.
  CChoiceVar c("C", "Test", 1, true, " ", "t");
  EXPECT_TRUE(c.Load(&opts()));
  EXPECT_EQ(c.selection, 1);
  // The log is read once all four variables have loaded, as each of them adds its own lines.
  std::string log = BootLog();
  for (const char* line : {"[K] value=[300 0 -1]. Components beyond 0..255: only their low bytes are shown.",
                           "[F] size=[99]. Outside 8..36: using 8.", "[R] value2=[-3]. Not a selection: ignored.",
                           "[C] value2=[2]. No such item: using 1.",
                           "Failed to read var: R"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

// Load and Save both report success for a variable without a section, so callers need not treat it
// specially. The path checked at the end is the one an empty section name would produce.
TEST_F(SectionTest, AnEmptySectionIsNeverStored) {
  CBoolVar var("Free", "", true, true);
  EXPECT_TRUE(var.Load(&opts()));
  EXPECT_TRUE(var.Save(&opts()));
  opts().FlushIniFiles();
  EXPECT_FALSE(wxFileExists(dir.Path("Ini/.ini")));
}

TEST_F(SectionTest, SettersClearUnchangedOnlyForANewValue) {
  CIntVar i("I", "Test", 3, true);
  CChoiceVar c("C", "Test", 2, true, " ", "");
  CStringVar s("S", "Test", "x", true);
  CColorVar col("K", "Test", 1, 2, 3, true);
  // Each entry pairs a variable with a setter call that repeats its current value. The lambdas
  // hold references to the locals above, so the list must not outlive this test.
  std::vector<std::pair<CVar*, std::function<void()>>> same = {
      {&i, [&] { i.SetValue(3); }},
      {&c, [&] { c.SetSelection(2); }},
      {&s, [&] { s.SetValue("x"); }},
      {&col, [&] { col.SetRGB(1, 2, 3); }},
  };
  for (auto& p : same) {
    p.second();
    EXPECT_TRUE(p.first->unchanged) << p.first->GetName();
  }
  i.SetValue(4);
  c.SetSelection(1);
  s.SetValue("y");
  // Only the blue component differs, which must be enough to clear the flag.
  col.SetRGB(1, 2, 4);
  for (auto& p : same) EXPECT_FALSE(p.first->unchanged) << p.first->GetName();
}

// One variable of each kind: a builder giving the default, and a change of every stored field.
struct Kind {
  // The name appears in failure messages only. make returns a new object that the caller owns, and
  // change casts back to the type that make built, so the two lambdas of an entry must agree on
  // it.
  const char* name;
  std::function<CVar*()> make;
  std::function<void(CVar*)> change;
};

std::vector<Kind> Kinds() {
  // The arrays are static because the lambdas below use them without capturing them and run after
  // this function has returned.
  static const wxString units[] = {"u_min", "u_hour", "u_day"};
  static const wxString labels[] = {"r_a", "r_b", "r_c"};
  return {
      {"Int", [] { return new CIntVar("Int", "Round", 1, true); }, [](CVar* v) { static_cast<CIntVar*>(v)->SetValue(-77); }},
      {"Spin", [] { return new CSpinVar("Spin", "Round", 5, 1, 10, true); },
       [](CVar* v) { static_cast<CSpinVar*>(v)->SetValue(9); }},
      {"Double", [] { return new CDoubleVar("Double", "Round", 1.0, true, "%g"); },
       [](CVar* v) { static_cast<CDoubleVar*>(v)->SetValue(-0.125); }},
      {"DoubleDeg",
       [] {
         auto* v = new CDoubleDegVar("DoubleDeg", "Round", 1.0, true);
         return v;
       },
       [](CVar* v) { static_cast<CDoubleDegVar*>(v)->SetValue(359.5); }},
      {"Lat", [] { return new CLatLonVar("Lat", "Round", 0.0, CLatLonVar::kLatitude, true); },
       [](CVar* v) {
         // Angle and typed text are set to match: 50 + 5 / 60 + 30 / 3600 = 50.091667.
         static_cast<CLatLonVar*>(v)->SetValue(50.091667);
         static_cast<CLatLonVar*>(v)->SetValueText("50 5 30N");
       }},
      {"Bool", [] { return new CBoolVar("Bool", "Round", false, true); },
       [](CVar* v) { static_cast<CBoolVar*>(v)->SetValue(true); }},
      {"Choice", [] { return new CChoiceVar("Choice", "Round", 1, true, "", units, 3, "|", true); },
       [](CVar* v) { static_cast<CChoiceVar*>(v)->SetSelection(3); }},
      {"String", [] { return new CStringVar("String", "Round", "./tle", true); },
       [](CVar* v) { static_cast<CStringVar*>(v)->SetValue("http://[::1]:8080/p]w]]d x=[y]"); }},
      {"Color", [] { return new CColorVar("Color", "Round", 1, 2, 3, true); },
       [](CVar* v) { static_cast<CColorVar*>(v)->SetRGB(0, 128, 255); }},
      {"Custom2", [] { return new CCustom2Var("Custom2", "Round", 1, 2, 3, false, true); },
       [](CVar* v) {
         static_cast<CCustom2Var*>(v)->SetRGB(4, 5, 6);
         static_cast<CCustom2Var*>(v)->SetFlag(true);
       }},
      {"Custom1", [] { return new CCustom1Var("Custom1", "Round", 65.0, true, true); },
       [](CVar* v) {
         static_cast<CCustom1Var*>(v)->SetValue(-3.5);
         // The flag starts as true, so false is the value that shows it was stored.
         static_cast<CCustom1Var*>(v)->SetFlag(false);
       }},
      {"Custom4", [] { return new CCustom4Var("Custom4", "Round", 180.0, true, true); },
       [](CVar* v) {
         static_cast<CCustom4Var*>(v)->SetValue(10.0);
         static_cast<CCustom4Var*>(v)->SetFlag(false);
       }},
      {"Custom3", [] { return new CCustom3Var("Custom3", "Round", 10, true, false, "%g", "t", "tt", units, 3, 0); },
       [](CVar* v) {
         static_cast<CCustom3Var*>(v)->SetValue(2.25);
         static_cast<CCustom3Var*>(v)->SetUnit(2);
       }},
      {"CustomS",
       [] { return new CCustomSVar("CustomS", "Round", "hr 424", false, true, "a", "b", "c", "d"); },
       [](CVar* v) {
         // The lone ] in the text checks that it does not end the field early when the line is
         // read back.
         static_cast<CCustomSVar*>(v)->SetValue("hr 424 ]hd 1");
         static_cast<CCustomSVar*>(v)->SetFlag(true);
       }},
      {"Shadow",
       [] {
         return new CCustom5Var("Shadow", "Round", 35780, false, false, wxColour(0, 0, 255), wxColour(0, 118, 236),
                                true, "%g", "a", "b", "c", "d", "");
       },
       [](CVar* v) {
         // One number, one flag and one of the two colours are moved off their defaults; what
         // stays the same is still compared through the whole line.
         auto* s = static_cast<CCustom5Var*>(v);
         s->SetValue(1000);
         s->SetFlag1(true);
         s->SetColour2(wxColour(9, 8, 7));
       }},
      {"Radio", [] { return new CRadioVar("Radio", "Round", 1, true, true, "t", labels, 3); },
       [](CVar* v) { static_cast<CRadioVar*>(v)->SetValue(2); }},
      {"RadioBut", [] { return new CRadioButVar("RadioBut", "Round", 1, true, "t", "b", labels, 3, true); },
       [](CVar* v) { static_cast<CRadioButVar*>(v)->SetValue(3); }},
      {"Font",
       [] {
         return new CFontVar("Font", "Round", wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL),
                             false, true, true);
       },
       [](CVar* v) {
         auto* f = static_cast<CFontVar*>(v);
         // The size must lie within 8..36, otherwise loading would replace it and the lines would
         // differ.
         f->SetSize(20);
         f->SetFaceName("Some Face");
         f->SetRGB(10, 20, 30);
       }},
      {"DoubleFilter", [] { return new CDoubleFilterVar("DoubleFilter", "Round", true, "t", "%g"); },
       [](CVar* v) { static_cast<CDoubleFilterVar*>(v)->Set(-1.5, 30, true); }},
      {"TimeFilter", [] { return new CTimeFilterVar("TimeFilter", "Round", true, "t", "tt"); },
       [](CVar* v) { static_cast<CTimeFilterVar*>(v)->Set("22:00", "", true); }},
      {"Lang", [] { return new CLangVar("Lang", "Round", "english", true); },
       [](CVar* v) { static_cast<CLangVar*>(v)->SetValue("deutsch"); }},
  };
}

TEST(SettingRoundTrip, EveryKindIsSavedFlushedReloadedAndEqual) {
  kvtest::OptionsDir dir;
  // The changed variables are kept beyond the first options object, since their lines are what the
  // reloaded ones are compared with.
  std::vector<std::unique_ptr<CVar>> written;
  {
    COptions& opts = dir.Make();
    for (const Kind& k : Kinds()) {
      written.emplace_back(k.make());
      k.change(written.back().get());
      // A change that left the flag set would mean that the setter did not notice the new value.
      EXPECT_FALSE(written.back()->unchanged) << k.name;
      written.back()->Save(&opts);
    }
    ASSERT_TRUE(opts.FlushIniFiles());
  }
  // This Make destroys the first object and builds a new one, so the values loaded below come from
  // the files and not from buffers still in memory.
  COptions& opts = dir.Make();
  std::vector<Kind> kinds = Kinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    std::unique_ptr<CVar> fresh(kinds[i].make());
    // If the default already gave the same line, the comparison after Load would pass without
    // anything having been read.
    EXPECT_NE(fresh->Format(), written[i]->Format()) << kinds[i].name << ": the change must show in the line";
    EXPECT_TRUE(fresh->Load(&opts)) << kinds[i].name;
    EXPECT_TRUE(fresh->GetMessages().empty()) << kinds[i].name;
    // Comparing the formatted lines covers the stored fields of each kind without a comparison of
    // its own for every type.
    EXPECT_EQ(fresh->Format(), written[i]->Format()) << kinds[i].name;
  }
  // A spot check beyond the line: the bracketed text really is the typed one.
  CStringVar s("String", "Round", "", true);
  // The text holds single and double closing brackets and even x=[y], which looks like a field.
  // Comparing the value itself also catches an error that writing and reading would make alike,
  // which equal lines could hide.
  s.Load(&opts);
  EXPECT_EQ(s.GetValue(), "http://[::1]:8080/p]w]]d x=[y]");
}

// A stored number is read back as the very number its field showed: six decimals where they are the
// number (the form of every earlier file, which therefore reads and writes as before), else the
// shortest text that is.
TEST(SettingRoundTrip, AStoredNumberReadsBackAsTheNumberItself) {
  // Six decimals are enough for 1234.56789 but would turn 1234.56789012 into 1234.567890 and 1e-7
  // into zero, so those two are stored in the longer form.
  const struct {
    double value;
    const char* stored;
  } numbers[] = {
      {0.5, "0.500000"},           {-0.125, "-0.125000"},       {65.0, "65.000000"},
      {35780.0, "35780.000000"},   {1234.5678, "1234.567800"},  {1234.56789, "1234.567890"},
      {1234.56789012, "1234.56789012"}, {69.1841234, "69.1841234"}, {1e-7, "1e-07"},
      {-2.0000001, "-2.0000001"},  {1.0 / 3.0, "0.3333333333333333"},
  };
  static const wxString units[] = {"u_min", "u_hour", "u_day"};
  for (const auto& n : numbers) {
    // Adds the number to the message of whatever check fails in this round, since the checks below
    // do not name it.
    SCOPED_TRACE(testing::Message() << n.value);
    const wxString text = FormatIniDouble(n.value);
    EXPECT_EQ(text, n.stored);
    double back = 0;
    ASSERT_TRUE(TextToDouble(text, back)) << text;
    // The comparison is exact on purpose: a tolerance would hide the very loss of digits this test
    // is about.
    EXPECT_EQ(back, n.value) << text;

    // Through the line of each kind that stores a number, into a variable that had another.
    CDoubleVar d("D", "", 0.0, true, "%g");
    d.SetValue(n.value);
    // The receiving variable starts at 7, a number not in the list, so a field that was skipped
    // cannot pass as read.
    CDoubleVar dBack("D", "", 7.0, true, "%g");
    ASSERT_TRUE(dBack.Parse(d.Format()));
    EXPECT_EQ(dBack.value, n.value);
    CDoubleDegVar deg("G", "", 0.0, true);
    deg.SetValue(n.value);
    CDoubleDegVar degBack("G", "", 7.0, true);
    ASSERT_TRUE(degBack.Parse(deg.Format()));
    EXPECT_EQ(degBack.value, n.value);
    CCustom1Var zone("Timezone", "", 0.0, false, true);
    zone.SetValue(n.value);
    CCustom1Var zoneBack("Timezone", "", 7.0, false, true);
    ASSERT_TRUE(zoneBack.Parse(zone.Format()));
    EXPECT_EQ(zoneBack.value, n.value);
    CCustom3Var span("Span", "", 0.0, true, false, "%g", "t", "tt", units, 3, 0);
    span.SetValue(n.value);
    CCustom3Var spanBack("Span", "", 7.0, true, false, "%g", "t", "tt", units, 3, 0);
    ASSERT_TRUE(spanBack.Parse(span.Format()));
    EXPECT_EQ(spanBack.value, n.value);
    CCustom5Var shadow("Shadow", "", 0.0, false, false, *wxBLUE, *wxRED, true, "%g", "a", "b", "c", "d", "");
    shadow.SetValue(n.value);
    CCustom5Var shadowBack("Shadow", "", 7.0, false, false, *wxBLUE, *wxRED, true, "%g", "a", "b", "c", "d", "");
    ASSERT_TRUE(shadowBack.Parse(shadow.Format()));
    EXPECT_EQ(shadowBack.value, n.value);
    CDoubleFilterVar age("Age", "", true, "t", "%g");
    // For a positive number the minimum ends up above the maximum, 0.5 and -0.5 for instance. Both
    // ends must come back as given, neither swapped nor clamped.
    age.Set(n.value, -n.value, true);
    CDoubleFilterVar ageBack("Age", "", true, "t", "%g");
    ASSERT_TRUE(ageBack.Parse(age.Format()));
    EXPECT_EQ(ageBack.minimum, n.value);
    EXPECT_EQ(ageBack.maximum, -n.value);
  }
}

// Lines as earlier versions wrote them read as before and, saved unchanged, keep their bytes.
TEST(SettingRoundTrip, SixDecimalLinesOfEarlierFilesKeepTheirBytes) {
  const char* const lines[] = {
      "Height title=[Options_height] tooltip=[] value=[1234.567890]",
      "TimeStep title=[t] tooltip=[] value=[0.000000]",
      "SkyFov title=[] tooltip=[] value=[120.000000]",
      "Height title=[Options_height] tooltip=[] value=[-0.333333]",
  };
  for (const char* line : lines) {
    // The name is taken from the line's first word because Format writes it back, and the start
    // value of 99 occurs in none of the lines.
    CDoubleVar var(wxString(line).BeforeFirst(' '), "", 99.0, true, "%g");
    ASSERT_TRUE(var.Parse(line));
    // -0.333333 is read as that very decimal and not as -1/3, so six decimals still express it
    // exactly and no longer form is chosen.
    EXPECT_EQ(var.Format(), line);
  }
  CDoubleVar height("Height", "", 0.0, true, "%g");
  ASSERT_TRUE(height.Parse(lines[0]));
  // The trailing zero of 1234.567890 carries nothing: the number read equals the literal
  // 1234.56789 to the last bit.
  EXPECT_EQ(height.value, 1234.56789);
}

TEST(SettingRoundTrip, LatitudeTextKeepsItsFormAndItsAngle) {
  kvtest::OptionsDir dir;
  // Both files' forms of an angle are used: degrees, minutes and seconds with N, and decimal
  // degrees with W. The longitude line has neither title nor tooltip.
  dir.Write("Ini/observer.ini", "Latitude title=[t] value=[50 5 30N]\nLongitude value=[13.25W]\n");
  COptions& opts = dir.Make();
  EXPECT_NEAR(opts.Latitude->value, 50.091666666, 1e-8);
  // West is negative, so 13.25W becomes -13.25.
  EXPECT_DOUBLE_EQ(opts.Longitude->value, -13.25);
  opts.Latitude->Save(&opts);
  opts.Longitude->Save(&opts);
  // The two saved lines are only in the buffer until the options object is destroyed here.
  dir.Close();
  // The text is expected as it was typed; writing the angle back as 50.091667 would lose the
  // user's form and round the value.
  EXPECT_NE(dir.Read("Ini/observer.ini").find("Latitude title=[t] tooltip=[] value=[50 5 30N]"), std::string::npos);
}

}  // namespace
