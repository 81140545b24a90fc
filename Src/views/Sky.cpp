// Placeholder bodies until the sky model is written.
#include "views/Sky.h"

CSky::CSky(C3DPanel* owner) : m_owner(owner) {}
CSky::~CSky() {}
void CSky::SetSunPosition(double, double, double, double) {}
bool CSky::IsDaylightOn() const { return false; }
void CSky::GetSkyColor(double, double, double, double& r, double& g, double& b, double& luminance) const {
  r = g = b = luminance = 0.0;
}
void CSky::GLRender(SoGLRenderAction*) {}
