#pragma once
// Where the texts of a view's picture stand. Every layer that writes a text (a satellite's name, a
// time label, a rise or set caption, a compass letter, a grid number, a star's or a constellation's
// name, the ruler's reading) hands it to the view's one placer for the frame instead of printing it.
// At the end of the frame the placer puts the texts down in a fixed order of importance: each one
// next to its point, on the first side of the point where the text lies whole inside the window,
// above the horizon when it must, and clear of every text placed before it (by two spaces of its
// font beside it, by a few pixels above or below it) and of the reserved areas (the head-up display,
// the selection box). Of what the picture draws that a text would hide (the satellites' markers, the
// Sun's, the Moon's and the planets' disks, the selected satellite's track) a text keeps clear
// wherever it has a side clear of it. A text for which no side fits is left out, unless it must show.
//
// From one frame to the next a text keeps the side it took in the last one while that side is still
// allowed, so that texts do not jump about as the picture moves; only the side is kept, never a
// position, and it is checked afresh every frame like any other. Within its rank a text that stood
// somewhere in the last frame chooses before those that did not, so that a text coming back (or
// coming into view) never takes the place of one that stayed; and a text that must leave its side,
// or has none yet, takes where it can one that no other text took in the last frame. A text whose
// point jumped far chooses afresh, and so does every text after Forget (the view was zoomed,
// mirrored, mounted otherwise or moved to another site).
//
// A window may also be an endless strip east and west (the Earth map): there a text may cross the
// left or right edge and continue at the other, and it must be clear of every text, reserved area and
// mark across that seam as well.
//
// Pure geometry in pixels (origin lower left, y up): the horizon is a callback, the text sizes are
// measured by the caller with the font that draws them.
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A rectangle in pixels. A zero-size box is a point.
struct LabelBox {
  double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;

  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
  // True when the two share more than an edge, after this one is grown by `margin` on every side.
  bool Overlaps(const LabelBox& other, double margin = 0.0) const { return Overlaps(other, margin, margin); }
  // The same with `across` added on the left and right and `along` at the top and bottom.
  bool Overlaps(const LabelBox& other, double across, double along) const {
    return left - across < other.right && other.left < right + across && bottom - along < other.top &&
           other.bottom < top + along;
  }
  // Whole inside `outer`, edges included (false for a box with a coordinate that is not a number).
  bool Within(const LabelBox& outer) const;
};

// A straight piece of a line the picture draws, in pixels.
struct LabelSegment {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;

  // True when the segment passes through `box` grown by `margin` on every side (along its edge does
  // not count).
  bool Meets(const LabelBox& box, double margin = 0.0) const;
};

// The importance of a text, the most important first. Right after the selected satellite's name come
// the few texts that orient the observer, however crowded the picture is.
enum class LabelRank {
  SelectedName,   // the selected satellite's name
  Compass,        // the compass letters on the horizon
  RiseSet,        // the rise and set captions of the selected satellite's track
  NearTimeLabel,  // the time labels on either side of its present place
  TimeLabel,      // its other time labels, the nearest in time first
  Ruler,          // the distance ruler's reading
  SatelliteName,  // the other satellites' names
  GridNumber,     // the numbers of the grid lines at the window's border
  StarName,
  ConstellationName,
};

// The sides of its point a text may stand on. Up and Down name the half the text takes on a side:
// RightUp stands right of the point with its lower edge level with it.
enum class LabelSide {
  RightUp, LeftUp, RightDown, LeftDown,        // beside the point, above or below its level
  AboveRight, AboveLeft, BelowRight, BelowLeft,  // over or under the point, starting or ending there
  Right, Left, Above, Below,                    // centred on the point's level or column
};

struct LabelRequest {
  LabelRank rank = LabelRank::GridNumber;
  double order = 0.0;  // within a rank, the smaller first; equal ones in the order they came
  // The point the text belongs to, or the box of what it names (the selection box): the text stands
  // next to it, never over it.
  LabelBox anchor;
  // What the text covers relative to its origin (the pen's start on the baseline), as its font
  // measures it at the scale it is drawn with.
  LabelBox extent;
  // The gap a space leaves between two words in the text's font at its scale: two texts side by side
  // on a row keep more than that apart (kApartSpaces), so that they never read as one name. A compass
  // letter and a rise or set caption stand alone: they keep several word spaces from a neighbour on
  // their row (kAloneSpaces). Between rows the placer's own spacing applies.
  double wordSpace = 0.0;
  // The text must lie wholly above the horizon.
  bool stayAbove = true;
  // For a text that must show (the selected satellite's name on the map, among the other
  // satellites' markers): where every side covers some mark, it takes the first side that covers
  // nothing else rather than be left out.
  bool overMarks = false;
  // For a text that must always show (the selected satellite's name, the compass letters and the
  // selected satellite's rise and set captions, in the sky and on the chart): where no side is
  // clear, it takes one over what is drawn (a
  // satellite's marker, a disk) rather than be left out; where none is clear even so, it stands as
  // near to its point as it can on a side, moved straight away from the point until it is clear of the
  // reserved areas and of the texts placed before it; where even that fails, on its first side that
  // lies inside the window, over whatever is there.
  bool mustShow = false;
  // The sides to try, in order; empty for the usual order (right, left, above, below, then centred).
  std::vector<LabelSide> sides;
  // What the text belongs to, the same from frame to frame (a satellite's number), for the side it
  // keeps; empty: the text is known by its rank and its words.
  std::string key;

  // What the drawing needs; the placer does not look at it.
  std::string text;
  float colour[3] = {1.0f, 1.0f, 1.0f};
  double scale = 1.0;
};

struct PlacedLabel {
  LabelRequest request;  // its anchor grown to the mark the point lies in, if any
  double x = 0.0, y = 0.0;  // the origin the text is drawn at
  LabelBox box;             // what it covers there
  LabelSide side = LabelSide::RightUp;  // the side of its anchor it stands on
};

class LabelPlacer {
 public:
  // Whether a pixel lies above the horizon.
  using HorizonTest = std::function<bool(double x, double y)>;

  // Pixels between a point and its text.
  static constexpr double kGap = 3.0;
  // Pixels kept clear between two texts: between two rows, and at least this much beside each other
  // (where their word spaces ask for more, the larger of the two).
  static constexpr double kSpacing = 2.0;
  // Word spaces between two texts beside each other on a row: one space is the gap inside a name, and
  // two names a space apart read as one ("RHESSI SORCE").
  static constexpr double kApartSpaces = 2.0;
  // Word spaces between a text that stands alone (a compass letter, a rise or set caption) and
  // another one beside it on its row: two spaces still read as one phrase ("W  METEOSAT-9").
  static constexpr double kAloneSpaces = 4.0;

  // How far a text's point may have moved since the last placement, as a share of the window's
  // larger side, for the text to keep its side.
  static constexpr double kSteadyReach = 1.0 / 8.0;
  // Pixels a text keeps clear of a line the picture draws (the line's own width included).
  static constexpr double kLineRoom = 1.0;
  // How far, in its own heights, a text that must show may move out from its point to keep clear of
  // what is drawn before it stands over it.
  static constexpr double kClearReach = 2.0;

  // A new frame: forgets the texts, the reserved areas and the last placement, but not the sides the
  // texts of the last placement took. Without a horizon test every pixel counts as above the
  // horizon. In a window that wraps across, x counts modulo the width: a text needs to lie inside the
  // window from bottom to top only, and may be no wider than the window less the room it keeps from
  // its own copy.
  void Begin(int width, int height, HorizonTest aboveHorizon = {}, bool wrapsAcross = false);
  // An area no text may cover. A mark (the selection box round a satellite, a satellite's marker on
  // the map) is one that a text of a point inside it stands beside, since it cannot stand beside the
  // point itself; a point inside several marks stands beside them all.
  void Reserve(const LabelBox& box, bool mark = false);
  // Something the picture draws that a text would hide: a satellite's marker, a body's disk. A text
  // takes a side clear of all of them where it has one, and is left out where another text took
  // those sides, rather than hide what is drawn; a time label with every side over one of them moves
  // out a little from its point where that is clear of them (another satellite's marker on the
  // label's point), and only where it is not, a text stands over them, over a line rather than a
  // marker, after the texts of its rank that have a clear side. A text that must show takes a side
  // over them before it is moved farther away from its point. Unlike a mark, such an area leaves the
  // anchor of a point inside it as it is (a time label of a track across the Moon stays on the
  // track): a satellite's name stands beside its own marker by having the marker as its anchor.
  void Avoid(const LabelBox& box);
  // A line the picture draws, piece by piece (the selected satellite's track, the distance ruler): a
  // text keeps clear of it as of what Avoid names, its own time labels and captions included.
  void AvoidLine(double x1, double y1, double x2, double y2);
  void Submit(LabelRequest request);
  // Drops the sides of the last placement: the picture's places changed otherwise than by its
  // points moving (a zoom, a mirror, another mount or site), and every text chooses afresh.
  void Forget();
  // Places the texts submitted since Begin, the most important first, and returns those that found a
  // place in that order. A text that was placed the last time tries the side it took then before the
  // others. The submitted texts are used up; the result stays until the next Begin.
  const std::vector<PlacedLabel>& Place();

  const std::vector<PlacedLabel>& GetPlaced() const { return m_placed; }
  const std::vector<LabelBox>& GetReserved() const { return m_reserved; }
  const std::vector<LabelBox>& GetAvoided() const { return m_avoided; }
  const std::vector<LabelSegment>& GetAvoidedLines() const { return m_lines; }
  size_t GetPendingCount() const { return m_requests.size(); }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool WrapsAcross() const { return m_wraps; }

  // Where a text of `extent` stands on `side` of `anchor`, `gap` pixels from it: the box it covers,
  // and its origin in x and y.
  static LabelBox Candidate(const LabelBox& anchor, const LabelBox& extent, LabelSide side, double gap, double& x,
                            double& y);
  // The usual order of the sides.
  static const std::vector<LabelSide>& UsualSides();
  // The usual order with the given sides moved to its front.
  static std::vector<LabelSide> Preferring(std::initializer_list<LabelSide> first);
  // Pixels kept clear between two texts beside each other on a row.
  static double RoomBeside(const LabelRequest& a, const LabelRequest& b);
  // What a text asks for of that room.
  static double Room(const LabelRequest& request);

 private:
  // The side a text took in the last placement, and where its point was then; or, for a text left
  // out then that had stood somewhere before, the side it last took.
  struct Remembered {
    double x, y;
    LabelSide side;
    bool placed;
    LabelBox box;  // where it stood (placed only)
  };

  // Whether a text may stand at `box`: Fits asks all of what follows. Allowed: inside the window and
  // clear of the reserved areas (of the marks too, unless overMarks). ClearOfTexts: the room it keeps
  // from the texts placed before it. AboveWhereItMust: above the horizon where it must be, which costs
  // the most in a view and is asked last.
  bool Fits(const LabelBox& box, const LabelRequest& request, bool overMarks) const;
  bool Allowed(const LabelBox& box, const LabelRequest& request, bool overMarks) const;
  // `margin`: pixels more on every side (a text coming back, see ReturnMargin).
  bool ClearOfTexts(const LabelBox& box, const LabelRequest& request, double margin = 0.0) const;
  bool AboveWhereItMust(const LabelBox& box, const LabelRequest& request) const;
  // What texts avoid that lies near `region`: the areas and the pieces of lines filed under the cells
  // it reaches into, each once.
  void NearAvoided(const LabelBox& region);
  // Whether `box` hides one of those found last by NearAvoided, not counting those that meet
  // `besides` where it is given.
  bool HidesNear(const LabelBox& box, const LabelBox* besides = nullptr) const;
  // The same for the areas alone, without the lines.
  bool HidesAreaNear(const LabelBox& box) const;
  // Whether a line's piece, or one of its copies a window's width to either side in a window that
  // wraps across, passes through `box` grown by kLineRoom.
  bool LineMeets(const LabelSegment& line, const LabelBox& box) const;
  // A side of a text, on a pass that may cover marks or not.
  struct Spot {
    LabelSide side;
    bool overMarks;
    // Over an area of what texts avoid (a marker, a disk), not only over a line.
    bool overArea;
  };
  // Puts the text on the first of `sides` where it fits clear of what texts avoid, the point it was
  // submitted at being (px, py). Sets `free` when one of the sides is clear of that and otherwise
  // allowed, whether or not a text took it, and lists in `over` the sides inside the window and
  // clear of the reserved areas that are over what texts avoid. Past the first of `sides` when
  // `kept` (the side it kept from the last frame), a side where no other text stood in the last
  // frame wins over one where another did; of a text that stood somewhere then (`own`), the side
  // nearest to that.
  // A text coming back keeps `margin` pixels more from the texts and what is drawn.
  bool PlaceOnSide(LabelRequest& request, const std::string& identity, std::vector<LabelSide>& sides, bool kept,
                   const LabelBox* own, double margin, bool& free, std::vector<Spot>& over, double px, double py);
  // Whether every side of a text whose point (px, py) lies in the window, above the horizon where it
  // must be, leaves the window or reaches beyond the horizon, none of them meeting a reserved area:
  // only the edges keep it from its point (a satellite low in empty sky, its long name beside it).
  bool HemmedInByEdges(const LabelRequest& request, const std::vector<LabelSide>& sides, double px, double py) const;
  // Puts the text on the first of `spots` where it fits (clear of the texts placed before it by
  // `margin` more, above the horizon where it must be), of those over a line only before those over
  // an area: a line shows on either side of a text, a satellite's marker under one is hidden.
  bool PlaceOver(LabelRequest& request, const std::vector<Spot>& spots, double margin, double px, double py);
  // What the last placement knew of the text of this frame whose point is at (x, y): of the texts
  // of the same kind and key (or words) then, the one whose point was nearest, if it was within
  // reach; null when there was none.
  const Remembered* Recall(const std::string& identity, double x, double y) const;
  // The room more that a text left out in the last frame, after it had stood somewhere, needs to come
  // back than to stay: a word space of its font, the spacing at least. A gap to a neighbour that
  // shrinks and grows by a pixel as the points move never makes a text blink.
  static double ReturnMargin(const LabelRequest& request);
  // Whether `box` meets where another text than `identity` stood in the last placement.
  bool TakenLast(const LabelBox& box, const std::string& identity) const;
  // Orders the sides from `from` on: those that would not cover where another text stood in the last
  // placement first; within each group, the nearest to `own` (where the text stood then) first, in
  // whole heights of the text, and else in their order.
  void PreferNearLast(const LabelRequest& request, const std::string& identity, const LabelBox& own,
                      std::vector<LabelSide>& sides, size_t from) const;
  // For a text that must show and fits on no side: the side and distance from its anchor nearest to
  // it where it is clear of the reserved areas and the placed texts (and, when `clearOfDrawn`, of
  // what texts avoid), no farther than `reach` beyond the usual gap, keeping `margin` more from the
  // texts (one coming back); with `slide`, a side that leaves the window slid back into it along
  // its edge while it still stands over, under or beside its point; false when there is none. The
  // kept side (the first of `sides` when `kept`) wins unless another is nearer by more than the
  // text's height.
  bool PlaceAway(const LabelRequest& request, const std::vector<LabelSide>& sides, bool kept, bool clearOfDrawn,
                 double reach, double margin, bool slide, LabelBox& box, double& x, double& y, LabelSide& side);
  void Put(LabelRequest& request, const LabelBox& box, double x, double y, LabelSide side, double px, double py);
  // The grid cells `box` reaches into: rows clamped to the window; columns clamped to it as well, or
  // in a window that wraps across counted on past its edges (a column c is column c modulo the
  // number of columns), each at most once.
  void Cells(const LabelBox& box, int& firstColumn, int& lastColumn, int& firstRow, int& lastRow) const;
  // The same for the cells where what may meet `region` is filed.
  void CellsNear(const LabelBox& region, int& firstColumn, int& lastColumn, int& firstRow, int& lastRow) const;
  // The index of the cell of a row and a column (counted on past the window's edges in a strip).
  size_t Cell(int row, int column) const {
    return static_cast<size_t>(row) * m_columns + ((column % m_columns) + m_columns) % m_columns;
  }
  // Files `index` under every cell `box` reaches into.
  void File(const LabelBox& box, std::vector<std::vector<size_t>>& cells, size_t index) const;

  // About the size of a grid cell in pixels: a few texts high, a text or two wide.
  static constexpr double kCell = 64.0;
  // Whether `box`, grown as LabelBox::Overlaps grows it, meets `other` or, in a window that wraps
  // across, one of its copies a window's width to either side.
  bool Meets(const LabelBox& box, const LabelBox& other, double across, double along) const {
    return m_wraps ? MeetsAcross(box, other, across, along) : box.Overlaps(other, across, along);
  }
  bool MeetsAcross(const LabelBox& box, const LabelBox& other, double across, double along) const;
  // `box` moved by whole window widths until its centre lies within half a width of x (unchanged in
  // a window that does not wrap across).
  LabelBox Nearest(const LabelBox& box, double x) const;

  int m_width = 0, m_height = 0;
  bool m_wraps = false;
  HorizonTest m_aboveHorizon;
  std::vector<LabelRequest> m_requests;
  std::vector<LabelBox> m_reserved;
  std::vector<bool> m_reservedMark;  // for each reserved area, whether it is a mark
  std::vector<LabelBox> m_marks;
  std::vector<LabelBox> m_avoided;
  std::vector<LabelSegment> m_lines;  // in pieces no longer than a cell
  std::vector<PlacedLabel> m_placed;
  std::vector<std::pair<double, double>> m_placedPoints;  // the point of each placed text, as submitted
  std::vector<size_t> m_placedFrom;                       // and the request it came from
  size_t m_placing = 0;                                   // the request being placed
  std::vector<double> m_placedRoom;                       // the room each placed text asks for beside it
  double m_widestRoom = kSpacing;                         // the most of them
  // The placed texts by the cells their boxes reach into, row after row.
  int m_columns = 1, m_rows = 1;
  double m_columnsPerPixel = 1.0, m_rowsPerPixel = 1.0;
  std::vector<std::vector<size_t>> m_cells;
  // What texts avoid, by the same cells: the areas, the pieces of lines.
  std::vector<std::vector<size_t>> m_avoidedCells, m_lineCells;
  // Those near the text being placed, and for each area and piece the last search that met it.
  std::vector<size_t> m_nearAvoided, m_nearLines;
  std::vector<unsigned> m_avoidedSearch, m_lineSearch;
  unsigned m_search = 0;
  // The sides of the last placement, by the texts' kind and key or words.
  std::unordered_map<std::string, std::vector<Remembered>> m_remembered;
  // The boxes of the last placement, by the same cells, and what each one's text was.
  std::vector<LabelBox> m_lastBoxes;
  std::vector<std::string> m_lastIdentities;
  std::vector<std::vector<size_t>> m_lastCells;
};
