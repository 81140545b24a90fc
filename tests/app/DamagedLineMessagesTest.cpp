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
#include "core/BootLog.h"
#include "core/TextUtils.h"
#include "observations/Measurement.h"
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
         // The message after the one that names the line is the line.
         std::vector<std::string> told;
         for (size_t i = 0; i + 1 < messages.size(); ++i)
           if (messages[i].StartsWith("Found unknown line")) told.push_back(messages[i + 1].utf8_string());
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
