// The calculations page: its search pages, the settings it keeps, and the checks before a search.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "CalcPageTestSupport.h"
#include "predictions/GUIList.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/IniFile.h"
#include "settings/IntVar.h"
#include "settings/LangTable.h"
#include "settings/SettingControls.h"
#include "settings/StringVar.h"

namespace {
using namespace calctest;

void Click(CGUIPanel* page, int id) {
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(page->FindWindow(id));
  page->GetEventHandler()->ProcessEvent(click);
}

std::string IniLine(COptions& options, const char* name) {
  CIniFile* ini = options.GetIniFile("Calculations");
  for (size_t i = 0; ini && i < ini->GetLineCount(); ++i)
    if (ini->GetLine(i).StartsWith(wxString(name) + " ")) return ini->GetLine(i).ToStdString();
  return "";
}

TEST(CalcPage, BuildsFivePagesEachWithItsBeginButtonReady) {
  WorkDir dir;
  COptions& o = dir.MakeOptions();
  FakeHost host;
  PageWindow w(&host);
  wxNotebook* book = w.page->GetSearchNotebook();
  ASSERT_EQ(book->GetPageCount(), 5u);
  const char* titles[] = {"SearchPanel_title", "CrossPanel_title", "PassesPanel_title", "TransitPanel_title",
                          "FlaresPanel_title"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(book->GetPageText(i), o.Translate(titles[i]));
  for (int k = 0; k < kSearchKindCount; ++k) {
    auto kind = static_cast<SearchKind>(k);
    ASSERT_NE(w.page->GetBeginButton(kind), nullptr);
    EXPECT_TRUE(w.page->GetBeginButton(kind)->IsEnabled()) << k;
  }
  // The settings rows hold the stored values; the transit distance starts disabled with its box.
  ASSERT_NE(o.PassSatEl->GetTextCtrl(), nullptr);
  double shown;
  ASSERT_TRUE(o.PassSatEl->GetTextCtrl()->GetValue().ToCDouble(&shown));
  EXPECT_DOUBLE_EQ(shown, o.PassSatEl->value);
  ASSERT_NE(o.TransitDistance->GetTextCtrl(), nullptr);
  EXPECT_FALSE(o.TransitDistance->GetTextCtrl()->IsEnabled());
  auto* box = static_cast<wxCheckBox*>(w.page->FindWindow(ID_TRANSIT_DISTANCE_BOX));
  box->SetValue(false);
  wxCommandEvent check(wxEVT_CHECKBOX, ID_TRANSIT_DISTANCE_BOX);
  w.page->GetEventHandler()->ProcessEvent(check);
  EXPECT_TRUE(o.TransitDistance->GetTextCtrl()->IsEnabled());
  // The bodies of the transit page: all, then nine bodies, shown in the user's language.
  wxChoice* bodies = o.TransitObjects->GetControl();
  ASSERT_NE(bodies, nullptr);
  ASSERT_EQ(bodies->GetCount(), 10u);
  EXPECT_EQ(bodies->GetString(0), o.Translate("string_allobj"));
  EXPECT_EQ(bodies->GetString(1), o.Translate("string_sun"));
  EXPECT_EQ(bodies->GetString(9), o.Translate("string_neptune"));
  EXPECT_TRUE(o.GetMessages().empty()) << o.GetMessages()[0];
}

// The transit bodies are stored by their keys, as the shipped line has them: captions of two words
// ("All bodies") would come back as two items, and another language would read foreign words.
TEST(CalcPage, TheTransitBodiesLineIsTheSameAfterEveryQuit) {
  WorkDir dir;
  const std::string shipped = kvtest::ReadFile(kvtest::ShippedPath("Ini/calculations.ini"));
  const std::string line = shipped.substr(shipped.find("TransitObjects "));
  const std::string expected = line.substr(0, line.find('\n'));
  FakeHost host;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    COptions& o = dir.MakeOptions();
    EXPECT_EQ(o.TransitObjects->GetItems().size(), 10u);
    auto w = std::make_unique<PageWindow>(&host);
    w->page->GetSearchNotebook()->SetSelection(3);
    o.TransitObjects->GetControl()->SetSelection(4);
    w->Destroy();
    EXPECT_EQ(o.TransitObjects->selection, 5);
    std::string chosen = expected;
    chosen.replace(chosen.find("value2=[1]"), 10, "value2=[5]");
    EXPECT_EQ(IniLine(o, "TransitObjects"), chosen);
    dir.CloseOptions();
  }
}

TEST(CalcPage, LeavingSavesTheTabAndTheSettingsAndForgetsTheControls) {
  WorkDir dir;
  COptions& o = dir.MakeOptions();
  FakeHost host;
  auto w = std::make_unique<PageWindow>(&host);
  w->page->GetSearchNotebook()->SetSelection(3);
  o.PassSatEl->GetTextCtrl()->SetValue("12.5");
  o.PassSatMag->GetTextCtrl()->SetValue("not a number");  // kept at its old value
  double oldMag = o.PassSatMag->value;
  w->Destroy();
  EXPECT_EQ(o.CalcActiveTab->value, 3);
  EXPECT_DOUBLE_EQ(o.PassSatEl->value, 12.5);
  EXPECT_DOUBLE_EQ(o.PassSatMag->value, oldMag);
  EXPECT_NE(IniLine(o, "PassSatEl").find("12.5"), std::string::npos) << IniLine(o, "PassSatEl");
  EXPECT_EQ(o.PassSatEl->GetTextCtrl(), nullptr);
  EXPECT_FALSE(o.PassSatEl->FromControl());
  // The next page opens on the saved tab.
  PageWindow again(&host);
  EXPECT_EQ(again.page->GetSearchNotebook()->GetSelection(), 3);
}

TEST(CalcPage, BadPassSettingsShowTheirMessageAndStartNothing) {
  WorkDir dir;
  COptions& o = dir.MakeOptions();
  FakeHost host;
  PageWindow w(&host);
  const wxString notANumber = wxString::FromUTF8("The field \"Satellite above (\u00b0)\" needs a number.");
  struct Case {
    const char* satEl;
    const char* sunEl;
    bool windowOn;
    const char* windowEnd;
    wxString message;
    const char* ageMax = "";  // the age filter's maximum, the filter on
  } cases[] = {
      {"90.5", "-6", false, "", o.Translate("msgbox_minEl")},
      {"-1", "-6", false, "", o.Translate("msgbox_minEl")},
      {"10", "90.5", false, "", o.Translate("msgbox_sunEl")},
      {"10", "-91", false, "", o.Translate("msgbox_sunEl")},
      // Numbers no elevation is: too near 0 to be a number of its own (which the range holds, so that the
      // search's own words would give no reason), and huge.
      {"1e-320", "-6", false, "",
       wxString::FromUTF8("The field \"Satellite above (\u00b0)\" takes 0 to 90 degrees; 1e-320 is too near 0 to be a "
                          "number of its own.")},
      {"10", "-1e308", false, "", o.Translate("msgbox_sunEl")},
      {"10", "-6", true, "", o.Translate("msgbox_timewindow")},
      // A field that does not read names itself.
      {"abc", "-6", false, "", notANumber},
      {"", "-6", false, "", notANumber},
      {"95", "95", true, "", o.Translate("msgbox_minEl")},  // only the first failing check is reported
      {"abc", "95", true, "", notANumber},
      // The element set age filter, the page's last field before the time window: no age is 1e308 days.
      {"10", "-6", false, "", "The field \"Element set age (days) - Max\" takes 0 to 73050 days.", "1e308"},
      {"10", "-6", false, "", "The field \"Element set age (days) - Max\" needs a number.", "nan"},
  };
  for (const Case& c : cases) {
    host.boxes.clear();
    o.PassSatEl->GetTextCtrl()->ChangeValue(c.satEl);
    o.PassSunEl->GetTextCtrl()->ChangeValue(c.sunEl);
    o.PassTimeWindow->GetCheckBox()->SetValue(c.windowOn);
    o.PassTimeWindow->GetMinField()->ChangeValue("20:00");
    o.PassTimeWindow->GetMaxField()->ChangeValue(c.windowEnd);
    o.PassAge->GetCheckBox()->SetValue(*c.ageMax != '\0');
    o.PassAge->GetMaxField()->ChangeValue(c.ageMax);
    int lines = w.page->GetList()->GetLineCount();
    Click(w.page, ID_BEGIN_PASSES);
    ASSERT_EQ(host.boxes.size(), 1u) << c.satEl << " " << c.sunEl;
    EXPECT_EQ(host.boxes[0].text, c.message);
    EXPECT_EQ(host.boxes[0].caption, "");
    EXPECT_EQ(host.boxes[0].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_FALSE(w.page->IsBusy());
    EXPECT_EQ(w.page->GetList()->GetLineCount(), lines);
    EXPECT_EQ(w.page->GetBeginButton(SearchKind::Passes)->GetLabel(), o.Translate("PassesPanel_begin_btn"));
    EXPECT_TRUE(w.page->GetFindBox()->IsEnabled());
  }
  EXPECT_EQ(host.clockStops, 13);  // every Begin stops the clock first
}

// Every number a search needs, typed as a word, refuses Begin with one box that names the field by its
// caption; the page starts nothing and keeps the word for mending.
TEST(CalcPage, ANumberFieldThatDoesNotReadIsNamedInOneBoxOnEveryPage) {
  WorkDir dir;
  COptions& o = dir.MakeOptions();
  FakeHost host;
  PageWindow w(&host);
  o.BSCCat->flag = true;
  o.BSCCat->available = true;
  for (CChoiceVar* catalogue : {o.SearchCatalog, o.CrossCatalog}) {
    catalogue->SetSelection(1);
    catalogue->ToControl();
  }
  // The transit distance is read only when the body's own size is not the limit.
  auto* bodySize = static_cast<wxCheckBox*>(w.page->FindWindow(ID_TRANSIT_DISTANCE_BOX));
  bodySize->SetValue(false);
  struct Case {
    int beginId;
    wxTextCtrl* field;
    const char* caption;
  } cases[] = {
      {ID_BEGIN_PASSES, o.PassSatEl->GetTextCtrl(), "Satellite above (\u00b0)"},
      {ID_BEGIN_PASSES, o.PassSunEl->GetTextCtrl(), "Sun below (\u00b0)"},
      {ID_BEGIN_PASSES, o.PassSatMag->GetTextCtrl(), "Brighter than (mag)"},
      {ID_BEGIN_PASSES, o.PassDuration->GetTextCtrl(), "Duration"},
      {ID_BEGIN_FLARES, o.FlaresSatEl->GetTextCtrl(), "Satellite above (\u00b0)"},
      {ID_BEGIN_FLARES, o.FlaresSunEl->GetTextCtrl(), "Sun below (\u00b0)"},
      {ID_BEGIN_FLARES, o.FlaresSatMag->GetTextCtrl(), "Brighter than (mag)"},
      {ID_BEGIN_FLARES, o.FlaresDuration->GetTextCtrl(), "Duration"},
      {ID_BEGIN_TRANSITS, o.TransitDuration->GetTextCtrl(), "Duration"},
      {ID_BEGIN_TRANSITS, o.TransitDiskEl->GetTextCtrl(), "Body above (\u00b0)"},
      {ID_BEGIN_TRANSITS, o.TransitSatMag->GetTextCtrl(), "Brighter than (mag)"},
      {ID_BEGIN_TRANSITS, o.TransitDistance->GetTextCtrl(), "Distance"},
      {ID_BEGIN_APPROACHES, o.SearchDuration->GetTextCtrl(), "Duration"},
      {ID_BEGIN_APPROACHES, o.SearchDistance->GetTextCtrl(), "Distance (\u00b0)"},
      {ID_BEGIN_APPROACHES, o.SearchSatEl->GetTextCtrl(), "Satellite above (\u00b0)"},
      {ID_BEGIN_APPROACHES, o.SearchStarMag->GetTextCtrl(), "Stars brighter than (mag)"},
      {ID_BEGIN_APPROACHES, o.SearchSatMag->GetTextCtrl(), "Brighter than (mag)"},
      {ID_BEGIN_CROSS, o.CrossDuration->GetTextCtrl(), "Duration"},
      {ID_BEGIN_CROSS, o.CrossDistance->GetTextCtrl(), "Star pairs closer than (\u00b0)"},
      {ID_BEGIN_CROSS, o.CrossPart->GetTextCtrl(), "Ends left out"},
      {ID_BEGIN_CROSS, o.CrossAngle->GetTextCtrl(), "Smallest crossing angle (\u00b0)"},
      {ID_BEGIN_CROSS, o.CrossMagDiff->GetTextCtrl(), "Largest magnitude difference"},
      {ID_BEGIN_CROSS, o.CrossSatEl->GetTextCtrl(), "Satellite above (\u00b0)"},
      {ID_BEGIN_CROSS, o.CrossStarMag->GetTextCtrl(), "Stars brighter than (mag)"},
      {ID_BEGIN_CROSS, o.CrossSatMag->GetTextCtrl(), "Satellite brighter than (mag)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ASSERT_NE(c.field, nullptr);
    host.boxes.clear();
    const wxString kept = c.field->GetValue();
    c.field->ChangeValue("12 x");
    const int lines = w.page->GetList()->GetLineCount();
    Click(w.page, c.beginId);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, wxString::FromUTF8("The field \"") + wxString::FromUTF8(c.caption) +
                                      "\" needs a number.");
    EXPECT_EQ(host.boxes[0].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_FALSE(w.page->IsBusy());
    EXPECT_EQ(w.page->GetList()->GetLineCount(), lines);
    EXPECT_EQ(c.field->GetValue(), "12 x");
    c.field->ChangeValue(kept);
  }
}

TEST(CalcPage, NightVisionBlackensEveryChoiceOfTheSettingsAndOffGivesTheirColoursBack) {
  WorkDir dir;
  COptions& o = dir.MakeOptions();
  FakeHost host;
  PageWindow w(&host);
  // The choices of the options dialog's settings too: a font's two, and the language's.
  auto* dialogPage = new wxPanel(w.frame);
  wxSizer* font = o.CalcFont->CreateRow(dialogPage);
  ASSERT_NE(font, nullptr);
  dialogPage->SetSizer(font);  // the page owns the row from now on, as a dialog's page would
  o.Language->CreateChoice(dialogPage);
  struct Case {
    const char* what;
    wxWindow* control;
  };
  const Case cases[] = {{"a choice of the page", o.PassSort->GetControl()},
                        {"a duration's unit", o.PassDuration->GetUnitChoice()},
                        {"a font's size", o.CalcFont->GetSizeChoice()},
                        {"a font's face", o.CalcFont->GetFaceChoice()},
                        {"the language", o.Language->GetControl()}};
  for (const Case& c : cases) ASSERT_NE(c.control, nullptr) << c.what;
  w.page->SetBackgroundColour(*wxGREEN);
  w.page->SetNightVision(true);
  EXPECT_EQ(w.page->GetBackgroundColour(), wxColour(110, 0, 0));
  for (const Case& c : cases) EXPECT_EQ(c.control->GetBackgroundColour(), *wxBLACK) << c.what;
  w.page->SetNightVision(false);
  EXPECT_EQ(w.page->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // Each control's own colour unset again: it shows the default of its kind and place.
  for (const Case& c : cases) EXPECT_FALSE(c.control->UseBgCol()) << c.what;
}

// The result lines are columns of characters: they line up under their header only in a fixed-width
// face, which the list has although the shipped settings name no face.
TEST(CalcPage, TheResultListIsInAFixedWidthFaceWhenTheSettingsNameNone) {
  WorkDir dir;
  COptions& o = dir.MakeOptions();
  ASSERT_TRUE(o.CalcFont->GetFaceName().empty());
  FakeHost host;
  PageWindow w(&host);
  const wxFont font = w.page->GetList()->GetFont();
  int narrow = 0, wide = 0, h = 0;
  w.page->GetList()->GetTextExtent("iiii1111", &narrow, &h, nullptr, nullptr, &font);
  w.page->GetList()->GetTextExtent("MMMMWWWW", &wide, &h, nullptr, nullptr, &font);
  EXPECT_EQ(narrow, wide);
  EXPECT_EQ(font.GetPointSize(), o.CalcFont->GetSize());
}

}  // namespace
