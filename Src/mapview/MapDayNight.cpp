// Day and night on the map: the Sun's and the Moon's markers, the twilight line where the Sun stands
// at the MapSunTwilight altitude and the day side filled inside it, and the two disks.
#include <wx/dc.h>

#include <cmath>

#include "core/FileUtils.h"
#include "mapview/MapDraw.h"
#include "mapview/MapGeometry.h"
#include "mapview/MapPanel.h"
#include "platform/gui/Picture.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"

void CMapBodyMarker::Init(const wxString& picture, CCustom2Var* horizon, CCustom2Var* fill, CBoolVar* disk) {
  m_horizon = horizon;
  m_fill = fill;
  m_diskOption = disk;
  m_disk = wxBitmap();
  const wxString path = ResolvePath(picture);
  if (!wxFileExists(path)) return;
  // A damaged picture only leaves the body without its disk.
  LoadPicture(path, wxBITMAP_TYPE_PNG, m_disk);
}

bool CMapBodyMarker::IsDiskShown() const { return m_diskOption && m_diskOption->value; }
bool CMapBodyMarker::IsFillShown() const { return m_fill && m_fill->flag; }
bool CMapBodyMarker::IsHorizonShown() const { return m_horizon && m_horizon->flag; }
wxColour CMapBodyMarker::GetFillColour() const { return m_fill ? m_fill->GetColour() : *wxWHITE; }
wxColour CMapBodyMarker::GetHorizonColour() const { return m_horizon ? m_horizon->GetColour() : *wxWHITE; }

void CMapDraw::DrawSunLayer(wxImage& ground) const {
  const CMapBodyMarker& sun = m_owner->GetSunMarker();
  if (!sun.IsHorizonShown() && !sun.IsFillShown()) return;
  const int w = m_width, h = m_height;
  // One pixel of frame round the map area closes the day side where the line leaves the map; layer
  // pixel (x, y) is (x + 1, y + 1) here.
  wxImage day(w + 2, h + 2, true);
  const wxColour line = sun.IsHorizonShown() ? sun.GetHorizonColour() : sun.GetFillColour();
  const int twilight = g_options && g_options->MapSunTwilight ? g_options->MapSunTwilight->value : 0;
  const double radius = HorizonCircleRadius(sun.GetHeight(), twilight);
  TraceSmallCircle(radius, sun.GetLatitude(), sun.GetLongitude(), w, h,
                   [&](int x1, int y1, int x2, int y2) { RasterLine(day, x1 + 1, y1 + 1, x2 + 1, y2 + 1, line); });
  if (sun.IsFillShown()) {
    for (int x = 0; x < w + 2; ++x) {
      day.SetRGB(x, 0, line.Red(), line.Green(), line.Blue());
      day.SetRGB(x, h + 1, line.Red(), line.Green(), line.Blue());
    }
    for (int y = 0; y < h + 2; ++y) {
      day.SetRGB(0, y, line.Red(), line.Green(), line.Blue());
      day.SetRGB(w + 1, y, line.Red(), line.Green(), line.Blue());
    }
    // The sub-solar point lies in the day side; on the seam itself it would touch the frame.
    double seedLongitude = sun.GetLongitude();
    if (std::fabs(seedLongitude - 180.0) < 1.0) seedLongitude = 179.0;
    int x = 0, y = 0;
    LatLonToPixel(sun.GetLatitude(), seedLongitude, x, y);
    FloodFillToBorder(day, x + 1, y + 1, sun.GetFillColour(), line);
  }
  OrImageInto(ground, day, 1, 1);
}

void CMapDraw::DrawBodyDisks(wxDC& dc) const {
  for (const CMapBodyMarker* body : {&m_owner->GetSunMarker(), &m_owner->GetMoonMarker()}) {
    if (!body->IsDiskShown() || !body->GetDisk().IsOk()) continue;
    int x = 0, y = 0;
    LatLonToPixel(body->GetLatitude(), body->GetLongitude(), x, y);
    BlitWrapped(dc, body->GetDisk(), x, y);
  }
}
