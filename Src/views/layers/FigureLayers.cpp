/*
 * Draws the constellation and Milky Way lines, the Earth's shadow circles, the compass and
 * rise/set captions, and the textured ground. The layers read their settings and colours from the
 * owner panel at drawing time and do nothing without one. Lines and captions go from altitude and
 * azimuth in degrees through the owner's view mapping; captions are then handed to SubmitText with
 * an anchor in pixels and a rank. The ground instead builds its own mesh and compiles it into a
 * display list held with its texture in g_ground. Mesh, texture and list must be made in that
 * order, and a change of mirroring or GL context makes the affected ones again.
 */
#include "views/layers/FigureLayers.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/misc/SoState.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/Planet.h"
#include "astro/SolarSystem.h"
#include "astro/StarNames.h"
#include "satellites/ObserverState.h"
#include "views/GLTextFont.h"
#include "views/SatelliteCoinPanel.h"
#include "views/SatellitePanel.h"
#include "views/ViewHost.h"
#include "views/ViewRecords.h"

namespace {

constexpr double kEarthRadiusKm = 6378.14;

void SetColourBytes(int r, int g, int b) { glColor3f(r / 255.0f, g / 255.0f, b / 255.0f); }

void PutVertex(const XYZ& p) { glVertex3d(p.x, p.y, p.z); }

// Consecutive pairs of directions as one line list, placed as the view projects now, plain and on top
// of what is drawn.
void DrawSegments(CSatellitePanel& owner, const HorizontalSegments& points, int r, int g, int b) {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glLineWidth(1);
  SetColourBytes(r, g, b);
  GLPrimitive lines(GL_LINES);
  // The test i + 1 < size() leaves out an unpaired last point, and does not wrap round on an empty
  // list as size() - 1 would.
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    lines.Vertex(owner.GetSegmentViewPos(points[i]));
    lines.Vertex(owner.GetSegmentViewPos(points[i + 1]));
  }
}

// Dividing in double by 255 puts the ends of the byte range exactly on 0 and 1; 51 gives 0.2.
float Unit(int byte) { return static_cast<float>(byte / 255.0); }

}  // namespace

// ---- Constellations and the Milky Way -----------------------------------------------------------

void CGLRenderConstellations::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* owner = GetOwner();
  if (!owner) return;
  SoState* state = action->getState();
  const StatePush push(state);
  if (owner->IsConstellations()) {
    int r, g, b;
    owner->GetConstellationColor(r, g, b);
    DrawSegments(*owner, owner->GetConstellationSegments(), r, g, b);
  }
  int r, g, b;
  // Names appear only together with the constellation lines. The r, g and b filled here are read
  // further down only when names came out true.
  const bool names = owner->GetConstellationNameColor(r, g, b) && owner->IsConstellations();
  const CStarNames* table = g_astroEngine ? g_astroEngine->GetNames() : nullptr;
  GLTextFont* font = GetTextFont();
  if (names && table && font) {
    const PixelSpace pixels(state);
    const float colour[3] = {Unit(r), Unit(g), Unit(b)};
    const double jd = GetFrameTime();
    // Constellation numbers start at 1 and include the count itself; a number without an entry
    // gives null and is skipped.
    for (int i = 1; i <= table->GetConstellationCount(); ++i) {
      const ConstellationName* c = table->GetConstellation(i);
      if (!c) continue;
      double altitude, azimuth;
      g_astroEngine->RaDecToAltAz(jd, c->labelRa, c->labelDec, altitude, azimuth);
      double x, y;
      // A label point on or below the horizon drops the name before it is projected. The anchor
      // box has no size because the name belongs to a point, not to a disk it must keep clear of.
      if (altitude > 0 && pixels.ProjectInFront(owner->HorizontalToView(altitude, azimuth, 0), x, y))
        SubmitText(pixels, LabelRank::ConstellationName, i, LabelBox{x, y, x, y}, ToGLFontText(c->name), colour);
    }
  }
}

void CGLRenderMilkyway::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* owner = GetOwner();
  if (!owner) return;
  const StatePush push(action->getState());
  if (owner->IsMilkyWay()) {
    int r, g, b;
    owner->GetMilkyWayColor(r, g, b);
    DrawSegments(*owner, owner->GetMilkyWaySegments(), r, g, b);
  }
}

// ---- The Earth's shadow -------------------------------------------------------------------------

double CGLRenderAntisolar::UmbraRadius(double h, double re, double sunRadius, double sunDistance) {
  // Angle at the Earth's centre between the shadow axis and the umbra's edge on a sphere of radius
  // re + h: the angle for a cylindrical shadow less the half-angle of the narrowing cone. With h =
  // 35786, re = 6378.14, sunRadius = 696000 and sunDistance = 149600000 (all km) it is 8.70 - 0.26
  // = 8.44 degrees. Beyond the cone's tip the result is negative; for h slightly below 0 the first
  // asin has an argument above 1 and gives NaN.
  return (std::asin(re / (re + h)) - std::asin((sunRadius - re) / sunDistance)) * kRadToDeg;
}

double CGLRenderAntisolar::PenumbraRadius(double h, double re, double sunRadius, double sunDistance) {
  const double H = re + h;
  const double alpha = std::asin((sunRadius + re) / sunDistance);
  const double apex = sunDistance * re / (sunRadius + re);  // behind the Earth, to the penumbral cone's apex
  // X is the length along the cone's edge from the apex to the sphere of radius H: first to where
  // the edge touches the Earth, then on from there, a right triangle with sides re and H. Y is
  // that end point's distance from the shadow axis.
  const double X = apex * std::cos(alpha) + std::sqrt(H * H - re * re);
  const double Y = X * std::sin(alpha);
  const double c = SafeAsin(Y / H) * kRadToDeg;
  // The arcsine cannot tell an angle from its supplement. Y below re means the edge meets the
  // sphere on the sunward side, more than 90 degrees from the axis. At h = 0, Y = re cos(alpha),
  // so c is 90 - alpha and the result 90 + alpha, about 90.27 degrees.
  return re > Y ? 180.0 - c : c;
}

void CGLRenderAntisolar::CalcAntisolarPoint(const CPlanet& sun, double h, double re, const ObserverState& observer,
                                            double& elevation, double& azimuth, double& dec, double& ra) {
  const XYZ toSun = SphericalToXYZ(sun.topoDec, sun.topoRa, 0.0, 1.0, 1.0);
  // From the polar-axis-second order of the spherical helpers to the equatorial order x, y, z (polar).
  const XYZ antisolar = XYZ(-toSun.x, -toSun.z, -toSun.y) * (re + h);
  // The two results have different origins and units: elevation and azimuth are the point as the
  // observer sees it, in degrees, while dec and ra are its direction from the Earth's centre, in
  // radians, as DrawShadowCircle needs them.
  CalcTopoAzEl(antisolar, observer, elevation, azimuth);
  CartesianToSpherical(antisolar.x, antisolar.y, antisolar.z, dec, ra, 1.0);
}

void CGLRenderAntisolar::DrawShadowCircle(double h, double re, const ObserverState& observer, double radius,
                                          double dec, double ra, int red, int green, int blue) {
  CSatellitePanel* owner = GetOwner();
  SetColourBytes(red, green, blue);
  const double cosDec = std::cos(dec), sinDec = std::sin(dec), cosRa = std::cos(ra), sinRa = std::sin(ra);
  // A point of the circle is cosC along the centre direction plus sinC across it, which keeps its
  // length at 1. The first offset below is cosC - 1 because it starts from the tip of the centre's
  // unit vector: for a radius of 60 degrees it is -0.5, leaving 0.5 along and 0.866 across.
  const double cosC = std::cos(radius * kDegToRad), sinC = std::sin(radius * kDegToRad);
  glBegin(GL_LINE_STRIP);
  // Both 0 and 360 are visited, 361 points in all, since a line strip does not close itself.
  for (int l = 0; l <= 360; ++l) {
    const double a = l * kDegToRad;
    const XYZ point = OffsetToXYZ(cosDec, sinDec, cosRa, sinRa, cosC - 1.0, std::cos(a) * sinC, std::sin(a) * sinC) *
                      (re + h);
    double elevation, azimuth;
    // The circle is round as seen from the Earth's centre. At a finite height the observer sees it
    // shifted and distorted, so the conversion is made point by point and not once for the centre.
    CalcTopoAzEl(point, observer, elevation, azimuth);
    PutVertex(owner->HorizontalToView(elevation, azimuth, 0));
  }
  glEnd();
}

void CGLRenderAntisolar::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* owner = GetOwner();
  if (!owner || !(owner->IsUmbra() || owner->IsPenumbra())) return;
  CSolarSystem* solarSystem = owner->GetSolarSystem();
  const CPlanet* sun = solarSystem ? solarSystem->sun : nullptr;
  if (!sun) return;
  const StatePush push(action->getState());
  glLineWidth(1);

  const double h = owner->GetShadowLevel();
  const double re = kEarthRadiusKm;
  const ObserverState observer(GetFrameTime());
  const double sunRadius = sun->radius;
  // From astronomical units to kilometres, the unit of re, h and the Sun's radius in the cone
  // formulas.
  const double sunDistance = sun->distance * kAstronomicalUnitKm;

  double elevation, azimuth, dec, ra;
  CalcAntisolarPoint(*sun, h, re, observer, elevation, azimuth, dec, ra);

  // A circle that does not exist at this height (the umbra's cone has ended; a height below the
  // ground gives NaN) or lies wholly below the horizon ends the layer.
  auto shows = [elevation](double c) { return c >= 0.0 && c <= 90.0 && c + elevation >= 0.0; };
  bool drawPoint = true;
  int r, g, b;
  if (owner->IsUmbra()) {
    const double c = UmbraRadius(h, re, sunRadius, sunDistance);
    if (shows(c)) {
      owner->GetUmbraColor(r, g, b);
      DrawShadowCircle(h, re, observer, c, dec, ra, r, g, b);
    } else {
      drawPoint = false;
    }
  }
  // A failed umbra test also skips the penumbra, but with the umbra switched off the penumbra is
  // judged by itself. If the penumbra fails after the umbra was drawn, the umbra's circle stays
  // and just the centre point is left out.
  if (drawPoint && owner->IsPenumbra()) {
    const double c = PenumbraRadius(h, re, sunRadius, sunDistance);
    if (shows(c)) {
      owner->GetPenumbraColor(r, g, b);
      DrawShadowCircle(h, re, observer, c, dec, ra, r, g, b);
    } else {
      drawPoint = false;
    }
  }
  // The point takes the colour of the circle drawn last, so the penumbra's when both are on.
  if (drawPoint) {
    glPointSize(3);
    glBegin(GL_POINTS);
    PutVertex(owner->HorizontalToView(elevation, azimuth, 0));
    glEnd();
    glPointSize(1);
  }
}

// ---- Compass and track captions -----------------------------------------------------------------

void CGLRenderAzimuths::SetCaptions(const wxString& north, const wxString& east, const wxString& south,
                                    const wxString& west) {
  // The order is fixed: GLRender places caption i at azimuth 90 * i. Clearing first lets a later
  // call replace the texts.
  m_captions.Clear();
  m_captions.Add(north);
  m_captions.Add(east);
  m_captions.Add(south);
  m_captions.Add(west);
}

// The angle runs clockwise from straight up on the screen, in degrees from 0 to 360. A letter 100
// pixels right of and 100 above the centre has 45 and steps to the right and up.
LabelSide CGLRenderAzimuths::OutwardSide(double angle) {
  if (angle >= 0.0 && angle < 90.0) return LabelSide::RightUp;
  if (angle >= 90.0 && angle <= 180.0) return LabelSide::RightDown;
  if (angle > 180.0 && angle <= 270.0) return LabelSide::LeftDown;
  return LabelSide::LeftUp;
}

std::vector<LabelSide> CGLRenderAzimuths::ChartLetterSides(double centreX, double centreY, double x, double y,
                                                           const LabelBox& extent, double width, double height) {
  const double radius = std::hypot(x - centreX, y - centreY);
  const std::vector<LabelSide> all =
      LabelPlacer::Preferring({OutwardSide(WrapDegrees(std::atan2(x - centreX, y - centreY) * kRadToDeg))});
  const LabelBox window{0.0, 0.0, width, height};
  // Keeps the sides, in order of preference, whose text box lies inside the window and wholly
  // outside the horizon circle. When none does, the full list is returned so that the letter still
  // has places to try.
  std::vector<LabelSide> outside;
  for (LabelSide side : all) {
    double originX, originY;
    const LabelBox box =
        LabelPlacer::Candidate(LabelBox{x, y, x, y}, extent, side, LabelPlacer::kGap, originX, originY);
    // The box's point nearest to the centre.
    const double dx = std::max({box.left - centreX, 0.0, centreX - box.right});
    // The distance is 0 along an axis where the box spans the centre. With the centre at (400,
    // 300) and radius 200, a box from (404, 504) to (420, 520) gives 4 and 204, so about 204.04,
    // and passes; moved down to start at 480 it gives about 180.04 and is refused. The tiny factor
    // below keeps rounding from refusing a box that just touches the circle.
    const double dy = std::max({box.bottom - centreY, 0.0, centreY - box.top});
    if (box.Within(window) && std::hypot(dx, dy) >= radius * (1.0 - 1e-9)) outside.push_back(side);
  }
  // Only these: a side the letter kept from the last frame, taken before the chart was turned, may
  // now reach into the circle.
  return outside.empty() ? all : outside;
}

void CGLRenderAzimuths::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* owner = GetOwner();
  auto* view = dynamic_cast<CSatelliteCoinPanel*>(owner);
  if (!owner || !view || !GetTextFont()) return;
  const PixelSpace pixels(action->getState());
  int size = 0;
  double r = 1.0, g = 1.0, b = 1.0;
  owner->GetTextColor(size, r, g, b);
  const float colour[3] = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
  // On the sky view's ground the texts of the horizon's points stand above it; on the chart outside
  // the horizon circle, away from the sky inside it.
  const bool above = view->KeepsHorizonTextsAbove();

  // The chart's centre, the zenith, on the screen: a letter steps away from it, whichever way the
  // chart is turned or mirrored.
  double zenithX = 0.0, zenithY = 0.0, depth = 0.0;
  pixels.ProjectToPixels(owner->HorizontalToView(90, 0, 5), zenithX, zenithY, depth);
  // Until SetCaptions has been called the list can be shorter than four, and the second test then
  // ends the loop early.
  for (int i = 0; i < 4 && i < static_cast<int>(m_captions.GetCount()); ++i) {
    const double azimuth = 90.0 * i;
    double x, y;
    if (!pixels.ProjectInFront(owner->HorizontalToView(0, azimuth, 5), x, y)) continue;
    const std::string text = ToGLFontText(m_captions[i]);
    LabelBox extent;
    std::vector<LabelSide> sides;
    if (above)
      sides = LabelPlacer::Preferring({LabelSide::Above, LabelSide::AboveRight, LabelSide::AboveLeft});
    else if (GetTextFont()->Extent(text.c_str(), 1.0, extent.left, extent.bottom, extent.right, extent.top))
      sides = ChartLetterSides(zenithX, zenithY, x, y, extent, pixels.Width(), pixels.Height());
    SubmitText(pixels, LabelRank::Compass, i, LabelBox{x, y, x, y}, text, colour, 1.0, above, sides);
  }

  // Rise and set marks belong to a track, so without track points neither is asked for. They share
  // a rank and are told apart by the numbers 0 and 1.
  if (owner->GetTrackPoints().Count() > 0) {
    double x, y;
    if (owner->IsRiseMarkUp() && pixels.ProjectInFront(owner->GetRiseMarkPos(), x, y))
      SubmitText(pixels, LabelRank::RiseSet, 0, LabelBox{x, y, x, y}, ToGLFontText(owner->GetRiseText()), colour, 1.0,
                 above);
    if (owner->IsSetMarkUp() && pixels.ProjectInFront(owner->GetSetMarkPos(), x, y))
      SubmitText(pixels, LabelRank::RiseSet, 1, LabelBox{x, y, x, y}, ToGLFontText(owner->GetSetText()), colour, 1.0,
                 above);
  }
}

// ---- The ground ---------------------------------------------------------------------------------

namespace {

// One texture and one display list for the program's ground, made in the GL context named here; a
// view drawn in another context (a new render area) makes its own.
struct GroundResources {
  int texture = -1;
  int list = -1;
  bool textureFailed = false;
  std::uint32_t context = 0;
};
GroundResources g_ground;

}  // namespace

CGLRenderSurface::CGLRenderSurface(CSatellitePanel* owner) : CGLRenderLayer(owner), m_points(new XYZArray) {}

CGLRenderSurface::~CGLRenderSurface() = default;

double CGLRenderSurface::MirrorSign() const {
  return GetOwner() && GetOwner()->IsFlipHorizontal() ? -1.0 : 1.0;
}

std::vector<int> CGLRenderSurface::RowAltitudes(int step) {
  // Down to the nadir: a wide field in the equatorial mount turns a corner of the picture to more
  // than 60 degrees below the horizon, and a ground that stopped short would show the sky there.
  std::vector<int> rows;
  // Each row goes in at the front, so the list ends up ascending. The nadir is added separately
  // and thus appears exactly once for any step; the lowest band may be narrower than the others.
  // The step must be positive or the loop would not end.
  for (int a = ground::kHighestRow; a > -90; a -= step) rows.insert(rows.begin(), a);
  rows.insert(rows.begin(), -90);
  return rows;
}

void CGLRenderSurface::BuildPoints() {
  // Remembers the sign the mesh was made with; GLRender compares it with the current one to know
  // when the mesh is out of date.
  m_sign = MirrorSign();
  m_points->Clear();
  for (int a : RowAltitudes(m_altitudeStep))
    for (int z = 0; z <= 360; z += m_azimuthStep)
      m_points->Add(SphericalToXYZ(a * kDegToRad, z * kDegToRad, 0.0, ground::kRadius, m_sign));
  ++m_builds;
}

void CGLRenderSurface::BuildDisplayList() {
  // The old name must belong to the current context. GLRender sets it to -1 after a change of
  // context, so that no unrelated list is deleted here.
  if (g_ground.list >= 0) glDeleteLists(static_cast<GLuint>(g_ground.list), 1);
  g_ground.list = static_cast<int>(glGenLists(1));
  glNewList(static_cast<GLuint>(g_ground.list), GL_COMPILE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The list records this texture name, so the texture must be loaded before the list is compiled.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(g_ground.texture));
  glEnable(GL_TEXTURE_2D);
  // Must match the inner loop of BuildPoints, which stores azimuth 0 and 360 as separate points: a
  // step of 10 gives 37 columns. The doubled seam lets the texture run on to its right edge
  // instead of back to 0.
  const int columns = 360 / m_azimuthStep + 1;
  const std::vector<int> rows = RowAltitudes(m_altitudeStep);
  // The strip between rows i and i + 1 needs (i + 2) * columns points, 74 for the first one at 37
  // columns. The second test stops before reading past the end of a mesh that is too short.
  for (size_t i = 0; i + 1 < rows.size() && static_cast<int>(i + 2) * columns <= m_points->Count(); ++i) {
    const double lower = rows[i], upper = rows[i + 1];
    const double tLower = ground::TextureRow(lower), tUpper = ground::TextureRow(upper);
    GLPrimitive strip(GL_QUAD_STRIP);
    for (int j = 0; j < columns; ++j) {
      const double s = static_cast<double>(m_azimuthStep) * j / 360.0;
      const XYZ& p = (*m_points)[i * columns + j];
      const XYZ& q = (*m_points)[(i + 1) * columns + j];
      // GL attaches the current texture coordinate to a vertex when the vertex is issued, so the
      // coordinate has to come first.
      glTexCoord2d(s, tLower);
      strip.Vertex(p.x, p.y + ground::kLift, p.z);
      glTexCoord2d(s, tUpper);
      strip.Vertex(q.x, q.y + ground::kLift, q.z);
    }
  }
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glEndList();
  m_newList = false;
}

void CGLRenderSurface::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* owner = GetOwner();
  if (!owner) return;
  // This comes before the list is used because BuildDisplayList copies the points: a new mesh
  // shows only once the list has been compiled again.
  if (MirrorSign() != m_sign) {
    BuildPoints();
    m_newList = true;
  }
  const std::uint32_t context = action->getCacheContext();
  if (context != g_ground.context) {
    // Names of another context mean nothing here.
    g_ground.context = context;
    g_ground.texture = -1;
    g_ground.list = -1;
  }
  if (g_ground.textureFailed) return;
  const StatePush push(action->getState());
  // Loading is tried only while there is no texture; after a failure the flag spares later frames
  // another attempt.
  if (g_ground.texture < 0 && !LoadTiledTexture("Bitmaps/grass.png", g_ground.texture)) {
    g_ground.textureFailed = true;
    return;
  }
  if (g_ground.list < 0 || m_newList) BuildDisplayList();
  // The ground's colour is set outside the list, so it can change without compiling the list
  // again.
  glColor3d(m_colour[0], m_colour[1], m_colour[2]);
  glCallList(static_cast<GLuint>(g_ground.list));
}
