// Standard magnitudes and sizes from the magnitude and name file, and the visual magnitude.
#include <cmath>

#include "core/TextUtils.h"
#include "satellites/SatDatabase.h"

namespace {

// Columns first..last (1-based, inclusive) of the line, clipped to its end; not trimmed.
wxString Cols(const wxString& line, size_t first, size_t last) {
  if (first > line.length()) return wxString();
  if (last > line.length()) last = line.length();
  return line.Mid(first - 1, last - first + 1);
}

// The whole text is one number; blanks may precede it, nothing may follow.
bool WholeNumber(const wxString& text, double& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.Last().GetValue() & 0x7f))) return false;
  return WholeTextToDouble(text, out);
}

bool WholeInteger(const wxString& text, int& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.Last().GetValue() & 0x7f))) return false;
  return WholeTextToInt(text, out);
}

float SizeOf(const wxString& text) {
  double v = 0.0;
  wxString t = text;
  t.Trim(true);
  return WholeNumber(t, v) ? static_cast<float>(v) : -1.0f;
}

}  // namespace

size_t ReadMagnitudeBytes(const std::string& bytes, SatMagnitudeTable& table, MagnitudeLineFault* firstSkipped) {
  size_t taken = 0;
  TextLineReader reader(bytes);
  std::string_view raw;
  while (reader.Next(raw)) {
    wxString line = DecodeTextLine(raw);
    line.Trim(true).Trim(false);
    if (line.empty()) continue;
    SatMagnitudeRecord rec;
    wxString noradText = Cols(line, 1, 5);
    wxString magText = Cols(line, 37, 41);
    if (line.length() > 40) {
      rec.size1 = SizeOf(Cols(line, 23, 26));
      rec.size2 = SizeOf(Cols(line, 28, 31));
      rec.size3 = SizeOf(Cols(line, 33, 36));
      rec.shape = line.length() >= 43 ? static_cast<int>(line[42].GetValue()) : 0;
    }
    double mag = 0.0;
    const bool noradRead = WholeInteger(noradText, rec.norad);
    if (!noradRead || !WholeNumber(magText, mag)) {
      if (firstSkipped && firstSkipped->line == 0) {
        // The columns of the trimmed line, as the bytes the file holds.
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
        size_t lead = 0;
        while (lead < raw.size() && blank(raw[lead])) ++lead;
        const std::string_view trimmed = raw.substr(lead);
        const int first = noradRead ? 37 : 1, last = noradRead ? 41 : 5;
        const std::string what =
            noradRead ? "the standard magnitude is not a number: " : "the NORAD number is not a whole number: ";
        *firstSkipped =
            MagnitudeLineFault{reader.LineNumber(), first, last, what + QuoteTextBytes(TextColumns(trimmed, first, last))};
      }
      continue;
    }
    rec.stdMagnitude = static_cast<float>(mag);
    table[rec.norad] = rec;
    ++taken;
  }
  return taken;
}

bool CSatDatabase::LoadNames(const wxString& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  m_magnitudes.clear();
  ReadMagnitudeBytes(bytes, m_magnitudes);
  return true;
}

double CSatDatabase::GetStdMagnitude(int norad) const {
  auto it = m_magnitudes.find(norad);
  return it == m_magnitudes.end() ? 999.0 : it->second.stdMagnitude;
}

bool CSatDatabase::GetPhysicalData(int norad, float& size1, float& size2, float& size3, int& shape) const {
  auto it = m_magnitudes.find(norad);
  if (it == m_magnitudes.end()) return false;
  size1 = it->second.size1;
  size2 = it->second.size2;
  size3 = it->second.size3;
  shape = it->second.shape;
  return true;
}

double CSatDatabase::GetSatMagnitude(int index, double range, double phi) const {
  return CalcSatMagnitude(*GetSat(index), range, phi);
}

double ClampTiny(double v) {
  if (std::fabs(v) < 1e-15) return v < 0.0 ? -1e-15 : 1e-15;
  return v;
}

double CalcSatMagnitudeFromStd(double stdMagnitude, double range, double phi) {
  double f = ClampTiny((1.0 - std::cos(phi)) / 2.0);
  return stdMagnitude - 15.75 + 2.5 * std::log10(range * range / f);
}

double CalcSatMagnitude(const CSGP4_SDP4& sat, double range, double phi) {
  return CalcSatMagnitudeFromStd(sat.GetStdMagnitude(), range, phi);
}

double CalcSatMagnitudeRate(double range, double rangeRate, double phi, double phiRate) {
  phi = ClampTiny(phi);
  double c = std::cos(phi);
  double d = ClampTiny(c - 1.0);
  return 2.5 * (range * std::sin(phi) * phiRate + 2.0 * rangeRate * (c - 1.0)) / (std::log(10.0) * range * d);
}
