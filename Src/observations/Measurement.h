#pragma once
// Positional observations of satellites: the observing station, one measured place of a satellite at
// an instant, and the set of measurements the main window shows. Plain values, copied freely.
#include <string>
#include <vector>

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
};

// One measured place of a satellite, taken at a UTC instant from a numbered station.
class MeasRecord {
 public:
  MeasRecord() = default;
  // Copies every field, the station and whether it was found included.
  MeasRecord(const MeasRecord&) = default;
  MeasRecord& operator=(const MeasRecord&) = default;
  ~MeasRecord() = default;
  void Assign(const MeasRecord& other) { *this = other; }

  // International designator, "YYYY-NNNPPP"; empty when the measurement gives none.
  std::string GetIntDes() const { return intDes; }
  void SetIntDes(const std::string& text) { intDes = text; }
  // The station the record's number names, once it has been found.
  MeasStation GetStation() const { return station; }
  // Attaches a copy of the station and marks it found.
  void SetStation(const MeasStation& found);

  int objectNumber = -1;   // catalogue number; -1 when the text gives no readable one
  int stationNumber = -1;  // -1 when the text gives no readable one
  double jd = 0;           // Julian date of the UTC instant
  double raOfDate = 0;     // radians, equinox of the instant
  double decOfDate = 0;    // radians, equinox of the instant
  double magnitude = 999;  // visual; 999 when the text gives none
  bool stationFound = false;

 private:
  std::string intDes;
  MeasStation station;
};

// The measurements of an import, in the order read; the views address a record by its index.
class MeasSet {
 public:
  // Appends a copy.
  void Add(const MeasRecord& record) { records.push_back(record); }
  int GetCount() const { return static_cast<int>(records.size()); }

  std::vector<MeasRecord> records;
};
