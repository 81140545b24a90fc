#include "mapview/MapNames.h"

#include <algorithm>
#include <cmath>

#include "views/LabelPlacer.h"

namespace {

// The placer counts y up from the bottom; the layer down from the top.
LabelBox ToPlacer(const MapRect& r, int height) {
  return LabelBox{static_cast<double>(r.left), static_cast<double>(height - r.bottom), static_cast<double>(r.right),
                  static_cast<double>(height - r.top)};
}

int Whole(double v) { return static_cast<int>(std::lround(v)); }

MapRect FromPlacer(const LabelBox& b, int height) {
  return MapRect{Whole(b.left), height - Whole(b.top), Whole(b.right), height - Whole(b.bottom)};
}

MapRect Around(const wxPoint& point, int halfWidth, int halfHeight) {
  return MapRect{point.x - halfWidth, point.y - halfHeight, point.x + halfWidth, point.y + halfHeight};
}

}  // namespace

MapRect MapMarkerRect(const wxPoint& point) { return Around(point, kMapMarkerHalfWidth, kMapMarkerHalfHeight); }

MapRect MapSelectionRect(const wxPoint& point) {
  return Around(point, kMapSelectionHalfSize, kMapSelectionHalfSize);
}

std::vector<MapPlacedName> PlaceMapNames(const std::vector<MapName>& names, int width, int height, int wordSpace,
                                         bool selectionBox) {
  std::vector<MapPlacedName> result;
  if (width <= 0 || height <= 0) return result;
  LabelPlacer placer;
  placer.Begin(width, height, {}, true);
  // On the marker's row first, where a map's names are read; then the placer's usual order.
  const std::vector<LabelSide> usual = LabelPlacer::Preferring({LabelSide::Right, LabelSide::Left});
  for (size_t i = 0; i < names.size(); ++i) {
    const MapName& name = names[i];
    // No name crosses out a satellite's marker or the selection box, and a point under one of them
    // is named beside it.
    placer.Reserve(ToPlacer(MapMarkerRect(name.point), height), true);
    if (name.selected && selectionBox) placer.Reserve(ToPlacer(MapSelectionRect(name.point), height), true);
    if (name.text.empty() || name.size.GetWidth() <= 0 || name.size.GetHeight() <= 0) continue;
    LabelRequest request;
    request.rank = name.selected ? LabelRank::SelectedName : LabelRank::SatelliteName;
    request.order = static_cast<double>(i);
    request.anchor = ToPlacer(MapMarkerRect(name.point), height);
    // An even size keeps a name centred on its marker's row on whole pixels; the origin is the text's
    // top left corner, where the device context draws it.
    const int w = name.size.GetWidth() + name.size.GetWidth() % 2;
    const int h = name.size.GetHeight() + name.size.GetHeight() % 2;
    request.extent = LabelBox{0.0, static_cast<double>(-h), static_cast<double>(w), 0.0};
    request.wordSpace = wordSpace;
    request.stayAbove = false;
    // The selected satellite's name always shows: crowded round by other markers, it covers one of
    // them rather than be left out.
    request.overMarks = name.selected;
    // The unscrolled map shows the seam at its edges: a name stays whole on the map where it can,
    // and goes over the edge, to be read on at the other, only where no such side is left.
    const LabelBox stand = ToPlacer(name.selected && selectionBox ? MapSelectionRect(name.point)
                                                                  : MapMarkerRect(name.point),
                                    height);
    request.sides = usual;
    std::stable_partition(request.sides.begin(), request.sides.end(), [&](LabelSide side) {
      double x, y;
      const LabelBox box = LabelPlacer::Candidate(stand, request.extent, side, LabelPlacer::kGap, x, y);
      return box.left >= 0.0 && box.right <= width;
    });
    placer.Submit(std::move(request));
  }
  for (const PlacedLabel& p : placer.Place()) {
    const MapName& name = names[static_cast<size_t>(p.request.order)];
    MapPlacedName placed;
    placed.satellite = name.satellite;
    placed.text = name.text;
    placed.origin = wxPoint(Whole(p.x), height - Whole(p.y));
    placed.box = FromPlacer(p.box, height);
    placed.mark = FromPlacer(p.request.anchor, height);
    result.push_back(placed);
  }
  return result;
}
