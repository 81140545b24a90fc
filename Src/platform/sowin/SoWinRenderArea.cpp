/*
 * Connects one canvas to a Coin scene manager, in both directions. Inward, processEvent turns the
 * canvas's mouse and key events into scene events, with keys translated by the helpers at the top
 * and positions converted by setEventState, and hands them to the manager. Outward, a change in
 * the scene makes the manager call redrawRequested, which only asks the toolkit for a paint; the
 * later paint event reaches redraw with the GL context current. The viewport region held by the
 * manager links the two paths, because its height is also what flips mouse positions, so
 * sizeChanged must keep it equal to the canvas's pixel size.
 */
#include "platform/sowin/SoWinRenderArea.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/misc/SoContextHandler.h>
#include <wx/event.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

#include "platform/sowin/SoWin.h"

namespace {

using Key = SoKeyboardEvent::Key;

// The scene library's key for a wx key code; UNDEFINED for keys it has no name for.
Key SceneKey(int code) {
  // Both cases of a letter give the same scene key, 'C' and 'c' alike giving A + 2; the case typed
  // travels separately, through PrintableCharacter.
  if (code >= 'A' && code <= 'Z') return static_cast<Key>(SoKeyboardEvent::A + (code - 'A'));
  if (code >= 'a' && code <= 'z') return static_cast<Key>(SoKeyboardEvent::A + (code - 'a'));
  if (code >= '0' && code <= '9') return static_cast<Key>(SoKeyboardEvent::NUMBER_0 + (code - '0'));
  if (code >= WXK_F1 && code <= WXK_F12) return static_cast<Key>(SoKeyboardEvent::F1 + (code - WXK_F1));
  // The range check keeps the index within the ten entries: WXK_NUMPAD3 reads pad[3].
  if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) {
    static const Key pad[] = {SoKeyboardEvent::PAD_0, SoKeyboardEvent::PAD_1, SoKeyboardEvent::PAD_2,
                              SoKeyboardEvent::PAD_3, SoKeyboardEvent::PAD_4, SoKeyboardEvent::PAD_5,
                              SoKeyboardEvent::PAD_6, SoKeyboardEvent::PAD_7, SoKeyboardEvent::PAD_8,
                              SoKeyboardEvent::PAD_9};
    return pad[code - WXK_NUMPAD0];
  }
  switch (code) {
    // Modifiers come out as the left-hand key here; SideOfModifier then corrects the side from the
    // raw code.
    case WXK_SHIFT: return SoKeyboardEvent::LEFT_SHIFT;
    case WXK_CONTROL: return SoKeyboardEvent::LEFT_CONTROL;
    case WXK_ALT: return SoKeyboardEvent::LEFT_ALT;
    case WXK_HOME: case WXK_NUMPAD_HOME: return SoKeyboardEvent::HOME;
    case WXK_END: case WXK_NUMPAD_END: return SoKeyboardEvent::END;
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return SoKeyboardEvent::LEFT_ARROW;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return SoKeyboardEvent::RIGHT_ARROW;
    case WXK_UP: case WXK_NUMPAD_UP: return SoKeyboardEvent::UP_ARROW;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return SoKeyboardEvent::DOWN_ARROW;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return SoKeyboardEvent::PAGE_UP;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return SoKeyboardEvent::PAGE_DOWN;
    case WXK_NUMPAD_ENTER: return SoKeyboardEvent::PAD_ENTER;
    case WXK_NUMPAD_F1: return SoKeyboardEvent::PAD_F1;
    case WXK_NUMPAD_F2: return SoKeyboardEvent::PAD_F2;
    case WXK_NUMPAD_F3: return SoKeyboardEvent::PAD_F3;
    case WXK_NUMPAD_F4: return SoKeyboardEvent::PAD_F4;
    case WXK_NUMPAD_ADD: return SoKeyboardEvent::PAD_ADD;
    case WXK_NUMPAD_SUBTRACT: return SoKeyboardEvent::PAD_SUBTRACT;
    case WXK_NUMPAD_MULTIPLY: return SoKeyboardEvent::PAD_MULTIPLY;
    case WXK_NUMPAD_DIVIDE: return SoKeyboardEvent::PAD_DIVIDE;
    case WXK_NUMPAD_DECIMAL: return SoKeyboardEvent::PAD_PERIOD;
    case WXK_NUMPAD_DELETE: return SoKeyboardEvent::PAD_DELETE;
    case WXK_NUMPAD_INSERT: return SoKeyboardEvent::PAD_INSERT;
    case WXK_NUMPAD_SPACE: return SoKeyboardEvent::PAD_SPACE;
    case WXK_NUMPAD_TAB: return SoKeyboardEvent::PAD_TAB;
    case WXK_BACK: return SoKeyboardEvent::BACKSPACE;
    case WXK_TAB: return SoKeyboardEvent::TAB;
    case WXK_RETURN: return SoKeyboardEvent::RETURN;
    case WXK_PAUSE: return SoKeyboardEvent::PAUSE;
    case WXK_SCROLL: return SoKeyboardEvent::SCROLL_LOCK;
    case WXK_ESCAPE: return SoKeyboardEvent::ESCAPE;
    case WXK_DELETE: return SoKeyboardEvent::KEY_DELETE;
    case WXK_PRINT: case WXK_SNAPSHOT: return SoKeyboardEvent::PRINT;
    case WXK_INSERT: return SoKeyboardEvent::INSERT;
    case WXK_NUMLOCK: return SoKeyboardEvent::NUM_LOCK;
    case WXK_CAPITAL: return SoKeyboardEvent::CAPS_LOCK;
    case WXK_SPACE: return SoKeyboardEvent::SPACE;
    // A character without a case, such as '+', ends as UNDEFINED, but the scene event still
    // carries it as its printable character.
    case '\'': return SoKeyboardEvent::APOSTROPHE;
    case ',': return SoKeyboardEvent::COMMA;
    case '-': return SoKeyboardEvent::MINUS;
    case '.': return SoKeyboardEvent::PERIOD;
    case '/': return SoKeyboardEvent::SLASH;
    case ';': return SoKeyboardEvent::SEMICOLON;
    case '=': return SoKeyboardEvent::EQUAL;
    case '[': return SoKeyboardEvent::BRACKETLEFT;
    case '\\': return SoKeyboardEvent::BACKSLASH;
    case ']': return SoKeyboardEvent::BRACKETRIGHT;
    case '`': return SoKeyboardEvent::GRAVE;
    default: return SoKeyboardEvent::UNDEFINED;
  }
}

// The right-hand modifier keys share a wx key code with the left ones; the raw code (an X keysym under
// GTK, the same numbers as the scene library's) tells them apart where the platform gives it.
Key SideOfModifier(Key key, unsigned rawCode) {
  // Without a matching raw code the left-hand key stands, and keys other than these three
  // modifiers pass through unchanged.
  if (key == SoKeyboardEvent::LEFT_SHIFT && rawCode == SoKeyboardEvent::RIGHT_SHIFT) return SoKeyboardEvent::RIGHT_SHIFT;
  if (key == SoKeyboardEvent::LEFT_CONTROL && rawCode == SoKeyboardEvent::RIGHT_CONTROL) {
    return SoKeyboardEvent::RIGHT_CONTROL;
  }
  if (key == SoKeyboardEvent::LEFT_ALT && rawCode == SoKeyboardEvent::RIGHT_ALT) return SoKeyboardEvent::RIGHT_ALT;
  return key;
}

// The ASCII character a key press types, 0 for none. Letters follow the Shift key (the key code of a
// letter is its capital whatever the shift state).
char PrintableCharacter(const wxKeyEvent& event) {
  int code = event.GetKeyCode();
  // Without Shift, 'A' becomes 65 - 65 + 97 = 97, which is 'a'. Caps Lock is not consulted.
  if (code >= 'A' && code <= 'Z') return static_cast<char>(event.ShiftDown() ? code : code - 'A' + 'a');
  // The upper bound leaves out 127, the delete code; control codes such as Tab and Return lie
  // below 32 and also end as 0.
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code == WXK_NUMPAD_SPACE) return ' ';
  if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) return static_cast<char>('0' + code - WXK_NUMPAD0);
  return 0;
}

// Negative results are kept, since a captured drag can leave the canvas; values beyond the range
// of a short stop at its ends, so 40000 becomes 32767 instead of wrapping.
short ClampToShort(double value) { return static_cast<short>(std::clamp(std::lround(value), -32768L, 32767L)); }

}  // namespace

SoWinRenderArea::SoWinRenderArea(wxWindow* parent, const char* name, bool embed, bool mouseInput,
                                 bool keyboardInput)
    : SoWinGLWidget(parent, name, mouseInput, keyboardInput) {
  wxASSERT_MSG(embed, "a render area is always embedded in its parent");
  SoWin::init(nullptr);  // a no-op when the application already did it
  manager_ = new SoSceneManager;
  // Display lists and textures are made per context; each area has its own context.
  cacheContext_ = SoGLCacheContextElement::getUniqueCacheContext();
  // Must be set before the first render, so that whatever the scene caches is filed under the same
  // id that glContextDestroying later gives up.
  manager_->getGLRenderAction()->setCacheContext(cacheContext_);
  // The base constructor has already made the canvas, so its pixel size can be read here and the
  // viewport is usable before the first size notice.
  manager_->setViewportRegion(SbViewportRegion(pixelSize()));
  manager_->setRenderCallback(&SoWinRenderArea::redrawRequested, this);
  manager_->activate();
}

SoWinRenderArea::~SoWinRenderArea() {
  // Comes first, while this object is still a complete SoWinRenderArea: the context notice then
  // reaches the override below, and the detached canvas can no longer call into the manager
  // deleted here. The base destructor's own call finds no canvas and returns.
  destroyWidget();
  // Cleared before the manager is shut down, so that no redraw request reaches an object being
  // destroyed.
  manager_->setRenderCallback(nullptr, nullptr);
  manager_->deactivate();
  delete manager_;
}

void SoWinRenderArea::setSceneGraph(SoNode* root) {
  manager_->setSceneGraph(root);
  scheduleRedraw();
}

SoNode* SoWinRenderArea::getSceneGraph() const { return manager_->getSceneGraph(); }

// The region is in pixels, not window units, and the reference is into the manager, so it must not
// be kept beyond the life of this area.
const SbViewportRegion& SoWinRenderArea::getViewportRegion() const { return manager_->getViewportRegion(); }

void SoWinRenderArea::redrawRequested(void* self, SoSceneManager*) {
  // Called from the sensor queue, possibly while a traversal is under way: only ask for a paint.
  static_cast<SoWinRenderArea*>(self)->scheduleRedraw();
}

// The two flags clear the colour and depth buffers first. That is needed on every paint, because a
// back buffer's contents are undefined after a swap.
void SoWinRenderArea::redraw() { manager_->render(TRUE, TRUE); }

void SoWinRenderArea::sizeChanged(const SbVec2s& pixels) {
  // One resize can be reported twice, by setSize and again by the canvas's size event; the repeat
  // stops here. No repaint is requested, as both callers refresh the canvas themselves.
  if (manager_->getViewportRegion().getWindowSize() == pixels) return;
  manager_->setViewportRegion(SbViewportRegion(pixels));
}

// Lets the scene library free the GL objects filed under this area's id, which works only while
// the context is current; the canvas makes it so before calling.
void SoWinRenderArea::glContextDestroying() { SoContextHandler::destructingContext(cacheContext_); }

void SoWinRenderArea::setEventState(SoEvent& event, const wxEvent& from) const {
  event.setTime(SbTime::getTimeOfDay());
  // Mouse and key events both inherit wxKeyboardState, but wxEvent does not, hence the run-time
  // cast across the hierarchy.
  if (const auto* keys = dynamic_cast<const wxKeyboardState*>(&from)) {
    event.setShiftDown(keys->ShiftDown());
    event.setCtrlDown(keys->ControlDown());
    event.setAltDown(keys->AltDown());
  }
  wxPoint at;
  if (const auto* mouse = dynamic_cast<const wxMouseEvent*>(&from)) at = mouse->GetPosition();
  if (const auto* key = dynamic_cast<const wxKeyEvent*>(&from)) at = key->GetPosition();
  // Window units, origin upper left -> pixels, origin lower left.
  double scale = pixelScale();
  // With a scale of 2 and a height of 600 pixels, window position (10, 20) becomes (20, 600 - 1 -
  // 40) = (20, 559). A pointer dragged below the canvas gives a negative y.
  short height = manager_->getViewportRegion().getWindowSize()[1];
  event.setPosition(SbVec2s(ClampToShort(at.x * scale), ClampToShort(height - 1 - at.y * scale)));
}

void SoWinRenderArea::processEvent(wxEvent& event) {
  wxEventType type = event.GetEventType();
  if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP) {
    const auto& key = static_cast<const wxKeyEvent&>(event);
    SoKeyboardEvent scene;
    setEventState(scene, event);
    scene.setKey(SideOfModifier(SceneKey(key.GetKeyCode()), key.GetRawKeyCode()));
    scene.setPrintableCharacter(PrintableCharacter(key));  // 0 included: else the key's own guess is used
    scene.setState(type == wxEVT_KEY_DOWN ? SoButtonEvent::DOWN : SoButtonEvent::UP);
    // The manager's answer is dropped: the canvas offers the key to its parent window whether or
    // not the scene used it.
    manager_->processEvent(&scene);
    return;
  }

  // The cast relies on the canvas passing only key and mouse events; keys have returned above.
  const auto& mouse = static_cast<const wxMouseEvent&>(event);
  if (type == wxEVT_MOTION) {
    SoLocation2Event scene;
    setEventState(scene, event);
    manager_->processEvent(&scene);
    return;
  }
  if (type == wxEVT_MOUSEWHEEL) {
    // Horizontal scrolling and events without rotation give the scene nothing.
    if (mouse.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || mouse.GetWheelRotation() == 0) return;
    SoMouseButtonEvent scene;
    setEventState(scene, event);
    scene.setButton(mouse.GetWheelRotation() > 0 ? SoMouseButtonEvent::BUTTON4 : SoMouseButtonEvent::BUTTON5);
    // A wheel has no held state, so each event becomes a full press and release, one pair however
    // large the rotation. buttonDown_ is left alone.
    scene.setState(SoButtonEvent::DOWN);
    manager_->processEvent(&scene);
    scene.setState(SoButtonEvent::UP);
    manager_->processEvent(&scene);
    return;
  }

  int index = -1;
  // Button() is true for a press, release or double click of that button. The index selects both
  // the buttonDown_ entry and the scene button, so right is BUTTON2 and middle is BUTTON3.
  if (mouse.Button(wxMOUSE_BTN_LEFT)) index = 0;
  else if (mouse.Button(wxMOUSE_BTN_RIGHT)) index = 1;
  else if (mouse.Button(wxMOUSE_BTN_MIDDLE)) index = 2;
  if (index < 0) return;
  // Toolkits differ on whether the second press of a double click comes as a press and a double
  // click or as the double click alone; the scene gets one press either way.
  if (mouse.ButtonDClick() && buttonDown_[index]) return;
  bool down = mouse.ButtonDown() || mouse.ButtonDClick();
  // For press, release, press, double click, the flag is already set at the double click, which is
  // dropped above. For press, release, double click, the release has cleared it, so the double
  // click passes as the second press.
  buttonDown_[index] = down;
  static const SoMouseButtonEvent::Button buttons[] = {SoMouseButtonEvent::BUTTON1, SoMouseButtonEvent::BUTTON2,
                                                      SoMouseButtonEvent::BUTTON3};
  SoMouseButtonEvent scene;
  setEventState(scene, event);
  scene.setButton(buttons[index]);
  scene.setState(down ? SoButtonEvent::DOWN : SoButtonEvent::UP);
  manager_->processEvent(&scene);
}
