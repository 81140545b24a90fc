#pragma once
// The order Tab goes in, held against the order the screen shows: GTK's Tab goes through a window's
// controls in the order of the window tree, the screen shows them in the order of their sizers, and a
// control made before another one but placed after it is reached out of turn.
#include <string>
#include <vector>

class wxWindow;

namespace kvtest {

// The controls below `top` that Tab stops at, in the order Tab reaches them: the window tree, a
// table, a notebook's tabs and a control made of parts of its own one stop each. Hidden and disabled
// controls count (they keep their place for when they come), every page of a notebook in turn.
std::vector<wxWindow*> TabStops(wxWindow* top);

// The same controls in the order the screen shows them: the order of the sizers that place them,
// a window without a sizer in the order of the window tree.
std::vector<wxWindow*> ScreenStops(wxWindow* top);

// One line per place where Tab leaves the screen's order: after a control Tab goes to another one
// than the screen shows next; and one per control the user works with the mouse that Tab never
// reaches.
std::vector<std::string> TabOrderFaults(wxWindow* top);

}  // namespace kvtest
