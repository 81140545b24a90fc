// The find-star dialog under a display, on the shipped star names and bright-star catalogue with
// small SKY2000 and Tycho-2 files: the four ways to name a star, the number checks, the horizon, the
// completion of the name boxes and the main window's command.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <memory>

#include "../../astro/StarTestSupport.h"
#include "GuiTestSupport.h"
#include "ToolTestSupport.h"
#include "astro/StarCatalog.h"
#include "astro/StarNames.h"
#include "settings/Options.h"
#include "views/FindStarDlg.h"

namespace {

using Outcome = CFindStarDlg::Outcome;

// Messages are recorded instead of shown.
class RecordingFindStarDlg : public CFindStarDlg {
 public:
  using CFindStarDlg::CFindStarDlg;
  // Holds the message keys in the order they came, not the translated texts, so the tests don't
  // depend on the wording.
  std::vector<wxString> messages;

 protected:
  // Replacing the box keeps Find() from waiting for somebody to close it.
  void ShowMessage(const wxString& key) override { messages.push_back(key); }
};

// Degrees. Both generated catalogue files place their star here, so a search in them must lead to
// the same point of the sky as the bright-star catalogue.
constexpr double kSiriusRa = 101.2871553, kSiriusDec = -16.7161159;

// Builds a small star directory, the options, an engine and a view for each test. The globals
// point at objects the fixture owns, and host.time decides whether Sirius is up when a dialog
// searches.
class FindStarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assertions.Begin();
    for (const char* f : {"StarCatalogs/BSC/bsc.cat", "StarCatalogs/refs.dat", "StarCatalogs/cons.dat",
                          "Languages/english/connames.dat", "Languages/english/starnames.dat",
                          "Languages/english/alp.dat"})
      sky.CopyShipped(f);
    sky.Put("StarCatalogs/Sky2000/sky2000.cat", startest::SkyBytes({startest::Sky(151881, kSiriusRa, kSiriusDec, -1.4)}));
    // Tyc gets the zone before it is used for the file name and for the row of gsc.dat, so the
    // star, its file and the index agree on one zone.
    int zone = 0;
    const catlayout::Tycho2Star tyc = startest::Tyc(5949, 2777, kSiriusRa, kSiriusDec, -1.4, zone);
    sky.Put("StarCatalogs/Tycho2/" + catlayout::Tycho2ZoneFileName(zone), startest::TycBytes({tyc}));
    // The row's numbers enclose the star: 5949 lies in 5949 to 5949 and 2777 in 2700 to 2800. The
    // absent 2778 lies inside as well.
    sky.Put("StarCatalogs/Tycho2/gsc.dat", std::to_string(zone) + " 5949 5949 2700 2800\n");
    sky.Put("Languages/english/lang.dat", kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
    sky.MakeDir("Ini");
    options = std::make_unique<COptions>();
    // The global is set before the engine is built, so the options are in place for it.
    g_options = options.get();
    engine = std::make_unique<CAstroEngine>(startest::Switches(true, true, true));
    g_astroEngine = engine.get();
    frame = new wxFrame(nullptr, wxID_ANY, "views");
    view = new tooltest::ToolView(frame);
    host.activeView = view;
    // Sirius's altitude at the observer on the equator, hour by hour over a day: one time well above
    // the horizon and one well below.
    STAR* sirius = engine->GetBSC()->FindByHR(2491);
    // A later hour overwrites an earlier one, so the last fitting hour stays. Seen from the
    // equator, Sirius climbs to about 90 - 16.7 = 73 degrees and sinks as far below, so hourly
    // steps of some 15 degrees meet both limits.
    for (int h = 0; h < 24; ++h) {
      const double jd = 2460000.5 + h / 24.0;
      engine->UpdateStar(jd, sirius);
      if (sirius->altitude > 30) up = jd;
      if (sirius->altitude < -30) down = jd;
    }
    // 0.0 means that no hour fitted; without both times the horizon test would prove nothing.
    ASSERT_NE(up, 0.0);
    ASSERT_NE(down, 0.0);
    // Tests start with Sirius up; one that needs it down changes host.time itself.
    host.time = up;
  }
  void TearDown() override {
    // wxWidgets windows go through Destroy() rather than delete, and the view goes with the frame
    // as its child.
    frame->Destroy();
    // Cleared only if it still points at this fixture's engine, and before that engine is freed,
    // so the global neither dangles nor loses somebody else's object.
    if (g_astroEngine == engine.get()) g_astroEngine = nullptr;
    engine.reset();
    if (g_options == options.get()) g_options = nullptr;
    options.reset();
    assertions.End();
  }
  // Opens a dialog ready for Find(). Setting a radio box from code sends no event, so
  // UpdateControls() has to be called by hand to bring the other controls in line with the method.
  std::unique_ptr<RecordingFindStarDlg> Open(const char* catalogue, int method) {
    auto dlg = std::make_unique<RecordingFindStarDlg>(frame, view, wxID_ANY, catalogue);
    dlg->GetMethodBox()->SetSelection(method);
    dlg->UpdateControls();
    return dlg;
  }

  kvtest::ToolkitAssertions assertions;
  startest::SkyDir sky;
  std::unique_ptr<COptions> options;
  std::unique_ptr<CAstroEngine> engine;
  tooltest::FakeHost host;
  // Not owned by a smart pointer: TearDown destroys the frame, and the view with it.
  wxFrame* frame = nullptr;
  tooltest::ToolView* view = nullptr;
  // Julian dates found by SetUp, with Sirius more than 30 degrees above and below the horizon.
  double up = 0.0, down = 0.0;
};

// The cases sit on the edges of the ranges: 10000 and 300000 are still searched, 10001 and 300001
// are refused. Blanks around a number are ignored. An empty TYC1 or TYC2 ends the search silently,
// while an empty TYC3 is a wrong number.
TEST_F(FindStarTest, NumbersOutsideTheirCatalogueRangeAreRefused) {
  struct Case {
    const char* catalogue;
    // The count picks the controls: one entry goes to the number field, three go to the TYC fields
    // in order.
    std::vector<const char*> fields;  // the number field, or TYC1, TYC2, TYC3
    Outcome outcome;
  };
  const Case cases[] = {
      {"BSC", {"0"}, Outcome::kWrongNumber},
      {"BSC", {"10001"}, Outcome::kWrongNumber},
      {"BSC", {"12x"}, Outcome::kWrongNumber},
      {"BSC", {""}, Outcome::kWrongNumber},
      {"BSC", {"10000"}, Outcome::kNotFound},  // in range, searched, no such star
      {"BSC", {" 2491 "}, Outcome::kShown},
      {"SKY2000", {"300000"}, Outcome::kNotFound},
      {"SKY2000", {"300001"}, Outcome::kWrongNumber},
      {"SKY2000", {"151881"}, Outcome::kShown},
      {"TYCHO2", {"5949", "2777", "4"}, Outcome::kWrongNumber},
      {"TYCHO2", {"9538", "1", "1"}, Outcome::kWrongNumber},
      {"TYCHO2", {"1", "12122", "1"}, Outcome::kWrongNumber},
      {"TYCHO2", {"5949", "2777", ""}, Outcome::kWrongNumber},
      {"TYCHO2", {"", "2777", "1"}, Outcome::kNothing},  // no message, no search
      {"TYCHO2", {"5949", " ", "1"}, Outcome::kNothing},
      {"TYCHO2", {"5949", "2778", "1"}, Outcome::kNotFound},
      {"tycho2", {" 5949", "2777 ", "1"}, Outcome::kShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.catalogue << " " << c.fields[0]);
    auto dlg = Open(c.catalogue, CFindStarDlg::kNumber);
    for (size_t i = 0; i < c.fields.size(); ++i)
      (c.fields.size() == 1 ? dlg->GetNumberField() : dlg->GetTycField(static_cast<int>(i)))->SetValue(c.fields[i]);
    // The view lives through all the cases, so each one is judged by the increase and not by the
    // total.
    const int shownBefore = view->lookAndUpdates;
    EXPECT_EQ(dlg->Find(), c.outcome);
    // Outcomes missing from this map, kShown and kNothing here, must leave the user without a
    // message.
    const std::map<Outcome, const char*> keys = {{Outcome::kWrongNumber, "msgbox_wrongnum"},
                                                 {Outcome::kNotFound, "Findstardlg_notfound_string"}};
    if (keys.count(c.outcome)) {
      ASSERT_EQ(dlg->messages.size(), 1u);
      EXPECT_EQ(dlg->messages[0], keys.at(c.outcome));
    } else {
      EXPECT_TRUE(dlg->messages.empty());
    }
    EXPECT_EQ(view->lookAndUpdates - shownBefore, c.outcome == Outcome::kShown ? 1 : 0);
  }
}

TEST_F(FindStarTest, EachWayOfNamingFindsSiriusAndTurnsTheViewToIt) {
  STAR* sirius = engine->GetBSC()->FindByHR(2491);
  // The expected direction, worked out for the same time that host.time gives the dialog.
  engine->UpdateStar(up, sirius);
  struct Case {
    const char* catalogue;
    int method;
    std::string target;  // catalogue and number of the target
  };
  const Case cases[] = {
      {"BSC", CFindStarDlg::kCommonName, "HR: 2491"},
      {"BSC", CFindStarDlg::kBayer, "HR: 2491"},
      {"BSC", CFindStarDlg::kFlamsteed, "HR: 2491"},
      {"SKY2000", CFindStarDlg::kCommonName, "SAO: 151881"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.catalogue << " method " << c.method);
    auto dlg = Open(c.catalogue, c.method);
    const int canisMajor = dlg->GetConstellationBox()->FindString("Canis Major");
    ASSERT_NE(canisMajor, wxNOT_FOUND);
    // The Bayer case needs no more than this, because its letter box already stands at Alpha.
    dlg->GetConstellationBox()->SetSelection(canisMajor);
    // Odd capitals on purpose: a common name is found whatever its case.
    if (c.method == CFindStarDlg::kCommonName) dlg->GetNameBox()->SetValue("sIRIUS");
    if (c.method == CFindStarDlg::kFlamsteed) dlg->GetLetterBox()->SetSelection(8);  // 9 CMa
    // Otherwise the name left by the case before could satisfy the check.
    view->targetName.clear();
    ASSERT_EQ(dlg->Find(), Outcome::kShown);
    EXPECT_TRUE(dlg->messages.empty());
    // Compares the start of the name and the number separately: "HR: 2491" splits into "HR:" and
    // "2491", "SAO: 151881" into "SAO" and " 151881".
    EXPECT_TRUE(view->targetName.StartsWith(c.target.substr(0, 3)) && view->targetName.Contains(c.target.substr(4)))
        << view->targetName;
    EXPECT_NEAR(view->lookAltitude, sirius->altitude, 0.01);
    EXPECT_NEAR(view->lookAzimuth, sirius->azimuth, 0.01);
  }
  // Beta CMa is not Sirius; a superscript it does not carry finds nothing.
  auto dlg = Open("BSC", CFindStarDlg::kBayer);
  dlg->GetConstellationBox()->SetValue("Canis Major");
  // Entry 0 is "-", no superscript, so entry 3 asks for a real one.
  dlg->GetSuperscriptBox()->SetSelection(3);
  EXPECT_EQ(dlg->Find(), Outcome::kNotFound);
}

// One dialog searches twice with the same name. Only host.time changes in between, so Find() must
// read the clock at each call.
TEST_F(FindStarTest, AStarBelowTheHorizonLeavesTheViewUntilTheClockBringsItUp) {
  auto dlg = Open("BSC", CFindStarDlg::kCommonName);
  dlg->GetNameBox()->SetValue("Sirius");
  host.time = down;
  EXPECT_EQ(dlg->Find(), Outcome::kBelowHorizon);
  ASSERT_EQ(dlg->messages.size(), 1u);
  EXPECT_EQ(dlg->messages[0], "Findstardlg_notshown_string");
  // A star that is down neither turns the view nor becomes its target.
  EXPECT_EQ(view->lookAndUpdates, 0);
  EXPECT_EQ(view->targetStars, 0);
  host.time = up;
  EXPECT_EQ(dlg->Find(), Outcome::kShown);
  EXPECT_EQ(view->lookAndUpdates, 1);
  EXPECT_EQ(view->targetStars, 1);
}

TEST_F(FindStarTest, NamesWithoutTheCatalogueNumberFindNothing) {
  // The shipped cross-references give Sirius no Tycho number.
  auto dlg = Open("TYCHO2", CFindStarDlg::kCommonName);
  dlg->GetNameBox()->SetValue("Sirius");
  EXPECT_EQ(dlg->Find(), Outcome::kNotFound);
  auto unknown = Open("BSC", CFindStarDlg::kCommonName);
  unknown->GetNameBox()->SetValue("No such star");
  EXPECT_EQ(unknown->Find(), Outcome::kNotFound);
  // Covers both dialogs, as they share the view.
  EXPECT_EQ(view->lookAndUpdates, 0);
}

TEST_F(FindStarTest, ACatalogueThatDidNotLoadIsSaidSo) {
  // The assignment frees the engine that g_astroEngine still points to, so the global must be set
  // again before a dialog is opened.
  engine = std::make_unique<CAstroEngine>(startest::Switches(true, false, false));
  g_astroEngine = engine.get();
  for (const char* catalogue : {"SKY2000", "TYCHO2"}) {
    auto dlg = Open(catalogue, CFindStarDlg::kCommonName);
    dlg->GetNameBox()->SetValue("Sirius");
    EXPECT_EQ(dlg->Find(), Outcome::kNoCatalogue) << catalogue;
    ASSERT_EQ(dlg->messages.size(), 1u);
    EXPECT_EQ(dlg->messages[0], "Findstardlg_nocatalog_string");
  }
}

TEST_F(FindStarTest, ControlsFollowTheMethodAndDesignationsRefillTheLetterBox) {
  auto dlg = Open("TYCHO2", CFindStarDlg::kCommonName);
  EXPECT_EQ(dlg->GetMethodBox()->GetCount(), 4u);
  // The caption of the number method follows the catalogue: TYC here, SAO for SKY2000.
  EXPECT_EQ(dlg->GetMethodBox()->GetString(3), "TYC");
  EXPECT_TRUE(dlg->GetNameBox()->IsEnabled());
  EXPECT_FALSE(dlg->GetLetterBox()->IsEnabled());
  EXPECT_FALSE(dlg->GetTycField(0)->IsEnabled());
  // The "-" for no superscript and nine others.
  EXPECT_EQ(dlg->GetSuperscriptBox()->GetCount(), 10u);
  EXPECT_EQ(dlg->GetSuperscriptBox()->GetValue(), "-");
  EXPECT_EQ(dlg->GetConstellationBox()->GetSelection(), 0);

  dlg->GetMethodBox()->SetSelection(CFindStarDlg::kBayer);
  dlg->UpdateControls();
  EXPECT_TRUE(dlg->GetLetterBox()->IsEnabled());
  EXPECT_TRUE(dlg->GetSuperscriptBox()->IsEnabled());
  EXPECT_TRUE(dlg->GetConstellationBox()->IsEnabled());
  EXPECT_FALSE(dlg->GetNameBox()->IsEnabled());
  EXPECT_EQ(dlg->GetLetterBox()->GetCount(), 24u);
  EXPECT_EQ(dlg->GetLetterBox()->GetValue(), "Alpha");

  dlg->GetMethodBox()->SetSelection(CFindStarDlg::kFlamsteed);
  dlg->UpdateControls();
  EXPECT_FALSE(dlg->GetSuperscriptBox()->IsEnabled());
  // Entry i holds the number i + 1, so the last index, 253, reads "254".
  EXPECT_EQ(dlg->GetLetterBox()->GetCount(), 254u);
  EXPECT_EQ(dlg->GetLetterBox()->GetValue(), "1");
  EXPECT_EQ(dlg->GetLetterBox()->GetString(253), "254");

  dlg->GetMethodBox()->SetSelection(CFindStarDlg::kNumber);
  dlg->UpdateControls();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(dlg->GetTycField(i)->IsEnabled());
  EXPECT_FALSE(dlg->GetLetterBox()->IsEnabled());
  kvtest::SaveScreenshot(dlg.get(), "find_star_tycho");
}

TEST_F(FindStarTest, TypingCompletesToTheFirstSortedNameWithoutRegardToCase) {
  auto dlg = Open("BSC", CFindStarDlg::kCommonName);
  CComboBox* box = dlg->GetNameBox();
  // Taken from the box itself, so the test holds for whatever names the shipped file lists first
  // under "SI".
  wxString expected;
  for (unsigned int i = 0; i < box->GetCount() && expected.empty(); ++i)
    if (box->GetString(i).Upper().StartsWith("SI")) expected = box->GetString(i);
  ASSERT_FALSE(expected.empty());

  // As typed: the text so far with the insertion point after it.
  box->ChangeValue("si");
  box->SetInsertionPointEnd();
  // The text already contains the letter, as it does when a key is released; the key code only
  // tells that a character was typed.
  EXPECT_TRUE(box->Complete('I'));
  EXPECT_EQ(box->GetValue(), expected);
  long from = 0, to = 0;
  box->GetSelection(&from, &to);
  // The added tail is selected, from 2 to the end, so the next letter typed replaces it.
  EXPECT_EQ(from, 2);
  EXPECT_EQ(to, static_cast<long>(expected.length()));

  // A key that is no character, and a prefix no name has, leave the text alone.
  box->ChangeValue("si");
  box->SetInsertionPointEnd();
  // If Backspace completed too, a deleted letter would come straight back.
  EXPECT_FALSE(box->Complete(WXK_BACK));
  EXPECT_EQ(box->GetValue(), "si");
  box->ChangeValue("qqq");
  box->SetInsertionPointEnd();
  EXPECT_FALSE(box->Complete('Q'));
  EXPECT_EQ(box->GetValue(), "qqq");

  // The key event: consumed when completed, passed on otherwise.
  box->ChangeValue("si");
  box->SetInsertionPointEnd();
  // The handler is called directly with an event made by hand, so no keyboard focus is needed.
  wxKeyEvent key(wxEVT_KEY_UP);
  key.m_keyCode = 'I';
  box->OnKeyUp(key);
  EXPECT_FALSE(key.GetSkipped());
  EXPECT_EQ(box->GetValue(), expected);
  wxKeyEvent other(wxEVT_KEY_UP);
  other.m_keyCode = WXK_LEFT;
  box->OnKeyUp(other);
  EXPECT_TRUE(other.GetSkipped());
}

TEST_F(FindStarTest, CommandOpensTheCataloguesDialogOnTheShownViewOnly) {
  // Without a view the command returns 0 and opens nothing; a modal dialog here would hang the
  // test.
  EXPECT_EQ(RunFindStarDialog(frame, nullptr, "BSC"), 0);
  // Filled while the dialog is open and checked after it has closed.
  wxString title, numberCaption;
  const bool seen = tooltest::DriveModal<CFindStarDlg>(
      [&] { EXPECT_EQ(RunFindStarDialog(frame, view, "SKY2000"), wxID_CANCEL); },
      [&](CFindStarDlg& dlg) {
        title = dlg.GetTitle();
        numberCaption = dlg.GetMethodBox()->GetString(3);
        kvtest::SaveScreenshot(&dlg, "find_star_sky2000");
        EXPECT_EQ(dlg.GetMethodBox()->GetSelection(), CFindStarDlg::kCommonName);
        // Close ends the dialog with wxID_CANCEL, the result expected of the command above.
        kvtest::Press(&dlg, CFindStarDlg::ID_CLOSE);
      });
  EXPECT_TRUE(seen);
  EXPECT_EQ(title, "Find star");
  EXPECT_EQ(numberCaption, "SAO");
}

}  // namespace
