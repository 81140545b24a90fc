/*
 * Opens the label placer's frame and, once the layers between have submitted their texts, places
 * and prints them. Both layers share the one placer of the view and do nothing when the owner is
 * not a CSatelliteCoinPanel. CGLBeginTexts has to run before a text is submitted and
 * CGLRenderTexts after the last one.
 */
#include "views/layers/TextLayers.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/misc/SoState.h>

#include <cmath>
#include <string>
#include <vector>

#include "views/GLTextFont.h"
#include "views/SatelliteCoinPanel.h"
#include "views/layers/ToolLayers.h"

void CGLBeginTexts::GLRender(SoGLRenderAction* action) {
  auto* view = dynamic_cast<CSatelliteCoinPanel*>(GetOwner());
  if (!view) return;
  const PixelSpace pixels(action->getState());
  LabelPlacer& placer = view->GetLabelPlacer();
  // Zoomed, mirrored, mounted otherwise or moved to another site: no text keeps a side it took in a
  // picture laid out otherwise. (The pole's direction is computed afresh each frame: its last bits
  // may differ.)
  std::vector<double> basis = view->GetPlacesBasis();
  // Comparing sizes first keeps the index in range and makes the first frame, with m_basis still
  // empty, forget unless the new basis is empty too.
  bool same = basis.size() == m_basis.size();
  for (size_t i = 0; same && i < basis.size(); ++i) same = std::fabs(basis[i] - m_basis[i]) < 1e-9;
  if (!same) placer.Forget();
  m_basis = std::move(basis);
  // Depths -1 and 1 are the two ends of the sight line through a pixel. A pixel that cannot be
  // unprojected counts as below the horizon.
  placer.Begin(pixels.Width(), pixels.Height(), [view, pixels](double x, double y) {
    XYZ nearPoint, farPoint;
    return pixels.Unproject(x, y, -1.0, nearPoint) && pixels.Unproject(x, y, 1.0, farPoint) &&
           view->IsPixelAboveHorizon(nearPoint, farPoint);
  });
  GLTextFont* font = view->GetTextFont();
  std::vector<std::string> lines;
  LabelBox hud;
  if (font && view->HasHudLayer() && CGLRenderHud::Layout(view, *font, pixels.Height(), lines, hud))
    placer.Reserve(hud);
}

void CGLRenderTexts::GLRender(SoGLRenderAction* action) {
  auto* view = dynamic_cast<CSatelliteCoinPanel*>(GetOwner());
  if (!view) return;
  // Placing comes before the font check, so it happens even in a frame that prints nothing.
  const std::vector<PlacedLabel>& placed = view->GetLabelPlacer().Place();
  GLTextFont* font = view->GetTextFont();
  if (!font || placed.empty()) return;
  const StatePush push(action->getState());
  const PixelSpace pixels(action->getState());
  const PixelMatrices inPixels(pixels);
  for (const PlacedLabel& label : placed) {
    glColor3fv(label.request.colour);
    font->Print(label.x, label.y, 0.0, label.request.text.c_str(), label.request.scale);
  }
}
