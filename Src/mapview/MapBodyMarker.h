#pragma once
// The Sun or the Moon on the Earth map: its disk picture, the options that say what of it is drawn,
// and the point where the body stands at the zenith, which the map's tick keeps up to date.
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/string.h>

class CCustom2Var;
class CBoolVar;

class CMapBodyMarker {
 public:
  // The picture is a PNG of the data folder; one that does not load leaves the body without disk.
  // The Moon has no horizon line and no fill (null options).
  void Init(const wxString& picture, CCustom2Var* horizon, CCustom2Var* fill, CBoolVar* disk);

  bool IsDiskShown() const;
  bool IsFillShown() const;
  bool IsHorizonShown() const;
  bool IsAnyShown() const { return IsDiskShown() || IsHorizonShown() || IsFillShown(); }
  // White without an option.
  wxColour GetFillColour() const;
  wxColour GetHorizonColour() const;
  const wxBitmap& GetDisk() const { return m_disk; }

  // Degrees (longitude east, 0-360) and km above the Earth model.
  void SetGroundPoint(double latitude, double longitude, double height) {
    m_latitude = latitude;
    m_longitude = longitude;
    m_height = height;
  }
  double GetLatitude() const { return m_latitude; }
  double GetLongitude() const { return m_longitude; }
  double GetHeight() const { return m_height; }

 private:
  wxBitmap m_disk;
  CCustom2Var* m_horizon = nullptr;
  CCustom2Var* m_fill = nullptr;
  CBoolVar* m_diskOption = nullptr;
  double m_latitude = 0.0, m_longitude = 0.0, m_height = 0.0;
};
