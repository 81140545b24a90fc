/*
 * Keeps the map as a prepared bitmap, the layer, and copies it to the window on each paint, so
 * that scrolling only changes where the copy starts. A resize rescales the earth picture, makes a
 * new layer and marks it for rebuilding; the next paint fills it from the ground image upwards and
 * then copies it. Figures are placed in unscrolled layer pixels, and those that cross a side edge
 * are drawn again one map width away. The degree labels lie in the margins outside the layer and
 * are drawn on each paint. Mouse events go to the owning panel in window coordinates.
 */
#include "mapview/MapDraw.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>

#include "astro/AngleMath.h"
#include "core/FileUtils.h"
#include "core/MathUtil.h"
#include "mapview/MapGeometry.h"
#include "mapview/MapNames.h"
#include "mapview/MapPanel.h"
#include "platform/gui/Picture.h"
#include "platform/gui/PointerMotion.h"
#include "satellites/SatDatabase.h"
#include "settings/ColorVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"
#include "views/ViewHost.h"

namespace {

// The layer is wider than the map so that markers crossing its right edge are drawn whole.
constexpr int kLayerSlack = 50;
constexpr int kSelectionBox = 26;  // pixels

// Tint of the marker for a satellite whose shadow value is not zero.
const wxColour kShadowMarker(100, 100, 255);
const wxColour kSelectionPen(0, 255, 0);

// The grid's and the visibility circle's colour when their draw flag is on.
bool Shown(CCustom2Var* COptions::*member, wxColour& colour) {
  // The member pointer lets one function serve several options. Missing options count as switched
  // off, and colour is left untouched whenever the result is false.
  CCustom2Var* var = g_options ? g_options->*member : nullptr;
  if (!var || !var->flag) return false;
  colour = var->GetColour();
  return true;
}

// Straight lines in the layer: no smoothing, so they keep the colour they are drawn in.
void PlainLines(wxDC& dc) {
  if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

}  // namespace

wxBEGIN_EVENT_TABLE(CMapDraw, wxPanel)
  EVT_PAINT(CMapDraw::OnPaint)
  EVT_ERASE_BACKGROUND(CMapDraw::OnEraseBackground)
  EVT_SIZE(CMapDraw::OnSize)
  EVT_LEFT_DCLICK(CMapDraw::OnMouse)
  EVT_MOTION(CMapDraw::OnMouse)
  EVT_LEFT_DOWN(CMapDraw::OnMouse)
  EVT_LEFT_UP(CMapDraw::OnMouse)
  EVT_RIGHT_DOWN(CMapDraw::OnMouse)
  EVT_RIGHT_UP(CMapDraw::OnMouse)
  EVT_LEAVE_WINDOW(CMapDraw::OnLeaveWindow)
  EVT_KEY_DOWN(CMapDraw::OnKeyDown)
wxEND_EVENT_TABLE()

CMapDraw::CMapDraw(wxWindow* parent, CMapPanel* owner)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER), m_owner(owner) {
  // The paint handler covers the whole window itself, and wxBufferedPaintDC relies on this style
  // to avoid a separate erase that would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // A drag scrolls the map to where the pointer stops.
  ReportEveryPointerMotion(this);
  // Without the file m_home stays invalid, and DrawHome then draws nothing.
  const wxString home = ResolvePath("Bitmaps/home.png");
  if (wxFileExists(home)) LoadPicture(home, wxBITMAP_TYPE_PNG, m_home);
}

// ---- Projection ----

void CMapDraw::LatLonToPixel(double latitude, double longitude, int& x, int& y) const {
  // Gives a layer pixel, with neither margin nor scroll in it; it is therefore not the inverse of
  // PixelToLatLon, which starts from a window pixel.
  MapLatLonToPixel(latitude, longitude, m_width, m_height, x, y);
}

bool CMapDraw::PixelToLatLon(int x, int y, double& latitude, double& longitude) const {
  return MapPixelToLatLon(x - kMargin, y - kMargin, m_width, m_height, m_scroll, latitude, longitude);
}

// Moves the map by dx pixels and returns false when there is no map area. The layer stays valid
// because the scroll enters only when it is copied; the caller has to ask for the repaint.
bool CMapDraw::ScrollBy(int dx) {
  if (m_width <= 0) return false;
  m_scroll = MapScrolled(m_scroll, dx, m_width);
  return true;
}

// Prepares both markers ahead of drawing, so it has to run again when the icon or the satellite
// colour changes. Markers already drawn in the layer stay until its next rebuild.
void CMapDraw::UpdateSatelliteMarkers() {
  const wxBitmap& icon = m_owner->GetSatBitmap();
  const wxImage iconImage = icon.IsOk() ? icon.ConvertToImage() : wxImage();
  // The marker's last row is never shown.
  const wxRect shown(0, 0, 16, 7);
  m_sunlitMarker = wxBitmap(TintedMarker(iconImage, m_owner->GetSatColour()).GetSubImage(shown));
  m_shadowMarker = wxBitmap(TintedMarker(iconImage, kShadowMarker).GetSubImage(shown));
}

// ---- Size and paint ----

void CMapDraw::OnSize(wxSizeEvent& event) {
  event.Skip();
  const ViewHost* host = GetViewHost();
  const wxSize client = GetClientSize();
  // Until the main window is shown, or while the client area is empty, the old sizes and layer are
  // kept.
  if (!host || !host->IsMainWindowShown() || client.GetWidth() <= 0 || client.GetHeight() <= 0) return;
  // A window narrower than its margins has no map area.
  m_width = std::max(0, client.GetWidth() - 2 * kMargin);
  m_height = std::max(0, client.GetHeight() - 2 * kMargin);
  if (m_width > 0 && m_height > 0) {
    // Scaling is done once per size; each rebuild then starts from a copy of the scaled picture.
    const wxImage& earth = m_owner->GetEarthImage();
    m_scaledEarth = earth.IsOk() ? earth.Scale(m_width, m_height, wxIMAGE_QUALITY_NORMAL) : wxImage();
    m_layer = wxBitmap(m_width + kLayerSlack, m_height);
  } else {
    // An invalid layer makes Draw skip the copying and RebuildLayer stop after clearing the names.
    m_layer = wxBitmap();
  }
  m_rebuild = true;
  Refresh(true);
}

void CMapDraw::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  Draw(dc);
}

void CMapDraw::Draw(wxDC& dc) {
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  dc.SetFont(wxFont(7, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxEmptyString,
                    wxFONTENCODING_DEFAULT));
  dc.SetTextForeground(*wxWHITE);
  // The rebuild comes before the layer is selected below, since a bitmap can be selected into only
  // one memory DC at a time; RebuildLayer's own DC is gone when it returns.
  if (m_rebuild) {
    RebuildLayer();
    m_rebuild = false;
  }
  if (m_layer.IsOk() && m_width > 0 && m_height > 0) {
    wxMemoryDC layer(m_layer);
    // Window column margin + i shows layer column (i + c) modulo W.
    const int c = MapColumn(m_scroll, m_width);
    // With a map 720 wide and c = 180, layer columns 180 to 719 go to the left 540 columns of the
    // map area, and columns 0 to 179 fill the remaining 180. The slack columns from 720 on are
    // never copied.
    dc.Blit(kMargin, kMargin, m_width - c, m_height, &layer, c, 0);
    if (c > 0) dc.Blit(kMargin + m_width - c, kMargin, c, m_height, &layer, 0, 0);
  }
  DrawLabels(dc);
}

// The drawing order decides what covers what: ground, body disks, home, flare footprints,
// satellites with their names, and the track on top. The font is set before DrawSatellites, which
// measures the names with it.
void CMapDraw::RebuildLayer() {
  m_placedNames.clear();
  if (!m_layer.IsOk() || m_width <= 0 || m_height <= 0) return;
  const wxBitmap ground(ComposeGround());
  wxMemoryDC dc(m_layer);
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  PlainLines(dc);
  dc.DrawBitmap(ground, 0, 0, false);
  const ViewFontInfo font = m_owner->GetFontInfo();
  dc.SetFont(wxFont(font.size, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, font.face));
  dc.SetTextForeground(wxColour(font.red, font.green, font.blue));
  DrawBodyDisks(dc);
  DrawHome(dc);
  DrawFlareFootprints(dc);
  DrawSatellites(dc);
  DrawTrack(dc);
}

wxImage CMapDraw::ComposeGround() const {
  // The grid and the day side are drawn into a copy, so the scaled picture stays unmarked for
  // later rebuilds. Without a picture the ground is black.
  wxImage ground = m_scaledEarth.IsOk() ? m_scaledEarth.Copy() : wxImage(m_width, m_height, true);
  DrawGrid(ground);
  DrawSunLayer(ground);
  return ground;
}

void CMapDraw::DrawGrid(wxImage& ground) const {
  wxColour colour;
  if (!Shown(&COptions::MapGridColor, colour)) return;
  // Meridians stand every 30 degrees from the left edge: 90 degrees on a map 720 wide is column
  // 180. The parallels below leave out 0 and 180, which are the poles at the map's top and bottom
  // edges.
  for (int a = 0; a < 360; a += 30) {
    const int x = RoundHalfUp(a / 360.0 * m_width);
    if (x >= 0 && x <= m_width) RasterLine(ground, x, 0, x, m_height, colour);
  }
  for (int a = 30; a <= 150; a += 30) {
    const int y = RoundHalfUp(a / 180.0 * m_height);
    RasterLine(ground, 0, y, m_width, y, colour);
  }
}

void CMapDraw::DrawHome(wxDC& dc) const {
  if (!m_home.IsOk() || !g_options || !g_options->Latitude || !g_options->Longitude) return;
  int x = 0, y = 0;
  LatLonToPixel(g_options->Latitude->value, g_options->Longitude->value, x, y);
  BlitWrapped(dc, m_home, x, y);
}

void CMapDraw::DrawFlareFootprints(wxDC& dc) const {
  dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
  for (const GroundFootprint& footprint : m_owner->GetFootprints()) {
    // The centre gets a dot only when it meets the ground; the ring is traced in either case.
    if (footprint.centreHit) {
      int x = 0, y = 0;
      LatLonToPixel(footprint.latitude, footprint.longitude, x, y);
      dc.DrawCircle(x, y, 2);
    }
    TraceFootprintRing(footprint, m_width, m_height,
                       [&dc](int x1, int y1, int x2, int y2) { dc.DrawLine(x1, y1, x2, y2); });
  }
}

// One pass draws the markers and collects the names, which are placed together afterwards because
// each position depends on the others. The selected satellite's box and circle are drawn within
// the pass, so markers of later records can cover them.
void CMapDraw::DrawSatellites(wxDC& dc) {
  const int selected = GetSelectedSatIndex();
  const bool names = IsDrawSatNames() && g_satDatabase;
  std::vector<MapName> shown;
  for (const MapSatRecord& record : m_owner->GetMapRecords()) {
    // A calcTime of zero marks a record without a position to draw.
    if (record.calcTime == 0.0) continue;
    int x = 0, y = 0;
    LatLonToPixel(record.latitude, record.longitude, x, y);
    BlitWrapped(dc, record.shadow == 0.0 ? m_sunlitMarker : m_shadowMarker, x, y);
    // The index is checked against the database before the name is read; a record outside it still
    // gets its marker.
    if (names && record.index >= 0 && record.index < g_satDatabase->GetSatCount()) {
      MapName name;
      name.satellite = record.index;
      // The blanks that pad a name in its element file would only push the others away.
      name.text = g_satDatabase->GetSatName(record.index).Trim(true);
      name.point = wxPoint(x, y);
      name.size = dc.GetTextExtent(name.text);
      name.selected = record.index == selected;
      shown.push_back(name);
    }
    if (record.index != selected) continue;
    wxPen box(kSelectionPen, 2, wxPENSTYLE_SOLID);
    // Projecting caps lengthen the two-pixel strokes, so that they meet at the corners without a
    // notch.
    box.SetCap(wxCAP_PROJECTING);
    dc.SetPen(box);
    if (m_owner->IsSatBox()) DrawBoxWrapped(dc, x, y, kSelectionBox, kSelectionBox);
    wxColour circle;
    if (Shown(&COptions::MapRadioHorizonColor, circle)) {
      dc.SetPen(wxPen(circle, 1, wxPENSTYLE_SOLID));
      TraceSmallCircle(RadioHorizonRadius(record.height), record.latitude, record.longitude, m_width, m_height,
                       [&dc](int x1, int y1, int x2, int y2) { dc.DrawLine(x1, y1, x2, y2); });
    }
  }
  // The names go down after every marker, each where the placer found room for it.
  m_placedNames = PlaceMapNames(shown, m_width, m_height, dc.GetTextExtent(" ").GetWidth(), m_owner->IsSatBox());
  for (const MapPlacedName& name : m_placedNames) DrawTextWrapped(dc, name.text, name.origin.x, name.origin.y);
}

void CMapDraw::DrawTrack(wxDC& dc) const {
  if (!IsTrackModeOn()) return;
  const wxPen sunlit(m_owner->GetTrackColour(), 1, wxPENSTYLE_SOLID);
  const wxPen shadow(m_owner->GetTrackShadowColour(), 1, wxPENSTYLE_SOLID);
  TraceGroundTrack(m_owner->GetTrackPoints(), m_width, m_height,
                   [&](int x1, int y1, int x2, int y2, bool inShadow) {
                     // The pen is chosen for each segment, so the track changes colour where the
                     // satellite enters or leaves the shadow.
                     dc.SetPen(inShadow ? shadow : sunlit);
                     dc.DrawLine(x1, y1, x2, y2);
                   });
}

void CMapDraw::DrawLabels(wxDC& dc) {
  // The texts never change, so they are measured once, on the first paint. Draw must have set the
  // label font by then.
  if (m_latitudeLabels.empty()) {
    for (int a = 60; a >= -60; a -= 30) {
      Label label;
      label.text = wxString::Format("%d", a);
      dc.GetTextExtent(label.text, &label.width, &label.height);
      m_latitudeLabels.push_back(label);
    }
  }
  if (m_longitudeLabels.empty()) {
    for (int a = 0; a < 360; a += 30) {
      Label label;
      // The unscrolled left edge is the 180-degree meridian: a = 90 gives 270, shown as -90, and a
      // = 210 gives 390, shown as 30.
      label.text = wxString::Format("%d", static_cast<int>(Normalize180(a + 180.0)));
      dc.GetTextExtent(label.text, &label.width, &label.height);
      m_longitudeLabels.push_back(label);
    }
  }
  for (size_t i = 0; i < m_longitudeLabels.size(); ++i) {
    const Label& label = m_longitudeLabels[i];
    // The scroll is in degrees and is taken off before the conversion to a column. At a scroll of
    // 90 the label for -90 (i = 3) stands at the left edge, above its grid line.
    const int c = MapColumn(30.0 * i - m_scroll, m_width);
    dc.DrawText(label.text, static_cast<int>(kMargin + c - label.width / 2.0),
                static_cast<int>((kMargin - label.height) / 2.0));
  }
  for (size_t i = 0; i < m_latitudeLabels.size(); ++i) {
    const Label& label = m_latitudeLabels[i];
    // Index 0 is latitude 60, which lies 30 degrees below the top: row 60 on a map 360 high.
    const int b = RoundHalfUp(30.0 * (i + 1) / 180.0 * m_height);
    dc.DrawText(label.text, static_cast<int>((kMargin - label.width) / 2.0),
                static_cast<int>(kMargin + b - label.height / 2.0));
  }
}

// ---- Wrapped figures ----

void CMapDraw::BlitWrapped(wxDC& dc, const wxBitmap& bitmap, int x, int y) const {
  if (!bitmap.IsOk()) return;
  const int hw = bitmap.GetWidth() / 2, hh = bitmap.GetHeight() / 2;
  dc.DrawBitmap(bitmap, x - hw, y - hh, true);
  // On a map 720 wide, a 16-pixel marker at x = 715 covers columns 707 to 722. The copy starts at
  // -13, so its last three columns appear at the left edge.
  if (x + hw > m_width) dc.DrawBitmap(bitmap, x - hw - m_width, y - hh, true);
  if (x - hw < 0) dc.DrawBitmap(bitmap, x - hw + m_width, y - hh, true);
}

void CMapDraw::DrawTextWrapped(wxDC& dc, const wxString& text, int x, int y) const {
  dc.DrawText(text, x, y);
  if (x + dc.GetTextExtent(text).GetWidth() > m_width) dc.DrawText(text, x - m_width, y);
  if (x < 0) dc.DrawText(text, x + m_width, y);
}

// Draws only the four corners. For a 26-pixel box each arm is 9 pixels long, from 13 to 4 pixels
// off the centre line, which leaves a gap of 8 in the middle of each side.
void CMapDraw::DrawBoxWrapped(wxDC& dc, int x, int y, int w, int h) const {
  const int hw = w / 2, hh = h / 2;
  auto corners = [&](int cx) {
    const int l = cx - hw, r = cx + hw, t = y - hh, b = y + hh;
    dc.DrawLine(l, y - 4, l, t);
    dc.DrawLine(l, t, cx - 4, t);
    dc.DrawLine(r, y - 4, r, t);
    dc.DrawLine(r, t, cx + 4, t);
    dc.DrawLine(r, y + 4, r, b);
    dc.DrawLine(r, b, cx + 4, b);
    dc.DrawLine(l, y + 4, l, b);
    dc.DrawLine(l, b, cx - 4, b);
  };
  corners(x);
  // These tests use the full width, not half of it, so a copy may fall wholly outside the shown
  // columns, where it leaves no trace.
  if (x + w > m_width) corners(x - m_width);
  if (x - w < 0) corners(x + m_width);
}

// ---- The mouse ----

void CMapDraw::OnMouse(wxMouseEvent& event) {
  // Skipping lets the toolkit's own handling go on, such as giving the window the focus on a
  // click.
  event.Skip();
  int code = 0;
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN)
    code = kMapLeftDown;
  else if (type == wxEVT_LEFT_UP)
    code = kMapLeftUp;
  else if (type == wxEVT_RIGHT_DOWN)
    code = kMapRightDown;
  else if (type == wxEVT_RIGHT_UP)
    code = kMapRightUp;
  else if (type == wxEVT_LEFT_DCLICK)
    code = kMapLeftDoubleClick;
  else if (type == wxEVT_MOTION) {
    code = kMapMotion;
    // A button released outside the window may send no event here, so the buttons' real state is
    // passed on before the motion itself is handled.
    m_owner->RepairButtonFlags(event.LeftIsDown(), event.RightIsDown());
  }
  // The position still includes the margins, which PixelToLatLon takes off.
  if (code != 0) m_owner->OnMapMouse(code, event.GetX(), event.GetY());
}

void CMapDraw::OnLeaveWindow(wxMouseEvent& event) {
  event.Skip();
  m_owner->ForgetPointer();
}
