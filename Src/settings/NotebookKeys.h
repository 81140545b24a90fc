#pragma once
// The keys on a notebook's tabs, the same in every notebook of the program: Tab and Shift+Tab go
// through the page and its tabs in the order the screen shows them, the one the exact reverse of the
// other, and the arrows (Home, End) go from tab to tab with the keyboard staying on the tabs.

class wxBookCtrlBase;

// From the first call on, Shift+Tab from the tabs of every notebook whose tabs lie after its page
// (below it) goes to the page's last control, as Tab goes from that control to the tabs. Later calls
// do nothing.
void ReverseTabExactlyInNotebooks();

// Whether the page change under way is made by a key pressed on the notebook's tabs (Left, Right,
// Home, End): the keyboard stays there for the next one, and a handler that gives a control of the
// page the keyboard at a page change leaves it on the tabs instead.
bool PageChangedOnTheTabs(const wxBookCtrlBase* book);
