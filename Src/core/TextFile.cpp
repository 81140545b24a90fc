#include "core/TextFile.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "core/FileUtils.h"
#include "core/TextUtils.h"

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* reason, size_t maxBytes) {
  auto fail = [reason](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  if (reason) reason->clear();
  struct stat st;
  const int fd = OpenPlainFile(path, O_RDONLY, st, reason);
  if (fd < 0) return false;
  if (!UserMayRead(path)) {
    ::close(fd);
    return fail(std::strerror(EACCES));
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail(FileTooLargeReason(maxBytes));
  }
  std::string out;
  // One byte more than the file holds: the read that finds its end then needs no more room, where
  // growing the text would copy it whole and hold it twice for a moment.
  out.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      // The file grows while it is read.
      if (got > maxBytes) {
        ::close(fd);
        return fail(FileTooLargeReason(maxBytes));
      }
      out.resize(out.size() + 65536);
    }
    ssize_t n = ::read(fd, &out[got], out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      return fail(std::strerror(e));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) return fail(FileTooLargeReason(maxBytes));
  out.resize(got);
  bytes.swap(out);
  return true;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* reason) {
  return ReadFileBytes(path, bytes, reason, std::numeric_limits<size_t>::max());
}

bool ReadFileBytes(const wxString& path, std::string& bytes, std::string* reason) {
  return ReadFileBytes(path.utf8_string(), bytes, reason);
}

bool ReadFileBytes(const wxString& path, std::string& bytes, std::string* reason, size_t maxBytes) {
  return ReadFileBytes(path.utf8_string(), bytes, reason, maxBytes);
}

namespace {
const char* const kTooLargeStart = "it is larger than ";
}  // namespace

std::string FileTooLargeReason(size_t maxBytes) {
  return kTooLargeStart + ByteSizeText(maxBytes) + ", the most a file of its kind may hold";
}

std::string UnreadFileReason(const std::string& reason) {
  return reason.empty() ? std::string(std::strerror(ENOENT)) : reason;
}

std::string ReadRefusal(const wxString& path) {
  const std::string name = path.utf8_string();
  struct stat st;
  if (::stat(name.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return NotPlainFileReason(st);
  if (::access(name.c_str(), R_OK) != 0) return std::strerror(errno);
  if (!UserMayRead(name)) return std::strerror(EACCES);
  return std::string();
}

size_t ByteOrderMarkLength(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

namespace {

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Length of the well-formed UTF-8 sequence at p (RFC 3629), 0 when there is none.
size_t Utf8SequenceLength(const unsigned char* p, size_t left) {
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  auto cont = [&](size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < left && p[i] >= lo && p[i] <= hi;
  };
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
  if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;  // no surrogates
  if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0, n = bytes.size();
  while (i < n) {
    size_t len = Utf8SequenceLength(p + i, n - i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

wxString DecodeTextLine(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  // Built by hand: the toolkit's conversions stop at a NUL byte, which would hide it from readers
  // that refuse files holding one.
  std::wstring text;
  text.reserve(n);
  if (IsAscii(bytes) || !IsValidUtf8(bytes)) {
    for (size_t i = 0; i < n; ++i) text.push_back(static_cast<wchar_t>(p[i]));
    return wxString(text);
  }
  for (size_t i = 0; i < n;) {
    const size_t len = Utf8SequenceLength(p + i, n - i);
    static const unsigned char kLead[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned long cp = p[i] & kLead[len];
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
    text.push_back(static_cast<wchar_t>(cp));
    i += len;
  }
  return wxString(text);
}

std::string EncodeUtf8(const wxString& text) {
  std::string out;
  out.reserve(text.length());
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const unsigned long cp = static_cast<unsigned long>((*it).GetValue());
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

bool IsControlCharacter(unsigned long c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

namespace {
const char kHex[] = "0123456789ABCDEF";

void AppendEscapedByte(std::string& out, unsigned char b) {
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 0x0F];
}

// Escapes up to maxChars characters of bytes into out; the number of bytes used.
size_t EscapeInto(std::string& out, std::string_view bytes, size_t maxChars) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  for (size_t shown = 0; i < n && shown < maxChars; ++shown) {
    const size_t len = Utf8SequenceLength(p + i, n - i);
    if (len == 0) {
      AppendEscapedByte(out, p[i]);
      ++i;
      continue;
    }
    // The C1 controls are the only control characters of more than one byte (C2 80 to C2 9F).
    const bool control = len == 1 ? IsControlCharacter(p[i]) : (p[i] == 0xC2 && p[i + 1] <= 0x9F);
    for (size_t k = 0; k < len; ++k) {
      if (control)
        AppendEscapedByte(out, p[i + k]);
      else
        out += static_cast<char>(p[i + k]);
    }
    i += len;
  }
  return i;
}
}  // namespace

std::string EscapeTextBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  EscapeInto(out, bytes, bytes.size());
  return out;
}

std::string QuoteTextBytes(std::string_view bytes, size_t maxChars) {
  std::string out = "\"";
  const size_t used = EscapeInto(out, bytes, maxChars);
  return out + (used < bytes.size() ? "...\"" : "\"");
}

int TextColumnOf(std::string_view line, size_t byteOffset) {
  byteOffset = std::min(byteOffset, line.size());
  if (!IsValidUtf8(line)) return static_cast<int>(byteOffset) + 1;
  int column = 1;
  for (size_t i = 0; i < byteOffset; ++i)
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
  return column;
}

std::string_view TextColumns(std::string_view line, int first, int last) {
  if (first < 1 || last < first) return std::string_view();
  const bool utf8 = IsValidUtf8(line);
  // Byte offset of the start of the character of a column (the line's end beyond it).
  auto offsetOf = [&](int column) {
    if (!utf8) return std::min(line.size(), static_cast<size_t>(column - 1));
    int seen = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
      if (++seen == column) return i;
    }
    return line.size();
  };
  const size_t from = offsetOf(first), to = offsetOf(last + 1);
  return line.substr(from, to - from);
}

wxString EscapeControlCharacters(const wxString& text, bool keepTabs) {
  // Built as wide characters, without a format for each escape: a message may quote a long line.
  std::wstring out;
  out.reserve(text.length());
  auto hex = [&out](unsigned long c, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += static_cast<wchar_t>(kHex[(c >> shift) & 0xF]);
  };
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const unsigned long c = static_cast<unsigned long>((*it).GetValue());
    if (IsControlCharacter(c) && !(keepTabs && c == '\t')) {
      out += L"\\x";
      hex(c, 2);
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      out += L"\\u{";
      int digits = 1;
      while (digits < 8 && (c >> (4 * digits)) != 0) ++digits;
      hex(c, digits);
      out += L'}';
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return wxString(out);
}

wxString LineForMessage(const wxString& line, size_t maxChars) {
  if (line.length() <= maxChars) return line;
  return line.Left(maxChars) + wxString::Format("... (%lu characters)", static_cast<unsigned long>(line.length()));
}

wxString WhyWithLine(const wxString& why, const wxString& line) {
  return EscapeControlCharacters(why) + ": [" + EscapeControlCharacters(LineForMessage(line)) + "]";
}

std::string LineForMessage(std::string_view line, size_t maxChars) {
  if (line.size() <= maxChars) return std::string(line);
  const bool utf8 = IsValidUtf8(line);
  size_t chars = 0, cut = line.size();
  for (size_t i = 0; i < line.size(); ++i) {
    if (utf8 && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
    if (chars++ == maxChars) cut = i;
  }
  if (chars <= maxChars) return std::string(line);
  return std::string(line.substr(0, cut)) + "... (" + std::to_string(chars) + " characters)";
}

std::string TextLineUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

TextLineReader::TextLineReader(std::string_view bytes) : m_bytes(bytes) {
  m_pos = ByteOrderMarkLength(bytes);
  m_mark = m_pos > 0;
}

bool TextLineReader::Next(std::string_view& line) {
  const size_t n = m_bytes.size();
  if (m_pos >= n) return false;
  size_t i = m_pos;
  const char* data = m_bytes.data();
  while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
  line = m_bytes.substr(m_pos, i - m_pos);
  size_t endLength = 0;
  if (i < n) endLength = data[i] == '\r' && i + 1 < n && data[i + 1] == '\n' ? 2 : 1;
  m_end = m_bytes.substr(i, endLength);
  m_pos = i + endLength;
  ++m_number;
  return true;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  TextLineReader reader(bytes);
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

bool CTextFile::Open(const wxString& name) {
  m_name = name;
  return Open();
}

bool CTextFile::Open() {
  Close();
  m_readError.clear();
  std::string bytes, reason;
  if (!ReadFileBytes(m_name, bytes, &reason)) {
    if (!reason.empty()) m_readError = ReadErrorText(m_name, reason);
    return false;
  }
  SetBytes(bytes);
  return true;
}

void CTextFile::SetBytes(std::string_view bytes) {
  Close();
  TextLineReader reader(bytes);
  std::vector<StoredLine> stored;
  std::string_view line;
  while (reader.Next(line)) stored.push_back(StoredLine{std::string(line), std::string(reader.LineEnd())});
  m_byteOrderMark = reader.HadByteOrderMark();
  m_defaultEnd = "\n";
  for (const StoredLine& s : stored)
    if (!s.end.empty()) {
      m_defaultEnd = s.end;
      break;
    }
  m_lines.reserve(stored.size());
  for (const StoredLine& s : stored) m_lines.push_back(DecodeTextLine(s.bytes));
  m_stored = std::move(stored);
  m_storedText = m_lines;
  m_opened = true;
}

void CTextFile::Close() {
  m_lines.clear();
  m_stored.clear();
  m_storedText.clear();
  m_byteOrderMark = false;
  m_defaultEnd = "\n";
  m_opened = false;
}

wxArrayString CTextFile::GetLines() const {
  wxArrayString lines;
  lines.reserve(m_lines.size());
  for (const wxString& l : m_lines) lines.Add(l);
  return lines;
}

void CTextFile::InsertLine(const wxString& text, size_t i) {
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(std::min(i, m_lines.size())), text);
}

void CTextFile::RemoveLine(size_t i) {
  if (i < m_lines.size()) m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
}

void CTextFile::SetLines(const wxArrayString& lines) {
  m_lines.assign(lines.begin(), lines.end());
}

std::vector<CTextFile::StoredLine> CTextFile::Render() const {
  // A line still in its place and unchanged takes its own bytes. The others are matched by text, not
  // by place: a caller may clear the buffer and add its lines again, or drop one in the middle, and
  // every other line still keeps its bytes. Equal texts are matched in file order, so two lines that
  // read alike in different encodings each keep their own bytes.
  const size_t n = m_lines.size();
  std::vector<long> source(n, -1);
  std::vector<bool> used(m_stored.size(), false);
  bool moved = false;
  for (size_t i = 0; i < n; ++i) {
    if (i < m_stored.size() && m_lines[i] == m_storedText[i]) {
      source[i] = static_cast<long>(i);
      used[i] = true;
    } else {
      moved = true;
    }
  }
  if (moved) {
    std::unordered_map<wxString, std::vector<size_t>> byText;
    for (size_t k = m_stored.size(); k-- > 0;)
      if (!used[k]) byText[m_storedText[k]].push_back(k);
    for (size_t i = 0; i < n; ++i) {
      if (source[i] >= 0) continue;
      auto it = byText.find(m_lines[i]);
      if (it == byText.end() || it->second.empty()) continue;
      source[i] = static_cast<long>(it->second.back());
      it->second.pop_back();
    }
  }
  std::vector<StoredLine> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i)
    out.push_back(source[i] >= 0 ? m_stored[static_cast<size_t>(source[i])]
                                 : StoredLine{EncodeUtf8(m_lines[i]), m_defaultEnd});
  // A last line that had no end gets one when something now follows it.
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i].end.empty()) out[i].end = m_defaultEnd;
  return out;
}

std::string CTextFile::Join(const std::vector<StoredLine>& lines) const {
  std::string bytes;
  if (m_byteOrderMark) bytes = "\xEF\xBB\xBF";
  for (const StoredLine& line : lines) {
    bytes += line.bytes;
    bytes += line.end;
  }
  return bytes;
}

std::string CTextFile::ToBytes() const { return Join(Render()); }

bool CTextFile::Write() {
  m_writeError.clear();
  // What the file holds is not known: lines made without it would replace it.
  if (!m_readError.empty()) {
    m_writeError = m_readError;
    return false;
  }
  std::vector<StoredLine> lines = Render();
  if (!WriteFileAtomic(m_name, Join(lines), &m_writeError, m_fileMode)) return false;
  // What is on disk now is what the next write compares with.
  m_stored = std::move(lines);
  m_storedText = m_lines;
  return true;
}

wxArrayString ReadTextFileLines(const wxString& fileName) {
  wxArrayString lines;
  ReadTextFileLines(fileName, lines);
  return lines;
}

namespace {
// The lines of a file's bytes, each decoded once: a reader that only reads needs none of what a
// text file keeps to write itself back.
void DecodeLines(std::string_view bytes, wxArrayString& lines) {
  TextLineReader reader(bytes);
  std::string_view line;
  while (reader.Next(line)) lines.Add(DecodeTextLine(line));
}
}  // namespace

bool ReadTextFileLines(const wxString& fileName, wxArrayString& lines, wxString* readError) {
  lines.clear();
  if (readError) readError->clear();
  std::string bytes, reason;
  if (!ReadFileBytes(fileName, bytes, &reason)) {
    if (readError && !reason.empty()) *readError = ReadErrorText(fileName, reason);
    return false;
  }
  DecodeLines(bytes, lines);
  return true;
}

bool ReadNeededTextFileLines(const wxString& fileName, wxArrayString& lines, std::string& reason) {
  lines.clear();
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes, &reason)) {
    reason = UnreadFileReason(reason);
    return false;
  }
  DecodeLines(bytes, lines);
  return true;
}

wxString ReadErrorText(const wxString& path, const std::string& reason) {
  return UnreadFileText("Error while opening file", path, reason);
}

wxString UnreadFileText(const wxString& cannotOpen, const wxString& path, const std::string& reason) {
  const bool refused = reason.rfind(kTooLargeStart, 0) == 0;
  return (refused ? "File " + path + " was not read: " : cannotOpen + " " + path + ": ") + wxString::FromUTF8(reason);
}

std::vector<std::string> ReadTextFileLines(const std::string& fileName) {
  std::vector<std::string> lines;
  CTextFile file(wxString::FromUTF8(fileName.data(), fileName.size()));
  if (!file.Open()) return lines;
  lines.reserve(file.GetLineCount());
  for (size_t i = 0; i < file.GetLineCount(); ++i) lines.push_back(EncodeUtf8(file.GetLine(i)));
  return lines;
}

namespace {
bool IsBlankLine(const wxString& line) {
  for (wxUniChar c : line)
    if (c != ' ' && c != '\t') return false;
  return true;
}
}  // namespace

void MergeRecords(CTextFile& file, const wxArrayString& header, const std::vector<TextRecord>& records,
                  const TextRecordReader& reader, bool blankAfterGroup) {
  struct Group {
    std::vector<wxString> wanted;  // the records to hold, in order
    std::vector<wxString> held;    // what the file's record lines give, in file order
    size_t firstLine = 0, lastLine = 0;
    bool inFile = false;
  };
  std::vector<wxString> order;  // groups in the order of their first record
  std::unordered_map<wxString, Group> groups;
  for (const TextRecord& r : records) {
    auto it = groups.find(r.group);
    if (it == groups.end()) {
      it = groups.emplace(r.group, Group()).first;
      order.push_back(r.group);
    }
    it->second.wanted.push_back(r.text);
  }
  const size_t n = file.GetLineCount();
  std::vector<bool> isRecord(n, false);
  std::vector<wxString> groupOf(n), textOf(n);
  for (size_t i = 0; i < n; ++i) {
    if (!reader(file.GetLine(i), groupOf[i], textOf[i])) continue;
    isRecord[i] = true;
    Group& g = groups[groupOf[i]];
    if (!g.inFile) g.firstLine = i;
    g.inFile = true;
    g.lastLine = i;
    g.held.push_back(textOf[i]);
  }

  wxArrayString out;
  if (n == 0)
    for (const wxString& h : header) out.Add(h);
  // A changed group keeps the lines whose values it still holds, as they stand in the file.
  auto emitGroup = [&](const wxString& name, const Group& g) {
    std::unordered_map<wxString, std::vector<size_t>> lineOf;
    if (g.inFile)
      for (size_t i = g.lastLine + 1; i-- > g.firstLine;)
        if (isRecord[i] && groupOf[i] == name) lineOf[textOf[i]].push_back(i);
    for (const wxString& text : g.wanted) {
      auto it = lineOf.find(text);
      if (it != lineOf.end() && !it->second.empty()) {
        out.Add(file.GetLine(it->second.back()));
        it->second.pop_back();
      } else {
        out.Add(text);
      }
    }
  };
  bool skipBlank = false;
  for (size_t i = 0; i < n; ++i) {
    if (!isRecord[i]) {
      // The separator behind a group that is gone goes with it.
      if (skipBlank && IsBlankLine(file.GetLine(i))) {
        skipBlank = false;
        continue;
      }
      skipBlank = false;
      out.Add(file.GetLine(i));
      continue;
    }
    const Group& g = groups[groupOf[i]];
    if (g.wanted.empty()) {
      skipBlank = blankAfterGroup && i == g.lastLine;
      continue;
    }
    if (g.wanted == g.held)
      out.Add(file.GetLine(i));
    else if (i == g.firstLine)
      emitGroup(groupOf[i], g);
  }
  for (const wxString& name : order) {
    const Group& g = groups[name];
    if (g.inFile) continue;
    if (blankAfterGroup && n > 0 && !out.empty() && !IsBlankLine(out.back())) out.Add(wxString());
    emitGroup(name, g);
    if (blankAfterGroup) out.Add(wxString());
  }
  file.SetLines(out);
}

bool RewriteRecordFile(const wxString& path, const wxArrayString& header, const std::vector<TextRecord>& records,
                       const TextRecordReader& reader, bool blankAfterGroup, wxString* error, int newFileMode) {
  CTextFile file(path);
  // A missing file is simply new; one that is there and cannot be read keeps what it holds.
  if (!file.Open() && !file.GetReadError().empty()) {
    if (error) *error = file.GetReadError();
    return false;
  }
  MergeRecords(file, header, records, reader, blankAfterGroup);
  file.SetFileMode(newFileMode);
  if (file.Write()) return true;
  if (error) *error = file.GetWriteError();
  return false;
}

bool OpenTextFile(CTextFile& file, TextFileAccess mode, wxString& errorText) {
  const wxString name = file.GetName();
  errorText.clear();
  wxLogNull quiet;  // the caller reports the error text; no second report from the toolkit
  auto fail = [&](const std::string& reason) {
    errorText = ReadErrorText(name, reason);
    return false;
  };
  // A file or folder the user protected is refused as the system refuses anyone but the superuser;
  // for him, too, it stays as it is.
  const std::string denied = std::strerror(EACCES);
  if (!wxFileName::FileExists(name)) {
    // Created empty now, so that a folder that cannot take it is found at once and not at the
    // first save.
    if (IsWriteProtected(name)) return fail(denied);
    std::string reason;
    if (!WriteFileAtomicWithReason(name, std::string(), &reason, file.GetFileMode())) return fail(reason);
  }
  if ((mode == TextFileAccess::Write || mode == TextFileAccess::ReadWrite) && IsWriteProtected(name))
    return fail(denied);
  // Every mode loads the lines: a file that cannot be read is said with the reason.
  if (!file.Open()) {
    if (!file.GetReadError().empty()) {
      errorText = file.GetReadError();
      return false;
    }
    return fail(UnreadFileReason(std::string()));  // gone again since it was made
  }
  return true;
}
