#include "views/GLLayer.h"

#include <GL/gl.h>
#include <Inventor/SbDPMatrix.h>
#include <Inventor/SbImage.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoProjectionMatrixElement.h>
#include <Inventor/elements/SoViewingMatrixElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <cmath>
#include <vector>

#include "core/FileUtils.h"
#include "views/GLTextFont.h"
#include "views/SatelliteCoinPanel.h"
#include "views/ViewCommands.h"

namespace {

// Only the action itself may set its terminated flag; a pointer to the inherited member, taken in a
// class derived from it, reaches it on any action.
class ActionTerminator : public SoAction {
 public:
  static void Terminate(SoAction* action) {
    void (SoAction::*terminate)(const SbBool) = &ActionTerminator::setTerminated;
    (action->*terminate)(TRUE);
  }
};

// An event traversal is ended the way the library ends it, by marking the event handled; any other
// traversal by its terminated flag, which every group tests after each child.
void EndTraversal(SoAction* action) {
  if (action->isOfType(SoHandleEventAction::getClassTypeId()))
    static_cast<SoHandleEventAction*>(action)->setHandled();
  else
    ActionTerminator::Terminate(action);
}

// The image's pixels as rows of `components` bytes (3 RGB or 4 RGBA), whatever the file held: an
// upload must never read more bytes than the decoder gave.
std::vector<unsigned char> ConvertPixels(const unsigned char* data, int width, int height, int have, int components,
                                         bool mirror) {
  std::vector<unsigned char> out(static_cast<size_t>(width) * height * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = data + (static_cast<size_t>(y) * width + x) * have;
      int outX = mirror ? width - 1 - x : x;
      unsigned char* q = &out[(static_cast<size_t>(y) * width + outX) * components];
      unsigned char r, g, b, a = 255;
      if (have >= 3) {
        r = p[0];
        g = p[1];
        b = p[2];
        if (have == 4) a = p[3];
      } else {
        r = g = b = p[0];  // grey, with alpha when there are two components
        if (have == 2) a = p[1];
      }
      q[0] = r;
      q[1] = g;
      q[2] = b;
      if (components == 4) q[3] = a;
    }
  }
  return out;
}

// A new texture name bound with the overlays' parameters: linear, modulated by the colour, and the wrap.
void MakeTextureName(int& name, GLint wrap) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  name = static_cast<int>(texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void Upload(const std::vector<unsigned char>& pixels, int width, int height, int components) {
  // Rows are packed without padding; the default alignment of 4 would read past the end of RGB rows.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, components == 4 ? GL_RGBA : GL_RGB,
               GL_UNSIGNED_BYTE, pixels.data());
  glPopClientAttrib();
}

bool ReadImage(const char* file, SbImage& image, int& width, int& height, int& components,
               const unsigned char*& data) {
  if (!file) return false;
  const wxString path = ResolvePath(wxString::FromUTF8(file));
  // Asked only for a file that is there: the image reader reports a missing one on the console.
  if (!wxFileExists(path) || !image.readFile(path.utf8_string().c_str())) return false;
  SbVec2s size;
  data = image.getValue(size, components);
  width = size[0];
  height = size[1];
  return data && width > 0 && height > 0 && components >= 1 && components <= 4;
}

// The one loader behind the public ones: a new texture name of the given wrap, then the image as
// `components` bytes a pixel (3 RGB, 4 RGBA), mirrored left to right when asked. With checkSize an
// image larger than the GL implementation takes is refused with a message.
bool LoadTexture(const char* file, int& name, GLint wrap, int components, bool mirror, bool checkSize) {
  MakeTextureName(name, wrap);
  SbImage image;
  int width = 0, height = 0, have = 0;
  const unsigned char* data = nullptr;
  if (!ReadImage(file, image, width, height, have, data)) return false;
  if (checkSize) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A texture higher than allowed would fail in the upload just as a wider one does.
    if (maxSize < width || maxSize < height) {
      ShowMessageBox("Graphic adapter does not support large texture", wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
      return false;
    }
  }
  Upload(ConvertPixels(data, width, height, have, components, mirror), width, height, components);
  return true;
}

}  // namespace

// ---- The layer protocol ----

// The views redraw by touching their root once per tick; a layer's own changes must not schedule
// further redraws.
void CGLRenderLayer::notify(SoNotList*) {}
void CGLRenderLayer::doAction(SoAction* action) { EndTraversal(action); }
void CGLRenderLayer::getBoundingBox(SoGetBoundingBoxAction* action) { EndTraversal(action); }
void CGLRenderLayer::handleEvent(SoHandleEventAction* action) { EndTraversal(action); }

GLTextFont* CGLRenderLayer::GetTextFont() const {
  auto* view = dynamic_cast<CSatelliteCoinPanel*>(m_owner);
  return view ? view->GetTextFont() : nullptr;
}

LabelPlacer* CGLRenderLayer::GetLabelPlacer() const {
  auto* view = dynamic_cast<CSatelliteCoinPanel*>(m_owner);
  return view ? &view->GetLabelPlacer() : nullptr;
}

bool CGLRenderLayer::SubmitText(const PixelSpace& pixels, LabelRank rank, double order, const LabelBox& anchor,
                                const std::string& text, const float colour[3], double scale, bool stayAbove,
                                std::vector<LabelSide> sides, std::string key) {
  GLTextFont* font = GetTextFont();
  LabelPlacer* placer = GetLabelPlacer();
  if (!font || !placer || text.empty()) return false;
  const double cx = (anchor.left + anchor.right) / 2.0, cy = (anchor.bottom + anchor.top) / 2.0;
  if (!(cx >= 0.0 && cx <= pixels.Width() && cy >= 0.0 && cy <= pixels.Height())) return false;
  LabelRequest request;
  if (!font->Extent(text.c_str(), scale, request.extent.left, request.extent.bottom, request.extent.right,
                    request.extent.top))
    return false;
  request.rank = rank;
  request.order = order;
  request.anchor = anchor;
  request.text = text;
  for (int i = 0; i < 3; ++i) request.colour[i] = colour[i];
  request.scale = scale;
  request.wordSpace = font->WordSpace(scale);
  request.stayAbove = stayAbove;
  // What orients the observer shows in every picture: the selected satellite's name, the one text
  // looked for; the compass letters; its rise and set captions, which tell where to look and when.
  request.mustShow = rank == LabelRank::SelectedName || rank == LabelRank::Compass || rank == LabelRank::RiseSet;
  request.sides = std::move(sides);
  request.key = std::move(key);
  placer->Submit(std::move(request));
  return true;
}

// ---- Pixel space ----

PixelSpace::PixelSpace(SoState* state) {
  const SbMatrix combined = SoModelMatrixElement::get(state) * SoViewingMatrixElement::get(state) *
                            SoProjectionMatrixElement::get(state);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m_matrix[r][c] = combined[r][c];
  const SbVec2s size = SoViewportRegionElement::get(state).getViewportSizePixels();
  m_width = size[0];
  m_height = size[1];
  Invert();
}

PixelSpace::PixelSpace(const double matrix[4][4], int width, int height) : m_width(width), m_height(height) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m_matrix[r][c] = matrix[r][c];
  Invert();
}

void PixelSpace::Invert() {
  SbDPMatrix m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = m_matrix[r][c];
  m_invertible = m.det4() != 0.0;
  if (!m_invertible) return;
  const SbDPMatrix inverse = m.inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m_inverse[r][c] = inverse[r][c];
}

void PixelSpace::ProjectToPixels(const XYZ& p, double& x, double& y, double& depth) const {
  const double (*m)[4] = m_matrix;
  double qx = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
  double qy = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
  double qz = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
  double w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
  // A point in the eye's own plane has no image; far away off the screen is what the layers expect.
  if (w == 0.0) w = 1e-300;
  qx /= w;
  qy /= w;
  qz /= w;
  x = (qx + 1.0) / 2.0 * m_width;
  y = (qy + 1.0) / 2.0 * m_height;
  depth = qz;
}

bool PixelSpace::ProjectInFront(const XYZ& p, double& x, double& y, double& depth) const {
  ProjectToPixels(p, x, y, depth);
  return std::fabs(depth) <= 1.0;
}

bool PixelSpace::ProjectInFront(const XYZ& p, double& x, double& y) const {
  double depth;
  return ProjectInFront(p, x, y, depth);
}

bool PixelSpace::Unproject(double x, double y, double depth, XYZ& p) const {
  if (m_width <= 0 || m_height <= 0 || !m_invertible) return false;
  const double (*inverse)[4] = m_inverse;
  const double q[4] = {x / m_width * 2.0 - 1.0, y / m_height * 2.0 - 1.0, depth, 1.0};
  double out[4] = {0.0, 0.0, 0.0, 0.0};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c] += q[r] * inverse[r][c];
  if (out[3] == 0.0) return false;
  p = XYZ(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
  return true;
}

void PixelSpace::Begin() const {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, m_width, 0.0, m_height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void PixelSpace::End() const {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// ---- Textures ----

bool LoadOverlayTexture(const char* file, int& name, bool alpha) {
  return LoadTexture(file, name, GL_CLAMP_TO_EDGE, alpha ? 4 : 3, false, false);
}

bool LoadSizedTexture(const char* file, int& name, bool mirror) {
  return LoadTexture(file, name, GL_CLAMP_TO_EDGE, 3, mirror, true);
}

bool LoadTiledTexture(const char* file, int& name) { return LoadTexture(file, name, GL_REPEAT, 4, false, true); }

// ---- Segment clipping ----

LineClipper::LineClipper(float xmin, float ymin, float xmax, float ymax, float marginTop, float marginRight)
    : m_xmin(xmin), m_ymin(ymin), m_xmax(xmax), m_ymax(ymax), m_my(marginTop), m_mx(marginRight) {}

namespace {
enum : int { kLeft = 1, kRight = 2, kBelow = 4, kAbove = 8 };
}  // namespace

int LineClipper::Code(float x, float y) const {
  int code = 0;
  if (y > m_ymax)
    code |= kAbove;
  else if (y < m_ymin)
    code |= kBelow;
  if (x > m_xmax)
    code |= kRight;
  else if (x < m_xmin)
    code |= kLeft;
  return code;
}

// Moves the end (x, y) of the segment to the edge through which the segment leaves the rectangle on
// that end's side. Interpolation follows the whole segment (x1, y1)-(x2, y2), so the ends stay on it
// whatever was moved before. False when the segment passes the rectangle by.
bool LineClipper::MoveEnd(int code, float& x, float& y) const {
  const float dx = m_x2 - m_x1, dy = m_y2 - m_y1;
  auto yAt = [&](float edgeX) { return m_y1 + dy * (edgeX - m_x1) / dx; };
  auto xAt = [&](float edgeY) { return m_x1 + dx * (edgeY - m_y1) / dy; };
  if (code & (kLeft | kRight)) {
    const float edgeX = code & kLeft ? m_xmin : m_xmax;
    const float crossY = yAt(edgeX);
    if (!(crossY > m_ymax) && !(crossY < m_ymin)) {
      x = code & kRight ? m_xmax - m_mx : edgeX;
      y = crossY;
      return true;
    }
    // From a corner region the segment may still enter through the top or bottom edge.
    const bool beyondOwnSide = (code & kAbove && crossY > m_ymax) || (code & kBelow && crossY < m_ymin);
    if (!beyondOwnSide) return false;
  }
  const float edgeY = code & kAbove ? m_ymax : m_ymin;
  const float crossX = xAt(edgeY);
  if (crossX > m_xmax || crossX < m_xmin) return false;
  x = crossX;
  y = code & kAbove ? m_ymax - m_my : edgeY;
  return true;
}

int LineClipper::Clip(float& x1, float& y1, float& x2, float& y2) {
  m_x1 = x1;
  m_y1 = y1;
  m_x2 = x2;
  m_y2 = y2;
  const int code1 = Code(x1, y1), code2 = Code(x2, y2);
  if ((code1 & code2) != 0) return 0;  // both beyond the same edge
  float ax = x1, ay = y1, bx = x2, by = y2;
  if (code1 && !MoveEnd(code1, ax, ay)) return 0;
  if (code2 && !MoveEnd(code2, bx, by)) return 0;
  x1 = ax;
  y1 = ay;
  x2 = bx;
  y2 = by;
  return 1;
}

void GLPrimitive::Vertex(double x, double y, double z) {
  if (!m_open) {
    glBegin(m_mode);
    m_open = true;
  }
  glVertex3d(x, y, z);
}

void GLPrimitive::Break() {
  if (!m_open) return;
  glEnd();
  m_open = false;
}

void DrawSpriteQuad(double x, double y, double u, bool upright) {
  // Texture coordinates of the lower left corner (a, a) and the upper right (b, b).
  const double a = upright ? 0.0 : 1.0, b = 1.0 - a;
  glBegin(GL_QUADS);
  glTexCoord2d(a, a);
  glVertex2d(x - u, y - u);
  glTexCoord2d(b, a);
  glVertex2d(x + u, y - u);
  glTexCoord2d(b, b);
  glVertex2d(x + u, y + u);
  glTexCoord2d(a, b);
  glVertex2d(x - u, y + u);
  glEnd();
}

void SetLayerTextColour(CSatellitePanel* owner, int& size) {
  double r = 1.0, g = 1.0, b = 1.0;
  owner->GetTextColor(size, r, g, b);
  glColor3d(r, g, b);
}
