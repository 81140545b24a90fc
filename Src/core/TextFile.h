#pragma once
// Text files: the one way the program reads them and writes them back.
//
// The files come from many editors and many years. Lines end in "\n", "\r\n" or a lone "\r"; a
// UTF-8 byte-order mark may stand in front; and after a hand edit one file may hold UTF-8 lines next
// to Latin-1 ones. So lines are split at any of the three ends, a leading mark is dropped, and each
// line is decoded by itself: as UTF-8 when it is valid UTF-8, else as Latin-1 (every byte is a
// Latin-1 character, so nothing is lost). Deciding per file instead would read a whole good UTF-8
// file as Latin-1 for one stray byte, and the next save would turn every accented letter into two.
//
// A file the program writes back keeps, for every line whose text it did not change, the bytes and
// the line end that line had, and its byte-order mark: a file read and saved unchanged is
// byte-identical. Lines the program changed or added are written as UTF-8.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The whole file; false when it is not a regular file or cannot be read. `reason`, when given, then
// says why, and is left empty only when no file of that name exists: a file that is missing is new,
// one that is there and cannot be read must not be replaced by what the program makes without it.
// The open never waits: a named pipe or a device in the file's place is refused at once ("it is not
// a plain file"), where a plain open would wait for a writer that may never come.
bool ReadFileBytes(const wxString& path, std::string& bytes, std::string* reason = nullptr);
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* reason = nullptr);
// The same for a file of a kind that is never larger than maxBytes: a larger one is refused before it
// is read (FileTooLargeReason), and so is one that grows beyond the bound while it is read. What a
// damaged or wrong file costs then stays within the bound, however large it is (a sparse file of a
// terabyte costs nothing on disk).
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* reason, size_t maxBytes);
bool ReadFileBytes(const wxString& path, std::string& bytes, std::string* reason, size_t maxBytes);
// "it is larger than <n> MiB, the most a file of its kind may hold" (ByteSizeText).
std::string FileTooLargeReason(size_t maxBytes);
// Why a file that must be there did not read, in the system's words: the reason ReadFileBytes gave,
// or, for a missing file (for which it gives none), the system's text for that.
std::string UnreadFileReason(const std::string& reason);
// Why ReadFileBytes would not read the file, found without opening it: the system's text (for a
// missing file too), "it is not a plain file", or empty when it would read.
std::string ReadRefusal(const wxString& path);

// 3 when the bytes begin with a UTF-8 byte-order mark, else 0.
size_t ByteOrderMarkLength(std::string_view bytes);
// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// One line's text: UTF-8 when the bytes are valid UTF-8, else Latin-1.
wxString DecodeTextLine(std::string_view bytes);
// UTF-8 bytes of a text, NUL characters included.
std::string EncodeUtf8(const wxString& text);

// Text that a message quotes from a file. The file may hold anything: bytes that are no UTF-8, a NUL,
// terminal escapes. On its way to a box, a list or the boot log such a text must neither empty the
// message (the toolkit's conversion of invalid UTF-8 gives nothing) nor cut it (a NUL ends a C text),
// and what the user reads must tell the bytes apart. So a quotation shows every character that is
// not a control character as it is and writes everything else as \xNN.
//
// True for the characters written as \xNN: the C0 controls, DEL and the C1 controls.
bool IsControlCharacter(unsigned long c);
// The bytes with each byte of a control character, and each byte that is no part of a well-formed
// UTF-8 character, written as \xNN. The result is UTF-8 without control characters.
std::string EscapeTextBytes(std::string_view bytes);
// The first maxChars characters of the bytes (an escaped byte counts as one), escaped, in double
// quotes, with "..." before the closing quote when more followed.
std::string QuoteTextBytes(std::string_view bytes, size_t maxChars = 40);
// The 1-based column of a line where the byte at byteOffset stands, counted in the characters the
// line shows when decoded (DecodeTextLine): UTF-8 characters when the line is UTF-8, else bytes.
int TextColumnOf(std::string_view line, size_t byteOffset);
// The bytes of characters first..last (1-based, inclusive, clipped to the line) of a line, the
// characters counted as TextColumnOf counts them.
std::string_view TextColumns(std::string_view line, int first, int last);
// The same for a text already decoded: control characters as \xNN, a value that is no character (a
// lone surrogate, beyond U+10FFFF) as \u{N}. Tabs stay when keepTabs is set.
wxString EscapeControlCharacters(const wxString& text, bool keepTabs = false);
// A line of a file as a message quotes it: the line itself when it has at most maxChars characters,
// else its first maxChars characters followed by "... (<n> characters)". A damaged line of megabytes
// must neither fill the boot log or a box nor take seconds to get there, and the user still learns
// how long it is. The UTF-8 form counts characters when the bytes are UTF-8, else bytes; it never cuts
// a character in two.
constexpr size_t kQuotedLineChars = 100;
wxString LineForMessage(const wxString& line, size_t maxChars = kQuotedLineChars);
std::string LineForMessage(std::string_view line, size_t maxChars = kQuotedLineChars);
inline std::string LineForMessage(const std::string& line, size_t maxChars = kQuotedLineChars) {
  return LineForMessage(std::string_view(line), maxChars);
}
// "<why>: [<line>]", why a reader leaves a line out, with the line as a message quotes it
// (LineForMessage); the control characters of both written as \xNN, so that no byte of the file can
// cut the text short.
wxString WhyWithLine(const wxString& why, const wxString& line);
// A line's bytes as UTF-8 text, decoded as DecodeTextLine decodes them: the bytes themselves when they
// are UTF-8, else each byte as its Latin-1 character.
std::string TextLineUtf8(std::string_view bytes);

// Walks the lines of a file's bytes without copying them. A leading byte-order mark is skipped; a
// final line end adds no line. The bytes must outlive the reader.
class TextLineReader {
 public:
  explicit TextLineReader(std::string_view bytes);
  // The next line without its end; false after the last line.
  bool Next(std::string_view& line);
  // The end of the line Next gave last: "\n", "\r\n", "\r", or "" for a last line without one.
  std::string_view LineEnd() const { return m_end; }
  // 1-based number of the line Next gave last.
  int LineNumber() const { return m_number; }
  bool HadByteOrderMark() const { return m_mark; }

 private:
  std::string_view m_bytes;
  size_t m_pos = 0;
  std::string_view m_end;
  int m_number = 0;
  bool m_mark = false;
};

// The lines of a file's bytes as bytes (mark dropped, any line end).
std::vector<std::string> SplitLines(const std::string& bytes);

// A text file held as lines for reading and editing, written back atomically.
class CTextFile {
 public:
  CTextFile() = default;
  explicit CTextFile(const wxString& name) : m_name(name) {}
  virtual ~CTextFile() = default;

  const wxString& GetName() const { return m_name; }
  void SetName(const wxString& name) { m_name = name; }

  // Reads the named file. False, with no lines, when it cannot be read; GetReadError then says why,
  // unless the file does not exist.
  bool Open();
  bool Open(const wxString& name);
  // Takes the lines from bytes as though the file held them.
  void SetBytes(std::string_view bytes);
  bool IsOpened() const { return m_opened; }
  // Forgets the lines and what the file held (not that the last Open failed to read it).
  void Close();
  // "Error while opening file <name>: <reason>" when the last Open found the file and could not read
  // it; empty after a good read or when the file did not exist. While it is set Write refuses, with
  // this text: lines made without knowing what the file holds must not replace it.
  const wxString& GetReadError() const { return m_readError; }

  size_t GetLineCount() const { return m_lines.size(); }
  const wxString& GetLine(size_t i) const { return m_lines[i]; }
  const wxString& operator[](size_t i) const { return m_lines[i]; }
  wxArrayString GetLines() const;
  void SetLine(size_t i, const wxString& text) { m_lines[i] = text; }
  void AddLine(const wxString& text) { m_lines.push_back(text); }
  void InsertLine(const wxString& text, size_t i);
  void RemoveLine(size_t i);
  void Clear() { m_lines.clear(); }
  void SetLines(const wxArrayString& lines);

  // The bytes Write would put into the file.
  std::string ToBytes() const;
  // Writes the lines into a temporary file beside the target and renames it over the target, so the
  // file is either the old one or the complete new one. False, with GetWriteError saying why, when
  // that fails; the file is then untouched.
  bool Write();
  const wxString& GetWriteError() const { return m_writeError; }
  // Permission bits a write gives the file; -1 keeps those of the file on disk (0644 for a new one).
  void SetFileMode(int mode) { m_fileMode = mode; }
  int GetFileMode() const { return m_fileMode; }

 private:
  struct StoredLine {
    std::string bytes;
    std::string end;
  };
  std::vector<StoredLine> Render() const;
  std::string Join(const std::vector<StoredLine>& lines) const;

  wxString m_name;
  bool m_opened = false;
  std::vector<wxString> m_lines;
  // The lines as the file holds them, which unchanged lines are written back with, and their texts.
  std::vector<StoredLine> m_stored;
  std::vector<wxString> m_storedText;
  std::string m_defaultEnd = "\n";
  bool m_byteOrderMark = false;
  wxString m_readError;
  wxString m_writeError;
  int m_fileMode = -1;
};

// Every line of a text file; empty when it cannot be read.
wxArrayString ReadTextFileLines(const wxString& fileName);
// The same as UTF-8 texts.
std::vector<std::string> ReadTextFileLines(const std::string& fileName);
// False, with no lines, when the file cannot be read. `readError`, when given, gets the text of
// CTextFile::GetReadError: empty when the file is missing.
bool ReadTextFileLines(const wxString& fileName, wxArrayString& lines, wxString* readError = nullptr);
// The same for a file that must be there: false, with no lines and the reason (UnreadFileReason, so
// that a missing file has one too), when it cannot be read.
bool ReadNeededTextFileLines(const wxString& fileName, wxArrayString& lines, std::string& reason);
// "Error while opening file <path>: <reason>" (UnreadFileText).
wxString ReadErrorText(const wxString& path, const std::string& reason);
// How a message names a file that did not read, for the reason ReadFileBytes gave: "<cannotOpen>
// <path>: <reason>" when it could not be opened or read, "File <path> was not read: <reason>" when it
// opened and was refused unread for its size (FileTooLargeReason): no open failed.
wxString UnreadFileText(const wxString& cannotOpen, const wxString& path, const std::string& reason);

// One record of a file of records: a line the program writes from its data, and the group it belongs
// to (the records of one satellite, say), whose records stand together in the file.
struct TextRecord {
  wxString group;
  wxString text;
};
// Tells whether a line of the file is a record the program reads; if so gives its group and the text
// the program would write for what it reads from the line.
using TextRecordReader = std::function<bool(const wxString& line, wxString& group, wxString& text)>;

// Puts records into a file's lines and keeps everything else. Comments, blank lines and lines that
// are no record stay where they are; a record line whose values the program still holds stays as it
// was written, by hand or not; a group whose records all stay is left as it stands. The records of a
// changed group, in the given order, take the place of the group's first line in the file; a new
// group goes to the end (behind a blank line with blankAfterGroup, which also ends each new group
// with one). A file without a single line gets the header lines first.
void MergeRecords(CTextFile& file, const wxArrayString& header, const std::vector<TextRecord>& records,
                  const TextRecordReader& reader, bool blankAfterGroup);
// MergeRecords on the file at path, written atomically; a missing file is created. False, with the
// reason in error, when the file is there and cannot be read (it is then not written) or when the
// write fails.
bool RewriteRecordFile(const wxString& path, const wxArrayString& header, const std::vector<TextRecord>& records,
                       const TextRecordReader& reader, bool blankAfterGroup, wxString* error = nullptr,
                       int newFileMode = -1);

enum class TextFileAccess { Read, Write, ReadWrite };
// Opens (creating it empty when missing) and loads a text file. On failure the error text is
// "Error while opening file <name>: <reason>", the reason in the system's words: why the file could
// not be made, "Permission denied" for a file (or the folder of a missing one) the user may not
// write, or why it did not read.
bool OpenTextFile(CTextFile& file, TextFileAccess mode, wxString& errorText);
