#include "observations/BlockFormat.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "observations/IodFormat.h"

namespace {

std::string Trim(const std::string& text) { return TrimStd(kMeasBlanks, text); }

// Fields of a trimmed line: cut at every single blank, so two blanks make an empty field.
std::vector<std::string> LineFields(const std::string& line) { return SplitStd(Trim(line), " "); }

// How many fields LineFields gives, without making them: the line tests ask it of every line.
size_t FieldCount(const std::string& line) {
  const size_t first = line.find_first_not_of(kMeasBlanks);
  if (first == std::string::npos) return 0;
  const size_t last = line.find_last_not_of(kMeasBlanks);
  return 1 + static_cast<size_t>(std::count(line.begin() + static_cast<std::ptrdiff_t>(first),
                                            line.begin() + static_cast<std::ptrdiff_t>(last), ' '));
}

bool Fail(MeasLines& messages, const std::string& message) {
  messages.push_back(message);
  return false;
}

// The end word in the Windows-1251 bytes of the older files, as those bytes arrive through the
// toolkit's text reading (taken as Latin-1 and stored as UTF-8), and as the same Cyrillic letters in
// UTF-8 (pasted text, files saved in UTF-8).
const char* const kEndWords[] = {
    "END",
    "\xCA\xCE\xCD\xC5\xD6",
    "\xE9\xED\xEC\xE5\xE6",
    "\xC3\x8A\xC3\x8E\xC3\x8D\xC3\x85\xC3\x96",
    "\xC3\xA9\xC3\xAD\xC3\xAC\xC3\xA5\xC3\xA6",
    "\xD0\x9A\xD0\x9E\xD0\x9D\xD0\x95\xD0\xA6",
    "\xD0\xB9\xD0\xBD\xD0\xBC\xD0\xB5\xD0\xB6",
};

}  // namespace

std::string FormatLineError(const std::string& message, int lineNumber, const std::string& source) {
  return LineMessage(source, lineNumber, message);
}

std::string FormatHeaderError(const MeasBlockHeader& header, const std::string& source) {
  std::string text = "the block header \"" + LineForMessage(header.station + " " + header.object) +
                     "\" gives no station and object number";
  // The first line chose the format: a user who meant another format learns why it was taken for this.
  if (header.line == 1) text += " (a first line of two or three words makes the text one of blocks)";
  return FormatLineError(text, header.line, source);
}

bool IsBlockHeaderLine(const std::string& line) {
  const size_t count = FieldCount(line);
  return count == 2 || count == 3;
}

bool IsBlockDataLine(const std::string& line) { return FieldCount(line) == 5; }

bool IsBlockEndLine(const std::string& line) {
  const std::string trimmed = Trim(line);
  for (const char* word : kEndWords)
    if (trimmed == word) return true;
  return false;
}

bool ParseBlockHeader(const std::string& line, MeasBlockHeader& header) {
  const std::vector<std::string> fields = LineFields(line);
  const size_t first = fields.size() == 3 ? 1 : 0;
  header.station = first < fields.size() ? Trim(fields[first]) : std::string();
  header.object = first + 1 < fields.size() ? Trim(fields[first + 1]) : std::string();
  return true;
}

bool ParseBlockDate(std::string field, MeasLines& messages, MeasDate& date) {
  int day = 0, month = 0, year = 0;
  const bool ok = field.size() == 6 && ParseWholeInt(field.substr(0, 2), day) &&
                  ParseWholeInt(field.substr(2, 2), month) && ParseWholeInt(field.substr(4, 2), year) &&
                  CheckFieldBounds(day, 1, 31, "date", messages) && CheckFieldBounds(month, 1, 12, "date", messages) &&
                  CheckFieldBounds(year, 0, 99, "date", messages);
  if (!ok) return Fail(messages, "Wrong field format [date].");
  date = MeasDate(2000 + year, month, day);
  return true;
}

bool ParseBlockTime(std::string field, MeasLines& messages, MeasTime& time) {
  SexagesimalParts t;
  if (!ReadSexagesimal(field, 24, "time", messages, t)) return Fail(messages, "Wrong field format [time].");
  time = MeasTime(t.whole, t.minutes, t.seconds, static_cast<int>(std::trunc(t.fraction * 1000)));
  return true;
}

bool ParseBlockAlpha(std::string field, MeasLines& messages, MeasRa& ra) {
  SexagesimalParts parts;
  if (!ReadSexagesimal(field, 24, "alpha", messages, parts)) return Fail(messages, "Wrong field format [alpha]");
  ra = MeasRa(parts.TotalSeconds() / 3600 / 24);
  return true;
}

bool ParseBlockDelta(std::string field, MeasLines& messages, MeasDec& dec) {
  // The sign is part of the layout; without it the digits would be read from the wrong places.
  if (field.empty() || (field[0] != '+' && field[0] != '-')) return Fail(messages, "Wrong field format [delta]");
  const int sign = field[0] == '-' ? -1 : 1;
  const std::string rest = Trim(field.substr(1));
  SexagesimalParts parts;
  // Each part may be in bounds while the whole lies beyond the pole (90 degrees 30 minutes).
  if (rest.size() < 8 || !ReadSexagesimal(rest, 90, "delta", messages, parts) || parts.TotalSeconds() > 90 * 3600.0)
    return Fail(messages, "Wrong field format [delta]");
  dec = MeasDec(parts.TotalSeconds() / 3600 / 360 * sign);
  return true;
}

bool ParseBlockWeight(std::string field, MeasLines& messages, MeasWeight& weight) {
  int uncertainty = 0, magnitude10 = 0;
  if ((field.size() != 6 && field.size() != 8) || !ParseWholeInt(field.substr(0, 3), uncertainty) ||
      !ParseWholeInt(field.substr(3), magnitude10))
    return Fail(messages, "Wrong field format [Weight].");
  weight.posUncertainty = uncertainty;
  weight.magnitude10 = magnitude10;
  return true;
}

bool ParseBlockData(const std::string& line, MeasLines& messages, MeasBlockData& data) {
  std::vector<std::string> fields = LineFields(line);
  if (fields.size() != 5) return false;
  for (std::string& field : fields) field = Trim(field);
  MeasBlockData read;
  const bool ok = ParseBlockDate(fields[0], messages, read.date) && ParseBlockTime(fields[1], messages, read.time) &&
                  ParseBlockAlpha(fields[2], messages, read.ra) && ParseBlockDelta(fields[3], messages, read.dec) &&
                  ParseBlockWeight(fields[4], messages, read.weight);
  data = read;
  return ok;
}

namespace {

// The first pass one line at a time; each block goes to `closed` as it closes.
class BlockParser {
 public:
  BlockParser(bool warnUnclosed, bool reportUnknown, MeasLines& messages,
              std::function<void(const MeasBlock&)> closed, std::string source = std::string())
      : warnUnclosed_(warnUnclosed),
        reportUnknown_(reportUnknown),
        messages_(messages),
        closed_(std::move(closed)),
        source_(std::move(source)) {}

  void Line(const std::string& line) {
    const int number = ++number_;
    opened_ = false;
    if (Trim(line).empty() || line[0] == ';') return;
    if (IsBlockHeaderLine(line)) {
      if (open_) {
        if (warnUnclosed_) messages_.push_back(FormatLineError("Found unexpected header", number, source_));
        closed_(current_);
      }
      current_.data.clear();
      ParseBlockHeader(line, current_.header);
      current_.header.line = number;
      open_ = opened_ = true;
    } else if (IsBlockDataLine(line)) {
      if (!open_) {
        messages_.push_back(FormatLineError("Found data out of header", number, source_));
        return;
      }
      MeasLines own;
      MeasBlockData data;
      if (ParseBlockData(line, own, data))
        current_.data.push_back(data);
      else
        for (const std::string& message : own) messages_.push_back(FormatLineError(message, number, source_));
    } else if (IsBlockEndLine(line)) {
      if (open_)
        closed_(current_);
      else
        messages_.push_back(FormatLineError("Unexpected end of block", number, source_));
      current_.data.clear();
      open_ = false;
    } else if (reportUnknown_) {
      // With the line itself, cut to a length a message can show.
      messages_.push_back(FormatLineError("Found unknown line [" + LineForMessage(Trim(line)) + "]", number, source_));
    }
  }

  void End() {
    if (!open_) return;
    if (warnUnclosed_) messages_.push_back(FormatLineError("Found unexpected end of file", number_, source_));
    closed_(current_);
  }

  // The header of the block that the last line opened; null when it opened none.
  const MeasBlockHeader* Opened() const { return opened_ ? &current_.header : nullptr; }

 private:
  const bool warnUnclosed_, reportUnknown_;
  MeasLines& messages_;
  const std::function<void(const MeasBlock&)> closed_;
  bool open_ = false, opened_ = false;
  MeasBlock current_;
  int number_ = 0;
  const std::string source_;
};

}  // namespace

bool ParseBlocks(const MeasLines& lines, bool warnUnclosed, bool reportUnknown, std::vector<MeasBlock>& blocks,
                 MeasLines& messages) {
  BlockParser parser(warnUnclosed, reportUnknown, messages, [&blocks](const MeasBlock& b) { blocks.push_back(b); });
  for (const std::string& line : lines) parser.Line(line);
  parser.End();
  return true;
}

namespace {
bool HeaderNumbersRead(const MeasBlockHeader& header, int& object, int& station) {
  return ParseWholeInt(header.object, object) && ParseWholeInt(header.station, station);
}
}  // namespace

bool ReadBlocks(MeasLineSource& lines, MeasSet& set, MeasLines& messages) {
  // Blocks are added as they close. A header whose numbers do not read is known for what it is at its
  // own line, where the reading stops: a message about a line after it would say that line was read.
  const std::string source = lines.Name();
  BlockParser parser(false, true, messages, [&](const MeasBlock& b) { AddBlock(b, set, messages); }, source);
  std::string line;
  while (lines.Next(line)) {
    parser.Line(line);
    const MeasBlockHeader* header = parser.Opened();
    int object = 0, station = 0;
    if (!header || HeaderNumbersRead(*header, object, station)) continue;
    messages.push_back(FormatHeaderError(*header, source));
    while (lines.Next(line)) {
      if (Trim(line).empty()) continue;
      messages.push_back(FormatStopError(header->line, source));
      break;
    }
    return false;
  }
  parser.End();
  return true;
}

bool AddBlock(const MeasBlock& block, MeasSet& set, MeasLines& messages) {
  int object = 0, station = 0;
  if (!HeaderNumbersRead(block.header, object, station)) return false;
  for (const MeasBlockData& d : block.data)
    set.Add(MeasRecord(object, std::string(), station, d.date, d.time, 0, 1, kEpochJ2000, d.ra, d.dec,
                       d.weight.posUncertainty, d.weight.magnitude10 / 10.0));
  return true;
}

bool AddBlocks(const std::vector<MeasBlock>& blocks, MeasSet& set, MeasLines& messages) {
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (AddBlock(blocks[i], set, messages)) continue;
    messages.push_back(FormatHeaderError(blocks[i].header));
    if (!blocks[i].data.empty() || i + 1 < blocks.size()) messages.push_back(FormatStopError(blocks[i].header.line));
    return false;
  }
  return true;
}
