#pragma once
// A view page (sky, chart or map) as the main window drives it: the clock's hand-overs plus what the
// window asks of a view when it shows a found event, switches the track, turns to the view's page,
// starts up and closes. The views implement these; an operation a view has no use for keeps its
// empty default.
#include "app/Clock.h"

class STAR;
class CSearchEvent;

class ViewPanel : public ClockView {
 public:
  // Database index of the satellite the view marks as selected; -1 for none.
  virtual void SelectSatellite(int satellite) {}
  // The selected satellite's track: of the event's pass, or (null) of its next pass from the last
  // computed time.
  virtual bool CalcTrack(const CSearchEvent* event) { return false; }
  virtual void ClearTrack() {}

  // The view's target: one star, the two stars of a line, a body of the solar system, or none.
  virtual void SetTargetStar(const STAR& star) {}
  virtual void SetTargetStars(const STAR& first, const STAR& second) {}
  // Body ids as the searches give them (2 Sun, 5 Moon, ...); an id the view does not hold changes nothing.
  virtual void SetTargetBodyById(int body) {}
  virtual void ClearTarget() {}

  // Points the view at the satellite's place at that time (elevation 0 when it is below the horizon).
  virtual void CenterOnSatellite(int satellite, double jd, bool refresh) {}
  // Turns the view to that place of the horizon (degrees; azimuth from north through east) and draws
  // it at the window's time.
  virtual void LookAtAndUpdate(double altitude, double azimuth) {}
  // Back to the view's initial direction and field of view.
  virtual void ResetView(bool refresh) {}
  // One redraw; for the map, true also rebuilds its background.
  virtual void TouchScene(bool redraw) {}

  // Pixels the pointer has moved with the left button down since the press; a release after a drag
  // of some pixels is not taken for a click.
  virtual void SetLeftDragDistance(double pixels) {}

  // What the view holds of the shared selection and track; the window brings a view up to date when
  // its page is shown, since hidden views do not follow.
  virtual int GetSelectedSatellite() const { return -1; }
  virtual bool IsTrackComputed() const { return false; }
  // The satellites' name texts: whether the view has any, and dropping them.
  virtual bool HasSatelliteLabels() const { return false; }
  virtual void ClearSatelliteLabels() {}
  // Redraws the satellites' markers and the selected one's status text.
  virtual void UpdateSatelliteMarkers() {}
  // Frees the view's satellite records; the next tick builds them again from the database.
  virtual void ResetSatellites() {}
  // 1 every satellite, 2 the selected ones, 3 the third source.
  virtual int GetSatSource() const { return 1; }

  // The drawing switches the window's check marks follow.
  virtual bool IsEqGrid() const { return false; }
  virtual bool IsHorGrid() const { return false; }
  virtual bool IsConstellations() const { return false; }
  virtual bool IsMilkyWay() const { return false; }
  virtual bool IsUmbra() const { return false; }
  virtual bool IsPenumbra() const { return false; }
  virtual bool IsStarNames() const { return false; }
  virtual void SetDaylight(bool on) {}
  virtual bool IsDaylight() const { return false; }

  // The view's field of view and direction, kept between runs when the settings ask for it.
  virtual void LoadViewSettings() {}
  virtual void SaveViewSettings() {}
  // Keeps the right ascension and declination of the view's centre from now on (guiding).
  virtual void UpdateCenterRaDec() {}
  // The view font changed.
  virtual void ApplyFont() {}
  // The map's satellite lists; refill builds them again from the database. Other views have none.
  virtual void UpdateSatelliteLists(bool refill) {}
};
