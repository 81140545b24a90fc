#pragma once
// A render area: shows a Coin3D scene graph in an OpenGL canvas embedded in a toolkit window. The scene
// is drawn on paint and whenever the graph changes (the scene manager's redraw request schedules a
// repaint). Mouse buttons, motion, the wheel and keys become scene events with the scene library's
// conventions: positions in pixels, x to the right, y upward, origin at the lower-left corner; the left
// button is BUTTON1, the right BUTTON2, the middle BUTTON3, the wheel BUTTON4 (up) and BUTTON5 (down).
// Key and wheel events are also passed on to the parent window, which sees them as if it held the focus.
#include <Inventor/SbViewportRegion.h>

#include <cstdint>

#include "platform/sowin/SoWinGLWidget.h"

class SoEvent;
class SoNode;
class SoSceneManager;

class SoWinRenderArea : public SoWinGLWidget {
 public:
  // The area is always embedded as a child of `parent`; `name`, when given, names the canvas window.
  SoWinRenderArea(wxWindow* parent, const char* name = nullptr, bool embed = true, bool mouseInput = true,
                  bool keyboardInput = true);
  ~SoWinRenderArea() override;

  // The graph is referenced while it is shown; null shows nothing.
  void setSceneGraph(SoNode* root);
  SoNode* getSceneGraph() const;
  // The drawable's region in pixels.
  const SbViewportRegion& getViewportRegion() const;

 protected:
  void redraw() override;
  void sizeChanged(const SbVec2s& pixels) override;
  void processEvent(wxEvent& event) override;
  void glContextDestroying() override;

 private:
  static void redrawRequested(void* self, SoSceneManager*);
  void setEventState(SoEvent& event, const wxEvent& from) const;

  SoSceneManager* manager_ = nullptr;
  uint32_t cacheContext_ = 0;
  bool buttonDown_[3] = {false, false, false};  // left, right, middle as last sent to the scene
};
