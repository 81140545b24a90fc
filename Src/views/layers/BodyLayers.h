#pragma once
// The Sun, the Moon and the planets: textured sprites and the lit Moon sphere in the sky view, star
// points or shaded disks in the chart.
#include "views/GLLayer.h"

class CSolarSystem;

class CGLRenderSolarSystem : public CGLRenderLayer {
 public:
  CGLRenderSolarSystem(CSatellitePanel* owner, CSolarSystem* system) : CGLRenderLayer(owner), m_system(system) {}
  void GLRender(SoGLRenderAction* action) override;

 private:
  CSolarSystem* m_system;
};

class CGLRenderSolarSystem2D : public CGLRenderLayer {
 public:
  CGLRenderSolarSystem2D(CSatellitePanel* owner, CSolarSystem* system) : CGLRenderLayer(owner), m_system(system) {}
  void GLRender(SoGLRenderAction* action) override;

 private:
  CSolarSystem* m_system;
};

class CGLRenderRealMoon : public CGLRenderLayer {
 public:
  explicit CGLRenderRealMoon(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};
