// Every reader that tells the user a file could not be opened says why, in the system's words: a file
// that is missing, a folder where the file should be, a file the user may not read, a named pipe in
// its place (refused at once: a reader that waited on it would hang the program), and for a settings
// file, which the program makes when it is missing, a folder that is missing, a file where the folder
// should be or a folder the user protected. The settings file's failure, which ends the start, is in
// the boot log as well.
#include <gtest/gtest.h>


#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../satellites/SatDatabaseTestSupport.h"
#include "../settings/SettingsTestUtil.h"
#include "analysis/ElementsChart.h"
#include "astro/AstroEngine.h"
#include "astro/CatalogueLayout.h"
#include "astro/StarNames.h"
#include "observations/Measurement.h"
#include "platform/gui/Picture.h"
#include "satellites/MirrorAnalysis.h"
#include "settings/LangTable.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const wxString& s) { return s.utf8_string(); }

// The first of the texts that names the file, or "" when none does.
template <class Texts>
std::string NamingFile(const Texts& texts, const std::string& file) {
  for (const wxString& t : texts)
    if (Utf8(t).find(file) != std::string::npos) return Utf8(t);
  return std::string();
}

// The boot log's line from `start` on, without its time stamp and line end; "" when none.
std::string LogLine(const kvtest::OptionsDir& dir, const std::string& start) {
  const std::string log = dir.Read("bootlog.txt");
  const size_t at = log.find(start);
  if (at == std::string::npos) return std::string();
  return log.substr(at, log.find('\n', at) - at);
}

// How the file is kept from its reader, made in the working directory before the reader runs; what
// must live while it reads is handed back.
struct Situation {
  const char* name;
  std::function<std::shared_ptr<void>(const std::string& file)> make;
  const char* reason;
};

const Situation kMissing = {"missing",
                            [](const std::string& f) {
                              fs::create_directories(fs::path(f).parent_path());
                              fs::remove(f);
                              return nullptr;
                            },
                            "No such file or directory"};
const Situation kFolder = {"a folder in its place",
                           [](const std::string& f) {
                             fs::remove(f);
                             fs::create_directories(f);
                             return nullptr;
                           },
                           "Is a directory"};
// The read check plays a file of mode 0200, which the superuser would read all the same.
const Situation kUnreadable = {"a file it may not read",
                               [](const std::string& f) {
                                 kvtest::WriteFile(f, "x\n");
                                 return std::make_shared<kvtest::UnreadableFile>(f);
                               },
                               "Permission denied"};
// A reader that waits on the pipe is let go with an empty file, and so gives a message of its own.
const Situation kPipe = {"a named pipe in its place",
                         [](const std::string& f) {
                           fs::create_directories(fs::path(f).parent_path());
                           fs::remove(f);
                           return std::make_shared<kvtest::NamedPipe>(f);
                         },
                         "it is not a plain file"};
const Situation kNoFolder = {"its folder missing",
                             [](const std::string& f) {
                               fs::remove_all(fs::path(f).parent_path());
                               return nullptr;
                             },
                             "No such file or directory"};
const Situation kFileForFolder = {"a file where its folder should be",
                                  [](const std::string& f) {
                                    const fs::path folder = fs::path(f).parent_path();
                                    fs::remove_all(folder);
                                    kvtest::WriteFile(folder.string(), "not a folder\n");
                                    return nullptr;
                                  },
                                  "Not a directory"};
// A folder without a single write bit is protected from every account, the superuser's too.
const Situation kProtectedFolder = {"its folder protected",
                                    [](const std::string& f) {
                                      fs::remove(f);
                                      fs::permissions(fs::path(f).parent_path(), fs::perms(0555));
                                      return nullptr;
                                    },
                                    "Permission denied"};

const std::vector<const Situation*> kReadOnly = {&kMissing, &kFolder, &kUnreadable, &kPipe};
// A settings file that is missing is made: only what keeps it from being made fails.
const std::vector<const Situation*> kMade = {&kFolder,         &kUnreadable,      &kNoFolder,
                                             &kFileForFolder, &kProtectedFolder, &kPipe};
// A folder the reader lists (the file named is one inside it).
const std::vector<const Situation*> kListed = {&kNoFolder, &kFileForFolder};

struct Reader {
  const char* name;
  std::string file;  // relative to the working directory
  std::vector<const Situation*> situations;
  // Runs the reader in the working directory; gives its message about the file.
  std::function<std::string(kvtest::OptionsDir&)> open;
  std::string before, after;  // the message is before + reason + after
  bool bootLog;               // the message is a line of the boot log as well, behind "Error:"
};

// Everything but the catalogues' stars: the zone tables and the Milky Way are read whatever is on.
AstroSettings NoCatalogues() {
  AstroSettings s;
  s.bsc.enabled = s.sky2000.enabled = s.tycho2.enabled = false;
  return s;
}

// The message with the working folder's whole path, where the reader names it so, made relative.
std::string Relative(std::string message, const kvtest::OptionsDir& dir, const std::string& file) {
  const std::string full = dir.Path(file);
  const size_t at = message.find(full);
  return at == std::string::npos ? message : message.replace(at, full.size(), file);
}

std::vector<Reader> Readers() {
  return {
      {"a settings file at the start", "Ini/map.ini", kMade,
       [](kvtest::OptionsDir& dir) { return NamingFile(dir.Make().GetMessages(), "Ini/map.ini"); },
       "Error while opening file Ini/map.ini: ", "", true},
      {"a settings file saved", "Ini/finder.ini", kMade,
       [](kvtest::OptionsDir& dir) {
         wxString error;
         EXPECT_FALSE(dir.Make().FlushIniFile("Finder", &error));
         return Utf8(error);
       },
       "Error while opening file Ini/finder.ini: ", "", false},
      // The file did not open when its section was first asked for; the save of all says so again.
      {"the settings files saved together", "Ini/finder.ini", kMade,
       [](kvtest::OptionsDir& dir) {
         COptions& options = dir.Make();
         EXPECT_EQ(options.GetIniFile("Finder"), nullptr);
         wxString error;
         EXPECT_FALSE(options.FlushIniFiles(&error));
         // Without its folder no settings file opened: each is named on a line of its own.
         return NamingFile(wxSplit(error, '\n', '\0'), "Ini/finder.ini");
       },
       "Error while opening file Ini/finder.ini: ", "", true},
      {"the language's captions", "Languages/english/lang.dat", kReadOnly,
       [](kvtest::OptionsDir&) {
         CLangTable table;
         EXPECT_FALSE(table.Load("english"));
         return Utf8(table.GetOpenError());
       },
       "Can't open file Languages/english/lang.dat: ", "", false},
      {"the language's captions at the start", "Languages/english/lang.dat", kReadOnly,
       [](kvtest::OptionsDir& dir) {
         dir.Make();
         return LogLine(dir, "Warning:Can't open file Languages/english/lang.dat");
       },
       "Warning:Can't open file Languages/english/lang.dat: ", ". Using language: english", false},
      {"an element file", "tle/visual.txt", kReadOnly,
       [](kvtest::OptionsDir& dir) {
         kvtest::TestSatSettings settings;
         settings.directory = dir.Path("tle");
         settings.files.Add("visual.txt");
         kvtest::RecordingUi ui;
         SetSatelliteSettingsProvider(&settings);
         SetSatDatabaseUi(&ui);
         std::string message;
         {
           CSatDatabase db;
           for (const ElementFileProblem& p : db.GetLoadProblems())
             if (p.fileName == "visual.txt") message = Utf8(p.reason);
         }
         SetSatDatabaseUi(nullptr);
         SetSatelliteSettingsProvider(nullptr);
         // The element folder is named as the settings give it, here the whole path of the working folder's.
         return Relative(message, dir, "tle/visual.txt");
       },
       "Can't open file tle/visual.txt: ", "", false},
      {"the element folder", "tle/visual.txt", kListed,
       [](kvtest::OptionsDir& dir) {
         kvtest::TestSatSettings settings;
         settings.directory = dir.Path("tle");
         kvtest::RecordingUi ui;
         SetSatelliteSettingsProvider(&settings);
         SetSatDatabaseUi(&ui);
         { CSatDatabase db; }
         SetSatDatabaseUi(nullptr);
         SetSatelliteSettingsProvider(nullptr);
         return ui.boxes.empty() ? std::string() : Relative(Utf8(ui.boxes[0]), dir, "tle");
       },
       "Can't find TLE directory tle: ", "", false},
      // The chart's box puts the reason under its own line; a folder is read as a folder of files.
      {"the elements chart", "history/iss.txt", {&kMissing, &kUnreadable, &kFileForFolder, &kPipe},
       [](kvtest::OptionsDir&) {
         std::vector<std::unique_ptr<SatFileEntry>> entries;
         std::string reason;
         EXPECT_FALSE(ReadElementSets(25544, 0, "history/iss.txt", entries, {}, &reason));
         return reason;
       },
       "", "", false},
      {"flare observations", "Data/flares.txt", kReadOnly,
       [](kvtest::OptionsDir&) {
         FlareObservationList list;
         wxArrayString errors;
         EXPECT_FALSE(ReadFlareObservations("Data/flares.txt", list, errors));
         return NamingFile(errors, "Data/flares.txt");
       },
       "Can't open file Data/flares.txt: ", "", false},
      {"measurements", "Data/measured.txt", kReadOnly,
       [](kvtest::OptionsDir&) {
         MeasSet set;
         wxArrayString messages;
         EXPECT_FALSE(set.LoadFile("Data/measured.txt", messages));
         return NamingFile(messages, "Data/measured.txt");
       },
       "Error while opening file Data/measured.txt: ", "", false},
      {"the station file", "Data/STATIONS.IN", kReadOnly,
       [](kvtest::OptionsDir&) {
         MeasSet set;
         MeasLines messages;
         EXPECT_FALSE(set.LoadLines({}, messages));
         return messages.empty() ? std::string() : messages.back();
       },
       "Failed to load STATIONS.IN: ", "", false},
      {"star names", "Languages/english/alp.dat", kReadOnly,
       [](kvtest::OptionsDir&) {
         CStarNames names;
         return NamingFile(names.GetErrors(), "alp.dat");
       },
       "Can't open file Languages/english/alp.dat: ", "", false},
      {"the sky's zone table", "StarCatalogs/zonesb.dat", kReadOnly,
       [](kvtest::OptionsDir& dir) {
         CAstroEngine engine(NoCatalogues());
         return LogLine(dir, "Sky zone table");
       },
       "Sky zone table StarCatalogs/zonesb.dat: cannot be opened: ", ". No star is shown without the zone tables.",
       false},
      {"the Milky Way", "Data/Milkyway.sol", kReadOnly,
       [](kvtest::OptionsDir& dir) {
         CAstroEngine engine(NoCatalogues());
         return LogLine(dir, "Milky Way outline");
       },
       "Milky Way outline Data/Milkyway.sol: cannot be opened: ", "; the Milky Way is not drawn.", false},
      {"a star catalogue", "StarCatalogs/BSC/bsc.cat", {&kMissing, &kFolder, &kUnreadable, &kFileForFolder, &kPipe},
       [](kvtest::OptionsDir& dir) {
         AstroSettings settings = NoCatalogues();
         settings.bsc.enabled = true;
         CAstroEngine engine(settings);
         return LogLine(dir, "Star catalogue");
       },
       "Star catalogue StarCatalogs/BSC/bsc.cat: cannot be read: ", "; its stars are not shown.", false},
      {"the Tycho-2 folder", "StarCatalogs/Tycho2/gsc.dat", kListed,
       [](kvtest::OptionsDir& dir) {
         AstroSettings settings = NoCatalogues();
         settings.tycho2.enabled = true;
         CAstroEngine engine(settings);
         return LogLine(dir, "Star catalogue");
       },
       "Star catalogue StarCatalogs/Tycho2/: cannot be read: ", "; its stars are not shown.", false},
      {"the zone tables of the catalogue tool", "StarCatalogs/zonesb.dat", kReadOnly,
       [](kvtest::OptionsDir&) {
         catlayout::ZoneTables tables;
         std::string error;
         EXPECT_FALSE(tables.Load("StarCatalogs/zonesb.dat", "StarCatalogs/zoness.dat", &error));
         return error;
       },
       "cannot read StarCatalogs/zonesb.dat: ", "", false},
      {"the subzone table of the catalogue tool", "StarCatalogs/zoness.dat", kReadOnly,
       [](kvtest::OptionsDir& dir) {
         dir.Write("StarCatalogs/zonesb.dat", std::string(24, '\0'));
         catlayout::ZoneTables tables;
         std::string error;
         EXPECT_FALSE(tables.Load("StarCatalogs/zonesb.dat", "StarCatalogs/zoness.dat", &error));
         return error;
       },
       "cannot read StarCatalogs/zoness.dat: ", "", false},
      {"a picture", "Bitmaps/home.png", kReadOnly,
       [](kvtest::OptionsDir&) {
         wxImage picture;
         std::string reason;
         EXPECT_FALSE(LoadPicture("Bitmaps/home.png", wxBITMAP_TYPE_PNG, picture, &reason));
         EXPECT_FALSE(picture.IsOk());
         return reason;
       },
       "", "", false},
  };
}

TEST(CantOpenMessages, EachSaysTheSystemsReason) {
  for (const Reader& r : Readers()) {
    for (const Situation* s : r.situations) {
      SCOPED_TRACE(std::string(r.name) + ", " + s->name);
      kvtest::OptionsDir dir;  // works in a fresh folder with Ini/ and the english captions
      const std::string expected = r.before + s->reason + r.after;
      std::string message;
      {
        const std::shared_ptr<void> held = s->make(r.file);
        message = r.open(dir);
        dir.Close();
      }
      EXPECT_EQ(message, expected);
      if (r.bootLog) {
        const std::string log = dir.Read("bootlog.txt");
        const std::string line = "Error:" + expected + "\n";
        const size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << log;
        // Every setting of the section asks for its file again: the log says it once.
        if (at != std::string::npos) {
          EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
        }
      }
      // Any account but the superuser's could not empty a protected folder when the test ends.
      std::error_code ignored;
      fs::permissions(fs::path(r.file).parent_path(), fs::perms(0755), ignored);
    }
  }
}

}  // namespace
