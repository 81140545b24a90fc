/*
 * Holds the menu rows as constant tables and answers questions about them from its arguments
 * alone. A row's page class goes to IsPageClassEnabled together with the shown page to decide
 * whether the command is live, and its submenu kind selects a second table through SubmenuEntries.
 * MenuItemText and FovPresetCaption make the text of items. The tables are built on first use and
 * then stay unchanged, so the references handed out remain valid while the program runs.
 */
#include "app/MenuTable.h"

#include <cmath>
#include <cstdio>

#include "app/CommandIds.h"

// Indexed by TopMenu, so the strings must stand in the order of its enumerators; a string missing
// at the end would leave a null pointer, while one too many does not compile. The header's extern
// declaration gives this const array external linkage, which it would not have by itself.
const char* const kTopMenuKeys[MENU_COUNT] = {"mainfrm_menu_common",     "mainfrm_menu_sky",  "mainfrm_menu_map",
                                              "mainfrm_menu_satellites", "mainfrm_menu_time", "mainfrm_menu_help"};

namespace {
// One-letter names keep a table row on one line.
constexpr MenuKind N = MenuKind::Normal;
constexpr MenuKind C = MenuKind::Check;
constexpr MenuKind R = MenuKind::Radio;
constexpr MenuKind S = MenuKind::Submenu;
constexpr SubmenuKind NoSub = SubmenuKind::None;

// A separator still names its menu, since the rows of all menus share one list. Page class 0 is
// enabled on no page, and the texts are empty rather than null, so a std::string can be made from
// them.
MenuEntry Sep(TopMenu menu) { return {menu, -1, "", "", MenuKind::Separator, 0, NoSub}; }
}  // namespace

const std::vector<MenuEntry>& MainMenuEntries() {
  // The menu field, not the position, says where a row belongs: the satellites rows stand before
  // the map rows although the enum has them the other way round. Within one menu the order of rows
  // is the order of items. Page classes may differ inside a menu: with the map shown, ID_TIME_SET
  // (8) is enabled and ID_ADD_EVENT (7) is not.
  static const std::vector<MenuEntry> entries = {
      {MENU_COMMON, ID_FULLSCREEN, "mainfrm_menu_fullscreen", "F11", N, 1, NoSub},
      {MENU_COMMON, ID_NIGHTVISION, "mainfrm_menu_nightvision", "Ctrl-N", N, 1, NoSub},
      Sep(MENU_COMMON),
      {MENU_COMMON, ID_OPTIONS, "mainfrm_menu_options", "F10", N, 1, NoSub},
      Sep(MENU_COMMON),
      {MENU_COMMON, ID_QUIT, "mainfrm_menu_quit", "", N, 1, NoSub},

      {MENU_SKY, ID_ZOOM_IN, "mainfrm_menu_zoomin", "", N, 7, NoSub},
      {MENU_SKY, ID_ZOOM_OUT, "mainfrm_menu_zoomout", "", N, 7, NoSub},
      Sep(MENU_SKY),
      {MENU_SKY, ID_EQ_MOUNT, "mainfrm_toolbar_eqmount", "", C, 3, NoSub},
      {MENU_SKY, ID_FLIP_VERTICAL, "mainfrm_toolbar_flipver", "", C, 3, NoSub},
      {MENU_SKY, ID_FLIP_HORIZONTAL, "mainfrm_toolbar_fliphor", "", C, 3, NoSub},
      Sep(MENU_SKY),
      {MENU_SKY, ID_LOCK_SAT, "mainfrm_toolbar_locksat", "", C, 7, NoSub},
      {MENU_SKY, ID_GUIDING, "mainfrm_toolbar_guiding", "", C, 7, NoSub},
      {MENU_SKY, ID_DISTANCE, "mainfrm_toolbar_distance", "", C, 7, NoSub},
      Sep(MENU_SKY),
      {MENU_SKY, ID_FINDER, "mainfrm_toolbar_finder", "", N, 7, NoSub},
      {MENU_SKY, ID_MEASUREMENTS, "mainfrm_toolbar_meas", "", N, 7, NoSub},
      Sep(MENU_SKY),
      {MENU_SKY, ID_DAYLIGHT, "mainfrm_menu_daylight", "Ctrl-L", C, 3, NoSub},
      {MENU_SKY, ID_CONSTELLATIONS, "mainfrm_toolbar_showconstelations", "", C, 7, NoSub},
      {MENU_SKY, ID_EQ_GRID, "mainfrm_toolbar_eqgrid", "", C, 7, NoSub},
      {MENU_SKY, ID_HOR_GRID, "mainfrm_toolbar_horgrid", "", C, 7, NoSub},
      {MENU_SKY, ID_MILKYWAY, "mainfrm_toolbar_showmilkyway", "", C, 7, NoSub},
      {MENU_SKY, ID_UMBRA, "mainfrm_toolbar_shadowlevel_umbra", "", C, 7, NoSub},
      {MENU_SKY, ID_PENUMBRA, "mainfrm_toolbar_shadowlevel_penumbra", "", C, 7, NoSub},
      Sep(MENU_SKY),
      {MENU_SKY, ID_FIND_SAT, "mainfrm_menu_findsat", "", N, 7, NoSub},
      {MENU_SKY, ID_FIND_STAR, "mainfrm_menu_findstar", "", S, 7, SubmenuKind::FindStar},
      Sep(MENU_SKY),
      {MENU_SKY, ID_FOV, "mainfrm_menu_fov", "", S, 7, SubmenuKind::Fov},
      {MENU_SKY, ID_VISMAG, "mainfrm_menu_vismag", "", S, 7, SubmenuKind::VisMag},
      {MENU_SKY, ID_INITIAL_VIEW, "mainfrm_menu_initialview", "", N, 7, NoSub},
      Sep(MENU_SKY),
      {MENU_SKY, ID_SKY_SAT_SOURCE, "mainfrm_toolbar_satsource", "", S, 7, SubmenuKind::SkySatSource},

      {MENU_SATELLITES, ID_SAT_LABELS, "mainfrm_toolbar_labels", "", C, 9, NoSub},
      {MENU_SATELLITES, ID_TRACK, "mainfrm_toolbar_track", "", C, 9, NoSub},
      Sep(MENU_SATELLITES),
      {MENU_SATELLITES, ID_SAT_EPHEMERIS, "mainfrm_menu_satephemeris", "", N, 1, NoSub},
      {MENU_SATELLITES, ID_SAT_FILTER, "mainfrm_toolbar_sats_filter", "Ctrl-F", N, 1, NoSub},
      Sep(MENU_SATELLITES),
      {MENU_SATELLITES, ID_SAT_DATABASE, "mainfrm_toolbar_sats_bases", "Ctrl-B", N, 1, NoSub},

      {MENU_MAP, ID_RIGHT_PANEL, "mainfrm_menu_rpanel", "", C, 5, NoSub},
      Sep(MENU_MAP),
      {MENU_MAP, ID_MAP_SAT_SOURCE, "mainfrm_toolbar_satsource", "", S, 5, SubmenuKind::MapSatSource},

      {MENU_TIME, ID_TIME_SET, "mainfrm_menu_time_set", "Ctrl-T", N, 8, NoSub},
      Sep(MENU_TIME),
      {MENU_TIME, ID_REALTIME, "mainfrm_menu_time_realtime", "Ctrl-R", C, 8, NoSub},
      {MENU_TIME, ID_SIMULATION, "mainfrm_menu_time_simulation", "Ctrl-S", C, 8, NoSub},
      Sep(MENU_TIME),
      {MENU_TIME, ID_TIME_FORWARD, "mainfrm_menu_time_forw", "Page up", N, 8, NoSub},
      {MENU_TIME, ID_TIME_BACK, "mainfrm_menu_time_back", "Page down", N, 8, NoSub},
      {MENU_TIME, ID_TIME_NOW, "mainfrm_menu_time_actualtime", "Ctrl-A", N, 8, NoSub},
      Sep(MENU_TIME),
      {MENU_TIME, ID_TIME_SLIDER, "mainfrm_menu_time_tracking_mode", "Ctrl-D", N, 8, NoSub},
      Sep(MENU_TIME),
      {MENU_TIME, ID_ADD_EVENT, "mainfrm_menu_time_addevent", "", N, 7, NoSub},
      {MENU_TIME, ID_EVENT_TABLE, "mainfrm_menu_time_eventTable", "", N, 7, NoSub},

      {MENU_HELP, ID_ABOUT, "mainfrm_menu_about", "", N, 1, NoSub},
  };
  return entries;
}

// The first call builds all the tables, whichever kind is asked for.
const std::vector<MenuEntry>& SubmenuEntries(SubmenuKind kind) {
  static const std::vector<MenuEntry> findStar = {
      {MENU_SKY, ID_FIND_STAR_BSC, "mainfrm_menu_findstar_bsc", "", N, 7, NoSub},
      {MENU_SKY, ID_FIND_STAR_SKY2000, "mainfrm_menu_findstar_sky2000", "", N, 7, NoSub},
      {MENU_SKY, ID_FIND_STAR_TYCHO2, "mainfrm_menu_findstar_tycho2", "", N, 7, NoSub},
  };
  static const std::vector<MenuEntry> fov = {
      {MENU_SKY, ID_SET_FOV, "mainfrm_menu_setfov", "", N, 7, NoSub},
      Sep(MENU_SKY),
      {MENU_SKY, ID_ADD_PRESET, "mainfrm_menu_addpreset", "", N, 7, NoSub},
      {MENU_SKY, ID_CLEAR_PRESETS, "mainfrm_menu_clearall", "", N, 7, NoSub},
  };
  static const std::vector<MenuEntry> visMag = {
      {MENU_SKY, ID_VISMAG_INC, "mainfrm_menu_vismag_inc", "Ctrl-O", N, 7, NoSub},
      {MENU_SKY, ID_VISMAG_DEC, "mainfrm_menu_vismag_dec", "Ctrl-P", N, 7, NoSub},
  };
  static const std::vector<MenuEntry> skySource = {
      {MENU_SKY, ID_SKY_SRC_ALL, "Options_all_static", "", R, 7, NoSub},
      {MENU_SKY, ID_SKY_SRC_SELECTED, "Options_selected_static", "", R, 7, NoSub},
  };
  // Same captions as the sky's pair, but with ids and a page class of their own, so the two
  // choices stay separate commands.
  static const std::vector<MenuEntry> mapSource = {
      {MENU_MAP, ID_MAP_SRC_ALL, "Options_all_static", "", R, 5, NoSub},
      {MENU_MAP, ID_MAP_SRC_SELECTED, "Options_selected_static", "", R, 5, NoSub},
  };
  // Static because the function returns a reference: a local empty vector would be gone when the
  // caller reads it.
  static const std::vector<MenuEntry> none;
  switch (kind) {
    case SubmenuKind::FindStar:
      return findStar;
    case SubmenuKind::Fov:
      return fov;
    case SubmenuKind::VisMag:
      return visMag;
    case SubmenuKind::SkySatSource:
      return skySource;
    case SubmenuKind::MapSatSource:
      return mapSource;
    // With no default case, a compiler can warn when a new SubmenuKind is not handled here.
    case SubmenuKind::None:
      break;
  }
  return none;
}

bool IsPageClassEnabled(int pageClass, ShownPage page) {
  // Tested before the page, so class 1 also holds on the calculations page, where every other
  // class is refused.
  if (pageClass == 1) return true;
  switch (page) {
    case ShownPage::Chart:
      return pageClass == 4 || pageClass == 7 || pageClass == 8 || pageClass == 9;
    case ShownPage::Sky:
      // Sky and chart differ in one class each: ID_EQ_MOUNT (3) is enabled here and disabled on
      // the chart, while ID_ZOOM_IN (7) is enabled on both.
      return pageClass == 3 || pageClass == 7 || pageClass == 8 || pageClass == 9;
    case ShownPage::Map:
      return pageClass == 5 || pageClass == 8 || pageClass == 9;
    case ShownPage::Calculations:
      break;
  }
  return false;
}

std::string MenuItemText(const std::string& caption, const std::string& accelerator) {
  // wxWidgets splits a menu label at the tab and reads what follows as the accelerator, so
  // "Options" and "F10" give "Options\tF10".
  return caption + "\t" + accelerator;
}

std::string FovPresetCaption(double fovDegrees, bool equatorialMount, bool verticalFlip, bool horizontalFlip) {
  // One decimal without the process locale's decimal mark.
  long long tenths = std::llround(std::fabs(fovDegrees) * 10.0);
  char buf[64];
  // The number is printed as two integers, from tenths already rounded: 29.96 gives 300 and
  // "30.0". The sign is put in separately because the integer part of -0.5 is 0 and could not
  // carry it; -0.04 rounds to 0 tenths and prints "0.0" without a minus. The value must be finite
  // and its tenths must fit a long long; even then the text is far shorter than the buffer.
  std::snprintf(buf, sizeof buf, "%s%lld.%lld\xC2\xB0", fovDegrees < 0 && tenths ? "-" : "", tenths / 10, tenths % 10);
  std::string text = buf;
  // The mount is named in either case, a flip only when it is on: 12.34 with no equatorial mount
  // and both flips ends as "12.3°, hor. mount, ver. flip, hor. flip".
  text += equatorialMount ? ", eq. mount" : ", hor. mount";
  if (verticalFlip) text += ", ver. flip";
  if (horizontalFlip) text += ", hor. flip";
  return text;
}
