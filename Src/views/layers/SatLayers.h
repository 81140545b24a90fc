#pragma once
// The satellites of a view as sprites with their names and the selection box, and the selected
// satellite's track with its time labels.
#include <string>

#include "views/GLLayer.h"

class CGLRenderSat : public CGLRenderLayer {
 public:
  explicit CGLRenderSat(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
  // Creates the sprite textures still missing, in order; false at the first image that does not
  // read (the next call goes on from there). Needs a current GL context.
  bool LoadTextures();

  int GetMarkerTexture() const { return m_markerTexture; }
  int GetBoxTexture() const { return m_boxTexture; }
  int GetPointTexture() const { return m_pointTexture; }

 private:
  int m_markerTexture = -1;
  int m_boxTexture = -1;
  int m_pointTexture = -1;
  bool m_texturesLoaded = false;
};

class CGLRenderTrack : public CGLRenderLayer {
 public:
  explicit CGLRenderTrack(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
  void DrawTimeLabels(SoGLRenderAction* action);

 private:
  // Tells the view's text placer where the line runs: no text, its own time labels and captions
  // included, is drawn across it where it has a side clear of it.
  void AvoidTrackLine(SoGLRenderAction* action);
};

// A time label as drawn: "hh:mm:ss", or in the short form the whole hour as "hh:00:00", a whole
// minute as "mm:00" and any other second as "ss".
std::string FormatTimeLabel(int hour, int minute, int second, bool shortForm);
