// The plot window on a display: painting its layers, panning and zooming with the mouse, the axes.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GuiWait.h"
#include "TestSupport.h"
#include "analysis/PlotLayers.h"
#include "analysis/PlotWindow.h"

namespace {

// The tests drive a real plot window in a wxFrame and check it by reading back pixels and view
// values. The fixture sizes the window, its helpers add layers and synthetic mouse events, and the
// tests compare the view's scale, position and desired range, or the ink in an image rendered off
// screen. Layers on the heap pass to the window, which draws its list from first to last. Expected
// pixels follow from the sizes and margins here, so the fixture must reach its full size before a
// test runs. Two plain tests at the end cover shape boxes and scrollbars without the fixture.
constexpr int kWidth = 900, kHeight = 650;
// These margins leave a plot area of 800 by 600 pixels, so a range of 0 to 80 by 0 to 60 gives
// exactly 10 pixels per unit on both axes.
constexpr int kTop = 0, kRight = 0, kBottom = 50, kLeft = 100;

// Handling one event can queue another, so a single yield may leave work behind. Teardown needs
// this as well, because Destroy() on a top-level window only schedules its deletion.
void Pump() {
  for (int i = 0; i < 5; ++i) wxYield();
}

// Keeps each reported click in order, so a test can check both that a click arrived and that an
// unwanted one did not.
struct RecordingOwner : mpWindowOwner {
  std::vector<wxPoint> clicks;
  void OnPlotClick(int x, int y) override { clicks.emplace_back(x, y); }
};

// A layer that notes each time it is drawn.
struct RecordingLayer : mpLayer {
  // In log(log) the outer name is the reference member and the inner one is the parameter, so all
  // layers of a test write to the caller's single vector.
  RecordingLayer(const wxString& name, std::vector<wxString>& log) : log(log) { SetName(name); }
  // Without a box the layer has no say in what a fit shows.
  bool HasBoundingBox() override { return false; }
  void Draw(wxDC&, mpWindow&) override {
    // The layer checks its own visibility, so a hidden one stays out of the log even if the window
    // calls Draw on it.
    if (IsVisible()) log.push_back(GetName());
  }
  std::vector<wxString>& log;
};

class PlotWindowTest : public testing::Test {
 protected:
  // A frame stretches its only child over its client area, so sizing the frame sizes the plot. The
  // new size may arrive only through events, hence the wait. The assertion then keeps a test from
  // running with pixel positions that do not hold.
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "plot");
    plot = new mpWindow(frame, &owner, wxID_ANY);
    plot->SetPlotMargins(kTop, kRight, kBottom, kLeft);
    frame->SetClientSize(kWidth, kHeight);
    frame->Show();
    kvtest::WaitUntil([this] { return plot->GetClientSize() == wxSize(kWidth, kHeight); });
    ASSERT_EQ(plot->GetClientSize(), wxSize(kWidth, kHeight));
  }
  void TearDown() override {
    frame->Destroy();
    Pump();
  }

  // Prepending puts a new series beneath the earlier ones and beneath the clip and axes, whichever
  // was added first. A lineWidth of 0 selects the transparent pen, leaving only the markers
  // visible. The returned pointer is for looking only: the window owns the layer.
  mpFXYVector* AddSeries(const std::vector<double>& xs, const std::vector<double>& ys, const wxColour& colour,
                         bool continuous, int lineWidth, int markerSize) {
    auto* s = new mpFXYVector("vector");
    s->SetPoints(xs, ys);
    s->SetContinuity(continuous);
    s->SetPen(lineWidth > 0 ? wxPen(colour, lineWidth, wxPENSTYLE_SOLID) : *wxTRANSPARENT_PEN);
    s->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    s->SetMarkerSize(markerSize);
    s->ShowName(false);
    s->SetDrawOutsideMargins(false);
    plot->PrependLayer(s, false);
    return s;
  }

  // The chart's own arrangement: clip, then the two axes with grid lines inside the margins.
  void AddClipAndAxes(int labelMode) {
    // The clip must come after the series to cover what they draw in the margins, and before the
    // axes, or it would paint over their labels.
    plot->AppendLayer(new mpClip, false);
    xAxis = new mpScaleX(wxEmptyString, mpALIGN_BOTTOM, false, labelMode);
    yAxis = new mpScaleY(wxEmptyString, mpALIGN_LEFT, false);
    yAxis->SetLabelFormat("%g");
    // The list type is spelled out because the two pointers have different types, from which a
    // bare braced list could not deduce a common one.
    for (mpLayer* axis : std::initializer_list<mpLayer*>{xAxis, yAxis}) {
      axis->SetDrawOutsideMargins(false);
      axis->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
      plot->AppendLayer(axis, false);
    }
  }

  // Hands the event straight to the window's handler, so its effect is complete on return and the
  // real pointer plays no part. The left flag is the button's state during the event: true for a
  // press or a drag, false for the release. With a delta of 120, a rotation of 120 is one wheel
  // notch.
  void SendMouse(wxEventType type, int x, int y, bool left = false, bool ctrl = false, bool shift = false,
                 int rotation = 0) {
    wxMouseEvent ev(type);
    ev.SetEventObject(plot);
    ev.SetPosition(wxPoint(x, y));
    ev.SetLeftDown(left);
    ev.SetControlDown(ctrl);
    ev.SetShiftDown(shift);
    ev.m_wheelRotation = rotation;
    ev.m_wheelDelta = 120;
    plot->GetEventHandler()->ProcessEvent(ev);
  }

  wxImage Render() { return plot->RenderToBitmap().ConvertToImage(); }

  RecordingOwner owner;
  // The frame deletes the plot as its child, and the plot deletes the axes with its other layers,
  // so the fixture frees nothing but the frame.
  wxFrame* frame = nullptr;
  mpWindow* plot = nullptr;
  mpScaleX* xAxis = nullptr;
  mpScaleY* yAxis = nullptr;
};

// Only pure white counts as background; a faintly tinted, smoothed edge pixel is already ink.
bool IsWhite(const wxImage& img, int x, int y) {
  return img.GetRed(x, y) == 255 && img.GetGreen(x, y) == 255 && img.GetBlue(x, y) == 255;
}

// GetBottom() and GetRight() give the last row and column inside the rectangle, hence the
// inclusive loops. The area must lie within the image.
int InkCount(const wxImage& img, const wxRect& area) {
  int n = 0;
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
      if (!IsWhite(img, x, y)) ++n;
  return n;
}

// The limits leave room for slightly blended reds. White also has a high red value and is ruled
// out by its green and blue.
bool IsRed(const wxImage& img, int x, int y) {
  return img.GetRed(x, y) > 200 && img.GetGreen(x, y) < 80 && img.GetBlue(x, y) < 80;
}

// Covers columns 0 to 99 and rows 0 to 599, stopping above the bottom margin so that x labels are
// not counted as y labels.
const wxRect kLeftMargin(0, 0, kLeft, kHeight - kBottom);
// Margins less the rows and columns the axis lines and the grid lines at the plot area's edges may take.
const wxRect kBottomMargin(kLeft + 1, kHeight - kBottom + 1, kWidth - kLeft - 1, kBottom - 1);

TEST_F(PlotWindowTest, PaintDrawsVisibleLayersInListOrder) {
  std::vector<wxString> log;
  plot->AppendLayer(new RecordingLayer("middle", log), false);
  plot->PrependLayer(new RecordingLayer("bottom", log), false);
  auto* hidden = new RecordingLayer("hidden", log);
  // The hidden layer sits between "middle" and "top", so if it were drawn it would take the third
  // place in the log and break the comparison.
  hidden->SetVisible(false);
  plot->AppendLayer(hidden, false);
  plot->AppendLayer(new RecordingLayer("top", log), false);
  for (bool doubleBuffer : {false, true}) {
    SCOPED_TRACE(doubleBuffer);
    // Without clearing, the entries of the first pass would satisfy the wait of the second.
    log.clear();
    plot->SetDoubleBuffer(doubleBuffer);
    plot->Refresh();
    plot->Update();
    kvtest::WaitUntil([&log] { return log.size() >= 3; });
    ASSERT_GE(log.size(), 3u) << "the window was never painted";
    // The system may ask for more than one paint, so only the first three entries are compared.
    EXPECT_EQ(std::vector<wxString>(log.begin(), log.begin() + 3),
              (std::vector<wxString>{"bottom", "middle", "top"}));
  }
}

TEST_F(PlotWindowTest, LayerListOwnershipAndRefusals) {
  EXPECT_FALSE(plot->AppendLayer(nullptr));
  EXPECT_FALSE(plot->PrependLayer(nullptr));
  auto* a = new mpFXYVector("a");
  auto* b = new mpFXYVector("b");
  ASSERT_TRUE(plot->AppendLayer(a));
  ASSERT_TRUE(plot->PrependLayer(b));
  EXPECT_EQ(plot->GetLayer(0), b);
  EXPECT_EQ(plot->GetLayer(1), a);
  EXPECT_EQ(plot->GetLayer(2), nullptr);
  EXPECT_EQ(plot->GetLayer(-1), nullptr);
  // This layer lives on the stack and was never added, so the window must refuse it and leave both
  // the list and the object alone.
  mpFXYVector stranger;
  EXPECT_FALSE(plot->RemoveLayer(&stranger));
  EXPECT_EQ(plot->CountAllLayers(), 2u);
  // Passing true leaves the deletion to the window, so b must not be used after this. Layer a
  // moves up to the first place.
  EXPECT_TRUE(plot->RemoveLayer(b, true));
  EXPECT_EQ(plot->CountAllLayers(), 1u);
  EXPECT_EQ(plot->GetLayerByName("a"), a);
  // a is deleted with the window (the leak checkers of the sanitizer build see it).
}

TEST_F(PlotWindowTest, FitUsesTheSeriesBoxAndKeepsTheViewWithoutOne) {
  auto* empty = AddSeries({}, {}, *wxRED, true, 1, 0);
  EXPECT_FALSE(empty->HasBoundingBox());
  // Sets a known view first, so that a Fit() with nothing to fit can be seen to leave it
  // unchanged.
  plot->FitToRange(0, 1, 0, 1);
  const PlotView before = plot->GetView();
  plot->Fit();
  EXPECT_EQ(plot->GetXscl(), before.scaleX);
  EXPECT_EQ(plot->GetXpos(), before.posX);

  AddSeries({2, 4, 10}, {-1, 3, 1}, *wxBLUE, true, 1, 0);
  plot->Fit();
  // The series' ends at the sides; its highest and lowest points a twentieth of its span inside the frame.
  EXPECT_DOUBLE_EQ(plot->GetXscl(), (kWidth - kLeft - kRight) / 8.0);
  // The values run from -1 to 3, a span of 4. A twentieth of that, 0.2, is added at each end, so
  // 600 pixels cover 4.4 units, from -1.2 to 3.2. The empty series is still in the list and adds
  // nothing.
  EXPECT_DOUBLE_EQ(plot->GetYscl(), (kHeight - kTop - kBottom) / 4.4);
  EXPECT_EQ(plot->GetDesiredXmin(), 2);
  EXPECT_DOUBLE_EQ(plot->GetDesiredYmax(), 3.2);
  EXPECT_DOUBLE_EQ(plot->GetDesiredYmin(), -1.2);
}

TEST_F(PlotWindowTest, UnequalArraysKeepTheOldPoints) {
  mpFXYVector s;
  s.SetPoints({1, 2}, {3, 4});
  {
    // Silences wxWidgets logging until the end of the braces, so the refused call cannot raise a
    // message during the test.
    wxLogNull quiet;
    s.SetPoints({1, 2, 3}, {3, 4});
  }
  EXPECT_EQ(s.GetPointCount(), 2u);
  EXPECT_EQ(s.GetMaxX(), 2);
  EXPECT_EQ(s.GetMinY(), 3);
  // The second point has no usable x and the third no usable y. A point counts only when both are
  // finite, so 7 is not the maximum and the box shrinks to x = 5.
  s.SetPoints({5, NAN, 7}, {1, 2, INFINITY});
  EXPECT_EQ(s.GetMinX(), 5);
  EXPECT_EQ(s.GetMaxX(), 5) << "non-finite points stay out of the box";
  s.ClearPoints();
  EXPECT_FALSE(s.HasBoundingBox());
  // With no points the getters fall back to a default box, so callers must ask HasBoundingBox()
  // before relying on them.
  EXPECT_EQ(s.GetMinX(), -1);
  EXPECT_EQ(s.GetMaxY(), 1);
}

TEST_F(PlotWindowTest, SeriesDrawInsideThePlotAreaAndTheClipCoversTheMargins) {
  // A red line from well left of the view to its middle: its left part runs under the margin.
  AddSeries({-50, 50}, {50, 50}, *wxRED, true, 3, 0);
  plot->AppendLayer(new mpClip, false);
  plot->FitToRange(0, 100, 0, 100);
  wxImage img = Render();
  // At 8 pixels per unit, x = 25 falls on column 300 and x = 75 on column 700. Column 50 stands
  // for x = -6.25, which is on the line, so white there shows that the margin really hides it.
  const int row = plot->ToPixelY(50);
  EXPECT_TRUE(IsRed(img, plot->ToPixelX(25), row));
  EXPECT_TRUE(IsWhite(img, 50, row)) << "the clip layer paints the left margin";
  EXPECT_TRUE(IsWhite(img, plot->ToPixelX(75), row)) << "nothing right of the last point";
}

TEST_F(PlotWindowTest, MarkerSizes) {
  struct Case {
    int marker;
    int inkAt5, inkAt1;  // red at 5 px and at 1 px right of the point
  };
  // Line width 0: only the markers show. Sizes 1 to 3 draw a 2-pixel circle.
  const Case cases[] = {{15, 1, 1}, {3, 0, 1}, {1, 0, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    // Each size needs an empty plot, or the larger markers of an earlier case would still supply
    // ink at the same points.
    plot->RemoveAllLayers(true, false);
    AddSeries({30, 60}, {40, 70}, *wxRED, true, 0, c.marker);
    plot->FitToRange(0, 100, 0, 100);
    wxImage img = Render();
    for (double px : {30.0, 60.0}) {
      int x = plot->ToPixelX(px), y = plot->ToPixelY(px == 30 ? 40 : 70);
      EXPECT_EQ(IsRed(img, x + 5, y), c.inkAt5 == 1) << px;
      // Looks at a block of 3 by 3 pixels for ink of any shade, because a tiny circle may land a
      // pixel off its centre or be drawn with softened edges.
      EXPECT_EQ(InkCount(img, wxRect(x - 1, y - 1, 3, 3)) > 0, c.inkAt1 == 1) << px;
    }
  }
}

TEST_F(PlotWindowTest, AxesDrawOnlyWhenVisible) {
  // Not continuous and without markers, so the series sets the range for Fit() but adds next to no
  // ink of its own.
  AddSeries({0, 100}, {0, 100}, *wxBLUE, false, 1, 0);
  AddClipAndAxes(kPlotLabelNumber);
  struct Case {
    bool x, y;
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << c.x << c.y);
    xAxis->SetVisible(c.x);
    yAxis->SetVisible(c.y);
    plot->Fit();
    wxImage img = Render();
    EXPECT_EQ(InkCount(img, kBottomMargin) > 0, c.x) << "x labels";
    EXPECT_EQ(InkCount(img, kLeftMargin) > 0, c.y) << "y labels";
    // Grid lines cross the plot area on a tick column.
    int gridInk = InkCount(img, wxRect(kLeft + 1, 1, kWidth - kLeft - 2, kHeight - kBottom - 2));
    // The two data points cannot come near 200 pixels, so a count above that has to come from grid
    // lines. Either axis alone is enough to bring them.
    EXPECT_EQ(gridInk > 200, c.x || c.y);
  }
}

TEST_F(PlotWindowTest, LeftDragPansAndRightClickReachesTheOwner) {
  plot->FitToRange(0, 80, 0, 60);
  const PlotView start = plot->GetView();
  SendMouse(wxEVT_LEFT_DOWN, 400, 300, true);
  // Two moves, the second partly going back up, show that the steps add up to the net distance: 50
  // + 20 right and 20 - 10 down. At 10 pixels per unit the view shifts by -7 in x and +1 in y.
  SendMouse(wxEVT_MOTION, 450, 320, true);
  SendMouse(wxEVT_MOTION, 470, 310, true);
  SendMouse(wxEVT_LEFT_UP, 470, 310);
  // Moved 70 right and 10 down: the data follow the mouse.
  EXPECT_DOUBLE_EQ(plot->GetXpos(), start.posX - 70 / start.scaleX);
  EXPECT_DOUBLE_EQ(plot->GetYpos(), start.posY + 10 / start.scaleY);
  EXPECT_DOUBLE_EQ(plot->GetDesiredXmin(), -70 / start.scaleX);
  EXPECT_NEAR(plot->ToDataX(470), start.ToDataX(400), 1e-9);

  SendMouse(wxEVT_MIDDLE_UP, 10, 20);
  EXPECT_TRUE(owner.clicks.empty()) << "a release after a pan without a right press is no click";
  SendMouse(wxEVT_RIGHT_DOWN, 300, 200);
  // The release is two rows and one column away from the press: such a small slip still counts as
  // a click, and the owner gets the point of the release.
  SendMouse(wxEVT_RIGHT_UP, 301, 202);
  ASSERT_EQ(owner.clicks.size(), 1u);
  EXPECT_EQ(owner.clicks[0], wxPoint(301, 202));
  // A pan between right press and release is no click either.
  SendMouse(wxEVT_RIGHT_DOWN, 300, 200);
  SendMouse(wxEVT_LEFT_DOWN, 300, 200, true);
  SendMouse(wxEVT_MOTION, 310, 200, true);
  SendMouse(wxEVT_RIGHT_UP, 310, 200);
  EXPECT_EQ(owner.clicks.size(), 1u);
}

TEST_F(PlotWindowTest, WheelZoomsAboutThePlotCentreAndScrollsWithCtrl) {
  plot->FitToRange(0, 80, 0, 60);
  // This is the centre of the plot area, (500, 300), not of the whole window, because the margins
  // are uneven.
  const int cx = kLeft + (kWidth - kLeft - kRight) / 2, cy = kTop + (kHeight - kTop - kBottom) / 2;
  struct Case {
    int rotation;
    bool ctrl, shift;
    double scaleFactor;
    double dxPixels, dyPixels;  // how far the data at the centre moved on screen
  };
  const Case cases[] = {
      {120, false, false, 1.5, 0, 0},
      {-120, false, false, 1 / 1.5, 0, 0},
      {120, true, false, 1, 0, 120},
      {-120, true, false, 1, 0, -120},
      {120, true, true, 1, 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotation << c.ctrl << c.shift);
    // Every case starts from the same view, so zooms and scrolls do not build up from one case to
    // the next.
    plot->FitToRange(0, 80, 0, 60);
    const PlotView before = plot->GetView();
    double dataX = before.ToDataX(cx), dataY = before.ToDataY(cy);
    // The pointer is placed well away from the centre, so a zoom about the pointer would move the
    // centre's data and fail the checks below.
    SendMouse(wxEVT_MOUSEWHEEL, 123, 456, false, c.ctrl, c.shift, c.rotation);
    EXPECT_NEAR(plot->GetXscl(), before.scaleX * c.scaleFactor, 1e-9);
    EXPECT_NEAR(plot->GetView().ToPixelXd(dataX) - cx, c.dxPixels, 1e-6);
    EXPECT_NEAR(plot->GetView().ToPixelYd(dataY) - cy, c.dyPixels, 1e-6);
  }
}

TEST_F(PlotWindowTest, CtrlDragZoomsToTheRectangle) {
  plot->FitToRange(0, 80, 0, 60);
  const PlotView v = plot->GetView();
  SendMouse(wxEVT_LEFT_DOWN, 200, 100, true, true);
  SendMouse(wxEVT_MOTION, 400, 300, true, true);
  EXPECT_EQ(plot->GetXpos(), v.posX) << "the rubber band does not move the view";
  SendMouse(wxEVT_LEFT_UP, 400, 300, false, true);
  // At 10 pixels per unit the rectangle spans x from 10 to 30 and y from 30 to 50. Pixel rows
  // count downwards, so its lower edge, row 300, gives the minimum y and row 100 the maximum.
  EXPECT_DOUBLE_EQ(plot->GetDesiredXmin(), v.ToDataX(200));
  EXPECT_DOUBLE_EQ(plot->GetDesiredXmax(), v.ToDataX(400));
  EXPECT_DOUBLE_EQ(plot->GetDesiredYmin(), v.ToDataY(300));
  EXPECT_DOUBLE_EQ(plot->GetDesiredYmax(), v.ToDataY(100));
  EXPECT_NEAR(plot->GetView().ToPixelXd(v.ToDataX(200)), kLeft, 1.0);
}

TEST_F(PlotWindowTest, CtrlDragMovesAnInformationBox) {
  auto* box = new mpInfoLayer(wxRect(10, 10, 50, 30));
  plot->AppendLayer(box);
  plot->FitToRange(0, 80, 0, 60);
  const PlotView v = plot->GetView();
  // The press at (20, 20) is inside the box, and that makes Ctrl-drag move the box where it would
  // otherwise draw a zoom rectangle.
  SendMouse(wxEVT_LEFT_DOWN, 20, 20, true, true);
  SendMouse(wxEVT_MOTION, 60, 40, true, true);
  SendMouse(wxEVT_MOTION, 70, 45, true, true);
  SendMouse(wxEVT_LEFT_UP, 70, 45, false, true);
  // The pointer went 50 right and 25 down in all, which takes the corner from (10, 10) to (60, 35)
  // and leaves the size alone.
  EXPECT_EQ(box->GetRectangle(), wxRect(60, 35, 50, 30));
  EXPECT_EQ(plot->GetXpos(), v.posX);
  EXPECT_EQ(plot->GetDesiredXmax(), v.desiredXMax) << "no zoom to a rectangle";
}

TEST_F(PlotWindowTest, ResizeRefitsToTheDesiredRange) {
  plot->FitToRange(10, 20, 0, 5);
  // Zooming changes the desired range, so the resize has to restore what was last shown and not
  // the range first asked for.
  plot->ZoomInAt(wxPoint(300, 200));
  double x0 = plot->GetDesiredXmin(), x1 = plot->GetDesiredXmax();
  frame->SetClientSize(kWidth + 200, kHeight);
  kvtest::WaitUntil([this] { return plot->GetClientSize().x == kWidth + 200; });
  ASSERT_EQ(plot->GetClientSize().x, kWidth + 200);
  EXPECT_NEAR(plot->GetView().ToPixelXd(x0), kLeft, 1.0);
  EXPECT_NEAR(plot->GetView().ToPixelXd(x1), kWidth + 200 - kRight, 1.0);
  // Too small a window does not refit.
  const PlotView big = plot->GetView();
  // The margins alone take 100 columns and 50 rows, so no plot area is left to compute a scale
  // from; the old scale has to survive.
  frame->SetClientSize(40, 40);
  kvtest::WaitUntil([this] { return plot->GetClientSize() == wxSize(40, 40); });
  EXPECT_EQ(plot->GetClientSize(), wxSize(40, 40));
  EXPECT_EQ(plot->GetXscl(), big.scaleX);
}

// The chart of an element history zoomed sixty times on its Julian-date axis still paints with
// labels: the scale stops at the resolution of the dates and the tick loops always advance.
TEST_F(PlotWindowTest, SixtyZoomsOnJulianDatesStillRepaint) {
  std::vector<double> jd, a;
  for (int i = 0; i < 40; ++i) {
    jd.push_back(2459000.5 + i * 9.37);
    a.push_back(6790 + 3 * std::sin(i * 0.4) - i * 0.05);
  }
  AddSeries(jd, a, wxColour(0, 128, 0), true, 1, 4);
  AddClipAndAxes(kPlotLabelJulianDate);
  xAxis->SetVisible(true);
  yAxis->SetVisible(true);
  plot->Fit();
  // The pixel is worked out anew in each round, so the zoom keeps aiming at sample 20 although
  // every step moves the view. Near 2459000 neighbouring doubles are about 4.7e-10 apart, which
  // limits how finely dates can be told apart.
  for (int i = 0; i < 60; ++i) plot->ZoomInAt(wxPoint(plot->ToPixelX(jd[20]), plot->ToPixelY(a[20])));
  plot->Refresh();
  plot->Update();
  Pump();
  wxImage img = Render();
  EXPECT_GT(InkCount(img, kBottomMargin), 50) << "date labels drawn";
  EXPECT_GT(InkCount(img, kLeftMargin), 50) << "value labels drawn";
  // Before zooming, one pixel covers about 0.46 days (365 days over 800 pixels), and rounding to a
  // pixel could miss the date by a good part of that. Coming back within 1e-5 shows the zoom took
  // effect and still holds the sample.
  EXPECT_NEAR(plot->ToDataX(plot->ToPixelX(jd[20])), jd[20], 1e-5);
  img.SaveFile("/tmp/kestravon-plot-zoomed.png", wxBITMAP_TYPE_PNG);
}

TEST_F(PlotWindowTest, ScreenshotOfTwoSeriesWithAxes) {
  std::vector<double> jd, a, b;
  for (int i = 0; i < 60; ++i) {
    jd.push_back(2459000.5 + i * 6.1);
    a.push_back(6790 + 3 * std::sin(i * 0.2));
    b.push_back(6786 + 0.12 * i);
  }
  AddSeries(jd, a, *wxRED, true, 2, 6);
  // Added second, the blue series goes beneath the red one and cannot hide the red marker checked
  // at the end.
  AddSeries(jd, b, *wxBLUE, false, 3, 0);
  AddClipAndAxes(kPlotLabelJulianDate);
  xAxis->SetVisible(true);
  yAxis->SetVisible(true);
  plot->Fit();
  // A private folder: test runs in other checkouts at the same time write their own picture.
  kvtest::TempDir out;
  ASSERT_TRUE(plot->SaveScreenshot(out / "plot.png"));
  wxImage img;
  // PNG keeps colours exactly, so the saved picture can be tested with the same colour check as a
  // rendered one.
  ASSERT_TRUE(img.LoadFile(out / "plot.png"));
  EXPECT_EQ(img.GetSize(), wxSize(kWidth, kHeight));
  int x = plot->ToPixelX(jd[30]), y = plot->ToPixelY(a[30]);
  // The second pixel, one to the right and one down, allows for rounding in where the marker's
  // centre lands.
  EXPECT_TRUE(IsRed(img, x, y) || IsRed(img, x + 1, y + 1)) << "a marker of the red series";
}

}  // namespace

namespace {

TEST(PlotShapes, BoundingBoxesFollowPlacementAndShape) {
  mpPolygon square;
  // Two x values and one y value do not pair up, so the polygon refuses them.
  EXPECT_FALSE(square.SetPoints({0, 1}, {0}));
  ASSERT_TRUE(square.SetPoints({0, 2, 2, 0}, {0, 0, 1, 1}));
  EXPECT_EQ(square.GetTransformedXs().size(), 5u) << "closed back to the first corner";
  square.SetCoordinateBase(10, 20, M_PI / 2);  // a quarter turn counter-clockwise, then moved
  // The turn takes (x, y) to (-y, x), so the 2 by 1 shape spans x from -1 to 0 and y from 0 to 2.
  // Moving it by (10, 20) gives 9 to 10 and 20 to 22. Moving before turning would give other
  // numbers.
  EXPECT_NEAR(square.GetMinX(), 9, 1e-12);
  EXPECT_NEAR(square.GetMaxX(), 10, 1e-12);
  EXPECT_NEAR(square.GetMinY(), 20, 1e-12);
  EXPECT_NEAR(square.GetMaxY(), 22, 1e-12);

  // The first three numbers are the covariance matrix, q scales the ellipse, and the last two are
  // its half extents about the origin. For 4, 1, 0 and q = 2 they are sqrt(4 * 4) = 4 and sqrt(4 *
  // 1) = 2.
  struct Case {
    double c00, c11, c01, q;
    double halfX, halfY;
  };
  const Case cases[] = {
      {4, 1, 0, 2, 4, 2},
      {1, 9, 0, 1, 1, 3},
      {2, 2, 1, 1, std::sqrt(2.0), std::sqrt(2.0)},  // the box of a tilted ellipse is sqrt(q^2 c_ii) wide
  };
  for (const Case& c : cases) {
    mpCovarianceEllipse e(c.c00, c.c11, c.c01, c.q, 720);
    ASSERT_TRUE(e.HasBoundingBox());
    EXPECT_NEAR(e.GetMaxX(), c.halfX, 1e-3) << c.c00 << " " << c.c11 << " " << c.c01;
    EXPECT_NEAR(e.GetMinX(), -c.halfX, 1e-3);
    EXPECT_NEAR(e.GetMaxY(), c.halfY, 1e-3);
  }
  // The determinant is 1 * 1 - 2 * 2 = -3, so the matrix is not positive definite and describes no
  // ellipse; the layer then reports no box.
  mpCovarianceEllipse notDefinite(1, 1, 2, 1);
  EXPECT_FALSE(notDefinite.HasBoundingBox());
}

}  // namespace

namespace {

TEST(PlotScrollbars, SpanTheDataAndTheViewAndScrollIt) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "scroll");
  auto* plot = new mpWindow(frame, nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
  plot->SetPlotMargins(0, 0, 50, 100);
  frame->SetClientSize(900, 650);
  frame->Show();
  // Waits on the outer size, because scrollbars may take their share of the client area and it
  // might then never reach 900 by 650.
  kvtest::WaitUntil([plot] { return plot->GetSize() == wxSize(900, 650); });
  auto* s = new mpFXYVector("s");
  s->SetPoints({0, 80}, {0, 60});
  plot->AppendLayer(s, false);
  plot->ShowScrollbars(true);
  plot->Fit();
  plot->ZoomInAt();  // now the data are wider than the view
  Pump();
  const PlotView v = plot->GetView();
  // Scrollbar units are screen pixels: the thumb is the plot area's width, the range is the whole
  // data width at the current scale, and the position is the distance from the data's left end to
  // the view's left edge. At 15 pixels per unit, for instance, the range would be 80 * 15 = 1200.
  EXPECT_EQ(plot->GetScrollThumb(wxHORIZONTAL), v.PlotWidth());
  EXPECT_NEAR(plot->GetScrollRange(wxHORIZONTAL), v.scaleX * 80, 1.0);
  const int pos = plot->GetScrollPos(wxHORIZONTAL);
  EXPECT_NEAR(pos, v.scaleX * v.ToDataX(v.marginLeft), 1.0);

  struct Case {
    wxEventType type;
    double expectedPosition;
  };
  // The thumb fills one page of the range, so the furthest position is range - page. A line step
  // of 10 pixels is held to that limit too.
  const int range = plot->GetScrollRange(wxHORIZONTAL), page = plot->GetScrollThumb(wxHORIZONTAL);
  const Case cases[] = {
      {wxEVT_SCROLLWIN_LINEDOWN, std::min<double>(pos + 10, range - page)},
      {wxEVT_SCROLLWIN_TOP, 0},
      {wxEVT_SCROLLWIN_BOTTOM, static_cast<double>(range - page)},
  };
  for (const Case& c : cases) {
    // Puts the view back to the common starting position, since the case before may have left it
    // at either end.
    plot->ScrollTo(pos, wxHORIZONTAL);
    Pump();
    wxScrollWinEvent ev(c.type, 0, wxHORIZONTAL);
    ev.SetEventObject(plot);
    plot->GetEventHandler()->ProcessEvent(ev);
    // The plot area's left edge sits at the scrolled position, counted from the data's left end.
    EXPECT_NEAR(plot->GetView().ToDataX(plot->GetMarginLeft()) * plot->GetXscl(), c.expectedPosition, 1.0)
        << c.type;
  }
  // There is no fixture here, so the test must destroy its own frame and let the events that
  // delete it run.
  frame->Destroy();
  Pump();
}

}  // namespace
