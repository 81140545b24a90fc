#include "observations/StationFile.h"

#include "core/BootLog.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "observations/IodFormat.h"
#include "settings/ObserverList.h"

namespace {

// Shorter lines carry no station; the file's explanations are written that way.
constexpr size_t kShortestStationLine = 35;
constexpr size_t kNamePosition = 39;

std::string Column(const std::string& line, size_t position, size_t length) {
  return position < line.size() ? line.substr(position, length) : std::string();
}

// The four numbers of a station; the go-to hands them to the observer settings as they are, so a
// line whose numbers do not read, or that puts the station where no observer can be (a latitude
// beyond the poles, a height under the ocean floor or in space), gives no station. For a line whose
// numbers read and put it there, `why` says which.
bool ReadPosition(const std::string& number, const std::string& latitude, const std::string& longitude,
                  const std::string& altitude, MeasStation& station, std::string* why, std::string* unread) {
  auto notRead = [unread](const char* what, const std::string& text) {
    if (unread) *unread = std::string(what) + " is not a number: \"" + TrimStd(kMeasBlanks, text) + "\"";
    return false;
  };
  if (!ParseStdInt(number, station.number)) return notRead("the station number", number);
  if (!ParseStdDouble(latitude, station.latitude)) return notRead("the latitude", latitude);
  if (!ParseStdDouble(longitude, station.longitude)) return notRead("the longitude", longitude);
  if (!ParseStdDouble(altitude, station.altitude)) return notRead("the altitude", altitude);
  const wxString problem = ObserverPlaceProblem(station.latitude, station.longitude, station.altitude);
  if (why) *why = WxToStdString(problem);
  return problem.empty();
}

}  // namespace

bool ReadStationLines(const std::string& path, std::vector<std::string>& lines, std::string* reason,
                      std::vector<long long>* numbers) {
  lines.clear();
  if (numbers) numbers->clear();
  std::string bytes, why;
  if (!ReadFileBytes(path, bytes, &why)) {
    if (reason) *reason = UnreadFileReason(why);
    return false;
  }
  // Line by line from the bytes: only a line that holds something is decoded and kept, so that blank
  // lines and the file's explanations cost next to nothing.
  TextLineReader reader(bytes);
  std::string_view raw;
  while (reader.Next(raw)) {
    const size_t first = raw.find_first_not_of(kMeasBlanks);
    if (first == std::string_view::npos) continue;
    raw = raw.substr(first, raw.find_last_not_of(kMeasBlanks) - first + 1);
    lines.push_back(TextLineUtf8(raw));
    if (numbers) numbers->push_back(reader.LineNumber());
  }
  return true;
}

bool ParseStationLine(const std::string& line, MeasStation& station, std::string* why, std::string* unread) {
  if (why) why->clear();
  if (unread) unread->clear();
  if (line.size() < kShortestStationLine) return false;
  MeasStation read;
  read.number = -1;
  // A refused place names its station and where it would be; a damaged line its station's number,
  // where that reads.
  auto refuse = [&] {
    if (why && !why->empty()) {
      station = read;
    } else if (unread && !unread->empty()) {
      station = MeasStation();
      station.number = read.number;
    }
    return false;
  };
  if (line[0] == '!') {
    const std::vector<std::string> fields = SplitStd(line.substr(1), ",");
    if (fields.size() != 5) {
      if (unread)
        *unread = CountText(static_cast<long long>(fields.size()), "field", "fields") + " after \"!\", 5 expected";
      if (!fields.empty() && !ParseStdInt(fields[0], read.number)) read.number = -1;
      return refuse();
    }
    if (!ReadPosition(fields[0], fields[1], fields[2], fields[3], read, why, unread)) return refuse();
    read.name = fields[4];
  } else {
    if (!ReadPosition(Column(line, 0, 5), Column(line, 9, 10), Column(line, 19, 10), Column(line, 30, 8), read, why,
                      unread))
      return refuse();
    read.code = Column(line, 5, 2);
    read.name = Column(line, kNamePosition, std::string::npos);
  }
  station = read;
  return true;
}

bool LoadStationFile(const std::string& path, std::map<int, MeasStation>& stations, std::string* reason,
                     std::map<int, MeasStation>* refused) {
  std::vector<std::string> lines;
  std::vector<long long> numbers;
  if (!ReadStationLines(path, lines, reason, &numbers)) return false;
  // A line long enough to be a station that gives none is told with its line, and so is a station whose
  // place cannot be (a go-to would otherwise put the observer there). The file's explanations (short
  // lines, and comment lines of any length) stay unmentioned.
  const wxString file = "Data/STATIONS.IN";
  SkippedLines skipped(file, nullptr, true);
  std::map<int, MeasStation> refusedHere;
  MeasStation station;
  std::string why, unread;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (ParseStationLine(line, station, &why, &unread)) {
      stations[station.number] = station;
      refusedHere.erase(station.number);
      continue;
    }
    // A measurement of a station left out says where the file holds it and why it is left out: a
    // station the user believes is in the file is not simply missing.
    const std::string where = WxToStdString(file) + " line " + std::to_string(numbers[i]) + ": ";
    if (!why.empty()) {
      skipped.Skip(numbers[i], [&] {
        return WhyWithLine(StdToWxString("station " + std::to_string(station.number) + ": " + why +
                                         "; the station is skipped"),
                           StdToWxString(line));
      });
      station.problem = where + why;
      if (!stations.count(station.number)) refusedHere[station.number] = station;
    } else if (!unread.empty() && !IsMeasCommentOrEmpty(line)) {
      skipped.Skip(numbers[i], [&] {
        return WhyWithLine(StdToWxString("no station: " + unread + "; the line is skipped"), StdToWxString(line));
      });
      if (station.number >= 0 && !stations.count(station.number)) {
        station.problem = where + "the line is damaged: " + unread;
        refusedHere[station.number] = station;
      }
    }
  }
  if (refused)
    for (auto& r : refusedHere) (*refused)[r.first] = std::move(r.second);
  return true;
}
