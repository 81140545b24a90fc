#pragma once
// Records a view keeps between ticks and its layers draw: the selected satellite's track and its time
// labels, the figures' line segments, and the head-up display's texts.
//
// What a view keeps is a direction of its sky (altitude and azimuth), never a scene or pixel position:
// those depend on the view's mirror, mount and zoom of the moment, which may change before the next
// drawing. The layers place every direction when they draw (CSatellitePanel::HorizontalToView).
#include <wx/string.h>

#include <vector>

#include "core/PtrArray.h"
#include "core/XYZ.h"

// One point of a track. The sky and chart views use the horizontal place, the time, the shadow value,
// the sky place and the two flags; the map's ground track uses the same record.
struct TrackPoint {
  double altitude = 0.0;  // degrees, as last placed for the view's time
  double azimuth = 0.0;   // degrees
  double time = 0.0;      // JD
  double shadow = 0.0;    // the satellite's illumination value there; 0 sunlit
  unsigned char outsideEvent = 0;  // outside the shown span of the event the track was made for
  double ra = 0.0;        // radians, of date
  double dec = 0.0;
  unsigned char valid = 0;  // drawn
  XYZ extra;
  // The map's ground track: the satellite, the point under it (degrees, longitude east 0-360) and
  // whether the point was placed where the satellite enters or leaves a shadow.
  int satellite = -1;
  double latitude = 0.0;
  double longitude = 0.0;
  unsigned char boundary = 0;
};

// A horizontal direction, degrees.
struct HorizontalPoint {
  double altitude;
  double azimuth;
};
// Line segments of the sky: consecutive pairs of directions.
using HorizontalSegments = std::vector<HorizontalPoint>;

// A time label along a track. Hour, minute and second are the program's local time.
struct TrackLabel {
  int satellite = -1;
  double time = 0.0;  // JD
  double altitude = 0.0;  // degrees, where the satellite is (or, for a track fixed to the stars, was
  double azimuth = 0.0;   // last placed) at that time
  int hour = 0, minute = 0, second = 0;
  double ra = 0.0;  // radians, of date
  double dec = 0.0;
  unsigned char visible = 1;
};

// What the step of the shown time labels counts.
enum TrackLabelUnit { kLabelUnitHours = 1, kLabelUnitMinutes = 2, kLabelUnitSeconds = 3 };

// Growable array of scene points (the ground's); consecutive pairs are segments. Adding to a full array
// reallocates it to twice the new count; clearing keeps the buffer.
class XYZArray {
 public:
  XYZArray() = default;
  XYZArray(const XYZArray&) = delete;
  XYZArray& operator=(const XYZArray&) = delete;
  ~XYZArray() { delete[] m_items; }

  void Add(const XYZ& point);
  void Clear() { m_count = 0; }
  int Count() const { return m_count; }
  int Capacity() const { return m_capacity; }
  const XYZ& operator[](int i) const { return m_items[i]; }
  const XYZ* Data() const { return m_items; }

 private:
  XYZ* m_items = nullptr;
  int m_capacity = 0;
  int m_count = 0;
};

// The track's points; owning (Clear deletes them).
class TrackPointList : public TypedPtrList<TrackPoint> {};
// Time labels. The list of all labels owns them; the list of shown labels only points at them and
// is emptied with ClearArray.
class TrackLabelList : public TypedPtrList<TrackLabel> {};

// The head-up display's five lines, in drawing-independent form.
class CHud {
 public:
  virtual ~CHud() = default;
  void SetVisMagText(const wxString& text) { visMag = text; }
  void SetFovText(const wxString& text) { fov = text; }
  void SetTimeText(const wxString& text) { time = text; }
  void SetFovCenterText(const wxString& text) { fovCenter = text; }
  void SetTargetText(const wxString& text) { target = text; }
  // The lines as the display shows them, top to bottom.
  wxString Text() const { return fov + "\n" + time + "\n" + fovCenter + "\n" + visMag + "\n" + target; }

  wxString visMag;     // limiting magnitude
  wxString fov;        // field of view and width
  wxString time;
  wxString fovCenter;  // view centre
  wxString target;
  unsigned char visible = 1;
};

// What a view's picture showed when the view last drew it from its tick, of what the running clock
// alone changes: the time, the camera, the head-up texts, the track and the satellites' markers.
struct PictureState {
  struct Marker {
    int satellite = -1;
    unsigned char visible = 0, named = 0;
    unsigned char colour[3] = {0, 0, 0};
    double altitude = 0.0, azimuth = 0.0;  // degrees
  };
  bool valid = false;
  double time = 0.0;  // JD
  double centerAltitude = 0.0, centerAzimuth = 0.0, viewSize = 0.0;
  int viewerWidth = 0, viewerHeight = 0;
  wxString hud;
  double skyColourTime = 0.0;
  int trackPoints = 0, shownLabels = 0;
  double trackStart = 0.0, trackEnd = 0.0;  // JD
  std::vector<Marker> markers;
};

// Whether the picture `now` differs from the one drawn by anything a user could see: a text, the
// track, a marker that came, went or changed its colour, or something that moved by a pixel (the
// camera, a satellite, or the sky turning under the horizon). Without a drawn picture, or a scale,
// always.
bool PictureMoved(const PictureState& drawn, const PictureState& now, double degreesPerPixel);
