// The main window's dialogs on a started program: options, set time, time slider, event table, about.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "LayoutCheck.h"
#include "TestTicks.h"
#include "TestUtcClock.h"
#include "TypedDateCases.h"
#include "app/AboutDlg.h"
#include "app/CommandIds.h"
#include "app/EventDlg.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "app/TimeDlg.h"
#include "app/TimeSliderDlg.h"
#include "astro/AstroEngine.h"
#include "astro/Planet.h"
#include "core/CoreSettings.h"
#include "core/JulianDate.h"
#include "predictions/GUIList.h"
#include "predictions/SetupColumnsDlg.h"
#include "satellites/ObserverState.h"
#include "settings/ControlSize.h"
#include "satellites/Satellite.h"
#include "satellites/SatDatabase.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/IntVar.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"

using apptest::StandInView;
using apptest::WorkDir;

namespace {

// The message that refuses a typed date, as the language file words it (never empty: a text the
// language table cannot take would leave the box blank).
wxString RefusalMessage() {
  const wxString text = g_options->Translate("SetTimeDlg_range_msg");
  EXPECT_TRUE(text.Contains("1990 to 2100")) << text;
  return text;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a file but those that begin with `skip`.
std::vector<std::string> OtherLines(const std::string& text, const std::string& skip) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(skip, 0) != 0) lines.push_back(line);
  return lines;
}

CGUIList* CalcList() { return g_mainFrame->GetCalcPage()->GetList(); }

void SetText(wxTextCtrl* text, const wxString& value) {
  ASSERT_NE(text, nullptr);
  text->ChangeValue(value);
}

// A started program with its options dialog built and filled as a showing fills it.
struct OptionsDialog : ::testing::Test {
  WorkDir dir;
  COptionsDlg* dialog = nullptr;
  COptions* o = nullptr;
  void SetUp() override {
    ASSERT_TRUE(dir.Start());
    o = g_options;
    dialog = g_mainFrame->GetOptionsDialog();
    dialog->FillControls();
  }
  void TearDown() override { dir.Close(); }
  double SatElevation(const ObserverState* observer) {
    SatCalcResult r;
    if (observer) {
      EXPECT_TRUE(g_satDatabase->CalcSat(0, 2462000.5, 0, observer, &r));
    } else {
      EXPECT_TRUE(g_satDatabase->CalcSatAt(0, 2462000.5, 0, &r));
    }
    return r.elevation;
  }
};

TEST_F(OptionsDialog, ANewLatitudeReachesTheEngineTheSatelliteDatabaseAndTheObserverFile) {
  const std::string file = dir / "Ini/observer.ini";
  std::string before = ReadAll(file);
  ASSERT_NE(before.find("Latitude"), std::string::npos);
  double engineLatBefore = g_astroEngine->GetGeocentricLatitude();
  double elevationBefore = SatElevation(nullptr);
  int linesBefore = CalcList()->GetLineCount();

  SetText(o->Latitude->GetTextCtrl(), "48.5");
  ASSERT_TRUE(dialog->Apply());
  EXPECT_TRUE(dir.boxes.empty());

  EXPECT_DOUBLE_EQ(o->Latitude->value, 48.5);
  EXPECT_NEAR(o->sinLat, std::sin(48.5 * M_PI / 180), 1e-12);
  EXPECT_EQ(g_astroEngine->GetSettings().latitudeDeg, 48.5);
  EXPECT_NE(g_astroEngine->GetGeocentricLatitude(), engineLatBefore);
  EXPECT_NEAR(g_astroEngine->GetGeocentricLatitude(), 48.31, 0.05);
  // The database computes for the new observer.
  ObserverState expected;
  expected.Set(48.5, o->Longitude->value, o->Height->value, 2462000.5);
  EXPECT_NE(SatElevation(nullptr), elevationBefore);
  EXPECT_DOUBLE_EQ(SatElevation(nullptr), SatElevation(&expected));
  // One new observer line on the calculations page.
  ASSERT_EQ(static_cast<int>(CalcList()->GetLineCount()), linesBefore + 1);
  EXPECT_TRUE(CalcList()->GetLineText(linesBefore).Contains("48"));
  // The file is written now, with the new latitude and nothing else changed.
  std::string after = ReadAll(file);
  EXPECT_NE(after.find("value=[48.5]"), std::string::npos) << after;
  EXPECT_EQ(OtherLines(after, "Latitude"), OtherLines(before, "Latitude"));
}

TEST_F(OptionsDialog, CancelLeavesSettingsFilesAndTheNextShowingAsTheyWere) {
  const std::string file = dir / "Ini/observer.ini";
  std::string before = ReadAll(file);
  wxString latText = o->Latitude->GetTextCtrl()->GetValue();
  double lat = o->Latitude->value, height = o->Height->value;
  SetText(o->Latitude->GetTextCtrl(), "-33.9");
  SetText(o->Height->GetTextCtrl(), "1200");
  wxCommandEvent cancel(wxEVT_BUTTON, ID_OPT_CANCEL);
  dialog->GetEventHandler()->ProcessEvent(cancel);
  EXPECT_EQ(o->Latitude->value, lat);
  EXPECT_EQ(o->Height->value, height);
  EXPECT_EQ(ReadAll(file), before);
  dialog->FillControls();  // the next showing
  EXPECT_EQ(o->Latitude->GetTextCtrl()->GetValue(), latText);
  EXPECT_DOUBLE_EQ(wxAtof(o->Height->GetTextCtrl()->GetValue()), height);
}

TEST_F(OptionsDialog, AValueASettingCannotTakeIsReportedAndNothingIsApplied) {
  struct Case {
    const char* setting;
    const char* text;
    const char* label;  // the field as the dialog names it
  } cases[] = {
      {"Latitude", "95", "Latitude"},   {"Latitude", "north", "Latitude"}, {"Longitude", "12 75 00", "Longitude"},
      {"Height", "high", "Height (m)"}, {"TimeStep", "", "Time step (s)"},
      {"SliderInterval", "10 min", "Time slider span (min)"},   {"Timezone", "+1h", "Time zone"},
  };
  const std::string file = dir / "Ini/observer.ini";
  const std::string before = ReadAll(file);
  const double height = o->Height->value;
  const int lines = CalcList()->GetLineCount();
  for (const Case& c : cases) {
    dialog->FillControls();
    dir.boxes.clear();
    // A good edit beside the bad one must not be applied either.
    if (std::string(c.setting) != "Height") SetText(o->Height->GetTextCtrl(), "250");
    CVar* var = o->FindVar(c.setting);
    ASSERT_NE(var, nullptr);
    wxTextCtrl* text = var == o->Latitude || var == o->Longitude ? static_cast<CLatLonVar*>(var)->GetTextCtrl()
                       : var == o->Timezone                       ? o->Timezone->GetTextCtrl()
                                                                  : static_cast<CDoubleVar*>(var)->GetTextCtrl();
    SetText(text, c.text);
    EXPECT_FALSE(dialog->Apply()) << c.text;
    ASSERT_EQ(dir.boxes.size(), 1u) << c.text;
    EXPECT_TRUE(dir.boxes[0].text.StartsWith(o->Translate("msgbox_options_badvalue"))) << dir.boxes[0].text;
    // The field's line: its caption, then what the setting takes where it has a range.
    const wxString last = dir.boxes[0].text.AfterLast('\n');
    EXPECT_TRUE(last == c.label || last.StartsWith(wxString(c.label) + ": ")) << dir.boxes[0].text;
    EXPECT_EQ(o->Height->value, height) << c.text;
    EXPECT_EQ(text->GetValue(), c.text);  // the user's text stays to be mended
  }
  EXPECT_EQ(ReadAll(file), before);
  EXPECT_EQ(static_cast<int>(CalcList()->GetLineCount()), lines);
}

// The numbers the program's times are computed from, beyond what each takes: OK is refused in a box
// that names the field and what it takes, nothing is applied or written, and the program's clock shows a
// date still; the ends are taken.
TEST_F(OptionsDialog, ATimeNumberBeyondWhatItTakesIsRefusedWithItsCaptionAndRange) {
  const struct {
    const char* setting;
    const char* typed;
    const char* refusal;  // the box's line after its first; null: taken
  } cases[] = {
      {"DynamicalTime", "1e308", "Dynamical time: 0 to 1000 s"},
      {"DynamicalTime", "-1e9", "Dynamical time: 0 to 1000 s"},
      {"DynamicalTime", "nan", "Dynamical time: 0 to 1000 s"},
      {"DynamicalTime", "1000", nullptr},
      {"TimeStep", "1e308", "Time step (s): 0 to 31622400 s"},
      {"TimeStep", "-1e9", "Time step (s): 0 to 31622400 s"},
      {"TimeStep", "nan", "Time step (s): 0 to 31622400 s"},
      {"TimeStep", "31622400", nullptr},
      {"SliderInterval", "1e308", "Time slider span (min): 0 to 527040 min"},
      {"SliderInterval", "-1", "Time slider span (min): 0 to 527040 min"},
      {"SliderInterval", "527040", nullptr},
  };
  auto field = [this](const std::string& setting) {
    return setting == "DynamicalTime" ? o->DynamicalTime->GetTextCtrl()
                                      : static_cast<CDoubleVar*>(o->FindVar(setting))->GetTextCtrl();
  };
  auto inForce = [this](const std::string& setting) {
    return setting == "DynamicalTime" ? CoreSettings().DeltaTSeconds()
                                      : static_cast<CDoubleVar*>(o->FindVar(setting))->value;
  };
  const std::string file = dir / "Ini/common.ini";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.typed);
    dialog->FillControls();
    // The difference is the user's once the standard value is no longer ticked.
    kvtest::SetCheckBox(o->DynamicalTime->GetCheckBox(), false);
    dir.boxes.clear();
    const std::string before = ReadAll(file);
    const double was = inForce(c.setting), time = g_mainFrame->GetTime();
    SetText(field(c.setting), c.typed);
    if (c.refusal) {
      EXPECT_FALSE(dialog->Apply());
      ASSERT_EQ(dir.boxes.size(), 1u);
      EXPECT_EQ(dir.boxes[0].text, o->Translate("msgbox_options_badvalue") + "\n" + c.refusal);
      EXPECT_EQ(inForce(c.setting), was);
      EXPECT_EQ(ReadAll(file), before);
      EXPECT_EQ(field(c.setting)->GetValue(), c.typed) << "the text stays to be mended";
    } else {
      EXPECT_TRUE(dialog->Apply());
      EXPECT_TRUE(dir.boxes.empty()) << dir.boxes[0].text;
      EXPECT_EQ(inForce(c.setting), std::atof(c.typed));
    }
    // A step of the clock keeps to the calendar.
    g_mainFrame->StepTimeForward();
    EXPECT_NE(FormatLocalDateTime(g_mainFrame->GetTime()), kEmptyDateTimeText);
    g_mainFrame->SetTime(time);
  }
}

// A settings file that cannot be written: OK says which and why, once, and the dialog stays open with
// the values; once the file can be written the same OK stores them.
TEST_F(OptionsDialog, ASaveThatFailsIsSaidAndTheDialogStaysOpenWithTheValues) {
  const std::string file = dir / "Ini/observer.ini";
  auto blocked = std::make_unique<kvtest::FileBlocked>(file);
  dialog->Show();
  SetText(o->Latitude->GetTextCtrl(), "48.5");
  wxCommandEvent ok(wxEVT_BUTTON, ID_OPT_OK);
  dialog->GetEventHandler()->ProcessEvent(ok);
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].caption, "Error");
  EXPECT_EQ(dir.boxes[0].text, "Error while writing file Ini/observer.ini: Is a directory");
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(o->Latitude->GetTextCtrl()->GetValue(), "48.5");
  EXPECT_DOUBLE_EQ(o->Latitude->value, 48.5);  // in force for this session

  blocked.reset();
  dialog->GetEventHandler()->ProcessEvent(ok);
  EXPECT_EQ(dir.boxes.size(), 1u);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_NE(ReadAll(file).find("value=[48.5]"), std::string::npos) << ReadAll(file);
}

// The observer sites' file likewise, for adding a site and for clearing the list.
TEST_F(OptionsDialog, ASiteListThatCannotBeWrittenIsSaidAndKeptForTheSession) {
  CObserverList* sites = o->GetObserverList();
  sites->GetArray().DeleteAll();
  kvtest::FileBlocked blocked(dir / "Data/observer.dat");
  COptionsDlg::NamePrompt() = [] { return wxString("Hilltop"); };
  dialog->AddObserver();
  COptionsDlg::NamePrompt() = nullptr;
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, "Error while opening file Data/observer.dat: Is a directory");
  EXPECT_EQ(sites->Count(), 1);
  dir.answer = wxYES;
  dialog->OnObserverMenuItem(ID_OPT_CLEAR_OBSERVERS);
  ASSERT_EQ(dir.boxes.size(), 3u);  // the question, then the failure
  EXPECT_EQ(dir.boxes[2].text, dir.boxes[0].text);
  EXPECT_EQ(sites->Count(), 0);
}

// Settings files and a site list the user made read-only: a save he asks for is refused in one box
// that names only the file holding his change (the others hold what they held, and are not written);
// the save at quit passes over them without a word; none of them changes.
TEST_F(OptionsDialog, ProtectedFilesAreNotReplacedAndTheSaveTheUserAskedForSaysWhich) {
  ASSERT_TRUE(o->FlushIniFiles());  // what the start added to the buffers is on disk
  std::map<std::string, std::string> held;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "Ini")) {
    held[entry.path().string()] = ReadAll(entry.path().string());
    ASSERT_EQ(chmod(entry.path().c_str(), 0444), 0);
  }
  const std::string sites = dir / "Data/observer.dat";
  held[sites] = ReadAll(sites);
  ASSERT_EQ(chmod(sites.c_str(), 0444), 0);

  SetText(o->Latitude->GetTextCtrl(), "12.5");
  EXPECT_FALSE(dialog->Apply());
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, "Error while writing file Ini/observer.ini: the file is write-protected");
  EXPECT_DOUBLE_EQ(o->Latitude->value, 12.5);  // in force for this session

  COptionsDlg::NamePrompt() = [] { return wxString("Hilltop"); };
  dialog->AddObserver();
  COptionsDlg::NamePrompt() = nullptr;
  ASSERT_EQ(dir.boxes.size(), 2u);
  EXPECT_EQ(dir.boxes[1].text, "Error while writing file Data/observer.dat: the file is write-protected");

  const std::string log = ReadAll(dir / "bootlog.txt");
  dir.Close();
  EXPECT_EQ(dir.boxes.size(), 2u);
  EXPECT_EQ(ReadAll(dir / "bootlog.txt"), log);
  for (const auto& [path, bytes] : held) EXPECT_EQ(ReadAll(path), bytes) << path;
  for (const auto& entry : held) chmod(entry.first.c_str(), 0644);
}

TEST_F(OptionsDialog, ANewTimeZoneKeepsTheLocalClockReadingAndMovesTheInstant) {
  o->Timezone->SetFlag(false);
  o->Timezone->SetValue(0.0);
  dialog->FillControls();
  const double noon = CalendarToJd(2031, 7, 4, 12, 0, 0, 0);
  g_mainFrame->SetTime(noon);
  SetText(o->Timezone->GetTextCtrl(), "3");
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(o->Timezone->value, 3.0);
  EXPECT_NEAR((g_mainFrame->GetTime() - noon) * 24.0, -3.0, 1e-6);
  DateTimeFields local = JdToLocalDateTimeFields(g_mainFrame->GetTime());
  EXPECT_EQ(local.hour, 12);
  EXPECT_EQ(local.minute, 0);
  EXPECT_TRUE(CalcList()->GetLineText(CalcList()->GetLineCount() - 1).Contains("3"));
  EXPECT_NE(ReadAll(dir / "Ini/observer.ini").find("value=[3"), std::string::npos);
}

TEST_F(OptionsDialog, ASiteInAnotherZoneThanTheComputersLeavesRealTimeOnTheCurrentInstant) {
  // A computer on Greenwich time, a site an hour east: real time is the current instant, which the
  // site's zone reads an hour later; it is never the computer's wall clock taken as the site's.
  kvtest::TestUtcClock utc(2026, 12, 13, 0, 28, 11, 0);
  kvtest::ScopedComputerZone computer("UTC0");
  auto* sky = new StandInView(g_mainFrame->GetNotebook(), 1);
  g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, true);
  o->Timezone->SetFlag(false);
  o->Timezone->SetValue(0.0);
  dialog->FillControls();
  g_mainFrame->SetRealTimeRun(true);
  SetText(o->Timezone->GetTextCtrl(), "1");
  ASSERT_TRUE(dialog->Apply());
  ASSERT_EQ(o->Timezone->value, 1.0);
  for (int minutes : {0, 1, 90}) {
    utc.Set(2026, 12, 13, 0, 28 + minutes, 11, 0);
    wxTheApp->ProcessIdle();  // a tick of the running clock
    EXPECT_NEAR((g_mainFrame->GetTime() - utc.Jd()) * 86400.0, 0.0, 1e-3) << minutes;
    ASSERT_FALSE(sky->told.empty());
    EXPECT_NEAR((sky->told.back() - utc.Jd()) * 86400.0, 0.0, 1e-3) << minutes;
  }
  EXPECT_TRUE(FormatLocalDateTime(g_mainFrame->GetTime()).Contains("02:58:11")) << FormatLocalDateTime(g_mainFrame->GetTime());
  // The "now" command of a stopped clock, likewise.
  g_mainFrame->StopTimeRun();
  g_mainFrame->SetTime(2451545.0);
  g_mainFrame->SetActualTime();
  EXPECT_NEAR((g_mainFrame->GetTime() - utc.Jd()) * 86400.0, 0.0, 1e-3);
}

TEST_F(OptionsDialog, ApplyIsRefusedWhileASearchComputes) {
  SetText(o->Latitude->GetTextCtrl(), "10");
  ASSERT_TRUE(g_satDatabase->BeginSearch());
  EXPECT_FALSE(dialog->Apply());
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, o->Translate("msgbox_options_busy"));
  EXPECT_NE(o->Latitude->value, 10.0);
  g_satDatabase->EndSearch();
  EXPECT_TRUE(dialog->Apply());
  EXPECT_EQ(o->Latitude->value, 10.0);
}

// Every field of the dialog that can refuse what it holds is named in the refusal by a caption the
// dialog shows beside (or above) it, never by the key its setting has in the files.
TEST_F(OptionsDialog, EveryRefusedFieldIsNamedByACaptionTheDialogShows) {
  std::set<wxString> captions;
  std::function<void(wxWindow*)> gather = [&](wxWindow* w) {
    if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxStaticBox*>(w) || dynamic_cast<wxCheckBox*>(w)) {
      wxString caption = static_cast<wxControl*>(w)->GetLabelText();
      caption.Trim().Trim(false);
      if (caption.EndsWith(":")) caption.RemoveLast().Trim();
      captions.insert(caption);
    }
    for (wxWindow* child : w->GetChildren()) gather(child);
  };
  gather(dialog);
  size_t filled = 0;
  for (int i = 0; i < o->GetVarCount(); ++i) {
    CVar* var = o->GetVar(i);
    if (!var->inDialog) continue;
    wxTextCtrl* text = nullptr;
    switch (var->GetKind()) {
      case VAR_LATLON: text = static_cast<CLatLonVar*>(var)->GetTextCtrl(); break;
      case VAR_DOUBLE: text = static_cast<CDoubleVar*>(var)->GetTextCtrl(); break;
      case VAR_CUSTOM1: text = static_cast<CCustom1Var*>(var)->GetTextCtrl(); break;
      case VAR_INT:
      case VAR_SPIN: text = static_cast<CIntVar*>(var)->GetTextCtrl(); break;
      default: break;
    }
    if (!text) continue;
    SetText(text, "x");
    ++filled;
  }
  ASSERT_GT(filled, 5u);
  dir.boxes.clear();
  EXPECT_FALSE(dialog->Apply());
  ASSERT_EQ(dir.boxes.size(), 1u);
  const wxArrayString lines = wxSplit(dir.boxes[0].text, '\n');
  ASSERT_EQ(lines.size(), filled + 1) << dir.boxes[0].text;
  EXPECT_EQ(lines[0], o->Translate("msgbox_options_badvalue"));
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_TRUE(captions.count(lines[i]) || captions.count(lines[i].BeforeLast(':')))
        << "\"" << lines[i] << "\" is no caption of the dialog";
}

// The commands that wait for a running search say so in a box, and open nothing.
TEST_F(OptionsDialog, DuringASearchOptionsAndTheDatabaseSayInABoxThatTheyWait) {
  ASSERT_TRUE(g_satDatabase->BeginSearch());
  const struct {
    int command;
    const char* said;
  } cases[] = {{ID_OPTIONS, "msgbox_options_wait"}, {ID_SAT_DATABASE, "msgbox_database_wait"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    dir.boxes.clear();
    bool opened = false;
    {
      kvtest::WhileOpen act([&opened](wxDialog*) { opened = true; });
      apptest::Command(c.command);
    }
    EXPECT_FALSE(opened);
    EXPECT_FALSE(o->Translate(c.said).empty());
    ASSERT_EQ(dir.boxes.size(), 1u);
    EXPECT_EQ(dir.boxes[0].text, o->Translate(c.said));
  }
  g_satDatabase->EndSearch();
}

TEST_F(OptionsDialog, ObserverSitesAreKeptAndPickedWithoutChangingTheSettings) {
  CObserverList* sites = o->GetObserverList();
  sites->GetArray().DeleteAll();
  const double lat = o->Latitude->value;
  COptionsDlg::NamePrompt() = [] { return wxString("Hilltop observatory site   "); };
  SetText(o->Latitude->GetTextCtrl(), "47.254321");
  SetText(o->Height->GetTextCtrl(), "1234.567");
  dialog->AddObserver();
  ASSERT_EQ(sites->Count(), 1);
  EXPECT_EQ(sites->Item(0)->GetName(), "Hilltop observatory");  // cut to 20, no blank left at its end
  EXPECT_EQ(sites->Item(0)->latitude, 47.254321);
  EXPECT_EQ(sites->Item(0)->height, 1234.567);
  EXPECT_EQ(o->Latitude->value, lat);
  EXPECT_TRUE(o->Latitude->unchanged);
  const std::string file = ReadAll(dir / "Data/observer.dat");
  EXPECT_NE(file.find("Hilltop"), std::string::npos);
  EXPECT_NE(file.find(" 1234.567 "), std::string::npos) << "the height's digits are kept in the file: " << file;

  COptionsDlg::NamePrompt() = [] { return wxString("HILLTOP OBSERVATORY "); };
  dialog->AddObserver();
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, o->Translate("msgbox_obsexist"));
  EXPECT_EQ(sites->Count(), 1);

  dialog->FillControls();
  std::unique_ptr<wxMenu> menu(dialog->BuildObserverMenu());
  ASSERT_EQ(menu->GetMenuItemCount(), 3u);  // the site, a separator, clear
  EXPECT_TRUE(menu->FindItemByPosition(0)->GetItemLabelText().StartsWith("Hilltop observatory"));
  EXPECT_TRUE(menu->IsEnabled(ID_OPT_CLEAR_OBSERVERS));
  dialog->OnObserverMenuItem(ID_OPT_OBSERVER_FIRST);
  EXPECT_EQ(o->Latitude->GetTextCtrl()->GetValue(), "47.254321");  // "%g" would move the site 3 m
  EXPECT_EQ(o->Height->GetTextCtrl()->GetValue(), "1234.567");  // "%g" would make it 1234.57
  EXPECT_FALSE(o->Timezone->GetCheckBox()->GetValue());
  EXPECT_EQ(o->Latitude->value, lat);  // only Apply takes it

  dir.answer = wxNO;
  dialog->OnObserverMenuItem(ID_OPT_CLEAR_OBSERVERS);
  EXPECT_EQ(sites->Count(), 1);
  dir.answer = wxYES;
  dialog->OnObserverMenuItem(ID_OPT_CLEAR_OBSERVERS);
  EXPECT_EQ(sites->Count(), 0);
  COptionsDlg::NamePrompt() = nullptr;
}

// What the fields showed after an Apply is what they show after the program starts again: the ini
// files and the site list keep every digit of each number, and no more than it takes; a site's angles
// are kept on the site step, the millionth of a degree its fields show when it is picked.
TEST_F(OptionsDialog, NumbersAppliedAndKeptInASiteShowTheSameAfterTheNextStart) {
  kvtest::SetCheckBox(o->Timezone->GetCheckBox(), false);
  kvtest::SetCheckBox(o->DynamicalTime->GetCheckBox(), false);
  const struct {
    const char* name;
    const char* typed;
    const char* shown;  // after the Apply, and after the next start
  } cases[] = {
      {"Height", "1234.56789012", "1234.56789012"},     {"Timezone", "5.123456789", "5.123456789"},
      {"DynamicalTime", "69.1841234", "69.1841234"},   {"TimeStep", "1e-7", "1e-07"},
      {"SliderInterval", "0.5", "0.5"},                 {"SkyShadowlevel", "1.5e-7", "1.5e-07"},
      {"Latitude", "47.123456789", "47.123456789"},     {"Longitude", "-122.3456789012", "-122.3456789012"},
  };
  auto field = [this](const char* name) -> wxTextCtrl* {
    CVar* var = o->FindVar(name);
    if (!var) return nullptr;
    switch (var->GetKind()) {
      case VAR_DOUBLE: return static_cast<CDoubleVar*>(var)->GetTextCtrl();
      case VAR_CUSTOM1: return static_cast<CCustom1Var*>(var)->GetTextCtrl();
      case VAR_CUSTOM5: return static_cast<CCustom5Var*>(var)->GetTextCtrl();
      case VAR_LATLON: return static_cast<CLatLonVar*>(var)->GetTextCtrl();
      default: return nullptr;
    }
  };
  for (const auto& c : cases) {
    ASSERT_NE(field(c.name), nullptr) << c.name;
    SetText(field(c.name), c.typed);
  }
  ASSERT_TRUE(dialog->Apply());
  o->GetObserverList()->GetArray().DeleteAll();
  COptionsDlg::NamePrompt() = [] { return wxString("Far site"); };
  dialog->AddObserver();
  COptionsDlg::NamePrompt() = nullptr;
  ASSERT_EQ(o->GetObserverList()->Count(), 1);
  const CObserver site = *o->GetObserverList()->Item(0);
  dialog->FillControls();
  for (const auto& c : cases) EXPECT_EQ(field(c.name)->GetValue(), c.shown) << c.name << " after the Apply";
  const double height = o->Height->value, zone = o->Timezone->value, dt = o->DynamicalTime->value;

  dir.Close();
  ASSERT_TRUE(dir.Start());
  o = g_options;
  dialog = g_mainFrame->GetOptionsDialog();
  dialog->FillControls();
  for (const auto& c : cases) EXPECT_EQ(field(c.name)->GetValue(), c.shown) << c.name << " at the next start";
  EXPECT_EQ(o->Height->value, height);
  EXPECT_EQ(o->Timezone->value, zone);
  EXPECT_EQ(o->DynamicalTime->value, dt);
  ASSERT_EQ(o->GetObserverList()->Count(), 1);
  const CObserver* again = o->GetObserverList()->Item(0);
  EXPECT_EQ(again->latitude, site.latitude);
  EXPECT_EQ(again->longitude, site.longitude);
  EXPECT_EQ(again->height, site.height);
  EXPECT_EQ(again->timezone, site.timezone);
  EXPECT_EQ(site.latitude, 47.123457);
  EXPECT_EQ(site.longitude, -122.345679);
  EXPECT_EQ(site.height, 1234.56789012);
}

// What the observer fields show when OK is pressed is what is kept, whatever was pressed before: the
// settings in force, their file and the next start. Each site added on the way holds what the fields
// showed when it was added. Values are typed into the real dialog; its buttons and its observer menu
// are pressed as the user presses them.
TEST(OptionsObserver, WhatTheFieldsShowAtOkIsKeptWhateverWasPressedBefore) {
  struct Site {
    const char *lat, *lon, *height, *zone;  // as the fields show them
  };
  const Site toronto{"43.65", "-79.38", "76", "-5"}, munich{"48.14", "11.58", "520", "1"};
  enum Kind { Type, Add, Pick, Apply, TypeHeight };
  struct Step {
    Kind kind;
    Site site;  // Type: what is typed
    const char* text;  // Add: the name; TypeHeight: the height
    int index;  // Pick: which of the sites added here
  };
  auto type = [](const Site& site) { return Step{Type, site, nullptr, 0}; };
  auto add = [](const char* name) { return Step{Add, {}, name, 0}; };
  auto pick = [](int index) { return Step{Pick, {}, nullptr, index}; };
  const Step apply{Apply, {}, nullptr, 0};
  auto typeHeight = [](const char* height) { return Step{TypeHeight, {}, height, 0}; };
  const struct {
    const char* name;
    std::vector<Step> steps;  // then OK
  } cases[] = {
      {"type, add", {type(toronto), add("Toronto")}},
      {"type, add, apply", {type(munich), add("Munich"), apply}},
      {"type, apply, add", {type(toronto), apply, add("Toronto")}},
      {"two sites, pick the first", {type(toronto), add("Toronto"), type(munich), add("Munich"), pick(0)}},
      {"pick, edit, add", {type(munich), add("Munich"), pick(0), typeHeight("600"), add("Munich high")}},
      {"add, then edit", {type(munich), add("Munich"), typeHeight("600")}},
      {"add, apply, edit", {type(toronto), add("Toronto"), apply, typeHeight("120")}},
  };
  auto number = [](const char* text) {
    double v = 0;
    EXPECT_TRUE(TextToDouble(text, v)) << text;
    return v;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkDir dir;
    ASSERT_TRUE(dir.Start());
    COptions* o = g_options;
    // What the fields show, and the sites as each Add found the fields.
    Site shown{};
    std::vector<std::pair<std::string, Site>> sites;
    bool ran = false;
    const int shipped = o->GetObserverList()->Count();  // the sites the working directory comes with
    {
      kvtest::WhileOpen act([&](wxDialog* dialog) {
        for (const Step& step : c.steps) {
          switch (step.kind) {
            case Type:
              kvtest::SetCheckBox(o->Timezone->GetCheckBox(), false);
              ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Latitude->GetTextCtrl(), step.site.lat));
              ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Longitude->GetTextCtrl(), step.site.lon));
              ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Height->GetTextCtrl(), step.site.height));
              ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Timezone->GetTextCtrl(), step.site.zone));
              shown = step.site;
              break;
            case TypeHeight:
              ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Height->GetTextCtrl(), step.text));
              shown.height = step.text;
              break;
            case Add:
              COptionsDlg::NamePrompt() = [&step] { return wxString(step.text); };
              kvtest::Press(dialog, ID_OPT_ADD_OBSERVER);
              COptionsDlg::NamePrompt() = nullptr;
              sites.emplace_back(step.text, shown);
              break;
            case Pick:
              kvtest::SendMenuCommand(dialog, ID_OPT_OBSERVER_FIRST + shipped + step.index);
              shown = sites.at(step.index).second;
              break;
            case Apply:
              kvtest::Press(dialog, ID_OPT_APPLY);
              break;
          }
        }
        kvtest::Press(dialog, ID_OPT_OK);
        ran = !dialog->IsModal();
      });
      apptest::Command(ID_OPTIONS);
    }
    ASSERT_TRUE(ran) << "OK did not end the dialog";
    EXPECT_TRUE(dir.boxes.empty()) << dir.boxes[0].text;
    auto expectSettings = [&](const char* when) {
      EXPECT_EQ(o->Latitude->value, number(shown.lat)) << when;
      EXPECT_EQ(o->Longitude->value, number(shown.lon)) << when;
      EXPECT_EQ(o->Height->value, number(shown.height)) << when;
      EXPECT_EQ(o->Timezone->value, number(shown.zone)) << when;
      EXPECT_FALSE(o->Timezone->flag) << when;
      EXPECT_EQ(CoreSettings().TimezoneHours(), number(shown.zone)) << when << ": the zone every time is shown in";
      CObserverList* list = o->GetObserverList();
      ASSERT_EQ(list->Count(), shipped + static_cast<int>(sites.size())) << when;
      for (size_t i = 0; i < sites.size(); ++i) {
        const CObserver* site = list->Item(shipped + static_cast<int>(i));
        const Site& want = sites[i].second;
        EXPECT_EQ(site->GetName(), sites[i].first) << when;
        EXPECT_EQ(site->latitude, number(want.lat)) << when << " " << sites[i].first;
        EXPECT_EQ(site->longitude, number(want.lon)) << when << " " << sites[i].first;
        EXPECT_EQ(site->height, number(want.height)) << when << " " << sites[i].first;
        EXPECT_EQ(site->timezone, number(want.zone)) << when << " " << sites[i].first;
      }
    };
    expectSettings("after OK");
    dir.Close();
    ASSERT_TRUE(dir.Start());
    o = g_options;
    expectSettings("at the next start");
    COptionsDlg* dialog = g_mainFrame->GetOptionsDialog();
    dialog->FillControls();
    EXPECT_EQ(o->Latitude->GetTextCtrl()->GetValue(), shown.lat);
    EXPECT_EQ(o->Longitude->GetTextCtrl()->GetValue(), shown.lon);
    EXPECT_EQ(o->Height->GetTextCtrl()->GetValue(), shown.height);
    EXPECT_EQ(o->Timezone->GetTextCtrl()->GetValue(), shown.zone);
    EXPECT_FALSE(o->Timezone->GetCheckBox()->GetValue());
    dir.Close();
  }
}

// Heights, angles and zones no observer can have, typed into the real dialog and confirmed with Enter
// (which presses OK): OK is refused in a box that names the setting, a height and a zone with what they
// take; the dialog stays open with the text to be mended; nothing is stored, and the observer in force,
// with the Sun and the Moon as the map shows them and the clock the program shows, stays where it was.
// The ends of the range are taken. Adding a site from such fields is refused the same way and adds
// nothing.
TEST(OptionsObserver, AHeightAnAngleOrAZoneNoObserverCanHaveIsRefusedAtOk) {
  const char* const kHeightRefused = "\nHeight (m): -11000 to 100000 m";
  const char* const kZoneRefused = "\nTime zone: -12 to 14 h";
  const struct {
    const char* setting;
    const char* typed;
    const char* refusal;  // the box's line after its first; null: taken
  } cases[] = {
      {"Height", "1e308", kHeightRefused},      {"Height", "-1e9", kHeightRefused},
      {"Height", "100000.1", kHeightRefused},   {"Height", "-11000.1", kHeightRefused},
      {"Height", "nan", kHeightRefused},        {"Height", "1e309", kHeightRefused},
      {"Latitude", "90.5", "\nLatitude: -90 to 90 degrees"},
      {"Latitude", "-90 0 1", "\nLatitude: -90 to 90 degrees"},
      {"Longitude", "-361", "\nLongitude: -360 to 360 degrees"},
      {"Height", "100000", nullptr},
      {"Height", "-11000", nullptr},            {"Latitude", "-90", nullptr},
      {"Timezone", "1e308", kZoneRefused},      {"Timezone", "-1e9", kZoneRefused},
      {"Timezone", "25", kZoneRefused},         {"Timezone", "nan", kZoneRefused},
      {"Timezone", "14.5", kZoneRefused},       {"Timezone", "-12", nullptr},
      {"Timezone", "14", nullptr},
  };
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  COptions* o = g_options;
  const double jd = CalendarToJd(2026, 3, 20, 12, 0, 0, 0);
  auto sunAndMoon = [jd] {
    CSun sun(nullptr);
    CMoon moon(nullptr);
    std::vector<double> angles(4);
    sun.GetAzEl(jd, angles[0], angles[1]);
    moon.GetAzEl(jd, angles[2], angles[3]);
    return angles;
  };
  auto field = [o](const std::string& setting) {
    return setting == "Height"     ? o->Height->GetTextCtrl()
           : setting == "Timezone" ? o->Timezone->GetTextCtrl()
                                   : static_cast<CLatLonVar*>(o->FindVar(setting))->GetTextCtrl();
  };
  auto inForce = [o](const std::string& setting) {
    return setting == "Height" ? o->Height->value : setting == "Timezone" ? CoreSettings().TimezoneHours()
                                                                          : o->Latitude->value;
  };
  const std::string file = dir / "Ini/observer.ini";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.typed);
    dir.boxes.clear();
    const std::string before = ReadAll(file);
    const std::vector<double> sky = sunAndMoon();
    const double latitude = o->Latitude->value, height = o->Height->value, zone = CoreSettings().TimezoneHours();
    bool openAfterOk = false;
    wxString left;
    {
      kvtest::WhileOpen act([&](wxDialog* dialog) {
        // The zone is the user's once the computer's is no longer ticked.
        if (c.setting == std::string("Timezone")) kvtest::SetCheckBox(o->Timezone->GetCheckBox(), false);
        ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(field(c.setting), c.typed));
        kvtest::PressKey(WXK_RETURN);
        kvtest::LetLateWordsArrive();
        openAfterOk = dialog->IsModal();
        left = field(c.setting)->GetValue();
      });
      apptest::Command(ID_OPTIONS);
    }
    if (c.refusal) {
      ASSERT_EQ(dir.boxes.size(), 1u);
      EXPECT_EQ(dir.boxes[0].text.utf8_string(), (o->Translate("msgbox_options_badvalue") + c.refusal).utf8_string());
      EXPECT_TRUE(openAfterOk) << "the dialog stays open with the text to be mended";
      EXPECT_EQ(left, c.typed);
      EXPECT_EQ(o->Height->value, height);
      EXPECT_EQ(o->Latitude->value, latitude);
      EXPECT_EQ(CoreSettings().TimezoneHours(), zone);
      EXPECT_EQ(ReadAll(file), before);
      EXPECT_EQ(sunAndMoon(), sky);
    } else {
      EXPECT_TRUE(dir.boxes.empty()) << dir.boxes[0].text;
      EXPECT_FALSE(openAfterOk);
      double typed = 0;
      ASSERT_TRUE(TextToDouble(c.typed, typed));
      EXPECT_EQ(inForce(c.setting), typed);
      EXPECT_NE(ReadAll(file), before);
    }
    EXPECT_NE(FormatLocalDateTime(g_mainFrame->GetTime()), kEmptyDateTimeText) << "the clock shows a date";
    const std::vector<double> now = sunAndMoon();
    for (double angle : now) EXPECT_TRUE(std::isfinite(angle));
    EXPECT_LT(now[0], 89.0) << "the Sun at the zenith";
    EXPECT_LT(now[2], 89.0) << "the Moon at the zenith";
  }

  // A site from such fields.
  const int sites = o->GetObserverList()->Count();
  const std::string siteFile = ReadAll(dir / "Data/observer.dat");
  for (const auto& [setting, typed, refusal] : {std::tuple{"Height", "1e308", kHeightRefused},
                                                std::tuple{"Timezone", "25", kZoneRefused}}) {
    dir.boxes.clear();
    {
      kvtest::WhileOpen act([&, setting = setting, typed = typed](wxDialog* dialog) {
        ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(field(setting), typed));
        COptionsDlg::NamePrompt() = [] { return wxString("Far off"); };
        kvtest::Press(dialog, ID_OPT_ADD_OBSERVER);
        COptionsDlg::NamePrompt() = nullptr;
      });
      apptest::Command(ID_OPTIONS);
    }
    ASSERT_EQ(dir.boxes.size(), 1u) << setting;
    EXPECT_EQ(dir.boxes[0].text, o->Translate("msgbox_options_badvalue") + refusal);
    EXPECT_EQ(o->GetObserverList()->Count(), sites);
    EXPECT_EQ(ReadAll(dir / "Data/observer.dat"), siteFile);
  }
  dir.Close();
  const std::string log = ReadAll(dir / "bootlog.txt");
  EXPECT_EQ(log.find("Bad value of var"), std::string::npos) << log;
}

// A site typed in degrees, minutes and seconds is written as the list writes every site, its angles
// with six decimals (the site step the fields show when the site is picked), not with the fifteen to
// seventeen digits of the exact number; the lines the user did not change keep their bytes.
TEST(OptionsObserver, ASiteTypedInDegreesMinutesAndSecondsIsWrittenInTheListsForm) {
  WorkDir dir;
  const std::string listed = "#[ [name] ] [latitude] [longitude] [height] [timezone]\n"
                             "[Greenwich] 51.477800 -0.001500 46 0\n"
                             "[Hand made]   51.4778  -0.0015   46.25   0\n"
                             "; a comment of the user's\n";
  ASSERT_TRUE(kvtest::WriteFile(dir / "Data/observer.dat", listed));
  ASSERT_TRUE(dir.Start());
  COptions* o = g_options;
  {
    kvtest::WhileOpen act([&](wxDialog* dialog) {
      kvtest::SetCheckBox(o->Timezone->GetCheckBox(), false);
      ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Latitude->GetTextCtrl(), "48 12 30"));
      ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Longitude->GetTextCtrl(), "16 22 25.5"));
      ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Height->GetTextCtrl(), "171"));
      ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Timezone->GetTextCtrl(), "1"));
      COptionsDlg::NamePrompt() = [] { return wxString("Vienna"); };
      kvtest::Press(dialog, ID_OPT_ADD_OBSERVER);
      COptionsDlg::NamePrompt() = [] { return wxString("Sydney"); };
      ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Latitude->GetTextCtrl(), "33 52 7.7 S"));
      ASSERT_NO_FATAL_FAILURE(kvtest::TypeInto(o->Longitude->GetTextCtrl(), "151 12 33.5"));
      kvtest::Press(dialog, ID_OPT_ADD_OBSERVER);
      COptionsDlg::NamePrompt() = nullptr;
      // Picked, the site shows what the list keeps.
      kvtest::SendMenuCommand(dialog, ID_OPT_OBSERVER_FIRST + 2);
      EXPECT_EQ(o->Latitude->GetTextCtrl()->GetValue(), "48.208333");
      EXPECT_EQ(o->Longitude->GetTextCtrl()->GetValue(), "16.37375");
    });
    apptest::Command(ID_OPTIONS);
  }
  EXPECT_TRUE(dir.boxes.empty()) << dir.boxes[0].text;
  EXPECT_EQ(ReadAll(dir / "Data/observer.dat"), "#[ [name] ] [latitude] [longitude] [height] [timezone]\n"
                                                "[Greenwich] 51.477800 -0.001500 46 0\n"
                                                "[Hand made]   51.4778  -0.0015   46.25   0\n"
                                                "[Vienna] 48.208333 16.373750 171 1\n"
                                                "[Sydney] -33.868806 151.209306 171 1\n"
                                                "; a comment of the user's\n");
  ASSERT_EQ(o->GetObserverList()->Count(), 4);
  EXPECT_EQ(o->GetObserverList()->Item(2)->latitude, 48.208333);
  dir.Close();
  ASSERT_TRUE(dir.Start());
  ASSERT_EQ(g_options->GetObserverList()->Count(), 4);
  EXPECT_EQ(g_options->GetObserverList()->Item(3)->longitude, 151.209306);
  EXPECT_TRUE(g_options->GetObserverList()->GetLoadMessages().empty());
  dir.Close();
}

// A site's name is compared with the others as the list keeps it: without "[" and "]", without
// blanks at its ends, cut to 20 characters. Names that would be kept alike are refused; a name of
// brackets alone is refused with a word of its own; the others are added and read back as they were
// added, each once.
TEST_F(OptionsDialog, ASiteNameIsComparedAsItWillBeKept) {
  ASSERT_TRUE(kvtest::WriteFile(dir / "Data/observer.dat", "#[ [name] ] [latitude] [longitude] [height] [timezone]\n"
                                                           "[Vienna] 48.2082 16.3738 171 1\n"
                                                           "[Hilltop observatory site] 1 2 3 4\n"
                                                           "[[Graz] 47.07 15.44 353 1\n"));
  CObserverList* sites = o->GetObserverList();
  ASSERT_TRUE(sites->Load());
  ASSERT_EQ(sites->Count(), 3);
  // A line an older program wrote for "[Graz]" reads as the name that is typed for it now.
  EXPECT_EQ(sites->Item(2)->GetName(), "Graz");
  const char* const kExists = "msgbox_obsexist";
  const char* const kNoName = "msgbox_obsnoname";
  const struct {
    const char* typed;
    const char* added;    // the name added; null when refused
    const char* refusal;  // the box's key when refused; null: nothing said
  } cases[] = {
      {"Vienna]", nullptr, kExists},
      {"]Vienna", nullptr, kExists},
      {"Vie]nna", nullptr, kExists},
      {"  Vienna", nullptr, kExists},
      {"vienna ]", nullptr, kExists},
      {"Vienna]]", nullptr, kExists},
      {"[Vienna]", nullptr, kExists},
      {"[Vienna", nullptr, kExists},
      {" [ Vienna ] ", nullptr, kExists},
      {"Vi[en]na", nullptr, kExists},
      {"[Graz]", nullptr, kExists},
      {"Hilltop observatory", nullptr, kExists},
      {"Hilltop observatory]", nullptr, kExists},
      {"[Hilltop observatory]   site", nullptr, kExists},
      {"]", nullptr, kNoName},
      {"[ ]", nullptr, kNoName},
      {"", nullptr, nullptr},  // nothing typed: nothing added, nothing said
      {"   ", nullptr, nullptr},
      {"Vienna 2", "Vienna 2", nullptr},
      {"[Home]\tgarden", "Home garden", nullptr},
      {"Hilltop observatory]x", "Hilltop observatoryx", nullptr},
  };
  int count = sites->Count();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    dir.boxes.clear();
    COptionsDlg::NamePrompt() = [&c] { return wxString(c.typed); };
    dialog->AddObserver();
    if (c.refusal) {
      ASSERT_EQ(dir.boxes.size(), 1u);
      EXPECT_EQ(dir.boxes[0].text, o->Translate(c.refusal));
    } else {
      EXPECT_TRUE(dir.boxes.empty());
    }
    if (c.added) {
      ++count;
      EXPECT_EQ(sites->Item(sites->Count() - 1)->GetName(), c.added);
    }
    EXPECT_EQ(sites->Count(), count);
  }
  COptionsDlg::NamePrompt() = nullptr;
  CObserverList again;
  ASSERT_EQ(again.Count(), count);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(again.Item(i)->GetName(), sites->Item(i)->GetName());
    for (int j = 0; j < i; ++j) EXPECT_FALSE(again.Item(i)->GetName().IsSameAs(again.Item(j)->GetName(), false));
  }
}

// An OK without a touch writes no file and changes no setting, whatever the files hold: font sizes the
// size list lacks, numbers with more digits than six decimals, a zone and TT - UT of the user's own.
TEST(OptionsOk, WithoutATouchNothingIsWrittenOrChanged) {
  WorkDir dir;
  const struct {
    const char* file;
    const char* var;
    const char* field;
    const char* value;
  } edits[] = {
      {"Ini/map.ini", "MapFont", "size", "13"},
      {"Ini/sky.ini", "SkyFont", "size", "17"},
      {"Ini/chart.ini", "ChartFont", "size", "9"},
      {"Ini/calculations.ini", "CalcFont", "size", "30"},
      {"Ini/observer.ini", "Height", "value", "1234.56789012"},
      {"Ini/observer.ini", "Timezone", "value", "5.75"},
      {"Ini/observer.ini", "Timezone", "flag", "false"},
      {"Ini/common.ini", "DynamicalTime", "value", "69.1841234"},
      {"Ini/common.ini", "DynamicalTime", "flag", "false"},
      {"Ini/common.ini", "TimeStep", "value", "1e-07"},
  };
  for (const auto& e : edits) apptest::SetIniField(dir / e.file, e.var, e.field, e.value);
  ASSERT_TRUE(dir.Start());
  COptions* o = g_options;
  COptionsDlg* dialog = g_mainFrame->GetOptionsDialog();
  dialog->FillControls();
  EXPECT_EQ(o->MapFont->GetSizeChoice()->GetStringSelection(), "13");
  EXPECT_EQ(o->SkyFont->GetSizeChoice()->GetStringSelection(), "17");
  EXPECT_EQ(o->CalcFont->GetSizeChoice()->GetStringSelection(), "30");
  struct State {
    std::string bytes;
    ino_t inode;
    struct timespec mtime;
  };
  auto files = [&dir] {
    std::map<std::string, State> states;
    for (const char* folder : {"Ini", "Data"})
      for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / folder)) {
        struct stat st;
        if (stat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        states[entry.path().string()] = State{ReadAll(entry.path().string()), st.st_ino, st.st_mtim};
      }
    return states;
  };
  const std::map<std::string, State> before = files();
  ASSERT_TRUE(dialog->Apply());
  EXPECT_TRUE(dir.boxes.empty());
  for (CVar* var : dialog->GetShownVars()) EXPECT_TRUE(var->unchanged) << var->GetName();
  EXPECT_EQ(o->MapFont->size, 13);
  EXPECT_EQ(o->SkyFont->size, 17);
  EXPECT_EQ(o->Height->value, 1234.56789012);
  const std::map<std::string, State> after = files();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [path, was] : before) {
    const State& now = after.at(path);
    EXPECT_EQ(now.bytes, was.bytes) << path;
    EXPECT_TRUE(now.inode == was.inode && now.mtime.tv_sec == was.mtime.tv_sec && now.mtime.tv_nsec == was.mtime.tv_nsec)
        << path << " was written";
  }
}

// Values the start refused in their files (told in the boot log, the value used instead in force) are
// not what the options show: each field shows the value in force, an untouched OK takes it without a
// word and writes nothing, and the files keep the user's lines until he sets another value.
TEST(OptionsOk, EachFieldShowsTheValueInForceWhereItsFileHoldsARefusedOne) {
  WorkDir dir;
  const struct {
    const char* file;
    const char* var;
    const char* field;
    const char* value;
    const char* shown;  // null: a flag
  } edits[] = {
      {"Ini/observer.ini", "Latitude", "value", "95", "0"},
      {"Ini/observer.ini", "Longitude", "value", "10 75 0", "0"},
      {"Ini/observer.ini", "Height", "value", "1e308", "0"},
      {"Ini/observer.ini", "Timezone", "value", "1e308", "0"},
      {"Ini/observer.ini", "Timezone", "flag", "false", nullptr},
      {"Ini/common.ini", "DynamicalTime", "value", "-5", "65"},
      {"Ini/common.ini", "DynamicalTime", "flag", "false", nullptr},
      {"Ini/common.ini", "TimeStep", "value", "1e308", "1"},
      {"Ini/common.ini", "SliderInterval", "value", "nan", "10"},
  };
  for (const auto& e : edits) apptest::SetIniField(dir / e.file, e.var, e.field, e.value);
  const std::string observerFile = ReadAll(dir / "Ini/observer.ini"), commonFile = ReadAll(dir / "Ini/common.ini");
  ASSERT_TRUE(dir.Start());
  COptions* o = g_options;
  COptionsDlg* dialog = g_mainFrame->GetOptionsDialog();
  dialog->FillControls();
  auto field = [o](const std::string& name) -> wxTextCtrl* {
    CVar* var = o->FindVar(name);
    switch (var->GetKind()) {
      case VAR_LATLON: return static_cast<CLatLonVar*>(var)->GetTextCtrl();
      case VAR_CUSTOM1: return static_cast<CCustom1Var*>(var)->GetTextCtrl();
      default: return static_cast<CDoubleVar*>(var)->GetTextCtrl();
    }
  };
  for (const auto& e : edits) {
    if (!e.shown) continue;
    EXPECT_EQ(field(e.var)->GetValue(), e.shown) << e.var;
  }
  EXPECT_EQ(o->Latitude->value, 0);
  EXPECT_EQ(CoreSettings().TimezoneHours(), 0);
  EXPECT_EQ(CoreSettings().DeltaTSeconds(), 65);
  ASSERT_TRUE(dialog->Apply());
  EXPECT_TRUE(dir.boxes.empty()) << dir.boxes[0].text;
  EXPECT_EQ(ReadAll(dir / "Ini/observer.ini"), observerFile);
  EXPECT_EQ(ReadAll(dir / "Ini/common.ini"), commonFile);
  dir.Close();
  const std::string log = ReadAll(dir / "bootlog.txt");
  for (const char* var : {"Latitude", "Longitude", "Height", "Timezone", "DynamicalTime", "TimeStep", "SliderInterval"})
    EXPECT_NE(log.find(std::string("Bad value of var: [") + var + "]"), std::string::npos) << var << "\n" << log;
}

// Every number field of the dialog shows its setting with all the digits the setting has, an Apply
// without an edit stores nothing (no setting changed, no file written), and an edited field stores what
// was typed, to the last digit.
TEST_F(OptionsDialog, EveryNumberFieldShowsItsDigitsAndOnlyAnEditIsStored) {
  std::vector<std::pair<CVar*, double*>> numbers;
  for (CVar* var : dialog->GetShownVars()) {
    double* value = nullptr;
    switch (var->GetKind()) {
      case VAR_DOUBLE: value = &static_cast<CDoubleVar*>(var)->value; break;
      case VAR_DOUBLE_DEG: value = &static_cast<CDoubleDegVar*>(var)->value; break;
      case VAR_CUSTOM1: {
        auto* v = static_cast<CCustom1Var*>(var);
        v->flag = false;  // the number is the user's own
        value = &v->value;
        break;
      }
      case VAR_CUSTOM3: value = &static_cast<CCustom3Var*>(var)->value; break;
      case VAR_CUSTOM5: value = &static_cast<CCustom5Var*>(var)->value; break;
      default: break;
    }
    if (value) numbers.emplace_back(var, value);
  }
  auto field = [](CVar* var) -> wxTextCtrl* {
    switch (var->GetKind()) {
      case VAR_DOUBLE: return static_cast<CDoubleVar*>(var)->GetTextCtrl();
      case VAR_DOUBLE_DEG: return static_cast<CDoubleDegVar*>(var)->GetTextCtrl();
      case VAR_CUSTOM1: return static_cast<CCustom1Var*>(var)->GetTextCtrl();
      case VAR_CUSTOM3: return static_cast<CCustom3Var*>(var)->GetTextCtrl();
      case VAR_CUSTOM5: return static_cast<CCustom5Var*>(var)->GetTextCtrl();
      default: return nullptr;
    }
  };
  std::vector<std::string> names;
  for (const auto& [var, value] : numbers) names.push_back(var->GetName().ToStdString());
  // Those the shipped dialog holds; a number field added later is checked as well.
  for (const char* name : {"Height", "Timezone", "TimeStep", "SliderInterval", "DynamicalTime", "SkyShadowlevel",
                           "ChartShadowlevel"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;

  // Seven digits, within what each setting takes (a zone of a clock, TT - UT, a step of a year at most).
  for (const auto& [var, value] : numbers) *value = 12.34567;
  dialog->FillControls();
  for (const auto& [var, value] : numbers) {
    ASSERT_NE(field(var), nullptr) << var->GetName();
    EXPECT_EQ(field(var)->GetValue(), "12.34567") << var->GetName();
  }
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "Ini"))
    files[entry.path().string()] = ReadAll(entry.path().string());
  ASSERT_TRUE(dialog->Apply());
  EXPECT_TRUE(dir.boxes.empty());
  for (const auto& [var, value] : numbers) EXPECT_EQ(*value, 12.34567) << var->GetName();
  for (const auto& [path, text] : files) EXPECT_EQ(ReadAll(path), text) << path << " was written";

  SetText(o->Height->GetTextCtrl(), "1234.5678");
  const std::string before = files[dir / "Ini/observer.ini"];
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(o->Height->value, 1234.5678);
  const std::string after = ReadAll(dir / "Ini/observer.ini");
  EXPECT_NE(after.find("value=[1234.567800]"), std::string::npos) << after;
  EXPECT_EQ(OtherLines(after, "Height"), OtherLines(before, "Height"));
}

// TT - UT is applied whatever the box says; the box stands for the standard value. Ticked, the field is
// greyed and shows the number in force; cleared, the field is the user's, and what is typed is applied.
TEST_F(OptionsDialog, TheDynamicalTimeFieldShowsTheDifferenceInForce) {
  CCustom1Var* dt = o->DynamicalTime;
  wxTextCtrl* field = dt->GetTextCtrl();
  CCheckBoxCtrl* standard = dt->GetCheckBox();
  ASSERT_TRUE(field && standard);
  EXPECT_EQ(standard->GetLabel(), "Standard value (65 s)");
  const struct {
    bool ticked;
    const char* typed;  // null: the field as the box leaves it
    double applied;
  } steps[] = {{true, nullptr, 65}, {false, "69.184", 69.184}, {true, nullptr, 65}, {false, nullptr, 65}};
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << (s.ticked ? "ticked" : "cleared") << " " << (s.typed ? s.typed : ""));
    kvtest::SetCheckBox(standard, s.ticked);
    if (s.typed) SetText(field, s.typed);
    ASSERT_TRUE(dialog->Apply());
    EXPECT_EQ(CoreSettings().DeltaTSeconds(), s.applied);
    dialog->FillControls();
    EXPECT_EQ(field->IsEnabled(), !s.ticked) << "only the user's own number is editable";
    double shown = 0;
    ASSERT_TRUE(TextToDouble(field->GetValue(), shown)) << field->GetValue();
    EXPECT_EQ(shown, CoreSettings().DeltaTSeconds()) << "the field shows another number than the one in force";
  }
}

TEST_F(OptionsDialog, EightPagesAndTheSatellitesPageGeneratedFromItsSection) {
  wxNotebook* book = dialog->GetNotebook();
  ASSERT_EQ(book->GetPageCount(), 8u);
  const char* captions[] = {"Options_pageObs_title",  "Options_pageCommon_title", "Options_pageSats_title",
                            "Options_pageStars_title", "Options_pageSky_title",    "Options_pageChart_title",
                            "Options_pageMap_title",  "Options_pageCalc_title"};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(book->GetPageText(i), o->Translate(captions[i]));
  std::vector<wxString> satellites;
  for (CVar* var : dialog->GetShownVars())
    if (var->GetSection().IsSameAs("satellites", false)) satellites.push_back(var->GetName());
  EXPECT_EQ(satellites, (std::vector<wxString>{"SgpModel", "EarthModel", "UseTLENum", "ShadowRule"}));
  // Every shown setting reads back from the control it was filled into: Apply without an edit
  // changes no setting and shows no box.
  for (int i = 0; i < o->GetVarCount(); ++i) o->GetVar(i)->SetUnchanged();
  ASSERT_TRUE(dialog->Apply());
  EXPECT_TRUE(dir.boxes.empty());
  for (CVar* var : dialog->GetShownVars()) EXPECT_TRUE(var->unchanged) << var->GetName();
}

// Rows of a page that say the same are two settings a user cannot tell apart (the constellation lines
// and names of the sky and chart pages were both "Constellations").
TEST_F(OptionsDialog, NoTwoFramedSettingsOfAPageHaveTheSameCaption) {
  wxNotebook* book = dialog->GetNotebook();
  std::function<void(wxWindow*, std::map<wxString, int>&)> collect = [&](wxWindow* w, std::map<wxString, int>& seen) {
    if (auto* box = dynamic_cast<wxStaticBox*>(w); box && !box->GetLabel().empty()) ++seen[box->GetLabel()];
    for (wxWindow* child : w->GetChildren()) collect(child, seen);
  };
  for (size_t page = 0; page < book->GetPageCount(); ++page) {
    std::map<wxString, int> seen;
    collect(book->GetPage(page), seen);
    for (const auto& [caption, count] : seen) EXPECT_EQ(count, 1) << book->GetPageText(page) << ": " << caption;
    // The sky (4) and chart (5) pages frame both constellation settings, each under its own caption.
    if (page != 4 && page != 5) continue;
    for (const char* key : {"Options_ConstelColor", "Options_ConstelNameColor"})
      EXPECT_EQ(seen.count(o->Translate(key)), 1u) << book->GetPageText(page) << ": " << key;
  }
}

TEST_F(OptionsDialog, SwitchingTheBrightStarCatalogueOffTakesTheConstellationFiguresWithIt) {
  ASSERT_TRUE(o->BSCCat->flag);
  g_mainFrame->SetCommandCheck(ID_CONSTELLATIONS, true);
  ASSERT_NE(o->BSCCat->GetCheckBox(), nullptr);
  o->BSCCat->GetCheckBox()->SetValue(false);
  ASSERT_TRUE(dialog->Apply());
  EXPECT_FALSE(o->BSCCat->flag);
  EXPECT_FALSE(g_astroEngine->GetSettings().bsc.enabled);
  EXPECT_FALSE(g_mainFrame->GetMenuBar()->IsChecked(ID_CONSTELLATIONS));
  EXPECT_NE(ReadAll(dir / "Ini/stars.ini").find("flagtitle=[Options_BSCCat_check] tooltip=[] value=[180.000000] flag=[false]"),
            std::string::npos);
}

std::vector<std::string> Strings(const wxArrayString& a) {
  std::vector<std::string> out;
  for (const wxString& text : a) out.push_back(text.ToStdString());
  return out;
}

// Each column button opens the column setup of its own table, modally, over the options dialog;
// the opened dialog is driven from the event loop it runs.
TEST_F(OptionsDialog, EachColumnButtonSetsUpItsOwnTableAndOnlyOkKeepsTheChoice) {
  struct Case {
    int id;
    CChoiceVar* var;
    wxArrayString keys;
  };
  const std::vector<Case> cases = {{ID_OPT_PASS_COLUMNS, o->PassColumns, GetPassColumnKeys()},
                                   {ID_OPT_SEARCH_COLUMNS, o->SearchColumns, GetSearchColumnKeys()},
                                   {ID_OPT_CROSS_COLUMNS, o->CrossColumns, GetCrossColumnKeys()},
                                   {ID_OPT_TRANSIT_COLUMNS, o->TransitColumns, GetTransitColumnKeys()},
                                   {ID_OPT_FLARE_COLUMNS, o->FlaresColumns, GetFlareColumnKeys()}};
  for (const Case& c : cases) ASSERT_NE(c.var, nullptr);
  for (const Case& c : cases) {
    for (bool ok : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.var->GetName() << (ok ? " OK" : " Cancel"));
      auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(c.id));
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->IsEnabled());
      std::vector<std::vector<std::string>> before;
      for (const Case& other : cases) before.push_back(Strings(other.var->GetItems()));
      bool seen = false;
      size_t choiceCount = 0;
      dialog->CallAfter([&] {
        for (wxWindow* top : wxTopLevelWindows) {
          auto* setup = dynamic_cast<CSetupColumnsDlg*>(top);
          if (!setup || !setup->IsModal()) continue;
          seen = setup->GetParent() == dialog;
          choiceCount = setup->GetChoices().size();
          // The first column becomes the list's last key ("tc_empty" is entry 0).
          setup->GetChoices()[0]->SetSelection(static_cast<int>(c.keys.size()));
          if (ok) {
            wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
            setup->GetEventHandler()->ProcessEvent(press);
          } else {
            setup->EndModal(wxID_CANCEL);
          }
          return;
        }
      });
      wxCommandEvent click(wxEVT_BUTTON, c.id);
      click.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(click);
      ASSERT_TRUE(seen);
      EXPECT_EQ(choiceCount, c.keys.size());
      for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<std::string> expected = before[i], now = Strings(cases[i].var->GetItems());
        if (ok && cases[i].id == c.id) {
          // One key per choice: the old columns with the new first one; the choices left unset stay empty.
          ASSERT_FALSE(expected.empty());
          expected[0] = c.keys.Last().ToStdString();
          expected.resize(c.keys.size(), "tc_empty");
        }
        EXPECT_EQ(now, expected) << cases[i].var->GetName();
      }
    }
  }
}

// ---- Set-time dialog ----

struct TimeDialog : ::testing::Test {
  WorkDir dir;
  void SetUp() override { ASSERT_TRUE(dir.Start()); }
  void TearDown() override { dir.Close(); }
};

TEST_F(TimeDialog, CalendarEntriesInEitherZoneAndAJulianDateAsTyped) {
  g_options->Timezone->SetFlag(false);
  g_options->Timezone->SetValue(3.0);
  struct Case {
    int zone;  // 0 UT, 1 local
    double expected;
  } cases[] = {{0, 2451545.0}, {1, 2451545.0 - 3.0 / 24}};
  for (const Case& c : cases) {
    CTimeDlg dialog(g_mainFrame, wxID_ANY, "t");
    dialog.SetFields(2000, 1, 1, 12, 0, 0, 0);
    dialog.SetJulianDate(2462000.25);
    dialog.CreateLayout();
    EXPECT_EQ(dialog.GetZoneBox()->GetSelection(), 1);
    EXPECT_EQ(dialog.GetModeBox()->GetSelection(), 0);
    EXPECT_FALSE(dialog.GetJdVar()->GetTextCtrl()->IsEnabled());
    EXPECT_EQ(dialog.GetJdVar()->GetTextCtrl()->GetValue(), "2462000.2500000000");
    dialog.GetZoneBox()->SetSelection(c.zone);
    ASSERT_TRUE(dialog.Accept());
    EXPECT_NEAR(dialog.GetJulianDate(), c.expected, 1e-9) << c.zone;
  }
  CTimeDlg dialog(g_mainFrame, wxID_ANY, "t");
  dialog.SetFields(2000, 1, 1, 12, 0, 0, 0);
  dialog.CreateLayout();
  dialog.GetModeBox()->SetSelection(1);
  dialog.UpdateEnabling();
  EXPECT_TRUE(dialog.GetJdVar()->GetTextCtrl()->IsEnabled());
  EXPECT_FALSE(dialog.GetField(CTimeDlg::YEAR)->GetTextCtrl()->IsEnabled());
  EXPECT_FALSE(dialog.GetZoneBox()->IsEnabled());
  dialog.GetJdVar()->GetTextCtrl()->ChangeValue("2462000.75");
  ASSERT_TRUE(dialog.Accept());
  EXPECT_EQ(dialog.GetJulianDate(), 2462000.75);
}

TEST_F(TimeDialog, AYearBeyondTheFieldsRangeIsKeptAndExplainedInsteadOfMoved) {
  CTimeDlg dialog(g_mainFrame, wxID_ANY, "t");
  dialog.SetFields(2000, 1, 1, 12, 0, 0, 0);
  dialog.SetJulianDate(2451545.0);
  dialog.CreateLayout();
  dialog.GetField(CTimeDlg::YEAR)->GetTextCtrl()->ChangeValue("2150");
  EXPECT_FALSE(dialog.Accept());
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, RefusalMessage());
  EXPECT_EQ(dialog.GetField(CTimeDlg::YEAR)->GetTextCtrl()->GetValue(), "2150");
  EXPECT_EQ(dialog.GetJulianDate(), 2451545.0);
}

// The calendar fields follow the rule of every date field: a date that does not exist is refused with
// the one message, the texts stay as typed and the dialog's date does not move.
TEST_F(TimeDialog, ADateThatDoesNotExistIsRefusedWithTheMessage) {
  for (const kvtest::TypedDateCase& c : kvtest::kTypedDateCases) {
    CTimeDlg dialog(g_mainFrame, wxID_ANY, "t");
    dialog.SetFields(2000, 1, 1, 12, 0, 0, 0);
    dialog.SetJulianDate(2451545.0);
    dialog.CreateLayout();
    dialog.GetZoneBox()->SetSelection(0);
    for (int i = 0; i < CTimeDlg::FIELD_COUNT; ++i)
      dialog.GetField(CTimeDlg::Field(i))->GetTextCtrl()->ChangeValue(c.texts[i]);
    dir.boxes.clear();
    EXPECT_EQ(dialog.Accept(), c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_TRUE(dir.boxes.empty()) << c.what;
      int v[CTimeDlg::FIELD_COUNT];
      for (int i = 0; i < CTimeDlg::FIELD_COUNT; ++i) v[i] = std::atoi(c.texts[i]);
      EXPECT_EQ(dialog.GetJulianDate(), CalendarToJd(v[0], v[1], v[2], v[3], v[4], v[5], v[6])) << c.what;
      continue;
    }
    ASSERT_EQ(dir.boxes.size(), 1u) << c.what;
    EXPECT_EQ(dir.boxes[0].text, RefusalMessage()) << c.what;
    EXPECT_EQ(dialog.GetJulianDate(), 2451545.0) << c.what;
    for (int i = 0; i < CTimeDlg::FIELD_COUNT; ++i)
      EXPECT_EQ(dialog.GetField(CTimeDlg::Field(i))->GetTextCtrl()->GetValue(), c.texts[i]) << c.what;
  }
}

// The Julian-date field takes the years of the calendar fields: a distant date (the models would work
// on it for minutes on the window's thread) and text that is no number get the same message.
TEST_F(TimeDialog, AJulianDateOutsideTheFieldsYearsOrWithLettersIsRefused) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {{"0", false},        {"1000000", false},   {"99999999", false}, {"abc", false},
               {"2451545x", false}, {"2447892.4", false}, {"2447892.5", true}, {"2462000.75", true}};
  for (const Case& c : cases) {
    CTimeDlg dialog(g_mainFrame, wxID_ANY, "t");
    dialog.SetFields(2000, 1, 1, 12, 0, 0, 0);
    dialog.SetJulianDate(2451545.0);
    dialog.CreateLayout();
    dialog.GetModeBox()->SetSelection(1);
    dialog.UpdateEnabling();
    dialog.GetJdVar()->GetTextCtrl()->ChangeValue(c.text);
    dir.boxes.clear();
    EXPECT_EQ(dialog.Accept(), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_TRUE(dir.boxes.empty()) << c.text;
      EXPECT_EQ(dialog.GetJulianDate(), std::stod(c.text)) << c.text;
    } else {
      ASSERT_EQ(dir.boxes.size(), 1u) << c.text;
      EXPECT_EQ(dir.boxes[0].text, RefusalMessage()) << c.text;
      EXPECT_EQ(dialog.GetJulianDate(), 2451545.0) << c.text;
      EXPECT_EQ(dialog.GetJdVar()->GetTextCtrl()->GetValue(), c.text) << c.text;
    }
  }
}

// A spin arrow steps the whole date, carrying past a field's end into the next unit, as the map's fields
// do; a step that would leave the fields' years is not taken.
TEST_F(TimeDialog, SpinArrowsCarryIntoTheNextUnit) {
  auto* dialog = new CTimeDlg(g_mainFrame, wxID_ANY, "t");
  dialog->SetFields(2000, 1, 1, 12, 0, 0, 0);
  dialog->CreateLayout();
  auto fieldText = [&](int f) { return dialog->GetField(CTimeDlg::Field(f))->GetTextCtrl()->GetValue(); };
  auto show = [&](const std::vector<const char*>& texts) {
    for (int i = 0; i < CTimeDlg::FIELD_COUNT; ++i) dialog->GetField(CTimeDlg::Field(i))->GetTextCtrl()->SetValue(texts[i]);
  };
  auto shown = [&] {
    std::string t;
    for (int i = 0; i < CTimeDlg::FIELD_COUNT; ++i) t += (i ? " " : "") + fieldText(i).ToStdString();
    return t;
  };
  struct Case {
    std::vector<const char*> from;
    CTimeDlg::Field field;
    int direction;
    const char* to;
  } cases[] = {
      {{"2026", "12", "31", "23", "59", "59", "999"}, CTimeDlg::SECOND, +1, "2027 1 1 0 0 0 999"},
      {{"2026", "12", "31", "23", "59", "59", "999"}, CTimeDlg::MILLISECOND, +1, "2027 1 1 0 0 0 0"},
      {{"2026", "12", "15", "8", "0", "0", "0"}, CTimeDlg::MONTH, +1, "2027 1 15 8 0 0 0"},
      {{"2028", "3", "1", "0", "30", "0", "0"}, CTimeDlg::DAY, -1, "2028 2 29 0 30 0 0"},
      {{"2028", "3", "31", "0", "30", "0", "0"}, CTimeDlg::MONTH, -1, "2028 2 29 0 30 0 0"},
      {{"2028", "3", "1", "0", "0", "0", "0"}, CTimeDlg::HOUR, -1, "2028 2 29 23 0 0 0"},
      {{"2100", "12", "31", "23", "59", "59", "999"}, CTimeDlg::SECOND, +1, "2100 12 31 23 59 59 999"},
      {{"1990", "1", "1", "0", "0", "0", "0"}, CTimeDlg::MINUTE, -1, "1990 1 1 0 0 0 0"},
  };
  for (const Case& c : cases) {
    show(c.from);
    CSpinCtrl* spin = dialog->GetField(c.field)->GetSpin();
    wxSpinEvent event(c.direction > 0 ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, spin->GetId());
    event.SetEventObject(spin);
    spin->ProcessWindowEvent(event);
    kvtest::WaitUntil([&] { return shown() == c.to; }, 5.0);
    EXPECT_EQ(shown(), c.to) << c.from[c.field] << " " << c.direction;
  }

  // Typed into the month field, 2 lets the "+" arrow step although the arrow had last stood at 12,
  // the field's end.
  dialog->Show();
  show({"2026", "12", "15", "8", "0", "0", "0"});
  dialog->GetField(CTimeDlg::MONTH)->SetValue(12);
  dialog->GetField(CTimeDlg::MONTH)->ToControl();
  CSpinCtrl* spin = dialog->GetField(CTimeDlg::MONTH)->GetSpin();
  ASSERT_EQ(spin->GetValue(), 12);
  ASSERT_TRUE(kvtest::WaitUntil([&] { return spin->IsShownOnScreen() && spin->GetSize().y > 4; }));
  dialog->GetField(CTimeDlg::MONTH)->GetTextCtrl()->SetValue("2");
  EXPECT_EQ(spin->GetValue(), 2);
  const wxSize size = spin->GetSize();
  wxUIActionSimulator sim;
  sim.MouseMove(spin->ClientToScreen(wxPoint(size.x / 2, size.y / 6)));
  kvtest::WaitUntil([] { return false; }, 0.1);
  sim.MouseClick();
  EXPECT_TRUE(kvtest::WaitUntil([&] { return fieldText(CTimeDlg::MONTH) == "3"; }, 10.0))
      << "month shows " << fieldText(CTimeDlg::MONTH);
  dialog->Destroy();
}

TEST_F(TimeDialog, OkSetsTheTimeAndARunningClockGoesOnInSimulation) {
  auto* sky = new StandInView(g_mainFrame->GetNotebook(), 1);
  g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, true);
  g_mainFrame->SetRealTimeRun(true);
  g_mainFrame->ApplyTimeFromDialog(2462000.5);
  EXPECT_TRUE(g_mainFrame->IsSimulationMode());
  EXPECT_NEAR(g_mainFrame->GetTime(), 2462000.5, 1e-6);
  g_mainFrame->StopTimeRun();
  sky->told.clear();
  g_mainFrame->ApplyTimeFromDialog(2462001.5);
  EXPECT_FALSE(g_mainFrame->IsTimeRunning());
  ASSERT_FALSE(sky->told.empty());
  EXPECT_EQ(sky->told.back(), 2462001.5);
}

// ---- Time slider ----

TEST(TimeSlider, CoversTheIntervalAroundTheTimeAndMovesTheViewWithoutTheClock) {
  // The simulation started below stops at the slider's first move; with the counter standing still it
  // stops exactly where it started, however long the machine takes in between.
  kvtest::TestTicks ticks;
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  g_options->SliderInterval->SetValue(60);
  g_options->Timezone->SetFlag(false);
  g_options->Timezone->SetValue(0.0);
  auto* sky = new StandInView(g_mainFrame->GetNotebook(), 1);
  g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, true);
  const double t = CalendarToJd(2031, 7, 4, 21, 0, 0, 0);
  g_mainFrame->SetTime(t);
  g_mainFrame->ShowTimeSlider();
  CDynamicDlg* slider = g_mainFrame->GetTimeSlider();
  ASSERT_NE(slider, nullptr);
  EXPECT_NEAR(JdDiffSeconds(slider->GetWindowStart(), t), 1800, 1e-3);
  EXPECT_NEAR(JdDiffSeconds(slider->GetWindowEnd(), t), 1800, 1e-3);
  EXPECT_NEAR(slider->GetSecondsPerStep(), 4.5, 1e-6);
  EXPECT_EQ(slider->GetSlider()->GetMax(), 800);
  EXPECT_EQ(slider->GetSlider()->GetValue(), 400);
  EXPECT_EQ(slider->GetTitle(), "21:00:00");

  g_mainFrame->SetSimulationRun(true);
  sky->told.clear();
  slider->MoveTo(0);
  EXPECT_FALSE(g_mainFrame->IsTimeRunning());
  EXPECT_EQ(slider->GetTitle(), "20:30:00");
  ASSERT_FALSE(sky->told.empty());
  EXPECT_NEAR(JdDiffSeconds(sky->told.back(), t), 1800, 1e-3);
  size_t redraws = sky->told.size();
  slider->MoveTo(0);  // the same place again: no second redraw
  EXPECT_EQ(sky->told.size(), redraws);
  // The window stays where it was put until the time changes from elsewhere.
  slider->EndScrollAt(800);
  EXPECT_NEAR(JdDiffSeconds(g_mainFrame->GetTime(), t), 1800, 1e-3);
  EXPECT_EQ(slider->GetWindowStart(), JdPlusSeconds(t, -1800));
  g_mainFrame->StepTimeForward();
  EXPECT_EQ(slider->GetSlider()->GetValue(), 400);
  // A move while the clock runs takes the time under the thumb in the window the user moved it in,
  // however far the clock has run since that window was centred: the stop keeps the window.
  const double centre = g_mainFrame->GetTime();
  g_mainFrame->SetSimulationRun(true);
  ticks.Advance(10 * 60 * 1000);
  slider->MoveTo(800);
  EXPECT_FALSE(g_mainFrame->IsTimeRunning());
  EXPECT_NEAR((slider->GetWindowStart() - centre) * 86400.0, -1800, 1e-3);
  EXPECT_NEAR((g_mainFrame->GetTime() - centre) * 86400.0, 1800, 1e-3);
  slider->EndScrollAt(800);
  EXPECT_NEAR((g_mainFrame->GetTime() - centre) * 86400.0, 1800, 1e-3);

  // Closing tells the frame; the command opens a new one afterwards.
  slider->Close(true);
  EXPECT_EQ(g_mainFrame->GetTimeSlider(), nullptr);
  g_mainFrame->ShowTimeSlider();
  EXPECT_NE(g_mainFrame->GetTimeSlider(), nullptr);
  dir.Close();
}

// ---- Event table ----

// Sounds recorded instead of played; the clock is the computer's.
CCountdown::Hooks SilentHooks() {
  CCountdown::Hooks hooks = CCountdown::DefaultHooks();
  hooks.playTick = [](const std::string&) {};
  hooks.playFinal = [](const std::string&, const std::atomic<bool>&) {};
  return hooks;
}

// Lets the countdown's queued state changes reach the dialog.
void Settle(int milliseconds) {
  apptest::RunEventLoopFor(milliseconds);
  wxTheApp->ProcessPendingEvents();
}

struct EventTable : ::testing::Test {
  WorkDir dir;
  CEventDlg* dialog = nullptr;
  void SetUp() override {
    ASSERT_TRUE(dir.Start());
    g_options->Timezone->SetFlag(false);
    g_options->Timezone->SetValue(2.0);
    dialog = new CEventDlg(g_mainFrame, SilentHooks());
  }
  void TearDown() override {
    delete dialog;
    dir.Close();
  }
  void Type(const char* const fields[6]) {
    for (int i = 0; i < 6; ++i) dialog->GetField(i)->ChangeValue(fields[i]);
  }
};

TEST_F(EventTable, EventsTypedOrAddedAreListedSortedAndRemoved) {
  const char* const typed[6] = {"2031", "07", "04", "10", "00", "00"};
  Type(typed);
  dialog->AddFromFields();
  ASSERT_EQ(dialog->GetEvents().Count(), 1);
  const double tenLocal = LocalCalendarToJd(2031, 7, 4, 10, 0, 0, 0);
  EXPECT_EQ(dialog->GetEvents().At(0).time, tenLocal);
  EXPECT_NEAR((tenLocal - CalendarToJd(2031, 7, 4, 8, 0, 0, 0)) * 86400, 0, 1e-3);  // 10:00 at UT+2
  EXPECT_EQ(dialog->GetEvents().At(0).satellite, -1);

  const double earlier = tenLocal - 1.0 / 24;
  dialog->AddEvent(earlier, 0, 30, 120);
  dialog->AddEvent(earlier, 0, 45, 200);  // the same satellite at the same time: kept once
  dialog->RefillList();
  wxListCtrl* list = dialog->GetList();
  ASSERT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(list->GetItemText(0, 0), FormatLocalDateTime(earlier));
  EXPECT_EQ(list->GetItemText(0, 1), g_satDatabase->GetSatName(0));
  EXPECT_TRUE(list->GetItemText(1, 0).Contains("10:00:00"));
  EXPECT_EQ(list->GetItemText(1, 1), "");
  EXPECT_EQ(dialog->GetEvents().At(0).viewEl, 30);

  // Fields that are not whole numbers add nothing and say so.
  const char* const bad[6] = {"2031", "7a", "04", "10", "00", "00"};
  Type(bad);
  dir.boxes.clear();
  dialog->AddFromFields();
  EXPECT_EQ(dialog->GetEvents().Count(), 2);
  EXPECT_EQ(dir.boxes.size(), 1u);

  dialog->SelectRow(1);
  EXPECT_EQ(dialog->GetField(3)->GetValue(), "10");
  EXPECT_EQ(dialog->GetField(0)->GetValue(), "2031");
  dialog->RemoveSelected();
  ASSERT_EQ(dialog->GetEvents().Count(), 1);
  EXPECT_EQ(dialog->GetEvents().At(0).time, earlier);
  EXPECT_EQ(dialog->GetSelectedRow(), -1);
  dialog->RemoveSelected();  // no selection after the refill: nothing goes
  EXPECT_EQ(dialog->GetEvents().Count(), 1);
  dialog->ClearEvents();
  EXPECT_EQ(dialog->GetList()->GetItemCount(), 0);
}

// Each refill sizes both columns to what they hold, also in the shown dialog: a time added there is
// read whole and does not run on under the satellite's header.
TEST_F(EventTable, TheColumnsFitWhatTheyHoldAfterEachChangeOfTheShownList) {
  dialog->Show();
  ASSERT_TRUE(kvtest::WaitUntil([&] { return dialog->GetList()->IsShownOnScreen(); }));
  wxListCtrl* list = dialog->GetList();
  const int satellite = static_cast<int>(g_satDatabase->GetSatCount()) - 1;
  const struct {
    const char* step;
    std::function<void()> act;
  } steps[] = {
      {"add", [&] {
         // Clicked as the user clicks it: after an event sent straight to the button the header
         // was drawn anew anyway.
         wxWindow* add = dialog->FindWindow(ID_EVENT_ADD);
         wxUIActionSimulator sim;
         sim.MouseMove(add->ClientToScreen(wxPoint(add->GetClientSize().x / 2, add->GetClientSize().y / 2)));
         kvtest::WaitUntil([] { return false; }, 0.1);
         sim.MouseClick();
         EXPECT_TRUE(kvtest::WaitUntil([&] { return list->GetItemCount() > 0; })) << "the click added no event";
       }},
      {"a satellite's event", [&] {
         dialog->AddEvent(g_mainFrame->GetTime() + 0.5, satellite, 10, 20);
         dialog->RefillList();
       }},
      {"remove", [&] {
         dialog->SelectRow(1);
         kvtest::Press(dialog, ID_EVENT_REMOVE);
       }},
      {"clear", [&] { kvtest::Press(dialog, ID_EVENT_CLEAR); }},
  };
  // The header as drawn: the first column's edge is where the second caption starts, so a header left
  // at the old widths shows that caption's letters short of the edge.
  wxWindow* header = nullptr;
  for (wxWindow* child : list->GetChildren())
    if (!header || child->GetPosition().y < header->GetPosition().y) header = child;
  ASSERT_NE(header, nullptr);
  auto headerDrawnAtWidths = [&] {
    const int edge = list->GetColumnWidth(0);
    const int y = header->GetClientSize().y / 2;
    const wxColour face = kvtest::ScreenColour(header, wxPoint(edge - 3, y));
    for (int x = ListHeaderWidth(list, TranslateKey("EventDlg_header1_static")); x < edge - 3; ++x)
      if (kvtest::ScreenColour(header, wxPoint(x, y)) != face) return false;
    return true;
  };
  for (const auto& s : steps) {
    s.act();
    wxTheApp->ProcessIdle();
    for (const std::string& fault : kvtest::CutColumns(list, true)) ADD_FAILURE() << s.step << ": " << fault;
    EXPECT_TRUE(kvtest::WaitUntil(headerDrawnAtWidths, 5.0)) << s.step << ": the header is drawn at other widths";
  }
  dialog->Hide();
}

// The date fields follow the rule of every date field: month 13 is not January of the next year, nor
// hour 99 four days later; such a date adds nothing and gets the one message.
TEST_F(EventTable, ADateThatDoesNotExistAddsNothingAndSaysSo) {
  for (const kvtest::TypedDateCase& c : kvtest::kTypedDateCases) {
    dialog->ClearEvents();
    Type(c.texts);  // the first six: the table has no millisecond field
    dir.boxes.clear();
    dialog->AddFromFields();
    if (c.accepted) {
      EXPECT_TRUE(dir.boxes.empty()) << c.what;
      ASSERT_EQ(dialog->GetEvents().Count(), 1) << c.what;
      int v[6];
      for (int i = 0; i < 6; ++i) v[i] = std::atoi(c.texts[i]);
      EXPECT_EQ(dialog->GetEvents().At(0).time, LocalCalendarToJd(v[0], v[1], v[2], v[3], v[4], v[5], 0)) << c.what;
    } else {
      EXPECT_EQ(dialog->GetEvents().Count(), 0) << c.what;
      ASSERT_EQ(dir.boxes.size(), 1u) << c.what;
      EXPECT_EQ(dir.boxes[0].text, RefusalMessage()) << c.what;
    }
  }
}

TEST_F(EventTable, TheToggleShowsWhetherTheCountdownRuns) {
  wxToggleButton* toggle = dialog->GetNotifyButton();
  auto toggleTo = [&](bool on) {
    toggle->SetValue(on);
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, ID_EVENT_NOTIFY);
    event.SetInt(on);
    dialog->GetEventHandler()->ProcessEvent(event);
  };
  toggleTo(true);  // nothing to count down to
  EXPECT_FALSE(toggle->GetValue());
  EXPECT_FALSE(dialog->IsBeeperRunning());

  // Only past events: the countdown ends at once and the toggle goes off.
  dialog->AddEvent(GetCurrentJd() - 1.0, -1, 0, 0);
  toggleTo(true);
  EXPECT_TRUE(kvtest::WaitUntil([&] {
    wxTheApp->ProcessPendingEvents();
    return !dialog->IsBeeperRunning() && !toggle->GetValue();
  })) << "the countdown of past events did not end";

  // An event an hour ahead keeps it running, also through an added event.
  dialog->AddEvent(GetCurrentJd() + 1.0 / 24, -1, 0, 0);
  toggleTo(true);
  dialog->AddEvent(GetCurrentJd() + 2.0 / 24, -1, 0, 0);
  Settle(100);
  EXPECT_TRUE(dialog->IsBeeperRunning());
  EXPECT_TRUE(toggle->GetValue());
  // Clearing the list ends it.
  dialog->ClearEvents();
  EXPECT_TRUE(kvtest::WaitUntil([&] {
    wxTheApp->ProcessPendingEvents();
    return !dialog->IsBeeperRunning() && !toggle->GetValue();
  })) << "clearing the list did not end the countdown";
}

TEST_F(EventTable, GoingToAnEventStopsARunningClockFirstAndThenRedrawsTheView) {
  auto* sky = new StandInView(g_mainFrame->GetNotebook(), 1);
  g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, true);
  const double t = CalendarToJd(2031, 7, 4, 21, 0, 0, 0);
  dialog->AddEvent(t, 0, 30, 120);
  dialog->RefillList();
  dialog->GoToEvent(-1);  // no selection: nothing
  g_mainFrame->SetRealTimeRun(true);
  sky->told.clear();
  dialog->GoToEvent(0);
  EXPECT_FALSE(g_mainFrame->IsTimeRunning());
  EXPECT_EQ(g_mainFrame->GetTime(), t);
  EXPECT_TRUE(sky->told.empty() || sky->told.back() != t);
  dialog->GoToEvent(0);
  ASSERT_FALSE(sky->told.empty());
  EXPECT_EQ(sky->told.back(), t);
}

// ---- About ----

TEST(About, TheLinkOpensItsOwnAddressAndTheCursorFollowsThePointer) {
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  wxString opened;
  auto saved = CHyperStatic::Launcher();
  CHyperStatic::Launcher() = [&opened](const wxString& url) {
    opened = url;
    return true;
  };
  {
    CAboutDlg dialog(g_mainFrame, wxID_ANY, g_options->Translate("mainfrm_menu_about"));
    CHyperStatic* link = dialog.GetLink();
    EXPECT_EQ(link->GetLabel(), CAboutDlg::kAddress);
    EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255));
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    link->GetEventHandler()->ProcessEvent(enter);
    EXPECT_TRUE(link->GetCursor().IsOk());
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    link->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(opened, CAboutDlg::kAddress);
  }
  CHyperStatic::Launcher() = saved;
  dir.Close();
}

// ---- Pictures of the dialogs (only when asked for with KV_DIALOG_SHOTS=<folder>) ----

TEST(DialogPictures, EachDialogShownOnTheScreen) {
  const char* folder = std::getenv("KV_DIALOG_SHOTS");
  if (!folder) GTEST_SKIP() << "KV_DIALOG_SHOTS not set";
  WorkDir dir;
  ASSERT_TRUE(dir.Start());
  auto* sky = new StandInView(g_mainFrame->GetNotebook(), 1);
  g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, true);
  g_mainFrame->SetSize(1200, 900);
  g_mainFrame->Show();
  auto shoot = [&](wxWindow* w, const std::string& name) {
    w->Show();
    w->Raise();
    apptest::RunEventLoopFor(600);
    std::string cmd = "import -window root " + std::string(folder) + "/" + name + ".png";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  };
  COptionsDlg* options = g_mainFrame->GetOptionsDialog();
  options->FillControls();
  options->Move(20, 20);
  for (size_t page = 0; page < options->GetNotebook()->GetPageCount(); ++page) {
    options->GetNotebook()->SetSelection(page);
    shoot(options, "options_page" + std::to_string(page));
  }
  options->Hide();
  {
    CTimeDlg time(g_mainFrame, wxID_ANY, g_options->Translate("SetTimeDlg_title"));
    DateTimeFields f = JdToLocalDateTimeFields(g_mainFrame->GetTime());
    time.SetFields(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond);
    time.SetJulianDate(g_mainFrame->GetTime());
    time.CreateLayout();
    time.Move(20, 20);
    shoot(&time, "time");
  }
  g_mainFrame->ShowTimeSlider();
  shoot(g_mainFrame->GetTimeSlider(), "slider");
  g_mainFrame->GetTimeSlider()->Close(true);
  CEventDlg* events = g_mainFrame->GetEventDialog();
  g_mainFrame->AddEventToTable(g_mainFrame->GetTime(), 0, 30, 120);
  g_mainFrame->AddEventToTable(g_mainFrame->GetTime() + 0.01, -1, 0, 0);
  events->RefillList();
  events->Move(20, 20);
  shoot(events, "events");
  events->Hide();
  {
    CAboutDlg about(g_mainFrame, wxID_ANY, g_options->Translate("mainfrm_menu_about"));
    about.Move(20, 20);
    shoot(&about, "about");
  }
  dir.Close();
}

}  // namespace
