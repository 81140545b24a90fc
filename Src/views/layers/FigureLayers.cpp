// Placeholder bodies until these layers are written.
#include "views/layers/FigureLayers.h"

void CGLRenderConstellations::GLRender(SoGLRenderAction*) {}
void CGLRenderMilkyway::GLRender(SoGLRenderAction*) {}
void CGLRenderAntisolar::GLRender(SoGLRenderAction*) {}
void CGLRenderAzimuths::GLRender(SoGLRenderAction*) {}
void CGLRenderSurface::GLRender(SoGLRenderAction*) {}
void CGLRenderAzimuths::SetCaptions(const wxString& north, const wxString& east, const wxString& south,
                                    const wxString& west) {
  m_captions.Clear();
  m_captions.Add(north);
  m_captions.Add(east);
  m_captions.Add(south);
  m_captions.Add(west);
}
