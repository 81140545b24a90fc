// Closing the main window while a search runs: the window goes at once, and after the close the
// search does no more than the one piece each of its threads had in hand. Under ThreadSanitizer
// (tools/sanitize.sh thread -R SearchClose) the close of the drawn views with a search under way is
// watched too.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/notebook.h>

#include <chrono>

#include "../../predictions/gui/CalcPageTestSupport.h"
#include "../../predictions/gui/HeldSearch.h"
#include "AppTestSupport.h"
#include "ViewPages.h"
#include "app/KestravonFrame.h"
#include "predictions/SearchEvent.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/Options.h"

namespace {

TEST(SearchClose, ClosingTheWindowDuringAListingQuitsAfterThePiecesInHand) {
  apptest::WorkDir dir;
  // Many satellites for a long listing: the full element file, not the few of a first start.
  apptest::SetIniField(dir / "Ini/satellites.ini", "LoadTles", "value", "gpredict.txt");
  ASSERT_TRUE(dir.Start());
  ASSERT_GT(g_satDatabase->GetSatCount(), 500);
  calctest::SetEveryPassOfTwoDays();
  CGUIPanel* page = g_mainFrame->GetCalcPage();
  // The listing's threads wait in their first pass until the search is stopped: the close is sure to
  // come while the listing runs, however loaded the machine.
  heldsearch::HeldListing listing;
  const int team = WorkThreadCount();
  wxCommandEvent click(wxEVT_BUTTON, ID_BEGIN_PASSES);
  page->GetEventHandler()->ProcessEvent(click);
  ASSERT_TRUE(calctest::RunUntil([&] { return listing.asked.load() > 0; }, 120000));
  const int askedAtClose = listing.asked.load();

  const auto closing = std::chrono::steady_clock::now();
  g_mainFrame->Close(true);
  wxTheApp->ProcessIdle();  // destroys the windows whose destruction is pending
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - closing).count();
  // Gone in the same turn of the event loop, with the database it waited for.
  EXPECT_EQ(g_mainFrame, nullptr);
  EXPECT_EQ(g_satDatabase, nullptr);
  // After the close no thread began another pass than the one it was about to look at.
  EXPECT_LE(listing.asked.load() - askedAtClose, team - 1);
  // Not a speed measure (the work after the close is bounded above): a listing that went on to its end
  // would take far longer.
  EXPECT_LT(seconds, 10.0);
}

// As a user quits: a found event shown in the sky, which draws it with the display's GL driver, then
// a star-crossing search begun and the window closed while the search's threads work and the sky
// has drawn again meanwhile. The window, its views and their GL contexts go in the same turn of the
// event loop, and the search's threads end with them.
TEST(SearchClose, QuittingDuringACrossingSearchAfterAFoundEventWasShownInTheSky) {
  apptest::WorkDir dir;
  C3DPanel* sky = nullptr;
  C2DPanel* chart = nullptr;
  ASSERT_NO_FATAL_FAILURE(apptest::StartWithViews(dir, sky, chart));
  g_mainFrame->StopTimeRun();
  auto* drawn = new apptest::DrawCounter(sky);
  sky->GetRoot()->addChild(drawn);

  // The event's line activated: the sky page comes forward and draws the event.
  g_options->ResultPage->SetSelection(1);
  ASSERT_GT(g_satDatabase->GetSatCount(), 0);
  const double now = g_mainFrame->GetTime();
  const CSearchEvent found(0, g_satDatabase->GetSatName(0), 2.0f, 3.0f, true, 0.5, now + 0.01, now, now + 0.02,
                           nullptr);
  ASSERT_NO_FATAL_FAILURE(apptest::DrawnAfter(drawn, [&] { g_mainFrame->GoToEvent(found); }));
  EXPECT_EQ(g_mainFrame->GetNotebook()->GetCurrentPage(), sky);

  // A crossing search of 30 days, its threads held before their first piece until the close comes.
  heldsearch::HeldTeams teams;
  g_options->CrossDuration->SetValue(30);
  g_options->CrossDuration->SetUnit(2);
  g_options->CrossDuration->ToControl();
  wxCommandEvent begin(wxEVT_BUTTON, ID_BEGIN_CROSS);
  g_mainFrame->GetCalcPage()->GetEventHandler()->ProcessEvent(begin);
  ASSERT_TRUE(calctest::RunUntil([&] { return teams.Reached(); }, 120000));
  ASSERT_NO_FATAL_FAILURE(apptest::DrawnAt(sky, drawn, now + 0.011));
  ASSERT_TRUE(g_mainFrame->IsSearchBusy());

  // The threads go on with their pieces; the window hears of it only when its loop runs again, so
  // the close comes with the search under way.
  teams.Release();
  g_mainFrame->Close(true);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(g_mainFrame, nullptr);
  EXPECT_EQ(g_satDatabase, nullptr);
}

}  // namespace
