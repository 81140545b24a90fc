// The satellite database dialog over real element files: updating the active list, Apply and
// Cancel, the element directory, deleting files, reloading beside a running search, and a large
// catalogue.
#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../../../tools/synthetic_tle/SyntheticCatalogue.h"
#include "CatalogueTestSupport.h"
#include "core/SearchWait.h"
#include "core/TextFile.h"
#include "GuiTestSupport.h"
#include "TestSupport.h"
#include "settings/BoolChoiceVar.h"
#include "settings/StringVar.h"

namespace {

using cattest::CatalogueDir;

const char* kOldIss = "25544 | old.txt | 999 | 18020.89808844\n";
const char* kNewIss = "25544 | new.txt | 100 | 18022.50000000\n";
const char* kHst = "20580 | old.txt | 999 | 18020.43993022\n";

std::string Keys(const CSatDlg& dlg) {
  std::string s;
  for (int i = 0; i < dlg.GetActiveList()->GetAllItemCount(); ++i) {
    const ITEM* r = dlg.ActiveRow(i);
    s += wxString::Format("%d/%s/%d%s ", r->GetNorad(), r->GetFileName(), r->GetElsetNumber(), r->partner ? "" : "?")
             .ToStdString();
  }
  return s;
}

std::string CatalogKeys(const UserSatList& list) {
  std::string s;
  for (int i = 0; i < list.Count(); ++i) s += list.Item(i)->FormatLine().ToStdString() + "\n";
  return s;
}

ITEM* FindAll(const CSatDlg& dlg, int norad, const char* file) {
  for (int i = 0; i < dlg.GetAllList()->GetAllItemCount(); ++i)
    if (dlg.AllRow(i)->GetNorad() == norad && dlg.AllRow(i)->GetFileName() == file) return dlg.AllRow(i);
  return nullptr;
}

TEST(SatDlg, UpdateAllMovesEveryActiveRowToTheNewestSetAndRemovesTheDuplicates) {
  CatalogueDir cat(std::string(kOldIss) + kNewIss + kHst);
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  ASSERT_EQ(dlg.GetAllList()->GetAllItemCount(), 3);
  EXPECT_EQ(Keys(dlg), "25544/old.txt/999 25544/new.txt/100 20580/old.txt/999 ");
  ITEM* oldIss = FindAll(dlg, 25544, "old.txt");
  ITEM* newIss = FindAll(dlg, 25544, "new.txt");
  ASSERT_TRUE(oldIss && newIss);
  EXPECT_LT(oldIss->epoch, newIss->epoch);

  dlg.UpdateAll();
  EXPECT_EQ(Keys(dlg), "25544/new.txt/100 20580/old.txt/999 ");
  EXPECT_EQ(dlg.ActiveRow(0)->epoch, newIss->epoch);
  EXPECT_EQ(dlg.ActiveRow(0)->epochText, newIss->epochText);
  EXPECT_EQ(newIss->partner, dlg.ActiveRow(0));
  EXPECT_EQ(dlg.ActiveRow(0)->partner, newIss);
  EXPECT_EQ(oldIss->partner, nullptr);
  EXPECT_EQ(CatalogKeys(dlg.GetWorkingCatalog()), std::string(kNewIss) + kHst);
  EXPECT_TRUE(cat.boxes.empty());

  // Nothing newer: nothing changes and nothing is said.
  dlg.UpdateAll();
  EXPECT_EQ(Keys(dlg), "25544/new.txt/100 20580/old.txt/999 ");
  EXPECT_TRUE(cat.boxes.empty());

  // OK: the database carries the active list, bound to the newest set.
  kvtest::Press(&dlg, ID_SATDLG_OK);
  EXPECT_EQ(cat.reloads, 1);
  ASSERT_EQ(cat.db->GetCatalogCount(), 2);
  const UserSat* iss = cat.db->GetCatalogItem(0);
  ASSERT_GE(iss->index, 0);
  EXPECT_EQ(cat.db->GetSat(iss->index)->GetEpoch(), newIss->epoch);
  EXPECT_TRUE(cat.db->GetSat(iss->index)->IsEnabled());
}

TEST(SatDlg, UpdatingSelectedRowsSaysWhyNothingChanged) {
  CatalogueDir cat(std::string(kNewIss) + "99999 | gone.txt | 1 | 18001.0\n");
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  ASSERT_EQ(Keys(dlg), "25544/new.txt/100 99999/gone.txt/1? ");
  const struct {
    int row;
    const char* key;
  } cases[] = {{0, "msgbox_alreadylatest"}, {1, "msgbox_updatesat"}};
  for (const auto& c : cases) {
    cat.boxes.clear();
    dlg.UpdateSelected({dlg.ActiveRow(c.row)});
    ASSERT_EQ(cat.boxes.size(), 1u) << c.key;
    EXPECT_EQ(cat.boxes[0].text, TranslateKey(c.key));
    EXPECT_EQ(cat.boxes[0].parent, &dlg) << "the box does not stand over the dialog that raised it";
  }
  // Several rows: no box.
  cat.boxes.clear();
  dlg.UpdateSelected({dlg.ActiveRow(0), dlg.ActiveRow(1)});
  EXPECT_TRUE(cat.boxes.empty());
  // An active row on the older set moves to the newer one.
  dlg.RemoveFromActive({dlg.ActiveRow(0)});
  dlg.AddToActive({FindAll(dlg, 25544, "old.txt")});
  ASSERT_EQ(Keys(dlg), "99999/gone.txt/1? 25544/old.txt/999 ");
  dlg.UpdateSelected({dlg.ActiveRow(1)});
  EXPECT_EQ(Keys(dlg), "99999/gone.txt/1? 25544/new.txt/100 ");
  EXPECT_EQ(FindAll(dlg, 25544, "old.txt")->partner, nullptr);
}

TEST(SatDlg, AddingAndRemovingKeepsPartnersAndTheWorkingCatalogue) {
  CatalogueDir cat(kHst);
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  ITEM* hst = FindAll(dlg, 20580, "old.txt");
  ITEM* iss = FindAll(dlg, 25544, "new.txt");
  // Adding an active row again is ignored.
  dlg.AddToActive({hst, iss});
  EXPECT_EQ(Keys(dlg), "20580/old.txt/999 25544/new.txt/100 ");
  EXPECT_EQ(CatalogKeys(dlg.GetWorkingCatalog()), std::string(kHst) + kNewIss);
  // Removing through the all list's row or through the active row itself.
  dlg.RemoveFromActive({hst});
  EXPECT_EQ(hst->partner, nullptr);
  dlg.RemoveFromActive({dlg.ActiveRow(0)});
  EXPECT_EQ(iss->partner, nullptr);
  EXPECT_EQ(Keys(dlg), "");
  EXPECT_EQ(CatalogKeys(dlg.GetWorkingCatalog()), "");
  dlg.AddToActive({hst});
  dlg.ClearActive();
  EXPECT_EQ(hst->partner, nullptr);
  EXPECT_EQ(dlg.GetActiveList()->GetAllItemCount(), 0);
}

// A file holding a set of a loaded file again, with the same two lines under another name: ticking it
// lists the set once, from the file loaded before. An entry of the user's list, chosen from either
// copy, uses that row and goes on naming the file it names, also when the user changes the list.
TEST(SatDlg, ASetHeldByTwoTickedFilesIsListedAndLoadedOnce) {
  const std::string hstLines = kvtest::ReadFile(kvtest::DataPath("catalogue/old.txt")).substr(
      kvtest::ReadFile(kvtest::DataPath("catalogue/old.txt")).find("\n1 20580"));
  struct Case {
    const char* entry;  // the catalogue line of the HST
    const char* key;    // its active row
  } cases[] = {{kHst, "20580/old.txt/999 "},
               {"20580 | copy.txt | 999 | 18020.43993022\n", "20580/copy.txt/999 "},
               // Chosen from each file: the second entry is listed as one an entry stands for already.
               {"20580 | old.txt | 999 | 18020.43993022\n20580 | copy.txt | 999 | 18020.43993022\n",
                "20580/old.txt/999 20580/copy.txt/999? "}};
  for (const Case& c : cases) {
    for (bool change : {false, true}) {
      SCOPED_TRACE(std::string(c.entry) + (change ? " and the list changed" : ""));
      CatalogueDir cat(c.entry);
      cat.dir.Write("tle/copy.txt", "HST COPY" + hstLines);
      CSatDlg dlg(nullptr, wxID_ANY, wxString());
      wxCheckListBox* files = dlg.GetFileList();
      files->Check(files->FindString("copy.txt", true), true);
      dlg.LoadSatellites();
      EXPECT_EQ(dlg.GetAllList()->GetAllItemCount(), 3);
      EXPECT_EQ(FindAll(dlg, 20580, "copy.txt"), nullptr);
      EXPECT_EQ(Keys(dlg), c.key);
      EXPECT_EQ(dlg.ActiveRow(0)->partner, FindAll(dlg, 20580, "old.txt"));
      std::string expected = c.entry;
      if (change) {
        dlg.AddToActive({FindAll(dlg, 25544, "new.txt")});
        expected += kNewIss;
      }
      EXPECT_EQ(CatalogKeys(dlg.GetWorkingCatalog()), expected);

      kvtest::Press(&dlg, ID_SATDLG_OK);
      const wxArrayString loaded = cat.options->LoadTles->GetItems();
      EXPECT_EQ(wxJoin(loaded, '|').utf8_string(), "old.txt|new.txt|copy.txt");
      int first = -1, last = -1;
      ASSERT_TRUE(cat.db->FindSatRange(20580, first, last));
      EXPECT_EQ(first, last);
      EXPECT_EQ(cat.db->GetSat(first)->GetFileName().utf8_string(), "old.txt");
      ASSERT_EQ(cat.db->GetCatalogCount(), static_cast<int>(std::count(expected.begin(), expected.end(), '\n')));
      EXPECT_EQ(cat.db->GetCatalogItem(0)->index, first);
      EXPECT_TRUE(cat.db->IsInCatalog(first));
      EXPECT_TRUE(cat.db->GetSat(first)->IsEnabled());
      std::string entries;
      for (int n = 0; n < cat.db->GetCatalogCount(); ++n)
        entries += cat.db->GetCatalogItem(n)->FormatLine().utf8_string() + "\n";
      EXPECT_EQ(entries, expected);
    }
  }
}

// The lists hold exactly the sets the database loads of the ticked files, read by its own reader:
// a set it refuses (broken columns, a NUL in the epoch) is not listed, so it can neither be made
// active nor reach the user's list on disk.
TEST(SatDlg, TheListsHoldExactlyWhatTheDatabaseLoadsOfDamagedFiles) {
  std::string nulEpoch = kvtest::ReadFile(kvtest::DataPath("catalogue/new.txt"));
  nulEpoch.replace(nulEpoch.find("18022.5") + 3, 1, 1, '\0');
  const struct {
    const char* file;
    std::string bytes;
  } fixtures[] = {
      {"broken.txt", kvtest::ReadFile(kvtest::DataPath("satellites/elements/broken.txt"))},
      {"flawed.txt", kvtest::ReadFile(kvtest::DataPath("catalogue/flawed.txt"))},
      {"table.kep", kvtest::ReadFile(kvtest::DataPath("satellites/elements/table.kep"))},
      {"nul-epoch.txt", nulEpoch},
  };
  auto text = [](const SatEntryInfo& k) {
    return k.GetFileName().utf8_string() + " " + std::to_string(k.GetNorad()) + " " +
           std::to_string(k.GetElsetNumber()) + " " + EscapeTextBytes(k.GetEpochText().utf8_string());
  };
  for (const auto& f : fixtures) {
    SCOPED_TRACE(f.file);
    CatalogueDir cat("");
    cat.dir.Write(std::string("tle/") + f.file, f.bytes);
    CSatDlg dlg(nullptr, wxID_ANY, wxString());
    wxCheckListBox* files = dlg.GetFileList();
    files->Check(files->FindString("new.txt", true), false);
    files->Check(files->FindString(f.file, true), true);
    dlg.LoadSatellites();
    std::multiset<std::string> listed, loaded;
    for (int i = 0; i < dlg.GetAllList()->GetAllItemCount(); ++i) listed.insert(text(dlg.AllRow(i)->key));
    std::vector<ITEM*> all;
    for (int i = 0; i < dlg.GetAllList()->GetAllItemCount(); ++i) all.push_back(dlg.AllRow(i));
    dlg.AddToActive(all);
    kvtest::Press(&dlg, ID_SATDLG_OK);
    ASSERT_EQ(cat.reloads, 1);
    for (int i = 0; i < cat.db->GetSatCount(); ++i) loaded.insert(text(cat.db->GetSat(i)->GetEntryInfo()));
    EXPECT_FALSE(cat.db->GetLoadProblems().empty()) << "the fixture holds no damaged set";
    EXPECT_EQ(listed, loaded);
    // Every entry of the user's list names a loaded satellite, and no other is written.
    std::multiset<std::string> saved;
    for (int n = 0; n < cat.db->GetCatalogCount(); ++n) {
      EXPECT_GE(cat.db->GetCatalogItem(n)->index, 0) << cat.db->GetCatalogItem(n)->FormatLine();
      saved.insert(text(cat.db->GetCatalogItem(n)->key));
    }
    EXPECT_EQ(saved, loaded);
    ASSERT_TRUE(cat.db->SaveCatalog());
    const std::string written = cat.dir.Read("Data/satellites.dat");
    EXPECT_EQ(written.find('\0'), std::string::npos) << EscapeTextBytes(written);
    size_t entries = 0;
    SatEntryInfo key;
    for (const std::string& line : SplitLines(written)) entries += ParseUserSatLine(wxString::FromUTF8(line), key);
    EXPECT_EQ(entries, loaded.size()) << written;
  }
}

TEST(SatDlg, RowMenusOfferWhatCanBeDoneWithTheSelection) {
  CatalogueDir cat(std::string(kHst) + "99999 | gone.txt | 1 | 18001.0\n");
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  ITEM* hst = FindAll(dlg, 20580, "old.txt");
  ITEM* iss = FindAll(dlg, 25544, "old.txt");
  ITEM* gone = dlg.ActiveRow(1);
  const struct {
    bool allList;
    std::vector<ITEM*> rows;
    const char* title;
    bool info, add, remove;
  } cases[] = {
      {true, {hst}, "HST", true, false, true},
      {true, {iss}, "ISS (ZARYA)", true, true, false},
      {true, {hst, iss}, "2 satellites", false, true, false},
      {false, {dlg.ActiveRow(0)}, "HST", true, false, true},
      {false, {gone}, "Sat. #99999", false, false, true},
      {false, {dlg.ActiveRow(0), gone}, "2 satellites", false, false, true},
  };
  for (const auto& c : cases) {
    std::unique_ptr<wxMenu> menu(dlg.CreateRowMenu(c.allList, c.rows));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->GetTitle(), c.title);
    EXPECT_EQ(menu->IsEnabled(ID_SATDLG_INFO), c.info) << c.title;
    EXPECT_EQ(menu->IsEnabled(ID_SATDLG_ADD), c.add) << c.title;
    EXPECT_EQ(menu->IsEnabled(ID_SATDLG_REMOVE), c.remove) << c.title;
    EXPECT_EQ(menu->FindItem(ID_SATDLG_UPDATE_SEL) != nullptr, !c.allList) << c.title;
  }
  EXPECT_EQ(dlg.CreateRowMenu(true, {}), nullptr);
}

TEST(SatDlg, CancelAfterApplyKeepsTheAppliedChangeAndCancelAloneDiscards) {
  CatalogueDir cat(std::string(kOldIss) + kNewIss + kHst);
  {
    CSatDlg dlg(nullptr, wxID_ANY, wxString());
    dlg.CallAfter([&dlg] {
      dlg.GetFileList()->Check(dlg.GetFileList()->FindString("new.txt", true), false);
      dlg.LoadSatellites();
      dlg.RemoveFromActive({dlg.ActiveRow(2)});
      kvtest::Press(&dlg, ID_SATDLG_APPLY);
      kvtest::Press(&dlg, ID_SATDLG_CANCEL);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
  }
  EXPECT_EQ(cat.reloads, 1);
  EXPECT_EQ(cat.db->GetSatCount(), 2);  // old.txt alone
  ASSERT_EQ(cat.options->LoadTles->GetItems().size(), 1u);
  EXPECT_EQ(cat.options->LoadTles->GetItems()[0], "old.txt");
  ASSERT_EQ(cat.db->GetCatalogCount(), 2);
  EXPECT_GE(cat.db->GetCatalogItem(0)->index, 0);
  EXPECT_EQ(cat.db->GetCatalogItem(1)->index, -1);  // its file is no longer loaded, the entry stays
  EXPECT_EQ(cat.db->GetCatalogItem(1)->key.GetFileName(), "new.txt");

  {
    CSatDlg dlg(nullptr, wxID_ANY, wxString());
    dlg.CallAfter([&dlg] {
      dlg.GetFileList()->Check(dlg.GetFileList()->FindString("new.txt", true), true);
      dlg.ClearActive();
      kvtest::Press(&dlg, ID_SATDLG_CANCEL);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
  }
  EXPECT_EQ(cat.reloads, 1);
  EXPECT_EQ(cat.db->GetSatCount(), 2);
  EXPECT_EQ(cat.db->GetCatalogCount(), 2);
}

// OK writes the loaded files and the user's list at once: a file that cannot be written is said,
// once, with its name and why, and the dialog stays open until the same OK can write it.
TEST(SatDlg, AListThatCannotBeWrittenIsSaidAndTheDialogStaysOpen) {
  CatalogueDir cat(std::string(kOldIss) + kHst);
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  dlg.RemoveFromActive({dlg.ActiveRow(1)});
  dlg.Show();
  {
    kvtest::FileBlocked blocked(cat.dir.Path("Data/satellites.dat"));
    kvtest::Press(&dlg, ID_SATDLG_OK);
    ASSERT_EQ(cat.boxes.size(), 1u);
    EXPECT_EQ(cat.boxes[0].caption, "Error");
    EXPECT_EQ(cat.boxes[0].text, "Error while opening file Data/satellites.dat: Is a directory");
    EXPECT_TRUE(dlg.IsShown());
    EXPECT_EQ(dlg.GetWorkingCatalog().Count(), 1);
  }
  kvtest::Press(&dlg, ID_SATDLG_OK);
  EXPECT_EQ(cat.boxes.size(), 1u);
  EXPECT_FALSE(dlg.IsShown());
  EXPECT_EQ(cat.dir.Read("Data/satellites.dat").find("20580"), std::string::npos);
  EXPECT_NE(cat.dir.Read("Data/satellites.dat").find("25544 | old.txt"), std::string::npos);
  EXPECT_NE(cat.dir.Read("Ini/satellites.ini").find("LoadTles"), std::string::npos);
}

TEST(SatDlg, AChosenDirectoryIsStoredRelativeBelowTheWorkingDirectoryElseAbsolute) {
  CatalogueDir cat(kOldIss);
  cat.dir.Write("tle2/x.txt", kvtest::ReadFile(kvtest::DataPath("catalogue/new.txt")));
  kvtest::TempDir outside;
  kvtest::WriteFile(outside / "a.tle", kvtest::ReadFile(kvtest::DataPath("catalogue/old.txt")));
  kvtest::WriteFile(outside / "b.txt", "");
  const wxString cwd = wxGetCwd();
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  wxString chosen;
  GetSatDlgHost().chooseDirectory = [&chosen](wxWindow*, const wxString&) { return chosen; };

  const struct {
    wxString chosen;
    wxString stored;
    wxString path;
    const char* files;
  } cases[] = {
      {cwd + "/tle2", "tle2/", cwd + "/tle2/", "x.txt "},
      {wxString(outside.path()), wxString(outside.path()) + "/", wxString(outside.path()) + "/", "a.tle b.txt "},
  };
  for (const auto& c : cases) {
    chosen = c.chosen;
    cattest::Command(dlg, ID_SATDLG_DIRECTORY);
    EXPECT_EQ(cat.options->ElsetDir->GetValue(), c.stored);
    EXPECT_EQ(cat.options->GetElsetDirPath(), c.path);
    EXPECT_EQ(dlg.GetDirectoryLabel()->GetLabel(), c.path);
    std::string files;
    for (unsigned i = 0; i < dlg.GetFileList()->GetCount(); ++i)
      files += dlg.GetFileList()->GetString(i).ToStdString() + " ";
    EXPECT_EQ(files, c.files);
  }
  // The setting reached the ini file.
  cat.options->FlushIniFiles();
  EXPECT_NE(cat.dir.Read("Ini/satellites.ini").find("value=[" + outside.path() + "/]"), std::string::npos);
  // No directory chosen: nothing changes.
  chosen.clear();
  cattest::Command(dlg, ID_SATDLG_DIRECTORY);
  EXPECT_EQ(cat.options->ElsetDir->GetValue(), wxString(outside.path()) + "/");
}

TEST(SatDlg, DeletingRemovesExactlyTheSelectedFileAfterYes) {
  CatalogueDir cat(kOldIss);
  cat.dir.Write("tle/new.txt.bak", "keep");
  cat.dir.Write("tle/NEW.txt", "keep");
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  wxCheckListBox* files = dlg.GetFileList();
  files->SetSelection(files->FindString("new.txt", true));
  cat.answer = wxNO;
  cattest::Command(dlg, ID_SATDLG_DELETE);
  ASSERT_EQ(cat.boxes.size(), 1u);
  EXPECT_EQ(cat.boxes[0].text, "Delete 1 file(s) from the disk?");
  EXPECT_EQ(cat.boxes[0].style & wxYES_NO, wxYES_NO);
  EXPECT_TRUE(std::filesystem::exists(cat.dir.Path("tle/new.txt")));

  cat.answer = wxYES;
  cattest::Command(dlg, ID_SATDLG_DELETE);
  EXPECT_FALSE(std::filesystem::exists(cat.dir.Path("tle/new.txt")));
  for (const char* kept : {"tle/old.txt", "tle/new.txt.bak", "tle/NEW.txt"})
    EXPECT_TRUE(std::filesystem::exists(cat.dir.Path(kept))) << kept;
  EXPECT_EQ(files->FindString("new.txt", true), wxNOT_FOUND);
  EXPECT_EQ(dlg.GetAllList()->GetAllItemCount(), 2);  // old.txt's sets
}

TEST(SatDlg, AfterADownloadTheNewFilesAreListed) {
  CatalogueDir cat(kOldIss);
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  bool downloaded = false;
  GetSatDlgHost().runDownloads = [&cat, &downloaded](wxWindow* parent) {
    EXPECT_NE(parent, nullptr);
    cat.dir.Write("tle/stations_2026_12_12.txt", kvtest::ReadFile(kvtest::DataPath("catalogue/new.txt")));
    return downloaded;
  };
  // Nothing downloaded: the list is not rebuilt.
  cattest::Command(dlg, ID_SATDLG_DOWNLOAD);
  EXPECT_EQ(dlg.GetFileList()->GetCount(), 2u);
  downloaded = true;
  cattest::Command(dlg, ID_SATDLG_DOWNLOAD);
  EXPECT_NE(dlg.GetFileList()->FindString("stations_2026_12_12.txt", true), wxNOT_FOUND);
  EXPECT_FALSE(dlg.GetFileList()->IsChecked(dlg.GetFileList()->FindString("stations_2026_12_12.txt", true)));
}

// A save cut short (a download killed half-way) leaves its temporary file in the element folder: it is
// no element file and is not offered; files of the user's that only look like one are.
TEST(SatDlg, TemporaryFilesOfASaveAreNotListed) {
  CatalogueDir cat(kOldIss);
  cat.dir.Write("tle/.kestravon-Ab12Cd.tmp", "1 25544U 98067A");
  for (const char* name : {"visual.txt.tmp-notes", "visual.txt.tmp-backup", "kestravon-Ab12Cd.tmp"})
    cat.dir.Write(std::string("tle/") + name, kvtest::ReadFile(kvtest::DataPath("catalogue/new.txt")));
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  EXPECT_EQ(dlg.GetFileList()->FindString(".kestravon-Ab12Cd.tmp", true), wxNOT_FOUND);
  for (const char* name : {"visual.txt.tmp-notes", "visual.txt.tmp-backup", "kestravon-Ab12Cd.tmp"})
    EXPECT_NE(dlg.GetFileList()->FindString(name, true), wxNOT_FOUND) << name;
}

TEST(SatDlg, ColumnsComeFromTheSettingOrAUsefulSetWhenItNamesNone) {
  const struct {
    const char* columnsLine;
    int columns;
    const char* firstCaption;
  } cases[] = {
      {"SatColumns title=[] value=[sc_norad sc_bogus SC_NAME] value2=[1] flag=[false]\n", 2, "NORAD"},
      {"", 6, "Name"},
  };
  for (const auto& c : cases) {
    CatalogueDir cat(kOldIss, std::string("LoadTles title=[] value=[old.txt] value2=[1] flag=[false]\n") +
                                  c.columnsLine);
    CSatDlg dlg(nullptr, wxID_ANY, wxString());
    for (CSatList* list : {dlg.GetAllList(), dlg.GetActiveList()}) {
      EXPECT_EQ(list->GetColumnCount(), c.columns) << c.columnsLine;
      wxListItem column;
      column.SetMask(wxLIST_MASK_TEXT);
      list->GetColumn(0, column);
      EXPECT_EQ(column.GetText(), c.firstCaption);
    }
  }
}

TEST(SatDlg, AMissingDirectoryIsReportedAndListsNothing) {
  CatalogueDir cat(kOldIss);
  std::filesystem::remove_all(cat.dir.Path("tle"));
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  ASSERT_EQ(cat.boxes.size(), 1u);
  EXPECT_EQ(cat.boxes[0].text,
            "Failed to find directory " + cat.options->GetElsetDirPath() + ": No such file or directory");
  EXPECT_EQ(dlg.GetFileList()->GetCount(), 0u);
  // The catalogue entry stays, without a set.
  EXPECT_EQ(Keys(dlg), "25544/old.txt/999? ");
}

TEST(SatDlg, ApplyStopsARunningSearchAndReloadsOnlyAfterItEnded) {
  CatalogueDir cat(kOldIss);
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  std::atomic<bool> started{false}, ended{false};
  bool endedBeforeReload = false;
  GetSatDlgHost().afterReload = [&] { endedBeforeReload = ended.load(); };
  std::thread search([&] {
    SatSearchScope scope(*cat.db);
    started = true;
    while (!cat.db->IsCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // finishing the satellite in hand
    ended = true;
  });
  while (!started) std::this_thread::yield();
  ASSERT_EQ(cat.db->GetSatCount(), 3);
  dlg.GetFileList()->Check(dlg.GetFileList()->FindString("new.txt", true), false);
  EXPECT_TRUE(dlg.ApplyChanges());
  search.join();
  EXPECT_EQ(cat.stops, 1);
  EXPECT_TRUE(endedBeforeReload);
  EXPECT_EQ(cat.db->GetSatCount(), 2);  // reloaded with old.txt alone
}

TEST(SatDlg, ASearchThatDoesNotStopKeepsTheDatabaseAndTheDialogOpen) {
  CatalogueDir cat(kOldIss);
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  cat.db->SetSearchStopTimeout(0.2);
  std::atomic<bool> release{false}, started{false};
  std::thread search([&] {
    SatSearchScope scope(*cat.db);
    started = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });
  while (!started) std::this_thread::yield();
  const CSGP4_SDP4* before = cat.db->GetSat(0);
  dlg.ClearActive();
  dlg.GetFileList()->Check(dlg.GetFileList()->FindString("new.txt", true), false);
  bool ended = false;
  dlg.Bind(wxEVT_SHOW, [&ended](wxShowEvent& e) { ended = !e.IsShown(); });
  dlg.Show();
  kvtest::Press(&dlg, ID_SATDLG_OK);
  EXPECT_TRUE(dlg.IsShown());
  EXPECT_FALSE(ended);
  EXPECT_EQ(cat.reloads, 0);
  EXPECT_EQ(cat.db->GetSat(0), before);
  EXPECT_EQ(cat.db->GetSatCount(), 3);
  EXPECT_EQ(cat.db->GetCatalogCount(), 1);
  ASSERT_EQ(cat.boxes.size(), 1u);
  EXPECT_EQ(cat.boxes[0].text, TranslateKey("satdlg_busy"));
  EXPECT_EQ(cat.options->LoadTles->GetItems().size(), 2u);  // the choice that the database still has
  EXPECT_FALSE(dlg.IsChanged());
  release = true;
  search.join();
  // Once the search has ended, OK goes through.
  kvtest::Press(&dlg, ID_SATDLG_OK);
  EXPECT_EQ(cat.reloads, 1);
  EXPECT_EQ(cat.db->GetCatalogCount(), 0);
  EXPECT_EQ(cat.db->GetSatCount(), 2);  // old.txt alone
  EXPECT_FALSE(dlg.IsShown());
  dlg.Hide();
}

// The database's list, each entry with the satellite it uses when `indices`.
std::string DatabaseCatalog(const CSatDatabase& db, bool indices = true) {
  std::string s;
  for (int i = 0; i < db.GetCatalogCount(); ++i) {
    s += db.GetCatalogItem(i)->FormatLine().ToStdString();
    if (indices) s += " @" + std::to_string(db.GetCatalogItem(i)->index);
    s += "\n";
  }
  return s;
}

// While a search computes with the satellites and the active list, each button that would put them in
// force is refused before anything changes: the database keeps its satellites and its list, the
// loaded files' setting and both files stay as they are, the dialog says why and stays open as the
// user left it. The same button goes through once the search has ended.
TEST(SatDlg, ItsButtonsDuringASearchChangeNothingAndSayWhy) {
  const struct {
    const char* button;
    int id;
    bool applyUnwritten;  // an Apply first whose list could not be written, for Cancel to take back
    bool endsDialog;
    int satellitesAfter;  // once the search has ended
    std::string catalogueAfter;
  } cases[] = {
      {"OK", ID_SATDLG_OK, false, true, 2, kOldIss},
      {"Apply", ID_SATDLG_APPLY, false, false, 2, kOldIss},
      // The files' setting was written; the list was not, and comes back.
      {"Cancel", ID_SATDLG_CANCEL, true, true, 2, std::string(kOldIss) + kHst},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    CatalogueDir cat(std::string(kOldIss) + kHst);
    CSatDlg dlg(nullptr, wxID_ANY, wxString());
    dlg.Show();
    wxCheckListBox* files = dlg.GetFileList();
    const int newFile = files->FindString("new.txt", true);
    files->Check(newFile, false);
    dlg.RemoveFromActive({dlg.ActiveRow(1)});
    if (c.applyUnwritten) {
      kvtest::FileBlocked blocked(cat.dir.Path("Data/satellites.dat"));
      kvtest::Press(&dlg, ID_SATDLG_APPLY);
      ASSERT_EQ(cat.boxes.size(), 1u) << "the list that could not be written";
      cat.boxes.clear();
    }
    const CSGP4_SDP4* firstSat = cat.db->GetSat(0);
    const int satellites = cat.db->GetSatCount(), reloads = cat.reloads, stops = cat.stops;
    const std::string catalogue = DatabaseCatalog(*cat.db), working = CatalogKeys(dlg.GetWorkingCatalog());
    const wxArrayString loaded = cat.options->LoadTles->GetItems();
    const std::string ini = cat.dir.Read("Ini/satellites.ini"), list = cat.dir.Read("Data/satellites.dat");

    kvtest::SearchGate gate;
    kvtest::Press(&dlg, c.id);
    EXPECT_EQ(gate.asked, std::vector<std::string>{searchwait::kDatabaseBusy});
    EXPECT_NE(TranslateKey(searchwait::kDatabaseBusy), searchwait::kDatabaseBusy) << "the box has words";
    EXPECT_TRUE(cat.boxes.empty()) << "one box, the gate's: " << cat.boxes[0].text;
    EXPECT_TRUE(dlg.IsShown());
    EXPECT_EQ(cat.stops, stops);
    EXPECT_EQ(cat.reloads, reloads);
    EXPECT_EQ(cat.db->GetSat(0), firstSat);
    EXPECT_EQ(cat.db->GetSatCount(), satellites);
    EXPECT_EQ(DatabaseCatalog(*cat.db), catalogue);
    EXPECT_EQ(cat.options->LoadTles->GetItems(), loaded);
    EXPECT_EQ(cat.dir.Read("Ini/satellites.ini"), ini);
    EXPECT_EQ(cat.dir.Read("Data/satellites.dat"), list);
    EXPECT_EQ(CatalogKeys(dlg.GetWorkingCatalog()), working);
    EXPECT_FALSE(files->IsChecked(newFile));

    gate.busy = false;
    kvtest::Press(&dlg, c.id);
    EXPECT_EQ(dlg.IsShown(), !c.endsDialog);
    EXPECT_EQ(cat.db->GetSatCount(), c.satellitesAfter);
    EXPECT_EQ(DatabaseCatalog(*cat.db, false), c.catalogueAfter);
  }
}

TEST(SatDlg, FilterAndActivationWorkOnTheShownRows) {
  CatalogueDir cat("");
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  dlg.GetFindText()->SetValue("hst");
  ASSERT_EQ(dlg.GetAllList()->GetFilteredItemCount(), 1);
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, ID_SATDLG_ALL);
  activate.m_itemIndex = 0;
  activate.SetEventObject(dlg.GetAllList());
  dlg.GetAllList()->ProcessWindowEvent(activate);
  EXPECT_EQ(Keys(dlg), "20580/old.txt/999 ");
  // Toggling a file reloads and empties the find text.
  wxCommandEvent toggled(wxEVT_CHECKLISTBOX, ID_SATDLG_FILES);
  toggled.SetEventObject(dlg.GetFileList());
  dlg.GetFileList()->ProcessWindowEvent(toggled);
  EXPECT_EQ(dlg.GetFindText()->GetValue(), "");
  EXPECT_EQ(dlg.GetAllList()->GetFilteredItemCount(), 0);
  EXPECT_EQ(dlg.GetAllList()->GetItemCount(), 3);
}

// The element-file list keeps names between "|" and the catalogue between bars, each read back with
// blanks at the ends removed: files whose names would not come back are not ticked, with a message.
TEST(SatDlg, FilesWhoseNamesTheListsCannotKeepAreNotTicked) {
  CatalogueDir cat("");
  // The last from an old archive: its name is Latin-1 bytes, no UTF-8 text.
  for (const char* name : {"a|b.txt", " lead.txt", "trail.txt ", "m\xFCnchen.txt", "bell\a.txt"})
    kvtest::WriteFile(cat.dir.Path(std::string("tle/") + name), kvtest::ReadFile(cat.dir.Path("tle/old.txt")));
  CSatDlg dlg(nullptr, wxID_ANY, wxString());
  wxCheckListBox* files = dlg.GetFileList();
  ASSERT_EQ(files->GetCount(), 7u);
  // The name as the list shows it.
  wxString latin;
  for (unsigned i = 0; i < files->GetCount(); ++i)
    if (files->GetString(i).StartsWith("m") && files->GetString(i).EndsWith("nchen.txt")) latin = files->GetString(i);
  ASSERT_FALSE(latin.empty());
  const int rows = dlg.GetAllList()->GetItemCount();
  const int pipe = files->FindString("a|b.txt", true);
  ASSERT_NE(pipe, wxNOT_FOUND);
  files->Check(pipe, true);
  wxCommandEvent toggled(wxEVT_CHECKLISTBOX, ID_SATDLG_FILES);
  toggled.SetEventObject(files);
  files->ProcessWindowEvent(toggled);
  EXPECT_FALSE(files->IsChecked(pipe));
  ASSERT_EQ(cat.boxes.size(), 1u);
  EXPECT_NE(cat.boxes[0].text.Find("\"a|b.txt\": it holds \"|\""), wxNOT_FOUND) << cat.boxes[0].text;
  EXPECT_EQ(dlg.GetAllList()->GetItemCount(), rows);  // the sets of old.txt and new.txt, as before

  // The Latin-1 name is refused at the tick with the same box: neither the list of loaded files nor
  // the user's list (both UTF-8 text) could keep it.
  const int latinRow = files->FindString(latin, true);
  files->Check(latinRow, true);
  files->ProcessWindowEvent(toggled);
  EXPECT_FALSE(files->IsChecked(latinRow));
  ASSERT_EQ(cat.boxes.size(), 2u);
  EXPECT_NE(cat.boxes[1].text.Find("nchen.txt\": its name is not UTF-8 text"), wxNOT_FOUND) << cat.boxes[1].text;
  EXPECT_EQ(dlg.GetAllList()->GetItemCount(), rows);

  // Ticking every file leaves the five out and names each in one message; OK stores the others only.
  cattest::Command(dlg, ID_SATDLG_CHECK_ALL);
  ASSERT_EQ(cat.boxes.size(), 3u);
  for (const wxString& name : {wxString("a|b.txt"), wxString(" lead.txt"), wxString("trail.txt "), latin}) {
    EXPECT_FALSE(files->IsChecked(files->FindString(name, true))) << name;
    EXPECT_NE(cat.boxes[2].text.Find("\"" + name + "\""), wxNOT_FOUND) << name;
  }
  // A control character in a name is shown, not acted on.
  EXPECT_FALSE(files->IsChecked(files->FindString("bell\a.txt", true)));
  EXPECT_NE(cat.boxes[2].text.Find("\"bell\\x07.txt\": it holds a line break or another control character"),
            wxNOT_FOUND)
      << cat.boxes[2].text;
  EXPECT_TRUE(files->IsChecked(files->FindString("old.txt", true)));
  kvtest::Press(&dlg, ID_SATDLG_OK);
  EXPECT_EQ(wxJoin(cat.options->LoadTles->GetItems(), '|').utf8_string(), "old.txt|new.txt");
}

// Filling, sorting, filtering and updating over a large catalogue keep every row (their costs are
// measured in bench/satellite_lists.cpp).
TEST(SatDlg, TheLoadProgressTakesAPercentageOfEitherKind) {
  kvtest::OptionsDir dir(true, "");
  dir.Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
  dir.Make();
  EXPECT_EQ(FormatLoadProgress(0), "0 % done");
  EXPECT_EQ(FormatLoadProgress(100.0 * 151 / 20003), "1 % done");
  EXPECT_EQ(FormatLoadProgress(42.6), "43 % done");
  // A language whose text expects a whole number or a text gets the built-in line.
  for (const char* text : {"Loading %d %%", "Loading %s"}) {
    dir.Write("Languages/english/lang.dat", std::string("satdlg_prgbar = ") + text + "\n");
    dir.Make();
    EXPECT_EQ(FormatLoadProgress(42.6), "43 %") << text;
  }
}

TEST(SatDlg, ShowsTwentyThousandSatellites) {
  CatalogueDir cat(kOldIss);
  ASSERT_TRUE(synthetic::WriteCatalogue(cat.dir.Path("tle/synthetic.txt"), 20000));
  cat.options->LoadTles->SetItems(wxSplit("old.txt|new.txt|synthetic.txt", '|'));
  CSatDlg dlg(nullptr, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(1200, 800));
  ASSERT_EQ(dlg.GetAllList()->GetItemCount(), 20003);
  dlg.Show();
  kvtest::SaveScreenshot(&dlg, "satdlg_20000");
  wxListEvent click(wxEVT_LIST_COL_CLICK, ID_SATDLG_ALL);
  click.m_col = 3;  // epoch, descending at the first click
  click.SetEventObject(dlg.GetAllList());
  dlg.GetAllList()->ProcessWindowEvent(click);
  for (int i = 1; i < 20003; ++i) ASSERT_GE(dlg.AllRow(i - 1)->epoch, dlg.AllRow(i)->epoch);
  dlg.GetFindText()->SetValue("2");
  dlg.GetFindText()->SetValue("zarya");
  EXPECT_EQ(dlg.GetAllList()->GetFilteredItemCount(), 2);
  // The synthetic catalogue holds a 2024 set numbered 25544 too: the newest of all files wins.
  dlg.UpdateAll();
  EXPECT_EQ(Keys(dlg), "25544/synthetic.txt/120 ");
  dlg.Hide();
}

}  // namespace
