#include "settings/NotebookKeys.h"

#include <wx/bookctrl.h>

#include <gtk/gtk.h>

namespace {

// Whether Tab goes through the page before it reaches the tabs: GTK takes the keys in the order the
// tabs and the page lie on the screen, and tabs below the page (or at its far side) come after it.
bool TabsAfterPage(GtkNotebook* book) {
  const GtkPositionType at = gtk_notebook_get_tab_pos(book);
  const bool rightToLeft = gtk_widget_get_direction(GTK_WIDGET(book)) == GTK_TEXT_DIR_RTL;
  return at == GTK_POS_BOTTOM || at == (rightToLeft ? GTK_POS_LEFT : GTK_POS_RIGHT);
}

// GTK's own handling of the keyboard moving into, through and out of a notebook, with one mend: from
// tabs that come after the page, GTK's Shift+Tab goes into the page at its first control (where Tab
// goes in from before the notebook) and the next one out of the notebook, so that the page's other
// controls are never reached backwards. Here it goes to the page's last control, the one Tab left for
// the tabs.
gboolean FocusInNotebook(GtkWidget* widget, GtkDirectionType direction, gpointer) {
  GtkNotebook* book = GTK_NOTEBOOK(widget);
  if (direction == GTK_DIR_TAB_BACKWARD && gtk_widget_is_focus(widget) && gtk_notebook_get_show_tabs(book) &&
      TabsAfterPage(book)) {
    const int shown = gtk_notebook_get_current_page(book);
    GtkWidget* page = shown >= 0 ? gtk_notebook_get_nth_page(book, shown) : nullptr;
    if (page && gtk_widget_child_focus(page, GTK_DIR_TAB_BACKWARD)) return TRUE;
  }
  gboolean moved = FALSE;
  g_signal_chain_from_overridden_handler(widget, direction, &moved);
  return moved;
}

}  // namespace

void ReverseTabExactlyInNotebooks() {
  static const bool installed = [] {
    // The class must exist before its handler can be replaced; it stays for the life of the process.
    g_type_class_ref(GTK_TYPE_NOTEBOOK);
    g_signal_override_class_handler("focus", GTK_TYPE_NOTEBOOK, G_CALLBACK(FocusInNotebook));
    return true;
  }();
  (void)installed;
}

bool PageChangedOnTheTabs(const wxBookCtrlBase* book) {
  GtkWidget* widget = book ? book->GetHandle() : nullptr;
  if (!widget || !gtk_widget_is_focus(widget)) return false;
  // A click on a tab gives the tabs the keyboard too, before the page changes.
  GdkEvent* now = gtk_get_current_event();
  const bool key = now && now->type == GDK_KEY_PRESS;
  if (now) gdk_event_free(now);
  return key;
}
