#pragma once
// One pass of a satellite over the observer, and the straight pieces of its apparent track that the
// transit search tests against the disks of the Sun, the Moon and the planets.
#include "core/PtrArray.h"

struct TrackSegment {
  double slope = 0, intercept = 0;  // y = slope x + intercept
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double startJd = 0, endJd = 0;  // UT, at the two ends

  TrackSegment() = default;
  TrackSegment(const TrackSegment&) = default;
  void Set(double start, double end, double slope_, double intercept_, double x1_, double x2_, double y1_,
           double y2_);
  TrackSegment& Assign(const TrackSegment& o);
};

class TrackSegmentArray {
 public:
  TrackSegmentArray() = default;
  TrackSegmentArray(const TrackSegmentArray&) = delete;
  TrackSegmentArray& operator=(const TrackSegmentArray&) = delete;
  ~TrackSegmentArray() { Clear(); }

  // Grows to twice the new count when full.
  void Add(const TrackSegment& segment);
  void Clear();

  TrackSegment* items = nullptr;
  int capacity = 0;
  int count = 0;
};

class CRiseSet {
 public:
  CRiseSet(int satIndex, double start, double end, int passNumber)
      : track(new TrackSegmentArray), start(start), end(end), satIndex(satIndex), passNumber(passNumber) {}
  virtual ~CRiseSet() { delete track; }
  CRiseSet(const CRiseSet&) = delete;
  CRiseSet& operator=(const CRiseSet&) = delete;

  TrackSegmentArray* track;
  double start;  // JD (UT) of the rise
  double end;    // JD (UT) of the set; 0 when none was found
  int satIndex;
  int passNumber;
};

// Owns its passes: Clear deletes them.
class RiseSetList : public TypedPtrList<CRiseSet> {
 public:
  ~RiseSetList() override { Clear(); }
};
