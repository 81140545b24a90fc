// The keys of every dialog the program opens, pressed on the keyboard as the user presses them: Escape
// closes the dialog as its Cancel (or Close) does and stores nothing; Enter in a one-line field presses
// its OK (or its main action), while a field of several lines and a table cell being edited keep Enter;
// after a box or a progress window over a dialog the keyboard is back in the dialog; Tab goes from
// field to field. The toolkit writes nothing on the error output meanwhile.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "KeyboardSupport.h"
#include "ViewPages.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "app/AppMessages.h"
#include "app/CommandIds.h"
#include "app/EventDlg.h"
#include "app/FindSatDlg.h"
#include "app/KestravonFrame.h"
#include "app/OptionsDlg.h"
#include "app/TimeDlg.h"
#include "app/TimeSliderDlg.h"
#include "astro/AstroEngine.h"
#include "astro/Planet.h"
#include "astro/StarCatalog.h"
#include "catalogue/SatDlg.h"
#include "catalogue/SatList.h"
#include "core/JulianDate.h"
#include "observations/MeasDialogs.h"
#include "observations/MeasDlg.h"
#include "observations/Measurement.h"
#include "satellites/SatDatabase.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/Grid.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/SettingControls.h"
#include "settings/VisMagVar.h"
#include "views/FinderDlg.h"
#include "views/FovCenterDlg.h"
#include "views/ViewCommands.h"

namespace {

using kvtest::HasKeyboard;
using kvtest::PressKey;
using kvtest::TypeText;

// ---- What a dialog may have written ----

// Every file below the working directory but the boot log, by path: its bytes and the time it was
// last written.
struct FileState {
  std::string bytes;
  long long written = 0;  // nanoseconds
  bool operator==(const FileState& o) const { return bytes == o.bytes && written == o.written; }
};
using Files = std::map<std::string, FileState>;

Files ReadFiles(const std::string& dir) {
  namespace fs = std::filesystem;
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == "bootlog.txt") continue;
    struct stat st {};
    if (stat(entry.path().c_str(), &st) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), dir).string()] =
        FileState{bytes.str(), st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
  }
  return files;
}

// The settings the program holds in memory reach their files, as at its end.
void FlushSettings() {
  wxString error;
  ASSERT_TRUE(g_options->FlushIniFiles(&error)) << error;
}

// The files that differ between the two states, by name, with the lines that differ.
std::string Changed(const Files& before, const Files& after) {
  std::string changed;
  for (const auto& [name, state] : after) {
    auto it = before.find(name);
    if (it == before.end() || !(it->second == state)) {
      changed += name + " ";
      if (it == before.end()) continue;
      std::istringstream was(it->second.bytes), is(state.bytes);
      for (std::string a, b; std::getline(is, b);)
        if (!std::getline(was, a) || a != b) changed += "[" + b + "] ";
    }
  }
  for (const auto& [name, state] : before)
    if (!after.count(name)) changed += name + " (removed) ";
  return changed;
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
  };
  std::vector<Seen> seen;

 protected:
  int Enter(wxDialog* shown) override {
    if (dynamic_cast<wxMessageDialogBase*>(shown)) return wxID_NONE;  // answered elsewhere
    const size_t index = seen.size();
    seen.push_back({NameOf(shown)});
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

void SendMenuCommand(wxWindow* window, int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(command);
}

// The buttons of an options page that open a dialog: those of the settings and those of the result
// columns.
std::vector<wxButton*> DialogButtons(wxWindow* page) {
  std::vector<wxButton*> buttons;
  std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
    if (auto* b = dynamic_cast<wxButton*>(w)) {
      const int id = b->GetId();
      if (dynamic_cast<CButtonCtrl*>(b) || (id >= ID_OPT_PASS_COLUMNS && id <= ID_OPT_FLARE_COLUMNS))
        buttons.push_back(b);
    }
    for (wxWindow* c : w->GetChildren()) collect(c);
  };
  collect(page);
  return buttons;
}


// Puts the keyboard into the field, its text selected, and types over it.
void TypeInto(wxTextCtrl* field, const char* text) {
  ASSERT_NE(field, nullptr);
  field->SetFocus();
  field->SelectAll();
  ASSERT_TRUE(kvtest::WaitUntil([field] { return wxWindow::FindFocus() == field; })) << "the field takes no keyboard";
  TypeText(text);
  ASSERT_TRUE(kvtest::WaitUntil([field, text] { return field->GetValue() == text; }))
      << "typed \"" << text << "\", the field shows \"" << field->GetValue() << "\"";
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
  auto* sky = apptest::FindViewPage<C3DPanel>();
  auto* chart = apptest::FindViewPage<C2DPanel>();
  CMapPanel* map = g_mainFrame->GetMapView();
  ASSERT_TRUE(sky && chart && map);
  const STAR* polaris = g_astroEngine->GetBSC()->FindByHR(424);
  ASSERT_NE(polaris, nullptr);
  CSun sun;
  double elevation = 0, azimuth = 0;
  sun.GetAzEl(g_mainFrame->GetTime(), elevation, azimuth);
  MeasSet measured;
  wxArrayString messages;
  measured.LoadText(wxArrayString(1, {"23794 96 010A   2701 G 20040506012614270 17 25 1100114-184298 38 I+020 10  10000"}),
                    messages);
  ASSERT_EQ(measured.GetCount(), 1);
  PopupAnswers popup;

  // Inside the options dialog, each page's buttons open their dialogs.
  auto optionButtons = [](wxDialog* dialog) {
    auto* options = dynamic_cast<COptionsDlg*>(dialog);
    ASSERT_NE(options, nullptr);
    wxNotebook* pages = options->GetNotebook();
    for (size_t p = 0; p < pages->GetPageCount(); ++p) {
      pages->SetSelection(p);
      for (wxButton* button : DialogButtons(pages->GetPage(p))) kvtest::Click(button);
    }
  };
  // Inside the database dialog: a row's information, the column chooser, the downloads and the
  // folder chooser.
  auto databaseChildren = [](wxDialog* dialog) {
    auto* database = dynamic_cast<CSatDlg*>(dialog);
    ASSERT_NE(database, nullptr);
    ASSERT_GT(database->GetAllList()->GetItemCount(), 0);
    database->ShowInfo(*database->AllRow(0));
    for (int id : {ID_SATDLG_COLUMNS, ID_SATDLG_DOWNLOAD, ID_SATDLG_DIRECTORY}) SendMenuCommand(database, id);
  };
  struct Row {
    const char* name;
    wxWindow* page;  // shown while the dialog is opened
    int choose;      // the pop-up menu's item
    std::function<void()> open;
    std::function<void(wxDialog*)> inside = {};
  };
  const Row rows[] = {
      {"options", sky, 0, [] { apptest::Command(ID_OPTIONS); }, optionButtons},
      {"time", sky, 0, [] { apptest::Command(ID_TIME_SET); }},
      {"about", sky, 0, [] { apptest::Command(ID_ABOUT); }},
      {"find satellite", sky, 0, [] { apptest::Command(ID_FIND_SAT); }},
      {"find star", sky, 0, [] { apptest::Command(ID_FIND_STAR_BSC); }},
      {"field of view centre", sky, 0, [] { apptest::Command(ID_SET_FOV); }},
      {"finder", sky, 0, [] { apptest::Command(ID_FINDER); }},
      {"satellite filter", sky, 0, [] { apptest::Command(ID_SAT_FILTER); }},
      {"ephemeris of every satellite", sky, 0, [] { apptest::Command(ID_SAT_EPHEMERIS); }},
      {"event table", sky, 0, [] { apptest::Command(ID_EVENT_TABLE); }},
      {"database", sky, 0, [] { apptest::Command(ID_SAT_DATABASE); }, databaseChildren},
      {"satellite information", sky, kMenuSatelliteInfo, [&] { sky->ShowSatelliteMenu(iss); }},
      {"ephemeris of a satellite", sky, kMenuEphemeris, [&] { sky->ShowSatelliteMenu(iss); }},
      {"orbit evolution", sky, kMenuOrbitEvolution, [&] { sky->ShowSatelliteMenu(iss); }},
      {"mirrors", sky, kMenuMirrors, [&] { sky->ShowSatelliteMenu(iss); }},
      {"frequencies", sky, kMenuFrequencies, [&] { sky->ShowSatelliteMenu(iss); }},
      {"star", sky, kMenuStarInfo, [&] { sky->ShowStarMenu(const_cast<STAR*>(polaris)); }},
      {"body", sky, kMenuBodyInfo, [&] { sky->ShowBodyMenu(&sun); }},
      {"measurement", sky, kMenuMeasurementInfo, [&] { sky->ShowMeasurementMenu(&measured.records[0]); }},
      {"chart's satellite information", chart, kMenuSatelliteInfo, [&] { chart->ShowSatelliteMenu(iss); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Show(row.page);
    popup.choose = row.choose;
    FlushSettings();
    const Files before = ReadFiles(Root());
    std::string errors;
    {
      kvtest::ErrorOutput output;
      ActOnEach each(PressEscape(row.inside));
      row.open();
      kvtest::LetLateWordsArrive();
      errors = output.Text();
      ASSERT_FALSE(each.seen.empty()) << "no dialog came";
      for (const auto& s : each.seen) {
        EXPECT_TRUE(s.hadKeyboard) << s.name << " never had the keyboard";
        EXPECT_TRUE(s.endedByAct) << "Escape left " << s.name << " open";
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
  int catalogued = 0;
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
      {"database", [] { apptest::Command(ID_SAT_DATABASE); },
       [&](wxDialog* dialog, size_t, const WaitForEnd& ended) {
         auto* database = static_cast<CSatDlg*>(dialog);
         catalogued = g_satDatabase->GetCatalogCount();
         for (int i = 0; i < database->GetAllList()->GetAllItemCount(); ++i)
           if (!database->AllRow(i)->partner) {
             database->AddToActive({database->AllRow(i)});
             break;
           }
         TypeInto(database->GetFindText(), "");
         PressKey(WXK_RETURN);
         ended();
       },
       wxID_OK, nullptr, [&] { EXPECT_EQ(g_satDatabase->GetCatalogCount(), catalogued + 1); }},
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
      {"event table", [] { apptest::Command(ID_EVENT_TABLE); },
       [&](wxDialog* dialog, size_t, const WaitForEnd& ended) {
         TypeInto(static_cast<CEventDlg*>(dialog)->GetField(3), "12");
         PressKey(WXK_RETURN);
         ended();
       },
       0, nullptr, [] {}},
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
       wxID_OK, nullptr, [&] {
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

}  // namespace
