// The satellite database command of the main window opens the database dialog; OK reloads the
// database and the window forgets its selection.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/menu.h>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "catalogue/SatDlg.h"
#include "download/gui/DownloadDlg.h"
#include "predictions/SetupColumnsDlg.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/Options.h"

namespace {

CSatDlg* OpenDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* dlg = dynamic_cast<CSatDlg*>(w); dlg && dlg->IsShown()) return dlg;
  return nullptr;
}

void PressButton(wxWindow* dlg, int id) {
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(dlg->FindWindow(id));
  dlg->FindWindow(id)->ProcessWindowEvent(event);
}

TEST(CatalogueMenu, TheDatabaseCommandOpensTheDialogAndOkReloads) {
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.Start());
  EXPECT_TRUE(g_mainFrame->GetMenuBar()->IsEnabled(ID_SAT_DATABASE));
  const int count = g_satDatabase->GetSatCount();
  g_mainFrame->SetStatusText("track", 1);

  bool opened = false, downloadShown = false;
  g_mainFrame->CallAfter([&opened, &downloadShown] {
    CSatDlg* dlg = OpenDialog();
    opened = dlg != nullptr;
    if (!dlg) return;
    EXPECT_GT(dlg->GetAllList()->GetAllItemCount(), 0);
    // The files menu's download item runs the download dialog over the database dialog.
    dlg->CallAfter([&downloadShown] {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* down = dynamic_cast<CDownloadDlg*>(w); down && down->IsModal()) {
          downloadShown = true;
          down->EndModal(wxID_CANCEL);
        }
    });
    wxCommandEvent download(wxEVT_MENU, ID_SATDLG_DOWNLOAD);
    dlg->ProcessWindowEvent(download);
    // The full element file, shipped beside the selection loaded at first start, is added.
    wxCheckListBox* files = dlg->GetFileList();
    ASSERT_NE(files->FindString("gpredict.txt", true), wxNOT_FOUND);
    EXPECT_FALSE(files->IsChecked(files->FindString("gpredict.txt", true)));
    files->Check(files->FindString("gpredict.txt", true), true);
    PressButton(dlg, ID_SATDLG_OK);
  });
  apptest::Command(ID_SAT_DATABASE);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(downloadShown);
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_GT(g_satDatabase->GetSatCount(), count);  // reloaded with the checked file
  EXPECT_NE(g_options->LoadTles->GetItems().Index("gpredict.txt"), wxNOT_FOUND);
  EXPECT_EQ(g_mainFrame->GetStatusBar()->GetStatusText(1), "");
  EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), -1);

  // While a search runs the command does not open it.
  ASSERT_TRUE(g_satDatabase->BeginSearch());
  opened = false;
  g_mainFrame->CallAfter([&opened] {
    if (CSatDlg* dlg = OpenDialog()) {
      opened = true;
      PressButton(dlg, ID_SATDLG_CANCEL);
    }
  });
  apptest::Command(ID_SAT_DATABASE);
  wxTheApp->ProcessPendingEvents();
  EXPECT_FALSE(opened);
  g_satDatabase->EndSearch();
  dir.Close();
}

// A box raised in the database dialog, or in the download dialog it opens, stands over the dialog that
// raised it: when the box goes, the user is back in that dialog, not in the main window.
TEST(CatalogueMenu, BoxesStandOverTheDialogThatRaisedThem) {
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.Start());
  wxWindow* database = nullptr;
  wxWindow* download = nullptr;
  g_mainFrame->CallAfter([&] {
    CSatDlg* dlg = OpenDialog();
    if (!dlg) return;
    database = dlg;
    // No active satellite to update.
    dlg->ClearActive();
    wxCommandEvent update(wxEVT_MENU, ID_SATDLG_UPDATE_ALL);
    dlg->ProcessWindowEvent(update);
    // Nothing ticked to download.
    dlg->CallAfter([&] {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* down = dynamic_cast<CDownloadDlg*>(w); down && down->IsModal()) {
          download = down;
          for (int id : {kDownloadDlgUncheckAllSpaceTrackId, kDownloadDlgUncheckAllCelesTrackId,
                         kDownloadDlgUncheckAllTolvaneId, kDownloadDlgDownloadId})
            PressButton(down, id);
          down->EndModal(wxID_CANCEL);
        }
    });
    wxCommandEvent downloads(wxEVT_MENU, ID_SATDLG_DOWNLOAD);
    dlg->ProcessWindowEvent(downloads);
    PressButton(dlg, ID_SATDLG_CANCEL);
  });
  apptest::Command(ID_SAT_DATABASE);
  ASSERT_NE(database, nullptr);
  ASSERT_NE(download, nullptr);
  ASSERT_EQ(dir.boxes.size(), 2u);
  EXPECT_EQ(dir.boxes[0].text, g_options->Translate("msgbox_noselsat"));
  EXPECT_EQ(dir.boxes[0].parent, database);
  EXPECT_EQ(dir.boxes[1].text, g_options->Translate("DownloadDlg_nofile"));
  EXPECT_EQ(dir.boxes[1].parent, download);
  dir.Close();
}

// The database dialog's column item runs the column chooser over the satellite lists' columns; OK
// keeps the choice in the setting, Cancel leaves it.
TEST(CatalogueMenu, TheColumnItemChoosesTheListsColumns) {
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.Start());
  const wxArrayString before = g_options->SatColumns->GetItems();
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    bool chooserSeen = false;
    g_mainFrame->CallAfter([&chooserSeen, ok] {
      CSatDlg* dlg = OpenDialog();
      if (!dlg) return;
      dlg->CallAfter([&chooserSeen, ok, dlg] {
        for (wxWindow* w : wxTopLevelWindows)
          if (auto* setup = dynamic_cast<CSetupColumnsDlg*>(w); setup && setup->IsModal()) {
            chooserSeen = setup->GetParent() == dlg;
            // The first column becomes the second list key (entry 0 is the empty column).
            setup->GetChoices()[0]->SetSelection(2);
            if (ok) {
              wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
              setup->GetEventHandler()->ProcessEvent(press);
            } else {
              setup->EndModal(wxID_CANCEL);
            }
          }
      });
      // The item of the list's pop-up menu.
      wxCommandEvent columns(wxEVT_MENU, ID_SATDLG_COLUMNS);
      dlg->ProcessWindowEvent(columns);
      PressButton(dlg, ID_SATDLG_CANCEL);
    });
    apptest::Command(ID_SAT_DATABASE);
    EXPECT_TRUE(chooserSeen);
    const wxArrayString now = g_options->SatColumns->GetItems();
    if (ok) {
      ASSERT_FALSE(now.empty());
      EXPECT_EQ(now[0], DefaultSatColumnKeys()[1]);
    } else {
      EXPECT_EQ(now, before);
    }
  }
  dir.Close();
}

}  // namespace
