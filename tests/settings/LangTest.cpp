// Translation tables, the language list, and the shipped English captions: one for every key the
// program's code names, each valid UTF-8 and safe where it is a printf format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "SettingsTestUtil.h"
#include "core/SafeFormat.h"
#include "settings/LangTable.h"

namespace {

TEST(LangTable, LinesAreSplitTrimmedAndCheckedForLength) {
  kvtest::TempDir dir(true);
  std::string key249(249, 'k'), text249(249, 't');
  std::string lines =
      "// comment=ignored\n"
      "; also=ignored\n"
      "  lower_key  =  some text  \n"
      "formula = a = b\n"
      "=no key\n"
      "key only =\n"
      "no equals sign here\n"
      "dup = first\n"
      "DUP = second\n" +
      key249 + " = " + text249 + "\n" + std::string(250, 'x') + " = too long key\n" + "long_text = " +
      std::string(250, 'y') + "\n" + "degree = 45\xC2\xB0\n";
  kvtest::WriteFile("Languages/test/lang.dat", lines);
  CLangTable table;
  ASSERT_TRUE(table.Load("test"));
  EXPECT_EQ(table.Lookup("LOWER_KEY"), "some text");
  EXPECT_EQ(table.Lookup("Lower_Key"), "some text");
  EXPECT_EQ(table.Lookup("formula"), "a = b");
  EXPECT_EQ(table.Lookup("dup"), "second");
  EXPECT_EQ(table.Lookup(key249), wxString(text249));
  EXPECT_EQ(table.Lookup("// comment"), "");
  EXPECT_EQ(table.Lookup(""), "");
  EXPECT_EQ(table.Lookup("degree"), wxString::FromUTF8("45\xC2\xB0"));
  wxArrayString messages = table.GetMessages();
  // Each names the file and its line: the path as the table reads it.
  const wxString file = LanguageFilePath("test") + " line ";
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0], file + "5: Bad lang string: [=no key]");
  EXPECT_EQ(messages[1], file + "6: Bad lang string: [key only =]");
  EXPECT_EQ(messages[2], file + "7: Bad lang string: [no equals sign here]");
  EXPECT_TRUE(messages[3].StartsWith(file + "11: Bad lang string: [xxx")) << messages[3];
  EXPECT_TRUE(messages[4].StartsWith(file + "12: Bad lang string: [long_text")) << messages[4];
}

TEST(LangTable, AByteOrderMarkIsHonouredAndAMissingFileReported) {
  kvtest::TempDir dir(true);
  kvtest::WriteFile("Languages/bom/lang.dat", "\xEF\xBB\xBFkey = value\n");
  CLangTable table;
  EXPECT_TRUE(table.Load("bom"));
  EXPECT_EQ(table.Lookup("key"), "value");
  // An 8-bit file without a byte-order mark that is not UTF-8 is read as Latin-1.
  kvtest::WriteFile("Languages/latin/lang.dat", "deg = 45\xB0\n");
  EXPECT_TRUE(table.Load("latin"));
  EXPECT_EQ(table.Lookup("deg"), wxString::FromUTF8("45\xC2\xB0"));
  EXPECT_FALSE(table.Load("none"));
  EXPECT_EQ(table.GetCount(), 0u);
  ASSERT_EQ(table.GetMessages().size(), 1u);
  EXPECT_EQ(table.GetMessages()[0], "Can't open file Languages/none/lang.dat: No such file or directory");
}

TEST(LangTable, OnlyFoldersDirectlyHoldingALanguageFileAreOffered) {
  kvtest::TempDir dir(true);
  kvtest::WriteFile("Languages/english/lang.dat", "a=b\n");
  kvtest::WriteFile("Languages/deutsch/lang.dat", "a=b\n");
  kvtest::WriteFile("Languages/empty/starnames.dat", "");
  kvtest::WriteFile("Languages/outer/inner/lang.dat", "a=b\n");
  wxArrayString names = ListLanguages();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "deutsch");
  EXPECT_EQ(names[1], "english");
  CLangVar var("Language", "Common", "english", true);
  EXPECT_EQ(var.GetLanguageDir(), "Languages/english/");
  EXPECT_EQ(var.Format(), "Language title=[] value=[english]");
}

// Star and constellation names are read from the folder the captions come from: the chosen language
// in any case, or english when the choice has no lang.dat.
TEST(LangTable, TheLanguageFolderFollowsTheCaptions) {
  const struct {
    const char* value;
    const char* dir;
    const char* caption;
  } cases[] = {
      {"english", "Languages/english/", "english"}, {"ENGLISH", "Languages/english/", "english"},
      {"deutsch", "Languages/Deutsch/", "deutsch"}, {"Deutsch", "Languages/Deutsch/", "deutsch"},
      {"klingon", "Languages/english/", "english"}, {"empty", "Languages/english/", "english"},
      {"", "Languages/english/", "english"},
  };
  for (const auto& c : cases) {
    kvtest::OptionsDir dir(true, "");
    dir.Write("Languages/english/lang.dat", "a=english\n");
    dir.Write("Languages/Deutsch/lang.dat", "a=deutsch\n");
    dir.Write("Languages/empty/starnames.dat", "");
    dir.Write("Ini/common.ini", std::string("Language title=[] value=[") + c.value + "]\n");
    COptions& options = dir.Make();
    EXPECT_EQ(options.Translate("a"), c.caption) << c.value;
    EXPECT_EQ(options.Language->GetLanguageDir(), c.dir) << c.value;
  }
}

// The literals of the program's source that look like translation keys (words joined by "_").
std::map<std::string, std::string> KeysInSource() {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> keys;
  std::regex literal("\"([A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]+)\"");
  for (const auto& entry : fs::recursive_directory_iterator(std::string(KV_SOURCE_DIR) + "/Src")) {
    std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it)
        keys.emplace((*it)[1].str(), entry.path().filename().string() + ":" + std::to_string(n));
  }
  return keys;
}

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += extra + 1;
  }
  return true;
}

TEST(ShippedLanguage, EveryKeyTheCodeNamesHasACaption) {
  kvtest::OptionsDir dir(true, "");
  dir.Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
  COptions& opts = dir.Make();
  // Literals of that shape that are not keys: setting names (their ini keys).
  std::set<std::string> notKeys;
  for (int i = 0; i < opts.GetVarCount(); ++i) notKeys.insert(opts.GetVar(i)->GetName().ToStdString());
  // And a library function the sound layer looks up by name.
  notKeys.insert("snd_lib_error_set_handler");
  CLangTable* table = opts.GetLangTable();
  std::string missing;
  for (const auto& key : KeysInSource())
    if (!notKeys.count(key.first) && table->Lookup(key.first).empty()) missing += key.first + " (" + key.second + ") ";
  EXPECT_EQ(missing, "");
  EXPECT_TRUE(table->GetMessages().empty());
}

TEST(ShippedLanguage, TextsAreUtf8AndUsableFormats) {
  std::string bytes = kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat"));
  ASSERT_FALSE(bytes.empty());
  std::istringstream in(bytes);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    EXPECT_TRUE(IsValidUtf8(line)) << "line " << n;
    size_t eq = line.find('=');
    if (eq == std::string::npos || line.rfind("//", 0) == 0) continue;
    wxString text = wxString::FromUTF8(line.substr(eq + 1));
    // A text with a conversion is used as a printf format: it must be one the checker accepts.
    if (text.Find('%') != wxNOT_FOUND) {
      EXPECT_TRUE(FormatSignature(text).second) << "line " << n;
    }
  }
}

TEST(ShippedLanguage, UtfCheckerCatchesBrokenBytes) {
  EXPECT_TRUE(IsValidUtf8("45\xC2\xB0"));
  EXPECT_FALSE(IsValidUtf8("45\xB0"));
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));
}

}  // namespace
