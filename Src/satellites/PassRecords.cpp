/*
 * Fills in track segments and keeps them in a growing array: Add copies into the buffer that items
 * owns, and Clear frees it.
 */
#include "satellites/PassRecords.h"

void TrackSegment::Set(double start, double end, double slope_, double intercept_, double x1_, double x2_, double y1_,
                       double y2_) {
  startJd = start;
  endJd = end;
  slope = slope_;
  intercept = intercept_;
  x1 = x1_;
  x2 = x2_;
  y1 = y1_;
  y2 = y2_;
}

TrackSegment& TrackSegment::Assign(const TrackSegment& o) {
  *this = o;
  return *this;
}

void TrackSegmentArray::Add(const TrackSegment& segment) {
  ++count;
  if (count > capacity) {
    int newCapacity = 2 * count;
    TrackSegment* grown = new TrackSegment[newCapacity];
    // count already includes the new segment: when 6 of 6 are used, count becomes 7, six are
    // copied and capacity becomes 14.
    for (int i = 0; i < count - 1; ++i) grown[i] = items[i];
    delete[] items;
    items = grown;
    capacity = newCapacity;
  }
  items[count - 1] = segment;
}

void TrackSegmentArray::Clear() {
  delete[] items;
  items = nullptr;
  capacity = 0;
  count = 0;
}
