#include "views/LabelPlacer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

bool LabelBox::Overlaps(const LabelBox& other, double across, double along) const {
  return left - across < other.right && other.left < right + across && bottom - along < other.top &&
         other.bottom < top + along;
}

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
  m_placed.clear();
}

void LabelPlacer::Reserve(const LabelBox& box, bool mark) {
  m_reserved.push_back(box);
  m_reservedMark.push_back(mark);
  if (mark) m_marks.push_back(box);
}

void LabelPlacer::Submit(LabelRequest request) { m_requests.push_back(std::move(request)); }

LabelBox LabelPlacer::Nearest(const LabelBox& box, double x) const {
  if (!m_wraps || m_width <= 0) return box;
  const double shift = std::round(((box.left + box.right) / 2.0 - x) / m_width) * m_width;
  return LabelBox{box.left - shift, box.bottom, box.right - shift, box.top};
}

bool LabelPlacer::Meets(const LabelBox& box, const LabelBox& other, double across, double along) const {
  if (!m_wraps) return box.Overlaps(other, across, along);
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

bool LabelPlacer::Fits(const LabelBox& box, const LabelRequest& request, bool overMarks) const {
  const bool stayAbove = request.stayAbove;
  if (m_wraps) {
    // A text as wide as the strip would touch its own copy.
    if (!(box.bottom >= 0.0 && box.top <= m_height &&
          box.Width() + std::max(kSpacing, request.wordSpace) <= m_width))
      return false;
  } else if (!box.Within(LabelBox{0.0, 0.0, static_cast<double>(m_width), static_cast<double>(m_height)})) {
    return false;
  }
  // Both the region above the horizon and the window are convex on the screen (a half-plane in the
  // sky, a disk on the chart): a box whose corners are all above lies wholly above.
  if (stayAbove && m_aboveHorizon &&
      !(m_aboveHorizon(box.left, box.bottom) && m_aboveHorizon(box.right, box.bottom) &&
        m_aboveHorizon(box.left, box.top) && m_aboveHorizon(box.right, box.top)))
    return false;
  for (size_t i = 0; i < m_reserved.size(); ++i)
    if (!(overMarks && m_reservedMark[i]) && Meets(box, m_reserved[i], 0.0, 0.0)) return false;
  for (const PlacedLabel& p : m_placed)
    if (Meets(box, p.box, std::max({kSpacing, request.wordSpace, p.request.wordSpace}), kSpacing)) return false;
  return true;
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
  for (size_t i : order) {
    LabelRequest& request = m_requests[i];
    if (!(request.extent.Width() > 0.0) || !(request.extent.Height() > 0.0)) continue;
    // The point the text belongs to; with marks close together (the map's satellite markers) it
    // stands beside all those its point lies in, whatever order they came in.
    const double cx = (request.anchor.left + request.anchor.right) / 2.0;
    const double cy = (request.anchor.bottom + request.anchor.top) / 2.0;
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
    const std::vector<LabelSide>& sides = request.sides.empty() ? UsualSides() : request.sides;
    // A text that may cover marks tries every side clear of them first.
    const int passes = request.overMarks ? 2 : 1;
    bool done = false;
    for (int pass = 0; pass < passes && !done; ++pass) {
      for (LabelSide side : sides) {
        double x, y;
        const LabelBox box = Candidate(request.anchor, request.extent, side, kGap, x, y);
        if (!Fits(box, request, pass == 1)) continue;
        PlacedLabel placed;
        placed.request = std::move(request);
        placed.x = x;
        placed.y = y;
        placed.box = box;
        m_placed.push_back(std::move(placed));
        done = true;
        break;
      }
    }
  }
  m_requests.clear();
  return m_placed;
}
