// Every reader that quotes a damaged line of its file, in the boot log or in a message for a box,
// quotes it cut to a length a person can read and says how long the line is: a line of a megabyte
// must neither be written whole into the log, escaped byte by byte, nor fill a box. Of many damaged
// lines the first are told and the rest counted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../satellites/SatDatabaseTestSupport.h"
#include "../settings/SettingsTestUtil.h"
#include "astro/AstroEngine.h"
#include "astro/StarNames.h"
#include "core/BootLog.h"
#include "core/TextUtils.h"
#include "observations/Measurement.h"
#include "observations/StationFile.h"
#include "satellites/FlareMirrors.h"
#include "satellites/MirrorAnalysis.h"
#include "satellites/RadioFreqs.h"
#include "satellites/SatDatabase.h"
#include "settings/LangTable.h"
#include "settings/ObserverList.h"
#include "views/FinderStore.h"

namespace {

// A megabyte of what a damaged file holds: control characters, bytes that are no UTF-8, blanks.
std::string Junk() {
  std::string junk;
  while (junk.size() < 1000000) junk += "\x01" "ab\xFF c";
  return junk;
}

// The lines of a boot log that name `what`.
std::vector<std::string> LinesNaming(const std::string& log, const std::string& what) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(log))
    if (line.find(what) != std::string::npos) lines.push_back(line);
  return lines;
}

std::vector<std::string> LogLines(const kvtest::OptionsDir& dir, const std::string& what) {
  return LinesNaming(dir.Read("bootlog.txt"), what);
}

void AddTexts(std::vector<std::string>& to, const wxArrayString& texts, const std::string& what) {
  for (const wxString& t : texts)
    if (t.utf8_string().find(what) != std::string::npos) to.push_back(t.utf8_string());
}

struct Reader {
  const char* name;
  // The file (relative to the working directory) with the damaged line; none when the reader makes
  // its own.
  std::string file, bytes;
  size_t length;            // of the damaged line as its reader counts it
  // Runs the reader; gives the boot log's lines and the messages that tell of the line.
  std::function<std::vector<std::string>(kvtest::OptionsDir&)> read;
};

TEST(DamagedLines, AreQuotedCutShortWithTheirLength) {
  const std::string junk = Junk();
  const std::string eyepiece = "1, " + junk + ", 0, 0, wide, 1, 255, 0, 0, 0";
  const std::vector<Reader> readers = {
      {"observer sites", "Data/observer.dat", "[Home] 1 2 3 " + junk + "\n", 13 + junk.size(),
       [](kvtest::OptionsDir& dir) {
         std::vector<std::string> told = LogLines(dir, "Data/observer.dat line 1");
         AddTexts(told, dir.Make().GetObserverList()->GetLoadMessages(), "line 1");
         return told;
       }},
      {"field-of-view presets", "Data/fovpresets.dat", "5 eq " + junk + "\n", 5 + junk.size(),
       [](kvtest::OptionsDir& dir) {
         COptions& options = dir.Make();
         std::vector<std::string> told = LogLines(dir, "Data/fovpresets.dat line 1");
         AddTexts(told, options.GetFovPresetMessages(), "line 1");
         return told;
       }},
      {"language captions", "Languages/english/lang.dat",
       kvtest::OptionsDir::DefaultLang() + "long_key=" + junk + "\n", 9 + junk.size(),
       [](kvtest::OptionsDir& dir) {
         dir.Make();
         return LogLines(dir, "Bad lang string");
       }},
      {"a setting's value", "Ini/observer.ini", "Height value=[" + junk + "]\n", junk.size(),
       [](kvtest::OptionsDir& dir) {
         dir.Make();
         return LogLines(dir, "Bad value of var: [Height]");
       }},
      // Its field is quoted as well as the line.
      {"finder eyepieces", "Ini/eyepieces.ini", eyepiece + "\n", eyepiece.size(),
       [](kvtest::OptionsDir& dir) {
         dir.Make();
         EyepieceList list;
         wxArrayString messages;
         LoadEyepieces("Eyepieces", list, &messages);
         std::vector<std::string> told = LogLines(dir, "Ini/eyepieces.ini line 1");
         AddTexts(told, messages, "line 1");
         return told;
       }},
      {"measurement blocks", "Data/blocks.txt", "4353 25544\n" + junk + "\nEND\n", junk.size(),
       [](kvtest::OptionsDir& dir) {
         dir.Make();
         MeasSet set;
         wxArrayString messages;
         set.LoadFile("Data/blocks.txt", messages);
         std::vector<std::string> told;
         AddTexts(told, messages, "blocks.txt line 2: Found unknown line [");
         return told;
       }},
      {"an element file", "", "", 1 + junk.size(),
       [&junk](kvtest::OptionsDir&) {
         kvtest::SatDatabaseDir elements;
         elements.AddFile("e.txt", "1" + junk + "\n");
         elements.Make();
         const std::string log = kvtest::ReadFile(elements / "bootlog.txt");
         EXPECT_LT(log.size(), 20000u);
         return LinesNaming(log, "e.txt, line 1");
       }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.name);
    kvtest::OptionsDir dir;
    if (!r.file.empty()) dir.Write(r.file, r.bytes);
    const std::vector<std::string> told = r.read(dir);
    ASSERT_FALSE(told.empty());
    for (const std::string& text : told) {
      EXPECT_LT(text.size(), 800u) << text.substr(0, 800);
      EXPECT_NE(text.find(std::to_string(r.length)), std::string::npos) << text.substr(0, 800);
    }
    // A start writes a few dozen lines of its own; the damaged line alone would be a megabyte.
    EXPECT_LT(dir.Read("bootlog.txt").size(), 100000u);
  }
}

// Every reader that leaves a line of its file out tells it, with the file and the line's number
// first, why, and the line itself: in the boot log for the files the program reads by itself, in the
// messages for the files the user opens. A line of a file skipped without a word is a measurement, a
// frequency or a station the user believes is there.
TEST(DamagedLines, EveryReaderTellsALineItLeavesOutWithItsFileAndLine) {
  struct Reader {
    const char* name;
    std::string file, bytes;  // the file, relative to the working directory, and what it holds
    // Runs the reader; gives the messages it hands back (none for a reader that only logs).
    std::function<wxArrayString(kvtest::OptionsDir&)> read;
    std::string told;  // "<file> line <n>: <why>", in the boot log or among the messages
    bool logged;
  };
  const std::vector<Reader> readers = {
      {"radio frequencies", "Data/freqs.dat",
       "// NORAD, MHz, status, what\n7530, 145.9775, 1, beacon\n7530, fast, 1, beacon\n",
       [](kvtest::OptionsDir&) {
         FreqTable table;
         EXPECT_TRUE(LoadFreqFile("Data/freqs.dat", table));
         EXPECT_EQ(table.size(), 1u);
         return wxArrayString();
       },
       "Data/freqs.dat line 3: not \"NORAD number, frequency, status, description\": [7530, fast, 1, beacon]", true},
      {"flare mirrors", "Data/flares.dat", "25172 MMA_right 40 240 5 1\n\n25172 MMA_left forty 120 5 1\n",
       [](kvtest::OptionsDir&) {
         MirrorTable table;
         EXPECT_TRUE(LoadMirrorFile("Data/flares.dat", table));
         return wxArrayString();
       },
       "Data/flares.dat line 3: not \"NORAD number, name, angle1, angle2, largest flare angle [status]\": "
       "[25172 MMA_left forty 120 5 1]",
       true},
      {"the Iridium list", "Data/iridium_status.dat", "// in service\n25344 -\nIRIDIUM 7 +\n",
       [](kvtest::OptionsDir&) {
         const IridiumStatusList list("Data/iridium_status.dat");
         EXPECT_TRUE(list.IsLoaded());
         EXPECT_EQ(list.entries.size(), 1u);
         return wxArrayString();
       },
       "Data/iridium_status.dat line 3: no NORAD number in columns 1-5: [IRIDIUM 7 +]", true},
      {"observing stations", "Data/STATIONS.IN",
       "4353 LE     52.1545    4.4837      6.0 Leiden\n!2701,-33.94,south,40,Cape Town south roof\n",
       [](kvtest::OptionsDir& dir) {
         std::map<int, MeasStation> stations;
         EXPECT_TRUE(LoadStationFile(dir.Path("Data/STATIONS.IN"), stations));
         return wxArrayString();
       },
       "Data/STATIONS.IN line 2: no station: the longitude is not a number: \"south\"; the line is skipped: "
       "[!2701,-33.94,south,40,Cape Town south roof]",
       true},
      {"language captions", "Languages/english/lang.dat", kvtest::OptionsDir::DefaultLang() + "no equals sign here\n",
       [](kvtest::OptionsDir&) {
         CLangTable table;
         EXPECT_TRUE(table.Load("english"));
         return table.GetMessages();
       },
       "lang.dat line 11: Bad lang string: [no equals sign here]", false},
      {"star names", "Languages/english/starnames.dat", "  15 Alpheratz\nAlpha Andromedae\n",
       [](kvtest::OptionsDir& dir) {
         dir.Write("StarCatalogs/refs.dat", "  15  73765\n");
         CStarNames names(dir.Path(""), "Languages/english");
         return wxArrayString();
       },
       "starnames.dat line 2: no HR number in columns 1-4: [Alpha Andromedae]", true},
      {"flare observations", "Data/flares.txt", "21/1/2018 19:05:30, 25544, 0.5, 1, 50.1, 14.4, 300, 1, 10 20\n",
       [](kvtest::OptionsDir&) {
         FlareObservationList list;
         wxArrayString errors;
         EXPECT_TRUE(ReadFlareObservations("Data/flares.txt", list, errors));
         return errors;
       },
       "Data/flares.txt line 1: Bad format: [21/1/2018 19:05:30, 25544, 0.5, 1, 50.1, 14.4, 300, 1, 10 20]", false},
      {"a measurement file", "Data/measured.txt",
       "28868 05 016A   4353 G 20240530172939920 17 15 2034500+400000 37 S+055 10\nClear sky tonight\n",
       [](kvtest::OptionsDir& dir) {
         dir.Write("Data/STATIONS.IN", "4353 LE     52.1545    4.4837      6.0 Leiden\n");
         MeasSet set;
         wxArrayString messages;
         EXPECT_TRUE(set.LoadFile("Data/measured.txt", messages));
         return messages;
       },
       "measured.txt line 2: Found unknown line [Clear sky tonight]", false},
      // A name without a magnitude, and a comment, are lines of the file like any other.
      {"satellite magnitudes", "Data/tolvanenames",
       "# the mirror's copy\n25544 ISS (ZARYA)     30.0 20.0 10.0 -1.3 d\n20580 HST             13.2  4.2  4.2  ?.2 c\n"
       "33591 NOAA 19\n",
       [](kvtest::OptionsDir&) {
         CSatDatabase db;
         EXPECT_NEAR(db.GetStdMagnitude(25544), -1.3, 1e-6);
         EXPECT_EQ(db.GetStdMagnitude(20580), 999.0);
         return wxArrayString();
       },
       "Data/tolvanenames line 3: columns 37-41: the standard magnitude is not a number: \"  ?.2\"; the line is skipped",
       true},
      {"constellation figures", "Data/conlines.dat", "Ori 1713 1790\nOri 17x3 1790\n",
       [](kvtest::OptionsDir& dir) {
         dir.Write("StarCatalogs/BSC/bsc.cat", kvtest::ReadFile(kvtest::ShippedPath("StarCatalogs/BSC/bsc.cat")));
         AstroSettings settings;
         settings.sky2000.enabled = settings.tycho2.enabled = false;
         CAstroEngine engine(settings);
         EXPECT_EQ(engine.GetConstellationFigures().size(), 1u);
         return wxArrayString();
       },
       "Data/conlines.dat line 2: not \"figure HR HR\" with HR numbers from 1 to 9110; the line is skipped: "
       "[Ori 17x3 1790]",
       true},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.name);
    kvtest::OptionsDir dir;
    dir.Write(r.file, r.bytes);
    const wxArrayString messages = r.read(dir);
    std::vector<std::string> told;
    if (r.logged) {
      told = LogLines(dir, " line ");
    } else {
      for (const wxString& m : messages) told.push_back(m.utf8_string());
    }
    ASSERT_EQ(told.size(), 1u) << wxJoin(messages, '\n') << "\n" << dir.Read("bootlog.txt");
    // The log's lines carry a time and "Warning:" first; a file may be named with its folder.
    const std::string& text = told[0];
    ASSERT_GE(text.size(), r.told.size());
    EXPECT_EQ(text.substr(text.size() - r.told.size()), r.told) << text;
    if (r.logged) {
      EXPECT_NE(text.find("Warning:"), std::string::npos) << text;
    }
  }
}

// A file of many lines its reader skips: the first ten are told one by one and the rest counted in one
// more line, among the messages and in the boot log alike, where each once cost a line of the log.
TEST(DamagedLines, ManyAreToldUpToTenAndCounted) {
  std::string many, manyWithoutKeys;
  for (int i = 0; i < 1000; ++i) {
    many += "junk " + std::to_string(i) + "\n";
    manyWithoutKeys += "=junk " + std::to_string(i) + "\n";
  }
  struct Case {
    const char* name;
    std::string file, bytes;
    std::function<wxArrayString(kvtest::OptionsDir&)> messages;
    std::string logged;  // what the boot log's lines about the file hold
  };
  const std::vector<Case> cases = {
      {"observer sites", "Data/observer.dat", many,
       [](kvtest::OptionsDir& dir) { return dir.Make().GetObserverList()->GetLoadMessages(); }, "Data/observer.dat"},
      {"field-of-view presets", "Data/fovpresets.dat", many,
       [](kvtest::OptionsDir& dir) { return dir.Make().GetFovPresetMessages(); }, "Data/fovpresets.dat"},
      {"finder eyepieces", "Ini/eyepieces.ini", many,
       [](kvtest::OptionsDir& dir) {
         dir.Make();
         EyepieceList list;
         wxArrayString messages;
         LoadEyepieces("Eyepieces", list, &messages);
         return messages;
       },
       "Ini/eyepieces.ini"},
      {"language captions", "Languages/english/lang.dat", kvtest::OptionsDir::DefaultLang() + manyWithoutKeys,
       [](kvtest::OptionsDir& dir) {
         dir.Make();
         CLangTable table;
         table.Load("english");
         return table.GetMessages();
       },
       "Bad lang string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kvtest::OptionsDir dir;
    dir.Write(c.file, c.bytes);
    const wxArrayString messages = c.messages(dir);
    ASSERT_EQ(messages.size(), static_cast<size_t>(SkippedLines::kListed + 1));
    EXPECT_TRUE(messages.back().EndsWith(": 990 more lines skipped, not listed (1000 in all)")) << messages.back();
    EXPECT_LE(LogLines(dir, c.logged).size(), static_cast<size_t>(SkippedLines::kListed + 1));
  }
}

}  // namespace
