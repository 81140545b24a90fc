// The find-satellite dialog over a view whose candidate satellites the test sets: which of them are
// listed, the filter, and what activating a row does to the view.
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../../views/gui/TestView.h"
#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "LayoutCheck.h"
#include "app/CommandIds.h"
#include "app/FindSatDlg.h"
#include "app/KestravonFrame.h"
#include "catalogue/SatList.h"
#include "satellites/SatDatabase.h"
#include "satellites/Satellite.h"

using apptest::WorkDir;

namespace {

// A view whose candidates are what the test says: database index and altitude (degrees).
class CandidateView : public viewtest::TestView {
 public:
  using TestView::TestView;
  // Replaces the view's records with one per candidate and one more at the end, which is left as
  // constructed. m_satRecordCount counts that extra record and m_candidateCount does not: five
  // candidates give 6 and 5. The old array is freed here, so a pointer into it must not be kept
  // across a call.
  void SetCandidates(const std::vector<std::pair<int, double>>& candidates) {
    ClearSatelliteLabels();  // the names the page's first tick gave the records it replaces
    delete[] m_satRecords;
    m_satRecords = new SatViewRecord[candidates.size() + 1];
    m_satRecordCount = static_cast<int>(candidates.size()) + 1;
    m_candidateCount = static_cast<int>(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
      m_satRecords[i].satIndex = candidates[i].first;
      m_satRecords[i].altitude = candidates[i].second;
      // The azimuth follows from the place in the list, so a test can foretell it: the first
      // candidate gets 0.4 degrees, the fifth 40.4.
      m_satRecords[i].azimuth = 10.0 * static_cast<double>(i) + 0.4;
    }
  }
};

struct FindSatellite : ::testing::Test {
  // Declared before dir, so it is in place before the program starts and outlives dir.
  apptest::RecordingViewsOnly viewsOnly;
  WorkDir dir;
  CandidateView* view = nullptr;
  int iss = -1;
  // Database indices of four satellites other than the ISS. Names containing "ISS" are passed over
  // as well, so that the filter text "iss" can match one candidate only.
  std::vector<int> others;

  kvtest::ToolkitAssertions asserts;
  void SetUp() override {
    asserts.Begin();
    ASSERT_TRUE(dir.Start());
    view = new CandidateView(g_mainFrame->GetNotebook());
    g_mainFrame->AddViewPage(view, view, ShownPage::Sky, "Sky", 1, true);
    // A fresh start runs the clock in real time. Stopped, it leaves the window's time still for
    // the look direction computed later.
    g_mainFrame->StopTimeRun();
    iss = apptest::SatelliteIndex(25544);
    ASSERT_GE(iss, 0) << "the shipped elements hold the ISS";
    for (int i = 0; i < g_satDatabase->GetSatCount() && others.size() < 4; ++i)
      if (g_satDatabase->GetSatNorad(i) != 25544 && !g_satDatabase->GetSatName(i).Upper().Contains("ISS"))
        others.push_back(i);
    ASSERT_EQ(others.size(), 4u);
  }
  // Runs before the fixture's members are destroyed, so this ends while dir still exists.
  void TearDown() override { asserts.End(); }
  // Reads the database indices in the order shown, so the result reflects both the sorting and the
  // filter.
  static std::vector<int> Rows(CFindSatDlg& dialog) {
    std::vector<int> rows;
    const BaseListModel& model = dialog.GetList()->Model();
    for (int i = 0; i < dialog.GetList()->GetItemCount(); ++i)
      rows.push_back(static_cast<ITEM*>(model.GetShownItemAt(i))->index);
    return rows;
  }
};

TEST_F(FindSatellite, ListsTheViewsSatellitesAboveTheHorizonWithTheirPlacesInWholeDegrees) {
  // The altitudes lie around the limit: 1e-9 is listed although it rounds to 0 degrees, while 0.0
  // itself is not. That leaves others[0], the ISS and others[3].
  view->SetCandidates({{others[0], 10.4}, {others[1], 0.0}, {iss, 1e-9}, {others[2], -5.0}, {others[3], 45.6}});
  CFindSatDlg dialog(g_mainFrame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, 500));
  std::vector<int> rows = Rows(dialog);
  ASSERT_EQ(rows.size(), 3u) << "exactly on the horizon and below are left out";
  EXPECT_EQ(std::count(rows.begin(), rows.end(), iss), 1);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), others[0]), 1);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), others[3]), 1);
  // Sorted by name as the satellite lists first sort (descending).
  for (size_t i = 1; i < rows.size(); ++i)
    EXPECT_GE(g_satDatabase->GetSatName(rows[i - 1]), g_satDatabase->GetSatName(rows[i]));
  CSatList* list = dialog.GetList();
  ASSERT_EQ(list->GetColumnCount(), 5);
  for (int i = 0; i < 3; ++i) {
    // The row depends on the satellites' names, so it is searched for. As the fifth candidate it
    // has altitude 45.6, shown as 46, and azimuth 40.4, shown as 40.
    if (static_cast<ITEM*>(list->Model().GetShownItemAt(i))->index != others[3]) continue;
    EXPECT_EQ(list->GetCellText(i, 0), g_satDatabase->GetSatName(others[3]));
    EXPECT_EQ(list->GetCellText(i, 2), wxString::Format("%d", g_satDatabase->GetSatNorad(others[3])));
    EXPECT_EQ(list->GetCellText(i, 3), "46");
    EXPECT_EQ(list->GetCellText(i, 4), "40");
  }
  EXPECT_FALSE(list->GetNightPalette());
  g_mainFrame->SetNightVision(true);
  // A second dialog is made after the switch, since the first was created with night vision off.
  CFindSatDlg night(g_mainFrame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, 500));
  EXPECT_TRUE(night.GetList()->GetNightPalette()) << "the list takes the window's night vision";
  g_mainFrame->SetNightVision(false);
  // 300 x 500, made wider where the list's columns need it to show each of them whole.
  EXPECT_EQ(dialog.GetSize().y, 500);
  EXPECT_GE(dialog.GetSize().x, 300);
  for (const std::string& fault : kvtest::CutColumns(list, true)) ADD_FAILURE() << fault;
  EXPECT_TRUE(dialog.GetWindowStyle() & wxRESIZE_BORDER);
  EXPECT_FALSE(dialog.GetTitle().empty());
}

TEST_F(FindSatellite, ActivatingAFilteredRowShowsThatRowsSatellite) {
  // All four are above the horizon, so from here on only the filter changes the number of rows.
  view->SetCandidates({{others[0], 10}, {others[1], 20}, {iss, 30}, {others[2], 40}});
  CFindSatDlg dialog(g_mainFrame, wxID_ANY, wxString(), wxDefaultPosition, wxSize(300, 500));
  ASSERT_EQ(Rows(dialog).size(), 4u);
  // A leading "!" turns the filter round: the ISS goes and the other three stay.
  dialog.GetFindField()->SetValue("!ISS");
  std::vector<int> rows = Rows(dialog);
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), iss), 0);
  // Lower case finds the name too.
  dialog.GetFindField()->SetValue("iss");
  rows = Rows(dialog);
  ASSERT_EQ(rows, std::vector<int>{iss});

  // Row 0 of the filtered list is the ISS, whatever row 0 of the whole list is.
  const int looksBefore = view->lookAts;
  // Built by hand in place of a double click. As a command event it can travel from the list up to
  // the dialog, so it carries the id and the source object a handler may look for.
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, ID_FINDSAT_LIST);
  activate.m_itemIndex = 0;
  activate.SetEventObject(dialog.GetList());
  dialog.GetList()->GetEventHandler()->ProcessEvent(activate);
  EXPECT_EQ(view->GetSelectedSatellite(), iss);
  EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), iss);
  SatCalcResult r;
  // The look is checked only if the position can be computed. The expected azimuth is the computed
  // one, not the 20.4 degrees in the view's record.
  if (g_satDatabase->CalcSatAt(iss, g_mainFrame->GetTime(), kCalcLook, &r)) {
    EXPECT_EQ(view->lookAts, looksBefore + 1);
    EXPECT_NEAR(view->lastLookAzimuth, r.azimuth, 1e-6);
  }
  // A row that is not there changes nothing.
  dialog.ShowSatellite(5);
  // The filtered list has a single row, so 5 lies past its end.
  EXPECT_EQ(view->GetSelectedSatellite(), iss);

  dialog.GetFindField()->SetValue("");
  EXPECT_EQ(Rows(dialog).size(), 4u);
}

// The command opens the dialog over the shown view only.
class DialogCatcher : public wxModalDialogHook {
 public:
  // The hook applies to modal dialogs across the whole program, so it is taken out again in the
  // destructor before the object goes.
  DialogCatcher() { Register(); }
  ~DialogCatcher() override { Unregister(); }
  // The pointer is null for a dialog of another kind. It may dangle once the command returns, so
  // tests only compare it with null; size and row count are copied while the dialog lives.
  std::vector<std::pair<CFindSatDlg*, wxSize>> shown;
  size_t rows = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* find = dynamic_cast<CFindSatDlg*>(dialog);
    shown.push_back({find, dialog->GetSize()});
    if (find) rows = static_cast<size_t>(find->GetList()->GetItemCount());
    // Any answer but wxID_NONE makes ShowModal return it at once, without showing the dialog or
    // waiting for a user.
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}
};

TEST_F(FindSatellite, TheCommandOpensTheDialogOnlyWhileAViewIsShown) {
  view->SetCandidates({});
  DialogCatcher catcher;
  wxCommandEvent find(wxEVT_MENU, ID_FIND_SAT);
  g_mainFrame->GetEventHandler()->ProcessEvent(find);
  ASSERT_EQ(catcher.shown.size(), 1u);
  EXPECT_NE(catcher.shown[0].first, nullptr);
  EXPECT_EQ(catcher.shown[0].second.y, 500);
  EXPECT_GE(catcher.shown[0].second.x, 300);
  EXPECT_EQ(catcher.rows, 0u) << "an empty view gives an empty list";
  // Page 0 is the calculations page, which is no view, so the same command must leave the count at
  // 1.
  g_mainFrame->GetNotebook()->SetSelection(0);
  g_mainFrame->GetEventHandler()->ProcessEvent(find);
  EXPECT_EQ(catcher.shown.size(), 1u);
}

}  // namespace
