// Placeholder bodies until these layers are written.
#include "views/layers/BodyLayers.h"

void CGLRenderSolarSystem::GLRender(SoGLRenderAction*) {}
void CGLRenderSolarSystem2D::GLRender(SoGLRenderAction*) {}
void CGLRenderRealMoon::GLRender(SoGLRenderAction*) {}
