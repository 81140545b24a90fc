// The finder dialog under a display: it shows the store's entries with spare rows, OK and Apply
// rebuild both lists with the shared colour, centre mark and alignment and rewrite the buffers, cells
// the list files cannot keep are refused, and the main window's command redraws the view only on OK.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../../settings/SettingsTestUtil.h"
#include "GuiTestSupport.h"
#include "ToolTestSupport.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/StringVar.h"
#include "views/FinderDlg.h"
#include "views/FinderStore.h"
#include "views/ViewCommands.h"

namespace {

// The rows differ in colour, centre mark and alignment, so it shows when OK gives all of them the
// first row's settings. The 7 and 8 are reserved numbers that a rewrite turns into 0.
const char* kThreeEyepieces =
    "# mine\n"
    "1, 0.5, 7, 8, wide, 1, 10, 20, 30, 1\n"
    "0, 1.25, 0, 0, narrow, 0, 200, 0, 0, 0\n"
    "1, 3, 0, 0, finder, 0, 0, 0, 200, 0\n";
// Width 2, height 1, rotation 45 and a reserved 6, in a green of its own that the shared colour
// must replace.
const char* kOneCcd = "1, 2, 1, 45, 6, cam, 0, 0, 255, 0, 0\n";

// Each test writes its own list files through Start(), which then builds the store. Only tests
// that need a redraw call MakeView(), so the frame may be null at the end.
class FinderDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assertions.Begin();
    dir.Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
  }
  void TearDown() override {
    store.reset();
    if (frame) frame->Destroy();
    assertions.End();
  }
  // The order matters: the list files must be on disk before the options and the store are made,
  // or the store would not begin with these entries.
  void Start(const char* eyepieces, const char* ccds) {
    dir.Write("Ini/eyepieces.ini", eyepieces);
    dir.Write("Ini/ccds.ini", ccds);
    dir.Make();
    store = std::make_unique<CFinderStore>();
  }
  // The buffers as they reach the disk.
  std::string Flushed(const char* file) {
    // Changes may still sit in the buffers, so they are flushed before the file is read.
    g_options->FlushIniFiles();
    return dir.Read(file);
  }
  // Also makes the view the host's active one, which is how the dialog's Apply finds something to
  // redraw.
  tooltest::ToolView* MakeView() {
    frame = new wxFrame(nullptr, wxID_ANY, "views");
    auto* view = new tooltest::ToolView(frame);
    host.activeView = view;
    return view;
  }
  // Looks a column up by key, so the tests don't depend on the column order; at() throws on an
  // unknown key instead of adding it.
  static int Col(Grid& grid, const char* key) { return grid.GetColumnMap().at(key).index; }

  kvtest::ToolkitAssertions assertions;
  kvtest::OptionsDir dir;
  tooltest::FakeHost host;
  std::unique_ptr<CFinderStore> store;
  wxFrame* frame = nullptr;
};

TEST_F(FinderDlgTest, ShowsEntriesWithSpareRowsAndOkAddsATypedRowWithTheSharedSettings) {
  Start(kThreeEyepieces, kOneCcd);
  FinderDlg dlg(nullptr, wxString(), store.get());
  EXPECT_EQ(dlg.GetTitle(), "Finder");
  EXPECT_TRUE(dlg.HasFlag(wxMAXIMIZE_BOX));
  EXPECT_EQ(dlg.GetNotebook()->GetPageText(0), "Eyepieces");
  EXPECT_EQ(dlg.GetNotebook()->GetPageText(1), "CCDs");
  Grid& eyepieces = *dlg.GetEyepieceGrid();
  Grid& ccds = *dlg.GetCcdGrid();
  // Five spare rows follow the entries: 3 + 5 = 8 and 1 + 5 = 6.
  ASSERT_EQ(eyepieces.GetNumberRows(), 8);
  ASSERT_EQ(ccds.GetNumberRows(), 6);
  const int field = Col(eyepieces, "field"), desc = Col(eyepieces, "description"), status = Col(eyepieces, "status");
  EXPECT_EQ(eyepieces.GetColLabelValue(field), wxString::FromUTF8("Field of view,\xC2\xB0"));
  EXPECT_EQ(ccds.GetColLabelValue(Col(ccds, "rotation")), wxString::FromUTF8("Rotation,\xC2\xB0"));
  EXPECT_EQ(eyepieces.GetCellValue(0, field), "0.5");
  EXPECT_EQ(eyepieces.GetCellValue(1, desc), "narrow");
  EXPECT_EQ(eyepieces.GetCellValue(1, status), "0");
  EXPECT_EQ(eyepieces.GetCellValue(2, status), "1");
  EXPECT_EQ(eyepieces.GetCellValue(3, field), "");
  EXPECT_EQ(ccds.GetCellValue(0, Col(ccds, "height")), "1");
  // The first eyepiece's colour, centre mark and alignment stand for all.
  EXPECT_EQ(dlg.GetColorVar()->GetControl()->GetBackgroundColour(), wxColour(10, 20, 30));
  EXPECT_TRUE(dlg.GetCenterVar()->GetControl()->GetValue());
  EXPECT_EQ(dlg.GetAlignVar()->GetControl()->GetSelection(), 1);

  // Row 3 is the first spare one, after the three entries in rows 0 to 2.
  eyepieces.SetCellValue(3, field, "0.8");
  eyepieces.SetCellValue(3, desc, "new one");
  eyepieces.SetCellValue(3, status, "1");
  kvtest::Press(&dlg, FinderDlg::kOkId);
  EXPECT_EQ(dlg.GetReturnCode(), FinderDlg::kOkId);

  // The typed row was added and the four rows left blank were not.
  ASSERT_EQ(store->GetEyepieces().size(), 4u);
  const Eyepiece& added = store->GetEyepieces()[3];
  EXPECT_EQ(added.field, 0.8);
  EXPECT_EQ(added.description, "new one");
  EXPECT_TRUE(added.status);
  // Includes "narrow", which was red, unmarked and aligned 0 in the file.
  for (const Eyepiece& e : store->GetEyepieces()) {
    EXPECT_EQ(e.red, 10) << e.description;
    EXPECT_EQ(e.blue, 30) << e.description;
    EXPECT_TRUE(e.drawCenter) << e.description;
    EXPECT_EQ(e.alignType, 1) << e.description;
    EXPECT_EQ(e.reserved1, 0) << e.description;
  }
  ASSERT_EQ(store->GetCcds().size(), 1u);
  EXPECT_EQ(store->GetCcds()[0].reserved, 0);
  // The shared colour reaches the CCDs as well: green was 255 and is now the 20 of the first
  // eyepiece.
  EXPECT_EQ(store->GetCcds()[0].green, 20);
  // The grids are written with the shared settings: the entries change, the comment stays, the
  // reserved numbers are gone.
  EXPECT_EQ(Flushed("Ini/eyepieces.ini"),
            "# mine\n1, 0.5, 0, 0, wide, 1, 10, 20, 30, 1\n0, 1.25, 0, 0, narrow, 1, 10, 20, 30, 1\n"
            "1, 3, 0, 0, finder, 1, 10, 20, 30, 1\n1, 0.8, 0, 0, new one, 1, 10, 20, 30, 1\n");
  EXPECT_EQ(Flushed("Ini/ccds.ini"), "1, 2, 1, 45, 0, cam, 1, 10, 20, 30, 1\n");
}

TEST_F(FinderDlgTest, ApplyWithAClearedCellRemovesTheEntryAndRedrawsTheShownView) {
  Start(kThreeEyepieces, kOneCcd);
  tooltest::ToolView* view = MakeView();
  host.time = 2460100.25;
  FinderDlg dlg(nullptr, wxString(), store.get());
  Grid& eyepieces = *dlg.GetEyepieceGrid();
  // An empty field of view marks the row for removal, although its description is still there.
  eyepieces.SetCellValue(1, Col(eyepieces, "field"), "");
  // A cell holding only a blank counts as empty too.
  dlg.GetCcdGrid()->SetCellValue(0, Col(*dlg.GetCcdGrid(), "width"), " ");
  kvtest::Press(&dlg, FinderDlg::kApplyId);
  EXPECT_EQ(view->ticks, 1);
  // The redraw uses the host's present time, not one remembered by the dialog.
  EXPECT_EQ(view->lastTickTime, 2460100.25);
  // The entry behind the removed one moves up, so "finder" is now at index 1.
  ASSERT_EQ(store->GetEyepieces().size(), 2u);
  EXPECT_EQ(store->GetEyepieces()[0].description, "wide");
  EXPECT_EQ(store->GetEyepieces()[1].description, "finder");
  EXPECT_TRUE(store->GetCcds().empty());
  EXPECT_EQ(Flushed("Ini/eyepieces.ini"),
            "# mine\n1, 0.5, 0, 0, wide, 1, 10, 20, 30, 1\n1, 3, 0, 0, finder, 1, 10, 20, 30, 1\n");
  // The only CCD was removed, so no line is left.
  EXPECT_EQ(Flushed("Ini/ccds.ini"), "");

  // Cancel after Apply keeps what Apply did.
  kvtest::Press(&dlg, FinderDlg::kCancelId);
  EXPECT_EQ(dlg.GetReturnCode(), FinderDlg::kCancelId);
  EXPECT_EQ(store->GetEyepieces().size(), 2u);
}

// OK writes the two list files at once: one that cannot be written is said, with the file and the
// reason, and the dialog stays open with its rows until the same OK succeeds.
TEST_F(FinderDlgTest, AListFileThatCannotBeWrittenIsSaidAndTheDialogStaysOpen) {
  Start(kThreeEyepieces, kOneCcd);
  std::vector<wxString> boxes;
  // The hook records the box instead of showing it. It refers to the local vector, so the default
  // hooks are put back at the end of the test.
  GetViewInteractionHooks().messageBox = [&boxes](const wxString& text, const wxString& caption, long, wxWindow*) {
    boxes.push_back(caption + ": " + text);
    return wxOK;
  };
  FinderDlg dlg(nullptr, wxString(), store.get());
  Grid& ccds = *dlg.GetCcdGrid();
  // Row 1 is the first spare CCD row; its text tells later whether the typed cells survived the
  // failure.
  ccds.SetCellValue(1, Col(ccds, "width"), "3");
  ccds.SetCellValue(1, Col(ccds, "height"), "2");
  ccds.SetCellValue(1, Col(ccds, "rotation"), "0");
  ccds.SetCellValue(1, Col(ccds, "description"), "second");
  {
    // Blocks the path for this scope only. As the expected error text says, a directory stands
    // where the file should be.
    kvtest::FileBlocked blocked(dir.Path("Ini/ccds.ini"));
    kvtest::Press(&dlg, FinderDlg::kOkId);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error: Error while writing file Ini/ccds.ini: Is a directory");
    EXPECT_NE(dlg.GetReturnCode(), FinderDlg::kOkId);
    EXPECT_EQ(ccds.GetCellValue(1, Col(ccds, "description")), "second");
  }
  // The path is free again. The same rows are written without typing anything anew, and the count
  // of boxes stays at 1.
  kvtest::Press(&dlg, FinderDlg::kOkId);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(dlg.GetReturnCode(), FinderDlg::kOkId);
  // Read without flushing first, because OK itself must have written the file.
  EXPECT_NE(dir.Read("Ini/ccds.ini").find("second"), std::string::npos) << dir.Read("Ini/ccds.ini");
  GetViewInteractionHooks() = ViewInteractionHooks();
}

// A cell the list file cannot keep, or whose number no eyepiece or frame has, is marked, said in a box with
// what its column takes, and nothing is stored; a number its column takes is stored and shown again.
TEST_F(FinderDlgTest, CellsTheFileCannotKeepAreMarkedSaidAndNothingIsStored) {
  struct Case {
    const char* what;
    // Chooses the grid, and with it the notebook page expected in front: 1 for the CCDs, 0 for the
    // eyepieces.
    bool ccd;
    const char* key;
    const char* text;
    // Null means that the cell is accepted.
    const char* told;  // the box's words
  };
  const Case cases[] = {
      {"decimal comma", false, "field", "0,5", "Row 1, Field of view,°: \"0,5\" is not a number this cell can take."},
      {"unit after the number", false, "field", "2deg",
       "Row 1, Field of view,°: \"2deg\" is not a number this cell can take."},
      {"comma in a description", false, "description", "wide, bright",
       "Row 1, Description: \"wide, bright\" holds a comma, which the list cannot keep."},
      {"CCD rotation", true, "rotation", "ninety", "Row 1, Rotation,°: \"ninety\" is not a number this cell can take."},
      {"comma in a CCD description", true, "description", "a,b",
       "Row 1, Description: \"a,b\" holds a comma, which the list cannot keep."},
      // The numbers of each column, within its range and beyond: an eyepiece's field and a frame's side
      // are at most a hemisphere, a frame turns at most once either way.
      {"a field of a whole sky", false, "field", "1e308", "Row 1, Field of view,°: \"1e308\" is not within 0 to 180 degrees."},
      {"a field below nothing", false, "field", "-5", "Row 1, Field of view,°: \"-5\" is not within 0 to 180 degrees."},
      {"just beyond a hemisphere", false, "field", "180.5",
       "Row 1, Field of view,°: \"180.5\" is not within 0 to 180 degrees."},
      {"a field too near 0", false, "field", "1e-320",
       "Row 1, Field of view,°: \"1e-320\" is too near 0 to be a number of its own."},
      {"not a number", false, "field", "nan", "Row 1, Field of view,°: \"nan\" is not a number this cell can take."},
      {"a hemisphere", false, "field", "180", nullptr},
      {"no field", false, "field", "0", nullptr},
      {"15 arc seconds", false, "field", "0.0041667", nullptr},
      {"a CCD wider than a hemisphere", true, "width", "1e308", "Row 1, Width,°: \"1e308\" is not within 0 to 180 degrees."},
      {"a CCD of negative height", true, "height", "-5", "Row 1, Height,°: \"-5\" is not within 0 to 180 degrees."},
      {"a CCD too near 0", true, "height", "-1e-320",
       "Row 1, Height,°: \"-1e-320\" is too near 0 to be a number of its own."},
      {"more than a turn", true, "rotation", "360.5", "Row 1, Rotation,°: \"360.5\" is not within -360 to 360 degrees."},
      {"a turn back", true, "rotation", "-360", nullptr},
      {"a turned frame", true, "rotation", "-5", nullptr},
      {"a CCD of 15 arc seconds", true, "width", "0.0041667", nullptr},
  };
  std::vector<wxString> boxes;
  GetViewInteractionHooks().messageBox = [&boxes](const wxString& text, const wxString&, long, wxWindow*) {
    boxes.push_back(text);
    return wxOK;
  };
  // Called once, so all cases work on one store and a value accepted in one case is still there in
  // the next. No case adds or removes a row, so the counts stay at 3 and 1.
  Start(kThreeEyepieces, kOneCcd);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    // Read afresh for each case, since the accepted values of earlier cases have already changed
    // the file.
    const std::string eyepiecesBefore = Flushed("Ini/eyepieces.ini");
    FinderDlg dlg(nullptr, wxString(), store.get());
    Grid& grid = c.ccd ? *dlg.GetCcdGrid() : *dlg.GetEyepieceGrid();
    const int col = Col(grid, c.key);
    grid.SetCellValue(0, col, c.text);
    // Accepted values include both ends, such as 180 and -360. A field of 0 is a number and keeps
    // its entry, unlike an empty cell.
    if (!c.told) {
      // Taken, in force, and shown whole when the dialog opens again.
      EXPECT_TRUE(dlg.Apply());
      EXPECT_TRUE(boxes.empty()) << boxes[0];
      // Compared exactly: "0.0041667" must arrive as the very number its text stands for, without
      // rounding on the way.
      const double typed = std::atof(c.text);
      const std::string key = c.key;
      const double inForce = !c.ccd           ? store->GetEyepieces()[0].field
                             : key == "width"  ? store->GetCcds()[0].width
                             : key == "height" ? store->GetCcds()[0].height
                                               : store->GetCcds()[0].rotation;
      EXPECT_EQ(inForce, typed);
      // A second dialog fills its grid from the store, so the text must survive the way to a
      // number and back.
      FinderDlg again(nullptr, wxString(), store.get());
      Grid& shown = c.ccd ? *again.GetCcdGrid() : *again.GetEyepieceGrid();
      EXPECT_EQ(shown.GetCellValue(0, col), c.text);
      // The column must be wide enough that a long number is not cut off.
      EXPECT_GE(shown.GetColSize(col), shown.GetTextExtent(c.text).x);
      continue;
    }
    // Apply and OK are both tried on the same bad cell, and each must refuse it with a box, hence
    // two equal texts below.
    EXPECT_FALSE(dlg.Apply());
    kvtest::Press(&dlg, FinderDlg::kOkId);
    // 0 is the code of a dialog that was never ended.
    EXPECT_EQ(dlg.GetReturnCode(), 0) << "OK must not end the dialog";
    // A red cell alone does not say why OK does nothing.
    EXPECT_EQ(boxes, std::vector<wxString>(2, wxString::FromUTF8(c.told)));
    // The page with the bad cell comes to the front and the grid cursor goes to it, so the user
    // sees it even after working on the other page.
    EXPECT_EQ(dlg.GetNotebook()->GetSelection(), c.ccd ? 1 : 0);
    EXPECT_NE(grid.GetCellBackgroundColour(0, col), grid.GetDefaultCellBackgroundColour());
    EXPECT_EQ(grid.GetGridCursorRow(), 0);
    EXPECT_EQ(grid.GetGridCursorCol(), col);
    EXPECT_EQ(store->GetEyepieces().size(), 3u);
    EXPECT_EQ(store->GetCcds().size(), 1u);
    // The flush shows that no half-done change was waiting in the buffers.
    EXPECT_EQ(Flushed("Ini/eyepieces.ini"), eyepiecesBefore);
    // Mended, the row is taken.
    grid.SetCellValue(0, col, c.key == std::string("description") ? "plain" : "1.5");
    EXPECT_TRUE(dlg.Apply());
  }
  GetViewInteractionHooks() = ViewInteractionHooks();
}

// The second CCD has other values throughout, so settings taken from the wrong row would show.
TEST_F(FinderDlgTest, WithoutEyepiecesTheSharedSettingsComeFromTheFirstCcd) {
  Start("", "1, 2, 1, 45, 6, cam, 1, 0, 255, 0, 1\n0, 1, 1, 0, 0, two, 0, 9, 9, 9, 0\n");
  FinderDlg dlg(nullptr, wxString(), store.get());
  // No entries, so only the five spare rows.
  EXPECT_EQ(dlg.GetEyepieceGrid()->GetNumberRows(), 5);
  EXPECT_EQ(dlg.GetColorVar()->GetControl()->GetBackgroundColour(), wxColour(0, 255, 0));
  EXPECT_TRUE(dlg.GetCenterVar()->GetControl()->GetValue());
  EXPECT_EQ(dlg.GetAlignVar()->GetControl()->GetSelection(), 1);
}

// With no entry to take the settings from, the controls fall back to defaults.
TEST_F(FinderDlgTest, EmptyListsShowWhiteNoMarkHorizontal) {
  Start("", "");
  FinderDlg dlg(nullptr, wxString(), store.get());
  EXPECT_EQ(dlg.GetEyepieceGrid()->GetNumberRows(), 5);
  EXPECT_EQ(dlg.GetCcdGrid()->GetNumberRows(), 5);
  EXPECT_EQ(dlg.GetColorVar()->GetControl()->GetBackgroundColour(), *wxWHITE);
  EXPECT_FALSE(dlg.GetCenterVar()->GetControl()->GetValue());
  EXPECT_EQ(dlg.GetAlignVar()->GetControl()->GetSelection(), 0);
  kvtest::SaveScreenshot(&dlg, "finder_dialog_empty");
}

TEST_F(FinderDlgTest, CommandRedrawsTheViewOnOkOnlyAndNeedsAShownView) {
  Start(kThreeEyepieces, kOneCcd);
  // Checked before a view exists: the command returns 0 at once and opens no dialog.
  EXPECT_EQ(RunFinderDialog(nullptr, store.get(), nullptr), 0);

  tooltest::ToolView* view = MakeView();
  // The first function opens the modal dialog and blocks; the second works on it meanwhile and
  // must end it, or the first would not return.
  bool seen = tooltest::DriveModal<FinderDlg>(
      [&] { EXPECT_EQ(RunFinderDialog(frame, store.get(), view), FinderDlg::kCancelId); },
      [](FinderDlg& dlg) {
        // A change that Cancel has to drop: the store still holds three entries afterwards.
        dlg.GetEyepieceGrid()->SetCellValue(0, 1, "");
        kvtest::Press(&dlg, FinderDlg::kCancelId);
      });
  EXPECT_TRUE(seen);
  EXPECT_EQ(view->ticks, 0);
  EXPECT_EQ(store->GetEyepieces().size(), 3u);

  seen = tooltest::DriveModal<FinderDlg>(
      [&] { EXPECT_EQ(RunFinderDialog(frame, store.get(), view), FinderDlg::kOkId); },
      [this](FinderDlg& dlg) {
        EXPECT_EQ(dlg.GetParent(), frame);
        kvtest::SaveScreenshot(&dlg, "finder_dialog");
        kvtest::Press(&dlg, FinderDlg::kOkId);
      });
  EXPECT_TRUE(seen);
  // The count was still 0 after Cancel, so this single redraw comes from OK.
  EXPECT_EQ(view->ticks, 1);
}

}  // namespace
