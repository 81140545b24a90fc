// The desktop colour elements as the program's own windows show them: replaced colours reach the
// widgets through one style sheet on the screen, and setting them back to the theme's takes it off.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <cstdint>

#include "GuiWait.h"
#include "platform/gui/SystemColours.h"

namespace {

using namespace kvcolours;

// The text colour GTK resolves for a label now.
std::uint32_t LabelColour(wxStaticText* label) {
  GtkStyleContext* context = gtk_widget_get_style_context(label->GetHandle());
  GdkRGBA c;
  gtk_style_context_get_color(context, gtk_style_context_get_state(context), &c);
  return PackRgb(static_cast<int>(c.red * 255 + 0.5), static_cast<int>(c.green * 255 + 0.5),
                 static_cast<int>(c.blue * 255 + 0.5));
}

TEST(SystemColours, AReplacedColourReachesTheWidgetsAndTheThemesColourTakesTheSheetOffAgain) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "colours");
  auto* label = new wxStaticText(frame, wxID_ANY, "text");
  frame->Show();
  kvtest::WaitUntil([&] { return label->IsShownOnScreen(); });

  const wxColour theme = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  const std::uint32_t themeText = PackRgb(theme.Red(), theme.Green(), theme.Blue());
  ASSERT_FALSE(IsPaletteReplaced());
  EXPECT_EQ(GetSysColour(kWindowText), themeText);
  const std::uint32_t before = LabelColour(label);

  const std::uint32_t red = PackRgb(192, 48, 48);
  const int elements[] = {kWindowText, kButtonFace, 99, -1};
  const std::uint32_t night[] = {red, PackRgb(110, 0, 0), red, red};
  SetSysColours(4, elements, night);
  EXPECT_TRUE(IsPaletteReplaced());
  EXPECT_EQ(GetSysColour(kWindowText), red);
  EXPECT_EQ(GetSysColour(kButtonFace), PackRgb(110, 0, 0));
  EXPECT_NE(ReplacedPaletteCss().find("rgb(192,48,48)"), std::string::npos);
  EXPECT_EQ(LabelColour(label), red);
  // Numbers outside the table are skipped and read as black.
  EXPECT_EQ(GetSysColour(99), 0u);
  EXPECT_EQ(GetSysColour(-1), 0u);

  // One element back to the theme: the other keeps the sheet on the screen.
  const std::uint32_t themeFace = [] {
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return PackRgb(c.Red(), c.Green(), c.Blue());
  }();
  const std::uint32_t back[] = {themeText, themeFace};
  SetSysColours(1, elements, back);
  EXPECT_TRUE(IsPaletteReplaced());
  EXPECT_EQ(ReplacedPaletteCss().find("rgb(192,48,48)"), std::string::npos);
  EXPECT_EQ(LabelColour(label), before);
  SetSysColours(2, elements, back);
  EXPECT_FALSE(IsPaletteReplaced());
  EXPECT_EQ(ReplacedPaletteCss(), "");
  EXPECT_EQ(GetSysColour(kButtonFace), themeFace);
  EXPECT_EQ(LabelColour(label), before);
  frame->Destroy();
}

}  // namespace
