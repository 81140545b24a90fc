// The orbit evolution chart and the ephemeris dialog on real windows, over a satellite database and
// an options object in a throw-away working directory.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>

#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "TestSupport.h"
#include "analysis/AnalysisServices.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "analysis/PlotLayers.h"
#include "catalogue/TleInfoDlg.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/IntVar.h"
#include "settings/Options.h"
#include "settings/StringVar.h"

namespace {

// The same history reaches the tests by two ways: SetUp copies it to tle/history.txt for the
// satellite database, while most charts read it in place through ShippedPath. The sample counts of
// 40 below rest on its contents.
const char* const kHistory = "tle/history/iss-generated-history.txt";

// A fixed site and propagator choice for the program code. The latitude, longitude and height must
// stay equal to the 50.0, 14.0 and 300.0 that the look-angle test gives its own ObserverState, or
// its expected cells no longer match.
class Settings : public SatelliteSettingsProvider {
 public:
  int SgpModel() const override { return 2; }
  double Latitude() const override { return 50.0; }
  double Longitude() const override { return 14.0; }
  double Height() const override { return 300.0; }
  wxString ElsetDirPath() const override { return directory; }
  wxArrayString LoadTles() const override { return files; }
  // SetUp fills both fields before it registers the provider and builds the database.
  wxString directory;
  wxArrayString files;
};

// Answers the dialogs' questions without blocking.
class Services : public AnalysisServices {
 public:
  // The lines are recorded before the dialog may open, so info holds the request whether or not
  // ownInfoDialog is set. With it set, the base class runs the real modal dialog, and a modal hook
  // has to answer it.
  void ShowElementSetInfo(wxWindow* parent, const SatFileEntry& entry) override {
    info.push_back(entry.GetLines());
    if (ownInfoDialog) AnalysisServices::ShowElementSetInfo(parent, entry);
  }
  // Text and parent are pushed together, so the same index in messages and parents means the same
  // box. A test that clears messages and then looks at parents has to clear both.
  void ShowMessage(wxWindow* parent, const wxString& text) override {
    messages.push_back(text);
    parents.push_back(parent);
  }
  // The answer is savePath whatever name is offered; the offered name is kept so that tests can
  // check the dialog's suggestion.
  wxString ChooseSaveFile(wxWindow*, const wxString&, const wxString& name, const wxString&) override {
    defaultNames.push_back(name);
    return savePath;
  }
  // Plays the menu without showing it. The item ids go into menus first, separators left out, and
  // then onMenu takes the place of the user's choice. It runs inside this call, so what it reads
  // from the dialog is the state while the menu is open.
  void PopupMenu(wxWindow* window, wxMenu& menu, int, int) override {
    std::vector<int> ids;
    for (wxMenuItem* item : menu.GetMenuItems())
      if (!item->IsSeparator()) ids.push_back(item->GetId());
    menus.push_back(ids);
    if (onMenu) onMenu(window, menu);
  }
  bool ShowProgress() const override { return progress; }

  std::vector<wxArrayString> info;
  std::vector<wxString> messages, defaultNames;
  std::vector<wxWindow*> parents;  // of the messages, in order
  std::vector<std::vector<int>> menus;
  wxString savePath;
  std::function<void(wxWindow*, wxMenu&)> onMenu;
  // Off by default, so that only the test about progress windows has them opened.
  bool progress = false;
  bool ownInfoDialog = false;  // the program's own element-set dialog opens as well
};

// Handling one event can queue others or ask for more idle work, so a single pass may stop
// halfway. Ten passes are a fixed effort and not a wait for a condition; where a state must be
// reached, use WaitUntil.
void Pump() {
  for (int i = 0; i < 10; ++i) {
    wxTheApp->ProcessIdle();
    wxYield();
  }
}

// Delivers a command as if the user had made it. ProcessEvent runs the handlers before it returns,
// so their effects can be checked on the next line, and command events climb to the parent
// windows, which lets a dialog handle those of its controls. It is needed after setting a choice
// or check box from code, since wxWidgets raises no event for that.
void Command(wxWindow* target, wxEventType type, int id) {
  wxCommandEvent event(type, id);
  event.SetEventObject(target);
  target->GetEventHandler()->ProcessEvent(event);
}

// Each test gets its own files, options, database and recorded answers, installed through globals
// and two setter functions. Because these are shared by the whole process, what SetUp installs
// TearDown has to take out again.
class AnalysisDialogs : public ::testing::Test {
 protected:
  // The order matters: the files are written and the settings provider is registered before the
  // database is built, since nothing here tells the database afterwards to load. The dialogs are
  // made later still, in the tests, when the globals point at live objects.
  void SetUp() override {
    // A placeholder that brings the Ini folder into being; the chart's settings are read back from
    // Ini/orbitevolution.ini below it.
    kvtest::WriteFile(dir / "Ini/.keep", "");
    kvtest::WriteFile(dir / "Languages/english/lang.dat",
                      kvtest::ReadFile(kvtest::ShippedPath("Languages/english/lang.dat")));
    kvtest::WriteFile(dir / "tle/history.txt", kvtest::ReadFile(kvtest::ShippedPath(kHistory)));
    // The three satellites of the look-angle fixture: low, Molniya and geostationary orbits.
    std::istringstream in(kvtest::ReadFile(kvtest::DataPath("satellites/look_angles.txt")));
    std::string line, sets;
    while (std::getline(in, line)) {
      // rfind with start position 0 can match only at the very beginning, which makes it a prefix
      // test. Other lines of the fixture are passed over; a match is followed by the two element
      // lines, read at once below.
      if (line.rfind("sat ", 0) != 0) continue;
      std::string l1, l2;
      std::getline(in, l1);
      std::getline(in, l2);
      // Drops the four characters "sat " and builds the usual three-line set, so "sat GEO 10E"
      // becomes the name line "GEO 10E" above its two element lines.
      sets += line.substr(4) + "\n" + l1 + "\n" + l2 + "\n";
    }
    kvtest::WriteFile(dir / "tle/fixture.txt", sets);
    settings.directory = dir / "tle";
    settings.files.Add("history.txt");
    settings.files.Add("fixture.txt");
    SetSatelliteSettingsProvider(&settings);
    options.reset(new COptions);
    g_options = options.get();
    db.reset(new CSatDatabase);
    g_satDatabase = db.get();
    SetAnalysisServices(&services);
  }
  // Undoes SetUp backwards. Each global is cleared before its object is deleted, so no code finds
  // a dangling pointer, and the settings provider goes last because the database and the options
  // are destroyed while it is still registered.
  void TearDown() override {
    SetAnalysisServices(nullptr);
    g_satDatabase = nullptr;
    db.reset();
    g_options = nullptr;
    options.reset();
    SetSatelliteSettingsProvider(nullptr);
  }

  // Gives the first entry of that name. An unknown name marks the test as failed but does not stop
  // it: the caller goes on with entry 0, so later failures in the same test may only be
  // consequences.
  int IndexOf(const wxString& name) const {
    for (int i = 0; i < db->GetSatCount(); ++i)
      if (db->GetSatName(i) == name) return i;
    ADD_FAILURE() << name;
    return 0;
  }
  // The chart's satellite: one of the history's sets.
  int Iss() const {
    // The range from FindSatRange includes both ends. The satellite can come from more than one
    // file, so the entry is picked by its file name, and the first of the range serves if none
    // comes from history.txt.
    int first = -1, last = -1;
    EXPECT_TRUE(db->FindSatRange(25544, first, last));
    for (int i = first; i <= last; ++i)
      if (db->GetSat(i)->GetFileName() == "history.txt") return i;
    return first;
  }

  // Declared first and so destroyed last, after the members whose files lie in it.
  kvtest::TempDir dir{true};
  Settings settings;
  std::unique_ptr<COptions> options;
  std::unique_ptr<CSatDatabase> db;
  Services services;
};

// A chart dialog pointed at a path, with the parameter (index into the list) and the first units.
std::unique_ptr<ElementsChartDlg, std::function<void(ElementsChartDlg*)>> OpenChart(int sat, const std::string& path,
                                                                                   int parameter) {
  // The deleter calls Destroy instead of delete, as wxWidgets wants for top-level windows: the
  // dialog is deleted once pending events are done with it. A closed dialog can therefore still
  // exist until the event loop has run, which is why one test pumps before it counts windows.
  std::unique_ptr<ElementsChartDlg, std::function<void(ElementsChartDlg*)>> dlg(
      new ElementsChartDlg(nullptr, sat), [](ElementsChartDlg* d) { d->Destroy(); });
  // The steps follow a user's order. The parameter's event is sent by hand because SetSelection
  // raises none, and the units are chosen after it, so that whatever the handler does to the unit
  // lists, their first entries end up selected.
  dlg->GetPathCtrl()->SetValue(path);
  dlg->GetParameterChoice()->SetSelection(parameter);
  Command(dlg->GetParameterChoice(), wxEVT_CHOICE, dlg->GetParameterChoice()->GetId());
  dlg->GetYUnitChoice()->SetSelection(0);
  dlg->GetXUnitChoice()->SetSelection(0);
  return dlg;
}

// Counts the pixels that are dark in all three channels, so black text counts while a pure red
// line (255, 0, 0) does not. GetBottom and GetRight name the last row and column inside the
// rectangle, hence the <= in both loops. The rectangle must lie within the image.
long InkInRect(const wxImage& img, const wxRect& r) {
  long ink = 0;
  for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
    for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
      if (img.GetRed(x, y) < 128 && img.GetGreen(x, y) < 128 && img.GetBlue(x, y) < 128) ++ink;
  return ink;
}

// Follows one series through plotting, deep zoom and export. The reference to the series stays
// usable throughout because nothing is plotted or cleared after the one call of Plot.
TEST_F(AnalysisDialogs, ChartsTheShippedHistoryZoomsSixtyTimesStillRepaintsAndExports) {
  auto dlg = OpenChart(Iss(), kvtest::ShippedPath(kHistory), 5);  // semi-major axis
  EXPECT_EQ(dlg->GetTitle(), "Orbit evolution - ISS (ZARYA)");
  ASSERT_EQ(dlg->GetYUnitChoice()->GetCount(), 2u);
  EXPECT_EQ(dlg->GetYUnitChoice()->GetString(0), "km");
  EXPECT_EQ(dlg->GetXUnitChoice()->GetString(0), "calendar date");
  dlg->Show();
  Pump();
  ASSERT_TRUE(dlg->Plot());
  ASSERT_EQ(dlg->GetSeries().size(), 1u);
  const ChartSeries& series = dlg->GetSeries()[0];
  ASSERT_EQ(series.samples.size(), 40u);
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(dlg->GetScaleX()->IsVisible());
  EXPECT_EQ(dlg->GetScaleX()->GetLabelMode(), 4);
  EXPECT_EQ(dlg->GetScaleY()->GetLabelFormat(), "%.4f");
  // Strictly rising dates demand both that the samples are sorted and that no epoch occurs twice.
  for (size_t k = 1; k < series.samples.size(); ++k) EXPECT_GT(series.samples[k].jd, series.samples[k - 1].jd);
  for (const ChartSample& s : series.samples) EXPECT_NEAR(s.y, 6780, 40);  // km
  Pump();
  kvtest::SaveScreenshot(dlg.get(), "orbit_evolution_chart");
  kvtest::TempDir out;
  mpWindow* plot = dlg->GetPlotWindow();
  EXPECT_TRUE(plot->SaveScreenshot(out / "chart.png"));

  // Sixty zooms about a sample; every one is painted for real.
  const ChartSample& mid = series.samples[20];
  const double scaleBefore = plot->GetXscl();
  for (int i = 0; i < 60; ++i) {
    // The sample's pixel is worked out afresh in each turn, because every zoom changes the scale
    // and may move the sample on the screen. A position kept from the first turn would drift away
    // from it as the zoom deepens.
    plot->ZoomInAt(wxPoint(plot->ToPixelX(mid.x), plot->ToPixelY(mid.y)));
    // Refresh only marks the window as stale; Update paints it at once. Without Update the sixty
    // repaints could merge into a single one after the loop.
    plot->Refresh();
    plot->Update();
  }
  Pump();
  // A modest bound: a factor of 1000 over sixty steps needs only about 1.12 per step. The finite
  // check beside it catches a scale that overflowed.
  EXPECT_GT(plot->GetXscl(), scaleBefore * 1e3);
  EXPECT_TRUE(std::isfinite(plot->GetXscl()));
  wxImage zoomed = plot->RenderToBitmap().ConvertToImage();
  const wxSize size = plot->GetClientSize();
  // Date labels under the plot area, value labels left of it.
  EXPECT_GT(InkInRect(zoomed, wxRect(100, size.y - 48, size.x - 101, 46)), 0);
  EXPECT_GT(InkInRect(zoomed, wxRect(0, 0, 98, size.y - 50)), 0);
  kvtest::SaveScreenshot(dlg.get(), "orbit_evolution_chart_zoomed");
  dlg->ResetView();

  // Export through the button and the save chooser; the file reads back field by field.
  services.savePath = out / "out.txt";
  Command(dlg.get(), wxEVT_BUTTON, ID_CHART_EXPORT);
  EXPECT_EQ(services.defaultNames, std::vector<wxString>{"out.txt"});
  std::istringstream file(kvtest::ReadFile(out / "out.txt"));
  std::string line;
  size_t k = 0;
  // The counter outlives the loop so that both errors show: a surplus line trips the bound inside
  // the loop, and a file that ends early fails the comparison with 40 after it.
  for (; std::getline(file, line); ++k) {
    ASSERT_LT(k, series.samples.size());
    // The '\0' switches off wxSplit's escape character, which would otherwise be a backslash.
    wxArrayString f = wxSplit(wxString(line), ',', '\0');
    ASSERT_EQ(f.size(), 3u) << line;
    const ChartSample& s = series.samples[k];
    double x, y;
    // ToCDouble reads a decimal point whatever the locale, so the check does not depend on the
    // machine's language. Trim(false) takes the blanks off the left side of a field.
    ASSERT_TRUE(f[0].ToCDouble(&x));
    ASSERT_TRUE(f[2].Trim(false).ToCDouble(&y));
    EXPECT_NEAR(x, s.x, 1e-9);
    EXPECT_NEAR(y, s.y, 1e-9);
    EXPECT_EQ(f[1].Trim(false), FormatLocalDateTimeMs(s.x));
  }
  EXPECT_EQ(k, 40u);
}

// The element-set dialog the chart's menu opens, shown on the screen: where each of its lines begins
// and ends inside the text field.
class ElementSetDialogWatch : public wxModalDialogHook {
 public:
  // The hook works for as long as the object lives, so a test creates it just before the click
  // that opens the dialog.
  ElementSetDialogWatch() { Register(); }
  ~ElementSetDialogWatch() override { Unregister(); }
  // wxWidgets calls this when a dialog is about to run modally, and any result but wxID_NONE makes
  // ShowModal return that value without showing the dialog. So the element-set dialog is shown
  // here by hand, measured and hidden again, while other dialogs are cancelled at once and cannot
  // block the test.
  int Enter(wxDialog* dialog) override {
    auto* info = dynamic_cast<TleInfoDlg*>(dialog);
    if (!info) return wxID_CANCEL;
    parent = info->GetParent();
    wxTextCtrl* text = info->GetTextField();
    lines = wxSplit(text->GetValue(), '\n', '\0');
    info->Move(20, 20);
    info->Show();
    EXPECT_TRUE(kvtest::WaitUntil([&] { return info->IsShownOnScreen() && text->GetClientSize().x > 50; }));
    // The condition stays false, so this waits out its full limit; the result is ignored for that
    // reason. Coordinates read earlier could belong to an unfinished layout.
    kvtest::WaitUntil([] { return false; }, 0.3);  // the text view lays its lines out
    clientWidth = text->GetClientSize().x;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      const wxPoint first = text->PositionToCoords(text->XYToPosition(0, i));
      // Column positions count from 0, so the last character of a 69-character element line is at
      // column 68. Comparing it with column 0 of the same line tells whether the field wrapped it.
      const wxPoint last = text->PositionToCoords(text->XYToPosition(static_cast<long>(lines[i].length()) - 1, i));
      starts.push_back(first);
      ends.push_back(last);
    }
    kvtest::SaveScreenshot(info, "element_set_from_chart");
    info->Hide();
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}

  // What Enter measured is copied here, since the test reads it after the dialog has been hidden
  // and closed.
  wxWindow* parent = nullptr;
  wxArrayString lines;
  int clientWidth = 0;
  std::vector<wxPoint> starts, ends;
};

TEST_F(AnalysisDialogs, TheChartMenuOpensTheElementSetDialogWithEveryLineWholeOnOneRow) {
  auto dlg = OpenChart(Iss(), kvtest::ShippedPath(kHistory), 1);
  dlg->Show();
  Pump();
  ASSERT_TRUE(dlg->Plot());
  mpWindow* plot = dlg->GetPlotWindow();
  const ChartSample& s = dlg->GetSeries()[0].samples[3];
  services.ownInfoDialog = true;
  // Chooses the element-set item as soon as the menu opens. The whole chain runs within
  // OnPlotClick: PopupMenu calls this, the command asks for ShowElementSetInfo, the real dialog
  // starts its modal run, and the hook measures it. When OnPlotClick returns, watch is filled.
  services.onMenu = [&](wxWindow* window, wxMenu&) { Command(window, wxEVT_MENU, ID_CHART_TLEINFO); };
  ElementSetDialogWatch watch;
  dlg->OnPlotClick(plot->ToPixelX(s.x), plot->ToPixelY(s.y));

  EXPECT_EQ(watch.parent, dlg.get());
  ASSERT_EQ(watch.lines, s.entry->GetLines());
  ASSERT_EQ(watch.lines.size(), 3u);
  // The loop below uses one index for lines, starts and ends, so their sizes are settled by fatal
  // checks first.
  ASSERT_EQ(watch.ends.size(), 3u);
  for (size_t i = 0; i < watch.lines.size(); ++i) {
    // Unwrapped: the last character on the row of the first; whole: inside the field's width.
    EXPECT_EQ(watch.ends[i].y, watch.starts[i].y) << "line " << i << " wraps";
    EXPECT_GT(watch.ends[i].x, watch.starts[i].x) << i;
    EXPECT_LT(watch.ends[i].x, watch.clientWidth) << "line " << i << " is cut at the field's edge";
  }
}

TEST_F(AnalysisDialogs, PickingShowsTheSamplesElementSet) {
  auto dlg = OpenChart(Iss(), kvtest::ShippedPath(kHistory), 1);  // inclination
  dlg->Show();
  Pump();
  ASSERT_TRUE(dlg->Plot());
  mpWindow* plot = dlg->GetPlotWindow();
  const ChartSample& s = dlg->GetSeries()[0].samples[7];
  // The marked sample exists only while the menu is open: the selection layer is empty again when
  // OnPlotClick returns. So its state has to be copied from inside onMenu.
  size_t pointsWhileOpen = 0;
  int markerWhileOpen = 0;
  services.onMenu = [&](wxWindow* window, wxMenu&) {
    pointsWhileOpen = dlg->GetSelectionLayer()->GetPointCount();
    markerWhileOpen = dlg->GetSelectionLayer()->GetMarkerSize();
    Command(window, wxEVT_MENU, ID_CHART_TLEINFO);
  };
  // The click misses the sample by 3 pixels across and 2 up, about 3.6 in all, and must still pick
  // it.
  dlg->OnPlotClick(plot->ToPixelX(s.x) + 3, plot->ToPixelY(s.y) - 2);
  ASSERT_EQ(services.menus.size(), 1u);
  EXPECT_EQ(services.menus[0], (std::vector<int>{ID_CHART_RESET, ID_CHART_TLEINFO}));
  EXPECT_EQ(pointsWhileOpen, 1u);
  EXPECT_EQ(markerWhileOpen, 15);
  EXPECT_EQ(dlg->GetSelectionLayer()->GetPointCount(), 0u);
  ASSERT_EQ(services.info.size(), 1u);
  EXPECT_EQ(services.info[0], s.entry->GetLines());

  // Far from every sample: only the reset item.
  services.onMenu = nullptr;
  // A point in the top left corner, in the margin beside the plot area. The menu handler was
  // removed first, as it would otherwise send the element-set command here as well.
  dlg->OnPlotClick(2, 2);
  ASSERT_EQ(services.menus.size(), 2u);
  EXPECT_EQ(services.menus[1], std::vector<int>{ID_CHART_RESET});
}

// A satellite with one element set: its one sample sits mid-chart on axes that fit what they show, a
// day either side on a time axis (a tenth of a Julian date would span seven centuries each way).
TEST_F(AnalysisDialogs, OneElementSetIsChartedOnAxesThatFitIt) {
  std::istringstream history(kvtest::ReadFile(kvtest::ShippedPath(kHistory)));
  std::string one, line;
  // A set takes three lines, the name and two element lines, so the first three lines of the
  // history make a file with exactly one.
  for (int i = 0; i < 3 && std::getline(history, line); ++i) one += line + "\n";
  kvtest::WriteFile(dir / "one.txt", one);
  const struct {
    int parameter, xUnit;
    double yHalf;  // 0: a tenth of the value
    const char* shot;
  } cases[] = {
      {1, 0, 0.0, "orbit_evolution_one_set"},  // inclination against the calendar date
      {1, 1, 0.0, nullptr},                     // against the plain Julian date
      {10, 0, 1.0, nullptr},                    // the epoch itself as the value: a time axis too
  };
  for (const auto& c : cases) {
    auto dlg = OpenChart(Iss(), dir / "one.txt", c.parameter);
    // The unit is changed after OpenChart, which selects the first one, and before Plot, which
    // computes the axes.
    dlg->GetXUnitChoice()->SetSelection(c.xUnit);
    dlg->Show();
    Pump();
    ASSERT_TRUE(dlg->Plot()) << c.parameter;
    ASSERT_EQ(dlg->GetSeries()[0].samples.size(), 1u);
    const ChartSample& s = dlg->GetSeries()[0].samples[0];
    mpWindow* plot = dlg->GetPlotWindow();
    // The x axis reaches one day to either side. The tolerance of a millionth of a day is a little
    // under a tenth of a second.
    EXPECT_NEAR(plot->GetDesiredXmin(), s.x - 1.0, 1e-6) << c.parameter << " " << c.xUnit;
    EXPECT_NEAR(plot->GetDesiredXmax(), s.x + 1.0, 1e-6) << c.parameter << " " << c.xUnit;
    // Half the height of the value axis. An inclination of 51.64 gives 5.164, so the axis runs
    // from 46.476 to 56.804; the epoch as value gets one day instead. The absolute value keeps the
    // half positive for a negative sample.
    const double yHalf = c.yHalf > 0 ? c.yHalf : std::fabs(s.y) * 0.1;
    EXPECT_NEAR(plot->GetDesiredYmin(), s.y - yHalf, 1e-9 * std::fabs(s.y)) << c.parameter;
    EXPECT_NEAR(plot->GetDesiredYmax(), s.y + yHalf, 1e-9 * std::fabs(s.y)) << c.parameter;
    // The sample is drawn inside the plot area, not on its frame.
    const wxSize size = plot->GetClientSize();
    // The plot area starts 100 pixels from the left, after the value labels, and the sample has to
    // be at least another 50 inside it.
    EXPECT_GT(plot->ToPixelX(s.x), 100 + 50);
    EXPECT_LT(plot->ToPixelX(s.x), size.x - 50);
    if (c.shot) {
      Pump();
      kvtest::SaveScreenshot(dlg.get(), c.shot);
    }
  }
}

TEST_F(AnalysisDialogs, ChartFailuresAreToldAndSkippedSetsCounted) {
  // Empty and missing paths.
  auto dlg = OpenChart(Iss(), "", 0);
  EXPECT_FALSE(dlg->Plot());
  // A repeated failure is told again: two attempts with the empty path and one with the missing
  // folder make the three messages checked below.
  EXPECT_FALSE(dlg->Plot());
  dlg->GetPathCtrl()->SetValue(dir / "nowhere");
  EXPECT_FALSE(dlg->Plot());
  ASSERT_EQ(services.messages.size(), 3u);
  // With an empty path there is no file to name, so the sentence stands alone; for the missing
  // folder a second line gives the path and the system's reason.
  EXPECT_EQ(services.messages[0], "The element file or folder cannot be read.");
  EXPECT_EQ(services.messages[2].utf8_string(),
            "The element file or folder cannot be read.\n" + dir / "nowhere" + ": No such file or directory");
  // A folder of other satellites only.
  kvtest::WriteFile(dir / "others/b.txt", kvtest::ReadFile(kvtest::ShippedPath("tle/sgp4-verification.txt")));
  dlg->GetPathCtrl()->SetValue(dir / "others");
  EXPECT_FALSE(dlg->Plot());
  EXPECT_EQ(services.messages.back(), "No element set of this satellite was found there.");
  EXPECT_TRUE(dlg->GetSeries().empty());
  // A failed plot leaves the chart in its empty state, without series and with its scales hidden.
  EXPECT_FALSE(dlg->GetScaleX()->IsVisible());

  // One set among the history that cannot be propagated costs only its own point.
  kvtest::WriteFile(dir / "mixed/history.txt",
                    kvtest::ReadFile(dir / "tle/history.txt") +
                        "BROKEN\n1 25544U 98067A   18050.89808844  .00002078  00000-0  38550-4 0  9994\n"
                        "2 25544  51.6424  32.9776 5003646  28.7227  39.5332 15.54190080 95610\n");
  // The added set has an eccentricity of 0.5003646 at 15.54 revolutions a day. That is a
  // semi-major axis of about 6780 km and a perigee about 3390 km from the Earth's centre, deep
  // below the surface, so it cannot be propagated. The 40 sound sets and this one make the 41 in
  // the message.
  dlg->GetPathCtrl()->SetValue(dir / "mixed");
  ASSERT_TRUE(dlg->Plot());
  EXPECT_EQ(dlg->GetLastSkipped(), 1);
  EXPECT_EQ(services.messages.back(), "1 of 41 element sets could not be propagated and were left out.");
  EXPECT_EQ(dlg->GetSeries()[0].samples.size(), 40u);
}

TEST_F(AnalysisDialogs, ClearPlotAgainAndStyleOfTheNewestSeries) {
  auto dlg = OpenChart(Iss(), kvtest::ShippedPath(kHistory), 0);
  mpWindow* plot = dlg->GetPlotWindow();
  // The layers of a chart without series are the baseline, so the test need not know how many
  // there are. Each Plot adds one to it, and clearing returns to it.
  const size_t emptyLayers = plot->CountAllLayers();
  ASSERT_TRUE(dlg->Plot());
  ASSERT_TRUE(dlg->Plot());
  EXPECT_EQ(plot->CountAllLayers(), emptyLayers + 2);
  // Newer series go in front of the list, so older ones are drawn over them.
  EXPECT_EQ(plot->GetLayer(0), dlg->GetSeries()[1].layer);
  dlg->GetLineSizeVar()->GetTextCtrl()->SetValue("0");
  dlg->GetMarkerSizeVar()->GetTextCtrl()->SetValue("7");
  // Imitates dragging the spin control beside the line size. The texts were set just before, so
  // the handler finds 0 and 7 when it restyles the series.
  wxScrollEvent thumb(wxEVT_SCROLL_THUMBTRACK, dlg->GetLineSizeVar()->GetSpin()->GetId());
  thumb.SetEventObject(dlg->GetLineSizeVar()->GetSpin());
  dlg->GetEventHandler()->ProcessEvent(thumb);
  // Series are appended, so index 1 is the newer one. Line size 0 gives it a transparent pen,
  // while the older series keeps its solid line.
  EXPECT_EQ(dlg->GetSeries()[1].layer->GetPen().GetStyle(), wxPENSTYLE_TRANSPARENT);
  EXPECT_EQ(dlg->GetSeries()[1].layer->GetMarkerSize(), 7);
  EXPECT_EQ(dlg->GetSeries()[0].layer->GetPen().GetStyle(), wxPENSTYLE_SOLID);

  Command(dlg.get(), wxEVT_BUTTON, ID_CHART_CLEAR);
  EXPECT_TRUE(dlg->GetSeries().empty());
  EXPECT_EQ(plot->CountAllLayers(), emptyLayers);
  EXPECT_FALSE(dlg->GetScaleY()->IsVisible());
  Command(dlg.get(), wxEVT_BUTTON, ID_CHART_PLOT);
  ASSERT_EQ(dlg->GetSeries().size(), 1u);
  EXPECT_TRUE(dlg->GetScaleY()->IsVisible());
  // The label format follows the parameter: eight decimals for the first in the list, four for the
  // semi-major axis in the test above.
  EXPECT_EQ(dlg->GetScaleY()->GetLabelFormat(), "%.8f");
}

TEST_F(AnalysisDialogs, ChartCloseStoresItsSettings) {
  {
    auto dlg = OpenChart(Iss(), kvtest::ShippedPath(kHistory), 3);
    dlg->GetMarkerSizeVar()->GetTextCtrl()->SetValue("6");
    ASSERT_TRUE(dlg->Plot());
    Command(dlg.get(), wxEVT_BUTTON, ID_CHART_CLOSE);
    // Closing lets go of the element sets but keeps the samples. The dialog object itself still
    // exists here, because its deleter runs only at the end of the block.
    EXPECT_EQ(dlg->GetSeries()[0].samples[0].entry, nullptr);
  }
  // The ini file is looked at only after this call, which writes the stored values out.
  ASSERT_TRUE(options->FlushIniFiles());
  const std::string ini = kvtest::ReadFile(dir / "Ini/orbitevolution.ini");
  EXPECT_NE(ini.find(kvtest::ShippedPath(kHistory)), std::string::npos) << ini;
  // The new dialog takes its values from the options object, which has stayed the same. This shows
  // that closing stored them there, while the search in the ini text above covers the disk.
  ElementsChartDlg again(nullptr, Iss());
  EXPECT_EQ(again.GetPathCtrl()->GetValue(), kvtest::ShippedPath(kHistory));
  EXPECT_EQ(again.GetParameterChoice()->GetSelection(), 3);
  EXPECT_EQ(again.GetMarkerSizeVar()->value, 6);
}

TEST_F(AnalysisDialogs, SeriesLayerIsSortedByDateAndStyledFromTheSeries) {
  ChartSeries s(4, 1, *wxBLACK, nullptr, nullptr, nullptr, nullptr);
  // Pairs of x and Julian date, deliberately out of order. Dates 30, 10, 20 belong to x values 5,
  // 1, 3, so the layer must hand them back as 1, 3, 5, each with its own y of ten times x.
  for (auto p : {std::make_pair(5.0, 30.0), std::make_pair(1.0, 10.0), std::make_pair(3.0, 20.0)}) {
    ChartSample c;
    c.x = p.first;
    c.y = p.first * 10;
    c.jd = p.second;
    s.samples.push_back(std::move(c));
  }
  // No plot window takes this layer over, so the test owns it. The series still reaches it: the
  // UpdateStyle calls below change this very object.
  std::unique_ptr<mpFXYVector> layer(s.CreateLayer());
  EXPECT_EQ(layer->GetXs(), (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(layer->GetYs(), (std::vector<double>{10, 30, 50}));
  EXPECT_TRUE(layer->GetContinuity());
  EXPECT_FALSE(layer->GetShowName());
  EXPECT_FALSE(layer->GetDrawOutsideMargins());
  EXPECT_EQ(layer->GetPen().GetStyle(), wxPENSTYLE_SOLID);
  // The arguments are marker size, line width and colour. Width 0 is expressed by a transparent
  // pen, since a pen of width 0 would still draw a thin line.
  s.UpdateStyle(0, 0, *wxRED);
  EXPECT_EQ(layer->GetPen().GetStyle(), wxPENSTYLE_TRANSPARENT);  // markers only
  EXPECT_EQ(layer->GetMarkerSize(), 0);                           // and lines only
  EXPECT_EQ(layer->GetBrush().GetColour(), *wxRED);
  s.UpdateStyle(3, 2, *wxBLUE);
  EXPECT_EQ(layer->GetPen().GetWidth(), 2);
  EXPECT_EQ(layer->GetMarkerSize(), 3);
}

// ---- Ephemeris ----

void SetNumber(CCustom3Var* v, const wxString& text, int unit) {
  // The text goes in as typed, so tests can also enter what is not a number. The unit is an index:
  // 0 minutes, 1 hours, 2 days.
  v->GetTextCtrl()->SetValue(text);
  v->GetUnitChoice()->SetSelection(unit);
}

void SetStart(CDateVar* date, int y, int mo, int d, int h, int mi) {
  // Nothing is checked on the way, so an impossible date such as 30 February reaches the dialog
  // like a user's entry. Seconds are set to 0, the year gets four digits and the other fields two.
  const int values[6] = {y, mo, d, h, mi, 0};
  for (int i = 0; i < 6; ++i) date->GetField(i)->SetValue(wxString::Format(i ? "%02d" : "%04d", values[i]));
}

TEST_F(AnalysisDialogs, EphemerisTableRowsAreThePropagatorsLookAngles) {
  const int iss = IndexOf("ISS (ZARYA)");
  CEphemerisDlg dlg(nullptr, iss, 2460311.0);
  EXPECT_EQ(dlg.GetTitle(), "Ephemeris: ISS (ZARYA)");
  ASSERT_EQ(dlg.GetGrid()->GetNumberCols(), 11);
  SetStart(dlg.GetDateVar(), 2024, 1, 1, 12, 0);  // the program's zone is UT here
  SetNumber(dlg.GetDuration(), "6", 1);
  SetNumber(dlg.GetStep(), "10", 0);
  dlg.GetSunEl()->GetTextCtrl()->SetValue("90");  // the Sun is always below: every step a sample
  dlg.GetEl()->GetTextCtrl()->SetValue("-90");
  ASSERT_TRUE(dlg.CalcTable());
  wxGrid* grid = dlg.GetGrid();
  // Six hours in steps of ten minutes are 36 steps, and with both ends included that makes 37
  // rows.
  ASSERT_EQ(grid->GetNumberRows(), 37);
  CSGP4_SDP4* sat = db->GetSat(iss);
  for (int row = 0; row < grid->GetNumberRows(); ++row) {
    // The last row is compared at the exact end of the span, six hours being 0.25 day, and not at
    // the start plus 21600 seconds, which rounding could place slightly beside it.
    const double t = row == 36 ? 2460311.25 : JdPlusSeconds(2460311.0, 600.0 * row);
    ObserverState obs;
    obs.Set(50.0, 14.0, 300.0, t);
    SatCalcResult r;
    ASSERT_TRUE(sat->Calc(t, kCalcLook, &obs, &r));
    DateTimeFields f = JdToDateTimeFields(t);
    EXPECT_EQ(grid->GetCellValue(row, 0), wxString::Format("%02d %02d %02d", f.hour, f.minute, f.second));
    // Zero-padded to eight characters with four decimals: an azimuth of 7.5 reads 007.5000. The
    // range below is cut, not rounded, to whole units, so 1234.9 would read 001234.
    EXPECT_EQ(grid->GetCellValue(row, 1), wxString::Format("%08.4f", r.azimuth)) << row;
    EXPECT_EQ(grid->GetCellValue(row, 2), wxString::Format("%08.4f", r.elevation)) << row;
    EXPECT_EQ(grid->GetCellValue(row, 5), wxString::Format("%06d", static_cast<int>(r.range))) << row;
  }
  // Only samples at or above the lowest elevation stay.
  dlg.GetEl()->GetTextCtrl()->SetValue("10");
  ASSERT_TRUE(dlg.CalcTable());
  for (int row = 0; row < grid->GetNumberRows(); ++row) {
    double el;
    ASSERT_TRUE(grid->GetCellValue(row, 2).ToCDouble(&el));
    EXPECT_GE(el, 10.0);
  }
  // The second calculation replaces the rows of the first. Fewer than 37 shows that the limit
  // really removed some, which the loop alone would not.
  EXPECT_LT(grid->GetNumberRows(), 37);
  dlg.Show();
  kvtest::SaveScreenshot(&dlg, "ephemeris_table");
}

TEST_F(AnalysisDialogs, RunsWithProgressDialogsEndAndLeaveNoWindow) {
  services.progress = true;
  {
    // A folder instead of a file: the chart collects this satellite's sets from what lies in it.
    auto chart = OpenChart(Iss(), kvtest::ShippedPath("tle/history"), 0);
    ASSERT_TRUE(chart->Plot());
    EXPECT_EQ(chart->GetSeries()[0].samples.size(), 40u);
  }
  CEphemerisDlg dlg(nullptr, IndexOf("ISS (ZARYA)"), 2460311.0);
  SetNumber(dlg.GetDuration(), "2", 2);  // 2 days in 1-minute steps: the table shows its progress
  SetNumber(dlg.GetStep(), "1", 0);
  ASSERT_TRUE(dlg.CalcTable());
  EXPECT_GT(dlg.GetGrid()->GetNumberRows(), 10);
  // Satellite index -1 opens the dialog in its form for many satellites, which writes files
  // instead of filling a table.
  CEphemerisDlg files(nullptr, -1, 2460311.0);
  ASSERT_TRUE(files.CalcFiles());
  // The chart from the block above is deleted only when pending events are handled. Without this
  // it could still be counted below, where a progress window left behind would show up as a third
  // entry.
  Pump();
  EXPECT_EQ(wxTopLevelWindows.size(), 2u);  // the two ephemeris dialogs
}

TEST_F(AnalysisDialogs, EphemerisRefusesStepsThatDoNotAdvance) {
  CEphemerisDlg table(nullptr, IndexOf("ISS (ZARYA)"), 2460311.0);
  // The last value is positive but still too small: a millionth of a minute is 0.06 milliseconds.
  for (const char* step : {"0", "-5", "1e-6"}) {
    SetNumber(table.GetStep(), step, 0);
    EXPECT_FALSE(table.CalcTable()) << step;
    EXPECT_EQ(table.GetGrid()->GetNumberRows(), 0);
  }
  ASSERT_EQ(services.messages.size(), 3u);
  EXPECT_EQ(services.messages[0], "The step must be at least one millisecond.");
  CEphemerisDlg files(nullptr, -1, 2460311.0);
  // One step field at a time is spoilt and then mended, so each refusal comes from that field
  // alone. Three more messages bring the count to six.
  for (CCustom3Var* v : {files.GetStepLEO(), files.GetStepHEO(), files.GetStepGEO()}) {
    SetNumber(v, "0", 0);
    EXPECT_FALSE(files.CalcFiles());
    SetNumber(v, "10", 0);
  }
  EXPECT_EQ(services.messages.size(), 6u);
  // Exists is asked first, so that the folder is opened only if it is there.
  EXPECT_FALSE(wxDir::Exists("Ephemeris") && wxDir(wxString("Ephemeris")).HasFiles());
}

// A field that does not read stops either calculation with one box that says which field and why; the
// table stays empty and no file is written.
TEST_F(AnalysisDialogs, EphemerisFieldsThatDoNotReadAreToldAndNothingIsCalculated) {
  const wxString startRule = TranslateKey("msgbox_start_date");
  CEphemerisDlg table(nullptr, IndexOf("ISS (ZARYA)"), 2460311.0);
  SetNumber(table.GetDuration(), "1", 1);
  SetNumber(table.GetStep(), "10", 0);
  struct Case {
    const char* what;
    // Spoils one field of a dialog whose other fields are in order, so the message can only be
    // about that field.
    std::function<void(CEphemerisDlg&)> type;
    wxString message;
  } const cases[] = {
      {"30 February", [](CEphemerisDlg& d) { SetStart(d.GetDateVar(), 2026, 2, 30, 12, 0); }, startRule},
      {"hour 24", [](CEphemerisDlg& d) { SetStart(d.GetDateVar(), 2026, 3, 1, 24, 0); }, startRule},
      {"letters in the date", [](CEphemerisDlg& d) { d.GetDateVar()->GetField(1)->SetValue("ja"); }, startRule},
      {"letters in the step", [](CEphemerisDlg& d) { d.GetStep()->GetTextCtrl()->SetValue("ten"); },
       "The field \"Step\" needs a number."},
      {"an empty elevation", [](CEphemerisDlg& d) { d.GetEl()->GetTextCtrl()->SetValue(""); },
       "The field \"Lowest satellite elevation\" needs a number."},
  };
  // The cases share one dialog, so each turn ends by mending the fields. A table that fills with 7
  // rows afterwards, one hour in ten-minute steps, proves that the refusal left nothing behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services.messages.clear();
    services.parents.clear();
    c.type(table);
    EXPECT_FALSE(table.CalcTable());
    EXPECT_EQ(table.GetGrid()->GetNumberRows(), 0);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], c.message);
    EXPECT_EQ(services.parents[0], &table) << "the box does not stand over the dialog that raised it";
    // Mended, the same table is made.
    SetStart(table.GetDateVar(), 2024, 1, 1, 12, 0);
    SetNumber(table.GetStep(), "10", 0);
    table.GetEl()->GetTextCtrl()->SetValue("-90");
    table.GetSunEl()->GetTextCtrl()->SetValue("90");
    ASSERT_TRUE(table.CalcTable());
    EXPECT_EQ(table.GetGrid()->GetNumberRows(), 7);
  }
  services.messages.clear();
  CEphemerisDlg files(nullptr, -1, 2460311.0);
  // The digit 1 and a capital letter O. A reader that stops at the first wrong character would
  // take it for 1, so this shows that the whole text has to be a number.
  files.GetStepGEO()->GetTextCtrl()->SetValue("1O");
  EXPECT_FALSE(files.CalcFiles());
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], "The field \"Step, geostationary orbits\" needs a number.");
  EXPECT_FALSE(wxDir::Exists("Ephemeris") && wxDir(wxString("Ephemeris")).HasFiles());
}

TEST_F(AnalysisDialogs, EphemerisColumnsSwitchesAndSave) {
  CEphemerisDlg dlg(nullptr, IndexOf("ISS (ZARYA)"), 2460311.0);
  SetStart(dlg.GetDateVar(), 2024, 1, 1, 12, 0);
  SetNumber(dlg.GetDuration(), "1", 1);
  dlg.GetSunEl()->GetTextCtrl()->SetValue("90");
  dlg.GetEl()->GetTextCtrl()->SetValue("-90");
  wxCheckBox* azimuth = dlg.GetSwitches()[1];
  // SetValue on a check box sends no event, so the command after it is what makes the dialog drop
  // the column. Column 0 is the time, which puts the elevation at index 1 once the azimuth is
  // gone.
  azimuth->SetValue(false);
  Command(azimuth, wxEVT_CHECKBOX, azimuth->GetId());
  ASSERT_EQ(dlg.GetGrid()->GetNumberCols(), 10);
  EXPECT_EQ(dlg.GetGrid()->GetColLabelValue(1), "Elevation");
  ASSERT_TRUE(dlg.CalcTable());
  // The step is left at its default; seven rows in one hour are what ten-minute steps give.
  ASSERT_EQ(dlg.GetGrid()->GetNumberRows(), 7);
  services.savePath = dir / "table.txt";
  Command(&dlg, wxEVT_BUTTON, ID_EPH_SAVE);
  EXPECT_EQ(services.defaultNames, std::vector<wxString>{"Ephemeris/sat25544"});
  std::istringstream in(kvtest::ReadFile(dir / "table.txt"));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "2024 1 1   Ephemeris: ISS (ZARYA) #25544 #999");
  int rows = 0;
  while (std::getline(in, line)) {
    // Hidden columns shift the blanks: the first two shown columns take two each.
    EXPECT_EQ(line.substr(8, 2), "  ") << line;
    EXPECT_EQ(line.substr(18, 2), "  ") << line;
    EXPECT_NE(line[20], ' ') << line;
    ++rows;
  }
  EXPECT_EQ(rows, 7);
  // Toggling a switch empties the table; saving then writes nothing.
  Command(azimuth, wxEVT_CHECKBOX, azimuth->GetId());
  EXPECT_EQ(dlg.GetGrid()->GetNumberRows(), 0);
  EXPECT_FALSE(dlg.SaveTo(dir / "empty.txt"));
  EXPECT_FALSE(wxFileExists(dir / "empty.txt"));
}

// Reads one all-satellites file: each block a header, rows of eleven fixed-width fields, an empty
// line. Returns the NORAD numbers of the blocks.
std::vector<int> ParseEphemerisFile(const std::string& bytes, double minElevation, int* rowCount) {
  std::vector<int> norads;
  std::istringstream in(bytes);
  std::string line;
  // The groups are year, month, day, name, NORAD number and one more number, so m[5] is the
  // satellite. In "2024 1 1   GEO 10E #28626 #2190" it is 28626.
  const std::regex header(R"((\d{4}) (\d{1,2}) (\d{1,2})   (.+) #(\d+) #(\d+))");
  // The widths add up to 73 and the blanks to 12, which gives the 85 characters demanded of each
  // row. The fields start at 0, 10, 20, 29, 37, 42, 49, 53, 62, 71 and 77.
  const int widths[11] = {8, 8, 8, 7, 4, 6, 3, 8, 8, 5, 8};
  const int blanks[11] = {2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  bool inBlock = false;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!inBlock) {
      EXPECT_TRUE(std::regex_match(line, m, header)) << line;
      // Without a valid header the rows below it could not be judged, so parsing stops and the
      // caller gets the blocks found so far.
      if (m.empty()) return norads;
      norads.push_back(std::stoi(m[5]));
      inBlock = true;
      continue;
    }
    if (line.empty()) {
      inBlock = false;
      continue;
    }
    EXPECT_EQ(line.size(), 85u) << line;
    size_t pos = 0;
    double values[11] = {};
    for (int f = 0; f < 11; ++f) {
      std::string field = line.substr(pos, widths[f]);
      pos += widths[f];
      EXPECT_EQ(line.substr(pos, blanks[f]), std::string(blanks[f], ' ')) << line;
      pos += blanks[f];
      // The time and field 4 are checked as text and leave their places in values at 0; the range
      // checks after the loop do not use them.
      if (f == 0) {
        int h, mi, s;
        EXPECT_EQ(std::sscanf(field.c_str(), "%2d %2d %2d", &h, &mi, &s), 3) << field;
        EXPECT_TRUE(h < 24 && mi < 60 && s < 60) << field;
      } else if (f == 4) {
        EXPECT_TRUE(field == "s   " || field == "?   " || std::isdigit(field[0]) || field[0] == '-') << field;
      } else {
        char* end = nullptr;
        values[f] = std::strtod(field.c_str(), &end);
        // strtod must have used the field to its last character. A blank field fails as well,
        // because strtod then stops at its beginning.
        EXPECT_EQ(*end, '\0') << "field " << f << " [" << field << "] of " << line;
      }
    }
    EXPECT_GE(values[1], 0);
    EXPECT_LT(values[1], 360);
    EXPECT_GE(values[2], minElevation);
    EXPECT_LE(values[6], 180);
    EXPECT_LT(values[7], 360);
    EXPECT_LE(std::fabs(values[8]), 90);
    // Adds to the caller's counter without resetting it, so whoever needs the rows of one file
    // sets it to 0 first.
    ++*rowCount;
  }
  // The last block, too, must be closed by an empty line; otherwise a run appended to the file
  // would continue it.
  EXPECT_FALSE(inBlock);
  return norads;
}

TEST_F(AnalysisDialogs, AllSatellitesFilesOpenAndParseColumnByColumn) {
  CEphemerisDlg dlg(nullptr, -1, 2460311.0);
  EXPECT_EQ(dlg.GetTitle(), "Ephemeris");
  dlg.Show();
  kvtest::SaveScreenshot(&dlg, "ephemeris_files");
  SetStart(dlg.GetDateVar(), 2024, 1, 1, 18, 0);
  SetNumber(dlg.GetDuration(), "2", 1);
  // The three step fields stand for different kinds of orbit, so one run mixes steps of 5 minutes,
  // 30 minutes and an hour.
  SetNumber(dlg.GetStepLEO(), "5", 0);
  SetNumber(dlg.GetStepHEO(), "30", 0);
  SetNumber(dlg.GetStepGEO(), "1", 1);
  dlg.GetSunEl()->GetTextCtrl()->SetValue("0");
  dlg.GetEl()->GetTextCtrl()->SetValue("-5");
  ASSERT_TRUE(dlg.CalcFiles());
  const wxString first = dlg.GetLastRunFile();
  EXPECT_TRUE(first.StartsWith("Ephemeris/"));
  int rows = 0;
  std::vector<int> norads = ParseEphemerisFile(kvtest::ReadFile(first.ToStdString()), -5, &rows);
  // One block for each entry of the database.
  EXPECT_EQ(norads.size(), static_cast<size_t>(db->GetSatCount()));
  EXPECT_GT(rows, 10);
  // A second run at once keeps the first file.
  ASSERT_TRUE(dlg.CalcFiles());
  EXPECT_NE(dlg.GetLastRunFile(), first);
  EXPECT_TRUE(wxFileExists(first));

  // One file per satellite, only the user's catalogue: none is in it, so nothing is written.
  dlg.GetFileMode()->GetControl()->SetSelection(1);
  dlg.GetSource()->GetControl()->SetSelection(1);
  // A run that has nothing to write still counts as a success.
  ASSERT_TRUE(dlg.CalcFiles());
  EXPECT_FALSE(wxFileExists("Ephemeris/sat9880.txt"));
  // Only these two satellites join the catalogue, so the ISS must get no file of its own.
  db->AddToCatalog(IndexOf("MOLNIYA 1-36"));
  db->AddToCatalog(IndexOf("GEO 10E"));
  // In the days of their sets, every step a row.
  SetStart(dlg.GetDateVar(), 2006, 6, 25, 18, 0);
  dlg.GetSunEl()->GetTextCtrl()->SetValue("90");
  dlg.GetEl()->GetTextCtrl()->SetValue("-90");
  ASSERT_TRUE(dlg.CalcFiles());
  for (int norad : {9880, 28626}) {
    rows = 0;
    std::vector<int> one = ParseEphemerisFile(kvtest::ReadFile(wxString::Format("Ephemeris/sat%d.txt", norad).ToStdString()), -90, &rows);
    EXPECT_EQ(one, std::vector<int>{norad});
    EXPECT_GT(rows, 1) << norad;
  }
  EXPECT_FALSE(wxFileExists("Ephemeris/sat25544.txt"));
  // A satellite's file gathers the runs: the next one goes behind the first, whole.
  const std::string firstRun = kvtest::ReadFile("Ephemeris/sat9880.txt");
  ASSERT_TRUE(dlg.CalcFiles());
  const std::string both = kvtest::ReadFile("Ephemeris/sat9880.txt");
  // The comparison of the beginning shows that the earlier bytes are untouched, and the parse
  // below that the new block follows as a complete second one.
  EXPECT_EQ(both.substr(0, firstRun.size()), firstRun);
  EXPECT_EQ(ParseEphemerisFile(both, -90, &rows), std::vector<int>({9880, 9880}));
}

// The time texts of each block of an all-satellites file, with the block's NORAD number.
std::vector<std::pair<int, std::vector<std::string>>> EphemerisTimes(const std::string& bytes) {
  std::vector<std::pair<int, std::vector<std::string>>> out;
  std::istringstream in(bytes);
  std::string line;
  // Points into the last element of out. A later emplace_back may move the elements, but it runs
  // only while this is null, and the pointer is then set anew.
  std::vector<std::string>* block = nullptr;
  const std::regex header(R"(.+ #(\d+) #\d+)");
  while (std::getline(in, line)) {
    std::smatch m;
    if (line.empty()) {
      block = nullptr;
    } else if (!block && std::regex_match(line, m, header)) {
      out.emplace_back(std::stoi(m[1]), std::vector<std::string>());
      block = &out.back().second;
    } else if (block) {
      // The first eight characters are the time, as in "18 05 00".
      block->push_back(line.substr(0, 8));
    }
  }
  return out;
}

// Each instant of the span is written once: a step that lands on the end by rounding gave the end
// twice, at the end of every block.
TEST_F(AnalysisDialogs, AllSatellitesExportWritesEachTimeOnce) {
  CEphemerisDlg dlg(nullptr, -1, 2460311.0);
  dlg.GetSunEl()->GetTextCtrl()->SetValue("90");  // every step a row
  dlg.GetEl()->GetTextCtrl()->SetValue("-90");
  // The row count is the number of steps, rounded up, plus one for the start. Seven minutes over
  // 100 give 14 full steps up to 98, then the end itself, so 16 rows; 0.005 minute is 0.3 second
  // and gives 200 steps over a minute, so 201. A span shorter than its step leaves just its two
  // ends.
  const struct {
    const char* what;
    int hour;
    const char *duration, *step;
    int durationUnit, stepUnit;
    size_t rows;
    const char *first, *last;
  } cases[] = {
      {"1 min over a day", 22, "1", "1", 2, 0, 1441, "22 00 00", "22 00 00"},
      {"1 h over ten days", 0, "10", "1", 2, 1, 241, "00 00 00", "00 00 00"},
      {"0.3 s over a minute", 12, "1", "0.005", 0, 0, 201, "12 00 00", "12 01 00"},
      {"7 min over 100 min", 18, "100", "7", 0, 0, 16, "18 00 00", "19 40 00"},
      {"a span shorter than a step", 18, "5", "10", 0, 0, 2, "18 00 00", "18 05 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetStart(dlg.GetDateVar(), 2024, 1, 1, c.hour, 0);
    SetNumber(dlg.GetDuration(), c.duration, c.durationUnit);
    // One step for every orbit, so that each block has the same rows.
    for (CCustom3Var* v : {dlg.GetStepLEO(), dlg.GetStepHEO(), dlg.GetStepGEO()}) SetNumber(v, c.step, c.stepUnit);
    ASSERT_TRUE(dlg.CalcFiles()) << (services.messages.empty() ? wxString() : services.messages.back());
    auto blocks = EphemerisTimes(kvtest::ReadFile(dlg.GetLastRunFile().ToStdString()));
    ASSERT_EQ(blocks.size(), static_cast<size_t>(db->GetSatCount()));
    for (const auto& b : blocks) {
      const std::vector<std::string>& times = b.second;
      ASSERT_EQ(times.size(), c.rows) << b.first;
      EXPECT_EQ(times.front(), c.first);
      EXPECT_EQ(times.back(), c.last);
      // Steps of a second or more: no row reads as the one before.
      if (c.stepUnit > 0 || std::atof(c.step) >= 1.0 / 60) {
        // The texts show whole seconds, so with steps of 0.3 second neighbouring rows may rightly
        // look the same. The condition above leaves those out; 1/60 minute is one second.
        for (size_t k = 1; k < times.size(); ++k) EXPECT_NE(times[k], times[k - 1]) << b.first << " row " << k;
      }
    }
  }
  EXPECT_TRUE(services.messages.empty());
}

// A run that finds no row says so, in the box the run reports in, and writes no file: with one file
// per run none is made, with one file per satellite the files there stay as they were.
TEST_F(AnalysisDialogs, EphemerisRunsWithoutARowSaySoAndWriteNothing) {
  wxFileName::Mkdir("Ephemeris", 0777);
  kvtest::WriteFile("Ephemeris/sat25544.txt", "2023 12 31   ISS (ZARYA) #25544 #999\nearlier rows\n\n");
  struct stat before;
  ASSERT_EQ(stat("Ephemeris/sat25544.txt", &before), 0);
  const std::string nothingFiles = TranslateKey("SatEphemerisDlg_nothingfiles").ToStdString();
  // Makes sure that the key yields the real sentence, because the message boxes below are compared
  // with this text.
  ASSERT_NE(nothingFiles.find("Nothing was found"), std::string::npos);

  CEphemerisDlg files(nullptr, -1, 2460311.0);
  SetStart(files.GetDateVar(), 2024, 1, 1, 12, 0);
  SetNumber(files.GetDuration(), "6", 1);
  files.GetEl()->GetTextCtrl()->SetValue("-90");
  const struct {
    const char* what;
    const char* sunLimit;  // -90: the Sun is never low enough
    const char* lowestElevation;
    int fileMode;  // 0 one file per run, 1 one file per satellite
  } empty[] = {
      {"the Sun never low enough, one file per run", "-90", "-90", 0},
      {"the Sun never low enough, a file per satellite", "-90", "-90", 1},
      {"no satellite high enough, one file per run", "90", "90", 0},
  };
  for (const auto& c : empty) {
    SCOPED_TRACE(c.what);
    services.messages.clear();
    files.GetSunEl()->GetTextCtrl()->SetValue(c.sunLimit);
    files.GetEl()->GetTextCtrl()->SetValue(c.lowestElevation);
    files.GetFileMode()->GetControl()->SetSelection(c.fileMode);
    // Finding nothing is a result and not a failure: the call returns true and says so in one box.
    ASSERT_TRUE(files.CalcFiles());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], nothingFiles);
    EXPECT_TRUE(files.GetLastRunFile().empty());
    wxArrayString left;
    wxDir::GetAllFiles("Ephemeris", &left);
    EXPECT_EQ(left, wxArrayString(1, wxString("Ephemeris/sat25544.txt")));
    struct stat after;
    ASSERT_EQ(stat("Ephemeris/sat25544.txt", &after), 0);
    // Comparing contents would miss a rewrite with the same bytes. Writing to the file moves its
    // modification time, and replacing it by another gives it a new inode.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  EXPECT_EQ(kvtest::ReadFile("Ephemeris/sat25544.txt"), "2023 12 31   ISS (ZARYA) #25544 #999\nearlier rows\n\n");

  // With rows found, a satellite without any still leaves its file alone: the geostationary one,
  // drifted far from 10 E since its set of 2006, stays low over the site all the while.
  const std::string geoFile = "2023 12 31   GEO 10E #28626 #2190\nearlier rows\n\n";
  kvtest::WriteFile("Ephemeris/sat28626.txt", geoFile);
  // Checks the premise of the next run: at 12, 15 and 18 hours, the start, middle and end of the
  // six-hour span, the satellite is under the limit of 30 degrees.
  for (double jd : {2460311.0, 2460311.125, 2460311.25}) {
    EphemerisRow row;
    ASSERT_TRUE(ComputeEphemerisRow(*db->GetSat(IndexOf("GEO 10E")), SiteFromSettings(), jd, row));
    ASSERT_LT(row.elevation, 30.0);
  }
  services.messages.clear();
  files.GetSunEl()->GetTextCtrl()->SetValue("90");
  files.GetEl()->GetTextCtrl()->SetValue("30");
  files.GetFileMode()->GetControl()->SetSelection(1);
  ASSERT_TRUE(files.CalcFiles());
  // No box this time, since other satellites have rows; one without any passes silently in such a
  // run.
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(kvtest::ReadFile("Ephemeris/sat28626.txt"), geoFile);
  int rows = 0;
  EXPECT_FALSE(ParseEphemerisFile(kvtest::ReadFile("Ephemeris/sat9880.txt"), 30, &rows).empty());
  EXPECT_GT(rows, 0);

  // The table says it in its box, and a run that is found again fills it.
  CEphemerisDlg table(nullptr, IndexOf("ISS (ZARYA)"), 2460311.0);
  SetStart(table.GetDateVar(), 2024, 1, 1, 12, 0);
  SetNumber(table.GetDuration(), "1", 1);
  SetNumber(table.GetStep(), "10", 0);
  table.GetSunEl()->GetTextCtrl()->SetValue("-90");
  table.GetEl()->GetTextCtrl()->SetValue("-90");
  services.messages.clear();
  ASSERT_TRUE(table.CalcTable());
  EXPECT_EQ(table.GetGrid()->GetNumberRows(), 0);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], TranslateKey("SatEphemerisDlg_nothing"));
  table.GetSunEl()->GetTextCtrl()->SetValue("90");
  ASSERT_TRUE(table.CalcTable());
  EXPECT_EQ(table.GetGrid()->GetNumberRows(), 7);
  // Still the one message from the empty run: a filled table raises none.
  EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(AnalysisDialogs, EphemerisCloseStoresTheSettings) {
  CEphemerisDlg dlg(nullptr, IndexOf("ISS (ZARYA)"), 2460311.0);
  // Three hours, the unit being index 1. Value and unit are read back separately below.
  SetNumber(dlg.GetStep(), "3", 1);
  dlg.GetEl()->GetTextCtrl()->SetValue("15");
  Command(&dlg, wxEVT_BUTTON, wxID_OK);
  ASSERT_TRUE(options->FlushIniFiles());
  CEphemerisDlg again(nullptr, IndexOf("ISS (ZARYA)"), 2460311.0);
  EXPECT_EQ(again.GetStep()->value, 3);
  EXPECT_EQ(again.GetStep()->unit, 1);
  EXPECT_EQ(again.GetEl()->value, 15);
}

// Every export the user asks for that cannot be written says which file and why, in one message,
// and the run reports failure.
TEST_F(AnalysisDialogs, ExportsThatCannotBeWrittenAreSaid) {
  {
    CEphemerisDlg table(nullptr, IndexOf("ISS (ZARYA)"), 2460311.0);
    SetStart(table.GetDateVar(), 2024, 1, 1, 12, 0);
    SetNumber(table.GetDuration(), "1", 1);
    table.GetSunEl()->GetTextCtrl()->SetValue("90");
    table.GetEl()->GetTextCtrl()->SetValue("-90");
    ASSERT_TRUE(table.CalcTable());
    // Blocks the path until the end of the scope; the error expected below shows that a folder
    // stands where the file should go.
    kvtest::FileBlocked blocked(dir / "table.txt");
    services.savePath = dir / "table.txt";
    Command(&table, wxEVT_BUTTON, ID_EPH_SAVE);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], "Error while writing file " + dir / "table.txt" + ": Is a directory");
  }
  {
    auto chart = OpenChart(Iss(), kvtest::ShippedPath(kHistory), 0);
    ASSERT_TRUE(chart->Plot());
    kvtest::FileBlocked blocked(dir / "chart.txt");
    services.savePath = dir / "chart.txt";
    Command(chart.get(), wxEVT_BUTTON, ID_CHART_EXPORT);
    // The messages are not cleared between these two blocks, so the chart's is the second.
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_EQ(services.messages[1], "Error while writing file " + dir / "chart.txt" + ": Is a directory");
  }
  // The all-satellites files: the folder, one satellite's file, and a disk that fills up.
  CEphemerisDlg files(nullptr, -1, 2460311.0);
  SetNumber(files.GetDuration(), "2", 1);
  files.GetSunEl()->GetTextCtrl()->SetValue("90");
  files.GetEl()->GetTextCtrl()->SetValue("-90");
  files.GetFileMode()->GetControl()->SetSelection(1);  // a file per satellite
  // A satellite's file from an earlier run that is there and cannot be read (mode 0200, played for the
  // superuser by the read check): the run would replace it by its own lines alone.
  std::unique_ptr<kvtest::UnreadableFile> unreadable;
  const std::string earlier = "an earlier run's lines\n";
  const struct {
    const char* what;
    // block sets up the obstacle and unblock removes it. The cases share one Ephemeris folder, so
    // each has to leave the place ready for the next.
    std::function<void()> block, unblock;
    const char* message;
  } cases[] = {
      {"a satellite's file that does not read",
       [&] {
         kvtest::WriteFile("Ephemeris/sat9880.txt", earlier);
         unreadable = std::make_unique<kvtest::UnreadableFile>("Ephemeris/sat9880.txt");
       },
       [&] {
         // The file has to become readable again before its contents can be compared. They must be
         // the earlier lines alone, since the run had to leave the file as it was.
         unreadable.reset();
         EXPECT_EQ(kvtest::ReadFile("Ephemeris/sat9880.txt"), earlier);
         std::remove("Ephemeris/sat9880.txt");
       },
       "Error while opening file Ephemeris/sat9880.txt: Permission denied"},
      {"a file where the folder goes",
       [] {
         // The folder from the case before has to go entirely before a plain file can take its
         // name.
         wxFileName::Rmdir("Ephemeris", wxPATH_RMDIR_RECURSIVE);
         kvtest::WriteFile("Ephemeris", "");
       },
       [] { std::remove("Ephemeris"); },
       "Error while creating folder Ephemeris: File exists"},
      {"a folder where a satellite's file goes", [] { wxFileName::Mkdir("Ephemeris/sat9880.txt", 0777, wxPATH_MKDIR_FULL); },
       [] { wxFileName::Rmdir("Ephemeris/sat9880.txt"); }, "Error while opening file Ephemeris/sat9880.txt: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    services.messages.clear();
    services.parents.clear();
    c.block();
    EXPECT_FALSE(files.CalcFiles());
    // Removed before the checks below, since a failing ASSERT leaves the test at once and would
    // leave the obstacle in place.
    c.unblock();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], c.message);
    EXPECT_EQ(services.parents[0], &files) << "the box does not stand over the dialog that raised it";
  }
  services.messages.clear();
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again later. Four rows of 85 characters
  // already exceed 300 bytes, which makes the limit act like a disk that fills up in the middle of
  // a file.
  small.rlim_cur = 300;
  // Writing past the limit also raises SIGXFSZ, which by default ends the process. Ignored, it
  // leaves the write to fail with "File too large", the error the dialog has to report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  // The result is only stored here. The limit applies to every file the process writes, so it is
  // lifted before any check can produce output, and the old signal handler returns after that.
  const bool written = files.CalcFiles();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  ASSERT_EQ(services.messages.size(), 1u);
  // Which satellite's file hits the limit first is left open, so only the beginning and the end of
  // the message are compared.
  EXPECT_TRUE(services.messages[0].StartsWith("Error while writing file Ephemeris/sat")) << services.messages[0];
  EXPECT_TRUE(services.messages[0].EndsWith(": File too large")) << services.messages[0];
}

}  // namespace
