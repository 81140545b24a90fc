#pragma once
// The main window's menus as data: every item of the six top menus with its caption key, accelerator
// text, kind and page class, and the items of the submenus. The frame builds its menu bar from these
// tables; keeping them free of window code lets the tests check them without a display.
#include <string>
#include <vector>

enum TopMenu { MENU_COMMON, MENU_SKY, MENU_MAP, MENU_SATELLITES, MENU_TIME, MENU_HELP, MENU_COUNT };

enum class MenuKind { Normal, Check, Radio, Separator, Submenu };

// The submenus built by their own builders.
enum class SubmenuKind { None, FindStar, Fov, VisMag, SkySatSource, MapSatSource };

struct MenuEntry {
  TopMenu menu;
  int id;  // -1 for a separator
  const char* captionKey;
  const char* accelerator;
  MenuKind kind;
  int pageClass;
  SubmenuKind submenu;
};

// Caption keys of the top menus, in menu-bar order.
extern const char* const kTopMenuKeys[MENU_COUNT];

// Every item of the top menus, in the order they are appended.
const std::vector<MenuEntry>& MainMenuEntries();
// The fixed items of a submenu (the field-of-view submenu's fixed items; its presets are added by
// FovPresetCaption). The page class of a submenu's items is that of the submenu's own entry.
const std::vector<MenuEntry>& SubmenuEntries(SubmenuKind kind);

// The notebook page that is shown.
enum class ShownPage { Calculations, Sky, Chart, Map };

// Whether a command of that page class is enabled while the page is shown. Class 1: any page;
// 3 sky; 4 chart; 5 map; 7 sky or chart; 8 and 9 any view; anything else: never.
bool IsPageClassEnabled(int pageClass, ShownPage page);

// Menu text of an item: the caption, a tab, the accelerator (the tab is there also without one).
std::string MenuItemText(const std::string& caption, const std::string& accelerator);

// Caption of a field-of-view preset item, e.g. "30.0°, eq. mount, hor. flip" (UTF-8).
std::string FovPresetCaption(double fovDegrees, bool equatorialMount, bool verticalFlip, bool horizontalFlip);
