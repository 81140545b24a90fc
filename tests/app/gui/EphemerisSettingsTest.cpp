// The ephemeris dialog's settings: its Close button stores what the fields show; Escape and the
// window's close box leave the stored settings as they were, so that what the user typed and then
// abandoned neither shows at the next opening nor reaches the settings file at a later save.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

#include "AppTestSupport.h"
#include "FileStates.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "analysis/EphemerisDlg.h"
#include "app/KestravonFrame.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/Options.h"

namespace {

struct Shown {
  std::string duration, elevation;
};

Shown ShownBy(CEphemerisDlg& dialog) {
  return {dialog.GetDuration()->GetTextCtrl()->GetValue().ToStdString(),
          dialog.GetEl()->GetTextCtrl()->GetValue().ToStdString()};
}

TEST(EphemerisSettings, CloseStoresWhatTheFieldsShowEscapeAndTheCloseBoxStoreNothing) {
  apptest::WorkDir dir;
  ASSERT_TRUE(dir.Start());
  g_mainFrame->StopTimeRun();
  const int iss = apptest::SatelliteIndex(25544);
  ASSERT_GE(iss, 0);
  const struct {
    const char* name;
    std::function<void(wxDialog*)> end;
    bool stores;
  } endings[] = {
      {"Escape", [](wxDialog*) { kvtest::PressKey(WXK_ESCAPE); }, false},
      // What the window system asks when the user clicks the close box.
      {"the close box", [](wxDialog* d) { gtk_window_close(GTK_WINDOW(d->GetHandle())); }, false},
      {"Close", [](wxDialog* d) { kvtest::Click(d->FindWindow(wxID_OK)); }, true},
  };
  int typed = 40;
  for (int satellite : {iss, -1}) {
    for (const auto& e : endings) {
      SCOPED_TRACE(std::string(e.name) + (satellite < 0 ? ", every satellite" : ", one satellite"));
      wxString error;
      ASSERT_TRUE(g_options->FlushIniFiles(&error)) << error;
      const apptest::Files before = apptest::ReadFiles(dir / "");
      Shown opened, entered;
      entered.duration = std::to_string(++typed);
      entered.elevation = std::to_string(typed % 30);
      bool endedByUser = false;
      int code = 0;
      {
        kvtest::WhileOpen act([&](wxDialog* d) {
          auto* ephemeris = static_cast<CEphemerisDlg*>(d);
          opened = ShownBy(*ephemeris);
          kvtest::TypeInto(ephemeris->GetEl()->GetTextCtrl(), entered.elevation.c_str());
          kvtest::TypeInto(ephemeris->GetDuration()->GetTextCtrl(), entered.duration.c_str());
          e.end(d);
          endedByUser = kvtest::WaitUntil([d] { return !d->IsModal(); });
        });
        CEphemerisDlg dialog(g_mainFrame, satellite, g_mainFrame->GetTime());
        code = dialog.ShowModal();
      }
      ASSERT_TRUE(endedByUser) << "the dialog stayed open";
      EXPECT_EQ(code, e.stores ? wxID_OK : wxID_CANCEL);
      ASSERT_NE(opened.duration, entered.duration);

      // Opened again, it shows what is stored.
      CEphemerisDlg again(g_mainFrame, satellite, g_mainFrame->GetTime());
      const Shown expected = e.stores ? entered : opened;
      EXPECT_EQ(ShownBy(again).duration, expected.duration);
      EXPECT_EQ(ShownBy(again).elevation, expected.elevation);

      // The settings' next save (an OK elsewhere, the program's end) writes only what Close stored.
      ASSERT_TRUE(g_options->FlushIniFiles(&error)) << error;
      const std::string written = apptest::Describe(apptest::Written(before, apptest::ReadFiles(dir / "")));
      if (e.stores) {
        EXPECT_NE(written.find("ephemeris.ini"), std::string::npos) << written;
      } else {
        EXPECT_EQ(written, "");
      }
    }
  }
}

}  // namespace
