// Placeholder bodies of the view tick until it is written.
#include "views/SatellitePanel.h"

bool CSatellitePanel::UpdateSatellites(double) { return false; }
void CSatellitePanel::SelectSatellite(int satellite) { m_selectedSat = satellite; }
void CSatellitePanel::ResetCaches() {}
void CSatellitePanel::OnTimeChanged(double) {}
void CSatellitePanel::ResetSatellites() {}
void CSatellitePanel::ClearSatelliteLabels() {}
void CSatellitePanel::UpdateConstellationLines(double) {}
void CSatellitePanel::UpdateMilkyWayLines(double) {}
void CSatellitePanel::UpdateStatusTime(const wxString&) {}
void CSatellitePanel::UpdateSatelliteMarkers() {}
void CSatellitePanel::UpdateSatelliteStatus(SatViewRecord&) {}
void CSatellitePanel::UpdateViewObjects() {}
void CSatellitePanel::UpdateTargetInfo() {}
void CSatellitePanel::UpdateHudVisMag(double) {}
void CSatellitePanel::UpdateHudFov(double, double) {}
void CSatellitePanel::UpdateHudFovCenter(double, double) {}
