// The view panel base outside its tick: its pictures and cursor, its size handling, the body refresh
// interval, pointing at a satellite, and the star-size answers it gives the solar system.
#include <gtest/gtest.h>

#include <filesystem>

#include "GuiTestSupport.h"
#include "ViewBaseTestSupport.h"
#include "settings/IntVar.h"

namespace {
using viewtest::ProbeView;
using viewtest::ViewWorld;

// The event is handled before the call returns and stays with the caller, who can then ask whether
// the view skipped it.
void SendSize(CSatellitePanel& view, wxSizeEvent& event) {
  event.SetEventObject(&view);
  view.GetEventHandler()->ProcessEvent(event);
}
}  // namespace

TEST(ViewPanel, ItsPicturesLoadWhateverTheFolderCaseAndMissingOnesStayEmptyWithoutAWord) {
  ViewWorld world;
  {
    kvtest::LogCatcher log;
    // This view is made before the picture folder exists, so it shows the empty state; the log
    // catcher lives only for this block.
    ProbeView bare(world.frame);
    EXPECT_FALSE(bare.GetSatBitmap().IsOk());
    EXPECT_FALSE(bare.SelectedSatBitmap().IsOk());
    EXPECT_FALSE(bare.SelectedStarBitmap().IsOk());
    EXPECT_FALSE(bare.DragCursor().IsOk());
    EXPECT_EQ(log.text, "");
  }
  namespace fs = std::filesystem;
  // The shipped folder "Bitmaps" is copied under a lower-case name, so on a case-sensitive file
  // system loading works only if the case is ignored.
  fs::copy(fs::path(kvtest::ShippedPath("Bitmaps")), fs::path(world.dir / "bitmaps"), fs::copy_options::recursive);
  ProbeView view(world.frame);
  EXPECT_TRUE(view.GetSatBitmap().IsOk());
  EXPECT_TRUE(view.SelectedSatBitmap().IsOk());
  EXPECT_TRUE(view.SelectedStarBitmap().IsOk());
  EXPECT_TRUE(view.DragCursor().IsOk());
}

TEST(ViewPanel, ASizeEventCountsOnlyOnceTheSceneExistsAndTheWindowWasShown) {
  ViewWorld world;
  ProbeView& view = *world.view;
  view.SetSize(400, 300);
  view.SetViewer(0, 0);
  view.SetViewSize(30.0);

  // The window counts as shown but the scene is not ready, so just that second condition holds the
  // size back. The next step turns the two round.
  world.host.shown = true;
  wxSizeEvent early(wxSize(400, 300), view.GetId());
  SendSize(view, early);
  EXPECT_TRUE(early.GetSkipped());
  EXPECT_EQ(view.GetViewerWidth(), 0);
  EXPECT_EQ(view.GetViewerHeight(), 0);
  EXPECT_EQ(view.viewerSizeCalls, 0);
  EXPECT_EQ(view.GetBodyRefreshInterval(), 1.0);

  view.MakeSceneReady();
  world.host.shown = false;
  wxSizeEvent hidden(wxSize(400, 300), view.GetId());
  SendSize(view, hidden);
  EXPECT_EQ(view.GetViewerHeight(), 0);
  EXPECT_EQ(view.viewerSizeCalls, 0);

  world.host.shown = true;
  wxSizeEvent ready(wxSize(400, 300), view.GetId());
  SendSize(view, ready);
  EXPECT_TRUE(ready.GetSkipped());
  const wxSize client = view.GetClientSize();
  ASSERT_GT(client.GetHeight(), 0);
  // The viewer takes the client area and not the size in the event, as the two can differ by the
  // window's borders.
  EXPECT_EQ(view.GetViewerWidth(), client.GetWidth());
  EXPECT_EQ(view.GetViewerHeight(), client.GetHeight());
  EXPECT_EQ(view.extentUpdates, 1);
  EXPECT_EQ(view.viewerSizeCalls, 1);
  // Degrees per pixel times a fifth gives the allowed turn, and the sky turns 15 degrees in 3600
  // seconds. A client height of 300 would give 0.1 * 0.2 * 240 = 4.8 seconds.
  EXPECT_DOUBLE_EQ(view.GetBodyRefreshInterval(), 30.0 / client.GetHeight() * 0.2 * 3600.0 / 15.0);

  // Without the options (start-up or shut-down) the event is kept from the toolkit's own handling.
  COptions* options = g_options;
  g_options = nullptr;
  wxSizeEvent noOptions(wxSize(400, 300), view.GetId());
  SendSize(view, noOptions);
  // The options are put back before anything is checked, because the views and later tests depend
  // on the global pointer.
  g_options = options;
  EXPECT_FALSE(noOptions.GetSkipped());
  EXPECT_EQ(view.viewerSizeCalls, 1);
}

TEST(ViewPanel, TheBodyRefreshIntervalIsTheTimeTheSkyTakesToTurnAFifthOfAPixel) {
  ViewWorld world;
  struct Case {
    double viewSize;
    int height;
    double interval;  // seconds
  } cases[] = {
      {30.0, 600, 2.4},
      {360.0, 480, 18.0},  // fields wider than 180 degrees count as 180
      {30.0, 0, 1.0},      // no height yet: the previous value stays
      {0.0, 600, 1.0},
  };
  for (const Case& c : cases) {
    // Each case gets a new view, so the value that stays when the height or field is zero is the
    // initial 1.0 and not the previous case's result.
    ProbeView view(world.frame);
    view.SetViewSize(c.viewSize);
    view.SetViewer(500, c.height);
    view.UpdateBodyRefreshInterval();
    EXPECT_NEAR(view.GetBodyRefreshInterval(), c.interval, 1e-12) << c.viewSize << " " << c.height;
  }
}

TEST(ViewPanel, CentringOnASatelliteBelowTheHorizonPointsAtTheHorizonInItsAzimuth) {
  ViewWorld world;
  ProbeView& view = *world.view;
  const double below = ViewWorld::TimeBelow(0, ViewWorld::Start(), -20.0);
  const double above = ViewWorld::TimeAbove(0, ViewWorld::Start(), 20.0);
  ASSERT_NE(below, 0.0);
  ASSERT_NE(above, 0.0);
  for (double jd : {below, above}) {
    SatCalcResult r;
    ASSERT_TRUE(g_satDatabase->CalcSatAt(0, jd, kCalcLook, &r));
    view.CenterOnSatellite(0, jd, false);
    // The elevation is held at 0 from below: 20 degrees under the horizon looks at 0, while a
    // satellite above it keeps its own elevation. The azimuth is passed on unchanged.
    EXPECT_EQ(view.lastLookElevation, std::max(r.elevation, 0.0));
    EXPECT_EQ(view.lastLookAzimuth, r.azimuth);
  }
  EXPECT_EQ(view.lookAts, 2);
  // Indices start at 0, so the satellite count is the first one that does not exist; it must be
  // ignored and leave the number of looks at two.
  view.CenterOnSatellite(g_satDatabase->GetSatCount(), above, false);
  EXPECT_EQ(view.lookAts, 2);
}

TEST(ViewPanel, StarSizesComeFromTheViewsVariablesOrTheirDefaults) {
  ViewWorld world;
  // The pointers start out null, so one view can first be asked without variables and then with
  // them. They refer to variables owned by the options.
  class WithVars : public ProbeView {
   public:
    using ProbeView::ProbeView;
    CSpinVar* GetStarK1Var() const override { return k1; }
    CSpinVar* GetStarK2Var() const override { return k2; }
    CSpinVar* GetStarSizeVar() const override { return size; }
    CSpinVar* k1 = nullptr;
    CSpinVar* k2 = nullptr;
    CSpinVar* size = nullptr;
  };
  WithVars view(world.frame);
  EXPECT_EQ(view.GetStarK1(), 5);
  EXPECT_EQ(view.GetStarK2(), 5);
  EXPECT_EQ(view.GetStarSize(), 5);
  view.k1 = g_options->SkyStarK1;
  view.k2 = g_options->SkyStarK2;
  view.size = g_options->SkyStarSize;
  // Three different values make a swap between the answers show up.
  view.k1->SetValue(120);
  view.k2->SetValue(80);
  view.size->SetValue(9);
  EXPECT_EQ(view.GetStarK1(), 120);
  EXPECT_EQ(view.GetStarK2(), 80);
  EXPECT_EQ(view.GetStarSize(), 9);
}
