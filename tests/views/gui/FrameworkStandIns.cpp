// The view framework's bodies are not all in the library yet, while the views' tests link against
// them. Weak stand-ins let the tests link; the library's own definitions take over once they exist.
#include "views/GLLayer.h"
#include "views/ViewTarget.h"

__attribute__((weak)) ViewTarget::~ViewTarget() {}
__attribute__((weak)) double ViewTarget::GetAltitude() const { return -90.0; }
__attribute__((weak)) PixelSpace::PixelSpace(SoState*) : m_matrix() {}
__attribute__((weak)) void PixelSpace::ProjectToPixels(const XYZ&, double& x, double& y, double& depth) const {
  x = y = depth = 0.0;
}
__attribute__((weak)) void PixelSpace::Begin() const {}
__attribute__((weak)) void PixelSpace::End() const {}
__attribute__((weak)) void LoadOverlayTexture(const char*, int& name, bool) { name = 0; }
