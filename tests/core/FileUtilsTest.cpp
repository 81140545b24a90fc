// Paths, files written through a temporary name, and the boot log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/TextFile.h"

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
      {"dir", "/abs/file", "/abs/file"},       {"dir", "", "dir"},
      // A backslash is a byte of a name, never a separator.
      {"C\\data", "tle\\a.txt", "C\\data/tle\\a.txt"}, {"x\\", "\\b", "x\\/\\b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinPath(wxString(c.dir), wxString(c.name)), c.joined) << c.dir << " + " << c.name;
    EXPECT_EQ(JoinPath(std::string(c.dir), std::string(c.name)), c.joined);
  }
  // Names as the system gives them are bytes, which need not be UTF-8 text.
  EXPECT_EQ(JoinPath(std::string("old/m\xFCnchen/"), std::string("/a\xE9.txt")), "/a\xE9.txt");
  EXPECT_EQ(JoinPath(std::string("old/m\xFCnchen//"), std::string("a\xE9.txt")), "old/m\xFCnchen/a\xE9.txt");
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
      {".", "."},                           {"tle\\visual.txt", "tle\\visual.txt"},
      {"a\\..\\b/./c", "a\\..\\b/c"},           {"/", "/"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalPath(c.path), c.normal) << c.path;
  EXPECT_EQ(AbsolutePath("./tle", "/tmp/work/"), "/tmp/work/tle");
  EXPECT_EQ(AbsolutePath("/srv/./tle", "/tmp/work"), "/srv/tle");
  EXPECT_EQ(AbsolutePath("C:\\tle", "/tmp/work"), "C:\\tle");
  EXPECT_EQ(AbsolutePath("\\tle", "/tmp/work"), "/tmp/work/\\tle");  // no stored path: a name
  EXPECT_FALSE(IsAbsolutePath("\\x"));
}

TEST(PathTest, StoredPathsInThisSystemsForm) {
  struct Case {
    const char* stored;
    const char* path;
  } cases[] = {
      {"\\tle", "tle"},  // the working directory's drive: relative to the working directory
      {"\\", ""},
      // Only that leading backslash means anything; every other one is part of a name.
      {"\\elements\\2024\\", "elements\\2024\\"},
      {"tle\\old", "tle\\old"},
      {"\\\\server\\share", "\\\\server\\share"},
      {"./tle", "./tle"},
      {"/srv/tle", "/srv/tle"},
      {"C:\\tle", "C:\\tle"},  // a drive path is left as it is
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
  // A backslash is part of a name: "Bitmaps\\splash.jpg" is a file of its own beside the folder.
  ASSERT_TRUE(kvtest::WriteFile(dir / "Bitmaps\\splash.jpg", "y"));
  EXPECT_EQ(ResolvePath(root + "/bitmaps\\SPLASH.jpg"), root + "/Bitmaps\\splash.jpg");
  EXPECT_EQ(ResolvePath(root + "/bitmaps\\missing.jpg"), root + "/bitmaps\\missing.jpg");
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

struct FileId {
  ino_t inode = 0;
  struct timespec mtime {};
  nlink_t links = 0;
  mode_t mode = 0;
};

FileId IdOf(const std::string& path) {
  struct stat st;
  FileId id;
  if (stat(path.c_str(), &st) == 0) id = {st.st_ino, st.st_mtim, st.st_nlink, st.st_mode & 07777};
  return id;
}

bool SameFile(const FileId& a, const FileId& b) {
  return a.inode == b.inode && a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec &&
         a.links == b.links && a.mode == b.mode;
}

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The file's time an hour back, so that a rewrite within the same clock tick still shows.
void Age(const std::string& path) {
  struct timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Gives a path its permission bits back when the test ends, so that the folder can be removed.
struct ModeRestored {
  std::string path;
  mode_t mode;
  ~ModeRestored() { chmod(path.c_str(), mode); }
};

// The writer on a file system of the case's abilities while the object lives.
struct FileSystemPlayed {
  explicit FileSystemPlayed(WriterAbilities abilities) : previous(SetWriterAbilities(abilities)) {}
  ~FileSystemPlayed() { SetWriterAbilities(previous); }
  WriterAbilities previous;
};

// The ways a file can be written and placed: the file systems the writer meets.
const struct FileSystem {
  const char* what;
  WriterAbilities abilities;
} kFileSystems[] = {
    {"unnamed temporary files", {true, true}},
    {"named temporary files", {false, true}},
    {"named temporary files, no rename that refuses a taken name", {false, false}},
};

// Whether the folder's file system makes files without a name, as the writer's first way needs.
bool MakesUnnamedFiles(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// The temporary file's name alone, where a file system gives it one while it is written.
std::vector<std::string> TemporaryMeanwhile(const FileSystem& fs, const std::string& folder) {
  return fs.abilities.unnamedFiles && MakesUnnamedFiles(folder) ? std::vector<std::string>()
                                                                : std::vector<std::string>{"temporary"};
}

// The names in the folder with every temporary file's name as "temporary".
std::vector<std::string> EntriesNamingTemporaries(const std::string& dir) {
  std::vector<std::string> names = Entries(dir);
  for (std::string& name : names)
    if (IsAtomicWriteTempName(name)) name = "temporary";
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicWriteTest, ALinkStaysALinkAndItsTargetTakesTheChange) {
  kvtest::TempDir dir;
  ASSERT_TRUE(kvtest::WriteFile(dir / "elsewhere/observer.dat", "old\n"));
  ASSERT_EQ(chmod((dir / "elsewhere/observer.dat").c_str(), 0640), 0);
  fs::create_directory(dir / "Data");
  // A chain: an absolute link to a relative one, which climbs out of its folder.
  fs::create_symlink("../elsewhere/observer.dat", dir / "Data/inner.dat");
  fs::create_symlink(dir / "Data/inner.dat", dir / "Data/observer.dat");
  wxString error;
  ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(dir / "Data/observer.dat"), "new\n", &error)) << error;
  EXPECT_TRUE(IsLink(dir / "Data/observer.dat"));
  EXPECT_TRUE(IsLink(dir / "Data/inner.dat"));
  EXPECT_EQ(kvtest::ReadFile(dir / "elsewhere/observer.dat"), "new\n");
  EXPECT_EQ(IdOf(dir / "elsewhere/observer.dat").mode, 0640u);
  EXPECT_EQ(Entries(dir / "Data"), std::vector<std::string>({"inner.dat", "observer.dat"}));
  EXPECT_EQ(Entries(dir / "elsewhere"), std::vector<std::string>({"observer.dat"}));

  // A link to a file not made yet makes it where the link points.
  fs::create_symlink("new/fovpresets.dat", dir / "Data/fovpresets.dat");
  fs::create_directory(dir / "Data/new");
  ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(dir / "Data/fovpresets.dat"), "x\n", &error)) << error;
  EXPECT_TRUE(IsLink(dir / "Data/fovpresets.dat"));
  EXPECT_EQ(kvtest::ReadFile(dir / "Data/new/fovpresets.dat"), "x\n");

  // A relative link whose text is no UTF-8 (a folder from an old archive) is followed by its bytes.
  const std::string latin = dir / "m\xFCnchen";
  ASSERT_TRUE(kvtest::WriteFile(latin + "/flares.dat", "old\n"));
  fs::create_symlink("../m\xFCnchen/flares.dat", dir / "Data/flares.dat");
  ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(dir / "Data/flares.dat"), "new\n", &error)) << error;
  EXPECT_TRUE(IsLink(dir / "Data/flares.dat"));
  EXPECT_EQ(kvtest::ReadFile(latin + "/flares.dat"), "new\n");
  EXPECT_EQ(Entries(latin), std::vector<std::string>({"flares.dat"}));

  // A backslash in a link's text is part of the name it points at: the file "x\\sites.dat" takes the
  // change, not "sites.dat" in the folder "x".
  ASSERT_TRUE(kvtest::WriteFile(dir / "Data/x\\sites.dat", "old\n"));
  ASSERT_TRUE(kvtest::WriteFile(dir / "Data/x/sites.dat", "another file\n"));
  fs::create_symlink("x\\sites.dat", dir / "Data/sites.dat");
  ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(dir / "Data/sites.dat"), "new\n", &error)) << error;
  EXPECT_TRUE(IsLink(dir / "Data/sites.dat"));
  EXPECT_EQ(kvtest::ReadFile(dir / "Data/x\\sites.dat"), "new\n");
  // The same for a name given with one.
  ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(dir / "Data/x\\sites.dat"), "newer\n", &error)) << error;
  EXPECT_EQ(kvtest::ReadFile(dir / "Data/x\\sites.dat"), "newer\n");
  EXPECT_EQ(kvtest::ReadFile(dir / "Data/x/sites.dat"), "another file\n");
  EXPECT_EQ(Entries(dir / "Data/x"), std::vector<std::string>({"sites.dat"}));

  // Links in a circle: refused with the reason, nothing made.
  fs::create_symlink("b.dat", dir / "Data/a.dat");
  fs::create_symlink("a.dat", dir / "Data/b.dat");
  error.clear();
  EXPECT_FALSE(WriteFileAtomic(wxString::FromUTF8(dir / "Data/a.dat"), "x\n", &error));
  EXPECT_TRUE(error.Contains("symbolic links")) << error;
  EXPECT_TRUE(IsLink(dir / "Data/a.dat"));
}

TEST(AtomicWriteTest, BytesTheFileHoldsAreNotWrittenAgain) {
  kvtest::TempDir dir;
  const std::string target = dir / "common.ini";
  ASSERT_TRUE(kvtest::WriteFile(target, "Language value=[english]\n"));
  ASSERT_EQ(link(target.c_str(), (dir / "hard.ini").c_str()), 0);
  Age(target);
  const FileId before = IdOf(target);
  wxString error;
  ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(target), "Language value=[english]\n", &error)) << error;
  EXPECT_TRUE(SameFile(IdOf(target), before));
  // Even a file that may not be written: there is nothing to write.
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  EXPECT_TRUE(WriteFileAtomic(wxString::FromUTF8(target), "Language value=[english]\n", &error)) << error;
  ASSERT_EQ(chmod(target.c_str(), 0644), 0);
  // An empty file and no file are not the same: writing nothing makes the file.
  EXPECT_TRUE(WriteFileAtomic(wxString::FromUTF8(dir / "empty.ini"), "", &error)) << error;
  EXPECT_TRUE(fs::exists(dir / "empty.ini"));
  // One byte more is a change.
  ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(target), "Language value=[english]\n\n", &error)) << error;
  EXPECT_NE(IdOf(target).inode, before.inode);
}

// A protected file or folder keeps what it holds, and the reason is given: as the superuser (where the
// system grants every write) by the missing write bits, and for any account through the check a test
// puts in place of the system's.
TEST(AtomicWriteTest, AFileOrFolderTheUserMayNotWriteIsNotReplaced) {
  struct Case {
    const char* what;
    mode_t fileMode, folderMode;
    bool refusedByCheck;
    const char* reason;
  } cases[] = {
      {"file without write bits", 0444, 0755, false, "the file is write-protected"},
      {"folder without write bits", 0644, 0555, false, "is write-protected"},
      {"file of another account", 0644, 0755, true, "the file is write-protected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvtest::TempDir dir;
    const std::string folder = dir / "Data";
    const std::string target = folder + "/observer.dat";
    ASSERT_TRUE(kvtest::WriteFile(target, "[Home] 1 2 3 4\n"));
    // The same through a link from a folder the user may write.
    fs::create_symlink(target, dir / "linked.dat");
    ASSERT_EQ(chmod(target.c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    ModeRestored restore{folder, 0755};
    WriteAccessCheck previous;
    if (c.refusedByCheck)
      previous = SetWriteAccessCheck([target](const std::string& path) { return path != target && MayWrite(path); });
    const FileId before = IdOf(target);
    for (const std::string& path : {target, dir / "linked.dat"}) {
      wxString error;
      EXPECT_FALSE(WriteFileAtomic(wxString::FromUTF8(path), "[Away] 5 6 7 8\n", &error)) << path;
      EXPECT_TRUE(error.StartsWith("Error while writing file " + wxString::FromUTF8(path) + ": ")) << error;
      EXPECT_TRUE(error.Contains(c.reason)) << error;
      EXPECT_TRUE(IsWriteProtected(wxString::FromUTF8(path)));
    }
    if (c.refusedByCheck) SetWriteAccessCheck(previous);
    EXPECT_EQ(kvtest::ReadFile(target), "[Home] 1 2 3 4\n");
    EXPECT_TRUE(SameFile(IdOf(target), before));
    EXPECT_EQ(Entries(folder), std::vector<std::string>({"observer.dat"}));
    EXPECT_TRUE(IsLink(dir / "linked.dat"));
  }
  // The default check is back: a plain file may be written again.
  kvtest::TempDir dir;
  EXPECT_FALSE(IsWriteProtected(wxString::FromUTF8(dir / "new.dat")));
  EXPECT_TRUE(WriteFileAtomic(wxString::FromUTF8(dir / "new.dat"), "x"));
}

// A file written a piece at a time leaves the target as it was until Commit, whatever the pieces'
// sizes (a byte, and more than the writer holds at once), and meanwhile nothing beside it but its
// temporary file where the file system gives that a name; abandoned, or dropped without Commit, it
// leaves nothing. Bytes the target holds already are not written again, even over a file that may not
// be written; other bytes are refused there.
TEST(AtomicWriteTest, AFileWrittenInPiecesTakesThePlaceOfTheOldOnlyAtCommit) {
  for (const FileSystem& fileSystem : kFileSystems) {
    SCOPED_TRACE(fileSystem.what);
    FileSystemPlayed played(fileSystem.abilities);
    kvtest::TempDir dir;
    const std::string target = dir / "run.txt";
    ASSERT_TRUE(kvtest::WriteFile(target, "old\n"));
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    std::string all;
    for (size_t size : {size_t{1}, size_t{4000}, size_t{200000}, size_t{1}, size_t{70000}, size_t{3}})
      all += std::string(size, static_cast<char>('a' + all.size() % 26)) + "\n";
    std::string reason;
    std::vector<std::string> meanwhile = TemporaryMeanwhile(fileSystem, dir.path());
    meanwhile.push_back("run.txt");
    std::sort(meanwhile.begin(), meanwhile.end());
    {
      AtomicFileWriter file;
      ASSERT_TRUE(file.Open(wxString::FromUTF8(target), &reason)) << reason;
      for (size_t at = 0, piece = 1; at < all.size(); at += piece, piece = piece * 7 % 100003 + 1)
        ASSERT_TRUE(file.Write(all.substr(at, piece)));
      EXPECT_EQ(kvtest::ReadFile(target), "old\n");
      EXPECT_EQ(EntriesNamingTemporaries(dir.path()), meanwhile);
      ASSERT_TRUE(file.Commit(&reason)) << reason;
    }
    EXPECT_EQ(kvtest::ReadFile(target), all);
    EXPECT_EQ(IdOf(target).mode, 0640u);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>({"run.txt"}));

    for (bool abandon : {true, false}) {
      AtomicFileWriter file;
      ASSERT_TRUE(file.Open(wxString::FromUTF8(target), &reason)) << reason;
      file.Write(std::string(100000, 'x'));
      if (abandon) file.Abandon();
    }
    EXPECT_EQ(kvtest::ReadFile(target), all);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>({"run.txt"}));

    Age(target);
    const FileId before = IdOf(target);
    for (mode_t mode : {0640, 0440}) {
      ASSERT_EQ(chmod(target.c_str(), mode), 0);
      AtomicFileWriter same;
      ASSERT_TRUE(same.Open(wxString::FromUTF8(target), &reason)) << reason;
      same.Write(all.substr(0, 100));
      same.Write(all.substr(100));
      EXPECT_TRUE(same.Commit(&reason)) << reason;
      ASSERT_EQ(chmod(target.c_str(), 0640), 0);
      EXPECT_TRUE(SameFile(IdOf(target), before)) << mode;
    }
    ASSERT_EQ(chmod(target.c_str(), 0440), 0);
    AtomicFileWriter other;
    ASSERT_TRUE(other.Open(wxString::FromUTF8(target), &reason)) << reason;
    other.Write(all + "one more line\n");
    EXPECT_FALSE(other.Commit(&reason));
    EXPECT_EQ(reason, "the file is write-protected");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    EXPECT_TRUE(SameFile(IdOf(target), before));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>({"run.txt"}));
  }
}

// A new file has no name until Commit: before it at most the hidden temporary file is there, so a
// writer killed half-way leaves nothing under the name; abandoned, it leaves nothing at all. A folder
// the user may not write refuses it at once, before any byte is made.
TEST(AtomicWriteTest, ANewFileHasNoNameUntilCommit) {
  for (const FileSystem& fileSystem : kFileSystems) {
    SCOPED_TRACE(fileSystem.what);
    FileSystemPlayed played(fileSystem.abilities);
    kvtest::TempDir dir;
    const std::string target = dir / "2026-12-12 09-05-07.txt";
    std::string reason;
    for (bool commit : {false, true}) {
      AtomicFileWriter file;
      ASSERT_TRUE(file.OpenNew(wxString::FromUTF8(target), &reason)) << reason;
      file.Write(std::string(200000, 'r'));
      EXPECT_EQ(EntriesNamingTemporaries(dir.path()), TemporaryMeanwhile(fileSystem, dir.path()));
      if (!commit) continue;
      ASSERT_TRUE(file.Commit(&reason)) << reason;
      EXPECT_EQ(file.Placed().utf8_string(), target);
    }
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>({"2026-12-12 09-05-07.txt"}));
    EXPECT_EQ(kvtest::ReadFile(target), std::string(200000, 'r'));
    EXPECT_EQ(IdOf(target).mode, 0644u);
    EXPECT_EQ(IdOf(target).links, 1u);

    const std::string folder = dir / "Ephemeris";
    fs::create_directory(folder);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    ModeRestored restore{folder, 0755};
    AtomicFileWriter refused;
    EXPECT_FALSE(refused.OpenNew(wxString::FromUTF8(folder + "/run.txt"), &reason));
    EXPECT_EQ(reason, "the folder " + folder + " is write-protected");
    EXPECT_TRUE(Entries(folder).empty());
  }
}

// The free names of a series: the name itself, else a number before its extension. Anything that has
// a name takes it, a link that leads nowhere too; a dot that begins a name starts no extension. A name
// of the series goes on with the next free number, not with a series of its own; a number the series
// would not write ("02") is part of the name.
TEST(PathTest, FreeFileNamesNumberTheNameBeforeItsExtension) {
  kvtest::TempDir dir;
  fs::create_directory(dir / "v1.2");
  for (const char* name : {"run.txt", "run (2).txt", "v1.2/notes", ".hidden", "T (2).txt", "T (3).txt",
                           "copy (1).txt", "old (02).txt", "x (2) (2).txt", ".hidden (2)"})
    ASSERT_TRUE(kvtest::WriteFile(dir / name, "")) << name;
  fs::create_symlink("nowhere", dir / "linked.txt");
  const struct {
    const char* wanted;
    const char* free;
  } cases[] = {
      {"new.txt", "new.txt"},           {"run.txt", "run (3).txt"},
      {"v1.2/notes", "v1.2/notes (2)"}, {".hidden", ".hidden (3)"},
      {"linked.txt", "linked (2).txt"}, {"run (2).txt", "run (3).txt"},
      {"T (2).txt", "T (4).txt"},       {"copy (1).txt", "copy (2).txt"},
      {"old (02).txt", "old (02) (2).txt"}, {"x (2) (2).txt", "x (2) (3).txt"},
      {".hidden (2)", ".hidden (3)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FreeFileName(wxString::FromUTF8(dir / c.wanted)).utf8_string(), dir / c.free) << c.wanted;
}

// Every way of writing and placing a file keeps what a save promises: the file through its links,
// its mode, no rewrite of bytes it holds, no replacing of a protected file; a new file never replaces
// one that took its name meanwhile and goes on with the series ("T (2).txt" taken gives
// "T (3).txt"); a file the user asked to save over takes the place of one made meanwhile. Nothing is
// left beside the files, nor a record of saves in progress once they are done.
TEST(AtomicWriteTest, EveryWayOfPlacingAFileKeepsTheSavesPromises) {
  for (const FileSystem& fileSystem : kFileSystems) {
    SCOPED_TRACE(fileSystem.what);
    FileSystemPlayed played(fileSystem.abilities);
    kvtest::TempDir dir;
    fs::create_directory(dir / "Ini");
    SetSaveRecordFolder(wxString::FromUTF8(dir / "Ini"));
    const std::string target = dir / "elsewhere/observer.dat";
    ASSERT_TRUE(kvtest::WriteFile(target, "old\n"));
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    fs::create_directory(dir / "Data");
    fs::create_symlink("../elsewhere/observer.dat", dir / "Data/observer.dat");
    wxString error;
    ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(dir / "Data/observer.dat"), "new\n", &error)) << error;
    EXPECT_TRUE(IsLink(dir / "Data/observer.dat"));
    EXPECT_EQ(kvtest::ReadFile(target), "new\n");
    EXPECT_EQ(IdOf(target).mode, 0640u);

    Age(target);
    const FileId before = IdOf(target);
    ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(target), "new\n", &error)) << error;
    EXPECT_TRUE(SameFile(IdOf(target), before));
    ASSERT_EQ(chmod(target.c_str(), 0440), 0);
    EXPECT_FALSE(WriteFileAtomic(wxString::FromUTF8(target), "newer\n", &error));
    EXPECT_TRUE(error.EndsWith("the file is write-protected")) << error;
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    EXPECT_EQ(IdOf(target).inode, before.inode);
    EXPECT_EQ(kvtest::ReadFile(target), "new\n");

    std::string reason;
    AtomicFileWriter run;
    ASSERT_TRUE(run.OpenNew(wxString::FromUTF8(dir / "T (2).txt"), &reason)) << reason;
    run.Write("the run's rows\n");
    ASSERT_TRUE(kvtest::WriteFile(dir / "T (2).txt", "another run's\n"));
    ASSERT_TRUE(run.Commit(&reason)) << reason;
    EXPECT_EQ(run.Placed().utf8_string(), dir / "T (3).txt");
    EXPECT_EQ(kvtest::ReadFile(dir / "T (3).txt"), "the run's rows\n");
    EXPECT_EQ(kvtest::ReadFile(dir / "T (2).txt"), "another run's\n");
    EXPECT_EQ(IdOf(dir / "T (3).txt").links, 1u);

    AtomicFileWriter table;
    ASSERT_TRUE(table.Open(wxString::FromUTF8(dir / "table.txt"), &reason)) << reason;
    table.Write("the table\n");
    ASSERT_TRUE(kvtest::WriteFile(dir / "table.txt", "made meanwhile\n"));
    ASSERT_TRUE(table.Commit(&reason)) << reason;
    EXPECT_EQ(kvtest::ReadFile(dir / "table.txt"), "the table\n");

    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>({"Data", "Ini", "T (2).txt", "T (3).txt", "elsewhere",
                                                             "table.txt"}));
    EXPECT_EQ(Entries(dir / "elsewhere"), std::vector<std::string>({"observer.dat"}));
    EXPECT_EQ(Entries(dir / "Ini"), std::vector<std::string>());
    SetSaveRecordFolder(wxString());
  }
}

// A writer that ends without its Commit (the program killed) in a folder of the user's choice: the
// temporary file it leaves, where the file system gave it a name, is found through the record of
// saves in progress and removed; where the file had no name there is nothing to find. While the
// writer's process lives its record and its file are left alone, as another running copy's.
TEST(AtomicWriteTest, ASaveCutShortInAnyFolderIsFoundThroughTheRecord) {
  for (const FileSystem& fileSystem : kFileSystems)
    for (bool isNew : {false, true}) {
      SCOPED_TRACE(std::string(fileSystem.what) + (isNew ? ", a new file" : ", a file replaced"));
      kvtest::TempDir dir;
      const std::string records = dir / "Ini", chosen = dir / "chosen";
      fs::create_directory(records);
      ASSERT_TRUE(kvtest::WriteFile(chosen + "/sat25544.txt", "an earlier table\n"));
      const std::string rows(300000, 'r');
      int ready[2], done[2];
      ASSERT_EQ(pipe(ready), 0);
      ASSERT_EQ(pipe(done), 0);
      const pid_t writer = fork();
      ASSERT_GE(writer, 0);
      if (writer == 0) {
        // The process that saves and ends half-way, as a killed one: no destructor runs.
        close(ready[0]);
        close(done[1]);
        SetWriterAbilities(fileSystem.abilities);
        SetSaveRecordFolder(wxString::FromUTF8(records));
        AtomicFileWriter file;
        const wxString path = wxString::FromUTF8(chosen + (isNew ? "/run.txt" : "/sat25544.txt"));
        std::string reason;
        char answer = (isNew ? file.OpenNew(path, &reason) : file.Open(path, &reason)) && file.Write(rows) ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        while (read(done[0], &answer, 1) > 0) {
        }
        _exit(0);
      }
      close(ready[1]);
      close(done[0]);
      char answer = 0;
      ASSERT_EQ(read(ready[0], &answer, 1), 1);
      close(ready[0]);
      EXPECT_EQ(answer, 'y');
      const std::vector<std::string> meanwhile = EntriesNamingTemporaries(chosen);
      EXPECT_TRUE(RemoveRecordedTempFiles(wxString::FromUTF8(records)).empty());
      EXPECT_EQ(EntriesNamingTemporaries(chosen), meanwhile);
      close(done[1]);
      int status = 0;
      ASSERT_EQ(waitpid(writer, &status, 0), writer);

      std::vector<std::string> left = TemporaryMeanwhile(fileSystem, chosen);
      left.push_back("sat25544.txt");
      std::sort(left.begin(), left.end());
      EXPECT_EQ(EntriesNamingTemporaries(chosen), left);
      const std::vector<RemovedTempFile> removed = RemoveRecordedTempFiles(wxString::FromUTF8(records));
      if (left.size() == 2) {
        ASSERT_EQ(removed.size(), 1u);
        EXPECT_EQ(fs::path(removed[0].path).parent_path().string(), chosen);
        EXPECT_TRUE(IsAtomicWriteTempName(fs::path(removed[0].path).filename().string())) << removed[0].path;
        EXPECT_EQ(removed[0].size, rows.size());
        EXPECT_EQ(removed[0].wholeAs, "");
      } else {
        EXPECT_TRUE(removed.empty());
      }
      EXPECT_EQ(Entries(chosen), std::vector<std::string>({"sat25544.txt"}));
      EXPECT_EQ(kvtest::ReadFile(chosen + "/sat25544.txt"), "an earlier table\n");
      EXPECT_EQ(Entries(records), std::vector<std::string>());
    }
}

// The record is read as a record of the program's own: only a name of its temporary files' form, from
// the root, written down whole and not struck out, is removed, in whatever folder (one whose name
// holds a line end too). A record that a running copy holds locked is left with its file. A
// temporary file that is a second name of a file placed whole is said to be so, found through the
// record or by the folder's sweep.
TEST(AtomicWriteTest, TheRecordRemovesOnlyTheProgramsTemporaryFiles) {
  kvtest::TempDir dir;
  const std::string records = dir / "Ini", a = dir / "a", odd = dir / "new\nline\\x", b = dir / "b";
  fs::create_directory(records);
  const std::string taken = a + "/.kestravon-Aa11Aa.tmp", struck = a + "/.kestravon-Bb22Bb.tmp",
                    users = a + "/visual.txt", relative = a + "/.kestravon-Cc33Cc.tmp",
                    oddTemp = odd + "/.kestravon-Dd44Dd.tmp", torn = a + "/.kestravon-Ee55Ee.tmp",
                    whole = b + "/.kestravon-Ff66Ff.tmp", placed = b + "/2026-12-12 09-05-07.txt",
                    live = b + "/.kestravon-Gg77Gg.tmp";
  for (const std::string& path : {taken, struck, users, relative, oddTemp, torn, placed, live})
    ASSERT_TRUE(kvtest::WriteFile(path, "bytes")) << path;
  ASSERT_EQ(link(placed.c_str(), whole.c_str()), 0);
  auto escaped = [](std::string name) {
    for (size_t at = 0; (at = name.find_first_of("\\\n", at)) != std::string::npos; at += 2)
      name.replace(at, 1, name[at] == '\n' ? "\\n" : "\\\\");
    return name;
  };
  ASSERT_TRUE(kvtest::WriteFile(records + "/.kestravon-Rr00Rr.saves",
                                "+" + taken + "\n+" + struck + "\n+" + users + "\n+" + escaped(oddTemp) + "\n-" +
                                    struck + "\n+a/.kestravon-Cc33Cc.tmp\n+" + whole + "\n+" + torn));
  ASSERT_TRUE(kvtest::WriteFile(records + "/.kestravon-Ss00Ss.saves", "+" + live + "\n"));
  const int running = ::open((records + "/.kestravon-Ss00Ss.saves").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(running, 0);
  ASSERT_EQ(flock(running, LOCK_EX), 0);

  const std::vector<RemovedTempFile> removed = RemoveRecordedTempFiles(wxString::FromUTF8(records));
  ASSERT_EQ(removed.size(), 3u);
  EXPECT_EQ(removed[0].path, taken);
  EXPECT_EQ(removed[0].size, 5u);
  EXPECT_EQ(removed[0].wholeAs, "");
  EXPECT_EQ(removed[1].path, oddTemp);
  EXPECT_EQ(removed[2].path, whole);
  EXPECT_EQ(removed[2].wholeAs, placed);
  for (const std::string& path : {taken, oddTemp, whole}) EXPECT_FALSE(fs::exists(path)) << path;
  for (const std::string& path : {struck, users, relative, torn, placed, live}) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_EQ(kvtest::ReadFile(placed), "bytes");
  EXPECT_EQ(Entries(records), std::vector<std::string>({".kestravon-Ss00Ss.saves"}));
  close(running);

  // The same second name found by the sweep of its folder.
  ASSERT_EQ(link(placed.c_str(), whole.c_str()), 0);
  std::vector<RemovedTempFile> swept;
  RemoveStaleTempFiles(wxString::FromUTF8(b), &swept);
  ASSERT_EQ(swept.size(), 2u);
  std::sort(swept.begin(), swept.end(), [](const RemovedTempFile& x, const RemovedTempFile& y) { return x.path < y.path; });
  EXPECT_EQ(swept[0].path, whole);
  EXPECT_EQ(swept[0].wholeAs, placed);
  EXPECT_EQ(swept[1].path, live);
  EXPECT_EQ(swept[1].wholeAs, "");
  EXPECT_EQ(Entries(b), std::vector<std::string>({"2026-12-12 09-05-07.txt"}));
}

// Any name the file system takes can be saved: the temporary name does not grow with the target's.
TEST(AtomicWriteTest, ANameOfTheLongestLengthTheSystemTakesIsSaved) {
  kvtest::TempDir dir;
  std::string accented;
  for (int i = 0; i < 125; ++i) accented += "\xC3\xA9";  // 250 bytes, 125 letters
  const std::vector<std::string> names = {std::string(246, 'n') + ".dat", std::string(251, 'n') + ".dat",
                                          accented + ".dat", std::string(255, 'x')};
  for (const std::string& name : names) {
    SCOPED_TRACE(std::to_string(name.size()) + " bytes");
    const wxString path = wxString::FromUTF8(dir / name);
    wxString error;
    ASSERT_TRUE(WriteFileAtomic(path, "first\n", &error)) << error;
    ASSERT_TRUE(WriteFileAtomic(path, "second\n", &error)) << error;
    EXPECT_EQ(kvtest::ReadFile(dir / name), "second\n");
  }
  // Through a link as well.
  fs::create_symlink(names.back(), dir / "short.dat");
  wxString error;
  ASSERT_TRUE(WriteFileAtomic(wxString::FromUTF8(dir / "short.dat"), "third\n", &error)) << error;
  EXPECT_EQ(kvtest::ReadFile(dir / names.back()), "third\n");
  // One byte past the system's limit the system's own reason is given.
  EXPECT_FALSE(WriteFileAtomic(wxString::FromUTF8(dir / std::string(256, 'x')), "x\n", &error));
  EXPECT_TRUE(error.EndsWith(": File name too long")) << error;
  std::vector<std::string> want = names;
  want.push_back("short.dat");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(Entries(dir.path()), want);
}

// The start-up sweep takes only what is surely the program's own: hidden files named after it, of one
// exact form. The user's files that look like temporary files of some kind are kept, and so are the
// temporary files of the older form, which cannot be told from them.
TEST(AtomicWriteTest, StaleTemporaryFilesAreRemovedAndTheUsersFilesKept) {
  kvtest::TempDir dir;
  const std::string folder = dir / "tle";
  const std::vector<std::string> stale = {".kestravon-a1B2c3.tmp", ".kestravon-XXXXXX.tmp", ".kestravon-000000.tmp"};
  const std::vector<std::string> kept = {
      "visual.txt",
      "visual.txt.tmp-backup",  // a copy the user made
      "visual.txt.tmp-a1B2c3",  "m\xFCnchen.txt.tmp-Zz9Zz9",  // the older form
      ".kestravon-a1B2c.tmp",   ".kestravon-a1B2c3d.tmp",     // five letters, seven
      ".kestravon-a1B2c!.tmp",  ".kestravon-a1B2c\xE9.tmp",   ".kestravon-a1B2c3.tmp.txt",
      ".kestravon-a1B2c3.TMP",  ".Kestravon-a1B2c3.tmp",      "kestravon-a1B2c3.tmp",
      "x\\.kestravon-a1B2c3.tmp",  // a backslash is part of the name
  };
  for (const std::string& name : stale) ASSERT_TRUE(kvtest::WriteFile(folder + "/" + name, "half a save"));
  for (const std::string& name : kept) ASSERT_TRUE(kvtest::WriteFile(folder + "/" + name, "the user's"));
  // A folder or a link of that name is no temporary file of ours.
  fs::create_directory(folder + "/.kestravon-Zz9Zz9.tmp");
  fs::create_symlink("visual.txt", folder + "/.kestravon-Yy8Yy8.tmp");
  // A linked file's temporary files lie beside its target: here in a folder whose name holds a
  // backslash, which is not the folder "x" in "shared".
  ASSERT_TRUE(kvtest::WriteFile(dir / "shared\\x/flares.dat", "mirrors"));
  ASSERT_TRUE(kvtest::WriteFile(dir / "shared\\x/.kestravon-Q1w2E3.tmp", "half a save"));
  ASSERT_TRUE(kvtest::WriteFile(dir / "shared\\x/flares.dat.tmp-Q1w2E3", "someone else's"));
  ASSERT_TRUE(kvtest::WriteFile(dir / "shared/x/.kestravon-Q1w2E3.tmp", "another folder's"));
  fs::create_symlink("../shared\\x/flares.dat", folder + "/flares.dat");

  std::vector<std::string> removed = RemoveStaleTempFiles(wxString::FromUTF8(folder));
  std::sort(removed.begin(), removed.end());
  std::vector<std::string> want = {folder + "/../shared\\x/.kestravon-Q1w2E3.tmp"};
  for (const std::string& name : stale) want.push_back(folder + "/" + name);
  std::sort(want.begin(), want.end());
  EXPECT_EQ(removed, want);
  std::vector<std::string> left = kept;
  for (const char* name : {"flares.dat", ".kestravon-Zz9Zz9.tmp", ".kestravon-Yy8Yy8.tmp"}) left.push_back(name);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Entries(folder), left);
  EXPECT_EQ(Entries(dir / "shared\\x"), std::vector<std::string>({"flares.dat", "flares.dat.tmp-Q1w2E3"}));
  EXPECT_EQ(Entries(dir / "shared/x"), std::vector<std::string>({".kestravon-Q1w2E3.tmp"}));
  for (const std::string& name : stale) EXPECT_TRUE(IsAtomicWriteTempName(wxString::FromUTF8(name))) << name;
  for (const std::string& name : kept) EXPECT_FALSE(IsAtomicWriteTempName(name)) << name;

  // In a folder the user protected nothing is touched.
  ASSERT_TRUE(kvtest::WriteFile(folder + "/" + stale[0], "half a save"));
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  ModeRestored restore{folder, 0755};
  EXPECT_TRUE(RemoveStaleTempFiles(wxString::FromUTF8(folder)).empty());
  EXPECT_TRUE(fs::exists(folder + "/" + stale[0]));
}

// Another copy of the program that is saving while this one starts holds its temporary file locked:
// the sweep leaves it. Once that copy is gone without finishing (killed, say), the file is stale.
TEST(AtomicWriteTest, TheTemporaryFileAnotherRunningCopyIsWritingIsKept) {
  kvtest::TempDir dir;
  const std::string live = dir / ".kestravon-Ab12Cd.tmp";
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t copy = fork();
  ASSERT_GE(copy, 0);
  if (copy == 0) {
    // The other copy: system calls only, in a child of a process that may run threads. It holds no
    // write end of the pipe it waits on, so that the test's close ends the wait.
    close(done[1]);
    close(ready[0]);
    const int fd = ::open(live.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    char answer = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    // Until the test closes its end of the pipe.
    while (read(done[0], &answer, 1) > 0) {
    }
    _exit(0);
  }
  close(ready[1]);
  close(done[0]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  EXPECT_EQ(answer, 'y');
  EXPECT_TRUE(RemoveStaleTempFiles(wxString::FromUTF8(dir.path())).empty());
  EXPECT_TRUE(fs::exists(live));

  close(done[1]);
  int status = 0;
  ASSERT_EQ(waitpid(copy, &status, 0), copy);
  EXPECT_EQ(RemoveStaleTempFiles(wxString::FromUTF8(dir.path())), std::vector<std::string>({live}));
  EXPECT_FALSE(fs::exists(live));
}

// A sweep that runs while saves are under way (another copy starting meanwhile) never costs a save:
// a temporary file is locked from its making to its rename, and the record of the saves in progress
// while the process lives.
TEST(AtomicWriteTest, ASweepMeanwhileNeverCostsASave) {
  for (const FileSystem& fileSystem : kFileSystems) {
    SCOPED_TRACE(fileSystem.what);
    FileSystemPlayed played(fileSystem.abilities);
    kvtest::TempDir dir;
    fs::create_directory(dir / "Ini");
    SetSaveRecordFolder(wxString::FromUTF8(dir / "Ini"));
    const wxString target = wxString::FromUTF8(dir / "observer.dat");
    std::atomic<bool> saving{true};
    std::thread sweeper([&] {
      while (saving.load()) {
        RemoveRecordedTempFiles(wxString::FromUTF8(dir / "Ini"));
        RemoveStaleTempFiles(wxString::FromUTF8(dir.path()));
      }
    });
    int failed = 0;
    wxString firstError;
    for (int i = 0; i < 200; ++i) {
      wxString error;
      if (!WriteFileAtomic(target, "save " + std::to_string(i) + "\n", &error) && failed++ == 0) firstError = error;
    }
    saving.store(false);
    sweeper.join();
    SetSaveRecordFolder(wxString());
    EXPECT_EQ(failed, 0) << firstError;
    EXPECT_EQ(kvtest::ReadFile(dir / "observer.dat"), "save 199\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>({"Ini", "observer.dat"}));
    EXPECT_EQ(Entries(dir / "Ini"), std::vector<std::string>());
  }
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

// A junk file quoted in a message must not make the log a binary file: control characters are
// written as \xNN (tabs stay), a line break in a message starts a new stamped line.
TEST(BootLogTest, ControlCharactersAreWrittenEscaped) {
  kvtest::TempDir dir(true);
  const struct {
    wxString message;
    std::vector<std::string> lines;  // what follows the stamp on each line
  } cases[] = {
      {wxString::FromUTF8("bad line [\x01\x02\x1B[31m\x7F]"), {"bad line [\\x01\\x02\\x1B[31m\\x7F]"}},
      {wxString("nul [") + wxUniChar(0) + "] bell [\a] cr [\r]", {"nul [\\x00] bell [\\x07] cr [\\x0D]"}},
      {wxString::FromUTF8("tab [\t] M\xC3\xBCnchen [") + wxUniChar(0x85) + "]", {"tab [\t] M\xC3\xBCnchen [\\x85]"}},
      {"first\nsecond\r\nthird", {"first", "second", "third"}},
      {wxString("no character [") + wxUniChar(0xD800) + "]", {"no character [\\u{D800}]"}},
  };
  for (const auto& c : cases) {
    ClearBootLog();
    AppendBootLog(c.message);
    const std::string text = kvtest::ReadFile("bootlog.txt");
    EXPECT_TRUE(IsValidUtf8(text)) << text;
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), c.lines.size()) << text;
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_GE(lines[i].size(), c.lines[i].size() + 1) << lines[i];
      EXPECT_EQ(lines[i].substr(lines[i].size() - c.lines[i].size() - 1), " " + c.lines[i]);
      // Every line carries the same stamp.
      EXPECT_EQ(lines[i].substr(0, lines[i].size() - c.lines[i].size()),
                lines[0].substr(0, lines[0].size() - c.lines[0].size()));
      for (char ch : lines[i]) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') << lines[i];
    }
  }
  // A log the user protected is left as it is.
  ASSERT_EQ(chmod("bootlog.txt", 0444), 0);
  const std::string kept = kvtest::ReadFile("bootlog.txt");
  AppendBootLog("not written");
  ClearBootLog();
  EXPECT_EQ(kvtest::ReadFile("bootlog.txt"), kept);
}

TEST(BootLogTest, UnwritableLogIsSkippedQuietly) {
  kvtest::TempDir dir(true);
  fs::create_directory("bootlog.txt");  // cannot be opened as a file
  EXPECT_NO_THROW(AppendBootLog("lost quietly"));
  EXPECT_NO_THROW(ClearBootLog());
  EXPECT_TRUE(fs::is_directory("bootlog.txt"));
  // A pipe would take the lines until it is full and then hold the program: nothing goes into it.
  fs::remove("bootlog.txt");
  kvtest::NamedPipe pipe("bootlog.txt");
  AppendBootLog("lost quietly");
  ClearBootLog();
  EXPECT_EQ(pipe.Written(), 0u);
  EXPECT_TRUE(fs::is_fifo("bootlog.txt"));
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
