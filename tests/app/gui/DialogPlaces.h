#pragma once
// Every place of a started program that opens a dialog, as the user opens it there: the map's
// satellite list and its pop-up menu, the sky's and the chart's pop-up menus, the main menu, the
// calculations page's Save, and inside the satellite database dialog the dialogs it opens itself. One list for every test that walks the
// dialogs (how they fit the screen, how they answer the keyboard), so that a dialog added to one is
// checked by all.
#include <wx/button.h>
#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "astro/Planet.h"
#include "observations/Measurement.h"

class CSatList;

namespace apptest {

// Selects the satellite's row alone in the list and right-clicks it, as the user does.
void RightClickRow(CSatList* list, int satellite);

struct DialogPlace {
  std::string place;  // where the user is: "map list", "sky pop-up", "main menu", ...
  std::string name;   // the dialog, in words joined by "_"
  wxWindow* page;     // the main window's page shown while the place is used
  int choose;         // the pop-up menu's item, 0 where no pop-up menu comes
  std::function<void()> open;
  std::vector<std::type_index> dialogs;  // the dialogs that come, in order
  // Runs while the first dialog is open, to open the dialogs it opens itself (the rest of `dialogs`).
  std::function<void(wxDialog*)> inside = {};
  std::string Title() const { return place + " " + name; }
};

// The places of the program started in the test; while the object lives a view's pop-up menu is
// answered with the item of the place last shown, as a click on it sends it.
class DialogPlaces {
 public:
  DialogPlaces();
  ~DialogPlaces();
  const std::vector<DialogPlace>& All() const { return m_places; }
  // Shows the place's page, waits until it is on the screen, and readies its pop-up menu's answer.
  // False when the page does not come.
  bool Show(const DialogPlace& place);

 private:
  MeasSet m_measured;
  CSun m_sun;
  int m_choose = 0;
  std::vector<DialogPlace> m_places;
};

// The buttons of an options page that open a dialog: those of the settings and those of the result
// columns.
std::vector<wxButton*> OptionsPageDialogButtons(wxWindow* page);

}  // namespace apptest
