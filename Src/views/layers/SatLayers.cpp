#include "views/layers/SatLayers.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/system/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "views/GLTextFont.h"
#include "views/SatellitePanel.h"
#include "views/ViewHost.h"

namespace {

// Depth offset of the track line, in front of the stars and behind the satellites; its time labels
// stand on it.
constexpr double kTrackDepth = CSatellitePanel::kLabelDepth;
// Half the side of the selection box, pixels.
constexpr double kBoxHalfSize = 17.0;
// Views at least this wide (degrees) show the satellites of draw type 3 as markers.
constexpr double kMarkerFov = 16.0;

// One sprite: half-height s and width factor f around a pixel, at the pixel's depth.
void SpriteQuad(double x, double y, double depth, double s, double f) {
  glPushMatrix();
  glTranslated(x, y, depth);
  glScaled(f, 1.0, 1.0);
  DrawSpriteQuad(0.0, 0.0, s);
  glPopMatrix();
}

// A colour of the view's settings as the placer hands it to the drawing.
void ToColour(double r, double g, double b, float colour[3]) {
  colour[0] = static_cast<float>(r);
  colour[1] = static_cast<float>(g);
  colour[2] = static_cast<float>(b);
}

// Alpha-blended textured drawing over everything drawn before, in pixel coordinates.
void BeginPixelSprites() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

// The track as one line in its lit and shadow colours, dashed where it runs outside the event's
// span and broken at cleared points.
void DrawTrackLine(CSatellitePanel* panel, const TrackPointList& points) {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Of every 16 pixels, the fifth to the eighth are drawn.
  glLineStipple(1, 0x00F0);
  glLineWidth(1.0f);

  double colours[2][3];  // lit, in shadow
  panel->GetTrackColourRGB(colours[0][0], colours[0][1], colours[0][2]);
  panel->GetTrackShadowColourRGB(colours[1][0], colours[1][1], colours[1][2]);

  int colour = -1;
  bool styleSet = false, dashed = false;
  // The last vertex of the strip being drawn, repeated when a new strip continues the line.
  bool continuing = false;
  XYZ previousVertex;
  int previousColour = 0;
  const TrackPoint* previousPoint = nullptr;
  GLPrimitive strip(GL_LINE_STRIP);
  for (int i = 0; i < points.Count(); ++i) {
    const TrackPoint& point = *points[i];
    const TrackPoint* before = previousPoint;
    previousPoint = &point;
    if (!point.valid) {
      // A gap: nothing joins the points on either side of it.
      strip.Break();
      continuing = false;
      continue;
    }
    const XYZ vertex = panel->HorizontalToView(point.altitude, point.azimuth, kTrackDepth);
    const int wanted = point.shadow != 0.0 ? 1 : 0;
    // The segment ending here is dashed when either of its ends lies outside the event's span.
    const bool outside = point.outsideEvent || (before && before->outsideEvent);
    if (!styleSet || outside != dashed) {
      // The stipple may change only between primitives.
      strip.Break();
      if (outside)
        glEnable(GL_LINE_STIPPLE);
      else
        glDisable(GL_LINE_STIPPLE);
      if (continuing) {
        glColor3dv(colours[previousColour]);
        strip.Vertex(previousVertex);
      }
      colour = -1;
      styleSet = true;
      dashed = outside;
    }
    if (wanted != colour) {
      colour = wanted;
      glColor3dv(colours[colour]);
    }
    strip.Vertex(vertex);
    previousVertex = vertex;
    previousColour = colour;
    continuing = true;
  }
  strip.Break();
  glLineWidth(1.0f);
  glDisable(GL_LINE_STIPPLE);
}

}  // namespace

std::string FormatTimeLabel(int hour, int minute, int second, bool shortForm) {
  char text[32];
  if (!shortForm || (minute == 0 && second == 0))
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  else if (second != 0)
    std::snprintf(text, sizeof text, "%02d", second);
  else
    std::snprintf(text, sizeof text, "%02d:%02d", minute, second);
  return text;
}

bool CGLRenderSat::LoadTextures() {
  if (m_markerTexture == -1 && !LoadOverlayTexture("Bitmaps/sat.png", m_markerTexture, true)) return false;
  if (m_boxTexture == -1 && !LoadOverlayTexture("Bitmaps/satSel.png", m_boxTexture, true)) return false;
  if (m_pointTexture == -1 && !LoadOverlayTexture("Bitmaps/satP.png", m_pointTexture, true)) return false;
  return true;
}

void CGLRenderSat::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* panel = GetOwner();
  const StatePush pushed(action->getState());
  const PixelSpace pixels(action->getState());
  if (!m_texturesLoaded) {
    if (!LoadTextures()) return;
    m_texturesLoaded = true;
  }

  const int drawType = panel->GetSatDrawType();
  const bool marker = drawType == 1 || (drawType == 3 && panel->GetViewFov() > kMarkerFov);
  // The marker sprite is twice as wide as high.
  const double widthFactor = marker ? 2.0 : 1.0;
  const double halfSize = marker ? panel->GetSatMarkerSize() : panel->GetSatPointSize();

  // What a sprite covers around its pixel: no text hides it where the text has another side.
  auto sprite = [&](double px, double py) {
    return LabelBox{px - halfSize * widthFactor, py - halfSize, px + halfSize * widthFactor, py + halfSize};
  };
  LabelPlacer* placer = GetLabelPlacer();

  const PixelMatrices inPixels(pixels);
  BeginPixelSprites();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(marker ? m_markerTexture : m_pointTexture));
  const SatViewRecord* records = panel->GetSatRecords();
  const int count = records ? panel->GetCandidateCount() : 0;
  for (int i = 0; i < count; ++i) {
    const SatViewRecord& record = records[i];
    if (!record.visible) continue;
    double x, y, depth;
    if (!pixels.ProjectInFront(panel->GetMarkerViewPos(record), x, y, depth)) continue;
    glColor3d(record.colour[0] / 255.0, record.colour[1] / 255.0, record.colour[2] / 255.0);
    SpriteQuad(x, y, depth, halfSize, widthFactor);
    if (placer) placer->Avoid(sprite(x, y));
  }

  const bool boxed = panel->IsSelectedVisible() && panel->IsSatBox();
  double x = 0.0, y = 0.0, depth = 0.0;
  const bool boxShown = boxed && pixels.ProjectInFront(panel->GetSelectedViewPos(), x, y, depth);
  const LabelBox box{x - kBoxHalfSize, y - kBoxHalfSize, x + kBoxHalfSize, y + kBoxHalfSize};
  // No text may cross out the box: the selected satellite's own name and the time labels of points
  // under it stand round it.
  if (boxShown && placer) placer->Reserve(box, true);
  if (IsDrawSatNames()) {
    int size;
    double r = 1.0, g = 1.0, b = 1.0;
    panel->GetTextColor(size, r, g, b);
    float colour[3];
    ToColour(r, g, b, colour);
    for (int i = 0; i < count; ++i) {
      const SatViewRecord& record = records[i];
      if (!record.visible || !record.name) continue;
      double px, py;
      if (!pixels.ProjectInFront(panel->GetMarkerViewPos(record), px, py)) continue;
      const bool selected = record.satIndex == panel->GetSelectedSatellite();
      // A name stands beside its satellite's sprite, the selected satellite's beside its box, where
      // neither crosses it.
      LabelBox anchor = sprite(px, py);
      if (selected && boxShown)
        anchor = LabelBox{px - kBoxHalfSize, py - kBoxHalfSize, px + kBoxHalfSize, py + kBoxHalfSize};
      SubmitText(pixels, selected ? LabelRank::SelectedName : LabelRank::SatelliteName, i, anchor,
                 ToGLFontText(*record.name), colour, 1.0, true, {}, std::to_string(record.satIndex));
    }
  }

  if (boxShown) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_boxTexture));
    glColor3d(0.0, 1.0, 0.0);
    SpriteQuad(x, y, depth, kBoxHalfSize, 1.0);
  }
  glDisable(GL_TEXTURE_2D);
}

void CGLRenderTrack::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* panel = GetOwner();
  const TrackPointList& points = panel->GetTrackPoints();
  if (points.Count() == 0) return;
  {
    const StatePush pushed(action->getState());
    DrawTrackLine(panel, points);
  }
  AvoidTrackLine(action);
  if (panel->IsTimeTicksOn()) DrawTimeLabels(action);
}

void CGLRenderTrack::AvoidTrackLine(SoGLRenderAction* action) {
  LabelPlacer* placer = GetLabelPlacer();
  if (!placer) return;
  CSatellitePanel* panel = GetOwner();
  const TrackPointList& points = panel->GetTrackPoints();
  const PixelSpace pixels(action->getState());
  // The line as drawn, from point to point; no piece across a gap or from a point behind the eye.
  bool previous = false;
  double px = 0.0, py = 0.0;
  for (int i = 0; i < points.Count(); ++i) {
    const TrackPoint& point = *points[i];
    double x, y;
    const bool shown =
        point.valid && pixels.ProjectInFront(panel->HorizontalToView(point.altitude, point.azimuth, kTrackDepth), x, y);
    if (shown && previous) placer->AvoidLine(px, py, x, y);
    previous = shown;
    px = x;
    py = y;
  }
}

void CGLRenderTrack::DrawTimeLabels(SoGLRenderAction* action) {
  CSatellitePanel* panel = GetOwner();
  const TrackLabelList& labels = panel->GetShownLabels();
  if (labels.Count() < 2) return;
  const PixelSpace pixels(action->getState());
  const wxColour c = panel->GetTimeTickColour();
  float colour[3];
  ToColour(c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, colour);
  const bool shortForm = panel->IsTimeTickShort();
  // The labels nearest the satellite's present time are the ones the observer reads first: the one
  // on either side of it comes before the rise and set captions, the others after them, and where
  // labels crowd the farther ones give way.
  const double now = GetFrameTime();
  int before = -1, after = -1;
  for (int i = 0; i < labels.Count(); ++i) {
    if (!labels[i]->visible) continue;
    if (labels[i]->time <= now)
      before = i;
    else if (after < 0)
      after = i;
  }
  for (int i = 0; i < labels.Count(); ++i) {
    const TrackLabel& label = *labels[i];
    if (!label.visible) continue;
    double x, y;
    if (!pixels.ProjectInFront(panel->GetLabelViewPos(label), x, y)) continue;
    SubmitText(pixels, i == before || i == after ? LabelRank::NearTimeLabel : LabelRank::TimeLabel,
               std::fabs(label.time - now), LabelBox{x, y, x, y},
               FormatTimeLabel(label.hour, label.minute, label.second, shortForm), colour);
  }
}
