// Paths, files written through a temporary name, and the boot log.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "core/BootLog.h"
#include "core/FileUtils.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PathTest, JoinWithExactlyOneSeparator) {
  struct Case {
    const char* dir;
    const char* name;
    const char* joined;
  };
  const Case cases[] = {
      {"tle", "visual.txt", "tle/visual.txt"}, {"tle/", "visual.txt", "tle/visual.txt"},
      {"tle//", "/x", "/x"},                   {"./tle", "a/b.txt", "./tle/a/b.txt"},
      {"", "Ini/sky.ini", "Ini/sky.ini"},      {"/", "etc", "/etc"},
      {"dir", "/abs/file", "/abs/file"},       {"C\\data", "tle\\a.txt", "C/data/tle/a.txt"},
      {"dir", "", "dir"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinPath(wxString(c.dir), wxString(c.name)), c.joined) << c.dir << " + " << c.name;
    EXPECT_EQ(JoinPath(std::string(c.dir), std::string(c.name)), c.joined);
  }
  EXPECT_TRUE(IsAbsolutePath("/x"));
  EXPECT_FALSE(IsAbsolutePath("x/y"));
}

TEST(PathTest, NormalPathsHaveSingleSeparatorsAndNoDotSegments) {
  const struct {
    const char* path;
    const char* normal;
  } cases[] = {
      {"/tmp/work/./tle", "/tmp/work/tle"}, {"/tmp//work///tle/", "/tmp/work/tle/"},
      {"./tle", "tle"},                     {"a/b/../c", "a/c"},
      {"../x/./y", "../x/y"},               {"/../etc", "/etc"},
      {".", "."},                           {"tle\\visual.txt", "tle/visual.txt"},
      {"/", "/"},                           {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalPath(c.path), c.normal) << c.path;
  EXPECT_EQ(AbsolutePath("./tle", "/tmp/work/"), "/tmp/work/tle");
  EXPECT_EQ(AbsolutePath("/srv/./tle", "/tmp/work"), "/srv/tle");
  EXPECT_EQ(AbsolutePath("C:\\tle", "/tmp/work"), "C:\\tle");
}

TEST(PathTest, StoredPathsInThisSystemsForm) {
  struct Case {
    const char* stored;
    const char* path;
  } cases[] = {
      {"\\tle", "tle"},  // the working directory's drive: relative to the working directory
      {"\\elements\\2024\\", "elements/2024/"},
      {"./tle", "./tle"},
      {"tle\\old", "tle/old"},
      {"/srv/tle", "/srv/tle"},
      {"\\\\server\\share", "//server/share"},  // a network path stays absolute
      {"C:\\tle", "C:\\tle"},                  // a drive path is left as it is
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredPath(c.stored), c.path) << c.stored;
}

TEST(PathTest, ResolvesFoldersWhateverTheirCase) {
  kvtest::TempDir dir;
  ASSERT_TRUE(kvtest::WriteFile(dir / "Bitmaps/splash.jpg", "x"));
  const wxString root = wxString::FromUTF8(dir.path());
  EXPECT_EQ(ResolvePath(root + "/bitmaps/splash.jpg"), root + "/Bitmaps/splash.jpg");
  EXPECT_EQ(ResolvePath(root + "/BITMAPS/SPLASH.JPG"), root + "/Bitmaps/splash.jpg");
  EXPECT_EQ(ResolvePath(root + "\\Bitmaps\\splash.jpg"), root + "/Bitmaps/splash.jpg");
  // Nothing matches: the path as given, with slashes.
  EXPECT_EQ(ResolvePath(root + "/bitmaps/missing.jpg"), root + "/bitmaps/missing.jpg");
}

TEST(AtomicWriteTest, ReplacesTheFileAndKeepsItsPermissions) {
  kvtest::TempDir dir;
  const std::string target = dir / "observer.dat";
  wxString error;
  ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(target), "first\n", &error)) << error;
  EXPECT_EQ(kvtest::ReadFile(target), "first\n");
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  wxArrayString lines;
  lines.Add("a");
  lines.Add(wxString::FromUTF8("b \xC2\xB0"));
  ASSERT_TRUE(WriteLinesAtomic(wxString::FromUTF8(target), lines, &error)) << error;
  EXPECT_EQ(kvtest::ReadFile(target), "a\nb \xC2\xB0\n");
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // No temporary file is left beside it.
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>({"observer.dat"}));
}

TEST(AtomicWriteTest, FailureLeavesEverythingAsItWas) {
  kvtest::TempDir dir;
  // The target is a folder: the rename fails after the data was written.
  ASSERT_TRUE(kvtest::WriteFile(dir / "satellites.dat/keep.txt", "keep"));
  wxString error;
  EXPECT_FALSE(WriteFileAtomic(wxString::FromUTF8(dir / "satellites.dat"), "new", &error));
  EXPECT_TRUE(error.StartsWith("Error while writing file ")) << error;
  EXPECT_EQ(kvtest::ReadFile(dir / "satellites.dat/keep.txt"), "keep");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>({"satellites.dat"}));
  // The folder does not exist: nothing can be created.
  error.clear();
  EXPECT_FALSE(WriteFileAtomic(wxString::FromUTF8(dir / "no/such.dat"), "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteFileAtomic(wxString::FromUTF8(dir / "no/such.dat"), "new"));  // no error text wanted
}

TEST(BootLogTest, AppendsLinesAndKeepsEarlierOnes) {
  kvtest::TempDir dir(true);
  ASSERT_TRUE(kvtest::WriteFile("bootlog.txt", "earlier line\nand the last one without its end"));
  AppendBootLog("Warning:In ini file: sky. Failed to find var: [SkyFov]. Using default value.");
  AppendBootLog(wxString::FromUTF8("degree \xC2\xB0"));
  std::vector<std::string> lines = Lines(kvtest::ReadFile("bootlog.txt"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "earlier line");
  EXPECT_EQ(lines[1], "and the last one without its end");
  // "<date> <time> <message>"
  const std::string suffix = " Warning:In ini file: sky. Failed to find var: [SkyFov]. Using default value.";
  ASSERT_GT(lines[2].size(), suffix.size() + 4);
  EXPECT_EQ(lines[2].substr(lines[2].size() - suffix.size()), suffix);
  EXPECT_TRUE(isdigit(static_cast<unsigned char>(lines[2][0]))) << lines[2];
  EXPECT_NE(lines[2].find(':'), std::string::npos) << "no time in " << lines[2];
  EXPECT_EQ(lines[3].substr(lines[3].size() - 9), "degree \xC2\xB0");

  // Many messages at once: one line each, in order, after what was there.
  wxArrayString batch;
  batch.Add("first of three");
  batch.Add("second of three");
  batch.Add("third of three");
  AppendBootLogLines(batch);
  lines = Lines(kvtest::ReadFile("bootlog.txt"));
  ASSERT_EQ(lines.size(), 7u);
  for (size_t i = 0; i < 3; ++i) {
    const std::string want = " " + batch[i].utf8_string();
    EXPECT_EQ(lines[4 + i].substr(lines[4 + i].size() - want.size()), want);
  }
}

TEST(BootLogTest, ConcurrentAppendsLoseNothing) {
  kvtest::TempDir dir(true);
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 40; ++i) AppendBootLog(wxString::Format("thread %d line %d", t, i));
    });
  for (auto& th : threads) th.join();
  std::vector<std::string> lines = Lines(kvtest::ReadFile("bootlog.txt"));
  ASSERT_EQ(lines.size(), 240u);
  for (int t = 0; t < 6; ++t)
    for (int i = 0; i < 40; ++i) {
      std::string want = " thread " + std::to_string(t) + " line " + std::to_string(i);
      int found = 0;
      for (const std::string& l : lines)
        if (l.size() >= want.size() && l.compare(l.size() - want.size(), want.size(), want) == 0) ++found;
      EXPECT_EQ(found, 1) << want;
    }
}

TEST(BootLogTest, UnwritableLogIsSkippedQuietly) {
  kvtest::TempDir dir(true);
  fs::create_directory("bootlog.txt");  // cannot be opened as a file
  EXPECT_NO_THROW(AppendBootLog("lost quietly"));
  EXPECT_NO_THROW(ClearBootLog());
  EXPECT_TRUE(fs::is_directory("bootlog.txt"));
}

TEST(BootLogTest, ClearEmptiesAnExistingLogOnly) {
  kvtest::TempDir dir(true);
  ClearBootLog();
  EXPECT_FALSE(fs::exists("bootlog.txt"));
  AppendBootLog("one");
  ClearBootLog();
  EXPECT_TRUE(fs::exists("bootlog.txt"));
  EXPECT_EQ(kvtest::ReadFile("bootlog.txt"), "");
  AppendBootLog("two");
  EXPECT_EQ(Lines(kvtest::ReadFile("bootlog.txt")).size(), 1u);
}

}  // namespace
