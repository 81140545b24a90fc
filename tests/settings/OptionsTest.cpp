// The options object: ini files opened, created and written safely, start-up messages, the
// translation lookup with its fall-back language, the observer terms and the core's settings.
#include <gtest/gtest.h>

#include <set>
#include <wx/dir.h>
#include <wx/filefn.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <map>
#include <sys/resource.h>

#include "SettingsTestUtil.h"
#include "TestUtcClock.h"
#include "astro/PlanetObserver.h"
#include "core/CoreSettings.h"
#include "core/JulianDate.h"
#include "core/TextFile.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/IniFile.h"
#include "settings/IntVar.h"
#include "settings/ShadowVar.h"
#include "settings/LangTable.h"
#include "settings/StringVar.h"
#include "settings/Var.h"

namespace {

// A plain search for a part of the text, case included. An empty part is found in any text, so a
// check with one proves nothing.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Options, WithoutAnIniFolderEverySectionReportsItsFileOnce) {
  // The argument false leaves out the Ini folder, so a section file can neither be opened nor
  // created.
  kvtest::OptionsDir dir(false);
  COptions& opts = dir.Make();
  wxArrayString messages = opts.GetMessages();
  for (const char* file : {"Ini/observer.ini", "Ini/satellites.ini", "Ini/common.ini"}) {
    int count = 0;
    // The comparison is for the whole message and adds 1 for each match, so a second report of the
    // same file would show as a count of 2.
    for (const wxString& m : messages)
      count += m == wxString("Error while opening file ") + file + ": No such file or directory";
    EXPECT_EQ(count, 1) << file;
  }
  // One message per section file, whatever number of settings it holds.
  std::set<wxString> files;
  // The files expected are worked out from the settings themselves: the section name in lower case
  // gives the file name, and the set folds the many settings of a section into one entry. Settings
  // without a section belong to no file and are left out.
  for (int i = 0; i < opts.GetVarCount(); ++i)
    if (!opts.GetVar(i)->GetSection().empty()) files.insert("Ini/" + opts.GetVar(i)->GetSection().Lower() + ".ini");
  EXPECT_EQ(messages.size(), files.size());
}

TEST(Options, MissingSectionFilesAreCreatedEmptyAndDefaultsKept) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  EXPECT_TRUE(opts.GetMessages().empty());
  EXPECT_TRUE(wxFileExists(dir.Path("Ini/observer.ini")));
  EXPECT_EQ(dir.Read("Ini/common.ini"), "");
  EXPECT_EQ(opts.ElsetDir->GetValue(), "./tle");
  EXPECT_DOUBLE_EQ(opts.DynamicalTime->value, 65.0);
  EXPECT_EQ(opts.Language->GetValue(), "english");
  EXPECT_EQ(opts.SatDlgWidth->value, 900);
  std::string log = dir.Read("bootlog.txt");
  // A missing setting is a warning in the boot log only; it does not appear among the start-up
  // messages checked above.
  EXPECT_TRUE(Contains(log, "Warning:In ini file: Satellites. Failed to find var: [ElsetDir]. Using default value."));
  EXPECT_TRUE(Contains(log, "Warning:In ini file: Observer. Failed to find var: [Latitude]. Using default value."));
  // Nothing is written at the end either: a setting's line comes with its first save.
  dir.Close();
  EXPECT_EQ(dir.Read("Ini/common.ini"), "");
  COptions& again = dir.Make();
  // Save hands over this one setting's line. After the close the file holds that line alone, so
  // the other settings of the section, still at their defaults, are not written along with it.
  again.Language->Save(&again);
  dir.Close();
  EXPECT_EQ(dir.Read("Ini/common.ini"), "Language title=[] value=[english]\n");
}

TEST(Options, SectionNamesDifferingInCaseShareOneFile) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  CIniFile* a = opts.GetIniFile("Finder");
  ASSERT_NE(a, nullptr);
  // The same pointer is required, not just the same name: both spellings must work on one object,
  // so that lines saved under either end up in one set of contents.
  EXPECT_EQ(a, opts.GetIniFile("FINDER"));
  EXPECT_EQ(a->GetName(), "Ini/finder.ini");
}

TEST(Options, AHandWrittenFileGivesItsValuesAndKeepsItsComments) {
  kvtest::OptionsDir dir;
  // Both files must be in place before Make, which reads them while the options are built.
  dir.Write("Ini/common.ini", kvtest::ReadFile(kvtest::DataPath("settings/common.ini")));
  dir.Write("Ini/observer.ini", kvtest::ReadFile(kvtest::DataPath("settings/observer.ini")));
  COptions& opts = dir.Make();
  EXPECT_TRUE(opts.GetMessages().empty());
  EXPECT_EQ(opts.DateFormat->GetItems().size(), 6u);
  EXPECT_EQ(opts.DateFormat->selection, 1);                  // 9 is beyond the six items
  // 69.2 was read before the line failed (it has no flag); the flag kept its default, the standard
  // value, which is then the one in force.
  EXPECT_TRUE(opts.DynamicalTime->flag);
  EXPECT_DOUBLE_EQ(opts.DynamicalTime->value, 65.0);
  EXPECT_EQ(opts.LatLonType->selection, 2);
  EXPECT_NEAR(opts.Latitude->value, 48.2083333, 1e-6);
  EXPECT_DOUBLE_EQ(opts.Longitude->value, -16.5);
  EXPECT_DOUBLE_EQ(opts.Height->value, 0.0);  // "high" is no number: default kept
  EXPECT_DOUBLE_EQ(opts.Timezone->value, 2.0);
  // A broken line leaves a message with its variable and in the boot log, not with the start-up.
  ASSERT_EQ(opts.DynamicalTime->GetMessages().size(), 1u);
  // The message stays with the setting that failed, so the start-up messages checked above can be
  // empty although a line was broken.
  EXPECT_EQ(opts.DynamicalTime->GetMessages()[0], "Error while parsing ini file: Common. Failed to read var: DynamicalTime");
  std::string log = dir.Read("bootlog.txt");
  for (const char* line : {"Warning:Error while parsing ini file: Common. Failed to read var: DynamicalTime",
                           "Warning:In ini file: Common. Failed to find var: [Language]. Using default value.",
                           "Warning:In ini file: Observer. Bad value of var: [Height] value=[high]. Not a number: ignored.",
                           "Warning:In ini file: Common. Bad value of var: [DateFormat] value2=[9]. No such item: using 1."})
    EXPECT_TRUE(Contains(log, line)) << line;
  // SetValue changes the number but not the flag, so the line saved below has value 70.000000
  // beside flag=[true]. The save also completes the broken line, which had no flag, and keeps its
  // title and flag title.
  opts.DynamicalTime->SetValue(70);
  opts.DynamicalTime->Save(&opts);
  ASSERT_TRUE(opts.FlushIniFiles());
  std::string after = dir.Read("Ini/common.ini");
  // Saving one setting must leave alone what the program does not own: comments, and settings it
  // does not know.
  EXPECT_TRUE(Contains(after, "// layouts of the date and time"));
  EXPECT_TRUE(Contains(after, "UnknownSetting value=[1]"));
  EXPECT_TRUE(Contains(after, "DynamicalTime title=[dt] title2=[] flagtitle=[auto] tooltip=[] value=[70.000000] flag=[true]"));
}

// A site no observer can have in Ini/observer.ini: a height under the ocean floor or out in space, an
// angle beyond the poles or a turn, a text that is no angle. Each is told in the boot log with its
// value and leaves 0 in force, as a height that is not a number does; the ends of the range and the
// places people do stand are taken without a word. A start writes none of them back.
TEST(Options, ObserverValuesNoPlaceHasAreToldAndLeaveTheObserverAtZero) {
  // Height tells two cases apart: 1e308 is a number out of range, while nan and inf are no
  // numbers. An angle has one message for both, so 100, "north", "nan" and an empty text are told
  // alike. "10 75 0" fails because 75 is no count of minutes, and "48 12 30 N" gives 48 + 12/60 +
  // 30/3600 = 48.208333 degrees.
  const struct {
    const char* line;
    double latitude, longitude, height;  // in force after the start
    const char* told;                    // the boot log's line after "Warning:In ini file: Observer. "
  } cases[] = {
      {"Height value=[1e308]", 0, 0, 0, "Bad value of var: [Height] value=[1e308]. Not within -11000 to 100000 m: 0 is used."},
      {"Height value=[-1e9]", 0, 0, 0, "Bad value of var: [Height] value=[-1e9]. Not within -11000 to 100000 m: 0 is used."},
      {"Height value=[100000.5]", 0, 0, 0, "value=[100000.5]. Not within -11000 to 100000 m: 0 is used."},
      {"Height value=[-11000.5]", 0, 0, 0, "value=[-11000.5]. Not within -11000 to 100000 m: 0 is used."},
      {"Height value=[nan]", 0, 0, 0, "Bad value of var: [Height] value=[nan]. Not a number: ignored."},
      {"Height value=[inf]", 0, 0, 0, "Bad value of var: [Height] value=[inf]. Not a number: ignored."},
      {"Height value=[100000]", 0, 0, 100000, nullptr},
      {"Height value=[-11000]", 0, 0, -11000, nullptr},
      {"Height value=[-430]", 0, 0, -430, nullptr},
      {"Height value=[8848.86]", 0, 0, 8848.86, nullptr},
      {"Latitude value=[100]", 0, 0, 0,
       "Bad value of var: [Latitude] value=[100]. Not a latitude within -90 to 90 degrees: 0 is used."},
      {"Latitude value=[-90.000001]", 0, 0, 0, "value=[-90.000001]. Not a latitude within -90 to 90 degrees"},
      {"Latitude value=[north]", 0, 0, 0, "value=[north]. Not a latitude within -90 to 90 degrees: 0 is used."},
      {"Latitude value=[nan]", 0, 0, 0, "value=[nan]. Not a latitude within -90 to 90 degrees: 0 is used."},
      {"Latitude value=[]", 0, 0, 0, "[Latitude] value=[]. Not a latitude within -90 to 90 degrees: 0 is used."},
      {"Longitude value=[361]", 0, 0, 0,
       "Bad value of var: [Longitude] value=[361]. Not a longitude within -360 to 360 degrees: 0 is used."},
      {"Longitude value=[10 75 0]", 0, 0, 0, "value=[10 75 0]. Not a longitude within -360 to 360 degrees"},
      {"Latitude value=[-90]", -90, 0, 0, nullptr},
      {"Latitude value=[48 12 30 N]", 48 + 12 / 60.0 + 30 / 3600.0, 0, 0, nullptr},
      {"Longitude value=[-360]", 0, -360, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case starts in a folder of its own, so the boot log read below holds the warnings of
    // this one line and the count of bad values can be exact.
    kvtest::OptionsDir dir;
    dir.Write("Ini/observer.ini", std::string(c.line) + "\n");
    COptions& opts = dir.Make();
    EXPECT_DOUBLE_EQ(opts.Latitude->value, c.latitude);
    EXPECT_DOUBLE_EQ(opts.Longitude->value, c.longitude);
    EXPECT_DOUBLE_EQ(opts.Height->value, c.height);
    // The text the options show (and an untouched OK reads) is the angle in force.
    for (CLatLonVar* angle : {opts.Latitude, opts.Longitude}) {
      // -1000 is no possible angle, so a ParseText that returned true without storing a result
      // would be caught by the comparison with the value in force.
      double shown = -1000;
      EXPECT_TRUE(angle->ParseText(angle->GetValueText(), shown, &opts)) << angle->GetValueText();
      EXPECT_DOUBLE_EQ(shown, angle->value) << angle->GetName();
    }
    // The observer the Sun and the Moon are computed for.
    const PlanetObserver planets = GetPlanetObserver();
    EXPECT_DOUBLE_EQ(planets.heightM, c.height);
    EXPECT_DOUBLE_EQ(planets.latitudeDeg, c.latitude);
    // Together the two terms give the distance from the Earth's centre in equatorial radii. It is
    // about 0.9966 at the pole and 1.0157 at 100000 m over the equator, both within 0.02 of 1,
    // whereas a refused height that had still reached the terms would be far off.
    EXPECT_NEAR(std::hypot(opts.rhoSinPhi, opts.rhoCosPhi), 1.0, 0.02);
    const std::string log = dir.Read("bootlog.txt");
    int bad = 0;
    // The search goes on one character after the last hit, so it counts the occurrences and ends
    // when find returns npos.
    for (size_t at = log.find("Bad value of var"); at != std::string::npos; at = log.find("Bad value of var", at + 1))
      ++bad;
    if (c.told) {
      // Some entries of the table hold only the end of the message, so the next check makes sure
      // that the line also has its usual beginning.
      EXPECT_TRUE(Contains(log, c.told)) << log;
      EXPECT_TRUE(Contains(log, "Warning:In ini file: Observer. Bad value of var: [")) << log;
      EXPECT_EQ(bad, 1) << log;
    } else {
      EXPECT_EQ(bad, 0) << log;
    }
    EXPECT_TRUE(opts.GetMessages().empty()) << "a bad value does not stop the start";
    dir.Close();
    EXPECT_EQ(dir.Read("Ini/observer.ini"), std::string(c.line) + "\n") << "a start writes nothing back";
  }
}

// The numbers a time is computed from (the zone local times are shown and read in, TT - UT, the clock's
// step, the slider's span, the spans of the searches), in their files beyond what the setting takes: each is told in the boot log
// with its value and the value used instead, which is then in force; the ends are taken without a word.
// A number beside a set flag is not in force (the computer's zone, the standard TT - UT) and is passed
// over. A start writes none of them back.
TEST(Options, TimeNumbersOutsideTheirRangeAreToldAndLeaveTheDefaultInForce) {
  // Worked out in the same way as the expected zone of a set flag, so the test holds on a computer
  // in any zone, with summer time or without.
  const double computersZone = GetLocalTimeZoneHours() + GetLocalDstHours();
  // The third value of a duration picks its unit from the list before it, counted from 0: 0 is
  // minutes, 1 hours and 2 days. The range is in days, so -876601 hours, about -36525.04 days, is
  // just outside, while -999999 minutes, about -694 days, is taken.
  const struct {
    const char* file;
    const char* line;
    double inForce;
    const char* told;  // the boot log's words after "Bad value of var: "; null: nothing
  } cases[] = {
      {"observer", "Timezone flagtitle=[f] value=[1e308] flag=[false]", 0,
       "[Timezone] value=[1e308]. Not within -12 to 14 h: 0 is used."},
      {"observer", "Timezone flagtitle=[f] value=[-1e9] flag=[false]", 0,
       "[Timezone] value=[-1e9]. Not within -12 to 14 h: 0 is used."},
      {"observer", "Timezone flagtitle=[f] value=[25] flag=[false]", 0,
       "[Timezone] value=[25]. Not within -12 to 14 h: 0 is used."},
      {"observer", "Timezone flagtitle=[f] value=[-12.25] flag=[false]", 0, "Not within -12 to 14 h: 0 is used."},
      {"observer", "Timezone flagtitle=[f] value=[nan] flag=[false]", 0, "[Timezone] value=[nan]. Not a number"},
      {"observer", "Timezone flagtitle=[f] value=[-12] flag=[false]", -12, nullptr},
      {"observer", "Timezone flagtitle=[f] value=[14] flag=[false]", 14, nullptr},
      {"observer", "Timezone flagtitle=[f] value=[5.75] flag=[false]", 5.75, nullptr},
      {"observer", "Timezone flagtitle=[f] value=[1e308] flag=[true]", computersZone, nullptr},
      {"common", "DynamicalTime flagtitle=[f] value=[1e308] flag=[false]", 65,
       "[DynamicalTime] value=[1e308]. Not within 0 to 1000 s: 65 is used."},
      {"common", "DynamicalTime flagtitle=[f] value=[-1e9] flag=[false]", 65, "Not within 0 to 1000 s: 65 is used."},
      {"common", "DynamicalTime flagtitle=[f] value=[nan] flag=[false]", 65, "Not a number"},
      {"common", "DynamicalTime flagtitle=[f] value=[1000] flag=[false]", 1000, nullptr},
      {"common", "DynamicalTime flagtitle=[f] value=[-1e9] flag=[true]", 65, nullptr},
      {"common", "TimeStep value=[1e308]", 1, "[TimeStep] value=[1e308]. Not within 0 to 31622400 s: 1 is used."},
      {"common", "TimeStep value=[-1e9]", 1, "Not within 0 to 31622400 s: 1 is used."},
      {"common", "TimeStep value=[25]", 25, nullptr},
      {"common", "TimeStep value=[31622400]", 31622400, nullptr},
      {"common", "SliderInterval value=[1e308]", 10,
       "[SliderInterval] value=[1e308]. Not within 0 to 527040 min: 10 is used."},
      {"common", "SliderInterval value=[nan]", 10, "[SliderInterval] value=[nan]. Not a number"},
      {"common", "SliderInterval value=[1440]", 1440, nullptr},
      {"calculations", "PassDuration value=[1e308] value2=[m h d] value3=[2] flag=[true]", 10,
       "[PassDuration] value=[1e308]. Not within -36525 to 36525 days: 10 is used."},
      {"calculations", "FlaresDuration value=[-876601] value2=[m h d] value3=[1] flag=[true]", 10,
       "Not within -36525 to 36525 days: 10 is used."},
      {"calculations", "CrossDuration value=[36525] value2=[m h d] value3=[2] flag=[true]", 36525, nullptr},
      {"calculations", "SearchDuration value=[-999999] value2=[m h d] value3=[0] flag=[true]", -999999, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    kvtest::OptionsDir dir;
    const std::string file = std::string("Ini/") + c.file + ".ini";
    dir.Write(file, std::string(c.line) + "\n");
    COptions& opts = dir.Make();
    // The setting's name is the text before the first space of the line, so each line in the table
    // must begin with the name followed by a space.
    const std::string name = std::string(c.line).substr(0, std::string(c.line).find(' '));
    CVar* var = opts.FindVar(name);
    ASSERT_NE(var, nullptr);
    // The zone and TT - UT are read through CoreSettings, the values that the computations get;
    // the others come from the setting itself. The casts rely on the kind: whatever is neither of
    // the two names nor VAR_CUSTOM3 is taken to be a CDoubleVar, so a case with another kind of
    // setting needs its own branch.
    const double value = name == "Timezone"                ? CoreSettings().TimezoneHours()
                         : name == "DynamicalTime"         ? CoreSettings().DeltaTSeconds()
                         : var->GetKind() == VAR_CUSTOM3 ? static_cast<CCustom3Var*>(var)->value
                                                           : static_cast<CDoubleVar*>(var)->value;
    EXPECT_EQ(value, c.inForce);
    const std::string log = dir.Read("bootlog.txt");
    const size_t told = log.find("Bad value of var: ");
    if (c.told) {
      // This must be an ASSERT: going on with npos, the substr below would throw.
      ASSERT_NE(told, std::string::npos) << log;
      EXPECT_TRUE(Contains(log.substr(told), c.told)) << log;
      // A second hit would mean that one bad value was told twice.
      EXPECT_EQ(log.find("Bad value of var: ", told + 1), std::string::npos) << log;
    } else {
      EXPECT_EQ(told, std::string::npos) << log;
    }
    EXPECT_TRUE(opts.GetMessages().empty()) << "a bad value does not stop the start";
    dir.Close();
    EXPECT_EQ(dir.Read(file), std::string(c.line) + "\n") << "a start writes nothing back";
  }
}

// Every number setting of the files, with its range: the ends are taken without a word; a number just
// beyond an end, a huge one (1e308, and the same written out in 309 digits) and one too near 0 to be a
// number of its own (1e-320, which keeps a few of its digits as 9.99989e-321) are each told in the boot
// log with the value kept, which is then in force; a number with more digits than the setting's field
// shows whole is told as well, where the setting has a field. A whole-number setting takes none of
// them; a spin setting brings a number beyond its ends to the nearest. A start writes nothing back.
TEST(Options, EveryNumberSettingTakesARealNumberWithinItsRangeAndTellsTheRest) {
  // Limit: a limit of a range filter, which a number it refuses leaves open.
  enum Kind { Real, Fieldless, Whole, Spin, Limit };
  // Each row gives one setting line with a single "#", which is replaced in turn by the texts of
  // the values table further down. A new number setting needs one row here, and a kind that the
  // switch below can read.
  const struct {
    const char* name;
    const char* file;
    const char* line;  // "#" stands for the number
    Kind kind;
    // The four numbers are in the unit that the line itself sets, not always the unit of the
    // words. PassDuration is in minutes, so its end of 52596000 is 36525 days times 1440;
    // CrossDuration is in hours, with 876600 as 36525 times 24.
    const char *lowest, *highest, *below, *above;
    // The value in force after a refusal. A Spin setting falls back to it only when the text is no
    // whole number, since a whole number beyond the ends goes to the nearest end. Limit rows do
    // not use it, because a refused limit is left open.
    double byDefault;
    const char* words;  // the range as the boot log says it
    // The part of the line that the warning quotes. Only the range filters differ from "value", as
    // their number stands in min or max.
    const char* key = "value";
  } settings[] = {
      {"Height", "observer", "value=[#]", Real, "-11000", "100000", "-11000.5", "100000.5", 0, "-11000 to 100000 m"},
      {"Timezone", "observer", "flagtitle=[f] value=[#] flag=[false]", Real, "-12", "14", "-12.25", "14.25", 0,
       "-12 to 14 h"},
      {"SatDlgSplitter", "satellites", "value=[#]", Whole, "0", "100000", "-1", "100001", 200, "0 to 100000 px"},
      {"SatDlgXPos", "satellites", "value=[#]", Whole, "-100000", "100000", "-100001", "100001", -1,
       "-100000 to 100000 px"},
      {"SatDlgYPos", "satellites", "value=[#]", Whole, "-100000", "100000", "-100001", "100001", -1,
       "-100000 to 100000 px"},
      {"SatDlgWidth", "satellites", "value=[#]", Whole, "0", "100000", "-1", "100001", 900, "0 to 100000 px"},
      {"SatDlgHeight", "satellites", "value=[#]", Whole, "0", "100000", "-1", "100001", 600, "0 to 100000 px"},
      {"BSCCat", "stars", "flagtitle=[f] value=[#] flag=[true]", Fieldless, "0", "360", "-0.5", "360.5", 180,
       "0 to 360 degrees"},
      {"Sky2000Cat", "stars", "flagtitle=[f] value=[#] flag=[false]", Fieldless, "0", "360", "-0.5", "360.5", 180,
       "0 to 360 degrees"},
      {"Tycho2Cat", "stars", "flagtitle=[f] value=[#] flag=[true]", Fieldless, "0", "360", "-0.5", "360.5", 10,
       "0 to 360 degrees"},
      {"SkyStarSize", "sky", "value=[#]", Spin, "1", "100", "0", "101", 5, "1..100"},
      {"SkyStarK1", "sky", "value=[#]", Spin, "1", "300", "0", "301", 5, "1..300"},
      {"SkyStarK2", "sky", "value=[#]", Spin, "1", "300", "0", "301", 5, "1..300"},
      {"SkyDarkPlanetSideContrast", "sky", "value=[#]", Spin, "0", "10", "-1", "11", 0, "0..10"},
      {"SkySatMarkerSize", "sky", "value=[#]", Spin, "1", "10", "0", "11", 5, "1..10"},
      {"SkySatPointSize", "sky", "value=[#]", Spin, "1", "8", "0", "9", 5, "1..8"},
      {"SkyShadowlevel", "sky", "value=[#]", Real, "0", "1500000", "-0.5", "1500000.5", 35780, "0 to 1500000 km"},
      {"ChartStarSize", "chart", "value=[#]", Spin, "1", "100", "0", "101", 5, "1..100"},
      {"ChartStarK1", "chart", "value=[#]", Spin, "1", "300", "0", "301", 5, "1..300"},
      {"ChartStarK2", "chart", "value=[#]", Spin, "1", "300", "0", "301", 5, "1..300"},
      {"ChartSatMarkerSize", "chart", "value=[#]", Spin, "1", "10", "0", "11", 5, "1..10"},
      {"ChartSatPointSize", "chart", "value=[#]", Spin, "1", "8", "0", "9", 5, "1..8"},
      {"ChartShadowlevel", "chart", "value=[#]", Real, "0", "1500000", "-0.5", "1500000.5", 35780,
       "0 to 1500000 km"},
      {"MapHorSplitter", "map", "value=[#]", Fieldless, "0", "1", "-0.01", "1.01", 0.5, "0 to 1 of the window"},
      {"MapVerSplitter", "map", "value=[#]", Fieldless, "0", "1", "-0.01", "1.01", 0.5, "0 to 1 of the window"},
      {"MapSunTwilight", "map", "value=[#]", Spin, "-90", "0", "-91", "1", 0, "-90..0"},
      {"TimeStep", "common", "value=[#]", Real, "0", "31622400", "-0.001", "31622400.5", 1, "0 to 31622400 s"},
      {"SliderInterval", "common", "value=[#]", Real, "0", "527040", "-0.001", "527040.5", 10, "0 to 527040 min"},
      {"DynamicalTime", "common", "flagtitle=[f] value=[#] flag=[false]", Real, "0", "1000", "-0.5", "1000.5", 65,
       "0 to 1000 s"},
      {"PassDuration", "calculations", "value=[#] value2=[m h d] value3=[0] flag=[true]", Real, "-52596000",
       "52596000", "-52596000.5", "52596000.5", 10, "-36525 to 36525 days"},
      {"PassSunEl", "calculations", "value=[#]", Real, "-90", "90", "-90.5", "90.5", 0, "-90 to 90 degrees"},
      {"PassSatEl", "calculations", "value=[#]", Real, "0", "90", "-0.5", "90.5", 0, "0 to 90 degrees"},
      {"PassSatMag", "calculations", "value=[#]", Real, "-30", "100", "-30.5", "100.5", 0, "-30 to 100 mag"},
      {"SearchSatEl", "calculations", "value=[#]", Real, "0", "90", "-0.5", "90.5", 10, "0 to 90 degrees"},
      {"SearchSatMag", "calculations", "value=[#]", Real, "-30", "100", "-30.5", "100.5", 0, "-30 to 100 mag"},
      {"SearchStarMag", "calculations", "value=[#]", Real, "-30", "100", "-30.5", "100.5", 0, "-30 to 100 mag"},
      {"SearchDuration", "calculations", "value=[#] value2=[m h d] value3=[2] flag=[true]", Real, "-36525", "36525",
       "-36525.5", "36525.5", 10, "-36525 to 36525 days"},
      {"SearchDistance", "calculations", "value=[#]", Real, "0.001", "5", "0.0009", "5.5", 0.1, "0.001 to 5 degrees"},
      {"CrossSatEl", "calculations", "value=[#]", Real, "0", "90", "-0.5", "90.5", 10, "0 to 90 degrees"},
      {"CrossSatMag", "calculations", "value=[#]", Real, "-30", "100", "-30.5", "100.5", 15, "-30 to 100 mag"},
      {"CrossStarMag", "calculations", "value=[#]", Real, "-30", "100", "-30.5", "100.5", 5, "-30 to 100 mag"},
      {"CrossDuration", "calculations", "value=[#] value2=[m h d] value3=[1] flag=[true]", Real, "-876600", "876600",
       "-876600.5", "876600.5", 10, "-36525 to 36525 days"},
      {"CrossDistance", "calculations", "value=[#]", Real, "0.001", "30", "0.0009", "30.5", 1, "0.001 to 30 degrees"},
      {"CrossMagDiff", "calculations", "value=[#]", Real, "0", "2", "-0.5", "2.5", 0.5, "0 to 2 mag"},
      {"CrossAngle", "calculations", "value=[#]", Real, "0", "90", "-0.5", "90.5", 20, "0 to 90 degrees"},
      {"CrossPart", "calculations", "value=[#]", Real, "0", "1", "-0.5", "1.5", 0.1, "0 to 1 of the track"},
      {"TransitDuration", "calculations", "value=[#] value2=[m h d] value3=[0] flag=[true]", Real, "-52596000",
       "52596000", "-52596000.5", "52596000.5", 10, "-36525 to 36525 days"},
      {"TransitDistance", "calculations", "value=[#]", Real, "0.001", "5", "0.0009", "5.5", 0.1, "0.001 to 5 degrees"},
      {"TransitDiskEl", "calculations", "value=[#]", Real, "-90", "90", "-90.5", "90.5", 0, "-90 to 90 degrees"},
      {"TransitSatMag", "calculations", "value=[#]", Real, "-30", "100", "-30.5", "100.5", 0, "-30 to 100 mag"},
      {"FlaresDuration", "calculations", "value=[#] value2=[m h d] value3=[2] flag=[true]", Real, "-36525", "36525",
       "-36525.5", "36525.5", 10, "-36525 to 36525 days"},
      {"FlaresSunEl", "calculations", "value=[#]", Real, "-90", "90", "-90.5", "90.5", 0, "-90 to 90 degrees"},
      {"FlaresSatEl", "calculations", "value=[#]", Real, "0", "90", "-0.5", "90.5", 0, "0 to 90 degrees"},
      {"FlaresSatMag", "calculations", "value=[#]", Real, "-30", "100", "-30.5", "100.5", 0, "-30 to 100 mag"},
      {"CalcActiveTab", "calculations", "value=[#]", Whole, "0", "4", "-1", "5", 0, "0 to 4"},
      {"MeasSize", "meas", "value=[#]", Spin, "1", "10", "0", "11", 5, "1..10"},
      {"PassAge", "calculations", "title=[options_age] tooltip=[] min=[#] max=[] enable=[true]", Limit, "0", "73050",
       "-0.5", "73050.5", 0, "0 to 73050 days", "min"},
      {"FlaresAge", "calculations", "title=[options_age] tooltip=[] min=[] max=[#] enable=[true]", Limit, "0", "73050",
       "-0.5", "73050.5", 0, "0 to 73050 days", "max"},
  };
  // A 1 and 308 zeros: the same number as 1e308, but as a long text, which the warning quotes in
  // cut form.
  const std::string digits309 = "1" + std::string(308, '0');
  // The possible outcomes for a number. Taken is the only one without a warning; each of the
  // others has its own wording, put together in the switch below.
  enum Told { Taken, Beyond, NearZero, TooLong, NotWhole };
  const struct {
    const char* what;
    // The struct of the settings table has no name, so decltype is the way to write its type here.
    // Most of the texts ignore the row; the ends and the numbers beyond them are taken from it.
    std::function<std::string(const decltype(settings[0])&)> text;
  } values[] = {
      {"lowest", [](const auto& s) { return std::string(s.lowest); }},
      {"highest", [](const auto& s) { return std::string(s.highest); }},
      {"below", [](const auto& s) { return std::string(s.below); }},
      {"above", [](const auto& s) { return std::string(s.above); }},
      {"subnormal", [](const auto&) { return std::string("1e-320"); }},
      {"negative subnormal", [](const auto&) { return std::string("-1e-320"); }},
      {"huge", [](const auto&) { return std::string("1e308"); }},
      {"309 digits", [&digits309](const auto&) { return digits309; }},
      {"more digits than a field shows", [](const auto&) { return std::string("0.12345678901234567"); }},
  };
  for (const auto& v : values) {
    SCOPED_TRACE(v.what);
    // One start serves a whole round: all settings get the same sort of value at once, and each is
    // then looked up in the one boot log. The checks therefore search with the setting's name in
    // brackets, so that one setting's warning cannot pass for another's.
    kvtest::OptionsDir dir;
    std::map<std::string, std::string> files;
    for (const auto& s : settings) {
      // Lines of the same file are joined under its name. The first "#" is the one replaced, and
      // neither a setting's name nor the text before the number contains another.
      std::string line = std::string(s.name) + " " + s.line;
      line.replace(line.find('#'), 1, v.text(s));
      files[std::string("Ini/") + s.file + ".ini"] += line + "\n";
    }
    for (const auto& [file, text] : files) dir.Write(file, text);
    COptions& opts = dir.Make();
    const std::string log = dir.Read("bootlog.txt");
    const std::string what = v.what;
    for (const auto& s : settings) {
      SCOPED_TRACE(s.name);
      CVar* var = opts.FindVar(s.name);
      ASSERT_NE(var, nullptr);
      const std::string text = v.text(s);
      double typed = 0;
      // typed is the number as the program's own reader understands it. It is the expected value
      // when the setting takes the number, so no second way of reading is involved.
      const bool number = TextToDouble(text, typed);
      // What the setting does with the number.
      Told told = Taken;
      // These steps run in order and a later one overrides an earlier one. For a Whole setting
      // "huge" is first Beyond and then NotWhole, as 1e308 does not read as a whole number there;
      // "below" stays Beyond. The two steps for Whole and Spin must therefore come last.
      if (what == "below" || what == "above" || what == "huge" || what == "309 digits") told = Beyond;
      if (what.find("subnormal") != std::string::npos) told = NearZero;
      // 0.12345678901234567 lies within the range of every Real, Fieldless and Limit row, so the
      // number of its digits is the only ground for refusing it. A new row whose range leaves it
      // out would need another outcome here.
      if (what == "more digits than a field shows") told = s.kind == Fieldless ? Taken : TooLong;
      if ((s.kind == Whole || s.kind == Spin) && told != Taken && told != Beyond) told = NotWhole;
      if ((s.kind == Whole || s.kind == Spin) && (what == "huge" || what == "309 digits")) told = NotWhole;
      double inForce = 0;
      // A limit refused is no limit.
      const double noLimit = std::numeric_limits<double>::infinity();
      switch (var->GetKind()) {
        case VAR_DOUBLE: inForce = static_cast<CDoubleVar*>(var)->value; break;
        // The two kinds are read through the same class. The casts are unchecked, so each case
        // must name the class that belongs to its kind.
        case VAR_CUSTOM1:
        case VAR_CUSTOM4: inForce = static_cast<CCustom1Var*>(var)->value; break;
        case VAR_CUSTOM3: inForce = static_cast<CCustom3Var*>(var)->value; break;
        case VAR_CUSTOM5: inForce = static_cast<CCustom5Var*>(var)->value; break;
        case VAR_INT:
        case VAR_SPIN: inForce = static_cast<CIntVar*>(var)->value; break;
        case VAR_DOUBLE_FILTER: {
          const auto* f = static_cast<CDoubleFilterVar*>(var);
          const bool min = std::string(s.key) == "min";
          // minimum and maximum count only while hasMin or hasMax is set, so the flag is asked
          // first. The row's key says which of the two limits its line fills.
          inForce = (min ? f->hasMin : f->hasMax) ? (min ? f->minimum : f->maximum) : noLimit;
          break;
        }
        // FAIL leaves the test at once, so a row of a kind not handled above cannot pass with the
        // 0 that inForce starts with.
        default: FAIL() << "not a number setting";
      }
      // A long value is quoted cut, with its length.
      const std::string bad = std::string("Bad value of var: [") + s.name + "] " + s.key + "=[" +
                              wxString(LineForMessage(wxString(text))).ToStdString() + "]. ";
      // The end of the warning names the default in its shortest form, for example "65 is used",
      // or "no limit is used" for a filter.
      const std::string kept = ": " + (s.kind == Limit ? std::string("no limit") : FormatNumberWhole("%g", s.byDefault).ToStdString()) + " is used.";
      std::string word;
      double expected = s.kind == Limit ? noLimit : s.byDefault;
      switch (told) {
        case Taken: expected = typed; break;
        case Beyond:
          // Only "below" and "above" get here for a Spin setting, since the two huge texts were
          // turned into NotWhole. So anything but "below" means the upper end: SkyStarSize brings
          // 0 to 1 and 101 to 100, and MapSunTwilight brings -91 to -90.
          if (s.kind == Spin) {
            expected = what == "below" ? std::atof(s.lowest) : std::atof(s.highest);
            word = bad + "Outside " + s.words + ": using the nearest.";
          } else {
            word = bad + "Not within " + s.words + kept;
          }
          break;
        case NearZero: word = bad + "Too near 0 to be a number of its own" + kept; break;
        case TooLong: word = bad + "More digits than its field shows" + kept; break;
        case NotWhole: word = bad + "Not a whole number: ignored."; break;
      }
      // Guards the table rather than the program: a text that the reader does not accept would
      // leave typed at 0 and make the comparison below meaningless.
      ASSERT_TRUE(number || told == NotWhole) << text;
      // An exact comparison, on purpose: a number taken must come through unchanged, and two
      // infinities, as for an open limit, compare equal here, while their difference would not be
      // a number.
      EXPECT_EQ(inForce, expected);
      // The first and the last place found are the same only when the text occurs once. For an
      // empty word the result means nothing, so that case is checked apart: the log may then not
      // name the setting as bad at all.
      const bool toldOnce = Contains(log, word) && log.find(word) == log.rfind(word);
      if (word.empty())
        EXPECT_FALSE(Contains(log, std::string("Bad value of var: [") + s.name + "]")) << log;
      else
        EXPECT_TRUE(toldOnce) << word << "\n" << log;
    }
    EXPECT_TRUE(opts.GetMessages().empty()) << "a refused number does not stop the start";
    dir.Close();
    for (const auto& [file, text] : files) EXPECT_EQ(dir.Read(file), text) << "a start writes nothing back";
  }
}

TEST(Options, TranslateMatchesKeysInAnyCaseAndReportsAMissOnce) {
  kvtest::OptionsDir dir;
  dir.Write("Languages/english/lang.dat", "Some_Key = Some text\n=orphan text\n");
  COptions& opts = dir.Make();
  EXPECT_TRUE(Contains(dir.Read("bootlog.txt"),
                       "Warning:" + LanguageFilePath("english").utf8_string() + " line 2: Bad lang string: [=orphan text]"))
      << dir.Read("bootlog.txt");
  EXPECT_EQ(opts.Translate("some_key"), "Some text");
  EXPECT_EQ(opts.Translate("SOME_KEY"), "Some text");
  // An empty key gives an empty text and is not counted as a miss; the messages are still empty
  // after it.
  EXPECT_EQ(opts.Translate(""), "");
  EXPECT_TRUE(opts.GetMessages().empty());
  EXPECT_EQ(opts.Translate("no_Such_key"), "");
  // The same key in another case is the same miss, so it adds no second message. The one message
  // names the key in capitals, whichever spelling was asked for first.
  EXPECT_EQ(opts.Translate("NO_SUCH_KEY"), "");
  ASSERT_EQ(opts.GetMessages().size(), 1u);
  EXPECT_EQ(opts.GetMessages()[0], "Can't find translation value: NO_SUCH_KEY");
  // The free function finds the same entry without being given the options object.
  EXPECT_EQ(TranslateKey("some_key"), "Some text");
}

TEST(Options, AnUnknownLanguageFallsBackToEnglishWithoutStoppingTheStart) {
  struct Case {
    const char* value;
    const char* folder;
    bool englishShipped;
    const char* expected;  // caption of title_key
  } cases[] = {
      {"klingon", "english", true, "Caption"},
      {"ENGLISH", "english", true, "Caption"},  // folder matched without regard to case
      {"deutsch", "Deutsch", true, "Caption"},
      {"klingon", "english", false, ""},
  };
  for (const Case& c : cases) {
    // With an empty folder name no language files are laid out at all, so in the last case the
    // fall-back finds nothing either: the caption is empty, and still the start is not stopped.
    kvtest::OptionsDir dir(true, c.englishShipped ? c.folder : "");
    dir.Write("Ini/common.ini", std::string("Language title=[] value=[") + c.value + "]\n");
    COptions& opts = dir.Make();
    EXPECT_TRUE(opts.GetMessages().empty()) << c.value;
    EXPECT_EQ(opts.Translate("title_key"), c.expected) << c.value;
    EXPECT_EQ(opts.Language->GetValue(), c.value) << "the user's choice stays";
    // The chosen language counts as unknown when it differs from the folder by more than case.
    // Only then may the boot log say that its file cannot be opened, and it says so whether or not
    // English was there to fall back on.
    bool unknown = wxString(c.value).Lower() != wxString(c.folder).Lower();
    EXPECT_EQ(Contains(dir.Read("bootlog.txt"), std::string("Can't open file Languages/") + c.value), unknown)
        << c.value;
  }
}

TEST(Options, EveryDefaultLineSavedReadsBackWithoutAWarning) {
  kvtest::OptionsDir dir;
  COptions& first = dir.Make();
  // A first start without ini files writes nothing; each setting saved writes its default line.
  for (int i = 0; i < first.GetVarCount(); ++i) first.GetVar(i)->Save(&first);
  dir.Close();
  // The first start logged "Failed to find var" for settings that had no line yet. The log is
  // emptied so that only the warnings of the second start are searched.
  dir.Write("bootlog.txt", "");
  dir.Make();
  const std::string log = dir.Read("bootlog.txt");
  for (const char* warning : {"Bad value of var", "Failed to find var", "Failed to read var"})
    EXPECT_FALSE(Contains(log, warning)) << warning << " in\n" << log;
}

TEST(Options, TheSearchStartDatesReadTheCurrentInstantInTheSitesZone) {
  // The searches read their start dates in the program's zone, so the dates they start with are the
  // current instant in that zone, whether the site has a zone of its own or takes the computer's.
  kvtest::TestUtcClock utc(2026, 12, 13, 0, 28, 11, 0);
  struct Case {
    const char* computerZone;
    const char* zoneLine;
    int day, hour, minute;
  } cases[] = {
      {"UTC0", "value=[1.000000] flag=[false]", 13, 1, 28},
      {"UTC0", "value=[-8.000000] flag=[false]", 12, 16, 28},
      {"IST-5:30", "value=[0.000000] flag=[true]", 13, 5, 58},
  };
  for (const Case& c : cases) {
    // The zone has to be set before Make, because the start dates are filled in while the options
    // are built.
    kvtest::ScopedComputerZone computer(c.computerZone);
    kvtest::OptionsDir dir;
    dir.Write("Ini/observer.ini", std::string("Timezone flagtitle=[f] ") + c.zoneLine + "\n");
    COptions& opts = dir.Make();
    for (CDateVar* date : {opts.PassDate, opts.SearchDate, opts.CrossDate, opts.TransitDate, opts.FlaresDate}) {
      const DateTimeFields& f = date->dateTime;
      EXPECT_EQ(std::vector<int>({f.year, f.month, f.day, f.hour, f.minute, f.second}),
                std::vector<int>({2026, 12, c.day, c.hour, c.minute, 11}))
          << date->GetName() << " " << c.zoneLine << " " << c.computerZone;
      // Turning the fields back into a Julian date must give the instant of the clock. The
      // difference is in days, so it is multiplied by 86400 to compare in seconds, with a
      // millisecond left for rounding.
      EXPECT_NEAR((LocalDateTimeFieldsToJd(f) - utc.Jd()) * 86400.0, 0.0, 1e-3) << date->GetName();
      // A date filled in by the program is not an edit, so the setting must still count as
      // unchanged.
      EXPECT_TRUE(date->unchanged);
    }
  }
}

TEST(Options, ElementDirectoryKeepsAbsoluteAndDrivePaths) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  // Taken after Make, so that it is the folder in use when relative paths are completed.
  wxString cwd = wxGetCwd();
  struct Case {
    const char* value;
    wxString expected;
  } cases[] = {
      {"./tle", cwd + "/tle"},
      {"./data/../tle/", cwd + "/tle/"},
      {"tle", cwd + "/tle"},
      {"/srv/elements", "/srv/elements"},
      {"C:\\tle", "C:\\tle"},
      // An older setting: a folder on the working directory's drive.
      {"\\tle", cwd + "/tle"},
      // Only its leading backslash means that: any other is part of a folder's name.
      {"\\elements\\2024", cwd + "/elements\\2024"},
  };
  for (const Case& c : cases) {
    // The path is worked out from the current value on each request, so setting the value is
    // enough; no save or new start is needed in between.
    opts.ElsetDir->SetValue(c.value);
    EXPECT_EQ(opts.GetElsetDirPath(), c.expected) << c.value;
  }
}

TEST(Options, TheComputersZoneReplacesTheStoredOneWhenTheFlagIsSet) {
  kvtest::OptionsDir dir;
  dir.Write("Ini/observer.ini", "Timezone flagtitle=[f] value=[7.5] flag=[true]\n");
  COptions& opts = dir.Make();
  EXPECT_DOUBLE_EQ(opts.Timezone->value, GetLocalTimeZoneHours() + GetLocalDstHours());
  // Putting the computer's zone in place of the stored number does not count as an edit by the
  // user.
  EXPECT_TRUE(opts.Timezone->unchanged);
  // The first object has to be gone before the file is written anew, so that the second one reads
  // this text. The same 7.5 with the flag off shows that it was the flag, and not the number, that
  // decided above.
  dir.Close();
  dir.Write("Ini/observer.ini", "Timezone flagtitle=[f] value=[7.5] flag=[false]\n");
  COptions& again = dir.Make();
  EXPECT_DOUBLE_EQ(again.Timezone->value, 7.5);
}

// The dynamical-time flag is the standard difference: a stored number beside it is not the one in force.
TEST(Options, TheStandardTTMinusUTReplacesTheStoredOneWhenTheFlagIsSet) {
  kvtest::OptionsDir dir;
  // 70 differs from the standard 65, so the checks can tell which of the two is in force. The
  // second half reads the same number with the flag off and then expects 70.
  dir.Write("Ini/common.ini", "DynamicalTime flagtitle=[f] value=[70] flag=[true]\n");
  COptions& opts = dir.Make();
  EXPECT_DOUBLE_EQ(opts.DynamicalTime->value, 65.0);
  EXPECT_DOUBLE_EQ(CoreSettings().DeltaTSeconds(), 65.0);
  // The replaced number does not mark the setting as edited.
  EXPECT_TRUE(opts.DynamicalTime->unchanged);
  dir.Close();
  dir.Write("Ini/common.ini", "DynamicalTime flagtitle=[f] value=[70] flag=[false]\n");
  dir.Make();
  EXPECT_DOUBLE_EQ(CoreSettings().DeltaTSeconds(), 70.0);
}

TEST(Options, CoreReadsTheRealSettingsWhileTheObjectLives) {
  {
    // The braces end the life of the options object before the last two checks. While it lives,
    // CoreSettings answers with its values; afterwards it falls back to a zone of 0 and a TT - UT
    // of 65 s.
    kvtest::OptionsDir dir;
    dir.Write("Ini/observer.ini", "Timezone flagtitle=[f] value=[-4] flag=[false]\n");
    dir.Write("Ini/common.ini",
              "DynamicalTime flagtitle=[f] value=[69] flag=[false]\nDateFormat value=[a b c] value2=[3]\n");
    dir.Make();
    EXPECT_DOUBLE_EQ(CoreSettings().TimezoneHours(), -4.0);
    EXPECT_DOUBLE_EQ(CoreSettings().DeltaTSeconds(), 69.0);
    // The selection counts from 1: of the three items a, b and c, 3 is the last, not one beyond
    // the end.
    EXPECT_EQ(CoreSettings().DateFormat(), 3);
    EXPECT_EQ(CoreSettings().Translate("string_NORTH_s"), "N");
  }
  EXPECT_DOUBLE_EQ(CoreSettings().TimezoneHours(), 0.0);
  EXPECT_DOUBLE_EQ(CoreSettings().DeltaTSeconds(), 65.0);
}

TEST(Options, ObserverTermsFollowLatitudeAndHeight) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  EXPECT_NEAR(opts.rhoSinPhi, 0.0, 1e-12);
  EXPECT_NEAR(opts.rhoCosPhi, 1.0, 1e-12);
  opts.SetLatitude(90.0);
  // At the pole and at height 0 the distance from the centre is the Earth's polar radius divided
  // by its equatorial radius, about 0.99664719, not 1. A spherical Earth would fail here.
  EXPECT_NEAR(opts.rhoSinPhi, 0.99664719, 1e-8);
  EXPECT_NEAR(opts.sinLat, 1.0, 1e-12);
  opts.SetLatitude(0.0);
  // A height of one equatorial radius over the equator doubles the distance from the centre, 1 +
  // 6378149/6378149 = 2. The number is far beyond the 100000 m allowed in the ini file, so the
  // setter does not apply the range that the reading does.
  opts.SetHeight(6378149.0);
  EXPECT_NEAR(opts.rhoCosPhi, 2.0, 1e-12);
  // Unlike a value filled in at the start, one given through the setter counts as a change.
  EXPECT_FALSE(opts.Height->unchanged);
}

TEST(Options, TheSolarSystemBodiesAreComputedForTheSetSite) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  struct Site {
    double lat, lon, height;
  };
  // One object goes through all sites in turn, so terms left over from the site before would show.
  // The sites cover both signs of latitude and longitude, and the zero site comes last, after a
  // height that must no longer count.
  for (const Site& site : {Site{50.0, 14.5, 300.0}, Site{-33.9, -70.7, 2400.0}, Site{0.0, 0.0, 0.0}}) {
    opts.SetLatitude(site.lat);
    opts.SetLongitude(site.lon);
    opts.SetHeight(site.height);
    // The expected terms are computed straight from the three numbers, while GetPlanetObserver
    // takes no arguments and has to have followed the setters.
    const PlanetObserver want = MakePlanetObserver(site.lat, site.lon, site.height);
    const PlanetObserver got = GetPlanetObserver();
    EXPECT_DOUBLE_EQ(got.latitudeDeg, site.lat);
    EXPECT_DOUBLE_EQ(got.longitudeDeg, site.lon);
    EXPECT_DOUBLE_EQ(got.heightM, site.height);
    EXPECT_NEAR(got.rhoSinPhi, want.rhoSinPhi, 1e-12);
    EXPECT_NEAR(got.rhoCosPhi, want.rhoCosPhi, 1e-12);
    // The bodies' parallax terms and the satellites' observer terms describe one site.
    EXPECT_NEAR(got.rhoSinPhi, opts.rhoSinPhi, 1e-12);
    EXPECT_NEAR(got.rhoCosPhi, opts.rhoCosPhi, 1e-12);
  }
}

TEST(Options, LatitudeAndLongitudeTexts) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  wxString lat, lon;
  // The layout at the start puts a letter in place of the sign, so west longitude -13.25 becomes
  // 13.25W. Latitude 0 counts as north.
  opts.FormatLatLon(0.0, -13.25, "%.2f", lat, lon, false);
  EXPECT_EQ(lat, "0.00N");
  EXPECT_EQ(lon, "13.25W");
  // Layout 2 keeps the sign and adds no letter.
  opts.LatLonType->SetValue(2);
  opts.FormatLatLon(-33.5, 151.0, "%.1f", lat, lon, false);
  EXPECT_EQ(lat, "-33.5");
  EXPECT_EQ(lon, "151.0");
  opts.LatLonType->SetValue(3);
  // lat still holds -33.5 from the call before. A caller using a layout that is not handled here
  // gets back whatever its text held, so the text must be given a value first.
  opts.FormatLatitude(5.0, "%.1f", lat, false);
  EXPECT_EQ(lat, "-33.5") << "another layout leaves the text alone";
}

TEST(OptionsFiles, AFailedWriteLeavesTheOldFileAndIsReported) {
  kvtest::OptionsDir dir;
  const std::string old = "ElsetDir title=[] value=[/old/elements]\n";
  dir.Write("Ini/satellites.ini", old);
  COptions& opts = dir.Make();
  opts.ElsetDir->SetValue(std::string(16384, 'x'));
  // Save does not write to the disk yet; the long line is held until FlushIniFiles, so the failure
  // can be brought about at a chosen moment.
  opts.ElsetDir->Save(&opts);

  // A file-size limit makes the write of the new contents fail half-way, as a full disk would.
  // The boot log starts empty so that the error line fits under the limit.
  dir.Write("bootlog.txt", "");
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards without special rights.
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  small.rlim_cur = 8192;  // above every other file's size, below the new file's
  // By default SIGXFSZ ends the process when a write goes over the limit. Ignored, it lets the
  // write fail with an error instead, which is the path to be tested.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  // Nothing but the flush runs under the limit. The limit and the signal handler are put back
  // before the first check, so that a failing check cannot leave them in force for later tests.
  bool ok = opts.FlushIniFiles();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(dir.Read("Ini/satellites.ini"), old);
  bool reported = false;
  // Only the start is compared, because a reason may follow the file name.
  for (const wxString& m : opts.GetMessages()) reported |= m.StartsWith("Error while writing file Ini/satellites.ini");
  EXPECT_TRUE(reported);
  EXPECT_TRUE(Contains(dir.Read("bootlog.txt"), "Error while writing file Ini/satellites.ini"));
  wxArrayString leftovers;
  // The old contents being intact is not enough: a half-written temporary file left in the folder
  // would fail here.
  wxDir::GetAllFiles(dir.Path("Ini"), &leftovers, ".kestravon-*");
  EXPECT_TRUE(leftovers.empty());
  // The next flush, with room again, writes the whole new line.
  ASSERT_TRUE(opts.FlushIniFiles());
  // The failed flush must not have dropped the new line or marked it as written; otherwise the
  // second flush would succeed without writing it.
  EXPECT_TRUE(Contains(dir.Read("Ini/satellites.ini"), std::string(16384, 'x')));
}

TEST(OptionsFiles, TheDestructorWritesEveryOpenFile) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  // SetValue changes only the value in memory. Without the Save after it, the file would get no
  // line, as a changed value alone is not written at the end.
  opts.SatDlgMaximized->SetValue(true);
  opts.SatDlgMaximized->Save(&opts);
  // No FlushIniFiles comes before this, so the line can reach the file only through the end of the
  // object.
  dir.Close();
  EXPECT_EQ(dir.Read("Ini/satellites.ini"), "SatDlgMaximized title=[] tooltip=[] value=[true]\n");
}

}  // namespace
