/*
 * Computes the cross product, length and in-place unit form of a 3-vector, and manages the heap
 * block that each growable array of 2-D points owns alone.
 */
#include "core/XYZ.h"

#include <algorithm>
#include <cmath>

XYZ XYZ::Cross(const XYZ& o) const {
  XYZ r;
  r.x = y * o.z - z * o.y;
  r.y = z * o.x - x * o.z;
  r.z = x * o.y - y * o.x;
  return r;
}

double XYZ::Length() const { return std::sqrt(LengthSquared()); }

void XYZ::Normalize() {
  double len = Length();
  if (len == 0.0) {
    x = y = z = 0.0;
    return;
  }
  double inv = 1.0 / len;
  x *= inv;
  y *= inv;
  z *= inv;
}

// The member initialisers have already made items null, so the Clear inside the assignment deletes
// nothing.
Coord2DArray::Coord2DArray(const Coord2DArray& o) { *this = o; }

Coord2DArray& Coord2DArray::operator=(const Coord2DArray& o) {
  if (this == &o) return *this;
  Clear();
  if (o.count > 0) {
    items = new Coord2D[o.count];
    std::copy(o.items, o.items + o.count, items);
    capacity = count = o.count;
  }
  return *this;
}

// The value is a copy, so an element of this same array can be added even when its block is
// replaced.
void Coord2DArray::Add(Coord2D value) {
  ++count;
  if (count > capacity) {
    int newCap = 2 * count;
    Coord2D* block = new Coord2D[newCap];
    if (items) std::copy(items, items + (count - 1), block);
    delete[] items;
    items = block;
    capacity = newCap;
  }
  items[count - 1] = value;
}

void Coord2DArray::Clear() {
  delete[] items;
  items = nullptr;
  capacity = 0;
  count = 0;
}
