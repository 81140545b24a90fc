#include "platform/sowin/SoWinGLWidget.h"

#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

#include "platform/gui/PointerMotion.h"

namespace {

// RGBA, double-buffered, with a depth buffer for the scene; the first of these the display offers.
wxGLAttributes ChooseAttributes() {
  for (int depth : {24, 16}) {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(depth).EndList();
    if (wxGLCanvas::IsDisplaySupported(attributes)) return attributes;
  }
  wxGLAttributes attributes;
  attributes.Defaults().EndList();
  return attributes;
}

short ToShort(double value) { return static_cast<short>(std::clamp(std::lround(value), 1L, 32767L)); }

}  // namespace

class SoWinGLWidget::Canvas : public wxGLCanvas {
 public:
  Canvas(SoWinGLWidget* owner, wxWindow* parent, const wxGLAttributes& attributes, const wxString& name)
      : wxGLCanvas(parent, attributes, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(),
                   wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS, name),
        owner_(owner) {
    Bind(wxEVT_PAINT, &Canvas::OnPaint, this);
    // The whole window is drawn by GL; letting the toolkit clear it first only makes it flicker.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_SIZE, &Canvas::OnSize, this);
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                             wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK,
                             wxEVT_MOTION}) {
      Bind(type, &Canvas::OnMouse, this);
    }
    Bind(wxEVT_MOUSEWHEEL, &Canvas::OnWheel, this);
    Bind(wxEVT_ENTER_WINDOW, &Canvas::OnEnter, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    Bind(wxEVT_KEY_DOWN, &Canvas::OnKey, this);
    Bind(wxEVT_KEY_UP, &Canvas::OnKey, this);
    Bind(wxEVT_CHAR, &Canvas::OnChar, this);
    // Drags and the distance tool follow the pointer to where it stops.
    ReportEveryPointerMotion(this);
  }

  ~Canvas() override {
    if (owner_) {
      // The parent is destroying its children before the owner let go of this canvas.
      ReleaseContext();
      owner_->canvas_ = nullptr;
    }
    delete context_;
  }

  // Tells the owner that the context goes, with the context current, and forgets the owner.
  void Detach() {
    ReleaseContext();
    owner_ = nullptr;
  }

  double Scale() const { return GetContentScaleFactor(); }

  SbVec2s PixelSize() const {
    wxSize size = GetClientSize();
    double scale = Scale();
    return SbVec2s(ToShort(size.x * scale), ToShort(size.y * scale));
  }

 private:
  void ReleaseContext() {
    if (context_ && owner_ && IsShownOnScreen() && SetCurrent(*context_)) owner_->glContextDestroying();
  }

  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);  // validates the damaged region whatever happens below
    if (!owner_ || !IsShownOnScreen()) return;
    if (!context_) context_ = new wxGLContext(this);
    if (!context_->IsOK() || !SetCurrent(*context_)) return;
    owner_->redraw();
    SwapBuffers();
  }

  void OnSize(wxSizeEvent& event) {
    if (owner_) owner_->sizeChanged(PixelSize());
    Refresh(false);
    event.Skip();
  }

  void OnEnter(wxMouseEvent& event) {
    if (owner_ && owner_->stealFocus_) SetFocus();
    event.Skip();
  }

  void OnMouse(wxMouseEvent& event) {
    // Hold the mouse while a button is down, so that a drag ending outside still reports its release,
    // and every motion of the drag on the way.
    if (event.ButtonDown() || event.ButtonDClick()) CapturePointerUnhinted(this);
    if (event.ButtonUp() && HasCapture() && !event.LeftIsDown() && !event.RightIsDown() && !event.MiddleIsDown()) {
      ReleaseMouse();
    }
    if (owner_ && owner_->mouseInput_) owner_->processEvent(event);
  }

  void OnWheel(wxMouseEvent& event) {
    if (owner_ && owner_->mouseInput_) owner_->processEvent(event);
    wxMouseEvent copy(event);
    copy.SetPosition(event.GetPosition() + GetPosition());
    // Never skipped: the toolkit could scroll the parent with it a second time.
    ForwardToParent(copy);
  }

  void OnKey(wxKeyEvent& event) {
    if (owner_ && owner_->keyboardInput_) owner_->processEvent(event);
    wxPoint at = event.GetPosition();  // fixed now, relative to the canvas, so that the copy keeps it
    wxKeyEvent copy(event);
    copy.m_x = at.x + GetPosition().x;
    copy.m_y = at.y + GetPosition().y;
    // A key the parent leaves alone goes on to the toolkit's default handling (characters,
    // accelerators); the toolkit does not hand it to the parent again.
    if (!ForwardToParent(copy)) event.Skip();
  }

  // The character the toolkit made of a key whose key-down went unhandled: the scene had the key
  // already; the embedding window may want the character (a '+' typed with Shift).
  void OnChar(wxKeyEvent& event) {
    wxKeyEvent copy(event);
    if (!ForwardToParent(copy)) event.Skip();
  }

  // The embedding window keeps its own key and wheel handling, as if it held the focus. True when
  // the parent handled the event.
  bool ForwardToParent(wxEvent& copy) {
    wxWindow* parent = GetParent();
    if (!parent) return false;
    copy.SetEventObject(parent);
    copy.SetId(parent->GetId());
    return parent->GetEventHandler()->ProcessEvent(copy);
  }

  SoWinGLWidget* owner_;
  wxGLContext* context_ = nullptr;
};

SoWinGLWidget::SoWinGLWidget(wxWindow* parent, const char* name, bool mouseInput, bool keyboardInput)
    : mouseInput_(mouseInput), keyboardInput_(keyboardInput) {
  canvas_ = new Canvas(this, parent, ChooseAttributes(), name ? wxString::FromUTF8(name) : wxString("SoWinGLWidget"));
  canvas_->Hide();
}

SoWinGLWidget::~SoWinGLWidget() { destroyWidget(); }

void SoWinGLWidget::destroyWidget() {
  if (!canvas_) return;
  Canvas* canvas = canvas_;
  canvas_ = nullptr;
  canvas->Detach();
  canvas->Destroy();
}

void SoWinGLWidget::setStealFocus(bool stealFocus) { stealFocus_ = stealFocus; }

void SoWinGLWidget::show() {
  if (!canvas_) return;
  canvas_->Show();
  canvas_->Refresh(false);
}

void SoWinGLWidget::setSize(const SbVec2s& size) {
  if (!canvas_) return;
  short w = std::max<short>(size[0], 1);
  short h = std::max<short>(size[1], 1);
  canvas_->SetSize(w, h);
  // The toolkit may report the new size later; the scene must know it now.
  double scale = canvas_->Scale();
  sizeChanged(SbVec2s(ToShort(w * scale), ToShort(h * scale)));
  canvas_->Refresh(false);
}

SbVec2s SoWinGLWidget::getSize() const {
  if (!canvas_) return SbVec2s(0, 0);
  wxSize size = canvas_->GetSize();
  return SbVec2s(static_cast<short>(size.x), static_cast<short>(size.y));
}

wxWindow* SoWinGLWidget::getWidget() const { return canvas_; }

void SoWinGLWidget::scheduleRedraw() {
  if (canvas_) canvas_->Refresh(false);
}

double SoWinGLWidget::pixelScale() const { return canvas_ ? canvas_->Scale() : 1.0; }

SbVec2s SoWinGLWidget::pixelSize() const { return canvas_ ? canvas_->PixelSize() : SbVec2s(1, 1); }
