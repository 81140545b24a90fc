#pragma once
// The Sun, the Moon and the planets: textured sprites and the lit Moon sphere in the sky view, star
// points or shaded disks in the chart. The selected body gets a green ring in both.
//
// The textures are made at the first drawing and kept for the program (one set per view kind); they
// are made again only when the view draws into another GL context.
#include <utility>
#include <vector>

#include "views/GLLayer.h"

class CSolarSystem;
class CPlanet;

// The chart's stereographic mapping with a free radius for the horizon: r = radius cos(alt) /
// (1 + sin(alt)), x = r cos(450 - azimuth), negated when mirror is set, y = r sin(450 - azimuth).
// Degrees.
void StereographicAtRadius(double altitude, double azimuth, bool mirror, double radius, double& x, double& y);

// Angle Sun - body - Earth in degrees: 0 for a fully lit disk, 180 for a dark one.
double BodyPhaseAngle(const CPlanet& body);

// Half-size in pixels of the selection ring around a body of the display size (degrees) in a view
// of the field (fov, in the unit of its height) and height (pixels): small rings at 2.4 times the
// disk, large ones (large set) at largeFactor times it, never below 25 pixels.
double SelectionRingHalfSize(double viewportHeight, double displaySize, double fov, double largeFactor, bool& large);

// The quad strip that shades the unlit part of a disk: pairs of indices into a point list whose first
// half is the limb and whose second half the terminator. Limb point i goes with terminator point
// i + 1 (index i + half + 1), for i up to half - 2: the strip leaves out a sliver of one step (3
// degrees of the Moon's limb) at each cusp, too thin to show.
void UnlitPartStrip(int pointCount, std::vector<std::pair<int, int>>& pairs);

// The lit Moon's colour (grey level) and emission (earthshine on the dark side) for the sky
// luminance behind it (0 at night) and the dark-side contrast setting.
void MoonShading(double skyLuminance, int darkSideContrast, double& grey, double& emission);

class CGLRenderSolarSystem : public CGLRenderLayer {
 public:
  CGLRenderSolarSystem(CSatellitePanel* owner, CSolarSystem* system) : CGLRenderLayer(owner), m_system(system) {}
  void GLRender(SoGLRenderAction* action) override;

 private:
  CSolarSystem* m_system;
};

class CGLRenderSolarSystem2D : public CGLRenderLayer {
 public:
  CGLRenderSolarSystem2D(CSatellitePanel* owner, CSolarSystem* system) : CGLRenderLayer(owner), m_system(system) {}
  void GLRender(SoGLRenderAction* action) override;

 private:
  void DrawDisk(const CPlanet& body, double fov, bool mirror);
  // The box the body's outline covers in the picture (not a number when none of it is in front).
  LabelBox OutlineBox(const PixelSpace& pixels, const CPlanet& body) const;
  CSolarSystem* m_system;
};

class CGLRenderRealMoon : public CGLRenderLayer {
 public:
  explicit CGLRenderRealMoon(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};
