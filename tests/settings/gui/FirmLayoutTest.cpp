// The sideways-scrolling panel and the label-sized static box on real windows: where the scroll bar
// goes, and whether a layout can become narrower again after it was made wider; a top-level window
// that keeps room for its contents.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>

#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "settings/FirmLayout.h"

namespace {

struct FirmLayout : ::testing::Test {
  wxFrame* frame = nullptr;
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "layout", wxPoint(0, 0), wxSize(300, 200));
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
  }
  void TearDown() override {
    frame->Destroy();
    wxTheApp->ProcessIdle();
  }
  void ResizeTo(const wxSize& size) {
    frame->SetSize(size);
    ASSERT_TRUE(kvtest::WaitUntil([&] { return frame->GetSize() == size; }));
    frame->Layout();
    wxTheApp->ProcessIdle();
    // One more round for the toolkit to place the scroll bar.
    kvtest::WaitUntil([] { return false; }, 0.3);
  }
};

// Contents 600 x 80 px. Narrower, the panel scrolls to every part of them with a scroll bar that
// takes room of its own under them; wide enough, it shows no scroll bar.
TEST_F(FirmLayout, ASideScrollPanelKeepsItsScrollBarOffItsContents) {
  auto* strip = new CSideScrollPanel(frame);
  auto* contents = new wxPanel(strip, wxID_ANY, wxDefaultPosition, wxSize(600, 80));
  contents->SetMinSize(wxSize(600, 80));
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->Add(contents, 0);
  strip->SetSizer(sizer);
  strip->FitContents();
  frame->GetSizer()->Add(strip, 0, wxEXPAND);
  frame->Show();

  const int bar = strip->GetScrollBarHeight();
  ASSERT_GT(bar, 0);
  EXPECT_EQ(strip->GetMinSize().y, 80 + bar);
  EXPECT_EQ(strip->GetBestSize().y, 80 + bar);

  ResizeTo(wxSize(300, 300));
  ASSERT_LT(strip->GetClientSize().x, 600);
  EXPECT_TRUE(kvtest::WaitUntil([&] { return strip->GetClientSize().y == strip->GetSize().y - bar; }, 5.0))
      << "client " << strip->GetClientSize().y << " of " << strip->GetSize().y << " px: the bar lies over the contents";
  EXPECT_GE(strip->GetClientSize().y, 80);
  strip->Scroll(1000, -1);
  EXPECT_TRUE(kvtest::WaitUntil([&] {
    return contents->GetScreenRect().GetRight() <= strip->GetScreenRect().GetRight() &&
           contents->GetScreenRect().GetRight() >= strip->GetScreenRect().GetRight() - 10;
  }, 5.0)) << "the right end of the contents is not reached";

  ResizeTo(wxSize(700, 300));
  EXPECT_TRUE(kvtest::WaitUntil([&] { return strip->GetClientSize().y == strip->GetSize().y; }, 5.0))
      << "a scroll bar shows where nothing scrolls";
}

// A box whose child takes all the room: after the window was wide, the layout can be narrow again.
// (The toolkit's box gives as its best width the width its children had last.)
TEST_F(FirmLayout, ALabelBoxAsksForNoMoreThanItsLabelAndItsChildrensLeast) {
  auto* panel = new wxPanel(frame);
  frame->GetSizer()->Add(panel, 1, wxEXPAND);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  struct Case {
    CLabelBox* box;
    wxStaticBoxSizer* boxSizer;
  };
  Case cases[2];
  const wxString labels[2] = {wxString(), "A caption of some length"};
  for (int i = 0; i < 2; ++i) {
    cases[i].box = new CLabelBox(panel, labels[i]);
    cases[i].boxSizer = new wxStaticBoxSizer(cases[i].box, wxVERTICAL);
    auto* child = new wxPanel(cases[i].box, wxID_ANY, wxDefaultPosition, wxSize(50, 30));
    child->SetMinSize(wxSize(50, 30));
    cases[i].boxSizer->Add(child, 1, wxEXPAND);
    sizer->Add(cases[i].boxSizer, 1, wxEXPAND);
  }
  panel->SetSizer(sizer);
  frame->Show();
  ResizeTo(wxSize(200, 200));
  int least[2];
  for (int i = 0; i < 2; ++i) least[i] = cases[i].boxSizer->CalcMin().x;
  EXPECT_GE(least[1], panel->GetTextExtent(labels[1]).x) << "the caption does not fit";
  ResizeTo(wxSize(900, 400));
  ResizeTo(wxSize(200, 200));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cases[i].boxSizer->CalcMin().x, least[i]) << "box " << i << " keeps the width it had";
    EXPECT_LE(cases[i].box->GetSize().x, 200) << "box " << i;
  }
}

// Whatever size it is asked for, the window keeps its contents' room (they are 400 x 300 px), and
// never asks for more than the screen's work area when its contents are larger than that.
TEST_F(FirmLayout, AWindowKeepsRoomForItsContentsUpToTheScreen) {
  const wxSize area = wxDisplay(0u).GetClientArea().GetSize();
  for (const wxSize& contents : {wxSize(400, 300), wxSize(area.x + 500, 300)}) {
    auto* panel = new wxPanel(frame);
    panel->SetMinSize(contents);
    frame->GetSizer()->Add(panel, 1, wxEXPAND);
    KeepRoomForContents(*frame);
    frame->Show();
    frame->SetSize(wxSize(50, 50));
    const wxSize least(std::min(contents.x, area.x), std::min(contents.y, area.y));
    EXPECT_TRUE(kvtest::WaitUntil([&] {
      return frame->GetClientSize().x >= least.x && frame->GetClientSize().y >= least.y;
    }, 5.0)) << "contents " << contents.x << " x " << contents.y << ": the window is " << frame->GetClientSize().x
             << " x " << frame->GetClientSize().y;
    EXPECT_LE(frame->GetMinSize().x, area.x);
    EXPECT_LE(frame->GetMinSize().y, area.y);
    frame->GetSizer()->Detach(panel);
    panel->Destroy();
    frame->Hide();
  }
}

}  // namespace
