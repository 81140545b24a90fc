#pragma once
// The window in the map view that paints the Earth: the map area sits inside the client area with a
// margin on every side, scrolls east and west without end, and shows a cached picture (the layer)
// of everything that depends on the time. The layer is drawn again only when the view asks for it
// (every tick, a selection, a size change); scrolling only copies it, so dragging the map is cheap.
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <vector>

#include "mapview/MapNames.h"

class CMapPanel;
class wxDC;
class wxPaintEvent;

class CMapDraw : public wxPanel {
 public:
  CMapDraw(wxWindow* parent, CMapPanel* owner);

  // Layer pixel of a point of the Earth (degrees).
  void LatLonToPixel(double latitude, double longitude, int& x, int& y) const;
  // The point under a window pixel; false outside the map area.
  bool PixelToLatLon(int x, int y, double& latitude, double& longitude) const;
  // Moves the map by dx pixels (to the right when positive); false while the map has no width.
  bool ScrollBy(int dx);
  // The two satellite markers again: sunlit in the map's satellite colour, in shadow blue.
  void UpdateSatelliteMarkers();

  // Asks for (or cancels) a rebuild of the layer at the next paint.
  void SetRebuild(bool on) { m_rebuild = on; }
  bool IsRebuildPending() const { return m_rebuild; }
  // Draws the layer now from the owner's state.
  void RebuildLayer();
  const wxBitmap& GetLayer() const { return m_layer; }
  // The satellites' names as the last drawing of the layer placed them, in layer pixels.
  const std::vector<MapPlacedName>& GetPlacedNames() const { return m_placedNames; }
  int GetMapWidth() const { return m_width; }
  int GetMapHeight() const { return m_height; }
  int GetMargin() const { return kMargin; }
  // The owner's earth picture scaled to the map area; not Ok without one.
  const wxImage& GetScaledEarth() const { return m_scaledEarth; }
  double GetScroll() const { return m_scroll; }
  // The whole client area as painted: the scrolled layer and the labels around it.
  void Draw(wxDC& dc);

  static constexpr int kMargin = 15;  // pixels on every side of the map area

 private:
  struct Label {
    wxString text;
    int width = 0, height = 0;
  };

  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}
  void OnSize(wxSizeEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event) { event.Skip(); }

  // The earth picture with the grid and the day side, all that lies under the markers.
  wxImage ComposeGround() const;
  void DrawGrid(wxImage& ground) const;
  void DrawSunLayer(wxImage& ground) const;
  void DrawBodyDisks(wxDC& dc) const;
  void DrawHome(wxDC& dc) const;
  void DrawFlareFootprints(wxDC& dc) const;
  void DrawSatellites(wxDC& dc);
  void DrawTrack(wxDC& dc) const;
  void DrawLabels(wxDC& dc);
  // Copies of a picture (centred on x, y), a text (top left at x, y) and the selection box's corners
  // that wrap round: one more where the figure crosses the map's left or right edge.
  void BlitWrapped(wxDC& dc, const wxBitmap& bitmap, int x, int y) const;
  void DrawTextWrapped(wxDC& dc, const wxString& text, int x, int y) const;
  void DrawBoxWrapped(wxDC& dc, int x, int y, int w, int h) const;

  CMapPanel* m_owner;
  bool m_rebuild = true;
  double m_scroll = 0.0;  // degrees, [0, 360)
  int m_width = 0, m_height = 0;  // map area, pixels
  wxBitmap m_layer;               // (W + 50) x H
  wxImage m_scaledEarth;          // W x H, made at each size change
  wxBitmap m_sunlitMarker, m_shadowMarker;  // 16 x 7, black transparent
  wxBitmap m_home;
  std::vector<Label> m_longitudeLabels, m_latitudeLabels;
  std::vector<MapPlacedName> m_placedNames;

  wxDECLARE_EVENT_TABLE();
};
