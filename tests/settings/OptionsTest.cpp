// The options object: ini files opened, created and written safely, start-up messages, the
// translation lookup with its fall-back language, the observer terms and the core's settings.
#include <gtest/gtest.h>

#include <set>
#include <wx/dir.h>
#include <wx/filefn.h>

#include <csignal>
#include <sys/resource.h>

#include "SettingsTestUtil.h"
#include "TestUtcClock.h"
#include "astro/PlanetObserver.h"
#include "core/CoreSettings.h"
#include "core/JulianDate.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/IniFile.h"
#include "settings/IntVar.h"
#include "settings/LangTable.h"
#include "settings/StringVar.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Options, WithoutAnIniFolderEverySectionReportsItsFileOnce) {
  kvtest::OptionsDir dir(false);
  COptions& opts = dir.Make();
  wxArrayString messages = opts.GetMessages();
  for (const char* file : {"Ini/observer.ini", "Ini/satellites.ini", "Ini/common.ini"}) {
    int count = 0;
    for (const wxString& m : messages)
      count += m == wxString("Error while opening file ") + file + ": No such file or directory";
    EXPECT_EQ(count, 1) << file;
  }
  // One message per section file, whatever number of settings it holds.
  std::set<wxString> files;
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
  EXPECT_TRUE(Contains(log, "Warning:In ini file: Satellites. Failed to find var: [ElsetDir]. Using default value."));
  EXPECT_TRUE(Contains(log, "Warning:In ini file: Observer. Failed to find var: [Latitude]. Using default value."));
  // Nothing is written at the end either: a setting's line comes with its first save.
  dir.Close();
  EXPECT_EQ(dir.Read("Ini/common.ini"), "");
  COptions& again = dir.Make();
  again.Language->Save(&again);
  dir.Close();
  EXPECT_EQ(dir.Read("Ini/common.ini"), "Language title=[] value=[english]\n");
}

TEST(Options, SectionNamesDifferingInCaseShareOneFile) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  CIniFile* a = opts.GetIniFile("Finder");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, opts.GetIniFile("FINDER"));
  EXPECT_EQ(a->GetName(), "Ini/finder.ini");
}

TEST(Options, AHandWrittenFileGivesItsValuesAndKeepsItsComments) {
  kvtest::OptionsDir dir;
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
  EXPECT_EQ(opts.DynamicalTime->GetMessages()[0], "Error while parsing ini file: Common. Failed to read var: DynamicalTime");
  std::string log = dir.Read("bootlog.txt");
  for (const char* line : {"Warning:Error while parsing ini file: Common. Failed to read var: DynamicalTime",
                           "Warning:In ini file: Common. Failed to find var: [Language]. Using default value.",
                           "Warning:In ini file: Observer. Bad value of var: [Height] value=[high]. Not a number: ignored.",
                           "Warning:In ini file: Common. Bad value of var: [DateFormat] value2=[9]. No such item: using 1."})
    EXPECT_TRUE(Contains(log, line)) << line;
  opts.DynamicalTime->SetValue(70);
  opts.DynamicalTime->Save(&opts);
  ASSERT_TRUE(opts.FlushIniFiles());
  std::string after = dir.Read("Ini/common.ini");
  EXPECT_TRUE(Contains(after, "// layouts of the date and time"));
  EXPECT_TRUE(Contains(after, "UnknownSetting value=[1]"));
  EXPECT_TRUE(Contains(after, "DynamicalTime title=[dt] title2=[] flagtitle=[auto] tooltip=[] value=[70.000000] flag=[true]"));
}

TEST(Options, ALatitudeBeyondTheRangeIsRefusedAtStartUp) {
  kvtest::OptionsDir dir;
  dir.Write("Ini/observer.ini", "Latitude value=[100]\nLongitude value=[10 75 0]\n");
  COptions& opts = dir.Make();
  EXPECT_DOUBLE_EQ(opts.Latitude->value, 0.0);
  EXPECT_DOUBLE_EQ(opts.Longitude->value, 0.0);
}

TEST(Options, TranslateMatchesKeysInAnyCaseAndReportsAMissOnce) {
  kvtest::OptionsDir dir;
  dir.Write("Languages/english/lang.dat", "Some_Key = Some text\n=orphan text\n");
  COptions& opts = dir.Make();
  EXPECT_TRUE(Contains(dir.Read("bootlog.txt"), "Warning:Bad lang string: [=orphan text]"));
  EXPECT_EQ(opts.Translate("some_key"), "Some text");
  EXPECT_EQ(opts.Translate("SOME_KEY"), "Some text");
  EXPECT_EQ(opts.Translate(""), "");
  EXPECT_TRUE(opts.GetMessages().empty());
  EXPECT_EQ(opts.Translate("no_Such_key"), "");
  EXPECT_EQ(opts.Translate("NO_SUCH_KEY"), "");
  ASSERT_EQ(opts.GetMessages().size(), 1u);
  EXPECT_EQ(opts.GetMessages()[0], "Can't find translation value: NO_SUCH_KEY");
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
    kvtest::OptionsDir dir(true, c.englishShipped ? c.folder : "");
    dir.Write("Ini/common.ini", std::string("Language title=[] value=[") + c.value + "]\n");
    COptions& opts = dir.Make();
    EXPECT_TRUE(opts.GetMessages().empty()) << c.value;
    EXPECT_EQ(opts.Translate("title_key"), c.expected) << c.value;
    EXPECT_EQ(opts.Language->GetValue(), c.value) << "the user's choice stays";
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
    kvtest::ScopedComputerZone computer(c.computerZone);
    kvtest::OptionsDir dir;
    dir.Write("Ini/observer.ini", std::string("Timezone flagtitle=[f] ") + c.zoneLine + "\n");
    COptions& opts = dir.Make();
    for (CDateVar* date : {opts.PassDate, opts.SearchDate, opts.CrossDate, opts.TransitDate, opts.FlaresDate}) {
      const DateTimeFields& f = date->dateTime;
      EXPECT_EQ(std::vector<int>({f.year, f.month, f.day, f.hour, f.minute, f.second}),
                std::vector<int>({2026, 12, c.day, c.hour, c.minute, 11}))
          << date->GetName() << " " << c.zoneLine << " " << c.computerZone;
      EXPECT_NEAR((LocalDateTimeFieldsToJd(f) - utc.Jd()) * 86400.0, 0.0, 1e-3) << date->GetName();
      EXPECT_TRUE(date->unchanged);
    }
  }
}

TEST(Options, ElementDirectoryKeepsAbsoluteAndDrivePaths) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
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
    opts.ElsetDir->SetValue(c.value);
    EXPECT_EQ(opts.GetElsetDirPath(), c.expected) << c.value;
  }
}

TEST(Options, TheComputersZoneReplacesTheStoredOneWhenTheFlagIsSet) {
  kvtest::OptionsDir dir;
  dir.Write("Ini/observer.ini", "Timezone flagtitle=[f] value=[7.5] flag=[true]\n");
  COptions& opts = dir.Make();
  EXPECT_DOUBLE_EQ(opts.Timezone->value, GetLocalTimeZoneHours() + GetLocalDstHours());
  EXPECT_TRUE(opts.Timezone->unchanged);
  dir.Close();
  dir.Write("Ini/observer.ini", "Timezone flagtitle=[f] value=[7.5] flag=[false]\n");
  COptions& again = dir.Make();
  EXPECT_DOUBLE_EQ(again.Timezone->value, 7.5);
}

// The dynamical-time flag is the standard difference: a stored number beside it is not the one in force.
TEST(Options, TheStandardTTMinusUTReplacesTheStoredOneWhenTheFlagIsSet) {
  kvtest::OptionsDir dir;
  dir.Write("Ini/common.ini", "DynamicalTime flagtitle=[f] value=[70] flag=[true]\n");
  COptions& opts = dir.Make();
  EXPECT_DOUBLE_EQ(opts.DynamicalTime->value, 65.0);
  EXPECT_DOUBLE_EQ(CoreSettings().DeltaTSeconds(), 65.0);
  EXPECT_TRUE(opts.DynamicalTime->unchanged);
  dir.Close();
  dir.Write("Ini/common.ini", "DynamicalTime flagtitle=[f] value=[70] flag=[false]\n");
  dir.Make();
  EXPECT_DOUBLE_EQ(CoreSettings().DeltaTSeconds(), 70.0);
}

TEST(Options, CoreReadsTheRealSettingsWhileTheObjectLives) {
  {
    kvtest::OptionsDir dir;
    dir.Write("Ini/observer.ini", "Timezone flagtitle=[f] value=[-4] flag=[false]\n");
    dir.Write("Ini/common.ini",
              "DynamicalTime flagtitle=[f] value=[69] flag=[false]\nDateFormat value=[a b c] value2=[3]\n");
    dir.Make();
    EXPECT_DOUBLE_EQ(CoreSettings().TimezoneHours(), -4.0);
    EXPECT_DOUBLE_EQ(CoreSettings().DeltaTSeconds(), 69.0);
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
  EXPECT_NEAR(opts.rhoSinPhi, 0.99664719, 1e-8);
  EXPECT_NEAR(opts.sinLat, 1.0, 1e-12);
  opts.SetLatitude(0.0);
  opts.SetHeight(6378149.0);
  EXPECT_NEAR(opts.rhoCosPhi, 2.0, 1e-12);
  EXPECT_FALSE(opts.Height->unchanged);
}

TEST(Options, TheSolarSystemBodiesAreComputedForTheSetSite) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  struct Site {
    double lat, lon, height;
  };
  for (const Site& site : {Site{50.0, 14.5, 300.0}, Site{-33.9, -70.7, 2400.0}, Site{0.0, 0.0, 0.0}}) {
    opts.SetLatitude(site.lat);
    opts.SetLongitude(site.lon);
    opts.SetHeight(site.height);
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
  opts.FormatLatLon(0.0, -13.25, "%.2f", lat, lon, false);
  EXPECT_EQ(lat, "0.00N");
  EXPECT_EQ(lon, "13.25W");
  opts.LatLonType->SetValue(2);
  opts.FormatLatLon(-33.5, 151.0, "%.1f", lat, lon, false);
  EXPECT_EQ(lat, "-33.5");
  EXPECT_EQ(lon, "151.0");
  opts.LatLonType->SetValue(3);
  opts.FormatLatitude(5.0, "%.1f", lat, false);
  EXPECT_EQ(lat, "-33.5") << "another layout leaves the text alone";
}

TEST(OptionsFiles, AFailedWriteLeavesTheOldFileAndIsReported) {
  kvtest::OptionsDir dir;
  const std::string old = "ElsetDir title=[] value=[/old/elements]\n";
  dir.Write("Ini/satellites.ini", old);
  COptions& opts = dir.Make();
  opts.ElsetDir->SetValue(std::string(16384, 'x'));
  opts.ElsetDir->Save(&opts);

  // A file-size limit makes the write of the new contents fail half-way, as a full disk would.
  // The boot log starts empty so that the error line fits under the limit.
  dir.Write("bootlog.txt", "");
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  small.rlim_cur = 8192;  // above every other file's size, below the new file's
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  bool ok = opts.FlushIniFiles();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(dir.Read("Ini/satellites.ini"), old);
  bool reported = false;
  for (const wxString& m : opts.GetMessages()) reported |= m.StartsWith("Error while writing file Ini/satellites.ini");
  EXPECT_TRUE(reported);
  EXPECT_TRUE(Contains(dir.Read("bootlog.txt"), "Error while writing file Ini/satellites.ini"));
  wxArrayString leftovers;
  wxDir::GetAllFiles(dir.Path("Ini"), &leftovers, ".kestravon-*");
  EXPECT_TRUE(leftovers.empty());
  // The next flush, with room again, writes the whole new line.
  ASSERT_TRUE(opts.FlushIniFiles());
  EXPECT_TRUE(Contains(dir.Read("Ini/satellites.ini"), std::string(16384, 'x')));
}

TEST(OptionsFiles, TheDestructorWritesEveryOpenFile) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  opts.SatDlgMaximized->SetValue(true);
  opts.SatDlgMaximized->Save(&opts);
  dir.Close();
  EXPECT_EQ(dir.Read("Ini/satellites.ini"), "SatDlgMaximized title=[] tooltip=[] value=[true]\n");
}

}  // namespace
