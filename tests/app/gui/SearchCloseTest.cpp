// Closing the main window while a search lists its results: the window goes at once, and after the
// close the search does no more than the one piece each of its threads had in hand.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>

#include "../../predictions/gui/CalcPageTestSupport.h"
#include "../../predictions/gui/HeldSearch.h"
#include "AppTestSupport.h"
#include "app/KestravonFrame.h"
#include "satellites/SatDatabase.h"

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

}  // namespace
