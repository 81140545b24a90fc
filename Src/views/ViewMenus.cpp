// Placeholder bodies of the context menus until they are written.
#include "views/SatellitePanel.h"

void CSatellitePanel::ShowSatelliteMenu(int) {}
void CSatellitePanel::ShowStarMenu(STAR*) {}
void CSatellitePanel::ShowBodyMenu(CPlanet*) {}
void CSatellitePanel::ShowMeasurementMenu(MeasRecord*) {}
void CSatellitePanel::OnMenuCommand(wxCommandEvent&) {}
