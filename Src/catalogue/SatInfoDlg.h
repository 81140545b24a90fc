#pragma once
// Everything the program knows about one satellite at one instant, one quantity per line: identity,
// place for the observer, orbit, brightness and size, state vector and the element-set lines.
#include <wx/arrstr.h>
#include <wx/dialog.h>

class CSGP4_SDP4;
class wxStaticText;
class wxTextCtrl;

// The dialog's texts, made without a window.
struct SatInfoTexts {
  wxString identity;
  wxString position;
  wxString orbit;
  wxString brightness;
  wxString state;
  wxArrayString elementLines;
};

// Computes the satellite at jd (UT) for the settings' observer and writes every text. The satellite
// keeps that calculation as its last one.
SatInfoTexts MakeSatInfoTexts(CSGP4_SDP4& sat, double jd);

class CSatInfoDlg : public wxDialog {
 public:
  CSatInfoDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

  // Call once, before the dialog is shown.
  void SetSatellite(CSGP4_SDP4& sat, double jd);

  wxStaticText* GetText(int i) const { return m_texts[i]; }  // 0 identity .. 4 state vector
  wxTextCtrl* GetElementLinesCtrl() const { return m_lines; }

 private:
  wxStaticText* m_texts[5] = {};
  wxTextCtrl* m_lines = nullptr;
};
