#pragma once
// Clicks given to a main window through the display server, as the user's hand gives them, and what
// of the window took them. A window kept out of reach by a modal dialog takes none.
#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

class wxBookCtrlEvent;
class wxFrame;
class wxNotebook;

namespace kvtest {

class WindowClicks {
 public:
  // The window with its menu bar and the notebook of its pages; both outlive the object.
  WindowClicks(wxFrame* window, wxNotebook* pages);
  ~WindowClicks();
  WindowClicks(const WindowClicks&) = delete;
  WindowClicks& operator=(const WindowClicks&) = delete;

  // Clicks the tab of a page other than the one shown, then the first menu of the menu bar; `when`
  // names them in `taken`. Returns once the display server has made the clicks: the toolkit handles
  // them when it next looks at the display, at the latest in Settle. A place covered by another
  // window is a failure of the test.
  void Click(const std::string& when);
  // Lets the toolkit handle every click given so far, and closes a menu that one of them opened.
  void Settle();

  // One line for each click the window took: "<when>: a page tab" or "<when>: the menu bar".
  std::string taken;

 private:
  void OnPage(wxBookCtrlEvent& event);
  static void OnMenuShown(GtkWidget*, gpointer self);

  wxFrame* m_window;
  wxNotebook* m_pages;
  std::string m_when;
  std::vector<std::pair<GtkWidget*, gulong>> m_menus;
};

}  // namespace kvtest
