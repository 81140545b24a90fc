// The calculations page: its search pages, the settings it keeps, and the checks before a search.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "CalcPageTestSupport.h"
#include "predictions/GUIList.h"
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/IniFile.h"
#include "settings/IntVar.h"
#include "settings/SettingControls.h"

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

TEST(CalcPage, BuildsFivePagesAndOnlySearchesThatExistCanBegin) {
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
    EXPECT_EQ(w.page->GetBeginButton(kind)->IsEnabled(), CGUIPanel::IsSearchAvailable(kind)) << k;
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
  // The bodies of the transit page: all, then nine bodies.
  EXPECT_EQ(o.TransitObjects->GetItems().size(), 10u);
  EXPECT_EQ(o.TransitObjects->GetItems()[0], o.Translate("string_allobj"));
  // The bodies come named in the user's language once, not looked up a second time by their caption.
  EXPECT_EQ(o.TransitObjects->GetItems()[1], o.Translate("string_sun"));
  EXPECT_EQ(o.TransitObjects->GetItems()[9], o.Translate("string_neptune"));
  EXPECT_TRUE(o.GetMessages().empty()) << o.GetMessages()[0];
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
  struct Case {
    const char* satEl;
    const char* sunEl;
    bool windowOn;
    const char* windowEnd;
    const char* message;  // empty: no message
  } cases[] = {
      {"90.5", "-6", false, "", "msgbox_minEl"},
      {"-1", "-6", false, "", "msgbox_minEl"},
      {"10", "90.5", false, "", "msgbox_sunEl"},
      {"10", "-91", false, "", "msgbox_sunEl"},
      {"10", "-6", true, "", "msgbox_timewindow"},
      {"abc", "-6", false, "", ""},  // does not read: silently nothing
      {"95", "95", true, "", "msgbox_minEl"},  // only the first failing check is reported
  };
  for (const Case& c : cases) {
    host.boxes.clear();
    o.PassSatEl->GetTextCtrl()->ChangeValue(c.satEl);
    o.PassSunEl->GetTextCtrl()->ChangeValue(c.sunEl);
    o.PassTimeWindow->GetCheckBox()->SetValue(c.windowOn);
    o.PassTimeWindow->GetMinField()->ChangeValue("20:00");
    o.PassTimeWindow->GetMaxField()->ChangeValue(c.windowEnd);
    int lines = w.page->GetList()->GetLineCount();
    Click(w.page, ID_BEGIN_PASSES);
    if (*c.message) {
      ASSERT_EQ(host.boxes.size(), 1u) << c.satEl << " " << c.sunEl;
      EXPECT_EQ(host.boxes[0].text, o.Translate(c.message));
      EXPECT_EQ(host.boxes[0].caption, "");
      EXPECT_EQ(host.boxes[0].style, wxOK | wxICON_EXCLAMATION);
    } else {
      EXPECT_TRUE(host.boxes.empty());
    }
    EXPECT_FALSE(w.page->IsBusy());
    EXPECT_EQ(w.page->GetList()->GetLineCount(), lines);
    EXPECT_EQ(w.page->GetBeginButton(SearchKind::Passes)->GetLabel(), o.Translate("PassesPanel_begin_btn"));
    EXPECT_TRUE(w.page->GetFindBox()->IsEnabled());
  }
  EXPECT_EQ(host.clockStops, 7);  // every Begin stops the clock first
}

TEST(CalcPage, NightVisionOffLeavesTheButtonFaceColour) {
  WorkDir dir;
  dir.MakeOptions();
  FakeHost host;
  PageWindow w(&host);
  w.page->SetBackgroundColour(*wxGREEN);
  w.page->SetNightVision(true);
  EXPECT_EQ(w.page->GetBackgroundColour(), wxColour(110, 0, 0));
  w.page->SetNightVision(false);
  EXPECT_EQ(w.page->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

}  // namespace
