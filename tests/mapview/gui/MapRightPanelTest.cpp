// The lists beside the map: every loaded satellite and the user's catalogue with their partner
// links, the find box, the context menus and their commands, the satellite source and the sash.
#include <gtest/gtest.h>
#include <wx/radiobox.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include "GuiTestSupport.h"
#include "MapTestSupport.h"
#include "settings/DoubleVar.h"

namespace {

using maptest::MapWorld;
using maptest::WorldOptions;

ITEM* Row(CSatList* list, int i) { return static_cast<ITEM*>(list->GetItemAt(i)); }

// The all-satellites row of a satellite.
ITEM* AllRowOf(CMapRightPanel* panel, int satellite) {
  CSatList* list = panel->GetAllList();
  for (int i = 0; i < list->GetAllItemCount(); ++i)
    if (Row(list, i)->index == satellite) return Row(list, i);
  return nullptr;
}

// Selects exactly these shown rows of the list.
void SelectRows(CSatList* list, const std::vector<int>& shown) {
  for (long i = 0; i < list->GetItemCount(); ++i) list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
  for (int i : shown) list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

int ShownIndexOf(CSatList* list, int satellite) {
  for (int i = 0; i < list->GetItemCount(); ++i)
    if (static_cast<ITEM*>(list->Model().GetShownItemAt(i))->index == satellite) return i;
  return -1;
}

void Send(CSatList* list, wxEventType type, int index) {
  wxListEvent event(type, list->GetId());
  event.SetEventObject(list);
  event.m_itemIndex = index;
  list->GetEventHandler()->ProcessEvent(event);
}

struct Panel : ::testing::Test {
  void SetUp() override {
    world = std::make_unique<MapWorld>(WorldOptions{8, true, false});
    panel = world->map->GetRightPanel();
    all = panel->GetAllList();
    active = panel->GetActiveList();
  }
  // Right-clicks the list with these satellites' rows selected.
  void RightClick(CSatList* list, const std::vector<int>& satellites) {
    std::vector<int> shown;
    for (int s : satellites) shown.push_back(ShownIndexOf(list, s));
    SelectRows(list, shown);
    Send(list, wxEVT_LIST_ITEM_RIGHT_CLICK, shown.empty() ? -1 : shown[0]);
  }
  std::unique_ptr<MapWorld> world;
  CMapRightPanel* panel = nullptr;
  CSatList* all = nullptr;
  CSatList* active = nullptr;
};

TEST_F(Panel, TheListsHoldTheDatabaseAndTheLoadedPartOfTheCatalogue) {
  g_satDatabase->ClearCatalog();
  g_satDatabase->AddToCatalog(2);
  g_satDatabase->AddCatalogEntry(SatEntryInfo("sats.txt", 12345, 1, "06176.50000000", 2453913.0));
  g_satDatabase->AddToCatalog(6);
  world->map->UpdateSatelliteLists(true);
  ASSERT_EQ(all->GetAllItemCount(), g_satDatabase->GetSatCount());
  EXPECT_EQ(all->GetItemCount(), g_satDatabase->GetSatCount());
  ASSERT_EQ(active->GetAllItemCount(), 2);
  EXPECT_EQ(Row(active, 0)->index, 2);
  EXPECT_EQ(Row(active, 1)->index, 6);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Row(active, i)->kind, 2);
    EXPECT_EQ(Row(active, i)->partner, AllRowOf(panel, Row(active, i)->index));
    EXPECT_EQ(AllRowOf(panel, Row(active, i)->index)->partner, Row(active, i));
  }
  EXPECT_EQ(AllRowOf(panel, 3)->partner, nullptr);

  // A catalogue entry removed elsewhere: refilling the active list leaves no link to a deleted row.
  g_satDatabase->RemoveFromCatalog(6);
  world->map->UpdateSatelliteLists(false);
  ASSERT_EQ(active->GetAllItemCount(), 1);
  EXPECT_EQ(AllRowOf(panel, 6)->partner, nullptr);
  EXPECT_EQ(AllRowOf(panel, 2)->partner, Row(active, 0));
}

TEST_F(Panel, TheFindBoxFiltersTheFirstListAndARefillEmptiesIt) {
  wxTextCtrl* find = panel->GetFindBox();
  find->SetValue("sat 9000");
  EXPECT_EQ(all->GetItemCount(), 8);
  find->SetValue("  sat 90003 ");
  ASSERT_EQ(all->GetItemCount(), 1);
  EXPECT_EQ(static_cast<ITEM*>(all->Model().GetShownItemAt(0))->name, "SAT 90003");
  // A leading "!" keeps the rows in which no column holds the text.
  find->SetValue("!sat");
  ASSERT_EQ(all->GetItemCount(), 1);
  EXPECT_EQ(static_cast<ITEM*>(all->Model().GetShownItemAt(0))->name, "DECAYED");
  world->map->UpdateSatelliteLists(false);
  EXPECT_EQ(find->GetValue(), "");
  EXPECT_EQ(all->GetItemCount(), g_satDatabase->GetSatCount());
}

TEST_F(Panel, SeveralRowsOfferOnlyAddingWhichSkipsTheActiveOnesAndKeepsUnloadedEntries) {
  g_satDatabase->ClearCatalog();
  const SatEntryInfo unloaded("old.txt", 12345, 1, "06176.50000000", 2453913.0);
  g_satDatabase->AddCatalogEntry(unloaded);
  g_satDatabase->AddToCatalog(1);
  world->map->UpdateSatelliteLists(false);

  world->choose = kRightMenuAddToActive;
  RightClick(all, {0, 1, 3});
  ASSERT_EQ(world->menus.size(), 1u);
  const viewtest::SeenMenu& menu = world->menus[0];
  EXPECT_EQ(menu.title, "3 satellites");
  const std::vector<int> order = {kRightMenuInfo, kRightMenuEphemeris, kRightMenuOrbitEvolution, 0,
                                  kRightMenuSelect, kRightMenuDeselect, 0, kRightMenuToSky, kRightMenuToChart, 0,
                                  kRightMenuAddToActive, kRightMenuRemoveFromActive};
  EXPECT_EQ(menu.ids, order);
  for (size_t i = 0; i < menu.ids.size(); ++i) {
    if (menu.ids[i] != 0) {
      EXPECT_EQ(menu.enabled[i], menu.ids[i] == kRightMenuAddToActive) << menu.ids[i];
    }
  }

  // Satellite 1 was active already: two rows more, and the catalogue is the list in its order plus
  // the entry whose elements are not loaded.
  ASSERT_EQ(active->GetAllItemCount(), 3);
  EXPECT_EQ(Row(active, 0)->index, 1);
  ASSERT_EQ(g_satDatabase->GetCatalogCount(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g_satDatabase->GetCatalogItem(i)->index, Row(active, i)->index);
  EXPECT_TRUE(g_satDatabase->GetCatalogItem(3)->key.IsEqual(unloaded));
  for (int s : {0, 1, 3}) EXPECT_TRUE(g_satDatabase->IsInCatalog(s)) << s;

  // The active list's menu offers only removing for several rows.
  world->choose = kRightMenuRemoveFromActive;
  RightClick(active, {0, 3});
  EXPECT_TRUE(world->menus.back().IsEnabled(kRightMenuRemoveFromActive));
  EXPECT_FALSE(world->menus.back().IsEnabled(kRightMenuAddToActive));
  ASSERT_EQ(active->GetAllItemCount(), 1);
  EXPECT_EQ(Row(active, 0)->index, 1);
  EXPECT_EQ(AllRowOf(panel, 0)->partner, nullptr);
  EXPECT_EQ(g_satDatabase->GetCatalogCount(), 2);
  EXPECT_TRUE(world->menus.size() == 2 && panel->GetMenuRows().empty());
}

// A second loaded file repeats the sets of the first byte for byte, and an entry names the copy in the
// second: the satellite is active in the list, and changing the list keeps the entry as it is.
TEST_F(Panel, AnEntryNamingTheCopyOfASetInAnotherFileIsActiveAndKept) {
  kvtest::WriteFile(world->dir / "tle/copy.txt", kvtest::ReadFile(world->dir / "tle/sats.txt"));
  world->settings.files.Add("copy.txt");
  const int count = g_satDatabase->GetSatCount();
  ASSERT_TRUE(g_satDatabase->ReloadElements());
  ASSERT_EQ(g_satDatabase->GetSatCount(), count);
  const SatEntryInfo own = g_satDatabase->GetSat(2)->GetEntryInfo();
  const SatEntryInfo copy("copy.txt", own.GetNorad(), own.GetElsetNumber(), own.GetEpochText(), 0.0);
  g_satDatabase->ClearCatalog();
  g_satDatabase->AddCatalogEntry(copy);
  g_satDatabase->AddToCatalog(4);
  world->map->UpdateSatelliteLists(true);
  ASSERT_EQ(active->GetAllItemCount(), 2);
  EXPECT_EQ(Row(active, 0)->index, 2);
  EXPECT_EQ(AllRowOf(panel, 2)->partner, Row(active, 0));

  world->choose = kRightMenuAddToActive;
  RightClick(all, {6});
  ASSERT_EQ(active->GetAllItemCount(), 3);
  ASSERT_EQ(g_satDatabase->GetCatalogCount(), 3);
  EXPECT_TRUE(g_satDatabase->GetCatalogItem(0)->key.IsEqual(copy));
  EXPECT_EQ(g_satDatabase->GetCatalogItem(0)->index, 2);
  EXPECT_EQ(g_satDatabase->GetCatalogItem(1)->index, 4);
  EXPECT_EQ(g_satDatabase->GetCatalogItem(2)->index, 6);
  for (int s : {2, 4, 6}) EXPECT_TRUE(g_satDatabase->IsInCatalog(s)) << s;
}

TEST_F(Panel, OneRowsMenuFollowsItsSelectionElevationAndPartner) {
  g_satDatabase->ClearCatalog();
  world->map->UpdateSatelliteLists(false);
  // A satellite below the horizon at the window's time.
  int below = -1;
  for (int i = 0; i < g_satDatabase->GetSatCount() && below < 0; ++i) {
    SatCalcResult r{};
    if (g_satDatabase->CalcSatAt(i, world->host.time, kCalcLook, &r) && r.elevation <= 0) below = i;
  }
  ASSERT_GE(below, 0);
  world->map->SelectSatelliteAndRedraw(below);
  RightClick(all, {below});
  const viewtest::SeenMenu& menu = world->menus.back();
  EXPECT_EQ(menu.title, g_satDatabase->GetSatName(below));
  EXPECT_TRUE(menu.IsEnabled(kRightMenuDeselect));
  EXPECT_FALSE(menu.IsEnabled(kRightMenuSelect));
  EXPECT_FALSE(menu.IsEnabled(kRightMenuToSky));
  EXPECT_FALSE(menu.IsEnabled(kRightMenuToChart));
  EXPECT_TRUE(menu.IsEnabled(kRightMenuAddToActive));
  EXPECT_FALSE(menu.IsEnabled(kRightMenuRemoveFromActive));
  for (int id : {kRightMenuInfo, kRightMenuEphemeris, kRightMenuOrbitEvolution}) EXPECT_TRUE(menu.IsEnabled(id));

  // Added, then removed through the first list's menu: its partner link goes with the copy.
  world->choose = kRightMenuAddToActive;
  RightClick(all, {below});
  world->choose = 0;
  RightClick(all, {below});
  EXPECT_FALSE(world->menus.back().IsEnabled(kRightMenuAddToActive));
  EXPECT_TRUE(world->menus.back().IsEnabled(kRightMenuRemoveFromActive));
  world->choose = kRightMenuRemoveFromActive;
  RightClick(all, {below});
  EXPECT_EQ(active->GetAllItemCount(), 0);
  EXPECT_EQ(AllRowOf(panel, below)->partner, nullptr);
  world->choose = 0;
  RightClick(all, {below});
  EXPECT_TRUE(world->menus.back().IsEnabled(kRightMenuAddToActive));
  EXPECT_FALSE(world->menus.back().IsEnabled(kRightMenuRemoveFromActive));

  // The commands on the row: deselect, the dialogs and the other views.
  for (int id : {kRightMenuDeselect, kRightMenuInfo, kRightMenuEphemeris, kRightMenuOrbitEvolution, kRightMenuToSky,
                 kRightMenuToChart, kRightMenuSelect}) {
    world->choose = id;
    RightClick(all, {below});
  }
  EXPECT_EQ(world->host.selected, below);
  ASSERT_EQ(world->dialogTitles.size(), 3u);
  EXPECT_TRUE(world->dialogTitles[0].Contains("CSatInfoDlg"));
  EXPECT_TRUE(world->dialogTitles[1].Contains("CEphemerisDlg"));
  EXPECT_TRUE(world->dialogTitles[2].Contains("ElementsChartDlg"));
  EXPECT_EQ(world->host.calls,
            (std::vector<std::string>{"Sky " + std::to_string(below), "Chart " + std::to_string(below)}));
}

TEST_F(Panel, ADecayedSatelliteCannotBeSelectedAndItsMenuIsDisabled) {
  const int decayed = g_satDatabase->GetSatCount() - 1;
  ASSERT_EQ(g_satDatabase->GetSatName(decayed), "DECAYED");
  world->host.time = g_satDatabase->GetSatEpoch(decayed) + 30.0;
  SatCalcResult r{};
  ASSERT_FALSE(g_satDatabase->CalcSatAt(decayed, world->host.time, kCalcLook, &r));
  RightClick(all, {decayed});
  const viewtest::SeenMenu& menu = world->menus.back();
  EXPECT_EQ(menu.title, "DECAYED (decayed)");
  for (size_t i = 0; i < menu.ids.size(); ++i) {
    if (menu.ids[i] != 0) {
      EXPECT_FALSE(menu.enabled[i]) << menu.ids[i];
    }
  }

  Send(all, wxEVT_LIST_ITEM_ACTIVATED, ShownIndexOf(all, decayed));
  EXPECT_EQ(world->host.selected, -1);
  ASSERT_EQ(world->boxes.size(), 1u);
  EXPECT_EQ(world->boxes[0], g_options->Translate("msgbox_satdie"));

  // A row that computes is selected on the map by a double click, also from the filtered list.
  world->host.time = MapWorld::Start();
  panel->GetFindBox()->SetValue("90004");
  Send(all, wxEVT_LIST_ITEM_ACTIVATED, 0);
  EXPECT_EQ(world->host.selected, 3);
  EXPECT_NE(world->Record(3), nullptr);
}

TEST_F(Panel, TheSourceChoiceRedrawsTheMapAndAddingReachesAMapOfActiveSatellites) {
  g_satDatabase->ClearCatalog();
  world->map->UpdateSatelliteLists(false);
  wxRadioBox* source = panel->GetSourceBox();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetSelection(), g_options->SatsSrcEarth->GetValue() - 1);
  source->SetSelection(1);
  wxCommandEvent chosen(wxEVT_RADIOBOX, source->GetId());
  chosen.SetEventObject(source);
  chosen.SetInt(1);
  source->GetEventHandler()->ProcessEvent(chosen);
  EXPECT_EQ(world->map->GetSatSource(), 2);
  EXPECT_EQ(world->host.calls, std::vector<std::string>{"SourceChecks"});
  EXPECT_EQ(world->map->GetMapRecords().size(), 1u);

  world->choose = kRightMenuAddToActive;
  RightClick(all, {4, 5});
  EXPECT_NE(world->Record(4), nullptr);
  EXPECT_NE(world->Record(5), nullptr);

  // The map's own source change shows in the box.
  world->map->SetSatSource(1);
  EXPECT_EQ(source->GetSelection(), 0);

  // The setting forgets the box when the panel goes.
  delete world->frame;
  world->frame = nullptr;
  EXPECT_EQ(g_options->SatsSrcEarth->GetControl(), nullptr);
  g_options->SatsSrcEarth->SetValue(2);
  g_options->SatsSrcEarth->ToControl();
}

TEST_F(Panel, TheSashKeepsItsShareOfTheHeightAndNightVisionReachesBothLists) {
  g_options->MapVerSplitter->SetValue(0.5);
  panel->SetSize(wxSize(400, 500));
  panel->SendSizeEvent();
  wxSplitterWindow* splitter = panel->GetSplitter();
  ASSERT_TRUE(
      kvtest::WaitUntil([&] { return splitter->GetSashPosition() == panel->GetClientSize().GetHeight() / 2; }));
  // Dragged: the splitter asks while it is dragged, then tells.
  splitter->SetSashPosition(300);
  for (wxEventType type : {wxEVT_SPLITTER_SASH_POS_CHANGING, wxEVT_SPLITTER_SASH_POS_CHANGED}) {
    wxSplitterEvent moved(type, splitter);
    moved.SetSashPosition(300);
    splitter->GetEventHandler()->ProcessEvent(moved);
  }
  EXPECT_NEAR(g_options->MapVerSplitter->GetValue(), 300.0 / panel->GetClientSize().GetHeight(), 1e-9);
  // The splitter's own move (its panes fitted into a panel too low for the sash) is not stored.
  const double stored = g_options->MapVerSplitter->GetValue();
  panel->SetSize(wxSize(400, 280));
  panel->SendSizeEvent();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return splitter->GetSashPosition() < 200; })) << splitter->GetSashPosition();
  EXPECT_EQ(g_options->MapVerSplitter->GetValue(), stored);

  // Night vision darkens the rows and the empty area under them alike; by day that area is light.
  auto emptyArea = [](CSatList* list) {
    const wxSize size = list->GetClientSize();
    return kvtest::ScreenColour(list, wxPoint(5, size.y - 5));
  };
  auto expectEmptyAreas = [&](bool night) {
    for (CSatList* list : {all, active}) {
      EXPECT_EQ(list->GetNightPalette(), night);
      EXPECT_TRUE(kvtest::WaitUntil([&] {
        const wxColour c = emptyArea(list);
        return night ? c == wxColour(0, 0, 0) : c.GetLuminance() > 0.8;
      })) << (night ? "night " : "day ") << emptyArea(list).GetAsString().utf8_string();
    }
  };
  expectEmptyAreas(false);
  world->map->SetNightMode(true);
  expectEmptyAreas(true);
  world->map->SetNightMode(false);
  expectEmptyAreas(false);

  wxCommandEvent press(wxEVT_BUTTON, kRightDatabaseButton);
  panel->GetEventHandler()->ProcessEvent(press);
  EXPECT_EQ(world->host.calls, std::vector<std::string>{"Database"});
}

}  // namespace
