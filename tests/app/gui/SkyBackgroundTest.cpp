// The daylight sky of the sky view in the running program: its grid, its colours and what it draws.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>
#include <wx/notebook.h>

#include <array>
#include <cmath>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "ViewPages.h"
#include "app/KestravonFrame.h"
#include "astro/Planet.h"
#include "views/Sky.h"
#include "views/SkyView.h"

namespace {

using Rgb = std::array<int, 3>;

// What the sky view's last frame showed at some pixels, and whether depth writes were on when it began.
struct FrameLog {
  int renders = 0;
  std::vector<std::pair<int, int>> probes;
  std::vector<Rgb> colours;
  bool depthWritesAtStart = false;
};

void AtFrameStart(void* data, SoAction* action) {
  if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  auto* log = static_cast<FrameLog*>(data);
  GLboolean writes = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
  log->depthWritesAtStart = writes == GL_TRUE;
}

void AtFrameEnd(void* data, SoAction* action) {
  if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  auto* log = static_cast<FrameLog*>(data);
  log->colours.clear();
  for (auto [x, y] : log->probes) {
    unsigned char px[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    log->colours.push_back({px[0], px[1], px[2]});
  }
  ++log->renders;
}

class SkyBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.Start());
    sky = apptest::FindViewPage<C3DPanel>();
    ASSERT_NE(sky, nullptr);
    g_mainFrame->GetNotebook()->SetSelection(g_mainFrame->GetNotebook()->FindPage(sky));
    // The fresh installation's real-time start came with the page: the tests set the time themselves.
    g_mainFrame->StopTimeRun();
    ASSERT_NE(sky->GetSky(), nullptr) << "the shipped settings draw the sky";
    sky->SetDaylight(true);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return sky->GetViewerWidth() > 300 && sky->GetViewerHeight() > 200; }))
        << "the sky page never got its size";
    // Upright, whatever the shipped mount: the probes above the centre are sky, not ground.
    sky->SetMountType(2);
    sky->SetFlipVertical(false);
    sky->SetFov(90.0, false);
    sky->LookAt(30.0, 180.0, false);

    auto* start = new SoCallback;
    start->setCallback(&AtFrameStart, &log);
    sky->GetRoot()->insertChild(start, 0);
    auto* end = new SoCallback;
    end->setCallback(&AtFrameEnd, &log);
    sky->GetRoot()->addChild(end);
  }

  void TearDown() override { dir.Close(); }

  // Puts the Sun where the test wants it and lets the view take it as the tick does.
  void SetSun(double altitude, double azimuth) {
    CPlanet* sun = sky->GetSolarSystem()->sun;
    sun->altitude = altitude;
    sun->azimuth = azimuth;
    sky->UpdateSkyColors(g_mainFrame->GetTime());
  }

  bool Redraw() {
    const int before = log.renders;
    sky->TouchScene(true);
    return kvtest::WaitUntil([&] { return log.renders > before; });
  }

  apptest::WorkDir dir;
  C3DPanel* sky = nullptr;
  FrameLog log;
};

// At the observer (latitude 0, longitude 0) on 2024 June 21, 12:00 UT, the Sun stands 66 degrees high in
// the north; looking south, the program's own clock and view tick give a blue sky.
TEST_F(SkyBackground, ADaylightSkyIsBlueAwayFromTheSunAndDaylightOffDrawsNone) {
  const int w = sky->GetViewerWidth(), h = sky->GetViewerHeight();
  log.probes = {{w / 2, h / 2}, {w / 4, 3 * h / 4}, {3 * w / 4, 2 * h / 3}};
  g_mainFrame->SetTimeAndRedraw(2460483.0);
  ASSERT_TRUE(kvtest::WaitUntil([&] { return sky->GetSolarSystem()->sun->altitude > 60.0; }))
      << "the Sun stays at " << sky->GetSolarSystem()->sun->altitude;
  ASSERT_TRUE(Redraw());
  ASSERT_TRUE(Redraw()) << "a second frame, after the sky left its state behind";
  kvtest::SaveScreenshot(sky, "sky-daylight");
  for (const Rgb& c : log.colours) {
    EXPECT_GT(c[2], 120) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_GT(c[2], c[0] + 40);
    EXPECT_GT(c[2], c[1]);
  }
  // The depth writes the sky switched off are on again when the next frame is cleared.
  EXPECT_TRUE(log.depthWritesAtStart);

  double r, g, b, luminance;
  sky->GetSkyColorAt(XYZ(0.0, 1.0, 0.0), r, g, b, luminance);
  EXPECT_GT(b, r);
  EXPECT_NEAR(luminance, 0.30 * r + 0.59 * g + 0.11 * b, 1e-12);

  sky->SetDaylight(false);
  EXPECT_FALSE(sky->GetSky()->IsDaylightOn());
  sky->GetSkyColorAt(XYZ(0.0, 1.0, 0.0), r, g, b, luminance);
  EXPECT_EQ(r + g + b + luminance, 0.0);
  ASSERT_TRUE(Redraw());
  kvtest::SaveScreenshot(sky, "sky-daylight-off");
  for (const Rgb& c : log.colours) EXPECT_LT(c[2], 60) << c[0] << " " << c[1] << " " << c[2];
}

TEST_F(SkyBackground, TheGridCoversTheWindowInFiftyPixelCellsAndSharesItsRows) {
  SetSun(20.0, 90.0);
  sky->SetViewerSize(120, 80);
  ASSERT_EQ(sky->GetSkyGridColumns(), 4);
  ASSERT_EQ(sky->GetSkyGridRows(), 2);
  const std::vector<SkyGridRecord>& grid = sky->GetSkyGrid();
  ASSERT_EQ(grid.size(), 8u);
  double sum = 0.0;
  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 4; ++k) {
      const SkyGridRecord& rec = grid[j * 4 + k];
      EXPECT_EQ(rec.upperXY[0], 50.0 * k);
      EXPECT_EQ(rec.upperXY[1], 50.0 * (j + 1));
      // The colour at the vertex is the sky's toward the pixel.
      double r, g, b, luminance;
      sky->GetSkyColorAt(sky->PixelToDirection(rec.upperXY[0], rec.upperXY[1]), r, g, b, luminance);
      EXPECT_DOUBLE_EQ(rec.upper[2], b);
      EXPECT_DOUBLE_EQ(rec.upperLuminance, luminance);
      EXPECT_GT(rec.upper[2], 0.1);
      if (j > 0) {
        EXPECT_EQ(rec.lower[2], grid[k].upper[2]);
        EXPECT_EQ(rec.lowerLuminance, grid[k].upperLuminance);
      }
      sum += rec.lowerLuminance + rec.upperLuminance;
    }
  EXPECT_NEAR(sky->GetSkyGridLuminance(), sum / 16.0, 1e-12);

  // Unchanged inputs keep the grid; forcing, a turn of the camera or a new grid recompute it.
  auto& scribble = const_cast<SkyGridRecord&>(grid[5]);
  const double blue = scribble.upper[2];
  scribble.upper[2] = -1.0;
  sky->UpdateSkyGrid(false);
  EXPECT_EQ(grid[5].upper[2], -1.0) << "recomputed with nothing changed";
  sky->UpdateSkyGrid(true);
  EXPECT_EQ(grid[5].upper[2], blue);

  scribble.upper[2] = -1.0;
  sky->LookAt(35.0, 180.0, true);
  EXPECT_NE(grid[5].upper[2], -1.0) << "the camera turned";

  sky->SetViewerSize(120, 80);
  EXPECT_GT(grid[5].upperXY[1], 0.0) << "a grid made again for the same size must be filled";
  EXPECT_GT(grid[5].upper[2], 0.1);
}

// Mirroring the view mirrors the sky with it at once: the grid is the sky toward each pixel again, and
// the bright side stays with the Sun.
TEST_F(SkyBackground, AHorizontalFlipMirrorsTheSkyAtOnce) {
  SetSun(15.0, 120.0);
  sky->SetFov(60.0, false);
  sky->LookAt(15.0, 120.0, true);
  const std::vector<SkyGridRecord>& grid = sky->GetSkyGrid();
  ASSERT_FALSE(grid.empty());
  for (bool flipped : {true, false}) {
    // The main window's flip command: the setting, the view turned without a refresh, then a tick.
    sky->SetFlipHorizontal(flipped);
    sky->LookAt(sky->GetCenterAltitude(), sky->GetCenterAzimuth(), false);
    sky->OnTimeChanged(g_mainFrame->GetTime());
    for (const SkyGridRecord& rec : grid) {
      double r, g, b, luminance;
      sky->GetSkyColorAt(sky->PixelToDirection(rec.upperXY[0], rec.upperXY[1]), r, g, b, luminance);
      ASSERT_NEAR(rec.upperLuminance, luminance, 1e-9) << flipped << " at " << rec.upperXY[0] << "," << rec.upperXY[1];
    }
    double r, g, b, toSun, away;
    sky->GetSkyColorAt(sky->PixelToDirection(sky->GetViewerWidth() / 2.0, sky->GetViewerHeight() / 2.0), r, g, b,
                       toSun);
    XYZ opposite = sky->HorizontalToView(15.0, 300.0, 0.0);
    opposite.Normalize();
    sky->GetSkyColorAt(opposite, r, g, b, away);
    EXPECT_GT(toSun, away) << flipped;
  }
}

// Looking into the Sun the whole grid is white: it is drawn at 0.8 of its colour.
TEST_F(SkyBackground, AVeryBrightSkyIsToneDown) {
  SetSun(40.0, 180.0);
  sky->SetFov(2.0, false);
  sky->LookAt(40.0, 180.0, true);
  sky->UpdateSkyGrid(true);
  ASSERT_GE(sky->GetSkyGridLuminance(), 0.999);
  const int w = sky->GetViewerWidth(), h = sky->GetViewerHeight();
  log.probes = {{w / 8, h / 2}, {7 * w / 8, h / 2}, {w / 2, h / 8}};
  ASSERT_TRUE(Redraw());
  kvtest::SaveScreenshot(sky, "sky-bright");
  for (const Rgb& c : log.colours)
    for (int v : c) EXPECT_NEAR(v, 204, 3);
}

}  // namespace
