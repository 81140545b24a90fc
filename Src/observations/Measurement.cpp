#include "observations/Measurement.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cmath>
#include <cstdio>

#include "PlanetModels/Precession.h"
#include "core/AngleConstants.h"
#include "core/FileUtils.h"
#include "core/JulianDate.h"
#include "core/MathUtil.h"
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

// A NUL character does not occur in text; UTF-16 and UTF-32 files are decoded before this is asked.
bool HoldsNul(const wxArrayString& lines) {
  for (const wxString& line : lines)
    if (line.find(wxUniChar(0)) != wxString::npos) return true;
  return false;
}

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

void MeasRecord::SetStation(const MeasStation& found) {
  station = found;
  stationFound = true;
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
    return false;
  };
  const wxFileName name(path);
  const std::string refusal = ReadRefusal(path);
  if (!refusal.empty()) return refuse(ReadErrorText(path, refusal));
  const wxULongLong size = name.GetSize();
  if (size == wxInvalidSize || size.GetValue() > static_cast<unsigned long long>(kMaxFileBytes))
    return refuse("File is too large to hold measurements: " + path);
  wxArrayString lines;
  std::string reason;
  if (!ReadNeededTextFileLines(path, lines, reason)) return refuse(ReadErrorText(path, reason));
  if (HoldsNul(lines)) return refuse("File is not a text file: " + path);
  return LoadText(lines, messages);
}

bool MeasSet::LoadText(const wxArrayString& lines, wxArrayString& messages) {
  MeasLines found;
  const bool ok = LoadLines(ArrayStringToStdVector(lines), found);
  messages = StdVectorToArrayString(found);
  return ok;
}

bool MeasSet::LoadLines(const MeasLines& lines, MeasLines& messages) {
  m_fileError.clear();
  bool read = false;
  if (IsBlockFormat(lines)) {
    std::vector<MeasBlock> blocks;
    read = ParseBlocks(lines, false, true, blocks, messages) && AddBlocks(blocks, *this, messages);
  } else {
    read = AddIodLines(lines, *this, messages);
  }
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
  if (!LoadStationFile(WxToStdString(ResolvePath(kStationFile)), stations, reason)) return false;
  for (MeasRecord& record : records) {
    const auto found = stations.find(record.stationNumber);
    if (found != stations.end()) record.SetStation(found->second);
  }
  return true;
}

bool IsBlockFormat(const MeasLines& lines) {
  if (lines.empty()) return false;
  return !IsMeasCommentOrEmpty(TrimStd(kMeasBlanks, lines.front())) && IsBlockHeaderLine(lines.front());
}
