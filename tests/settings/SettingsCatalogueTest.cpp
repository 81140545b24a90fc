// The registered settings as a whole: the shipped ini files, a first start without them, and the
// ranges every family keeps when a hand-edited file goes beyond them.
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/textfile.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "SettingsTestUtil.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/IntVar.h"
#include "settings/LangTable.h"
#include "settings/ObserverList.h"
#include "settings/StringVar.h"
#include "settings/TimeTickVar.h"
#include "settings/VisMagVar.h"

namespace {

std::vector<std::string> FilesIn(const std::string& dir, const std::string& pattern) {
  wxArrayString files;
  wxDir::GetAllFiles(dir, &files, pattern, wxDIR_FILES);
  std::vector<std::string> names;
  for (const wxString& f : files) names.push_back(wxFileName(f).GetFullName().ToStdString());
  std::sort(names.begin(), names.end());
  return names;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Caption keys a line names: its caption fields, and the items or units it shows translated.
std::set<std::string> CaptionKeys(const std::string& line) {
  std::map<std::string, std::string> fields;
  static const std::regex field(R"((\w+)=\[([^\]]*)\])");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), field); it != std::sregex_iterator(); ++it)
    fields[(*it)[1]] = (*it)[2];
  std::set<std::string> keys;
  // A title that is a printf format (the saved start time's) names no caption.
  for (const char* k : {"title", "tooltip", "flagtitle", "title2"})
    if (!fields[k].empty() && fields[k][0] != '%') keys.insert(fields[k]);
  const bool translated = fields["flag"] == "true";
  const bool hasUnits = fields.count("value3") > 0;
  if (translated && fields.count("value2")) {
    // Items are parted by blanks, or by "|" where an item may hold a blank.
    std::string items = hasUnits ? fields["value2"] : fields["value"];
    std::replace(items.begin(), items.end(), '|', ' ');
    std::istringstream words(items);
    for (std::string w; words >> w;) keys.insert(w);
  }
  return keys;
}

TEST(ShippedSettings, EveryLineLoadsCompleteAndIsWrittenBackByteForByte) {
  kvtest::OptionsDir dir(true, "");
  dir.Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
  // Twelve files of the options object and the satellite filter's, whose lines stay as they are here;
  // the finder equipment's two lists in the same folder are no settings, and the ephemeris and orbit
  // evolution dialogs read and write their own two files (their captions are checked below).
  const std::vector<std::string> all = FilesIn(kvtest::ShippedPath("Ini"), "*.ini");
  const std::vector<std::string> dialogs = {"ephemeris.ini", "orbitevolution.ini"};
  std::vector<std::string> files;
  for (const std::string& f : all)
    if (f != "eyepieces.ini" && f != "ccds.ini" && std::find(dialogs.begin(), dialogs.end(), f) == dialogs.end())
      files.push_back(f);
  ASSERT_EQ(files.size(), 13u);
  for (const std::string& f : files) dir.Write("Ini/" + f, kvtest::ReadFile(kvtest::ShippedPath("Ini/" + f)));
  COptions& opts = dir.Make();

  EXPECT_EQ(opts.GetVarCount(), 205);
  EXPECT_TRUE(opts.GetMessages().empty());
  for (int i = 0; i < opts.GetVarCount(); ++i) {
    CVar* var = opts.GetVar(i);
    EXPECT_FALSE(var->IsLineMissing()) << var->GetName();
    EXPECT_TRUE(var->GetMessages().empty()) << var->GetName();
  }
  // No missing line, no value out of range, no caption without a text.
  EXPECT_EQ(Count(dir.Read("bootlog.txt"), "Warning:"), 0u) << dir.Read("bootlog.txt");

  // Each line is exactly what the setting writes.
  for (int i = 0; i < opts.GetVarCount(); ++i) opts.GetVar(i)->Save(&opts);
  ASSERT_TRUE(opts.FlushIniFiles());
  for (const std::string& f : files)
    EXPECT_EQ(dir.Read("Ini/" + f), kvtest::ReadFile(kvtest::ShippedPath("Ini/" + f))) << f;

  std::string missing;
  std::vector<std::string> captioned = files;
  captioned.insert(captioned.end(), dialogs.begin(), dialogs.end());
  for (const std::string& f : captioned) {
    std::istringstream lines(kvtest::ReadFile(kvtest::ShippedPath("Ini/" + f)));
    for (std::string line; std::getline(lines, line);)
      for (const std::string& key : CaptionKeys(line))
        if (opts.GetLangTable()->Lookup(key).empty()) missing += key + " (" + f + ") ";
  }
  EXPECT_EQ(missing, "");
}

// A first start loads the small selection; the full file and the verification sets are shipped beside
// it for the user to add.
TEST(ShippedSettings, AFirstStartLoadsTheShippedSelectionAndLeavesTheOtherElementFilesToAdd) {
  kvtest::OptionsDir dir;
  dir.Write("Ini/satellites.ini", kvtest::ReadFile(kvtest::ShippedPath("Ini/satellites.ini")));
  COptions& opts = dir.Make();
  wxArrayString items = opts.LoadTles->GetItems();
  EXPECT_EQ(std::vector<std::string>(items.begin(), items.end()), std::vector<std::string>{"visual.txt"});
  EXPECT_EQ(FilesIn(kvtest::ShippedPath("tle"), "*"),
            (std::vector<std::string>{"gpredict.txt", "sgp4-verification.txt", "visual.txt"}));
}

// A first start without settings files makes each section's file, empty, and writes nothing into it:
// every setting takes its default, at this start and at the next. Saved, each setting writes its
// default line.
TEST(FirstStart, AnEmptyIniFolderGetsEmptyFilesAndADefaultLineOnlyWhenASettingIsSaved) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  EXPECT_TRUE(opts.GetMessages().empty());
  // Every stored setting but the two tables (whole files of their own) says it took its default.
  EXPECT_EQ(Count(dir.Read("bootlog.txt"), "Failed to find var: ["), 198u);
  EXPECT_EQ(opts.GetObserverList()->Count(), 0);
  EXPECT_EQ(opts.GetFovPresets()->Count(), 0);
  EXPECT_EQ(opts.SkyVisMag->GetTable().size(), 32u);
  std::vector<std::string> lines;
  for (int i = 0; i < opts.GetVarCount(); ++i) lines.push_back(opts.GetVar(i)->Format().ToStdString());
  dir.Close();

  const std::vector<std::string> expected = FilesIn(kvtest::DataPath("settings/defaults"), "*.ini");
  ASSERT_EQ(expected.size(), 12u);
  EXPECT_EQ(FilesIn(dir.Path("Ini"), "*.ini"), expected);
  for (const std::string& f : expected) EXPECT_EQ(dir.Read("Ini/" + f), "") << f;

  dir.Write("bootlog.txt", "");
  COptions& again = dir.Make();
  EXPECT_EQ(Count(dir.Read("bootlog.txt"), "Failed to find var: ["), 198u);
  EXPECT_EQ(again.SkyVisMag->GetTable().size(), 32u);
  // The search start dates (never stored) take the time of each start.
  for (int i = 0; i < again.GetVarCount(); ++i)
    if (!again.GetVar(i)->GetSection().empty()) {
      EXPECT_EQ(again.GetVar(i)->Format(), lines[i]) << again.GetVar(i)->GetName();
    }
  // The computer's zone took the place of the stored 0 at the start; the default line holds the 0.
  again.Timezone->SetValue(0.0);
  for (int i = 0; i < again.GetVarCount(); ++i) again.GetVar(i)->Save(&again);
  dir.Close();
  for (const std::string& f : expected)
    EXPECT_EQ(dir.Read("Ini/" + f), kvtest::ReadFile(kvtest::DataPath("settings/defaults/" + f))) << f;
}

TEST(SettingFamilies, SpinRangesAndInDialogFlagsFollowTheCatalogue) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  const std::map<std::string, std::pair<int, int>> spins = {
      {"SkyStarSize", {1, 100}},        {"SkyStarK1", {1, 300}},          {"SkyStarK2", {1, 300}},
      {"SkyDarkPlanetSideContrast", {0, 10}}, {"SkySatMarkerSize", {1, 10}}, {"SkySatPointSize", {1, 8}},
      {"ChartStarSize", {1, 100}},      {"ChartStarK1", {1, 300}},        {"ChartStarK2", {1, 300}},
      {"ChartSatMarkerSize", {1, 10}},  {"ChartSatPointSize", {1, 8}},    {"MapSunTwilight", {-90, 0}},
      {"MeasSize", {1, 10}}};
  std::map<std::string, std::pair<int, int>> found;
  for (int i = 0; i < opts.GetVarCount(); ++i)
    if (opts.GetVar(i)->GetKind() == VAR_SPIN) {
      auto* spin = static_cast<CSpinVar*>(opts.GetVar(i));
      found[spin->GetName().ToStdString()] = {spin->GetMin(), spin->GetMax()};
    }
  EXPECT_EQ(found, spins);

  // Shown in the options dialog: the observer, the view and map looks, the common settings and the
  // result list's look, but none of what their own windows keep.
  const std::set<std::string> ownWindow = {
      "SatsSrcSky",    "SatsSrcEarth",  "LoadTles",      "ElsetDir",     "SatColumns",   "SatDlgSplitter",
      "SatDlgXPos",    "SatDlgYPos",    "SatDlgWidth",   "SatDlgHeight", "SatDlgMaximized", "ActiveStars",
      "SkyDaylight",   "SkyStarNames",  "ChartStarNames", "MapHorSplitter", "MapVerSplitter", "DrawSatNames",
      "DrawHUD",       "DrawAzimuths",  "DrawSurface",   "DrawSky",      "CalcActiveTab"};
  for (int i = 0; i < opts.GetVarCount(); ++i) {
    CVar* var = opts.GetVar(i);
    const std::string name = var->GetName().ToStdString();
    const wxString section = var->GetSection().Lower();
    bool expected = !ownWindow.count(name) && section != "downloaddlg" && section != "meas" && !section.empty();
    if (section == "calculations") expected = name == "CalcFont" || name == "CalcBkgColor" || name == "CalcHlColor";
    EXPECT_EQ(var->inDialog, expected) << name;
  }
}

// A hand-edited value beyond what a setting allows is read as the nearest allowed one.
TEST(SettingFamilies, ValuesBeyondTheirRangeAreBroughtIn) {
  struct Case {
    const char* file;
    const char* line;
    const char* name;
    std::function<int(COptions&)> read;
    int expected;
  } cases[] = {
      {"sky", "SkyStarSize title=[] tooltip=[] value=[500]", "SkyStarSize", [](COptions& o) { return o.SkyStarSize->value; }, 100},
      {"sky", "SkyStarK1 title=[] tooltip=[] value=[0]", "SkyStarK1", [](COptions& o) { return o.SkyStarK1->value; }, 1},
      {"map", "MapSunTwilight title=[] tooltip=[] value=[12]", "MapSunTwilight", [](COptions& o) { return o.MapSunTwilight->value; }, 0},
      {"map", "MapSunTwilight title=[] tooltip=[] value=[-120]", "MapSunTwilight", [](COptions& o) { return o.MapSunTwilight->value; }, -90},
      {"meas", "MeasSize title=[] tooltip=[] value=[11]", "MeasSize", [](COptions& o) { return o.MeasSize->value; }, 10},
      {"sky", "SkyTimeTick active=[true] short=[false] color=[1 2 3] density=[99] minsteps=[] secsteps=[5]", "SkyTimeTick",
       [](COptions& o) { return o.SkyTimeTick->GetDensity(); }, 20},
      {"chart", "ChartTimeTick active=[true] short=[false] color=[1 2 3] density=[-4] minsteps=[] secsteps=[5]", "ChartTimeTick",
       [](COptions& o) { return o.ChartTimeTick->GetDensity(); }, 0},
      {"satellites", "ShadowRule title=[t] value=[a b] value2=[3] flag=[true]", "ShadowRule", [](COptions& o) { return o.ShadowRule->selection; }, 1},
      {"sky", "SkyTrackType title=[t] value=[a b] value2=[5] flag=[true]", "SkyTrackType", [](COptions& o) { return o.SkyTrackType->selection; }, 1},
      {"calculations", "PassDuration title=[] tooltip=[] value=[2] value2=[m h d] value3=[9] flag=[true]", "PassDuration",
       [](COptions& o) { return o.PassDuration->unit; }, 2},
      {"map", "MapFont title=[t] tooltip=[] faceName=[] color=[0 0 0] size=[72]", "MapFont", [](COptions& o) { return o.MapFont->size; }, 8},
  };
  for (const Case& c : cases) {
    kvtest::OptionsDir dir;
    dir.Write(std::string("Ini/") + c.file + ".ini", std::string(c.line) + "\n");
    COptions& opts = dir.Make();
    EXPECT_EQ(c.read(opts), c.expected) << c.line;
    EXPECT_NE(dir.Read("bootlog.txt").find(std::string("Bad value of var: [") + c.name + "]"), std::string::npos) << c.line;
  }
}

TEST(DownloadSettings, TheFileHoldingTheLoginIsReadableByItsOwnerOnly) {
  kvtest::OptionsDir dir;
  dir.Write("Ini/downloaddlg.ini", kvtest::ReadFile(kvtest::ShippedPath("Ini/downloaddlg.ini")));
  chmod(dir.Path("Ini/downloaddlg.ini").c_str(), 0644);
  COptions& opts = dir.Make();
  opts.SpaceTrack_Password->SetValue("se]cret");
  opts.SpaceTrack_Password->Save(&opts);
  dir.Close();
  auto mode = [&](const char* file) {
    struct stat st;
    return stat(dir.Path(file).c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
  };
  EXPECT_EQ(mode("Ini/downloaddlg.ini"), 0600);
  EXPECT_EQ(mode("Ini/satellites.ini"), 0644);
  EXPECT_NE(dir.Read("Ini/downloaddlg.ini").find("SpaceTrack_Password title=[Options_SpaceTrack_Password] value=[se]]cret]"),
            std::string::npos);
}

TEST(SettingFamilies, StartDatesAreOneInstantAndNeverStored) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  for (CVar* date : {static_cast<CVar*>(opts.SearchDate), static_cast<CVar*>(opts.CrossDate),
                     static_cast<CVar*>(opts.TransitDate), static_cast<CVar*>(opts.FlaresDate)}) {
    EXPECT_EQ(date->GetSection(), "");
    EXPECT_TRUE(0 == memcmp(&static_cast<CDateVar*>(date)->dateTime, &opts.PassDate->dateTime, sizeof(DateTimeFields)))
        << date->GetName();
  }
}

}  // namespace
