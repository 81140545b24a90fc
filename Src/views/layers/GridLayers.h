#pragma once
// The coordinate grids: on the chart plane (with the horizon circle and the mirror-fit points) and on
// the sky view's sphere, each with its numbers where a line leaves or enters the window.
//
// Each frame only the part of each grid line that can fall inside the view is generated, sampled
// more finely as the field of view shrinks. The generation and the placing of the numbers are plain
// functions of their inputs (below the layer classes), so that they can be checked without a GL
// context. Angles are degrees unless a name says otherwise.
#include <string>
#include <vector>

#include "core/XYZ.h"
#include "views/GLLayer.h"

class PixelSpace;

// One entry of a chart grid's label list. A marker entry (all zero, lineStart set) opens each line.
struct ChartGridPoint {
  double value = 0.0;     // hour circles and parallels: right ascension or hour angle; horizontal grid: azimuth
  double line = 0.0;      // declination or altitude of the point's line
  double altitude = 0.0;  // of the point (0 for an end moved onto the horizon)
  double azimuth = 0.0;
  double x = 0.0, y = 0.0;  // chart plane
  int kind = 0;             // 1 circle, 2 radial line
  unsigned char visible = 0;
  unsigned char lineStart = 0;
};
using ChartGridPointList = std::vector<ChartGridPoint>;

// One point of a sky grid line, on the sphere of radius 22.
struct SkyGridPoint {
  double value = 0.0;
  double line = 0.0;
  int kind = 0;  // 1 circle, 2 radial line
  double x = 0.0, y = 0.0, z = 0.0;
};
using SkyGridLine = std::vector<SkyGridPoint>;
using SkyGridLineList = std::vector<SkyGridLine>;

// What a chart grid is drawn with (z = 0).
struct ChartGridGeometry {
  std::vector<XYZ> segments;              // equatorial grid: ends in pairs
  std::vector<std::vector<XYZ>> strips;   // horizontal grid: one strip per line
  ChartGridPointList labels;              // empty unless labels were asked for
  double largestHalfWidth = 0.0;          // of the circles drawn, degrees of longitude or azimuth
};

struct EquatorialGridInput {
  double fov = 0.0;               // GetViewFov: degrees in the sky, scene units in the chart
  double viewRadius = 0.0;        // centre to corner, degrees
  double centreLongitude = 0.0;   // hour angle (hour-angle mode) or right ascension of the centre
  double centreDeclination = 0.0;
  double centreAltitude = 0.0, centreAzimuth = 0.0;  // sky only: the cone around the centre
  double lst = 0.0;               // local sidereal time, degrees
  double latitude = 0.0;          // observer
  double cosLat = 1.0, sinLat = 0.0;
  double mirror = 1.0;            // -1 when the view is mirrored left to right
  bool hourAngleMode = false;
  bool collectLabels = false;
};

struct HorizontalGridInput {
  double fov = 0.0;
  double viewRadius = 0.0;
  double centreAltitude = 0.0, centreAzimuth = 0.0;
  double mirror = 1.0;
  bool collectLabels = false;
};

// Where a number belongs: the point on the window's border where its line leaves or enters the
// window (pixels, origin lower left), and the label point it shows: points[point] of a chart list,
// lines[line][point] of a sky list (line is -1 for the chart).
struct PlacedGridLabel {
  float x = 0.0f, y = 0.0f;
  int line = -1;
  int point = 0;
};

// The range of longitudes (or azimuths) a line must cover around centre with the half-width h,
// aligned to the step s one step beyond each end; 0..360 when h is 180 or more.
void GridLongitudeRange(double centre, double halfWidth, double step, double& first, double& last);

// Half-width in longitude of the part of a small circle at angular radius g (from its pole) that
// lies within the view circle of radius R whose centre is at distance p from the same pole, widened
// by factor and capped at 180; 360 when the whole circle is inside, -1 when none of it is (also for
// the undefined cases of a centre on the pole with g equal to R).
double GridCircleHalfWidth(double g, double p, double viewRadius, double factor);

// The same measured on the sphere (spherical law of cosines; g and p from the same pole) for the sky
// view, where the plane estimate above falls short of the window for circles far from their pole.
double SkyCircleHalfWidth(double g, double p, double viewRadius, double factor);

// Sampling steps (degrees) of the grids for a field of view.
double ChartParallelStep(double fov);
double ChartMeridianStep(double fov, double latitude);
double ChartAzimuthStep(double fov);
double SkyParallelStep(double fov);
double SkyAzimuthStep(double fov);

// Horizontal place of hour angle H and declination d for an observer latitude given by its cosine
// and sine.
void GridEquatorialToHorizontal(double hourAngle, double declination, double cosLat, double sinLat,
                                double& altitude, double& azimuth);

// The chart grids for one frame.
void BuildChartEquatorialGrid(const EquatorialGridInput& in, ChartGridGeometry& out);
void BuildChartHorizontalGrid(const HorizontalGridInput& in, ChartGridGeometry& out);
// The sky grids: each line a strip of points (also the label points when they are asked for).
// largestHalfWidth gets the widest circle's half-width.
void BuildSkyEquatorialGrid(const EquatorialGridInput& in, SkyGridLineList& lines, double* largestHalfWidth = nullptr);
void BuildSkyHorizontalGrid(const HorizontalGridInput& in, SkyGridLineList& lines, double* largestHalfWidth = nullptr);

// Where the numbers of a chart grid belong: at each crossing of a line with the window border.
void PlaceChartLabels(const ChartGridPointList& points, const PixelSpace& pixels, double viewRadius,
                      std::vector<PlacedGridLabel>& out);
// The same for the sky, pairing the consecutive points of each line; a line passing through the window
// is numbered at both ends only in a view of radius below 30 degrees.
void PlaceSkyLabels(const SkyGridLineList& lines, const PixelSpace& pixels, double viewRadius,
                    std::vector<PlacedGridLabel>& out);

// The 8-bit text of a number (176 is the degree sign of the text font): a circle shows its line
// coordinate in degrees, a radial line its value wrapped into [0, 360), as whole hours followed by
// hoursSuffix when hours is set.
std::string FormatGridLabel(int kind, double value, double line, bool hours, const std::string& hoursSuffix);

class CGLRenderChartLines : public CGLRenderLayer {
 public:
  explicit CGLRenderChartLines(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;

  // Hands the numbers to the frame's text placer.
  void DrawLabels(const ChartGridPointList& points, const PixelSpace& pixels, bool hours);

 private:
  // mirror: -1 for a chart mirrored left to right, else 1.
  void DrawEquatorialGrid(const PixelSpace& pixels, double mirror);
  void DrawHorizontalGrid(const PixelSpace& pixels, double mirror);
  void DrawHorizon(SoGLRenderAction* action);
  void DrawMirrorFits(double mirror);
};

class CGLRenderGrids : public CGLRenderLayer {
 public:
  explicit CGLRenderGrids(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;

  // Hands the numbers to the frame's text placer.
  void DrawLabels(const SkyGridLineList& lines, const PixelSpace& pixels, bool hours);

 private:
  void DrawEquatorialGrid(const PixelSpace& pixels, double mirror);
  void DrawHorizontalGrid(const PixelSpace& pixels, double mirror);
};
