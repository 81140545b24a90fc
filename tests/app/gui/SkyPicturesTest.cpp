// The started program's sky view as its user sees it, read back from the view's own frame buffer:
// the selected satellite's track stays drawn through the zoom steps of the keyboard and the wheel,
// and nothing behind the eye is drawn into the picture.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FrameReadback.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "ViewPages.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/StarCatalog.h"
#include "core/JulianDate.h"
#include "observations/Measurement.h"
#include "platform/sowin/SoWinRenderArea.h"
#include "predictions/SearchEvent.h"
#include "satellites/PassRecords.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "settings/TimeTickVar.h"
#include "views/LabelPlacer.h"
#include "views/SkyView.h"
#include "views/layers/FigureLayers.h"

namespace {

bool Magenta(int r, int g, int b) { return r > 200 && b > 200 && g < 60; }

// The program started at 50 N 14 E with its sky page shown and the clock stopped, and a probe at the
// end of the sky's scene.
struct SkyPictures : ::testing::Test {
  apptest::WorkDir dir;
  C3DPanel* sky = nullptr;
  C2DPanel* chart = nullptr;
  kvtest::FrameReadback* probe = nullptr;

  void SetUp() override {
    // The low Iridium and GPS passes these pictures need are in the full element file, not in the few
    // bright satellites loaded at a first start.
    const std::string ini = dir / "Ini/satellites.ini";
    std::string text = kvtest::ReadFile(ini);
    const std::string shipped = "value=[visual.txt]";
    ASSERT_NE(text.find(shipped), std::string::npos);
    text.replace(text.find(shipped), shipped.size(), "value=[gpredict.txt]");
    ASSERT_TRUE(kvtest::WriteFile(ini, text));
    apptest::StartWithViews(dir, sky, chart);
    if (HasFatalFailure()) return;
    apptest::PlaceObserver(50, 14, 300);
    probe = apptest::ShowStill<kvtest::FrameReadback>(sky);
  }

  int Satellite(const char* name) const { return apptest::SatelliteNamed(name); }
  // The first whole pass of the satellite after its epoch.
  static bool FirstPass(int satellite, double& rise, double& set) {
    const double epoch = g_satDatabase->GetSatEpoch(satellite);
    RiseSetList passes;
    if (!g_satDatabase->FindPasses(satellite, epoch, epoch + 2, passes, false, false)) return false;
    for (int i = 0; i < passes.Count(); ++i)
      if (passes[i]->start != 0 && passes[i]->end != 0) {
        rise = passes[i]->start;
        set = passes[i]->end;
        return true;
      }
    return false;
  }
  // Selects the satellite in the window and the view and shows the track of its pass.
  void ShowTrack(int satellite, double rise, double set) {
    g_mainFrame->SetSelectedSatellite(satellite);
    g_mainFrame->SetTrackMode(true);
    sky->SelectSatellite(satellite);
    const CSearchEvent pass(satellite, g_satDatabase->GetSatName(satellite), -1.0f, 0.0f, true, -1.0, -1.0, rise,
                            set, nullptr);
    ASSERT_TRUE(sky->CalcTrack(&pass));
  }
  // Waits for the view to draw after `action`.
  void DrawnAfter(const std::function<void()>& action) { apptest::DrawnAfter(probe, action); }
  void Tick(double jd) { apptest::DrawnAt(sky, probe, jd); }
  // Puts `before` into the sky's scene right before the ground and `after` right after it; false
  // without a ground.
  bool AroundTheGround(SoNode* before, SoNode* after) {
    CGLRenderSurface* ground = sky->GetSurface();
    if (!ground) return false;
    SoSeparator* root = sky->GetRoot();
    root->insertChild(before, root->findChild(ground));
    root->insertChild(after, root->findChild(ground) + 1);
    return true;
  }
  // What the user's hands do, through the canvas that has them.
  void Key(int code) {
    wxWindow* canvas = sky->GetRenderArea()->getWidget();
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = code;
    down.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(down);
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = code;
    up.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(up);
  }
  void Wheel(int rotation) {
    wxWindow* canvas = sky->GetRenderArea()->getWidget();
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetPosition(wxPoint(canvas->GetClientSize().x / 2, canvas->GetClientSize().y / 2));
    wheel.m_wheelRotation = rotation;
    wheel.m_wheelDelta = 120;
    wheel.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(wheel);
  }
  // Pixels that differ between two pictures, leaving out the head-up text in the upper left corner
  // (a target adds its line there wherever the target is).
  int Changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) const {
    int n = 0;
    for (int y = 0; y < probe->height - 150; ++y)
      for (int x = 0; x < probe->width; ++x) {
        const size_t i = (static_cast<size_t>(y) * probe->width + x) * 3;
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
      }
    return n;
  }
  bool Inside(const XYZ& p) const {
    double x, y;
    probe->Project(p, x, y);
    return x >= 0 && y >= 0 && x < probe->width && y < probe->height - 150;
  }
  // Share of the track's points inside the picture with a pixel of the colour next to them; -1 when
  // fewer than `fewest` points are inside.
  double TrackCover(const std::function<bool(int, int, int)>& colour, int fewest = 5) const {
    const TrackPointList& points = sky->GetTrackPoints();
    int inside = 0, hit = 0;
    for (int i = 1; i + 1 < points.Count(); ++i) {
      if (!points[i]->valid) continue;
      double x, y;
      probe->Project(sky->HorizontalToView(points[i]->altitude, points[i]->azimuth, 0.6), x, y);
      if (x < 2 || y < 2 || x > probe->width - 3 || y > probe->height - 3) continue;
      ++inside;
      hit += probe->Count(x, y, 1, 1, colour) > 0;
    }
    return inside < fewest ? -1.0 : static_cast<double>(hit) / inside;
  }
};

TEST_F(SkyPictures, TheTrackStaysDrawnThroughEveryZoomStepOfTheKeysAndTheWheel) {
  g_options->SkySatTrackColor->SetRGB(255, 0, 255);
  g_options->SkySatTrackShadowColor->SetRGB(255, 0, 255);
  g_options->SkyTimeTick->SetActive(false);
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Step> steps = {
      {"key numpad -", [&] { Key(WXK_NUMPAD_SUBTRACT); }}, {"wheel away", [&] { Wheel(120); }},
      {"wheel towards", [&] { Wheel(-120); }},              {"key -", [&] { Key('-'); }},
      {"key numpad +", [&] { Key(WXK_NUMPAD_ADD); }},      {"wheel away again", [&] { Wheel(120); }},
  };
  for (const char* name : {"IRIDIUM 42 [-]", "GPS BIIR-13 (PRN 02)"}) {
    const int satellite = Satellite(name);
    ASSERT_GE(satellite, 0) << name;
    double rise = 0, set = 0;
    ASSERT_TRUE(FirstPass(satellite, rise, set)) << name;
    for (int mount : {2, 1}) {
      SCOPED_TRACE(testing::Message() << name << ", mount " << mount);
      sky->SetMountType(mount);
      sky->SetZoom(40, false);
      ShowTrack(satellite, rise, set);
      const TrackPointList& points = sky->GetTrackPoints();
      ASSERT_GT(points.Count(), 10);
      const TrackPoint& middle = *points[points.Count() / 2];
      sky->LookAt(std::max(middle.altitude, 20.0), middle.azimuth, false);
      Tick((rise + set) / 2);
      kvtest::SaveScreenshot(sky, "sky_track_zoom_first");
      EXPECT_GT(TrackCover(Magenta), 0.8) << "first picture";
      for (const Step& step : steps) {
        const double fov = sky->GetFov();
        DrawnAfter(step.act);
        EXPECT_NE(sky->GetFov(), fov) << step.what << ": no zoom";
        const double cover = TrackCover(Magenta);
        if (cover < 0) continue;  // the pass no longer crosses the narrower picture
        EXPECT_GT(cover, 0.8) << step.what << " at " << sky->GetFov() << " degrees";
      }
      kvtest::SaveScreenshot(sky, "sky_track_zoom_last");
    }
  }
}

// The track of a low pass with its time labels and its rise and set captions, flipped left to right
// with the menu command and back: in every state each label and caption is drawn at its direction as
// the view projects it then, the labels on the line.
TEST_F(SkyPictures, TheTracksLabelsAndCaptionsFollowTheLineThroughAFlipAndBack) {
  g_options->SkySatTrackColor->SetRGB(255, 0, 255);
  g_options->SkySatTrackShadowColor->SetRGB(255, 0, 255);
  TimeTickSettings ticks = g_options->SkyTimeTick->GetSettings();
  ticks.SetColor(wxColour(255, 255, 0));
  g_options->SkyTimeTick->SetSettings(ticks);
  g_options->SkyTimeTick->SetActive(true);
  g_options->SkyFont->SetColour(wxColour(0, 255, 255));
  sky->ApplyFont();
  g_options->DrawSatNames->value = false;  // names in the captions' colour would be found as captions
  sky->SetDaylight(false);
  sky->SetEqGrid(false);
  sky->SetHorGrid(false);
  sky->SetConstellations(false);
  sky->SetMilkyWay(false);
  sky->SetMountType(2);
  sky->SetFlipVertical(false);
  sky->SetFlipHorizontal(false);

  // A pass whose rise and set lie within 90 degrees of azimuth, so that both captions and the line
  // between them fit one picture.
  const int satellite = Satellite("IRIDIUM 42 [-]");
  ASSERT_GE(satellite, 0);
  const double epoch = g_satDatabase->GetSatEpoch(satellite);
  RiseSetList passes;
  ASSERT_TRUE(g_satDatabase->FindPasses(satellite, epoch, epoch + 3, passes, false, false));
  double rise = 0, set = 0, middle = 0;
  for (int i = 0; i < passes.Count() && rise == 0; ++i) {
    if (passes[i]->start == 0 || passes[i]->end == 0) continue;
    SatCalcResult a{}, b{};
    ASSERT_TRUE(g_satDatabase->CalcSatAt(satellite, passes[i]->start, kCalcLook, &a));
    ASSERT_TRUE(g_satDatabase->CalcSatAt(satellite, passes[i]->end, kCalcLook, &b));
    const double span = std::fabs(WrapDegrees(b.azimuth - a.azimuth + 180) - 180);
    if (span > 90 || span < 30) continue;
    rise = passes[i]->start;
    set = passes[i]->end;
    middle = WrapDegrees(a.azimuth + (WrapDegrees(b.azimuth - a.azimuth + 180) - 180) / 2);
  }
  ASSERT_NE(rise, 0) << "no short pass";
  const double jd = rise + (set - rise) / 3;
  g_mainFrame->SetTime(jd);
  sky->SetZoom(100, false);
  sky->LookAt(30, middle, false);
  ShowTrack(satellite, rise, set);
  Tick(jd);
  ASSERT_GE(sky->GetShownLabels().Count(), 2);
  ASSERT_TRUE(sky->IsRiseMarkUp() && sky->IsSetMarkUp());

  int size = 10;
  double r, g, b;
  sky->GetTextColor(size, r, g, b);
  auto yellow = [](int r, int g, int b) { return r > 200 && g > 200 && b < 60; };
  auto cyan = [](int r, int g, int b) { return g > 200 && b > 200 && r < 60; };
  auto inside = [&](double x, double y) {
    return x > 5 && y > 5 && x < probe->width - 6 * size && y < probe->height - 150;
  };
  // Where each label and caption stands in the picture drawn last.
  auto anchors = [&] {
    std::vector<std::pair<double, double>> at;
    const TrackLabelList& labels = sky->GetShownLabels();
    for (int i = 0; i < labels.Count(); ++i) {
      at.emplace_back();
      probe->Project(sky->GetLabelViewPos(*labels[i]), at.back().first, at.back().second);
    }
    at.emplace_back();
    probe->Project(sky->GetRiseMarkPos(), at.back().first, at.back().second);
    at.emplace_back();
    probe->Project(sky->GetSetMarkPos(), at.back().first, at.back().second);
    return at;
  };
  std::vector<std::pair<double, double>> unflipped;
  for (int state = 0; state < 3; ++state) {
    const bool flipped = state == 1;
    SCOPED_TRACE(flipped ? "flipped" : state == 0 ? "before the flip" : "flipped back");
    if (state > 0)
      DrawnAfter([&] {
        g_mainFrame->GetMenuBar()->Check(ID_FLIP_HORIZONTAL, flipped);
        apptest::Command(ID_FLIP_HORIZONTAL);
      });
    ASSERT_EQ(sky->IsFlipHorizontal(), flipped);
    kvtest::SaveScreenshot(sky, "sky_flip_track_" + std::to_string(state));
    const TrackLabelList& labels = sky->GetShownLabels();
    const std::vector<std::pair<double, double>> at = anchors();
    // Each text the view placed stands beside the point of its label or mark as it projects now, and
    // its letters are drawn there.
    const std::vector<PlacedLabel>& placed = sky->GetLabelPlacer().GetPlaced();
    auto placedAt = [&](LabelRank rank, double x, double y) -> const PlacedLabel* {
      for (const PlacedLabel& p : placed) {
        const LabelBox& a = p.request.anchor;
        if (p.request.rank == rank && std::fabs((a.left + a.right) / 2 - x) < 0.5 &&
            std::fabs((a.bottom + a.top) / 2 - y) < 0.5)
          return &p;
      }
      return nullptr;
    };
    auto drawnIn = [&](const LabelBox& b, const std::function<bool(int, int, int)>& colour) {
      return probe->Count((b.left + b.right) / 2, (b.bottom + b.top) / 2, static_cast<int>(b.Width() / 2),
                          static_cast<int>(b.Height() / 2), colour);
    };
    int labelsSeen = 0;
    for (int i = 0; i < labels.Count(); ++i) {
      const auto [x, y] = at[i];
      if (!labels[i]->visible || !inside(x, y)) continue;
      EXPECT_GT(probe->Count(x, y, 6, 6, Magenta), 0) << "label " << i << " is off the line at " << x << "," << y;
      const PlacedLabel* label = placedAt(LabelRank::TimeLabel, x, y);
      if (!label) label = placedAt(LabelRank::NearTimeLabel, x, y);
      if (!label) continue;  // crowded out by a nearer one
      ++labelsSeen;
      EXPECT_GT(drawnIn(label->box, yellow), 2 * size) << "label " << i << " at " << x << "," << y;
    }
    EXPECT_GE(labelsSeen, 2);
    for (int k : {0, 1}) {
      const wxString& caption = k == 0 ? sky->GetRiseText() : sky->GetSetText();
      const auto [x, y] = at[labels.Count() + k];
      ASSERT_TRUE(inside(x, y)) << caption << " at " << x << "," << y;
      const PlacedLabel* placedCaption = placedAt(LabelRank::RiseSet, x, y);
      ASSERT_NE(placedCaption, nullptr) << caption;
      EXPECT_GT(drawnIn(placedCaption->box, cyan), 3 * size) << caption;
    }
    if (state == 0) unflipped = at;
    // The flip moved them: the checks above found each where its own direction now projects.
    double moved = 0;
    for (size_t i = 0; i < at.size(); ++i)
      moved = std::max(moved, std::hypot(at[i].first - unflipped[i].first, at[i].second - unflipped[i].second));
    if (flipped)
      EXPECT_GT(moved, 100);
    else
      EXPECT_LT(moved, 1);
  }
}

// A target star, the time labels of a pass and a measurement, each seen once in front of the eye and
// once behind it, where the projection would put a mirror image into the picture.
TEST_F(SkyPictures, NothingBehindTheEyeIsDrawnMirroredIntoThePicture) {
  TimeTickSettings ticks = g_options->SkyTimeTick->GetSettings();
  ticks.SetColor(wxColour(255, 0, 255));
  g_options->SkyTimeTick->SetSettings(ticks);
  // A pass that culminates low, so that the mirror image of its middle lies inside the picture.
  const int satellite = Satellite("IRIDIUM 42 [-]");
  ASSERT_GE(satellite, 0);
  const double epoch = g_satDatabase->GetSatEpoch(satellite);
  RiseSetList passes;
  ASSERT_TRUE(g_satDatabase->FindPasses(satellite, epoch, epoch + 3, passes, false, false));
  double rise = 0, set = 0;
  SatCalcResult middle{};
  for (int i = 0; i < passes.Count() && rise == 0; ++i) {
    if (passes[i]->start == 0 || passes[i]->end == 0) continue;
    SatCalcResult at{};
    ASSERT_TRUE(g_satDatabase->CalcSatAt(satellite, (passes[i]->start + passes[i]->end) / 2, kCalcLook, &at));
    if (at.elevation < 10 || at.elevation > 30) continue;
    rise = passes[i]->start;
    set = passes[i]->end;
    middle = at;
  }
  ASSERT_NE(rise, 0) << "no low pass";
  const double jd = (rise + set) / 2;
  g_mainFrame->SetTime(jd);
  // A bright star up at that time.
  STAR* star = nullptr;
  for (int hr : {7001, 1708, 7924, 5340, 2061, 1457, 424, 5191, 4301}) {
    STAR* s = g_astroEngine->GetBSC()->FindByHR(hr);
    g_astroEngine->UpdateStar(jd, s);
    if (s->altitude > 5 && s->altitude < 30) star = s;
  }
  ASSERT_NE(star, nullptr);
  MeasSet* measurements = g_mainFrame->GetMeasSet();
  ASSERT_NE(measurements, nullptr);
  measurements->Clear();

  g_mainFrame->SetSelectedSatellite(satellite);
  g_mainFrame->SetTrackMode(true);
  sky->SelectSatellite(satellite);
  sky->SetMountType(2);
  sky->SetZoom(90, false);
  auto track = [&](bool labels) {
    g_options->SkyTimeTick->SetActive(labels);
    const CSearchEvent pass(satellite, g_satDatabase->GetSatName(satellite), -1.0f, 0.0f, true, -1.0, -1.0, rise,
                            set, nullptr);
    ASSERT_TRUE(sky->CalcTrack(&pass));
  };
  struct Case {
    const char* what;
    double altitude, azimuth;  // where the thing is
    std::function<void(bool)> show;
    std::function<bool()> mirroredInside;
  };
  const Case cases[] = {
      {"target star's ring", star->altitude, star->azimuth,
       [&](bool on) {
         if (on)
           sky->SetTargetStar(*star);
         else
           sky->ClearTarget();
       },
       [&] { return Inside(sky->GetTargetViewPos()); }},
      {"track's time labels", middle.elevation, middle.azimuth, track,
       [&] {
         const TrackLabelList& labels = sky->GetShownLabels();
         bool any = false;
         for (int i = 0; i < labels.Count(); ++i) any = any || Inside(sky->GetLabelViewPos(*labels[i]));
         return any;
       }},
      {"measurement", star->altitude, star->azimuth + 10,
       [&](bool on) {
         measurements->Clear();
         if (!on) return;
         MeasRecord r;
         g_astroEngine->AltAzToRaDec(jd, star->altitude, star->azimuth + 10, r.raOfDate, r.decOfDate, false);
         r.jd = jd;
         r.objectNumber = 1;
         measurements->Add(r);
       },
       [&] {
         return Inside(sky->HorizontalToView(star->altitude, star->azimuth + 10, 0.0));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shot = "sky_behind_" + std::to_string(&c - cases);
    for (bool behind : {false, true}) {
      SCOPED_TRACE(behind ? "behind" : "in front");
      if (behind)
        sky->LookAt(10, WrapDegrees(c.azimuth + 200), false);
      else
        sky->LookAt(c.altitude, c.azimuth, false);
      c.show(false);
      Tick(jd);
      const std::vector<unsigned char> without = probe->rgb;
      c.show(true);
      Tick(jd);
      kvtest::SaveScreenshot(sky, shot + (behind ? "_away" : "_toward"));
      if (!behind) {
        EXPECT_GT(Changed(without, probe->rgb), 20) << "not drawn at all";
        continue;
      }
      ASSERT_TRUE(c.mirroredInside()) << "the mirror image would lie outside the picture";
      EXPECT_EQ(Changed(without, probe->rgb), 0);
    }
    c.show(false);
  }
}

// Every direction below the horizon shows the grass, not what lies behind it, whichever way the
// picture is turned: read right after the ground is drawn, with everything before it once
// black and once white, before the captions and the head-up text go over it.
TEST_F(SkyPictures, TheGroundHidesEveryDirectionBelowTheHorizon) {
  auto* behind = new kvtest::Backdrop(sky);
  auto* underCaptions = new kvtest::FrameReadback(sky);
  ASSERT_TRUE(AroundTheGround(behind, underCaptions));
  CGLRenderSurface* ground = sky->GetSurface();
  // In white light the grass is green. The daylight colouring would set the ground's colour from the
  // Sun at every tick.
  sky->SetDaylight(false);
  ground->SetColour(1, 1, 1);
  auto grass = [](const unsigned char* c) { return c[1] > 40 && c[1] > c[0] && c[1] > c[2]; };
  // The grass is opaque below the horizon: a pixel of it is the same over black and over white, while
  // a gap in the ground shows black over black and white over white.
  auto alike = [](const unsigned char* a, const unsigned char* b) { return std::equal(a, a + 3, b); };
  struct Case {
    int mount;
    double elevation, azimuth, fov;
    bool flipH, flipV;
  };
  const Case cases[] = {
      {1, 0, 98, 100, false, false},  {1, 0, 131, 100, false, false}, {1, 0, 270, 100, false, false},
      {1, 10, 200, 60, false, false}, {1, 0, 98, 100, true, false},   {1, 0, 45, 100, false, true},
      {2, 0, 0, 100, false, false},   {2, 0, 250, 100, true, false},  {2, 30, 120, 100, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mount " << c.mount << ", el " << c.elevation << " az " << c.azimuth << ", fov "
                                    << c.fov << (c.flipH ? ", flipped left-right" : "")
                                    << (c.flipV ? ", upside down" : ""));
    sky->SetMountType(c.mount);
    sky->SetFlipHorizontal(c.flipH);
    sky->SetFlipVertical(c.flipV);
    sky->SetZoom(c.fov, false);
    sky->LookAt(c.elevation, c.azimuth, false);
    behind->SetGrey(0);
    Tick(g_mainFrame->GetTime());
    const std::vector<unsigned char> onBlack = underCaptions->rgb;
    behind->SetGrey(255);
    apptest::RedrawAndWait(sky, probe);
    const std::vector<unsigned char>& onWhite = underCaptions->rgb;
    ASSERT_EQ(onBlack.size(), onWhite.size());
    int below = 0, bare = 0, lowest = 90;
    for (int y = 1; y < underCaptions->height; y += 4)
      for (int x = 1; x < underCaptions->width; x += 4) {
        double altitude, azimuth;
        sky->ScreenToHorizontal(x, y, altitude, azimuth);
        if (altitude > -0.5) continue;
        ++below;
        lowest = std::min(lowest, static_cast<int>(altitude));
        const size_t i = (static_cast<size_t>(y) * underCaptions->width + x) * 3;
        const unsigned char *a = &onBlack[i], *b = &onWhite[i];
        if (grass(a) && grass(b) && alike(a, b)) continue;
        if (bare++ == 0)
          ADD_FAILURE() << "pixel " << x << "," << y << " at altitude " << altitude << " is " << int(a[0]) << ","
                        << int(a[1]) << "," << int(a[2]) << " over black, " << int(b[0]) << "," << int(b[1]) << ","
                        << int(b[2]) << " over white";
      }
    EXPECT_GT(below, 3000) << "too little of the picture below the horizon to tell";
    EXPECT_EQ(bare, 0) << "of " << below << " pixels below the horizon, down to " << lowest << " degrees";
    kvtest::SaveScreenshot(sky, "sky_ground_" + std::to_string(&c - cases));
  }
  sky->GetRoot()->removeChild(behind);
  sky->SetFlipHorizontal(false);
  sky->SetFlipVertical(false);
}

// A bright star one degree up, with the target ring around it, shows over the ground's edge, and the
// ground changes no pixel at or above the horizon: read right before and right after the ground is
// drawn, in both mounts and mirrored.
TEST_F(SkyPictures, AStarOneDegreeUpShowsWithItsRingAndTheGroundCoversNothingAboveTheHorizon) {
  auto* beforeGround = new kvtest::FrameReadback(sky);
  auto* afterGround = new kvtest::FrameReadback(sky);
  ASSERT_TRUE(AroundTheGround(beforeGround, afterGround));
  sky->SetDaylight(false);

  // The first of a few bright stars that crosses one degree of altitude within a day and a half of
  // the evening of 2024-01-18.
  STAR* star = nullptr;
  double jd = 0;
  const double from = CalendarToJd(2024, 1, 18, 18, 0, 0, 0);
  for (int hr : {5340, 2491, 1713, 7001}) {
    STAR* s = g_astroEngine->GetBSC()->FindByHR(hr);
    ASSERT_NE(s, nullptr);
    auto above = [&](double t) {
      g_astroEngine->UpdateStar(t, s);
      return s->altitude - 1.0;
    };
    for (double t = from; t < from + 1.5 && jd == 0; t += 10.0 / 1440) {
      if ((above(t) < 0) == (above(t + 10.0 / 1440) < 0)) continue;
      double lo = t, hi = t + 10.0 / 1440;
      for (int k = 0; k < 40; ++k) ((above(lo) < 0) == (above((lo + hi) / 2) < 0) ? lo : hi) = (lo + hi) / 2;
      jd = (lo + hi) / 2;
    }
    if (jd != 0) {
      star = s;
      break;
    }
  }
  ASSERT_NE(star, nullptr);
  g_mainFrame->SetTime(jd);
  g_astroEngine->UpdateStar(jd, star);
  ASSERT_NEAR(star->altitude, 1.0, 1e-3);
  const double azimuth = star->azimuth;
  sky->SetTargetStar(*star);

  struct Case {
    int mount;
    bool flipped;
    double fov;
  } cases[] = {{2, false, 20}, {2, true, 20}, {1, false, 20}, {2, false, 100}, {1, true, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mount " << c.mount << (c.flipped ? ", flipped" : "") << ", fov " << c.fov);
    sky->SetMountType(c.mount);
    sky->SetFlipHorizontal(c.flipped);
    sky->SetZoom(c.fov, false);
    sky->LookAt(c.fov / 10, azimuth, false);
    Tick(jd);
    const std::string shot = "sky_star_one_degree_" + std::to_string(&c - cases);
    kvtest::SaveScreenshot(sky, shot);

    // The star's light at its place, above the horizon at its own column, and the green ring.
    double x, y, hx, hy;
    probe->Project(sky->HorizontalToView(star->altitude, azimuth, 0.3), x, y);
    probe->Project(sky->HorizontalToView(0.0, azimuth, 0.0), hx, hy);
    ASSERT_GT(std::hypot(x - hx, y - hy), 2.0) << "the star is not clear of the horizon in this picture";
    EXPECT_GT(probe->Count(x, y, 2, 2, [](int r, int g, int b) { return r + g + b > 450; }), 0)
        << "no star at " << x << "," << y;
    int ring = 0;
    for (int dy = -30; dy <= 30; ++dy)
      for (int dx = -30; dx <= 30; ++dx) {
        const double d = std::hypot(dx, dy);
        if (d < 15 || d > 27) continue;
        double altitude, az;
        sky->ScreenToHorizontal(static_cast<int>(x) + dx, static_cast<int>(y) + dy, altitude, az);
        if (altitude < 0.15) continue;
        ring += probe->Count(x + dx, y + dy, 0, 0, [](int r, int g, int b) { return g > 120 && g > r + 60 && g > b + 60; });
      }
    EXPECT_GT(ring, 20) << "no ring above the horizon";

    // Nothing at or above the horizon is changed by the ground.
    ASSERT_EQ(beforeGround->rgb.size(), afterGround->rgb.size());
    int above = 0, covered = 0;
    for (int py = 0; py < afterGround->height; py += 2)
      for (int px = 0; px < afterGround->width; px += 2) {
        double altitude, az;
        sky->ScreenToHorizontal(px, py, altitude, az);
        if (altitude < 0.15) continue;
        ++above;
        const size_t i = (static_cast<size_t>(py) * afterGround->width + px) * 3;
        if (std::equal(&beforeGround->rgb[i], &beforeGround->rgb[i] + 3, &afterGround->rgb[i])) continue;
        if (covered++ == 0)
          ADD_FAILURE() << "pixel " << px << "," << py << " at altitude " << altitude << " changed by the ground";
      }
    EXPECT_GT(above, 10000);
    EXPECT_EQ(covered, 0) << "of " << above << " pixels above the horizon";
  }
  sky->GetRoot()->removeChild(beforeGround);
  sky->GetRoot()->removeChild(afterGround);
  sky->SetFlipHorizontal(false);
  sky->ClearTarget();
}

// Keys typed on the display's keyboard (a US layout): the main keyboard's '+' is Shift and '=', whose
// key-down the toolkit reports as '=' before it makes the '+' of it.
TEST_F(SkyPictures, PlusFromTheMainKeyboardOrTheKeypadZoomsInAndMinusZoomsOut) {
  wxWindow* canvas = sky->GetRenderArea()->getWidget();
  wxUIActionSimulator sim;
  sim.MouseMove(canvas->ClientToScreen(wxPoint(100, 100)));
  // Without a window manager the frame takes the keyboard itself, and the canvas has it once the
  // toolkit says so.
  g_mainFrame->Raise();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return g_mainFrame->IsActive(); })) << "the window never got the keyboard";
  canvas->SetFocus();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return canvas->HasFocus(); })) << "the canvas never got the keyboard";
  struct Case {
    const char* what;
    int key, modifiers;
    bool in;
  } cases[] = {
      {"+ of the main keyboard", '=', wxMOD_SHIFT, true},
      {"+ of the keypad", WXK_NUMPAD_ADD, 0, true},
      {"- of the main keyboard", '-', 0, false},
      {"- of the keypad", WXK_NUMPAD_SUBTRACT, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sky->SetZoom(40, false);
    if (c.in)
      sky->ZoomIn();
    else
      sky->ZoomOut();
    const double oneStep = sky->GetFov();
    ASSERT_NE(oneStep, 40);
    sky->SetZoom(40, false);
    sim.Char(c.key, c.modifiers);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return sky->GetFov() != 40; })) << "no zoom";
    // Whatever else the toolkit makes of the key has come by then: one step, not two.
    kvtest::WaitUntil([] { return false; }, 0.3);
    EXPECT_EQ(sky->GetFov(), oneStep);
  }
}

}  // namespace
