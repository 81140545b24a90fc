#pragma once
// Where a view should look and how wide: the centre typed as elevation and azimuth or as right
// ascension (hours) and declination, converted between the two at the main window's time, and the
// field of view (degrees). The dialog always hands elevation and azimuth back.
#include <wx/dialog.h>

class wxRadioBox;
class wxStaticText;
class CDoubleDegVar;
class CSatellitePanel;

class CFovCencterDlg : public wxDialog {
 public:
  enum { kOkId = 5100, kCancelId = 5101 };
  enum Mode { kEquatorial = 0, kHorizontal = 1 };

  CFovCencterDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
  ~CFovCencterDlg() override;

  // Builds the controls, in the elevation-azimuth form, and fills them from the values; set the
  // values first.
  void CreateControls();

  // Elevation (or right ascension in hours), azimuth (or declination) and field of view, degrees.
  CDoubleDegVar* GetFirstValue() const { return m_first; }
  CDoubleDegVar* GetSecondValue() const { return m_second; }
  CDoubleDegVar* GetFovValue() const { return m_fov; }
  wxRadioBox* GetModeBox() const { return m_mode; }
  wxStaticText* GetFirstCaption() const { return m_firstCaption; }
  wxStaticText* GetSecondCaption() const { return m_secondCaption; }

  // The two forms; each converts the centre fields from the other one.
  void ShowHorizontal();
  void ShowEquatorial();

 private:
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnModeChanged(wxCommandEvent& event);
  // What the centre fields take in each frame: elevation and azimuth, or right ascension (hours) and
  // declination.
  void SetHorizontalRanges();
  void SetEquatorialRanges();

  wxRadioBox* m_mode = nullptr;
  wxStaticText* m_firstCaption = nullptr;
  wxStaticText* m_secondCaption = nullptr;
  CDoubleDegVar* m_first;
  CDoubleDegVar* m_second;
  CDoubleDegVar* m_fov;
  // The form the centre fields hold now; a second choice of the same form converts nothing.
  Mode m_shown = kHorizontal;
};

// The main window's field-of-view centre command: with a view shown (`activeView` not null) the
// dialog opens filled with the view's centre and field of view; OK sets the field of view, then turns
// the view to the centre (a negative elevation taken as 0). Returns the dialog's end code, 0 when
// nothing was shown.
int RunFovCenterDialog(wxWindow* frame, CSatellitePanel* activeView);
