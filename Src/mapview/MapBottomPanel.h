#pragma once
// The panel under the map: the time controls and the information notebook (Sun and Moon always, and the
// selected satellite's information, flare mirrors and radio frequencies while one is selected).
#include <wx/panel.h>

class CMapPanel;

class CMapBottomPanel : public wxPanel {
 public:
  CMapBottomPanel(wxWindow* parent, CMapPanel* map);
  ~CMapBottomPanel() override;

  // The per-time update of the fields and pages (Julian date, UT).
  void UpdateTime(double jd);
  // Database index of the selected satellite, or -1: shows or hides the satellite pages.
  void SetSatellite(int satellite);
  // Re-reads the main window's two clock modes.
  void UpdateTimeModeControls();
  void RefreshGridColours(bool night);

 private:
  CMapPanel* m_map;
  int m_selected = -1;
};
