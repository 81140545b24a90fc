/*
 * Works out the colour of the daylit sky for a direction and draws it as a grid of pixel cells
 * added onto the picture. Setting the Sun prepares everything that depends on the Sun alone; a
 * colour query then combines a chromaticity model, a scattered-light brightness and the tone
 * operator into clamped RGB. The tone operator and the extinction record are shared by all skies,
 * so the Sun set last counts for each of them. The extinction coefficient has to be in place
 * before a Sun is set, and the Sun before colours are asked for.
 */
#include "views/Sky.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoDepthBufferElement.h>
#include <Inventor/elements/SoGLLazyElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/misc/SoState.h>

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "views/GLLayer.h"
#include "views/SkyView.h"

namespace {

// The site the extinction is worked out for: every sky uses the same one.
constexpr double kSiteLatitudeDeg = 56.0;
constexpr double kSiteHeightM = 100.0;
constexpr double kSiteTemperatureC = 15.0;
// A fraction, not a percentage. It must stay below 1, because the aerosol term divides by its
// logarithm.
constexpr double kSiteHumidity = 0.10;

// Slope and intercept of the adaptation's alpha and beta in log10 of the adaptation luminance.
void Adaptation(double luminance, double& alpha, double& beta) {
  // The luminance must be positive for the logarithm. For 100, l is 2, which gives alpha 2.319 and
  // beta about 5.0.
  double l = std::log10(luminance);
  alpha = 0.4 * l + 1.519;
  beta = -0.4 * l * l + 0.218 * l + 6.1642;
}

// (T^2, T, 1) . M . (t^3, t^2, t, 1) for the zenith chromaticities.
double ZenithChromaticity(const double m[3][4], double turbidity, double theta) {
  const double tv[3] = {turbidity * turbidity, turbidity, 1.0};
  const double th[4] = {theta * theta * theta, theta * theta, theta, 1.0};
  double sum = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) sum += tv[i] * m[i][j] * th[j];
  return sum;
}

// Rows go with T^2, T and 1, columns with falling powers of the Sun's zenith angle. With the Sun
// at the zenith only the last column counts: for turbidity 2, x is 2 * 0.00394 + 0.25886 =
// 0.26674.
const double kZenithX[3][4] = {{0.00166, -0.00375, 0.00209, 0.0},
                               {-0.02903, 0.06377, -0.03203, 0.00394},
                               {0.11693, -0.21196, 0.06052, 0.25886}};
const double kZenithY[3][4] = {{0.00275, -0.00610, 0.00317, 0.0},
                               {-0.04214, 0.08970, -0.04153, 0.00516},
                               {0.15346, -0.26756, 0.06670, 0.26688}};

}  // namespace

// ---- Tone reproduction ----

trep::trep() {
  Adaptation(m_displayAdaptation, m_alphaDisplay, m_betaDisplay);
  Adaptation(m_worldAdaptation, m_alphaWorld, m_betaWorld);
  Update();
}

void trep::SetDisplayAdaptation(double luminance) {
  m_displayAdaptation = luminance;
  Adaptation(luminance, m_alphaDisplay, m_betaDisplay);
  Update();
}

void trep::SetWorldAdaptation(double luminance) {
  m_worldAdaptation = luminance;
  Adaptation(luminance, m_alphaWorld, m_betaWorld);
  Update();
}

// Must run after either adaptation changes, since both results mix the two. With equal adaptations
// the exponent is 1 and the scale just undoes the unit factor, so luminance passes through
// unchanged up to the display maximum and gamma.
void trep::Update() {
  m_exponent = m_alphaWorld / m_alphaDisplay;
  // 0.000314 turns cd/m^2 into lamberts, the unit of the adaptation model.
  m_scale = std::pow(10.0, (m_betaWorld - m_betaDisplay) / m_alphaDisplay) / 0.000314;
}

// The input must not be negative: a fractional power of a negative number is NaN.
double trep::ToDisplay(double worldLuminance) const {
  return std::pow(std::pow(worldLuminance * 0.000314, m_exponent) * m_scale * m_invDisplayMax, m_invGamma);
}

trep& SkyToneOperator() {
  static trep op;
  return op;
}

SkyExtinction& SharedSkyExtinction() {
  static SkyExtinction record;
  return record;
}

// ---- Extinction and airmass ----

double ExtinctionCoefficient(double latitude, double height, double temperature, double humidity) {
  const double season = 2.09439512;  // 120 degrees, radians
  const double sign = latitude >= 0.0 ? 1.0 : -1.0;
  // Rayleigh and water thin out with a scale height of 8200 m, aerosol with 1500 m. For the site
  // above the four terms are about 0.105, 0.143, 0.033 and 0.008, together 0.29 magnitudes per
  // airmass.
  const double rayleigh = 0.1066 * std::exp(-height / 8200.0);
  const double aerosol = 0.1 * std::pow(1.0 - 0.32 / std::log(humidity), 1.33) *
                         (1.0 + 0.33 * sign * std::sin(season)) * std::exp(-height / 1500.0);
  const double ozone = 0.031 * (3.0 + 0.4 * (latitude * std::cos(season) - std::cos(3.0 * latitude))) / 3.0;
  const double water = 0.02914 * humidity * std::exp(temperature / 15.0) * std::exp(-height / 8200.0);
  return rayleigh + aerosol + ozone + water;
}

double SkyAirmass(double cosZenith) {
  // At the horizon the formula gives 1 / 0.025 = 40, so this value continues it without a step.
  // Below the horizon its denominator would reach zero and turn negative.
  if (cosZenith < 0.0) return 40.0;
  return 1.0 / (cosZenith + 0.025 * std::exp(-11.0 * cosZenith));
}

// ---- The sky model ----

double SkyModel::Perez::Distribution(double cosTheta, double gamma, double cosGamma) const {
  // Toward the horizon the gradient term vanishes instead of blowing up.
  const double horizon = cosTheta > 0.0 ? std::exp(b / cosTheta) : 0.0;
  return (1.0 + a * horizon) * (1.0 + c * std::exp(d * gamma) + e * cosGamma * cosGamma);
}

SkyModel::SkyModel(double turbidity) : m_turbidity(turbidity), m_turbidity2(turbidity * turbidity) {}

void SkyModel::SetSun(double altitude, double azimuth, double flipSign) {
  // The eye's adaptation follows the Sun down into the night.
  const double hc = std::clamp(altitude, -18.0, 60.0);
  SkyToneOperator().SetWorldAdaptation(40000.0 * (1.414 * std::exp(-0.1572 * hc) + 0.1231 + 0.1));

  SkyExtinction& ext = SharedSkyExtinction();
  const double sunZenithCos = std::cos((90.0 - altitude) * kDegToRad);
  // Magnitudes to a fraction of light let through. With a coefficient of 0.29 that is about 0.77
  // for a Sun at the zenith and about 0.00002 at or below the horizon.
  ext.sunTransmission = std::pow(10.0, -0.4 * ext.k * SkyAirmass(sunZenithCos));

  // The clamp keeps the cubic within the range it is used for: it falls from about 1.35 at -15
  // degrees to about 1.05 at 20 and stays constant beyond either end.
  const double hs = std::clamp(altitude, -15.0, 20.0);
  m_twilight = 1.1563 - 0.0073844 * hs + 0.00025448 * hs * hs - 0.0000075661 * hs * hs * hs;

  // The flip sign goes into the Sun's direction, so directions passed to Colour must come from a
  // scene with the same mirror; otherwise the angle to the Sun is wrong.
  m_sunDirection = SphericalToXYZ(altitude * kDegToRad, azimuth * kDegToRad, 1.0, 0.0, flipSign);

  // The chromaticity model knows no Sun below the horizon.
  m_sunZenith = (90.0 - std::max(altitude, 0.0)) * kDegToRad;
  const double t = m_turbidity;
  m_x = {-0.0193 * t - 0.2592, -0.0665 * t + 0.0008, -0.0004 * t + 0.2125, -0.0641 * t - 0.8989, -0.0033 * t + 0.0452};
  m_y = {-0.0167 * t - 0.2608, -0.0950 * t + 0.0092, -0.0079 * t + 0.2102, -0.0441 * t - 1.6537, -0.0109 * t + 0.0529};
  m_zenithX = ZenithChromaticity(kZenithX, t, m_sunZenith);
  m_zenithY = ZenithChromaticity(kZenithY, t, m_sunZenith);
  const double cosSunZenith = std::cos(m_sunZenith);
  // Scaled so that, with the Sun above the horizon, looking straight up gives exactly the zenith
  // chromaticity: there the angle to the Sun equals the Sun's zenith angle.
  m_normX = m_zenithX / m_x.Distribution(1.0, m_sunZenith, cosSunZenith);
  // The twilight factor lowers y alone. With the Sun on the horizon it is 1.1563, which leaves the
  // zenith y at about 86 % of the model's value.
  m_normY = m_zenithY / (m_y.Distribution(1.0, m_sunZenith, cosSunZenith) * m_twilight);
  // Colour compares against cosines of 0 or more, so -2 can never match and the next call works
  // out the transmission afresh.
  m_lastZenithCos = -2.0;  // the shared extinction may have changed with a new sky
}

void SkyModel::Colour(double dx, double dy, double dz, double& r, double& g, double& b, double& luminance) const {
  // The direction must have unit length, with y pointing up. Below the horizon the height is held
  // at 0, while the angle to the Sun still uses the true direction.
  const double cz = std::max(dy, 0.0);
  const double cosGamma = std::clamp(dx * m_sunDirection.x + dy * m_sunDirection.y + dz * m_sunDirection.z, -1.0, 1.0);
  const double gamma = std::acos(cosGamma);

  const double x = m_normX * m_x.Distribution(cz, gamma, cosGamma);
  const double y = m_normY * m_y.Distribution(cz, gamma, cosGamma);

  const SkyExtinction& ext = SharedSkyExtinction();
  // The transmission depends on height alone, so successive queries at the same height reuse it.
  if (cz != m_lastZenithCos) {
    m_lastZenithCos = cz;
    m_lastTransmission = std::pow(10.0, -0.4 * ext.k * SkyAirmass(cz));
  }
  // Scattered sunlight: the forward peak, the aureole and the Rayleigh term, gamma in radians.
  const double scatter = std::pow(10.0, 6.15 - (gamma + 0.001) * 1.43239) + 18886.28 / (gamma * gamma + 0.0007) +
                         229086.77 * (1.06 + cosGamma * cosGamma);
  const double fsun = ext.sunTransmission;
  // The Sun's transmission blends direct scattering with a uniform term of 440000, which takes
  // over as the Sun is dimmed. The factor for the line of sight grows toward the horizon, where
  // more air scatters light.
  const double brightness = (scatter * fsun + 440000.0 * (1.0 - fsun)) * (1.0 - m_lastTransmission) * 9.289663e-12;
  // The brightness model's units to world luminance in cd/m^2.
  const double worldY = brightness < 0.0 ? 0.0 : brightness * 900900.9 * kPi * 0.0001 * 3239389.0 * 2.0;

  const double yd = SkyToneOperator().ToDisplay(worldY);
  // From x, y and luminance to X and Z. A y of 0 would divide by zero, so both become 0 then.
  const double cx = y != 0.0 ? yd * x / y : 0.0;
  const double cZ = y != 0.0 ? yd * (1.0 - x - y) / y : 0.0;
  r = std::clamp(2.04148 * cx - 0.564977 * yd - 0.344713 * cZ, 0.0, 1.0);
  g = std::clamp(-0.969258 * cx + 1.87599 * yd + 0.0415557 * cZ, 0.0, 1.0);
  b = std::clamp(0.0134455 * cx - 0.118373 * yd + 1.01527 * cZ, 0.0, 1.0);
  // Taken from the clamped channels, so it stays between 0 and 1, the scale GridIntensity expects
  // of the average.
  luminance = 0.30 * r + 0.59 * g + 0.11 * b;
}

// ---- The grid ----

double FillSkyGrid(std::vector<SkyGridRecord>& grid, int columns, int rows, int cell,
                   const std::function<XYZ(double px, double py)>& direction,
                   const std::function<void(const XYZ& d, double rgb[3], double& luminance)>& colour) {
  // The caller sizes the grid beforehand. An empty or too small one is left untouched and counts
  // as luminance 0.
  if (columns <= 0 || rows <= 0 || grid.size() < static_cast<size_t>(columns) * static_cast<size_t>(rows)) return 0.0;
  double sum = 0.0;
  for (int j = 0; j < rows; ++j) {
    for (int k = 0; k < columns; ++k) {
      SkyGridRecord& rec = grid[static_cast<size_t>(j) * columns + k];
      // Each record is one vertical cell edge, with its lower and upper end in pixels. Five
      // columns therefore span four cells.
      rec.lowerXY[0] = rec.upperXY[0] = static_cast<double>(k) * cell;
      rec.lowerXY[1] = static_cast<double>(j) * cell;
      rec.upperXY[1] = static_cast<double>(j + 1) * cell;
      // Only the bottom row computes its lower ends; the others copy the upper ends of the row
      // below, so rows must be filled upward. Ten columns and five rows take 60 colour queries
      // instead of 100, and neighbouring rows meet without a seam.
      if (j == 0) {
        colour(direction(rec.lowerXY[0], rec.lowerXY[1]), rec.lower, rec.lowerLuminance);
      } else {
        const SkyGridRecord& below = grid[static_cast<size_t>(j - 1) * columns + k];
        std::copy(below.upper, below.upper + 3, rec.lower);
        rec.lowerLuminance = below.upperLuminance;
      }
      colour(direction(rec.upperXY[0], rec.upperXY[1]), rec.upper, rec.upperLuminance);
      sum += rec.lowerLuminance + rec.upperLuminance;
    }
  }
  return sum / (2.0 * columns * rows);
}

// ---- The node ----

CSky::CSky(C3DPanel* owner) : m_owner(owner) {
  // Written by every new sky, but with the same constants, so skies already in use see no change.
  SharedSkyExtinction().k =
      ExtinctionCoefficient(kSiteLatitudeDeg * kDegToRad, kSiteHeightM, kSiteTemperatureC, kSiteHumidity);
}

CSky::~CSky() = default;

double CSky::FlipSign() const { return m_owner ? m_owner->FlipSign() : 1.0; }

void CSky::SetSunPosition(double sunAltitude, double sunAzimuth, double, double) {
  m_sunAltitude = sunAltitude;
  m_sunAzimuth = sunAzimuth;
  // The flip is kept to let FollowMirror notice a later change of the owner's mirror.
  m_sunFlip = FlipSign();
  m_model.SetSun(sunAltitude, sunAzimuth, m_sunFlip);
}

void CSky::FollowMirror() const {
  // A stored flip of 0 means there is nothing to follow. Otherwise the Sun is set again only when
  // the mirror differs from the one its direction was made with.
  if (m_sunFlip == 0.0 || m_sunFlip == FlipSign()) return;
  m_sunFlip = FlipSign();
  m_model.SetSun(m_sunAltitude, m_sunAzimuth, m_sunFlip);
}

bool CSky::IsDaylightOn() const { return m_owner && m_owner->IsDaylight(); }

void CSky::GetSkyColor(double x, double y, double z, double& r, double& g, double& b, double& luminance) const {
  if (!IsDaylightOn()) {
    r = g = b = luminance = 0.0;
    return;
  }
  FollowMirror();
  m_model.Colour(x, y, z, r, g, b, luminance);
}

double CSky::GridIntensity(double averageLuminance) {
  // Dims a bright sky gently and without a jump at 0.8: an average of 0.9 gives 0.9, and 1.0 gives
  // 0.8.
  return averageLuminance > 0.8 ? 1.0 - (averageLuminance - 0.8) : 1.0;
}

void CSky::GLRender(SoGLRenderAction* action) {
  // Also covers a sky without an owner, so the owner can be used freely below.
  if (!IsDaylightOn()) return;
  // The grid's colours belong to the pixels of one camera; a flip, a mount or a zoom made without a
  // refresh has turned the camera since.
  m_owner->UpdateSkyGrid(false);
  // Read after the update, so that the records and the counts belong to the same grid.
  const std::vector<SkyGridRecord>& grid = m_owner->GetSkyGrid();
  const int columns = m_owner->GetSkyGridColumns(), rows = m_owner->GetSkyGridRows();
  if (columns <= 0 || rows <= 0 || grid.size() < static_cast<size_t>(columns) * static_cast<size_t>(rows)) return;

  SoState* state = action->getState();
  const SbVec2s size = SoViewportRegionElement::get(state).getViewportSizePixels();

  // Depth writes off and additive blending for this node and the ones after it. The scene library is
  // told as well: its own nodes then see the real state, and it turns depth writes back on when the
  // traversal ends; left off, the next frame's clear would not reach the depth buffer.
  SbBool depthTest = TRUE, depthWrite = TRUE;
  SoDepthBufferElement::DepthWriteFunction depthFunction = SoDepthBufferElement::LESS;
  SbVec2f depthRange(0.0f, 1.0f);
  SoDepthBufferElement::get(state, depthTest, depthWrite, depthFunction, depthRange);
  SoDepthBufferElement::set(state, depthTest, FALSE, depthFunction, depthRange);
  SoLazyElement::enableBlending(state, GL_ONE, GL_ONE);
  // The element only records the blending; sending it makes the real GL state agree before the
  // direct calls below.
  SoGLLazyElement::getInstance(state)->send(state, SoLazyElement::BLENDING_MASK);

  // These groups do not hold the depth mask or the blend function, so both outlast the pop at the
  // end, as the nodes after this one need.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_HINT_BIT);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel with the origin at the lower left, the coordinates the grid records are
  // stored in.
  glOrtho(0.0, size[0], 0.0, size[1], -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);

  const double f = GridIntensity(m_owner->GetSkyGridLuminance());
  for (int j = 0; j < rows; ++j) {
    // Each row is its own strip, and neighbouring records form a quad between them, with colours
    // interpolated across it.
    GLPrimitive strip(GL_QUAD_STRIP);
    for (int k = 0; k < columns; ++k) {
      const SkyGridRecord& rec = grid[static_cast<size_t>(j) * columns + k];
      glColor3d(f * rec.lower[0], f * rec.lower[1], f * rec.lower[2]);
      strip.Vertex(rec.lowerXY[0], rec.lowerXY[1], 0.5);
      glColor3d(f * rec.upper[0], f * rec.upper[1], f * rec.upper[2]);
      strip.Vertex(rec.upperXY[0], rec.upperXY[1], 0.5);
    }
  }

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  // The modelview matrix is restored last, which leaves it as the current matrix mode.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  // The enable bits came back with the attributes; blending stays on.
  glEnable(GL_BLEND);
}
