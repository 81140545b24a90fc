#pragma once
// The observer's tools over both views: the distance ruler, the finder's eyepiece circles and CCD
// frames, the head-up display and the imported measurements.
#include <string>
#include <vector>

#include "views/GLLayer.h"
#include "views/ViewRecords.h"

class Eyepiece;
class CCD;
class wxString;

class CGLRenderDistance : public CGLRenderLayer {
 public:
  explicit CGLRenderDistance(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
};

class CGLRenderFinder : public CGLRenderLayer {
 public:
  explicit CGLRenderFinder(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
  void DrawEyepiece(const Eyepiece& eyepiece);
  void DrawCcd(const CCD& ccd);

  // The circle of an eyepiece around a centre (degrees): 73 points, every 5 degrees of direction,
  // the first repeated at the end.
  static std::vector<HorizontalPoint> EyepieceOutline(double centerAltitude, double centerAzimuth, double fieldDeg);
  // The frame of a CCD around a centre (degrees): 44 points walked counter-clockwise from the lower
  // left corner, 11 on each side. With alignType 1 the frame lies along right ascension and
  // declination at the time `jd`.
  static std::vector<HorizontalPoint> CcdOutline(double centerAltitude, double centerAzimuth, const CCD& ccd,
                                                 double jd);
  // The point at offset (x, y) from the centre (lat0, lon0), turned by `rotation` about it: at angular
  // distance hypot(x, y) in the direction atan2(y, x) + rotation, x toward growing longitude. Inputs in
  // radians; out latitude and longitude in degrees.
  static void CcdFramePoint(double lat0, double lon0, double x, double y, double rotation, double& lat, double& lon);
};

class CGLRenderHud : public CGLRenderLayer {
 public:
  explicit CGLRenderHud(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;
  // The lines of the owner's head-up display as the font draws them, and the shade under them in a
  // view `height` pixels high; false when the display is hidden or shows nothing.
  static bool Layout(CSatellitePanel* owner, GLTextFont& font, int height, std::vector<std::string>& lines,
                     LabelBox& shade);
};

class CGLRenderMeas : public CGLRenderLayer {
 public:
  explicit CGLRenderMeas(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override;

 private:
  // Made at the first drawing, in the owning view's GL context: every view draws into a context of
  // its own, where another view's texture names mean nothing.
  int m_measTexture = -1;
  int m_ringTexture = -1;
};
