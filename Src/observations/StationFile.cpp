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
                  const std::string& altitude, MeasStation& station, std::string* why) {
  if (!ParseStdInt(number, station.number) || !ParseStdDouble(latitude, station.latitude) ||
      !ParseStdDouble(longitude, station.longitude) || !ParseStdDouble(altitude, station.altitude))
    return false;
  const wxString problem = ObserverPlaceProblem(station.latitude, station.longitude, station.altitude);
  if (why) *why = WxToStdString(problem);
  return problem.empty();
}

}  // namespace

bool ReadStationLines(const std::string& path, std::vector<std::string>& lines, std::string* reason) {
  lines.clear();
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
  }
  return true;
}

bool ParseStationLine(const std::string& line, MeasStation& station, std::string* why) {
  if (why) why->clear();
  if (line.size() < kShortestStationLine) return false;
  MeasStation read;
  // A refused place names its station and where it would be.
  auto refuse = [&] {
    if (why && !why->empty()) station = read;
    return false;
  };
  if (line[0] == '!') {
    const std::vector<std::string> fields = SplitStd(line.substr(1), ",");
    if (fields.size() != 5) return false;
    if (!ReadPosition(fields[0], fields[1], fields[2], fields[3], read, why)) return refuse();
    read.name = fields[4];
  } else {
    if (!ReadPosition(Column(line, 0, 5), Column(line, 9, 10), Column(line, 19, 10), Column(line, 30, 8), read, why))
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
  if (!ReadStationLines(path, lines, reason)) return false;
  // A station whose place cannot be is left out with a word: a go-to would otherwise put the observer
  // there. The file's explanations and other lines that are no station stay unmentioned.
  const wxString file = "Data/STATIONS.IN";
  SkippedLines skipped(file, nullptr, true, file + " ");
  std::map<int, MeasStation> refusedHere;
  MeasStation station;
  std::string why;
  for (const std::string& line : lines) {
    if (ParseStationLine(line, station, &why)) {
      stations[station.number] = station;
      refusedHere.erase(station.number);
    } else if (!why.empty()) {
      skipped.Skip([&] {
        return "station " + StdToWxString(std::to_string(station.number)) + ": " + StdToWxString(why) +
               "; the station is skipped: [" + EscapeControlCharacters(LineForMessage(StdToWxString(line))) + "]";
      });
      station.problem = why;
      if (!stations.count(station.number)) refusedHere[station.number] = station;
    }
  }
  if (refused)
    for (auto& r : refusedHere) (*refused)[r.first] = std::move(r.second);
  return true;
}
