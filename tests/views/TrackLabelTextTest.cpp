// The texts of the track's time labels in their long and short forms.
#include <gtest/gtest.h>

#include "views/layers/SatLayers.h"

namespace {

TEST(TrackLabelText, TheShortFormKeepsTheWholeHourAndDropsWhatDoesNotChange) {
  struct Case {
    int hour, minute, second;
    const char* longForm;
    const char* shortForm;
  } cases[] = {
      {12, 0, 0, "12:00:00", "12:00:00"},  // the whole hour stays whole
      {12, 5, 0, "12:05:00", "05:00"},     // a whole minute: minute and second
      {12, 5, 30, "12:05:30", "30"},       // otherwise only the second
      {12, 0, 30, "12:00:30", "30"},
      {0, 0, 5, "00:00:05", "05"},
      {23, 59, 0, "23:59:00", "59:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatTimeLabel(c.hour, c.minute, c.second, false), c.longForm);
    EXPECT_EQ(FormatTimeLabel(c.hour, c.minute, c.second, true), c.shortForm);
  }
}

}  // namespace
