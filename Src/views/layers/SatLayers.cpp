// Placeholder bodies until these layers are written.
#include "views/layers/SatLayers.h"

void CGLRenderSat::GLRender(SoGLRenderAction*) {}
void CGLRenderTrack::GLRender(SoGLRenderAction*) {}
