// The result list and the page's find box, Save and Clear.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <sys/stat.h>

#include <algorithm>

#include "CalcPageTestSupport.h"
#include "predictions/GUIList.h"
#include "predictions/SearchSupport.h"

namespace {
using namespace calctest;

struct ListWindow {
  ListWindow() {
    frame = new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(500, 400));
    list = new CGUIList(frame, 6000);
    frame->Show();
  }
  ~ListWindow() { delete frame; }
  wxFrame* frame;
  CGUIList* list;
};

// Rows: two plain lines around three result lines. A result line is one that carries an event; the
// list only asks whether there is one.
std::shared_ptr<const CSearchEvent> SomeEvent() {
  static int token;
  return std::shared_ptr<const CSearchEvent>(reinterpret_cast<const CSearchEvent*>(&token), [](const CSearchEvent*) {});
}

void Fill(CGUIList* list) {
  list->Append(new CGUIListLine("Passes from A to B", *wxBLACK, nullptr));
  list->Append(new CGUIListLine("ISS (ZARYA)  21:10  -3.1", wxColour(0, 255, 0), SomeEvent()));
  list->Append(new CGUIListLine("STARLINK-1007  21:40  5.0", wxColour(155, 233, 152), SomeEvent()));
  list->Append(new CGUIListLine("HST  22:05  2.1", wxColour(0, 255, 0), SomeEvent()));
  list->Append(new CGUIListLine("________", *wxBLACK, nullptr));
}

std::vector<std::string> Rows(const CGUIList* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetLineText(i).ToStdString());
  return rows;
}

TEST(ResultList, FindTextKeepsPlainLinesAndMatchesResultLinesWithoutCase) {
  ListWindow w;
  Fill(w.list);
  using V = std::vector<std::string>;
  struct Case {
    const char* find;
    V rows;
  } cases[] = {
      {"starlink", {"Passes from A to B", "STARLINK-1007  21:40  5.0", "________"}},
      {"  STARLINK ", {"Passes from A to B", "STARLINK-1007  21:40  5.0", "________"}},
      {"!starlink",
       {"Passes from A to B", "ISS (ZARYA)  21:10  -3.1", "HST  22:05  2.1", "________"}},
      {"!", {"Passes from A to B", "________"}},
      {"zzz", {"Passes from A to B", "________"}},
      {"   ", {"Passes from A to B", "ISS (ZARYA)  21:10  -3.1", "STARLINK-1007  21:40  5.0", "HST  22:05  2.1",
               "________"}},
  };
  for (const Case& c : cases) {
    w.list->ApplyFilter(c.find);
    EXPECT_EQ(Rows(w.list), c.rows) << "[" << c.find << "]";
  }
}

// The column is as wide as the view until a line is wider; then it reaches the end of the widest line
// (so the list scrolls sideways to it), in a fixed-width face as in a proportional one, and follows a
// change of face. Cleared, it is the view's width again.
TEST(ResultList, TheColumnReachesTheEndOfTheWidestLineInAnyFace) {
  ListWindow w;
  CGUIList* list = w.list;
  const int view = 300;
  list->FitColumn(view);
  const wxString shortLine = "Transits from A to B";
  // In a proportional face the line with fewer characters is the wider one.
  const wxString narrow = wxString('i', 240), wide = wxString('W', 200) + " Site";
  for (wxFontFamily family : {wxFONTFAMILY_TELETYPE, wxFONTFAMILY_SWISS}) {
    SCOPED_TRACE(family);
    list->SetFont(wxFont(14, family, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    list->Append(new CGUIListLine(shortLine, *wxBLACK, nullptr));
    EXPECT_EQ(list->GetColumnWidth(0), view);
    list->Append(new CGUIListLine(narrow, *wxBLACK, SomeEvent()));
    list->Append(new CGUIListLine(wide, *wxBLACK, SomeEvent()));
    const int widest = std::max(list->GetTextExtent(wide).x, list->GetTextExtent(narrow).x);
    EXPECT_GE(list->GetColumnWidth(0), widest);
    EXPECT_LE(list->GetColumnWidth(0), widest + 40);
    // A larger face widens the column over the lines already listed.
    list->SetFont(wxFont(20, family, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    EXPECT_GE(list->GetColumnWidth(0), std::max(list->GetTextExtent(wide).x, list->GetTextExtent(narrow).x));
    list->DeleteAll();
    EXPECT_EQ(list->GetColumnWidth(0), view);
  }
}

TEST(ResultList, MarksFollowShownRowsAndClearingRemovesEverything) {
  ListWindow w;
  Fill(w.list);
  w.list->ApplyFilter("hst");
  ASSERT_EQ(w.list->GetLineText(1), "HST  22:05  2.1");
  // Marking uses the shown rows' numbering; a plain line takes no mark.
  w.list->ToggleMark(1, wxColour(1, 2, 3));
  w.list->ToggleMark(0, wxColour(1, 2, 3));
  EXPECT_TRUE(w.list->GetLine(1)->marked);
  EXPECT_FALSE(w.list->GetLine(0)->marked);
  wxItemAttr* attr = w.list->OnGetItemAttr(1);
  ASSERT_NE(attr, nullptr);
  EXPECT_EQ(attr->GetBackgroundColour(), wxColour(1, 2, 3));
  // The mark stays when the filter changes; a new highlight colour reaches marked lines only.
  w.list->ApplyFilter("");
  EXPECT_TRUE(w.list->GetLine(3)->marked);
  w.list->SetMarkedBackground(wxColour(9, 9, 9));
  EXPECT_EQ(w.list->GetLine(3)->background, wxColour(9, 9, 9));
  EXPECT_FALSE(w.list->GetLine(1)->background.IsOk());
  // Plain lines take the list's text colour, result lines their own.
  w.list->SetPlainTextColour(wxColour(200, 0, 0));
  EXPECT_EQ(w.list->OnGetItemAttr(0)->GetTextColour(), wxColour(200, 0, 0));
  EXPECT_EQ(w.list->OnGetItemAttr(1)->GetTextColour(), wxColour(0, 255, 0));
  EXPECT_EQ(w.list->OnGetItemAttr(99), nullptr);
  EXPECT_EQ(w.list->GetLineText(99), "");
  w.list->DeleteAll();
  EXPECT_EQ(w.list->GetItemCount(), 0);
  EXPECT_EQ(w.list->GetLine(0), nullptr);
}

TEST(ResultList, AnEmptyResultUnderAFilterShowsNothingUntilTheNextLine) {
  ListWindow w;
  w.list->Append(new CGUIListLine("a result", *wxBLACK, SomeEvent()));
  w.list->ApplyFilter("zzz");
  EXPECT_EQ(w.list->GetItemCount(), 0);
  w.list->Append(new CGUIListLine("header", *wxBLACK, nullptr));
  EXPECT_EQ(Rows(w.list), (std::vector<std::string>{"a result", "header"}));
}

TEST(ResultList, SavingWritesTheShownRowsThroughATemporaryFile) {
  kvtest::TempDir dir;
  ListWindow w;
  Fill(w.list);
  std::string path = dir / "out.txt";
  kvtest::WriteFile(path, "old contents\n");
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  w.list->ApplyFilter("iss");
  wxString error;
  ASSERT_TRUE(w.list->SaveToFile(path, &error)) << error;
  EXPECT_EQ(kvtest::ReadFile(path), "Passes from A to B\nISS (ZARYA)  21:10  -3.1\n________\n");
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed over the old one
  size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
  // A folder that does not exist: an error, nothing written.
  EXPECT_FALSE(w.list->SaveToFile(dir / "missing/out.txt", &error));
  // One text naming the file and the reason, said once.
  EXPECT_EQ(error, "Error while writing file " + dir / "missing/out.txt" + ": No such file or directory");
}

TEST(CalcPageList, FindBoxFiltersRunsCommandsOnEnterAndClearEmptiesIt) {
  WorkDir dir;
  dir.MakeOptions();
  FakeHost host;
  PageWindow w(&host);
  CGUIList* list = w.page->GetList();
  Fill(list);
  wxTextCtrl* find = w.page->GetFindBox();
  find->SetValue("hst");  // sends the text event
  EXPECT_EQ(list->GetItemCount(), 3);
  // A "$" command filters nothing; Enter runs it and empties the box, which shows every line.
  find->SetValue("$fclear");
  EXPECT_EQ(list->GetItemCount(), 3);
  wxCommandEvent enter(wxEVT_TEXT_ENTER, find->GetId());
  enter.SetEventObject(find);
  find->GetEventHandler()->ProcessEvent(enter);
  ASSERT_EQ(host.commands.size(), 1u);
  EXPECT_EQ(host.commands[0], "$fclear");
  EXPECT_EQ(find->GetValue(), "");
  EXPECT_EQ(list->GetItemCount(), 5);
  wxCommandEvent clear(wxEVT_BUTTON, ID_CALC_CLEAR);
  w.page->GetEventHandler()->ProcessEvent(clear);
  EXPECT_EQ(list->GetLineCount(), 0);
}

}  // namespace
