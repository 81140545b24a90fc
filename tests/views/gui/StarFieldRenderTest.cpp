// The star field's node and the sky figures drawn in a render area of their own: a perspective camera
// at the centre of the sky sphere as in the sky view, the nodes under test, and the frame read back
// after them. The shipped bright-star catalogue at a summer night at 50 N 14 E.
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <wx/image.h>

#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "StarFieldViews.h"
#include "astro/PlanetObserver.h"
#include "astro/Star.h"
#include "satellites/ObserverState.h"
#include "astro/StarCatalog.h"
#include "platform/sowin/SoWin.h"
#include "platform/sowin/SoWinRenderArea.h"
#include "views/StarField.h"
#include "views/ViewTarget.h"
#include "views/layers/FigureLayers.h"

namespace {

using startest_views::kSummerNight;
using startest_views::kVegaHr;
using Rgb = std::array<int, 3>;

constexpr int kWidth = 400, kHeight = 300;

// The sky view's scene: the sphere of radius 22 less the depth around the eye, y to the zenith.
class SkyLikeView : public startest_views::StarsView {
 public:
  explicit SkyLikeView(wxWindow* parent) : StarsView(parent) {}
  XYZ HorizontalToView(double altitude, double azimuth, double depth) override {
    return SphericalToXYZ(altitude * kDegToRad, azimuth * kDegToRad, 0, 22 - depth, flip ? -1 : 1);
  }
  HorizontalSegments& Constellations() { return m_constellationSegments; }
  HorizontalSegments& MilkyWay() { return m_milkyWaySegments; }
};

// What the last drawing left in the frame buffer.
struct Frame {
  int renders = 0;
  std::vector<unsigned char> pixels;  // RGB rows from the bottom
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
};

// With KV_SCREENSHOT_DIR set, the frame as <folder>/<name>.png for a look by eye.
void SavePicture(const Frame& frame, const std::string& name) {
  const std::string folder = kvtest::ScreenshotDir();
  if (folder.empty() || frame.pixels.empty()) return;
  wxImage image(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb c = frame.At(x, y);
      image.SetRGB(x, kHeight - 1 - y, c[0], c[1], c[2]);
    }
  image.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

void ReadBack(void* data, SoAction* action) {
  if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  auto* frame = static_cast<Frame*>(data);
  frame->pixels.assign(static_cast<std::size_t>(kWidth) * kHeight * 3, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, frame->pixels.data());
  ++frame->renders;
}

// The process works in the shipped data folder while it lives, where the pictures are found.
class InDataFolder {
 public:
  InDataFolder() {
    char buffer[4096];
    old_ = getcwd(buffer, sizeof buffer) ? buffer : ".";
    EXPECT_EQ(chdir(kvtest::ShippedPath("").c_str()), 0);
  }
  ~InDataFolder() { EXPECT_EQ(chdir(old_.c_str()), 0); }

 private:
  std::string old_;
};

class SkyRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoWin::init("", "SoWin");
    view->SetCenter(70, 80);
    view->SetViewRadius(40);
    view->SetViewSize(60);
    field = new CStars3DCoin(nullptr, view);
    view->SetField(field);

    area = new SoWinRenderArea(view, nullptr, true, false, false);
    area->setStealFocus(false);
    area->setSize(SbVec2s(kWidth, kHeight));
    root = new SoSeparator;
    root->ref();
    root->renderCaching = SoSeparator::OFF;
    camera = new SoPerspectiveCamera;
    camera->position.setValue(0, 0, 0);
    camera->nearDistance = 0.5f;
    camera->farDistance = 23.5f;
    camera->heightAngle = static_cast<float>(60 * kDegToRad);
    Aim();
    root->addChild(camera);
    layers = new SoSeparator;
    layers->renderCaching = SoSeparator::OFF;
    root->addChild(layers);
    auto* readBack = new SoCallback;
    readBack->setCallback(&ReadBack, &frame);
    root->addChild(readBack);
    window.frame->Show();
    area->setSceneGraph(root);
    area->show();
  }
  void TearDown() override {
    SavePicture(frame, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    delete area;
    root->unref();
  }
  void Aim() {
    const XYZ t = SphericalToXYZ(view->GetCenterAltitude() * kDegToRad, view->GetCenterAzimuth() * kDegToRad, 0, 100,
                                 view->flip ? -1 : 1);
    camera->pointAt(SbVec3f(static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.z)),
                    SbVec3f(0, 1, 0));
  }
  // Draws once more and waits for the picture.
  void Draw() {
    const int before = frame.renders;
    root->touch();
    ASSERT_TRUE(kvtest::WaitUntil([&] { return frame.renders > before; })) << "the scene was not drawn";
  }
  // Pixel of a horizontal direction at a depth; false when it is off the picture.
  bool PixelOf(double altitude, double azimuth, double depth, int& x, int& y) {
    const XYZ p = view->HorizontalToView(altitude, azimuth, depth);
    SbVec3f screen;
    camera->getViewVolume(static_cast<float>(kWidth) / kHeight)
        .projectToScreen(SbVec3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)), screen);
    x = static_cast<int>(std::lround(screen[0] * kWidth));
    y = static_cast<int>(std::lround(screen[1] * kHeight));
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
  }
  // Brightest channel sum within r pixels of (x, y).
  int Brightest(int x, int y, int r) const {
    int best = 0;
    for (int j = std::max(0, y - r); j <= std::min(kHeight - 1, y + r); ++j)
      for (int i = std::max(0, x - r); i <= std::min(kWidth - 1, x + r); ++i) {
        const Rgb c = frame.At(i, j);
        best = std::max(best, c[0] + c[1] + c[2]);
      }
    return best;
  }
  int CountPixels(const std::function<bool(const Rgb&)>& pick) const {
    int n = 0;
    for (int j = 0; j < kHeight; ++j)
      for (int i = 0; i < kWidth; ++i) n += pick(frame.At(i, j));
    return n;
  }
  void UpdateStars() {
    field->UpdateStars(kSummerNight, view->GetViewFov(), view->GetViewRadius(), view->GetCenterAltitude(),
                       view->GetCenterAzimuth());
  }
  STAR* Vega() const { return engine->GetBSC()->FindByHR(kVegaHr); }

  InDataFolder folder;
  startest_views::ClockHost host{kSummerNight};
  std::unique_ptr<CAstroEngine> engine = startest_views::ShippedEngine();
  startest_views::ViewWindow<SkyLikeView> window;
  SkyLikeView* view = window.view;
  CStars3DCoin* field = nullptr;
  SoWinRenderArea* area = nullptr;
  SoSeparator* root = nullptr;
  SoSeparator* layers = nullptr;
  SoPerspectiveCamera* camera = nullptr;
  Frame frame;
};

TEST_F(SkyRenderTest, BrightStarsShineWhereTheyStandAndNowhereElse) {
  layers->addChild(field->GetNode());
  // Only the brightest stars, drawn as if the limit were far fainter.
  view->SetLimit(1.0);
  view->k1Var.value = 600;
  view->starColour[0] = 255;
  view->starColour[1] = view->starColour[2] = 0;
  UpdateStars();
  const VisibleStarList& list = field->GetVisibleStars();
  ASSERT_GE(list.Count(), 1);
  ASSERT_LE(list.Count(), 5);
  Draw();
  int x, y;
  ASSERT_TRUE(PixelOf(Vega()->altitude, Vega()->azimuth, 0.3, x, y));
  const Rgb centre = frame.At(x, y);
  EXPECT_GT(centre[0], 200) << x << "," << y;
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
  // A sprite of half-size 5 + 1 pixels, fading outward.
  EXPECT_GT(frame.At(x + 3, y)[0], 20);
  EXPECT_LT(frame.At(x + 3, y)[0], centre[0] - 50);
  EXPECT_EQ(frame.At(x + 8, y)[0], 0);
  // Away from every listed star the sky stays black.
  std::vector<std::pair<int, int>> stars;
  for (int i = 0; i < list.Count(); ++i) {
    int sx, sy;
    PixelOf(list[i].star->altitude, list[i].star->azimuth, 0.3, sx, sy);
    stars.emplace_back(sx, sy);
  }
  int lit = 0;
  for (int j = 0; j < kHeight; ++j)
    for (int i = 0; i < kWidth; ++i) {
      bool nearStar = false;
      for (auto [sx, sy] : stars) nearStar = nearStar || (std::abs(i - sx) <= 8 && std::abs(j - sy) <= 8);
      if (!nearStar) lit += frame.At(i, j) != Rgb{0, 0, 0};
    }
  EXPECT_EQ(lit, 0);
}

TEST_F(SkyRenderTest, TheSelectionMarkerShowsWithoutStarsAndThePairIsJoined) {
  layers->addChild(field->GetNode());
  view->SetLimit(-5.0);
  UpdateStars();
  ASSERT_EQ(field->GetVisibleStars().Count(), 0);
  Draw();
  EXPECT_EQ(CountPixels([](const Rgb& c) { return c != Rgb{0, 0, 0}; }), 0);

  engine->UpdateStar(kSummerNight, Vega());
  view->GetViewTarget()->SetStar(Vega());
  Draw();
  int x, y;
  ASSERT_TRUE(PixelOf(Vega()->altitude, Vega()->azimuth, 0, x, y));
  // A green ring of half-size 25 pixels: green around it, the centre dark.
  const int green = CountPixels([](const Rgb& c) { return c[1] > 100 && c[0] == 0 && c[2] == 0; });
  EXPECT_GT(green, 50);
  EXPECT_GT(Brightest(x, y, 25), 100);
  EXPECT_EQ(Brightest(x, y, 10), 0);
  EXPECT_EQ(Brightest(x, y, 80) , Brightest(x, y, 26));

  // The second star of a pair: a red line from the target to it.
  STAR* deneb = engine->GetBSC()->FindByHR(7924);
  engine->UpdateStar(kSummerNight, deneb);
  view->GetViewTarget()->SetSecondStar(deneb);
  Draw();
  SavePicture(frame, "SelectedStarPair");
  int x2, y2;
  ASSERT_TRUE(PixelOf(deneb->altitude, deneb->azimuth, 0.1, x2, y2));
  const Rgb middle = frame.At((x + x2) / 2, (y + y2) / 2);
  const Rgb nearMiddle = frame.At((x + x2) / 2 + ((y2 > y) == (x2 > x) ? 1 : -1), (y + y2) / 2);
  EXPECT_TRUE(middle[0] > 200 || nearMiddle[0] > 200) << middle[0] << " " << nearMiddle[0];

  // A target below the horizon has no marker.
  view->GetViewTarget()->SetStar(engine->GetBSC()->FindByHR(startest_views::kSiriusHr));
  engine->UpdateStar(kSummerNight, view->GetViewTarget()->GetStar());
  ASSERT_LT(view->GetViewTarget()->GetStar()->altitude, 0);
  Draw();
  EXPECT_EQ(CountPixels([](const Rgb& c) { return c != Rgb{0, 0, 0}; }), 0);
}

TEST_F(SkyRenderTest, ConstellationAndMilkyWaySegmentsInTheirColours) {
  layers->addChild(new CGLRenderConstellations(view));
  layers->addChild(new CGLRenderMilkyway(view));
  view->Constellations().push_back({60, 60});
  view->Constellations().push_back({80, 60});
  view->MilkyWay().push_back({70, 70});
  view->MilkyWay().push_back({70, 95});
  Draw();
  int x, y;
  ASSERT_TRUE(PixelOf(70, 60, 0.25, x, y));
  EXPECT_GE(Brightest(x, y, 1), 3 * 75);  // the constellation colour, 80 grey
  EXPECT_LE(Brightest(x, y, 1), 3 * 85);
  int x1, y1, x2, y2;
  ASSERT_TRUE(PixelOf(70, 70, 0.25, x1, y1));
  ASSERT_TRUE(PixelOf(70, 95, 0.25, x2, y2));
  EXPECT_GE(Brightest((x1 + x2) / 2, (y1 + y2) / 2, 1), 3 * 55);  // the Milky Way's, 60 grey
  EXPECT_LE(Brightest((x1 + x2) / 2, (y1 + y2) / 2, 1), 3 * 65);

  view->constellations = false;
  view->milkyWay = false;
  Draw();
  EXPECT_EQ(CountPixels([](const Rgb& c) { return c != Rgb{0, 0, 0}; }), 0);
}

class ShadowRenderTest : public SkyRenderTest {
 protected:
  void SetUp() override {
    SkyRenderTest::SetUp();
    layers->addChild(new CGLRenderAntisolar(view));
    SetPlanetObserver(MakePlanetObserver(50, 14, 300));
    view->GetSolarSystem()->SetTime(kSummerNight);
    view->GetSolarSystem()->sun->Update(kSummerNight);
    // Look at the antisolar point at 500 km, below the horizon in the south at midnight.
    double dec, ra;
    const ObserverState observer(kSummerNight);
    CGLRenderAntisolar::CalcAntisolarPoint(*view->GetSolarSystem()->sun, 500, 6378.14, observer, elevation, azimuth,
                                           dec, ra);
    view->SetCenter(elevation, azimuth);
    view->SetViewSize(100);
    camera->heightAngle = static_cast<float>(100 * kDegToRad);
    Aim();
  }
  void TearDown() override {
    SetPlanetObserver(PlanetObserver());
    SkyRenderTest::TearDown();
  }
  double elevation = 0, azimuth = 0;  // of the antisolar point at 500 km
  int Umbra() const { return CountPixels([](const Rgb& c) { return c == Rgb{100, 100, 100}; }); }
  int Penumbra() const { return CountPixels([](const Rgb& c) { return c == Rgb{50, 50, 50}; }); }
};

TEST_F(ShadowRenderTest, CirclesAndPointUntilTheUmbraHasEnded) {
  view->umbra = true;
  view->penumbra = true;
  Draw();
  SavePicture(frame, "ShadowBothCircles");
  EXPECT_GT(Umbra(), 100);
  EXPECT_GT(Penumbra(), 100);

  // Far beyond the end of the umbra's cone nothing of the layer is drawn, not the penumbra either.
  view->shadowLevel = 3e6;
  Draw();
  EXPECT_EQ(CountPixels([](const Rgb& c) { return c != Rgb{0, 0, 0}; }), 0);

  // With the penumbra alone the antisolar point follows its circle, in its colour.
  view->umbra = false;
  view->shadowLevel = 500;
  Draw();
  EXPECT_EQ(Umbra(), 0);
  EXPECT_GT(Penumbra(), 100);
  int x, y;
  ASSERT_TRUE(PixelOf(elevation, azimuth, 0, x, y));
  EXPECT_EQ(x, kWidth / 2);
  EXPECT_EQ(Brightest(x, y, 1), 3 * 50);

  view->penumbra = false;
  Draw();
  EXPECT_EQ(CountPixels([](const Rgb& c) { return c != Rgb{0, 0, 0}; }), 0);
}

TEST_F(SkyRenderTest, GroundBelowTheHorizonInItsColourRebuiltOnFlips) {
  auto* ground = new CGLRenderSurface(view);
  layers->addChild(ground);
  view->SetCenter(0, 180);
  Aim();
  ground->SetColour(0, 1, 0);
  Draw();
  EXPECT_EQ(ground->GetBuildCount(), 1);
  int x, y;
  ASSERT_TRUE(PixelOf(-20, 180, 0, x, y));
  EXPECT_GT(Brightest(x, y, 3), 30);
  const Rgb low = frame.At(x, y);
  EXPECT_EQ(low[0], 0);
  EXPECT_EQ(low[2], 0);
  // Nothing of the ground shows above the horizon, not even a degree up, where its top ring still is.
  for (double altitude : {15.0, 1.0}) {
    ASSERT_TRUE(PixelOf(altitude, 180, 0, x, y));
    EXPECT_EQ(Brightest(x, y, 1), 0) << altitude;
  }

  Draw();
  EXPECT_EQ(ground->GetBuildCount(), 1);
  view->flip = true;
  Aim();
  Draw();
  EXPECT_EQ(ground->GetBuildCount(), 2);
  ASSERT_TRUE(PixelOf(-20, 180, 0, x, y));
  EXPECT_GT(Brightest(x, y, 3), 30);
  Draw();
  EXPECT_EQ(ground->GetBuildCount(), 2);
  view->flip = false;
  Draw();
  EXPECT_EQ(ground->GetBuildCount(), 3);
}

}  // namespace
