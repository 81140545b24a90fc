#pragma once
// The two ends of a frame's texts. The first layer of a scene opens the frame of the view's text
// placer (the window's size, its horizon, the head-up display's corner kept free); the layers between
// hand their texts to the placer; the last layer places them in their order of importance and draws
// those that found a place, over everything else.
#include <vector>

#include "views/GLLayer.h"

class CGLBeginTexts : public CGLRenderLayer {
 public:
  explicit CGLBeginTexts(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;

 private:
  // The view's places basis at the last frame: the texts keep their sides only while it holds.
  std::vector<double> m_basis;
};

class CGLRenderTexts : public CGLRenderLayer {
 public:
  explicit CGLRenderTexts(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};
