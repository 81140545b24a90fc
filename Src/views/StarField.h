#pragma once
// The star field of a scene view: which catalogue stars the view shows, how large, how bright and in
// which colour, drawn as textured sprites by one scene node. The view tick rebuilds the list of
// visible stars; the mouse handling asks for the visible star nearest to a point.
#include <wx/string.h>

#include "core/XYZ.h"
#include "views/GLLayer.h"

class CSatellitePanel;
class CSky;
class STAR;
class CGLStarsSet;

// One drawn star.
struct VisibleStarRec {
  double position[3];  // scene coordinates
  float alpha;         // brightness factor, at most 1
  float size;          // sprite size, pixels
  float colour[3];     // 0..1
  STAR* star;          // the catalogue's, not owned
  wxString* label;     // null unless star names are drawn; owned by the list
};

class VisibleStarList {
 public:
  VisibleStarList() = default;
  VisibleStarList(const VisibleStarList&) = delete;
  VisibleStarList& operator=(const VisibleStarList&) = delete;
  ~VisibleStarList() { Clear(); }
  // Empties the list and makes room for n records.
  void Reserve(int n);
  void Add(const VisibleStarRec& rec);
  void Clear();
  int Count() const { return m_count; }
  const VisibleStarRec& operator[](int i) const { return m_items[i]; }

 private:
  VisibleStarRec* m_items = nullptr;
  int m_capacity = 0;
  int m_count = 0;
};

class CStarsProto {
 public:
  explicit CStarsProto(CSatellitePanel* owner);
  virtual ~CStarsProto();
  CStarsProto(const CStarsProto&) = delete;
  CStarsProto& operator=(const CStarsProto&) = delete;

  // Sky luminance toward a unit direction in the view's scene coordinates.
  virtual double GetSkyLuminance(const XYZ& direction) = 0;

  // Rebuilds the visible list; nothing for jd <= 0.
  void UpdateStars(double jd, double viewSize, double viewRadius, double centreAltitude, double centreAzimuth);
  // False when the star is not drawn; else its alpha, sprite size and raw value s.
  bool CalcStarBrightness(STAR* star, float& alpha, float& size, double& raw);
  // The visible star nearest to a place (degrees) and its distance; false when there is none.
  bool FindNearestStar(double altitude, double azimuth, STAR*& star, double& distance) const;
  wxString FormatStarLabel(STAR* star) const;

  double GetLastUpdate() const { return m_lastUpdate; }
  const VisibleStarList& GetVisibleStars() const { return m_visible; }
  CSatellitePanel* GetOwner() const { return m_owner; }

 protected:
  CSatellitePanel* m_owner;

 private:
  struct ZoneEntry {
    bool computed;
    double luminance;
  };
  ZoneEntry* m_zoneCache = nullptr;
  int m_zoneCount = 0;
  double m_lastUpdate = 0.0;
  VisibleStarList m_visible;
};

class CStarsCoin : public CStarsProto {
 public:
  // The node is created here and added to the scene by the view, which then owns it.
  CStarsCoin(CSky* sky, CSatellitePanel* owner);
  double GetSkyLuminance(const XYZ& direction) override;
  CGLStarsSet* GetNode() const { return m_node; }

 private:
  CSky* m_sky;
  CGLStarsSet* m_node;
};

class CStars2DCoin : public CStarsCoin {
 public:
  explicit CStars2DCoin(CSatellitePanel* owner) : CStarsCoin(nullptr, owner) {}
};

class CStars3DCoin : public CStarsCoin {
 public:
  CStars3DCoin(CSky* sky, CSatellitePanel* owner) : CStarsCoin(sky, owner) {}
};

// The scene node that draws the visible list.
class CGLStarsSet : public CGLRenderLayer {
 public:
  CGLStarsSet(CSatellitePanel* owner, const VisibleStarList* list);
  void GLRender(SoGLRenderAction* action) override;

 protected:
  ~CGLStarsSet() override;

 private:
  const VisibleStarList* m_list;
  int m_textures[4] = {-1, -1, -1, -1};  // star1, star2, star3, starsel
  bool m_texturesMade = false;
};
