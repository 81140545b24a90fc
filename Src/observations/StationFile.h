#pragma once
// The station file: one observing station a line, read only. Lines shorter than 35 characters
// (after trimming) are skipped, which is how the file carries its explanations. Two forms:
//   !number,latitude,longitude,altitude m,name
//   fixed columns: 0-4 number, 5-6 code, 9-18 latitude, 19-28 longitude, 30-37 altitude (m),
//   39 on the name.
// Latitude and longitude are degrees in the convention of the observer settings.
#include <map>
#include <string>
#include <vector>

#include "observations/Measurement.h"

// The trimmed non-empty lines of the file, and (when asked) the number of each in the file; false when
// it cannot be opened, with the reason in the system's words (UnreadFileReason).
bool ReadStationLines(const std::string& path, std::vector<std::string>& lines, std::string* reason = nullptr,
                      std::vector<long long>* numbers = nullptr);
// One trimmed line; false for a line that gives no station (too short, a comma line without exactly
// five fields, a number that does not read, a place no observer can have: a latitude beyond the
// poles, a longitude beyond a turn, a height outside kLowestObserverHeight..kHighestObserverHeight).
// For the last kind `why` (when given) says what is wrong, and `station` holds the line's number and
// place; for a line long enough to be a station that gives none `unread` (when given) says why, and
// `station` holds the line's number where that reads (-1 where it does not); each is left empty
// otherwise.
bool ParseStationLine(const std::string& line, MeasStation& station, std::string* why = nullptr,
                      std::string* unread = nullptr);
// Adds the file's stations to the map; a later line with a number already there replaces it. A line
// long enough to be a station that gives none, and one whose station no observer can have, is told in
// the boot log with its line; each whose number reads goes to `refused` (when given) under its number,
// its `problem` saying where the file holds it and why it is left out ("Data/STATIONS.IN line 8: the
// line is damaged: ..."), unless the map has a station of that number. Short lines and comment lines are
// the file's explanations. False (maps untouched), with the reason, when the file cannot be opened.
bool LoadStationFile(const std::string& path, std::map<int, MeasStation>& stations, std::string* reason = nullptr,
                     std::map<int, MeasStation>* refused = nullptr);
