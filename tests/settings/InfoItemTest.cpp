// Lines of the information pages: translated formats that do not fit their value are not used,
// texts are replaced only when they change, the storage keeps its items in order.
#include <gtest/gtest.h>

#include "SettingsTestUtil.h"
#include "settings/InfoItem.h"

namespace {

class InfoItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("Languages/english/lang.dat",
               kvtest::OptionsDir::DefaultLang() +
                   "si_good=Elevation: %.1f\xC2\xB0\n"  // U+00B0
                   "si_string=Elevation: %s\n"
                   "si_two=%.1f to %.1f\n"
                   "si_int=%d km\n"
                   "si_write=%n\n"
                   "si_star=%*d\n"
                   "si_plain=No value here\n"
                   "si_percent=%.0f%%\n"
                   "si_name=Satellite: %s\n");
    dir_.Make();
  }
  kvtest::OptionsDir dir_;
};

TEST_F(InfoItemTest, ATranslatedFormatIsUsedOnlyWhenItTakesTheValue) {
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"si_good", "Elevation: 45.3\xC2\xB0"},
      {"si_percent", "45%"},
      {"si_string", "45.3"},  // "%s" for a number would read a wild pointer
      {"si_two", "45.3"},     // a second value that is never passed
      {"si_int", "45.3"},     // an integer conversion for a double
      {"si_write", "45.3"},   // writes through an argument
      {"si_star", "45.3"},    // reads its width from the arguments
      {"si_plain", "45.3"},   // ignores the value: not the program's line either
      {"si_missing", ""},     // no translation: an empty line
  };
  for (const Case& c : cases) {
    StorageItem item(c.key);
    item.Print("%.1f", 45.3);
    EXPECT_EQ(item.text, wxString::FromUTF8(c.expected)) << c.key;
  }
  StorageItem name("si_name");
  name.Print("%s", wxString("ISS"));
  EXPECT_EQ(name.text, "Satellite: ISS");
}

TEST_F(InfoItemTest, TheVerdictIsTakenAgainWhenEitherFormatChanges) {
  StorageItem item("si_int");
  EXPECT_EQ(item.UsableFormat("%d"), "%d km");
  item.Print("%d", 408);
  EXPECT_EQ(item.text, "408 km");
  item.Print("%.0f", 408.2);  // the owner now passes a double
  EXPECT_EQ(item.text, "408");
  item.format = "%.2f km";
  item.Print("%.0f", 408.2);
  EXPECT_EQ(item.text, "408.20 km");
}

TEST_F(InfoItemTest, ARefusedTranslationIsReportedInTheBootLogOnce) {
  StorageItem item("si_string");
  item.Print("%.1f", 1.0);
  item.Print("%.1f", 2.0);
  const std::string log = dir_.Read("bootlog.txt");
  const std::string line = "Warning:Translated format [Elevation: %s] does not fit its value; using [%.1f].";
  const size_t at = log.find(line);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
  EXPECT_EQ(item.text, "2.0");
}

TEST_F(InfoItemTest, AnEqualTextKeepsTheStoredString) {
  StorageItem item("si_good");
  EXPECT_TRUE(item.shown);
  EXPECT_EQ(item.text, "");
  EXPECT_EQ(item.GetFormat(), wxString::FromUTF8("Elevation: %.1f\xC2\xB0"));
  item.SetText("ab");
  const auto* before = item.text.wx_str();
  item.SetText(wxString("a") + "b");
  EXPECT_EQ(item.text.wx_str(), before);
  item.SetText("ac");
  EXPECT_EQ(item.text, "ac");
  item.SetText("");
  EXPECT_EQ(item.text, "");
}

TEST_F(InfoItemTest, StorageKeepsItemsInTheOrderAdded) {
  CControlStorage storage;
  const char* keys[] = {"si_two", "si_good", "si_missing"};
  for (const char* k : keys) storage.AddItem(new StorageItem(k));
  ASSERT_EQ(storage.GetItemCount(), 3);
  EXPECT_EQ(storage.GetItem(0)->format, "%.1f to %.1f");
  EXPECT_EQ(storage.GetItem(2)->format, "");
}

}  // namespace
