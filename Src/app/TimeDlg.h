#pragma once
// The set-time dialog: the program's time typed as a calendar date (UT or local) or a Julian date.
#include <wx/dialog.h>

#include <memory>

class CSpinVar;
class CDoubleVar;
class wxRadioBox;
class wxSpinEvent;

class CTimeDlg : public wxDialog {
 public:
  enum Field { YEAR, MONTH, DAY, HOUR, MINUTE, SECOND, MILLISECOND, FIELD_COUNT };
  CTimeDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize);
  ~CTimeDlg() override;

  // Fill the fields before CreateLayout.
  void SetFields(int year, int month, int day, int hour, int minute, int second, int millisecond);
  void SetJulianDate(double jd);
  // Builds the controls and fills them from the values.
  void CreateLayout();
  // The Julian date OK left (read after ShowModal returned wxID_OK).
  double GetJulianDate() const;

  CSpinVar* GetField(Field f) const { return m_fields[f].get(); }
  CDoubleVar* GetJdVar() const { return m_jd.get(); }
  wxRadioBox* GetModeBox() const { return m_mode; }
  wxRadioBox* GetZoneBox() const { return m_zone; }
  void UpdateEnabling();
  // OK: computes the Julian date and ends the dialog; false (dialog stays, the texts as typed) when the
  // calendar fields hold no date the fields take or the Julian-date field no Julian date of the same
  // years, after saying so.
  bool Accept();
  // A spin arrow of a calendar field: the date the fields show steps by one, carrying past the field's
  // end into the next unit.
  void OnSpin(wxSpinEvent& event, int direction);

 private:
  wxSizer* CreateInputs();

  std::unique_ptr<CSpinVar> m_fields[FIELD_COUNT];
  std::unique_ptr<CDoubleVar> m_jd;
  wxRadioBox* m_mode = nullptr;
  wxRadioBox* m_zone = nullptr;
};
