#pragma once
// The start date and time of a search or an ephemeris in the program's zone, edited in six small
// fields, with a button that puts in the current time. Never stored in an ini file.
#include "core/JulianDate.h"
#include "settings/Var.h"

class wxTextCtrl;
class wxStaticText;
class CButtonCtrl;

class CDateVar : public CVar {
 public:
  void ForgetControls() override {
    m_button = nullptr;
    for (auto& f : m_fields) f = nullptr;
  }
  // Years the date code and the propagators handle.
  static const int kFirstYear = 1957;
  static const int kLastYear = 2099;

  CDateVar(const wxString& name, const wxString& section, const DateTimeFields* initial, bool inDialog);

  bool FromControl() override;
  bool ToControl() override;
  // The same words for a field that is not a number and for a date that does not exist: they give
  // the whole rule.
  wxString RefusalText() const override;
  bool Parse(const wxString&) override { return true; }
  wxString Format() override { return wxString(); }
  wxSizer* CreateRow(wxWindow* parent) override;
  wxStaticText* CreateLabel(wxWindow* parent);

  void SetDateTime(DateTimeFields f);
  // Checks the six texts; the record is set only when all convert and lie in range. `error` (when
  // given) tells a field out of range from one that does not convert.
  static bool ParseFields(const wxString texts[6], DateTimeFields& out, bool* outOfRange = nullptr);

  wxTextCtrl* GetField(int index) const { return m_fields[index]; }
  CButtonCtrl* GetButton() const { return m_button; }

  DateTimeFields dateTime;
  // Empty: "Common_startDate_static".
  wxString title;

 private:
  CButtonCtrl* m_button = nullptr;
  wxTextCtrl* m_fields[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};
