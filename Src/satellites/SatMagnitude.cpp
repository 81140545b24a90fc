// Standard magnitudes and sizes from the magnitude and name file, and the visual magnitude.
#include <cmath>
#include <limits>

#include "core/BootLog.h"
#include "core/TextFile.h"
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

// The record keeps its numbers as floats: a number beyond their range would become infinite (the
// conversion is not even defined), and an infinite magnitude passes every brightness limit.
bool FitsFloat(double v) { return std::fabs(v) <= std::numeric_limits<float>::max(); }

// A standard magnitude lies where the searches' magnitude limits do: beyond every star, satellite and
// flare either way. A number outside (an infinite one would pass every brightness limit) or too near 0
// to be a number of its own is no magnitude.
constexpr double kBrightestMagnitude = -30.0, kFaintestMagnitude = 100.0;
bool IsMagnitude(double v) {
  return v >= kBrightestMagnitude && v <= kFaintestMagnitude && std::fpclassify(v) != FP_SUBNORMAL;
}
// Why IsMagnitude refuses it, in the words every refused number is told with.
std::string MagnitudeRangeWhy(double v) {
  if (std::fpclassify(v) == FP_SUBNORMAL) return "too near 0 to be a number of its own";
  return "not within -30 to 100 mag";
}

// -1 when the text is no number; false (nothing written) for a number no float holds.
bool SizeOf(const wxString& text, float& size) {
  double v = 0.0;
  wxString t = text;
  t.Trim(true);
  if (!WholeNumber(t, v)) {
    size = -1.0f;
    return true;
  }
  if (!FitsFloat(v)) return false;
  size = static_cast<float>(v);
  return true;
}

// A line's text, trimmed, as far as the reader looks at it. Only columns 1 to 43 are read: a line of
// megabytes (the NUL bytes a crash leaves, a file without line ends) is decoded by its first
// characters, as the whole line would decode them (UTF-8 when the whole line is), since decoded whole
// it would take four times its size for nothing.
wxString LineStart(std::string_view raw) {
  constexpr size_t kMost = 4096;
  if (raw.size() <= kMost) {
    wxString line = DecodeTextLine(raw);
    line.Trim(true).Trim(false);
    return line;
  }
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
  size_t lead = 0;
  while (lead < raw.size() && blank(raw[lead])) ++lead;
  std::string_view rest = raw.substr(lead);
  if (rest.size() <= kMost) {
    wxString line = DecodeTextLine(rest);
    line.Trim(true);
    return line;
  }
  if (IsValidUtf8(rest)) {
    size_t cut = kMost;
    while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;
    return DecodeTextLine(rest.substr(0, cut));
  }
  wxString line;
  line.reserve(kMost);
  for (size_t i = 0; i < kMost; ++i) line += wxUniChar(static_cast<unsigned char>(rest[i]));
  return line;
}

}  // namespace

size_t ReadMagnitudeBytes(const std::string& bytes, SatMagnitudeTable& table, MagnitudeLineFault* firstSkipped,
                          const std::function<void(const MagnitudeLineFault&)>& refused, size_t enough) {
  size_t taken = 0;
  TextLineReader reader(bytes);
  std::string_view raw;
  while ((enough == 0 || taken < enough) && reader.Next(raw)) {
    const wxString line = LineStart(raw);
    if (line.empty()) continue;
    // Why the line gives no record: the columns (of the trimmed line, as the bytes the file holds)
    // and what is wrong with them. A damaged line (a number that does not read where the file puts
    // one, or one no satellite has) is also told to the caller who asks for the refused lines; a name
    // without a magnitude is a line of the file like any other.
    auto skip = [&](int first, int last, const std::string& what, bool damaged) {
      if ((!firstSkipped || firstSkipped->line != 0) && !(damaged && refused)) return;
      auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
      size_t lead = 0;
      while (lead < raw.size() && blank(raw[lead])) ++lead;
      const std::string_view trimmed = raw.substr(lead);
      const MagnitudeLineFault fault{reader.LineNumber(), first, last,
                                     what + QuoteTextBytes(TextColumns(trimmed, first, last))};
      if (firstSkipped && firstSkipped->line == 0) *firstSkipped = fault;
      if (damaged && refused) refused(fault);
    };
    if (IsCommentLine(line)) continue;
    SatMagnitudeRecord rec;
    wxString noradText = Cols(line, 1, 5);
    wxString magText = Cols(line, 37, 41);
    double mag = 0.0;
    if (!WholeInteger(noradText, rec.norad)) {
      skip(1, 5, "the NORAD number is not a whole number: ", true);
      continue;
    }
    if (!WholeNumber(magText, mag)) {
      skip(37, 41, "the standard magnitude is not a number: ", !wxString(magText).Trim(true).Trim(false).empty());
      continue;
    }
    if (!IsMagnitude(mag)) {
      skip(37, 41, "the standard magnitude is " + MagnitudeRangeWhy(mag) + ": ", true);
      continue;
    }
    bool sizesFit = true;
    if (line.length() > 40) {
      static const int kSizeColumns[3][2] = {{23, 26}, {28, 31}, {33, 36}};
      float* sizes[3] = {&rec.size1, &rec.size2, &rec.size3};
      for (int k = 0; k < 3 && sizesFit; ++k) {
        sizesFit = SizeOf(Cols(line, kSizeColumns[k][0], kSizeColumns[k][1]), *sizes[k]);
        if (!sizesFit)
          skip(kSizeColumns[k][0], kSizeColumns[k][1], "the size is too large to be kept: ", true);
      }
      rec.shape = line.length() >= 43 ? static_cast<int>(line[42].GetValue()) : 0;
    }
    if (!sizesFit) continue;
    rec.stdMagnitude = static_cast<float>(mag);
    table[rec.norad] = rec;
    ++taken;
  }
  return taken;
}

bool CSatDatabase::LoadNames(const wxString& path) {
  std::string bytes, reason;
  // Downloaded as the element files are, and never larger than one may be.
  if (!ReadElementFileData(path, bytes, &reason)) {
    // A missing file is no fault (the table stays empty); one that is there and does not read is.
    if (!reason.empty()) AppendBootLog("Error:" + ReadErrorText(path, reason));
    return false;
  }
  m_magnitudes.clear();
  // A damaged line is no line of another kind: the boot log says where it is and why it is left out.
  SkippedLines skipped(path, nullptr, true);
  ReadMagnitudeBytes(bytes, m_magnitudes, nullptr, [&](const MagnitudeLineFault& f) {
    skipped.Skip(f.line, [&f] {
      return wxString::FromAscii(FormatColumns(f.firstColumn, f.lastColumn).c_str()) + ": " + StdToWxString(f.text) +
             "; the line is skipped";
    });
  });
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
