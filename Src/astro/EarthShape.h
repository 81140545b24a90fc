#pragma once
// Equatorial radius and flattening of the Earth model in force. The satellite model sets them when it
// applies an Earth model; until then WGS-72 applies.

struct EarthShape {
  double equatorialRadiusKm;
  double flattening;
};

EarthShape GetEarthShape();
void SetEarthShape(const EarthShape& shape);
