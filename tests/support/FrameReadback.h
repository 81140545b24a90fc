#pragma once
// A layer for the end of a view's scene that copies what the layers before it drew, with the mapping
// to pixels they used: the tests of the overlay layers read their output back from the view's own
// frame buffer.
#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include <functional>
#include <memory>
#include <vector>

#include "views/GLLayer.h"

namespace kvtest {

class FrameReadback : public CGLRenderLayer {
 public:
  explicit FrameReadback(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override {
    space = std::make_unique<PixelSpace>(action->getState());
    width = space->Width();
    height = space->Height();
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    if (inContext) inContext();
    ++renders;
  }
  // Pixels (origin lower left) of a scene point as the last drawing placed it.
  void Project(const XYZ& p, double& x, double& y) const {
    double depth;
    space->ProjectToPixels(p, x, y, depth);
  }

  // Pixels of the rectangle around (x, y) whose colour the test accepts.
  int Count(double x, double y, int halfWidth, int halfHeight, const std::function<bool(int, int, int)>& match) const {
    int n = 0;
    for (int py = static_cast<int>(y) - halfHeight; py <= static_cast<int>(y) + halfHeight; ++py)
      for (int px = static_cast<int>(x) - halfWidth; px <= static_cast<int>(x) + halfWidth; ++px) {
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        const unsigned char* c = &rgb[(static_cast<size_t>(py) * width + px) * 3];
        n += match(c[0], c[1], c[2]);
      }
    return n;
  }

  int renders = 0;
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows from the bottom, 3 bytes a pixel
  std::unique_ptr<PixelSpace> space;
  int maxTextureSize = 0;  // of the view's GL implementation
  // Runs in the view's GL context after each read, for tests that look at the GL state.
  std::function<void()> inContext;
};

// A layer that paints a rectangle of the picture (all of it unless set) in one colour, for what lies
// under a layer drawn after it.
class Backdrop : public CGLRenderLayer {
 public:
  explicit Backdrop(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override {
    const StatePush push(action->getState());
    const PixelSpace space(action->getState());
    const PixelMatrices pixels(space);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor3ub(colour[0], colour[1], colour[2]);
    if (right > left && top > bottom)
      glRecti(left, bottom, right, top);
    else
      glRecti(0, 0, space.Width(), space.Height());
    glPopAttrib();
  }
  void SetGrey(unsigned char grey) { colour[0] = colour[1] = colour[2] = grey; }
  unsigned char colour[3] = {0, 0, 0};
  int left = 0, bottom = 0, right = 0, top = 0;  // pixels, origin lower left
};

}  // namespace kvtest
