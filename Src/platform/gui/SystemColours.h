#pragma once
// The desktop's colour elements, as the program was first written against them: a table of numbered
// elements (scroll bar, window, button face, menu text, ...) whose colours can be read and replaced.
// Here the replacement reaches the program's own windows only: the changed elements become one style
// sheet on the application's screen, above the theme; elements set back to the theme's colour leave
// it, and with none left the sheet is taken off the screen, so the theme shows as it did before.
//
// Colours are packed as the toolkit's wxColour::GetRGB packs them: red in the low byte, then green,
// then blue. GUI thread only.
#include <cstdint>
#include <string>

namespace kvcolours {

// Element numbers (the toolkit's wxSystemColour uses the same numbering).
enum SysColourElement {
  kScrollBar = 0,
  kActiveCaption = 2,
  kInactiveCaption = 3,
  kMenu = 4,
  kWindow = 5,
  kWindowFrame = 6,
  kMenuText = 7,
  kWindowText = 8,
  kCaptionText = 9,
  kActiveBorder = 10,
  kInactiveBorder = 11,
  kAppWorkspace = 12,
  kHighlightText = 14,
  kButtonFace = 15,
  kButtonShadow = 16,
  kInactiveCaptionText = 19,
  kButtonHighlight = 20,
  k3dDarkShadow = 21,
  k3dLight = 22,
  kTooltipText = 23,
  kTooltipBackground = 24,
  kHotTrack = 26,
  kMenuBar = 30,
  kElementCount = 31,
};

inline std::uint32_t PackRgb(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red & 0xFF) | static_cast<std::uint32_t>(green & 0xFF) << 8 |
         static_cast<std::uint32_t>(blue & 0xFF) << 16;
}

// The element's colour now in force: the replacement when there is one, else the theme's. An element
// number outside 0 to 30 reads as black.
std::uint32_t GetSysColour(int element);
// Gives `count` elements their colours in one step (one new style sheet). Unknown element numbers are
// skipped.
void SetSysColours(int count, const int* elements, const std::uint32_t* colours);

// Whether a style sheet of replaced colours is on the screen, and its text (empty when none).
bool IsPaletteReplaced();
std::string ReplacedPaletteCss();

}  // namespace kvcolours
