#include "observations/Measurement.h"

MeasStation::MeasStation(int number, double latitude, double longitude, double altitude, const std::string& code,
                         const std::string& name)
    : number(number), latitude(latitude), longitude(longitude), altitude(altitude), code(code), name(name) {}

void MeasRecord::SetStation(const MeasStation& found) {
  station = found;
  stationFound = true;
}
