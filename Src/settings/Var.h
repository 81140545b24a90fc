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

// The numbers a setting takes, both ends included, with the words that say them. A number outside is a
// slip of the keyboard or a damaged file, never a value anything can be computed from; without ends
// every number is taken.
class NumberRange {
 public:
  void Set(double lowest, double highest, const wxString& words) {
    m_bounded = true;
    m_lowest = lowest;
    m_highest = highest;
    m_words = words;
  }
  // False for a number that is not (NaN) once there are ends.
  bool Takes(double v) const { return !m_bounded || (v >= m_lowest && v <= m_highest); }
  // Empty without ends.
  const wxString& Words() const { return m_words; }

 private:
  bool m_bounded = false;
  double m_lowest = 0.0, m_highest = 0.0;
  wxString m_words;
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

// What the boot log says of a number its setting's range refuses, and of the value used instead:
// "Not within -12 to 14 h: 0 is used."
wxString OutOfRangeOutcome(const NumberRange& range, double used);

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

// A number field of a setting remembers the text its setting last put into it (`shown`, as the field
// then held it): a field that still holds that text was not edited, and reading it stores nothing.
// Puts the text into the field when it shows something else; true when the field changed.
bool ShowNumberText(wxTextCtrl* field, const wxString& text, wxString& shown);
// The same for a field that takes at most `maxLength` typed characters: a longer stored number is still
// shown whole (the field then takes as many).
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
