// Formats from the language file: which are trusted for a value, and the line of a value not known.
#include <gtest/gtest.h>

#include "core/SafeFormat.h"

namespace {

TEST(SafeFormat, AnUnknownValueKeepsCaptionAndUnit) {
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"Apogee: %.1f km", "Apogee: ? km"},
      {"Latitude: %s", "Latitude: ?"},
      {"Moon illuminated: %.1f%%", "Moon illuminated: ?%"},
      {"%-8.3lf|%5d", "?|?"},
      {"no value", "no value"},
      {"", ""},
      // Formats that could not be used for a value give the mark alone.
      {"Width: %*d", "?"},
      {"Broken: %", "?"},
      {"Positional: %1$s", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatWithoutValues(c.format, "?"), c.expected) << c.format;
}

TEST(SafeFormat, OnlyFormatsTakingTheProgramsArgumentsAreUsed) {
  EXPECT_TRUE(FormatMatches("Height: %.1f km", "%.3f"));
  EXPECT_TRUE(FormatMatches("%d%% of %s", "%i %s"));
  EXPECT_FALSE(FormatMatches("Height: %s km", "%.3f"));
  EXPECT_FALSE(FormatMatches("%f %f", "%f"));
  EXPECT_FALSE(FormatMatches("%n", "%n"));
  EXPECT_EQ(FormatChecked("%s!", "%d", 5), "5");
  EXPECT_EQ(FormatChecked("[%d]", "%d", 5), "[5]");
}

}  // namespace
