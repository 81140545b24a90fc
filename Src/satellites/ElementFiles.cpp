#include "satellites/ElementFiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "satellites/Keplerian.h"
#include "satellites/TwoLineElements.h"

namespace {

constexpr int kTleLineLength = 69;

// Blanks at the ends of a line, and all a line may hold to count as empty: besides white space, the
// NUL bytes that pad a file a crash left behind and the end-of-file mark (Ctrl-Z) of old editors.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0' || c == '\x1A';
}

// Columns first..last (1-based, inclusive) of a line, clipped to the line, trailing blanks removed.
std::string Cols(const std::string& line, int first, int last) {
  int len = static_cast<int>(line.size());
  if (last > len) last = len;
  if (first > last) return std::string();
  std::string out = line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
  while (!out.empty() && IsBlank(out.back())) out.pop_back();
  return out;
}

// The whole text as one number: leading blanks and a sign allowed, nothing after it.
template <typename T>
bool WholeNumber(const std::string& text, T& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && IsBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end || *p == '+' || *p == '-') return false;
  T v{};
  auto r = std::from_chars(p, end, v);
  if (r.ec != std::errc() || r.ptr != end) return false;
  out = negative ? -v : v;
  return true;
}

// Blanks removed at both ends, without copying.
std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

SharedFileName ShareFileName(const wxString& fileName) { return std::make_shared<const wxString>(fileName); }

bool SatEntryInfo::IsEqual(const SatEntryInfo& o) const {
  return m_fileName.length() == o.m_fileName.length() && m_fileName == o.m_fileName && IsSameSet(o);
}

bool SatEntryInfo::IsSameSet(const SatEntryInfo& o) const {
  return m_norad == o.m_norad && m_elsetNumber == o.m_elsetNumber && m_epochText == o.m_epochText;
}

bool SatFileEntry::GetKey(SatEntryInfo& key) const {
  wxString name, designator;
  return GetInfo(key, name, designator);
}

wxString ElementFileProblem::Where() const {
  if (line <= 0) return wxString();
  wxString where = wxString::Format("line %d", line);
  if (firstColumn > 0) where += ", " + wxString::FromAscii(FormatColumns(firstColumn, lastColumn).c_str());
  return where;
}

wxString ElementFileProblem::Format() const {
  if (line > 0) return fileName + ", " + Where() + ": " + reason;
  return fileName + ": " + reason;
}

void ElementFileProblems::ReportAboutFile(const wxString& fileName, const wxString& reason) {
  FileCount& count = CountOf(fileName);
  ++count.losing;
  auto first = std::find_if(m_listed.begin(), m_listed.end(),
                            [&](const ElementFileProblem& p) { return p.fileName == fileName; });
  m_listed.insert(first, ElementFileProblem{fileName, 0, reason, 0, 0});
  if (++count.problems <= kListedPerFile) return;
  // The file's last listed problem is now only counted.
  for (auto it = m_listed.end(); it != m_listed.begin();) {
    --it;
    if (it->fileName == fileName) {
      m_listed.erase(it);
      break;
    }
  }
}

void ElementFileProblems::clear() {
  m_listed.clear();
  m_counts.clear();
}

ElementFileProblems::FileCount& ElementFileProblems::CountOf(const wxString& fileName) {
  // A file's problems come in runs: the last file asked for is nearly always the one.
  if (!m_counts.empty() && m_counts.back().fileName == fileName) return m_counts.back();
  for (auto& c : m_counts)
    if (c.fileName == fileName) return c;
  m_counts.emplace_back();
  m_counts.back().fileName = fileName;
  return m_counts.back();
}

const ElementFileProblems::FileCount* ElementFileProblems::FindCount(const wxString& fileName) const {
  for (const auto& c : m_counts)
    if (c.fileName == fileName) return &c;
  return nullptr;
}

const ElementFileProblem* ElementFileProblems::FirstListed(const wxString& fileName) const {
  for (const ElementFileProblem& p : m_listed)
    if (p.fileName == fileName) return &p;
  return nullptr;
}

void ElementFileProblems::CountSets(const wxString& fileName, bool table, long long sets, long long lost) {
  FileCount& count = CountOf(fileName);
  count.table = table;
  count.sets += sets;
  count.lostSets += lost;
}

long long ElementFileProblems::CountFor(const wxString& fileName) const {
  const FileCount* count = FindCount(fileName);
  return count ? count->problems : 0;
}

bool ElementFileProblems::LosesAnything() const {
  return std::any_of(m_counts.begin(), m_counts.end(), [](const FileCount& c) { return c.losing > 0; });
}

wxString ElementFileProblems::LossText(const wxString& fileName) const {
  const FileCount* count = FindCount(fileName);
  const ElementFileProblem* first = FirstListed(fileName);
  if (!count || !first) return wxString();
  // "The first" only where there are others.
  const wxString where = first->line > 0 ? first->Where() : wxString();
  const wxString firstText = (count->problems > 1 ? (where.empty() ? "the first: " : "the first, " + where + ": ")
                                                  : (where.empty() ? wxString() : where + ": ")) +
                             first->reason + ")";
  const wxString problems = wxString::FromAscii(CountText(count->problems, "problem", "problems").c_str());
  if (count->lostSets == 0) return problems + " (" + firstText;
  const long long sets = std::max(count->sets, count->lostSets);
  const std::string lost = std::to_string(count->lostSets) + " of " +
                           (count->table ? CountText(sets, "Keplerian element line", "Keplerian element lines")
                                         : CountText(sets, "element set", "element sets"));
  wxString text = wxString::FromAscii(lost.c_str()) + " cannot be loaded (";
  if (count->problems != count->lostSets) text += problems + "; ";
  return text + firstText;
}

wxArrayString ElementFileProblems::FormatLines() const {
  wxArrayString lines;
  for (const auto& c : m_counts) {
    for (const ElementFileProblem& p : m_listed)
      if (p.fileName == c.fileName) lines.Add(p.Format());
    if (c.problems > kListedPerFile)
      lines.Add(c.fileName + ": " + CountText(c.problems - kListedPerFile, "more problem", "more problems") +
                wxString::Format(" not listed (%lld in all)", c.problems));
  }
  return lines;
}

bool SatFileEntryTLE::GetInfo(SatEntryInfo& key, wxString& name, wxString& designator) const {
  name = GetName().Left(23);
  // Columns that do not hold numbers give 0; the readers only look at a line's first character and
  // length, so such sets can reach here.
  int norad = 0, elset = 0, year = 0;
  double day = 0.0;
  WholeNumber(Cols(m_line1, 3, 7), norad);
  WholeNumber(Cols(m_line1, 65, 68), elset);
  std::string launch = Cols(m_line1, 12, 18);
  if (!launch.empty()) {
    int y = 0;
    WholeNumber(Cols(m_line1, 10, 11), y);
    y += y >= 57 ? 1900 : 2000;
    // The reader takes a set by its first column and length alone: these columns may hold any byte.
    designator = wxString::Format("%d-", y) + DecodeTextLine(launch);
  }
  wxString epochText = m_line1.size() > 18 ? DecodeTextLine(std::string_view(m_line1).substr(18, 14)) : wxString();
  std::string epoch = Cols(m_line1, 19, 32);
  WholeNumber(epoch.substr(0, 2), year);
  if (epoch.size() > 2) WholeNumber(epoch.substr(2), day);
  key = SatEntryInfo(GetFileName(), norad, elset, epochText, TleEpochToJd(year * 1000.0 + day));
  return true;
}

int SatFileEntryTLE::GetLineNumberOf(int setLine) const { return setLine == 2 ? m_line2Number : m_line1Number; }

bool SatFileEntryTLE::GetNorad(int& norad) const {
  int v = 0;
  if (WholeNumber(Cols(m_line1, 3, 7), v)) norad = v;
  return true;
}

wxArrayString SatFileEntryTLE::GetLines() const {
  wxArrayString lines;
  lines.Add(GetName());
  lines.Add(GetLine1());
  lines.Add(GetLine2());
  return lines;
}

// The line's bytes, whatever the locale: a name in it (a table's names may be Cyrillic) must not make
// a conversion to the locale's code page fail, and the line with it.
bool SatFileEntryKep::Parse(KepElements& out, KepFault* fault) const { return ParseKepLine(m_line, out, fault); }

bool SatFileEntryKep::GetInfo(SatEntryInfo& key, wxString& name, wxString& designator) const {
  KepElements rec;
  if (!Parse(rec)) return false;
  name = wxString::Format("%d", rec.norad);
  designator = FormatKepDesignator(rec.designator);
  key = SatEntryInfo(GetFileName(), rec.norad, 0, DecodeTextLine(rec.epochText), rec.epoch);
  return true;
}

bool SatFileEntryKep::GetNorad(int& norad) const {
  KepElements rec;
  norad = Parse(rec) ? rec.norad : -1;
  return true;
}

wxArrayString SatFileEntryKep::GetLines() const {
  wxArrayString lines;
  lines.Add(GetLine());
  return lines;
}

namespace {

// One thing the two-line reader reports, kept so that its reason can be made when it is listed, or
// again when it tells why a file ends early.
struct TleNote {
  enum Kind { NoName, WrongLength, Lone, NoSetFollows, Repeated } kind = NoName;
  int at = 0;                // line of the file
  std::string_view line;     // its bytes (trimmed)
  std::string_view setName;  // WrongLength, Lone, Repeated: the name that stood before the set's lines
  bool setSkipped = false;   // WrongLength: a set waited for the line and is lost with it
  int repeatsAt = 0;         // Repeated: the line of the file that it repeats
  long long moreCopies = 0;  // Repeated: lines after it that repeat the same line again
};

// The set's line number ('1' or '2') of a line that begins as one.
char SetLineNumber(std::string_view line) { return line[0]; }

// The catalogue number of a set's line (columns 3-7) as lines are paired by it: blanks and leading
// zeros do not count, so that " 6153" and "06153" are one number.
std::string_view CatalogueKey(std::string_view line) {
  std::string_view number = TrimView(line.substr(std::min<size_t>(2, line.size()), 5));
  while (number.size() > 1 && number[0] == '0') number.remove_prefix(1);
  return number;
}

// The element set a line belongs to, for a report: its catalogue number and the name before it
// ("element set 06153 "OAO 3""), so that the user learns which satellite is lost.
wxString SetOf(std::string_view line, std::string_view name) {
  const std::string_view number = line.size() >= 7 ? TrimView(line.substr(2, 5)) : std::string_view();
  if (number.empty()) return name.empty() ? "an element set" : "the element set " + StdToWxString(QuoteTextBytes(name));
  const bool plain = std::all_of(number.begin(), number.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ';
  });
  wxString text = "element set " + StdToWxString(plain ? std::string(number) : QuoteTextBytes(number));
  if (!name.empty()) text += " " + StdToWxString(QuoteTextBytes(name));
  return text;
}

// Where the note's line is at fault: the line as a whole, or where a set's line is too short or too
// long.
void ColumnsOf(const TleNote& n, int& first, int& last) {
  const int columns = static_cast<int>(n.line.size());
  first = 1;
  last = columns;
  if (n.kind == TleNote::NoName || n.kind == TleNote::NoSetFollows) {
    last = TextColumnOf(n.line, n.line.size()) - 1;  // a name's characters
  } else if (n.kind == TleNote::WrongLength) {
    first = columns < kTleLineLength ? columns + 1 : kTleLineLength + 1;
    last = std::max(first, columns);
  }
}

wxString ReasonOf(const TleNote& n) {
  const int columns = static_cast<int>(n.line.size());
  const char which = SetLineNumber(n.line);
  switch (n.kind) {
    case TleNote::NoName:
      return StdToWxString(QuoteTextBytes(n.line)) +
             wxString::Format(" is no name, as it begins with the digit %c, nor a line of an element set (", which) +
             CountText(columns, "column", "columns") + ", 69 expected); the line is ignored";
    case TleNote::WrongLength: {
      wxString text = wxString::Format("line %c of ", which) + SetOf(n.line, n.setName) + " has " +
                      CountText(columns, "column", "columns") + ", 69 expected";
      if (columns > kTleLineLength)
        text += " (beyond column 69: " + StdToWxString(QuoteTextBytes(n.line.substr(kTleLineLength))) + ")";
      return text + (n.setSkipped ? "; the set is skipped" : "; the line is ignored");
    }
    case TleNote::Lone:
      return wxString::Format("line %c of ", which) + SetOf(n.line, n.setName) +
             wxString::Format(" without its line %c; the set is skipped", which == '1' ? '2' : '1');
    case TleNote::NoSetFollows:
      return StdToWxString(QuoteTextBytes(n.line)) +
             " is a name that no element set follows; the file may have been cut short";
    case TleNote::Repeated:
      if (n.moreCopies > 0)
        return wxString::Format("line %c of ", which) + SetOf(n.line, n.setName) +
               wxString::Format(" repeats line %d (%lld copies in all); the copies are ignored", n.repeatsAt,
                                n.moreCopies + 1);
      return wxString::Format("line %c of ", which) + SetOf(n.line, n.setName) +
             wxString::Format(" repeats line %d; the line is ignored", n.repeatsAt);
  }
  return wxString();
}

ElementFileProblem Describe(const TleNote& n, const wxString& fileName) {
  ElementFileProblem p{fileName, n.at, ReasonOf(n), 0, 0};
  ColumnsOf(n, p.firstColumn, p.lastColumn);
  return p;
}

// A line of an element set met by the reader: where it stands, its bytes and the name that stood
// before it.
struct SetLine {
  int at = 0;  // 0: none
  std::string_view line, name;
  // The line of the file holding the same bytes as a line of the set read last, which this one
  // repeats; 0 when it repeats none.
  int repeats = 0;
  // Lines right after it that repeat it, while it waits for its partner: the first and the last of
  // them, and their number.
  int copyAt = 0, lastCopyAt = 0;
  long long copies = 0;
  char Which() const { return SetLineNumber(line); }
  // The other line of the same set.
  bool Pairs(const SetLine& o) const { return Which() != o.Which() && CatalogueKey(line) == CatalogueKey(o.line); }
};

// ReadTleBytes, and whether the last line that is not empty completes no element set; endProblem
// then says why, and how many sets were lost at their lines (lost). A set is appended only when keep
// (if given) takes it, asked as soon as the set is complete, so that what it reports comes in the
// order of the file's lines.
//
// A line 1 and a line 2 make a set only when they carry the same catalogue number, in either order:
// a set one of whose lines is damaged must not lend its other line to the next satellite, which
// would then be computed in the wrong orbit. A line left without its partner is reported with the
// number and name of the set it belongs to, unless it is a copy of a line of its set (a line written
// twice): then nothing is lost, and it is told as a repeated line that is ignored. A whole set written
// twice makes two sets, which DropRepeatedSets makes one.
void ReadTleSets(const std::string& bytes, const wxString& fileName, std::vector<SatFileEntryTLE>& entries,
                 int wantedNorad, ElementFileProblems* problems, bool* endsEarly, ElementFileProblem* endProblem,
                 size_t* lostSets, const std::function<bool(const SatFileEntryTLE&)>& keep = nullptr) {
  // The set read last, and the line that completed it.
  SetLine lastOne, lastTwo;
  int lastSetEnd = 0;
  // Sets lost at their lines. A line 1 and a line 2 of one number told lost with no set read
  // between them are the lines of one set.
  size_t lost = 0;
  std::string_view lostKey;
  char lostWhich = 0;
  int lostAfter = -1;
  auto countLost = [&](std::string_view line) {
    const std::string_view key = CatalogueKey(line);
    const bool sameSet =
        lostWhich != 0 && lostAfter == lastSetEnd && key == lostKey && SetLineNumber(line) != lostWhich;
    lostKey = key;
    lostWhich = sameSet ? 0 : SetLineNumber(line);
    lostAfter = lastSetEnd;
    if (!sameSet) ++lost;
  };
  TleNote lastNote;
  auto report = [&](const TleNote& note) {
    lastNote = note;
    const bool setLost = note.kind == TleNote::Lone || (note.kind == TleNote::WrongLength && note.setSkipped);
    if (setLost) countLost(note.line);
    if (!problems) return;
    // The reason is made only when the problem is listed: a file of a million broken lines lists
    // ten.
    int first = 0, last = 0;
    ColumnsOf(note, first, last);
    auto reason = [&note] { return ReasonOf(note); };
    // A name at the end may have lost the set that was cut off after it.
    if (setLost || note.kind == TleNote::NoSetFollows)
      problems->Report(fileName, note.at, first, last, reason);
    else
      problems->ReportIgnored(fileName, note.at, first, last, reason);
  };
  // A good line waiting for its partner.
  SetLine pending;
  // A line of the wrong length: whether its set is lost through it is known only once the lines
  // around it are read. It is not when another line of its set waits (the report of that line tells
  // the set's fate) or completes a set beside it (`sibling`); otherwise the set is lost with it, be it
  // the file's last line or one that the lines of another satellite follow.
  SetLine held;
  auto reportHeld = [&](const SetLine* sibling) {
    if (held.at == 0) return;
    const std::string_view key = CatalogueKey(held.line);
    const bool told =
        (sibling && CatalogueKey(sibling->line) == key) || (pending.at != 0 && CatalogueKey(pending.line) == key);
    report(TleNote{TleNote::WrongLength, held.at, held.line, held.name, !told});
    held = SetLine();
  };
  auto reportHeldLost = [&] {
    report(TleNote{TleNote::WrongLength, held.at, held.line, held.name, true});
    held = SetLine();
  };
  // The copies of the waiting line, once its own fate is told: the reports keep the order of the lines.
  auto reportCopies = [&] {
    if (pending.copies == 0) return;
    report(TleNote{TleNote::Repeated, pending.copyAt, pending.line, pending.name, false, pending.at,
                   pending.copies - 1});
    pending.copies = 0;
  };
  // The pending line gets no partner. When the held line was its partner, that line's report tells
  // the lost set; otherwise the pending line is reported alone, after a held line of no set around it
  // (which keeps the reports in the order of the file's lines).
  auto dropPending = [&](const SetLine* next) {
    if (pending.at == 0) return;
    if (pending.repeats != 0) {
      // A copy of a line of the set read before it: that set stands.
      if (held.at != 0 && held.at < pending.at) reportHeld(nullptr);
      report(TleNote{TleNote::Repeated, pending.at, pending.line, pending.name, false, pending.repeats});
    } else if (held.at != 0 && held.Pairs(pending)) {
      reportHeldLost();
    } else {
      if (held.at != 0 && held.at < pending.at && !(next && held.Pairs(*next))) reportHeld(nullptr);
      report(TleNote{TleNote::Lone, pending.at, pending.line, pending.name});
    }
    reportCopies();
    pending = SetLine();
  };
  // The name line since the last set, and the catalogue number of the first set line after it: a
  // name belongs to the set whose lines follow it, and is not handed on to a set of another number.
  std::string_view name;
  int nameAt = 0;  // the name is the last line that is not empty
  bool nameTaken = false;
  std::string_view nameKey;
  auto nameFor = [&](std::string_view line) {
    const std::string_view key = CatalogueKey(line);
    if (nameTaken && key != nameKey) name = std::string_view();
    nameTaken = true;
    nameKey = key;
    return name;
  };
  const SharedFileName sharedName = ShareFileName(fileName);
  // A line written twice stands right after the line it repeats: a line of a set that follows
  // anything else (a name, a broken line) is a line of another set, even with the same bytes.
  auto repeatOf = [&](std::string_view line, int previous) {
    const SetLine& last = SetLineNumber(line) == '1' ? lastOne : lastTwo;
    return previous != 0 && previous == lastSetEnd && last.line == line ? last.at : 0;
  };
  TextLineReader reader(bytes);
  std::string_view raw;
  bool lastCompletes = true;  // of the last line that is not empty
  int previousAt = 0;         // the line before that is not empty
  while (reader.Next(raw)) {
    const std::string_view line = TrimView(raw);
    if (line.empty()) continue;
    const int at = reader.LineNumber();
    const int previous = previousAt;
    previousAt = at;
    const char first = line[0];
    lastCompletes = false;
    if (first != '1' && first != '2') {
      name = line;
      nameAt = at;
      nameTaken = false;
      continue;
    }
    nameAt = 0;
    if (line.size() != kTleLineLength) {
      // Only the first character and the length tell the lines apart.
      if (line.size() < 2 || line[1] != ' ') {
        report(TleNote{TleNote::NoName, at, line, {}});
        continue;
      }
      reportHeld(nullptr);
      held = SetLine{at, line, nameFor(line)};
      continue;
    }
    if (pending.at != 0 && pending.line == line && (previous == pending.at || previous == pending.lastCopyAt)) {
      // The waiting line written twice: the copy is ignored, and told once the line's own fate is.
      if (pending.copies++ == 0) pending.copyAt = at;
      pending.lastCopyAt = at;
      // A copy of a line of a set read already loses nothing where the file ends with it.
      lastCompletes = pending.repeats != 0;
      continue;
    }
    if (pending.at == 0) {
      if (const int repeats = repeatOf(line, previous)) {
        // Most likely a line of the set just read written again; it waits in case a whole copy of
        // the set follows. It takes no name: a name before it belongs to the set after it.
        pending = SetLine{at, line, lastOne.name, repeats};
        if (held.at != 0 && !held.Pairs(pending)) reportHeld(nullptr);
        // Nothing is lost where the file ends with it.
        lastCompletes = true;
        continue;
      }
    }
    const SetLine current{at, line, nameFor(line)};
    if (pending.at == 0 || !pending.Pairs(current)) {
      dropPending(&current);
      if (held.at != 0 && !held.Pairs(current)) reportHeld(&current);
      pending = current;
      continue;
    }
    if (held.at != 0 && held.at < pending.copyAt) reportHeld(&current);
    reportCopies();
    reportHeld(&current);
    lastCompletes = true;
    const SetLine& one = current.Which() == '1' ? current : pending;
    const SetLine& two = current.Which() == '1' ? pending : current;
    lastOne = SetLine{one.at, one.line, name};
    lastTwo = SetLine{two.at, two.line, name};
    lastSetEnd = at;
    SatFileEntryTLE entry(std::string(name), std::string(one.line), std::string(two.line), sharedName, one.at,
                          two.at);
    bool take = wantedNorad == -1;
    if (!take) {
      int norad = -1;
      entry.GetNorad(norad);
      take = norad == wantedNorad;
    }
    if (take && (!keep || keep(entry))) entries.push_back(std::move(entry));
    pending = SetLine();
    name = std::string_view();
    nameTaken = false;
  }
  dropPending(nullptr);
  reportHeld(nullptr);
  // A name at the very end has lost its set: a file ends so when it was cut short after it.
  if (nameAt != 0) report(TleNote{TleNote::NoSetFollows, nameAt, name, {}});
  if (lostSets) *lostSets = lost;
  if (endsEarly) *endsEarly = !lastCompletes;
  if (endProblem && !lastCompletes) *endProblem = Describe(lastNote, fileName);
}

}  // namespace

bool ReadTleBytes(const std::string& bytes, const wxString& fileName, std::vector<SatFileEntryTLE>& entries,
                  int wantedNorad, ElementFileProblems* problems) {
  ReadTleSets(bytes, fileName, entries, wantedNorad, problems, nullptr, nullptr, nullptr);
  return true;
}

bool ReadTleFile(const wxString& path, const wxString& fileName, std::vector<SatFileEntryTLE>& entries,
                 int wantedNorad, ElementFileProblems* problems) {
  std::string bytes;
  return ReadElementFileData(path, bytes, nullptr) && ReadTleBytes(bytes, fileName, entries, wantedNorad, problems);
}

size_t DropRepeatedSets(std::vector<SatFileEntryTLE>& entries, ElementFileProblems* problems) {
  // The entries are neither moved nor changed while the map of seen lines refers to them.
  using Lines = std::pair<std::string_view, std::string_view>;
  struct Hash {
    size_t operator()(const Lines& l) const {
      const std::hash<std::string_view> h;
      return h(l.first) * 31u + h(l.second);
    }
  };
  // The lines of each set and the entry that holds them first.
  std::unordered_map<Lines, size_t, Hash> seen;
  seen.reserve(entries.size());
  std::vector<char> repeated(entries.size(), 0);
  size_t dropped = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const SatFileEntryTLE& entry = entries[i];
    const auto found = seen.emplace(Lines(entry.GetLine1Bytes(), entry.GetLine2Bytes()), i);
    if (found.second) continue;
    repeated[i] = 1;
    ++dropped;
    // The same set in two files is no fault of either (the services' lists overlap); written twice
    // in one file it is, though nothing is lost by it.
    const SatFileEntryTLE& first = entries[found.first->second];
    const wxString fileName = entry.GetFileName();
    if (!problems || first.GetFileName() != fileName) continue;
    problems->CountSets(fileName, false, -1, 0);
    problems->ReportIgnored(fileName, entry.GetLineNumber(), 0, 0, [&] {
      return SetOf(entry.GetLine1Bytes(), EncodeUtf8(entry.GetName())) +
             wxString::Format(" repeats the set of lines %d and %d; the copy is ignored", first.GetLineNumberOf(1),
                              first.GetLineNumberOf(2));
    });
  }
  seen.clear();
  if (dropped == 0) return 0;
  size_t kept = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (repeated[i]) continue;
    if (kept != i) entries[kept] = std::move(entries[i]);
    ++kept;
  }
  entries.resize(kept);
  return dropped;
}

bool ReadKepFile(const wxString& path, const wxString& fileName, std::vector<SatFileEntryKep>& entries,
                 int wantedNorad) {
  std::string bytes;
  return ReadElementFileData(path, bytes, nullptr) && ReadKepBytes(bytes, fileName, entries, wantedNorad);
}

namespace {
// Every data line of a Keplerian table (of the number, unless -1) handed to take in the file's order.
template <typename Take>
void ForEachKepLine(const std::string& bytes, const wxString& fileName, int wantedNorad, Take take) {
  const SharedFileName sharedName = ShareFileName(fileName);
  TextLineReader reader(bytes);
  std::string_view raw;
  while (reader.Next(raw)) {
    std::string line(TrimView(raw));
    if (!IsKepDataLine(line)) continue;
    SatFileEntryKep entry(std::move(line), sharedName, reader.LineNumber());
    if (wantedNorad != -1) {
      int norad = -1;
      entry.GetNorad(norad);
      if (norad != wantedNorad) continue;
    }
    take(std::move(entry));
  }
}
}  // namespace

bool ReadKepBytes(const std::string& bytes, const wxString& fileName, std::vector<SatFileEntryKep>& entries,
                  int wantedNorad) {
  ForEachKepLine(bytes, fileName, wantedNorad, [&entries](SatFileEntryKep&& e) { entries.push_back(std::move(e)); });
  return true;
}

namespace {
// The test on the first two lines of a file, each up to its line feed. Views, not copies: the first
// line of a file that holds no line feed is the whole file.
bool IsKepHead(std::string_view first, std::string_view second) {
  first.remove_prefix(ByteOrderMarkLength(first));
  if (!first.empty() && first[0] == '|') return true;
  // "МАССИВ ОРБИТ" in the Windows-1251 code page: the title line of the tables.
  static const char kMarker[] = "\xCC\xC0\xD1\xD1\xC8\xC2\x20\xCE\xD0\xC1\xC8\xD2";
  return second.find(kMarker) != std::string_view::npos;
}
}  // namespace

bool IsKepFile(const wxString& path) {
  std::string bytes;
  return ReadElementFileData(path, bytes, nullptr) && IsKepBytes(bytes);
}

bool IsKepBytes(const std::string& bytes) {
  const std::string_view all(bytes);
  const size_t end1 = all.find('\n');
  std::string_view second;
  if (end1 != std::string_view::npos) {
    second = all.substr(end1 + 1);
    second = second.substr(0, second.find('\n'));
  }
  return IsKepHead(all.substr(0, end1), second);
}

wxString ElementFileNameProblem(const wxString& name) {
  auto isBlank = [](wxUniChar c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
  if (name.Contains("|")) return "it holds \"|\"";
  // A name whose bytes on disk are no UTF-8 text comes from the toolkit with stand-ins for the bytes
  // it could not decode. The settings and the user's list are UTF-8 text and the readers open a name
  // by its UTF-8 bytes: such a name could be neither kept nor opened.
  // (Through the converter itself: for a name handed back by a list control, fn_str() was seen to
  // give the UTF-8 of the stand-ins instead of the bytes.)
  const wxScopedCharBuffer onDisk = wxConvFileName->cWC2MB(name.wc_str());
  if (!onDisk.data() || name.utf8_string() != onDisk.data()) return "its name is not UTF-8 text";
  for (wxUniChar c : name)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return "it holds a line break or another control character";
  if (!name.empty() && (isBlank(name[0]) || isBlank(name.Last()))) return "it begins or ends with a blank";
  return wxString();
}

void ElementFileProblems::AppendToBootLog() const {
  wxArrayString log = FormatLines();
  for (wxString& line : log) line.Prepend("Warning:");
  AppendBootLogLines(log);
}

wxArrayString ElementFileProblems::SummaryLines() const {
  wxArrayString lines;
  for (const auto& c : m_counts) {
    const ElementFileProblem* first = FirstListed(c.fileName);
    if (!first) continue;
    // What a file loses is counted whether it is one set or all of them: "1 of 3" as much as "3 of 3".
    lines.Add(c.problems == 1 && c.lostSets == 0 ? first->Format() : c.fileName + ": " + LossText(c.fileName));
  }
  return lines;
}

namespace {
// About how many entries the bytes give: the lines that begin with c (line 1 of a set, a table line)
// and are long enough to be one. Room made for them at once spares a large file's list the moves of
// its growth and the memory the old list holds while it moves; it never takes more than the file's
// size, whatever the file holds.
template <typename Entry>
void MakeRoom(std::vector<Entry>* entries, std::string_view bytes, char c, size_t minLength) {
  if (!entries) return;
  size_t count = 0, start = 0;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') continue;
    if (i - start >= minLength && bytes[start] == c) ++count;
    start = i + 1;
  }
  count = std::min(count, bytes.size() / sizeof(Entry));
  if (entries->size() + count <= entries->capacity()) return;
  entries->reserve(std::max(entries->size() + count, entries->capacity() + entries->capacity() / 2));
}

// ReadElementFileBytes and ReadElementFileSets: every entry kept goes to take (when given) and, moved,
// into the vector (when given).
ElementFileReading ReadElementFile(const std::string& bytes, const wxString& fileName,
                                   std::vector<SatFileEntryTLE>* tles, std::vector<SatFileEntryKep>* keps,
                                   const std::function<void(const SatFileEntryTLE&)>& takeTle,
                                   const std::function<void(const SatFileEntryKep&)>& takeKep,
                                   ElementFileProblems& problems) {
  ElementFileReading result;
  // Whoever asks the reading why it kept nothing gets the first reason even when the file's list of
  // problems is full.
  auto skipped = [&](int line, int firstColumn, int lastColumn, const std::string& why, const char* outcome) {
    auto reason = [&] { return StdToWxString(why) + outcome; };
    if (result.firstSkipped.line == 0)
      result.firstSkipped = ElementFileProblem{fileName, line, reason(), firstColumn, lastColumn};
    problems.Report(fileName, line, firstColumn, lastColumn, reason);
  };
  if (IsKepBytes(bytes)) {
    result.table = true;
    MakeRoom(keps, bytes, '|', 43);  // 22 bars around 21 fields
    KepElements elements;
    KepFault fault;
    ForEachKepLine(bytes, fileName, -1, [&](SatFileEntryKep&& line) {
      ++result.found;
      if (!line.Parse(elements, &fault)) {
        skipped(line.GetLineNumber(), fault.firstColumn, fault.lastColumn, fault.text, "; the line is skipped");
        return;
      }
      ++result.kept;
      if (takeKep) takeKep(line);
      if (keps) keps->push_back(std::move(line));
    });
    return result;
  }
  // The reader only looks at a line's first character, its length and its catalogue number; a set
  // whose columns are broken (a cut or garbled field) would otherwise become a satellite in a wrong
  // orbit. A wrong check digit breaks nothing the propagator reads: such a set loads.
  TleFault fault;
  auto columnsHold = [&](const SatFileEntryTLE& set) {
    ++result.found;
    if (!CheckTwoLineElementColumns(set.GetLine1Bytes(), set.GetLine2Bytes(), fault)) {
      skipped(set.GetLineNumberOf(fault.line), fault.firstColumn, fault.lastColumn, fault.text,
              "; the set is skipped");
      return false;
    }
    ++result.kept;
    if (takeTle) takeTle(set);
    return tles != nullptr;
  };
  MakeRoom(tles, bytes, '1', kTleLineLength);
  std::vector<SatFileEntryTLE> none;  // stays empty: without a vector the sets go to takeTle alone
  ReadTleSets(bytes, fileName, tles ? *tles : none, -1, &problems, &result.endsEarly, &result.endProblem,
              &result.lost, columnsHold);
  return result;
}

ElementFileReading ReadElementFileTold(const std::string& bytes, const wxString& fileName,
                                       std::vector<SatFileEntryTLE>* tles, std::vector<SatFileEntryKep>* keps,
                                       const std::function<void(const SatFileEntryTLE&)>& takeTle,
                                       const std::function<void(const SatFileEntryKep&)>& takeKep,
                                       ElementFileProblems& problems) {
  const ElementFileReading result = ReadElementFile(bytes, fileName, tles, keps, takeTle, takeKep, problems);
  problems.CountSets(fileName, result.table, static_cast<long long>(result.found + result.lost),
                     static_cast<long long>(result.found - result.kept + result.lost));
  // A file that holds nothing to load (empty, names alone, the NUL bytes a crash leaves) is named
  // first among its problems: whatever its lines say, that is what the user must learn of it.
  if (result.found == 0 && result.lost == 0)
    problems.ReportAboutFile(fileName, result.table ? "the table holds no Keplerian element line"
                                       : bytes.empty() ? "the file is empty: it holds no element set"
                                                       : "the file holds no element set");
  return result;
}
}  // namespace

bool ReadElementFileData(const wxString& path, std::string& bytes, std::string* reason) {
  return ReadFileBytes(path, bytes, reason, kMaxElementFileBytes);
}

ElementFileReading LoadElementFile(const wxString& path, const wxString& fileName,
                                   std::vector<SatFileEntryTLE>& tles, std::vector<SatFileEntryKep>& keps,
                                   ElementFileProblems& problems, bool* read) {
  std::string bytes, reason;
  const bool ok = ReadElementFileData(path, bytes, &reason);
  if (read) *read = ok;
  if (!ok) {
    problems.push_back(
        ElementFileProblem{fileName, 0, UnreadFileText("Can't open file", path, UnreadFileReason(reason))});
    return ElementFileReading();
  }
  return ReadElementFileTold(bytes, fileName, &tles, &keps, nullptr, nullptr, problems);
}

void LoadElementFiles(const wxString& directory, const wxArrayString& names, std::vector<SatFileEntryTLE>& tles,
                      std::vector<SatFileEntryKep>& keps, ElementFileProblems& problems) {
  for (const wxString& name : names) LoadElementFile(ElementFilePath(directory, name), name, tles, keps, problems);
  DropRepeatedSets(tles, &problems);
}

ElementFileReading ReadElementFileBytes(const std::string& bytes, const wxString& fileName,
                                        std::vector<SatFileEntryTLE>& tles, std::vector<SatFileEntryKep>& keps,
                                        ElementFileProblems& problems) {
  return ReadElementFileTold(bytes, fileName, &tles, &keps, nullptr, nullptr, problems);
}

ElementFileReading ReadElementFileSets(const std::string& bytes, const wxString& fileName,
                                       const std::function<void(const SatFileEntryTLE&)>& takeTle,
                                       const std::function<void(const SatFileEntryKep&)>& takeKep,
                                       ElementFileProblems& problems) {
  return ReadElementFileTold(bytes, fileName, nullptr, nullptr, takeTle, takeKep, problems);
}

wxString FormatLoadProblemsMessage(const ElementFileProblems& problems) {
  if (problems.empty()) return wxString();
  wxString text = problems.LosesAnything() ? "Not everything in the element files could be loaded:"
                                           : "Everything in the element files was loaded; these lines were ignored:";
  for (const wxString& line : problems.SummaryLines()) text += "\n" + line;
  text += wxString::Format("\n\nThe boot log lists up to %d problems of each file.", ElementFileProblems::kListedPerFile);
  return text;
}

wxString ElementFilePath(const wxString& directory, const wxString& fileName) {
  return JoinPath(directory, fileName);
}

namespace {
// Takes into `out` the first entry handed to it whose own key equals the key.
template <typename Entry>
std::function<void(const Entry&)> FirstWithKey(const SatEntryInfo& key, Entry& out, bool& found) {
  return [&key, &out, &found](const Entry& e) {
    SatEntryInfo k;
    if (!found && e.GetKey(k) && k.IsEqual(key)) {
      out = e;
      found = true;
    }
  };
}
}  // namespace

// The sets of a key's file are found as the load finds them: a set it refused (broken columns, a
// table line of values no orbit has) is no set of the file, however its key reads.
bool FindTleEntry(const std::string& bytes, const SatEntryInfo& key, SatFileEntryTLE& out) {
  bool found = false;
  ElementFileProblems ignored;
  ReadElementFileSets(bytes, key.GetFileName(), FirstWithKey(key, out, found), nullptr, ignored);
  return found;
}

bool FindKepEntry(const std::string& bytes, const SatEntryInfo& key, SatFileEntryKep& out) {
  bool found = false;
  ElementFileProblems ignored;
  ReadElementFileSets(bytes, key.GetFileName(), nullptr, FirstWithKey(key, out, found), ignored);
  return found;
}

bool LookupTleEntry(const wxString& directory, const SatEntryInfo& key, SatFileEntryTLE& out) {
  std::string bytes;
  return ReadElementFileData(ElementFilePath(directory, key.GetFileName()), bytes, nullptr) &&
         FindTleEntry(bytes, key, out);
}

bool LookupKepEntry(const wxString& directory, const SatEntryInfo& key, SatFileEntryKep& out) {
  std::string bytes;
  return ReadElementFileData(ElementFilePath(directory, key.GetFileName()), bytes, nullptr) &&
         FindKepEntry(bytes, key, out);
}

bool GetTleElementLines(const wxString& directory, const SatEntryInfo& key, wxArrayString& lines) {
  SatFileEntryTLE entry;
  if (!LookupTleEntry(directory, key, entry)) return false;
  lines.Add(entry.GetName());
  lines.Add(entry.GetLine1());
  lines.Add(entry.GetLine2());
  return true;
}

bool GetKepElementLines(const wxString& directory, const SatEntryInfo& key, wxArrayString& lines) {
  SatFileEntryKep entry;
  if (!LookupKepEntry(directory, key, entry)) return false;
  lines.Add(entry.GetLine());
  return true;
}

bool ParseKepDateTime(const std::string& text, DateTimeFields& out) {
  if (text.size() < 15) return false;
  bool ok = ParseStdInt(text.substr(0, 2), out.day);
  ok = ParseStdInt(text.substr(2, 2), out.month) && ok;
  ok = ParseStdInt(text.substr(4, 4), out.year) && ok;
  std::string rest = text.substr(8);
  if (ok) {
    ok = ParseStdInt(rest.substr(0, 2), out.hour);
    ok = ParseStdInt(rest.substr(2, 2), out.minute) && ok;
    ok = ParseStdInt(rest.substr(4, 2), out.second) && ok;
  }
  // A day 99 or an hour 99 would be carried into a wrong epoch without a word; the fields are plain
  // digits and must name a real date and time, as the epoch of a two-line set must.
  if (ok) {
    const bool digits = text.find_first_not_of("0123456789") >= 14;
    ok = digits && IsCalendarDateTime(out.year, out.month, out.day, out.hour, out.minute, out.second);
  }
  // After the seconds only digits that are not read, a fraction of a second and blanks may follow: a
  // fraction read as a number would take an exponent along (".1e5" is 10,000 seconds, ".5e30" no
  // millisecond an int holds).
  size_t end = 14;
  auto digitsFrom = [&text](size_t i) {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i;
  };
  end = digitsFrom(end);
  size_t fractionFrom = std::string::npos, fractionTo = std::string::npos;
  if (end < text.size() && text[end] == '.') {
    fractionFrom = end + 1;
    end = fractionTo = digitsFrom(end + 1);
  }
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  ok = ok && end == text.size();
  size_t dot = rest.find('.');
  if (rest.size() > 8 && dot != std::string::npos) {
    double fraction = 0.0;
    if (ok && fractionFrom != std::string::npos) {
      // Digits after the point: a value from 0 up to 1, whatever their number.
      const std::string digits = "0." + text.substr(fractionFrom, fractionTo - fractionFrom) + "0";
      std::from_chars(digits.data(), digits.data() + digits.size(), fraction);
    }
    out.millisecond = static_cast<int>(std::floor(fraction * 1000.0 + 0.5));
  }
  return ok;
}

wxString FormatKepDesignator(int designator) {
  std::string digits = std::to_string(designator);
  if (digits.size() != 8 || digits[0] == '-') return wxString();
  int yy = (digits[0] - '0') * 10 + (digits[1] - '0');
  int year = yy > 56 ? 1900 + yy : 2000 + yy;
  return wxString::Format("%d-%s", year, digits.substr(2).c_str());
}
