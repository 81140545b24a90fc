// Placeholder bodies of the sky track until it is written.
#include "views/SatellitePanel.h"

bool CSatellitePanel::CalcTrack(const CSearchEvent*) { return false; }
void CSatellitePanel::ClearTrack() {}
void CSatellitePanel::UpdateTrackView(double) {}
bool CSatellitePanel::CalcTrackLabels(int, double, double) { return false; }
void CSatellitePanel::SelectShownLabels() {}
void CSatellitePanel::ChooseLabelStep(int, int, int, int, int& step, int& unit) { step = unit = 0; }
int CSatellitePanel::ChooseMinuteStep(int, int, int, int, int& unit) { unit = 0; return -1; }
int CSatellitePanel::ChooseSecondStep(int, int, int) { return -1; }
