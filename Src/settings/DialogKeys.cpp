#include "settings/DialogKeys.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

void SetDialogKeys(wxDialog* dialog, wxWindowID enterId, wxWindowID escapeId) {
  // Left to the toolkit, Escape looks for a button with the toolkit's own Cancel id and finds none in
  // a dialog whose buttons carry ids of their own.
  dialog->SetEscapeId(escapeId);
  // The toolkit presses the default button for a field made to read Enter whose Enter nobody took,
  // which closes the dialog under the user's hands (a search field, a date being added).
  dialog->Bind(wxEVT_TEXT_ENTER, [](wxCommandEvent&) {});
  if (enterId == wxID_NONE) return;
  // GTK's one-line fields press the default button on Enter.
  if (auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(enterId))) button->SetDefault();
}

void CloseOnEscape(wxTopLevelWindow* window) {
  // Before any control sees the key: a text field of the window would otherwise take it for itself.
  window->Bind(wxEVT_CHAR_HOOK, [window](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
      window->Close();
    else
      event.Skip();
  });
}

bool PressEnterButton(wxWindow* inside) {
  auto* top = dynamic_cast<wxTopLevelWindow*>(inside ? wxGetTopLevelParent(inside) : nullptr);
  auto* button = top ? dynamic_cast<wxButton*>(top->GetDefaultItem()) : nullptr;
  if (!button || !button->IsShownOnScreen() || !button->IsEnabled()) return false;
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
  return true;
}

namespace {

// The controls of `window` that Tab stops at, in the order of the window tree, which is the order the
// toolkit gives the Tab key. A table, a notebook's tabs and a control made of parts of its own are one
// stop each; boxes and panels only hold stops. Of a notebook only the page shown counts.
void CollectTabStops(wxWindow* window, std::vector<wxWindow*>& stops) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled()) continue;
    const bool leaf = child->GetChildren().empty();
    const bool stop = child->CanAcceptFocusFromKeyboard() &&
                      (leaf || dynamic_cast<wxGrid*>(child) || dynamic_cast<wxBookCtrlBase*>(child) ||
                       (dynamic_cast<wxControl*>(child) && !dynamic_cast<wxStaticBox*>(child)));
    if (stop) stops.push_back(child);
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) {
      if (wxWindow* page = book->GetCurrentPage()) CollectTabStops(page, stops);
    } else if (!stop && !leaf) {
      CollectTabStops(child, stops);
    }
  }
}

}  // namespace

bool FocusNextControl(wxWindow* from, bool forward) {
  wxWindow* top = from ? wxGetTopLevelParent(from) : nullptr;
  if (!top) return false;
  std::vector<wxWindow*> stops;
  CollectTabStops(top, stops);
  auto at = std::find(stops.begin(), stops.end(), from);
  if (at == stops.end() || stops.size() < 2) return false;
  // Past the last control Tab comes round to the first, as it does between the other controls.
  const size_t index = static_cast<size_t>(at - stops.begin());
  const size_t next = forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
  stops[next]->SetFocusFromKbd();
  return true;
}
