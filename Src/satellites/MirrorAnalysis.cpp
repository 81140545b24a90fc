/*
 * Turns text lines about observed flares into mirror orientations: either a plot of all grid
 * orientations that reproduce the observed off-angle, or one orientation found by a two-stage
 * search for the smallest off-angle. ReadFlareObservations fills the list, MatchElementSets then
 * sets satIndex and InitMirrors sets grid. PredictMatches skips entries lacking either one, while
 * SolveFlareMirrors needs only satIndex. Both get the satellite, observer and Sun from
 * ObservationGeometry and test trial mirrors with CalcFlareAngle. Since satIndex is a position in
 * the database, these steps must all be given the same database with its order unchanged.
 */
#include "satellites/MirrorAnalysis.h"

#include <wx/filefn.h>

#include <cmath>
#include <map>
#include <random>

#include "astro/AngleMath.h"
#include "core/JulianDate.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"

// The casts cut off a partial last row or column: a step of 0.7 gives 128 rows and 514 columns,
// the last tilt being 88.9. The step must be above 0.
MirrorGrid::MirrorGrid(double stepDegrees)
    : m_step(stepDegrees),
      m_rows(static_cast<int>(90.0 / stepDegrees)),
      m_columns(static_cast<int>(360.0 / stepDegrees)) {}

void MirrorGrid::CellAngles(long i, double& tiltDeg, double& angleDeg) const {
  // The integer division gives the row and the remainder the column. With a step of 5 (72
  // columns), cell 100 is row 1, column 28: tilt 5, second angle 140.
  tiltDeg = static_cast<double>(i / m_columns) * m_step;
  angleDeg = static_cast<double>(i % m_columns) * m_step;
}

CMirror MirrorGrid::MirrorAt(long i) const {
  double tilt, angle;
  CellAngles(i, tilt, angle);
  return CMirror(wxEmptyString, tilt * kDegToRad, angle * kDegToRad, 0.0, true);
}

bool SatelliteStateAt(CSGP4_SDP4& sat, double jd, const ObserverState& observer, XYZ& position, XYZ& velocity,
                      SatCalcResult& result) {
  double stateJd = 0.0;
  if (!sat.Calc(jd, kCalcLook, &observer, &result)) return false;
  sat.GetLastState(position, velocity, stateJd);
  // The exact comparison is intended: the stored state carries the instant it was computed for,
  // and any other value means it does not belong to this call. The copy's Calc then fills result
  // again, so that angles and state come from one calculation.
  if (stateJd == jd) return true;
  // Another thread computed the shared object in between: use a copy of our own.
  std::unique_ptr<CSGP4_SDP4> copy = sat.Clone();
  if (!copy || !copy->Calc(jd, kCalcLook, &observer, &result)) return false;
  copy->GetLastState(position, velocity, stateJd);
  return true;
}

namespace {

bool ReadInt(const wxString& text, int min, int max, int& out) { return ParseIntInRange(text, min, max, out); }

bool ReadNumber(const wxString& text, double min, double max, double& out) {
  // The finite test keeps NaN and infinity out whatever the range check does with them.
  return ParseDoubleInRange(text, min, max, out) && std::isfinite(out);
}

// "d/m/y h:m:s" into six numbers.
bool ReadDateTime(const wxString& text, int v[6]) {
  wxArrayString parts = Tokenize(text, " ");
  if (parts.size() != 2) return false;
  wxArrayString date = Tokenize(parts[0], "/"), time = Tokenize(parts[1], ":");
  if (date.size() != 3 || time.size() != 3) return false;
  // The order in v is day, month, year, hour, minute, second; the caller swaps the date part round
  // for CalendarToJdZone. Seconds are whole numbers.
  return ReadInt(date[0], 1, 31, v[0]) && ReadInt(date[1], 1, 12, v[1]) && ReadInt(date[2], 0, 9999, v[2]) &&
         ReadInt(time[0], 0, 23, v[3]) && ReadInt(time[1], 0, 59, v[4]) && ReadInt(time[2], 0, 59, v[5]);
}

struct Geometry {
  XYZ position, velocity, observer, sun;
};

// Satellite, observer and Sun of an observation; false (with why) when the satellite cannot be
// computed or is not above the horizon.
bool ObservationGeometry(CSatDatabase& db, const FlareObservation& obs, Geometry& g, wxString& why) {
  // satIndex must already be 0 or above, as the satellite is looked up without a check. The
  // observer is set for the instant of the observation because its inertial position turns with
  // the Earth.
  ObserverState observer;
  observer.Set(obs.latitude, obs.longitude, obs.height, obs.jd);
  SatCalcResult result;
  if (!SatelliteStateAt(*db.GetSat(obs.satIndex), obs.jd, observer, g.position, g.velocity, result)) {
    why = "error: satellite prediction failed";
    return false;
  }
  // Written as a negated comparison so that a NaN elevation is rejected too.
  if (!(result.elevation > 0.0)) {
    why = "error: satellite under horizon";
    return false;
  }
  g.observer = observer.GetPosition();
  g.sun = FlareSunVector(obs.jd);
  return true;
}

}  // namespace

std::unique_ptr<FlareObservation> ParseFlareObservation(const wxString& line, wxArrayString& errors) {
  wxArrayString f = Tokenize(line, ",");
  if (f.size() < 9) {
    errors.Add("Not enough parameters");
    return nullptr;
  }
  auto obs = std::make_unique<FlareObservation>();
  int t[6];
  wxArrayString colour = Tokenize(f[8], " ");
  // The chain stops at the first field that fails, so colour is indexed only once it is known to
  // have three parts, and t is read further down only when all of it was filled. The lower limit
  // of 0.1 on the tolerance also bounds the grid made from it: 900 x 3600 = 3,240,000 cells at
  // most.
  bool good = ReadDateTime(f[0], t) && ReadInt(f[1], 0, 99999, obs->norad) &&
              ReadNumber(f[2], 0.0, 90.0, obs->offAngle) && ReadNumber(f[3], 0.1, 5.0, obs->tolerance) &&
              ReadNumber(f[4], -90.0, 90.0, obs->latitude) && ReadNumber(f[5], -180.0, 180.0, obs->longitude) &&
              ReadNumber(f[6], 0.0, 9000.0, obs->height) &&
              ReadNumber(f[7], kWestmostZoneHours, kEastmostZoneHours, obs->timeZone) &&
              colour.size() == 3 && ReadInt(colour[0], 0, 255, obs->red) && ReadInt(colour[1], 0, 255, obs->green) &&
              ReadInt(colour[2], 0, 255, obs->blue);
  if (!good) {
    errors.Add("Bad format");
    return nullptr;
  }
  obs->jd = CalendarToJdZone(t[2], t[1], t[0], t[3], t[4], t[5], 0, obs->timeZone);
  obs->label = line;
  return obs;
}

bool ReadFlareObservations(const wxString& path, FlareObservationList& list, wxArrayString& errors) {
  wxArrayString lines;
  std::string reason;
  if (!ReadNeededTextFileLines(path, lines, reason)) {
    errors.Add(UnreadFileText("Can't open file", path, reason));
    return false;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    wxString line = lines[i];
    line.Trim(true).Trim(false);
    if (line.empty() || IsCommentLine(line)) continue;
    // A line left out is told with its file and line, and its text, for the user to mend it.
    wxArrayString why;
    std::unique_ptr<FlareObservation> obs = ParseFlareObservation(line, why);
    for (const wxString& w : why)
      errors.Add(LineMessage(path, static_cast<long long>(i + 1), WhyWithLine(w, line)));
    if (obs) list.push_back(std::move(obs));
  }
  // Lines that did not parse still give true; the caller learns of them from errors alone.
  // Observations are appended to what list already held.
  return true;
}

void MatchElementSets(const CSatDatabase& db, FlareObservationList& list) {
  for (auto& obs : list) {
    obs->satIndex = -1;
    int first = 0, last = -1;
    if (!db.FindSatRange(obs->norad, first, last)) continue;
    double best = 0.0;
    for (int i = first; i <= last; ++i) {
      double d = JdDiffSeconds(db.GetSatEpoch(i), obs->jd);
      // The first candidate is taken unconditionally, so the starting value of best is never
      // compared. On equal differences the lower index stays.
      if (obs->satIndex < 0 || d < best) {
        best = d;
        obs->satIndex = i;
      }
    }
  }
}

void InitMirrors(FlareObservationList& list) {
  std::map<double, std::shared_ptr<const MirrorGrid>> grids;
  for (auto& obs : list) {
    // The key is the exact double, so only identical tolerances share a grid. The map goes away on
    // return and the observations keep the grids alive.
    std::shared_ptr<const MirrorGrid>& grid = grids[obs->tolerance];
    if (!grid) grid = std::make_shared<MirrorGrid>(obs->tolerance);
    obs->grid = grid;
  }
}

void PredictMatches(CSatDatabase& db, double chartSign, FlareObservationList& list, MirrorFitList& results,
                    wxArrayString& errors, MirrorAnalysisProgress* progress) {
  MirrorAnalysisProgress none;
  MirrorAnalysisProgress& p = progress ? *progress : none;
  p.Begin("Calculating...", wxEmptyString, 50);
  std::mt19937 random(std::random_device{}());
  std::uniform_real_distribution<double> jitter(-1.0, 1.0);
  bool stopped = false;
  long updates = 0;
  for (auto& obs : list) {
    if (obs->satIndex < 0 || !obs->grid) continue;
    // Only a warning: the observation is still computed.
    if (JdDiffSeconds(db.GetSatEpoch(obs->satIndex), obs->jd) > 30.0 * 86400.0)
      errors.Add("Too large prediction period");
    Geometry g;
    wxString why;
    // No result is added here, so results can gain fewer entries than list has; use the satIndex
    // and jd of a result, not its position, to tell what it belongs to.
    if (!ObservationGeometry(db, *obs, g, why)) continue;
    auto fit = std::make_unique<MirrorFitResult>(obs->jd, obs->satIndex, obs->red / 255.0, obs->green / 255.0,
                                                 obs->blue / 255.0);
    fit->chartSign = chartSign;
    const MirrorGrid& grid = *obs->grid;
    // Adding 1 keeps the divisor above 0 and the updates of one observation below 50. A step of 5
    // gives 1296 cells, every = 26 and 49 updates; divided by the number of observations, the
    // total stays within the range of 50 given to Begin.
    const long size = grid.GetSize(), every = size / 50 + 1;
    for (long i = 0; i < size; ++i) {
      double off = grid.MirrorAt(i).CalcFlareAngle(g.position, g.velocity, g.observer, g.sun) * kRadToDeg;
      // An observed 1.0 with a tolerance of 0.5 accepts mirrors giving 0.5 to 1.5 degrees, both
      // ends included.
      if (std::fabs(off - obs->offAngle) <= obs->tolerance) {
        double tilt, angle, x, y;
        grid.CellAngles(i, tilt, angle);
        HorizontalToStereographic(tilt, angle, chartSign, x, y);
        // Shifts each point by up to 0.02 chart units each way, so observations that fit the same
        // cell do not fall on exactly the same spot. The seed is random, so the points differ
        // slightly from run to run.
        double dx = jitter(random) * 0.02, dy = jitter(random) * 0.02;
        fit->points.push_back(XYZ(x + dx, y + dy, 0.0));
      }
      if ((i + 1) % every == 0) {
        ++updates;
        // Once stopped, Update is not called again and later observations end at their own first
        // progress step. Points found up to then still go into results.
        if (stopped || !p.Update(static_cast<int>(updates / static_cast<long>(list.size())), obs->label)) {
          stopped = true;
          break;
        }
      }
    }
    results.push_back(std::move(fit));
  }
  p.End();
}

namespace {

// The mirror direction at angular distance rho from a centre (tilt, azimuth as cosines and sines) at
// position angle psi (radians), measured from east towards rising tilt; degrees, azimuth [0, 360).
void OrientationAround(double cl, double sl, double ca, double sa, double rho, double psi, double& tilt,
                       double& azimuth) {
  // The three offsets are relative to the centre direction, hence cos(rho) - 1 along it: at rho =
  // 0 all three vanish and the centre itself comes back.
  OffsetToRaDec(cl, sl, ca, sa, std::cos(rho) - 1.0, std::cos(psi) * std::sin(rho), std::sin(psi) * std::sin(rho),
                tilt, azimuth);
  azimuth = WrapDegrees(azimuth);
}

// Takes the orientation in degrees but returns the flare angle in radians.
double TrialFlareAngle(double tiltDeg, double azimuthDeg, const XYZ& satPosition, const XYZ& satVelocity,
                       const XYZ& observer, const XYZ& sun) {
  CMirror trial(wxEmptyString, tiltDeg * kDegToRad, azimuthDeg * kDegToRad, 0.0, true);
  return trial.CalcFlareAngle(satPosition, satVelocity, observer, sun);
}

}  // namespace

double NeighbourFlareAngleDifference(const XYZ& satPosition, const XYZ& satVelocity, const XYZ& observer,
                                     const XYZ& sun, double centreTilt, double centreAzimuth, double radiusDeg,
                                     double positionAngle, double step) {
  const double cl = std::cos(centreTilt), sl = std::sin(centreTilt), ca = std::cos(centreAzimuth),
               sa = std::sin(centreAzimuth);
  const double rho = radiusDeg * kDegToRad;
  double t1, a1, t2, a2;
  // Both mirrors lie on the same ring, so a radius or a step of 0 gives a difference of 0.
  OrientationAround(cl, sl, ca, sa, rho, positionAngle, t1, a1);
  OrientationAround(cl, sl, ca, sa, rho, positionAngle + step, t2, a2);
  return TrialFlareAngle(t1, a1, satPosition, satVelocity, observer, sun) -
         TrialFlareAngle(t2, a2, satPosition, satVelocity, observer, sun);
}

void CapSearch(const XYZ& satPosition, const XYZ& satVelocity, const XYZ& observer, const XYZ& sun,
               double centreTilt, double centreAzimuth, double radiusDeg, int rings, int directions, double& tilt,
               double& azimuth, double& offAngle) {
  // Larger than any angle in radians, so the first valid trial replaces it. If no trial gives a
  // number, tilt and azimuth keep the caller's values and offAngle becomes 9999.
  double best = 9999.0;
  const double cl = std::cos(centreTilt), sl = std::sin(centreTilt), ca = std::cos(centreAzimuth),
               sa = std::sin(centreAzimuth);
  const double ringStep = radiusDeg / rings, turnStep = kTwoPi / directions;
  // Ring 0 is the centre itself and the rim is left out: a radius of 90 with 100 rings tries 0,
  // 0.9 ... 89.1 degrees.
  for (int r = 0; r * ringStep < radiusDeg; ++r) {
    const double rho = r * ringStep * kDegToRad;
    // The full turn, where rounding lets it in, repeats direction 0; the strict comparison below
    // then keeps the earlier find.
    for (int k = 0; k * turnStep <= kTwoPi; ++k) {
      const double psi = k * turnStep;
      double t, a;
      OrientationAround(cl, sl, ca, sa, rho, psi, t, a);
      double off = TrialFlareAngle(t, a, satPosition, satVelocity, observer, sun);
      if (off < best) {
        best = off;
        tilt = t;
        azimuth = a;
      }
    }
  }
  offAngle = best;
}

void SolveFlareMirrors(CSatDatabase& db, FlareObservationList& list, wxArrayString& errors, double& angle1,
                       double& angle2) {
  for (auto& obs : list) {
    if (obs->satIndex < 0) continue;
    Geometry g;
    wxString why;
    if (!ObservationGeometry(db, *obs, g, why)) {
      errors.Add(why);
      continue;
    }
    double t1 = 0, a1 = 0, off1 = 0, t2 = 0, a2 = 0, off2 = 0;
    // A cap of 90 degrees around tilt 90 spans the upper hemisphere, in rings 0.9 degrees apart
    // and directions 3.6 degrees apart.
    CapSearch(g.position, g.velocity, g.observer, g.sun, kPi / 2.0, 0.0, 90.0, 100, 100, t1, a1, off1);
    // The second pass refines around the first find with rings 0.05 degrees apart; its 5 degree
    // radius reaches past the neighbouring trials of the first pass. CapSearch returns degrees but
    // takes its centre in radians, hence the conversion.
    CapSearch(g.position, g.velocity, g.observer, g.sun, t1 * kDegToRad, a1 * kDegToRad, 5.0, 100, 100, t2, a2,
              off2);
    // Ring 0 of the second pass tries the first find again, so its best should not be worse. The
    // angles are handed out even when this message is added.
    if (off2 > off1) errors.Add("error: calculation divergence");
    // Written only for an observation that could be computed; with none, the caller's values stay.
    angle1 = t2;
    angle2 = a2;
  }
}
