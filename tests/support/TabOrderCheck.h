#pragma once
// The order Tab goes in, held against the order the screen shows: GTK's Tab goes through a window's
// controls in the order of the window tree, the screen shows them in the order of their sizers, and a
// control made before another one but placed after it is reached out of turn. And the order the keys
// themselves take, pressed on the keyboard: what the toolkit's own controls do with them.
#include <string>
#include <vector>

class wxBookCtrlBase;
class wxWindow;

namespace kvtest {

// The controls below `top` that Tab stops at, in the order Tab reaches them: the window tree, a
// table, a notebook's tabs and a control made of parts of its own one stop each. Hidden and disabled
// controls count (they keep their place for when they come), every page of a notebook in turn, and
// tabs below their pages after them.
std::vector<wxWindow*> TabStops(wxWindow* top);

// The same controls in the order the screen shows them: the order of the sizers that place them,
// a window without a sizer in the order of the window tree.
std::vector<wxWindow*> ScreenStops(wxWindow* top);

// One line per place where Tab leaves the screen's order: after a control Tab goes to another one
// than the screen shows next; and one per control the user works with the mouse that Tab never
// reaches.
std::vector<std::string> TabOrderFaults(wxWindow* top);

// Where the keyboard is in a window: the control that holds it (its widget or a part of it, a
// choice's button, a table's cells) and, in a table, the current cell.
struct KeyboardStop {
  wxWindow* control = nullptr;  // null while nothing in the window has the keyboard
  int row = -1;
  int col = -1;
  bool operator==(const KeyboardStop& other) const {
    return control == other.control && row == other.row && col == other.col;
  }
  bool operator!=(const KeyboardStop& other) const { return !(*this == other); }
};

// Where the keyboard is in the window of `inside`, as GTK has it.
KeyboardStop KeyboardAt(wxWindow* inside);

// The place for a message.
std::string Describe(const KeyboardStop& stop);

// Where the keyboard goes from the notebook's tabs as Tab (or Shift+Tab) is pressed on the keyboard,
// key by key, until it is back on the tabs, which come last. A key that leaves the keyboard where it
// was, or a round longer than `limit` keys, ends it early.
std::vector<KeyboardStop> KeyboardRoundFromTabs(wxBookCtrlBase* book, bool forward, size_t limit = 300);

}  // namespace kvtest
