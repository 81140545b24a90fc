#pragma once
// Working back from observed flares to the orientation of the mirror that made them: every
// orientation of a grid that explains an observation becomes a point of a star-chart style plot
// (tilt as altitude, the second angle as azimuth), and the single best orientation for the flare seen
// now can be searched.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

#include "core/XYZ.h"
#include "satellites/FlareMirrors.h"
#include "satellites/Satellite.h"

class CSatDatabase;

// The orientations tried for observations of one tolerance: tilts 0, s, 2s ... below 90 degrees and
// second angles 0, s, ... below 360. Cells are made when asked for, so a fine grid costs no memory.
class MirrorGrid {
 public:
  explicit MirrorGrid(double stepDegrees);
  double GetStep() const { return m_step; }
  int GetRows() const { return m_rows; }
  int GetColumns() const { return m_columns; }
  long GetSize() const { return static_cast<long>(m_rows) * m_columns; }
  // Tilt and second angle of cell i (row by row), degrees.
  void CellAngles(long i, double& tiltDeg, double& angleDeg) const;
  CMirror MirrorAt(long i) const;

 private:
  double m_step;
  int m_rows, m_columns;
};

struct FlareObservation {
  int norad = 0;
  int red = 255, green = 255, blue = 255;
  double jd = 0.0;         // UT
  double offAngle = 0.0;   // degrees
  double tolerance = 0.0;  // degrees; also the grid step
  double latitude = 0.0, longitude = 0.0;  // degrees
  double height = 0.0;     // metres
  double timeZone = 0.0;   // hours
  wxString label;          // the whole line as read
  std::shared_ptr<const MirrorGrid> grid;  // shared by the observations of equal tolerance
  int satIndex = -1;       // the matched element set, -1 when none
};

using FlareObservationList = std::vector<std::unique_ptr<FlareObservation>>;

class MirrorFitResult {
 public:
  MirrorFitResult(double jd, int satIndex, double red, double green, double blue)
      : satIndex(satIndex), jd(jd), red(red), green(green), blue(blue) {}
  void GetColour(double& r, double& g, double& b) const {
    r = red;
    g = green;
    b = blue;
  }

  int satIndex;
  double jd;
  double red, green, blue;  // 0-1
  std::vector<XYZ> points;  // chart x, y; z = 0
  double chartSign = 1.0;   // the chart's mirror the points were placed with (-1 mirrored)
};

using MirrorFitList = std::vector<std::unique_ptr<MirrorFitResult>>;

// Progress and cancellation of the analysis; the default shows nothing and never cancels.
class MirrorAnalysisProgress {
 public:
  virtual ~MirrorAnalysisProgress() = default;
  virtual void Begin(const wxString& title, const wxString& message, int range) {}
  // False when the user asked to stop.
  virtual bool Update(int value, const wxString& message) { return true; }
  virtual void End() {}
};

// One line of an observation file; null, with "Not enough parameters" or "Bad format" added to errors,
// when it does not read.
std::unique_ptr<FlareObservation> ParseFlareObservation(const wxString& line, wxArrayString& errors);
// Reads the file at path (the caller puts "Data/" in front) into list.
bool ReadFlareObservations(const wxString& path, FlareObservationList& list, wxArrayString& errors);
// Each observation gets the loaded element set of its NORAD number whose epoch is nearest its instant.
void MatchElementSets(const CSatDatabase& db, FlareObservationList& list);
// Observations of equal tolerance share one grid.
void InitMirrors(FlareObservationList& list);
// The fitting orientations of every observation with an element set, appended to results. chartSign
// is -1 for a mirrored chart.
void PredictMatches(CSatDatabase& db, double chartSign, FlareObservationList& list, MirrorFitList& results,
                    wxArrayString& errors, MirrorAnalysisProgress* progress = nullptr);
// The orientation with the smallest off-angle for each observation with an element set (the last one
// wins): tilt and second angle [0, 360), degrees.
void SolveFlareMirrors(CSatDatabase& db, FlareObservationList& list, wxArrayString& errors, double& angle1,
                       double& angle2);
// Best orientation on a spherical cap around (centre tilt, azimuth; radians) of the radius (degrees):
// rings x directions trial mirrors. Out: tilt and azimuth (degrees) and the off-angle (radians).
void CapSearch(const XYZ& satPosition, const XYZ& satVelocity, const XYZ& observer, const XYZ& sun,
               double centreTilt, double centreAzimuth, double radiusDeg, int rings, int directions, double& tilt,
               double& azimuth, double& offAngle);

// How the flare angle changes around a ring: two trial mirrors at angular distance radiusDeg from the
// centre (tilt, azimuth; radians), at position angles positionAngle and positionAngle + step
// (radians, from rising azimuth towards rising tilt), give the first one's flare angle minus the
// second's (radians).
double NeighbourFlareAngleDifference(const XYZ& satPosition, const XYZ& satVelocity, const XYZ& observer,
                                     const XYZ& sun, double centreTilt, double centreAzimuth, double radiusDeg,
                                     double positionAngle, double step);

// Position and velocity of the satellite at jd with its look angles from the observer into result
// (selector 0). False when it cannot be propagated there.
bool SatelliteStateAt(CSGP4_SDP4& sat, double jd, const ObserverState& observer, XYZ& position, XYZ& velocity,
                      SatCalcResult& result);
