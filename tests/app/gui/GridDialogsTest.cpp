// The dialogs that hold an editable table, each opened as the program opens it and answered with a real
// Escape from the keyboard: each one closes as every other box does, and the toolkit writes nothing on
// the error output meanwhile. An Escape while a cell is being edited abandons that edit only.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "ViewPages.h"
#include "analysis/EphemerisDlg.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"
#include "settings/Options.h"
#include "settings/VisMagVar.h"
#include "views/FinderDlg.h"

namespace {

using kvtest::PressKey;
using kvtest::WhileOpen;

struct GridDialogs : ::testing::Test {
  apptest::WorkDir dir;
  int iss = -1;
  void SetUp() override {
    ASSERT_TRUE(dir.Start());
    g_mainFrame->StopTimeRun();
    iss = apptest::SatelliteIndex(25544);
    ASSERT_GE(iss, 0);
  }
  void TearDown() override { dir.Close(); }
  void ShowSky() {
    C3DPanel* sky = apptest::FindViewPage<C3DPanel>();
    ASSERT_NE(sky, nullptr);
    wxNotebook* pages = g_mainFrame->GetNotebook();
    pages->SetSelection(pages->FindPage(sky));
    ASSERT_TRUE(kvtest::WaitUntil([&] { return sky->IsShownOnScreen(); }));
  }
};

TEST_F(GridDialogs, EscapeClosesEachAndTheToolkitSaysNothing) {
  const struct {
    const char* name;
    std::function<void()> open;
  } rows[] = {
      {"finder", [&] {
         ShowSky();
         apptest::Command(ID_FINDER);
       }},
      {"mirrors", [&] { MirrorsDlg(g_mainFrame, iss, g_mainFrame->GetTime()).ShowModal(); }},
      {"frequencies", [&] { FreqsDlg(g_mainFrame, iss).ShowModal(); }},
      {"magnitude limits", [&] {
         g_options->SkyVisMag->ToControl();
         VisMagSkyDlg(g_mainFrame, g_options->SkyVisMag).ShowModal();
       }},
      {"ephemeris", [&] { CEphemerisDlg(g_mainFrame, iss, g_mainFrame->GetTime()).ShowModal(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bool closed = false;
    std::string errors;
    WhileOpen open([&](wxDialog* dialog) {
      kvtest::ErrorOutput output;
      PressKey(WXK_ESCAPE);
      closed = kvtest::WaitUntil([dialog] { return !dialog->IsModal(); }, 10.0);
      // What the toolkit writes about a key comes while the key is handled; a moment more lets any
      // late word arrive.
      kvtest::WaitUntil([] { return false; }, 0.3);
      errors = output.Text();
    });
    row.open();
    ASSERT_NE(open.dialog, nullptr) << "no dialog came";
    ASSERT_TRUE(open.hadKeyboard) << "the dialog never had the keyboard";
    EXPECT_TRUE(closed) << "Escape left the dialog open";
    EXPECT_EQ(errors, "");
  }
}

// Escape in a cell being typed into drops what was typed and keeps the dialog; the next one closes it.
TEST_F(GridDialogs, EscapeWhileACellIsEditedAbandonsTheEditOnly) {
  ShowSky();
  bool openAfterFirst = false, closedAfterSecond = false;
  wxString cellAfterFirst = "unread";
  std::string errors;
  WhileOpen open([&](wxDialog* dialog) {
    auto* finder = dynamic_cast<FinderDlg*>(dialog);
    ASSERT_NE(finder, nullptr);
    Grid* grid = finder->GetEyepieceGrid();
    const int row = grid->GetNumberRows() - 1;
    const int col = grid->GetColumnMap().at("description").index;
    grid->SetFocus();
    grid->SetGridCursor(row, col);
    grid->EnableCellEditControl();
    ASSERT_TRUE(kvtest::WaitUntil([&] { return grid->IsCellEditControlShown(); }));
    kvtest::ErrorOutput output;
    PressKey('x');
    ASSERT_TRUE(kvtest::WaitUntil([&] {
      wxGridCellEditor* editor = grid->GetCellEditor(row, col);
      const bool typed = editor->GetValue() == "x";
      editor->DecRef();
      return typed;
    }));
    PressKey(WXK_ESCAPE);
    kvtest::WaitUntil([&] { return !grid->IsCellEditControlShown() || !dialog->IsModal(); }, 10.0);
    kvtest::WaitUntil([] { return false; }, 0.3);
    openAfterFirst = dialog->IsModal();
    cellAfterFirst = grid->GetCellValue(row, col);
    PressKey(WXK_ESCAPE);
    closedAfterSecond = kvtest::WaitUntil([dialog] { return !dialog->IsModal(); }, 10.0);
    errors = output.Text();
  });
  apptest::Command(ID_FINDER);
  ASSERT_TRUE(open.hadKeyboard) << "the dialog never had the keyboard";
  EXPECT_TRUE(openAfterFirst) << "the first Escape closed the dialog";
  EXPECT_EQ(cellAfterFirst, "");
  EXPECT_TRUE(closedAfterSecond);
  EXPECT_EQ(errors, "");
}

}  // namespace
