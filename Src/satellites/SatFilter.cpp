/*
 * Decides whether a satellite passes the user's filter by running it through a list of independent
 * tests, all of which must accept it. Range tests share one comparison and differ only in the
 * quantity they compute. The settings' conditions are copied into the tests and can be read back
 * from them.
 */
#include "satellites/SatFilter.h"

#include "core/AngleConstants.h"
#include "satellites/Satellite.h"

bool CFilterItemMinMax::Accept(const CSGP4_SDP4& sat) const {
  // A disabled range accepts before the quantity is computed.
  if (!range.enabled) return true;
  double x = Quantity(sat);
  // Both bounds are inclusive: with 200 to 500, 200 and 500 pass and 199.9 fails.
  if (range.hasMin && x < range.minimum) return false;
  if (range.hasMax && x > range.maximum) return false;
  return true;
}

double CFilterItemInlclimination::Quantity(const CSGP4_SDP4& sat) const { return sat.GetInclination() * kRadToDeg; }
// A full turn over radians per time unit, so the period comes out in the mean motion's time unit.
double CFilterItemPeriod::Quantity(const CSGP4_SDP4& sat) const { return kTwoPi / sat.GetMeanMotion(); }
double CFilterItemApogee::Quantity(const CSGP4_SDP4& sat) const { return sat.GetApogeeAtEpoch(); }
double CFilterItemPerigee::Quantity(const CSGP4_SDP4& sat) const { return sat.GetPerigeeAtEpoch(); }
double CFilterItemEcc::Quantity(const CSGP4_SDP4& sat) const { return sat.GetEccentricity(); }

bool CFilterItemMagUn::Accept(const CSGP4_SDP4& sat) const { return !on || sat.GetStdMagnitude() < 500.0; }

// When on with an empty set, it rejects every satellite.
bool CFilterItemTask::Accept(const CSGP4_SDP4& sat) const { return !on || norads.count(sat.GetNoradNumber()) > 0; }

CSatelliteFilter::CSatelliteFilter() {
  inclination = new CFilterItemInlclimination;
  period = new CFilterItemPeriod;
  apogee = new CFilterItemApogee;
  perigee = new CFilterItemPerigee;
  magnitude = new CFilterItemMagUn;
  eccentricity = new CFilterItemEcc;
  task = new CFilterItemTask;
  m_items.Add(inclination);
  m_items.Add(period);
  m_items.Add(apogee);
  m_items.Add(perigee);
  m_items.Add(magnitude);
  m_items.Add(eccentricity);
  m_items.Add(task);
  // Must come after the items are created, since it writes through their pointers.
  SetConditions(SatelliteSettings().FilterConditions());
}

CSatelliteFilter::~CSatelliteFilter() { m_items.Clear(); }

// The task item is left as it is; GetConditions omits it too.
void CSatelliteFilter::SetConditions(const SatFilterConditions& c) {
  inclination->range = c.inclination;
  period->range = c.period;
  apogee->range = c.apogee;
  perigee->range = c.perigee;
  eccentricity->range = c.eccentricity;
  magnitude->on = c.magnitudeKnown;
}

SatFilterConditions CSatelliteFilter::GetConditions() const {
  SatFilterConditions c;
  c.inclination = inclination->range;
  c.period = period->range;
  c.apogee = apogee->range;
  c.perigee = perigee->range;
  c.eccentricity = eccentricity->range;
  c.magnitudeKnown = magnitude->on;
  return c;
}

bool CSatelliteFilter::Accept(const CSGP4_SDP4& sat) const {
  for (int i = 0; i < m_items.Count(); ++i)
    if (!m_items.Item(i)->Accept(sat)) return false;
  return true;
}
