// The satellite model's settings answered by the options object, and the satellite filter dialog:
// OK stores the conditions and applies them to the satellites, Cancel changes nothing.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "../../settings/SettingsTestUtil.h"
#include "LayoutCheck.h"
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

// Each condition's two fields, as the user types into them: a number its range holds (both ends, -5 and
// 15" in degrees where the range holds them) is taken, stored and shown whole when the dialog opens
// again; one beyond either end, a huge one, "nan" and one too near 0 to be a number of its own are
// refused in a box that names the field and says what it takes (and why 1e-320 is refused), the dialog
// stays open, and nothing is stored or applied.
TEST_F(SatFilterDlgTest, EveryConditionFieldTakesWhatItsRangeHoldsAndRefusesTheRest) {
  std::vector<wxString> boxes;
  SetSettingMessageBox([&boxes](const wxString& text, const wxString&, long, wxWindow*) {
    boxes.push_back(text);
    return wxOK;
  });
  int applied = 0;
  SetSatFilterAppliedHook([&] { ++applied; });
  CSatFilterSettings& f = settings->Filter();
  const struct {
    CDoubleFilterVar* var;
    const char* caption;
    double lowest, highest;
    const char* words;
  } conditions[] = {
      {f.inclination, "Inclination (°)", 0, 180, "0 to 180 degrees"},
      {f.period, "Period (min)", 0, 527040, "0 to 527040 min"},
      {f.eccentricity, "Eccentricity", 0, 1, "0 to 1"},
      {f.apogee, "Apogee height (km)", -6378, 1.5e6, "-6378 to 1500000 km"},
      {f.perigee, "Perigee height (km)", -6378, 1.5e6, "-6378 to 1500000 km"},
  };
  for (const auto& c : conditions) {
    for (const bool max : {false, true}) {
      const wxString field = wxString::FromUTF8(c.caption) + (max ? " - Max" : " - Min");
      const std::string below = FormatNumberWhole("%g", c.lowest - 0.5).ToStdString();
      const std::string above = FormatNumberWhole("%g", c.highest + 0.5).ToStdString();
      const std::string lowest = FormatNumberWhole("%g", c.lowest).ToStdString();
      const std::string highest = FormatNumberWhole("%g", c.highest).ToStdString();
      for (const std::string& typed : {lowest, highest, below, above, std::string("1e308"), std::string("-5"),
                                       std::string("1e-320"), std::string("nan"), std::string("0.0041667")}) {
        SCOPED_TRACE(field.utf8_string() + " " + typed);
        double number = 0;
        const bool isNumber = TextToDouble(typed, number) && typed != "1e-320";
        const bool taken = isNumber && number >= c.lowest && number <= c.highest;
        boxes.clear();
        options->FlushIniFiles();
        const std::string before = dir.Read("Ini/satfilter.ini");
        const int appliedBefore = applied;
        const double kept = max ? c.var->maximum : c.var->minimum;
        {
          CSatFilterDlg dlg(nullptr);
          c.var->GetCheckBox()->SetValue(true);
          (max ? c.var->GetMaxField() : c.var->GetMinField())->ChangeValue(typed);
          Press(dlg, wxID_OK);
          if (!taken) {
            ASSERT_EQ(boxes.size(), 1u);
            const wxString& box = boxes[0];
            EXPECT_TRUE(box.Contains("\"" + field + "\"")) << box;
            if (typed == "nan") {
              EXPECT_TRUE(box.EndsWith("needs a number.")) << box;
            } else {
              EXPECT_TRUE(box.Contains(wxString::FromUTF8(c.words))) << box;
            }
            if (typed == "1e-320") {
              EXPECT_TRUE(box.Contains("1e-320 is too near 0 to be a number of its own")) << box;
            }
            EXPECT_EQ(applied, appliedBefore) << "nothing applied";
            EXPECT_EQ(max ? c.var->maximum : c.var->minimum, kept);
            EXPECT_EQ(dir.Read("Ini/satfilter.ini"), before) << "nothing stored";
            Press(dlg, wxID_CANCEL);
            continue;
          }
          EXPECT_TRUE(boxes.empty()) << boxes[0];
          EXPECT_EQ(applied, appliedBefore + 1);
        }
        EXPECT_EQ(max ? c.var->maximum : c.var->minimum, number);
        EXPECT_TRUE(max ? c.var->hasMax : c.var->hasMin);
        // What the dialog shows when it opens again: the number in force, whole.
        CSatFilterDlg again(nullptr);
        wxTextCtrl* shown = max ? c.var->GetMaxField() : c.var->GetMinField();
        EXPECT_EQ(shown->GetValue(), FormatNumberWhole("%g", number));
        EXPECT_TRUE(kvtest::ShowsItsTextWhole(shown)) << shown->GetSize().x << " px";
        Press(again, wxID_CANCEL);
      }
    }
  }
  SetSettingMessageBox(nullptr);
}

// A conditions file holding numbers no orbit has (written by hand, or damaged): each is told in the boot
// log with the condition and the words of its range, that side of the condition is left open, which is
// what the filter then applies, and the start writes nothing back.
TEST_F(SatFilterDlgTest, ANumberOfTheFileOutsideItsRangeIsToldAndLeavesThatSideOpen) {
  settings.reset();
  db.reset();
  g_satDatabase = nullptr;
  dir.Close();
  const std::string file =
      "Inclination title=[SatFilter_incl] tooltip=[] min=[1e308] max=[52] enable=[true]\n"
      "Period title=[SatFilter_period] tooltip=[] min=[-5] max=[1e-320] enable=[true]\n"
      "Eccentricity title=[SatFilter_ecc] tooltip=[] min=[0] max=[0.0041667] enable=[true]\n"
      "Apogee title=[SatFilter_apogee] tooltip=[] min=[-6378] max=[1" + std::string(308, '0') + "] enable=[true]\n";
  dir.Write("Ini/satfilter.ini", file);
  dir.Write("bootlog.txt", "");
  options = &dir.Make();
  settings.reset(new COptionsSatelliteSettings(options));
  settings->Install();
  CSatFilterSettings& f = settings->Filter();
  const std::string log = dir.Read("bootlog.txt");
  for (const char* told :
       {"Warning:In ini file: Satfilter. Bad value of var: [Inclination] min=[1e308]. Not within 0 to 180 degrees: "
        "no limit is used.",
        "Bad value of var: [Period] min=[-5]. Not within 0 to 527040 min: no limit is used.",
        "Bad value of var: [Period] max=[1e-320]. Too near 0 to be a number of its own: no limit is used.",
        "Not within -6378 to 1500000 km: no limit is used."})
    EXPECT_NE(log.find(told), std::string::npos) << told << "\n" << log;
  EXPECT_EQ(log.find("[Eccentricity]"), std::string::npos) << log;
  EXPECT_EQ(log.find("min=[-6378]"), std::string::npos) << log;
  EXPECT_FALSE(f.inclination->hasMin);
  EXPECT_TRUE(f.inclination->hasMax);
  EXPECT_EQ(f.inclination->maximum, 52);
  EXPECT_FALSE(f.period->hasMin);
  EXPECT_FALSE(f.period->hasMax);
  EXPECT_EQ(f.eccentricity->maximum, 0.0041667);
  EXPECT_FALSE(f.apogee->hasMax);
  EXPECT_EQ(f.apogee->minimum, -6378);
  // The filter in force: inclinations up to 52 degrees.
  db.reset(new CSatDatabase);
  g_satDatabase = db.get();
  EXPECT_TRUE(Enabled(25544));   // 51.6 degrees
  EXPECT_FALSE(Enabled(28654));  // 99 degrees
  options->FlushIniFiles();
  EXPECT_EQ(dir.Read("Ini/satfilter.ini"), file) << "a start writes nothing back";
}

}  // namespace
