#include "observations/Measurement.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cmath>
#include <cstdio>
#include <string_view>

#include "PlanetModels/Precession.h"
#include "core/AngleConstants.h"
#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/JulianDate.h"
#include "core/MathUtil.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "observations/BlockFormat.h"
#include "observations/IodFormat.h"
#include "observations/StationFile.h"

namespace {

// Whole part, minutes, seconds and milliseconds of a value in hours or degrees. Each step subtracts
// what the steps before took, so a value just under a whole second can give 1000 milliseconds.
void SplitSexagesimal(double x, int& whole, int& minutes, int& seconds, int& milliseconds) {
  whole = static_cast<int>(std::trunc(x));
  minutes = static_cast<int>(std::trunc(60 * x - 60.0 * whole));
  seconds = static_cast<int>(std::trunc(3600 * x - 60.0 * (60.0 * whole + minutes)));
  milliseconds = RoundHalfUp(3600000 * x - 1000.0 * (60.0 * (60.0 * whole + minutes) + seconds));
}

// Julian date of the equinox an epoch code names; the record's own instant for "of date".
double EpochJd(int epochCode, double ownJd) {
  switch (epochCode) {
    case kEpochB1900: return 2415020.3135;
    case kEpochB1950: return 2433282.4235;
    case kEpochJ2000: return 2451545.0;
    case kEpochJ2050: return 2469807.5;
    default: return ownJd;
  }
}

// The lines of a file's bytes, each decoded as a text file's lines are.
class LinesOfBytes : public MeasLineSource {
 public:
  LinesOfBytes(std::string_view bytes, std::string name) : reader_(bytes), name_(std::move(name)) {}
  bool Next(std::string& line) override {
    std::string_view raw;
    if (!reader_.Next(raw)) return false;
    line = TextLineUtf8(raw);
    return true;
  }
  std::string Name() const override { return name_; }

 private:
  TextLineReader reader_;
  const std::string name_;
};

class LinesOfArray : public MeasLineSource {
 public:
  explicit LinesOfArray(const wxArrayString& lines) : lines_(lines) {}
  bool Next(std::string& line) override {
    if (next_ == lines_.size()) return false;
    line = WxToStdString(lines_[next_++]);
    return true;
  }

 private:
  const wxArrayString& lines_;
  size_t next_ = 0;
};

// No line that gives a measurement is shorter than this: a block format's line of five fields, each
// at its shortest, and blanks at their ends removed (an IOD line needs more).
constexpr size_t kShortestMeasurementLine = 37;

// How many lines of the bytes are at least that long once blanks at their ends are removed: as many
// records as a file can give at most.
size_t MostRecordsOf(std::string_view bytes) {
  TextLineReader reader(bytes);
  std::string_view raw;
  size_t count = 0;
  while (reader.Next(raw)) {
    if (raw.size() < kShortestMeasurementLine) continue;
    const size_t first = raw.find_first_not_of(kMeasBlanks);
    if (first != std::string_view::npos && raw.find_last_not_of(kMeasBlanks) - first + 1 >= kShortestMeasurementLine)
      ++count;
  }
  return count;
}

// Hands a text's lines on, its first one looked at before, and keeps the messages the readers give
// about them within MeasSet::kMostLineMessages: before each line those beyond are dropped and
// counted, and Finish adds the count.
class BoundedLines : public MeasLineSource {
 public:
  BoundedLines(MeasLineSource& lines, MeasLines& messages)
      : lines_(lines), messages_(messages), most_(messages.size() + MeasSet::kMostLineMessages) {}
  // The first line, which Next then gives first; null for a text without lines.
  const std::string* First() {
    if (!looked_) {
      looked_ = true;
      held_ = lines_.Next(first_);
    }
    return held_ ? &first_ : nullptr;
  }
  bool Next(std::string& line) override {
    Bound();
    if (held_) {
      held_ = false;
      line.swap(first_);
      return true;
    }
    return lines_.Next(line);
  }
  std::string Name() const override { return lines_.Name(); }
  void Finish() {
    Bound();
    if (dropped_ > 0)
      messages_.push_back("... and " + CountText(static_cast<long long>(dropped_), "more message", "more messages"));
  }

 private:
  void Bound() {
    if (messages_.size() <= most_) return;
    dropped_ += messages_.size() - most_;
    messages_.resize(most_);
  }

  MeasLineSource& lines_;
  MeasLines& messages_;
  const size_t most_;
  size_t dropped_ = 0;
  bool looked_ = false, held_ = false;
  std::string first_;
};

}  // namespace

std::string FormatSexagesimal(int whole, int minutes, int seconds, int milliseconds, int digits, bool decimalPoint,
                              const std::string& separator) {
  int limit = 1000, divisor = 1;
  if (digits == 0) {
    limit = 1;
    divisor = 1000;
  } else if (digits == 1) {
    limit = 10;
    divisor = 100;
  } else if (digits == 2) {
    limit = 100;
    divisor = 10;
  } else {
    digits = 3;
  }
  int fraction = RoundHalfUp(static_cast<double>(milliseconds) / divisor);
  if (fraction >= limit) {
    fraction -= limit;
    ++seconds;
  }
  if (seconds >= 60) {
    seconds -= 60;
    ++minutes;
  }
  if (minutes >= 60) {
    minutes -= 60;
    ++whole;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02d%s%02d%s%02d", whole, separator.c_str(), minutes, separator.c_str(),
                seconds);
  std::string text = buffer;
  if (digits > 0) {
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, fraction);
    if (decimalPoint) text += ".";
    text += buffer;
  }
  return text;
}

MeasRa::MeasRa(double turns) : turns_(turns) {
  SplitSexagesimal(turns * 24, hours_, minutes_, seconds_, milliseconds_);
}

std::string MeasRa::Format(int digits, bool decimalPoint, const std::string& separator) const {
  return FormatSexagesimal(hours_, minutes_, seconds_, milliseconds_, digits, decimalPoint, separator);
}

MeasDec::MeasDec(double turns) : sign_(turns > 0 ? 1 : -1), turns_(turns) {
  SplitSexagesimal(std::fabs(turns) * 360, degrees_, minutes_, seconds_, milliseconds_);
}

std::string MeasDec::Format(int digits, bool decimalPoint, const std::string& separator) const {
  return (sign_ == 1 ? "+" : "-") +
         FormatSexagesimal(degrees_, minutes_, seconds_, milliseconds_, digits, decimalPoint, separator);
}

MeasStation::MeasStation(int number, double latitude, double longitude, double altitude, const std::string& code,
                         const std::string& name)
    : number(number), latitude(latitude), longitude(longitude), altitude(altitude), code(code), name(name) {}

std::string EpochName(int epochCode) {
  static const char* const names[] = {"of date", "B1855", "B1875", "B1900", "B1950", "J2000", "J2050"};
  return epochCode >= 0 && epochCode <= 6 ? names[epochCode] : "";
}

MeasRecord::MeasRecord(int objectNumber, const std::string& intDes, int stationNumber, const MeasDate& date,
                       const MeasTime& time, double timeUncertainty, int angleCode, int epochCode, const MeasRa& ra,
                       const MeasDec& dec, double posUncertainty, double magnitude)
    : objectNumber(objectNumber),
      stationNumber(stationNumber),
      date(date),
      time(time),
      ra(ra),
      dec(dec),
      epochCode(epochCode),
      angleCode(angleCode),
      posUncertainty(posUncertainty),
      timeUncertainty(timeUncertainty),
      magnitude(magnitude),
      intDes(intDes) {
  jd = CalendarToJd(date.year, date.month, date.day, time.hour, time.minute, time.second, time.millisecond);
  CalcPositionOfDate();
}

void MeasRecord::SetStation(const MeasStation& found) { SetStation(std::make_shared<const MeasStation>(found)); }

void MeasRecord::SetStation(std::shared_ptr<const MeasStation> found) {
  station = std::move(found);
  stationFound = true;
}

void MeasRecord::SetRefusedStation(std::shared_ptr<const MeasStation> refused) {
  station = std::move(refused);
  stationFound = false;
}

void MeasRecord::CalcPositionOfDate() {
  const Coord2D place = PrecessEquatorial(ra.GetTurns() * kTwoPi, dec.GetTurns() * kTwoPi,
                                          EpochJd(epochCode, jd), jd);
  raOfDate = place.first;
  decOfDate = place.second;
}

const char* const MeasSet::kStationFile = "Data/STATIONS.IN";

bool MeasSet::LoadFile(const wxString& path, wxArrayString& messages) {
  // A file the user picked that cannot be read is a failure to report, not an empty measurement text.
  wxLogNull quiet;
  auto refuse = [&](const wxString& why) {
    messages.assign(1, why);
    m_fileError = why;
    AppendBootLog("Error:" + EscapeControlCharacters(why));
    return false;
  };
  const wxFileName name(path);
  const std::string refusal = ReadRefusal(path);
  if (!refusal.empty()) return refuse(ReadErrorText(path, refusal));
  const wxULongLong size = name.GetSize();
  if (size == wxInvalidSize || size.GetValue() > static_cast<unsigned long long>(kMaxFileBytes))
    return refuse("File is too large to hold measurements: " + path);
  std::string bytes, reason;
  if (!ReadFileBytes(path, bytes, &reason)) return refuse(ReadErrorText(path, UnreadFileReason(reason)));
  // A NUL byte does not occur in text.
  if (bytes.find('\0') != std::string::npos) return refuse("File is not a text file: " + path);
  // Read line by line from the file's bytes: a file at the bound held as texts, one for each line,
  // would take many times its size. The records get their room at once, rather than twice what they
  // need at times while they grow.
  const size_t before = records.size();
  records.reserve(records.size() + MostRecordsOf(bytes));
  // The messages name the file by its name alone: the box that shows them names the whole path once.
  LinesOfBytes lines(bytes, WxToStdString(name.GetFullName()));
  MeasLines found;
  const bool ok = LoadLines(lines, found);
  messages = StdVectorToArrayString(found);
  if (records.size() == before && m_fileError.empty()) {
    // A file of which nothing could be read (empty, lines of no format, a first line that makes it
    // a block file whose header does not read) is no empty list of measurements: the user chose it
    // for what it holds. The messages of its lines say why; a file that gave none is told why here.
    wxString why = "No measurement could be read from " + path;
    if (found.empty())
      why += bytes.empty() ? ": the file is empty" : ": it holds no measurement line";
    messages.Add(why);
    m_fileError = why;
    AppendBootLog("Error:" + EscapeControlCharacters(why));
    return false;
  }
  return ok;
}

bool MeasSet::LoadText(const wxArrayString& lines, wxArrayString& messages) {
  LinesOfArray text(lines);
  MeasLines found;
  const bool ok = LoadLines(text, found);
  messages = StdVectorToArrayString(found);
  return ok;
}

bool MeasSet::LoadLines(const MeasLines& lines, MeasLines& messages) {
  MeasTextLines text(lines);
  return LoadLines(text, messages);
}

bool MeasSet::LoadLines(MeasLineSource& text, MeasLines& messages) {
  m_fileError.clear();
  BoundedLines lines(text, messages);
  const std::string* first = lines.First();
  const bool read = first && IsBlockFormatStart(*first) ? ReadBlocks(lines, *this, messages)
                                                       : AddIodLines(lines, *this, messages);
  lines.Finish();
  // A text that stopped part of the way keeps the records read before the line it stopped at: they
  // get their stations as those of a whole text do, or a go-to would say that a station the file
  // holds is not there.
  std::string reason;
  if (LoadStations(&reason)) return read;
  messages.push_back("Failed to load STATIONS.IN: " + reason);
  m_fileError = StdToWxString(messages.back());
  return false;
}

bool MeasSet::LoadStations(std::string* reason) {
  stations.clear();
  std::map<int, MeasStation> refused;
  if (!LoadStationFile(WxToStdString(ResolvePath(kStationFile)), stations, reason, &refused)) return false;
  // One copy of each station, which all its records share.
  std::map<int, std::shared_ptr<const MeasStation>> shared, sharedRefused;
  for (const auto& s : stations) shared.emplace(s.first, std::make_shared<const MeasStation>(s.second));
  for (const auto& s : refused) sharedRefused.emplace(s.first, std::make_shared<const MeasStation>(s.second));
  for (MeasRecord& record : records) {
    const auto found = shared.find(record.stationNumber);
    if (found != shared.end()) {
      record.SetStation(found->second);
      continue;
    }
    const auto skipped = sharedRefused.find(record.stationNumber);
    if (!record.stationFound && skipped != sharedRefused.end()) record.SetRefusedStation(skipped->second);
  }
  return true;
}

bool IsBlockFormat(const MeasLines& lines) { return !lines.empty() && IsBlockFormatStart(lines.front()); }

bool IsBlockFormatStart(const std::string& firstLine) {
  return !IsMeasCommentOrEmpty(TrimStd(kMeasBlanks, firstLine)) && IsBlockHeaderLine(firstLine);
}
