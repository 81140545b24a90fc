/*
 * Stores each setting as one line of an ini file, "name key=[value] ...", and turns numbers into
 * text and back for those lines and for dialog fields. Load finds the line by its first word and
 * hands it to the setting's Parse, which takes its fields through the ReadField functions; Save
 * puts the text of Format, built with FieldText, in place of that line. While Load runs Parse, a
 * per-thread pointer names the setting, so that a bad field can be reported with its section and
 * name. NumberRange and IntRange decide which numbers are taken and how wide a field must be.
 */
#include "settings/Var.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <vector>
#include <locale.h>

#include "core/BootLog.h"
#include "core/SafeFormat.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "settings/CustomVar.h"
#include "settings/IniFile.h"
#include "settings/Options.h"

namespace {

bool IsBlank(wxUniChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

wxString TrimBlanks(const wxString& s) {
  size_t b = 0, e = s.length();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.Mid(b, e - b);
}

// Walks the fields "key=[value]" that follow the line's first word and gives the first whose key is
// `key`. A value runs to the next single "]" (to the end of the line when there is none); "]]"
// inside it stands for one "]".
bool FindField(const wxString& lineIn, const wxString& key, wxString& value) {
  // A std::wstring has constant-time indexing, which wxString lacks in its UTF-8 build; the walk
  // below goes through the line character by character.
  const std::wstring line = lineIn.ToStdWstring();
  const std::wstring k = key.ToStdWstring();
  const size_t n = line.size();
  size_t i = 0;
  while (i < n && IsBlank(line[i])) ++i;
  while (i < n && !IsBlank(line[i])) ++i;  // the variable's name
  // Each value is consumed whole before the next key is sought, so a "=[" inside a value is not
  // taken for a field: in "x a=[b=[1] c=[2]" the value of a is "b=[1" and there is no field b.
  while (i < n) {
    size_t eq = line.find(L"=[", i);
    if (eq == std::wstring::npos) return false;
    // Goes back from "=[" to a blank or a "]", so fields need no blank between them: "a=[1]b=[2]"
    // holds both. The whole key is compared, so "steps" does not find "minsteps".
    size_t keyStart = eq;
    while (keyStart > i && !IsBlank(line[keyStart - 1]) && line[keyStart - 1] != L']') --keyStart;
    std::wstring candidate = line.substr(keyStart, eq - keyStart);
    std::wstring v;
    size_t j = eq + 2;
    while (j < n) {
      if (line[j] == L']') {
        // In "a=[1]]2]" the pair adds one "]" and the last one ends the value, giving "1]2".
        if (j + 1 < n && line[j + 1] == L']') {
          v += L']';
          j += 2;
          continue;
        }
        break;
      }
      v += line[j++];
    }
    if (candidate == k) {
      value = TrimBlanks(wxString(v));
      return true;
    }
    i = j < n ? j + 1 : n;
  }
  return false;
}

// The variable whose line Load is parsing on this thread, for the reports of bad fields.
thread_local const CVar* t_parsing = nullptr;

// Made once at first use and kept for the whole run, as PrintDoubleC switches to it on each call.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// snprintf of one double in the "C" locale, whatever the process locale is.
wxString PrintDoubleC(const std::string& format, double value) {
  // uselocale affects the calling thread only, so other threads keep their decimal point; the old
  // locale must be put back before returning.
  locale_t old = uselocale(CLocale());
  char buf[512];
  // The format goes to snprintf as it is, so it must take exactly one double. The buffer holds the
  // longest "%f" text, 317 characters for the most negative double; a longer text from a wide
  // format is cut to 511.
  int len = std::snprintf(buf, sizeof buf, format.c_str(), value);
  uselocale(old);
  if (len < 0) return wxString();
  return wxString::FromUTF8(buf, std::min<size_t>(static_cast<size_t>(len), sizeof buf - 1));
}

}  // namespace

void CVar::Init(const wxString& name, const wxString& section, int kind) {
  m_name = name;
  m_section = section;
  m_kind = kind;
  inDialog = true;
  // A new setting holds its default, which SaveIfChanged need not write.
  unchanged = true;
}

namespace {
// Only the first word decides: splitting the whole line for every setting would cost the square of
// the words of a long line (a list of element files) at every start.
bool LineMatches(const wxString& raw, const wxString& name, wxString& trimmed) {
  size_t b = 0, e = raw.length();
  while (b < e && IsBlank(raw[b])) ++b;
  size_t w = b;
  while (w < e && !IsBlank(raw[w])) ++w;
  // A comment line cannot match: no setting's name begins with "#", ";" or "//".
  if (w - b != name.length() || !raw.Mid(b, w - b).IsSameAs(name, false)) return false;
  trimmed = TrimBlanks(raw);
  return true;
}
}  // namespace

// False means only that a setting with a section has no file. A line that Parse refuses is logged
// and still gives true, as does a missing line, which m_lineMissing records. The first matching
// line decides; later ones are not read.
bool CVar::Load(COptions* options) {
  m_lineMissing = false;
  if (m_section.empty()) return true;
  CIniFile* file = options ? options->GetIniFile(m_section) : nullptr;
  if (!file) return false;
  for (size_t i = 0; i < file->GetLineCount(); ++i) {
    wxString line;
    if (!LineMatches(file->GetLine(i), m_name, line)) continue;
    // Set for the Parse call alone: ReportBadField is silent when a setting parses a line outside
    // Load, as the function from KeepValue does.
    t_parsing = this;
    bool parsed = Parse(line);
    t_parsing = nullptr;
    if (!parsed) {
      wxString message = "Error while parsing ini file: " + m_section + ". Failed to read var: " + m_name;
      AddMessage(message);
      AppendBootLog("Warning:" + message);
    }
    return true;
  }
  m_lineMissing = true;
  AppendBootLog("Warning:In ini file: " + m_section + ". Failed to find var: [" + m_name +
                "]. Using default value.");
  return true;
}

bool CVar::Save(COptions* options) {
  if (m_section.empty()) return true;
  CIniFile* file = options ? options->GetIniFile(m_section) : nullptr;
  if (!file) return true;
  for (size_t i = 0; i < file->GetLineCount(); ++i) {
    wxString line;
    if (!LineMatches(file->GetLine(i), m_name, line)) continue;
    // The whole line is replaced, so fields that Format does not write are lost from it.
    file->SetLine(i, Format());
    return true;
  }
  file->AddLine(Format());
  return true;
}

// The function returned keeps a plain pointer to this setting, which must outlive it. What Format
// leaves out is not restored.
std::function<void()> CVar::KeepValue() {
  // The line holds the whole value: it is what the next start would read back.
  const wxString line = Format();
  return [this, line] { Parse(line); };
}

// True tells the caller that Save was called, false that there was nothing to write.
bool CVar::SaveIfChanged(COptions* options) {
  if (unchanged) return false;
  Save(options);
  unchanged = true;
  return true;
}

bool CVar::FromControlOnGuiThread() {
  // On the main thread, waiting for a queued call would never end, since that same thread has to
  // run it.
  if (wxThread::IsMain()) return FromControl();
  if (!wxTheApp) return false;
  // The GUI thread must not be waiting for this thread, or neither goes on.
  auto done = std::make_shared<std::promise<bool>>();
  std::future<bool> result = done->get_future();
  // A promise cannot be copied, so the queued function shares it through a pointer. `this` stays
  // valid for the call as long as the setting does, because the calling thread waits in get()
  // until the value is set.
  wxTheApp->CallAfter([this, done] { done->set_value(FromControl()); });
  return result.get();
}

bool ReadFieldString(const wxString& line, const wxString& key, wxString& out) { return FindField(line, key, out); }

void ReportBadField(const wxString& key, const wxString& text, const wxString& outcome) {
  if (t_parsing) ReportBadValue(*t_parsing, key, text, outcome);
}

// Takes zero and normal doubles of either sign; infinities, NaN and denormals such as 1e-310 are
// refused. IsTooNearZero picks out the denormals, so that they get a message of their own.
bool IsSettingNumber(double v) { return std::isfinite(v) && (v == 0.0 || std::fabs(v) >= DBL_MIN); }
bool IsTooNearZero(double v) { return std::isfinite(v) && !IsSettingNumber(v); }

void NumberRange::Set(double lowest, double highest, const wxString& words, const wxString& refusalKey) {
  m_bounded = true;
  m_lowest = lowest;
  m_highest = highest;
  m_words = words;
  m_refusalKey = refusalKey;
  // Drops the cached length, which belonged to the previous bounds.
  m_longest = -1;
}

int NumberRange::LongestText(const wxString& format, const wxString& fallback, wxString* sample) const {
  if (!m_bounded) {
    if (sample) sample->clear();
    return 0;
  }
  // The result is kept for one pair of format and fallback; asking with another pair measures
  // again.
  const wxString key = format + "\n" + fallback;
  if (m_longest < 0 || m_longestFormat != key) {
    // The ends, and a number with every digit set, of either sign the range takes, in each power of ten
    // where a printf format may change its layout (an exponent of three, two or one digits, fixed
    // point) and in every power up to the larger end: the format then writes each layout it has at its
    // widest.
    std::vector<double> probes = {m_lowest, m_highest};
    std::vector<int> powers = {DBL_MIN_10_EXP, -100, -99, -10, -9, -5, -4, -3, -2, -1};
    const double largest = std::max(std::fabs(m_lowest), std::fabs(m_highest));
    for (int power = 0; power <= DBL_MAX_10_EXP && std::pow(10.0, power) <= largest; ++power) powers.push_back(power);
    for (int power : powers) {
      const double magnitude = 1.2345678901234567 * std::pow(10.0, power);
      for (double v : {magnitude, -magnitude})
        if (Takes(v)) probes.push_back(v);
    }
    m_longest = 0;
    m_longestSample.clear();
    // For 0 to 360 with "%.2f" the ends give "0.00" and "360.00", and the filled numbers go up to
    // "123.46", so the answer is 6 with "360.00" as the sample. Only a longer text replaces the
    // sample.
    for (double v : probes) {
      const wxString text = FormatNumber(format, v, fallback);
      if (static_cast<int>(text.length()) > m_longest) {
        m_longest = static_cast<int>(text.length());
        m_longestSample = text;
      }
    }
    m_longestFormat = key;
  }
  if (sample) *sample = m_longestSample;
  return m_longest;
}

// The length test applies only to a bounded range with m_field set. It measures the text that
// reads back as the same number: with 0 to 360 and "%.2f", 1.5 is "1.50" and fits in 6 characters,
// while 12.345678 needs 9 and is refused.
bool NumberRange::TakesShown(double v, const wxString& format, const wxString& fallback) const {
  if (!Takes(v)) return false;
  return !m_bounded || !m_field || static_cast<int>(FormatNumberWhole(format, v, fallback).length()) <= LongestText(format, fallback);
}

wxString NumberRange::Why(double v, const wxString& format, const wxString& fallback) const {
  if (TakesShown(v, format, fallback)) return wxString();
  // The order matters: a number that passes Takes but failed TakesShown can only have failed on
  // its length.
  if (IsTooNearZero(v)) return "Too near 0 to be a number of its own";
  if (Takes(v)) return "More digits than its field shows";
  return "Not within " + m_words;
}

wxString NumberRange::Outcome(double refused, double used, const wxString& format, const wxString& fallback) const {
  // The number used is printed with enough digits to read back exactly, so the message does not
  // show a rounded one.
  return Outcome(refused, FormatNumberWhole("%g", used), format, fallback);
}

wxString NumberRange::Outcome(double refused, const wxString& used, const wxString& format,
                              const wxString& fallback) const {
  return Why(refused, format, fallback) + ": " + used + " is used.";
}

wxString IntRange::Words() const {
  const wxString words = RangeWords(lowest, highest, unit);
  // RangeWords ends with a blank and the unit; without a unit that blank is stripped, so "1 to 60
  // " becomes "1 to 60".
  return unit.empty() ? words.Strip(wxString::trailing) : words;
}

// No whole number between the ends is longer than the longer end: for -100 to 99 that is "-100", 4
// characters.
int IntRange::LongestText(wxString* sample) const {
  const wxString low = FormatInt(lowest), high = FormatInt(highest);
  const wxString& longer = low.length() > high.length() ? low : high;
  if (sample) *sample = longer;
  return static_cast<int>(longer.length());
}

// `value` comes in holding the current number and keeps it when the field is missing, malformed or
// refused; the report names it as the one used.
bool ReadFieldInRange(const wxString& line, const wxString& key, const NumberRange& range, const wxString& format,
                      const wxString& fallback, double& value) {
  double v;
  if (!ReadFieldDouble(line, key, v)) return false;
  if (!range.TakesShown(v, format, fallback)) {
    wxString text;
    // Reads the field again as text, so that the report shows what the file says rather than a
    // reformatted number.
    ReadFieldString(line, key, text);
    ReportBadField(key, text, range.Outcome(v, value, format, fallback));
    return false;
  }
  value = v;
  return true;
}

void ReportBadValue(const CVar& var, const wxString& key, const wxString& text, const wxString& outcome) {
  AppendBootLog("Warning:In ini file: " + var.GetSection() + ". Bad value of var: [" + var.GetName() + "] " + key +
                "=[" + LineForMessage(text) + "]. " + outcome);
}

// The readers below share this rule: an absent field gives false without a report, one that cannot
// be read gives false with a report, and in both cases `out` keeps its value.
bool ReadFieldLong(const wxString& line, const wxString& key, long& out) {
  wxString text;
  long v;
  if (!FindField(line, key, text)) return false;
  if (!TextToLong(text, v)) {
    ReportBadField(key, text, "Not a whole number: ignored.");
    return false;
  }
  out = v;
  return true;
}

bool ReadFieldInt(const wxString& line, const wxString& key, int& out) {
  long v;
  if (!ReadFieldLong(line, key, v)) return false;
  // A long may be wider than an int, and 3000000000 would then change its value in the cast below.
  if (v < INT_MIN || v > INT_MAX) {
    ReportBadField(key, wxString::Format("%ld", v), "Too large: ignored.");
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool ReadFieldDouble(const wxString& line, const wxString& key, double& out) {
  wxString text;
  double v;
  if (!FindField(line, key, text)) return false;
  if (!TextToDouble(text, v)) {
    ReportBadField(key, text, "Not a number: ignored.");
    return false;
  }
  out = v;
  return true;
}

bool ReadFieldBool(const wxString& line, const wxString& key, bool& out) {
  wxString text;
  if (!FindField(line, key, text)) return false;
  // Only the two words count, in any case: "TRUE" is taken, while "1" and "yes" are reported.
  if (text.IsSameAs("true", false)) {
    out = true;
    return true;
  }
  if (text.IsSameAs("false", false)) {
    out = false;
    return true;
  }
  ReportBadField(key, text, "Neither true nor false: ignored.");
  return false;
}

// Writes the three results only when all three words are whole numbers. The range is not checked,
// so callers must cut or test the components.
bool ParseRgbText(const wxString& text, int& red, int& green, int& blue) {
  wxArrayString words = Tokenize(text, " ");
  if (words.size() != 3) return false;
  int c[3];
  for (int i = 0; i < 3; ++i)
    if (!TextToInt(words[i], c[i])) return false;
  red = c[0];
  green = c[1];
  blue = c[2];
  return true;
}

bool ReadFieldRgb(const wxString& line, const wxString& key, int& red, int& green, int& blue) {
  wxString text;
  int r, g, b;
  if (!FindField(line, key, text)) return false;
  if (!ParseRgbText(text, r, g, b)) {
    ReportBadField(key, text, "Not three whole numbers: ignored.");
    return false;
  }
  // Reported but not refused: the numbers go out as written, so a caller may receive 300 and has
  // to take the low byte itself.
  if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
    ReportBadField(key, text, "Components beyond 0..255: only their low bytes are shown.");
  red = r;
  green = g;
  blue = b;
  return true;
}

bool ReadFieldColour(const wxString& line, const wxString& key, wxColour& out) {
  int r, g, b;
  if (!ReadFieldRgb(line, key, r, g, b)) return false;
  out.Set(static_cast<unsigned char>(r & 0xFF), static_cast<unsigned char>(g & 0xFF),
          static_cast<unsigned char>(b & 0xFF), 255);
  return true;
}

// The counterpart of FindField's "]]" rule: without it a value such as "a]b" would end at the "a"
// when read back.
wxString EscapeFieldValue(const wxString& value) {
  wxString s = value;
  s.Replace("]", "]]");
  return s;
}

// The leading blank parts the field from the name or the field before it, so a line is built by
// plain joining.
wxString FieldText(const wxString& key, const wxString& value) { return " " + key + "=[" + EscapeFieldValue(value) + "]"; }

wxString BoolText(bool value) { return value ? "true" : "false"; }

wxString FormatIniDouble(double value) {
  // Six decimals, as every earlier file has them, wherever they are the number itself; a number they
  // would round (a height typed to the tenth of a millimetre, a millionth) keeps the digits its field
  // shows, so that what is read back at the next start is what was stored.
  const wxString fixed = PrintDoubleC("%f", value);
  double back;
  // 0.5 stays "0.500000". 0.0000012 would be rounded to "0.000001", so it is written as "1.2e-06".
  // Infinities and NaN take the fixed text, as no comparison could confirm them.
  if (!std::isfinite(value) || (TextToDouble(fixed, back) && back == value)) return fixed;
  return FormatNumberWhole("%g", value);
}

wxString FormatNumber(const wxString& format, double value, const wxString& fallback) {
  auto sig = FormatSignature(format);
  // A format with any other signature must not reach snprintf, which is given one double. The
  // fallback is used without this test, so it must be a valid format for a double.
  const wxString& use = (!format.empty() && sig.second && sig.first == "f") ? format : fallback;
  return PrintDoubleC(use.ToStdString(wxConvUTF8), value);
}

wxString FormatNumberWhole(const wxString& format, double value, const wxString& fallback) {
  const wxString text = FormatNumber(format, value, fallback);
  double back;
  if (!std::isfinite(value) || (TextToDouble(text, back) && back == value)) return text;
  // Adds digits only until the text reads back as the same double: 0.1234567 is "0.123457" with
  // "%g" and exact at 7 digits. Seventeen significant digits are enough for any normal double.
  for (int digits = 7; digits <= 17; ++digits) {
    const wxString longer = PrintDoubleC("%." + std::to_string(digits) + "g", value);
    if (TextToDouble(longer, back) && back == value) return longer;
  }
  return PrintDoubleC("%.17g", value);
}

wxString RangeWords(double lowest, double highest, const wxString& unit, const wxString& format) {
  return FormatNumber(format, lowest) + " to " + FormatNumber(format, highest) + " " + unit;
}

wxSize NumberFieldSize(wxWindow* parent, int chars, const wxString& sample, const wxSize& minimum) {
  // Digits are the widest characters of a number in most faces; the sample is measured as well for
  // a face whose sign, point or exponent is wider.
  const wxSize digits = FieldSize(parent, chars, minimum);
  const wxSize text = FieldSize(parent, sample, minimum);
  return wxSize(std::max(digits.x, text.x), -1);
}

namespace {
void FitField(wxTextCtrl* field, int chars, const wxString& sample) {
  // An unbounded range gives 0 characters; such a field keeps its size and takes text of any
  // length.
  if (!field || chars <= 0) return;
  field->SetMaxLength(chars);
  const wxSize size = NumberFieldSize(field->GetParent(), chars, sample, field->GetMinSize());
  // Only widens: a field already wide enough keeps its layout.
  if (size.x > field->GetMinSize().x) field->SetInitialSize(wxSize(size.x, -1));
}
}  // namespace

void FitNumberField(wxTextCtrl* field, const NumberRange& range, const wxString& format, const wxString& fallback) {
  wxString sample;
  const int chars = range.LongestText(format, fallback, &sample);
  FitField(field, chars, sample);
}

void FitNumberField(wxTextCtrl* field, const IntRange& range) {
  if (!range.Bounded()) return;
  wxString sample;
  const int chars = range.LongestText(&sample);
  FitField(field, chars, sample);
}

namespace {
wxString RangeRefusal(const wxTextCtrl* field, const NumberRange& range, const wxString& captionKey,
                      const wxString& name, const wxString* format, const wxString& fallback) {
  double v;
  // Without a number in the field, or without words for the range, only the general "needs a
  // number" text can be given.
  if (!field || range.Words().empty() || !TextToDouble(field->GetValue(), v)) return NumberRefusalText(captionKey, name);
  const wxString caption = captionKey.empty() ? name : TranslateKey(captionKey);
  const wxString typed = TrimBlanks(field->GetValue());
  // A number the range holds is refused for a reason of its own: the range alone would be no answer.
  if (IsTooNearZero(v))
    return FormatChecked(TranslateKey("msgbox_field_near_zero"),
                         "The field \"%s\" takes %s; %s is too near 0 to be a number of its own.", caption,
                         range.Words(), typed);
  // The overload without a format passes null, which skips this reason.
  if (format && range.Takes(v) && !range.TakesShown(v, *format, fallback))
    return FormatChecked(TranslateKey("msgbox_field_digits"),
                         "The field \"%s\" shows %d characters of a number; %s needs more.", caption,
                         range.LongestText(*format, fallback), typed);
  // A range with a refusal text of its own uses that in place of the general sentence.
  if (!range.RefusalKey().empty()) return TranslateKey(range.RefusalKey());
  return FormatChecked(TranslateKey("msgbox_field_range"), "The field \"%s\" takes %s.", caption, range.Words());
}
}  // namespace

wxString NumberFieldRefusal(const wxTextCtrl* field, const NumberRange& range, const wxString& captionKey,
                            const wxString& name) {
  return RangeRefusal(field, range, captionKey, name, nullptr, wxString());
}

wxString NumberFieldRefusal(const wxTextCtrl* field, const NumberRange& range, const wxString& captionKey,
                            const wxString& name, const wxString& format, const wxString& fallback) {
  return RangeRefusal(field, range, captionKey, name, &format, fallback);
}

bool ShowNumberText(wxTextCtrl* field, const wxString& text, wxString& shown) {
  if (!field) return false;
  const bool change = field->GetValue() != text;
  // ChangeValue sends no text event, unlike SetValue, so showing a number is not taken for typing.
  if (change) field->ChangeValue(text);
  // A field with a length limit may hold less than it was given: what it holds is what the user sees.
  shown = field->GetValue();
  return change;
}

bool ShowNumberText(wxTextCtrl* field, const wxString& text, wxString& shown, int maxLength) {
  if (!field) return false;
  // The limit is set before the text and raised to its length where needed, so that the stored
  // number is not cut.
  if (maxLength > 0) field->SetMaxLength(std::max<unsigned long>(maxLength, text.length()));
  return ShowNumberText(field, text, shown);
}

NumberField ReadNumberField(const wxTextCtrl* field, wxString& shown, double& out) {
  if (!field) return NumberField::NoNumber;
  const wxString text = field->GetValue();
  // Compares texts, not numbers: 12.345678 shown as "12.35" counts as unedited, so the caller
  // keeps the stored digits instead of taking the rounded ones.
  if (text == shown) return NumberField::Unedited;
  if (!TextToDouble(text, out)) return NumberField::NoNumber;
  // The text just read becomes the one shown, so reading again without an edit gives Unedited.
  shown = text;
  return NumberField::Number;
}

bool PeekNumberField(const wxTextCtrl* field, const wxString& shown, double current, double& out) {
  // Works on a copy, so a look at the field does not use up the edit for the real read. An
  // unedited field gives `current`.
  wxString copy = shown;
  double v = current;
  if (ReadNumberField(field, copy, v) == NumberField::NoNumber) return false;
  out = v;
  return true;
}

wxString FormatInt(int value) { return wxString::Format("%d", value); }

bool TextToDouble(const wxString& text, double& out) {
  double v = 0;
  if (!WholeTextToDouble(TrimBlanks(text), v)) return false;
  out = v;
  return true;
}

bool TextToLong(const wxString& textIn, long& out) {
  wxString text = TrimBlanks(textIn);
  if (text.empty()) return false;
  std::string s = text.ToStdString(wxConvUTF8);
  char* end = nullptr;
  // strtol sets errno only on failure, so an old ERANGE must be cleared before the call.
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  // The number must fill the whole text: "12a" and "3.5" fail. Base 10 makes "010" ten.
  if (end == s.c_str() || *end != '\0' || errno == ERANGE) return false;
  out = v;
  return true;
}

bool TextToInt(const wxString& text, int& out) {
  long v;
  if (!TextToLong(text, v) || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

wxString TranslateKey(const wxString& key, COptions* options) {
  // Falls back to the global options, and without those to an empty text.
  COptions* o = options ? options : g_options;
  return o ? o->Translate(key) : wxString();
}

wxString CVar::RefusalText() const {
  return FormatChecked(TranslateKey("msgbox_field_refused"), "The setting \"%s\" cannot take what its field shows.",
                       m_name);
}

wxString NumberRefusalText(const wxString& captionKey, const wxString& name) {
  // A field without a caption key is named by the setting's own name.
  const wxString caption = captionKey.empty() ? name : TranslateKey(captionKey);
  return FormatChecked(TranslateKey("msgbox_field_number"), "The field \"%s\" needs a number.", caption);
}
