#pragma once
// The OpenGL canvas part of a render area: a wxGLCanvas embedded in a toolkit window, its context, and
// the plumbing of paint, size, mouse and key events to the subclass.
#include <Inventor/SbVec2s.h>

class wxEvent;
class wxWindow;

class SoWinGLWidget {
 public:
  SoWinGLWidget(const SoWinGLWidget&) = delete;
  SoWinGLWidget& operator=(const SoWinGLWidget&) = delete;
  virtual ~SoWinGLWidget();

  // When on, the canvas takes the keyboard focus as soon as the mouse enters it. On by default; an
  // area embedded in a window that manages its own focus switches it off.
  void setStealFocus(bool stealFocus);
  bool isStealFocus() const { return stealFocus_; }

  // The canvas is created hidden; show() makes it visible and schedules the first redraw.
  void show();
  // Size of the canvas in the toolkit's window units (the parent's client coordinates).
  void setSize(const SbVec2s& size);
  SbVec2s getSize() const;

  // The canvas window, child of the parent given to the constructor; null once the parent destroyed it.
  wxWindow* getWidget() const;

 protected:
  SoWinGLWidget(wxWindow* parent, const char* name, bool mouseInput, bool keyboardInput);

  // Draws the scene; the GL context is current and the buffers are swapped afterwards.
  virtual void redraw() = 0;
  // The drawable's new size in pixels (window units times the display's content scale).
  virtual void sizeChanged(const SbVec2s& pixels) = 0;
  // A mouse (button, motion, wheel) or key event of the canvas; only those of the enabled input kinds.
  // Positions are in window units with the origin at the upper left.
  virtual void processEvent(wxEvent& event) = 0;
  // The GL context is about to go, and is current: free what was made in it.
  virtual void glContextDestroying() {}

  // Asks for a repaint through the toolkit; never draws at once.
  void scheduleRedraw();
  // Pixels per window unit of the canvas (1 but on scaled displays).
  double pixelScale() const;
  SbVec2s pixelSize() const;
  // Destroys the canvas and its context, telling glContextDestroying first. Subclasses call it from
  // their destructor so that the notice reaches them while they still exist.
  void destroyWidget();

 private:
  class Canvas;
  friend class Canvas;
  Canvas* canvas_ = nullptr;
  bool stealFocus_ = true;
  bool mouseInput_;
  bool keyboardInput_;
};
