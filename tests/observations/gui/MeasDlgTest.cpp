// The measurement dialogs: the working copy in the list, imports from files and from pasted text
// with what they log, clearing, writing back with OK and Apply (or not, with Cancel), going to one
// measurement and showing its details, and the display settings.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <memory>
#include <string>
#include <vector>

#include "GuiWait.h"
#include "MeasTestSupport.h"
#include "TestSupport.h"
#include "core/JulianDate.h"
#include "observations/MeasDialogs.h"
#include "observations/MeasDlg.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"

namespace {

using meastest::kIodCape;
using meastest::kIodLeiden;
using meastest::kIodNowhere;
using meastest::LogLines;
using meastest::World;

// The world with the dialogs' user: menus answered with `choose`, modal dialogs with `onDialog`,
// the open-file dialog with `file`.
struct DlgWorld : World {
  // The hooks capture this, so the object must stay where it was built, and the destructor must
  // take them out again. The menu hook notes the ids on offer, then sends the `choose` id as if
  // the user had picked it. The setter names the clicked window as the menu's invoking window for
  // that time, which is how the command finds its way to the dialog's handlers. With `choose` at 0
  // the menu is noted and closes without a choice.
  DlgWorld() {
    MeasDlgHooks& hooks = GetMeasDlgHooks();
    hooks.popupMenu = [this](wxWindow& window, wxMenu& menu, const wxPoint&) {
      std::vector<int> ids;
      for (const wxMenuItem* item : menu.GetMenuItems()) ids.push_back(item->GetId());
      menus.push_back(ids);
      if (choose) {
        wxMenuInvokingWindowSetter setter(menu, &window);
        menu.SendEvent(choose);
      }
    };
    // A test that sets no `onDialog` gets every modal dialog cancelled, so nothing waits for a
    // user.
    hooks.showModal = [this](wxDialog& dialog) { return onDialog ? onDialog(dialog) : wxID_CANCEL; };
    // An empty `file` stands for a chooser closed without a choice.
    hooks.chooseFile = [this](wxWindow*) { return file; };
  }
  // The hooks and the message box function go first, because their lambdas point into this object.
  // Some of the dialogs in `opened` may be gone by now, so each pointer is looked up by its
  // address in the toolkit's window list before it is used.
  ~DlgWorld() {
    GetMeasDlgHooks() = MeasDlgHooks();
    SetSettingMessageBox(nullptr);
    for (MeasDlg* d : opened)
      if (wxTopLevelWindows.Find(d)) d->Destroy();
  }
  // From now on the settings' boxes are answered OK and kept in `boxes` as "caption: text".
  void RecordBoxes() {
    // The function stays in place until the destructor puts nullptr there. Caption and text are
    // joined in one string, so a single comparison checks both, as in "Error: Failed to load ...".
    SetSettingMessageBox([this](const wxString& text, const wxString& caption, long, wxWindow*) {
      boxes.push_back(caption + ": " + text);
      return wxOK;
    });
  }
  // The dialog gets the address of `target`, the set that OK and Apply write to. The pointer is
  // kept for the clean-up in the destructor, and a test may open several dialogs on the same set.
  MeasDlg* Open() {
    opened.push_back(MeasDlg::Open(frame, &host, &target));
    return opened.back();
  }
  // Object numbers in the order the rows stand in the list, so a sort shows up in the result. The
  // cast is unchecked and relies on each row being a MEASITEM.
  static std::vector<int> Objects(const MeasDlg* dlg) {
    std::vector<int> objects;
    for (int i = 0; i < dlg->GetList()->GetItemCount(); ++i)
      objects.push_back(static_cast<const MEASITEM*>(dlg->GetList()->GetItemAt(i))->record.objectNumber);
    return objects;
  }
  // The same for a stored set, in the order of its records, so that rows and set can be compared
  // with one kind of value.
  static std::vector<int> Objects(const MeasSet& set) {
    std::vector<int> objects;
    for (const MeasRecord& r : set.records) objects.push_back(r.objectNumber);
    return objects;
  }
  // True once the toolkit has destroyed the dialog.
  static bool Gone(const MeasDlg* dlg) {
    // Destroying a top-level window is put off until events are handled, so this waits instead of
    // looking once. The pointer serves as an address to search for and is not followed, which
    // keeps the call valid after the dialog is deleted.
    return kvtest::WaitUntil([dlg] { return !wxTopLevelWindows.Find(const_cast<MeasDlg*>(dlg)); });
  }
  std::string Write(const std::string& name, const std::string& text) {
    dir.Write(name, text);
    return dir.Path(name);
  }

  // The boxes as UTF-8 strings, so that a whole list of them can be compared with the expected one
  // and an extra box fails the test as well.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const wxString& box : boxes) texts.push_back(box.utf8_string());
    return texts;
  }

  MeasSet target;
  // May hold pointers to dialogs that are already deleted; check them against wxTopLevelWindows
  // before use.
  std::vector<MeasDlg*> opened;
  // One entry for each menu that came up, with its item ids from top to bottom.
  std::vector<std::vector<int>> menus;
  int choose = 0;
  std::function<int(wxDialog&)> onDialog;
  wxString file;
  std::vector<wxString> boxes;
};

// Three dialogs work on one set in turn. The counter host.updates tells a write-back from a mere
// change of rows: it stays 0 through Clear and Cancel, becomes 1 with Apply and 2 with the final
// OK.
TEST(MeasDlg, TheListIsACopyThatOnlyOkAndApplyWriteBack) {
  DlgWorld w;
  w.target = World::Read({kIodLeiden, kIodCape});
  MeasDlg* first = w.Open();
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(first->GetTitle(), "Measurements");
  EXPECT_EQ(DlgWorld::Objects(first), (std::vector<int>{28868, 23794}));
  kvtest::SaveScreenshot(first, "measurement_dialog");

  // Cleared and cancelled: the window's set is as it was.
  kvtest::Press(first, MeasDlg::ID_CLEAR);
  EXPECT_EQ(first->GetList()->GetItemCount(), 0);
  kvtest::Press(first, wxID_CANCEL);
  EXPECT_TRUE(DlgWorld::Gone(first));
  EXPECT_EQ(w.target.GetCount(), 2);
  EXPECT_EQ(w.host.updates, 0);

  // Cleared and applied: the set is emptied and the view redrawn; the dialog stays.
  MeasDlg* second = w.Open();
  kvtest::Press(second, MeasDlg::ID_CLEAR);
  kvtest::Press(second, wxID_APPLY);
  EXPECT_EQ(w.target.GetCount(), 0);
  EXPECT_EQ(w.host.updates, 1);
  EXPECT_TRUE(second->IsShown());

  // The close box is Cancel.
  MeasDlg* third = w.Open();
  // The rows are taken from the set when the dialog opens, and Apply in the second dialog has just
  // emptied it.
  EXPECT_EQ(third->GetList()->GetItemCount(), 0);
  third->Close();
  EXPECT_TRUE(DlgWorld::Gone(third));
  EXPECT_TRUE(wxTopLevelWindows.Find(second));

  kvtest::Press(second, wxID_OK);
  EXPECT_TRUE(DlgWorld::Gone(second));
  // OK writes back and redraws even though no row has changed since Apply.
  EXPECT_EQ(w.host.updates, 2);
}

// The set starts as 28868, 12345, 23794. A click on the header of column 0 sorts the rows to
// 28868, 23794, 12345, and Apply must store that order and not the one the set had before.
TEST(MeasDlg, ApplyStoresTheRowsInTheirSortedOrderWithTheirStations) {
  DlgWorld w;
  w.target = World::Read({kIodLeiden, kIodNowhere, kIodCape});
  MeasDlg* dlg = w.Open();
  meastest::SendListEvent(dlg->GetList(), wxEVT_LIST_COL_CLICK, 0);
  kvtest::Press(dlg, wxID_APPLY);
  EXPECT_EQ(DlgWorld::Objects(w.target), (std::vector<int>{28868, 23794, 12345}));
  // After the sort, index 0 is 28868, whose station is known, and index 2 is 12345, whose station
  // is not. The flags have to move with their records.
  EXPECT_TRUE(w.target.records[0].stationFound);
  EXPECT_FALSE(w.target.records[2].stationFound);
}

// The set begins with 12345 so that replacing can be told from adding: after the load that row
// must be missing from the list, yet still be in the window's set, as nothing is applied.
TEST(MeasDlg, AFileReplacesTheRowsAndEveryLineItLeavesOutIsTold) {
  DlgWorld w;
  w.target = World::Read({kIodNowhere});
  MeasDlg* dlg = w.Open();
  w.RecordBoxes();
  w.choose = MeasDlg::ID_LOAD_FILE;

  // Read through the Load button's menu; an unrecognised line of a file that loads is told with its
  // file and line over the rows that were read.
  w.file = w.Write("good.txt", std::string(kIodLeiden) + "\nClear sky tonight\n" + kIodCape + "\n");
  {
    // Collects what is logged while it is in scope, so it has to exist before the button is
    // pressed.
    LogLines log;
    // One press runs the whole chain: the menu hook sends ID_LOAD_FILE, the chooser hook hands
    // over w.file, and the rows are replaced before the call returns.
    kvtest::Press(dlg, MeasDlg::ID_LOAD);
    EXPECT_TRUE(log.lines.empty()) << "no second box";
  }
  EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{"Measurements: There are some errors while parsing data in " +
                                                    w.file.utf8_string() + "; 2 measurements were read.\n"
                                                    "good.txt line 2: Found unknown line [Clear sky tonight]"}));
  ASSERT_EQ(w.menus.size(), 1u);
  EXPECT_EQ(w.menus[0], (std::vector<int>{MeasDlg::ID_LOAD_FILE, MeasDlg::ID_LOAD_MANUAL}));
  EXPECT_EQ(DlgWorld::Objects(dlg), (std::vector<int>{28868, 23794}));
  EXPECT_TRUE(static_cast<const MEASITEM*>(dlg->GetList()->GetItemAt(0))->record.stationFound);

  // A file that reads whole tells nothing.
  w.boxes.clear();
  w.file = w.Write("whole.txt", std::string(kIodLeiden) + "\n" + kIodCape + "\n");
  kvtest::Press(dlg, MeasDlg::ID_LOAD);
  EXPECT_TRUE(w.boxes.empty());
  EXPECT_EQ(DlgWorld::Objects(dlg), (std::vector<int>{28868, 23794}));

  // Nothing chosen: the rows stay.
  w.file.clear();
  kvtest::Press(dlg, MeasDlg::ID_LOAD);
  EXPECT_EQ(DlgWorld::Objects(dlg), (std::vector<int>{28868, 23794}));
  // The window's set was never touched.
  EXPECT_EQ(DlgWorld::Objects(w.target), std::vector<int>{12345});
}

// What a load could not read is told in the one box that comes, its first line saying what became of
// the file and why, then every line left out with its file and line: nothing waits behind a second
// box. Pasted text tells the same, its lines without a file.
TEST(MeasDlg, TheFirstBoxSaysWhyAndTellsEveryLineLeftOutWithItsFileAndLine) {
  DlgWorld w;
  MeasDlg* dlg = w.Open();
  w.RecordBoxes();
  const std::string good = w.Write("good.txt", std::string(kIodLeiden) + "\n" + kIodCape + "\n");
  // The date field 20241330172939920 reads as year 2024, month 13, day 30, then 17:29:39.920.
  // Month 13 is what the expected message quotes against [1, 12].
  const std::string badDate = "28868 05 016A   4353 G 20241330172939920 17 15 2034500+400000 37 S+055 10";
  const std::string bad =
      w.Write("bad.txt", std::string(kIodCape) + "\nClear sky tonight\n" + badDate + "\n" + kIodLeiden + "\n");
  const std::string unreadable = w.Write("unreadable.txt", std::string(kIodLeiden) + "\n");
  const std::string empty = w.Write("empty.txt", "");
  const std::string comments = w.Write("comments.txt", "# tonight: clouds\n\n");
  const std::string junk = w.Write("junk.txt", "no data tonight, sorry\nclouds\n");
  // Two words make the first line a block header, whose numbers do not read: the IOD lines after it
  // are not read.
  const std::string twoWords =
      w.Write("two-words.txt", "hello world\n" + std::string(kIodLeiden) + "\n" + kIodCape + "\n");
  const std::string junkInside =
      w.Write("junk-inside.txt", std::string(kIodLeiden) + "\n\n" + "hello world\n" + kIodCape + "\n");
  // The first field is day, month and year: 300524 is 30 May 2024. In the file below, 320524 has
  // day 32 and fails against [1, 31].
  const std::string block = "300524 131225 05123456 +45123045 010035";
  const std::string blocks = w.Write(
      "blocks.txt", "4353 25544\n" + block + "\n320524 131225 05123456 +45123045 010035\na note for tonight\nEND\n");
  // One good line and 25 unknown ones. Ten are told, which leaves 25 - 10 = 15 for the closing
  // count.
  std::string manyText = std::string(kIodLeiden) + "\n";
  for (int i = 0; i < 25; ++i) manyText += "cloud " + std::to_string(i) + "\n";
  const std::string many = w.Write("many.txt", manyText);
  std::string manyTold;
  for (int i = 0; i < 10; ++i) manyTold += "\nmany.txt line " + std::to_string(i + 2) + ": Found unknown line [cloud " +
                                           std::to_string(i) + "]";
  const std::string stations = w.dir.Path("Data/STATIONS.IN");
  const std::string parsed = "Measurements: There are some errors while parsing data in ";
  // The box starts with its caption, as RecordBoxes joins them. The caption is "Measurements" when
  // some rows were read and just lines were left out. It is "Error" when no row was read or the
  // station file failed; the station message then comes first and the rows read are still kept.
  const struct {
    const char* what;
    std::string file;     // empty: the text is pasted
    const char* blocked;  // a file that does not read meanwhile
    std::string box;      // "" for none
    int rows;
  } cases[] = {
      {"a missing file", w.dir.Path("missing.txt"), nullptr,
       "Error: Error while opening file " + w.dir.Path("missing.txt") + ": No such file or directory", 0},
      {"a file the user may not read", unreadable, "unreadable.txt",
       "Error: Error while opening file " + unreadable + ": Permission denied", 0},
      {"a good file", good, nullptr, "", 2},
      {"a good file, the station file unreadable", good, "Data/STATIONS.IN",
       "Error: Failed to load STATIONS.IN: Permission denied", 2},
      {"a junk line inside IOD lines", junkInside, nullptr,
       parsed + junkInside + "; 2 measurements were read.\n" +
           "junk-inside.txt line 3: Found unknown line [hello world]",
       2},
      {"a bad line, the station file unreadable", bad, "Data/STATIONS.IN",
       "Error: Failed to load STATIONS.IN: Permission denied\n"
       "There are some errors while parsing data in " + bad + "; 1 measurement was read.\n"
       "bad.txt line 2: Found unknown line [Clear sky tonight]\n"
       "bad.txt line 3: Wrong field format [date]. Value [13] out of bounds [1, 12]\n"
       "bad.txt line 3: Wrong field format [date].\n"
       "bad.txt line 3: reading stopped at this line; the lines after it were not read",
       1},
      {"blocks with a bad measurement and a note", blocks, nullptr,
       parsed + blocks + "; 1 measurement was read.\n" +
           "blocks.txt line 3: Wrong field format [date]. Value [32] out of bounds [1, 31]\n"
           "blocks.txt line 3: Wrong field format [date].\n"
           "blocks.txt line 4: Found unknown line [a note for tonight]",
       1},
      {"an empty file", empty, nullptr, "Error: No measurement could be read from " + empty + ": the file is empty", 0},
      {"a file of comments", comments, nullptr,
       "Error: No measurement could be read from " + comments + ": it holds no measurement line", 0},
      {"a file of lines of no format", junk, nullptr,
       "Error: No measurement could be read from " + junk + "\n" +
           "junk.txt line 1: Found unknown line [no data tonight, sorry]\n"
           "junk.txt line 2: Found unknown line [clouds]",
       0},
      {"a first line of two words", twoWords, nullptr,
       "Error: No measurement could be read from " + twoWords + "\n" +
           "two-words.txt line 1: the block header \"hello world\" gives no station and object number (a first "
           "line of two or three words makes the text one of blocks)\n"
           "two-words.txt line 1: reading stopped at this line; the lines after it were not read",
       0},
      {"many lines of no format: the first ten, and the rest counted", many, nullptr,
       parsed + many + "; 1 measurement was read." + manyTold + "\n... and 15 more messages", 1},
      {"pasted text, the station file unreadable", "", "Data/STATIONS.IN",
       "Error: Failed to load STATIONS.IN: Permission denied", 1},
  };
  // Serves the pasted case: the text is put in the field and OK pressed before the return code is
  // handed back, as a user would do inside the modal loop.
  w.onDialog = [](wxDialog& dialog) -> int {
    auto* input = dynamic_cast<MeasInputDlg*>(&dialog);
    if (!input) return wxID_CANCEL;
    input->GetTextCtrl()->SetValue(kIodCape);
    kvtest::Press(input, wxID_OK);
    return input->GetReturnCode();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.boxes.clear();
    // Pasted text is added to the rows already there, so without this the row count would include
    // those of the case before.
    kvtest::Press(dlg, MeasDlg::ID_CLEAR);
    // Released at the end of each pass, so a blocked station file does not spill over into the
    // next case.
    std::unique_ptr<kvtest::UnreadableFile> blocked;
    if (c.blocked) blocked = std::make_unique<kvtest::UnreadableFile>(w.dir.Path(c.blocked));
    LogLines log;
    if (c.file.empty()) {
      w.choose = MeasDlg::ID_LOAD_MANUAL;
      kvtest::Press(dlg, MeasDlg::ID_LOAD);
    } else {
      // Goes straight to the load, past the menu and the chooser, which the test before this one
      // covers.
      dlg->LoadFromFile(c.file);
    }
    // The whole list is compared: one box with exactly this text, or none at all.
    EXPECT_EQ(w.BoxTexts(), c.box.empty() ? std::vector<std::string>() : std::vector<std::string>{c.box});
    // The streamed part is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << "a second box: " << log.Texts().front();
    EXPECT_EQ(dlg->GetList()->GetItemCount(), c.rows);
  }
}

// The handler below holds `typed` and `pressed` by reference. Each step changes these two and
// presses Load again, and the same handler then plays a different user.
TEST(MeasDlg, PastedTextIsAddedAndItsProblemsAreAlwaysTold) {
  DlgWorld w;
  w.target = World::Read({kIodNowhere});
  MeasDlg* dlg = w.Open();
  w.RecordBoxes();
  w.choose = MeasDlg::ID_LOAD_MANUAL;
  wxString typed;
  int pressed = wxID_OK;
  MeasInputDlg* input = nullptr;
  w.onDialog = [&](wxDialog& dialog) -> int {
    input = dynamic_cast<MeasInputDlg*>(&dialog);
    EXPECT_NE(input, nullptr);
    // An ASSERT cannot be used in a lambda that returns a value, so the null case is left by hand
    // after the EXPECT.
    if (!input) return wxID_CANCEL;
    EXPECT_EQ(input->GetTitle(), "Measurements");
    EXPECT_TRUE(input->GetTextCtrl()->IsMultiLine());
    input->GetTextCtrl()->SetValue(typed);
    kvtest::SaveScreenshot(input, "measurement_input");
    kvtest::Press(input, pressed);
    return input->GetReturnCode();
  };

  // One unrecognised line among good ones: its message is told under the heading, and the records are
  // added to the rows already there.
  typed = wxString(kIodLeiden) + "\r\nClear sky tonight\r\n" + kIodCape;
  kvtest::Press(dlg, MeasDlg::ID_LOAD);
  EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{"Measurements: There are some errors while parsing data; 2 "
                                                    "measurements were read.\nline 2: Found unknown line [Clear sky "
                                                    "tonight]"}));
  // The new rows go behind the one already there, in the order they were read.
  EXPECT_EQ(DlgWorld::Objects(dlg), (std::vector<int>{12345, 28868, 23794}));

  // Cancel adds nothing, whatever was typed.
  w.boxes.clear();
  pressed = wxID_CANCEL;
  typed = kIodLeiden;
  kvtest::Press(dlg, MeasDlg::ID_LOAD);
  EXPECT_EQ(dlg->GetList()->GetItemCount(), 3);
  EXPECT_TRUE(w.boxes.empty());

  // Blocks pasted the same way. A header that does not read is named by its line, and what was read
  // before it is kept.
  pressed = wxID_OK;
  typed = "4353 25544\n300524 131225 05123456 +45123045 010035\nEND\n4353 ISS\n300524 131225 05123456 +45123045 010035\n";
  kvtest::Press(dlg, MeasDlg::ID_LOAD);
  EXPECT_EQ(w.BoxTexts(), (std::vector<std::string>{"Measurements: There are some errors while parsing data; 1 "
                                                    "measurement was read.\nline 4: the block header \"4353 ISS\" "
                                                    "gives no station and object number\nline 4: reading stopped at "
                                                    "this line; the lines after it were not read"}));
  // The measurement line itself holds no object number; 25544 comes from the header of its block.
  EXPECT_EQ(DlgWorld::Objects(dlg), (std::vector<int>{12345, 28868, 23794, 25544}));
}

TEST(MeasDlg, ARowGoesToTheMainWindowOrShowsItsDetails) {
  DlgWorld w;
  w.target = World::Read({kIodLeiden, kIodCape});
  MeasDlg* dlg = w.Open();
  MeasList* list = dlg->GetList();

  // Rows count from 0, so 1 is the Cape measurement. The rows 5 and 7 used further down lie past
  // the end of a list of two, and the handlers have to check for that before they fetch an item.
  meastest::SendListEvent(list, wxEVT_LIST_ITEM_ACTIVATED, 1);
  ASSERT_EQ(w.host.wentTo.size(), 1u);
  EXPECT_EQ(w.host.wentTo[0].objectNumber, 23794);
  EXPECT_TRUE(w.host.wentTo[0].stationFound);
  // No row there: nothing.
  meastest::SendListEvent(list, wxEVT_LIST_ITEM_ACTIVATED, 5);
  EXPECT_EQ(w.host.wentTo.size(), 1u);

  w.choose = MeasDlg::ID_GOTO;
  meastest::SendListEvent(list, wxEVT_LIST_ITEM_RIGHT_CLICK, 0);
  ASSERT_EQ(w.menus.size(), 1u);
  EXPECT_EQ(w.menus[0], (std::vector<int>{MeasDlg::ID_INFO, MeasDlg::ID_GOTO}));
  ASSERT_EQ(w.host.wentTo.size(), 2u);
  EXPECT_EQ(w.host.wentTo[1].objectNumber, 28868);
  meastest::SendListEvent(list, wxEVT_LIST_ITEM_RIGHT_CLICK, 7);
  // Still the one menu of the click before: a right click beyond the rows brings up none.
  EXPECT_EQ(w.menus.size(), 1u);

  wxString shown;
  w.onDialog = [&](wxDialog& dialog) -> int {
    auto* info = dynamic_cast<MeasInfoDlg*>(&dialog);
    EXPECT_NE(info, nullptr);
    // The text is copied out while the dialog exists, as the pointer is of no use once the handler
    // has returned.
    if (info) shown = info->GetText();
    return wxID_OK;
  };
  w.choose = MeasDlg::ID_INFO;
  meastest::SendListEvent(list, wxEVT_LIST_ITEM_RIGHT_CLICK, 0);
  // Nothing was sorted, so row 0 and record 0 are the same measurement and must give the same
  // text.
  EXPECT_EQ(shown, MeasInfoText(w.target.records[0]));
  EXPECT_TRUE(shown.StartsWith("Object: 28868/2005-016A  \n")) << shown;
}

TEST(MeasInfo, EightLinesOfLabelsAndValues) {
  World w;
  MeasSet set = World::Read({kIodLeiden, kIodNowhere});
  const MeasRecord& leiden = set.records[0];
  // The object line ends in two blanks after the designator. With an empty designator, checked
  // below, the slash and the blanks are left out too.
  EXPECT_EQ(MeasInfoText(leiden), "Object: 28868/2005-016A  \n"
                                   "Station: 4353 LE 52.1545 4.4837 6 Leiden\n"
                                   "Date (UT): " + FormatDateTime(leiden.jd, 0, true) + "\n"
                                   "RA:  20:34:50.000\n"
                                   "Dec: +40:00:00.000\n"
                                   "Epoch: J2000\n"
                                   "Time uncertainty: 0.1 s\n"
                                   "Position uncertainty: 0.3 arcsec");
  // Without a designator only the number; a station that was not found leaves its number and a blank.
  MeasRecord other = set.records[1];
  other.SetIntDes("");
  // The '\0' turns off wxSplit's escape character, which is otherwise a backslash and would keep a
  // line break after it from splitting.
  const wxArrayString lines = wxSplit(MeasInfoText(other), '\n', '\0');
  // Fatal on purpose, since the lines below are fetched by index.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Object: 12345");
  EXPECT_EQ(lines[1], "Station: 7777 ");
  // The unit goes with the record: 0.02 deg here, 0.3 arcsec for the Leiden one.
  EXPECT_EQ(lines[7], "Position uncertainty: 0.02 deg");

  MeasInfoDlg dialog(w.frame, leiden);
  EXPECT_EQ(dialog.GetTitle(), "Measurement");
  kvtest::SaveScreenshot(&dialog, "measurement_details");
  EXPECT_EQ(dialog.GetText(), MeasInfoText(leiden));
}

// The options dialog's controls of the display settings.
wxTextCtrl* SizeField(wxWindow* dialog) {
  // Depth first, each child before its own children, and the first text field found wins. A text
  // field placed ahead of the size in the options dialog would be taken in its stead. Without any
  // field the result is null, which the caller has to check.
  for (wxWindow* child : dialog->GetChildren()) {
    if (auto* text = dynamic_cast<wxTextCtrl*>(child)) return text;
    if (wxTextCtrl* inner = SizeField(child)) return inner;
  }
  return nullptr;
}
wxRadioBox* AngleChoice(wxWindow* dialog) {
  // The same search for the first radio box.
  for (wxWindow* child : dialog->GetChildren()) {
    if (auto* box = dynamic_cast<wxRadioBox*>(child)) return box;
    if (wxRadioBox* inner = AngleChoice(child)) return inner;
  }
  return nullptr;
}

// One handler plays both visits, told apart by `pressed`. The first finds 5, enters 7 and presses
// OK; the second must find that 7, enters 3 and presses Cancel, after which 7 has to remain.
TEST(MeasOptions, OkWritesTheChangedSettingsAtOnceAndCancelChangesNothing) {
  DlgWorld w;
  MeasDlg* dlg = w.Open();
  bool sawDialog = false;
  int pressed = wxID_OK;
  w.onDialog = [&](wxDialog& dialog) -> int {
    sawDialog = true;
    wxTextCtrl* size = SizeField(&dialog);
    wxRadioBox* angles = AngleChoice(&dialog);
    EXPECT_TRUE(size && angles);
    if (!size || !angles) return wxID_CANCEL;
    EXPECT_EQ(dialog.GetTitle(), "Options");
    kvtest::SaveScreenshot(&dialog, "measurement_options");
    EXPECT_EQ(size->GetValue(), pressed == wxID_OK ? "5" : "7");
    size->SetValue(pressed == wxID_OK ? "7" : "3");
    // The selection counts from 0 while the setting reads 2 for the second button, so the two
    // numbers differ by one.
    angles->SetSelection(pressed == wxID_OK ? 1 : 0);
    kvtest::Press(&dialog, pressed);
    return dialog.GetReturnCode();
  };
  kvtest::Press(dlg, MeasDlg::ID_OPTIONS);
  ASSERT_TRUE(sawDialog);
  EXPECT_EQ(g_options->MeasSize->value, 7);
  EXPECT_EQ(g_options->MeasAngleType->GetValue(), 2);
  // On the disk already.
  const std::string written = w.dir.Read("Ini/meas.ini");
  EXPECT_NE(written.find("value=[7]"), std::string::npos) << written;
  EXPECT_NE(written.find("value2=[2]"), std::string::npos) << written;

  pressed = wxID_CANCEL;
  kvtest::Press(dlg, MeasDlg::ID_OPTIONS);
  EXPECT_EQ(g_options->MeasSize->value, 7);
  EXPECT_EQ(g_options->MeasAngleType->GetValue(), 2);

  // A fresh options object reads the new values.
  dlg->Destroy();
  // The dialog has just been destroyed by hand; with the list empty the destructor does not do it
  // again.
  w.opened.clear();
  w.dir.Close();
  w.dir.Make();
  EXPECT_EQ(g_options->MeasSize->value, 7);
  EXPECT_EQ(g_options->MeasAngleType->GetValue(), 2);
}

// A settings file that cannot be written: OK says which and why, once, and keeps the options open
// with the typed values; the same OK goes through once the file can be written.
TEST(MeasOptions, AFileThatCannotBeWrittenIsSaidAndTheOptionsStayOpen) {
  DlgWorld w;
  MeasDlg* dlg = w.Open();
  w.RecordBoxes();
  // Held by a pointer so that the handler can lift the block between its two presses of OK. The
  // "Is a directory" expected below is the system's reason for refusing the write.
  auto blocked = std::make_unique<kvtest::FileBlocked>(w.dir.Path("Ini/meas.ini"));
  std::vector<bool> shownAfterOk;
  w.onDialog = [&](wxDialog& dialog) -> int {
    // The hook stands in for ShowModal, so nothing else has shown the dialog. Without this,
    // IsShown() would be false from the start and could not tell a refused OK from an accepted
    // one.
    dialog.Show();
    SizeField(&dialog)->SetValue("9");
    kvtest::Press(&dialog, wxID_OK);
    shownAfterOk.push_back(dialog.IsShown());
    // The typed value has to survive the failed write, because the second OK presses on without
    // typing it again.
    EXPECT_EQ(SizeField(&dialog)->GetValue(), "9");
    blocked.reset();
    kvtest::Press(&dialog, wxID_OK);
    shownAfterOk.push_back(dialog.IsShown());
    return dialog.GetReturnCode();
  };
  kvtest::Press(dlg, MeasDlg::ID_OPTIONS);
  // Still open after the refused OK, closed after the one that went through.
  EXPECT_EQ(shownAfterOk, (std::vector<bool>{true, false}));
  // One box for two presses: the OK that succeeds says nothing.
  ASSERT_EQ(w.boxes.size(), 1u);
  EXPECT_EQ(w.boxes[0], "Error: Error while writing file Ini/meas.ini: Is a directory");
  EXPECT_NE(w.dir.Read("Ini/meas.ini").find("value=[9]"), std::string::npos) << w.dir.Read("Ini/meas.ini");
}

}  // namespace
