#pragma once
// The fixed figures of the sky: constellation lines and names, the Milky Way outline, the Earth's
// shadow at a satellite's height with the antisolar point, the compass captions with the track's rise
// and set captions, and the ground of the sky view.
#include <wx/arrstr.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "views/GLLayer.h"
#include "views/GroundGeometry.h"

class CPlanet;
class XYZArray;
struct ObserverState;

class CGLRenderConstellations : public CGLRenderLayer {
 public:
  explicit CGLRenderConstellations(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

class CGLRenderMilkyway : public CGLRenderLayer {
 public:
  explicit CGLRenderMilkyway(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

// The Earth's umbra and penumbra where they cut the sphere of the shadow height around the Earth's
// centre, as seen by the observer, and the antisolar point at that height.
class CGLRenderAntisolar : public CGLRenderLayer {
 public:
  explicit CGLRenderAntisolar(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;

  // Angular radii (degrees) of the shadow circles seen from the Earth's centre at height h above an
  // Earth of radius re, for a Sun of radius sunRadius at distance sunDistance (all km). The umbra's is
  // negative once its cone has ended below that height.
  static double UmbraRadius(double h, double re, double sunRadius, double sunDistance);
  static double PenumbraRadius(double h, double re, double sunRadius, double sunDistance);
  // The antisolar point at height h (km) above an Earth of radius re: as seen by the observer
  // (degrees) and from the Earth's centre (radians).
  static void CalcAntisolarPoint(const CPlanet& sun, double h, double re, const ObserverState& observer,
                                 double& elevation, double& azimuth, double& dec, double& ra);
  // The circle of angular radius `radius` (degrees) around the direction (dec, ra) (radians) at height
  // h, as a line strip of 361 points through the owner's scene; colour components 0..255.
  void DrawShadowCircle(double h, double re, const ObserverState& observer, double radius, double dec, double ra,
                        int red, int green, int blue);
};

class CGLRenderAzimuths : public CGLRenderLayer {
 public:
  explicit CGLRenderAzimuths(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  // North, east, south, west.
  void SetCaptions(const wxString& north, const wxString& east, const wxString& south, const wxString& west);
  void GLRender(SoGLRenderAction* action) override;

  // The side of its point on the horizon where a compass letter of the chart stands outside the
  // horizon circle: `angle` is the way from the circle's centre to the point on the screen, clockwise
  // from up (degrees, 0..360).
  static LabelSide OutwardSide(double angle);
  // The sides a compass letter of the chart may take beside its point (x, y) on the horizon circle
  // round (centreX, centreY), for a text of `extent`, in a window of width x height pixels: those
  // where it lies wholly outside the circle and inside the window, the outward side first; where
  // none does, every side, the outward one first.
  static std::vector<LabelSide> ChartLetterSides(double centreX, double centreY, double x, double y,
                                                 const LabelBox& extent, double width, double height);

 private:
  wxArrayString m_captions;
};

// The textured ground of the sky view: rings of quads on the sphere of radius 20 from the nadir to 5
// degrees above the horizon, drawn from one display list.
class CGLRenderSurface : public CGLRenderLayer {
 public:
  explicit CGLRenderSurface(CSatellitePanel* owner);
  // Colour factors of the ground (0..1).
  void SetColour(double r, double g, double b) {
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
  }
  const double* GetColour() const { return m_colour; }
  void GLRender(SoGLRenderAction* action) override;

  // Refills the ground points for the view's present mirror sign: one row for each of RowAltitudes,
  // each from azimuth 0 to 360 inclusive.
  void BuildPoints();
  // The altitudes of the ground's rows (degrees), from the bottom: the nadir, then every `step`
  // degrees up to 5 degrees above the horizon (-90, -85, -75, ... 5 for 10).
  static std::vector<int> RowAltitudes(int step);
  const XYZArray& GetPoints() const { return *m_points; }
  // How many times the points were built (a flip of the view rebuilds them).
  int GetBuildCount() const { return m_builds; }

 protected:
  ~CGLRenderSurface() override;

 private:
  // -1 while the view is flipped left to right, else +1.
  double MirrorSign() const;
  void BuildDisplayList();

  std::unique_ptr<XYZArray> m_points;
  int m_altitudeStep = ground::kAltitudeStep;  // degrees
  int m_azimuthStep = ground::kAzimuthStep;    // degrees
  bool m_newList = true;
  double m_colour[3] = {1.0, 0.0, 1.0};
  // The mirror sign the points were built for; 0 before the first build.
  double m_sign = 0.0;
  int m_builds = 0;
};
