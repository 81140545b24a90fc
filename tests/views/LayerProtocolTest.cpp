// What every overlay layer shares: it takes part only in drawing (bounding-box, event and other
// traversals end at it), the projection of scene points to pixels, and the clipper of the grid
// labels. No display is needed.
#include <gtest/gtest.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>

#include "views/GLLayer.h"

namespace {

// The one override is empty, so whatever the tests below see a layer do to an action comes from
// its base class.
class DrawNothing : public CGLRenderLayer {
 public:
  DrawNothing() : CGLRenderLayer(nullptr) {}
  void GLRender(SoGLRenderAction*) override {}
};

// The database must be initialised before any node is created. The root is referenced by hand
// because applying an action references and unreferences its node, and a count that fell back to
// zero would delete the graph. The unref in TearDown releases the root and its children.
struct LayerTraversal : ::testing::Test {
  static void SetUpTestSuite() { SoDB::init(); }
  void SetUp() override {
    root = new SoSeparator;
    root->ref();
  }
  void TearDown() override { root->unref(); }
  SoSeparator* root = nullptr;
};

TEST_F(LayerTraversal, ABoundingBoxTraversalEndsAtALayer) {
  auto* cube = new SoCube;
  root->addChild(cube);
  // The same action serves both passes, since each apply starts from an empty box. The first pass
  // is the control: without it, the empty result after the layer goes in at index 0 could also
  // come from a cube that never had a box.
  SoGetBoundingBoxAction box{SbViewportRegion(100, 100)};
  box.apply(root);
  ASSERT_FALSE(box.getBoundingBox().isEmpty()) << "a cube alone has a box";

  root->insertChild(new DrawNothing, 0);
  box.apply(root);
  EXPECT_TRUE(box.getBoundingBox().isEmpty()) << "the cube after the layer took part";
}

void Count(void* counter, SoEventCallback*) { ++*static_cast<int*>(counter); }

TEST_F(LayerTraversal, AnEventTraversalEndsAtALayerAsHandled) {
  int before = 0, after = 0;
  auto* first = new SoEventCallback;
  first->addEventCallback(SoLocation2Event::getClassTypeId(), &Count, &before);
  auto* second = new SoEventCallback;
  second->addEventCallback(SoLocation2Event::getClassTypeId(), &Count, &after);
  root->addChild(first);
  root->addChild(new DrawNothing);
  root->addChild(second);

  SoHandleEventAction handler{SbViewportRegion(100, 100)};
  SoLocation2Event motion;
  motion.setPosition(SbVec2s(10, 10));
  handler.setEvent(&motion);
  handler.apply(root);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  // Count never marks the event as handled, so this flag comes from the layer.
  EXPECT_TRUE(handler.isHandled());
}

TEST_F(LayerTraversal, AnyOtherActionThatReachesALayerIsEnded) {
  auto* layer = new DrawNothing;
  root->addChild(layer);
  SoSearchAction search;
  // Calling doAction directly, without apply, leaves the layer as the only node that can end the
  // action. A search shows this in its terminated flag, an event action in its handled flag.
  layer->doAction(&search);
  EXPECT_TRUE(search.hasTerminated());

  SoHandleEventAction handler{SbViewportRegion(100, 100)};
  SoLocation2Event motion;
  handler.setEvent(&motion);
  layer->doAction(&handler);
  EXPECT_TRUE(handler.isHandled());
}

// The pixels of a scene point are where the scene library's own projection puts it, for the
// perspective of the sky and the orthographic chart alike, with the origin at the lower left.
TEST(PixelSpaceTest, ProjectsAsTheSceneLibraryDoes) {
  SbViewVolume sky;
  sky.perspective(static_cast<float>(60.0 * M_PI / 180.0), 1.5f, 1.0f, 23.5f);
  sky.rotateCamera(SbRotation(SbVec3f(1, 0, 0), 0.3f) * SbRotation(SbVec3f(0, 1, 0), -0.7f));
  SbViewVolume chart;
  chart.ortho(-95, 95, -95, 95, 1, 100);
  chart.translateCamera(SbVec3f(20, -10, 10));
  chart.rotateCamera(SbRotation(SbVec3f(0, 0, 1), 1.2f));
  const int W = 600, H = 400;
  for (const SbViewVolume* volume : {&sky, &chart}) {
    SbMatrix view, projection;
    volume->getMatrices(view, projection);
    // Inventor transforms row vectors, so view comes first and projection second.
    const SbMatrix combined = view * projection;
    double m[4][4];
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m[r][c] = combined[r][c];
    PixelSpace space(m, W, H);
    EXPECT_EQ(space.Width(), W);
    EXPECT_EQ(space.Height(), H);
    for (const SbVec3f& p : {SbVec3f(-3, 2, -20), SbVec3f(5, -1, -15), SbVec3f(30, 40, 0), SbVec3f(-60, 10, 5)}) {
      SbVec3f screen;
      // The result runs from 0 to 1 across the volume, so 0.5, 0.5 stands for pixel 300, 200. The
      // tolerances below come to 0.6 pixel in x and 0.4 in y.
      volume->projectToScreen(p, screen);
      double x, y, depth;
      space.ProjectToPixels(XYZ(p[0], p[1], p[2]), x, y, depth);
      EXPECT_NEAR(x, screen[0] * W, 1e-3 * W);
      EXPECT_NEAR(y, screen[1] * H, 1e-3 * H);
    }
  }
}

// Both arrays hold x, y of the first end, then x, y of the second. Where result is 0 nothing of
// the line is left to draw, and out repeats in because rejected ends stay untouched.
struct ClipCase {
  const char* what;
  float in[4];
  int result;
  float out[4];
};

// Rectangle 0..100 by 0..50; ends moved to the top edge come 2 below it, to the right edge 3 left of it.
TEST(LineClipperTest, ClipsToTheRectangleAndPullsRightAndTopEndsInside) {
  // Pulling an end inside changes one coordinate and does not slide it along the line: from 60,10
  // to 140,30 the right edge is met at 100,20 and the end becomes 97,20, not 97,19.25. An end in a
  // corner region may need the other edge: from 150,100 to 50,25 the line is still at y 62.5 where
  // x is 100, so the top edge decides and gives x 83.3333.
  const ClipCase cases[] = {
      {"both inside", {10, 10, 90, 40}, 1, {10, 10, 90, 40}},
      {"ends on the right and top edges count as inside", {100, 50, 50, 25}, 1, {100, 50, 50, 25}},
      {"out through the right edge", {50, 25, 150, 25}, 1, {50, 25, 97, 25}},
      {"out through the top edge", {50, 25, 50, 75}, 1, {50, 25, 50, 48}},
      {"out through the left edge", {50, 25, -50, 25}, 1, {50, 25, 0, 25}},
      {"out through the bottom edge", {50, 25, 50, -25}, 1, {50, 25, 50, 0}},
      {"slanting out through the right edge", {60, 10, 140, 30}, 1, {60, 10, 97, 20}},
      {"first end beyond the left, second beyond the right", {-50, 25, 150, 25}, 1, {0, 25, 97, 25}},
      {"from the top-right corner region in through the top", {150, 100, 50, 25}, 1, {83.3333f, 48, 50, 25}},
      {"from the bottom-right corner region in through the right", {120, -5, 50, 25}, 1, {97, 3.5714f, 50, 25}},
      {"corner region to corner region", {-10, -10, 110, 60}, 1, {7.1429f, 0, 92.8571f, 48}},
      {"wholly left", {-20, 10, -5, 40}, 0, {-20, 10, -5, 40}},
      {"wholly above", {10, 60, 90, 70}, 0, {10, 60, 90, 70}},
      {"both in the same corner side", {-10, 60, 20, 80}, 0, {-10, 60, 20, 80}},
      {"past the top-left corner", {-10, 40, 10, 70}, 0, {-10, 40, 10, 70}},
      {"past the bottom-right corner", {90, -30, 130, 10}, 0, {90, -30, 130, 10}},
  };
  for (const ClipCase& c : cases) {
    LineClipper clipper(0, 0, 100, 50, 2, 3);
    float p[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    EXPECT_EQ(clipper.Clip(p[0], p[1], p[2], p[3]), c.result) << c.what;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], c.out[i], 1e-3) << c.what << ", coordinate " << i;
  }
}

}  // namespace
