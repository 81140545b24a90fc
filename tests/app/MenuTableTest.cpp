// The menu tables and the page classes.
#include <gtest/gtest.h>

#include <set>

#include "app/CommandIds.h"
#include "app/MenuTable.h"

namespace {

// One set collects the ids of both menu levels, so a submenu item that reuses a top item's id
// fails the insert just as two equal top items do. The range holds 68 ids and 56 are in use, so
// gaps between ids are fine.
TEST(MenuTable, EveryCommandIdAppearsOnceAndInTheMainWindowsRange) {
  std::set<int> seen;
  auto check = [&](const MenuEntry& e) {
    if (e.kind == MenuKind::Separator) return;
    EXPECT_GE(e.id, 10000);
    EXPECT_LE(e.id, 10067);
    EXPECT_TRUE(seen.insert(e.id).second) << e.id;
  };
  for (const MenuEntry& e : MainMenuEntries()) {
    check(e);
    // The lookup runs for separators and plain items too, so it must return something iterable for
    // them. Items of a submenu are not followed any deeper.
    for (const MenuEntry& s : SubmenuEntries(e.submenu)) check(s);
  }
  // Both satellite-source submenus reuse the two captions with their own ids.
  EXPECT_EQ(seen.size(), 56u);  // 44 items of the top menus, 12 of the submenus
}

TEST(MenuTable, PageClassesEnableTheirPages) {
  using P = ShownPage;
  // Class 1 alone enables the calculations page; classes 0, 2 and 6 enable none, and 8 and 9 give
  // the same result.
  struct Case {
    int pageClass;
    bool calc, sky, chart, map;
  } cases[] = {
      {1, true, true, true, true},     {3, false, true, false, false}, {4, false, false, true, false},
      {5, false, false, false, true},  {7, false, true, true, false},  {8, false, true, true, true},
      {9, false, true, true, true},    {0, false, false, false, false}, {2, false, false, false, false},
      {6, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPageClassEnabled(c.pageClass, P::Calculations), c.calc) << c.pageClass;
    EXPECT_EQ(IsPageClassEnabled(c.pageClass, P::Sky), c.sky) << c.pageClass;
    EXPECT_EQ(IsPageClassEnabled(c.pageClass, P::Chart), c.chart) << c.pageClass;
    EXPECT_EQ(IsPageClassEnabled(c.pageClass, P::Map), c.map) << c.pageClass;
  }
}

TEST(MenuTable, OnTheCalculationsPageOnlyTheCommonCommandsAreEnabled) {
  std::set<int> enabled;
  for (const MenuEntry& e : MainMenuEntries())
    if (e.kind != MenuKind::Separator && IsPageClassEnabled(e.pageClass, ShownPage::Calculations))
      enabled.insert(e.id);
  // Comparing whole sets catches an extra command as well as a missing one; submenu items are not
  // scanned here.
  EXPECT_EQ(enabled, (std::set<int>{ID_FULLSCREEN, ID_NIGHTVISION, ID_OPTIONS, ID_QUIT, ID_SAT_EPHEMERIS,
                                    ID_SAT_FILTER, ID_SAT_DATABASE, ID_ABOUT}));
}

// The tab stays even without a shortcut. The angle is rounded to one decimal, so 179.96 reads
// 180.0, and the vertical flip comes before the horizontal one.
TEST(MenuTable, ItemTextsAndPresetCaptions) {
  EXPECT_EQ(MenuItemText("Quit", ""), "Quit\t");
  EXPECT_EQ(MenuItemText("Options", "F10"), "Options\tF10");
  struct Case {
    double fov;
    bool eq, ver, hor;
    const char* text;
  } cases[] = {
      {30.0, true, false, false, "30.0\xC2\xB0, eq. mount"},
      {2.46, false, true, true, "2.5\xC2\xB0, hor. mount, ver. flip, hor. flip"},
      {0.04, false, false, true, "0.0\xC2\xB0, hor. mount, hor. flip"},
      {179.96, true, true, false, "180.0\xC2\xB0, eq. mount, ver. flip"},
  };
  for (const Case& c : cases) EXPECT_EQ(FovPresetCaption(c.fov, c.eq, c.ver, c.hor), c.text);
}

}  // namespace
