#pragma once
// The Earth map's plate carree projection and the figures drawn on it, in map-area pixels: x runs
// from longitude -180 at 0 to +180 at W, y from latitude 90 at 0 to -90 at H. The map scrolls east
// and west without end, so a figure that crosses the left or right edge (the seam) continues at the
// other one. Everything here is plain arithmetic on pixels and pictures; the drawing window hands
// the line segments to its device context.
#include <wx/colour.h>
#include <wx/image.h>

#include <functional>

struct GroundFootprint;
class TrackPointList;

// A straight line between two pixels.
using MapLineSink = std::function<void(int x1, int y1, int x2, int y2)>;
// A line of the ground track; shadow says which of the two track colours it takes.
using MapTrackSink = std::function<void(int x1, int y1, int x2, int y2, bool shadow)>;

// Pixel of a point of the Earth (degrees; any longitude), rounded half up. A map without width or
// height puts every point at 0.
void MapLatLonToPixel(double latitude, double longitude, int width, int height, int& x, int& y);
// The point under a pixel of the map area (0..W, 0..H, both ends included) with the map scrolled by
// `scroll` degrees; longitude in (-180, 180]. False outside the area and for an area without width
// or height.
bool MapPixelToLatLon(int x, int y, int width, int height, double scroll, double& latitude, double& longitude);
// The scroll offset (degrees, [0, 360)) after a drag of dx pixels; a drag to the right moves the map
// content to the right. Unchanged for a map without width.
double MapScrolled(double scroll, int dx, int width);
// The column (0 .. W - 1) that lies `degrees` east of column 0, rounded half up: the scroll's column
// at the map's left edge, or a meridian's on the scrolled map. Both edges are one meridian, so an
// angle that rounds to the right edge (a scroll a hair short of 360 after many small drags) is
// column 0: a painter handed W - column as a width never gets 0. Always 0 for a map without width.
int MapColumn(double degrees, int width);

// A track segment from (px, py) to (x, y): one line, or, when the points lie more than half the
// width apart, two lines that meet the right and left edges at the same interpolated height.
void SplitAtSeam(int px, int py, int x, int y, int width, const MapLineSink& line);
// The same with every height kept 2 pixels inside the top and bottom edges; returns the kept height
// of (x, y), which the next segment starts from.
int SplitAtSeamClamped(int px, int py, int x, int y, int width, int height, const MapLineSink& line);

// The small circle of angular radius `radius` (degrees) around (latitude, longitude): 101 points,
// the last back at the first, joined by SplitAtSeamClamped.
void TraceSmallCircle(double radius, double latitude, double longitude, int width, int height,
                      const MapLineSink& line);
// A flare footprint's outline: the rays that meet the Earth joined in ring order, a gap wherever a
// ray misses it.
void TraceFootprintRing(const GroundFootprint& footprint, int width, int height, const MapLineSink& line);
// The ground track's lines; fewer than three points draw nothing. A segment between two points in
// shadow takes the shadow colour, one between two sunlit points the track colour, and one that
// enters or leaves the shadow the colour of the segment before it (the first point's own for the
// first segment).
void TraceGroundTrack(const TrackPointList& track, int width, int height, const MapTrackSink& line);

// Earth-central angle (degrees) from the point under a satellite at height km to its horizon.
double RadioHorizonRadius(double heightKm);
// Angular distance (degrees) from the point under a body at distance km from the Earth's surface to
// the line where the body stands at elevation degrees.
double HorizonCircleRadius(double distanceKm, double elevationDeg);

// ---- Pictures ----

// A line of one colour into the picture, both ends included; pixels outside are left out.
void RasterLine(wxImage& image, int x1, int y1, int x2, int y2, const wxColour& colour);
// Fills the region around the seed (4-connected) with `fill` up to pixels of the border colour. A
// seed outside the picture or on the border colour fills nothing.
void FloodFillToBorder(wxImage& image, int seedX, int seedY, const wxColour& fill, const wxColour& border);
// Every pixel of target (from its top left) ORed, byte by byte, with the source's pixel at
// (sourceX + x, sourceY + y), where the source has one.
void OrImageInto(wxImage& target, const wxImage& source, int sourceX, int sourceY);
// The 16 x 8 satellite marker in a colour: the colour ANDed with the icon's pixels (pixels the
// icon's mask hides, or that it lacks, keep the colour); black becomes transparent.
wxImage TintedMarker(const wxImage& icon, const wxColour& colour);
