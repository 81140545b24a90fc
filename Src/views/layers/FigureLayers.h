#pragma once
// The fixed figures of the sky: constellation lines and names, the Milky Way outline, the Earth's
// shadow at a satellite's height with the antisolar point, the compass captions with the track's rise
// and set captions, and the ground of the sky view.
#include <wx/arrstr.h>

#include "views/GLLayer.h"

class CGLRenderConstellations : public CGLRenderLayer {
 public:
  explicit CGLRenderConstellations(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

class CGLRenderMilkyway : public CGLRenderLayer {
 public:
  explicit CGLRenderMilkyway(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

class CGLRenderAntisolar : public CGLRenderLayer {
 public:
  explicit CGLRenderAntisolar(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

class CGLRenderAzimuths : public CGLRenderLayer {
 public:
  explicit CGLRenderAzimuths(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  // North, east, south, west.
  void SetCaptions(const wxString& north, const wxString& east, const wxString& south, const wxString& west);
  void GLRender(SoGLRenderAction* action) override;

 private:
  wxArrayString m_captions;
};

class CGLRenderSurface : public CGLRenderLayer {
 public:
  explicit CGLRenderSurface(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  // Colour factors of the ground (0..1).
  void SetColour(double r, double g, double b) {
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
  }
  const double* GetColour() const { return m_colour; }
  void GLRender(SoGLRenderAction* action) override;

 private:
  double m_colour[3] = {1.0, 0.0, 1.0};
};
