// Placeholder bodies until the bottom panel is written.
#include "mapview/MapBottomPanel.h"

CMapBottomPanel::CMapBottomPanel(wxWindow* parent, CMapPanel* map)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER), m_map(map) {}
CMapBottomPanel::~CMapBottomPanel() {}
void CMapBottomPanel::UpdateTime(double) {}
void CMapBottomPanel::SetSatellite(int satellite) { m_selected = satellite; }
void CMapBottomPanel::UpdateTimeModeControls() {}
void CMapBottomPanel::RefreshGridColours(bool) {}
