// A click of the first mouse button on the sky view of the started program, as the window system
// delivers it to the view's render area, selects the satellite under the pointer.
#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <cmath>

#include "AppTestSupport.h"
#include "GuiWait.h"
#include "ViewPages.h"
#include "app/KestravonFrame.h"
#include "astro/AngleMath.h"
#include "platform/sowin/SoWinRenderArea.h"
#include "satellites/SatDatabase.h"
#include "views/SkyView.h"

namespace {

// The first satellite that stands at least 30 degrees high, within a day of its element set's epoch,
// with no other candidate of the view within two degrees of it; its record and time.
const SatViewRecord* FindLoneHighSatellite(C3DPanel* sky, double& jd) {
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) {
    const double epoch = g_satDatabase->GetSatEpoch(i);
    for (double t = epoch; t < epoch + 1.0; t += 2.0 / 1440.0) {
      SatCalcResult r{};
      if (!g_satDatabase->CalcSatAt(i, t, kCalcLook, &r) || r.elevation < 30.0) continue;
      sky->ResetSatellites();
      sky->OnTimeChanged(t);
      const SatViewRecord* found = nullptr;
      bool alone = true;
      for (int k = 0; k < sky->GetCandidateCount(); ++k) {
        const SatViewRecord& rec = sky->GetSatRecords()[k];
        if (rec.satIndex == i) found = &rec;
      }
      for (int k = 0; found && k < sky->GetCandidateCount(); ++k) {
        const SatViewRecord& rec = sky->GetSatRecords()[k];
        if (rec.satIndex != i && rec.altitude > 0 &&
            AngularSeparationOfDegrees(rec.altitude, rec.azimuth, found->altitude, found->azimuth) < 2.0)
          alone = false;
      }
      if (found && alone) {
        jd = t;
        return found;
      }
      break;  // the next satellite
    }
  }
  return nullptr;
}

TEST(ViewClick, AClickOnASatelliteInTheSkyViewSelectsIt) {
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.Start());
  g_mainFrame->StopTimeRun();
  wxNotebook* book = g_mainFrame->GetNotebook();
  C3DPanel* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  book->SetSelection(book->FindPage(sky));
  ASSERT_TRUE(kvtest::WaitUntil([&] { return sky->IsShownOnScreen() && sky->GetClientSize().GetHeight() > 100; }));
  const wxSize size = sky->GetClientSize();
  sky->SetViewerSize(size.x, size.y);
  ASSERT_EQ(g_mainFrame->GetActiveSatellitePanel(), sky);

  double jd = 0.0;
  const SatViewRecord* record = FindLoneHighSatellite(sky, jd);
  ASSERT_NE(record, nullptr) << "no satellite of the shipped files rises high";
  const int satellite = record->satIndex;
  const double altitude = record->altitude, azimuth = record->azimuth;
  g_mainFrame->SetTime(jd);
  // A narrow view centred on it, so that nothing else lies as near the middle pixel.
  sky->SetZoom(5.0, false);
  sky->LookAt(altitude, azimuth, false);
  sky->OnTimeChanged(jd);
  ASSERT_EQ(g_mainFrame->GetSelectedSatellite(), -1);

  wxWindow* canvas = sky->GetRenderArea()->getWidget();
  const wxPoint middle(sky->GetViewerWidth() / 2, sky->GetViewerHeight() / 2);
  for (wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.SetPosition(middle);
    event.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(event);
  }
  EXPECT_EQ(g_mainFrame->GetSelectedSatellite(), satellite);
  EXPECT_EQ(sky->GetSelectedSatellite(), satellite);
  dir.Close();
}

}  // namespace
