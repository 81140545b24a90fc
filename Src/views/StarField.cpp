#include "views/StarField.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "views/GLTextFont.h"
#include "views/SatellitePanel.h"
#include "views/Sky.h"
#include "views/ViewTarget.h"

// ---- The colour table ---------------------------------------------------------------------------

void StarColourFromBV(double bv, float rgb[3]) {
  struct Band {
    double below;  // upper end of the band, exclusive
    float r, g, b;
  };
  static const Band kBands[] = {
      {-0.35, 0.61f, 0.77f, 1.0f}, {-0.16, 0.75f, 0.83f, 1.0f}, {0.0, 0.82f, 0.87f, 1.0f},
      {0.42, 1.0f, 0.95f, 1.0f},   {0.7, 1.0f, 0.77f, 0.69f},   {1.18, 1.0f, 0.82f, 0.69f},
  };
  for (const Band& band : kBands) {
    if (bv < band.below) {
      rgb[0] = band.r;
      rgb[1] = band.g;
      rgb[2] = band.b;
      return;
    }
  }
  rgb[0] = 1.0f;
  rgb[1] = 0.74f;
  rgb[2] = 0.69f;
}

// ---- The visible list ---------------------------------------------------------------------------

void VisibleStarList::Reserve(int n) {
  m_items.clear();
  if (n > 0) m_items.reserve(static_cast<size_t>(n));
}

// ---- The view-independent part ------------------------------------------------------------------

namespace {

constexpr double kWholeSkyFov = 180.0;  // degrees

}  // namespace

CStarsProto::CStarsProto(CSatellitePanel* owner) : m_owner(owner) {
  if (!g_astroEngine) return;
  m_engineState = g_astroEngine->CreateViewState();
  if (g_astroEngine->HasZones()) m_zoneCount = g_astroEngine->GetZoneTables().ZoneCount();
  if (m_zoneCount > 0) m_zoneCache = new ZoneEntry[m_zoneCount]();
}

CStarsProto::~CStarsProto() {
  m_visible.Clear();
  delete[] m_zoneCache;
  if (m_engineState && g_astroEngine) g_astroEngine->ForgetState(*m_engineState);
}

double CStarsProto::SkyLuminanceOf(const STAR* star) {
  const double sign = m_owner->IsFlipHorizontal() ? -1.0 : 1.0;
  const XYZ direction = SphericalToXYZ(star->altitude * kDegToRad, star->azimuth * kDegToRad, 0.0, 1.0, sign);
  const int zone = star->zone;
  // A zone the cache does not know (a catalogue filed against other tables) is looked at star by star.
  if (zone < 0 || zone >= m_zoneCount) return GetSkyLuminance(direction);
  ZoneEntry& entry = m_zoneCache[zone];
  if (!entry.computed) {
    entry.luminance = GetSkyLuminance(direction);
    entry.computed = true;
  }
  return entry.luminance;
}

bool CStarsProto::CalcStarBrightness(STAR* star, float& alpha, float& size, double& raw) {
  raw = 0.0;
  if (!star || !m_owner) return false;
  const double luminance = m_zoneCache && m_owner->IsDaylight() ? SkyLuminanceOf(star) : 0.0;
  // In the precision the collection compares magnitudes with, so that a star at the limit is at the
  // limit and not a rounding error beyond it (which the power below would turn into NaN).
  const float margin = static_cast<float>(m_owner->GetLimitingMagnitude()) - star->magnitude;
  if (margin < 0.0f) return false;
  const double k1 = m_owner->GetStarK1() / 100.0;
  const double k2 = m_owner->GetStarK2() / 100.0;
  const double p = std::pow(k1 * margin, k2);
  const double e = std::pow(1.7, p);
  raw = e - 0.8 - 4.0 * luminance * e;
  if (!(raw >= 0.1)) return false;  // also refuses NaN from odd settings
  alpha = static_cast<float>(std::min(raw, 1.0));
  const double cap = std::max(0, m_owner->GetStarSize());
  size = static_cast<float>(std::min(raw, cap));
  return true;
}

void CStarsProto::UpdateStars(double jd, double viewSize, double viewRadius, double centreAltitude,
                              double centreAzimuth) {
  if (jd <= 0.0 || !m_owner) return;
  m_lastUpdate = jd;
  const double limit = m_owner->GetLimitingMagnitude();
  // The chart's view size is its camera height, 190 with the whole sky in view; the catalogues' largest
  // field of view tops out at the whole sky (180), which that chart shows as well.
  const double catalogueFov = std::min(viewSize, kWholeSkyFov);
  StarList stars;
  if (g_astroEngine && m_engineState) {
    g_astroEngine->CollectVisibleStars(*m_engineState, jd, centreAltitude, centreAzimuth, viewRadius * 1.1 + 0.1,
                                       catalogueFov, static_cast<float>(limit), stars, false, true, nullptr, nullptr);
  }
  for (int i = 0; i < m_zoneCount; ++i) m_zoneCache[i].computed = false;
  m_visible.Reserve(stars.Count());

  const bool colourByIndex = m_owner->IsStarColorOn();
  float fixedColour[3];
  {
    int r = 255, g = 255, b = 255;
    m_owner->GetStarColor(r, g, b);
    fixedColour[0] = r / 255.0f;
    fixedColour[1] = g / 255.0f;
    fixedColour[2] = b / 255.0f;
  }
  const bool labels = m_owner->IsStarNames();

  // The stars are the catalogue's own, which a search copies under the engine's lock while this
  // writes their size and label.
  std::unique_lock<std::recursive_mutex> lock;
  if (g_astroEngine) lock = std::unique_lock<std::recursive_mutex>(g_astroEngine->CatalogueMutex());
  for (int i = 0; i < stars.Count(); ++i) {
    STAR* star = stars[i];
    star->screenSize = 0.0f;
    if (star->altitude < 0.0) continue;
    VisibleStarRec rec;
    double raw;
    if (!CalcStarBrightness(star, rec.alpha, rec.size, raw)) continue;
    star->screenSize = rec.size;
    rec.altitude = star->altitude;
    rec.azimuth = star->azimuth;
    if (labels) {
      if (star->GetLabel().empty()) star->SetLabel(FormatStarLabel(star));
      rec.label = star->GetLabel();
    }
    if (colourByIndex) {
      StarColourFromBV(star->colour, rec.colour);
    } else {
      std::copy(fixedColour, fixedColour + 3, rec.colour);
    }
    rec.star = star;
    m_visible.Add(rec);
  }
  if (lock.owns_lock()) lock.unlock();

  // The selection marker grows with the target star as it would be drawn; a star fainter than the
  // limit is not drawn.
  ViewTarget* target = m_owner->GetViewTarget();
  if (target && target->GetStar() && !target->GetSecondStar()) {
    STAR* star = target->GetStar();
    float alpha, size;
    double raw;
    star->screenSize = CalcStarBrightness(star, alpha, size, raw) ? size : 0.0f;
  }
}

bool CStarsProto::FindNearestStar(double altitude, double azimuth, STAR*& star, double& distance) const {
  if (!g_astroEngine || m_lastUpdate == 0.0 || m_visible.Count() == 0) return false;
  const double lat = altitude * kDegToRad, lon = azimuth * kDegToRad;
  int best = -1;
  double bestDistance = 0.0;
  for (int i = 0; i < m_visible.Count(); ++i) {
    const STAR* s = m_visible[i].star;
    const double d = AngularSeparationDeg(lat, lon, s->altitude * kDegToRad, s->azimuth * kDegToRad);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  star = m_visible[best].star;
  distance = bestDistance;
  return true;
}

wxString CStarsProto::FormatStarLabel(STAR* star) const {
  if (!star) return wxString();
  const StarCrossRef* ref = star->GetCrossRef();
  const CStarNames* names = g_astroEngine ? g_astroEngine->GetNames() : nullptr;
  if (!ref || !names) return star->GetCatalogueId();
  if (ref->bayerSet) return names->FormatBayer(*ref, false);
  if (ref->flamsteedSet) return names->FormatFlamsteedAbbr(*ref, false);
  if (ref->saoSet) return wxString::Format("SAO: %6d", ref->sao);
  if (ref->tychoSet) return wxString::Format("TYC: %d-%d-%d", ref->tyc1, ref->tyc2, ref->tyc3);
  return wxString();
}

// ---- The scene part -----------------------------------------------------------------------------

CStarsCoin::CStarsCoin(CSky* sky, CSatellitePanel* owner)
    : CStarsProto(owner), m_sky(sky), m_node(new CGLStarsSet(owner, &GetVisibleStars())) {
  m_node->ref();
}

CStarsCoin::~CStarsCoin() { m_node->unref(); }

double CStarsCoin::GetSkyLuminance(const XYZ& direction) {
  if (!m_sky) return 0.0;
  double r, g, b, luminance;
  m_sky->GetSkyColor(direction.x, direction.y, direction.z, r, g, b, luminance);
  return luminance;
}

// ---- The node -----------------------------------------------------------------------------------

namespace {

const char* const kStarImages[4] = {"Bitmaps/star1.png", "Bitmaps/star2.png", "Bitmaps/star3.png",
                                    "Bitmaps/starsel.png"};
constexpr int kMarkerTexture = 3;
constexpr double kStarDepth = 0.3;

}  // namespace

CGLStarsSet::CGLStarsSet(CSatellitePanel* owner, const VisibleStarList* list) : CGLRenderLayer(owner), m_list(list) {}

CGLStarsSet::~CGLStarsSet() = default;

void CGLStarsSet::MakeTextures(std::uint32_t context) {
  // Texture names belong to one GL context; a render area that got a new one needs them again.
  if (m_texturesMade && context == m_context) return;
  m_context = context;
  m_texturesMade = true;
  for (int i = 0; i < 4; ++i) LoadOverlayTexture(kStarImages[i], m_textures[i], false);
}

void CGLStarsSet::GLRender(SoGLRenderAction* action) {
  CSatellitePanel* owner = GetOwner();
  if (!owner || !m_list) return;
  ViewTarget* target = owner->GetViewTarget();
  STAR* targetStar = target ? target->GetStar() : nullptr;
  STAR* secondStar = targetStar ? target->GetSecondStar() : nullptr;
  if (m_list->Count() == 0 && !targetStar) return;

  const PixelSpace pixels(action->getState());
  MakeTextures(action->getCacheContext());
  const PixelMatrices inPixels(pixels);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);  // the sprites add their light
  glEnable(GL_TEXTURE_2D);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

  const int drawType = owner->GetStarDrawType();
  glBindTexture(GL_TEXTURE_2D, m_textures[drawType == 2 ? 1 : drawType == 3 ? 2 : 0]);
  for (int i = 0; i < m_list->Count(); ++i) {
    const VisibleStarRec& rec = (*m_list)[i];
    double x, y;
    if (!pixels.ProjectInFront(owner->HorizontalToView(rec.altitude, rec.azimuth, kStarDepth), x, y)) continue;
    glColor3f(rec.alpha * rec.colour[0], rec.alpha * rec.colour[1], rec.alpha * rec.colour[2]);
    DrawSpriteQuad(x, y, rec.size + 1.0);
  }

  double x, y, z;
  if (targetStar && targetStar->altitude > 0.0 && pixels.ProjectInFront(owner->GetTargetViewPos(), x, y, z)) {
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, m_textures[kMarkerTexture]);
    glColor3f(0, 1, 0);
    DrawSpriteQuad(x, y, std::max(2.4 * targetStar->screenSize, 25.0));
    glEnable(GL_DEPTH_TEST);
    double x2, y2, z2;
    // The line is drawn between pixels: an end behind the eye would turn it round through the centre.
    if (secondStar && pixels.ProjectInFront(owner->GetSecondTargetViewPos(), x2, y2, z2)) {
      glDisable(GL_TEXTURE_2D);
      glColor3f(1, 0, 0);
      glLineWidth(1);
      glBegin(GL_LINES);
      glVertex3d(x, y, z);
      glVertex3d(x2, y2, z2);
      glEnd();
    }
  }

  if (owner->IsStarNames()) {
    const float white[3] = {1.0f, 1.0f, 1.0f};
    for (int i = 0; i < m_list->Count(); ++i) {
      const VisibleStarRec& rec = (*m_list)[i];
      if (rec.label.empty() || rec.alpha < 1.0f || rec.size < 1.5f) continue;
      if (!pixels.ProjectInFront(owner->HorizontalToView(rec.altitude, rec.azimuth, kStarDepth), x, y, z)) continue;
      // Beside the star's disk, not over it; where names crowd, the larger (brighter) stars keep theirs.
      const double r = rec.size + 1.0;
      SubmitText(pixels, LabelRank::StarName, -r, LabelBox{x - r, y - r, x + r, y + r}, ToGLFontText(rec.label),
                 white);
    }
  }

  glDisable(GL_TEXTURE_2D);
  glBlendFunc(GL_ONE, GL_ONE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}
