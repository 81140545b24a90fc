#pragma once
// Positional observations of satellites: the observing station, one measured place of a satellite at
// an instant, and the set of measurements the main window shows. Plain values, copied freely.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BootLog.h"

// A UTC calendar date as written in a measurement.
struct MeasDate {
  MeasDate() = default;
  MeasDate(int year, int month, int day) : year(year), month(month), day(day) {}
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
};

// A UTC time of day as written in a measurement.
struct MeasTime {
  MeasTime() = default;
  MeasTime(int hour, int minute, int second, int millisecond)
      : hour(hour), minute(minute), second(second), millisecond(millisecond) {}
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Hours (or degrees), minutes, seconds and milliseconds as text, the fraction rounded to `digits`
// decimals and carried upward. There is no wrap at 24 hours or 90 degrees: 23:59:59.96 with one
// decimal is 24:00:00.0.
std::string FormatSexagesimal(int whole, int minutes, int seconds, int milliseconds, int digits, bool decimalPoint,
                              const std::string& separator);

// A right ascension; 1 turn is 24 hours. The written fields are derived from the turns.
class MeasRa {
 public:
  MeasRa() : MeasRa(0.0) {}
  explicit MeasRa(double turns);

  // digits: decimals of the seconds (0 to 3); decimalPoint puts "." before them.
  std::string Format(int digits, bool decimalPoint, const std::string& separator) const;

  double GetTurns() const { return turns_; }
  double GetDegrees() const { return turns_ * 360.0; }
  int GetHours() const { return hours_; }
  int GetMinutes() const { return minutes_; }
  int GetSeconds() const { return seconds_; }
  // May come out as 1000 just below a whole second; Format carries it.
  int GetMilliseconds() const { return milliseconds_; }

 private:
  int hours_ = 0, minutes_ = 0, seconds_ = 0, milliseconds_ = 0;
  double turns_ = 0;
};

// A declination; signed turns from -0.25 to +0.25. Zero counts as negative (it prints "-00:00:00").
class MeasDec {
 public:
  MeasDec() : MeasDec(0.0) {}
  explicit MeasDec(double turns);

  std::string Format(int digits, bool decimalPoint, const std::string& separator) const;

  double GetTurns() const { return turns_; }
  double GetDegrees() const { return turns_ * 360.0; }
  int GetSign() const { return sign_; }
  // Of the absolute value.
  int GetDegreesPart() const { return degrees_; }
  int GetMinutes() const { return minutes_; }
  int GetSeconds() const { return seconds_; }
  int GetMilliseconds() const { return milliseconds_; }

 private:
  int sign_ = -1;
  int degrees_ = 0, minutes_ = 0, seconds_ = 0, milliseconds_ = 0;
  double turns_ = 0;
};

// An observing station that measurements refer to by number.
class MeasStation {
 public:
  // Numbers unset (0), texts empty.
  MeasStation() = default;
  MeasStation(int number, double latitude, double longitude, double altitude, const std::string& code,
              const std::string& name);
  MeasStation(const MeasStation&) = default;
  MeasStation& operator=(const MeasStation&) = default;
  void Assign(const MeasStation& other) { *this = other; }

  std::string GetCode() const { return code; }
  std::string GetName() const { return name; }

  int number = 0;
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, as the observer's longitude setting takes it
  double altitude = 0;   // metres
  // Two characters in the station file's fixed-column form, empty in its comma form.
  std::string code;
  std::string name;
  // Where the station file holds this number and why its line gives no station that can be used (a
  // place no observer can have, ObserverPlaceProblem, or a damaged line): "Data/STATIONS.IN line 8:
  // ..."; empty for a station that is used.
  std::string problem;
};

// Equinox of the written place.
enum MeasEpoch { kEpochOfDate = 0, kEpochB1855 = 1, kEpochB1875 = 2, kEpochB1900 = 3, kEpochB1950 = 4,
                 kEpochJ2000 = 5, kEpochJ2050 = 6 };
// "of date", "B1900", ... ; empty for a code that names no epoch.
std::string EpochName(int epochCode);

// One measured place of a satellite, taken at a UTC instant from a numbered station.
class MeasRecord {
 public:
  MeasRecord() = default;
  // Computes the Julian date and the place of date; the station is not found yet.
  MeasRecord(int objectNumber, const std::string& intDes, int stationNumber, const MeasDate& date,
             const MeasTime& time, double timeUncertainty, int angleCode, int epochCode, const MeasRa& ra,
             const MeasDec& dec, double posUncertainty, double magnitude);
  // Copies every field, the station and whether it was found included.
  MeasRecord(const MeasRecord&) = default;
  MeasRecord& operator=(const MeasRecord&) = default;
  MeasRecord(MeasRecord&&) noexcept = default;
  MeasRecord& operator=(MeasRecord&&) noexcept = default;
  ~MeasRecord() = default;
  void Assign(const MeasRecord& other) { *this = other; }

  // International designator, "YYYY-NNNPPP"; empty when the measurement gives none.
  std::string GetIntDes() const { return intDes; }
  void SetIntDes(const std::string& text) { intDes = text; }
  // The station the record's number names, once it has been found.
  MeasStation GetStation() const { return station ? *station : MeasStation(); }
  // Attaches a copy of the station and marks it found.
  void SetStation(const MeasStation& found);
  // The same with a copy that other records share: it is never changed, so that each record still
  // holds its own station, at the cost of a pointer rather than a station each.
  void SetStation(std::shared_ptr<const MeasStation> found);
  // Attaches the station file's line of the record's number that gives no station that can be used
  // (its `problem` says why), so that the record can tell why its station was not found; the station
  // stays not found.
  void SetRefusedStation(std::shared_ptr<const MeasStation> refused);
  // raOfDate and decOfDate from the written place, its epoch and the Julian date.
  void CalcPositionOfDate();

  int objectNumber = -1;   // catalogue number; -1 when the text gives no readable one
  int stationNumber = -1;  // -1 when the text gives no readable one
  MeasDate date;           // UTC
  MeasTime time;           // UTC
  MeasRa ra;               // in the equinox of the epoch code
  MeasDec dec;
  int epochCode = kEpochOfDate;
  // The line's angle-format code; it also gives the unit of posUncertainty: arcseconds for 1 and 4,
  // arcminutes for 2 and 5, degrees for 3, 6 and 7.
  int angleCode = 1;
  double posUncertainty = 0;
  double timeUncertainty = 0;  // seconds
  double magnitude = 999;      // visual; 999 when the text gives none
  double jd = 0;               // Julian date of the UTC instant
  double raOfDate = 0;         // radians, equinox of the instant
  double decOfDate = 0;        // radians, equinox of the instant
  bool stationFound = false;

 private:
  std::string intDes;
  std::shared_ptr<const MeasStation> station;  // null until found
};

// Text lines (8-bit) and the messages their readers give (English, built by the readers).
using MeasLines = std::vector<std::string>;

// A text's lines handed to the readers one at a time (8-bit texts, UTF-8 where the text is), so that
// a file is read without being held as a text for each line.
class MeasLineSource {
 public:
  virtual ~MeasLineSource() = default;
  // The next line; false after the last.
  virtual bool Next(std::string& line) = 0;
  // The name of the file the lines are of, which the readers' messages name with the line they are
  // about; empty for a text that is no file (typed or pasted).
  virtual std::string Name() const { return std::string(); }
};

// The lines of a text held as lines.
class MeasTextLines : public MeasLineSource {
 public:
  explicit MeasTextLines(const MeasLines& lines) : lines_(lines) {}
  bool Next(std::string& line) override {
    if (next_ == lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }

 private:
  const MeasLines& lines_;
  size_t next_ = 0;
};

// The measurements of imports, in the order read (the list and the views address a record by its
// index), and the stations of the station file read for them.
class MeasSet {
 public:
  // Where LoadStations reads the stations, relative to the working directory.
  static const char* const kStationFile;
  // Files larger than this are refused before they are read (no measurement file comes near it).
  static constexpr long long kMaxFileBytes = 64ll * 1024 * 1024;
  // The messages a load keeps about a text's lines: the first ones, then one that counts the rest. A
  // file of a million lines the readers refuse must not cost a million messages, and the messages
  // are shown in a box, as many as a file's skipped lines are told anywhere (SkippedLines).
  static constexpr size_t kMostLineMessages = SkippedLines::kListed;

  // Appends a copy.
  void Add(const MeasRecord& record) { records.push_back(record); }
  void Add(MeasRecord&& record) { records.push_back(std::move(record)); }
  int GetCount() const { return static_cast<int>(records.size()); }
  // Removes every record; the stations stay.
  void Clear() { records.clear(); }

  // Loads append: records already in the set stay, and the stations are attached to all of them
  // again, also after a load that stopped at a line it could not read (the records before that line
  // stay). Messages may come with a true result (unrecognised lines); only the result says whether
  // everything was read. The format is chosen by the first line alone. Each message about a line
  // begins "<file name> line <n>: " (LineMessage; "line <n>: " for a text that is no file).
  bool LoadFile(const wxString& path, wxArrayString& messages);
  // The messages replace the array's contents.
  bool LoadText(const wxArrayString& lines, wxArrayString& messages);
  // The messages are appended.
  bool LoadLines(const MeasLines& lines, MeasLines& messages);
  bool LoadLines(MeasLineSource& lines, MeasLines& messages);
  // Rereads the station file into `stations` and attaches its stations to the records by number; a
  // record whose number is not there keeps what it had, and one that has not found its station gets
  // the file's refused line of its number (SetRefusedStation) when there is one. False, with the reason in the system's
  // words, when the file cannot be read.
  bool LoadStations(std::string* reason = nullptr);
  // The message of the last load that is about a file rather than a line: the measurement file did
  // not read (or is too large, or holds no text), or the station file did not. Empty when both read.
  const wxString& GetFileError() const { return m_fileError; }

  std::vector<MeasRecord> records;
  std::map<int, MeasStation> stations;

 private:
  wxString m_fileError;
};

// True when the text is in the block format: its first line is a block header line. Texts that are
// empty or begin with an empty or comment line are IOD lines.
bool IsBlockFormat(const MeasLines& lines);
// The same test on a text's first line.
bool IsBlockFormatStart(const std::string& firstLine);
