// Placeholder bodies until these layers are written.
#include "views/layers/ToolLayers.h"

void CGLRenderDistance::GLRender(SoGLRenderAction*) {}
void CGLRenderFinder::GLRender(SoGLRenderAction*) {}
void CGLRenderHud::GLRender(SoGLRenderAction*) {}
void CGLRenderMeas::GLRender(SoGLRenderAction*) {}
