// The tool layers drawn in the started program's chart and sky: what each layer adds to a picture of the view
// (read back from the frame being drawn) lies where its tool belongs, and nothing is added when the
// tool has nothing to show.
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <wx/notebook.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FrameReadback.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "app/KestravonFrame.h"
#include "astro/AstroEngine.h"
#include "observations/Measurement.h"
#include "views/ChartView.h"
#include "views/SkyView.h"
#include "views/FinderStore.h"
#include "views/GLLayer.h"
#include "views/GLTextFont.h"
#include "views/ViewTarget.h"
#include "views/layers/ToolLayers.h"

using apptest::WorkDir;

namespace {

struct Pixel {
  int x, y;  // origin lower left
};

// The last layer of the scene: keeps a copy of the picture drawn so far and the projection.
using Readback = kvtest::FrameReadback;

// The protected distance-measurement state of a view, reached through a member pointer of a subclass.
struct DistanceAccess : CSatellitePanel {
  static void Set(CSatellitePanel* view, bool shown, double startAlt, double startAz, double endAlt, double endAz) {
    view->*(&DistanceAccess::m_distanceShown) = shown;
    view->*(&DistanceAccess::m_distStartAlt) = startAlt;
    view->*(&DistanceAccess::m_distStartAz) = startAz;
    view->*(&DistanceAccess::m_distEndAlt) = endAlt;
    view->*(&DistanceAccess::m_distEndAz) = endAz;
  }
};

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

double DistanceToPolyline(const Pixel& p, const std::vector<std::pair<double, double>>& line) {
  double best = 1e9;
  for (size_t i = 1; i < line.size(); ++i)
    best = std::min(best, DistanceToSegment(p.x, p.y, line[i - 1].first, line[i - 1].second, line[i].first,
                                            line[i].second));
  return best;
}

// 2026-01-01 0h UT.
constexpr double kMidnight = 2461041.5;

struct ToolLayers : ::testing::Test {
  WorkDir dir;
  CSatelliteCoinPanel* view = nullptr;
  Readback* probe = nullptr;

  void SetUp() override { ASSERT_TRUE(dir.Start()); }
  // Shows the sky's or the chart's page, still, looking at altitude 50, azimuth 180 with a field of
  // 100 degrees, with the read-back at the end of its scene.
  void Show(bool sky) {
    wxNotebook* book = g_mainFrame->GetNotebook();
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
      auto* page = dynamic_cast<CSatelliteCoinPanel*>(book->GetPage(i));
      if (page && (dynamic_cast<C3DPanel*>(page) != nullptr) == sky) view = page;
    }
    ASSERT_NE(view, nullptr);
    book->SetSelection(book->FindPage(view));
    kvtest::WaitUntil([&] { return view->IsShownOnScreen() && view->GetClientSize().GetHeight() > 100; });
    // A still picture at night at the site (midnight at longitude 0): the clock does not move the sky
    // between two drawings, and the hour the tests run at cannot bring a daylight sky that tints what
    // the layers draw.
    if (g_mainFrame->IsTimeRunning()) g_mainFrame->StopTimeRun();
    g_mainFrame->SetTimeAndRedraw(kMidnight);
    const wxSize size = view->GetClientSize();
    view->SetViewerSize(size.x, size.y);
    view->SetFov(100.0, false);
    view->LookAt(50.0, 180.0, true);
    probe = new Readback(view);
    view->GetRoot()->addChild(probe);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return probe->renders > 0; })) << "the view never drew";
  }
  void TearDown() override { dir.Close(); }

  // The picture after one more drawing.
  std::vector<unsigned char> Draw() {
    const int before = probe->renders;
    view->TouchScene(true);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return probe->renders > before; }));
    return probe->rgb;
  }
  // Pixels that differ between two pictures.
  std::vector<Pixel> Changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) const {
    std::vector<Pixel> out;
    if (a.size() != b.size()) {
      ADD_FAILURE() << "the view changed size";
      return out;
    }
    for (int y = 0; y < probe->height; ++y)
      for (int x = 0; x < probe->width; ++x) {
        const size_t i = (static_cast<size_t>(y) * probe->width + x) * 3;
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) out.push_back({x, y});
      }
    return out;
  }
  // The pixels of horizontal directions in this view.
  std::vector<std::pair<double, double>> ToPixels(const std::vector<HorizontalPoint>& points) const {
    std::vector<std::pair<double, double>> out;
    for (const HorizontalPoint& p : points) {
      double x, y;
      probe->Project(view->HorizontalToView(p.altitude, p.azimuth, 0.0), x, y);
      out.emplace_back(x, y);
    }
    return out;
  }
  std::pair<double, double> ToPixel(double altitude, double azimuth) const {
    return ToPixels({HorizontalPoint{altitude, azimuth}})[0];
  }
  // A measurement of the place seen now; its own time is a day earlier, since the shipped settings
  // place measurements for the window's time.
  static MeasRecord Record(double altitude, double azimuth, int object) {
    const double jd = g_mainFrame->GetTime();
    MeasRecord r;
    g_astroEngine->AltAzToRaDec(jd, altitude, azimuth, r.raOfDate, r.decOfDate, false);
    r.jd = jd - 1.0;
    r.objectNumber = object;
    r.stationNumber = 7;
    return r;
  }
  // Every changed pixel lies on the outline (or, when given, within `spot` pixels of `centre`), and
  // every vertex of the outline has a changed pixel beside it.
  static void ExpectOutline(const std::vector<Pixel>& changed, const std::vector<std::pair<double, double>>& line,
                            std::pair<double, double> centre = {-1e9, -1e9}, double spot = 0) {
    ASSERT_FALSE(changed.empty());
    int off = 0;
    for (const Pixel& p : changed)
      if (DistanceToPolyline(p, line) > 2.0 && std::hypot(p.x - centre.first, p.y - centre.second) > spot) ++off;
    EXPECT_EQ(off, 0) << "pixels away from the outline";
    for (const auto& [vx, vy] : line) {
      const bool near = std::any_of(changed.begin(), changed.end(),
                                    [&](const Pixel& p) { return std::hypot(p.x - vx, p.y - vy) <= 2.0; });
      EXPECT_TRUE(near) << "no line at " << vx << ", " << vy;
    }
  }
};

TEST_F(ToolLayers, FinderDrawsTheActiveEyepieceCircleAndCcdFrameAroundTheCentre) {
  Show(false);
  CFinderStore* store = g_mainFrame->GetFinderStore();
  ASSERT_NE(store, nullptr);
  store->GetEyepieces().clear();
  store->GetCcds().clear();
  const std::vector<unsigned char> empty = Draw();
  EXPECT_TRUE(Changed(empty, Draw()).empty()) << "the picture is still";

  Eyepiece eyepiece;
  eyepiece.field = 30.0;
  eyepiece.status = false;
  store->GetEyepieces().push_back(eyepiece);
  EXPECT_TRUE(Changed(empty, Draw()).empty()) << "an inactive eyepiece is not drawn";

  store->GetEyepieces()[0].status = true;
  const double alt0 = view->GetCenterAltitude(), az0 = view->GetCenterAzimuth();
  EXPECT_NEAR(alt0, 50.0, 1e-6);
  ExpectOutline(Changed(empty, Draw()), ToPixels(CGLRenderFinder::EyepieceOutline(alt0, az0, 30.0)));

  store->GetEyepieces()[0].drawCenter = true;
  const std::pair<double, double> centre = ToPixel(alt0, az0);
  const std::vector<Pixel> withCentre = Changed(empty, Draw());
  EXPECT_TRUE(std::any_of(withCentre.begin(), withCentre.end(), [&](const Pixel& p) {
    return std::hypot(p.x - centre.first, p.y - centre.second) <= 1.5;
  })) << "the centre mark";

  store->GetEyepieces().clear();
  CCD ccd;
  ccd.status = true;
  ccd.width = 40.0;
  ccd.height = 10.0;
  ccd.rotation = 90.0;
  ccd.green = 255;
  store->GetCcds().push_back(ccd);
  kvtest::SaveScreenshot(view, "chart_ccd_frame");
  ExpectOutline(Changed(empty, Draw()), ToPixels(CGLRenderFinder::CcdOutline(alt0, az0, ccd, g_mainFrame->GetTime())));
  // Turned a quarter, the long side runs up and down the picture.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const Pixel& p : Changed(empty, Draw())) {
    minX = std::min<double>(minX, p.x);
    maxX = std::max<double>(maxX, p.x);
    minY = std::min<double>(minY, p.y);
    maxY = std::max<double>(maxY, p.y);
  }
  EXPECT_GT(maxY - minY, 2.0 * (maxX - minX));
}

TEST_F(ToolLayers, DistanceRulerJoinsItsEndsOnceTheyArePartedByAnArcSecond) {
  Show(false);
  const std::vector<unsigned char> none = Draw();
  DistanceAccess::Set(view, true, 40.0, 150.0, 40.0, 150.0);
  EXPECT_TRUE(Changed(none, Draw()).empty()) << "right after the click nothing is drawn";
  DistanceAccess::Set(view, true, 40.0, 150.0, 40.0, 150.0 + 0.5 / 3600.0);
  EXPECT_TRUE(Changed(none, Draw()).empty()) << "half an arc second";

  DistanceAccess::Set(view, true, 40.0, 150.0, 60.0, 240.0);
  kvtest::SaveScreenshot(view, "chart_distance");
  const std::vector<Pixel> changed = Changed(none, Draw());
  const auto a = ToPixel(60.0, 240.0), b = ToPixel(40.0, 150.0);
  const double midX = (a.first + b.first) / 2, midY = (a.second + b.second) / 2;
  ASSERT_FALSE(changed.empty());
  // An end point is a square of 3 x 3 pixels round the end, wherever within its pixel the end falls:
  // pixels whose centres lie up to 1.5 pixels either way, counted by their lower left corners.
  auto atEnd = [](const Pixel& p, const std::pair<double, double>& end) {
    return std::fabs(p.x - end.first) <= 2.0 && std::fabs(p.y - end.second) <= 2.0;
  };
  int off = 0;
  for (const Pixel& p : changed) {
    // The line, its end points, or the angle written from the midpoint on.
    const bool onLine =
        DistanceToSegment(p.x, p.y, a.first, a.second, b.first, b.second) <= 2.5 || atEnd(p, a) || atEnd(p, b);
    const bool text = p.x >= midX - 2 && p.x <= midX + 200 && std::fabs(p.y - midY) <= 40;
    off += !onLine && !text;
  }
  EXPECT_EQ(off, 0);
  for (double t : {0.0, 0.25, 0.75, 1.0}) {
    const double x = a.first + t * (b.first - a.first), y = a.second + t * (b.second - a.second);
    EXPECT_TRUE(std::any_of(changed.begin(), changed.end(), [&](const Pixel& p) { return std::hypot(p.x - x, p.y - y) <= 2; }))
        << "no line at " << t;
  }
  view->HideDistance();
  EXPECT_TRUE(Changed(none, Draw()).empty());
}

TEST_F(ToolLayers, MeasurementsAboveTheHorizonGetASpriteAndTheSelectedOneARing) {
  Show(false);
  MeasSet* set = g_mainFrame->GetMeasSet();
  ASSERT_NE(set, nullptr);
  set->records.clear();
  const std::vector<unsigned char> none = Draw();
  set->Add(Record(-10.0, 180.0, 1));
  EXPECT_TRUE(Changed(none, Draw()).empty()) << "below the horizon";

  set->Add(Record(45.0, 170.0, 2));
  const auto spot = ToPixel(45.0, 170.0);
  std::vector<Pixel> changed = Changed(none, Draw());
  ASSERT_FALSE(changed.empty());
  for (const Pixel& p : changed) {
    EXPECT_LE(std::fabs(p.x - spot.first), 6.5);
    EXPECT_LE(std::fabs(p.y - spot.second), 6.5);
  }
  const std::vector<unsigned char> sprite = Draw();

  // The selected measurement: a ring of 25 pixels each way around the target's place.
  view->SetTargetMeasurement(set->records[1]);
  view->GetViewTarget()->SetMeasurementPlace(45.0, 170.0);
  kvtest::SaveScreenshot(view, "chart_measurement_ring");
  changed = Changed(sprite, Draw());
  ASSERT_FALSE(changed.empty());
  for (const Pixel& p : changed) {
    EXPECT_LE(std::fabs(p.x - spot.first), 26.5);
    EXPECT_LE(std::fabs(p.y - spot.second), 26.5);
  }
  const bool farFromCentre = std::any_of(changed.begin(), changed.end(), [&](const Pixel& p) {
    return std::hypot(p.x - spot.first, p.y - spot.second) > 10;
  });
  EXPECT_TRUE(farFromCentre) << "the ring, not only the sprite's new colour";

  // Below the horizon the target gets no ring.
  view->GetViewTarget()->SetMeasurementPlace(-5.0, 170.0);
  changed = Changed(sprite, Draw());
  EXPECT_FALSE(std::any_of(changed.begin(), changed.end(), [&](const Pixel& p) {
    return std::hypot(p.x - spot.first, p.y - spot.second) > 10;
  }));
}

// Each view draws into a GL context of its own: the measurement sprite drawn first in the chart and
// then in the sky is the same yellow ring in both, not whatever the sky's context holds under the
// chart's texture name.
TEST_F(ToolLayers, TheMeasurementSpriteKeepsItsPictureInTheSecondViewDrawn) {
  for (const bool sky : {false, true}) {
    Show(sky);
    MeasSet* set = g_mainFrame->GetMeasSet();
    set->records.clear();
    set->Add(Record(45.0, 170.0, 2));
    const std::vector<unsigned char> picture = Draw();
    const auto [sx, sy] = ToPixel(45.0, 170.0);
    int yellow = 0;
    for (int y = static_cast<int>(sy) - 6; y <= static_cast<int>(sy) + 6; ++y)
      for (int x = static_cast<int>(sx) - 6; x <= static_cast<int>(sx) + 6; ++x) {
        const size_t i = (static_cast<size_t>(y) * probe->width + x) * 3;
        yellow += picture[i] >= 240 && picture[i + 1] >= 240 && picture[i + 2] < 64;
      }
    EXPECT_GE(yellow, 4) << (sky ? "sky" : "chart");
    // The ring is hollow: an untextured quad would fill it.
    const size_t centre = (static_cast<size_t>(sy) * probe->width + static_cast<size_t>(sx)) * 3;
    EXPECT_FALSE(picture[centre] >= 240 && picture[centre + 1] >= 240) << (sky ? "sky" : "chart");
  }
}

TEST_F(ToolLayers, HeadUpTextsAreWrittenInTheUpperLeftLineByLine) {
  Show(false);
  CHud* hud = view->GetHud();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(view->GetTextFont(), nullptr);
  hud->SetFovText("FOV 100");
  hud->SetTimeText("12:00:00");
  hud->SetFovCenterText("El 50 Az 200");
  hud->SetVisMagText("Mag 6.0");
  hud->SetTargetText(wxString());
  hud->visible = 0;
  const std::vector<unsigned char> hidden = Draw();
  hud->visible = 1;
  const std::vector<Pixel> four = Changed(hidden, Draw());
  ASSERT_FALSE(four.empty());
  int size = 0;
  double r, g, b;
  view->GetTextColor(size, r, g, b);
  int lowest4 = probe->height, highest = 0;
  for (const Pixel& p : four) {
    EXPECT_LT(p.x, probe->width / 2);
    EXPECT_GT(p.y, probe->height / 2);
    lowest4 = std::min(lowest4, p.y);
    highest = std::max(highest, p.y);
  }
  EXPECT_GE(highest, probe->height - size - 2) << "the first line at the top";

  hud->SetTargetText("Target line");
  kvtest::SaveScreenshot(view, "chart_hud");
  int lowest5 = probe->height;
  for (const Pixel& p : Changed(hidden, Draw())) lowest5 = std::min(lowest5, p.y);
  const double spacing = view->GetTextFont()->GetHeight() / 0.73;
  EXPECT_NEAR(lowest4 - lowest5, spacing, spacing / 2) << "one more line below the four";
}

// Satellite names, grid numbers and captions may lie under the upper left corner, in the same colour
// as the head-up text: stand-in for them, the corner is painted in that colour just before the text.
TEST_F(ToolLayers, HeadUpTextStaysReadableOverWhatLiesUnderIt) {
  for (bool sky : {false, true}) {
    SCOPED_TRACE(sky ? "sky" : "chart");
    Show(sky);
    CHud* hud = view->GetHud();
    ASSERT_NE(hud, nullptr);
    hud->SetFovText("FOV 100.00");
    hud->SetTimeText("12:00:00");
    hud->SetFovCenterText("El 50 Az 200");
    hud->SetVisMagText("Mag 6.0");
    hud->SetTargetText(wxString());
    int size = 0;
    double r, g, b;
    view->GetTextColor(size, r, g, b);
    const unsigned char text[3] = {static_cast<unsigned char>(r * 255 + 0.5), static_cast<unsigned char>(g * 255 + 0.5),
                                   static_cast<unsigned char>(b * 255 + 0.5)};
    SoSeparator* root = view->GetRoot();
    int hudAt = -1;
    for (int i = 0; i < root->getNumChildren(); ++i)
      if (dynamic_cast<CGLRenderHud*>(root->getChild(i))) hudAt = i;
    ASSERT_GE(hudAt, 0);
    auto* under = new kvtest::Backdrop(view);
    std::copy(text, text + 3, under->colour);
    under->right = probe->width / 2;
    under->top = probe->height;
    under->bottom = probe->height - 8 * size;
    root->insertChild(under, hudAt);
    const std::vector<unsigned char> picture = Draw();
    kvtest::SaveScreenshot(view, std::string(sky ? "sky" : "chart") + "_hud_over_text");
    auto at = [&](int x, int y) { return &picture[(static_cast<size_t>(y) * probe->width + x) * 3]; };
    auto distance = [&](const unsigned char* c) {
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(c[k] - text[k]));
      return d;
    };
    const int brightest = std::max({text[0], text[1], text[2]});
    // Across the first line, from its baseline up: glyphs in the text's colour on a ground far from it.
    int glyph = 0, ground = 0, all = 0;
    for (int y = probe->height - size + 1; y <= probe->height - size / 2; ++y)
      for (int x = 0; x < 4 * size; ++x, ++all) {
        const int d = distance(at(x, y));
        glyph += d < 40;
        ground += d > brightest / 2;
      }
    EXPECT_GT(glyph, all / 30) << "the text is missing";
    EXPECT_GT(ground, all / 3) << "the text does not stand out from what lies under it";
    // Away from the text, what lies under the corner shows as it is.
    EXPECT_LT(distance(at(probe->width / 2 - 5, probe->height - 5)), 3);
    EXPECT_LT(distance(at(5, probe->height - 7 * size)), 3);
    root->removeChild(under);
  }
}

TEST_F(ToolLayers, InTheSkyViewTheEyepieceCircleAndASpriteShowOverTheSky) {
  Show(true);
  CFinderStore* store = g_mainFrame->GetFinderStore();
  store->GetEyepieces().clear();
  store->GetCcds().clear();
  g_mainFrame->GetMeasSet()->records.clear();
  const std::vector<unsigned char> empty = Draw();
  Eyepiece eyepiece;
  eyepiece.field = 30.0;
  eyepiece.status = true;
  store->GetEyepieces().push_back(eyepiece);
  const double alt0 = view->GetCenterAltitude(), az0 = view->GetCenterAzimuth();
  EXPECT_NEAR(alt0, 50.0, 1e-3);
  kvtest::SaveScreenshot(view, "sky_eyepiece");
  ExpectOutline(Changed(empty, Draw()), ToPixels(CGLRenderFinder::EyepieceOutline(alt0, az0, 30.0)));

  store->GetEyepieces().clear();
  g_mainFrame->GetMeasSet()->Add(Record(45.0, 170.0, 1));
  const auto spot = ToPixel(45.0, 170.0);
  const std::vector<Pixel> changed = Changed(empty, Draw());
  ASSERT_FALSE(changed.empty());
  for (const Pixel& p : changed) {
    EXPECT_LE(std::fabs(p.x - spot.first), 6.5);
    EXPECT_LE(std::fabs(p.y - spot.second), 6.5);
  }
}

}  // namespace
