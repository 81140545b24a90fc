#pragma once
// The star field of a scene view: which catalogue stars the view shows, how large, how bright and in
// which colour, drawn as textured sprites by one scene node. The view tick rebuilds the list of
// visible stars; the mouse handling asks for the visible star nearest to a point.
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/XYZ.h"
#include "views/GLLayer.h"

class CAstroState;
class CSatellitePanel;
class CSky;
class STAR;
class CGLStarsSet;

// Display colour (0..1) of a star of colour index B-V: bluish white for hot stars, through white, to
// orange for cool ones.
void StarColourFromBV(double bv, float rgb[3]);

// One drawn star.
struct VisibleStarRec {
  double altitude;     // degrees, where the star was at the update; placed in the scene when drawn
  double azimuth;
  float alpha;         // brightness factor, at most 1
  float size;          // sprite size, pixels
  float colour[3];     // 0..1
  STAR* star;          // the catalogue's, not owned
  wxString label;      // empty unless star names are drawn
};

class VisibleStarList {
 public:
  VisibleStarList() = default;
  VisibleStarList(const VisibleStarList&) = delete;
  VisibleStarList& operator=(const VisibleStarList&) = delete;
  // Empties the list and makes room for n records, so that n appends do not reallocate. The room is
  // kept across rebuilds: the list is refilled at every step of a pan or zoom.
  void Reserve(int n);
  void Add(const VisibleStarRec& rec) { m_items.push_back(rec); }
  void Clear() { m_items.clear(); }
  int Count() const { return static_cast<int>(m_items.size()); }
  const VisibleStarRec& operator[](int i) const { return m_items[static_cast<size_t>(i)]; }

 private:
  std::vector<VisibleStarRec> m_items;
};

class CStarsProto {
 public:
  explicit CStarsProto(CSatellitePanel* owner);
  virtual ~CStarsProto();
  CStarsProto(const CStarsProto&) = delete;
  CStarsProto& operator=(const CStarsProto&) = delete;

  // Sky luminance toward a unit direction in the view's scene coordinates.
  virtual double GetSkyLuminance(const XYZ& direction) = 0;

  // Rebuilds the visible list for the view centred on (centreAltitude, centreAzimuth) with the given
  // radius (centre to corner), all degrees; nothing for jd <= 0. Also sets the display size of every
  // collected star and of the target star.
  void UpdateStars(double jd, double viewSize, double viewRadius, double centreAltitude, double centreAzimuth);
  // False when the star is not drawn; else its alpha, sprite size (pixels) and raw value s. The raw
  // value is written in either case.
  bool CalcStarBrightness(STAR* star, float& alpha, float& size, double& raw);
  // The visible star nearest to a place (degrees) and its distance in degrees; false when there is
  // none. The first of equally near stars wins.
  bool FindNearestStar(double altitude, double azimuth, STAR*& star, double& distance) const;
  // Bayer designation, else Flamsteed, else SAO or Tycho number, else the catalogue designation.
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
  double SkyLuminanceOf(const STAR* star);

  ZoneEntry* m_zoneCache = nullptr;
  int m_zoneCount = 0;
  double m_lastUpdate = 0.0;
  VisibleStarList m_visible;
  // The field's own hold on the catalogue zones it collected from: another view's collection may give
  // back the zones it does not use, but never one whose stars this list still points at.
  std::unique_ptr<CAstroState> m_engineState;
};

class CStarsCoin : public CStarsProto {
 public:
  // The node is created here and added to the scene by the view. The field holds a reference of its
  // own, so a node that never reached a scene is freed with the field.
  CStarsCoin(CSky* sky, CSatellitePanel* owner);
  ~CStarsCoin() override;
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
  // The sprite textures are made at the first drawing, in the view's GL context.
  CGLStarsSet(CSatellitePanel* owner, const VisibleStarList* list);
  void GLRender(SoGLRenderAction* action) override;

 protected:
  ~CGLStarsSet() override;

 private:
  void MakeTextures(std::uint32_t context);

  const VisibleStarList* m_list;
  int m_textures[4] = {-1, -1, -1, -1};  // star1, star2, star3, starsel
  bool m_texturesMade = false;
  // The GL context the textures belong to (the render action's cache context).
  std::uint32_t m_context = 0;
};
