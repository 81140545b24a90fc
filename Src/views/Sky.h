#pragma once
// The daylight and twilight sky of the sky view: the colour and luminance of the sky toward any
// direction (an analytic daylight model's chromaticity, a sky-brightness model with airmass and
// extinction, and a tone-reproduction operator that turns world luminance into display colour), and
// the scene node that paints the view's sky grid as gradients added onto what was drawn before it.
#include <Inventor/nodes/SoFaceSet.h>

#include <functional>
#include <vector>

#include "astro/SolarSystem.h"
#include "core/XYZ.h"

class C3DPanel;
struct SkyGridRecord;

// Tone reproduction: turns a world luminance into a display luminance for an eye adapted to the
// world's luminance looking at a display adapted to its own (luminances in cd/m^2).
class trep {
 public:
  trep();
  void SetDisplayAdaptation(double luminance);
  void SetWorldAdaptation(double luminance);
  double GetWorldAdaptation() const { return m_worldAdaptation; }
  // Display luminance, 1 for the display's maximum (more when over-exposed), gamma-corrected.
  double ToDisplay(double worldLuminance) const;

 private:
  void Update();

  double m_displayAdaptation = 50.0;
  double m_worldAdaptation = 40000.0;
  double m_invDisplayMax = 0.01;
  double m_invGamma = 0.4348;
  double m_alphaDisplay = 0.0, m_betaDisplay = 0.0;
  double m_alphaWorld = 0.0, m_betaWorld = 0.0;
  double m_exponent = 1.0;  // alpha of the world over alpha of the display
  double m_scale = 1.0;
};
// The one operator of the process, shared by every sky.
trep& SkyToneOperator();

// Extinction shared by every sky: the coefficient (magnitudes per airmass) and the fraction of the
// Sun's light that passes the atmosphere at the Sun's last set altitude.
struct SkyExtinction {
  double k = 0.0;
  double sunTransmission = 1.0;
};
SkyExtinction& SharedSkyExtinction();

// Extinction coefficient of a site: latitude in radians, height in metres, temperature in degrees
// Celsius, relative humidity as a fraction (0..1).
double ExtinctionCoefficient(double latitude, double height, double temperature, double humidity);
// Relative airmass toward a zenith cosine; 40 below the horizon.
double SkyAirmass(double cosZenith);

// The per-sky colour model. SetSun must come before the first Colour; the extinction and the tone
// operator are the shared ones.
class SkyModel {
 public:
  explicit SkyModel(double turbidity = 2.7);

  // Degrees; flipSign is -1 when the view is mirrored left to right, else 1. Also sets the shared
  // world adaptation and the Sun's transmission.
  void SetSun(double altitude, double azimuth, double flipSign);
  // Colour toward a unit scene direction, each component within [0, 1], and its luminance
  // 0.30 r + 0.59 g + 0.11 b.
  void Colour(double x, double y, double z, double& r, double& g, double& b, double& luminance) const;

  double GetTwilightFactor() const { return m_twilight; }
  const XYZ& GetSunDirection() const { return m_sunDirection; }

 private:
  struct Perez {
    double a, b, c, d, e;
    // Relative sky chromaticity toward zenith angle theta (radians) at gamma from the Sun.
    double Distribution(double cosTheta, double gamma, double cosGamma) const;
  };

  double m_turbidity, m_turbidity2;
  double m_twilight = 1.0;
  double m_sunZenith = 0.0;  // radians, of the Sun raised to the horizon when below it
  XYZ m_sunDirection;
  Perez m_x{}, m_y{};
  double m_zenithX = 0.0, m_zenithY = 0.0;
  double m_normX = 0.0, m_normY = 0.0;
  // The transmission toward the last zenith cosine asked for: a row of the sky grid shares it.
  mutable double m_lastZenithCos = -2.0;
  mutable double m_lastTransmission = 0.0;
};

// Fills a sky grid of columns x rows records (row after row, from the bottom) over cells of `cell`
// pixels. Each record is a column of a row's quad strip; the lower colours of a row are those of the
// upper vertices of the row below, so the colour is asked once per corner. `direction` turns a pixel
// into a unit scene direction and `colour` answers red, green, blue and luminance toward it. Returns
// the average luminance of the grid's vertices, 0 for an empty grid.
double FillSkyGrid(std::vector<SkyGridRecord>& grid, int columns, int rows, int cell,
                   const std::function<XYZ(double px, double py)>& direction,
                   const std::function<void(const XYZ& d, double rgb[3], double& luminance)>& colour);

class CSky : public SoFaceSet, public SolarSystemSky {
 public:
  explicit CSky(C3DPanel* owner);

  // Degrees. Recomputes the adaptation, the Sun's transmission and the sky model. The Moon's place is
  // accepted but does not light the sky. The Sun's scene direction follows the view's mirror: a view
  // flipped since is coloured with the Sun placed anew.
  void SetSunPosition(double sunAltitude, double sunAzimuth, double moonAltitude, double moonAzimuth);
  // SolarSystemSky: the owner's daylight switch; zeros while it is off.
  bool IsDaylightOn() const override;
  void GetSkyColor(double x, double y, double z, double& r, double& g, double& b, double& luminance) const override;
  // Adds the owner's sky grid onto what was drawn before; depth writes stay off and additive blending
  // stays on for the nodes after it.
  void GLRender(SoGLRenderAction* action) override;

  // Drawing intensity for a grid of average luminance a: bright grids are toned down.
  static double GridIntensity(double averageLuminance);
  const SkyModel& GetModel() const { return m_model; }

 protected:
  ~CSky() override;

 private:
  double FlipSign() const;
  // Places the Sun again when the view's mirror changed since it was placed.
  void FollowMirror() const;

  mutable SkyModel m_model;
  C3DPanel* m_owner;  // the sky view; not owned
  double m_sunAltitude = 0.0, m_sunAzimuth = 0.0;  // degrees, as last set
  mutable double m_sunFlip = 0.0;                    // the mirror the model's Sun was placed with; 0 none
};
