// Observer sites and field-of-view presets: what the files' lines give, what is skipped (and
// said, with the line number), and writes that either complete or leave the old file.
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <string>
#include <vector>

#include "SettingsTestUtil.h"
#include "core/TextUtils.h"
#include "settings/ObserverList.h"

namespace {

// Matches on the start of a message only, so a caller can give just the file name and line number
// and leave the wording after them unchecked. An empty array gives false.
bool Has(const wxArrayString& texts, const std::string& start) {
  for (const wxString& t : texts)
    if (t.StartsWith(start)) return true;
  return false;
}

// GetAllFiles goes down into subfolders and by default counts hidden files, which the dot names
// looked for here are. A folder that cannot be opened leaves the array empty and gives false too,
// so the answer means something only for a folder that exists.
bool TempFilesLeft(const std::string& dir) {
  wxArrayString left;
  wxDir::GetAllFiles(dir, &left, ".kestravon-*");
  return !left.empty();
}

TEST(ObserverSites, LinesGiveSitesAndTheRestIsSkippedByLineNumber) {
  kvtest::OptionsDir dir;
  // The last two lines need the explicit length: built from a plain char pointer, the string would
  // end at the NUL after "[Nul] 1 2" and the [Escape] line would never reach the file. The length
  // is 15 bytes for the [Nul] line plus 21 for the [Escape] line, newlines included, so any edit
  // to them must change the 36.
  dir.Write("Data/observer.dat",
            "#[ [name] ] [latitude] [longitude] [height] [timezone]\n"
            "[  Mount  Wilson  ] 34.2258 -118.0570 1742 -8\n"
            "[Twenty-five characters!!] 1 2 3 4.5\n"
            "[Three] 1 2 3\n"
            "[Word] 1 2 x 4\n"
            "[] 1 2 3 4\n"
            "[   ] 1 2 3 4\n"
            "; [Comment] 1 2 3 4\n"
            "\n"
            "no brackets 1 2 3 4\n"
            "[Last]\t-33.5 151 58 10\n" +
                std::string("[Nul] 1 2\0 3 4\n[Escape] 1 2 \x1B[31m 4\n", 36));
  COptions& opts = dir.Make();
  CObserverList& sites = *opts.GetObserverList();
  ASSERT_EQ(sites.Count(), 3);
  // Spaces at both ends inside the brackets are dropped, while the two spaces between the words
  // stay.
  EXPECT_EQ(sites.Item(0)->GetName(), "Mount  Wilson");
  EXPECT_DOUBLE_EQ(sites.Item(0)->latitude, 34.2258);
  EXPECT_DOUBLE_EQ(sites.Item(0)->longitude, -118.057);
  EXPECT_DOUBLE_EQ(sites.Item(0)->height, 1742);
  EXPECT_DOUBLE_EQ(sites.Item(0)->timezone, -8);
  // The name in the file has 24 characters and is cut to its first 20. The cut is not a reason to
  // skip the line, and it leaves no message, as the count of seven below shows.
  EXPECT_EQ(sites.Item(1)->GetName(), "Twenty-five characte");
  EXPECT_DOUBLE_EQ(sites.Item(1)->timezone, 4.5);
  // The tab after the closing bracket separates as a space does.
  EXPECT_EQ(sites.Item(2)->GetName(), "Last");
  const wxArrayString& skipped = sites.GetLoadMessages();
  EXPECT_EQ(skipped.size(), 7u);
  for (const char* line : {"line 4: ", "line 5: ", "line 6: ", "line 7: ", "line 10: "})
    EXPECT_TRUE(Has(skipped, std::string("Data/observer.dat ") + line)) << line;
  // The line is quoted whole, its control characters written as \xNN: a NUL cuts no box short.
  EXPECT_TRUE(Has(skipped, "Data/observer.dat line 12: not \"[name] latitude longitude height timezone\": "
                           "[[Nul] 1 2\\x00 3 4]"));
  EXPECT_TRUE(Has(skipped, "Data/observer.dat line 13: not \"[name] latitude longitude height timezone\": "
                           "[[Escape] 1 2 \\x1B[31m 4]"));
  EXPECT_NE(dir.Read("bootlog.txt").find("Data/observer.dat line 4: "), std::string::npos);
  EXPECT_TRUE(opts.GetMessages().empty()) << "a bad site line does not stop the program";
}

// A site line whose numbers put the observer where nobody can be is skipped with its line and what
// is wrong, as a line that is no site is; the deepest and highest places in the range are kept. A
// save keeps the skipped lines as they stand.
TEST(ObserverSites, ASiteNoObserverCanHaveIsSkippedAndTold) {
  kvtest::OptionsDir dir;
  const std::string file =
      "#[ [name] ] [latitude] [longitude] [height] [timezone]\n"
      "[Deep] 11.35 142.2 -10994 10\n"
      "[Space] 0 0 100001 0\n"
      "[Huge] 0 0 1e308 0\n"
      "[Mine] 0 0 -1e9 0\n"
      "[Beyond pole] 90.5 0 0 0\n"
      "[Beyond turn] 0 -361 0 0\n"
      "[Edge] -90 -360 100000 0\n"
      "[Far zone] 0 0 0 1e308\n"
      "[West zone] 0 0 0 -1e9\n"
      "[Day ahead] 0 0 0 25\n"
      "[No zone] 0 0 0 nan\n"
      "[Line Islands] 1.87 -157.4 3 14\n"
      "[Baker] 0.19 -176.48 0 -12\n";
  dir.Write("Data/observer.dat", file);
  COptions& opts = dir.Make();
  CObserverList& sites = *opts.GetObserverList();
  // Deep, Edge, Line Islands and Baker remain. [Edge] sits exactly on -90, -360 and 100000, and
  // the last two on 14 and -12, so these limits belong to the range; -10994 is just inside the
  // lower height limit of -11000.
  ASSERT_EQ(sites.Count(), 4);
  EXPECT_EQ(sites.Item(0)->GetName(), "Deep");
  EXPECT_EQ(sites.Item(1)->GetName(), "Edge");
  EXPECT_EQ(sites.Item(1)->height, 100000);
  EXPECT_EQ(sites.Item(2)->timezone, 14);
  EXPECT_EQ(sites.Item(3)->timezone, -12);
  const std::vector<std::string> expected = {
      "line 3: height not within -11000 to 100000 m: [[Space] 0 0 100001 0]",
      "line 4: height not within -11000 to 100000 m: [[Huge] 0 0 1e308 0]",
      "line 5: height not within -11000 to 100000 m: [[Mine] 0 0 -1e9 0]",
      "line 6: latitude not within -90 to 90 degrees: [[Beyond pole] 90.5 0 0 0]",
      "line 7: longitude not within -360 to 360 degrees: [[Beyond turn] 0 -361 0 0]",
      "line 9: timezone not within -12 to 14 h: [[Far zone] 0 0 0 1e308]",
      "line 10: timezone not within -12 to 14 h: [[West zone] 0 0 0 -1e9]",
      "line 11: timezone not within -12 to 14 h: [[Day ahead] 0 0 0 25]",
      "line 12: not \"[name] latitude longitude height timezone\": [[No zone] 0 0 0 nan]",
  };
  std::vector<std::string> told;
  for (const wxString& m : sites.GetLoadMessages()) told.push_back(m.ToStdString());
  std::vector<std::string> named;
  for (const std::string& line : expected) named.push_back("Data/observer.dat " + line);
  // Comparing the whole lists also catches an extra message, a doubled one or a changed order,
  // which a search for each text would miss.
  EXPECT_EQ(told, named);
  const std::string log = dir.Read("bootlog.txt");
  for (const std::string& line : named)
    EXPECT_NE(log.find("Warning:" + line), std::string::npos) << line << "\n" << log;
  // The new site has no line in the file yet, so it is the one whose numbers Save lays out itself:
  // 47.5 becomes 47.500000. The sites read from the file keep their own spelling, such as 11.35.
  sites.GetArray().Add(new CObserver(47.5, 8.5, 400, 1, "Home"));
  ASSERT_TRUE(sites.Save());
  // The sites together where the first stood, each line as it was; the skipped lines as they were.
  EXPECT_EQ(dir.Read("Data/observer.dat"),
            "#[ [name] ] [latitude] [longitude] [height] [timezone]\n"
            "[Deep] 11.35 142.2 -10994 10\n"
            "[Edge] -90 -360 100000 0\n"
            "[Line Islands] 1.87 -157.4 3 14\n"
            "[Baker] 0.19 -176.48 0 -12\n"
            "[Home] 47.500000 8.500000 400 1\n"
            "[Space] 0 0 100001 0\n"
            "[Huge] 0 0 1e308 0\n"
            "[Mine] 0 0 -1e9 0\n"
            "[Beyond pole] 90.5 0 0 0\n"
            "[Beyond turn] 0 -361 0 0\n"
            "[Far zone] 0 0 0 1e308\n"
            "[West zone] 0 0 0 -1e9\n"
            "[Day ahead] 0 0 0 25\n"
            "[No zone] 0 0 0 nan\n");
}

TEST(ObserverSites, EditedListIsWrittenAndReadBackEqual) {
  kvtest::OptionsDir dir;
  std::string lines = "#header\n";
  // The count below must stop at kMaxSites, so the number of lines written here has to stay at
  // least that large for the check to mean anything.
  for (int i = 0; i < 105; ++i) lines += "[Site " + std::to_string(i) + "] 1.5 2.25 100 1\n";
  dir.Write("Data/observer.dat", lines);
  COptions& opts = dir.Make();
  CObserverList& sites = *opts.GetObserverList();
  EXPECT_EQ(sites.Count(), CObserverList::kMaxSites);
  sites.GetArray().DeleteAll();
  // A "]" in a name would end the name in the file, and a "[" would stay without its partner.
  sites.GetArray().Add(new CObserver(-33.8688, 151.2093, 58.5, 10, "Sydney [Obs]"));
  sites.GetArray().Add(new CObserver(48.2082, 16.3738, 171, 1, "Vienna"));
  wxString error;
  ASSERT_TRUE(sites.Save(&error)) << error;
  EXPECT_FALSE(TempFilesLeft(dir.Path("Data")));
  // The file's own comment stays.
  EXPECT_EQ(dir.Read("Data/observer.dat"),
            "#header\n"
            "[Sydney Obs] -33.868800 151.209300 58.5 10\n"
            "[Vienna] 48.208200 16.373800 171 1\n");
  // A default-constructed list reads the file in its constructor; no load call comes before the
  // count.
  CObserverList again;
  ASSERT_EQ(again.Count(), 2);
  EXPECT_TRUE(again.GetLoadMessages().empty());
  // The names are compared with those in memory, not with the text given to the constructor: after
  // the save the first site in memory is "Sydney Obs" as well, so list and file agree.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(again.Item(i)->GetName(), sites.Item(i)->GetName());
    EXPECT_DOUBLE_EQ(again.Item(i)->latitude, sites.Item(i)->latitude);
    EXPECT_DOUBLE_EQ(again.Item(i)->longitude, sites.Item(i)->longitude);
    EXPECT_DOUBLE_EQ(again.Item(i)->height, sites.Item(i)->height);
    EXPECT_DOUBLE_EQ(again.Item(i)->timezone, sites.Item(i)->timezone);
  }
}

TEST(ObserverSites, AFailedWriteIsReportedAndLeavesWhatWasThere) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  EXPECT_EQ(opts.GetObserverList()->Count(), 0) << "no file: no sites, no message";
  EXPECT_TRUE(opts.GetMessages().empty());
  // A folder where the file should be: it does not read as a file, and is not replaced.
  ASSERT_TRUE(wxFileName::Mkdir(dir.Path("Data/observer.dat"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
  opts.GetObserverList()->GetArray().Add(new CObserver(1, 2, 3, 4, "A"));
  wxString error;
  EXPECT_FALSE(opts.GetObserverList()->Save(&error));
  // The error names the path relative to the working folder, followed by the system's own reason.
  // The failed save must also leave no temporary file beside the target.
  EXPECT_EQ(error, "Error while opening file Data/observer.dat: Is a directory");
  EXPECT_TRUE(wxDirExists(dir.Path("Data/observer.dat")));
  EXPECT_FALSE(TempFilesLeft(dir.Path("Data")));
}

TEST(FovPresets, WordsGivePresetsWithinRangeAndTheRestIsSkipped) {
  kvtest::OptionsDir dir;
  dir.Write("Data/fovpresets.dat",
            "#[field of view] [equatorial mount] [vertical flip] [horizontal flip]\n"
            "0.05 eq TRUE false\n"
            "150 EQUATORIAL false True\n"
            "10 alt false false\n"
            "2 true false false\n"
            "wide eq true true\n"
            "5 eq true\n"
            "   \n"
            "1e308 eq false false\n"
            "1e-320 eq false false\n"
            "nan eq false false\n");
  COptions& opts = dir.Make();
  FovPresetList& p = *opts.GetFovPresets();
  // The fields stand in the order of the file's columns. "eq", "EQUATORIAL" and "true" all mean an
  // equatorial mount and "alt" does not; the flips are read in any case, as TRUE and True show.
  struct Row {
    double fov;
    bool eq, vflip, hflip;
  } expected[] = {{0.1, true, true, false}, {100, true, false, true}, {10, false, false, false},
                  {2, true, false, false},   {100, true, false, false}, {0.1, true, false, false}};
  ASSERT_EQ(p.Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(p.Item(i)->fov, expected[i].fov) << i;
    EXPECT_EQ(p.Item(i)->equatorialMount, expected[i].eq) << i;
    EXPECT_EQ(p.Item(i)->verticalFlip, expected[i].vflip) << i;
    EXPECT_EQ(p.Item(i)->horizontalFlip, expected[i].hflip) << i;
  }
  // A field of view the view cannot show is brought to the nearest it can, and told so.
  EXPECT_EQ(ArrayStringToStdVector(opts.GetFovPresetMessages()),
            (std::vector<std::string>{
                "Data/fovpresets.dat line 2: Not within 0.1 to 100 degrees: 0.1 is used: [0.05 eq TRUE false]",
                "Data/fovpresets.dat line 3: Not within 0.1 to 100 degrees: 100 is used: [150 EQUATORIAL false True]",
                "Data/fovpresets.dat line 6: not \"field-of-view mount flip flip\": [wide eq true true]",
                "Data/fovpresets.dat line 7: not \"field-of-view mount flip flip\": [5 eq true]",
                "Data/fovpresets.dat line 9: Not within 0.1 to 100 degrees: 100 is used: [1e308 eq false false]",
                "Data/fovpresets.dat line 10: Too near 0 to be a number of its own: 0.1 is used: "
                "[1e-320 eq false false]",
                "Data/fovpresets.dat line 11: not \"field-of-view mount flip flip\": [nan eq false false]",
            }));
  // Preset messages are kept in a list of their own, apart from the start-up messages.
  EXPECT_TRUE(opts.GetMessages().empty());
}

TEST(FovPresets, SavedPresetsReadBackEqualIncludingTheMount) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  EXPECT_EQ(opts.LoadFovPresets(), 0) << "no file";
  dir.Write("Data/fovpresets.dat", "");
  EXPECT_EQ(opts.LoadFovPresets(), 0) << "empty file";
  FovPresetList& p = *opts.GetFovPresets();
  // The file holds four decimals, so 12.345678 is written as 12.3457 and reads back as that. Only
  // a value with no more than four decimals, such as 0.5, comes back exactly.
  p.Add(new FovPreset{12.345678, true, false, true});
  p.Add(new FovPreset{0.5, false, true, false});
  ASSERT_TRUE(opts.SaveFovPresets());
  EXPECT_FALSE(TempFilesLeft(dir.Path("Data")));
  EXPECT_EQ(dir.Read("Data/fovpresets.dat"),
            "#[field of view] [equatorial mount] [vertical flip] [horizontal flip]\n"
            "12.3457 true false true\n"
            "0.5000 false true false\n");
  // The result tells that presets were read, not how many: it is 1 here for two presets, and 0
  // above for a missing or an empty file.
  EXPECT_EQ(opts.LoadFovPresets(), 1);
  // Loading replaces the contents of the list; appending would give four. The reference p, taken
  // before the load, still refers to the list in use.
  ASSERT_EQ(p.Count(), 2);
  EXPECT_DOUBLE_EQ(p.Item(0)->fov, 12.3457);
  EXPECT_TRUE(p.Item(0)->equatorialMount) << "the mount survives its own file";
  EXPECT_TRUE(p.Item(0)->horizontalFlip);
  EXPECT_FALSE(p.Item(1)->equatorialMount);
  EXPECT_TRUE(p.Item(1)->verticalFlip);
}

TEST(FovPresets, AFailedWriteGoesToTheMessages) {
  kvtest::OptionsDir dir;
  COptions& opts = dir.Make();
  ASSERT_TRUE(wxFileName::Mkdir(dir.Path("Data/fovpresets.dat"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
  opts.GetFovPresets()->Add(new FovPreset);
  // Unlike the site list's Save, this call has no error argument, so the reason for the failure
  // can be found only among the messages of the options object.
  EXPECT_FALSE(opts.SaveFovPresets());
  bool reported = false;
  for (const wxString& m : opts.GetMessages()) reported |= m == "Error while opening file Data/fovpresets.dat: Is a directory";
  EXPECT_TRUE(reported);
}

TEST(FovPresets, ShippedFilesLoadWithoutASkippedLine) {
  kvtest::OptionsDir dir;
  dir.Write("Data/observer.dat", kvtest::ReadFile(kvtest::ShippedPath("Data/observer.dat")));
  dir.Write("Data/fovpresets.dat", kvtest::ReadFile(kvtest::ShippedPath("Data/fovpresets.dat")));
  COptions& opts = dir.Make();
  EXPECT_GE(opts.GetObserverList()->Count(), 3);
  EXPECT_TRUE(opts.GetObserverList()->GetLoadMessages().empty());
  EXPECT_GE(opts.GetFovPresets()->Count(), 3);
  EXPECT_TRUE(opts.GetFovPresetMessages().empty());
  // Written back unchanged.
  ASSERT_TRUE(opts.GetObserverList()->Save());
  ASSERT_TRUE(opts.SaveFovPresets());
  // The files are compared as whole texts, so comments, line order and the spelling of the numbers
  // must all come through a load and a save. A shipped file edited into a form that Save would
  // write differently fails here.
  EXPECT_EQ(dir.Read("Data/observer.dat"), kvtest::ReadFile(kvtest::ShippedPath("Data/observer.dat")));
  EXPECT_EQ(dir.Read("Data/fovpresets.dat"), kvtest::ReadFile(kvtest::ShippedPath("Data/fovpresets.dat")));
}

}  // namespace
