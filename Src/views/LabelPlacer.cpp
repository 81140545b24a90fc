#include "views/LabelPlacer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Which texts are one from frame to frame: those of the same kind that belong to the same thing (or,
// where the caller does not say what they belong to, that have the same words). A time label stays
// the same text when it is no longer one of the two nearest the satellite, and a satellite's name
// when the satellite is selected.
std::string Identity(const LabelRequest& request) {
  LabelRank kind = request.rank;
  if (kind == LabelRank::SelectedName) kind = LabelRank::SatelliteName;
  if (kind == LabelRank::NearTimeLabel) kind = LabelRank::TimeLabel;
  const bool keyed = !request.key.empty();
  const std::string& name = keyed ? request.key : request.text;
  std::string identity;
  identity.reserve(2 + name.size());
  identity += static_cast<char>('a' + static_cast<int>(kind));
  identity += keyed ? 'k' : 'w';
  identity += name;
  return identity;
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

bool LabelSegment::Meets(const LabelBox& box, double margin) const {
  // The part of the segment inside the grown box, as a span of its parameter (Liang and Barsky).
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - (box.left - margin), (box.right + margin) - x1, y1 - (box.bottom - margin),
                       (box.top + margin) - y1};
  double t0 = 0.0, t1 = 1.0;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (!(q[i] >= 0.0)) return false;  // parallel to that edge and outside it (or not a number)
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (!(t0 <= t1)) return false;
  }
  // A part that runs along an edge, or only touches it, leaves the inside clear: the middle of the
  // part tells.
  const double t = (t0 + t1) / 2.0, x = x1 + t * dx, y = y1 + t * dy;
  return x > box.left - margin && x < box.right + margin && y > box.bottom - margin && y < box.top + margin;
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
  // Another window size moves every point: nothing of the last placement holds.
  if (width != m_width || height != m_height || wrapsAcross != m_wraps) Forget();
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
  m_lines.clear();
  m_lineSearch.clear();
  m_placed.clear();
  m_placedPoints.clear();
  m_placedFrom.clear();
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
  m_lineCells.resize(m_cells.size());
  for (std::vector<size_t>& cell : m_lineCells) cell.clear();
  if (m_lastCells.size() != m_cells.size()) {
    m_lastCells.assign(m_cells.size(), {});
    m_lastBoxes.clear();
    m_lastIdentities.clear();
  }
}

void LabelPlacer::Forget() {
  m_remembered.clear();
  m_lastBoxes.clear();
  m_lastIdentities.clear();
  for (std::vector<size_t>& cell : m_lastCells) cell.clear();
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

void LabelPlacer::AvoidLine(double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  // Only where it may meet a text: within the window from bottom to top, and across it unless the
  // window wraps.
  const double low = std::min(y1, y2) - kLineRoom, high = std::max(y1, y2) + kLineRoom;
  if (high < 0.0 || low > m_height) return;
  if (!m_wraps && (std::max(x1, x2) + kLineRoom < 0.0 || std::min(x1, x2) - kLineRoom > m_width)) return;
  // In pieces no longer than a cell, each filed under the few cells round it rather than a long
  // piece under every cell of its bounds.
  const double length = std::hypot(x2 - x1, y2 - y1);
  const int pieces = std::max(1, static_cast<int>(std::min(std::ceil(length / kCell), 4096.0)));
  for (int k = 0; k < pieces; ++k) {
    const double a = static_cast<double>(k) / pieces, b = static_cast<double>(k + 1) / pieces;
    const LabelSegment piece{x1 + (x2 - x1) * a, y1 + (y2 - y1) * a, x1 + (x2 - x1) * b, y1 + (y2 - y1) * b};
    File(LabelBox{std::min(piece.x1, piece.x2) - kLineRoom, std::min(piece.y1, piece.y2) - kLineRoom,
                  std::max(piece.x1, piece.x2) + kLineRoom, std::max(piece.y1, piece.y2) + kLineRoom},
         m_lineCells, m_lines.size());
    m_lines.push_back(piece);
    m_lineSearch.push_back(0u);
  }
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

bool LabelPlacer::LineMeets(const LabelSegment& line, const LabelBox& box) const {
  if (!m_wraps || m_width <= 0) return line.Meets(box, kLineRoom);
  const double middle = (line.x1 + line.x2) / 2.0;
  const double shift = std::round((middle - (box.left + box.right) / 2.0) / m_width) * m_width;
  for (int k = -1; k <= 1; ++k) {
    const double d = shift - k * static_cast<double>(m_width);
    if (LabelSegment{line.x1 - d, line.y1, line.x2 - d, line.y2}.Meets(box, kLineRoom)) return true;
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

bool LabelPlacer::ClearOfTexts(const LabelBox& box, const LabelRequest& request, double margin) const {
  // The placed texts near enough to matter: those in the cells the box reaches into, grown by the
  // most room any text keeps.
  const double room = Room(request) + margin;
  const double reach = std::max(room, m_widestRoom + margin);
  int c0, c1, r0, r1;
  CellsNear(LabelBox{box.left - reach, box.bottom - kSpacing - margin, box.right + reach, box.top + kSpacing + margin}, c0,
            c1, r0, r1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      for (size_t k : m_cells[Cell(r, c)])
        if (Meets(box, m_placed[k].box, std::max(room, m_placedRoom[k] + margin), kSpacing + margin)) return false;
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

void LabelPlacer::NearAvoided(const LabelBox& region) {
  m_nearAvoided.clear();
  m_nearLines.clear();
  if (m_avoided.empty() && m_lines.empty()) return;
  // An area or a piece in several of the cells is listed once: those met in this search carry its
  // number.
  if (++m_search == 0) {
    std::fill(m_avoidedSearch.begin(), m_avoidedSearch.end(), 0u);
    std::fill(m_lineSearch.begin(), m_lineSearch.end(), 0u);
    m_search = 1;
  }
  int c0, c1, r0, r1;
  CellsNear(region, c0, c1, r0, r1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      for (size_t k : m_avoidedCells[Cell(r, c)]) {
        if (m_avoidedSearch[k] == m_search) continue;
        m_avoidedSearch[k] = m_search;
        if (Meets(region, m_avoided[k], 0.0, 0.0)) m_nearAvoided.push_back(k);
      }
      for (size_t k : m_lineCells[Cell(r, c)]) {
        if (m_lineSearch[k] == m_search) continue;
        m_lineSearch[k] = m_search;
        if (LineMeets(m_lines[k], region)) m_nearLines.push_back(k);
      }
    }
}

bool LabelPlacer::HidesNear(const LabelBox& box, const LabelBox* besides) const {
  for (size_t k : m_nearAvoided)
    if (Meets(box, m_avoided[k], 0.0, 0.0) && !(besides && Meets(*besides, m_avoided[k], 0.0, 0.0))) return true;
  for (size_t k : m_nearLines)
    if (LineMeets(m_lines[k], box) && !(besides && LineMeets(m_lines[k], *besides))) return true;
  return false;
}

bool LabelPlacer::HidesAreaNear(const LabelBox& box) const {
  for (size_t k : m_nearAvoided)
    if (Meets(box, m_avoided[k], 0.0, 0.0)) return true;
  return false;
}

const LabelPlacer::Remembered* LabelPlacer::Recall(const std::string& identity, double x, double y) const {
  const auto found = m_remembered.find(identity);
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
  return nearest;
}

double LabelPlacer::ReturnMargin(const LabelRequest& request) { return std::max(kSpacing, request.wordSpace); }

bool LabelPlacer::TakenLast(const LabelBox& box, const std::string& identity) const {
  if (m_lastBoxes.empty()) return false;
  int c0, c1, r0, r1;
  CellsNear(box, c0, c1, r0, r1);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c)
      for (size_t k : m_lastCells[Cell(r, c)])
        if (Meets(box, m_lastBoxes[k], 0.0, 0.0) && m_lastIdentities[k] != identity) return true;
  return false;
}

void LabelPlacer::PreferNearLast(const LabelRequest& request, const std::string& identity, const LabelBox& own,
                                 std::vector<LabelSide>& sides, size_t from) const {
  if (from >= sides.size()) return;
  struct Choice {
    LabelSide side;
    bool taken;
    double distance;
  };
  std::vector<Choice> choices;
  for (size_t i = from; i < sides.size(); ++i) {
    double x, y;
    const LabelBox box = Candidate(request.anchor, request.extent, sides[i], kGap, x, y);
    // In whole heights of the text: a side a few pixels farther keeps its place in the usual order.
    const LabelBox near = Nearest(own, (box.left + box.right) / 2.0);
    const double distance = std::hypot((box.left + box.right - near.left - near.right) / 2.0,
                                       (box.bottom + box.top - near.bottom - near.top) / 2.0);
    choices.push_back(Choice{sides[i], TakenLast(box, identity), std::floor(distance / request.extent.Height())});
  }
  std::stable_sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
    if (a.taken != b.taken) return b.taken;
    return a.distance < b.distance;
  });
  for (size_t i = from; i < sides.size(); ++i) sides[i] = choices[i - from].side;
}

bool LabelPlacer::PlaceAway(const LabelRequest& request, const std::vector<LabelSide>& sides, bool kept,
                            bool clearOfDrawn, double reach, double margin, bool slide, LabelBox& box, double& x,
                            double& y, LabelSide& side) {
  const LabelBox& a = request.anchor;
  const double limit = kGap + reach;
  // The nearest place of each side, and of the kept one.
  double best = std::numeric_limits<double>::infinity(), keptGap = best;
  LabelBox keptBox;
  double keptX = 0.0, keptY = 0.0;
  std::vector<double> gaps;
  for (size_t i = 0; i < sides.size(); ++i) {
    const LabelSide s = sides[i];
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
      if (!(g > kGap) || g > limit) return;
      gaps.push_back(g);
      // And a hair farther, in case the sums' rounding leaves the two overlapping by a hair.
      gaps.push_back(g + 1e-9);
    };
    for (const LabelBox& r : m_reserved) past(Nearest(r, (a.left + a.right) / 2.0), 0.0, 0.0);
    if (std::isfinite(limit)) {
      // Within reach: the placed texts filed near the way out.
      double fx, fy;
      const LabelBox farthest = Candidate(a, request.extent, s, limit + 1.0, fx, fy);
      const double room = std::max(Room(request), m_widestRoom) + margin;
      int c0, c1, r0, r1;
      CellsNear(LabelBox{std::min(farthest.left, a.left) - room, std::min(farthest.bottom, a.bottom) - kSpacing - margin,
                         std::max(farthest.right, a.right) + room, std::max(farthest.top, a.top) + kSpacing + margin},
                c0, c1, r0, r1);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
          for (size_t k : m_cells[Cell(r, c)])
            past(Nearest(m_placed[k].box, (a.left + a.right) / 2.0),
                 std::max(Room(request), m_placedRoom[k]) + margin, kSpacing + margin);
    } else {
      for (const PlacedLabel& p : m_placed)
        past(Nearest(p.box, (a.left + a.right) / 2.0), RoomBeside(request, p.request), kSpacing);
    }
    if (clearOfDrawn) {
      // What is drawn within reach, and the far edges of its areas.
      double fx, fy;
      const LabelBox farthest = Candidate(a, request.extent, s, limit + 1.0, fx, fy);
      const LabelBox region{std::min(farthest.left, a.left), std::min(farthest.bottom, a.bottom),
                            std::max(farthest.right, a.right), std::max(farthest.top, a.top)};
      NearAvoided(region);
      for (size_t k : m_nearAvoided) past(Nearest(m_avoided[k], (a.left + a.right) / 2.0), 0.0, 0.0);
    }
    // And a pixel at a time within reach, for what has no edge to pass: a line, the ground.
    if (std::isfinite(limit))
      for (double g = kGap + 1.0; g <= limit; g += 1.0) gaps.push_back(g);
    std::sort(gaps.begin(), gaps.end());
    for (double g : gaps) {
      if (g >= best) break;
      double cx, cy;
      LabelBox candidate = Candidate(a, request.extent, s, g, cx, cy);
      if (slide && !m_wraps) {
        // Along the window's edge into it, as long as it still stands over or under its point, or
        // beside it.
        const double px = (a.left + a.right) / 2.0, py = (a.bottom + a.top) / 2.0;
        double sx = 0.0, sy = 0.0;
        if (dy != 0)
          sx = std::max(0.0, -candidate.left) - std::max(0.0, candidate.right - m_width);
        else
          sy = std::max(0.0, -candidate.bottom) - std::max(0.0, candidate.top - m_height);
        const LabelBox slid{candidate.left + sx, candidate.bottom + sy, candidate.right + sx, candidate.top + sy};
        if ((dy == 0 || (slid.left <= px && px <= slid.right)) && (dy != 0 || (slid.bottom <= py && py <= slid.top))) {
          candidate = slid;
          cx += sx;
          cy += sy;
        }
      }
      if ((clearOfDrawn && HidesNear(candidate)) || !Allowed(candidate, request, request.overMarks) ||
          !ClearOfTexts(candidate, request, margin) || !AboveWhereItMust(candidate, request))
        continue;
      if (kept && i == 0) {
        keptGap = g;
        keptBox = candidate;
        keptX = cx;
        keptY = cy;
      }
      if (g < best) {
        best = g;
        box = candidate;
        x = cx;
        y = cy;
        side = s;
      }
      break;
    }
  }
  // The side it stood on keeps it unless another is much nearer its point: a place that shifts
  // with what moves round it never makes it jump from side to side.
  if (kept && keptGap < std::numeric_limits<double>::infinity() && keptGap <= best + request.extent.Height()) {
    box = keptBox;
    x = keptX;
    y = keptY;
    side = sides.front();
    return true;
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
  m_placedFrom.push_back(m_placing);
}

bool LabelPlacer::PlaceOnSide(LabelRequest& request, const std::string& identity, std::vector<LabelSide>& sides,
                              bool kept, const LabelBox* own, double margin, bool& free, std::vector<Spot>& over,
                              double px, double py) {
  // What the text must not hide near any of its sides, gathered once for all of them when first
  // asked: every side lies within the text's size and the gap of its anchor.
  bool gathered = false;
  auto hides = [&](const LabelBox& box, double grown) {
    if (!gathered) {
      const LabelBox& a = request.anchor;
      const double w = request.extent.Width() + kGap + kLineRoom + margin;
      const double h = request.extent.Height() + kGap + kLineRoom + margin;
      NearAvoided(LabelBox{a.left - w, a.bottom - h, a.right + w, a.top + h});
      gathered = true;
    }
    // Grown, it would reach its own marker, or the track its point lies on: those do not count.
    return HidesNear(LabelBox{box.left - grown, box.bottom - grown, box.right + grown, box.top + grown},
                     grown > 0.0 ? &request.anchor : nullptr);
  };
  free = false;
  over.clear();
  // A text that moves off the side it kept goes to the side nearest to where it stood, of those no
  // other text took in the last frame, worked out only when the kept side is of no use.
  bool ordered = !own;
  // Any other text takes the first side where no other text stood in the last frame, where it has
  // one; else the first side that fits.
  size_t fallback = sides.size();
  LabelBox fallbackBox;
  double fallbackX = 0.0, fallbackY = 0.0;
  // A text that may cover marks tries every side clear of them first.
  const int passes = request.overMarks ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < sides.size(); ++i) {
      if (i == (kept ? 1 : 0) && !ordered) {
        PreferNearLast(request, identity, *own, sides, i);
        ordered = true;
      }
      const LabelSide side = sides[i];
      double x, y;
      const LabelBox box = Candidate(request.anchor, request.extent, side, kGap, x, y);
      if (!Allowed(box, request, pass == 1)) continue;
      if (hides(box, 0.0)) {
        over.push_back(Spot{side, pass == 1, HidesAreaNear(box)});
        continue;
      }
      // A side clear of what is drawn, whether or not a text took it: the text is one that may stand
      // over what is drawn only when it has none. (Whether it comes back with room to spare does not
      // change that.)
      if (!AboveWhereItMust(box, request)) continue;
      free = true;
      if (!ClearOfTexts(box, request, margin) || (margin > 0.0 && hides(box, margin))) continue;
      if (!own && !(kept && i == 0) && TakenLast(box, identity)) {
        if (fallback == sides.size()) {
          fallback = i;
          fallbackBox = box;
          fallbackX = x;
          fallbackY = y;
        }
        continue;
      }
      Put(request, box, x, y, side, px, py);
      return true;
    }
    if (fallback < sides.size()) {
      Put(request, fallbackBox, fallbackX, fallbackY, sides[fallback], px, py);
      return true;
    }
  }
  return false;
}

bool LabelPlacer::HemmedInByEdges(const LabelRequest& request, const std::vector<LabelSide>& sides, double px,
                                  double py) const {
  const LabelBox window{0.0, 0.0, static_cast<double>(m_width), static_cast<double>(m_height)};
  if (!(py >= 0.0 && py <= m_height) || (!m_wraps && !(px >= 0.0 && px <= m_width))) return false;
  if (request.stayAbove && m_aboveHorizon && !m_aboveHorizon(px, py)) return false;
  for (LabelSide side : sides) {
    double x, y;
    const LabelBox box = Candidate(request.anchor, request.extent, side, kGap, x, y);
    for (size_t i = 0; i < m_reserved.size(); ++i)
      if (Meets(box, m_reserved[i], 0.0, 0.0)) return false;
    const bool inside = m_wraps ? box.bottom >= 0.0 && box.top <= m_height : box.Within(window);
    if (inside && AboveWhereItMust(box, request)) return false;
  }
  return true;
}

bool LabelPlacer::PlaceOver(LabelRequest& request, const std::vector<Spot>& spots, double margin, double px,
                            double py) {
  std::vector<Spot> ordered(spots);
  std::stable_partition(ordered.begin(), ordered.end(), [](const Spot& spot) { return !spot.overArea; });
  for (const Spot& spot : ordered) {
    double x, y;
    const LabelBox box = Candidate(request.anchor, request.extent, spot.side, kGap, x, y);
    if (!ClearOfTexts(box, request, margin) || !AboveWhereItMust(box, request)) continue;
    Put(request, box, x, y, spot.side, px, py);
    return true;
  }
  return false;
}

const std::vector<PlacedLabel>& LabelPlacer::Place() {
  // Each text's point, what it is from frame to frame, and the side it kept from the last frame or,
  // left out then after it had stood somewhere, the side it would come back to.
  struct Entry {
    double x, y;
    std::string identity;
    bool kept, returning;
    bool known;  // the side below is one of its sides
    LabelSide side;
    LabelBox lastBox;  // where it stood in the last frame, when kept
  };
  std::vector<Entry> entries(m_requests.size());
  for (size_t i = 0; i < m_requests.size(); ++i) {
    const LabelRequest& request = m_requests[i];
    Entry& e = entries[i];
    e.x = (request.anchor.left + request.anchor.right) / 2.0;
    e.y = (request.anchor.bottom + request.anchor.top) / 2.0;
    e.identity = Identity(request);
    const Remembered* last = std::isfinite(e.x) && std::isfinite(e.y) ? Recall(e.identity, e.x, e.y) : nullptr;
    const std::vector<LabelSide>& sides = request.sides.empty() ? UsualSides() : request.sides;
    const bool known = last && std::find(sides.begin(), sides.end(), last->side) != sides.end();
    e.known = known;
    e.kept = known && last->placed;
    e.returning = last && !last->placed;
    if (e.kept) e.lastBox = last->box;
    e.side = known ? last->side : LabelSide::RightUp;
  }
  std::vector<size_t> order(m_requests.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Within a rank the texts that stood somewhere in the last frame choose first: one that comes back
  // never takes the place of one that stayed.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const LabelRequest& p = m_requests[a];
    const LabelRequest& q = m_requests[b];
    if (p.rank != q.rank) return p.rank < q.rank;
    if (entries[a].kept != entries[b].kept) return entries[a].kept;
    return p.order < q.order;
  });
  // The texts of the rank being placed with every side over something drawn: they stand over it
  // after the others of their rank, so that none of them takes a clear side from another text.
  struct Deferred {
    size_t index;
    std::vector<Spot> spots;
    double x, y;
    std::vector<LabelSide> sides;
    bool kept;
  };
  std::vector<Deferred> deferred;
  auto placeDeferred = [&] {
    for (const Deferred& d : deferred) {
      m_placing = d.index;
      LabelRequest& request = m_requests[d.index];
      const double margin = entries[d.index].returning ? ReturnMargin(request) : 0.0;
      double x = 0.0, y = 0.0;
      LabelSide side = d.sides.front();
      LabelBox box;
      if (!d.spots.empty()) {
        // Every side over something drawn (another satellite's marker on a time label's point): a time
        // label moves out a little to where it hides nothing before it stands over it. A name stays
        // beside the marker it names and a grid number at its line, where a step away would set
        // them beside another.
        const bool movesOut = request.rank == LabelRank::TimeLabel || request.rank == LabelRank::NearTimeLabel;
        if (movesOut && PlaceAway(request, d.sides, d.kept, true, kClearReach * request.extent.Height(), margin, false,
                                 box, x, y, side))
          Put(request, box, x, y, side, d.x, d.y);
        else
          PlaceOver(request, d.spots, margin, d.x, d.y);
        continue;
      }
      // No side at all, the ground and the window's edges leaving it none (a satellite low in
      // empty sky near the window's edge, its long name beside it over a horizon the mount turned):
      // moved out from its point where that is clear of everything, as far as its own length if
      // need be, which lifts it clear of a horizon turned by up to half a right angle.
      const double reach = std::max(kClearReach * request.extent.Height(), request.extent.Width());
      if (PlaceAway(request, d.sides, d.kept, true, reach, margin, true, box, x, y, side))
        Put(request, box, x, y, side, d.x, d.y);
    }
    deferred.clear();
  };
  std::vector<Spot> over;
  for (size_t i : order) {
    LabelRequest& request = m_requests[i];
    if (!deferred.empty() && m_requests[deferred.front().index].rank != request.rank) placeDeferred();
    m_placing = i;
    if (!(request.extent.Width() > 0.0) || !(request.extent.Height() > 0.0)) continue;
    // The point the text belongs to; with marks close together (the map's satellite markers) it
    // stands beside all those its point lies in, whatever order they came in.
    const double cx = entries[i].x, cy = entries[i].y;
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
    // The side it stood on in the last frame first: it moves only when it must. One that was left out
    // then comes back only with room to spare, to the side it last took where it can.
    const bool kept = entries[i].known;
    if (kept) {
      sides.erase(std::find(sides.begin(), sides.end(), entries[i].side));
      sides.insert(sides.begin(), entries[i].side);
    }
    const double margin = entries[i].returning ? ReturnMargin(request) : 0.0;
    bool free = false;
    const LabelBox* own = entries[i].kept ? &entries[i].lastBox : nullptr;
    if (PlaceOnSide(request, entries[i].identity, sides, kept, own, margin, free, over, cx, cy)) continue;
    if (!request.mustShow) {
      if (!free && (!over.empty() || HemmedInByEdges(request, sides, cx, cy)))
        deferred.push_back(Deferred{i, over, cx, cy, std::move(sides), kept});
      continue;
    }
    double x = 0.0, y = 0.0;
    LabelSide side = sides.front();
    LabelBox box;
    // A text that must show moves out a little from its point, clear of what is drawn, before it
    // stands over a marker or the track; then over them beside its point; then as near to it as
    // texts and reserved areas allow.
    if (PlaceAway(request, sides, kept, true, kClearReach * request.extent.Height(), 0.0, false, box, x, y, side)) {
      Put(request, box, x, y, side, cx, cy);
      continue;
    }
    if (PlaceOver(request, over, 0.0, cx, cy)) continue;
    if (!PlaceAway(request, sides, kept, false, std::numeric_limits<double>::infinity(), 0.0, false, box, x, y,
                   side)) {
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
  // What the next frame keeps of this one: each placed text's side, and where it stood; and of the
  // texts left out that had stood somewhere before, the side they last took.
  m_remembered.clear();
  m_lastBoxes.clear();
  m_lastIdentities.clear();
  for (std::vector<size_t>& cell : m_lastCells) cell.clear();
  for (size_t k = 0; k < m_placed.size(); ++k) {
    const std::string& identity = entries[m_placedFrom[k]].identity;
    m_remembered[identity].push_back(Remembered{m_placedPoints[k].first, m_placedPoints[k].second, m_placed[k].side,
                                                true, m_placed[k].box});
    File(m_placed[k].box, m_lastCells, m_lastBoxes.size());
    m_lastBoxes.push_back(m_placed[k].box);
    m_lastIdentities.push_back(identity);
  }
  // A text left out is remembered too, so that it comes only with room to spare: a gap that shrinks
  // and grows by a pixel never makes it blink, whether or not it stood somewhere before.
  std::vector<char> placed(m_requests.size(), 0);
  for (size_t from : m_placedFrom) placed[from] = 1;
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& e = entries[i];
    if (placed[i] || !std::isfinite(e.x) || !std::isfinite(e.y)) continue;
    const LabelRequest& r = m_requests[i];
    const LabelSide side = e.known ? e.side : (r.sides.empty() ? UsualSides() : r.sides).front();
    m_remembered[std::move(e.identity)].push_back(Remembered{e.x, e.y, side, false, LabelBox{}});
  }
  m_requests.clear();
  return m_placed;
}
