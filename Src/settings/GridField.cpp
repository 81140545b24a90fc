/*
 * Turns record variables into cell text and back. The number fields convert into a local first and
 * write through their pointer only on success, and their Accepts runs the same conversion and
 * drops the result, so the two agree. FieldDouble multiplies by its scale for display and divides
 * by it when reading.
 */
#include "settings/GridField.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <vector>

#include "core/SafeFormat.h"
#include "core/TextUtils.h"
#include "settings/Var.h"

namespace {

// The "C" numeric locale, made once; uselocale switches only the calling thread.
locale_t ClassicNumericLocale() {
  // Stays null if it cannot be made; the caller then formats in the current locale.
  static locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

wxString Trimmed(const wxString& text) {
  wxString t = text;
  t.Trim(true).Trim(false);
  return t;
}

}  // namespace

wxString FormatDoubleClassic(const wxString& format, double value) {
  // The format goes to snprintf with one double, so a conversion expecting anything else must not
  // get through.
  const wxString fmt = FormatMatches(format, "%f") ? format : wxString("%g");
  const wxScopedCharBuffer utf8 = fmt.utf8_str();
  locale_t loc = ClassicNumericLocale();
  locale_t old = loc ? uselocale(loc) : static_cast<locale_t>(0);
  std::vector<char> buf(64);
  int n = std::snprintf(buf.data(), buf.size(), utf8.data(), value);
  // snprintf returns the length needed without the terminator: 1e100 with "%f" takes 108
  // characters, so the buffer grows from 64 to 109.
  if (n >= 0 && static_cast<size_t>(n) >= buf.size()) {
    buf.resize(static_cast<size_t>(n) + 1);
    n = std::snprintf(buf.data(), buf.size(), utf8.data(), value);
  }
  // Without this the thread would stay in the "C" numeric locale.
  if (loc) uselocale(old);
  return n < 0 ? wxString() : wxString::FromUTF8(buf.data());
}

FieldDouble::FieldDouble(const wxString& key, double* value, double scale, const wxString& format,
                         const NumberRange* range)
    : Field(key), value_(value), scale_(scale), format_(format), range_(range) {}

wxString FieldDouble::ToText() const { return FormatDoubleClassic(format_, *value_ * scale_); }

bool FieldDouble::Convert(const wxString& text, double& out) const {
  double number = 0.0;
  if (!WholeTextToDouble(Trimmed(text), number)) return false;
  // A zero or unusable scale, or an overflow, must not leave inf or NaN in a record.
  const double v = number / scale_;
  if (!std::isfinite(number) || !std::isfinite(v)) return false;
  // The range applies to the number as typed, before scaling: at 180/pi, "90" is checked as 90 and
  // stored as about 1.5708.
  if (range_ && !range_->Takes(number)) return false;
  out = v;
  return true;
}

bool FieldDouble::Accepts(const wxString& text) const {
  double unused;
  return Convert(text, unused);
}

bool FieldDouble::FromText(const wxString& text) {
  double v;
  if (!Convert(text, v)) return false;
  *value_ = v;
  return true;
}

wxString FieldBool::ToText() const { return *value_ ? "1" : "0"; }

bool FieldBool::FromText(const wxString& text) {
  *value_ = !(text.empty() || text == "0");
  return true;
}

wxString FieldInt::ToText() const { return wxString::Format("%d", *value_); }

bool FieldInt::Accepts(const wxString& text) const {
  int unused;
  return WholeTextToInt(Trimmed(text), unused);
}

bool FieldInt::FromText(const wxString& text) {
  int v;
  if (!WholeTextToInt(Trimmed(text), v)) return false;
  *value_ = v;
  return true;
}

bool FieldString::FromText(const wxString& text) {
  *value_ = text;
  return true;
}
