// Text files: lines split at any line end, a leading byte-order mark dropped, each line decoded by
// itself, and files written back with the bytes of every line the program did not change.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/TextFile.h"

namespace {

using Strings = std::vector<std::string>;

Strings Utf8(const wxArrayString& lines) {
  Strings out;
  for (const wxString& l : lines) out.push_back(EncodeUtf8(l));
  return out;
}

// UTF-8 lines, a Latin-1 line (a hand edit in another editor), a NUL byte, CR LF and lone CR line
// ends, a byte-order mark and a last line without its end.
const char kMixedBytes[] =
    "\xEF\xBB\xBF"
    "Z\xC3\xBCrich 47.4\r\n"
    "M\xFCnchen 48.1\n"
    "nul\0byte\n"
    "\n"
    "old mac\r"
    "last \xC2\xB0";
const std::string kMixed(kMixedBytes, sizeof kMixedBytes - 1);

TEST(TextLines, EachLineDecodedByItself) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;  // UTF-8
  } cases[] = {
      {"ASCII", "plain", "plain"},
      {"UTF-8", "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x9B\xB0", "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x9B\xB0"},
      {"a Latin-1 byte", "M\xFCnchen 12\xB0", "M\xC3\xBCnchen 12\xC2\xB0"},
      {"an overlong form is no UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"nor is a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"nor a cut sequence", "\xC3", "\xC3\x83"},
      {"a NUL byte stays", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    wxString text = DecodeTextLine(c.bytes);
    EXPECT_EQ(EncodeUtf8(text), c.text) << c.what;
  }
  EXPECT_EQ(DecodeTextLine(std::string("a\0b", 3)).length(), 3u);
}

// What a message quotes of a file: every character that is no control character as it is, each
// byte of a control character and each byte that is no part of a UTF-8 character as \xNN; columns
// counted in the characters the line shows.
TEST(TextLines, QuotationsShowEveryByteAndColumnsCountCharacters) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string quoted;    // QuoteTextBytes with 6 characters at most
    int columnOfLastByte;  // TextColumnOf the last byte
  } cases[] = {
      {"ASCII", "1 2554", "\"1 2554\"", 6},
      {"cut after six characters", "1 25544U", "\"1 2554...\"", 8},
      {"UTF-8 letters count one each", "Z\xC3\xBCrich 2", "\"Z\xC3\xBCrich...\"", 8},
      {"a byte that is no UTF-8", "M\xFCnch", "\"M\\xFCnch\"", 5},
      {"the bytes of a cut sequence", "ab\xE2\x82", "\"ab\\xE2\\x82\"", 4},
      {"NUL, tab, escape and DEL", std::string("\0\t\x1B\x7F", 4), "\"\\x00\\x09\\x1B\\x7F\"", 4},
      {"a C1 control is two bytes of UTF-8", "a\xC2\x85z", "\"a\\xC2\\x85z\"", 3},
      {"a no-break space is a character", "a\xC2\xA0z", "\"a\xC2\xA0z\"", 3},
  };
  for (const Case& c : cases) {
    const std::string quoted = QuoteTextBytes(c.bytes, 6);
    EXPECT_EQ(quoted, c.quoted) << c.what;
    EXPECT_TRUE(IsValidUtf8(quoted)) << c.what;
    EXPECT_EQ(quoted.find('\0'), std::string::npos) << c.what;
    EXPECT_EQ(TextColumnOf(c.bytes, c.bytes.size() - 1), c.columnOfLastByte) << c.what;
    // The columns give back the bytes they count.
    EXPECT_EQ(TextColumns(c.bytes, 1, TextColumnOf(c.bytes, c.bytes.size())), c.bytes) << c.what;
  }
  EXPECT_EQ(TextColumns("Z\xC3\xBCrich", 2, 3), "\xC3\xBCr");
  EXPECT_EQ(TextColumns("M\xFCnchen", 2, 3), "\xFCn");
  EXPECT_EQ(TextColumns("abc", 3, 9), "c");
  EXPECT_EQ(TextColumns("abc", 4, 9), "");
  // The same rule for a text already decoded; tabs stay where asked.
  const wxString text = wxString("a") + wxUniChar(0) + "\t" + wxUniChar(0x85) + wxUniChar(0xFC) + wxUniChar(0xD800);
  EXPECT_EQ(EscapeControlCharacters(text).utf8_string(), "a\\x00\\x09\\x85\xC3\xBC\\u{D800}");
  EXPECT_EQ(EscapeControlCharacters(text, true).utf8_string(), "a\\x00\t\\x85\xC3\xBC\\u{D800}");
}

// A line a message quotes keeps its first characters and says how long it is, counted as the line
// shows: a character of UTF-8 is one and is never cut in two; bytes that are no UTF-8 count one each.
TEST(TextLines, LongLinesAreQuotedCutWithTheirLength) {
  std::string umlauts;
  for (int i = 0; i < 150; ++i) umlauts += "\xC3\xBC";
  const struct {
    const char* what;
    std::string line, quoted;
  } cases[] = {
      {"short", "1 25544U", "1 25544U"},
      {"as long as may be", std::string(100, 'x'), std::string(100, 'x')},
      {"one too long", std::string(101, 'x'), std::string(100, 'x') + "... (101 characters)"},
      {"UTF-8", umlauts, umlauts.substr(0, 200) + "... (150 characters)"},
      {"bytes that are no UTF-8", std::string(150, '\xFC'), std::string(100, '\xFC') + "... (150 characters)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineForMessage(c.line), c.quoted) << c.what;
    // The decoded text is cut the same way.
    EXPECT_EQ(LineForMessage(DecodeTextLine(c.line)), DecodeTextLine(c.quoted)) << c.what;
    // As UTF-8, the line decodes as its bytes do.
    EXPECT_EQ(wxString::FromUTF8(TextLineUtf8(c.line)), DecodeTextLine(c.line)) << c.what;
  }
}

TEST(TextLines, SplitAtAnyEndAfterTheMark) {
  TextLineReader reader(kMixed);
  std::string_view line;
  std::vector<std::pair<std::string, std::string>> got;
  while (reader.Next(line)) got.emplace_back(std::string(line), std::string(reader.LineEnd()));
  EXPECT_TRUE(reader.HadByteOrderMark());
  EXPECT_EQ(reader.LineNumber(), 6);
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Z\xC3\xBCrich 47.4", "\r\n"}, {"M\xFCnchen 48.1", "\n"}, {std::string("nul\0byte", 8), "\n"},
      {"", "\n"},                     {"old mac", "\r"},         {"last \xC2\xB0", ""}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(SplitLines("a\n\nb\n"), Strings({"a", "", "b"}));  // a final end adds no line
  EXPECT_EQ(SplitLines("\xEF\xBB\xBF"), Strings());
}

TEST(TextFile, ReadAndWrittenUnchangedKeepsEveryByte) {
  kvtest::TempDir dir;
  const wxString path = wxString::FromUTF8(dir / "mixed.txt");
  ASSERT_TRUE(kvtest::WriteFile(dir / "mixed.txt", kMixed));
  CTextFile file(path);
  ASSERT_TRUE(file.Open());
  EXPECT_EQ(Utf8(file.GetLines()), Strings({"Z\xC3\xBCrich 47.4", "M\xC3\xBCnchen 48.1", std::string("nul\0byte", 8),
                                            "", "old mac", "last \xC2\xB0"}));
  ASSERT_TRUE(file.Write()) << file.GetWriteError();
  EXPECT_EQ(kvtest::ReadFile(dir / "mixed.txt"), kMixed);

  // Emptied and filled again with the same texts (as savers of whole lists do): still the same.
  const wxArrayString lines = file.GetLines();
  file.Clear();
  for (const wxString& l : lines) file.AddLine(l);
  EXPECT_EQ(file.ToBytes(), kMixed);
}

TEST(TextFile, ChangedAndAddedLinesAreUtf8AndTheRestKeepsItsBytes) {
  CTextFile file;
  file.SetBytes(kMixed);
  file.SetLine(0, wxString::FromUTF8("Z\xC3\xBCrich 47.5"));  // changed: UTF-8 with the file's first line end
  file.RemoveLine(3);
  file.AddLine(wxString::FromUTF8("K\xC3\xB6ln"));  // the last line gets an end now that one follows
  EXPECT_EQ(file.ToBytes(),
            "\xEF\xBB\xBF"
            "Z\xC3\xBCrich 47.5\r\n"
            "M\xFCnchen 48.1\n" +
                std::string("nul\0byte\n", 9) +
                "old mac\r"
                "last \xC2\xB0\r\n"
                "K\xC3\xB6ln\r\n");

  // Two lines that read alike in different encodings each keep their own bytes.
  file.SetBytes("M\xFCnchen\nM\xC3\xBCnchen\n");
  EXPECT_EQ(file.GetLine(0), file.GetLine(1));
  EXPECT_EQ(file.ToBytes(), "M\xFCnchen\nM\xC3\xBCnchen\n");
}

// Records keyed by their first word (the group); "<group> <value>" is what the program writes.
bool ReadRecord(const wxString& raw, wxString& group, wxString& text) {
  wxString line = raw;
  line.Trim(true).Trim(false);
  if (line.empty() || line.StartsWith("#")) return false;
  wxString value;
  group = line.BeforeFirst(' ', &value);
  value.Trim(false);
  long v;
  if (!value.ToLong(&v)) return false;
  text = group + wxString::Format(" %ld", v);
  return true;
}

TEST(TextFile, RecordsMergeIntoTheFileAsItStands) {
  const std::string file = "# head\na 1\na  2\n\nb 7\n# note\nb x\nc 5\n\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<TextRecord> records;
    std::string want;
  } cases[] = {
      {"nothing changed: spacing, comments and lines that do not read stay",
       file, {{"a", "a 1"}, {"a", "a 2"}, {"b", "b 7"}, {"c", "c 5"}}, file},
      {"a changed group takes its first line's place and keeps its unchanged lines as they stand",
       file, {{"a", "a 2"}, {"a", "a 3"}, {"b", "b 7"}, {"c", "c 5"}},
       "# head\na  2\na 3\n\nb 7\n# note\nb x\nc 5\n\n"},
      {"a group that is gone takes its separator along; a new one goes to the end",
       file, {{"b", "b 7"}, {"c", "c 5"}, {"d", "d 1"}},
       "# head\nb 7\n# note\nb x\nc 5\n\nd 1\n\n"},
      {"an empty file gets the header first", "", {{"a", "a 1"}}, "# header\na 1\n\n"},
      {"records in the program's order, a new group after a last line that is no blank",
       "a 2\na 1", {{"a", "a 1"}, {"a", "a 2"}, {"z", "z 0"}}, "a 1\na 2\n\nz 0\n\n"},
  };
  wxArrayString header;
  header.Add("# header");
  for (const Case& c : cases) {
    CTextFile f;
    f.SetBytes(c.bytes);
    MergeRecords(f, header, c.records, ReadRecord, true);
    EXPECT_EQ(f.ToBytes(), c.want) << c.what;
  }
}

TEST(TextFile, ReadingGivesLinesOrFailsForWhatIsNoFile) {
  kvtest::TempDir dir;
  ASSERT_TRUE(kvtest::WriteFile(dir / "bom.txt", "\xEF\xBB\xBF" "first\nsecond\r\nthird \xC2\xB0"));
  wxArrayString lines;
  EXPECT_TRUE(ReadTextFileLines(wxString::FromUTF8(dir / "bom.txt"), lines));
  EXPECT_EQ(Utf8(lines), Strings({"first", "second", "third \xC2\xB0"}));
  EXPECT_EQ(ReadTextFileLines(dir / "bom.txt"), Strings({"first", "second", "third \xC2\xB0"}));
  EXPECT_FALSE(ReadTextFileLines(wxString::FromUTF8(dir / "missing.txt"), lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(ReadTextFileLines(wxString::FromUTF8(dir.path()), lines));  // a folder is no text file
  EXPECT_TRUE(ReadTextFileLines(dir.path()).empty());
}

// A reader of files that are never larger than a bound refuses a larger one before reading it, with
// the reason; a file of the bound itself is read whole.
TEST(TextFile, AFileLargerThanItsKindMayBeIsRefusedUnread) {
  kvtest::TempDir dir;
  ASSERT_TRUE(kvtest::WriteFile(dir / "ten.txt", "0123456789"));
  std::string bytes = "left over", reason;
  EXPECT_TRUE(ReadFileBytes(dir / "ten.txt", bytes, &reason, 10));
  EXPECT_EQ(bytes, "0123456789");
  EXPECT_TRUE(reason.empty());
  bytes = "left over";
  EXPECT_FALSE(ReadFileBytes(dir / "ten.txt", bytes, &reason, 9));
  EXPECT_EQ(bytes, "left over");
  EXPECT_EQ(reason, "it is larger than 9 bytes, the most a file of its kind may hold");
  // The bound in the unit it is a whole number of.
  EXPECT_FALSE(ReadFileBytes(dir / "ten.txt", bytes, &reason, 1));
  EXPECT_EQ(reason, "it is larger than 1 byte, the most a file of its kind may hold");
  // A sparse file of a terabyte costs nothing to refuse.
  ASSERT_TRUE(kvtest::WriteFile(dir / "sparse.txt", ""));
  std::filesystem::resize_file(dir / "sparse.txt", std::uintmax_t{1} << 40);
  EXPECT_FALSE(ReadFileBytes(wxString::FromUTF8(dir / "sparse.txt"), bytes, &reason, size_t{64} << 20));
  EXPECT_EQ(reason, "it is larger than 64 MiB, the most a file of its kind may hold");
}

TEST(TextFile, OpenTextFileCreatesMissingFilesAndReportsFailures) {
  kvtest::TempDir dir;
  wxString error = "stale";
  CTextFile created(wxString::FromUTF8(dir / "new.ini"));
  EXPECT_TRUE(OpenTextFile(created, TextFileAccess::ReadWrite, error));
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(created.GetLineCount(), 0u);
  EXPECT_TRUE(wxFileExists(wxString::FromUTF8(dir / "new.ini")));

  ASSERT_TRUE(kvtest::WriteFile(dir / "old.ini", "a\nb\n"));
  CTextFile existing(wxString::FromUTF8(dir / "old.ini"));
  EXPECT_TRUE(OpenTextFile(existing, TextFileAccess::Read, error));
  EXPECT_EQ(existing.GetLineCount(), 2u);

  const wxString missingDir = wxString::FromUTF8(dir / "no/such/dir/x.ini");
  CTextFile broken(missingDir);
  EXPECT_FALSE(OpenTextFile(broken, TextFileAccess::ReadWrite, error));
  EXPECT_EQ(error, "Error while opening file " + missingDir + ": No such file or directory");
}

// A file that is there and cannot be read is never replaced, by any writer that reads first: what it
// would write lacks what the file holds. A missing file is only new, and is made.
TEST(TextFile, AFileThatIsThereAndDoesNotReadIsNeverReplaced) {
  kvtest::TempDir dir;
  const std::string path = dir / "records.dat";
  const std::string held = "# head\na 1\nb 7\n";
  ASSERT_TRUE(kvtest::WriteFile(path, held));
  const wxString name = wxString::FromUTF8(path);
  const wxString why = "Error while opening file " + name + ": Permission denied";
  const std::vector<TextRecord> records = {{"c", "c 5"}};
  {
    kvtest::UnreadableFile unreadable(path);
    std::string bytes, reason;
    EXPECT_FALSE(ReadFileBytes(path, bytes, &reason));
    EXPECT_EQ(reason, "Permission denied");
    wxArrayString lines;
    wxString error;
    EXPECT_FALSE(ReadTextFileLines(name, lines, &error));
    EXPECT_EQ(error, why);

    error.clear();
    EXPECT_FALSE(RewriteRecordFile(name, wxArrayString(), records, ReadRecord, true, &error));
    EXPECT_EQ(error, why);
    CTextFile opened(name);
    EXPECT_FALSE(OpenTextFile(opened, TextFileAccess::ReadWrite, error));
    EXPECT_EQ(error, why);
    // A text file whose read failed refuses to be written, with the reason of that read, even after
    // its lines were forgotten and made anew.
    CTextFile file(name);
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(file.GetReadError(), why);
    file.AddLine("c 5");
    EXPECT_FALSE(file.Write());
    EXPECT_EQ(file.GetWriteError(), why);
    file.Close();
    file.AddLine("c 5");
    EXPECT_FALSE(file.Write());
  }
  EXPECT_EQ(kvtest::ReadFile(path), held);
  // Readable again, the same writer merges into what the file holds.
  EXPECT_TRUE(RewriteRecordFile(name, wxArrayString(), {{"a", "a 1"}, {"b", "b 7"}, {"c", "c 5"}}, ReadRecord, true));
  EXPECT_EQ(kvtest::ReadFile(path), held + "\nc 5\n\n");

  // No file of that name: nothing is read and there is no reason; the writer makes it.
  std::string bytes, reason = "stale";
  EXPECT_FALSE(ReadFileBytes(dir / "new.dat", bytes, &reason));
  EXPECT_EQ(reason, "");
  wxArrayString header;
  header.Add("# header");
  wxString error;
  EXPECT_TRUE(RewriteRecordFile(wxString::FromUTF8(dir / "new.dat"), header, records, ReadRecord, true, &error))
      << error;
  EXPECT_EQ(kvtest::ReadFile(dir / "new.dat"), "# header\nc 5\n\n");
  // A folder in the file's place is there and is no file.
  EXPECT_FALSE(ReadFileBytes(dir.path(), bytes, &reason));
  EXPECT_EQ(reason, "Is a directory");
}

}  // namespace
