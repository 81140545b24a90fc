#pragma once
// The daylight and twilight sky of the sky view: the colour and luminance of the sky toward any
// direction (an analytic daylight model's chromaticity, a sky-brightness model with airmass and
// extinction, and a tone-reproduction operator that turns world luminance into display colour), and
// the scene node that paints the view's sky grid as gradients added onto what was drawn before it.
#include <Inventor/nodes/SoFaceSet.h>

#include "astro/SolarSystem.h"

class C3DPanel;

class CSky : public SoFaceSet, public SolarSystemSky {
 public:
  explicit CSky(C3DPanel* owner);

  // Degrees. Recomputes the adaptation, the Sun's transmission and the sky model.
  void SetSunPosition(double sunAltitude, double sunAzimuth, double moonAltitude, double moonAzimuth);
  // SolarSystemSky: zeros while the owner's daylight is off.
  bool IsDaylightOn() const override;
  void GetSkyColor(double x, double y, double z, double& r, double& g, double& b, double& luminance) const override;
  void GLRender(SoGLRenderAction* action) override;

 protected:
  ~CSky() override;

 private:
  C3DPanel* m_owner;
};
