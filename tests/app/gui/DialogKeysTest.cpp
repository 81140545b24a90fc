// The keys of every dialog the program opens, pressed on the keyboard as the user presses them: Escape
// closes the dialog as its Cancel (or Close) does and stores nothing; Enter in a one-line field presses
// its OK (or its main action), while a field of several lines and a table cell being edited keep Enter;
// after a box or a progress window over a dialog the keyboard is back in the dialog; Tab goes from
// field to field. The toolkit writes nothing on the error output meanwhile.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>


#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FileStates.h"
#include "DialogPlaces.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "ViewPages.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "app/AppMessages.h"
#include "app/CalcPage.h"
#include "app/CommandIds.h"
#include "app/EventDlg.h"
#include "app/FindSatDlg.h"
#include "app/KestravonFrame.h"
#include "app/MessageLog.h"
#include "app/OptionsDlg.h"
#include "app/TimeDlg.h"
#include "app/TimeSliderDlg.h"
#include "astro/AstroEngine.h"
#include "astro/Planet.h"
#include "astro/StarCatalog.h"
#include "catalogue/SatDlg.h"
#include "catalogue/SatInfoDlg.h"
#include "catalogue/TleInfoDlg.h"
#include "catalogue/SatList.h"
#include "core/JulianDate.h"
#include "core/TypedDate.h"
#include "download/gui/DownloadDlg.h"
#include "predictions/GUIList.h"
#include "predictions/SetupColumnsDlg.h"
#include "predictions/StarDlg.h"
#include "satellites/ElementFiles.h"
#include "observations/MeasDialogs.h"
#include "observations/MeasDlg.h"
#include "observations/Measurement.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/Boxes.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/Grid.h"
#include "settings/IntVar.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/TimeTickVar.h"
#include "settings/VisMagVar.h"
#include "views/FinderDlg.h"
#include "views/FovCenterDlg.h"
#include "views/ViewCommands.h"

namespace {

using kvtest::HasKeyboard;
using kvtest::PressKey;
using kvtest::SendMenuCommand;
using kvtest::TypeInto;
using kvtest::TypeText;

// ---- What a dialog may have written ----

using apptest::Files;
using apptest::ReadFiles;

// The settings the program holds in memory reach their files, as at its end.
void FlushSettings() {
  wxString error;
  ASSERT_TRUE(g_options->FlushIniFiles(&error)) << error;
}

// The files that differ between the two states, by name, with the lines that differ.
std::string Changed(const Files& before, const Files& after) {
  return apptest::Describe(apptest::Written(before, after));
}

// ---- Dialogs and their endings ----

// A dialog of GTK's own (a message box, the colour and font choosers) runs GTK's loop and says it has
// ended by a response; the toolkit's dialogs end their modal loop.
struct Ending {
  explicit Ending(wxDialog* dialog) : dialog(dialog), native(!dialog->IsModal()) {
    if (native && dialog->GetHandle() && GTK_IS_DIALOG(dialog->GetHandle()))
      g_signal_connect(dialog->GetHandle(), "response", G_CALLBACK(OnResponse), &responded);
  }
  ~Ending() {
    if (native && dialog->GetHandle())
      g_signal_handlers_disconnect_by_data(dialog->GetHandle(), &responded);
  }
  bool Ended() const { return native ? responded : !dialog->IsModal(); }
  // Ends a dialog that a key left open, so that the test goes on.
  void Force() {
    if (Ended()) return;
    if (native)
      gtk_dialog_response(GTK_DIALOG(dialog->GetHandle()), GTK_RESPONSE_CANCEL);
    else
      dialog->EndModal(wxID_CANCEL);
  }
  static void OnResponse(GtkDialog*, gint, gpointer flag) { *static_cast<bool*>(flag) = true; }

  wxDialog* dialog;
  bool native;
  bool responded = false;
};

std::string NameOf(wxDialog* dialog) {
  const wxString title = dialog->GetTitle();
  return wxString(dialog->GetClassInfo()->GetClassName()).utf8_string() + " \"" + title.utf8_string() + "\"";
}

// The dialogs that come while the object lives (message boxes aside), each run as for the user: once
// one is on the screen
// with the keyboard, `act` runs inside its modal loop with the dialog, its place in the order of
// coming (0 for the first) and a wait for its end. A dialog still open after its act is ended, so that
// a faulty dialog fails the test instead of hanging it.
class ActOnEach : public wxModalDialogHook {
 public:
  using WaitForEnd = std::function<bool()>;
  using Act = std::function<void(wxDialog* dialog, size_t index, const WaitForEnd& ended)>;
  explicit ActOnEach(Act act) : m_act(std::move(act)) { Register(); }
  ~ActOnEach() override { Unregister(); }

  struct Seen {
    std::string name;
    bool hadKeyboard = false;
    bool endedByAct = false;  // within its act, not by the test's fallback
    int code = 0;             // the code it ended with
    bool titled = false;      // shown with a title that is not blank
  };
  std::vector<Seen> seen;

 protected:
  int Enter(wxDialog* shown) override {
    if (dynamic_cast<wxMessageDialogBase*>(shown)) return wxID_NONE;  // answered elsewhere
    // The toolkit's file chooser announces itself twice, from its own class and from the dialog's.
    if (m_index.count(shown)) return wxID_NONE;
    const size_t index = seen.size();
    seen.push_back({NameOf(shown)});
    // As the window system shows it: the toolkit does not know the title of GTK's own choosers.
    const char* title = shown->GetHandle() ? gtk_window_get_title(GTK_WINDOW(shown->GetHandle())) : nullptr;
    seen.back().titled = title && !wxString::FromUTF8(title).Strip(wxString::both).empty();
    m_index[shown] = index;
    shown->CallAfter([this, shown, index] {
      Ending ending(shown);
      shown->Raise();
      seen[index].hadKeyboard = kvtest::WaitUntil([shown] { return HasKeyboard(shown); });
      if (seen[index].hadKeyboard)
        m_act(shown, index, [&ending] { return kvtest::WaitUntil([&] { return ending.Ended(); }, 10.0); });
      seen[index].endedByAct = ending.Ended();
      ending.Force();
    });
    return wxID_NONE;
  }
  void Exit(wxDialog* shown) override {
    auto it = m_index.find(shown);
    if (it == m_index.end()) return;
    seen[it->second].code = shown->GetReturnCode();
    m_index.erase(it);
  }

 private:
  Act m_act;
  std::map<wxDialog*, size_t> m_index;
};

// Every dialog that comes is answered with Escape; the first may first open others (`inside`).
ActOnEach::Act PressEscape(std::function<void(wxDialog*)> inside = nullptr) {
  return [inside](wxDialog* dialog, size_t index, const ActOnEach::WaitForEnd& ended) {
    if (index == 0 && inside) inside(dialog);
    PressKey(WXK_ESCAPE);
    ended();
  };
}

// A pop-up menu of a view is answered with the item `choose`, as a click on it sends it.
struct PopupAnswers {
  int choose = 0;
  PopupAnswers() {
    GetViewInteractionHooks().popupMenu = [this](wxWindow& window, wxMenu& menu, const wxPoint&) {
      wxMenuInvokingWindowSetter setter(menu, &window);
      menu.SendEvent(choose);
    };
  }
  ~PopupAnswers() { GetViewInteractionHooks() = ViewInteractionHooks(); }
};

// Opens a dialog with `open`, and `act` acts in it and in the dialogs it opens; the toolkit's error
// output meanwhile is returned. The first dialog had the keyboard and its act ended it.
std::string ActInDialog(const std::function<void()>& open, ActOnEach::Act act) {
  kvtest::ErrorOutput output;
  ActOnEach each(std::move(act));
  open();
  kvtest::LetLateWordsArrive();
  EXPECT_FALSE(each.seen.empty()) << "no dialog came";
  if (!each.seen.empty()) {
    EXPECT_TRUE(each.seen[0].hadKeyboard);
    EXPECT_TRUE(each.seen[0].endedByAct) << "the keys left the dialog open";
  }
  return output.Text();
}

// The notebook pages holding the control are brought to the front, in its own window only: a page of
// the main window brought forward would take the keyboard from the dialog.
void BringForward(wxWindow* control) {
  for (wxWindow* w = control; w && !w->IsTopLevel() && w->GetParent(); w = w->GetParent())
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(w->GetParent())) book->SetSelection(book->FindPage(w));
}

struct DialogKeys : ::testing::Test {
  apptest::WorkDir dir;
  int iss = -1;
  void SetUp() override {
    ASSERT_TRUE(dir.Start());
    g_mainFrame->StopTimeRun();
    iss = apptest::SatelliteIndex(25544);
    ASSERT_GE(iss, 0);
  }
  void TearDown() override { dir.Close(); }
  void Show(wxWindow* page) {
    wxNotebook* pages = g_mainFrame->GetNotebook();
    pages->SetSelection(pages->FindPage(page));
    ASSERT_TRUE(kvtest::WaitUntil([&] { return page->IsShownOnScreen(); }));
  }
  std::string Root() const { return dir / ""; }
};

// ---- Escape ----

TEST_F(DialogKeys, EscapeClosesEveryDialogAndStoresNothing) {
  apptest::DialogPlaces places;
  // Inside the options dialog, each page's buttons open their dialogs.
  auto optionButtons = [](wxDialog* dialog) {
    auto* options = dynamic_cast<COptionsDlg*>(dialog);
    ASSERT_NE(options, nullptr);
    wxNotebook* pages = options->GetNotebook();
    for (size_t p = 0; p < pages->GetPageCount(); ++p) {
      pages->SetSelection(p);
      for (wxButton* button : apptest::OptionsPageDialogButtons(pages->GetPage(p))) kvtest::Click(button);
    }
  };
  for (const apptest::DialogPlace& place : places.All()) {
    SCOPED_TRACE(place.Title());
    ASSERT_TRUE(places.Show(place));
    const bool options = place.dialogs.front() == typeid(COptionsDlg);
    FlushSettings();
    const Files before = ReadFiles(Root());
    std::string errors;
    {
      kvtest::ErrorOutput output;
      ActOnEach each(PressEscape(options ? optionButtons : place.inside));
      place.open();
      kvtest::LetLateWordsArrive();
      errors = output.Text();
      ASSERT_FALSE(each.seen.empty()) << "no dialog came";
      if (!options) {
        EXPECT_EQ(each.seen.size(), place.dialogs.size()) << "not the dialogs this place opens";
      }
      for (const auto& s : each.seen) {
        EXPECT_TRUE(s.hadKeyboard) << s.name << " never had the keyboard";
        EXPECT_TRUE(s.endedByAct) << "Escape left " << s.name << " open";
        EXPECT_TRUE(s.titled) << s.name << " has no title";
      }
    }
    FlushSettings();
    EXPECT_EQ(Changed(before, ReadFiles(Root())), "") << "written by a dialog closed with Escape";
    EXPECT_EQ(errors, "");
  }
}

// ---- Enter ----

// Enter in a one-line field: the dialog's OK where it has one (it stores what OK stores), else its main
// action, which leaves the dialog open.
TEST_F(DialogKeys, EnterInAOneLineFieldPressesTheDialogsOkOrItsMainAction) {
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);
  PopupAnswers popup;
  COptions& o = *g_options;
  using WaitForEnd = ActOnEach::WaitForEnd;
  const double timeStep = o.TimeStep->value;
  wxString latitudeText;
  int ephemerisRows = 0;
  bool openAfterEnter = false;
  struct Row {
    const char* name;
    std::function<void()> open;
    ActOnEach::Act act;
    int code;                    // the code the first dialog ends with
    const char* file;            // the file its OK writes, null for none
    std::function<void()> check;
  };
  const Row rows[] = {
      {"options", [] { apptest::Command(ID_OPTIONS); },
       [&](wxDialog* dialog, size_t, const WaitForEnd& ended) {
         static_cast<COptionsDlg*>(dialog)->GetNotebook()->SetSelection(1);
         TypeInto(o.TimeStep->GetTextCtrl(), "7");
         PressKey(WXK_RETURN);
         ended();
       },
       1, "Ini/common.ini", [&] { EXPECT_EQ(o.TimeStep->value, 7) << "was " << timeStep; }},
      {"time", [] { apptest::Command(ID_TIME_SET); },
       [&](wxDialog* dialog, size_t, const WaitForEnd& ended) {
         TypeInto(static_cast<CTimeDlg*>(dialog)->GetField(CTimeDlg::HOUR)->GetTextCtrl(), "13");
         PressKey(WXK_RETURN);
         ended();
       },
       wxID_OK, nullptr, [] { EXPECT_EQ(JdToLocalDateTimeFields(g_mainFrame->GetTime()).hour, 13); }},
      {"options, a number set with its arrows", [] { apptest::Command(ID_OPTIONS); },
       [&](wxDialog*, size_t, const WaitForEnd& ended) {
         wxTextCtrl* number = o.SkyStarSize->GetTextCtrl();
         BringForward(number);
         number->SetFocus();
         ASSERT_TRUE(kvtest::WaitUntil([number] { return wxWindow::FindFocus() == number; }));
         PressKey(WXK_RETURN);
         ended();
       },
       1, nullptr, [] {}},
      {"angle editor", [] { apptest::Command(ID_OPTIONS); },
       [&](wxDialog* dialog, size_t index, const WaitForEnd& ended) {
         if (index == 0) {
           // The latitude's button opens the editor; the options dialog is then left with Escape.
           static_cast<COptionsDlg*>(dialog)->GetNotebook()->SetSelection(0);
           latitudeText = o.Latitude->GetTextCtrl()->GetValue();
           kvtest::Click(o.Latitude->GetButton());
           PressKey(WXK_ESCAPE);
         } else {
           auto fields = dialog->GetChildren();
           wxTextCtrl* degrees = nullptr;
           for (wxWindow* w : fields)
             if (!degrees) degrees = dynamic_cast<wxTextCtrl*>(w);
           TypeInto(degrees, "12");
           PressKey(WXK_RETURN);
         }
         ended();
       },
       0, nullptr, [&] {
         const wxString now = o.Latitude->GetTextCtrl()->GetValue();
         EXPECT_NE(now, latitudeText);
         EXPECT_TRUE(now.StartsWith("12")) << now;
       }},
      {"field of view centre", [] { apptest::Command(ID_SET_FOV); },
       [&](wxDialog* dialog, size_t, const WaitForEnd& ended) {
         TypeInto(static_cast<CFovCencterDlg*>(dialog)->GetFovValue()->GetTextCtrl(), "20");
         PressKey(WXK_RETURN);
         ended();
       },
       CFovCencterDlg::kOkId, nullptr, [] {}},
      {"ephemeris of a satellite (Calculate)", [&] {
         popup.choose = kMenuEphemeris;
         sky->ShowSatelliteMenu(iss);
       },
       [&](wxDialog* dialog, size_t, const WaitForEnd& ended) {
         auto* ephemeris = static_cast<CEphemerisDlg*>(dialog);
         // Every sample kept, whatever the sky.
         ephemeris->GetEl()->GetTextCtrl()->ChangeValue("-90");
         ephemeris->GetSunEl()->GetTextCtrl()->ChangeValue("90");
         TypeInto(ephemeris->GetDuration()->GetTextCtrl(), "30");
         const size_t boxes = dir.boxes.size();
         PressKey(WXK_RETURN);
         kvtest::WaitUntil([&] { return ephemeris->GetGrid()->GetNumberRows() > 0 || dir.boxes.size() > boxes; });
         ephemerisRows = ephemeris->GetGrid()->GetNumberRows();
         openAfterEnter = dialog->IsModal();
         PressKey(WXK_ESCAPE);
         ended();
       },
       wxID_CANCEL, nullptr, [&] {
         EXPECT_GT(ephemerisRows, 0) << "Enter did not calculate";
         EXPECT_TRUE(openAfterEnter);
       }},
      {"find satellite (its own search)", [] { apptest::Command(ID_FIND_SAT); },
       [&](wxDialog* dialog, size_t, const WaitForEnd& ended) {
         TypeInto(static_cast<wxTextCtrl*>(dialog->FindWindow(ID_FINDSAT_TEXT)), "ISS");
         PressKey(WXK_RETURN);
         kvtest::LetLateWordsArrive();
         openAfterEnter = dialog->IsModal();
         PressKey(WXK_ESCAPE);
         ended();
       },
       wxID_CANCEL, nullptr, [&] { EXPECT_TRUE(openAfterEnter) << "Enter in the search field closed the dialog"; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlushSettings();
    const Files before = ReadFiles(Root());
    std::string errors;
    {
      kvtest::ErrorOutput output;
      ActOnEach each(row.act);
      row.open();
      kvtest::LetLateWordsArrive();
      errors = output.Text();
      ASSERT_FALSE(each.seen.empty()) << "no dialog came";
      for (const auto& s : each.seen) {
        EXPECT_TRUE(s.hadKeyboard) << s.name << " never had the keyboard";
        EXPECT_TRUE(s.endedByAct) << s.name << " stayed open";
      }
      EXPECT_EQ(each.seen[0].code, row.code) << "not the code of its OK";
    }
    row.check();
    FlushSettings();
    const std::string changed = Changed(before, ReadFiles(Root()));
    if (row.file) {
      EXPECT_NE(changed.find(row.file), std::string::npos) << "OK wrote " << changed;
    }
    EXPECT_EQ(errors, "");
  }
}

// ---- The keyboard after a box ----

// A click of the first mouse button in the middle of the control, as the user's.
void ClickWithMouse(wxWindow* control) {
  wxUIActionSimulator mouse;
  mouse.MouseMove(control->ClientToScreen(wxPoint(control->GetClientSize().x / 2, control->GetClientSize().y / 2)));
  kvtest::WaitUntil([] { return false; }, 0.1);
  mouse.MouseClick();
}

// After Calculate has raised a progress window, a box saying nothing was found, or both, the keyboard
// is back on Calculate: a real Escape closes the dialog. The box has a title.
TEST_F(DialogKeys, AfterCalculatesProgressWindowAndBoxEscapeClosesTheEphemerisDialog) {
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);
  PopupAnswers popup;
  popup.choose = kMenuEphemeris;
  // The boxes are the toolkit's, answered from the keyboard.
  SetMessageBoxHook(nullptr);
  struct Case {
    const char* name;
    const char* minutes;    // the span, with a step of one minute: over 250 steps bring a progress window
    const char* elevation;  // the lowest kept: 90 keeps nothing, -90 everything
    bool box;
  } cases[] = {
      {"progress window", "600", "-90", false},
      {"box", "30", "90", true},
      {"progress window and box", "600", "90", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxWindow* calculate = nullptr;
    bool focusBack = false;
    std::string errors;
    kvtest::AnswerNextBox answer(WXK_RETURN);
    {
      kvtest::ErrorOutput output;
      ActOnEach each([&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
        auto* ephemeris = static_cast<CEphemerisDlg*>(dialog);
        ephemeris->GetDuration()->GetTextCtrl()->ChangeValue(c.minutes);
        ephemeris->GetDuration()->GetUnitChoice()->SetSelection(0);
        ephemeris->GetStep()->GetTextCtrl()->ChangeValue("1");
        ephemeris->GetStep()->GetUnitChoice()->SetSelection(0);
        ephemeris->GetEl()->GetTextCtrl()->ChangeValue(c.elevation);
        ephemeris->GetSunEl()->GetTextCtrl()->ChangeValue("90");
        calculate = dialog->FindWindow(ID_EPH_CALC_TABLE);
        ClickWithMouse(calculate);
        // The click's handler calculates; the wait ends once it has returned.
        ASSERT_TRUE(kvtest::WaitUntil([&] {
          return c.box ? answer.answered : ephemeris->GetGrid()->GetNumberRows() > 0;
        })) << "Calculate did not end";
        focusBack = kvtest::WaitUntil([&] { return HasKeyboard(dialog) && wxWindow::FindFocus() == calculate; }, 10.0);
        PressKey(WXK_ESCAPE);
        ended();
      });
      sky->ShowSatelliteMenu(iss);
      kvtest::LetLateWordsArrive();
      errors = output.Text();
      ASSERT_EQ(each.seen.size(), 1u);
      EXPECT_TRUE(each.seen[0].hadKeyboard);
      EXPECT_TRUE(each.seen[0].endedByAct) << "Escape left the dialog open";
    }
    EXPECT_TRUE(focusBack) << "the keyboard is not back on Calculate";
    EXPECT_EQ(answer.answered, c.box);
    if (c.box) {
      EXPECT_FALSE(answer.title.empty()) << "the box has no title";
    }
    EXPECT_EQ(errors, "");
  }
}

// ---- Tab ----

// Tab goes from field to field of the time dialog (the arrows beside each field are for the mouse), so
// that a date is typed as it is read; a field beyond its range is refused at OK with the message for a
// date that does not exist, and the dialog stays open with what was typed.
TEST_F(DialogKeys, TabGoesFromFieldToFieldOfTheTimeDialog) {
  struct Case {
    const char* typed[6];  // year to second, each followed by Tab but the last
    bool accepted;
    int date[6];
  } cases[] = {
      {{"2018", "1", "19", "18", "0", "0"}, true, {2018, 1, 19, 18, 0, 0}},
      {{"2018", "19", "1", "18", "0", "0"}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed[0]) + " " + c.typed[1] + " " + c.typed[2]);
    const double before = g_mainFrame->GetTime();
    std::vector<std::string> order;
    wxString shown[6];
    bool openAfterEnter = false;
    dir.boxes.clear();
    ActOnEach each([&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
      auto* time = static_cast<CTimeDlg*>(dialog);
      auto name = [time](wxWindow* w) -> std::string {
        for (int f = 0; f < CTimeDlg::FIELD_COUNT; ++f) {
          if (w == time->GetField(CTimeDlg::Field(f))->GetTextCtrl()) return "field " + std::to_string(f);
          if (w == time->GetField(CTimeDlg::Field(f))->GetSpin()) return "arrows " + std::to_string(f);
        }
        return w ? wxString(w->GetClassInfo()->GetClassName()).utf8_string() : "nothing";
      };
      wxTextCtrl* year = time->GetField(CTimeDlg::YEAR)->GetTextCtrl();
      year->SetFocus();
      year->SelectAll();
      ASSERT_TRUE(kvtest::WaitUntil([year] { return wxWindow::FindFocus() == year; }));
      for (int i = 0; i < 6; ++i) {
        TypeText(c.typed[i]);
        if (i == 5) break;
        wxWindow* was = wxWindow::FindFocus();
        PressKey(WXK_TAB);
        kvtest::WaitUntil([was] { return wxWindow::FindFocus() != was; }, 5.0);
        order.push_back(name(wxWindow::FindFocus()));
        // A field reached with Tab has its text selected, so that what is typed replaces it.
        auto* next = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
        if (next) kvtest::WaitUntil([next] { return next->GetStringSelection() == next->GetValue(); }, 5.0);
      }
      wxTextCtrl* second = time->GetField(CTimeDlg::SECOND)->GetTextCtrl();
      kvtest::WaitUntil([&] { return second->GetValue() == c.typed[5]; }, 5.0);
      for (int f = 0; f < 6; ++f) shown[f] = time->GetField(CTimeDlg::Field(f))->GetTextCtrl()->GetValue();
      PressKey(WXK_RETURN);
      // OK ends the dialog, or says why not.
      kvtest::WaitUntil([&] { return !dialog->IsModal() || !dir.boxes.empty(); });
      if (dialog->IsModal()) {
        openAfterEnter = true;
        PressKey(WXK_ESCAPE);
      }
      ended();
    });
    apptest::Command(ID_TIME_SET);
    ASSERT_EQ(each.seen.size(), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"field 1", "field 2", "field 3", "field 4", "field 5"}));
    for (int f = 0; f < 6; ++f) EXPECT_EQ(shown[f], c.typed[f]) << "field " << f;
    if (c.accepted) {
      EXPECT_FALSE(openAfterEnter);
      const DateTimeFields now = JdToLocalDateTimeFields(g_mainFrame->GetTime());
      EXPECT_EQ((std::vector<int>{now.year, now.month, now.day, now.hour, now.minute, now.second}),
                std::vector<int>(c.date, c.date + 6));
    } else {
      EXPECT_TRUE(openAfterEnter) << "a month beyond 12 was taken";
      ASSERT_EQ(dir.boxes.size(), 1u);
      EXPECT_EQ(dir.boxes[0].text, g_options->Translate(kTypedDateMessageKey));
      EXPECT_EQ(g_mainFrame->GetTime(), before);
    }
  }
}

// The windows that stay open beside the main window close on Escape as on their close box, the window
// of messages among them, whichever of their controls has the keyboard.
TEST_F(DialogKeys, EscapeClosesTheWindowsBesideTheMainWindow) {
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);  // the time slider moves the time of a view
  MeasSet measured;
  wxArrayString messages;
  measured.LoadText(wxArrayString(1, {"23794 96 010A   2701 G 20040506012614270 17 25 1100114-184298 38 I+020 10  10000"}),
                    messages);
  struct Row {
    const char* name;
    std::function<wxTopLevelWindow*()> open;
    std::function<bool()> closed;
  };
  wxWeakRef<wxDialog> measurements;
  const Row rows[] = {
      {"time slider", [] {
         g_mainFrame->ShowTimeSlider();
         return static_cast<wxTopLevelWindow*>(g_mainFrame->GetTimeSlider());
       },
       [] { return g_mainFrame->GetTimeSlider() == nullptr; }},
      {"measurements", [&] {
         measurements = MeasDlg::Open(g_mainFrame, g_mainFrame, &measured);
         return measurements.get();
       },
       [&] { return !measurements || !measurements->IsShown(); }},
      // The window of messages comes with a message the program tells; the user clicks into it.
      {"messages", [] {
         g_mainFrame->LogMessage("Point is under horizon");
         return static_cast<wxTopLevelWindow*>(g_mainFrame->GetMessageLog()->GetWindow());
       },
       [] { return !g_mainFrame->GetMessageLog()->GetWindow()->IsShown(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlushSettings();
    const Files before = ReadFiles(Root());
    kvtest::ErrorOutput output;
    wxTopLevelWindow* dialog = row.open();
    ASSERT_NE(dialog, nullptr);
    dialog->Raise();
    ASSERT_TRUE(kvtest::WaitUntil([dialog] { return HasKeyboard(dialog); }));
    // The user clicks into it first: the slider hands the keyboard to the main window when it opens.
    dialog->SetFocus();
    ASSERT_TRUE(kvtest::WaitUntil([dialog] { return wxGetTopLevelParent(wxWindow::FindFocus()) == dialog; }));
    PressKey(WXK_ESCAPE);
    EXPECT_TRUE(kvtest::WaitUntil(row.closed, 10.0)) << "Escape left it open";
    kvtest::LetLateWordsArrive();
    EXPECT_EQ(output.Text(), "");
    // The window of messages is kept for the next message: only hidden.
    if (!row.closed()) {
      if (dynamic_cast<wxDialog*>(dialog))
        dialog->Close(true);
      else
        dialog->Hide();
    }
    FlushSettings();
    EXPECT_EQ(Changed(before, ReadFiles(Root())), "");
  }
}

// Enter keeps its own meaning in a field of several lines (a new line), in a table cell being edited
// (the cell takes the text) and in the table of limiting magnitudes (its current cell opens): the
// dialog stays open, and the Escape after it stores nothing.
TEST_F(DialogKeys, EnterKeepsItsMeaningInAFieldOfSeveralLinesAndInACellBeingEdited) {
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);
  // A cell of the row after the records, its editor open with "x" typed.
  auto editCell = [](Grid* grid, const char* key) {
    const int row = grid->GetNumberRows() - 1, col = grid->GetColumnMap().at(key).index;
    grid->SetFocus();
    // In view before any editor is made: the toolkit's grid that scrolls while it holds a hidden editor
    // has GTK complain about the hidden editor's size.
    grid->MakeCellVisible(row, col);
    grid->SetGridCursor(row, col);
    grid->EnableCellEditControl();
    EXPECT_TRUE(kvtest::WaitUntil([grid] { return grid->IsCellEditControlShown(); }));
    TypeText("x");
    EXPECT_TRUE(kvtest::WaitUntil([&] {
      wxGridCellEditor* editor = grid->GetCellEditor(row, col);
      const bool typed = editor->GetValue() == "x";
      editor->DecRef();
      return typed;
    }));
    return std::make_pair(row, col);
  };
  struct Row {
    const char* name;
    std::function<void()> open;
    std::function<void(wxDialog*)> type;    // puts the keyboard where Enter has its own meaning and types
    std::function<bool(wxDialog*)> kept;    // Enter did what it means there
  };
  const Row rows[] = {
      {"measurement input", [] {
         MeasInputDlg dialog(g_mainFrame);
         dialog.ShowModal();
       },
       [](wxDialog* dialog) {
         wxTextCtrl* text = static_cast<MeasInputDlg*>(dialog)->GetTextCtrl();
         text->SetFocus();
         EXPECT_TRUE(kvtest::WaitUntil([text] { return wxWindow::FindFocus() == text; }));
         TypeText("abc");
         EXPECT_TRUE(kvtest::WaitUntil([text] { return text->GetValue() == "abc"; }));
       },
       [](wxDialog* dialog) {
         wxTextCtrl* text = static_cast<MeasInputDlg*>(dialog)->GetTextCtrl();
         return kvtest::WaitUntil([text] { return text->GetValue() == "abc\n"; }, 5.0);
       }},
      {"frequencies", [&] {
         kvtest::ChooseInNextPopup choose("Radio frequencies...");
         sky->ShowSatelliteMenu(iss);
         EXPECT_TRUE(choose.chosen) << "the pop-up menu did not come";
       },
       [&](wxDialog* dialog) { editCell(static_cast<FreqsDlg*>(dialog)->GetGrid(), "desc"); },
       [](wxDialog* dialog) {
         Grid* grid = static_cast<FreqsDlg*>(dialog)->GetGrid();
         return kvtest::WaitUntil([grid] { return !grid->IsCellEditControlShown(); }, 5.0) &&
                grid->GetCellValue(grid->GetNumberRows() - 1, grid->GetColumnMap().at("desc").index) == "x";
       }},
      {"mirrors", [&] { MirrorsDlg(g_mainFrame, iss, g_mainFrame->GetTime()).ShowModal(); },
       [&](wxDialog* dialog) { editCell(static_cast<MirrorsDlg*>(dialog)->GetGrid(), "name"); },
       [](wxDialog* dialog) {
         Grid* grid = static_cast<MirrorsDlg*>(dialog)->GetGrid();
         return kvtest::WaitUntil([grid] { return !grid->IsCellEditControlShown(); }, 5.0) &&
                grid->GetCellValue(grid->GetNumberRows() - 1, grid->GetColumnMap().at("name").index) == "x";
       }},
      {"limiting magnitude of the sky", [] { VisMagSkyDlg(g_mainFrame, g_options->SkyVisMag).ShowModal(); },
       [](wxDialog* dialog) {
         wxGrid* grid = static_cast<VisMagDlg*>(dialog)->GetGrid();
         grid->SetFocus();
         grid->SetGridCursor(0, 1);
         EXPECT_TRUE(kvtest::WaitUntil([&] {
           GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
           return HasKeyboard(dialog) && focus && gtk_widget_is_ancestor(focus, grid->GetHandle());
         }));
       },
       [](wxDialog* dialog) {
         wxGrid* grid = static_cast<VisMagDlg*>(dialog)->GetGrid();
         const bool opened = kvtest::WaitUntil([grid] { return grid->IsCellEditControlShown(); }, 5.0);
         if (opened) grid->DisableCellEditControl();
         return opened;
       }},
      {"finder", [] { apptest::Command(ID_FINDER); },
       [&](wxDialog* dialog) { editCell(static_cast<FinderDlg*>(dialog)->GetEyepieceGrid(), "description"); },
       [](wxDialog* dialog) {
         Grid* grid = static_cast<FinderDlg*>(dialog)->GetEyepieceGrid();
         return kvtest::WaitUntil([grid] { return !grid->IsCellEditControlShown(); }, 5.0) &&
                grid->GetCellValue(grid->GetNumberRows() - 1, grid->GetColumnMap().at("description").index) == "x";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlushSettings();
    const Files before = ReadFiles(Root());
    bool kept = false, openAfterEnter = false;
    std::string errors;
    {
      kvtest::ErrorOutput output;
      ActOnEach each([&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
        row.type(dialog);
        PressKey(WXK_RETURN);
        kept = row.kept(dialog);
        openAfterEnter = dialog->IsModal();
        PressKey(WXK_ESCAPE);
        ended();
      });
      row.open();
      kvtest::LetLateWordsArrive();
      errors = output.Text();
      ASSERT_EQ(each.seen.size(), 1u);
      EXPECT_TRUE(each.seen[0].hadKeyboard);
      EXPECT_TRUE(each.seen[0].endedByAct) << "Escape left it open";
    }
    EXPECT_TRUE(kept) << "Enter did not do what it means there";
    EXPECT_TRUE(openAfterEnter) << "Enter closed the dialog";
    FlushSettings();
    EXPECT_EQ(Changed(before, ReadFiles(Root())), "");
    EXPECT_EQ(errors, "");
  }
}

// After a cell is typed into and committed with Enter, as the user types a number into a table, Escape
// cancels the dialog at once, as it does before any edit: the dialog stores nothing, not the row, and
// the Enter that follows the Escape has nothing left to press.
TEST_F(DialogKeys, EscapeAfterACommittedCellCancelsEveryGridDialog) {
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);
  COptions& o = *g_options;
  struct Row {
    const char* name;
    std::function<void()> open;
    std::function<wxGrid*(wxDialog*)> grid;
    std::function<int(wxGrid*)> column;  // the column of the cell typed into
    const char* typed;
    std::function<std::string()> kept;   // what the dialog keeps in memory, for rows that store no file
  };
  auto table = [](CVisMagVar* var) {
    return [var] {
      std::string text;
      for (const VisMagEntry& e : var->GetControlCopy()) text += std::to_string(e.key) + ":" + std::to_string(e.magnitude) + " ";
      return text;
    };
  };
  auto keyed = [](const char* key) { return [key](wxGrid* g) { return static_cast<Grid*>(g)->GetColumnMap().at(key).index; }; };
  const Row rows[] = {
      {"frequencies", [&] {
         kvtest::ChooseInNextPopup choose("Radio frequencies...");
         sky->ShowSatelliteMenu(iss);
         EXPECT_TRUE(choose.chosen) << "the pop-up menu did not come";
       },
       [](wxDialog* d) { return static_cast<wxGrid*>(static_cast<FreqsDlg*>(d)->GetGrid()); }, keyed("desc"), "beacon",
       [] { return std::string(); }},
      {"mirrors", [&] {
         kvtest::ChooseInNextPopup choose("Flare mirrors...");
         sky->ShowSatelliteMenu(iss);
         EXPECT_TRUE(choose.chosen) << "the pop-up menu did not come";
       },
       [](wxDialog* d) { return static_cast<wxGrid*>(static_cast<MirrorsDlg*>(d)->GetGrid()); }, keyed("name"), "panel",
       [] { return std::string(); }},
      {"limiting magnitude of the sky", [&] { VisMagSkyDlg(g_mainFrame, o.SkyVisMag).ShowModal(); },
       [](wxDialog* d) { return static_cast<VisMagDlg*>(d)->GetGrid(); }, [](wxGrid*) { return 1; }, "7",
       table(o.SkyVisMag)},
      {"limiting magnitude of the chart", [&] { VisMagChartDlg(g_mainFrame, o.ChartVisMag).ShowModal(); },
       [](wxDialog* d) { return static_cast<VisMagDlg*>(d)->GetGrid(); }, [](wxGrid*) { return 1; }, "7",
       table(o.ChartVisMag)},
      {"finder's eyepieces", [] { apptest::Command(ID_FINDER); },
       [](wxDialog* d) { return static_cast<wxGrid*>(static_cast<FinderDlg*>(d)->GetEyepieceGrid()); },
       keyed("description"), "wide", [] { return std::string(); }},
      {"finder's cameras", [] { apptest::Command(ID_FINDER); },
       [](wxDialog* d) { return static_cast<wxGrid*>(static_cast<FinderDlg*>(d)->GetCcdGrid()); },
       keyed("description"), "wide", [] { return std::string(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlushSettings();
    const Files before = ReadFiles(Root());
    const std::string keptBefore = row.kept();
    bool committed = false, escapeEnded = false;
    const ActOnEach::Act act = [&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
      wxGrid* grid = row.grid(dialog);
      BringForward(grid);
      // The first empty cell of the column: a new row is typed below the records.
      const int c = row.column(grid);
      int r = 0;
      while (r + 1 < grid->GetNumberRows() && !grid->GetCellValue(r, c).empty()) ++r;
      grid->MakeCellVisible(r, c);
      // The user puts the keyboard into the cell.
      grid->SetFocus();
      grid->SetGridCursor(r, c);
      ASSERT_TRUE(kvtest::WaitUntil([&] {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
        return HasKeyboard(dialog) && focus && gtk_widget_is_ancestor(focus, grid->GetHandle());
      })) << "the table takes no keyboard";
      // Typed into the current cell as the user types: the first key opens its editor.
      TypeText(row.typed);
      PressKey(WXK_RETURN);
      committed = kvtest::WaitUntil([&] { return !grid->IsCellEditControlShown() && grid->GetCellValue(r, c) == row.typed; });
      PressKey(WXK_ESCAPE);
      escapeEnded = ended();
      if (escapeEnded) return;
      // What the fault did with the keys that came next: Enter pressed OK and kept the row.
      PressKey(WXK_RETURN);
      ended();
    };
    const std::string errors = ActInDialog(row.open, act);
    EXPECT_TRUE(committed) << "Enter did not put the text into the cell";
    EXPECT_TRUE(escapeEnded) << "Escape left the dialog open";
    FlushSettings();
    EXPECT_EQ(Changed(before, ReadFiles(Root())), "") << "the dialog stored what Escape cancelled";
    EXPECT_EQ(row.kept(), keptBefore) << "the dialog kept what Escape cancelled";
    EXPECT_EQ(errors, "");
  }
}

// ---- Colour swatches ----

// The colour swatches of a dialog, in the order of the window tree.
void CollectSwatches(wxWindow* window, std::vector<ColorBox*>& found) {
  if (auto* swatch = dynamic_cast<ColorBox*>(window)) found.push_back(swatch);
  for (wxWindow* child : window->GetChildren()) CollectSwatches(child, found);
}

// The first button of the dialog on the screen.
wxWindow* FirstButton(wxWindow* window) {
  if (dynamic_cast<wxButton*>(window) && window->IsShownOnScreen() && window->IsEnabled()) return window;
  for (wxWindow* child : window->GetChildren())
    if (wxWindow* found = FirstButton(child)) return found;
  return nullptr;
}

// What the swatch shows along the middle of its inner edges, where a focus mark would be.
std::vector<wxColour> EdgePixels(ColorBox* swatch) {
  const wxSize size = swatch->GetClientSize();
  std::vector<wxColour> pixels;
  for (int inset = 0; inset < 4; ++inset) {
    pixels.push_back(kvtest::ScreenColour(swatch, wxPoint(inset, size.y / 2)));
    pixels.push_back(kvtest::ScreenColour(swatch, wxPoint(size.x / 2, inset)));
  }
  return pixels;
}

// A colour swatch with the keyboard looks otherwise than without it, and Space and Enter open the colour
// chooser from it as a click does; Escape in the chooser comes back to the swatch, and the dialog's
// Escape then stores nothing. In the Options pages and the finder.
TEST_F(DialogKeys, AColourSwatchShowsTheKeyboardAndSpaceOrEnterOpensTheChooser) {
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);
  struct Row {
    const char* name;
    std::function<void()> open;
  };
  const Row rows[] = {
      {"options", [] { apptest::Command(ID_OPTIONS); }},
      {"finder", [] { apptest::Command(ID_FINDER); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlushSettings();
    const Files before = ReadFiles(Root());
    bool reached = false, marked = false;
    std::vector<std::string> chooserAfter;  // by key, the dialog the key opened
    std::vector<bool> backOnSwatch;         // by key, the keyboard back on the swatch after the chooser
    std::vector<std::string> closed;        // the dialogs over the first one, once Escape has ended them
    const ActOnEach::Act act = [&](wxDialog* dialog, size_t index, const ActOnEach::WaitForEnd& ended) {
      if (index > 0) {  // the chooser
        PressKey(WXK_ESCAPE);
        ended();
        closed.push_back(NameOf(dialog));
        return;
      }
      std::vector<ColorBox*> swatches;
      CollectSwatches(dialog, swatches);
      ASSERT_FALSE(swatches.empty());
      ColorBox* swatch = swatches.front();
      BringForward(swatch);
      ASSERT_TRUE(kvtest::WaitUntil([&] { return swatch->IsShownOnScreen(); }));
      // The swatch as it looks while a button of the dialog has the keyboard: a page brought forward
      // may have given the swatch the keyboard already.
      wxWindow* button = FirstButton(dialog);
      ASSERT_NE(button, nullptr);
      button->SetFocus();
      ASSERT_TRUE(kvtest::WaitUntil([&] { return wxWindow::FindFocus() == button; }));
      const std::vector<wxColour> plain = EdgePixels(swatch);
      ASSERT_TRUE(swatch->CanAcceptFocusFromKeyboard()) << "Tab passes the swatch by";
      swatch->SetFocus();
      reached = kvtest::WaitUntil([&] { return wxWindow::FindFocus() == swatch; });
      marked = reached && kvtest::WaitUntil([&] { return EdgePixels(swatch) != plain; }, 2.0);
      for (int key : {WXK_SPACE, WXK_RETURN}) {
        const size_t shown = closed.size();
        PressKey(key);
        kvtest::WaitUntil([&] { return closed.size() > shown; }, 5.0);
        chooserAfter.push_back(closed.size() > shown ? closed.back() : std::string("nothing"));
        backOnSwatch.push_back(kvtest::WaitUntil([&] { return wxWindow::FindFocus() == swatch; }, 5.0));
      }
      PressKey(WXK_ESCAPE);
      ended();
    };
    const std::string errors = ActInDialog(row.open, act);
    EXPECT_TRUE(reached) << "the swatch takes no keyboard";
    EXPECT_TRUE(marked) << "the swatch with the keyboard shows no mark";
    ASSERT_EQ(chooserAfter.size(), 2u);
    for (const std::string& chooser : chooserAfter) EXPECT_NE(chooser.find("wxColourDialog"), std::string::npos) << chooser;
    EXPECT_EQ(backOnSwatch, std::vector<bool>(2, true));
    FlushSettings();
    EXPECT_EQ(Changed(before, ReadFiles(Root())), "");
    EXPECT_EQ(errors, "");
  }
}

// ---- The keyboard after the orbit evolution chart's boxes ----

// Plot over a folder without a set of the satellite says so in a box; once the box is closed, with the
// mouse or the keyboard, the keyboard is back in the chart, and Escape closes it.
TEST_F(DialogKeys, AfterTheNoElementSetBoxEscapeClosesTheOrbitEvolutionChart) {
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);
  const int agena = apptest::SatelliteIndex(733);
  ASSERT_GE(agena, 0);
  SetMessageBoxHook(nullptr);  // the toolkit's boxes, answered as the user answers them
  struct Case {
    const char* name;
    int answer;
  } cases[] = {{"box closed with Enter", WXK_RETURN}, {"box closed with a click", kvtest::AnswerNextBox::kClickDefault}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool focusBack = false;
    kvtest::AnswerNextBox answer(c.answer);
    const auto open = [&] {
      kvtest::ChooseInNextPopup choose("Orbit evolution...");
      sky->ShowSatelliteMenu(agena);
      EXPECT_TRUE(choose.chosen) << "the pop-up menu did not come";
    };
    const ActOnEach::Act act = [&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
      auto* chart = static_cast<ElementsChartDlg*>(dialog);
      chart->GetPathCtrl()->ChangeValue(wxString::FromUTF8(dir / "tle/history"));
      ClickWithMouse(dialog->FindWindow(ID_CHART_PLOT));
      ASSERT_TRUE(kvtest::WaitUntil([&] { return answer.answered; })) << "no box came";
      focusBack = kvtest::WaitUntil([&] {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
        return HasKeyboard(dialog) && focus && gtk_widget_has_focus(focus);
      }, 10.0);
      PressKey(WXK_ESCAPE);
      ended();
    };
    const std::string errors = ActInDialog(open, act);
    EXPECT_TRUE(focusBack) << "the keyboard is not back in the chart";
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(errors, "");
  }
}

// ---- Titles ----

// Every box has a title: the caption it was given, else the title of the dialog it stands over, else
// the program's name; progress windows as well.
TEST_F(DialogKeys, EveryBoxHasATitle) {
  struct Row {
    const char* name;
    std::function<wxString()> raise;  // raises the box; returns the title it should have
  };
  const Row rows[] = {
      {"ephemeris: nothing was found", [&] {
         CEphemerisDlg ephemeris(g_mainFrame, iss, g_mainFrame->GetTime());
         ephemeris.GetEl()->GetTextCtrl()->ChangeValue("90");
         ephemeris.GetDuration()->GetTextCtrl()->ChangeValue("30");
         ephemeris.GetDuration()->GetUnitChoice()->SetSelection(0);
         ephemeris.CalcTable();
         return ephemeris.GetTitle();
       }},
      {"database: an update without an active satellite", [] {
         CSatDlg database(g_mainFrame, wxID_ANY, wxString());
         SendMenuCommand(&database, ID_SATDLG_CLEAR);
         SendMenuCommand(&database, ID_SATDLG_UPDATE_ALL);
         return database.GetTitle();
       }},
      {"options: a site name that is taken", [] {
         COptionsDlg* options = g_mainFrame->GetOptionsDialog();
         options->FillControls();
         const std::function<wxString()> prompt = COptionsDlg::NamePrompt();
         COptionsDlg::NamePrompt() = [] { return wxString("Hilltop"); };
         options->AddObserver();
         options->AddObserver();
         COptionsDlg::NamePrompt() = prompt;
         return options->GetTitle();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dir.boxes.clear();
    const wxString title = row.raise();
    ASSERT_FALSE(dir.boxes.empty()) << "no box came";
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(dir.boxes.back().caption, title);
  }
  // A progress window over no dialog is titled with the program's name, over one with its title.
  CEphemerisDlg ephemeris(g_mainFrame, iss, g_mainFrame->GetTime());
  for (wxWindow* over : {static_cast<wxWindow*>(nullptr), static_cast<wxWindow*>(&ephemeris)}) {
    CProgressBox progress(wxString(), "0", 10, over, wxPD_AUTO_HIDE);
    EXPECT_EQ(progress.GetTitle(), over ? ephemeris.GetTitle() : wxString("Kestravon"));
  }
}

// ---- Where the database dialog opens ----

// The button beside the satellites of the shown search (its "Select..."), which opens the database.
CButtonCtrl* SatelliteSourceButton(wxWindow* page) {
  static const wxString sources[] = {"PassSatSrc", "SearchSatSrc", "TransitSatSrc", "FlaresSatSrc", "CrossSatSrc"};
  CButtonCtrl* found = nullptr;
  std::function<void(wxWindow*)> look = [&](wxWindow* w) {
    auto* button = dynamic_cast<CButtonCtrl*>(w);
    if (!found && button && button->GetVar() && button->IsShownOnScreen() &&
        std::find(std::begin(sources), std::end(sources), button->GetVar()->GetName()) != std::end(sources))
      found = button;
    for (wxWindow* child : w->GetChildren()) look(child);
  };
  look(page);
  return found;
}

// Without a place of its own the database dialog opens centred over the main window, from whichever
// place opens it and whatever dialogs came and went before; a place the user left it at (on the
// screen) is kept. Only the user's own moves and sizes are stored, a move without the size and a size
// without the place: never the place or size the program gave it.
TEST_F(DialogKeys, TheDatabaseDialogOpensWhereTheUserLeftItElseCentredOverTheMainWindow) {
  COptions& o = *g_options;
  ASSERT_EQ(o.SatDlgXPos->value, wxDefaultCoord) << "the shipped settings give it no place";
  ASSERT_EQ(o.SatDlgYPos->value, wxDefaultCoord);
  ASSERT_FALSE(o.SatDlgMaximized->value);
  const wxSize shipped(o.SatDlgWidth->value, o.SatDlgHeight->value);
  auto* calc = g_mainFrame->GetCalcPage();
  Show(calc);
  CButtonCtrl* select = SatelliteSourceButton(calc);
  ASSERT_NE(select, nullptr) << "no Select... beside the satellites of the calculations page";
  const wxRect frame = g_mainFrame->GetScreenRect();

  // A dialog opened, then ended as the user ends it.
  struct Step {
    std::function<void()> open;
    bool ok;  // ended with its OK, else with Escape
  };
  const Step databaseCommand{[] { apptest::Command(ID_SAT_DATABASE); }, false};
  const Step selectButton{[select] { kvtest::Click(select); }, false};
  const Step optionsOk{[] { apptest::Command(ID_OPTIONS); }, true};
  const Step optionsEscape{[] { apptest::Command(ID_OPTIONS); }, false};
  struct Case {
    const char* name;
    wxPoint saved;
    std::vector<Step> steps;  // the last opens the database dialog the user acts in
    wxPoint moveTo;           // where the user then moves it, wxDefaultPosition for nowhere
    wxSize sizeTo;            // the size he gives it, wxDefaultSize for none
    wxRect storedAfter;       // place and size in the settings afterwards
  } cases[] = {
      {"no place", wxDefaultPosition, {databaseCommand}, wxDefaultPosition, wxDefaultSize,
       wxRect(wxDefaultPosition, shipped)},
      {"a place on the screen", wxPoint(200, 150), {databaseCommand}, wxDefaultPosition, wxDefaultSize,
       wxRect(wxPoint(200, 150), shipped)},
      {"Options OK, then the command", wxDefaultPosition, {optionsOk, databaseCommand}, wxDefaultPosition,
       wxDefaultSize, wxRect(wxDefaultPosition, shipped)},
      {"the command, Options, the command", wxDefaultPosition, {databaseCommand, optionsEscape, databaseCommand},
       wxDefaultPosition, wxDefaultSize, wxRect(wxDefaultPosition, shipped)},
      {"Select... of the calculations page, then the command", wxDefaultPosition, {selectButton, databaseCommand},
       wxDefaultPosition, wxDefaultSize, wxRect(wxDefaultPosition, shipped)},
      {"moved by the user", wxDefaultPosition, {databaseCommand}, wxPoint(120, 90), wxDefaultSize,
       wxRect(wxPoint(120, 90), shipped)},
      {"sized by the user", wxDefaultPosition, {databaseCommand}, wxDefaultPosition, wxSize(700, 500),
       wxRect(wxDefaultPosition, wxSize(700, 500))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o.SatDlgXPos->SetValue(c.saved.x);
    o.SatDlgYPos->SetValue(c.saved.y);
    o.SatDlgWidth->SetValue(shipped.x);
    o.SatDlgHeight->SetValue(shipped.y);
    std::vector<wxRect> shown;  // where each database dialog opened
    for (size_t s = 0; s < c.steps.size(); ++s) {
      const bool last = s + 1 == c.steps.size();
      ActOnEach each([&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
        if (dynamic_cast<CSatDlg*>(dialog)) shown.push_back(dialog->GetScreenRect());
        if (last && c.moveTo != wxDefaultPosition) {
          dialog->Move(c.moveTo);
          kvtest::WaitUntil([&] { return dialog->GetPosition() == c.moveTo; });
        }
        if (last && c.sizeTo != wxDefaultSize) {
          dialog->SetSize(c.sizeTo);
          kvtest::WaitUntil([&] { return dialog->GetSize() == c.sizeTo; });
        }
        if (c.steps[s].ok)
          kvtest::Press(dialog, ID_OPT_OK);
        else
          PressKey(WXK_ESCAPE);
        ended();
      });
      c.steps[s].open();
      ASSERT_EQ(each.seen.size(), 1u) << "step " << s;
      EXPECT_TRUE(each.seen[0].endedByAct) << "step " << s << ": " << each.seen[0].name << " stayed open";
    }
    ASSERT_FALSE(shown.empty()) << "no database dialog came";
    for (const wxRect& at : shown) {
      if (c.saved == wxDefaultPosition) {
        const wxPoint centre = at.GetPosition() + at.GetSize() / 2;
        const wxPoint wanted = frame.GetPosition() + frame.GetSize() / 2;
        EXPECT_NEAR(centre.x, wanted.x, 10) << "not centred over the main window";
        EXPECT_NEAR(centre.y, wanted.y, 10) << "not centred over the main window";
      } else {
        EXPECT_EQ(at.GetPosition(), c.saved);
      }
    }
    const wxRect stored(o.SatDlgXPos->value, o.SatDlgYPos->value, o.SatDlgWidth->value, o.SatDlgHeight->value);
    EXPECT_EQ(stored, c.storedAfter);
  }
}


// ---- Fields that read Enter themselves ----

// The calculations page's lines, as its list shows them.
std::vector<std::string> CalcLines() {
  CGUIList* list = g_mainFrame->GetCalcPage()->GetList();
  std::vector<std::string> lines;
  for (long i = 0; i < list->GetItemCount(); ++i) lines.push_back(list->GetItemText(i).utf8_string());
  return lines;
}

// Enter in a field made to read Enter does that field's work and never goes on to the dialog's OK:
// the database's search field filters the list, and the dialog stays open with the calculations list
// kept (its OK would clear it); each of the event table's date fields adds the date typed.
TEST_F(DialogKeys, EnterInAFieldThatReadsEnterDoesItsWorkAndLeavesTheDialogOpen) {
  CCalcPage* calc = g_mainFrame->GetCalcPage();
  for (const char* line : {"pass 1", "pass 2", "pass 3"}) calc->AddText(line);
  const std::vector<std::string> calcBefore = CalcLines();
  using WaitForEnd = ActOnEach::WaitForEnd;
  std::vector<std::string> failures;  // what a row found wrong while its dialog was open
  int events = 0;
  std::vector<double> added;  // the events' times
  struct Row {
    const char* name;
    std::function<void()> open;
    ActOnEach::Act act;
  };
  const Row rows[] = {
      {"database, its search field", [] { apptest::Command(ID_SAT_DATABASE); },
       [&](wxDialog* dialog, size_t, const WaitForEnd& ended) {
         auto* database = static_cast<CSatDlg*>(dialog);
         const BaseListModel& all = database->GetAllList()->Model();
         TypeInto(database->GetFindText(), "ZARYA");
         PressKey(WXK_RETURN);
         kvtest::LetLateWordsArrive();
         if (!dialog->IsModal()) failures.push_back("Enter closed the dialog");
         if (all.GetFilteredItemCount() == 0 || all.GetFilteredItemCount() >= all.GetAllItemCount())
           failures.push_back("the list is not filtered: " + std::to_string(all.GetFilteredItemCount()) + " of " +
                              std::to_string(all.GetAllItemCount()) + " rows shown");
         for (const BASEITEM* row : all.Shown())
           if (!static_cast<const ITEM*>(row)->GetName().Upper().Contains("ZARYA"))
             failures.push_back("shown: " + static_cast<const ITEM*>(row)->GetName().utf8_string());
         if (wxWindow::FindFocus() != database->GetFindText()) failures.push_back("the keyboard left the field");
         PressKey(WXK_ESCAPE);
         ended();
       }},
      {"event table, its date fields", [] { apptest::Command(ID_EVENT_TABLE); },
       [&](wxDialog* dialog, size_t, const WaitForEnd& ended) {
         auto* table = static_cast<CEventDlg*>(dialog);
         // Each field in turn, each Enter a date of its own: 2019-02-03 04:05:06 after the last. The
         // fields start from a date unlike each of those, not from the clock's, which could make a typed
         // date the same as the one before it.
         const char* start[6] = {"2018", "1", "1", "0", "0", "0"};
         for (int f = 0; f < 6; ++f) table->GetField(f)->ChangeValue(start[f]);
         const char* typed[6] = {"2019", "2", "3", "4", "5", "6"};
         for (int f = 0; f < 6; ++f) {
           TypeInto(table->GetField(f), typed[f]);
           PressKey(WXK_RETURN);
           if (!kvtest::WaitUntil([&] { return table->GetEvents().Count() == f + 1; }, 5.0))
             failures.push_back("Enter in field " + std::to_string(f) + " added nothing");
           if (!dialog->IsModal()) {
             failures.push_back("Enter in field " + std::to_string(f) + " closed the dialog");
             return;
           }
         }
         events = table->GetEvents().Count();
         for (int e = 0; e < events; ++e) added.push_back(table->GetEvents().At(e).time);
         PressKey(WXK_ESCAPE);
         ended();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    failures.clear();
    FlushSettings();
    const Files before = ReadFiles(Root());
    const std::string errors = ActInDialog(row.open, row.act);
    EXPECT_EQ(failures, std::vector<std::string>());
    EXPECT_EQ(CalcLines(), calcBefore) << "the calculations list was not kept";
    FlushSettings();
    EXPECT_EQ(Changed(before, ReadFiles(Root())), "");
    EXPECT_EQ(errors, "");
  }
  // Each Enter added the date the fields showed, the last the whole date typed.
  EXPECT_EQ(events, 6);
  std::vector<std::vector<int>> dates;
  for (double t : added) {
    const DateTimeFields f = JdToLocalDateTimeFields(t);
    dates.push_back({f.year, f.month, f.day, f.hour, f.minute, f.second});
  }
  EXPECT_NE(std::find(dates.begin(), dates.end(), std::vector<int>{2019, 2, 3, 4, 5, 6}), dates.end())
      << "the date typed is not in the table";
}

// ---- Tab in tables ----

// The widget of the window that has the keyboard, asked of GTK: the toolkit does not know it when it
// is a part of a control (a choice's button).
GtkWidget* KeyboardWidget(wxWindow* window) {
  wxWindow* top = wxGetTopLevelParent(window);
  return top && top->GetHandle() ? gtk_window_get_focus(GTK_WINDOW(top->GetHandle())) : nullptr;
}

bool KeyboardIn(wxWindow* control) {
  GtkWidget* focus = KeyboardWidget(control);
  return focus && (focus == control->GetHandle() || gtk_widget_is_ancestor(focus, control->GetHandle()));
}

// Whether the keyboard is inside the table (in one of its cells or in a cell's editor).
bool KeyboardInTable(wxDialog* dialog, wxGrid* grid) { return HasKeyboard(dialog) && KeyboardIn(grid); }

std::string Named(wxWindow* window) {
  if (!window) return "nothing";
  return wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " \"" + window->GetLabel().utf8_string() +
         "\"";
}

// The last window of the class in the window tree.
template <typename Kind>
Kind* LastOf(wxWindow* window) {
  Kind* found = nullptr;
  for (wxWindow* child : window->GetChildren())
    if (Kind* inner = LastOf<Kind>(child)) found = inner;
  if (!found) found = dynamic_cast<Kind*>(window);
  return found;
}

// Whether the table's current cell is drawn with the frame that shows the keyboard: its top edge,
// above the text, is in the frame's colour.
bool CellCursorDrawn(wxGrid* grid) {
  wxWindow* cells = grid->GetGridWindow();
  const wxRect cell = grid->CellToRect(grid->GetGridCursorRow(), grid->GetGridCursorCol());
  const wxPoint top = grid->CalcScrolledPosition(wxPoint(cell.x + cell.width / 2, cell.y));
  for (int dy = -1; dy <= 2; ++dy)
    if (kvtest::ScreenColour(cells, top + wxPoint(0, dy)) == grid->GetCellHighlightColour()) return true;
  return false;
}

// In every table of a dialog, editable or not, Tab goes from cell to cell along the row, and from the
// row's last cell on to the dialog's next control; Shift+Tab from the row's first cell goes back to
// the control before the table, and from the control after the table back into its cells, where the
// current cell shows the keyboard at once. What is being typed into the last cell is put into it
// first.
TEST_F(DialogKeys, TabGoesAlongATablesRowAndFromItsEndsToTheDialogsNextAndPreviousControls) {
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);
  COptions& o = *g_options;
  using Find = std::function<wxWindow*(wxDialog*)>;
  auto byId = [](int id) { return [id](wxDialog* d) { return d->FindWindow(id); }; };
  auto swatch = [](wxDialog* d) -> wxWindow* {
    std::vector<ColorBox*> swatches;
    CollectSwatches(d, swatches);
    return swatches.empty() ? nullptr : swatches.front();
  };
  auto notebook = [](wxDialog* d) -> wxWindow* { return static_cast<FinderDlg*>(d)->GetNotebook(); };
  struct Row {
    const char* name;
    std::function<void()> open;
    std::function<wxGrid*(wxDialog*)> grid;  // brought forward by the row
    Find next, previous;
    const char* typed;  // into the row's last cell before its Tab, null where that cell takes nothing
    std::function<void(wxDialog*)> fill = nullptr;  // gives the table its rows where it opens without
  };
  const Row rows[] = {
      {"frequencies", [&] {
         kvtest::ChooseInNextPopup choose("Radio frequencies...");
         sky->ShowSatelliteMenu(iss);
         EXPECT_TRUE(choose.chosen) << "the pop-up menu did not come";
       },
       [](wxDialog* d) -> wxGrid* { return static_cast<FreqsDlg*>(d)->GetGrid(); }, byId(FreqsDlg::kOkId),
       byId(FreqsDlg::kCancelId), "beacon"},
      {"mirrors", [&] {
         kvtest::ChooseInNextPopup choose("Flare mirrors...");
         sky->ShowSatelliteMenu(iss);
         EXPECT_TRUE(choose.chosen) << "the pop-up menu did not come";
       },
       [](wxDialog* d) -> wxGrid* { return static_cast<MirrorsDlg*>(d)->GetGrid(); }, byId(MirrorsDlg::kOkId),
       byId(MirrorsDlg::kCancelId), nullptr},
      {"limiting magnitude of the sky", [&] { VisMagSkyDlg(g_mainFrame, o.SkyVisMag).ShowModal(); },
       [](wxDialog* d) { return static_cast<VisMagDlg*>(d)->GetGrid(); }, byId(VisMagDlg::kIncMagId),
       byId(VisMagDlg::kCancelId), "7"},
      {"limiting magnitude of the chart", [&] { VisMagChartDlg(g_mainFrame, o.ChartVisMag).ShowModal(); },
       [](wxDialog* d) { return static_cast<VisMagDlg*>(d)->GetGrid(); }, byId(VisMagDlg::kIncMagId),
       byId(VisMagDlg::kCancelId), "7"},
      {"finder's eyepieces", [] { apptest::Command(ID_FINDER); },
       [](wxDialog* d) -> wxGrid* { return static_cast<FinderDlg*>(d)->GetEyepieceGrid(); }, swatch, notebook, "wide"},
      {"finder's cameras", [] { apptest::Command(ID_FINDER); },
       [](wxDialog* d) -> wxGrid* { return static_cast<FinderDlg*>(d)->GetCcdGrid(); }, swatch, notebook, "wide"},
      {"ephemeris of a satellite", [&] {
         kvtest::ChooseInNextPopup choose("Ephemeris...");
         sky->ShowSatelliteMenu(iss);
         EXPECT_TRUE(choose.chosen) << "the pop-up menu did not come";
       },
       [](wxDialog* d) { return static_cast<CEphemerisDlg*>(d)->GetGrid(); }, byId(wxID_OK),
       [](wxDialog* d) -> wxWindow* { return LastOf<wxCheckBox>(d); }, nullptr,
       [](wxDialog* d) {
         auto* ephemeris = static_cast<CEphemerisDlg*>(d);
         // Every sample kept, whatever the sky.
         ephemeris->GetEl()->GetTextCtrl()->ChangeValue("-90");
         ephemeris->GetSunEl()->GetTextCtrl()->ChangeValue("90");
         ephemeris->GetDuration()->GetTextCtrl()->ChangeValue("30");
         ephemeris->GetDuration()->GetUnitChoice()->SetSelection(0);
         ephemeris->CalcTable();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlushSettings();
    const Files before = ReadFiles(Root());
    std::string along, afterLast, afterFirst, expectedNext, expectedPrevious;
    bool backInto = false, cursorShown = false;
    wxString kept;
    const ActOnEach::Act act = [&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
      wxGrid* grid = row.grid(dialog);
      if (row.fill) row.fill(dialog);
      ASSERT_GT(grid->GetNumberRows(), 0);
      BringForward(grid);
      ASSERT_TRUE(kvtest::WaitUntil([&] { return grid->IsShownOnScreen(); }));
      const int r = 0, last = grid->GetNumberCols() - 1;
      expectedNext = Named(row.next(dialog));
      expectedPrevious = Named(row.previous(dialog));
      // The user puts the keyboard into the row's first cell.
      auto into = [&](int col) {
        grid->SetFocus();
        grid->MakeCellVisible(r, col);
        grid->SetGridCursor(r, col);
        return kvtest::WaitUntil([&] { return KeyboardInTable(dialog, grid); });
      };
      ASSERT_TRUE(into(0)) << "the table takes no keyboard";
      PressKey(WXK_TAB);
      kvtest::WaitUntil([&] { return grid->GetGridCursorCol() == 1; }, 5.0);
      along = KeyboardInTable(dialog, grid) ? "cell " + std::to_string(grid->GetGridCursorCol()) : Named(wxWindow::FindFocus());
      ASSERT_TRUE(into(last));
      if (row.typed) {
        TypeText(row.typed);  // the first key opens the cell's editor
        kvtest::WaitUntil([&] { return grid->IsCellEditControlShown(); }, 5.0);
      }
      PressKey(WXK_TAB);
      kvtest::WaitUntil([&] { return !KeyboardInTable(dialog, grid); }, 5.0);
      afterLast = Named(wxWindow::FindFocus());
      kept = grid->GetCellValue(r, last);
      ASSERT_TRUE(into(0));
      PressKey(WXK_TAB, wxMOD_SHIFT);
      kvtest::WaitUntil([&] { return !KeyboardInTable(dialog, grid); }, 5.0);
      afterFirst = Named(wxWindow::FindFocus());
      // Back from the control after the table, the keyboard is in its cells and the current cell
      // shows it, before any key.
      wxWindow* next = row.next(dialog);
      next->SetFocus();
      ASSERT_TRUE(kvtest::WaitUntil([&] { return wxWindow::FindFocus() == next && HasKeyboard(dialog); }));
      PressKey(WXK_TAB, wxMOD_SHIFT);
      backInto = kvtest::WaitUntil([&] { return KeyboardInTable(dialog, grid); }, 5.0);
      cursorShown = backInto && kvtest::WaitUntil([&] { return CellCursorDrawn(grid); }, 5.0);
      PressKey(WXK_ESCAPE);
      ended();
    };
    const std::string errors = ActInDialog(row.open, act);
    EXPECT_EQ(along, "cell 1") << "Tab in the row's first cell";
    EXPECT_EQ(afterLast, expectedNext) << "Tab in the row's last cell";
    EXPECT_EQ(afterFirst, expectedPrevious) << "Shift+Tab in the row's first cell";
    EXPECT_TRUE(backInto) << "Shift+Tab from the control after the table";
    EXPECT_TRUE(cursorShown) << "no cell shows the keyboard after Shift+Tab back into the table";
    if (row.typed) {
      EXPECT_EQ(kept, row.typed) << "what was typed into the last cell";
    }
    FlushSettings();
    EXPECT_EQ(Changed(before, ReadFiles(Root())), "") << "written by a dialog closed with Escape";
    EXPECT_EQ(errors, "");
  }
}

// ---- Where the keyboard starts ----

// The element-set and satellite information dialogs open with the keyboard on their button, so that
// Enter closes them (in their element lines it does nothing), and with the lines shown from their
// start: a table line longer than the box opens at its beginning, not scrolled to its end.
TEST_F(DialogKeys, TheInformationDialogsOpenOnTheirButtonWithTheLinesFromTheirStart) {
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);
  PopupAnswers popup;
  const SatFileEntryKep table(
      "| 90001|0|NOMOTION|01022009|123456.25|10.0|0.5|6778.137|0|51.6|120.0|0.0010|90.0|45.0|1.0|2.0|x|3.0|4.5|y|z|",
      "table.kep");
  struct Row {
    const char* name;
    std::function<void()> open;
    std::function<wxTextCtrl*(wxDialog*)> lines;
    bool wide;  // its lines are wider than their box
  };
  const Row rows[] = {
      {"element set of a table line", [&] { TleInfoDlg(g_mainFrame, table).ShowModal(); },
       [](wxDialog* d) { return static_cast<TleInfoDlg*>(d)->GetTextField(); }, true},
      {"satellite information", [&] {
         popup.choose = kMenuSatelliteInfo;
         sky->ShowSatelliteMenu(iss);
       },
       [](wxDialog* d) { return static_cast<CSatInfoDlg*>(d)->GetElementLinesCtrl(); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string focus, button;
    double scrolled = -1, hidden = -1;  // the lines' sideways scroll, and how much of them lies beyond the box
    const std::string errors = ActInDialog(row.open, [&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
      kvtest::WaitUntil([] { return dynamic_cast<wxButton*>(wxWindow::FindFocus()) != nullptr; }, 5.0);
      focus = Named(wxWindow::FindFocus());
      button = Named(dialog->FindWindow(wxID_OK));
      GtkAdjustment* across = gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(row.lines(dialog)->GetHandle()));
      kvtest::LetLateWordsArrive();  // a scroll to the end would come once the lines are laid out
      scrolled = gtk_adjustment_get_value(across);
      hidden = gtk_adjustment_get_upper(across) - gtk_adjustment_get_page_size(across);
      PressKey(WXK_RETURN);
      ended();
    });
    EXPECT_EQ(focus, button);
    EXPECT_EQ(scrolled, 0.0);
    if (row.wide) {
      EXPECT_GT(hidden, 0.0) << "the line fits its box: the case shows nothing";
    }
    EXPECT_EQ(errors, "");
  }
}

// ---- Questions that delete ----

// A question whose Yes deletes what the user has defaults to No: Enter pressed on it, as on a box not
// read, keeps the observer list, the limiting-magnitude rows and the element files.
TEST_F(DialogKeys, EnterOnAQuestionThatDeletesKeepsEverything) {
  COptions& o = *g_options;
  SetMessageBoxHook(nullptr);  // the toolkit's boxes, answered from the keyboard
  CObserverList* sites = o.GetObserverList();
  ASSERT_NE(sites, nullptr);
  COptionsDlg::NamePrompt() = [] { return wxString("Hilltop"); };
  COptionsDlg* options = g_mainFrame->GetOptionsDialog();
  options->FillControls();
  options->AddObserver();
  COptionsDlg::NamePrompt() = nullptr;
  const wxString tleFile = wxString::FromUTF8(dir / "tle/visual.txt");
  // What the question would delete, counted before it is asked and after Enter has answered it.
  struct Row {
    const char* name;
    std::function<std::pair<int, int>()> ask;
  };
  const Row rows[] = {
      {"every observer", [&] {
         const int before = sites->Count();
         options->OnObserverMenuItem(ID_OPT_CLEAR_OBSERVERS);
         return std::make_pair(before, sites->Count());
       }},
      {"limiting-magnitude rows", [&] {
         std::pair<int, int> rows(0, 0);
         // The table's first row selected, and Delete pressed in the table.
         kvtest::WhileOpen open([&](wxDialog* dialog) {
           wxGrid* grid = static_cast<VisMagDlg*>(dialog)->GetGrid();
           rows.first = rows.second = grid->GetNumberRows();
           grid->SetFocus();
           grid->SetGridCursor(0, 0);
           grid->SelectRow(0);
           if (!kvtest::WaitUntil([&] { return KeyboardInTable(dialog, grid); })) return;
           PressKey(WXK_DELETE);
           kvtest::LetLateWordsArrive();
           rows.second = grid->GetNumberRows();
         });
         VisMagSkyDlg(g_mainFrame, o.SkyVisMag).ShowModal();
         return rows;
       }},
      {"an element file", [&] {
         const int before = wxFileExists(tleFile) ? 1 : 0;
         CSatDlg database(g_mainFrame, wxID_ANY, wxString());
         database.DeleteFiles(wxArrayString(1, {"visual.txt"}));
         return std::make_pair(before, wxFileExists(tleFile) ? 1 : 0);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    kvtest::AnswerNextBox answer(WXK_RETURN);
    const std::pair<int, int> counted = row.ask();
    EXPECT_TRUE(answer.answered) << "no question came";
    EXPECT_GT(counted.first, 0);
    EXPECT_EQ(counted.second, counted.first) << "Enter deleted";
  }
}


// ---- Numbers with a unit ----

// Presses the key and waits until the keyboard has left the widget it was in.
void PressAndWaitForMove(wxWindow* inside, int key, int modifiers = wxMOD_NONE) {
  GtkWidget* was = KeyboardWidget(inside);
  PressKey(key, modifiers);
  kvtest::WaitUntil([&] { return KeyboardWidget(inside) != was; }, 5.0);
}

// The controls around a number with its unit, as the screen shows them: the control before the row,
// the number, its unit, the control after the row.
struct UnitRowPlaces {
  wxWindow* before;
  wxTextCtrl* number;
  wxChoice* unit;
  wxWindow* after;
  std::string KeyboardAt() const {
    const std::pair<wxWindow*, const char*> named[] = {
        {before, "before"}, {number, "number"}, {unit, "unit"}, {after, "after"}};
    for (const auto& [control, name] : named)
      if (KeyboardIn(control)) return name;
    if (wxWindow::FindFocus()) return Named(wxWindow::FindFocus());
    GtkWidget* focus = KeyboardWidget(number);
    return std::string("a part of a control, ") + (focus ? G_OBJECT_TYPE_NAME(focus) : "none");
  }
};

// A click into the number and Tab; then from the control before the row Tab three times and
// Shift+Tab three times: the controls reached, in turn.
std::vector<std::string> WalkUnitRow(const UnitRowPlaces& row) {
  BringForward(row.number);
  if (!kvtest::WaitUntil([&] { return row.number->IsShownOnScreen(); })) return {"the row is not on the screen"};
  ClickWithMouse(row.number);
  if (!kvtest::WaitUntil([&] { return KeyboardIn(row.number); }))
    return {"the click left the keyboard on " + row.KeyboardAt()};
  PressAndWaitForMove(row.number, WXK_TAB);
  std::vector<std::string> reached{row.KeyboardAt()};
  row.before->SetFocus();
  if (!kvtest::WaitUntil([&] { return KeyboardIn(row.before); }))
    return {"the control before the row takes no keyboard"};
  for (int i = 0; i < 6; ++i) {
    PressAndWaitForMove(row.number, WXK_TAB, i < 3 ? wxMOD_NONE : wxMOD_SHIFT);
    reached.push_back(row.KeyboardAt());
  }
  return reached;
}

UnitRowPlaces PlacesOf(wxWindow* before, CCustom3Var* var, wxWindow* after) {
  return {before, var->GetTextCtrl(), var->GetUnitChoice(), after};
}

// In every row of a number and its unit (each search page's duration, the ephemeris dialog's duration
// and steps in both its kinds) Tab goes from the number to its unit and on to the next field, and
// Shift+Tab back the same way, as the screen shows them.
TEST_F(DialogKeys, TabGoesFromANumberToItsUnitAndOnInEveryRowOfANumberWithAUnit) {
  const std::vector<std::string> walk = {"unit", "number", "unit", "after", "unit", "number", "before"};
  COptions& o = *g_options;
  CCalcPage* page = g_mainFrame->GetCalcPage();
  ASSERT_NE(page, nullptr);
  struct PageRow {
    const char* name;
    CDateVar* date;
    CCustom3Var* duration;
    wxWindow* next;
  } pageRows[] = {
      {"approaches", o.SearchDate, o.SearchDuration, o.SearchDistance->GetTextCtrl()},
      {"crossings", o.CrossDate, o.CrossDuration, o.CrossDistance->GetTextCtrl()},
      {"passes", o.PassDate, o.PassDuration, o.PassSunEl->GetTextCtrl()},
      // The distance field beside it is off while the bodies' own sizes are taken, as they are at first.
      {"transits", o.TransitDate, o.TransitDuration, page->FindWindow(ID_TRANSIT_DISTANCE_BOX)},
      {"flares", o.FlaresDate, o.FlaresDuration, o.FlaresSunEl->GetTextCtrl()},
  };
  Show(page);
  g_mainFrame->Raise();
  ASSERT_TRUE(kvtest::WaitUntil([] { return HasKeyboard(g_mainFrame); }));
  for (const PageRow& row : pageRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WalkUnitRow(PlacesOf(row.date->GetButton(), row.duration, row.next)), walk);
  }

  // The ephemeris dialog: of one satellite (a table) and of all of them (files).
  using Rows = std::function<std::vector<std::pair<const char*, UnitRowPlaces>>(CEphemerisDlg*)>;
  const Rows table = [](CEphemerisDlg* d) {
    return std::vector<std::pair<const char*, UnitRowPlaces>>{
        {"duration", PlacesOf(d->GetDateVar()->GetButton(), d->GetDuration(), d->GetStep()->GetTextCtrl())},
        {"step", PlacesOf(d->GetDuration()->GetUnitChoice(), d->GetStep(), d->GetSunEl()->GetTextCtrl())}};
  };
  const Rows files = [](CEphemerisDlg* d) {
    return std::vector<std::pair<const char*, UnitRowPlaces>>{
        {"duration", PlacesOf(d->GetDateVar()->GetButton(), d->GetDuration(), d->GetStepLEO()->GetTextCtrl())},
        {"LEO step", PlacesOf(d->GetDuration()->GetUnitChoice(), d->GetStepLEO(), d->GetStepHEO()->GetTextCtrl())},
        {"HEO step", PlacesOf(d->GetStepLEO()->GetUnitChoice(), d->GetStepHEO(), d->GetStepGEO()->GetTextCtrl())},
        {"GEO step", PlacesOf(d->GetStepHEO()->GetUnitChoice(), d->GetStepGEO(), d->GetSunEl()->GetTextCtrl())}};
  };
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);
  const struct {
    const char* name;
    std::function<void()> open;
    Rows rows;
  } dialogs[] = {
      {"ephemeris of a satellite", [&] {
         kvtest::ChooseInNextPopup choose("Ephemeris...");
         sky->ShowSatelliteMenu(iss);
         EXPECT_TRUE(choose.chosen) << "the pop-up menu did not come";
       }, table},
      {"ephemeris of all satellites", [] { apptest::Command(ID_SAT_EPHEMERIS); }, files},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.name);
    const std::string errors = ActInDialog(d.open, [&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
      for (const auto& [name, places] : d.rows(static_cast<CEphemerisDlg*>(dialog))) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WalkUnitRow(places), walk);
      }
      PressKey(WXK_ESCAPE);
      ended();
    });
    EXPECT_EQ(errors, "");
  }
}

// With the keys alone a search's duration takes another unit: a click into the pass search's
// duration, Tab to its unit, Down from minutes to hours, Tab on to Begin and Space search two hours.
TEST_F(DialogKeys, TheKeysAloneMakeASearchHoursLong) {
  COptions& o = *g_options;
  CCalcPage* page = g_mainFrame->GetCalcPage();
  ASSERT_NE(page, nullptr);
  DateTimeFields start{};
  start.year = 2024;
  start.month = 4;
  start.day = 10;
  start.hour = 20;
  o.PassDate->SetDateTime(start);
  o.PassDate->ToControl();
  o.PassDuration->SetValue(2);
  o.PassDuration->SetUnit(0);
  o.PassDuration->ToControl();
  Show(page);
  BringForward(o.PassDuration->GetTextCtrl());
  g_mainFrame->Raise();
  const UnitRowPlaces row = PlacesOf(o.PassDate->GetButton(), o.PassDuration, o.PassSunEl->GetTextCtrl());
  wxTextCtrl* number = row.number;
  wxChoice* unit = row.unit;
  ASSERT_TRUE(kvtest::WaitUntil([&] { return HasKeyboard(g_mainFrame) && number->IsShownOnScreen(); }));

  ClickWithMouse(number);
  ASSERT_TRUE(kvtest::WaitUntil([&] { return KeyboardIn(number); }));
  PressAndWaitForMove(number, WXK_TAB);
  EXPECT_TRUE(KeyboardIn(unit)) << "Tab from the duration went to " << row.KeyboardAt();
  PressKey(WXK_DOWN);
  EXPECT_TRUE(kvtest::WaitUntil([&] { return unit->GetSelection() == 1; }, 5.0))
      << "Down left the unit at " << unit->GetStringSelection();
  wxButton* begin = page->GetBeginButton(SearchKind::Passes);
  for (int i = 0; i < 10 && !KeyboardIn(begin); ++i) PressAndWaitForMove(number, WXK_TAB);
  ASSERT_TRUE(KeyboardIn(begin)) << "Tab never reached Begin";
  const int lines = page->GetList()->GetLineCount();
  PressKey(WXK_SPACE);
  const double startJd = LocalDateTimeFieldsToJd(start);
  const wxString from = FormatLocalDateTime(startJd), to = FormatLocalDateTime(startJd + 2.0 / 24.0);
  wxString span;
  kvtest::WaitUntil([&] {
    for (int i = lines; i < page->GetList()->GetLineCount() && span.empty(); ++i)
      if (page->GetList()->GetLineText(i).Contains(from)) span = page->GetList()->GetLineText(i);
    return !span.empty();
  });
  page->RequestStopSearch();
  EXPECT_TRUE(kvtest::WaitUntil([&] { return !page->IsBusy(); }, 120.0)) << "the search never ended";
  EXPECT_TRUE(span.Contains(to)) << "the search spans \"" << span << "\", not " << from << " to " << to;
  EXPECT_EQ(o.PassDuration->unit, 1);
  EXPECT_EQ(o.PassDuration->value, 2);
}

// ---- Lists, tables and ticks ----

// What the dialog's ticks, choices and lists show, control by control in the order of the window
// tree: a check list's ticks and a table's boxes as 0 and 1, a box's or a toggle's state, a choice's
// entry, a list's rows.
std::string Ticks(wxWindow* window) {
  std::string shown;
  if (auto* checks = dynamic_cast<wxCheckListBox*>(window)) {
    shown += "[";
    for (unsigned i = 0; i < checks->GetCount(); ++i) shown += checks->IsChecked(i) ? '1' : '0';
    shown += "]";
  } else if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
    shown += box->GetValue() ? "x" : "o";
  } else if (auto* toggle = dynamic_cast<wxToggleButton*>(window)) {
    shown += toggle->GetValue() ? "X" : "O";
  } else if (auto* choice = dynamic_cast<wxChoice*>(window)) {
    shown += "c" + std::to_string(choice->GetSelection());
  } else if (auto* radio = dynamic_cast<wxRadioBox*>(window)) {
    shown += "r" + std::to_string(radio->GetSelection());
  } else if (auto* list = dynamic_cast<wxListCtrl*>(window)) {
    shown += "l" + std::to_string(list->GetItemCount());
  } else if (auto* grid = dynamic_cast<Grid*>(window)) {
    shown += "{";
    for (const auto& [key, column] : grid->GetColumnMap())
      for (int r = 0; column.boolean && r < grid->GetNumberRows(); ++r)
        shown += grid->GetCellValue(r, column.index) == "1" ? '1' : '0';
    shown += "}";
  }
  for (wxWindow* child : window->GetChildren())
    if (!child->IsTopLevel()) shown += Ticks(child);
  return shown;
}

// The row a check list or table shows as the keyboard's: the one selected, the current cell's.
int ShownRow(wxWindow* rows) {
  if (auto* grid = dynamic_cast<wxGrid*>(rows)) return grid->GetGridCursorRow();
  wxArrayInt selected;
  return static_cast<wxListBox*>(rows)->GetSelections(selected) == 1 ? selected[0] : -1;
}

// The ticks of one check list or table, row by row.
std::string RowTicks(wxWindow* rows) {
  if (auto* grid = dynamic_cast<Grid*>(rows)) {
    std::string shown;
    const int status = grid->GetColumnMap().at("status").index;
    for (int r = 0; r < grid->GetNumberRows(); ++r) shown += grid->GetCellValue(r, status) == "1" ? '1' : '0';
    return shown;
  }
  return Ticks(rows);
}

// The buttons of the dialog pressed while the object lives, by id, whether clicked, pressed by a key
// or by the toolkit's default.
class PressedButtons {
 public:
  explicit PressedButtons(wxDialog* dialog) : m_dialog(dialog) {
    dialog->Bind(wxEVT_BUTTON, &PressedButtons::OnButton, this);
  }
  ~PressedButtons() { m_dialog->Unbind(wxEVT_BUTTON, &PressedButtons::OnButton, this); }
  PressedButtons(const PressedButtons&) = delete;
  PressedButtons& operator=(const PressedButtons&) = delete;
  std::vector<int> ids;

 private:
  void OnButton(wxCommandEvent& event) {
    ids.push_back(event.GetId());
    event.Skip();
  }
  wxDialog* m_dialog;
};

// The dialogs with a check list, a table of ticks, ticks or a list whose rows a key acts on. Each opens
// with the keyboard where a key changes nothing: Return at once presses its OK, which stores nothing
// (the dialog is as it was shown), and Space at once changes no tick, whatever else it does.
TEST_F(DialogKeys, ReturnAtOpeningPressesOkAndNeitherReturnNorSpaceChangesATick) {
  auto* calc = g_mainFrame->GetCalcPage();
  Show(calc);
  CButtonCtrl* select = SatelliteSourceButton(calc);
  ASSERT_NE(select, nullptr);
  ASSERT_NE(apptest::FindViewPage<C3DPanel>(), nullptr);
  std::vector<StarIdEntry> stars{StarIdEntry(7, -1, -1, "Seven"), StarIdEntry(5, -1, -1, "Five")};
  const std::vector<StarIdEntry> starsBefore = stars;
  struct Row {
    const char* name;
    std::function<void()> open;
    int ok;
  };
  // The ISS is found by its number as each dialog opens: the database's OK reloads and renumbers the
  // satellites.
  const Row rows[] = {
      {"database (Ctrl+B)", [] { apptest::Command(ID_SAT_DATABASE); }, ID_SATDLG_OK},
      {"database (Select... of the calculations page)",
       [this, calc, select] {
         Show(calc);
         kvtest::Click(select);
       },
       ID_SATDLG_OK},
      {"download", [] { CDownloadDlg(g_mainFrame).ShowModal(); }, wxID_OK},
      {"result columns",
       [] { CSetupColumnsDlg(g_mainFrame, g_options->PassColumns, GetPassColumnKeys()).ShowModal(); }, wxID_OK},
      {"frequencies", [] { FreqsDlg(g_mainFrame, apptest::SatelliteIndex(25544)).ShowModal(); }, FreqsDlg::kOkId},
      {"mirrors",
       [] { MirrorsDlg(g_mainFrame, apptest::SatelliteIndex(25544), g_mainFrame->GetTime()).ShowModal(); },
       MirrorsDlg::kOkId},
      {"finder",
       [this] {
         Show(apptest::FindViewPage<C3DPanel>());  // the finder outlines its fields in the view shown
         apptest::Command(ID_FINDER);
       },
       FinderDlg::kOkId},
      {"satellite filter", [] { apptest::Command(ID_SAT_FILTER); }, wxID_OK},
      {"event table", [] { apptest::Command(ID_EVENT_TABLE); }, wxID_OK},
      {"options", [] { apptest::Command(ID_OPTIONS); }, ID_OPT_OK},
      // The options dialog's editors, over the settings it edits.
      {"limiting magnitude of the sky", [] { VisMagSkyDlg(g_mainFrame, g_options->SkyVisMag).ShowModal(); },
       VisMagDlg::kOkId},
      {"time ticks of the sky",
       [] { TimeTicksDlg(g_mainFrame, &g_options->SkyTimeTick->GetEditSettings()).ShowModal(); },
       0},  // the editor's OK is button 0
      {"chosen stars",
       [&stars] {
         CStarDlg(g_mainFrame, wxID_ANY, " ", wxDefaultPosition, wxSize(400, 500), wxDEFAULT_DIALOG_STYLE, &stars)
             .ShowModal();
       },
       ID_STARDLG_OK},
  };
  for (const int key : {WXK_RETURN, WXK_SPACE}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (key == WXK_RETURN ? ", Return" : ", Space"));
      FlushSettings();
      const Files before = ReadFiles(Root());
      std::string shown, after, keyboardAt;
      std::vector<int> pressed;
      const ActOnEach::Act act = [&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
        PressedButtons buttons(dialog);
        kvtest::LetLateWordsArrive();
        keyboardAt = Named(wxWindow::FindFocus());
        shown = Ticks(dialog);
        PressKey(key);
        if (key == WXK_SPACE || !ended()) kvtest::LetLateWordsArrive();
        after = Ticks(dialog);
        pressed = buttons.ids;
        if (dialog->IsModal()) PressKey(WXK_ESCAPE);
        ended();
      };
      const std::string errors = ActInDialog(row.open, act);
      EXPECT_EQ(after, shown) << "the keyboard was on " << keyboardAt;
      if (key == WXK_RETURN) {
        EXPECT_EQ(pressed, std::vector<int>{row.ok}) << "the keyboard was on " << keyboardAt;
      } else if (!pressed.empty()) {
        EXPECT_EQ(pressed, std::vector<int>{row.ok}) << "the keyboard was on " << keyboardAt;
      }
      FlushSettings();
      EXPECT_EQ(Changed(before, ReadFiles(Root())), "");
      EXPECT_EQ(errors, "");
    }
  }
  ASSERT_EQ(stars.size(), starsBefore.size()) << "a chosen star was taken off the list";
  for (size_t i = 0; i < stars.size(); ++i) EXPECT_EQ(stars[i].GetName(), starsBefore[i].GetName());
}

// In a check list or a table of ticks Space ticks the row the user moved to, with Tab and the arrows,
// and nothing where the program put the keyboard (after the database's Check all, a table made anew
// by Apply, the keyboard given to the list); Return then presses OK, which stores that one change.
TEST_F(DialogKeys, SpaceTicksOnlyTheRowTheUserMovedToAndReturnThenStoresIt) {
  auto* sky = apptest::FindViewPage<C3DPanel>();
  ASSERT_NE(sky, nullptr);
  Show(sky);  // the finder outlines its fields in the view shown
  // The ISS has a mirror of its own, so that a tick of the mirrors' table is one the file keeps.
  CMirror panel;
  int norad = 0;
  ASSERT_TRUE(panel.ParseLine("25544 Panel 40 240 5 1", norad));
  ASSERT_TRUE(g_satDatabase->SetSatMirrors(iss, {panel}));
  ASSERT_TRUE(g_satDatabase->SaveMirrors());
  const auto byId = [](int id) { return [id](wxDialog* d) { return d->FindWindow(id); }; };
  const auto gridOf = [](Grid* (*get)(wxDialog*)) { return [get](wxDialog* d) -> wxWindow* { return get(d); }; };
  // The program gives the table the keyboard on its first box, as a table made anew does.
  const auto programGivesTheTable = [](wxWindow* rows) {
    auto* grid = static_cast<Grid*>(rows);
    grid->SetFocus();
    grid->SetGridCursor(0, grid->GetColumnMap().at("status").index);
  };
  struct Row {
    const char* name;
    std::function<void()> open;
    int ok;
    std::function<wxWindow*(wxDialog*)> rows;  // the check list or table
    std::function<wxWindow*(wxDialog*)> after;  // the control Shift+Tab goes from into it
    std::function<void(wxDialog*, wxWindow*)> program;  // puts the keyboard on it, as the program does
    int row;                                    // the row the user moves to with the arrows
    const char* stored;                         // the file OK writes the change to; null: none
  };
  // The ISS is found by its number as each dialog opens, as above.
  const Row rows[] = {
      {"database", [] { apptest::Command(ID_SAT_DATABASE); }, ID_SATDLG_OK,
       [](wxDialog* d) -> wxWindow* { return static_cast<CSatDlg*>(d)->GetFileList(); }, byId(ID_SATDLG_FILES_BTN),
       [](wxDialog* d, wxWindow*) { kvtest::SendMenuCommand(d, ID_SATDLG_CHECK_ALL); }, 1, "Ini/satellites.ini"},
      {"download", [] { CDownloadDlg(g_mainFrame).ShowModal(); }, wxID_OK,
       [](wxDialog* d) -> wxWindow* { return static_cast<CDownloadDlg*>(d)->GetSpaceTrackList(); },
       byId(kDownloadDlgCheckAllSpaceTrackId), [](wxDialog*, wxWindow* rows) { rows->SetFocus(); }, 2, nullptr},
      {"frequencies", [] { FreqsDlg(g_mainFrame, apptest::SatelliteIndex(25544)).ShowModal(); }, FreqsDlg::kOkId,
       gridOf([](wxDialog* d) { return static_cast<FreqsDlg*>(d)->GetGrid(); }), byId(FreqsDlg::kOkId),
       [&](wxDialog*, wxWindow* rows) { programGivesTheTable(rows); }, 2, "Data/freqs.dat"},
      {"mirrors",
       [] { MirrorsDlg(g_mainFrame, apptest::SatelliteIndex(25544), g_mainFrame->GetTime()).ShowModal(); },
       MirrorsDlg::kOkId,
       gridOf([](wxDialog* d) { return static_cast<MirrorsDlg*>(d)->GetGrid(); }), byId(MirrorsDlg::kOkId),
       [](wxDialog* d, wxWindow*) { kvtest::Press(d, MirrorsDlg::kApplyId); }, 0, "Data/flares.dat"},
      {"finder's eyepieces", [] { apptest::Command(ID_FINDER); }, FinderDlg::kOkId,
       gridOf([](wxDialog* d) { return static_cast<FinderDlg*>(d)->GetEyepieceGrid(); }),
       [](wxDialog* d) -> wxWindow* {
         std::vector<ColorBox*> swatches;
         CollectSwatches(d, swatches);
         return swatches.empty() ? nullptr : swatches.front();
       },
       [&](wxDialog*, wxWindow* rows) { programGivesTheTable(rows); }, 1, "Ini/eyepieces.ini"},
      {"finder's cameras", [] { apptest::Command(ID_FINDER); }, FinderDlg::kOkId,
       gridOf([](wxDialog* d) { return static_cast<FinderDlg*>(d)->GetCcdGrid(); }),
       [](wxDialog* d) -> wxWindow* {
         std::vector<ColorBox*> swatches;
         CollectSwatches(d, swatches);
         return swatches.empty() ? nullptr : swatches.front();
       },
       [&](wxDialog*, wxWindow* rows) { programGivesTheTable(rows); }, 1, "Ini/ccds.ini"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FlushSettings();
    const Files before = ReadFiles(Root());
    std::string byProgram, spaceByProgram, byUser, spaceByUser;
    std::vector<int> pressed;
    bool reached = false;
    int movedTo = -1;
    const std::string errors = ActInDialog(row.open, [&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
      PressedButtons buttons(dialog);
      wxWindow* rows = row.rows(dialog);
      BringForward(rows);
      ASSERT_TRUE(kvtest::WaitUntil([&] { return rows->IsShownOnScreen(); }));
      row.program(dialog, rows);
      ASSERT_TRUE(kvtest::WaitUntil([&] { return KeyboardIn(rows); })) << "the program's keyboard is elsewhere";
      kvtest::LetLateWordsArrive();
      byProgram = RowTicks(rows);
      PressKey(WXK_SPACE);
      kvtest::LetLateWordsArrive();
      spaceByProgram = RowTicks(rows);
      // The user: Shift+Tab into it from the control after it, to its first row, Down, Space.
      wxWindow* after = row.after(dialog);
      ASSERT_NE(after, nullptr);
      after->SetFocus();
      ASSERT_TRUE(kvtest::WaitUntil([&] { return KeyboardIn(after); }));
      PressKey(WXK_TAB, wxMOD_SHIFT);
      reached = kvtest::WaitUntil([&] { return KeyboardIn(rows); });
      PressKey(WXK_HOME);
      for (int i = 0; i < row.row + 2 && ShownRow(rows) != row.row; ++i) {
        const int was = ShownRow(rows);
        PressKey(WXK_DOWN);
        kvtest::WaitUntil([&] { return ShownRow(rows) != was; }, 2.0);
      }
      movedTo = ShownRow(rows);
      kvtest::LetLateWordsArrive();
      byUser = RowTicks(rows);
      PressKey(WXK_SPACE);
      kvtest::WaitUntil([&] { return RowTicks(rows) != byUser; }, 5.0);
      spaceByUser = RowTicks(rows);
      PressKey(WXK_RETURN);
      if (!ended()) PressKey(WXK_ESCAPE);
      pressed = buttons.ids;
      ended();
    });
    EXPECT_EQ(spaceByProgram, byProgram) << "Space ticked a row the program put the keyboard on";
    EXPECT_TRUE(reached) << "Shift+Tab did not reach the rows";
    ASSERT_EQ(movedTo, row.row) << "the arrows did not reach the row";
    std::string wanted = byUser;
    char& tick = wanted.at(static_cast<size_t>(row.row) + (wanted[0] == '[' ? 1 : 0));
    tick = tick == '1' ? '0' : '1';
    EXPECT_EQ(spaceByUser, wanted) << "Space on row " << row.row;
    EXPECT_FALSE(pressed.empty() || pressed.back() != row.ok) << "Return did not press OK";
    FlushSettings();
    const std::string changed = Changed(before, ReadFiles(Root()));
    if (row.stored) {
      EXPECT_NE(changed.find(row.stored), std::string::npos) << "OK stored " << changed;
    } else {
      EXPECT_EQ(changed, "");
    }
    EXPECT_EQ(errors, "");
  }
}

// With two element files ticked, Return pressed a moment after the database dialog has come (opened
// by its command or by Select... of the calculations page) presses OK: both files stay ticked, the
// same sets stay loaded, and the next start loads both again.
TEST_F(DialogKeys, ReturnInTheDatabaseDialogKeepsTwoTickedFilesAndTheNextStartLoadsBoth) {
  dir.Close();
  apptest::SetIniField(dir / "Ini/satellites.ini", "LoadTles", "value", "gpredict.txt|visual.txt");
  ASSERT_TRUE(dir.Start());
  g_mainFrame->StopTimeRun();
  const auto files = [] { return wxJoin(g_options->LoadTles->GetItems(), '|').utf8_string(); };
  const std::string both = files();
  ASSERT_EQ(both, "gpredict.txt|visual.txt");
  const int loaded = g_satDatabase->GetSatCount();
  auto* calc = g_mainFrame->GetCalcPage();
  CButtonCtrl* select = SatelliteSourceButton(calc);
  ASSERT_NE(select, nullptr);
  struct Row {
    const char* name;
    std::function<void()> open;
  } rows[] = {
      {"Ctrl+B", [] { apptest::Command(ID_SAT_DATABASE); }},
      {"Select...", [&] {
         Show(calc);
         kvtest::Click(select);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string ticks;
    std::vector<int> pressed;
    const std::string errors = ActInDialog(row.open, [&](wxDialog* dialog, size_t, const ActOnEach::WaitForEnd& ended) {
      PressedButtons buttons(dialog);
      kvtest::WaitUntil([] { return false; }, 1.0);  // the user reads the dialog first
      PressKey(WXK_RETURN);
      // Where the key did not end the dialog, the user goes on to its OK, as he would.
      if (!ended()) kvtest::Press(dialog, ID_SATDLG_OK);
      ended();
      ticks = Ticks(static_cast<CSatDlg*>(dialog)->GetFileList());
      pressed = buttons.ids;
    });
    EXPECT_EQ(pressed, std::vector<int>{ID_SATDLG_OK}) << "Return did not press OK";
    EXPECT_EQ(ticks, "[101]") << "gpredict.txt, sgp4-verification.txt, visual.txt";
    EXPECT_EQ(files(), both);
    EXPECT_EQ(g_satDatabase->GetSatCount(), loaded);
    EXPECT_EQ(errors, "");
  }
  FlushSettings();
  dir.Close();
  ASSERT_TRUE(dir.Start());
  EXPECT_EQ(files(), both);
  EXPECT_EQ(g_satDatabase->GetSatCount(), loaded);
}

}  // namespace
