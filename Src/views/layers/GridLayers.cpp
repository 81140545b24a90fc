// Placeholder bodies until these layers are written.
#include "views/layers/GridLayers.h"

void CGLRenderChartLines::GLRender(SoGLRenderAction*) {}
void CGLRenderGrids::GLRender(SoGLRenderAction*) {}
