// The satellite model's settings answered by the options object, and the satellite filter dialog:
// OK stores the conditions and applies them to the satellites, Cancel changes nothing.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "../../settings/SettingsTestUtil.h"
#include "TestSupport.h"
#include "core/SearchWait.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/OptionsSatelliteSettings.h"
#include "satellites/gui/SatFilterDlg.h"
#include "settings/FilterVar.h"
#include "settings/SettingControls.h"

namespace {

const char* kSatellitesIni =
    "LoadTles title=[Options_LoadTles] value=[good.txt|bare.tle] value2=[1] flag=[false]\n"
    "ElsetDir title=[Options_ElsetDir] value=[./tle]\n"
    "SgpModel title=[Options_SgpModel] value=[a b c] value2=[3] flag=[true]\n"
    "UseTLENum title=[Options_UseTLENum] tooltip=[] value=[true]\n";

class SatFilterDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
    dir.Write("Ini/satellites.ini", kSatellitesIni);
    dir.Write("Ini/observer.ini", "Latitude title=[t] value=[50.5] value2=[50.5]\n");
    for (const char* f : {"good.txt", "bare.tle"})
      dir.Write(std::string("tle/") + f, kvtest::ReadFile(kvtest::DataPath(std::string("satellites/elements/") + f)));
    dir.Write("Data/.keep", "");
    options = &dir.Make();
    settings.reset(new COptionsSatelliteSettings(options));
    settings->Install();
    db.reset(new CSatDatabase);
    g_satDatabase = db.get();
  }
  void TearDown() override {
    g_satDatabase = nullptr;
    db.reset();
    settings.reset();
    SetSatFilterAppliedHook(nullptr);
  }
  bool Enabled(int norad) {
    int first, last;
    EXPECT_TRUE(db->FindSatRange(norad, first, last));
    return db->GetSat(first)->IsEnabled();
  }
  void Press(wxDialog& dlg, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dlg.FindWindow(id));
    dlg.FindWindow(id)->ProcessWindowEvent(event);
  }

  kvtest::OptionsDir dir;
  COptions* options = nullptr;
  std::unique_ptr<COptionsSatelliteSettings> settings;
  std::unique_ptr<CSatDatabase> db;
};

TEST_F(SatFilterDlgTest, TheModelReadsTheOptions) {
  EXPECT_EQ(&SatelliteSettings(), settings.get());
  wxArrayString files = SatelliteSettings().LoadTles();
  ASSERT_EQ(files.GetCount(), 2u);
  EXPECT_EQ(files[0], "good.txt");
  EXPECT_EQ(files[1], "bare.tle");
  EXPECT_EQ(SatelliteSettings().SgpModel(), 3);
  EXPECT_TRUE(SatelliteSettings().UseTLENum());
  EXPECT_DOUBLE_EQ(SatelliteSettings().Latitude(), 50.5);
  EXPECT_TRUE(SatelliteSettings().ElsetDirPath().EndsWith("tle"));
  EXPECT_EQ(db->GetSatCount(), 4);
  EXPECT_EQ(db->GetSat(0)->GetModel(), 3);
  wxString lat, lon;
  SatelliteSettings().FormatObserverLatLon(lat, lon);
  EXPECT_TRUE(lat.StartsWith("50")) << lat;
  // A condition the filter's file lacks takes its default, and the start writes no line for it.
  options->FlushIniFiles();
  EXPECT_EQ(dir.Read("Ini/satfilter.ini"), "");
  EXPECT_FALSE(settings->Filter().perigee->enabled);
  EXPECT_FALSE(settings->Filter().magnitudeKnown->value);
  // The filter button of a search opens this dialog.
  ASSERT_TRUE(static_cast<bool>(GetSatFilterDialogFactory()));
  std::unique_ptr<wxDialog> opened(GetSatFilterDialogFactory()(nullptr));
  EXPECT_NE(dynamic_cast<CSatFilterDlg*>(opened.get()), nullptr);
  opened.reset();
  settings.reset();
  EXPECT_EQ(SatelliteSettings().SgpModel(), 1) << "the built-in defaults answer again";
  EXPECT_FALSE(static_cast<bool>(GetSatFilterDialogFactory()));
  settings.reset(new COptionsSatelliteSettings(options));
}

TEST_F(SatFilterDlgTest, OkStoresAndAppliesTheConditions) {
  EXPECT_TRUE(Enabled(20580));
  int applied = 0;
  SetSatFilterAppliedHook([&] { ++applied; });
  CSatFilterDlg dlg(nullptr);
  EXPECT_EQ(dlg.GetTitle(), "Satellite filter");
  CSatFilterSettings& f = settings->Filter();
  ASSERT_NE(f.inclination->GetCheckBox(), nullptr);
  f.inclination->GetCheckBox()->SetValue(true);
  f.inclination->GetMinField()->SetValue("50");
  f.inclination->GetMaxField()->SetValue("52");
  Press(dlg, wxID_OK);
  EXPECT_EQ(applied, 1);
  EXPECT_TRUE(Enabled(25544));   // 51.6 degrees
  EXPECT_FALSE(Enabled(20580));  // 28.5 degrees
  EXPECT_FALSE(Enabled(28654));  // 99 degrees
  std::string ini = dir.Read("Ini/satfilter.ini");
  EXPECT_NE(ini.find("Inclination title=[SatFilter_incl] tooltip=[] min=[50.000000] max=[52.000000] enable=[true]"),
            std::string::npos)
      << ini;
  // A fresh settings object (the next start) reads the same conditions.
  COptionsSatelliteSettings again(options);
  SatFilterConditions c = again.FilterConditions();
  EXPECT_TRUE(c.inclination.enabled);
  EXPECT_DOUBLE_EQ(c.inclination.maximum, 52.0);
}

// A conditions file that cannot be written: OK says which and why, once, and neither closes nor
// applies; the same OK succeeds once the file can be written.
TEST_F(SatFilterDlgTest, AFileThatCannotBeWrittenIsSaidAndOkWaits) {
  std::vector<wxString> boxes;
  SetSettingMessageBox([&boxes](const wxString& text, const wxString& caption, long, wxWindow*) {
    boxes.push_back(caption + ": " + text);
    return wxOK;
  });
  int applied = 0;
  SetSatFilterAppliedHook([&] { ++applied; });
  options->FlushIniFiles();
  CSatFilterDlg dlg(nullptr);
  dlg.Show();
  CSatFilterSettings& f = settings->Filter();
  f.inclination->GetCheckBox()->SetValue(true);
  f.inclination->GetMinField()->SetValue("50");
  {
    kvtest::FileBlocked blocked(dir.Path("Ini/satfilter.ini"));
    Press(dlg, wxID_OK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error: Error while writing file Ini/satfilter.ini: Is a directory");
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(Enabled(20580));
    EXPECT_EQ(f.inclination->GetMinField()->GetValue(), "50");
  }
  Press(dlg, wxID_OK);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(applied, 1);
  EXPECT_FALSE(Enabled(20580));
  EXPECT_NE(dir.Read("Ini/satfilter.ini").find("min=[50.000000]"), std::string::npos);
  SetSettingMessageBox(nullptr);
}

// While a search computes with the satellites' flags, OK is refused before anything is stored: the
// conditions, their file and the flags stay, the dialog says why and stays open with the user's
// values, and the same OK goes through once the search has ended.
TEST_F(SatFilterDlgTest, OkDuringASearchStoresAndAppliesNothingAndSaysWhy) {
  int applied = 0;
  SetSatFilterAppliedHook([&] { ++applied; });
  options->FlushIniFiles();
  const std::string file = dir.Read("Ini/satfilter.ini");
  CSatFilterDlg dlg(nullptr);
  dlg.Show();
  CSatFilterSettings& f = settings->Filter();
  f.inclination->GetCheckBox()->SetValue(true);
  f.inclination->GetMinField()->SetValue("50");
  f.inclination->GetMaxField()->SetValue("52");
  f.magnitudeKnown->GetControl()->SetValue(true);
  kvtest::SearchGate gate;
  Press(dlg, wxID_OK);
  EXPECT_EQ(gate.asked, std::vector<std::string>{searchwait::kFilterBusy});
  EXPECT_NE(TranslateKey(searchwait::kFilterBusy), searchwait::kFilterBusy) << "the box has words";
  EXPECT_TRUE(dlg.IsShown());
  EXPECT_EQ(applied, 0);
  options->FlushIniFiles();
  EXPECT_EQ(dir.Read("Ini/satfilter.ini"), file);
  EXPECT_FALSE(f.inclination->enabled);
  EXPECT_FALSE(f.magnitudeKnown->value);
  EXPECT_FALSE(SatelliteSettings().FilterConditions().inclination.enabled);
  for (int i = 0; i < db->GetSatCount(); ++i) EXPECT_TRUE(db->GetSat(i)->IsEnabled()) << i;
  EXPECT_EQ(f.inclination->GetMinField()->GetValue(), "50");
  EXPECT_TRUE(f.magnitudeKnown->GetControl()->GetValue());

  gate.busy = false;
  Press(dlg, wxID_OK);
  EXPECT_FALSE(dlg.IsShown());
  EXPECT_EQ(applied, 1);
  EXPECT_NE(dir.Read("Ini/satfilter.ini").find("min=[50.000000]"), std::string::npos);
  EXPECT_FALSE(Enabled(20580));  // 28.5 degrees
}

TEST_F(SatFilterDlgTest, CancelLeavesTheFileAndTheFlags) {
  options->FlushIniFiles();
  std::string before = dir.Read("Ini/satfilter.ini");
  {
    CSatFilterDlg dlg(nullptr);
    CSatFilterSettings& f = settings->Filter();
    f.magnitudeKnown->GetControl()->SetValue(true);
    f.period->GetCheckBox()->SetValue(true);
    f.period->GetMaxField()->SetValue("10");
    Press(dlg, wxID_CANCEL);
  }
  options->FlushIniFiles();
  EXPECT_EQ(dir.Read("Ini/satfilter.ini"), before);
  EXPECT_FALSE(settings->Filter().magnitudeKnown->value);
  EXPECT_FALSE(settings->Filter().period->enabled);
  for (int i = 0; i < db->GetSatCount(); ++i) EXPECT_TRUE(db->GetSat(i)->IsEnabled());
}

TEST_F(SatFilterDlgTest, ReloadingAndRefreshingTheConditions) {
  CSatFilterDlg dlg(nullptr);
  CSatFilterSettings& f = settings->Filter();
  // Values changed in memory only: the controls follow on request, a reload brings back the file.
  f.perigee->Set(300, 2000, true);
  f.magnitudeKnown->value = true;
  f.UpdateControls();
  EXPECT_TRUE(f.perigee->GetCheckBox()->GetValue());
  EXPECT_EQ(f.perigee->GetMinField()->GetValue(), "300");
  EXPECT_EQ(f.perigee->GetMaxField()->GetValue(), "2000");
  EXPECT_TRUE(f.magnitudeKnown->GetControl()->GetValue());
  f.LoadAll();
  EXPECT_FALSE(f.perigee->enabled);
  EXPECT_FALSE(f.magnitudeKnown->value);
  EXPECT_TRUE(f.perigee->unchanged) << "what was just read counts as unchanged";
  f.UpdateControls();
  EXPECT_FALSE(f.perigee->GetCheckBox()->GetValue());
  EXPECT_FALSE(f.magnitudeKnown->GetControl()->GetValue());
  Press(dlg, wxID_CANCEL);
}

}  // namespace
