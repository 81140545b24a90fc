#pragma once
// 3-vector of doubles, the program's one vector type, and the 2-D point pair with its array.

class XYZ {
 public:
  double x, y, z;

  XYZ() : x(0.0), y(0.0), z(0.0) {}
  XYZ(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  XYZ(const XYZ& o) = default;
  virtual ~XYZ() = default;
  XYZ& operator=(const XYZ& o) = default;

  XYZ operator+(const XYZ& o) const { return XYZ(x + o.x, y + o.y, z + o.z); }
  XYZ operator-(const XYZ& o) const { return XYZ(x - o.x, y - o.y, z - o.z); }
  XYZ operator*(double s) const { return XYZ(x * s, y * s, z * s); }
  XYZ operator/(double s) const { return XYZ(x / s, y / s, z / s); }

  XYZ Cross(const XYZ& o) const;
  double LengthSquared() const { return x * x + y * y + z * z; }
  double Length() const;
  // In place; a zero vector stays zero.
  void Normalize();

  // Exact comparison: a NaN component makes two vectors unequal.
  bool operator==(const XYZ& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const XYZ& o) const { return !(*this == o); }
};

struct Coord2D {
  double first, second;
  Coord2D() {}
  Coord2D(double a, double b) : first(a), second(b) {}
};

// Growable array of Coord2D values (outlines and chart tracks). Grows to twice the new count.
class Coord2DArray {
 public:
  Coord2D* items = nullptr;
  int capacity = 0;
  int count = 0;

  Coord2DArray() = default;
  Coord2DArray(const Coord2DArray& o);
  Coord2DArray& operator=(const Coord2DArray& o);
  ~Coord2DArray() { Clear(); }

  void Add(Coord2D value);
  void Clear();
};
