#pragma once
// Radio frequencies of satellites by NORAD number (Data/freqs.dat) and their Doppler shift for the
// observer.
#include <wx/string.h>

#include <map>
#include <vector>

// Speed of light, km/s.
constexpr double kSpeedOfLightKmS = 299792.458;
// A frequency, MHz, lies from 0 to the top of the radio bands (300 GHz): a number beyond is a slip or a
// damaged file (and "%.6f" would write 1e308 out in 309 digits).
constexpr double kHighestFrequencyMHz = 300000.0;

class CFreq {
 public:
  // Empty description; value and active are set by ParseLine or a grid before use.
  CFreq() = default;
  CFreq(const wxString& description, double value) : value(value), description(description) {}
  virtual ~CFreq() = default;
  CFreq(const CFreq&) = default;
  CFreq& operator=(const CFreq&) = default;

  // "<norad>, <value>, <status>, <description>": the description is the rest of the line after the
  // third comma, commas included. False when the NORAD number, the value or the status does not read,
  // or the value is no frequency from 0 to kHighestFrequencyMHz (or is too near 0 to be a number).
  bool ParseLine(const wxString& line, int& norad);
  wxString FormatLine(int norad) const;
  // What a line of the file holds, as a message about a line that does not read names it.
  static const char* const kLineForm;

  wxString GetDescription() const { return description; }
  double GetValue() const { return value; }
  bool IsActive() const { return active; }

  double value = 0.0;  // in the user's unit; every derived value is in the same unit
  wxString description;
  bool active = true;
};

// A frequency with the values to use now: what to transmit so that the satellite receives value, and
// what arrives on the ground.
class CFreqDop : public CFreq {
 public:
  explicit CFreqDop(const CFreq& freq) : CFreq(freq) {}

  // For satellite index at jd (UT) and the observer of the settings; false, values kept, when the
  // satellite cannot be computed.
  bool CalcDoppler(int satIndex, double jd);
  // The same from a range rate (km/s, positive when the distance grows).
  void ApplyRangeRate(double rangeRate);

  double udop = 0.0;  // uplink
  double ddop = 0.0;  // downlink
};

using FreqTable = std::map<int, std::vector<CFreq>>;

// Empty and comment lines and lines that do not read are skipped. False (table unchanged) when the
// file cannot be read; `readError` then says why when the file is there.
bool LoadFreqFile(const wxString& path, FreqTable& table, wxString* readError = nullptr);
// Writes the frequencies into the file as SaveNoradTableFile does (satellites/NoradTableFile.h):
// comments and unchanged lines stay as they stand. False (old file kept) on failure, with the file and
// the reason in `error`.
bool SaveFreqFile(const wxString& path, const FreqTable& table, wxString* error = nullptr);
