#pragma once
// Overlay layers: scene-graph nodes of the sky and chart views that draw straight with OpenGL when the
// render traversal reaches them, from the state of their owner view. A layer takes part in no other
// traversal: bounding-box, event and generic actions end at it, and it never passes change
// notifications on (the views redraw by touching their scene root).
//
// Also here: the pixel-space drawing pattern most layers share, the texture loaders and the segment
// clipper of the grid labels.
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoFaceSet.h>

#include "core/XYZ.h"

#include <string>
#include <vector>

#include "views/LabelPlacer.h"

class CSatellitePanel;
class CSatelliteCoinPanel;
class GLTextFont;
class PixelSpace;
class SoGLRenderAction;
class SoState;

class CGLRenderLayer : public SoFaceSet {
 public:
  explicit CGLRenderLayer(CSatellitePanel* owner) : m_owner(owner) {}

  void notify(SoNotList* list) override;
  void doAction(SoAction* action) override;
  void GLRender(SoGLRenderAction* action) override = 0;
  void getBoundingBox(SoGetBoundingBoxAction* action) override;
  void handleEvent(SoHandleEventAction* action) override;

  CSatellitePanel* GetOwner() const { return m_owner; }
  // The owner's text font; null when it has none (or is not a scene view).
  GLTextFont* GetTextFont() const;
  // The owner's placer of the frame's texts; null when it is not a scene view.
  LabelPlacer* GetLabelPlacer() const;
  // Hands a text (8-bit, as the font draws it) to the frame's placer, measured with the owner's font
  // at `scale`, to stand next to `anchor` (pixels). A text whose point lies outside the window (its
  // border included), or that the font does not draw, is not handed on. False when it was not. The
  // selected satellite's name, the compass letters and the selected satellite's rise and set captions
  // must show (LabelRequest::mustShow). `key` names what the text belongs to (LabelRequest::key).
  bool SubmitText(const PixelSpace& pixels, LabelRank rank, double order, const LabelBox& anchor,
                  const std::string& text, const float colour[3], double scale = 1.0, bool stayAbove = true,
                  std::vector<LabelSide> sides = {}, std::string key = {});

 protected:
  ~CGLRenderLayer() override = default;

 private:
  CSatellitePanel* m_owner;  // not owned; outlives the scene
};

// The combined matrix (model x viewing x projection) and the viewport of a render traversal, and the
// mapping of scene points to pixels (origin lower left, y up).
class PixelSpace {
 public:
  // Reads the matrices and the viewport from the traversal state.
  explicit PixelSpace(SoState* state);
  PixelSpace(const double matrix[4][4], int width, int height);

  // Row-vector convention with the homogeneous divide: q = p M, x = (q.x + 1) / 2 W, y = (q.y + 1) / 2 H.
  void ProjectToPixels(const XYZ& p, double& x, double& y, double& depth) const;
  // The same for what is drawn at a single point (a sprite, a caption): false when the point lies
  // behind the eye (or beyond the depth range), where the projection would mirror it through the
  // centre of the picture.
  bool ProjectInFront(const XYZ& p, double& x, double& y, double& depth) const;
  bool ProjectInFront(const XYZ& p, double& x, double& y) const;
  // The scene point that projects to the pixel (x, y) at the normalised depth (-1 on the near plane,
  // 1 on the far one); false when the matrix has no inverse. The inverse is made once, with the
  // space: the placer asks the horizon for the corners of every side of every text.
  bool Unproject(double x, double y, double depth, XYZ& p) const;
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  const double (*Matrix() const)[4] { return m_matrix; }

  // Pushes both GL matrices and sets an orthographic projection of 0..W by 0..H, depth -1..1, with an
  // identity model-view; End pops both.
  void Begin() const;
  void End() const;

 private:
  void Invert();

  double m_matrix[4][4];
  double m_inverse[4][4] = {};
  bool m_invertible = false;
  int m_width = 0;
  int m_height = 0;
};

// Texture names are -1 until made. The loaders need a current GL context, and each makes the name
// before it reads: a failure leaves the name allocated without an image. False on any failure.
// Plain loader: a new clamped, linearly filtered, modulated texture from an image file (PNG, JPEG);
// a failed read reports nothing.
bool LoadOverlayTexture(const char* file, int& name, bool alpha);
// As the plain loader, but refuses an image wider or higher than the GL implementation allows (with
// the message "Graphic adapter does not support large texture") and can mirror the image left to right.
bool LoadSizedTexture(const char* file, int& name, bool mirror);
// As the sized loader, RGBA and repeated in both directions (the ground's grass).
bool LoadTiledTexture(const char* file, int& name);

// Clips a segment to a rectangle, pulling ends moved to the right or top edge inside by a margin (the
// anchors of the grid labels). A point on an edge is inside. 1 with the clipped ends written back, 0
// when the segment misses the rectangle (inputs unchanged).
class LineClipper {
 public:
  LineClipper(float xmin, float ymin, float xmax, float ymax, float marginTop, float marginRight);
  int Clip(float& x1, float& y1, float& x2, float& y2);

 private:
  // 8 above, 4 below; plus 2 right of, 1 left of the rectangle.
  int Code(float x, float y) const;
  bool MoveEnd(int code, float& x, float& y) const;

  float m_xmin, m_ymin, m_xmax, m_ymax, m_my, m_mx;
  float m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;  // the segment being clipped
};

// The traversal state pushed on construction and popped on destruction: every way out of a drawing pops.
class StatePush {
 public:
  explicit StatePush(SoState* state) : m_state(state) { m_state->push(); }
  ~StatePush() { m_state->pop(); }
  StatePush(const StatePush&) = delete;
  StatePush& operator=(const StatePush&) = delete;

 private:
  SoState* m_state;
};

// Pixel coordinates (PixelSpace::Begin) for a scope.
class PixelMatrices {
 public:
  explicit PixelMatrices(const PixelSpace& space) : m_space(space) { m_space.Begin(); }
  ~PixelMatrices() { m_space.End(); }
  PixelMatrices(const PixelMatrices&) = delete;
  PixelMatrices& operator=(const PixelMatrices&) = delete;

 private:
  const PixelSpace& m_space;
};

// One GL primitive of a kind, begun at its first vertex: a Break or the end of the scope closes it only
// when it holds one, so no empty begin-end pair is ever sent (Mesa's immediate mode loses the
// primitive that follows one). GL state other than the current colour may change between a Break
// and the next vertex.
class GLPrimitive {
 public:
  explicit GLPrimitive(unsigned mode) : m_mode(mode) {}
  ~GLPrimitive() { Break(); }
  GLPrimitive(const GLPrimitive&) = delete;
  GLPrimitive& operator=(const GLPrimitive&) = delete;

  void Vertex(double x, double y, double z);
  void Vertex(const XYZ& p) { Vertex(p.x, p.y, p.z); }
  // Ends the primitive drawn so far; the next vertex begins a new one.
  void Break();

 private:
  unsigned m_mode;
  bool m_open = false;
};

// A textured quad of half-size u around (x, y) in pixels, the picture turned as the sprites expect:
// texture (1, 1) at the lower left, (0, 1), (0, 0), (1, 0) going counter-clockwise. Upright, the
// picture is not turned: texture (0, 0) at the lower left.
void DrawSpriteQuad(double x, double y, double u, bool upright = false);
// The GL colour and the point size of the owner's view font.
void SetLayerTextColour(CSatellitePanel* owner, int& size);
