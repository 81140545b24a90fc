// The grids and the solar-system bodies as the started program draws them in its sky and chart views:
// what ends up in the picture, read back from the view's own frame buffer.
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/notebook.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FrameReadback.h"
#include "GuiTestSupport.h"
#include "ViewPages.h"
#include "GuiWait.h"
#include "app/KestravonFrame.h"
#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/MoonOrientation.h"
#include "astro/SolarSystem.h"
#include "core/JulianDate.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "views/ChartView.h"
#include "views/GLLayer.h"
#include "views/SkyView.h"
#include "views/ViewTarget.h"
#include "views/layers/BodyLayers.h"
#include "views/layers/GridLayers.h"

using apptest::BoxCatcher;
using apptest::SetIniField;
using apptest::WorkDir;

namespace {

// The picture a view drew, read back, with the lookups the tests make in it.
class FrameGrab : public kvtest::FrameReadback {
 public:
  explicit FrameGrab(CSatellitePanel* owner) : FrameReadback(owner) {}
  // Colour at a pixel (origin lower left); black outside the picture.
  void At(double px, double py, int& r, int& g, int& b) const {
    const int x = static_cast<int>(std::lround(px)), y = static_cast<int>(std::lround(py));
    r = g = b = 0;
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    r = p[0];
    g = p[1];
    b = p[2];
  }
  // Mean grey of the square of side 2 half + 1 around a pixel.
  double Grey(double x, double y, int half = 3) const {
    double sum = 0.0;
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) {
        int r, g, b;
        At(x + dx, y + dy, r, g, b);
        sum += (r + g + b) / 3.0;
        ++n;
      }
    return sum / n;
  }
  // Whether a pixel within `reach` of (x, y) passes the test.
  bool Near(double x, double y, int reach, const std::function<bool(int, int, int)>& test) const {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        int r, g, b;
        At(x + dx, y + dy, r, g, b);
        if (test(r, g, b)) return true;
      }
    return false;
  }
  // Writes the picture as a PNG for a look by eye (KV_SCREENSHOT_DIR).
  void Save(const std::string& name) const {
    const std::string folder = kvtest::ScreenshotDir();
    if (folder.empty() || rgb.empty()) return;
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int r, g, b;
        At(x, height - 1 - y, r, g, b);
        image.SetRGB(x, y, r, g, b);
      }
    image.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG);
  }
};

bool Green(int r, int g, int b) { return g > 150 && r < 80 && b < 80; }
bool Blue(int r, int g, int b) { return b > 150 && r < 80 && g < 80; }
bool Yellow(int r, int g, int b) { return r > 150 && g > 150 && b < 80; }

// Evening of 2024-01-18: the Moon just past first quarter high in the south, the Sun set.
const double kEvening = CalendarToJd(2024, 1, 18, 18, 0, 0, 0);
// Full Moon of 2024-01-25 in the south-east.
const double kFullMoon = CalendarToJd(2024, 1, 25, 22, 0, 0, 0);
// A crescent Moon low in the south-west after sunset, 2024-01-14.
const double kCrescent = CalendarToJd(2024, 1, 14, 17, 0, 0, 0);
// The Sun near the meridian, 2024-01-18.
const double kNoon = CalendarToJd(2024, 1, 18, 11, 0, 0, 0);

// The program started for an observer at 50 N, 10 E, without sky colours, ground or star catalogues,
// so that the layers' own colours show; the views' pictures are read back as they draw.
struct Layers : ::testing::Test {
  WorkDir dir;
  C3DPanel* sky = nullptr;
  C2DPanel* chart = nullptr;

  void SetUp() override {
    SetIniField(dir / "Ini/observer.ini", "Latitude", "value", "50");
    SetIniField(dir / "Ini/observer.ini", "Longitude", "value", "10");
    for (const char* var : {"DrawSky", "DrawSurface"}) SetIniField(dir / "Ini/common.ini", var, "value", "false");
    for (const char* var : {"BSCCat", "Sky2000Cat", "Tycho2Cat"}) SetIniField(dir / "Ini/stars.ini", var, "flag", "false");
  }
  void Start() {
    ASSERT_TRUE(dir.Start());
    sky = apptest::FindViewPage<C3DPanel>();
    chart = apptest::FindViewPage<C2DPanel>();
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(chart, nullptr);
    // Upright pictures, east on the left as seen from below the sky.
    sky->SetMountType(2);
    sky->SetFlipVertical(false);
    sky->SetFlipHorizontal(false);
  }

  // Shows the view's page at its size with a grab at the end of its scene, at the time given.
  FrameGrab* Show(CSatelliteCoinPanel* view, double jd) {
    wxNotebook* book = g_mainFrame->GetNotebook();
    book->SetSelection(book->FindPage(view));
    kvtest::WaitUntil([&] { return view->IsShownOnScreen() && view->GetClientSize().GetHeight() > 100; });
    const wxSize size = view->GetClientSize();
    view->SetViewerSize(size.x, size.y);
    auto* grab = new FrameGrab(view);
    view->GetRoot()->addChild(grab);
    SetTime(view, jd);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return grab->renders > 0; })) << "the view never drew";
    return grab;
  }
  // The page change starts the real-time clock; the pictures are taken at fixed times.
  static void SetTime(CSatellitePanel* view, double jd) {
    g_mainFrame->StopTimeRun();
    g_mainFrame->SetTime(jd);
    view->OnTimeChanged(jd);
  }
  // Brings the view's bodies and target up to date and waits for the next drawing.
  static void Redraw(CSatelliteCoinPanel* view, FrameGrab* grab) {
    view->OnTimeChanged(GetFrameTime());
    view->UpdateViewObjects();
    const int before = grab->renders;
    view->TouchScene(true);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return grab->renders > before; }));
  }
  static void Pixel(CSatellitePanel* view, FrameGrab* grab, double altitude, double azimuth, double& x, double& y) {
    grab->Project(view->HorizontalToView(altitude, azimuth, 0.0), x, y);
  }
};

// ---- Grids ----

TEST_F(Layers, TheChartsHorizontalGridLiesOnItsCirclesInsideTheDarkRedHorizon) {
  Start();
  FrameGrab* grab = Show(chart, kEvening);
  g_options->ChartEqGrid->flag = false;
  g_options->ChartHorGrid->flag = true;
  g_options->ChartHorGrid->SetRGB(0, 200, 0);
  chart->ResetView(false);
  chart->SetZoom(100, true);
  Redraw(chart, grab);
  double x, y;
  for (double azimuth : {20.0, 135.0, 250.0}) {
    Pixel(chart, grab, 30.0, azimuth, x, y);  // a circle
    EXPECT_TRUE(grab->Near(x, y, 1, Green)) << "altitude circle 30 at azimuth " << azimuth;
    Pixel(chart, grab, 45.0, 10.0 * std::round(azimuth / 10.0), x, y);  // an azimuth line
    EXPECT_TRUE(grab->Near(x, y, 1, Green)) << "azimuth line " << azimuth;
    Pixel(chart, grab, 0.0, azimuth + 1.0, x, y);
    EXPECT_TRUE(grab->Near(x, y, 1, [](int r, int g, int b) { return r > 80 && r < 130 && g < 30 && b < 30; }))
        << "horizon at azimuth " << azimuth;
  }
  grab->Save("chart_horizontal_grid");

  g_options->ChartHorGrid->flag = false;
  Redraw(chart, grab);
  Pixel(chart, grab, 30.0, 20.0, x, y);
  EXPECT_FALSE(grab->Near(x, y, 2, Green)) << "the grid switched off";
}

// Pixels of the text colour that one picture has and the other has not.
std::vector<std::pair<int, int>> NewTextPixels(const FrameGrab& with, const std::vector<unsigned char>& without) {
  std::vector<std::pair<int, int>> found;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      const size_t i = (static_cast<size_t>(y) * with.width + x) * 3;
      if (Yellow(with.rgb[i], with.rgb[i + 1], with.rgb[i + 2]) && !Yellow(without[i], without[i + 1], without[i + 2]))
        found.emplace_back(x, y);
    }
  return found;
}

// The numbers of both grids of a view, drawn in yellow: there are some, and all at the window's border.
void ExpectNumbersAtTheBorder(CSatelliteCoinPanel* view, FrameGrab* grab, CBoolVar* eqNumbers, CBoolVar* horNumbers,
                              const char* which) {
  for (CBoolVar* numbers : {eqNumbers, horNumbers}) numbers->value = false;
  Layers::Redraw(view, grab);
  const std::vector<unsigned char> without = grab->rgb;
  for (CBoolVar* numbers : {eqNumbers, horNumbers}) numbers->value = true;
  Layers::Redraw(view, grab);
  const std::vector<std::pair<int, int>> text = NewTextPixels(*grab, without);
  EXPECT_GT(text.size(), 100u) << which;
  // Anchors lie on the border, pulled in by at most 2.1 text sizes; a number reaches about three
  // sizes from its anchor.
  int size = 10;
  double r, g, b;
  view->GetTextColor(size, r, g, b);
  const int band = 4 * size;
  for (const auto& [x, y] : text) {
    const bool atBorder = x < band || y < band || x >= grab->width - band || y >= grab->height - band;
    if (!atBorder) {
      ADD_FAILURE() << which << ": number pixel inside the window at " << x << ", " << y;
      break;
    }
  }
}

TEST_F(Layers, ChartNumbersSitWhereTheLinesMeetTheBorder) {
  Start();
  FrameGrab* grab = Show(chart, kEvening);
  g_options->ChartEqGrid->flag = true;
  g_options->ChartHorGrid->flag = true;
  g_options->ChartFont->SetRGB(255, 255, 0);
  chart->SetZoom(300, false);
  chart->LookAt(45.0, 160.0, true);
  ExpectNumbersAtTheBorder(chart, grab, g_options->ChartEqGridNumbers, g_options->ChartHorGridNumbers, "chart");
  grab->Save("chart_numbers");
}

TEST_F(Layers, SkyGridsFollowTheSkyInBothMirrorsWithNumbersAtTheBorder) {
  Start();
  FrameGrab* grab = Show(sky, kEvening);
  g_options->SkyEqGrid->flag = true;
  g_options->SkyEqGrid->SetRGB(0, 0, 255);
  g_options->SkyHorGrid->flag = false;
  g_options->SkyFont->SetRGB(255, 255, 0);
  for (bool flipped : {false, true}) {
    sky->SetFlipHorizontal(flipped);
    sky->SetZoom(60, false);
    sky->LookAt(35.0, 200.0, true);
    Redraw(sky, grab);
    // Points of the two parallels nearest the centre, a little west of it.
    double ra, centreDeclination, hourAngle;
    AltAzToRaDec(kEvening, 35.0, 200.0, ra, centreDeclination, hourAngle);
    const double nearest = 10.0 * std::floor(centreDeclination * kRadToDeg / 10.0);
    for (double declination : {nearest, nearest + 10.0}) {
      double altitude, azimuth, x, y;
      GridEquatorialToHorizontal(hourAngle * kRadToDeg + 5.0, declination, g_options->cosLat, g_options->sinLat,
                                 altitude, azimuth);
      Pixel(sky, grab, altitude, azimuth, x, y);
      EXPECT_TRUE(grab->Near(x, y, 1, Blue)) << "parallel " << declination << (flipped ? " flipped" : "");
    }
  }
  grab->Save("sky_equatorial_grid");
  g_options->SkyHorGrid->flag = true;
  g_options->SkyHorGrid->SetRGB(0, 200, 0);
  ExpectNumbersAtTheBorder(sky, grab, g_options->SkyEqGridNumbers, g_options->SkyHorGridNumbers, "sky");
  grab->Save("sky_numbers");
}

// ---- The Sun and the selection ring ----

// Green pixels on the ring of half-size s around (x, y): between 0.6 and 1.0 of it. The ring is added
// to what lies below it.
int RingPixels(const FrameGrab& grab, double x, double y, double s) {
  int count = 0;
  for (int dy = static_cast<int>(-s); dy <= s; ++dy)
    for (int dx = static_cast<int>(-s); dx <= s; ++dx) {
      const double d = std::hypot(dx, dy);
      if (d < 0.6 * s || d > s) continue;
      int r, g, b;
      grab.At(x + dx, y + dy, r, g, b);
      if (g - std::max(r, b) > 50) ++count;  // green, also over the Sun's cream-white glare
    }
  return count;
}

TEST_F(Layers, TheSunShinesWithItsGlareAndTheSelectedBodyGetsAGreenRingOnlyAboveTheHorizon) {
  Start();
  FrameGrab* grab = Show(sky, kNoon);
  CPlanet* sun = sky->GetSolarSystem()->sun;
  ASSERT_GT(sun->altitude, 10.0);
  sky->SetZoom(30, false);
  sky->LookAt(sun->altitude, sun->azimuth, true);
  Redraw(sky, grab);
  double x, y;
  Pixel(sky, grab, sun->altitude, sun->azimuth, x, y);
  EXPECT_GT(grab->Grey(x, y, 1), 200.0) << "the Sun";
  EXPECT_GT(grab->Grey(x - 70, y, 2), 10.0) << "its glare";
  EXPECT_LT(grab->Grey(x - 300, y, 2), 1.0) << "beyond the glare";
  EXPECT_EQ(RingPixels(*grab, x, y, 60.0), 0) << "no ring without a selection";

  sky->SetTargetBody(sun);
  Redraw(sky, grab);
  bool large = false;
  const double s = SelectionRingHalfSize(grab->height, sun->displayRadius, sky->GetViewFov(), 1.45, large);
  EXPECT_GT(RingPixels(*grab, x, y, s), 20) << "ring of half-size " << s;
  grab->Save("sky_sun_selected");

  // After sunset the selected Sun is below the horizon: no ring even where it would be, in the
  // window.
  SetTime(sky, kEvening);
  sky->SetZoom(60, false);
  sky->LookAt(0.0, sun->azimuth, true);
  Redraw(sky, grab);
  ASSERT_LT(sun->altitude, 0.0);
  Pixel(sky, grab, sun->altitude, sun->azimuth, x, y);
  ASSERT_GT(y, 60.0);
  const double below = SelectionRingHalfSize(grab->height, sun->displayRadius, sky->GetViewFov(), 1.45, large);
  EXPECT_EQ(RingPixels(*grab, x, y, below), 0) << "ring on a Sun below the horizon";
}

TEST_F(Layers, AGlareReachesInFromASunJustOutsideTheViewButNotFromOneBehindTheEye) {
  Start();
  FrameGrab* grab = Show(sky, kNoon);
  CPlanet* sun = sky->GetSolarSystem()->sun;
  // Field 30 (15 above and below the centre): the Sun 17 below the centre is 2 degrees (61 pixels)
  // under the window; its 180-pixel glare reaches in.
  sky->SetZoom(30, false);
  sky->LookAt(sun->altitude + 17.0, sun->azimuth, true);
  Redraw(sky, grab);
  double x, y;
  Pixel(sky, grab, sun->altitude, sun->azimuth, x, y);
  ASSERT_LT(y, 0.0);
  EXPECT_GT(grab->Grey(x, 3, 2), 3.0) << "glare at the bottom edge";

  // Looking straight away from the Sun, a projection through the eye would put it in the middle.
  SetTime(sky, kEvening);
  sky->SetZoom(60, false);
  sky->LookAt(-sun->altitude, sun->azimuth + 180.0, true);
  Redraw(sky, grab);
  ASSERT_LT(sun->altitude, -5.0);
  EXPECT_LT(grab->Grey(grab->width / 2.0, grab->height / 2.0, 40), 1.0) << "glare of a Sun behind the eye";
}

// ---- The lit Moon ----

// The Moon's disk on the screen: centre and radius in pixels, and the pixels per degree toward the
// celestial north and east at its place, for looking up points of its face.
struct MoonDisk {
  double x = 0, y = 0, radius = 0;
  double northX = 0, northY = 0, eastX = 0, eastY = 0;  // pixels per degree

  MoonDisk(CSatellitePanel* view, const FrameGrab& grab, const CPlanet& moon) {
    grab.Project(view->HorizontalToView(moon.altitude, moon.azimuth, 0.0), x, y);
    const double step = 0.05;
    double altitude, azimuth, px, py;
    RaDecToAltAz(moon.time, moon.topoRa, moon.topoDec + step * kDegToRad, altitude, azimuth);
    grab.Project(view->HorizontalToView(altitude, azimuth, 0.0), px, py);
    northX = (px - x) / step;
    northY = (py - y) / step;
    RaDecToAltAz(moon.time, moon.topoRa + step * kDegToRad / std::cos(moon.topoDec), moon.topoDec, altitude, azimuth);
    grab.Project(view->HorizontalToView(altitude, azimuth, 0.0), px, py);
    eastX = (px - x) / step;
    eastY = (py - y) / step;
    radius = moon.displayRadius * std::hypot(northX, northY);
  }
  // Where a point of the face (selenographic latitude and longitude, degrees) shows, with the
  // libration and the axis's position angle of the moment.
  void Feature(const CPlanet& moon, const CPlanet& sun, double latitude, double longitude, double& fx, double& fy) const {
    const MoonOrientation o = CalcMoonOrientation(moon.time, moon.topoRa, moon.topoDec, sun.topoRa, sun.topoDec);
    const double b = latitude * kDegToRad, l = longitude * kDegToRad - o.librationLongitude;
    const double east = std::cos(b) * std::sin(l);  // toward the Moon's east limb: west in the sky
    const double north = std::sin(b) * std::cos(o.librationLatitude) -
                         std::cos(b) * std::sin(o.librationLatitude) * std::cos(l);
    auto toward = [&](double angle, double& dx, double& dy) {  // position angle, from north through east
      dx = std::cos(angle) * northX + std::sin(angle) * eastX;
      dy = std::cos(angle) * northY + std::sin(angle) * eastY;
    };
    double nx, ny, ex, ey;
    toward(o.axisAngle, nx, ny);
    toward(o.axisAngle - kPi / 2.0, ex, ey);
    fx = x + moon.displayRadius * (north * nx + east * ex);
    fy = y + moon.displayRadius * (north * ny + east * ey);
  }
  // The point of the disk at a fraction of its radius toward (or, negative, away from) a pixel.
  void Toward(double px, double py, double fraction, double& fx, double& fy) const {
    const double d = std::hypot(px - x, py - y);
    fx = x + (px - x) / d * radius * fraction;
    fy = y + (py - y) / d * radius * fraction;
  }
};

// The place (altitude, azimuth) a little way from the Moon toward the Sun along the great circle
// between them.
void Sunward(const CPlanet& moon, const CPlanet& sun, double degrees, double& altitude, double& azimuth) {
  const XYZ m = SphericalToXYZ(moon.altitude * kDegToRad, moon.azimuth * kDegToRad, 0.0, 1.0, 1.0);
  const XYZ s = SphericalToXYZ(sun.altitude * kDegToRad, sun.azimuth * kDegToRad, 0.0, 1.0, 1.0);
  XYZ t = s - m * (s.x * m.x + s.y * m.y + s.z * m.z);
  t.Normalize();
  const XYZ p = m * std::cos(degrees * kDegToRad) + t * std::sin(degrees * kDegToRad);
  double lat, lon;
  CartesianToSpherical(p.x, p.z, p.y, lat, lon, 1.0);
  altitude = lat * kRadToDeg;
  azimuth = lon * kRadToDeg;
}

TEST_F(Layers, TheMoonIsLitOnTheSunsSideWithEarthshineOnTheDarkSideWhenAsked) {
  Start();
  FrameGrab* grab = Show(sky, kCrescent);
  CPlanet* moon = sky->GetSolarSystem()->moon;
  CPlanet* sun = sky->GetSolarSystem()->sun;
  sky->SetZoom(3, false);
  sky->LookAt(moon->altitude, moon->azimuth, true);
  Redraw(sky, grab);
  ASSERT_GT(BodyPhaseAngle(*moon), 120.0);  // a crescent
  const MoonDisk disk(sky, *grab, *moon);
  double altitude, azimuth, sx, sy, litX, litY, darkX, darkY;
  Sunward(*moon, *sun, 0.1, altitude, azimuth);
  Pixel(sky, grab, altitude, azimuth, sx, sy);
  disk.Toward(sx, sy, 0.85, litX, litY);
  disk.Toward(sx, sy, -0.5, darkX, darkY);
  EXPECT_GT(grab->Grey(litX, litY), 40.0) << "the limb toward the Sun";
  EXPECT_LT(grab->Grey(darkX, darkY), 5.0) << "the side away from it";
  grab->Save("sky_crescent");

  g_options->SkyDarkPlanetSideContrast->value = 12;
  Redraw(sky, grab);
  EXPECT_GT(grab->Grey(darkX, darkY), 20.0) << "earthshine";

  SetTime(sky, kFullMoon);
  sky->LookAt(moon->altitude, moon->azimuth, true);
  g_options->SkyDarkPlanetSideContrast->value = 0;
  Redraw(sky, grab);
  const MoonDisk full(sky, *grab, *moon);
  for (double angle = 0.0; angle < 360.0; angle += 45.0) {
    const double fx = full.x + 0.6 * full.radius * std::cos(angle * kDegToRad);
    const double fy = full.y + 0.6 * full.radius * std::sin(angle * kDegToRad);
    EXPECT_GT(grab->Grey(fx, fy), 30.0) << "full Moon at " << angle;
  }
}

TEST_F(Layers, TheMoonShowsItsFaceTurnedAsInTheSkyAlsoWhenTheViewIsMirrored) {
  Start();
  FrameGrab* grab = Show(sky, kFullMoon);
  CPlanet* moon = sky->GetSolarSystem()->moon;
  CPlanet* sun = sky->GetSolarSystem()->sun;
  // Maria (dark) and southern highlands (bright) of the near side, selenographic degrees.
  const struct {
    const char* name;
    double latitude, longitude;
    bool dark;
  } features[] = {{"Mare Crisium", 17.0, 59.0, true},
                  {"Mare Imbrium", 33.0, -16.0, true},
                  {"Mare Serenitatis", 28.0, 17.5, true},
                  {"highlands south of Nectaris", -30.0, 25.0, false},
                  {"highlands north of Tycho", -45.0, -10.0, false}};
  for (bool flipped : {false, true}) {
    sky->SetFlipHorizontal(flipped);
    sky->SetZoom(0.8, false);
    sky->LookAt(moon->altitude, moon->azimuth, true);
    Redraw(sky, grab);
    const MoonDisk disk(sky, *grab, *moon);
    ASSERT_GT(disk.radius, 150.0);
    for (const auto& f : features) {
      double x, y;
      disk.Feature(*moon, *sun, f.latitude, f.longitude, x, y);
      const double grey = grab->Grey(x, y, 4);

      if (f.dark)
        EXPECT_LT(grey, 75.0) << f.name << (flipped ? " (mirrored view)" : "");
      else
        EXPECT_GT(grey, 85.0) << f.name << (flipped ? " (mirrored view)" : "");
    }
    grab->Save(flipped ? "sky_full_moon_mirrored" : "sky_full_moon");
  }
}

TEST_F(Layers, MissingPicturesLeavePlainSpritesAndNoMoonWithoutAMessage) {
  for (const char* f : {"Bitmaps/sun.png", "Bitmaps/sun_flare.png", "Bitmaps/moon.jpg"}) wxRemoveFile(dir / f);
  BoxCatcher boxes;
  Start();
  FrameGrab* grab = Show(sky, kNoon);
  CPlanet* sun = sky->GetSolarSystem()->sun;
  sky->SetZoom(2, false);
  sky->LookAt(sun->altitude, sun->azimuth, true);
  Redraw(sky, grab);
  ASSERT_FALSE(sun->pointLike);
  // Without its picture the Sun is a plain square: its corners are lit as its middle.
  double x, y;
  Pixel(sky, grab, sun->altitude, sun->azimuth, x, y);
  const double h = sun->displayRadius * grab->height / sky->GetViewFov();
  EXPECT_GT(grab->Grey(x + 0.9 * h, y + 0.9 * h), 200.0);

  SetTime(sky, kFullMoon);
  CPlanet* moon = sky->GetSolarSystem()->moon;
  sky->LookAt(moon->altitude, moon->azimuth, true);
  Redraw(sky, grab);
  Pixel(sky, grab, moon->altitude, moon->azimuth, x, y);
  EXPECT_LT(grab->Grey(x, y, 10), 1.0) << "a Moon without its picture";
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(Layers, AMoonPictureTooLargeForTheAdapterIsToldOnceAndTheMoonLeftOut) {
  Start();
  FrameGrab* grab = Show(sky, kFullMoon);
  ASSERT_GT(grab->maxTextureSize, 0);
  // A picture one pixel wider than the adapter takes; the program reads it at its next start-up in
  // this working directory, and in this run the texture is made afresh for a mirrored view.
  wxImage wide(grab->maxTextureSize + 1, 4);
  ASSERT_TRUE(wide.SaveFile(dir / "Bitmaps/moon.jpg", wxBITMAP_TYPE_JPEG));
  BoxCatcher boxes;
  CPlanet* moon = sky->GetSolarSystem()->moon;
  sky->SetFlipHorizontal(true);
  sky->SetZoom(2, false);
  sky->LookAt(moon->altitude, moon->azimuth, true);
  for (int i = 0; i < 3; ++i) Redraw(sky, grab);
  EXPECT_EQ(boxes.texts, std::vector<wxString>({"Graphic adapter does not support large texture"}));
  double x, y;
  Pixel(sky, grab, moon->altitude, moon->azimuth, x, y);
  EXPECT_LT(grab->Grey(x, y, 10), 1.0);
  // Flipping back does not try again.
  sky->SetFlipHorizontal(false);
  Redraw(sky, grab);
  EXPECT_EQ(boxes.texts.size(), 1u);
}

// ---- The chart's bodies ----

// Radius in pixels of a body's disk on the chart, from its centre to its upper limb.
double ChartRadius(C2DPanel* chart, const FrameGrab* grab, const CPlanet& body) {
  double x, y, tx, ty;
  grab->Project(chart->HorizontalToView(body.altitude, body.azimuth, 0.0), x, y);
  grab->Project(chart->HorizontalToView(body.altitude + body.displayRadius, body.azimuth, 0.0), tx, ty);
  return std::hypot(tx - x, ty - y);
}

TEST_F(Layers, TheChartsMoonIsAWhiteDiskWithItsUnlitPartGrey) {
  Start();
  FrameGrab* grab = Show(chart, kEvening);
  CPlanet* moon = chart->GetSolarSystem()->moon;
  CPlanet* sun = chart->GetSolarSystem()->sun;
  chart->SetZoom(20000, false);
  chart->LookAt(moon->altitude, moon->azimuth, true);
  Redraw(chart, grab);
  ASSERT_FALSE(moon->pointLike);
  double x, y, altitude, azimuth, sx, sy;
  Pixel(chart, grab, moon->altitude, moon->azimuth, x, y);
  Sunward(*moon, *sun, 0.1, altitude, azimuth);
  Pixel(chart, grab, altitude, azimuth, sx, sy);
  const double ux = sx - x, uy = sy - y, d = std::hypot(ux, uy);
  const double r = ChartRadius(chart, grab, *moon);
  int red, green, blue;
  grab->At(x + ux / d * 0.7 * r, y + uy / d * 0.7 * r, red, green, blue);
  EXPECT_GT(red, 240) << "lit side white";
  grab->At(x - ux / d * 0.7 * r, y - uy / d * 0.7 * r, red, green, blue);
  EXPECT_NEAR(red, 77, 3) << "unlit side grey";
  grab->Save("chart_moon");
}

TEST_F(Layers, AChartNewMoonIsGreyAndABodyOnTheHorizonIsCutThere) {
  Start();
  // New Moon of 2024-01-11 near midday: the Moon close to the Sun, above the horizon.
  FrameGrab* grab = Show(chart, CalendarToJd(2024, 1, 11, 12, 0, 0, 0));
  CPlanet* moon = chart->GetSolarSystem()->moon;
  chart->SetZoom(20000, false);
  chart->LookAt(moon->altitude, moon->azimuth, true);
  Redraw(chart, grab);
  ASSERT_FALSE(moon->pointLike);
  ASSERT_GT(BodyPhaseAngle(*moon), 170.0);
  double x, y;
  Pixel(chart, grab, moon->altitude, moon->azimuth, x, y);
  const double r = ChartRadius(chart, grab, *moon);
  int white = 0, disk = 0;
  for (int dy = static_cast<int>(-r); dy <= r; ++dy)
    for (int dx = static_cast<int>(-r); dx <= r; ++dx) {
      if (std::hypot(dx, dy) > r - 3.0) continue;  // the limb's own edge may keep a line
      int red, green, blue;
      grab->At(x + dx, y + dy, red, green, blue);
      ++disk;
      if (red > 150) ++white;
    }
  ASSERT_GT(disk, 1000);
  EXPECT_LT(white, disk / 1000) << "lit pixels on a new Moon";
  grab->Save("chart_new_moon");

  // Moonrise: the centre a fifth of a degree below the horizon, the upper limb above it. The
  // band reaches from just outside the horizon circle's line, so the lower limb is hidden.
  double t = CalendarToJd(2024, 1, 18, 9, 0, 0, 0), altitude = -90.0, azimuth = 0.0;
  for (int step = 0; step < 24 * 360 && altitude < -0.2; ++step) {
    t += 10.0 / 86400.0;
    moon->GetAzEl(t, altitude, azimuth);
  }
  SetTime(chart, t);
  chart->LookAt(moon->altitude, moon->azimuth, true);
  Redraw(chart, grab);
  ASSERT_NEAR(moon->altitude, -0.2, 0.05);
  ASSERT_LT(moon->altitude - moon->displayRadius, 0.1);
  ASSERT_TRUE(moon->visible);
  // Along the vertical through the Moon: lit inside the horizon circle, black beyond the band's edge.
  double inX, inY, outX, outY;
  Pixel(chart, grab, moon->altitude + 0.9 * moon->displayRadius, moon->azimuth, inX, inY);
  EXPECT_GT(grab->Grey(inX, inY, 1), 60.0) << "the disk above the horizon";
  Pixel(chart, grab, moon->altitude - 0.8 * moon->displayRadius, moon->azimuth, outX, outY);
  EXPECT_LT(grab->Grey(outX, outY, 1), 1.0) << "the disk beyond the horizon";
  grab->Save("chart_moonrise");
}

}  // namespace
