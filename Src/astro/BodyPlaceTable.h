#pragma once
// The Sun, the Moon and the planets over a span, for a search that puts them at a great many instants
// (the transit search puts each body at every instant at which it looks at a satellite's track). What
// the long series give of a body's place moves slowly and is the same for every observer and every
// satellite: it is worked out on a grid and read at any instant by interpolation, while the observer's
// part (parallax, horizon) is worked out exactly at each reading.
//
// The grid is worked out a day at a time (a piece), ahead of the readings by a team that has the time
// (MakePiece) or when a reading first needs that day, by every thread that needs it at once; the
// table keeps only the pieces read last. So a search's first readings wait
// for a day's grid, not for the whole span's, and its memory stays the same whatever the span: a piece
// dropped and needed again is worked out again, to the same numbers. The threads of a search's team
// share one table, each reading it through a BodyPlaceReader of its own.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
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
  // The grid's instants in a piece.
  static constexpr int kPieceInstants = 24;

  // The bodies of the ids given (kBodySun ...; others are left out) on the grid whose instants lie
  // whole steps from `from` (JD, UT), before it as well as after.
  BodyPlaceTable(double from, const std::vector<int>& bodyIds);
  ~BodyPlaceTable();
  BodyPlaceTable(const BodyPlaceTable&) = delete;
  BodyPlaceTable& operator=(const BodyPlaceTable&) = delete;

  bool Holds(int bodyId) const;
  // The pieces the readings of the instants from `from` to `to` use, [first, first + count), for a team
  // to work out beforehand with MakePiece, one piece a thread, beside its other work: its readers then
  // find them made.
  void PiecesFor(double from, double to, long long& first, int& count) const;
  void MakePiece(long long index) const { PieceAt(index); }
  // Pieces worked out so far (a piece dropped and needed again counts again), pieces kept now, and the
  // most the table keeps besides those its readers are reading.
  int PiecesMade() const { return m_made.load(); }
  int PiecesKept() const;
  int KeptLimit() const { return m_keep; }

 private:
  friend class BodyPlaceReader;
  struct Piece;
  struct Kept {
    std::shared_ptr<Piece> piece;
    unsigned long long lastRead;
  };

  // The piece of that index (its first instant index * kPieceInstants steps from the grid's first),
  // whole; the calling thread works out what is left of it.
  std::shared_ptr<const Piece> PieceAt(long long index) const;
  void Fill(Piece& piece, long long index) const;
  int BodyIndex(int bodyId) const;

  double m_first = 0;  // JD of the grid's instant 0
  std::vector<int> m_ids;
  int m_keep;
  mutable std::mutex m_mutex;
  mutable std::map<long long, Kept> m_pieces;
  mutable unsigned long long m_reads = 0;
  mutable std::atomic<int> m_made{0};
};

// One thread's reading of a table over a span: the instants from a step before `from` to a step
// beyond `to` (JD, UT). It holds the pieces it read last, so that the table is seldom asked; a reader
// is used on one thread at a time, and lives no longer than its table.
class BodyPlaceReader {
 public:
  // A null table reads nothing.
  BodyPlaceReader(const BodyPlaceTable* table, double from, double to);

  // Puts the body at the instant as CPlanet::Update does. False, and the body left as it was, for an
  // instant outside the span or a body the table does not hold.
  bool Place(CPlanet& body, double jd);
  // Only its geocentric place, as CPlanet::CalcGeocentricXYZ does.
  bool PlaceGeocentric(CPlanet& body, double jd);

 private:
  // The series' part of the body's place at the instant, and the equation of the equinoxes (hours).
  bool Read(int bodyId, double jd, CPlanet::SeriesPlace& place, double& equinoxes);
  const BodyPlaceTable::Piece& PieceAt(long long index);

  const BodyPlaceTable* m_table;
  double m_first = 0;  // the span's first grid instant, as a table of the span alone would have it
  int m_count = 0;     // the span's grid instants
  std::shared_ptr<const BodyPlaceTable::Piece> m_held[2];
  long long m_heldIndex[2] = {0, 0};
};

// What a search that may have a table of the bodies calls: the body put at the instant as
// CPlanet::Update does, from the table when one is given and holds the body and the instant, else
// from the series themselves.
void PlaceBody(BodyPlaceReader* places, CPlanet& body, double jd);
// The body's geocentric place at the instant likewise, as CPlanet::CalcGeocentricXYZ gives it.
XYZ BodyGeocentricXYZ(BodyPlaceReader* places, CPlanet& body, double jd);
