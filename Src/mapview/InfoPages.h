#pragma once
// The two owner-drawn pages of the map's information notebook: the selected satellite's page (the
// identity lines over four groups of lines: place, orbit, brightness and size, state vector) and the
// Sun and Moon page. Both draw the bottom panel's item storages, which the panel fills, in the night
// palette while the main window's night vision is on.
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>

class CMapBottomPanel;

// A page of the information notebook. Its minimum width follows what it shows, so that the notebook
// gives it that room and the panel around scrolls to what it cannot show. The width only grows: the
// page does not jump while its numbers change.
class CInfoPage : public wxPanel {
 public:
  using wxPanel::wxPanel;

  // Measures the contents as they will be shown next and widens the minimum size of the window that
  // shows them to hold them; true when it grew (the panel around must then lay itself out again).
  bool FitContents();

 protected:
  // The width the contents need now (pixels).
  virtual int ContentsWidth() = 0;
  // The window that shows the contents: the page itself, or its control.
  virtual wxWindow* ContentsWindow() { return this; }
};

// The identity lines span the page; under them the four groups go down the page in reading order: a
// group goes under the one before while the page is high enough for it, else it starts a column right
// of the widest group so far. The page asks for the height that lets the orbit and the brightness
// groups share a column, which keeps it narrow enough to stand beside the time controls.
class CSatInfoPanel : public CInfoPage {
 public:
  enum Group { IDENTITY, POSITION, ELEMENTS, PHYSICAL, STATE_VECTOR, GROUP_COUNT };

  CSatInfoPanel(wxWindow* notebook, CMapBottomPanel* bottom);
  ~CSatInfoPanel() override;

  // The columns lay themselves out again from the next paint on (a new satellite).
  void ResetColumns();
  // Right edges (pixels) of the four groups under the identity lines so far (0 is the place group);
  // they only grow until the next reset, so that columns stay put while their texts get shorter.
  int GetColumnEdge(int column) const { return m_edges[column]; }
  // Where the last paint or measurement put a group's lines (client pixels); empty before that.
  const wxRect& GetGroupRect(Group group) const { return m_placed[group]; }

 protected:
  // Every group as the next paint places it.
  int ContentsWidth() override;

 private:
  // Places the identity lines and the four groups, drawing them when asked; returns the width they take.
  int PlaceItems(wxDC& dc, bool draw);
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}

  CMapBottomPanel* m_bottom;
  int m_edges[4] = {0, 0, 0, 0};
  wxRect m_placed[GROUP_COUNT];
  wxColour m_background;
  wxFont m_font;
};

class AstroPanel : public CInfoPage {
 public:
  AstroPanel(wxWindow* notebook, CMapBottomPanel* bottom);
  ~AstroPanel() override;

 protected:
  // The longest line.
  int ContentsWidth() override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent&) {}

  wxColour m_background;
  wxFont m_font;
  CMapBottomPanel* m_bottom;
};
