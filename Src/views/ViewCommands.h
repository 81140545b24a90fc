#pragma once
// The command codes of the sky and chart views (keys and the scene's mouse events), the ids of their
// context menus, and the few things of the outside world the mouse and menu handling wait on or
// read: pop-up menus, modal dialogs, message boxes and the millisecond clock of the double-click
// test. A test replaces these to drive the handling without a user; empty members use the toolkit.
#include <wx/string.h>

#include <cstddef>
#include <functional>

class wxCommandEvent;
class wxDialog;
class wxMenu;
class wxPoint;
class wxWindow;

// Commands of the keys (HandleCommonCommand) and of the scene's mouse events (OnSceneMouseEvent).
enum ViewCommand {
  kViewZoomOut = 7000,
  kViewZoomIn = 7001,
  kViewKeyLeft = 7002,
  kViewKeyRight = 7003,
  kViewKeyUp = 7004,
  kViewKeyDown = 7005,
  kViewTimeForward = 7006,
  kViewTimeBackward = 7007,
  kViewReset = 7008,           // with ctrl
  kViewStarK2Up = 7009,        // with ctrl
  kViewStarK2Down = 7010,      // with ctrl
  kViewStarK1Up = 7013,        // with ctrl
  kViewStarK1Down = 7014,      // with ctrl
  kSceneFirstButtonDown = 7015,
  kSceneFirstButtonUp = 7016,
  kSceneSecondButtonDown = 7017,
  kSceneSecondButtonUp = 7018,
  kSceneMotion = 7019,
};

// Items of the context menus; each handler reads its object from the menu's client data.
enum ViewMenuId {
  kMenuAddToActive = 3434,
  kMenuRemoveFromActive = 3435,
  kMenuAddEvent = 3436,
  kMenuSatelliteInfo = 3437,
  kMenuCenterSatellite = 3438,
  kMenuEphemeris = 3439,
  kMenuDeselectSatellite = 3440,
  kMenuSetTrackTime = 3441,
  kMenuStarInfo = 3442,
  kMenuCenterStar = 3443,
  kMenuDeselectStar = 3444,
  kMenuBodyInfo = 3445,
  kMenuCenterBody = 3446,
  kMenuDeselectBody = 3447,
  kMenuCalcMirror = 3448,
  kMenuMirrors = 3449,
  kMenuFrequencies = 3450,
  kMenuOrbitEvolution = 3451,
  kMenuMeasurementInfo = 3452,
  kMenuGotoMeasurement = 3453,
  kMenuDeselectMeasurement = 3454,
};

struct ViewInteractionHooks {
  // Shows the menu at a client position of the window and returns once it has closed; a chosen
  // command reaches the window before that.
  std::function<void(wxWindow& window, wxMenu& menu, const wxPoint& at)> popupMenu;
  // Runs the dialog modally and returns its end code.
  std::function<int(wxDialog& dialog)> showModal;
  std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* parent)> messageBox;
  // Toolkit local time, milliseconds.
  std::function<long long()> clockMs;
};

ViewInteractionHooks& GetViewInteractionHooks();

// Shows the menu at the mouse pointer over the window (through the hooks when a test set them) and
// returns once it has closed.
void PopupMenuAtPointer(wxWindow& window, wxMenu& menu);
// The dialog run modally, and a message box, through the hooks when a test set them.
int ShowModalDialog(wxDialog& dialog);
int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);

// A satellite menu carries the database index itself as its client data.
void* SatelliteData(int satellite);
// The satellite of the menu a command came from, or -1 when it names none of the database.
int MenuSatellite(wxCommandEvent& event);

// An item of a context menu; an id of 0 is a separator.
struct ViewMenuItem {
  int id;
  const char* captionKey;
};
// Appends the items with their translated captions.
void AppendViewMenuItems(wxMenu& menu, const ViewMenuItem* items, size_t count);

// The translation of a caption key, looked up at its first use and kept until another language is
// loaded; a key not found yet is asked again next time.
const wxString& ViewCaption(const char* key);
// Drops the kept captions (a language file of the same name read again).
void ForgetViewCaptions();
