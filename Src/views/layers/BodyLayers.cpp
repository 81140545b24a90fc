#include "views/layers/BodyLayers.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "astro/MoonOrientation.h"
#include "astro/SolarSystem.h"
#include "settings/BoolChoiceVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "views/SatellitePanel.h"
#include "views/SkyView.h"
#include "views/ViewTarget.h"

namespace {

void Bind(int name) { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(name)); }

// Texture names kept for the program; a set made in a GL context that is no longer the view's is
// forgotten (its names mean nothing in the new one) and made again.
struct TextureSet {
  int star = -1, ring = -1, bigRing = -1;
  int sun = -1, glare = -1;
  int planets[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // by body id
  uint32_t context = 0;
  bool made = false;

  void Forget(uint32_t newContext) {
    if (made && context == newContext) return;
    *this = TextureSet();
    context = newContext;
    made = true;
  }
};

void Load(const char* file, int& name, bool alpha) {
  if (name == -1) LoadOverlayTexture(file, name, alpha);
}

const char* PlanetPicture(int bodyId) {
  switch (bodyId) {
    case kBodyMercury: return "Bitmaps/mercury.png";
    case kBodyVenus: return "Bitmaps/venus.png";
    case kBodyMars: return "Bitmaps/mars.png";
    case kBodyJupiter: return "Bitmaps/jupiter.png";
    case kBodySaturn: return "Bitmaps/saturn.png";
    case kBodyUranus: return "Bitmaps/uranus.png";
    case kBodyNeptune: return "Bitmaps/neptune.png";
    default: return nullptr;
  }
}

void LoadRings(TextureSet& t) {
  Load("Bitmaps/star2.png", t.star, false);
  Load("Bitmaps/starsel.png", t.ring, false);
  Load("Bitmaps/starselbig.png", t.bigRing, false);
}

TextureSet s_skyTextures, s_chartTextures;

// The lit Moon's texture, the flip it was made for, and whether loading it failed for good (in that
// GL context: a view drawing into a new one tries again).
struct MoonTexture {
  int name = -1;
  bool mirrored = false;
  bool failed = false;
  uint32_t context = 0;
  bool made = false;
};
MoonTexture s_moon;

// Green ring around the selected body (pixel space must be set up). fov is the view's size member.
void DrawSelectionRing(CSatellitePanel& view, const PixelSpace& pixels, const TextureSet& t, double fov,
                       double largeFactor) {
  if (!view.HasTargetBody()) return;
  const ViewTarget* target = view.GetViewTarget();
  const CPlanet* body = target->GetBody();
  if (!body || !(target->GetAltitude() > 0.0)) return;
  double x, y;
  if (!pixels.ProjectInFront(view.GetTargetViewPos(), x, y)) return;
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_ONE, GL_ONE);
  glEnable(GL_TEXTURE_2D);
  bool large = false;
  const double size = SelectionRingHalfSize(pixels.Height(), body->displayRadius, fov, largeFactor, large);
  Bind(large ? t.bigRing : t.ring);
  glColor3d(0.0, 1.0, 0.0);
  DrawSpriteQuad(x, y, size);
  glEnable(GL_DEPTH_TEST);
}

// The box a sphere of radius r round the scene point p covers in the picture: the projections of
// points round its rim as the eye at the origin sees it. Empty (not a number) behind the eye.
LabelBox SphereBox(const PixelSpace& pixels, const XYZ& p, double r) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  LabelBox box{nan, nan, nan, nan};
  double cx, cy;
  if (!pixels.ProjectInFront(p, cx, cy)) return box;
  box = LabelBox{cx, cy, cx, cy};
  XYZ a = p.Cross(std::fabs(p.y) < std::fabs(p.x) ? XYZ(0.0, 1.0, 0.0) : XYZ(1.0, 0.0, 0.0));
  a.Normalize();
  XYZ b = p.Cross(a);
  b.Normalize();
  for (int k = 0; k < 8; ++k) {
    const double angle = k * kPi / 4.0;
    double x, y;
    if (!pixels.ProjectInFront(p + (a * std::cos(angle) + b * std::sin(angle)) * r, x, y)) continue;
    box.left = std::min(box.left, x);
    box.bottom = std::min(box.bottom, y);
    box.right = std::max(box.right, x);
    box.top = std::max(box.top, y);
  }
  return box;
}

}  // namespace

// ---- Plain geometry ----

void StereographicAtRadius(double altitude, double azimuth, bool mirror, double radius, double& x, double& y) {
  const double h = altitude * kDegToRad;
  const double r = radius * std::cos(h) / (1.0 + std::sin(h));
  const double angle = (360.0 - azimuth + 90.0) * kDegToRad;
  x = r * std::cos(angle);
  if (mirror) x = -x;
  y = r * std::sin(angle);
}

double BodyPhaseAngle(const CPlanet& body) {
  const XYZ toSun(-body.helio[0], -body.helio[1], -body.helio[2]);
  const XYZ toEarth(body.earthHelio[0] - body.helio[0], body.earthHelio[1] - body.helio[1],
                    body.earthHelio[2] - body.helio[2]);
  const double lengths = toSun.Length() * toEarth.Length();
  if (!(lengths > 0.0)) return 0.0;  // the Sun itself
  return SafeAcos((toSun.x * toEarth.x + toSun.y * toEarth.y + toSun.z * toEarth.z) / lengths) * kRadToDeg;
}

double SelectionRingHalfSize(double viewportHeight, double displaySize, double fov, double largeFactor, bool& large) {
  const double s = fov > 0.0 ? viewportHeight * displaySize / fov : 0.0;
  // The large picture has a thinner ring relative to its size, for disks that fill much of the view.
  large = !(s < 27.2);
  const double size = large ? largeFactor * s : 2.4 * s;
  return std::max(size, 25.0);
}

void UnlitPartStrip(int pointCount, std::vector<std::pair<int, int>>& pairs) {
  pairs.clear();
  const int half = pointCount / 2;
  if (half < 2) return;
  for (int i = 0; i + 1 < half; ++i) pairs.emplace_back(i, i + half + 1);
}

void MoonShading(double skyLuminance, int darkSideContrast, double& grey, double& emission) {
  // A bright sky washes the Moon out and drowns the earthshine.
  grey = std::max(std::min(1.0 - 2.0 * skyLuminance, 1.0), 0.1);
  const double k = darkSideContrast / 12.0;
  emission = std::max(std::min(k * k / (15.0 * skyLuminance + 1.0), 1.0), 0.0);
}

// ---- The sky's bodies ----

void CGLRenderSolarSystem::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* view = GetOwner();
  if (!view || !m_system) return;
  TextureSet& t = s_skyTextures;
  t.Forget(action->getCacheContext());
  Load("Bitmaps/sun.png", t.sun, true);
  for (int id = kBodyMercury; id <= kBodyNeptune; ++id)
    if (const char* file = PlanetPicture(id)) Load(file, t.planets[id], true);
  LoadRings(t);
  Load("Bitmaps/sun_flare.png", t.glare, false);

  const double F = view->GetViewFov();
  if (!(F > 0.0)) return;
  const StatePush push(action->getState());
  const PixelSpace pixels(action->getState());
  const PixelMatrices scope(pixels);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glEnable(GL_TEXTURE_2D);
  for (int i = 0; i < m_system->GetBodyCount(); ++i) {
    const CPlanet* body = m_system->GetBody(i);
    const bool sun = body->bodyId == kBodySun;
    if (body->bodyId == kBodyMoon || !(body->visible || sun)) continue;
    double x, y;
    if (sun && t.glare != -1 && pixels.ProjectInFront(view->HorizontalToView(body->altitude, body->azimuth, 0.0), x, y)) {
      // The glare reaches into the view from a Sun just outside it.
      glColor3d(1.0, 1.0, 1.0);
      glBlendFunc(GL_ONE, GL_ONE);
      Bind(t.glare);
      DrawSpriteQuad(x, y, 180.0);
    }
    if (!body->visible) continue;
    if (!pixels.ProjectInFront(view->HorizontalToView(body->altitude, body->azimuth, 0.5), x, y)) continue;
    glColor3d(body->colour[0] * body->brightness, body->colour[1] * body->brightness,
              body->colour[2] * body->brightness);
    if (body->pointLike) {
      Bind(t.star);
      glBlendFunc(GL_ONE, GL_ONE);
    } else {
      int picture = t.star;
      if (sun)
        picture = t.sun;
      else if (PlanetPicture(body->bodyId))
        picture = t.planets[body->bodyId];
      Bind(picture);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    const double r = body->displayRadius * pixels.Height() / F;
    DrawSpriteQuad(x, y, r, true);
    // No text hides a body where it has another side to stand on.
    if (LabelPlacer* placer = GetLabelPlacer()) placer->Avoid(LabelBox{x - r, y - r, x + r, y + r});
  }
  DrawSelectionRing(*view, pixels, t, F, 1.45);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
}

// ---- The chart's bodies ----

void CGLRenderSolarSystem2D::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* view = GetOwner();
  if (!view || !m_system) return;
  TextureSet& t = s_chartTextures;
  t.Forget(action->getCacheContext());
  LoadRings(t);
  const double F = view->GetViewFov();
  if (!(F > 0.0)) return;
  const StatePush push(action->getState());
  const PixelSpace pixels(action->getState());
  {
    const PixelMatrices scope(pixels);
    DrawSelectionRing(*view, pixels, t, F, 1.595);
    glEnable(GL_DEPTH_TEST);
  }

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  const bool mirror = g_options && g_options->ChartInvertMap && g_options->ChartInvertMap->value;
  for (int i = 0; i < m_system->GetBodyCount(); ++i) {
    const CPlanet* body = m_system->GetBody(i);
    if (!body->visible) continue;
    if (!body->pointLike) {
      DrawDisk(*body, F, mirror);
      // No text hides a body's disk where it has another side to stand on.
      if (LabelPlacer* placer = GetLabelPlacer()) placer->Avoid(OutlineBox(pixels, *body));
      continue;
    }
    const PixelMatrices scope(pixels);
    glColor3dv(body->colour);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    Bind(t.star);
    double x, y;
    if (pixels.ProjectInFront(view->HorizontalToView(body->altitude, body->azimuth, 0.5), x, y)) {
      const double r = pixels.Height() * body->displayRadius / F;
      DrawSpriteQuad(x, y, r);
      if (LabelPlacer* placer = GetLabelPlacer()) placer->Avoid(LabelBox{x - r, y - r, x + r, y + r});
    }
  }
  // Layers after this one draw untextured lines without switching texturing off.
  glDisable(GL_TEXTURE_2D);
}

LabelBox CGLRenderSolarSystem2D::OutlineBox(const PixelSpace& pixels, const CPlanet& body) const {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  LabelBox box{nan, nan, nan, nan};
  const Coord2DArray& outline = *body.outline;
  bool first = true;
  for (int k = 0; k < outline.count; ++k) {
    double x, y;
    if (!pixels.ProjectInFront(GetOwner()->HorizontalToView(outline.items[k].first, outline.items[k].second, 0.5), x,
                               y))
      continue;
    if (first) box = LabelBox{x, y, x, y};
    first = false;
    box.left = std::min(box.left, x);
    box.bottom = std::min(box.bottom, y);
    box.right = std::max(box.right, x);
    box.top = std::max(box.top, y);
  }
  return box;
}

void CGLRenderSolarSystem2D::DrawDisk(const CPlanet& body, double fov, bool mirror) {
  CSatellitePanel* view = GetOwner();
  glDepthMask(GL_FALSE);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  // Nearer bodies lie in front of farther ones.
  const double d = body.distance / 100.0;
  const Coord2DArray& outline = *body.outline;
  if (outline.count > 0) {
    glColor3dv(body.colour);
    glBegin(GL_POLYGON);
    for (int k = 0; k < outline.count; ++k) {
      const XYZ p = view->HorizontalToView(outline.items[k].first, outline.items[k].second, d + 0.4);
      glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
  }
  const Coord2DArray& unlit = *body.unlitOutline;
  std::vector<std::pair<int, int>> pairs;
  UnlitPartStrip(unlit.count, pairs);
  if (!pairs.empty()) {
    glColor3d(0.3, 0.3, 0.3);
    glBegin(GL_QUAD_STRIP);
    for (const auto& [limb, terminator] : pairs) {
      for (int k : {limb, terminator}) {
        const XYZ p = view->HorizontalToView(unlit.items[k].first, unlit.items[k].second, d + 0.55);
        glVertex3d(p.x, p.y, p.z);
      }
    }
    glEnd();
  }
  if (outline.count > 0 && body.altitude - body.displayRadius < 0.1) {
    // Black band over what of the disk lies beyond the horizon circle, just outside the circle's line.
    const double inner = fov / 190.0 * 0.25 + 0.345 + 90.0;
    glColor3d(0.0, 0.0, 0.0);
    glBegin(GL_QUAD_STRIP);
    for (double azimuth : {body.azimuth - 5.0, body.azimuth + 5.0}) {
      for (double radius : {inner, 110.0}) {
        double x, y;
        StereographicAtRadius(0.0, azimuth, mirror, radius, x, y);
        glVertex3d(x, y, 0.2);
      }
    }
    glEnd();
  }
}

// ---- The lit Moon ----

void CGLRenderRealMoon::GLRender(SoGLRenderAction* action) {
  const uint32_t context = action->getCacheContext();
  if (!s_moon.made || s_moon.context != context) {
    s_moon = MoonTexture();
    s_moon.context = context;
    s_moon.made = true;
  }
  if (s_moon.failed) return;
  CSatellitePanel* view = GetOwner();
  CSolarSystem* system = view ? view->GetSolarSystem() : nullptr;
  if (!system || !system->moon || !system->sun || !g_options) return;
  const double m = g_options->SkyFlipHorizontal && g_options->SkyFlipHorizontal->value ? -1.0 : 1.0;
  if (s_moon.name == -1 || s_moon.mirrored != (m < 0.0)) {
    if (s_moon.name != -1) {
      const GLuint old = static_cast<GLuint>(s_moon.name);
      glDeleteTextures(1, &old);
      s_moon.name = -1;
    }
    if (!LoadSizedTexture("Bitmaps/moon.jpg", s_moon.name, m < 0.0)) {
      if (s_moon.name != -1) {
        const GLuint unused = static_cast<GLuint>(s_moon.name);
        glDeleteTextures(1, &unused);
        s_moon.name = -1;
      }
      s_moon.failed = true;
      return;
    }
    s_moon.mirrored = m < 0.0;
  }

  const CPlanet& moon = *system->moon;
  const CPlanet& sun = *system->sun;
  if (!moon.visible) return;
  const double F = view->GetViewFov();
  const double altitude = moon.altitude, azimuth = moon.azimuth;
  const double ra = moon.topoRa, dec = moon.topoDec;
  const double phase = BodyPhaseAngle(moon);
  const double jd = moon.time, size = moon.displayRadius;

  const StatePush push(action->getState());
  // The sphere is seen from inside its far half, where the texture shows the Moon's near side the
  // right way round.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_TEXTURE_2D);
  glDepthMask(GL_FALSE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  Bind(s_moon.name);

  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  const XYZ P = SphericalToXYZ(altitude * kDegToRad, azimuth * kDegToRad, 0.0, 20.0, m);
  glTranslated(P.x, P.y, P.z);
  XYZ u = P;
  u.Normalize();
  const double turn = (azimuth + 90.0) * kDegToRad;
  const XYZ a(m * std::cos(turn), 0.0, std::sin(turn));
  double rotation[16];
  RotationFromAxisAngle(a, kPi / 2.0, rotation);
  const XYZ U = TransformPoint(rotation, u);

  const MoonOrientation o = CalcMoonOrientation(jd, ra, dec, sun.topoRa, sun.topoDec);
  // Angle of the celestial north direction at the Moon, from the direction of growing azimuth.
  double north = 0.0;
  if (std::fabs(dec) < 89.95 * kDegToRad) {
    const double step = (F > 40.0 ? 1.5 : 0.1) * kDegToRad;
    double northAltitude, northAzimuth, east, up;
    RaDecToAltAz(jd, ra, dec + step, northAltitude, northAzimuth);
    ProjectOrthographic(altitude, azimuth, 1.0, northAltitude, northAzimuth, east, up);
    north = std::atan2(up, east) * kRadToDeg;
  }

  // The light: turned from the line of sight by the phase, then about it to the bright limb's
  // position angle. What shows is the inside of the sphere's far half, whose normals point away from
  // the eye: the light is the Sun's direction mirrored through the plane of the sky, so that it is
  // turned from the eye's side P by the phase angle itself (toward the eye it would light the far half
  // of a new Moon and leave a full one dark).
  RotationFromAxisAngle(U, phase * kDegToRad, rotation);
  XYZ L = TransformPoint(rotation, P);
  RotationFromAxisAngle(u, -(o.brightLimbAngle * kRadToDeg + north + 180.0) * m * kDegToRad, rotation);
  L = TransformPoint(rotation, L);

  double luminance = 0.0;
  if (view->IsDaylight()) {
    if (auto* sky = dynamic_cast<C3DPanel*>(view)) {
      double r, g, b;
      sky->GetSkyColorAt(u, r, g, b, luminance);
    }
  }
  const int contrast = g_options->SkyDarkPlanetSideContrast ? g_options->SkyDarkPlanetSideContrast->value : 0;
  double grey, emission;
  MoonShading(luminance, contrast, grey, emission);
  glColor3d(grey, grey, grey);

  const GLfloat position[4] = {static_cast<GLfloat>(L.x * 1000.0 + P.x * 20.0),
                               static_cast<GLfloat>(L.y * 1000.0 + P.y * 20.0),
                               static_cast<GLfloat>(L.z * 1000.0 + P.z * 20.0), 1.0f};
  const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const GLfloat bright[4] = {4.0f, 4.0f, 4.0f, 4.0f};
  const GLfloat full[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat glow[4] = {static_cast<GLfloat>(emission), static_cast<GLfloat>(emission),
                           static_cast<GLfloat>(emission), 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_AMBIENT, none);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, bright);
  glLightfv(GL_LIGHT0, GL_SPECULAR, none);
  glMaterialfv(GL_FRONT, GL_AMBIENT, none);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, full);
  glMaterialfv(GL_FRONT, GL_EMISSION, glow);
  glMaterialf(GL_FRONT, GL_SHININESS, 0.0f);
  glMaterialfv(GL_FRONT, GL_SPECULAR, none);

  glRotated(-azimuth, U.x, U.y, U.z);
  glRotated(m * altitude, a.x, a.y, a.z);
  glRotated(-(o.axisAngle * kRadToDeg + north + 180.0), 1.0, 0.0, 0.0);
  glRotated(-o.librationLatitude * kRadToDeg * m, 0.0, 1.0, 0.0);
  glRotated((90.0 - o.librationLongitude * kRadToDeg) * m, 0.0, 0.0, 1.0);

  // Finer spheres only where the disk is large enough on the screen to show facets.
  const int slices = F > 40.0 ? 20 : F > 2.5 ? 50 : 100;
  // The rotations above assume the map's top row at texture row 0; the loader puts the bottom row
  // there (the scene library's order), so the map is turned upside down again here. Without it the
  // face would show mirrored, seen from inside the sphere.
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glTranslated(0.0, 1.0, 0.0);
  glScaled(1.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  GLUquadric* sphere = gluNewQuadric();
  if (sphere) {
    gluQuadricTexture(sphere, GL_TRUE);
    gluSphere(sphere, std::tan(size * kDegToRad) * 20.0, slices, slices);
    gluDeleteQuadric(sphere);
  }

  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // No text hides the Moon where it has another side to stand on.
  if (LabelPlacer* placer = GetLabelPlacer())
    placer->Avoid(SphereBox(PixelSpace(action->getState()), P, std::tan(size * kDegToRad) * 20.0));
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
}
