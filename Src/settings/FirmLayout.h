#pragma once
// Layout that never gives a control less room than its minimum. A window smaller than what its sizer
// needs (before it has its real size, or made small by the user) lays the sizer out at the sizer's
// minimum and cuts the rest off at its edge: a control squeezed below its own minimum is drawn broken
// by the toolkit, and GTK reports every such control on the error output.
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/toplevel.h>

#include <initializer_list>
#include <utility>

// Lays the window's sizer out over the client area, but never smaller than the sizer's minimum.
// False when the window has no sizer.
bool LayOutFirmly(wxWindow& window);

// Has the toolkit give the windows of `window`'s top-level window the places and sizes their layout
// asked for at once, not only before it next draws: a paint forced in between (the status bar forces
// one with every new text) would draw them where they were, a notebook's new tabs with a negative width.
void PlaceNow(wxWindow& window);

// Gives a top-level window that was never shown its size in the window system before it is shown. Under a
// window manager the toolkit makes a window whose frame it cannot measure yet 2 x 1 pixels while it asks
// the manager for the frame's size, and shows it at that size: every control is laid out in no room for
// a moment, and the manager keeps that size as the one the window goes back to when it is un-maximised.
void SizeBeforeFirstShow(wxTopLevelWindow& window);

// A top-level window can be made no smaller than its sizer needs (nor need more than the screen's work
// area): a window manager lets the user drag a window down to its least size, which the toolkit puts at
// its menu bar alone, and a window smaller than its contents has every control laid out in no room.
// `wanted` is client room kept beyond the sizer's need for contents that can do with less but are
// better whole (a tool column with an overflow menu); it never makes the sizer lay anything out
// larger. Set again once the window is shown, when the size of the manager's frame around it is known.
void KeepRoomForContents(wxTopLevelWindow& window, const wxSize& wanted = wxSize());

// The scroll bars of a scrolled window get a place of their own beside its contents and stay drawn
// while there is more to see: the toolkit's overlay bars are drawn over the contents, and only while
// the pointer moves over them, so nothing would tell that the contents go on.
void KeepScrollBarsBesideContents(wxWindow& scrolled);

// The least size at which a scrolled window draws its scroll bars whole (pixels): each bar's least
// length beside the other bar's thickness. Laid out smaller, the toolkit squeezes a bar below its
// least length and warns on the error output; a list with more rows and columns than it shows has
// both bars.
wxSize ScrollBarsLeastSize(const wxWindow& scrolled);

// A plain panel that lays its sizer out firmly.
class CFirmPanel : public wxPanel {
 public:
  using wxPanel::wxPanel;
  bool Layout() override { return LayOutFirmly(*this) || wxPanel::Layout(); }
};

// A panel that scrolls sideways when it is narrower than its contents, its scroll bar under them
// (KeepScrollBarsBesideContents).
class CSideScrollPanel : public wxScrolled<wxPanel> {
 public:
  CSideScrollPanel(wxWindow* parent, wxWindowID id = wxID_ANY, long style = wxTAB_TRAVERSAL | wxNO_BORDER);

  // Height of the scroll bar under the contents (pixels).
  int GetScrollBarHeight() const;
  // After the sizer's contents changed: the minimum height holds them and the scroll bar under them,
  // and the scrolled area is as wide as they are.
  void FitContents();

 protected:
  // As high as the contents with the scroll bar under them (a notebook sizes itself by its pages'
  // best sizes).
  wxSize DoGetBestSize() const override;
};

// A panel that scrolls both ways when it is given less room than its contents need, its scroll bars
// beside them. Its best size is its contents' whole size; FitWholeContents lets it give way down to
// `least`, so that a dialog of such panels is laid out at their whole size where the screen has room,
// and on a smaller screen fits it and scrolls to the rest instead of squeezing every control below what
// it needs.
class CScrollPanel : public wxScrolled<wxPanel> {
 public:
  CScrollPanel(wxWindow* parent, const wxSize& least, wxWindowID id = wxID_ANY,
               long style = wxTAB_TRAVERSAL | wxNO_BORDER);

  // A side of -1 is the contents' own with the scroll bar of the other direction beside them: a list
  // that scrolls upright only.
  wxSize GetLeastSize() const;
  void SetLeastSize(const wxSize& least) { m_least = least; }
  // The contents are laid out at their whole size at least, also when the panel is laid out before
  // the scrolled area has been measured (its first size event).
  bool Layout() override;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  wxSize m_least;
};

// Sizes a top-level window to hold the whole contents of its scroll panels (and of the notebooks made
// of them), and lets it be made as small as their least sizes leave it: placed on a screen too small
// for the whole (PlaceCentred), it fits the screen and the panels scroll. The controls of `giveWay`
// (lists, which scroll by themselves) likewise keep their size in the whole and give way down to
// theirs.
void FitWholeContents(wxTopLevelWindow& window,
                      std::initializer_list<std::pair<wxWindow*, wxSize>> giveWay = {});

// A static box whose best size is what its label needs. The toolkit's own is the room its children
// take now, so a sizer around the box would never again give them less than they once had: a panel
// made wider once would keep that width when its window is made smaller.
class CLabelBox : public wxStaticBox {
 public:
  CLabelBox(wxWindow* parent, const wxString& label = wxString());

 protected:
  wxSize DoGetBestSize() const override;
};
