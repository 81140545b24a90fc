#pragma once
// Bindings of one record variable to a grid column key: the text a cell shows for the variable and
// the conversion of an edited cell back into it. No window is needed here, so the conversions can be
// used and tested without a display.
#include <wx/string.h>

class NumberRange;

class Field {
 public:
  explicit Field(const wxString& key) : key_(key) {}
  virtual ~Field() = default;
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  // The cell text of the variable's current value.
  virtual wxString ToText() const = 0;
  // Stores the text into the variable; false, with the variable untouched, when it does not convert.
  virtual bool FromText(const wxString& text) = 0;
  // Whether FromText would take the text; never touches the variable.
  virtual bool Accepts(const wxString& text) const = 0;

  const wxString& GetKey() const { return key_; }

 private:
  wxString key_;
};

// A real number shown as format(value * scale), e.g. radians shown as degrees with scale 180/pi.
// The format takes exactly one floating-point conversion; any other format falls back to "%g".
// Numbers are written and read with a '.' decimal point whatever the process locale.
// With a range (not owned; it outlives the field), the cell's number must lie in it as well.
class FieldDouble : public Field {
 public:
  FieldDouble(const wxString& key, double* value, double scale, const wxString& format,
              const NumberRange* range = nullptr);
  wxString ToText() const override;
  // The whole text, blanks around it aside, must be one finite number; an empty text is refused.
  bool FromText(const wxString& text) override;
  bool Accepts(const wxString& text) const override;

 private:
  bool Convert(const wxString& text, double& out) const;
  double* value_;
  double scale_;
  wxString format_;
  const NumberRange* range_;
};

// A check box cell: "1" or "0". Any text but "" and "0" reads as true, so it always converts.
class FieldBool : public Field {
 public:
  FieldBool(const wxString& key, bool* value) : Field(key), value_(value) {}
  wxString ToText() const override;
  bool FromText(const wxString& text) override;
  bool Accepts(const wxString&) const override { return true; }

 private:
  bool* value_;
};

// A base-10 integer; the whole text (blanks around it aside) must be one number within int range.
class FieldInt : public Field {
 public:
  FieldInt(const wxString& key, int* value) : Field(key), value_(value) {}
  wxString ToText() const override;
  bool FromText(const wxString& text) override;
  bool Accepts(const wxString& text) const override;

 private:
  int* value_;
};

// Free text, taken unchanged.
class FieldString : public Field {
 public:
  FieldString(const wxString& key, wxString* value) : Field(key), value_(value) {}
  wxString ToText() const override { return *value_; }
  bool FromText(const wxString& text) override;
  bool Accepts(const wxString&) const override { return true; }

 private:
  wxString* value_;
};

// printf-style formatting of one double with the "C" numeric conventions; the format is used only
// when it takes exactly one floating-point argument, else "%g".
wxString FormatDoubleClassic(const wxString& format, double value);
