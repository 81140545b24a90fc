// Placeholder bodies of the view interaction until it is written.
#include "views/SatellitePanel.h"

void CSatellitePanel::OnSceneMouseEvent(int, int, int) {}
PickResult CSatellitePanel::PickSatellite(double, double, int, int&) { return PickResult(); }
PickResult CSatellitePanel::PickStar(double, double, STAR*&) { return PickResult(); }
PickResult CSatellitePanel::PickBody(double, double, CPlanet*&) { return PickResult(); }
PickResult CSatellitePanel::PickMeasurement(double, double, MeasRecord&) { return PickResult(); }
bool CSatellitePanel::PickTrackTime(double, double, double&) { return false; }
void CSatellitePanel::OnKeyDown(wxKeyEvent&) {}
void CSatellitePanel::OnKeyUp(wxKeyEvent&) {}
bool CSatellitePanel::HandleCommonCommand(int, bool) { return false; }
void CSatellitePanel::OnMouseWheel(wxMouseEvent&) {}
void CSatellitePanel::ZoomIn() {}
void CSatellitePanel::ZoomOut() {}
void CSatellitePanel::UpdateLimitingMagnitude() {}
void CSatellitePanel::AdjustLimitingMagnitude(double) {}
