// The column setup and special-stars dialogs.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "CalcPageTestSupport.h"
#include "predictions/SetupColumnsDlg.h"
#include "predictions/StarDlg.h"
#include "settings/BoolChoiceVar.h"
#include "settings/IniFile.h"

namespace {
using namespace calctest;

wxArrayString Keys(std::initializer_list<const char*> keys) {
  wxArrayString a;
  for (const char* k : keys) a.Add(k);
  return a;
}

// The dialog makes one choice for each offered key and sets it from the current key at the same
// place. Of the five current keys the first three are looked at: tc_name is offered first and
// gives entry 1, tc_unknown is not offered and gives 0, tc_mag is offered second and gives 2.
TEST(ColumnSetup, ChoicesStartOnTheCurrentKeysAndOkStoresTheChosenOnes) {
  WorkDir dir;
  COptions& options = dir.MakeOptions();
  // A key the search does not offer, and more current keys than choices.
  CChoiceVar var("PassColumns", "Calculations", 1, false, " ", "");
  var.SetItems(Keys({"tc_name", "tc_unknown", "tc_mag", "tc_time", "tc_extra"}));
  CSetupColumnsDlg dlg(nullptr, &var, Keys({"tc_name", "tc_mag", "tc_time"}));
  const auto& choices = dlg.GetChoices();
  // Asserted, not just expected, because the lines below index the three choices.
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0]->GetSelection(), 1);  // tc_name
  EXPECT_EQ(choices[1]->GetSelection(), 0);  // unknown key: the empty entry, by place
  EXPECT_EQ(choices[2]->GetSelection(), 2);  // tc_mag
  // Three offered keys plus the empty entry at 0, so entry n stands for offered key n - 1.
  EXPECT_EQ(choices[0]->GetCount(), 4u);
  // The same column twice is allowed; the extra current keys are dropped.
  choices[1]->SetSelection(1);
  wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
  dlg.OnOk(ok);
  // Entries 1, 1 and 2 are turned back into keys, not captions; tc_extra had no choice to keep it.
  EXPECT_EQ(var.GetItems(), Keys({"tc_name", "tc_name", "tc_mag"}));
  EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
  // The variable's line is saved into its buffer.
  CIniFile* ini = options.GetIniFile("Calculations");
  ASSERT_NE(ini, nullptr);
  bool found = false;
  // The blank after the name keeps a longer name with the same beginning from matching.
  for (size_t i = 0; i < ini->GetLineCount(); ++i) found = found || ini->GetLine(i).StartsWith("PassColumns ");
  EXPECT_TRUE(found);
}

TEST(ColumnSetup, TheEmptyEntryIsFoundInAnyLanguage) {
  WorkDir dir;
  // Written into the temporary copy before the options are made, so that the dialog finds these
  // captions and not the shipped ones.
  kvtest::WriteFile(dir / "Languages/english/lang.dat", "tc_empty = leer\ntc_name = Name\n");
  dir.MakeOptions();
  CChoiceVar var("PassColumns", "null", 1, false, " ", "");
  var.SetItems(Keys({"tc_gone"}));
  CSetupColumnsDlg dlg(nullptr, &var, Keys({"tc_name"}));
  EXPECT_EQ(dlg.GetChoices()[0]->GetSelection(), 0);
  EXPECT_EQ(dlg.GetChoices()[0]->GetString(0), "leer");
}

// Collects the messages instead of showing them, so no box waits for a user and a test can count
// the refusals.
class QuietStarDlg : public CStarDlg {
 public:
  using CStarDlg::CStarDlg;
  void ShowMessage(const wxString& text) override { messages.push_back(text); }
  std::vector<wxString> messages;
};

// Sets all four fields every time, so nothing left by an earlier entry or by SelectLine gets into
// the new one.
void Add(QuietStarDlg& dlg, const char* hd, const char* hr, const char* sao, const char* name) {
  dlg.GetField(ID_STARDLG_HD)->SetValue(hd);
  dlg.GetField(ID_STARDLG_HR)->SetValue(hr);
  dlg.GetField(ID_STARDLG_SAO)->SetValue(sao);
  dlg.GetField(ID_STARDLG_NAME)->SetValue(name);
  wxCommandEvent add;
  dlg.OnAdd(add);
}

TEST(SpecialStars, AddingRenamingLabelsAndOk) {
  WorkDir dir;
  dir.MakeOptions();
  // Declared before the dialog, which works on it through a pointer until OK. A number of -1 is
  // one not given, so the label falls to HR.
  std::vector<StarIdEntry> engineList{StarIdEntry(7, -1, -1, "Seven")};
  QuietStarDlg dlg(nullptr, wxID_ANY, " ", wxDefaultPosition, wxSize(400, 500), wxDEFAULT_DIALOG_STYLE, &engineList);
  ASSERT_EQ(dlg.GetLineCount(), 1);
  EXPECT_EQ(dlg.GetLineText(0), "HR  7        Seven");
  Add(dlg, "", "5", "", "A");
  Add(dlg, "", "5", "", "B");  // same HR: renamed
  EXPECT_EQ(dlg.GetLineCount(), 2);
  EXPECT_EQ(dlg.GetLineText(1), "HR  5        B");
  Add(dlg, "10", "6", "", "Both");  // HD wins the label
  EXPECT_EQ(dlg.GetLineText(2), "HD  10       Both");
  dlg.SelectLine(2);
  EXPECT_EQ(dlg.GetField(ID_STARDLG_HD)->GetValue(), "10");
  // Only the number in the label comes back; the 6 typed for HR does not.
  EXPECT_EQ(dlg.GetField(ID_STARDLG_HR)->GetValue(), "");
  Add(dlg, "", "", "0", "Zero");  // 0 is a given number
  EXPECT_EQ(dlg.GetLineText(3), "SAO 0        Zero");
  Add(dlg, "", "", "0", "Renamed");
  // The 0 matches the entry just added, so its line is rewritten and none is added. The name still
  // starts at the same column.
  EXPECT_EQ(dlg.GetLineText(3), "SAO  0       Renamed");
  Add(dlg, "", "", "", "Nothing");
  // Without any number the entry is refused with one message, and the count stays at four.
  EXPECT_EQ(dlg.messages.size(), 1u);
  EXPECT_EQ(dlg.GetLineCount(), 4);
  Add(dlg, "", "9", "", "A name of forty characters, much too long");
  // A long name is cut to 31 characters, not refused.
  EXPECT_EQ(dlg.GetEntry(4).GetName().length(), 31u);
  dlg.DeleteLine(0);
  EXPECT_EQ(engineList.size(), 1u);  // untouched until OK
  wxCommandEvent ok;
  dlg.OnOk(ok);
  // Five entries less the deleted first one, so the HR 5 entry moves up to index 0.
  ASSERT_EQ(engineList.size(), 4u);
  EXPECT_EQ(engineList[0].hr, 5);
  EXPECT_EQ(engineList[1].hd, 10);
  EXPECT_EQ(engineList[2].sao, 0);
}

TEST(SpecialStars, CancelAndTheCloseBoxLeaveTheListAsItWas) {
  WorkDir dir;
  dir.MakeOptions();
  std::vector<StarIdEntry> engineList{StarIdEntry(1, 2, 3, "One")};
  {
    QuietStarDlg dlg(nullptr, wxID_ANY, " ", wxDefaultPosition, wxSize(400, 500), wxDEFAULT_DIALOG_STYLE,
                     &engineList);
    Add(dlg, "44", "", "", "New");
    dlg.DeleteLine(0);
    wxCommandEvent cancel;
    dlg.OnCancel(cancel);
  }
  {
    // Closed by its close box: no handler of its own runs; the entries go with the dialog.
    QuietStarDlg dlg(nullptr, wxID_ANY, " ", wxDefaultPosition, wxSize(400, 500), wxDEFAULT_DIALOG_STYLE,
                     &engineList);
    Add(dlg, "45", "", "", "Other");
    wxCommandEvent clear;
    dlg.OnClear(clear);
    EXPECT_EQ(dlg.GetLineCount(), 0);
    dlg.Close();
  }
  // Checked after both dialogs are destroyed, so a write to the list during their destruction
  // would show too.
  ASSERT_EQ(engineList.size(), 1u);
  EXPECT_EQ(engineList[0].GetName(), "One");
}

}  // namespace
