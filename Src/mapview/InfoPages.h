#pragma once
// The two owner-drawn pages of the map's information notebook: the selected satellite's page (the
// identity lines over four columns: place, orbit, brightness and size, state vector) and the Sun and
// Moon page. Both draw the bottom panel's item storages, which the panel fills, in the night palette
// while the main window's night vision is on.
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>

class CMapBottomPanel;

class CSatInfoPanel : public wxPanel {
 public:
  CSatInfoPanel(wxWindow* notebook, CMapBottomPanel* bottom);
  ~CSatInfoPanel() override;

  // The columns lay themselves out again from the next paint on (a new satellite).
  void ResetColumns();
  // Right edges (pixels) of the four columns so far; they only grow until the next reset, so that
  // columns stay put while their texts get shorter.
  int GetColumnEdge(int column) const { return m_edges[column]; }
  // Measures the items as the next paint will place them and widens the page's minimum size to hold
  // every column; true when it grew (the panel around must then lay itself out again).
  bool FitColumns();

 private:
  // Places the identity lines over the four columns, drawing them when asked; returns the width they take.
  int PlaceItems(wxDC& dc, bool draw);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}

  CMapBottomPanel* m_bottom;
  int m_edges[4] = {0, 0, 0, 0};
  wxColour m_background;
  wxFont m_font;
};

class AstroPanel : public wxPanel {
 public:
  AstroPanel(wxWindow* notebook, CMapBottomPanel* bottom);
  ~AstroPanel() override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}

  wxColour m_background;
  wxFont m_font;
  CMapBottomPanel* m_bottom;
};
