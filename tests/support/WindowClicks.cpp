#include "WindowClicks.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>

// Last: the X headers define names (None, Status) that the others use.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace kvtest {

namespace {

Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// The middle of a widget on the screen.
wxPoint MiddleOf(GtkWidget* widget) {
  GtkAllocation place;
  gtk_widget_get_allocation(widget, &place);
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
  // A widget without a window of its own is placed in its parent's.
  if (!gtk_widget_get_has_window(widget)) {
    x += place.x;
    y += place.y;
  }
  return {x + place.width / 2, y + place.height / 2};
}

// The server has made the click's events once this returns, and they wait for the toolkit.
void SendClick(const wxPoint& at) {
  Display* display = XDisplay();
  XTestFakeMotionEvent(display, DefaultScreen(display), at.x, at.y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XSync(display, False);
}

std::vector<GtkWidget*> MenuBarItems(wxFrame* window) {
  std::vector<GtkWidget*> items;
  GList* children = gtk_container_get_children(GTK_CONTAINER(window->GetMenuBar()->GetHandle()));
  for (GList* i = children; i; i = i->next) items.push_back(GTK_WIDGET(i->data));
  g_list_free(children);
  return items;
}

}  // namespace

WindowClicks::WindowClicks(wxFrame* window, wxNotebook* pages) : m_window(window), m_pages(pages) {
  m_pages->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &WindowClicks::OnPage, this);
  // A menu of the bar is seen as GTK shows it.
  for (GtkWidget* item : MenuBarItems(m_window))
    if (GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item)))
      m_menus.push_back({menu, g_signal_connect(menu, "map", G_CALLBACK(OnMenuShown), this)});
}

WindowClicks::~WindowClicks() {
  m_pages->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGED, &WindowClicks::OnPage, this);
  for (const auto& [menu, handler] : m_menus) g_signal_handler_disconnect(menu, handler);
}

void WindowClicks::Click(const std::string& when) {
  m_when = when;
  ASSERT_GT(m_pages->GetPageCount(), 1u);
  const std::vector<GtkWidget*> menus = MenuBarItems(m_window);
  ASSERT_FALSE(menus.empty());
  auto* book = GTK_NOTEBOOK(m_pages->GetHandle());
  const int other = m_pages->GetSelection() == 0 ? 1 : 0;
  const wxPoint places[] = {MiddleOf(gtk_notebook_get_tab_label(book, gtk_notebook_get_nth_page(book, other))),
                            MiddleOf(menus.front())};
  for (const wxPoint& at : places) {
    for (wxWindow* w : wxTopLevelWindows)
      if (w != m_window && w->IsShown() && w->GetScreenRect().Contains(at))
        ADD_FAILURE() << when << ": another window covers the main window where it is clicked";
    SendClick(at);
  }
}

void WindowClicks::Settle() {
  wxTheApp->Yield(true);
  GtkWidget* grab = gtk_grab_get_current();
  if (grab && GTK_IS_MENU(grab)) gtk_menu_shell_cancel(GTK_MENU_SHELL(m_window->GetMenuBar()->GetHandle()));
}

void WindowClicks::OnPage(wxBookCtrlEvent& event) {
  taken += m_when + ": a page tab\n";
  event.Skip();
}

void WindowClicks::OnMenuShown(GtkWidget*, gpointer self) {
  auto* clicks = static_cast<WindowClicks*>(self);
  clicks->taken += clicks->m_when + ": the menu bar\n";
}

}  // namespace kvtest
