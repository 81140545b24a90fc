// Unpacking received bytes into the job's file, and removing the older dated copies.
#include "download/DownloadThread.h"

#include "DownloadTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>

namespace {

namespace fs = std::filesystem;
using kvtest::PeakGrowth;
using kvtest::ReadFile;
using kvtest::WriteFile;

const std::string kSet1 = "ISS (ZARYA)\n1 25544U 98067A   11067.52723380  .00016717  00000-0  10270-3 0  9005\n2 25544  51.6417 247.4627 0006703 130.5360 325.0288 15.72125391563537\n";
const std::string kSet2 = "HST\n1 20580U 90037B   11067.60386471  .00000933  00000-0  60745-4 0  9992\n2 20580  28.4696 287.6513 0003464 101.5780 258.5348 15.00931004 67442\n";
const std::string kText = kSet1 + kSet2;

// windowBits 15 gives a zlib stream, 31 a gzip stream.
std::string Deflate(const std::string& data, int windowBits) {
  z_stream zs{};
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, data.size()) + 32, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries, bool stored = false) {
  wxMemoryOutputStream mem;
  {
    wxZipOutputStream zip(mem, stored ? 0 : -1);
    for (const auto& [name, data] : entries) {
      zip.PutNextEntry(name);
      zip.Write(data.data(), data.size());
    }
    zip.Close();
  }
  std::string out(mem.GetLength(), '\0');
  mem.CopyTo(out.data(), out.size());
  return out;
}

std::string Flip(std::string bytes, size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
  return bytes;
}

// kText with its first set's check digit off by one.
std::string WrongCheckDigit() {
  std::string t = kText;
  const size_t end1 = t.find('\n', t.find("\n1 25544"));
  t[end1 - 1] = t[end1 - 1] == '9' ? '0' : static_cast<char>(t[end1 - 1] + 1);
  return t;
}

TEST(Unpack, EachKindSavesTheWholeFileOrNothing) {
  const std::string gz = Deflate(kText, 31);
  const std::string zl = Deflate(kText, 15);
  const std::string storedZip = Zip({{"a.txt", kText}}, true);
  const struct {
    const char* name;
    int unpackType;
    std::string body;
    bool saved;
    const char* reasonPart;
  } cases[] = {
      {"plain bytes", kUnpackPlain, kText, true, ""},
      {"other types as plain", 7, kText, true, ""},
      {"zlib stream", kUnpackZlib, zl, true, ""},
      {"gzip stream", kUnpackZlib, gz, true, ""},
      {"first of two zip entries", kUnpackZip, Zip({{"a.txt", kText}, {"b.txt", "second"}}), true, ""},
      {"gzip cut short", kUnpackZlib, gz.substr(0, gz.size() / 2), false, "ends before"},
      {"gzip without its trailer", kUnpackZlib, gz.substr(0, gz.size() - 4), false, "ends before"},
      {"gzip with a wrong check value", kUnpackZlib, Flip(gz, gz.size() - 6), false, "damaged"},
      {"an error page for gzip", kUnpackZlib, "<html>Service unavailable</html>", false, "damaged"},
      {"empty body for gzip", kUnpackZlib, "", false, "ends before"},
      {"zip without entries", kUnpackZip, Zip({}), false, "no file"},
      {"zip with a wrong check value", kUnpackZip, Flip(storedZip, storedZip.find(kText) + 3), false,
       "damaged"},
      {"not a zip archive", kUnpackZip, kText, false, ""},
      // An element file is saved only when the database's reader takes every line of it.
      {"a page of the server's", kUnpackPlain, "<html>\n<body>Back soon</body>\n</html>\n", false,
       "holds no element set"},
      {"cut inside a line", kUnpackPlain, kText.substr(0, kText.size() - 20), false,
       "(line 6, column 51: line 2 of element set 20580 \"HST\" has 50 columns"},
      {"cut after a name", kUnpackPlain, kSet1 + "HST\n", false,
       "(line 4, columns 1-3: \"HST\" is a name that no element set follows"},
      {"cut after a first line", kUnpackPlain, kSet1 + kSet2.substr(0, 74), false,
       "(line 5, columns 1-69: line 1 of element set 20580 \"HST\" without its line 2"},
      {"packed junk", kUnpackZlib, Deflate("<html>Maintenance</html>\n", 31), false, "holds no element set"},
      {"windows line ends and blank lines", kUnpackPlain, "\r\n" + kSet1 + "\r\n\r\n", true, ""},
      // The database loads a set whose only fault is a check digit: so is it saved.
      {"a wrong check digit", kUnpackPlain, WrongCheckDigit(), true, ""},
      // A file that begins like a Keplerian table is read with the table's reader.
      {"a Keplerian table", kUnpackPlain, kvtest::ReadFile(kvtest::DataPath("satellites/elements/table.kep")), true,
       ""},
      // Its names in the Windows-1251 code page, as such tables have them (title line "МАССИВ ОРБИТ").
      {"a Keplerian table with Cyrillic names", kUnpackPlain,
       "KEP\n\xCC\xC0\xD1\xD1\xC8\xC2 \xCE\xD0\xC1\xC8\xD2\n"
       "| 90001|0|\xCC\xC8\xD0|01022009|123456.25|10.0|0.5|6778.137|92.56|51.6|120.0|0.0010|90.0|45.0|1.0|2.0|x|3.0|"
       "4.5|y|z|\n",
       true, ""},
      {"a table of lines its reader refuses", kUnpackPlain,
       "|  NKO  |fl|  name  |\n| 90004|0|SHORT|01022009|120000.00|0.0|0.0|6778.0|92.5|\n", false,
       "no Keplerian element line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kvtest::TempDir dir;
    WriteFile(dir / "geo_2011_03_09.txt", "existing file");
    DownloadJob job("Celestrak - Geo", "http://h/geo.txt", "geo_2011_03_09.txt", "geo", c.unpackType,
                    dir.path() + "/", true);
    wxString reason;
    EXPECT_EQ(UnpackAndSave(job, c.body, &reason), c.saved);
    const std::string unpacked = c.unpackType == kUnpackPlain || c.unpackType == 7 ? c.body : kText;
    EXPECT_EQ(ReadFile(dir / "geo_2011_03_09.txt"), c.saved ? unpacked : "existing file");
    if (!c.saved) {
      EXPECT_FALSE(reason.empty());
      EXPECT_NE(reason.ToStdString().find(c.reasonPart), std::string::npos) << reason;
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";
  }
}

// Two lines of the magnitude and name file: NORAD number, name, sizes from column 23, the standard
// magnitude in columns 37-41.
const std::string kMagnitudes = "25544 ISS (ZARYA)     30.0 20.0 10.0 -1.3 d\n"
                                "20580 HST             13.2  4.2  4.2  2.2 c\n";

// The body as the item's unpack type expects it; a zlib item is served both ways.
std::vector<std::pair<std::string, std::string>> Packed(int unpackType, const std::string& body) {
  switch (unpackType) {
    case kUnpackZlib: return {{"gzip", Deflate(body, 31)}, {"zlib", Deflate(body, 15)}};
    case kUnpackZip: return {{"zip", Zip({{"entry.txt", body}})}};
    default: return {{"plain", body}};
  }
}

size_t Hash(const std::string& path) { return std::hash<std::string>{}(ReadFile(path)); }

// Every item of the three services, packed as it is served: a body that the reader of its file takes
// replaces the file; a page of the server's, an empty body, or a body with no line that reader takes
// fails with the reason and leaves the existing file byte for byte.
TEST(Unpack, EveryItemKeepsItsFileUnlessItsReaderTakesTheBody) {
  kvtest::TempDir work(true);  // the magnitude file's directory is relative: Data/
  fs::create_directories(work / "Data");
  DownloadSettings settings;
  settings.spaceTrackHost = settings.celesTrackHost = settings.tolvaneHost = "h.example";
  settings.elementDir = work / "elsets";
  fs::create_directories(settings.elementDir.ToStdString());
  const DateTimeFields day = {2011, 3, 0, 9, 10, 0, 0, 0};

  std::string brokenColumns = kSet1;  // 69 columns each, but the epoch is no number
  brokenColumns.replace(brokenColumns.find("11067.52723380"), 14, "11067.5272XXXX");
  // The magnitude columns (37-41) hold no number.
  const std::string noMagnitude = "25544 ISS (ZARYA)     30.0 20.0 10.0  n/a d\n"
                                  "20580 HST             13.2  4.2  4.2 2.2 x c\n";
  const std::string html = "<!DOCTYPE html>\n<html><head><title>Moved</title></head>\n<body>Gone.</body></html>\n";

  size_t rows = 0;
  for (DownloadPage page : {DownloadPage::SpaceTrack, DownloadPage::CelesTrack, DownloadPage::Tolvane}) {
    for (const DownloadRow& row : BuildDownloadRows(page, settings, day)) {
      ++rows;
      const DownloadJob job = MakeDownloadJob(row.item, row.caption, true);
      // Which reader reads the file follows from where it is written: Data/tolvanenames is the
      // database's magnitude file, everything else an element file.
      const bool names = job.GetPath() == "Data/tolvanenames";
      const std::string good = names ? kMagnitudes : kText;
      const std::vector<std::pair<const char*, std::string>> bad = {
          {"an HTML page", html},
          {"an empty body", ""},
          {"the other kind of file", names ? kText : kMagnitudes},
          {"lines the reader cannot take", names ? noMagnitude : brokenColumns},
      };
      const std::string target = job.GetPath().ToStdString();
      const std::string folder = fs::path(target).parent_path().string();
      for (const auto& [bodyName, body] : bad) {
        for (const auto& [packing, bytes] : Packed(job.GetUnpackType(), body)) {
          SCOPED_TRACE(row.caption + ": " + bodyName + " (" + packing + ")");
          WriteFile(target, "the file as it was\n");
          const size_t before = Hash(target);
          wxString reason;
          EXPECT_FALSE(UnpackAndSave(job, bytes, &reason));
          EXPECT_NE(reason.Find("holds no"), wxNOT_FOUND) << reason;
          EXPECT_EQ(Hash(target), before);
          size_t files = 0;
          for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
          EXPECT_EQ(files, 1u) << "a temporary file was left behind";
          fs::remove(target);
        }
      }
      for (const auto& [packing, bytes] : Packed(job.GetUnpackType(), good)) {
        SCOPED_TRACE(row.caption + ": its own kind of file (" + packing + ")");
        WriteFile(target, "the file as it was\n");
        wxString reason;
        EXPECT_TRUE(UnpackAndSave(job, bytes, &reason)) << reason;
        EXPECT_EQ(ReadFile(target), good);
        fs::remove(target);
      }
    }
  }
  EXPECT_EQ(rows, 51u);
}

TEST(Unpack, AMissingDirectoryFailsWithTheReason) {
  kvtest::TempDir dir;
  DownloadJob job("Celestrak - Geo", "http://h/geo.txt", "geo_2011_03_09.txt", "geo", kUnpackPlain,
                  dir / "missing/", true);
  wxString reason;
  bool refused = true;
  EXPECT_FALSE(UnpackAndSave(job, kText, &reason, &refused));
  EXPECT_NE(reason.Find("geo_2011_03_09.txt"), wxNOT_FOUND) << reason;
  EXPECT_FALSE(refused) << "the body was good: the disk did not take it";
}

constexpr size_t kMiB = size_t{1} << 20;

// `mib` MiB of one byte (zeros unless told) as raw deflate data, made without compressing them all:
// after a full flush the compressor starts afresh, so every further MiB compresses to the same bytes.
std::string DeflatedZeros(size_t mib, char byte = '\0') {
  const std::string zeros(kMiB, byte);
  z_stream zs{};
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  auto run = [&zs](const std::string& in, int flush) {
    std::string out;
    char buf[65536];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buf);
      zs.avail_out = sizeof buf;
      deflate(&zs, flush);
      out.append(buf, sizeof buf - zs.avail_out);
    } while (zs.avail_out == 0);
    return out;
  };
  const std::string block = run(zeros, Z_FULL_FLUSH);
  const std::string end = run(std::string(), Z_FINISH);
  deflateEnd(&zs);
  std::string out;
  for (size_t i = 0; i < mib; ++i) out += block;
  return out + end;
}

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

uint32_t CrcOfZeros(size_t mib, char byte = '\0') {
  const std::string zeros(kMiB, byte);
  const uLong one = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), kMiB);
  uLong crc = crc32(0, nullptr, 0);
  for (size_t i = 0; i < mib; ++i) crc = crc32_combine(crc, one, kMiB);
  return static_cast<uint32_t>(crc);
}

std::string GzipOfZeros(size_t mib, char byte = '\0') {
  std::string out("\x1f\x8b\x08\0\0\0\0\0\x02\x03", 10);
  out += DeflatedZeros(mib, byte);
  PutLe(out, CrcOfZeros(mib, byte), 4);
  PutLe(out, static_cast<uint32_t>(mib * kMiB), 4);
  return out;
}

std::string ZlibOfZeros(size_t mib) {
  const std::string zeros(kMiB, '\0');
  const uLong one = adler32(1, reinterpret_cast<const Bytef*>(zeros.data()), kMiB);
  uLong adler = adler32(0, nullptr, 0);
  for (size_t i = 0; i < mib; ++i) adler = adler32_combine(adler, one, kMiB);
  std::string out = "\x78\xda" + DeflatedZeros(mib);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xff);
  return out;
}

// A zip archive of one deflated entry whose headers give `size` as its unpacked size, whatever the
// data unpacks to.
std::string ZipOfDeflated(const std::string& deflated, uint32_t crc, uint32_t size) {
  const std::string name = "data.txt";
  auto common = [&](std::string& s) {
    PutLe(s, 20, 2);      // version needed
    PutLe(s, 0, 2);       // flags
    PutLe(s, 8, 2);       // deflated
    PutLe(s, 0, 2);       // time
    PutLe(s, 0x21, 2);    // date: 1 January 1980
    PutLe(s, crc, 4);
    PutLe(s, static_cast<uint32_t>(deflated.size()), 4);
    PutLe(s, size, 4);
    PutLe(s, static_cast<uint32_t>(name.size()), 2);
    PutLe(s, 0, 2);       // extra field
  };
  std::string out;
  PutLe(out, 0x04034b50, 4);
  common(out);
  out += name + deflated;
  std::string central;
  PutLe(central, 0x02014b50, 4);
  PutLe(central, 20, 2);  // made by
  common(central);
  PutLe(central, 0, 2);   // comment
  PutLe(central, 0, 2);   // disk
  PutLe(central, 0, 2);   // internal attributes
  PutLe(central, 0, 4);   // external attributes
  PutLe(central, 0, 4);   // offset of the local header
  central += name;
  const uint32_t centralAt = static_cast<uint32_t>(out.size());
  out += central;
  PutLe(out, 0x06054b50, 4);
  PutLe(out, 0, 2);
  PutLe(out, 0, 2);
  PutLe(out, 1, 2);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(central.size()), 4);
  PutLe(out, centralAt, 4);
  PutLe(out, 0, 2);
  return out;
}

// Small bodies that unpack to far more than any file (a gigabyte of zeros in about a megabyte) are
// given up at the bound, with the reason and without the memory of what they would unpack to; every
// member of a gzip file is kept, and bytes after the compressed data that are no member are refused.
// Nothing refused touches the file there. A file as large as a file may be is unpacked and saved
// holding it once: a plain body is not copied, and an unpacked one leaves no room it grew through.
TEST(Unpack, BombsStopAtTheBoundMembersAreAllKeptAndTrailingBytesAreRefused) {
  const size_t bomb = 1024;  // MiB
  const std::string gz1 = Deflate(kSet1, 31), gz2 = Deflate(kSet2, 31);
  const std::string deflatedText = Deflate(kText, -15);
  const uint32_t textCrc = crc32(0, reinterpret_cast<const Bytef*>(kText.data()), static_cast<uInt>(kText.size()));
  // Element sets followed by blank lines: a file of the size of the bound that the reader takes, and
  // the same in three gzip members (the sets, whole MiB of blank lines, the rest of the lines).
  const std::string atTheBound = kText + std::string(kMaxDownloadBytes - kText.size(), '\n');
  const size_t wholeMiB = kMaxDownloadBytes / kMiB - 1;
  auto gzipOfSize = [&](size_t bytes) {
    return Deflate(kText, 31) + GzipOfZeros(wholeMiB, '\n') +
           Deflate(std::string(bytes - kText.size() - wholeMiB * kMiB, '\n'), 31);
  };
  const struct {
    const char* name;
    int unpackType;
    std::string body;
    const char* reasonPart;  // empty: saved, as `file`
    std::string file = kText;
  } cases[] = {
      {"a gzip bomb", kUnpackZlib, GzipOfZeros(bomb), "unpacks to more than 64 MiB"},
      {"a zlib bomb", kUnpackZlib, ZlibOfZeros(bomb), "unpacks to more than 64 MiB"},
      {"a gzip bomb after a good member", kUnpackZlib, gz1 + GzipOfZeros(bomb), "unpacks to more than 64 MiB"},
      {"a zip bomb", kUnpackZip, ZipOfDeflated(DeflatedZeros(bomb), CrcOfZeros(bomb), bomb * kMiB),
       "unpacks to more than 64 MiB"},
      {"a zip bomb whose entry claims the size of a small file", kUnpackZip,
       ZipOfDeflated(DeflatedZeros(bomb), textCrc, static_cast<uint32_t>(kText.size())), "unpacks to more than 64 MiB"},
      {"a zip entry that claims more than the bound", kUnpackZip,
       ZipOfDeflated(deflatedText, textCrc, 2048u * kMiB), "unpacks to more than 64 MiB"},
      {"a zip entry made by hand", kUnpackZip,
       ZipOfDeflated(deflatedText, textCrc, static_cast<uint32_t>(kText.size())), ""},
      {"two gzip members", kUnpackZlib, gz1 + gz2, ""},
      {"members around an empty one", kUnpackZlib, gz1 + Deflate("", 31) + gz2, ""},
      {"gzip followed by a page", kUnpackZlib, Deflate(kText, 31) + "<html>Oops</html>", "followed by bytes"},
      {"gzip followed by zeros", kUnpackZlib, Deflate(kText, 31) + std::string(512, '\0'), "followed by bytes"},
      {"gzip followed by one byte of a member", kUnpackZlib, Deflate(kText, 31) + "\x1f", "followed by bytes"},
      {"gzip followed by a zlib stream", kUnpackZlib, gz1 + Deflate(kSet2, 15), "followed by bytes"},
      {"zlib followed by a gzip member", kUnpackZlib, Deflate(kSet1, 15) + gz2, "followed by bytes"},
      {"a second member cut short", kUnpackZlib, gz1 + gz2.substr(0, gz2.size() - 6), "ends before"},
      {"a second member damaged", kUnpackZlib, gz1 + Flip(gz2, gz2.size() - 6), "damaged"},
      {"a plain file at the bound", kUnpackPlain, atTheBound, "", atTheBound},
      {"a plain file past the bound", kUnpackPlain, atTheBound + "\n", "the server sent more than 64 MiB"},
      {"a gzip file at the bound", kUnpackZlib, gzipOfSize(kMaxDownloadBytes), "", atTheBound},
      {"a gzip file one byte past the bound", kUnpackZlib, gzipOfSize(kMaxDownloadBytes + 1),
       "unpacks to more than 64 MiB"},
  };
  const char* unmeasurable = kvtest::ResidentMemoryUnmeasurable();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kvtest::TempDir dir;
    const std::string target = dir / "catalog_2011_03_09.txt";
    WriteFile(target, kSet2);
    const size_t before = Hash(target);
    DownloadJob job("Tolvane - Catalog", "http://h/catalog", "catalog_2011_03_09.txt", "catalog", c.unpackType,
                    dir.path() + "/", true);
    wxString reason;
    bool refused = false, saved = false;
    const long long growth = PeakGrowth([&] { saved = UnpackAndSave(job, c.body, &reason, &refused); });
    // Unbounded, a bomb's gigabyte would be held whole, and more while it grows. Bounded, the most a
    // file unpacks to is held once, and a plain body not again: a copy, or the blocks a file grew
    // through left with the process, would take the bound (or half of it) again. A quarter of the
    // bound is left for the rest.
    const size_t held = c.unpackType == kUnpackPlain ? 0 : kMaxDownloadBytes;
    if (!unmeasurable) {
      EXPECT_LT(growth, static_cast<long long>(held + kMaxDownloadBytes / 4))
          << "peak memory rose by " << (growth >> 20) << " MiB";
    }
    if (*c.reasonPart) {
      EXPECT_FALSE(saved);
      EXPECT_TRUE(refused);
      EXPECT_NE(reason.Find(c.reasonPart), wxNOT_FOUND) << reason;
      EXPECT_EQ(Hash(target), before);
    } else {
      EXPECT_TRUE(saved) << reason;
      EXPECT_TRUE(ReadFile(target) == c.file) << "the file saved is not the one sent";
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u) << "a temporary file was left behind";
  }
  if (unmeasurable) GTEST_SKIP() << "the rest was checked, the memory not: " << unmeasurable;
}

TEST(OlderCopies, OnlyDatedCopiesOfTheSameItemAreNamed) {
  const struct {
    const char* name;
    const char* base;
    bool dated;
  } cases[] = {
      {"catalog_2011_03_08.txt", "catalog", true},
      {"catalog_1999_12_31.txt", "catalog", true},
      {"catalogue.txt", "catalog", false},
      {"catalog_old.txt", "catalog", false},
      {"catalog_2011_3_8.txt", "catalog", false},
      {"catalog_2011_03_08.TXT", "catalog", false},
      {"Catalog_2011_03_08.txt", "catalog", false},
      {"catalog_2011-03-08.txt", "catalog", false},
      {"catalog_2011_03_08.txt.bak", "catalog", false},
      {"geodetic_2011_03_01.txt", "geo", false},
      {"intelsat_2011_03_01.txt", "int", false},
      {"tle-new_2011_03_01.txt", "tle-new", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDatedCopyName(c.name, c.base), c.dated) << c.name << " for " << c.base;
  }
}

TEST(OlderCopies, RemovalKeepsTheNewFileAndEverythingElse) {
  const struct {
    const char* base;
    bool deleteOlder;
    std::set<std::string> left;
  } cases[] = {
      {"catalog", true,
       {"catalog_2011_03_09.txt", "catalogue.txt", "catalog_old.txt", "geo_2011_03_01.txt",
        "geodetic_2011_03_01.txt", "intelsat_2011_03_01.txt", "sub"}},
      {"geo", true,
       {"catalog_2011_03_08.txt", "catalog_2011_03_09.txt", "catalogue.txt", "catalog_old.txt",
        "geodetic_2011_03_01.txt", "intelsat_2011_03_01.txt", "sub"}},
      {"catalog", false,
       {"catalog_2011_03_08.txt", "catalog_2011_03_09.txt", "catalogue.txt", "catalog_old.txt",
        "geo_2011_03_01.txt", "geodetic_2011_03_01.txt", "intelsat_2011_03_01.txt", "sub"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + (c.deleteOlder ? " deleting" : " keeping"));
    kvtest::TempDir dir;
    for (const char* f : {"catalog_2011_03_08.txt", "catalog_2011_03_09.txt", "catalogue.txt", "catalog_old.txt",
                          "geo_2011_03_01.txt", "geodetic_2011_03_01.txt", "intelsat_2011_03_01.txt",
                          "sub/catalog_2011_03_01.txt"}) {
      WriteFile(dir / f, "x");
    }
    wxString file = wxString(c.base) == "catalog" ? "catalog_2011_03_09.txt" : "geo_2011_03_09.txt";
    DeleteOlderCopies(DownloadJob("c", "http://h/x", file, c.base, kUnpackPlain, dir.path() + "/", c.deleteOlder));
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.insert(e.path().filename().string());
    EXPECT_EQ(left, c.left);
    EXPECT_TRUE(fs::exists(dir / "sub/catalog_2011_03_01.txt"));
  }
  // A directory that cannot be opened changes nothing and does not fail.
  DeleteOlderCopies(DownloadJob("c", "http://h/x", "a_2011_03_09.txt", "a", kUnpackPlain, "/nonexistent/dir/", true));
}

}  // namespace
