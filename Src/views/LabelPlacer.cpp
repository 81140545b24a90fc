#include "views/LabelPlacer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Which texts are one from frame to frame: the same words of the same kind. A time label stays the
// same text when it is no longer one of the two nearest the satellite, and a satellite's name when
// the satellite is selected.
std::string Identity(const LabelRequest& request) {
  LabelRank kind = request.rank;
  if (kind == LabelRank::SelectedName) kind = LabelRank::SatelliteName;
  if (kind == LabelRank::NearTimeLabel) kind = LabelRank::TimeLabel;
  return static_cast<char>('a' + static_cast<int>(kind)) + request.text;
}

bool StandsAlone(LabelRank rank) { return rank == LabelRank::Compass || rank == LabelRank::RiseSet; }

// The way a text on `side` moves when it stands farther from its point: +1 or -1 along x (dx) or y.
void Away(LabelSide side, int& dx, int& dy) {
  dx = dy = 0;
  switch (side) {
    case LabelSide::RightUp: case LabelSide::RightDown: case LabelSide::Right: dx = 1; break;
    case LabelSide::LeftUp: case LabelSide::LeftDown: case LabelSide::Left: dx = -1; break;
    case LabelSide::AboveRight: case LabelSide::AboveLeft: case LabelSide::Above: dy = 1; break;
    case LabelSide::BelowRight: case LabelSide::BelowLeft: case LabelSide::Below: dy = -1; break;
  }
}

}  // namespace

bool LabelBox::Within(const LabelBox& outer) const {
  return left >= outer.left && right <= outer.right && bottom >= outer.bottom && top <= outer.top;
}

const std::vector<LabelSide>& LabelPlacer::UsualSides() {
  // Beside the point first, where a text reads as belonging to it; the upper half before the lower
  // one, which near the horizon is the ground's.
  static const std::vector<LabelSide> sides = {
      LabelSide::RightUp,    LabelSide::LeftUp,    LabelSide::RightDown,  LabelSide::LeftDown,
      LabelSide::AboveRight, LabelSide::AboveLeft, LabelSide::BelowRight, LabelSide::BelowLeft,
      LabelSide::Right,      LabelSide::Left,      LabelSide::Above,      LabelSide::Below,
  };
  return sides;
}

std::vector<LabelSide> LabelPlacer::Preferring(std::initializer_list<LabelSide> first) {
  std::vector<LabelSide> sides(first);
  for (LabelSide side : UsualSides())
    if (std::find(sides.begin(), sides.end(), side) == sides.end()) sides.push_back(side);
  return sides;
}

double LabelPlacer::Room(const LabelRequest& request) {
  return std::max(kSpacing, request.wordSpace * (StandsAlone(request.rank) ? kAloneSpaces : kApartSpaces));
}

double LabelPlacer::RoomBeside(const LabelRequest& a, const LabelRequest& b) { return std::max(Room(a), Room(b)); }

LabelBox LabelPlacer::Candidate(const LabelBox& anchor, const LabelBox& extent, LabelSide side, double gap,
                                double& x, double& y) {
  const double w = extent.Width(), h = extent.Height();
  const double cx = (anchor.left + anchor.right) / 2.0, cy = (anchor.bottom + anchor.top) / 2.0;
  double left = 0.0, bottom = 0.0;
  switch (side) {
    case LabelSide::RightUp: left = anchor.right + gap; bottom = cy; break;
    case LabelSide::LeftUp: left = anchor.left - gap - w; bottom = cy; break;
    case LabelSide::RightDown: left = anchor.right + gap; bottom = cy - h; break;
    case LabelSide::LeftDown: left = anchor.left - gap - w; bottom = cy - h; break;
    case LabelSide::AboveRight: left = cx; bottom = anchor.top + gap; break;
    case LabelSide::AboveLeft: left = cx - w; bottom = anchor.top + gap; break;
    case LabelSide::BelowRight: left = cx; bottom = anchor.bottom - gap - h; break;
    case LabelSide::BelowLeft: left = cx - w; bottom = anchor.bottom - gap - h; break;
    case LabelSide::Right: left = anchor.right + gap; bottom = cy - h / 2.0; break;
    case LabelSide::Left: left = anchor.left - gap - w; bottom = cy - h / 2.0; break;
    case LabelSide::Above: left = cx - w / 2.0; bottom = anchor.top + gap; break;
    case LabelSide::Below: left = cx - w / 2.0; bottom = anchor.bottom - gap - h; break;
  }
  x = left - extent.left;
  y = bottom - extent.bottom;
  return LabelBox{left, bottom, left + w, bottom + h};
}

void LabelPlacer::Begin(int width, int height, HorizonTest aboveHorizon, bool wrapsAcross) {
  m_width = width;
  m_height = height;
  m_wraps = wrapsAcross;
  m_aboveHorizon = std::move(aboveHorizon);
  m_requests.clear();
  m_reserved.clear();
  m_reservedMark.clear();
  m_marks.clear();
  m_avoided.clear();
  m_avoidedSearch.clear();
  m_placed.clear();
  m_placedPoints.clear();
  m_placedRoom.clear();
  m_widestRoom = kSpacing;
  // Cells of about kCell pixels that divide the window exactly, so that in a window that wraps
  // across the same column holds a box and its copies.
  m_columns = std::max(1, static_cast<int>(std::ceil(std::max(width, 1) / kCell)));
  m_rows = std::max(1, static_cast<int>(std::ceil(std::max(height, 1) / kCell)));
  m_columnsPerPixel = m_columns / static_cast<double>(std::max(width, 1));
  m_rowsPerPixel = m_rows / static_cast<double>(std::max(height, 1));
  m_cells.resize(static_cast<size_t>(m_columns) * m_rows);
  for (std::vector<size_t>& cell : m_cells) cell.clear();
  m_avoidedCells.resize(m_cells.size());
  for (std::vector<size_t>& cell : m_avoidedCells) cell.clear();
}

void LabelPlacer::Cells(const LabelBox& box, int& firstColumn, int& lastColumn, int& firstRow, int& lastRow) const {
  auto index = [](double v, double perCell, int count, bool clamp) {
    const double i = v * perCell;
    // Far outside (or not a number): the border cell of a window that ends; any cell of one that wraps.
    if (!(std::fabs(i) < 1e6)) return clamp ? (i > 0 ? count - 1 : 0) : 0;
    // Rounded down, without the library's floor, which a frame asks for tens of thousands of times.
    int k = static_cast<int>(i);
    if (k > i) --k;
    return clamp ? std::min(std::max(k, 0), count - 1) : k;
  };
  firstRow = index(box.bottom, m_rowsPerPixel, m_rows, true);
  lastRow = index(box.top, m_rowsPerPixel, m_rows, true);
  firstColumn = index(box.left, m_columnsPerPixel, m_columns, !m_wraps);
  lastColumn = index(box.right, m_columnsPerPixel, m_columns, !m_wraps);
  // Round a strip, every column at most once.
  if (lastColumn - firstColumn >= m_columns || lastColumn < firstColumn) {
    firstColumn = 0;
    lastColumn = m_columns - 1;
  }
}

void LabelPlacer::Reserve(const LabelBox& box, bool mark) {
  m_reserved.push_back(box);
  m_reservedMark.push_back(mark);
  if (mark) m_marks.push_back(box);
}

void LabelPlacer::File(const LabelBox& box, std::vector<std::vector<size_t>>& cells, size_t index) const {
  int c0, c1, r0, r1;
  Cells(box, c0, c1, r0, r1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) cells[Cell(r, c)].push_back(index);
}

void LabelPlacer::CellsNear(const LabelBox& region, int& c0, int& c1, int& r0, int& r1) const {
  Cells(region, c0, c1, r0, r1);
  // Round a strip a copy a window's width away may round into the next column: one more each side.
  if (m_wraps && c1 - c0 + 1 < m_columns) {
    --c0;
    c1 = std::min(c1 + 1, c0 + m_columns - 1);
  }
}

void LabelPlacer::Avoid(const LabelBox& box) {
  if (!(box.right >= box.left) || !(box.top >= box.bottom)) return;
  File(box, m_avoidedCells, m_avoided.size());
  m_avoided.push_back(box);
  m_avoidedSearch.push_back(0u);
}

void LabelPlacer::Submit(LabelRequest request) { m_requests.push_back(std::move(request)); }

LabelBox LabelPlacer::Nearest(const LabelBox& box, double x) const {
  if (!m_wraps || m_width <= 0) return box;
  const double shift = std::round(((box.left + box.right) / 2.0 - x) / m_width) * m_width;
  return LabelBox{box.left - shift, box.bottom, box.right - shift, box.top};
}

bool LabelPlacer::MeetsAcross(const LabelBox& box, const LabelBox& other, double across, double along) const {
  // Every text is narrower than the window, so only the copy nearest to it and its two neighbours
  // can reach it.
  const LabelBox nearest = Nearest(other, (box.left + box.right) / 2.0);
  for (int k = -1; k <= 1; ++k) {
    const double shift = k * static_cast<double>(m_width);
    if (box.Overlaps(LabelBox{nearest.left + shift, nearest.bottom, nearest.right + shift, nearest.top}, across,
                     along))
      return true;
  }
  return false;
}

bool LabelPlacer::Allowed(const LabelBox& box, const LabelRequest& request, bool overMarks) const {
  if (m_wraps) {
    // A text as wide as the strip would touch its own copy.
    if (!(box.bottom >= 0.0 && box.top <= m_height && box.Width() + Room(request) <= m_width)) return false;
  } else if (!box.Within(LabelBox{0.0, 0.0, static_cast<double>(m_width), static_cast<double>(m_height)})) {
    return false;
  }
  for (size_t i = 0; i < m_reserved.size(); ++i)
    if (!(overMarks && m_reservedMark[i]) && Meets(box, m_reserved[i], 0.0, 0.0)) return false;
  return true;
}

bool LabelPlacer::ClearOfTexts(const LabelBox& box, const LabelRequest& request) const {
  // The placed texts near enough to matter: those in the cells the box reaches into, grown by the
  // most room any text keeps.
  const double room = Room(request);
  const double reach = std::max(room, m_widestRoom);
  int c0, c1, r0, r1;
  CellsNear(LabelBox{box.left - reach, box.bottom - kSpacing, box.right + reach, box.top + kSpacing}, c0, c1, r0, r1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      for (size_t k : m_cells[Cell(r, c)])
        if (Meets(box, m_placed[k].box, std::max(room, m_placedRoom[k]), kSpacing)) return false;
  return true;
}

bool LabelPlacer::AboveWhereItMust(const LabelBox& box, const LabelRequest& request) const {
  // Both the region above the horizon and the window are convex on the screen (a half-plane in the
  // sky, a disk on the chart): a box whose corners are all above lies wholly above.
  return !request.stayAbove || !m_aboveHorizon ||
         (m_aboveHorizon(box.left, box.bottom) && m_aboveHorizon(box.right, box.bottom) &&
          m_aboveHorizon(box.left, box.top) && m_aboveHorizon(box.right, box.top));
}

bool LabelPlacer::Fits(const LabelBox& box, const LabelRequest& request, bool overMarks) const {
  return Allowed(box, request, overMarks) && ClearOfTexts(box, request) && AboveWhereItMust(box, request);
}

void LabelPlacer::NearAvoided(const LabelBox& region, std::vector<size_t>& found) {
  found.clear();
  if (m_avoided.empty()) return;
  // An area in several of the cells is listed once: the areas met in this search carry its number.
  if (++m_search == 0) {
    std::fill(m_avoidedSearch.begin(), m_avoidedSearch.end(), 0u);
    m_search = 1;
  }
  int c0, c1, r0, r1;
  CellsNear(region, c0, c1, r0, r1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      for (size_t k : m_avoidedCells[Cell(r, c)]) {
        if (m_avoidedSearch[k] == m_search) continue;
        m_avoidedSearch[k] = m_search;
        if (Meets(region, m_avoided[k], 0.0, 0.0)) found.push_back(k);
      }
}

const LabelSide* LabelPlacer::RememberedSide(const LabelRequest& request, double x, double y,
                                             const std::vector<LabelSide>& sides) const {
  const auto found = m_remembered.find(Identity(request));
  if (found == m_remembered.end()) return nullptr;
  // A point that jumped (the view turned to another place, or was mirrored) starts afresh: its
  // surroundings are all new, and nothing is seen to move.
  const double reach = std::max(m_width, m_height) * kSteadyReach;
  const Remembered* nearest = nullptr;
  double best = reach * reach;
  for (const Remembered& r : found->second) {
    const double d = (r.x - x) * (r.x - x) + (r.y - y) * (r.y - y);
    if (d <= best) {
      nearest = &r;
      best = d;
    }
  }
  if (!nearest || std::find(sides.begin(), sides.end(), nearest->side) == sides.end()) return nullptr;
  return &nearest->side;
}

bool LabelPlacer::PlaceAway(const LabelRequest& request, const std::vector<LabelSide>& sides, LabelBox& box,
                            double& x, double& y, LabelSide& side) const {
  const LabelBox& a = request.anchor;
  double best = std::numeric_limits<double>::infinity();
  std::vector<double> gaps;
  for (LabelSide s : sides) {
    int dx, dy;
    Away(s, dx, dy);
    // The gaps at which the text's leading edge has just passed an obstacle on its way out: only
    // there can a text that did not fit nearer begin to fit.
    gaps.assign(1, kGap);
    auto past = [&](const LabelBox& o, double across, double along) {
      const double g = dx > 0   ? o.right + across - a.right
                       : dx < 0 ? a.left - o.left + across
                       : dy > 0 ? o.top + along - a.top
                                : a.bottom - o.bottom + along;
      if (!(g > kGap)) return;
      gaps.push_back(g);
      // And a hair farther, in case the sums' rounding leaves the two overlapping by a hair.
      gaps.push_back(g + 1e-9);
    };
    for (const LabelBox& r : m_reserved) past(Nearest(r, (a.left + a.right) / 2.0), 0.0, 0.0);
    for (const PlacedLabel& p : m_placed)
      past(Nearest(p.box, (a.left + a.right) / 2.0), RoomBeside(request, p.request), kSpacing);
    std::sort(gaps.begin(), gaps.end());
    for (double g : gaps) {
      if (g >= best) break;
      double cx, cy;
      const LabelBox candidate = Candidate(a, request.extent, s, g, cx, cy);
      if (!Fits(candidate, request, request.overMarks)) continue;
      best = g;
      box = candidate;
      x = cx;
      y = cy;
      side = s;
      break;
    }
  }
  return best < std::numeric_limits<double>::infinity();
}

void LabelPlacer::Put(LabelRequest& request, const LabelBox& box, double x, double y, LabelSide side, double px,
                      double py) {
  PlacedLabel placed;
  placed.request = std::move(request);
  placed.x = x;
  placed.y = y;
  placed.box = box;
  placed.side = side;
  m_placedRoom.push_back(Room(placed.request));
  m_widestRoom = std::max(m_widestRoom, m_placedRoom.back());
  File(box, m_cells, m_placed.size());
  m_placed.push_back(std::move(placed));
  m_placedPoints.emplace_back(px, py);
}

bool LabelPlacer::PlaceOnSide(LabelRequest& request, const std::vector<LabelSide>& sides, bool& free,
                              std::vector<Spot>& over, double px, double py) {
  // What the text must not hide near any of its sides, gathered once for all of them when first
  // asked: every side lies within the text's size and the gap of its anchor.
  bool gathered = false;
  auto hides = [&](const LabelBox& box) {
    if (!gathered) {
      const LabelBox& a = request.anchor;
      const double w = request.extent.Width() + kGap, h = request.extent.Height() + kGap;
      NearAvoided(LabelBox{a.left - w, a.bottom - h, a.right + w, a.top + h}, m_nearAvoided);
      gathered = true;
    }
    for (size_t k : m_nearAvoided)
      if (Meets(box, m_avoided[k], 0.0, 0.0)) return true;
    return false;
  };
  free = false;
  over.clear();
  // A text that may cover marks tries every side clear of them first.
  const int passes = request.overMarks ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (LabelSide side : sides) {
      double x, y;
      const LabelBox box = Candidate(request.anchor, request.extent, side, kGap, x, y);
      if (!Allowed(box, request, pass == 1)) continue;
      if (hides(box)) {
        over.push_back(Spot{side, pass == 1});
        continue;
      }
      // Until a side clear of what is drawn is found, whether or not a text took it: the text is
      // one that may stand over what is drawn only when it has none.
      if (free) {
        if (!ClearOfTexts(box, request) || !AboveWhereItMust(box, request)) continue;
      } else {
        if (!AboveWhereItMust(box, request)) continue;
        free = true;
        if (!ClearOfTexts(box, request)) continue;
      }
      Put(request, box, x, y, side, px, py);
      return true;
    }
  }
  return false;
}

bool LabelPlacer::PlaceOver(LabelRequest& request, const std::vector<Spot>& spots, double px, double py) {
  for (const Spot& spot : spots) {
    double x, y;
    const LabelBox box = Candidate(request.anchor, request.extent, spot.side, kGap, x, y);
    if (!ClearOfTexts(box, request) || !AboveWhereItMust(box, request)) continue;
    Put(request, box, x, y, spot.side, px, py);
    return true;
  }
  return false;
}

const std::vector<PlacedLabel>& LabelPlacer::Place() {
  std::vector<size_t> order(m_requests.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const LabelRequest& p = m_requests[a];
    const LabelRequest& q = m_requests[b];
    if (p.rank != q.rank) return p.rank < q.rank;
    return p.order < q.order;
  });
  // The texts of the rank being placed with every side over something drawn: they stand over it
  // after the others of their rank, so that none of them takes a clear side from another text.
  struct Deferred {
    size_t index;
    std::vector<Spot> spots;
    double x, y;
  };
  std::vector<Deferred> deferred;
  auto placeDeferred = [&] {
    for (const Deferred& d : deferred) PlaceOver(m_requests[d.index], d.spots, d.x, d.y);
    deferred.clear();
  };
  std::vector<Spot> over;
  for (size_t i : order) {
    LabelRequest& request = m_requests[i];
    if (!deferred.empty() && m_requests[deferred.front().index].rank != request.rank) placeDeferred();
    if (!(request.extent.Width() > 0.0) || !(request.extent.Height() > 0.0)) continue;
    // The point the text belongs to; with marks close together (the map's satellite markers) it
    // stands beside all those its point lies in, whatever order they came in.
    const double cx = (request.anchor.left + request.anchor.right) / 2.0;
    const double cy = (request.anchor.bottom + request.anchor.top) / 2.0;
    if (!std::isfinite(cx) || !std::isfinite(cy)) continue;
    for (const LabelBox& at : m_marks) {
      // Across the seam of a window that wraps, the mark's copy on the point's side.
      const LabelBox mark = Nearest(at, cx);
      if (cx >= mark.left && cx <= mark.right && cy >= mark.bottom && cy <= mark.top) {
        request.anchor.left = std::min(request.anchor.left, mark.left);
        request.anchor.bottom = std::min(request.anchor.bottom, mark.bottom);
        request.anchor.right = std::max(request.anchor.right, mark.right);
        request.anchor.top = std::max(request.anchor.top, mark.top);
      }
    }
    std::vector<LabelSide> sides = request.sides.empty() ? UsualSides() : request.sides;
    // The side it stood on in the last frame first: it moves only when it must.
    if (const LabelSide* kept = RememberedSide(request, cx, cy, sides)) {
      const LabelSide side = *kept;
      sides.erase(std::find(sides.begin(), sides.end(), side));
      sides.insert(sides.begin(), side);
    }
    bool free = false;
    if (PlaceOnSide(request, sides, free, over, cx, cy)) continue;
    if (!request.mustShow) {
      if (!free && !over.empty()) deferred.push_back(Deferred{i, over, cx, cy});
      continue;
    }
    if (PlaceOver(request, over, cx, cy)) continue;
    double x = 0.0, y = 0.0;
    LabelSide side = sides.front();
    LabelBox box;
    if (!PlaceAway(request, sides, box, x, y, side)) {
      // Nowhere clear: over the rest, on the first side inside the window, or else on the first
      // side moved into it.
      const LabelBox window{0.0, 0.0, static_cast<double>(m_width), static_cast<double>(m_height)};
      auto inside = [&](const LabelBox& b) {
        return m_wraps ? b.bottom >= window.bottom && b.top <= window.top : b.Within(window);
      };
      const auto first = std::find_if(sides.begin(), sides.end(), [&](LabelSide s) {
        return inside(Candidate(request.anchor, request.extent, s, kGap, x, y));
      });
      side = first != sides.end() ? *first : sides.front();
      box = Candidate(request.anchor, request.extent, side, kGap, x, y);
      if (!inside(box)) {
        double dx = 0.0, dy = 0.0;
        if (!m_wraps) dx = std::max(0.0, -box.left) - std::max(0.0, box.right - window.right);
        dy = std::max(0.0, -box.bottom) - std::max(0.0, box.top - window.top);
        box = LabelBox{box.left + dx, box.bottom + dy, box.right + dx, box.top + dy};
        x += dx;
        y += dy;
      }
    }
    Put(request, box, x, y, side, cx, cy);
  }
  placeDeferred();
  m_requests.clear();
  // What the next frame keeps of this one: each placed text's side.
  m_remembered.clear();
  for (size_t k = 0; k < m_placed.size(); ++k)
    m_remembered[Identity(m_placed[k].request)].push_back(
        Remembered{m_placedPoints[k].first, m_placedPoints[k].second, m_placed[k].side});
  return m_placed;
}
