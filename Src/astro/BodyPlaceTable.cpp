#include "astro/BodyPlaceTable.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "PlanetModels/CoordTransform.h"
#include "PlanetModels/SiderealTime.h"
#include "astro/SolarSystem.h"
#include "core/AngleConstants.h"
#include "core/ParallelWork.h"

namespace {

constexpr int kPoints = BodyPlaceTable::kPoints;
// The grid instants a reading uses run from kBefore before the reading's interval to kPoints/2 after.
constexpr int kBefore = kPoints / 2 - 1;

// Lagrange's weights of the grid instants -kBefore ... kPoints/2 for a reading at x (in steps from
// instant 0).
void Weights(double x, double w[kPoints]) {
  for (int i = 0; i < kPoints; ++i) {
    double num = 1.0, den = 1.0;
    for (int j = 0; j < kPoints; ++j) {
      if (j == i) continue;
      num *= x - (j - kBefore);
      den *= i - j;
    }
    w[i] = num / den;
  }
}

void Accumulate(double w, const double from[3], double into[3]) {
  for (int i = 0; i < 3; ++i) into[i] += w * from[i];
}

}  // namespace

BodyPlaceTable::BodyPlaceTable(double from, double to, const std::vector<int>& bodyIds,
                               const std::atomic<bool>* stop) {
  for (int id : bodyIds) {
    std::unique_ptr<CPlanet> body(CreateSolarBody(id));
    if (body && !Holds(id)) m_ids.push_back(id);
  }
  if (m_ids.empty() || !(to >= from) || !std::isfinite(from) || !std::isfinite(to)) return;
  const int count = static_cast<int>(std::ceil((to - from) / kStepDays)) + kPoints + 1;
  m_first = from - (kPoints / 2) * kStepDays;
  m_places.resize(m_ids.size() * static_cast<size_t>(count));
  m_equinoxes.resize(static_cast<size_t>(count));
  // Each thread puts its own bodies at its instants; at one instant they share the Earth's place.
  std::vector<std::vector<std::unique_ptr<CPlanet>>> bodies(static_cast<size_t>(TeamSize(count)));
  ParallelRun run;
  run.stop = stop;
  const int done = ParallelFor(count, [&](int k, int worker) {
    std::vector<std::unique_ptr<CPlanet>>& own = bodies[static_cast<size_t>(worker)];
    if (own.empty())
      for (int id : m_ids) own.emplace_back(CreateSolarBody(id));
    const double jd = m_first + k * kStepDays;
    for (size_t b = 0; b < own.size(); ++b) m_places[b * count + k] = own[b]->CalcSeriesPlace(jd);
    m_equinoxes[static_cast<size_t>(k)] = CalcEquationOfEquinoxes(jd);
  }, run);
  if (done == count) {
    m_count = count;
  } else {
    m_places.clear();
    m_equinoxes.clear();
  }
}

bool BodyPlaceTable::Holds(int bodyId) const { return std::find(m_ids.begin(), m_ids.end(), bodyId) != m_ids.end(); }

bool BodyPlaceTable::Read(int bodyId, double jd, CPlanet::SeriesPlace& place, double& equinoxes) const {
  const auto it = std::find(m_ids.begin(), m_ids.end(), bodyId);
  if (it == m_ids.end() || m_count == 0) return false;
  const double u = (jd - m_first) / kStepDays;
  if (!(u >= kBefore && u < m_count - kPoints / 2)) return false;
  const int k = static_cast<int>(std::floor(u));
  double w[kPoints];
  Weights(u - k, w);
  const size_t base = static_cast<size_t>(k - kBefore);
  const CPlanet::SeriesPlace* nodes = &m_places[static_cast<size_t>(it - m_ids.begin()) * m_count + base];
  place = CPlanet::SeriesPlace{};
  equinoxes = 0.0;
  for (int i = 0; i < kPoints; ++i) {
    Accumulate(w[i], nodes[i].helio, place.helio);
    Accumulate(w[i], nodes[i].earthHelio, place.earthHelio);
    Accumulate(w[i], nodes[i].ecliptic, place.ecliptic);
    equinoxes += w[i] * m_equinoxes[base + i];
  }
  return true;
}

bool BodyPlaceTable::Place(CPlanet& body, double jd) const {
  CPlanet::SeriesPlace p;
  double equinoxes;
  if (!Read(body.bodyId, jd, p, equinoxes)) return false;
  body.UpdateFrom(jd, p, MapTo24(CalcMeanSiderealTime(jd) + equinoxes) / 24.0 * kTwoPi);
  return true;
}

bool BodyPlaceTable::PlaceGeocentric(CPlanet& body, double jd) const {
  CPlanet::SeriesPlace p;
  double equinoxes;
  if (!Read(body.bodyId, jd, p, equinoxes)) return false;
  body.SetSeriesPlace(jd, p);
  return true;
}

void PlaceBody(const BodyPlaceTable* table, CPlanet& body, double jd) {
  if (!table || !table->Place(body, jd)) body.Update(jd);
}

XYZ BodyGeocentricXYZ(const BodyPlaceTable* table, CPlanet& body, double jd) {
  return table && table->PlaceGeocentric(body, jd) ? body.GeocentricXYZ() : body.CalcGeocentricXYZ(jd);
}
