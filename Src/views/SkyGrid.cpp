// Placeholder bodies until the sky grid is written.
#include "views/SkyView.h"

void C3DPanel::UpdateSkyGrid(bool) {}

void C3DPanel::GetSkyColorAt(const XYZ&, double& r, double& g, double& b, double& luminance) const {
  r = g = b = luminance = 0.0;
}

void C3DPanel::GroundColour(double, double rgb[3]) { rgb[0] = rgb[1] = rgb[2] = 1.0; }
