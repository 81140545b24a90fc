// Every text file the program reads and writes back, read and saved with nothing changed, keeps
// every byte: UTF-8 lines beside Latin-1 ones, a byte-order mark, CR LF line ends, comments,
// hand-written spacing and a last line without its end. What was read from it is what it says.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../settings/SettingsTestUtil.h"
#include "satellites/FlareMirrors.h"
#include "satellites/RadioFreqs.h"
#include "satellites/SatDatabase.h"
#include "settings/ObserverList.h"
#include "settings/StringVar.h"
#include "views/FinderStore.h"

namespace {

const char* const kBom = "\xEF\xBB\xBF";
// "Zürich" in UTF-8 and "München" in Latin-1.
const char* const kZurich = "Z\xC3\xBCrich";
const char* const kMunich = "M\xFCnchen";
const wxString kZurichText = wxString::FromUTF8("Z\xC3\xBCrich");
const wxString kMunichText = wxString::FromUTF8("M\xC3\xBCnchen");

struct Case {
  const char* file;
  std::string bytes;
  // Reads the file as the program does, checks what it read, and saves it with nothing changed.
  std::function<void(kvtest::OptionsDir&)> readAndSave;
};

TEST(TextFileRoundTrip, EveryFileTheProgramRewritesKeepsItsBytes) {
  const std::string s = std::string(kBom);
  const Case cases[] = {
      {"Data/observer.dat",
       s + "#[ [name] ] [latitude] [longitude] [height] [timezone]\r\n[" + kZurich +
           "] 47.376900 8.541700 408 1\r\n[" + kMunich + "]  48.14 11.58 519 1\r\n; Sternwarte " + kMunich +
           "\r\n[Greenwich] 51.477800 -0.001500 46 0",
       [](kvtest::OptionsDir& dir) {
         CObserverList& sites = *dir.Make().GetObserverList();
         ASSERT_EQ(sites.Count(), 3);
         EXPECT_EQ(sites.Item(0)->GetName(), kZurichText);
         EXPECT_EQ(sites.Item(1)->GetName(), kMunichText);
         ASSERT_TRUE(sites.Save());
       }},
      {"Data/fovpresets.dat",
       s + "#[field of view] [equatorial mount] [vertical flip] [horizontal flip]\n90.0000 false false false\n"
           "# Fernglas f\xFCr " + kMunich + "\n7 eq TRUE false\r\n",
       [](kvtest::OptionsDir& dir) {
         COptions& options = dir.Make();
         ASSERT_EQ(options.GetFovPresets()->Count(), 2);
         EXPECT_TRUE(options.GetFovPresets()->Item(1)->equatorialMount);
         ASSERT_TRUE(options.SaveFovPresets());
       }},
      {"Data/flares.dat",
       s + "// Spiegel f\xFCr Iridium\n25544 " + kZurich + " 10 20 3 1\n25544 " + kMunich +
           "  40 120 5\n\n24967 MMA_right 40 240 5 1\r\n",
       [](kvtest::OptionsDir&) {
         MirrorTable table;
         ASSERT_TRUE(LoadMirrorFile("Data/flares.dat", table));
         ASSERT_EQ(table[25544].size(), 2u);
         EXPECT_EQ(table[25544][0].name, kZurichText);
         EXPECT_EQ(table[25544][1].name, kMunichText);
         ASSERT_TRUE(SaveMirrorFile("Data/flares.dat", table));
       }},
      {"Data/freqs.dat",
       s + "// Frequenzen\r\n7530, 145.977500, 1, Bake " + kZurich + "\r\n7530, 432.15, 0, Uplink " + kMunich +
           "\r\n\r\n",
       [](kvtest::OptionsDir&) {
         FreqTable table;
         ASSERT_TRUE(LoadFreqFile("Data/freqs.dat", table));
         ASSERT_EQ(table[7530].size(), 2u);
         EXPECT_EQ(table[7530][0].description, "Bake " + kZurichText);
         EXPECT_EQ(table[7530][1].description, "Uplink " + kMunichText);
         ASSERT_TRUE(SaveFreqFile("Data/freqs.dat", table));
       }},
      {"Data/satellites.dat",
       s + "#[norad number] [filename] [element] [epoch]\n25544 | " + kZurich +
           ".txt | 999 | 08264.51782528\r\n20580|" + kMunich + ".txt|1|18020.43993022\n",
       [](kvtest::OptionsDir& dir) {
         kvtest::WriteFile(dir.Path("tle/.keep"), "");
         CSatDatabase db;
         ASSERT_EQ(db.GetCatalogCount(), 2);
         EXPECT_EQ(db.GetCatalogItem(0)->key.GetNorad(), 25544);
         EXPECT_EQ(db.GetCatalogItem(0)->key.GetFileName(), kZurichText + ".txt");
         EXPECT_EQ(db.GetCatalogItem(1)->key.GetFileName(), kMunichText + ".txt");
         ASSERT_TRUE(db.SaveCatalog());
       }},
      {"Ini/eyepieces.ini",
       s + "# Okulare\n1, 0.5, 0, 0, Pl\xC3\xB6ssl " + kZurich + ", 1, 255, 0, 0, 0\r\n0,1.25,0,0," + kMunich +
           ",0,0,0,255,1\n",
       [](kvtest::OptionsDir& dir) {
         COptions& options = dir.Make();
         CFinderStore store;
         ASSERT_EQ(store.GetEyepieces().size(), 2u);
         EXPECT_EQ(store.GetEyepieces()[1].description, kMunichText);
         store.Save();
         ASSERT_TRUE(options.FlushIniFiles());
       }},
      {"Ini/ccds.ini", s + "1, 2, 1, 90, 5, Kamera " + kMunich + ", 0, 0, 255, 0, 1",
       [](kvtest::OptionsDir& dir) {
         COptions& options = dir.Make();
         CFinderStore store;
         ASSERT_EQ(store.GetCcds().size(), 1u);
         EXPECT_EQ(store.GetCcds()[0].description, "Kamera " + kMunichText);
         store.Save();
         ASSERT_TRUE(options.FlushIniFiles());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    kvtest::OptionsDir dir;
    dir.Write(c.file, c.bytes);
    c.readAndSave(dir);
    dir.Close();
    EXPECT_EQ(dir.Read(c.file), c.bytes);
  }
}

// The settings files: after every setting has been saved once, a hand edit adds a mark, Latin-1 and
// UTF-8 lines and CR LF ends; the next start and its shut-down write them back as they are, and the
// hand-edited value is read.
TEST(TextFileRoundTrip, IniFilesKeepTheirBytesThroughAStartAndAShutDown) {
  kvtest::OptionsDir dir;
  COptions& first = dir.Make();
  for (int i = 0; i < first.GetVarCount(); ++i) first.GetVar(i)->Save(&first);
  dir.Close();
  std::string satellites = dir.Read("Ini/satellites.ini");
  const std::string elsetLine = "ElsetDir title=[] value=[./tle]";
  const size_t at = satellites.find(elsetLine);
  ASSERT_NE(at, std::string::npos) << satellites;
  satellites.replace(at, elsetLine.size(), std::string("ElsetDir title=[] value=[./tle/") + kMunich + "]\r");
  const std::string edited = std::string(kBom) + "; Einstellungen f\xC3\xBCr " + kZurich + "\r\n" + satellites +
                             "# " + kMunich + " ohne Zeilenende";
  dir.Write("Ini/satellites.ini", edited);
  COptions& options = dir.Make();
  EXPECT_EQ(options.ElsetDir->GetValue(), "./tle/" + kMunichText);
  dir.Close();
  EXPECT_EQ(dir.Read("Ini/satellites.ini"), edited);
}

}  // namespace
