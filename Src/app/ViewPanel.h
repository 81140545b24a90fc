#pragma once
// A view page (sky, chart or map) as the main window drives it: the clock's hand-overs plus what the
// window asks of a view when it shows a found event or switches the track. The views implement these;
// an operation a view has no use for keeps its empty default.
#include "app/Clock.h"

class STAR;
class CSearchEvent;

class ViewPanel : public ClockView {
 public:
  // Database index of the satellite the view marks as selected; -1 for none.
  virtual void SelectSatellite(int satellite) {}
  // The selected satellite's track: of the event's pass, or (null) of its next pass from the last
  // computed time.
  virtual void CalcTrack(const CSearchEvent* event) {}
  virtual void ClearTrack() {}

  // The view's target: one star, the two stars of a line, a body of the solar system, or none.
  virtual void SetTargetStar(const STAR& star) {}
  virtual void SetTargetStars(const STAR& first, const STAR& second) {}
  // Body ids as the searches give them (2 Sun, 5 Moon, ...); an id the view does not hold changes nothing.
  virtual void SetTargetBodyById(int body) {}
  virtual void ClearTarget() {}

  // Points the view at the satellite's place at that time (elevation 0 when it is below the horizon).
  virtual void CenterOnSatellite(int satellite, double jd, bool refresh) {}
  // Back to the view's initial direction and field of view.
  virtual void ResetView(bool refresh) {}
  // One redraw; for the map, true also rebuilds its background.
  virtual void TouchScene(bool redraw) {}

  // Pixels the pointer has moved with the left button down since the press; a release after a drag
  // of some pixels is not taken for a click.
  virtual void SetLeftDragDistance(double pixels) {}
};
