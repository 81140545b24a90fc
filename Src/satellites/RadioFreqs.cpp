/*
 * Reads and writes the frequency lines of satellites and works out their Doppler shift. The load
 * and save functions leave the file handling to the NORAD table functions. For a shift,
 * CalcDoppler takes the range rate from the global database and ApplyRangeRate turns it into both
 * frequencies.
 */
#include "satellites/RadioFreqs.h"

#include <cmath>

#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "satellites/NoradTableFile.h"
#include "satellites/SatDatabase.h"

const char* const CFreq::kLineForm = "NORAD number, frequency, status, description";

bool CFreq::ParseLine(const wxString& line, int& norad) {
  // The first three commas separate the numbers; a description may hold commas of its own.
  size_t cut[3];
  size_t from = 0;
  for (size_t& c : cut) {
    c = line.find(',', from);
    if (c == wxString::npos) return false;
    from = c + 1;
  }
  int number = 0, status = 0;
  double v = 0.0;
  // Written as !(v >= 0.0), the test turns away NaN as well as negative numbers; the upper limit
  // turns away infinity.
  if (!WholeTextToInt(line.Left(cut[0]).Trim(true).Trim(false), number) ||
      !WholeTextToDouble(line.Mid(cut[0] + 1, cut[1] - cut[0] - 1).Trim(true).Trim(false), v) || !(v >= 0.0) ||
      v > kHighestFrequencyMHz || std::fpclassify(v) == FP_SUBNORMAL ||
      !WholeTextToInt(line.Mid(cut[1] + 1, cut[2] - cut[1] - 1).Trim(true).Trim(false), status))
    return false;
  // Nothing is stored before all fields have read, so a rejected line leaves norad and this object
  // as they were.
  norad = number;
  value = v;
  active = status > 0;
  description = line.Mid(cut[2] + 1).Trim(true).Trim(false);
  return true;
}

wxString CFreq::FormatLine(int norad) const {
  return wxString::Format("%d, %.6f, %d, %s", norad, value, active ? 1 : 0, description);
}

void CFreqDop::ApplyRangeRate(double rangeRate) {
  // For 145 MHz and a satellite receding at 3 km/s, r is about 0.00001, so udop is about 145.00145
  // and ddop about 144.99855.
  const double r = rangeRate / kSpeedOfLightKmS;
  udop = value * (1.0 + r);
  ddop = value * (1.0 - r);
}

bool CFreqDop::CalcDoppler(int satIndex, double jd) {
  CSatDatabase* db = g_satDatabase;
  if (!db || satIndex < 0 || satIndex >= db->GetSatCount()) return false;
  SatCalcResult result;
  if (!db->CalcSatAt(satIndex, jd, kCalcLook, &result)) return false;
  ApplyRangeRate(result.rangeRate);
  return true;
}

bool LoadFreqFile(const wxString& path, FreqTable& table, wxString* readError) {
  return LoadNoradTableFile(path, table, readError);
}

bool SaveFreqFile(const wxString& path, const FreqTable& table, wxString* error) {
  return SaveNoradTableFile(path, table, [](const CFreq&) { return true; }, error);
}
