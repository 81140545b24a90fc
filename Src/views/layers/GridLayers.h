#pragma once
// The coordinate grids: on the chart plane (with the horizon circle and the mirror-fit points) and on
// the sky view's sphere, each with its numbers where a line leaves or enters the window.
#include "views/GLLayer.h"

class CGLRenderChartLines : public CGLRenderLayer {
 public:
  explicit CGLRenderChartLines(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

class CGLRenderGrids : public CGLRenderLayer {
 public:
  explicit CGLRenderGrids(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};
