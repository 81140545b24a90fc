#pragma once
// The Sun, the Moon and the planets over a span, for a search that puts them at a great many instants
// (the transit search puts each body at every instant at which it looks at a satellite's track). What
// the long series give of a body's place moves slowly and is the same for every observer and every
// satellite: it is worked out once on a grid over the span and read at any instant of it by
// interpolation, while the observer's part (parallax, horizon) is worked out exactly at each reading.
//
// Read-only once made: the threads of a search's team may read one table at once.
#include <atomic>
#include <vector>

#include "astro/Planet.h"

class BodyPlaceTable {
 public:
  // Days between the grid's instants, and the instants each reading interpolates between (Lagrange's
  // polynomial through them). Against the series themselves a reading of a place is out by less than
  // 1e-5 arcseconds for the Moon, which moves fastest and least smoothly, and 1e-6 for the others;
  // anything a search shows is a million times coarser.
  static constexpr double kStepDays = 1.0 / 24.0;
  static constexpr int kPoints = 6;

  // The bodies of the ids given (kBodySun ...; others are left out) from `from` to `to` (JD, UT). The
  // grid is worked out by a team of threads; a stop set during that leaves a table that holds nothing.
  BodyPlaceTable(double from, double to, const std::vector<int>& bodyIds, const std::atomic<bool>* stop = nullptr);

  // Puts the body at the instant as CPlanet::Update does. False, and the body left as it was, for an
  // instant outside the span or a body the table does not hold.
  bool Place(CPlanet& body, double jd) const;
  // Only its geocentric place, as CPlanet::CalcGeocentricXYZ does.
  bool PlaceGeocentric(CPlanet& body, double jd) const;
  bool Holds(int bodyId) const;

 private:
  double m_first = 0;  // JD of the grid's first instant
  int m_count = 0;     // instants of the grid
  std::vector<int> m_ids;
  // Body by body, instant by instant.
  std::vector<CPlanet::SeriesPlace> m_places;
  std::vector<double> m_equinoxes;  // hours, instant by instant

  // The series' part of the body's place at the instant, and the equation of the equinoxes (hours).
  bool Read(int bodyId, double jd, CPlanet::SeriesPlace& place, double& equinoxes) const;
};

// What a search that may have a table of the bodies calls: the body put at the instant as
// CPlanet::Update does, from the table when one is given and holds the body and the instant, else
// from the series themselves.
void PlaceBody(const BodyPlaceTable* table, CPlanet& body, double jd);
// The body's geocentric place at the instant likewise, as CPlanet::CalcGeocentricXYZ gives it.
XYZ BodyGeocentricXYZ(const BodyPlaceTable* table, CPlanet& body, double jd);
