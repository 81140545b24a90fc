#include "astro/BodyPlaceTable.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>

#include "PlanetModels/CoordTransform.h"
#include "PlanetModels/SiderealTime.h"
#include "astro/SolarSystem.h"
#include "core/AngleConstants.h"
#include "core/ParallelWork.h"

namespace {

constexpr int kPoints = BodyPlaceTable::kPoints;
constexpr int kPieceInstants = BodyPlaceTable::kPieceInstants;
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

long long FloorDiv(long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

struct BodyPlaceTable::Piece {
  explicit Piece(size_t bodies) : places(bodies * kPieceInstants) {}
  // Body by body, instant by instant.
  std::vector<CPlanet::SeriesPlace> places;
  double equinoxes[kPieceInstants] = {};  // hours
  // Every thread that needs the piece while it is being made works out the next instant nobody has
  // taken; the places are read only once `done` has counted them all.
  std::atomic<int> next{0}, done{0};
  std::mutex mutex;
  std::condition_variable filled;
};

BodyPlaceTable::BodyPlaceTable(double from, const std::vector<int>& bodyIds)
    : m_first(from - (kPoints / 2) * kStepDays),
      // Two months of days, those a search reads and those it works out for the stretch of windows
      // after, with room for every thread's readings around its windows.
      m_keep(64 + 4 * WorkThreadCount()) {
  for (int id : bodyIds) {
    std::unique_ptr<CPlanet> body(CreateSolarBody(id));
    if (body && !Holds(id)) m_ids.push_back(id);
  }
}

BodyPlaceTable::~BodyPlaceTable() = default;

bool BodyPlaceTable::Holds(int bodyId) const { return BodyIndex(bodyId) >= 0; }

int BodyPlaceTable::BodyIndex(int bodyId) const {
  const auto it = std::find(m_ids.begin(), m_ids.end(), bodyId);
  return it == m_ids.end() ? -1 : static_cast<int>(it - m_ids.begin());
}

int BodyPlaceTable::PiecesKept() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int>(m_pieces.size());
}

void BodyPlaceTable::PiecesFor(double from, double to, long long& first, int& count) const {
  first = 0;
  count = 0;
  const double a = std::floor((from - m_first) / kStepDays), b = std::floor((to - m_first) / kStepDays);
  // Far beyond any span a search may have (a million years): nothing.
  if (!(a <= b) || !(std::fabs(a) < 1e10 && std::fabs(b) < 1e10)) return;
  first = FloorDiv(static_cast<long long>(a) - kBefore, kPieceInstants);
  count = static_cast<int>(FloorDiv(static_cast<long long>(b) + kPoints / 2, kPieceInstants) - first + 1);
}

std::shared_ptr<const BodyPlaceTable::Piece> BodyPlaceTable::PieceAt(long long index) const {
  std::shared_ptr<Piece> piece;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    Kept& kept = m_pieces[index];
    if (!kept.piece) {
      kept.piece = std::make_shared<Piece>(m_ids.size());
      ++m_made;
      // The piece read longest ago makes room; a reader that holds it keeps it until it is done.
      while (m_pieces.size() > static_cast<size_t>(m_keep)) {
        auto oldest = m_pieces.end();
        for (auto it = m_pieces.begin(); it != m_pieces.end(); ++it)
          if (it->first != index && (oldest == m_pieces.end() || it->second.lastRead < oldest->second.lastRead))
            oldest = it;
        m_pieces.erase(oldest);
      }
    }
    kept.lastRead = ++m_reads;
    piece = kept.piece;
  }
  Fill(*piece, index);
  return piece;
}

void BodyPlaceTable::Fill(Piece& piece, long long index) const {
  if (piece.done.load() == kPieceInstants) return;
  // Each thread puts its own bodies at its instants; at one instant they share the Earth's place.
  std::vector<std::unique_ptr<CPlanet>> bodies;
  for (int i; (i = piece.next.fetch_add(1)) < kPieceInstants;) {
    if (bodies.empty())
      for (int id : m_ids) bodies.emplace_back(CreateSolarBody(id));
    const double jd = m_first + (index * kPieceInstants + i) * kStepDays;
    for (size_t b = 0; b < bodies.size(); ++b) piece.places[b * kPieceInstants + i] = bodies[b]->CalcSeriesPlace(jd);
    piece.equinoxes[i] = CalcEquationOfEquinoxes(jd);
    if (piece.done.fetch_add(1) + 1 == kPieceInstants) {
      std::lock_guard<std::mutex> lock(piece.mutex);
      piece.filled.notify_all();
    }
  }
  std::unique_lock<std::mutex> lock(piece.mutex);
  piece.filled.wait(lock, [&] { return piece.done.load() == kPieceInstants; });
}

BodyPlaceReader::BodyPlaceReader(const BodyPlaceTable* table, double from, double to) : m_table(table) {
  if (!table || !(to >= from) || !std::isfinite(from) || !std::isfinite(to)) return;
  // The span's instants as a table made for it alone had them: its readings are the ones such a table
  // gave when the grid runs through `from`.
  m_first = from - (kPoints / 2) * BodyPlaceTable::kStepDays;
  m_count = static_cast<int>(std::ceil((to - from) / BodyPlaceTable::kStepDays)) + kPoints + 1;
}

const BodyPlaceTable::Piece& BodyPlaceReader::PieceAt(long long index) {
  if (m_held[0] && m_heldIndex[0] == index) return *m_held[0];
  if (m_held[1] && m_heldIndex[1] == index) return *m_held[1];
  // The piece read last stays: the readings of a window go back and forth between two neighbours.
  m_held[1] = std::move(m_held[0]);
  m_heldIndex[1] = m_heldIndex[0];
  m_held[0] = m_table->PieceAt(index);
  m_heldIndex[0] = index;
  return *m_held[0];
}

bool BodyPlaceReader::Read(int bodyId, double jd, CPlanet::SeriesPlace& place, double& equinoxes) {
  if (!m_table || m_count == 0) return false;
  const int b = m_table->BodyIndex(bodyId);
  if (b < 0) return false;
  const double s = (jd - m_first) / BodyPlaceTable::kStepDays;
  if (!(s >= kBefore && s < m_count - kPoints / 2)) return false;
  const double u = (jd - m_table->m_first) / BodyPlaceTable::kStepDays;
  const double k = std::floor(u);
  double w[kPoints];
  Weights(u - k, w);
  // The instants may lie on two pieces.
  const long long base = static_cast<long long>(k) - kBefore;
  place = CPlanet::SeriesPlace{};
  equinoxes = 0.0;
  for (int i = 0; i < kPoints; ++i) {
    const long long instant = base + i;
    const long long piece = FloorDiv(instant, kPieceInstants);
    const int at = static_cast<int>(instant - piece * kPieceInstants);
    const BodyPlaceTable::Piece& p = PieceAt(piece);
    const CPlanet::SeriesPlace& node = p.places[static_cast<size_t>(b) * kPieceInstants + at];
    Accumulate(w[i], node.helio, place.helio);
    Accumulate(w[i], node.earthHelio, place.earthHelio);
    Accumulate(w[i], node.ecliptic, place.ecliptic);
    equinoxes += w[i] * p.equinoxes[at];
  }
  return true;
}

bool BodyPlaceReader::Place(CPlanet& body, double jd) {
  CPlanet::SeriesPlace p;
  double equinoxes;
  if (!Read(body.bodyId, jd, p, equinoxes)) return false;
  body.UpdateFrom(jd, p, MapTo24(CalcMeanSiderealTime(jd) + equinoxes) / 24.0 * kTwoPi);
  return true;
}

bool BodyPlaceReader::PlaceGeocentric(CPlanet& body, double jd) {
  CPlanet::SeriesPlace p;
  double equinoxes;
  if (!Read(body.bodyId, jd, p, equinoxes)) return false;
  body.SetSeriesPlace(jd, p);
  return true;
}

void PlaceBody(BodyPlaceReader* places, CPlanet& body, double jd) {
  if (!places || !places->Place(body, jd)) body.Update(jd);
}

XYZ BodyGeocentricXYZ(BodyPlaceReader* places, CPlanet& body, double jd) {
  return places && places->PlaceGeocentric(body, jd) ? body.GeocentricXYZ() : body.CalcGeocentricXYZ(jd);
}
