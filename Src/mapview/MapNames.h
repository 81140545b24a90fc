#pragma once
// Where the satellites' names stand on the Earth map. They go through the views' text placer, so the
// map keeps the sky's rule: each name stands beside its satellite's marker (the selected satellite's
// beside its selection box when that is drawn; one whose point lies under another satellite's marker
// beside both), the selected satellite's name first and then the others in the order the map holds
// its satellites, whole inside the map from top to bottom, and never over a name placed before it (two
// spaces of the font apart beside it, the placer's spacing above or below it).
//
// A name covers no satellite's marker nor the selection box; one for which no side fits is left out.
// A crowded map (the whole catalogue shown), whose names could not all fit on it even packed edge to
// edge, would so name next to none: there a name with every side over some marker stands over them
// instead, after all the names with a side clear of them, and never over the selected satellite's
// marker or box. The selected satellite's name always shows, over other markers where it must. The
// map is an endless strip east and west: a name stays whole between the map's left and right edges
// where it has a side there to take (over markers, where it may cover them, rather than across the
// edge). Otherwise, on a crowded map, it is left out; the selected satellite's name, and a name on a
// map with room for all, cross the edge and go on at the other, kept clear of the other names and
// markers across that seam as well.
//
// Map-area pixels as the layer has them: x to the right from 0 at longitude -180 to W, y down from 0
// at the top.
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

// A rectangle between pixel lines: it covers columns left .. right - 1 and rows top .. bottom - 1.
struct MapRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Half the width and height of what a name stands beside: the satellite's marker (16 x 7 pixels,
// centred on its point) and the selection box (26 pixels wide, its corners drawn with a pen 2 pixels
// wide).
constexpr int kMapMarkerHalfWidth = 8;
constexpr int kMapMarkerHalfHeight = 4;
constexpr int kMapSelectionHalfSize = 14;
// The spaces of the font kept between two names beside each other on a row: one would read as the
// space inside a name.
constexpr int kMapNameSpaces = 2;

// One satellite drawn on the map; its marker is kept clear even when its name is empty.
struct MapName {
  int satellite = -1;  // the satellite database's index
  wxString text;
  wxPoint point;        // the satellite's pixel, the centre of its marker
  wxSize size;          // the text as the map's font measures it
  bool selected = false;
};

struct MapPlacedName {
  int satellite = -1;
  wxString text;
  wxPoint origin;  // the top left corner the text is drawn at (it may lie off the map across the seam)
  MapRect box;     // what the text takes there (its size made even, so a pixel more where it is odd)
  MapRect mark;    // what it stands beside: its marker, grown to the box and markers its point lies in
};

// The rectangle a name of a satellite at `point` stands beside.
MapRect MapMarkerRect(const wxPoint& point);
MapRect MapSelectionRect(const wxPoint& point);

// Places the names on a map of width x height pixels; `wordSpace` is the width of a space in their
// font, `selectionBox` whether the selection box is drawn round the selected satellite. Returns the
// names that found a place in the order they were placed: the selected one first, then those with a
// side clear of the markers and then those over markers, each in their order in `names`.
std::vector<MapPlacedName> PlaceMapNames(const std::vector<MapName>& names, int width, int height, int wordSpace,
                                         bool selectionBox);
