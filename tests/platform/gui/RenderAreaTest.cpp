#include <gtest/gtest.h>

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoIdleSensor.h>
#include <Inventor/sensors/SoTimerSensor.h>
#include <X11/Xlib.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <array>
#include <functional>
#include <vector>

#include "platform/sowin/SoWin.h"
#include "platform/sowin/SoWinGLWidget.h"
#include "platform/sowin/SoWinRenderArea.h"

namespace {

// Runs the event loop until `done` holds or `maxMs` have passed; true when `done` held.
bool RunUntil(const std::function<bool()>& done, int maxMs = 30000) {
  if (done()) return true;
  wxGUIEventLoop loop;
  wxTimer check;
  wxTimer giveUp;
  check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (done()) loop.Exit();
  });
  giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
  check.Start(5);
  giveUp.StartOnce(maxMs);
  loop.Run();
  return done();
}

void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

using Rgb = std::array<int, 3>;

// What the last draw of the scene left in the frame buffer, read back at the end of the traversal.
struct RenderLog {
  int renders = 0;
  int viewport[4] = {0, 0, 0, 0};
  std::vector<std::pair<int, int>> probes;  // GL pixels, origin lower left
  std::vector<Rgb> colours;
};

void ReadBack(void* data, SoAction* action) {
  if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  auto* log = static_cast<RenderLog*>(data);
  ++log->renders;
  glGetIntegerv(GL_VIEWPORT, log->viewport);
  log->colours.clear();
  for (auto [x, y] : log->probes) {
    unsigned char px[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    log->colours.push_back({px[0], px[1], px[2]});
  }
}

struct SceneEvent {
  enum Kind { kMotion, kButton, kKey } kind = kMotion;
  int button = 0;  // SoMouseButtonEvent::Button
  int key = 0;     // SoKeyboardEvent::Key
  char printable = 0;
  bool down = false;
  SbVec2s position;
  bool shift = false, ctrl = false, alt = false;
};

void RecordEvent(void* data, SoEventCallback* node) {
  auto* events = static_cast<std::vector<SceneEvent>*>(data);
  const SoEvent* e = node->getEvent();
  SceneEvent out;
  out.kind = SceneEvent::kMotion;
  if (e->isOfType(SoMouseButtonEvent::getClassTypeId())) {
    const auto* b = static_cast<const SoMouseButtonEvent*>(e);
    out.kind = SceneEvent::kButton;
    out.button = b->getButton();
    out.down = b->getState() == SoButtonEvent::DOWN;
  } else if (e->isOfType(SoKeyboardEvent::getClassTypeId())) {
    const auto* k = static_cast<const SoKeyboardEvent*>(e);
    out.kind = SceneEvent::kKey;
    out.key = k->getKey();
    out.printable = k->getPrintableCharacter();
    out.down = k->getState() == SoButtonEvent::DOWN;
  } else if (!e->isOfType(SoLocation2Event::getClassTypeId())) {
    return;
  }
  out.position = e->getPosition();
  out.shift = e->wasShiftDown();
  out.ctrl = e->wasCtrlDown();
  out.alt = e->wasAltDown();
  events->push_back(out);
}

// The embedding window, with the key and wheel handlers a view panel has.
class HostPanel : public wxPanel {
 public:
  explicit HostPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    // Letters are left to the default handling, everything else is the panel's.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
      keys.push_back({e.GetKeyCode(), e.GetPosition()});
      if (e.GetKeyCode() >= 'A' && e.GetKeyCode() <= 'Z') e.Skip();
    });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) { wheels.push_back(e.GetWheelRotation()); });
  }
  std::vector<std::pair<int, wxPoint>> keys;
  std::vector<int> wheels;
};

// A 200 x 100 pixel area showing an orthographic camera over x in [-2, 2], y in [-1, 1], with a
// red box in the upper-right quadrant only, drawn in base colour as the views do, then the read-back.
class RenderAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoWin::init("", "SoWin");
    frame_ = new wxFrame(nullptr, wxID_ANY, "render area", wxPoint(20, 20), wxSize(420, 320));
    panel_ = new HostPanel(frame_);
    frame_->Show();
    area_ = new SoWinRenderArea(panel_, nullptr, true, true, true);
    area_->setStealFocus(false);
    area_->setSize(SbVec2s(200, 100));

    root_ = new SoSeparator;
    root_->ref();
    auto* events = new SoEventCallback;
    events->addEventCallback(SoEvent::getClassTypeId(), &RecordEvent, &events_);
    root_->addChild(events);
    // The scene proper may be drawn from a display list made in an earlier pass, and a list being made
    // is drawn only at the end of its separator: read back behind that separator, from an uncached root.
    root_->renderCaching = SoSeparator::OFF;
    auto* scene = new SoSeparator;
    root_->addChild(scene);
    auto* camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 5);
    camera->height = 2;
    scene->addChild(camera);
    scene->addChild(new SoDirectionalLight);
    auto* model = new SoLightModel;
    model->model = SoLightModel::BASE_COLOR;
    scene->addChild(model);
    colour_ = new SoBaseColor;
    colour_->rgb.setValue(1, 0, 0);
    scene->addChild(colour_);
    auto* shift = new SoTranslation;
    shift->translation.setValue(1, 0.5f, 0);
    scene->addChild(shift);
    auto* box = new SoCube;
    box->width = 2;
    box->height = 1;
    box->depth = 1;
    scene->addChild(box);
    auto* readBack = new SoCallback;
    readBack->setCallback(&ReadBack, &log_);
    root_->addChild(readBack);
    // Upper right, upper left, lower right.
    log_.probes = {{150, 75}, {50, 75}, {150, 25}};

    area_->setSceneGraph(root_);
    area_->show();
  }

  void TearDown() override {
    delete area_;
    root_->unref();
    if (frame_) frame_->Destroy();
    wxTheApp->ProcessIdle();
  }

  bool WaitForRenders(int count) {
    return RunUntil([&] { return log_.renders >= count; });
  }

  // Waits for a 300 ms stretch without a redraw (the window system may still expose the new window
  // once or twice); false when the area keeps drawing.
  bool Settle() {
    for (int tries = 0; tries < 10; ++tries) {
      int before = log_.renders;
      RunFor(300);
      if (log_.renders == before) return true;
    }
    return false;
  }

  wxWindow* Canvas() const { return area_->getWidget(); }

  void Inject(wxEventType type, wxPoint at, int modifiers = 0) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetShiftDown(modifiers & wxMOD_SHIFT);
    event.SetControlDown(modifiers & wxMOD_CONTROL);
    event.SetAltDown(modifiers & wxMOD_ALT);
    event.SetEventObject(Canvas());
    Canvas()->GetEventHandler()->ProcessEvent(event);
  }

  void InjectKey(wxEventType type, int code, int modifiers = 0) {
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.SetShiftDown(modifiers & wxMOD_SHIFT);
    event.SetControlDown(modifiers & wxMOD_CONTROL);
    event.SetEventObject(Canvas());
    Canvas()->GetEventHandler()->ProcessEvent(event);
  }

  wxFrame* frame_ = nullptr;
  HostPanel* panel_ = nullptr;
  SoWinRenderArea* area_ = nullptr;
  SoSeparator* root_ = nullptr;
  SoBaseColor* colour_ = nullptr;
  RenderLog log_;
  std::vector<SceneEvent> events_;
};

const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlack{0, 0, 0};

TEST_F(RenderAreaTest, DrawsTheSceneWithTheRightSideUp) {
  ASSERT_TRUE(WaitForRenders(1)) << "the shown area never drew its scene";
  EXPECT_EQ(log_.viewport[2], 200);
  EXPECT_EQ(log_.viewport[3], 100);
  ASSERT_EQ(log_.colours.size(), 3u);
  EXPECT_EQ(log_.colours[0], kRed) << "upper right";
  EXPECT_EQ(log_.colours[1], kBlack) << "upper left";
  EXPECT_EQ(log_.colours[2], kBlack) << "lower right";
  EXPECT_EQ(area_->getSceneGraph(), root_);
}

// An exposure repaints the unchanged scene, which then comes from the scene library's caches.
TEST_F(RenderAreaTest, RepaintsOfAnUnchangedSceneShowIt) {
  ASSERT_TRUE(WaitForRenders(1));
  for (int pass = 2; pass <= 4; ++pass) {
    Canvas()->Refresh(false);
    ASSERT_TRUE(WaitForRenders(pass));
    EXPECT_EQ(log_.colours[0], kRed) << "pass " << pass;
    EXPECT_EQ(log_.colours[1], kBlack) << "pass " << pass;
  }
}

TEST_F(RenderAreaTest, ResizingMovesTheViewportAndTheDrawing) {
  ASSERT_TRUE(WaitForRenders(1));
  area_->setSize(SbVec2s(300, 120));
  EXPECT_EQ(area_->getViewportRegion().getWindowSize(), SbVec2s(300, 120));
  EXPECT_EQ(area_->getSize(), SbVec2s(300, 120));
  log_.probes = {{225, 90}, {75, 90}};
  int before = log_.renders;
  ASSERT_TRUE(WaitForRenders(before + 1)) << "a resize must redraw";
  RunFor(50);  // the toolkit's own size event may come after the first redraw
  EXPECT_EQ(area_->getViewportRegion().getWindowSize(), SbVec2s(300, 120));
  EXPECT_EQ(log_.viewport[2], 300);
  EXPECT_EQ(log_.viewport[3], 120);
  EXPECT_EQ(log_.colours[0], kRed);
  EXPECT_EQ(log_.colours[1], kBlack);
}

// Scene changes redraw on their own, once per batch of changes, and a scene left alone is not drawn
// again and again.
TEST_F(RenderAreaTest, RedrawsOncePerChangeAndNotWhenIdle) {
  ASSERT_TRUE(WaitForRenders(1));
  EXPECT_TRUE(Settle()) << "an unchanged scene is drawn again and again";

  colour_->rgb.setValue(0, 1, 0);
  EXPECT_TRUE(RunUntil([&] { return log_.colours[0] == kGreen; })) << "a changed scene was not redrawn";

  ASSERT_TRUE(Settle());
  int settled = log_.renders;
  root_->enableNotify(FALSE);
  colour_->rgb.setValue(0, 0, 1);
  colour_->rgb.setValue(1, 0, 0);
  RunFor(200);
  EXPECT_EQ(log_.renders, settled) << "changes drew while notification was off";
  root_->enableNotify(TRUE);
  root_->touch();
  ASSERT_TRUE(WaitForRenders(settled + 1));
  RunFor(200);
  EXPECT_EQ(log_.renders, settled + 1);
  EXPECT_EQ(log_.colours[0], kRed);
}

// Timer and idle sensors fire from the toolkit's loop, and what they change is drawn.
TEST_F(RenderAreaTest, SensorsRunFromTheEventLoop) {
  ASSERT_TRUE(WaitForRenders(1));
  int idleRuns = 0;
  SoIdleSensor idle([](void* n, SoSensor*) { ++*static_cast<int*>(n); }, &idleRuns);
  idle.schedule();

  struct Ticks {
    int count = 0;
    SoBaseColor* colour;
  } ticks{0, colour_};
  SoTimerSensor timer(
      [](void* data, SoSensor*) {
        auto* t = static_cast<Ticks*>(data);
        ++t->count;
        t->colour->rgb.setValue(t->count % 2 ? 0.0f : 1.0f, t->count % 2 ? 1.0f : 0.0f, 0);
      },
      &ticks);
  timer.setInterval(SbTime(0.02));
  int before = log_.renders;
  timer.schedule();
  EXPECT_TRUE(RunUntil([&] { return ticks.count >= 4 && log_.renders >= before + 3; }))
      << ticks.count << " ticks, " << log_.renders - before << " redraws";
  timer.unschedule();
  EXPECT_EQ(idleRuns, 1);
}

TEST_F(RenderAreaTest, ClicksAndMotionReachTheSceneWithLowerLeftOrigin) {
  ASSERT_TRUE(WaitForRenders(1));
  const SbVec2s expected(30, 100 - 1 - 20);
  wxUIActionSimulator sim;
  // From elsewhere first: the pointer may already rest where an earlier test left it.
  sim.MouseMove(Canvas()->ClientToScreen(wxPoint(150, 70)));
  RunFor(50);
  sim.MouseMove(Canvas()->ClientToScreen(wxPoint(30, 20)));
  EXPECT_TRUE(RunUntil([&] {
    for (const auto& e : events_) {
      if (e.kind == SceneEvent::kMotion && e.position == expected) return true;
    }
    return false;
  })) << "no motion to the pointer's place reached the scene ";
  events_.clear();
  sim.MouseClick(wxMOUSE_BTN_LEFT);
  sim.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(RunUntil([&] {
    int buttons = 0;
    for (const auto& e : events_) buttons += e.kind == SceneEvent::kButton;
    return buttons >= 4;
  }));
  std::vector<std::pair<int, bool>> buttons;
  for (const auto& e : events_) {
    if (e.kind != SceneEvent::kButton) continue;
    buttons.emplace_back(e.button, e.down);
    EXPECT_EQ(e.position, expected);
  }
  std::vector<std::pair<int, bool>> want = {{SoMouseButtonEvent::BUTTON1, true},
                                            {SoMouseButtonEvent::BUTTON1, false},
                                            {SoMouseButtonEvent::BUTTON2, true},
                                            {SoMouseButtonEvent::BUTTON2, false}};
  EXPECT_EQ(buttons, want);
}

// With a button held the area holds the pointer, and every motion still comes through: a drag
// reaches the scene up to where the pointer stops. (The toolkit's own hold asks for motion hints, and
// after one the motions that follow are dropped.)
TEST_F(RenderAreaTest, AHeldDragReachesTheSceneWhereThePointerStops) {
  ASSERT_TRUE(WaitForRenders(1));
  auto reached = [&](const wxPoint& at) {
    const SbVec2s want(static_cast<short>(at.x), static_cast<short>(100 - 1 - at.y));
    for (const auto& e : events_) {
      if (e.kind == SceneEvent::kMotion && e.position == want) return true;
    }
    return false;
  };
  wxUIActionSimulator sim;
  sim.MouseMove(Canvas()->ClientToScreen(wxPoint(150, 70)));
  RunFor(50);
  const wxPoint press(20, 20);
  sim.MouseMove(Canvas()->ClientToScreen(press));
  ASSERT_TRUE(RunUntil([&] { return reached(press); }));
  events_.clear();
  sim.MouseDown(wxMOUSE_BTN_LEFT);
  ASSERT_TRUE(RunUntil([&] { return !events_.empty() && events_.back().kind == SceneEvent::kButton; }));
  ASSERT_TRUE(Canvas()->HasCapture());
  // The pointer moves as a hand moves it, through a connection of its own to the display, while the
  // program takes what has come in now and then.
  Display* hand = XOpenDisplay(nullptr);
  ASSERT_NE(hand, nullptr);
  wxPoint at = press;
  for (int step = 1; step <= 160; ++step) {
    at = wxPoint(press.x + step, press.y + step / 3);
    const wxPoint screen = Canvas()->ClientToScreen(at);
    XWarpPointer(hand, None, DefaultRootWindow(hand), 0, 0, 0, 0, screen.x, screen.y);
    XFlush(hand);
    if (step % 7 == 0) wxTheApp->Yield(true);
  }
  XSync(hand, False);
  XCloseDisplay(hand);
  EXPECT_TRUE(RunUntil([&] { return reached(at); }, 5000)) << "the drag never reached where the pointer stopped";
  sim.MouseUp(wxMOUSE_BTN_LEFT);
  EXPECT_TRUE(RunUntil([&] { return !Canvas()->HasCapture(); }));
}

TEST_F(RenderAreaTest, ButtonsWheelAndModifiersAsTheSceneLibraryNamesThem) {
  ASSERT_TRUE(WaitForRenders(1));
  struct Case {
    wxEventType type;
    int modifiers;
    int button;
    bool down;
  };
  const Case cases[] = {
      {wxEVT_MIDDLE_DOWN, wxMOD_SHIFT, SoMouseButtonEvent::BUTTON3, true},
      {wxEVT_MIDDLE_UP, wxMOD_CONTROL, SoMouseButtonEvent::BUTTON3, false},
      {wxEVT_LEFT_DOWN, wxMOD_ALT, SoMouseButtonEvent::BUTTON1, true},
      {wxEVT_LEFT_UP, wxMOD_SHIFT | wxMOD_CONTROL, SoMouseButtonEvent::BUTTON1, false},
  };
  for (const Case& c : cases) {
    events_.clear();
    Inject(c.type, wxPoint(0, 99), c.modifiers);
    ASSERT_EQ(events_.size(), 1u);
    const SceneEvent& e = events_[0];
    EXPECT_EQ(e.button, c.button);
    EXPECT_EQ(e.down, c.down);
    EXPECT_EQ(e.position, SbVec2s(0, 0)) << "the bottom row is scene row 0";
    EXPECT_EQ(e.shift, (c.modifiers & wxMOD_SHIFT) != 0);
    EXPECT_EQ(e.ctrl, (c.modifiers & wxMOD_CONTROL) != 0);
    EXPECT_EQ(e.alt, (c.modifiers & wxMOD_ALT) != 0);
  }

  // A double click gives the scene one press whether or not the toolkit sent a press before it.
  events_.clear();
  for (wxEventType t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP,
                        wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_RIGHT_UP}) {
    Inject(t, wxPoint(5, 5));
  }
  std::vector<std::pair<int, bool>> got;
  for (const auto& e : events_) got.emplace_back(e.button, e.down);
  std::vector<std::pair<int, bool>> want = {{1, true}, {1, false}, {1, true}, {1, false},
                                            {2, true}, {2, false}, {2, true}, {2, false}};
  EXPECT_EQ(got, want);

  // The wheel is a press and release of buttons 4 (away from the user) and 5, and the embedding
  // window still gets the wheel event.
  events_.clear();
  for (int rotation : {120, -120}) {
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetPosition(wxPoint(5, 5));
    wheel.m_wheelRotation = rotation;
    wheel.m_wheelDelta = 120;
    Canvas()->GetEventHandler()->ProcessEvent(wheel);
  }
  got.clear();
  for (const auto& e : events_) got.emplace_back(e.button, e.down);
  want = {{SoMouseButtonEvent::BUTTON4, true}, {SoMouseButtonEvent::BUTTON4, false},
          {SoMouseButtonEvent::BUTTON5, true}, {SoMouseButtonEvent::BUTTON5, false}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(panel_->wheels, (std::vector<int>{120, -120}));
}

TEST_F(RenderAreaTest, TypedKeyArrivesAsAKeyboardEventAndAtTheHost) {
  ASSERT_TRUE(WaitForRenders(1));
  wxUIActionSimulator sim;
  sim.MouseMove(Canvas()->ClientToScreen(wxPoint(40, 40)));
  // The display has no window manager, and the X focus is wherever the last program left it: none at
  // all when that program's focused window went, and typed keys are then dropped by the server. The
  // frame takes the focus itself, and the canvas has it once the toolkit says so, not merely asks.
  frame_->Raise();
  ASSERT_TRUE(RunUntil([&] { return frame_->IsActive(); }, 30000)) << "the frame never got the keyboard";
  Canvas()->SetFocus();
  ASSERT_TRUE(RunUntil([&] { return Canvas()->HasFocus(); }, 30000)) << "the canvas never got the keyboard";
  std::vector<int> chars;
  Canvas()->Bind(wxEVT_CHAR, [&](wxKeyEvent& e) { chars.push_back(e.GetUnicodeKey()); });
  events_.clear();
  sim.Char('g');
  auto keyEvents = [&] {
    std::vector<SceneEvent> keys;
    for (const auto& e : events_) {
      if (e.kind == SceneEvent::kKey) keys.push_back(e);
    }
    return keys;
  };
  // A loaded machine may take its time between the server and the toolkit.
  ASSERT_TRUE(RunUntil([&] { return keyEvents().size() >= 2; }, 30000)) << "no key reached the scene";
  auto keys = keyEvents();
  EXPECT_EQ(keys[0].key, SoKeyboardEvent::G);
  EXPECT_EQ(keys[0].printable, 'g');
  EXPECT_TRUE(keys[0].down);
  EXPECT_EQ(keys[1].key, SoKeyboardEvent::G);
  EXPECT_FALSE(keys[1].down);
  ASSERT_FALSE(panel_->keys.empty()) << "the host window lost its key events";
  EXPECT_EQ(panel_->keys[0].first, 'G');
  // The host skipped the letter, so the toolkit went on to make a character of it.
  ASSERT_TRUE(RunUntil([&] { return !chars.empty(); }, 30000));
  EXPECT_EQ(chars[0], 'g');
}

TEST_F(RenderAreaTest, KeyCodesMapToTheSceneLibraryKeys) {
  struct Case {
    int code;
    int modifiers;
    int key;
    char printable;
  };
  const Case cases[] = {
      {'A', 0, SoKeyboardEvent::A, 'a'},
      {'A', wxMOD_SHIFT, SoKeyboardEvent::A, 'A'},
      {'Z', 0, SoKeyboardEvent::Z, 'z'},
      {'5', 0, SoKeyboardEvent::NUMBER_5, '5'},
      {',', 0, SoKeyboardEvent::COMMA, ','},
      {WXK_SPACE, 0, SoKeyboardEvent::SPACE, ' '},
      {WXK_F3, 0, SoKeyboardEvent::F3, 0},
      {WXK_F12, 0, SoKeyboardEvent::F12, 0},
      {WXK_LEFT, 0, SoKeyboardEvent::LEFT_ARROW, 0},
      {WXK_DOWN, wxMOD_CONTROL, SoKeyboardEvent::DOWN_ARROW, 0},
      {WXK_PAGEUP, 0, SoKeyboardEvent::PAGE_UP, 0},
      {WXK_PAGEDOWN, 0, SoKeyboardEvent::PAGE_DOWN, 0},
      {WXK_NUMPAD7, 0, SoKeyboardEvent::PAD_7, '7'},
      {WXK_NUMPAD_ADD, 0, SoKeyboardEvent::PAD_ADD, 0},
      {WXK_ESCAPE, 0, SoKeyboardEvent::ESCAPE, 0},
      {WXK_DELETE, 0, SoKeyboardEvent::KEY_DELETE, 0},
      {WXK_RETURN, 0, SoKeyboardEvent::RETURN, 0},
      {WXK_SHIFT, wxMOD_SHIFT, SoKeyboardEvent::LEFT_SHIFT, 0},
      {WXK_CONTROL, wxMOD_CONTROL, SoKeyboardEvent::LEFT_CONTROL, 0},
      {WXK_MENU, 0, SoKeyboardEvent::UNDEFINED, 0},
  };
  for (const Case& c : cases) {
    events_.clear();
    panel_->keys.clear();
    InjectKey(wxEVT_KEY_DOWN, c.code, c.modifiers);
    InjectKey(wxEVT_KEY_UP, c.code, c.modifiers);
    ASSERT_EQ(events_.size(), 2u) << c.code;
    EXPECT_EQ(events_[0].key, c.key) << c.code;
    EXPECT_EQ(events_[0].printable, c.printable) << c.code;
    EXPECT_TRUE(events_[0].down);
    EXPECT_FALSE(events_[1].down);
    EXPECT_EQ(events_[0].shift, (c.modifiers & wxMOD_SHIFT) != 0) << c.code;
    EXPECT_EQ(events_[0].ctrl, (c.modifiers & wxMOD_CONTROL) != 0) << c.code;
    // The host sees the key down at the same place in its own coordinates.
    ASSERT_EQ(panel_->keys.size(), 1u) << c.code;
    EXPECT_EQ(panel_->keys[0].first, c.code);
    const SbVec2s& at = events_[0].position;
    EXPECT_EQ(panel_->keys[0].second, wxPoint(at[0], 100 - 1 - at[1]) + Canvas()->GetPosition()) << c.code;
  }
}

// Input kinds switched off at construction are not translated; steal-focus is a plain setting.
TEST_F(RenderAreaTest, InputKindsCanBeLeftOut) {
  SoWinRenderArea quiet(panel_, "quiet", true, false, false);
  EXPECT_EQ(quiet.getWidget()->GetName(), "quiet");
  EXPECT_TRUE(quiet.isStealFocus());
  quiet.setStealFocus(false);
  EXPECT_FALSE(quiet.isStealFocus());
  std::vector<SceneEvent> seen;
  auto* root = new SoSeparator;
  auto* events = new SoEventCallback;
  events->addEventCallback(SoEvent::getClassTypeId(), &RecordEvent, &seen);
  root->addChild(events);
  quiet.setSceneGraph(root);
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  quiet.getWidget()->GetEventHandler()->ProcessEvent(press);
  wxMouseEvent release(wxEVT_LEFT_UP);
  quiet.getWidget()->GetEventHandler()->ProcessEvent(release);
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = 'A';
  quiet.getWidget()->GetEventHandler()->ProcessEvent(key);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(panel_->keys.size(), 1u) << "the host still gets its keys";
}

// The parent window may go first (its children with it); the area must then let go without touching
// the destroyed canvas.
TEST_F(RenderAreaTest, SurvivesItsParentWindow) {
  ASSERT_TRUE(WaitForRenders(1));
  frame_->Destroy();
  frame_ = nullptr;
  wxTheApp->ProcessIdle();
  EXPECT_EQ(area_->getWidget(), nullptr);
  area_->setSize(SbVec2s(10, 10));
  area_->show();
  EXPECT_EQ(area_->getSize(), SbVec2s(0, 0));
  colour_->rgb.setValue(0, 1, 0);
  RunFor(100);
}

}  // namespace
