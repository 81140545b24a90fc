/*
 * Draws four overlays whose data live outside the layers: the panel supplies the ruler's ends and
 * the head-up text, the view host the finder entries and the measurements. A layer returns early
 * when its source is absent, empty or switched off. HorizontalToView turns altitude and azimuth in
 * degrees into scene points, which the ruler and the finder draw directly, while measurement
 * sprites and head-up text are drawn in window pixels under PixelMatrices. The ruler's reading
 * goes to the label placer instead of being printed here. CGLRenderHud::Layout also serves
 * CGLBeginTexts, so the corner reserved there matches the shade drawn here.
 */
#include "views/layers/ToolLayers.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/misc/SoState.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "core/TextUtils.h"
#include "observations/Measurement.h"
#include "settings/ColorVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "views/FinderStore.h"
#include "views/GLTextFont.h"
#include "views/SatellitePanel.h"
#include "views/ViewHost.h"
#include "views/ViewTarget.h"

namespace {
constexpr double kOneArcSecondDeg = 1.0 / 3600.0;
constexpr int kEyepieceStepDeg = 5;
constexpr int kCcdPointsPerSide = 11;
// Half-size of the selection ring around the selected measurement, pixels.
constexpr double kRingHalfSize = 25.0;
// The GL text font's line spacing is its height over this.
constexpr double kLineSpacingRatio = 0.73;
// The shade under the head-up text: how far it reaches past the text (pixels), and how much of what
// lies under it still shows.
constexpr double kHudMargin = 4.0;
constexpr double kHudShadeAlpha = 0.75;
// Text of a relative luminance above this stands out more from black than from white.
constexpr double kBlackOrWhite = 0.179;

// Raises each channel to 2.2 to get linear light before weighting; the weights add up to 1, so
// white gives 1 and black 0. Mid grey gives 0.5^2.2, about 0.218, which is above kBlackOrWhite and
// gets a black shade, while pure blue gives 0.0722 and gets a white one.
double RelativeLuminance(double r, double g, double b) {
  return 0.2126 * std::pow(r, 2.2) + 0.7152 * std::pow(g, 2.2) + 0.0722 * std::pow(b, 2.2);
}

void Vertex(const XYZ& p) { glVertex3d(p.x, p.y, p.z); }
}  // namespace


// ---- Distance ruler ----

void CGLRenderDistance::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* owner = GetOwner();
  if (!owner->IsDistanceShown()) return;
  StatePush push(action->getState());
  const PixelSpace space(action->getState());
  glColor3f(1.0f, 0.0f, 0.0f);
  glLineWidth(1.0f);
  double startAlt = 0, startAz = 0, endAlt = 0, endAz = 0;
  owner->GetDistanceEnds(startAlt, startAz, endAlt, endAz);
  // The reading is the angle on the sky between the two directions, not the length of the segment
  // drawn below. The function takes radians and gives degrees.
  const double d = AngularSeparationDeg(endAlt * kDegToRad, endAz * kDegToRad, startAlt * kDegToRad,
                                        startAz * kDegToRad);
  // Right after the starting click both ends coincide: nothing to measure yet.
  if (d < kOneArcSecondDeg) return;
  const XYZ p1 = owner->HorizontalToView(endAlt, endAz, 0.0);
  const XYZ p2 = owner->HorizontalToView(startAlt, startAz, 0.0);
  glPointSize(3.0f);
  glBegin(GL_POINTS);
  Vertex(p1);
  Vertex(p2);
  glEnd();
  glPointSize(1.0f);
  glBegin(GL_LINES);
  Vertex(p1);
  Vertex(p2);
  glEnd();

  int size = 0;
  double r = 1.0, g = 1.0, b = 1.0;
  owner->GetTextColor(size, r, g, b);
  const float colour[3] = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
  double x = 0, y = 0;
  // The middle is taken in the scene and then projected. When it is not in front of the viewer the
  // line stays drawn but gets no reading.
  if (!space.ProjectInFront((p1 + p2) * 0.5, x, y)) return;
  // The reading stands beside the middle of the line, not across it; nor does any other text.
  double x1, y1, x2, y2;
  // Both ends must project in front, as otherwise there are no two pixel positions to describe the
  // line with. The line is announced before the reading is submitted.
  if (LabelPlacer* placer = GetLabelPlacer())
    if (space.ProjectInFront(p1, x1, y1) && space.ProjectInFront(p2, x2, y2)) placer->AvoidLine(x1, y1, x2, y2);
  // The box has no extent, so the reading is anchored to the middle point itself.
  SubmitText(space, LabelRank::Ruler, 0, LabelBox{x, y, x, y}, ToGLFontText(FormatDegMinSecShort(d)), colour);
}

// ---- Finder ----

void CGLRenderFinder::CcdFramePoint(double lat0, double lon0, double x, double y, double rotation, double& lat,
                                    double& lon) {
  // Turns the flat offset into a distance and a direction, so the rotation is a plain addition to
  // the angle. With x = 0.01, y = 0 and a rotation of a quarter turn, the point lies 0.01 radians
  // from the centre toward growing latitude.
  const double distance = std::hypot(x, y);
  const double direction = std::atan2(y, x) + rotation;
  // The last three inputs are the difference between the unit vectors of the point and the centre:
  // along the centre's own direction, toward growing longitude and toward growing latitude. At
  // distance 0 all three are 0, which leaves the centre itself.
  OffsetToRaDec(std::cos(lat0), std::sin(lat0), std::cos(lon0), std::sin(lon0), std::cos(distance) - 1.0,
                std::cos(direction) * std::sin(distance), std::sin(direction) * std::sin(distance), lat, lon);
}

// The field is the full angular diameter: 2 degrees puts the points 1 degree from the centre. The
// loop includes 360 so that a line strip through the points closes.
std::vector<HorizontalPoint> CGLRenderFinder::EyepieceOutline(double centerAltitude, double centerAzimuth,
                                                              double fieldDeg) {
  // A circle is the frame point at the radius in every direction.
  const double r = fieldDeg / 2.0 * kDegToRad;
  std::vector<HorizontalPoint> points;
  for (int l = 0; l <= 360; l += kEyepieceStepDeg) {
    const double a = l * kDegToRad;
    HorizontalPoint p{};
    CcdFramePoint(centerAltitude * kDegToRad, centerAzimuth * kDegToRad, r * std::cos(a), r * std::sin(a), 0.0,
                  p.altitude, p.azimuth);
    p.azimuth = WrapDegrees(p.azimuth);
    points.push_back(p);
  }
  return points;
}

std::vector<HorizontalPoint> CGLRenderFinder::CcdOutline(double centerAltitude, double centerAzimuth, const CCD& ccd,
                                                         double jd) {
  // From here on lat0 and lon0 are either altitude and azimuth or declination and right ascension,
  // and the same frame arithmetic serves both.
  const bool equatorial = ccd.alignType == 1;
  double lat0 = centerAltitude * kDegToRad, lon0 = centerAzimuth * kDegToRad;
  if (equatorial) {
    double ra = 0, dec = 0, hourAngle = 0;
    // Takes the centre in degrees but gives right ascension and declination in radians, which is
    // why they are used below without conversion.
    AltAzToRaDec(jd, centerAltitude, centerAzimuth, ra, dec, hourAngle);
    lat0 = dec;
    lon0 = ra;
  }
  const double w = ccd.width * kDegToRad, h = ccd.height * kDegToRad, rotation = ccd.rotation * kDegToRad;
  std::vector<std::pair<double, double>> offsets;
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < kCcdPointsPerSide; ++i) {
      // Runs from -0.5 to 0.5 in steps of 0.1, both ends included: a width of 2 degrees puts the
      // bottom points at -1, -0.8 and so on to 1. A corner therefore appears twice, ending one
      // side and starting the next, and the left side ends on the first point, which closes the
      // outline.
      const double t = -0.5 + i / static_cast<double>(kCcdPointsPerSide - 1);
      switch (side) {
        case 0: offsets.emplace_back(t * w, -h / 2); break;   // bottom
        case 1: offsets.emplace_back(w / 2, t * h); break;    // right
        case 2: offsets.emplace_back(-t * w, h / 2); break;   // top
        default: offsets.emplace_back(-w / 2, -t * h); break;  // left
      }
    }
  }
  std::vector<HorizontalPoint> points;
  for (const auto& [x, y] : offsets) {
    // CcdFramePoint gives degrees, so the equatorial case converts back to radians before
    // RaDecToAltAz, whose results then replace both fields of the point.
    double lat = 0, lon = 0;
    CcdFramePoint(lat0, lon0, x, y, rotation, lat, lon);
    HorizontalPoint p{lat, WrapDegrees(lon)};
    // The frame was laid out on the sky's own axes: back to the horizon for drawing. The plain
    // conversion is the exact inverse of the one that found the centre.
    if (equatorial) RaDecToAltAz(jd, lon * kDegToRad, lat * kDegToRad, p.altitude, p.azimuth);
    points.push_back(p);
  }
  return points;
}

namespace {
// Draws an open strip, so the outline must repeat its first point at the end, as both outline
// methods do. The points go through HorizontalToView one by one, so the shape follows the view's
// projection.
void DrawOutline(CSatellitePanel* owner, const Finder& entry, const std::vector<HorizontalPoint>& points) {
  glColor3d(entry.red / 255.0, entry.green / 255.0, entry.blue / 255.0);
  glPointSize(1.0f);
  glBegin(GL_LINE_STRIP);
  for (const HorizontalPoint& p : points) Vertex(owner->HorizontalToView(p.altitude, p.azimuth, 0.0));
  glEnd();
  if (entry.drawCenter) {
    glPointSize(3.0f);
    glBegin(GL_POINTS);
    Vertex(owner->HorizontalToView(owner->GetCenterAltitude(), owner->GetCenterAzimuth(), 0.0));
    glEnd();
  }
  glPointSize(1.0f);
}
}  // namespace

void CGLRenderFinder::DrawEyepiece(const Eyepiece& eyepiece) {
  CSatellitePanel* owner = GetOwner();
  DrawOutline(owner, eyepiece, EyepieceOutline(owner->GetCenterAltitude(), owner->GetCenterAzimuth(), eyepiece.field));
}

void CGLRenderFinder::DrawCcd(const CCD& ccd) {
  CSatellitePanel* owner = GetOwner();
  // The frame time fixes how right ascension and declination lie against the horizon; it matters
  // only to frames with alignType 1.
  DrawOutline(owner, ccd, CcdOutline(owner->GetCenterAltitude(), owner->GetCenterAzimuth(), ccd, GetFrameTime()));
}

void CGLRenderFinder::GLRender(SoGLRenderAction* action) {
  ViewHost* host = GetViewHost();
  const CFinderStore* store = host ? host->GetFinderStore() : nullptr;
  if (!store) return;
  StatePush push(action->getState());
  glColor3f(1.0f, 0.0f, 0.0f);
  glLineWidth(1.0f);
  for (const Eyepiece& e : store->GetEyepieces())
    if (e.status) DrawEyepiece(e);
  for (const CCD& c : store->GetCcds())
    if (c.status) DrawCcd(c);
}

// ---- Head-up display ----

bool CGLRenderHud::Layout(CSatellitePanel* owner, GLTextFont& font, int height, std::vector<std::string>& lines,
                          LabelBox& shade) {
  // Cleared before the early return, so a hidden display leaves no lines from the caller's earlier
  // use; GLRender relies on this to stop.
  lines.clear();
  const CHud* hud = owner->GetHud();
  if (!hud || !hud->visible) return false;
  int size = 0;
  double r = 1.0, g = 1.0, b = 1.0;
  owner->GetTextColor(size, r, g, b);
  // Line by line rather than through the font's formatted print, which would cut a long display at
  // 255 bytes and read a '%' in a name as a conversion.
  const double spacing = font.GetHeight() / kLineSpacingRatio;
  double width = 0.0;
  size_t used = 0;
  // The null escape character turns off wxSplit's escaping, so a backslash in the text stays an
  // ordinary character.
  for (const wxString& line : wxSplit(hud->Text(), '\n', '\0')) {
    lines.push_back(ToGLFontText(line));
    width = std::max(width, font.Width(lines.back().c_str()));
    // Remembers the last line that is not empty. Blank lines at the end do not lengthen the shade,
    // while blank lines in between still count.
    if (!line.empty()) used = lines.size();
  }
  if (used == 0 || !(width > 0.0)) return false;
  // The baseline of line i is at height - size - i * spacing, the same as in GLRender, so change
  // both together. With height 600, size 12, spacing 20, three used lines and a descent of 3, the
  // bottom is 600 - 12 - 40 - 3 - 4 = 541.
  shade = LabelBox{0.0, height - size - (used - 1) * spacing - font.Descent() - kHudMargin, width + kHudMargin,
                   static_cast<double>(height)};
  return true;
}

void CGLRenderHud::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* owner = GetOwner();
  GLTextFont* font = GetTextFont();
  if (!font) return;
  StatePush push(action->getState());
  const PixelSpace space(action->getState());
  std::vector<std::string> glyphs;
  LabelBox box;
  const bool shown = Layout(owner, *font, space.Height(), glyphs, box);
  if (glyphs.empty()) return;
  PixelMatrices pixels(space);
  int size = 0;
  double r = 1.0, g = 1.0, b = 1.0;
  owner->GetTextColor(size, r, g, b);
  const double spacing = font->GetHeight() / kLineSpacingRatio;
  if (shown) {
    // Satellite names, grid numbers and captions may lie under the corner: a shade of the colour
    // farthest from the text's keeps the display readable over them.
    const double shade = RelativeLuminance(r, g, b) > kBlackOrWhite ? 0.0 : 1.0;
    // Saves the enables, the blend function and the current colour, so that the shade's settings
    // do not reach the text printed after it.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Weighs the shade by its alpha and the picture by the rest: a white pixel under a black shade
    // ends at 0.25.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(shade, shade, shade, kHudShadeAlpha);
    glRectd(box.left, box.bottom, box.right, box.top);
    glPopAttrib();
  }
  glColor3d(r, g, b);
  for (size_t i = 0; i < glyphs.size(); ++i)
    font->Print(0.0, space.Height() - size - i * spacing, 0.0, glyphs[i].c_str(), 1.0);
}

// ---- Measurements ----

void CGLRenderMeas::GLRender(SoGLRenderAction* action) {
  ViewHost* host = GetViewHost();
  const MeasSet* set = host ? host->GetMeasSet() : nullptr;
  if (!set || set->GetCount() == 0) return;
  CSatellitePanel* owner = GetOwner();
  StatePush push(action->getState());
  const PixelSpace space(action->getState());
  // A texture number of -1 means not loaded yet; as long as it stays -1, the load is tried again
  // at the next drawing.
  if (m_measTexture == -1) LoadOverlayTexture("Bitmaps/meas.png", m_measTexture, true);
  if (m_ringTexture == -1) LoadOverlayTexture("Bitmaps/starsel.png", m_ringTexture, false);
  PixelMatrices pixels(space);
  // Sprites write no depth, so one drawn earlier cannot hide a later one that overlaps it.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_measTexture));

  double normal[3] = {1.0, 1.0, 0.0}, selected[3] = {0.0, 1.0, 0.0};
  double u = 5.0;
  bool atFrameTime = true;
  if (g_options) {
    if (g_options->MeasColor) g_options->MeasColor->GetRGB(normal[0], normal[1], normal[2]);
    if (g_options->MeasObjColor) g_options->MeasObjColor->GetRGB(selected[0], selected[1], selected[2]);
    if (g_options->MeasSize) u = g_options->MeasSize->value;
    if (g_options->MeasAngleType) atFrameTime = g_options->MeasAngleType->GetValue() == 1;
  }
  const ViewTarget* target = owner->GetViewTarget();
  const MeasRecord* chosen = target ? target->GetMeasurement() : nullptr;
  const double now = GetFrameTime();
  for (const MeasRecord& record : set->records) {
    // Matches object and station rather than the single record, so the whole series of that object
    // from that station takes the selected colour.
    const bool isChosen =
        chosen && record.objectNumber == chosen->objectNumber && record.stationNumber == chosen->stationNumber;
    const double* colour = isChosen ? selected : normal;
    glColor3d(colour[0], colour[1], colour[2]);
    double altitude = 0, azimuth = 0;
    // A record's right ascension and declination are turned to the horizon either at the frame's
    // time, which is also the default without options, or at the moment of the measurement itself.
    const double jd = atFrameTime ? now : record.jd;
    if (g_astroEngine) {
      g_astroEngine->RaDecToAltAz(jd, record.raOfDate, record.decOfDate, altitude, azimuth);
    } else {
      RaDecToAltAz(jd, record.raOfDate, record.decOfDate, altitude, azimuth);
    }
    if (altitude <= 0.0) continue;
    double x = 0, y = 0;
    if (!space.ProjectInFront(owner->HorizontalToView(altitude, azimuth, 0.0), x, y)) continue;
    DrawSpriteQuad(x, y, u);
  }

  double x = 0, y = 0;
  // A chosen record implies a target, so the target needs no check of its own. The ring stands at
  // the target's view position, not at one computed in the loop above.
  if (chosen && target->GetAltitude() > 0.0 && space.ProjectInFront(owner->GetTargetViewPos(), x, y)) {
    glDisable(GL_DEPTH_TEST);
    // Adds the ring to the picture, so the black parts of its image change nothing.
    glBlendFunc(GL_ONE, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_ringTexture));
    glColor3f(0.0f, 1.0f, 0.0f);
    DrawSpriteQuad(x, y, kRingHalfSize);
    glEnable(GL_DEPTH_TEST);
  }
  // These settings were made by direct GL calls, so they are set by hand at the end: no texturing,
  // additive blending, depth test and depth writes on.
  glDisable(GL_TEXTURE_2D);
  glBlendFunc(GL_ONE, GL_ONE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}
