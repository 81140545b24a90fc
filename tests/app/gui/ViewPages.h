#pragma once
// The started program's view pages, found by their class, and shown still for a test to draw them.
#include <gtest/gtest.h>
#include <functional>
#include <Inventor/nodes/SoSeparator.h>
#include <wx/notebook.h>

#include "AppTestSupport.h"
#include "GuiWait.h"
#include "app/KestravonFrame.h"
#include "satellites/SatDatabase.h"
#include "views/ChartView.h"
#include "views/GLLayer.h"
#include "views/SkyView.h"

namespace apptest {

// The main window's first page of the view class; null when it has none.
template <class View>
View* FindViewPage() {
  wxNotebook* book = g_mainFrame->GetNotebook();
  for (size_t i = 0; i < book->GetPageCount(); ++i)
    if (auto* view = dynamic_cast<View*>(book->GetPage(i))) return view;
  return nullptr;
}

// Starts the program in the working directory and finds its own sky and chart; a test failure when
// the program does not come up with both.
inline void StartWithViews(WorkDir& dir, C3DPanel*& sky, C2DPanel*& chart) {
  ASSERT_TRUE(dir.Start());
  sky = FindViewPage<C3DPanel>();
  chart = FindViewPage<C2DPanel>();
  ASSERT_NE(sky, nullptr);
  ASSERT_NE(chart, nullptr);
}

// A layer that only counts the view's drawings, so that the view can be shown still.
class DrawCounter : public CGLRenderLayer {
 public:
  explicit DrawCounter(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction*) override { ++renders; }
  int renders = 0;
};

// Shows the view's page with its render area at the page's size, as the size handler gives it, and a
// probe (a layer with a count of its `renders`) at the end of its scene that has drawn once. The
// clock, which the first view shown starts in real time, is stopped: the tests move the views
// themselves.
template <class Probe>
Probe* ShowStill(CSatelliteCoinPanel* view) {
  wxNotebook* book = g_mainFrame->GetNotebook();
  book->SetSelection(book->FindPage(view));
  g_mainFrame->StopTimeRun();
  kvtest::WaitUntil([&] { return view->IsShownOnScreen() && view->GetClientSize().GetHeight() > 100; });
  const wxSize size = view->GetClientSize();
  view->SetViewerSize(size.x, size.y);
  auto* probe = new Probe(view);
  view->GetRoot()->addChild(probe);
  EXPECT_TRUE(kvtest::WaitUntil([&] { return probe->renders > 0; })) << "the view never drew";
  return probe;
}

// Draws the view again and waits for the probe to see it.
template <class Probe>
void RedrawAndWait(CSatelliteCoinPanel* view, Probe* probe) {
  const int before = probe->renders;
  view->TouchScene(true);
  EXPECT_TRUE(kvtest::WaitUntil([&] { return probe->renders > before; }));
}

// Runs `action` and waits for the probe to see the view draw after it.
template <class Probe>
void DrawnAfter(Probe* probe, const std::function<void()>& action) {
  const int before = probe->renders;
  action();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return probe->renders > before; })) << "the view did not draw";
}

// Sets the window's clock to `jd` and waits for the view to draw that instant afresh.
template <class Probe>
void DrawnAt(CSatellitePanel* view, Probe* probe, double jd) {
  DrawnAfter(probe, [&] {
    g_mainFrame->SetTime(jd);
    view->ResetCaches();
    view->OnTimeChanged(jd);
  });
}

// The index of the satellite of that name (its trailing blanks aside), or -1.
inline int SatelliteNamed(const char* name) {
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i)
    if (g_satDatabase->GetSatName(i).Trim() == name) return i;
  return -1;
}

}  // namespace apptest
