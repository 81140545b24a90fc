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

// The markers and the selection box on the endless strip, sorted into columns and rows of cells, so
// that what lies near a name is found without going through every satellite of a crowded map. In the
// placer's pixels: y up, x across the strip from 0 to its width and on over its edges.
class MarkGrid {
 public:
  MarkGrid(int width, int height)
      : m_width(width), m_columns((width + kCell - 1) / kCell), m_rows(height / kCell + 1),
        m_cells(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows)) {}

  void Add(const LabelBox& box) {
    const size_t index = m_boxes.size();
    m_boxes.push_back(box);
    ForCells(box, [&](size_t cell) {
      std::vector<size_t>& marks = m_cells[cell];
      if (marks.empty() || marks.back() != index) marks.push_back(index);
    });
  }

  // Whether `box` shares more than an edge with a mark, or with a copy of it a strip's width away.
  bool Covers(const LabelBox& box) const {
    bool covers = false;
    ForCells(box, [&](size_t cell) {
      for (size_t i : m_cells[cell]) covers = covers || Meets(box, m_boxes[i]);
    });
    return covers;
  }

  // `box` grown to every mark whose copy on the point's side holds the point, edges included.
  LabelBox GrowToMarksAt(double x, double y, LabelBox box) const {
    ForCells(LabelBox{x, y, x, y}, [&](size_t cell) {
      for (size_t i : m_cells[cell]) {
        const LabelBox mark = Nearest(m_boxes[i], x);
        if (x < mark.left || x > mark.right || y < mark.bottom || y > mark.top) continue;
        box.left = std::min(box.left, mark.left);
        box.bottom = std::min(box.bottom, mark.bottom);
        box.right = std::max(box.right, mark.right);
        box.top = std::max(box.top, mark.top);
      }
    });
    return box;
  }

 private:
  static constexpr int kCell = 32;

  LabelBox Nearest(const LabelBox& box, double x) const {
    const double shift = std::round(((box.left + box.right) / 2.0 - x) / m_width) * m_width;
    return LabelBox{box.left - shift, box.bottom, box.right - shift, box.top};
  }
  bool Meets(const LabelBox& box, const LabelBox& mark) const {
    const LabelBox nearest = Nearest(mark, (box.left + box.right) / 2.0);
    for (int k = -1; k <= 1; ++k) {
      const double shift = k * static_cast<double>(m_width);
      if (box.Overlaps(LabelBox{nearest.left + shift, nearest.bottom, nearest.right + shift, nearest.top}))
        return true;
    }
    return false;
  }
  int Column(double x) const { return std::clamp(static_cast<int>(std::floor(x / kCell)), 0, m_columns - 1); }
  int Row(double y) const { return std::clamp(static_cast<int>(std::floor(y / kCell)), 0, m_rows - 1); }
  // Calls `visit` with every cell the box touches, edges included (a cell may come twice); across the
  // strip's edge the box goes on at the other.
  template <typename Visit>
  void ForCells(const LabelBox& box, Visit visit) const {
    if (!(box.right >= box.left) || !(box.top >= box.bottom)) return;
    int ranges[2][2] = {{0, m_columns - 1}, {0, -1}};
    if (box.right - box.left < m_width) {
      const double a = box.left - std::floor(box.left / m_width) * m_width;
      const double b = a + (box.right - box.left);
      ranges[0][0] = Column(a);
      if (b < m_width) {
        ranges[0][1] = Column(b);
      } else {
        ranges[1][1] = Column(b - m_width);
      }
    }
    for (int row = Row(box.bottom); row <= Row(box.top); ++row)
      for (const auto& range : ranges)
        for (int column = range[0]; column <= range[1]; ++column)
          visit(static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column));
  }

  int m_width, m_columns, m_rows;
  std::vector<std::vector<size_t>> m_cells;
  std::vector<LabelBox> m_boxes;
};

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
  // Every satellite's marker and the selection box, also the unnamed satellites'. The placer is not
  // told of them: which sides of a name are clear of them is worked out here, cell by cell, where the
  // placer would go through all of them for every side of every name.
  MarkGrid marks(width, height);
  for (const MapName& name : names) {
    marks.Add(ToPlacer(MapMarkerRect(name.point), height));
    if (name.selected && selectionBox) marks.Add(ToPlacer(MapSelectionRect(name.point), height));
  }
  // What orients the user stays in sight whatever else a crowded map covers: the selected satellite's
  // marker and its box.
  for (const MapName& name : names) {
    if (!name.selected) continue;
    placer.Reserve(ToPlacer(MapMarkerRect(name.point), height));
    if (selectionBox) placer.Reserve(ToPlacer(MapSelectionRect(name.point), height));
  }
  // Two names side by side on a row keep two of their font's spaces apart: one space is the gap inside
  // a name, and names one space apart read as one ("CALIPSO CLOUDSAT").
  const double nameSpace = kMapNameSpaces * static_cast<double>(std::max(wordSpace, 0));
  // A crowded map (the whole catalogue shown): its names, with the room kept round each, would not
  // fit on it even packed edge to edge. Only there does a name go over markers rather than be left
  // out.
  double need = 0.0;
  for (const MapName& name : names) {
    if (name.text.empty() || name.size.GetWidth() <= 0 || name.size.GetHeight() <= 0) continue;
    need += (name.size.GetWidth() + std::max(LabelPlacer::kSpacing, nameSpace)) *
            (name.size.GetHeight() + LabelPlacer::kSpacing);
  }
  const bool crowded = need > static_cast<double>(width) * height;
  // On the marker's row first, where a map's names are read; then the placer's usual order.
  const std::vector<LabelSide> usual = LabelPlacer::Preferring({LabelSide::Right, LabelSide::Left});
  for (size_t i = 0; i < names.size(); ++i) {
    const MapName& name = names[i];
    if (name.text.empty() || name.size.GetWidth() <= 0 || name.size.GetHeight() <= 0) continue;
    LabelRequest request;
    request.rank = name.selected ? LabelRank::SelectedName : LabelRank::SatelliteName;
    request.order = static_cast<double>(i);
    // A point under other markers or the selection box is named beside them all, since it cannot be
    // named beside itself.
    request.anchor =
        marks.GrowToMarksAt(name.point.x, height - name.point.y, ToPlacer(MapMarkerRect(name.point), height));
    // An even size keeps a name centred on its marker's row on whole pixels; the origin is the text's
    // top left corner, where the device context draws it.
    const int w = name.size.GetWidth() + name.size.GetWidth() % 2;
    const int h = name.size.GetHeight() + name.size.GetHeight() % 2;
    request.extent = LabelBox{0.0, static_cast<double>(-h), static_cast<double>(w), 0.0};
    request.wordSpace = nameSpace;
    request.stayAbove = false;
    // The sides clear of every marker and those over some, each split into the sides where the name
    // stays whole between the map's left and right edges and those where it crosses the seam there
    // (the unscrolled map's edges) and goes on at the other edge, where it reads as two texts.
    std::vector<LabelSide> clear, covering, clearAcross, coveringAcross;
    for (LabelSide side : usual) {
      double x, y;
      const LabelBox box = LabelPlacer::Candidate(request.anchor, request.extent, side, LabelPlacer::kGap, x, y);
      const bool whole = box.left >= 0.0 && box.right <= width;
      if (box.bottom >= 0.0 && box.top <= height && !marks.Covers(box))
        (whole ? clear : clearAcross).push_back(side);
      else
        (whole ? covering : coveringAcross).push_back(side);
    }
    auto append = [](std::vector<LabelSide>& to, const std::vector<LabelSide>& sides) {
      to.insert(to.end(), sides.begin(), sides.end());
    };
    // A name covers no other satellite's marker where a side of it is clear of them all, even when
    // another name has taken that side: it is then left out. With every side over some marker it is
    // left out too, but on a crowded map it stands over them instead; those names come after every
    // name with a clear side, so that none of them takes a clear place from another. The selected
    // satellite's name, which must show, keeps the sides over markers after its clear ones.
    //
    // A name split at the seam reads as two stray texts. Where it may cover markers (the selected
    // one's, and every name on a crowded map without a whole clear side) it rather stands whole over
    // them. It crosses the seam only where it has no whole side to take, and on a crowded map, where
    // it is one of many, not at all: it is left out. The selected satellite's name, which must show,
    // and a name on a map with room for all keep the wrap as their last resort.
    request.sides = clear;
    if (name.selected) {
      append(request.sides, covering);
      append(request.sides, clearAcross);
      append(request.sides, coveringAcross);
    } else if (!crowded) {
      append(request.sides, clearAcross);
    } else if (clear.empty()) {
      request.order += static_cast<double>(names.size());
      request.sides = covering;
    }
    // No side to try (the placer would take an empty list for the usual order).
    if (request.sides.empty()) continue;
    placer.Submit(std::move(request));
  }
  for (const PlacedLabel& p : placer.Place()) {
    const size_t index = static_cast<size_t>(p.request.order) % names.size();
    const MapName& name = names[index];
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
