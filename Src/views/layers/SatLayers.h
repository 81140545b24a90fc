#pragma once
// The satellites of a view as sprites with their names and the selection box, and the selected
// satellite's track with its time labels.
#include "views/GLLayer.h"

class CGLRenderSat : public CGLRenderLayer {
 public:
  explicit CGLRenderSat(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

class CGLRenderTrack : public CGLRenderLayer {
 public:
  explicit CGLRenderTrack(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};
