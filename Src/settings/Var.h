#pragma once
// Typed setting variables. Each variable is one line of its section's ini file
// ("Ini/<section>.ini"): the name, then key=[value] fields. A variable reads and writes that line,
// and builds and synchronises its own control in a dialog; the dialog's window owns the control,
// the variable only points at it.
// wx/wx.h first: the single GUI headers assume its order of inclusion.
#include <wx/wx.h>

#include <functional>

class COptions;
class wxWindow;
class wxSizer;
class wxEvtHandler;

// Type codes; the options dialog picks the control it builds by them.
enum VarKind {
  VAR_INT = 1,
  VAR_DOUBLE = 2,
  VAR_DOUBLE_DEG = 3,
  VAR_DOUBLE_FILTER = 4,
  VAR_BOOL = 5,
  VAR_STRING = 6,
  VAR_COLOR = 7,
  VAR_CHOICE = 8,
  VAR_CUSTOM1 = 9,
  VAR_CUSTOM2 = 10,
  VAR_CUSTOM3 = 11,
  VAR_CUSTOM4 = 12,
  VAR_CUSTOM5 = 13,
  VAR_CUSTOMS = 14,
  VAR_SPIN = 15,
  VAR_RADIOBUT = 16,
  VAR_RADIO = 17,
  VAR_DATE = 18,
  VAR_FONT = 19,
  VAR_VISMAG = 20,
  VAR_LATLON = 21,
  VAR_LANG = 22,
  VAR_BOOLBTN = 23,
  VAR_TIMETICK = 24,
  VAR_TIMEFILTER = 25,
};

class CVar {
 public:
  CVar() = default;
  CVar(const CVar&) = delete;
  CVar& operator=(const CVar&) = delete;
  virtual ~CVar() = default;

  // Control -> variable through the class's setters; false when no control is bound or its text
  // does not convert. Call on the GUI thread (see FromControlOnGuiThread).
  virtual bool FromControl() = 0;
  // Variable -> control; true when the control was changed.
  virtual bool ToControl() = 0;
  // Reads the variable's line from its section's buffer; true also when the line is missing.
  virtual bool Load(COptions* options);
  // Load, and the value read counts as the one stored: only a later change is saved
  // (SaveIfChanged). False as Load is.
  bool LoadAsStored(COptions* options) {
    if (!Load(options)) return false;
    SetUnchanged();
    return true;
  }
  // Replaces (or appends) the variable's line in the buffer. Nothing reaches the disk here.
  virtual bool Save(COptions* options);
  // Save, only when the value differs from the one loaded or last saved (`unchanged` is false), and
  // marks it saved: a setting the user left as it was keeps its line with the bytes the file has
  // (a hand-written form, a number written another way). True when the line was put.
  bool SaveIfChanged(COptions* options);
  virtual bool Parse(const wxString& line) = 0;
  virtual wxString Format() = 0;
  // Label and control in one sizer; null for classes whose rows are built by their own builders.
  virtual wxSizer* CreateRow(wxWindow* parent) { return nullptr; }
  // Drops the pointers to the controls the variable built (their window is going away), so that no
  // later FromControl or ToControl can reach a destroyed control.
  virtual void ForgetControls() {}
  // A copy of the value as it stands, which puts that value back when called (the unchanged mark is
  // the caller's): a settings window's Cancel takes back with it what its OK or Apply put in force and
  // could not store. The variable's own line for a setting of one line.
  virtual std::function<void()> KeepValue();
  // The words of the box that refuses what the control shows when FromControl fails on it, so that a
  // refused field is never passed over in silence: the setting's own rule where its class has one (a
  // number field, a date), else a general sentence with the setting's name.
  virtual wxString RefusalText() const;
  // What a number setting takes, in the words its refusal gives ("-12 to 14 h"); empty for a
  // setting that takes any value of its kind.
  virtual wxString RangeText() const { return wxString(); }

  void Init(const wxString& name, const wxString& section, int kind);

  const wxString& GetName() const { return m_name; }
  wxString GetSection() const { return m_section; }
  int GetKind() const { return m_kind; }
  wxArrayString GetMessages() const { return m_messages; }
  void AddMessage(const wxString& text) { m_messages.Add(text); }
  void SetUnchanged() { unchanged = true; }
  // True after a Load that found no line for the variable (it kept its default).
  bool IsLineMissing() const { return m_lineMissing; }

  // FromControl for callers off the GUI thread (search workers): the controls are read on the GUI
  // thread while the caller waits. On the GUI thread it is FromControl itself.
  bool FromControlOnGuiThread();

  bool inDialog = true;
  bool unchanged = true;

 protected:
  // Stores a value and clears `unchanged` when it differs.
  template <typename T>
  void Store(T& field, const T& value) {
    if (!(field == value)) unchanged = false;
    field = value;
  }

  wxArrayString m_messages;
  bool m_lineMissing = false;
  wxString m_name;
  wxString m_section;
  int m_kind = 0;
};

// A number a setting can hold: finite, and 0 or at least the smallest normal double in size. A number
// nearer 0 (1e-320, a subnormal) has lost most of its digits ("9.99989e-321"), and is no quantity
// anything is measured in: it is an underflow or a slip of the keyboard.
bool IsSettingNumber(double v);
// A finite number no setting keeps: a subnormal one (1e-320), refused as too near 0 rather than by a range.
bool IsTooNearZero(double v);

// The numbers a setting takes, both ends included, with the words that say them. A number outside is a
// slip of the keyboard or a damaged file, never a value anything can be computed from; without ends
// every number a setting can hold is taken. The range also says how long a number it takes is in its
// field, so that the field can be made to show every such number whole.
class NumberRange {
 public:
  // `refusalKey`: the translation key of the words a field that holds a number outside gives, where the
  // setting's readers have words of their own ("The elevation of the Sun must lie between..."); empty:
  // the field's caption with `words`.
  void Set(double lowest, double highest, const wxString& words, const wxString& refusalKey = wxString());
  bool Takes(double v) const { return IsSettingNumber(v) && (!m_bounded || (v >= m_lowest && v <= m_highest)); }
  // Takes, and the number's text in a field of `format` (FormatNumberWhole with `fallback`) is no longer
  // than the longest the field is made for (LongestText): a number with more digits than that, which
  // only a hand-edited file holds, would be shown cut.
  bool TakesShown(double v, const wxString& format, const wxString& fallback) const;
  // The setting has no field (a splitter's place, kept with every digit measured): TakesShown is Takes.
  void SetFieldless() { m_field = false; }
  bool HasField() const { return m_field; }
  bool IsBounded() const { return m_bounded; }
  double Lowest() const { return m_lowest; }
  double Highest() const { return m_highest; }
  // Empty without ends.
  const wxString& Words() const { return m_words; }
  const wxString& RefusalKey() const { return m_refusalKey; }
  // The most characters a number of the range takes in a field of `format` (FormatNumber with
  // `fallback` for a format that takes no number), and one such text; 0 and empty without ends.
  int LongestText(const wxString& format, const wxString& fallback, wxString* sample = nullptr) const;
  // Why TakesShown refuses a number, in the words the boot log and the refusals share: "Too near 0 to be
  // a number of its own", "More digits than its field shows", "Not within -12 to 14 h"; empty for a
  // number it takes.
  wxString Why(double v, const wxString& format, const wxString& fallback) const;
  // What the boot log says of a number TakesShown refuses and of the value used instead: "Not within
  // -12 to 14 h: 0 is used."
  wxString Outcome(double refused, double used, const wxString& format, const wxString& fallback) const;
  // The same with the value used in words ("no limit").
  wxString Outcome(double refused, const wxString& used, const wxString& format, const wxString& fallback) const;

 private:
  bool m_bounded = false;
  bool m_field = true;
  double m_lowest = 0.0, m_highest = 0.0;
  wxString m_words, m_refusalKey;
  // LongestText of the last format asked for (each setting shows its numbers in one format).
  mutable wxString m_longestFormat, m_longestSample;
  mutable int m_longest = -1;
};

// The ends of a whole-number setting, with the words that say them; equal ends take every whole number.
struct IntRange {
  int lowest = 0, highest = 0;
  wxString unit;
  bool Bounded() const { return lowest != highest; }
  bool Takes(int v) const { return !Bounded() || (v >= lowest && v <= highest); }
  wxString Words() const;
  // The characters of the longer end, and (when asked) its text.
  int LongestText(wxString* sample = nullptr) const;
};

// Field readers of the ini line. Each leaves the output untouched when it fails.
bool ReadFieldString(const wxString& line, const wxString& key, wxString& out);
bool ReadFieldLong(const wxString& line, const wxString& key, long& out);
bool ReadFieldInt(const wxString& line, const wxString& key, int& out);
bool ReadFieldDouble(const wxString& line, const wxString& key, double& out);
bool ReadFieldBool(const wxString& line, const wxString& key, bool& out);
bool ReadFieldColour(const wxString& line, const wxString& key, wxColour& out);
// Three base-10 integers separated by blanks.
bool ParseRgbText(const wxString& text, int& red, int& green, int& blue);
// A colour field of three integers; components outside 0..255 are kept (and reported).
bool ReadFieldRgb(const wxString& line, const wxString& key, int& red, int& green, int& blue);
// While a variable parses its line in Load, a field that is present but unusable is reported in
// the boot log with the section, the variable and what was done instead.
void ReportBadField(const wxString& key, const wxString& text, const wxString& outcome);
// The same report for a field found unusable after its line was read (a value that needs the
// translations to be read, which come after the settings).
void ReportBadValue(const CVar& var, const wxString& key, const wxString& text, const wxString& outcome);

// Reads a number field of the line into `value` when `range` takes it as its field shows it (TakesShown);
// a number it refuses is told in the boot log with the value kept. False when the field is missing, not
// a number, or refused.
bool ReadFieldInRange(const wxString& line, const wxString& key, const NumberRange& range, const wxString& format,
                      const wxString& fallback, double& value);

// A value as it is written between the brackets of a field: "]" is doubled, so that texts holding a
// bracket (an IPv6 proxy, a password) survive; lines without doubled brackets read as always.
wxString EscapeFieldValue(const wxString& value);
// One " key=[value]" field, value escaped.
wxString FieldText(const wxString& key, const wxString& value);
wxString BoolText(bool value);

// Numbers of ini lines and fields, independent of the process locale.
// "%f" when those six decimals read back as the value itself, else the shortest text that does (as
// FormatNumberWhole gives it with "%g").
wxString FormatIniDouble(double value);
// A number shown in a field with a printf format of the variable (one floating conversion); a
// format that does not take one double is replaced by fallback. Always a "." decimal point.
wxString FormatNumber(const wxString& format, double value, const wxString& fallback = "%g");
// The number as a field shows it: FormatNumber, with as many more significant digits as it takes for
// the text to read back as the number itself ("%g" alone makes 1234.567 "1234.57").
wxString FormatNumberWhole(const wxString& format, double value, const wxString& fallback = "%g");
// The words of a range of numbers as refusals and the boot log give them: "-12 to 14 h", each end in
// `format`.
wxString RangeWords(double lowest, double highest, const wxString& unit, const wxString& format = "%g");

// Makes a number field show every number of `range` whole: the field takes as many characters as the
// longest, and is at least as wide (`minimum` is a minimum size). A field without ends is left as it
// is. The same for whole numbers.
void FitNumberField(wxTextCtrl* field, const NumberRange& range, const wxString& format, const wxString& fallback);
void FitNumberField(wxTextCtrl* field, const IntRange& range);
// The size of a field made for `chars` characters of digits, and for `sample`.
wxSize NumberFieldSize(wxWindow* parent, int chars, const wxString& sample, const wxSize& minimum);
// The words of the box that refuses a number field: for a number too near 0 to be one of its own
// ("1e-320") the range and why; for a number outside the range the range's own words (RefusalKey), or
// "The field ... takes <words>."; "... needs a number." for a text that is none. With a format, also a
// number within the range with more digits than the field of that format shows.
wxString NumberFieldRefusal(const wxTextCtrl* field, const NumberRange& range, const wxString& captionKey,
                            const wxString& name);
wxString NumberFieldRefusal(const wxTextCtrl* field, const NumberRange& range, const wxString& captionKey,
                            const wxString& name, const wxString& format, const wxString& fallback);

// A number field of a setting remembers the text its setting last put into it (`shown`, as the field
// then held it): a field that still holds that text was not edited, and reading it stores nothing.
// Puts the text into the field when it shows something else; true when the field changed.
bool ShowNumberText(wxTextCtrl* field, const wxString& text, wxString& shown);
// The same for a field that takes at most `maxLength` typed characters (none: any number): a longer
// stored number is still shown whole (the field then takes as many).
bool ShowNumberText(wxTextCtrl* field, const wxString& text, wxString& shown, int maxLength);
enum class NumberField { Unedited, Number, NoNumber };
// What the field holds now: Unedited when it is the shown text, else Number (with `out` set, and the
// text becoming the shown one: the setting is to take it) or NoNumber.
NumberField ReadNumberField(const wxTextCtrl* field, wxString& shown, double& out);
// The number a read of the field would store, without storing it: `current` (the setting's value)
// while the field holds the shown text, else the field's number. False when it holds no number.
bool PeekNumberField(const wxTextCtrl* field, const wxString& shown, double current, double& out);
wxString FormatInt(int value);
// Whole-text conversions (leading and trailing blanks allowed).
bool TextToDouble(const wxString& text, double& out);
bool TextToLong(const wxString& text, long& out);
bool TextToInt(const wxString& text, int& out);

// Caption of a translation key through the given options object, or g_options when null.
wxString TranslateKey(const wxString& key, COptions* options = nullptr);
// The refusal of a number field, named by its caption (a translation key; empty: the variable's name).
wxString NumberRefusalText(const wxString& captionKey, const wxString& name);
