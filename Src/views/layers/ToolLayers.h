#pragma once
// The observer's tools over both views: the distance ruler, the finder's eyepiece circles and CCD
// frames, the head-up display and the imported measurements.
#include "views/GLLayer.h"

class CGLRenderDistance : public CGLRenderLayer {
 public:
  explicit CGLRenderDistance(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

class CGLRenderFinder : public CGLRenderLayer {
 public:
  explicit CGLRenderFinder(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

class CGLRenderHud : public CGLRenderLayer {
 public:
  explicit CGLRenderHud(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

class CGLRenderMeas : public CGLRenderLayer {
 public:
  explicit CGLRenderMeas(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};
