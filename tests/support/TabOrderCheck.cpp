#include "TabOrderCheck.h"

#include <gtk/gtk.h>
#include <wx/bookctrl.h>
#include <wx/control.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <set>

#include "GuiWait.h"
#include "LayoutCheck.h"

namespace kvtest {

namespace {

bool IsStop(wxWindow* w) {
  if (!w->AcceptsFocusFromKeyboard()) return false;
  return w->GetChildren().empty() || dynamic_cast<wxGrid*>(w) || dynamic_cast<wxBookCtrlBase*>(w) ||
         (dynamic_cast<wxControl*>(w) && !dynamic_cast<wxStaticBox*>(w));
}

// Tabs below their page come after it, for the screen and for Tab alike.
bool TabsAfterPages(wxWindow* w) {
  auto* book = dynamic_cast<wxBookCtrlBase*>(w);
  return book && (book->HasFlag(wxBK_BOTTOM) || book->HasFlag(wxBK_RIGHT));
}

void TreeWalk(wxWindow* w, std::vector<wxWindow*>& out) {
  for (wxWindow* child : w->GetChildren()) {
    if (child->IsTopLevel()) continue;
    const bool stop = IsStop(child);
    if (stop && !TabsAfterPages(child)) out.push_back(child);
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) {
      for (size_t p = 0; p < book->GetPageCount(); ++p) TreeWalk(book->GetPage(p), out);
    } else if (!stop) {
      TreeWalk(child, out);
    }
    if (stop && TabsAfterPages(child)) out.push_back(child);
  }
}

class ScreenWalk {
 public:
  explicit ScreenWalk(std::vector<wxWindow*>& out) : m_out(out) {}

  void Contents(wxWindow* w) {
    if (wxSizer* sizer = w->GetSizer()) Sizer(sizer);
    // What no sizer places is placed by hand: in the tree's order after the rest.
    for (wxWindow* child : w->GetChildren()) Window(child);
  }

 private:
  void Window(wxWindow* w) {
    if (w->IsTopLevel() || !m_seen.insert(w).second) return;
    const bool stop = IsStop(w);
    if (stop && !TabsAfterPages(w)) m_out.push_back(w);
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(w)) {
      for (size_t p = 0; p < book->GetPageCount(); ++p) {
        m_seen.insert(book->GetPage(p));
        Contents(book->GetPage(p));
      }
    } else if (!stop) {
      Contents(w);
    }
    if (stop && TabsAfterPages(w)) m_out.push_back(w);
  }

  void Sizer(wxSizer* sizer) {
    // A framed group's controls are the box's own children, placed by the group's sizer.
    auto* framed = dynamic_cast<wxStaticBoxSizer*>(sizer);
    if (framed) m_seen.insert(framed->GetStaticBox());
    for (wxSizerItem* item : sizer->GetChildren()) {
      if (item->IsWindow()) Window(item->GetWindow());
      if (item->IsSizer()) Sizer(item->GetSizer());
    }
    if (framed && framed->GetStaticBox()->GetSizer() == nullptr)
      for (wxWindow* child : framed->GetStaticBox()->GetChildren()) Window(child);
  }

  std::vector<wxWindow*>& m_out;
  std::set<wxWindow*> m_seen;
};

// A control the user works with the mouse, as opposed to one that only shows something. A number's
// arrows are for the mouse beside the field the keyboard types the number into; a tool bar's tools
// are commands of the menu, which has keys of its own.
bool IsWorked(wxWindow* w) {
  return dynamic_cast<wxControl*>(w) && w->GetChildren().empty() && !dynamic_cast<wxStaticText*>(w) &&
         !dynamic_cast<wxStaticBox*>(w) && !dynamic_cast<wxStaticBitmap*>(w) && !dynamic_cast<wxStaticLine*>(w) &&
         !dynamic_cast<wxGauge*>(w) && !dynamic_cast<wxSpinButton*>(w) && !dynamic_cast<wxToolBar*>(w) &&
         !dynamic_cast<wxStatusBar*>(w);
}

void Unreached(wxWindow* w, std::vector<std::string>& faults) {
  for (wxWindow* child : w->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (IsWorked(child) && !child->AcceptsFocusFromKeyboard())
      faults.push_back(Describe(child) + " takes the mouse, and Tab never reaches it");
    if (!IsStop(child)) Unreached(child, faults);
  }
}

}  // namespace

std::vector<wxWindow*> TabStops(wxWindow* top) {
  std::vector<wxWindow*> stops;
  TreeWalk(top, stops);
  return stops;
}

std::vector<wxWindow*> ScreenStops(wxWindow* top) {
  std::vector<wxWindow*> stops;
  ScreenWalk(stops).Contents(top);
  return stops;
}

std::vector<std::string> TabOrderFaults(wxWindow* top) {
  std::vector<std::string> faults;
  const std::vector<wxWindow*> tab = TabStops(top), screen = ScreenStops(top);
  std::map<wxWindow*, size_t> nextOnScreen;
  for (size_t i = 0; i + 1 < screen.size(); ++i) nextOnScreen[screen[i]] = i + 1;
  for (size_t i = 0; i + 1 < tab.size(); ++i) {
    auto next = nextOnScreen.find(tab[i]);
    if (next == nextOnScreen.end() || screen[next->second] == tab[i + 1]) continue;
    faults.push_back("after " + Describe(tab[i]) + " Tab goes to " + Describe(tab[i + 1]) + ", the screen shows " +
                     Describe(screen[next->second]) + " next");
  }
  Unreached(top, faults);
  return faults;
}

namespace {

// The innermost control whose widget is the widget or holds it.
wxWindow* ControlOf(wxWindow* window, GtkWidget* widget) {
  for (wxWindow* child : window->GetChildren())
    if (!child->IsTopLevel())
      if (wxWindow* inner = ControlOf(child, widget)) return inner;
  GtkWidget* own = window->GetHandle();
  return own && (own == widget || gtk_widget_is_ancestor(widget, own)) ? window : nullptr;
}

}  // namespace

KeyboardStop KeyboardAt(wxWindow* inside) {
  wxWindow* top = inside ? wxGetTopLevelParent(inside) : nullptr;
  GtkWidget* focus = top && top->GetHandle() ? gtk_window_get_focus(GTK_WINDOW(top->GetHandle())) : nullptr;
  KeyboardStop stop;
  stop.control = focus ? ControlOf(top, focus) : nullptr;
  // A table's windows (its cells, its labels, the table itself) are one stop, at its current cell.
  for (wxWindow* w = stop.control; w && w != top; w = w->GetParent())
    if (auto* grid = dynamic_cast<wxGrid*>(w)) {
      stop.control = grid;
      stop.row = grid->GetGridCursorRow();
      stop.col = grid->GetGridCursorCol();
    }
  return stop;
}

std::string Describe(const KeyboardStop& stop) {
  if (!stop.control) return "nothing";
  std::string text = Describe(stop.control);
  if (dynamic_cast<wxGrid*>(stop.control))
    text += " at cell " + std::to_string(stop.row) + "," + std::to_string(stop.col);
  return text;
}

std::vector<KeyboardStop> KeyboardRoundFromTabs(wxBookCtrlBase* book, bool forward, size_t limit) {
  book->SetFocus();
  if (!WaitUntil([&] { return KeyboardAt(book).control == book; }, 5.0)) return {};
  std::vector<KeyboardStop> round;
  wxUIActionSimulator keyboard;
  while (round.size() < limit) {
    const KeyboardStop was = KeyboardAt(book);
    keyboard.Char(WXK_TAB, forward ? wxMOD_NONE : wxMOD_SHIFT);
    const bool moved = WaitUntil([&] { return KeyboardAt(book) != was; }, 5.0);
    round.push_back(KeyboardAt(book));
    if (!moved || round.back().control == book) break;
  }
  return round;
}

}  // namespace kvtest
