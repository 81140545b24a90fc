/*
 * Three settings that hold a real number and move it between an ini line, a text field and the
 * value in force. The plain number and the degree or hour angle work alike: ToControl fills the
 * field, and FromControl consults m_shown to tell an untouched field from an edited one before it
 * stores anything. The latitude or longitude setting keeps a text beside its number; Parse and
 * Format deal in that text alone, so ApplyValueText has to follow Parse before the number agrees
 * with it.
 */
#include "settings/DoubleVar.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <locale>

#include "core/TextUtils.h"
#include "settings/CustomVar.h"
#include "settings/ObserverList.h"
#include "settings/SettingControls.h"
#include "settings/ControlSize.h"

namespace {
// Takes a copy because wxString::Trim changes the string in place, one end per call.
wxString Trimmed(wxString s) {
  s.Trim(true);
  s.Trim(false);
  return s;
}
}  // namespace

CDoubleVar::CDoubleVar(const wxString& name, const wxString& section, double value, bool inDialog,
                       const wxString& format, const wxString& title, const wxString& tooltip)
    : m_tooltip(tooltip), m_format(format), m_title(title) {
  Init(name, section, VAR_DOUBLE);
  // Runs before unchanged is set, so the flag ends up true whatever Store does to it.
  SetValue(value);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

// The saved number goes through FormatIniDouble, not m_format, so the display format has no say in
// what the line holds.
wxString CDoubleVar::Format() {
  return m_name + FieldText("title", m_title) + FieldText("tooltip", m_tooltip) +
         FieldText("value", FormatIniDouble(value));
}

// A title or tooltip given to the constructor wins; the line supplies one only where it is still
// empty.
bool CDoubleVar::Parse(const wxString& line) {
  if (m_title.empty()) ReadFieldString(line, "title", m_title);
  if (m_tooltip.empty()) ReadFieldString(line, "tooltip", m_tooltip);
  ReadFieldInRange(line, "value", m_range, m_format, kFallbackFormat, value);
  return true;
}

// Works on a local number, so the caller's variable is untouched whenever this returns false.
bool CDoubleVar::PeekControl(double& out) const {
  double v;
  if (!m_text || !PeekNumberField(m_text, m_shown, value, v) || !Takes(v)) return false;
  out = v;
  return true;
}

bool CDoubleVar::FromControl() {
  // A number outside the range is refused before the field's text counts as taken.
  double peeked;
  if (m_text && PeekNumberField(m_text, m_shown, value, peeked) && !Takes(peeked)) return false;
  double v;
  switch (ReadNumberField(m_text, m_shown, v)) {
    // An untouched field succeeds without a store, which leaves the value with every digit it had;
    // with no field there is nothing to take.
    case NumberField::Unedited: return m_text != nullptr;
    case NumberField::NoNumber: return false;
    case NumberField::Number: break;
  }
  SetValue(v);
  return true;
}

bool CDoubleVar::ToControl() {
  return ShowNumberText(m_text, FormatNumberWhole(m_format, value, kFallbackFormat), m_shown,
                        m_range.LongestText(m_format, kFallbackFormat));
}

wxStaticText* CDoubleVar::CreateLabel(wxWindow* parent) {
  return new wxStaticText(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
}

// The parent window owns the field and destroys it with its other children. m_text is only a
// borrowed pointer, which ForgetControls must clear before it dangles.
wxTextCtrl* CDoubleVar::CreateTextCtrl(wxWindow* parent, const wxSize& size) {
  m_text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, FieldSize(parent, 8, size), 0);
  FitNumberField(m_text, m_range, m_format, kFallbackFormat);
  if (!m_tooltip.empty()) m_text->SetToolTip(TranslateKey(m_tooltip));
  return m_text;
}

wxSizer* CDoubleVar::CreateRow(wxWindow* parent) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(CreateLabel(parent), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  row->Add(CreateTextCtrl(parent), 0, 0, 0);
  return row;
}

// Starts in degrees with no title, tooltip or format; the empty format makes the field use
// kFallbackFormat.
CDoubleDegVar::CDoubleDegVar(const wxString& name, const wxString& section, double value, bool inDialog) {
  m_degrees = true;
  Init(name, section, VAR_DOUBLE_DEG);
  SetValue(value);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxString CDoubleDegVar::Format() {
  return m_name + FieldText("title", m_title) + FieldText("tooltip", m_tooltip) +
         FieldText("value", FormatIniDouble(value));
}

bool CDoubleDegVar::Parse(const wxString& line) {
  // The title is required: without it the line is refused before the tooltip or value is looked
  // at. A title that is read replaces one set by SetTitle.
  if (!ReadFieldString(line, "title", m_title)) return false;
  ReadFieldString(line, "tooltip", m_tooltip);
  ReadFieldInRange(line, "value", m_range, m_format, kFallbackFormat, value);
  return true;
}

bool CDoubleDegVar::FromControl() {
  // A number outside the range is refused before the field's text counts as taken.
  double peeked;
  if (m_text && PeekNumberField(m_text, m_shown, value, peeked) && !Takes(peeked)) return false;
  double v;
  switch (ReadNumberField(m_text, m_shown, v)) {
    // With rounding on, 12.3456789 is shown as 12.345679; leaving that field alone keeps
    // 12.3456789 in force.
    case NumberField::Unedited: return m_text != nullptr;
    case NumberField::NoNumber: return false;
    case NumberField::Number: break;
  }
  SetValue(v);
  return true;
}

bool CDoubleDegVar::ToControl() {
  // Takes makes the same distinction on m_rounded, so the two must stay in step: a rounded field's
  // text is not expected to carry every digit of the value.
  const wxString text =
      m_rounded ? FormatNumber(m_format, value, kFallbackFormat) : FormatNumberWhole(m_format, value, kFallbackFormat);
  return ShowNumberText(m_text, text, m_shown, m_range.LongestText(m_format, kFallbackFormat));
}

wxString CDoubleDegVar::UnitLabel() const { return m_degrees ? kDegreeSign : TranslateKey("string_h"); }

void CDoubleDegVar::SetDegreeUnit(bool degrees) {
  // The unit is remembered even while no button exists, and CreateRow labels the button from it
  // later.
  m_degrees = degrees;
  if (m_button) m_button->SetLabel(UnitLabel());
}

wxStaticText* CDoubleDegVar::CreateLabel(wxWindow* parent) {
  return new wxStaticText(parent, wxID_ANY, m_title.empty() ? wxString() : TranslateKey(m_title));
}

namespace {
// A field and the small button after it that opens the field's editor.
wxSizer* FieldWithButton(wxWindow* parent, CVar* var, const wxString& tooltip, const wxString& widest,
                         const wxSize& fieldSize, const wxString& label, wxTextCtrl*& text, CButtonCtrl*& button) {
  // The text and button references are the caller's own members, filled here so that the caller
  // can go on to fit the field once the row is returned.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  text = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, FieldSize(parent, widest, fieldSize), 0);
  if (!tooltip.empty()) text->SetToolTip(TranslateKey(tooltip));
  button = new CButtonCtrl(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  AtLeastBest(button, wxSize(25, 22));
  button->SetVar(var);
  row->Add(text, 0, 0, 0);
  row->Add(button, 0, 0, 0);
  return row;
}
}  // namespace

wxSizer* CDoubleDegVar::CreateRow(wxWindow* parent) {
  // Ten zeros set the starting width. FitNumberField then applies the range, so SetRange has to be
  // called before the row is made.
  wxSizer* row =
      FieldWithButton(parent, this, m_tooltip, wxString('0', 10), wxSize(75, 22), UnitLabel(), m_text, m_button);
  FitNumberField(m_text, m_range, m_format, kFallbackFormat);
  return row;
}

// m_valueText stays empty here whatever the value is; until something such as UpdateValueText
// fills it, Format writes an empty value.
CLatLonVar::CLatLonVar(const wxString& name, const wxString& section, double value, int axis, bool inDialog)
    : m_axis(axis) {
  Init(name, section, VAR_LATLON);
  SetValue(value);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

wxString CLatLonVar::Format() {
  return m_name + FieldText("title", m_title) + FieldText("tooltip", m_tooltip) + FieldText("value", m_valueText);
}

// Only the text is read. The number keeps its old value until ApplyValueText is called.
bool CLatLonVar::Parse(const wxString& line) {
  ReadFieldString(line, "title", m_title);
  ReadFieldString(line, "tooltip", m_tooltip);
  ReadFieldString(line, "value", m_valueText);
  return true;
}

// Captures the line and the number by copy. Parsing the line back restores only the texts, so the
// number is stored separately. The returned function holds a plain pointer to this setting and
// must not outlive it.
std::function<void()> CLatLonVar::KeepValue() {
  const wxString line = Format();
  const double kept = value;
  return [this, line, kept] {
    Parse(line);
    SetValue(kept);
  };
}

double CLatLonVar::RoundToSiteStep(double degrees) {
  if (!std::isfinite(degrees)) return degrees;
  // For example 52.15449996 becomes 52154499.96, rounds to 52154500 and gives 52.1545. A tiny
  // negative such as -0.0000002 rounds to minus zero, which compares equal to 0.0 and is replaced
  // by plain zero.
  const double rounded = std::round(degrees * 1e6) / 1e6;
  return rounded == 0.0 ? 0.0 : rounded;  // no "-0"
}

wxString CLatLonVar::SiteText(double degrees) {
  // Fixed-point, never an exponent: "%g" would write a millionth as "1e-06".
  wxString text = FormatNumber("%.6f", RoundToSiteStep(degrees));
  // Zeros are cut only behind a decimal point, or "100" would shrink to "1". "52.154500" becomes
  // "52.1545", and "10.000000" becomes "10." and then "10".
  if (text.Find('.') != wxNOT_FOUND) {
    while (text.EndsWith("0")) text.RemoveLast();
    if (text.EndsWith(".")) text.RemoveLast();
  }
  return text;
}

void CLatLonVar::UpdateValueText() {
  // The value is rounded first, so the text made from it describes exactly the number in force.
  SetValue(RoundToSiteStep(value));
  m_valueText = SiteText(value);
}

bool CLatLonVar::ApplyValueText(COptions* options) {
  double v;
  if (ParseText(m_valueText, v, options)) {
    SetValue(v);
    return true;
  }
  SetValue(0.0);
  return false;
}

bool CLatLonVar::ParseText(const wxString& textIn, double& out, COptions* options) const {
  wxString text = Trimmed(textIn);
  if (text.empty()) return false;
  // Typed letters are raised to upper case, while the translated letters are compared as they
  // stand.
  text = ToUpperLocale(text, std::locale());
  wxString positive, negative;
  // An axis that is neither of the two leaves both letters empty and skips the range checks at the
  // end.
  if (m_axis == kLatitude) {
    positive = TranslateKey("string_north_s", options);
    negative = TranslateKey("string_south_s", options);
  } else if (m_axis == kLongitude) {
    positive = TranslateKey("string_east_s", options);
    negative = TranslateKey("string_west_s", options);
  }
  // An empty letter (no translation) is no letter: it must not take the last digit away.
  auto endsWithLetter = [&text](const wxString& letter) {
    if (letter.empty()) return false;
    int at = text.Find(letter);
    return at != wxNOT_FOUND && static_cast<size_t>(at) + letter.length() == text.length();
  };
  double sign = 1.0;
  if (endsWithLetter(positive)) {
    text = Trimmed(text.Left(text.length() - positive.length()));
  } else if (endsWithLetter(negative)) {
    text = Trimmed(text.Left(text.length() - negative.length()));
    sign = -1.0;
  }
  // A minus reverses what the letter decided: with S as the south letter, "10 S" gives -10 and
  // "-10 S" gives 10.
  if (text.StartsWith("-")) {
    sign = -sign;
    text = Trimmed(text.Mid(1));
  }
  wxArrayString words = Tokenize(text, " ");
  double angle;
  if (words.size() == 3) {
    int d, m;
    double s;
    if (!TextToInt(words[0], d) || !TextToInt(words[1], m) || !TextToDouble(words[2], s)) return false;
    // The leading minus is already gone, so negative degrees here mean a second one, as in "--5 0
    // 0".
    if (d < 0 || m < 0 || m > 59 || s < 0.0 || s > 60.0) return false;
    // "52 9 16.2" gives 52 + 0.15 + 0.0045 = 52.1545.
    angle = d + m / 60.0 + s / 3600.0;
  } else if (words.size() == 1) {
    if (!TextToDouble(words[0], angle)) return false;
  } else {
    return false;
  }
  if (!IsSettingNumber(angle)) return false;
  angle *= sign;
  // The limits are checked on the signed angle, after letter and minus have been applied.
  if (m_axis == kLatitude && !IsObserverLatitude(angle)) return false;
  if (m_axis == kLongitude && !IsObserverLongitude(angle)) return false;
  out = angle;
  return true;
}

wxString CLatLonVar::RangeText() const {
  return m_axis == kLatitude ? ObserverLatitudeRangeText() : ObserverLongitudeRangeText();
}

bool CLatLonVar::PeekControl(double& out) const { return m_text && ParseText(m_text->GetValue(), out); }

// The text is kept just as typed, so an entry in degrees, minutes and seconds is saved in that
// form rather than as decimals.
bool CLatLonVar::FromControl() {
  double v;
  if (!PeekControl(v)) return false;
  SetValue(v);
  m_valueText = m_text->GetValue();
  return true;
}

bool CLatLonVar::ToControl() {
  if (!m_text || m_text->GetValue() == m_valueText) return false;
  // ChangeValue, unlike SetValue, sends no text event, so filling the field does not look like
  // typing.
  m_text->ChangeValue(m_valueText);
  return true;
}

wxStaticText* CLatLonVar::CreateLabel(wxWindow* parent) {
  return new wxStaticText(parent, wxID_ANY, m_title.empty() ? wxString() : TranslateKey(m_title));
}

wxSizer* CLatLonVar::CreateRow(wxWindow* parent) {
  // The widest site text: a sign, three whole degrees and six decimals. In a face whose sign and point
  // are as wide as its digits that is wider than ten digits.
  return FieldWithButton(parent, this, m_tooltip, "-000.000000", wxSize(85, 22), kDegreeSign, m_text, m_button);
}
