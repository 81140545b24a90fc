// The bytes the views' GL text font is handed for a Unicode text.
#include <gtest/gtest.h>

#include "views/GLTextFont.h"

namespace {

TEST(GLFontText, DegreeSignAndCyrillicBecomeTheFontsBytes) {
  EXPECT_EQ(ToGLFontText(wxString::FromUTF8("12\xC2\xB0" "30'")), "12\xB0" "30'");
  EXPECT_EQ(ToGLFontText(wxString::FromUTF8("\xD0\x90\xD0\xB6\xD1\x8F")), "\xC0\xE6\xFF");  // А ж я
  EXPECT_EQ(ToGLFontText(wxString::FromUTF8("5\xE2\x82\xAC")), "5?");
  EXPECT_EQ(ToGLFontText(wxString()), "");
  // Accented Latin letters would meet the Cyrillic ones in the font's upper codes.
  EXPECT_EQ(ToGLFontText(wxString::FromUTF8("Bo\xC3\xB6tes \xC3\x80\xC3\xBF")), "Bootes Ay");
}

}  // namespace
