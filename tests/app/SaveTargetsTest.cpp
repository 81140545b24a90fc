// Every file the program saves for the user, saved where the user has protected it, cannot read it or
// has put a link in its place: a protected or unreadable file (or folder) keeps its bytes and the save
// says so, naming the file; a link stays a link and its target takes the change; nothing is left
// behind either way.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../settings/SettingsTestUtil.h"
#include "core/FileUtils.h"
#include "satellites/FlareMirrors.h"
#include "satellites/RadioFreqs.h"
#include "satellites/SatDatabase.h"
#include "settings/ObserverList.h"
#include "views/FinderStore.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Writer {
  const char* file;
  // Brings the working directory to where the user stands before his save (a first start has
  // written the settings files, say); run before anything is protected.
  std::function<void(kvtest::OptionsDir&)> prepare;
  // Makes one change as the user's command does and saves it as that command does.
  std::function<bool(kvtest::OptionsDir&, wxString&)> save;
  // What the saved file holds after the change.
  std::string changed;
};

// The settings files as a first start leaves them, the finder lists among them (the main window
// loads those).
void StartedWithFinder(kvtest::OptionsDir& dir) {
  dir.Make();
  { CFinderStore store; }
  dir.Close();
}

std::vector<Writer> Writers() {
  return {
      {"Ini/observer.ini",
       [](kvtest::OptionsDir& dir) {
         dir.Make();
         dir.Close();
       },
       [](kvtest::OptionsDir& dir, wxString& error) {
         COptions& options = dir.Make();
         options.MoveObserver(12.5, 0, 0);
         return options.FlushIniFiles(&error);
       },
       "value=[12.5"},
      {"Ini/eyepieces.ini", StartedWithFinder,
       [](kvtest::OptionsDir& dir, wxString& error) {
         dir.Make();
         CFinderStore store;
         Eyepiece wide;
         wide.field = 2.5;
         wide.description = "wide";
         store.GetEyepieces().push_back(wide);
         return store.Save(&error);
       },
       ", wide, "},
      {"Ini/ccds.ini", StartedWithFinder,
       [](kvtest::OptionsDir& dir, wxString& error) {
         dir.Make();
         CFinderStore store;
         CCD camera;
         camera.width = 1;
         camera.height = 0.5;
         camera.description = "camera";
         store.GetCcds().push_back(camera);
         return store.Save(&error);
       },
       ", camera, "},
      {"Data/observer.dat", nullptr,
       [](kvtest::OptionsDir& dir, wxString& error) {
         CObserverList& sites = *dir.Make().GetObserverList();
         sites.GetArray().Add(new CObserver(47.5, 8.5, 400, 1, "Home"));
         return sites.Save(&error);
       },
       "[Home] 47.5"},
      {"Data/fovpresets.dat", nullptr,
       [](kvtest::OptionsDir& dir, wxString& error) {
         COptions& options = dir.Make();
         auto* preset = new FovPreset;
         preset->fov = 7;
         options.GetFovPresets()->Add(preset);
         return options.SaveFovPresets(&error);
       },
       "7.0000 false false false"},
      {"Data/flares.dat", nullptr,
       [](kvtest::OptionsDir&, wxString& error) {
         MirrorTable table;
         table[25544].push_back(CMirror("MMA", 0.5, 1, 0.1, true));
         return SaveMirrorFile("Data/flares.dat", table, &error);
       },
       "25544 MMA "},
      {"Data/freqs.dat", nullptr,
       [](kvtest::OptionsDir&, wxString& error) {
         FreqTable table;
         table[7530].push_back(CFreq("Beacon", 145.8));
         return SaveFreqFile("Data/freqs.dat", table, &error);
       },
       "7530, 145.800000"},
      {"Data/satellites.dat",
       [](kvtest::OptionsDir& dir) { dir.Write("tle/.keep", ""); },
       [](kvtest::OptionsDir&, wxString& error) {
         CSatDatabase db;
         db.AddCatalogEntry(SatEntryInfo("visual.txt", 25544, 999, "24001.5", 2460311.0));
         return db.SaveCatalog(CSatDatabase::kCatalogPath, &error);
       },
       "25544"},
  };
}

// Gives the folder its bits back when a case ends, so that it can be cleared away.
struct FolderModeRestored {
  std::string path;
  ~FolderModeRestored() { chmod(path.c_str(), 0755); }
};

TEST(SaveTargets, AProtectedFileOrFolderKeepsItsBytesAndTheSaveNamesIt) {
  const std::string kept = "# the user's own line\n";
  enum class Protection { FileBits, FolderBits, OtherAccount };
  const struct {
    const char* what;
    Protection how;
  } protections[] = {
      {"file without write bits", Protection::FileBits},
      {"folder without write bits", Protection::FolderBits},
      // As the superuser the system lets every write through; the check stands in for a file of another
      // account, as a user without the superuser's rights meets it.
      {"file of another account", Protection::OtherAccount},
  };
  for (const Writer& w : Writers())
    for (const auto& p : protections) {
      SCOPED_TRACE(std::string(w.file) + ", " + p.what);
      kvtest::OptionsDir dir;
      if (w.prepare) w.prepare(dir);
      const std::string target = dir.Path(w.file);
      const std::string folder = target.substr(0, target.rfind('/'));
      // A settings file the start has written keeps those lines; the others hold the user's line only.
      if (!fs::exists(target)) dir.Write(w.file, kept);
      const std::string before = dir.Read(w.file);
      const std::vector<std::string> entries = Entries(folder);
      FolderModeRestored restore{folder};
      WriteAccessCheck previous;
      if (p.how == Protection::FileBits) {
        ASSERT_EQ(chmod(target.c_str(), 0444), 0);
      } else if (p.how == Protection::FolderBits) {
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
      } else {
        previous = SetWriteAccessCheck([file = std::string(w.file)](const std::string& path) {
          const bool isTarget = path == file || (path.size() > file.size() &&
                                                 path.compare(path.size() - file.size() - 1, std::string::npos,
                                                              "/" + file) == 0);
          return !isTarget && MayWrite(path);
        });
      }

      wxString error;
      EXPECT_FALSE(w.save(dir, error));
      // Only the file that holds the change and could not take it is named.
      EXPECT_TRUE(error.StartsWith("Error while writing file ")) << error;
      EXPECT_TRUE(error.Contains(wxString(w.file).AfterLast('/'))) << error;
      EXPECT_TRUE(error.Contains("write-protected")) << error;
      EXPECT_FALSE(error.Contains("\n")) << error;
      dir.Close();  // the save at quit passes over it as well
      if (p.how == Protection::OtherAccount) SetWriteAccessCheck(previous);
      EXPECT_EQ(dir.Read(w.file), before);
      EXPECT_EQ(Entries(folder), entries);
    }
}

// A file that is there and cannot be read (mode 0200, played for the superuser by the read check) is
// never replaced by what the program holds without it: the save fails and names the file and why, and
// the save at quit passes over it.
TEST(SaveTargets, AFileThatDoesNotReadKeepsItsBytesAndTheSaveNamesIt) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.file);
    kvtest::OptionsDir dir;
    if (w.prepare) w.prepare(dir);
    const std::string target = dir.Path(w.file);
    if (!fs::exists(target)) dir.Write(w.file, "# the user's own line\n");
    const std::string before = dir.Read(w.file);
    const std::string folder = target.substr(0, target.rfind('/'));
    const std::vector<std::string> entries = Entries(folder);
    {
      kvtest::UnreadableFile unreadable(target);
      wxString error;
      EXPECT_FALSE(w.save(dir, error));
      EXPECT_EQ(error, wxString("Error while opening file ") + w.file + ": Permission denied");
      dir.Close();
    }
    EXPECT_EQ(dir.Read(w.file), before);
    EXPECT_EQ(Entries(folder), entries);
  }
}

// A list loaded while its file did not read lacks that file's entries: a save of it, even once the file
// reads again, would drop them. No save of that run writes the file; each says why.
TEST(SaveTargets, AListWhoseFileDidNotReadIsNotSavedEvenOnceTheFileReads) {
  kvtest::OptionsDir dir;
  dir.Write("tle/.keep", "");
  dir.Write("Data/.keep", "");
  {
    COptions& options = dir.Make();
    options.GetObserverList()->GetArray().Add(new CObserver(47.5, 8.5, 400, 1, "Home"));
    ASSERT_TRUE(options.GetObserverList()->Save());
    options.GetFovPresets()->Add(new FovPreset);
    ASSERT_TRUE(options.SaveFovPresets());
    CSatDatabase db;
    db.AddCatalogEntry(SatEntryInfo("visual.txt", 25544, 999, "24001.5", 2460311.0));
    db.SetMirrorsForNorad(25544, {CMirror("MMA", 0.5, 1, 0.1, true)});
    db.GetFreqsForNorad(7530).push_back(CFreq("Beacon", 145.8));
    ASSERT_TRUE(db.SaveMirrors());
    ASSERT_TRUE(db.SaveFreqs());
    dir.Close();
  }
  const std::vector<std::string> files = {"Data/observer.dat", "Data/fovpresets.dat", "Data/satellites.dat",
                                          "Data/flares.dat", "Data/freqs.dat"};
  std::vector<std::string> held;
  for (const std::string& f : files) held.push_back(dir.Read(f));
  for (const std::string& bytes : held) ASSERT_FALSE(bytes.empty());

  std::unique_ptr<CSatDatabase> db;
  {
    std::vector<std::unique_ptr<kvtest::UnreadableFile>> unreadable;
    for (const std::string& f : files) unreadable.push_back(std::make_unique<kvtest::UnreadableFile>(dir.Path(f)));
    COptions& options = dir.Make();
    EXPECT_EQ(options.GetUnreadFiles().size(), 2u);
    db = std::make_unique<CSatDatabase>();
    EXPECT_EQ(db->GetUnreadFiles().size(), 3u);
  }
  COptions& options = *g_options;
  const std::vector<std::function<bool(wxString&)>> saves = {
      [&](wxString& e) { return options.GetObserverList()->Save(&e); },
      [&](wxString& e) { return options.SaveFovPresets(&e); },
      [&](wxString& e) { return db->SaveCatalog(CSatDatabase::kCatalogPath, &e); },
      [&](wxString& e) { return db->SaveMirrors(&e); },
      [&](wxString& e) { return db->SaveFreqs(&e); },
  };
  for (size_t i = 0; i < files.size(); ++i) {
    wxString error;
    EXPECT_FALSE(saves[i](error)) << files[i];
    EXPECT_EQ(error, "Error while opening file " + files[i] + ": Permission denied");
  }
  db.reset();
  dir.Close();
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(dir.Read(files[i]), held[i]) << files[i];
}

TEST(SaveTargets, ALinkStaysALinkAndItsTargetTakesTheChange) {
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.file);
    kvtest::OptionsDir dir;
    if (w.prepare) w.prepare(dir);
    const std::string link = dir.Path(w.file);
    const std::string folder = link.substr(0, link.rfind('/'));
    fs::create_directories(folder);
    const std::string target = dir.Path(std::string("elsewhere/") + wxString(w.file).AfterLast('/').ToStdString());
    if (fs::exists(link)) {
      kvtest::WriteFile(target, dir.Read(w.file));
      fs::remove(link);
    } else {
      kvtest::WriteFile(target, "# the user's own line\n");
    }
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    fs::create_symlink(target, link);
    const std::vector<std::string> entries = Entries(folder), elsewhere = Entries(dir.Path("elsewhere"));

    wxString error;
    EXPECT_TRUE(w.save(dir, error)) << error;
    dir.Close();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(Contains(kvtest::ReadFile(target), w.changed)) << kvtest::ReadFile(target);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(folder), entries);
    EXPECT_EQ(Entries(dir.Path("elsewhere")), elsewhere);
  }
}

}  // namespace
