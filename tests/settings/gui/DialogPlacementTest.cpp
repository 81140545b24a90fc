// Where the one placement of the program's dialogs puts a dialog, on a real screen: whole on the
// screen, over its window, and over it again when it grows once shown, unless the user has moved it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "GuiWait.h"
#include "settings/ControlSize.h"

namespace {

struct DialogPlacement : ::testing::Test {
  wxFrame* frame = nullptr;
  wxDialog* dialog = nullptr;
  wxPanel* contents = nullptr;
  wxSize sized;  // the size of the last size event the dialog was sent
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "placement", wxPoint(100, 80), wxSize(900, 700));
    frame->Show();
    ASSERT_TRUE(kvtest::WaitUntil([&] { return frame->IsShownOnScreen(); }));
    dialog = new wxDialog(frame, wxID_ANY, "placed");
    contents = new wxPanel(dialog);
    contents->SetMinSize(wxSize(200, 100));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(contents, 1, wxEXPAND);
    dialog->SetSizerAndFit(sizer);
    dialog->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      sized = event.GetSize();
      event.Skip();
    });
  }
  void TearDown() override {
    dialog->Destroy();
    frame->Destroy();
    wxTheApp->ProcessIdle();
  }
  // Where the window system shows the window (the toolkit's own record may differ); empty while it
  // is not shown.
  static wxRect Shown(wxWindow* w) {
    GdkWindow* shown = w->GetHandle() ? gtk_widget_get_window(w->GetHandle()) : nullptr;
    GdkRectangle r{0, 0, 0, 0};
    if (shown && gdk_window_is_visible(shown)) gdk_window_get_frame_extents(shown, &r);
    return wxRect(r.x, r.y, r.width, r.height);
  }
  wxPoint Centre(wxWindow* w) const { return w->GetScreenRect().GetPosition() + w->GetSize() / 2; }
  // Shown and come to where the window system put it.
  void ShowAt(const wxPoint& where) {
    dialog->Show();
    ASSERT_TRUE(kvtest::WaitUntil([&] { return dialog->IsShownOnScreen() && dialog->GetPosition() == where; }))
        << "at " << dialog->GetPosition().x << "," << dialog->GetPosition().y;
  }
  // The contents ask for more room, as a text given its font once shown does, and the dialog takes it:
  // once its size event has been handled, the placement has moved the dialog or left it.
  void Grow() {
    contents->SetMinSize(wxSize(500, 400));
    dialog->Fit();
    ASSERT_TRUE(kvtest::WaitUntil([&] { return sized == dialog->GetBestSize() && sized.x >= 500; }));
  }
};

TEST_F(DialogPlacement, AGrowingDialogIsCentredAgainUnlessTheUserMovedIt) {
  struct Case {
    const char* name;
    bool movedByUser;
  };
  for (const Case& c : {Case{"left where it was put", false}, Case{"moved by the user", true}}) {
    SCOPED_TRACE(c.name);
    dialog->Hide();
    contents->SetMinSize(wxSize(200, 100));
    dialog->Fit();
    PlaceCentred(dialog);
    const wxPoint put = dialog->GetPosition();
    EXPECT_NEAR(Centre(dialog).x, Centre(frame).x, 2);
    EXPECT_NEAR(Centre(dialog).y, Centre(frame).y, 2);
    ShowAt(put);
    const wxPoint moved = put - wxPoint(120, 40);
    if (c.movedByUser) {
      dialog->Move(moved);
      ASSERT_TRUE(kvtest::WaitUntil([&] { return dialog->GetPosition() == moved; }));
    }
    Grow();
    if (c.movedByUser) {
      EXPECT_EQ(dialog->GetPosition(), moved) << "taken from where the user put it to " << dialog->GetPosition().x
                                               << "," << dialog->GetPosition().y;
    } else {
      EXPECT_TRUE(kvtest::WaitUntil([&] { return std::abs(Centre(dialog).x - Centre(frame).x) <= 2 &&
                                                 std::abs(Centre(dialog).y - Centre(frame).y) <= 2; }))
          << "grown, the dialog is centred at " << Centre(dialog).x << "," << Centre(dialog).y;
    }
  }
}

// A dialog the user left somewhere is made there and put there (the satellite database dialog): it
// opens there, not where the toolkit would put a dialog of its own accord, over its window.
TEST_F(DialogPlacement, ADialogMadeWhereItIsToStandOpensThere) {
  const wxPoint left(30, 40);
  wxDialog* made = new wxDialog(frame, wxID_ANY, "made there", left, wxSize(300, 200));
  MoveOnScreen(made, left);
  made->Show();
  EXPECT_TRUE(kvtest::WaitUntil([&] { return Shown(made).GetPosition() == left; }))
      << "shown at " << Shown(made).x << "," << Shown(made).y;
  made->Destroy();
}

// Asked to stand past the screen's edge, centred over a window at the edge, or larger than the screen:
// the dialog lies whole on the screen, as small as the screen where it was larger.
TEST_F(DialogPlacement, ADialogLiesWhollyOnTheScreenWhereverItIsAskedToStand) {
  const wxRect screen = wxDisplay(0u).GetClientArea();
  struct Case {
    const char* name;
    wxSize size;
    std::function<void()> place;
  };
  const Case cases[] = {
      {"moved past the bottom right corner", wxSize(400, 300),
       [&] { MoveOnScreen(dialog, screen.GetBottomRight() - wxPoint(50, 50)); }},
      {"centred over a window at the right edge", wxSize(600, 300),
       [&] {
         frame->SetSize(screen.GetRight() - 300, screen.y + 100, 400, 300);
         PlaceCentred(dialog);
       }},
      {"larger than the screen", screen.GetSize() + wxSize(300, 200), [&] { PlaceCentred(dialog); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog->SetSize(c.size);
    c.place();
    dialog->Show();
    // Come to rest where the window system shows it at the size it asked for.
    ASSERT_TRUE(kvtest::WaitUntil([&] { return Shown(dialog).GetSize() == dialog->GetSize(); }));
    const wxRect shown = Shown(dialog);
    EXPECT_TRUE(screen.Contains(shown)) << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    dialog->Hide();
  }
}

}  // namespace
