// The sky and chart views inside the started program: their pages, scenes, cameras and projections,
// the settings they switch and keep, their redraws and the mouse commands their scenes send.
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "AppTestSupport.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "ViewPages.h"
#include "app/AppSettings.h"
#include "app/CommandIds.h"
#include "app/KestravonFrame.h"
#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "platform/sowin/SoWinRenderArea.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/DoubleVar.h"
#include "settings/IniFile.h"
#include "settings/Options.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"
#include "views/ChartView.h"
#include "views/GLLayer.h"
#include "views/GLTextFont.h"
#include "views/LabelPlacer.h"
#include "views/Sky.h"
#include "views/SkyView.h"
#include "views/StarField.h"
#include "views/layers/BodyLayers.h"
#include "views/layers/FigureLayers.h"
#include "views/layers/GridLayers.h"
#include "views/layers/SatLayers.h"
#include "views/layers/TextLayers.h"
#include "views/layers/ToolLayers.h"

using apptest::BoxCatcher;
using apptest::SetIniField;
using apptest::WorkDir;

namespace {

// A layer that draws nothing and writes down what each render traversal saw: how often it ran and
// the matrices and viewport the other layers project with.
class Probe : public CGLRenderLayer {
 public:
  explicit Probe(CSatellitePanel* owner) : CGLRenderLayer(owner) {}
  void GLRender(SoGLRenderAction* action) override {
    ++renders;
    space = std::make_unique<PixelSpace>(action->getState());
    if (onRender) onRender();
  }
  // Pixels (origin lower left) of a scene point as the last drawing placed it.
  void Project(const XYZ& p, double& x, double& y) const {
    double depth;
    space->ProjectToPixels(p, x, y, depth);
  }
  int renders = 0;
  std::unique_ptr<PixelSpace> space;
  std::function<void()> onRender;
};

// The line of a setting in its section's ini buffer; empty when there is none.
wxString IniLine(const wxString& section, const wxString& var) {
  CIniFile* file = g_options->GetIniFile(section);
  for (size_t i = 0; i < file->GetLineCount(); ++i)
    if (file->GetLine(i).StartsWith(var + " ")) return file->GetLine(i);
  return wxString();
}

// Puts the line in place of the setting's line that its section's ini buffer holds (the setting named
// by the line's first word); false when the buffer holds none.
bool ReplaceIniLine(const wxString& section, const wxString& line) {
  const wxString var = line.BeforeFirst(' ');
  CIniFile* file = g_options->GetIniFile(section);
  for (size_t i = 0; i < file->GetLineCount(); ++i) {
    if (!file->GetLine(i).StartsWith(var + " ")) continue;
    file->SetLine(i, line);
    return true;
  }
  return false;
}

double Separation(double alt1, double az1, double alt2, double az2) {
  return AngularSeparationDeg(alt1 * kDegToRad, az1 * kDegToRad, alt2 * kDegToRad, az2 * kDegToRad);
}

// The program started in a copy of its working directory.
struct SceneViews : ::testing::Test {
  WorkDir dir;
  C3DPanel* sky = nullptr;
  C2DPanel* chart = nullptr;

  void Start() { apptest::StartWithViews(dir, sky, chart); }
  // Shows the view's page still, with a probe at the end of its scene that has drawn once.
  Probe* Show(CSatelliteCoinPanel* view) { return apptest::ShowStill<Probe>(view); }
  // Draws the view again and waits for it.
  static void Redraw(CSatelliteCoinPanel* view, Probe* probe) { apptest::RedrawAndWait(view, probe); }
  // Waits until the view has not drawn for a while (the window system may expose it once more).
  static bool Settle(Probe* probe) {
    for (int tries = 0; tries < 20; ++tries) {
      const int before = probe->renders;
      kvtest::WaitUntil([] { return false; }, 0.3);
      if (probe->renders == before) return true;
    }
    return false;
  }
  // The observer the engine and the views compute with.
  static void SetLatitude(double degrees) {
    g_options->SetLatitude(degrees);
    g_astroEngine->SetSettings(MakeAstroSettings(*g_options));
  }
};

// ---- The pages and their scenes ----

template <class T>
bool Is(SoNode* node) {
  return typeid(*node) == typeid(T);
}

using NodeTest = bool (*)(SoNode*);

std::vector<NodeTest> SkyOrder(bool sky, bool surface, bool hud) {
  std::vector<NodeTest> order = {&Is<SoCallback>,       &Is<SoLightModel>,  &Is<SoPerspectiveCamera>,
                                 &Is<CGLBeginTexts>,    &Is<CGLStarsSet>,   &Is<CGLRenderMeas>,
                                 &Is<CGLRenderSolarSystem>, &Is<CGLRenderRealMoon>};
  if (sky) order.push_back(&Is<CSky>);
  for (NodeTest t : {&Is<CGLRenderGrids>, &Is<CGLRenderConstellations>, &Is<CGLRenderMilkyway>,
                     &Is<CGLRenderAntisolar>, &Is<CGLRenderTrack>, &Is<CGLRenderSat>})
    order.push_back(t);
  if (surface) order.push_back(&Is<CGLRenderSurface>);
  order.push_back(&Is<CGLRenderAzimuths>);
  order.push_back(&Is<CGLRenderDistance>);
  if (hud) order.push_back(&Is<CGLRenderHud>);
  order.push_back(&Is<CGLRenderFinder>);
  order.push_back(&Is<CGLRenderTexts>);
  return order;
}

std::vector<NodeTest> ChartOrder(bool hud) {
  std::vector<NodeTest> order = {&Is<SoCallback>,
                                 &Is<SoLightModel>,
                                 &Is<SoOrthographicCamera>,
                                 &Is<CGLBeginTexts>,
                                 &Is<CGLRenderChartLines>,
                                 &Is<CGLRenderConstellations>,
                                 &Is<CGLRenderMilkyway>,
                                 &Is<CGLRenderAntisolar>,
                                 &Is<CGLStarsSet>,
                                 &Is<CGLRenderSolarSystem2D>,
                                 &Is<CGLRenderTrack>,
                                 &Is<CGLRenderSat>,
                                 &Is<CGLRenderAzimuths>,
                                 &Is<CGLRenderDistance>};
  if (hud) order.push_back(&Is<CGLRenderHud>);
  order.push_back(&Is<CGLRenderFinder>);
  order.push_back(&Is<CGLRenderMeas>);
  order.push_back(&Is<CGLRenderTexts>);
  return order;
}

void ExpectScene(CSatelliteCoinPanel* view, const std::vector<NodeTest>& order, const char* which) {
  SoSeparator* root = view->GetRoot();
  EXPECT_EQ(root->getName(), SbName("RootGraph")) << which;
  EXPECT_EQ(static_cast<SoLightModel*>(root->getChild(1))->model.getValue(), SoLightModel::BASE_COLOR) << which;
  EXPECT_EQ(root->getChild(2), view->GetCamera()) << which;
  ASSERT_EQ(root->getNumChildren(), static_cast<int>(order.size())) << which;
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_TRUE(order[i](root->getChild(static_cast<int>(i)))) << which << " child " << i << " is a "
                                                               << typeid(*root->getChild(static_cast<int>(i))).name();
}

TEST_F(SceneViews, TheSkyAndTheChartArePagesAfterTheCalculationsWithTheirScenesInDrawingOrder) {
  Start();
  wxNotebook* book = g_mainFrame->GetNotebook();
  ASSERT_GE(book->GetPageCount(), 3u);
  EXPECT_EQ(book->GetPage(1), sky);
  EXPECT_EQ(book->GetPage(2), chart);
  EXPECT_EQ(book->GetPageText(1), g_options->Translate("sky_caption"));
  EXPECT_EQ(book->GetPageText(2), g_options->Translate("chart_caption"));
  EXPECT_EQ(book->GetPageImage(1), 1);
  EXPECT_EQ(book->GetPageImage(2), 2);
  EXPECT_EQ(GetViewHost(), static_cast<ViewHost*>(g_mainFrame));

  // The shipped settings draw the sky, the ground and the head-up texts.
  ExpectScene(sky, SkyOrder(true, true, true), "sky");
  ExpectScene(chart, ChartOrder(true), "chart");
  EXPECT_NE(sky->GetSky(), nullptr);
  EXPECT_EQ(g_mainFrame->GetActiveSatellitePanel(), nullptr) << "the calculations page is shown";
  book->SetSelection(2);
  EXPECT_EQ(g_mainFrame->GetActiveSatellitePanel(), chart);
  // Each render area takes its page's size, and the sky's pixels their directions with it.
  for (CSatelliteCoinPanel* view : std::initializer_list<CSatelliteCoinPanel*>{sky, chart}) {
    EXPECT_TRUE(kvtest::WaitUntil([&] {
      const SbVec2s area = view->GetRenderArea()->getViewportRegion().getViewportSizePixels();
      const wxSize page = view->GetClientSize();
      return page.GetHeight() > 100 && area[0] == page.GetWidth() && area[1] == page.GetHeight();
    })) << "the render area was not laid out";
  }
  const int w = sky->GetViewerWidth(), h = sky->GetViewerHeight();
  double alt, az;
  sky->ScreenToHorizontal(w / 2, h / 2, alt, az);
  EXPECT_LT(Separation(alt, az, sky->GetCenterAltitude(), sky->GetCenterAzimuth()), 0.1);
  const double halfWidth = std::atan(std::tan(sky->GetFov() / 2 * kDegToRad) * w / h) * kRadToDeg;
  EXPECT_NEAR(sky->GetViewWidth(), 2 * halfWidth, 0.1);

  dir.Close();
  EXPECT_EQ(GetViewHost(), nullptr);
}

TEST_F(SceneViews, WithoutSkyGroundAndHeadUpTextsTheirNodesAndTheFontAreLeftOutAndNoBoxComes) {
  for (const char* var : {"DrawSky", "DrawSurface", "DrawHUD"}) SetIniField(dir / "Ini/common.ini", var, "value", "false");
  wxRemoveFile(dir / "font.ttf");
  BoxCatcher boxes;
  Start();
  ExpectScene(sky, SkyOrder(false, false, false), "sky");
  ExpectScene(chart, ChartOrder(false), "chart");
  EXPECT_EQ(sky->GetSky(), nullptr);
  EXPECT_EQ(sky->GetSurface(), nullptr);
  EXPECT_EQ(sky->GetTextFont(), nullptr);
  EXPECT_EQ(chart->GetTextFont(), nullptr);
  EXPECT_TRUE(boxes.texts.empty());
  sky->ApplyFont();  // nothing to apply to
}

TEST_F(SceneViews, AMissingFontFileIsToldOncePerViewAndTheViewsDrawNoText) {
  wxRemoveFile(dir / "font.ttf");
  BoxCatcher boxes;
  Start();
  EXPECT_EQ(boxes.texts, (std::vector<wxString>{"Can't find file font.ttf: No such file or directory",
                                                "Can't find file font.ttf: No such file or directory"}));
  EXPECT_EQ(sky->GetTextFont(), nullptr);
  EXPECT_EQ(chart->GetTextFont(), nullptr);
}

TEST_F(SceneViews, EachViewsFontFollowsItsOwnSettingWhenTheWindowAppliesIt) {
  SetIniField(dir / "Ini/sky.ini", "SkyFont", "size", "14");
  SetIniField(dir / "Ini/chart.ini", "ChartFont", "size", "12");
  Start();
  ASSERT_NE(sky->GetTextFont(), nullptr);
  ASSERT_NE(chart->GetTextFont(), nullptr);
  EXPECT_EQ(sky->GetTextFont()->GetHeight(), 14);
  EXPECT_EQ(chart->GetTextFont()->GetHeight(), 12);
  g_options->SkyFont->SetSize(20);
  g_options->ChartFont->SetSize(9);
  g_mainFrame->ApplySkyFont();
  EXPECT_EQ(sky->GetTextFont()->GetHeight(), 20);
  EXPECT_EQ(chart->GetTextFont()->GetHeight(), 12);
  g_mainFrame->ApplyChartFont();
  EXPECT_EQ(chart->GetTextFont()->GetHeight(), 9);
}

// The page shown at start is the InitPage one, and the drawing switches' check marks are its own.
TEST(SceneViewsAtStart, TheStartPageIsChosenByTheSettingAndTheChecksFollowItsView) {
  const struct {
    int initPage;
    int shown;
  } cases[] = {{2, 1}, {3, 2}, {1, 0}};
  for (const auto& c : cases) {
    WorkDir run;
    SetIniField(run / "Ini/common.ini", "InitPage", "value2", std::to_string(c.initPage));
    // The two views differ in every switch.
    const struct {
      const char* file;
      const char* var;
      const char* field;
      bool on;
    } switches[] = {{"sky", "SkyEqGrid", "flag", true},          {"sky", "SkyConstelColor", "flag", true},
                    {"sky", "SkyShadowlevel", "flag1", true},    {"sky", "SkyHorGrid", "flag", false},
                    {"sky", "SkyMilkyway", "flag", false},       {"sky", "SkyShadowlevel", "flag2", false},
                    {"chart", "ChartHorGrid", "flag", true},     {"chart", "ChartMilkyway", "flag", true},
                    {"chart", "ChartShadowlevel", "flag2", true}, {"chart", "ChartEqGrid", "flag", false},
                    {"chart", "ChartConstelColor", "flag", false}, {"chart", "ChartShadowlevel", "flag1", false}};
    for (const auto& sw : switches)
      SetIniField(run / (std::string("Ini/") + sw.file + ".ini"), sw.var, sw.field, sw.on ? "true" : "false");
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(g_mainFrame->GetNotebook()->GetSelection(), c.shown) << c.initPage;
    wxMenuBar* bar = g_mainFrame->GetMenuBar();
    const bool skyShown = c.shown == 1, chartShown = c.shown == 2;
    EXPECT_EQ(bar->IsChecked(ID_EQ_GRID), skyShown) << c.initPage;
    EXPECT_EQ(bar->IsChecked(ID_CONSTELLATIONS), skyShown) << c.initPage;
    EXPECT_EQ(bar->IsChecked(ID_UMBRA), skyShown) << c.initPage;
    EXPECT_EQ(bar->IsChecked(ID_HOR_GRID), chartShown) << c.initPage;
    EXPECT_EQ(bar->IsChecked(ID_MILKYWAY), chartShown) << c.initPage;
    EXPECT_EQ(bar->IsChecked(ID_PENUMBRA), chartShown) << c.initPage;
    run.Close();
  }
}

// ---- Switches and kept settings ----

// A switch stores its setting and writes its line into the ini buffer at once, not at the end; a switch
// to the state it is in leaves the line alone.
TEST_F(SceneViews, EverySwitchIsWrittenToItsIniBufferAtOnce) {
  Start();
  struct Case {
    const char* section;
    const char* var;
    std::function<void(bool)> set;
    std::function<bool()> get;
  };
  const Case cases[] = {
      {"Sky", "SkyEqGrid", [&](bool on) { sky->SetEqGrid(on); }, [&] { return sky->IsEqGrid(); }},
      {"Sky", "SkyHorGrid", [&](bool on) { sky->SetHorGrid(on); }, [&] { return sky->IsHorGrid(); }},
      {"Sky", "SkyConstelColor", [&](bool on) { sky->SetConstellations(on); }, [&] { return sky->IsConstellations(); }},
      {"Sky", "SkyMilkyway", [&](bool on) { sky->SetMilkyWay(on); }, [&] { return sky->IsMilkyWay(); }},
      {"Sky", "SkyShadowlevel", [&](bool on) { sky->SetUmbra(on); }, [&] { return sky->IsUmbra(); }},
      {"Sky", "SkyShadowlevel", [&](bool on) { sky->SetPenumbra(on); }, [&] { return sky->IsPenumbra(); }},
      {"Sky", "SkyFlipHorizontal", [&](bool on) { sky->SetFlipHorizontal(on); }, [&] { return sky->IsFlipHorizontal(); }},
      {"Sky", "SkyFlipVertical", [&](bool on) { sky->SetFlipVertical(on); }, [&] { return sky->IsFlipVertical(); }},
      {"Sky", "SkyMountType", [&](bool on) { sky->SetMountType(on ? 1 : 2); }, [&] { return sky->GetMountType() == 1; }},
      {"Sky", "SkyStarNames", [&](bool on) { sky->SetStarNames(on); }, [&] { return g_options->SkyStarNames->value; }},
      {"Chart", "ChartEqGrid", [&](bool on) { chart->SetEqGrid(on); }, [&] { return chart->IsEqGrid(); }},
      {"Chart", "ChartHorGrid", [&](bool on) { chart->SetHorGrid(on); }, [&] { return chart->IsHorGrid(); }},
      {"Chart", "ChartConstelColor", [&](bool on) { chart->SetConstellations(on); }, [&] { return chart->IsConstellations(); }},
      {"Chart", "ChartMilkyway", [&](bool on) { chart->SetMilkyWay(on); }, [&] { return chart->IsMilkyWay(); }},
      {"Chart", "ChartShadowlevel", [&](bool on) { chart->SetUmbra(on); }, [&] { return chart->IsUmbra(); }},
      {"Chart", "ChartShadowlevel", [&](bool on) { chart->SetPenumbra(on); }, [&] { return chart->IsPenumbra(); }},
      {"Chart", "ChartStarNames", [&](bool on) { chart->SetStarNames(on); }, [&] { return g_options->ChartStarNames->value; }},
  };
  for (const Case& c : cases) {
    for (bool on : {true, false}) {
      const bool was = c.get();
      c.set(on);
      EXPECT_EQ(c.get(), on) << c.var;
      CVar* var = g_options->FindVar(c.var);
      ASSERT_NE(var, nullptr) << c.var;
      if (was != on) {
        EXPECT_FALSE(var->unchanged) << c.var;
      }
      EXPECT_EQ(IniLine(c.section, c.var), var->Format()) << c.var << " " << on;
    }
  }
  // Neither view draws star names, whatever the setting.
  EXPECT_FALSE(sky->IsStarNames());
  EXPECT_FALSE(chart->IsStarNames());
}

// The satellite source is shared and kept in memory; the window writes it when it closes.
TEST_F(SceneViews, TheSatelliteSourceIsSharedAndNotWrittenAtOnce) {
  Start();
  const wxString line = IniLine("Satellites", "SatsSrcSky");
  sky->SetSatSource(2);
  EXPECT_EQ(chart->GetSatSource(), 2);
  chart->SetSatSource(3);
  EXPECT_EQ(sky->GetSatSource(), 3);
  EXPECT_EQ(IniLine("Satellites", "SatsSrcSky"), line);
}

TEST_F(SceneViews, TheDirectionAndFieldOfViewAreKeptOnlyWhenTheSettingAsksForIt) {
  Start();
  Show(chart);
  Show(sky);
  const wxString skyKeys[] = {"SkyFovElevation", "SkyFovAzimuth", "SkyFov"};
  const wxString chartKeys[] = {"ChartFovElevation", "ChartFovAzimuth", "ChartFov"};
  auto lines = [&] {
    std::vector<wxString> all;
    for (const wxString& k : skyKeys) all.push_back(IniLine("Sky", k));
    for (const wxString& k : chartKeys) all.push_back(IniLine("Chart", k));
    return all;
  };
  auto writeLines = [&](double skyEl, double skyAz, double skyFov, double chartEl, double chartAz, double chartFov) {
    const double values[] = {skyEl, skyAz, skyFov, chartEl, chartAz, chartFov};
    for (int i = 0; i < 6; ++i) {
      CDoubleVar var(i < 3 ? skyKeys[i] : chartKeys[i - 3], i < 3 ? "Sky" : "Chart", values[i], false, "%g");
      var.Save(g_options);
    }
  };

  g_options->FovPosition->SetValue(false);
  sky->LookAt(25, 200, false);
  sky->SetFov(40, false);
  chart->LookAt(50, 100, false);
  const std::vector<wxString> before = lines();
  sky->SaveViewSettings();
  chart->SaveViewSettings();
  EXPECT_EQ(lines(), before);
  writeLines(10, 20, 30, 60, 70, 80);
  sky->LoadViewSettings();
  chart->LoadViewSettings();
  EXPECT_DOUBLE_EQ(sky->GetFov(), 40);
  EXPECT_DOUBLE_EQ(sky->GetCenterAzimuth(), 200);
  EXPECT_NEAR(chart->GetCenterAltitude(), 50, 1e-9);

  // The chart shows the kept field at the kept direction, wherever it looked before: at the zenith
  // the same field takes a larger zoom than away from it.
  chart->LookAt(90, 0, false);
  chart->SetFov(80, false);
  const double sizeAtZenith = chart->GetViewFov();
  chart->SetZoom(1000, false);

  g_options->FovPosition->SetValue(true);
  sky->LoadViewSettings();
  chart->LoadViewSettings();
  EXPECT_DOUBLE_EQ(sky->GetFov(), 30);
  EXPECT_DOUBLE_EQ(sky->GetCenterAltitude(), 10);
  EXPECT_DOUBLE_EQ(sky->GetCenterAzimuth(), 20);
  EXPECT_NEAR(chart->GetFov(), 80, 1e-4);
  EXPECT_GT(chart->GetViewFov(), sizeAtZenith + 1);
  EXPECT_NEAR(chart->GetCenterAltitude(), 60, 1e-9);
  EXPECT_NEAR(chart->GetCenterAzimuth(), 70, 1e-9);

  sky->LookAt(15, 300, false);
  sky->SetFov(12.5, false);
  chart->LookAt(45, 135, false);
  sky->SaveViewSettings();
  chart->SaveViewSettings();
  auto value = [](const wxString& section, const wxString& key) {
    CDoubleVar var(key, section, -1, false, "%g");
    var.Load(g_options);
    return var.GetValue();
  };
  EXPECT_DOUBLE_EQ(value("Sky", "SkyFovElevation"), 15);
  EXPECT_DOUBLE_EQ(value("Sky", "SkyFovAzimuth"), 300);
  EXPECT_DOUBLE_EQ(value("Sky", "SkyFov"), 12.5);
  EXPECT_NEAR(value("Chart", "ChartFovElevation"), 45, 1e-5);
  EXPECT_NEAR(value("Chart", "ChartFovAzimuth"), 135, 1e-5);
  EXPECT_NEAR(value("Chart", "ChartFov"), chart->GetFov(), 1e-5);
}

// A view still where its stored place put it stores nothing at the quit, also when it could not take the
// stored field as it was (the sky shows at most 100 degrees, the chart somewhat less than 200): the
// lines keep the numbers the user has. A view the user moved or zoomed stores where it is.
TEST_F(SceneViews, AViewStillAtItsStoredPlaceLeavesItsLinesAsTheyWere) {
  Start();
  Show(chart);
  Show(sky);
  g_options->FovPosition->SetValue(true);
  const struct {
    C2DPanel* chart;
    C3DPanel* sky;
    const char* section;
    const char* lines[3];
  } views[] = {
      {nullptr, sky, "Sky",
       {"SkyFovElevation title=[] tooltip=[] value=[-5.000000]", "SkyFovAzimuth title=[] tooltip=[] value=[400]",
        "SkyFov title=[] tooltip=[] value=[120.000000]"}},
      {chart, nullptr, "Chart",
       {"ChartFovElevation title=[] tooltip=[] value=[90.000000]", "ChartFovAzimuth title=[] tooltip=[] value=[0.000000]",
        "ChartFov title=[] tooltip=[] value=[200.000000]"}},
  };
  for (const auto& v : views) {
    SCOPED_TRACE(v.section);
    CSatelliteCoinPanel* view = v.sky ? static_cast<CSatelliteCoinPanel*>(v.sky) : v.chart;
    for (const char* line : v.lines) ASSERT_TRUE(ReplaceIniLine(v.section, line)) << line;
    view->LoadViewSettings();
    EXPECT_LT(view->GetFov(), v.sky ? 100.001 : 200.0) << "the view narrows the stored field";
    view->SaveViewSettings();
    for (const char* line : v.lines) EXPECT_EQ(IniLine(v.section, wxString(line).BeforeFirst(' ')), line);

    view->SetFov(v.sky ? 40 : 60, false);
    view->SaveViewSettings();
    CDoubleVar fov(wxString(v.section) + "Fov", v.section, -1, false, "%g");
    fov.Load(g_options);
    EXPECT_NEAR(fov.GetValue(), view->GetFov(), 1e-9);
    EXPECT_NEAR(fov.GetValue(), v.sky ? 40 : 60, 0.01);
  }
}

// A stored elevation beyond the zenith or the nadir is a damaged line: it is told in the boot log with
// the elevation the view looks at instead, its default, and the view looks there, its picture's centre
// a place; the line stays as it is while the view has not moved.
TEST_F(SceneViews, AStoredElevationNoViewCanHaveIsToldAndTheViewLooksAtItsDefault) {
  Start();
  Show(chart);
  Show(sky);
  g_options->FovPosition->SetValue(true);
  const struct {
    CSatelliteCoinPanel* view;
    const char* section;
    double elevation;  // the view's default
  } views[] = {{sky, "Sky", 0.0}, {chart, "Chart", 90.0}};
  for (const auto& v : views) {
    for (const char* stored : {"1e308", "-90.5", "nan"}) {
      SCOPED_TRACE(std::string(v.section) + " " + stored);
      const wxString name = wxString(v.section) + "FovElevation";
      const wxString line = name + " title=[] tooltip=[] value=[" + stored + "]";
      ASSERT_TRUE(ReplaceIniLine(v.section, line));
      v.view->LoadViewSettings();
      EXPECT_NEAR(v.view->GetCenterAltitude(), v.elevation, 1e-6);
      EXPECT_TRUE(std::isfinite(v.view->GetCenterAzimuth()));
      const std::string log = kvtest::ReadFile(dir / "bootlog.txt");
      EXPECT_NE(log.find(("Bad value of var: [" + name + "] value=[" + stored + "]. ").ToStdString()), std::string::npos)
          << log;
      v.view->SaveViewSettings();
      EXPECT_EQ(IniLine(v.section, name), line);
    }
  }
}

// ---- The sky's camera ----

// The head-up display's width is the picture's: it follows the window's shape as well as the zoom.
// Under a window manager the views are zoomed at start before they have their final size, and the
// first page turned to said "Width: 0.00°" until the next zoom.
TEST_F(SceneViews, TheHeadUpWidthFollowsThePicturesShape) {
  Start();
  for (CSatelliteCoinPanel* view : std::initializer_list<CSatelliteCoinPanel*>{sky, chart}) {
    Show(view);
    const wxSize size = view->GetClientSize();
    view->SetZoom(60, false);
    const double zoomedWidth = view->GetViewWidth();
    view->SetViewerSize(size.x, size.y / 2);
    EXPECT_GT(std::abs(view->GetViewWidth() - zoomedWidth), 1.0);
    EXPECT_EQ(view->GetHud()->fov,
              wxString::Format(L"FOV: %.2f\u00B0  Width: %.2f\u00B0", view->GetFov(), view->GetViewWidth()));
    view->SetViewerSize(size.x, size.y);
  }
}

TEST_F(SceneViews, TheSkyClampsItsFieldAndItsDirection) {
  Start();
  Show(sky);
  sky->SetZoom(200, false);
  EXPECT_DOUBLE_EQ(sky->GetFov(), 100);
  EXPECT_DOUBLE_EQ(sky->GetZoom(), 100);
  sky->SetFov(0.01, false);
  EXPECT_DOUBLE_EQ(sky->GetFov(), 0.1);
  sky->SetZoom(35, false);
  EXPECT_NEAR(static_cast<SoPerspectiveCamera*>(sky->GetCamera())->heightAngle.getValue(), 35 * kDegToRad, 1e-6);
  sky->LookAt(-10, 370, false);
  EXPECT_DOUBLE_EQ(sky->GetCenterAltitude(), 0);
  EXPECT_DOUBLE_EQ(sky->GetCenterAzimuth(), 10);

  // Reset: the first field of view of the magnitude table, or 100 without one, at north on the horizon.
  sky->LookAt(40, 100, false);
  sky->ResetView(false);
  EXPECT_DOUBLE_EQ(sky->GetFov(), g_options->SkyVisMag->GetTable().front().key);
  g_options->SkyVisMag->SetTable(VisMagTable());
  sky->SetZoom(20, false);
  sky->LookAt(40, 100, false);
  sky->ResetView(false);
  EXPECT_DOUBLE_EQ(sky->GetFov(), 100);
  EXPECT_DOUBLE_EQ(sky->GetCenterAltitude(), 0);
  EXPECT_DOUBLE_EQ(sky->GetCenterAzimuth(), 0);
}

// Every pixel's direction, placed in the scene and projected as the drawing projects it, lands on that
// pixel again; the pixel at the centre is the view's centre and the extents are those of the picture.
TEST_F(SceneViews, ASkyPixelsDirectionProjectsBackToThatPixel) {
  Start();
  Probe* probe = Show(sky);
  const int w = sky->GetViewerWidth(), h = sky->GetViewerHeight();
  const struct {
    int mount;
    bool flipH, flipV;
    double fov, el, az;
  } cases[] = {{2, false, false, 60, 30, 120}, {2, true, false, 90, 5, 350}, {1, false, true, 20, 45, 200},
               {1, true, true, 100, 70, 10}, {2, false, false, 1, 80, 270}};
  SetLatitude(50);
  for (const auto& c : cases) {
    sky->SetMountType(c.mount);
    sky->SetFlipHorizontal(c.flipH);
    sky->SetFlipVertical(c.flipV);
    sky->SetZoom(c.fov, false);
    sky->LookAt(c.el, c.az, false);
    Redraw(sky, probe);
    for (int px : {0, w / 4, w / 2, w - 1})
      for (int py : {0, h / 3, h / 2, h - 1}) {
        double alt, az, x, y;
        sky->ScreenToHorizontal(px, py, alt, az);
        probe->Project(sky->HorizontalToView(alt, az, 0), x, y);
        EXPECT_NEAR(x, px, 0.05) << c.fov << " " << px << "," << py;
        EXPECT_NEAR(y, py, 0.05) << c.fov << " " << px << "," << py;
      }
    double alt, az;
    sky->ScreenToHorizontal(w / 2, h / 2, alt, az);
    EXPECT_LT(Separation(alt, az, c.el, c.az), 0.01 + c.fov / h) << c.fov;
    // The field of view spans the picture's height; its width follows the window's shape.
    const double halfWidth = std::atan(std::tan(c.fov / 2 * kDegToRad) * w / h) * kRadToDeg;
    EXPECT_NEAR(sky->GetViewWidth(), 2 * halfWidth, 0.05) << c.fov;
    const double corner = std::atan(std::tan(c.fov / 2 * kDegToRad) * std::hypot(1.0, double(w) / h)) * kRadToDeg;
    EXPECT_NEAR(sky->GetViewRadius(), corner, 0.05) << c.fov;
  }
}

// Seen facing south, east is on the left unless the view is flipped; the left key brings what lies
// left of the centre towards it either way.
TEST_F(SceneViews, AHorizontalFlipSwapsEastAndWestAndTheLeftKeyFollowsThePicture) {
  Start();
  Probe* probe = Show(sky);
  sky->SetMountType(2);
  sky->SetFlipVertical(false);
  for (bool flipped : {false, true}) {
    sky->SetFlipHorizontal(flipped);
    sky->SetZoom(40, false);
    sky->LookAt(10, 180, false);
    Redraw(sky, probe);
    const double cx = sky->GetViewerWidth() / 2.0;
    double x, y;
    probe->Project(sky->HorizontalToView(10, 170, 0), x, y);
    EXPECT_EQ(x < cx, !flipped) << "east of south " << (flipped ? "flipped" : "upright");
    const double left = flipped ? 190 : 170;  // the azimuth left of the centre
    probe->Project(sky->HorizontalToView(10, left, 0), x, y);
    const double before = x;
    EXPECT_TRUE(sky->HandleViewCommand(7002));
    Redraw(sky, probe);
    probe->Project(sky->HorizontalToView(10, left, 0), x, y);
    EXPECT_GT(x, before + 10) << (flipped ? "flipped" : "upright");
  }
}

// In the equatorial mount the visible pole is at the top of the picture (at the bottom when flipped
// vertically); stepping up past it stops just short of it.
TEST_F(SceneViews, TheEquatorialMountPutsTheVisiblePoleOnTopAndStepsStopShortOfIt) {
  Start();
  Probe* probe = Show(sky);
  sky->SetMountType(1);
  sky->SetFlipHorizontal(false);
  for (double latitude : {50.0, -35.0}) {
    SetLatitude(latitude);
    const double t = g_mainFrame->GetTime();
    const double poleDec = latitude > 0 ? kPi / 2 : -kPi / 2;
    double poleAlt, poleAz;
    RaDecToAltAz(t, 0, poleDec, poleAlt, poleAz);
    for (bool flipped : {false, true}) {
      sky->SetFlipVertical(flipped);
      sky->SetZoom(60, false);
      sky->LookAt(poleAlt - 20, poleAz, false);
      Redraw(sky, probe);
      double x, y;
      probe->Project(sky->HorizontalToView(poleAlt, poleAz, 0), x, y);
      const double cx = sky->GetViewerWidth() / 2.0, cy = sky->GetViewerHeight() / 2.0;
      EXPECT_NEAR(x, cx, 1.0) << latitude;
      EXPECT_EQ(y > cy + 50, !flipped) << latitude << (flipped ? " flipped" : "");
    }
    // Up moves towards the top of the picture, so towards the visible pole; it stops at 89.9 degrees.
    sky->SetFlipVertical(false);
    sky->SetZoom(10, false);
    sky->LookAt(poleAlt - 5, poleAz, false);
    for (int i = 0; i < 30; ++i) sky->HandleViewCommand(7004);
    double ra, dec, hourAngle;
    AltAzToRaDec(t, sky->GetCenterAltitude(), sky->GetCenterAzimuth(), ra, dec, hourAngle);
    EXPECT_NEAR(dec * kRadToDeg, latitude > 0 ? 89.9 : -89.9, 0.01) << latitude;
  }
}

// A site moved by anything (the map's site command, a measurement's station) turns the equatorial sky
// at its next tick as a look at the same centre from there does, the view shown or not at the move.
TEST_F(SceneViews, TheEquatorialSkyTurnsWithANewSiteAtItsNextTick) {
  Start();
  Probe* probe = Show(sky);
  sky->SetMountType(1);
  sky->SetFlipHorizontal(false);
  sky->SetFlipVertical(false);
  sky->SetZoom(60, false);
  for (bool shown : {true, false}) {
    SetLatitude(51.5);
    sky->LookAt(20, 20, false);
    Redraw(sky, probe);
    SetLatitude(19.8);
    if (!shown) {
      // Another page is shown while the site moves; the sky's own comes back.
      wxNotebook* book = g_mainFrame->GetNotebook();
      book->SetSelection(0);
      apptest::DrawnAfter(probe, [&] { book->SetSelection(book->FindPage(sky)); });
    } else {
      apptest::DrawnAfter(probe, [&] { sky->OnTimeChanged(g_mainFrame->GetTime()); });
    }
    double poleAlt, poleAz, x, y, freshX, freshY;
    RaDecToAltAz(g_mainFrame->GetTime(), 0, kPi / 2, poleAlt, poleAz);
    probe->Project(sky->HorizontalToView(poleAlt, poleAz, 0), x, y);
    sky->LookAt(20, 20, false);
    Redraw(sky, probe);
    probe->Project(sky->HorizontalToView(poleAlt, poleAz, 0), freshX, freshY);
    EXPECT_NEAR(x, freshX, 1.0) << (shown ? "shown" : "not shown");
    EXPECT_NEAR(y, freshY, 1.0) << (shown ? "shown" : "not shown");
  }
}

// A look straight up the axis that gives the picture its top still gives a picture.
TEST_F(SceneViews, LookingAtTheZenithOrThePoleKeepsASoundCamera) {
  Start();
  Probe* probe = Show(sky);
  SetLatitude(50);
  for (int mount : {2, 1}) {
    sky->SetMountType(mount);
    double alt = 90, az = 30;
    if (mount == 1) RaDecToAltAz(g_mainFrame->GetTime(), 0, kPi / 2, alt, az);
    sky->SetZoom(50, false);
    sky->LookAt(alt, az, false);
    Redraw(sky, probe);
    double pa, pz;
    sky->ScreenToHorizontal(sky->GetViewerWidth() / 2, sky->GetViewerHeight() / 2, pa, pz);
    EXPECT_LT(Separation(pa, pz, alt, az), 0.1) << mount;
    EXPECT_FALSE(std::isnan(sky->GetViewWidth())) << mount;
  }
}

// ---- The chart's camera ----

TEST_F(SceneViews, TheChartZoomsBetweenTheWholeSkyAndATenthOfADegree) {
  Start();
  Show(chart);
  chart->SetZoom(50, false);
  EXPECT_DOUBLE_EQ(chart->GetZoom(), 100);
  EXPECT_DOUBLE_EQ(chart->GetViewFov(), 190);
  chart->SetZoom(1e6, false);
  EXPECT_DOUBLE_EQ(chart->GetZoom(), 190000);
  EXPECT_NEAR(chart->GetViewFov(), 0.1, 1e-12);
  EXPECT_NEAR(static_cast<SoOrthographicCamera*>(chart->GetCamera())->height.getValue(), 0.1, 1e-6);

  for (double fov : {30.0, 2.5}) {
    chart->SetFov(fov, false);
    EXPECT_NEAR(chart->GetFov(), fov, 0.005) << fov;
  }
  // Without two rows to search between, the field stays.
  const double zoom = chart->GetZoom();
  VisMagTable one = {VisMagEntry(100, 5)};
  g_options->ChartVisMag->SetTable(one);
  chart->SetFov(10, false);
  EXPECT_DOUBLE_EQ(chart->GetZoom(), zoom);

  // Zoomed out beyond the horizon circle, the chart is centred on the zenith.
  chart->SetZoom(1000, false);
  chart->LookAt(30, 90, false);
  EXPECT_NEAR(chart->GetCenterAltitude(), 30, 1e-9);
  chart->SetZoom(100, false);
  EXPECT_DOUBLE_EQ(chart->GetCenterAltitude(), 90);
  const SbVec3f position = chart->GetCamera()->position.getValue();
  EXPECT_EQ(position, SbVec3f(0, 0, 10));
}

// A field and a centre given to the chart (by the field-of-view dialog, a preset, a stored view) are
// what it then shows and hands back to be stored and shown in the dialog: the same numbers to the
// last digit, on the plain, mirrored and turned chart, not the field the float camera makes of them.
TEST_F(SceneViews, TheChartTakesTheFieldAndCentreAskedToTheLastDigit) {
  Start();
  Show(chart);
  const struct {
    bool inverted;
    int rotate;
    double el, az;
  } centres[] = {{false, 0, 35, 120}, {false, 0, 30, 0}, {true, 0, 12.5, 301.25}, {false, 150, 62, 45}, {true, -90, 3, 200}};
  for (const auto& c : centres)
    for (double fov : {0.5, 7.0, 40.0, 95.5}) {
      SCOPED_TRACE(testing::Message() << "El " << c.el << " Az " << c.az << (c.inverted ? ", mirrored" : "")
                                      << ", turned " << c.rotate << ", field " << fov);
      g_options->ChartInvertMap->SetValue(c.inverted);
      chart->ResetView(false);
      chart->RotateChart(c.rotate, 0);
      chart->LookAt(c.el, c.az, false);
      chart->SetFov(fov, false);
      EXPECT_EQ(chart->GetCenterAltitude(), c.el);
      EXPECT_EQ(chart->GetCenterAzimuth(), c.az);
      EXPECT_EQ(chart->GetFov(), fov);
    }
  g_options->ChartInvertMap->SetValue(false);
}

TEST_F(SceneViews, AChartPixelsPlaceProjectsBackToThatPixel) {
  Start();
  Probe* probe = Show(chart);
  const int w = chart->GetViewerWidth(), h = chart->GetViewerHeight();
  const struct {
    bool inverted;
    double zoom, el, az;
    int rotate;
  } cases[] = {{false, 100, 90, 0, 0}, {false, 800, 40, 120, 150}, {true, 5000, 20, 250, -90}, {true, 300, 70, 10, 40}};
  for (const auto& c : cases) {
    g_options->ChartInvertMap->SetValue(c.inverted);
    chart->ResetView(false);
    chart->SetZoom(c.zoom, false);
    chart->LookAt(c.el, c.az, false);
    chart->RotateChart(c.rotate, 0);
    Redraw(chart, probe);
    for (int px : {0, w / 4, w / 2, w - 1})
      for (int py : {0, h / 3, h / 2, h - 1}) {
        double alt, az, x, y;
        chart->ScreenToHorizontal(px, py, alt, az);
        probe->Project(chart->HorizontalToView(alt, az, 0), x, y);
        EXPECT_NEAR(x, px, 0.05) << c.zoom << " " << px << "," << py;
        EXPECT_NEAR(y, py, 0.05) << c.zoom << " " << px << "," << py;
      }
  }
  // East lies to the right of north, to the left on an inverted chart.
  for (bool inverted : {false, true}) {
    g_options->ChartInvertMap->SetValue(inverted);
    chart->ResetView(false);
    Redraw(chart, probe);
    double x, y;
    probe->Project(chart->HorizontalToView(0, 90, 0), x, y);
    EXPECT_EQ(x > w / 2.0, !inverted);
    probe->Project(chart->HorizontalToView(0, 0, 0), x, y);
    EXPECT_GT(y, h / 2.0);
  }
}

// The compass letters stand outside the horizon circle, off the sky, on the plain chart and on the
// mirrored one, turned or not: no letter reaches nearer to the circle's centre than its radius. The
// turns follow each other as a drag makes them, so each letter starts from the side it took before.
TEST_F(SceneViews, TheChartsCompassLettersStandOutsideTheHorizonCircleAsItIsAndMirrored) {
  Start();
  Probe* probe = Show(chart);
  for (bool mirrored : {false, true})
    for (int turn : {0, 60, -140}) {
      SCOPED_TRACE(std::string(mirrored ? "mirrored" : "as it is") + ", turned by " + std::to_string(turn));
      g_options->ChartInvertMap->SetValue(mirrored);
      chart->ResetView(false);
      chart->RotateChart(turn, 0);
      Redraw(chart, probe);
      double cx, cy, nx, ny;
      probe->Project(chart->HorizontalToView(90, 0, 0), cx, cy);
      probe->Project(chart->HorizontalToView(0, 0, 0), nx, ny);
      const double radius = std::hypot(nx - cx, ny - cy);
      ASSERT_GT(radius, 100);
      int letters = 0;
      for (const PlacedLabel& p : chart->GetLabelPlacer().GetPlaced()) {
        if (p.request.rank != LabelRank::Compass) continue;
        ++letters;
        const LabelBox& b = p.box;
        const double dx = std::max({b.left - cx, 0.0, cx - b.right}), dy = std::max({b.bottom - cy, 0.0, cy - b.top});
        EXPECT_GE(std::hypot(dx, dy), radius - 0.5)
            << p.request.text << " inside the horizon circle, on side " << static_cast<int>(p.side);
      }
      EXPECT_EQ(letters, 4);
    }
}

TEST_F(SceneViews, PanningTheChartStopsWhenTheZenithIsAHorizonRadiusFromTheCentre) {
  Start();
  Show(chart);
  chart->ResetView(false);
  chart->SetZoom(500, false);  // 38 units across the window's height
  ASSERT_LT(chart->GetViewFov(), 180);
  auto zenithOffset = [&] {
    SbVec3f screen;
    chart->GetCamera()->getViewVolume().projectToScreen(SbVec3f(0, 0, 0), screen);
    return (screen[0] - 0.5) * chart->GetViewFov();
  };
  int moves = 0;
  while (chart->PanChart(100, 0) && moves < 1000) ++moves;
  ASSERT_LT(moves, 1000) << "the pan never stopped";
  // The move that would have taken it past 90 stopped there.
  EXPECT_NEAR(zenithOffset(), 90, 1e-4);
  const SbVec3f stopped = chart->GetCamera()->position.getValue();
  EXPECT_FALSE(chart->PanChart(100, 0));
  EXPECT_EQ(chart->GetCamera()->position.getValue(), stopped);
  EXPECT_TRUE(chart->PanChart(-100, 0)) << "back towards the zenith";

  // With the whole circle in view the chart stays on the zenith.
  chart->SetZoom(100, false);
  EXPECT_FALSE(chart->PanChart(50, 50));
  EXPECT_EQ(chart->GetCamera()->position.getValue(), SbVec3f(0, 0, 10));
}

// The left key brings what lay left of the centre to the centre, along the picture's axes however
// the chart is turned; a drag turns it faster the wider it shows.
TEST_F(SceneViews, TheChartsKeysFollowThePictureAndItTurnsByTheDragWidth) {
  Start();
  Show(chart);
  const int cx = chart->GetViewerWidth() / 2, cy = chart->GetViewerHeight() / 2;
  for (int turn : {0, 300}) {
    chart->ResetView(false);
    chart->SetZoom(800, false);
    chart->LookAt(50, 60, false);
    chart->RotateChart(turn, 0);
    const struct {
      int command, dx, dy;
    } keys[] = {{7002, -50, 0}, {7003, 50, 0}, {7004, 0, 50}, {7005, 0, -50}};
    for (const auto& k : keys) {
      double alt, az;
      chart->ScreenToHorizontal(cx + k.dx, cy + k.dy, alt, az);
      EXPECT_TRUE(chart->HandleViewCommand(k.command));
      double alt2, az2;
      chart->ScreenToHorizontal(cx, cy, alt2, az2);
      EXPECT_LT(Separation(alt, az, alt2, az2), 0.05) << k.command << " turned " << turn;
    }
  }
  const struct {
    double zoom;
    int dx;
    double radians;
  } rates[] = {{19000, 32, 0.01}, {190, 2, 0.01}, {4000, 18, 0.01}};  // view sizes 1, 100 and 4.75
  for (const auto& r : rates) {
    chart->ResetView(false);
    chart->SetZoom(r.zoom, false);
    chart->RotateChart(r.dx, 0);
    EXPECT_NEAR(chart->GetChartRotation(), 2 * kPi - r.radians, 1e-5) << r.zoom;
    EXPECT_FALSE(chart->OnDragRotate(0, 0));
  }
}

// Guiding keeps the piece of sky that was in the centre there as time passes; the chart zoomed out
// beyond its horizon circle keeps the zenith in its centre instead, and guiding goes on from the sky
// that is there when it is zoomed in. A centre chosen while guiding (a reset of the view) is the one
// guiding keeps, not the one before it.
TEST_F(SceneViews, GuidingKeepsTheCentreAndTheWholeSkyChartOnTheZenith) {
  Start();
  SetLatitude(43.7);
  const double t0 = g_mainFrame->GetTime();
  auto tick = [](CSatellitePanel* view, double jd) {
    g_mainFrame->SetTime(jd);
    view->OnTimeChanged(jd);
  };
  auto raDec = [](CSatellitePanel* view, double jd, double& ra, double& dec) {
    double hourAngle;
    AltAzToRaDec(jd, view->GetCenterAltitude(), view->GetCenterAzimuth(), ra, dec, hourAngle);
  };

  Show(chart);
  tick(chart, t0);
  chart->SetFov(190, true);
  ASSERT_GT(chart->GetViewFov(), 180);
  ASSERT_NEAR(chart->GetCenterAltitude(), 90, 1e-6);
  g_mainFrame->SetGuidingMode(true);
  for (int minutes = 10; minutes <= 180; minutes += 10) tick(chart, t0 + minutes / 1440.0);
  EXPECT_NEAR(chart->GetCenterAltitude(), 90, 1e-6) << "the whole sky left the window";
  const SbVec3f zenith = chart->GetCamera()->position.getValue();
  EXPECT_NEAR(zenith[0], 0, 1e-6);
  EXPECT_NEAR(zenith[1], 0, 1e-6);
  // Zoomed in, it follows the sky that was at the zenith then, not three hours before.
  const double t1 = t0 + 180 / 1440.0;
  chart->SetFov(40, true);
  double ra1, dec1;
  raDec(chart, t1, ra1, dec1);
  tick(chart, t1 + 30 / 1440.0);
  double ra2, dec2;
  raDec(chart, t1 + 30 / 1440.0, ra2, dec2);
  EXPECT_LT(AngularSeparationDeg(dec1, ra1, dec2, ra2), 0.01);
  EXPECT_NEAR(chart->GetCenterAltitude(), 90 - 30 / 4.0 * std::cos(43.7 * kDegToRad), 1.0) << "it did not follow the sky";
  g_mainFrame->SetGuidingMode(false);

  for (CSatelliteCoinPanel* view : std::initializer_list<CSatelliteCoinPanel*>{sky, chart}) {
    SCOPED_TRACE(view == sky ? "sky" : "chart");
    Show(view);
    tick(view, t0);
    view->SetFov(40, true);
    view->LookAt(50, 100, true);
    g_mainFrame->SetGuidingMode(true);
    double ra0, dec0;
    raDec(view, t0, ra0, dec0);
    tick(view, t0 + 60 / 1440.0);
    double ra, dec;
    raDec(view, t0 + 60 / 1440.0, ra, dec);
    EXPECT_LT(AngularSeparationDeg(dec0, ra0, dec, ra), 0.01) << "guiding lost its piece of sky";
    // A reset while guiding: the new centre is the one kept.
    view->ResetView(true);
    const double altitude = view->GetCenterAltitude(), azimuth = view->GetCenterAzimuth();
    tick(view, t0 + 61 / 1440.0);
    EXPECT_LT(Separation(view->GetCenterAltitude(), view->GetCenterAzimuth(), altitude, azimuth), 0.5)
        << "guiding went back to the centre before the reset";
    g_mainFrame->SetGuidingMode(false);
  }
}

// ---- Redraws and mouse commands ----

TEST_F(SceneViews, ChangesWhileNotificationIsOffCostOneRedrawWhenItComesBack) {
  // A running clock ticks the shown view, and every tick is a redraw: the views would never settle.
  SetIniField(dir / "Ini/common.ini", "RunOnStart", "value", "false");
  Start();
  for (CSatelliteCoinPanel* view : std::initializer_list<CSatelliteCoinPanel*>{sky, chart}) {
    Probe* probe = Show(view);
    ASSERT_TRUE(Settle(probe));
    const int settled = probe->renders;
    view->SuspendSceneNotify();
    EXPECT_TRUE(view->IsSceneNotifySuspended());
    view->SetZoom(view->GetZoom() * 1.1, true);
    view->LookAt(45, 45, true);
    view->SetCameraPosition(0, 0, 0, true);
    view->TouchScene(true);
    kvtest::WaitUntil([] { return false; }, 0.3);
    EXPECT_EQ(probe->renders, settled) << "drawn while notification was off";
    view->ResumeSceneNotify();
    EXPECT_FALSE(view->IsSceneNotifySuspended());
    view->TouchScene(true);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return probe->renders > settled; }));
    kvtest::WaitUntil([] { return false; }, 0.3);
    EXPECT_EQ(probe->renders, settled + 1);

    // A tick of the clock changes the whole view and draws it once.
    view->OnTimeChanged(g_mainFrame->GetTime() + 60.0 / 86400.0);
    EXPECT_FALSE(view->IsSceneNotifySuspended());
    EXPECT_TRUE(kvtest::WaitUntil([&] { return probe->renders > settled + 1; }));
    kvtest::WaitUntil([] { return false; }, 0.3);
    EXPECT_EQ(probe->renders, settled + 2);
  }
}

// A chart whose panel writes down the mouse commands its scene sends.
class RecordingChart : public C2DPanel {
 public:
  explicit RecordingChart(wxWindow* parent) : C2DPanel(parent) {}
  void OnSceneMouseEvent(int code, int x, int y) override { events.push_back({code, x, y}); }
  std::vector<std::array<int, 3>> events;
};

TEST_F(SceneViews, TheShownViewsSceneSendsItsMouseCommandsWithTheOriginAtTheLowerLeft) {
  Start();
  auto* recording = new RecordingChart(g_mainFrame->GetNotebook());
  g_mainFrame->AddViewPage(recording, recording, ShownPage::Chart, "recording", 2, false);
  Show(recording);
  ASSERT_EQ(g_mainFrame->GetActiveSatellitePanel(), recording);
  wxWindow* canvas = recording->GetRenderArea()->getWidget();
  const int h = recording->GetViewerHeight();
  auto send = [&](wxEventType type, int x, int y) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(event);
  };
  send(wxEVT_MOTION, 30, 20);
  send(wxEVT_LEFT_DOWN, 31, 21);
  send(wxEVT_LEFT_UP, 32, 22);
  send(wxEVT_RIGHT_DOWN, 33, 23);
  send(wxEVT_RIGHT_UP, 34, 24);
  send(wxEVT_MIDDLE_DOWN, 35, 25);  // no command of its own
  send(wxEVT_MIDDLE_UP, 35, 25);
  const std::vector<std::array<int, 3>> want = {
      {7019, 30, h - 1 - 20}, {7015, 31, h - 1 - 21}, {7016, 32, h - 1 - 22}, {7017, 33, h - 1 - 23}, {7018, 34, h - 1 - 24}};
  EXPECT_EQ(recording->events, want);

  // The commands go to the shown view only.
  g_mainFrame->GetNotebook()->SetSelection(0);
  recording->events.clear();
  send(wxEVT_MOTION, 40, 40);
  EXPECT_TRUE(recording->events.empty());
}

// ---- Textures ----

// The loaders make their textures in the drawing view's context.
TEST_F(SceneViews, TexturesLoadFromAnyCaseOfTheirPathAndAFailedReadKeepsItsName) {
  Start();
  Probe* probe = Show(chart);
  int plain = -1, missing = -1, sized = -1, mirrored = -1, sizedMissing = -1;
  bool sizedOk = false, mirroredOk = false, sizedMissingOk = true;
  int plainWidth = 0, missingWidth = -1;
  std::vector<unsigned char> first, second;
  bool loaded = false;
  probe->onRender = [&] {
    if (loaded) return;
    loaded = true;
    LoadOverlayTexture("bitmaps/star1.png", plain, true);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &plainWidth);
    LoadOverlayTexture("Bitmaps/nothing.png", missing, false);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &missingWidth);
    sizedOk = LoadSizedTexture("Bitmaps/moon.jpg", sized, false);
    GLint w = 0, hgt = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &hgt);
    first.resize(static_cast<size_t>(w) * hgt * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, first.data());
    mirroredOk = LoadSizedTexture("Bitmaps/moon.jpg", mirrored, true);
    second.resize(first.size());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, second.data());
    sizedMissingOk = LoadSizedTexture("Bitmaps/nothing.jpg", sizedMissing, false);
    EXPECT_TRUE(glIsTexture(missing));
    EXPECT_TRUE(glIsTexture(sizedMissing));
  };
  Redraw(chart, probe);
  ASSERT_TRUE(loaded);
  EXPECT_GE(plain, 0);
  EXPECT_GT(plainWidth, 0);
  EXPECT_GE(missing, 0);
  EXPECT_NE(missing, plain);
  EXPECT_EQ(missingWidth, 0) << "a failed read uploads nothing";
  EXPECT_TRUE(sizedOk);
  EXPECT_TRUE(mirroredOk);
  EXPECT_FALSE(sizedMissingOk);
  EXPECT_GE(sizedMissing, 0);
  // The mirrored copy is the plain one read right to left.
  ASSERT_FALSE(first.empty());
  wxImage moon(dir / "Bitmaps/moon.jpg");
  const int w = moon.GetWidth();
  ASSERT_EQ(first.size(), static_cast<size_t>(w) * moon.GetHeight() * 3);
  int differing = 0;
  for (int row = 0; row < moon.GetHeight(); row += 37)
    for (int x = 0; x < w; x += 13)
      for (int k = 0; k < 3; ++k) {
        const size_t a = (static_cast<size_t>(row) * w + x) * 3 + k, b = (static_cast<size_t>(row) * w + (w - 1 - x)) * 3 + k;
        EXPECT_EQ(first[a], second[b]);
        differing += first[a] != first[b];
      }
  EXPECT_GT(differing, 0) << "the picture is symmetric: the test shows nothing";
}

// Draws the altitude circles 0, 30 and 60 degrees in scene coordinates and, in pixel space, a cross
// on each of the four compass points, north the largest: what a camera or projection error would
// show at a glance.
void DrawTestPattern(CSatellitePanel* view, Probe* probe) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glLineWidth(2);
  for (double altitude : {0.0, 30.0, 60.0}) {
    glColor3f(altitude == 0 ? 0.2f : 0.6f, altitude == 0 ? 1.0f : 0.6f, 0.3f);
    glBegin(GL_LINE_STRIP);
    for (int azimuth = 0; azimuth <= 360; azimuth += 2) {
      const XYZ p = view->HorizontalToView(altitude, azimuth, 0);
      glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
  }
  probe->space->Begin();
  glColor3f(1, 0.3f, 0.3f);
  glBegin(GL_LINES);
  for (int azimuth : {0, 90, 180, 270}) {
    double x, y;
    probe->Project(view->HorizontalToView(0, azimuth, 0), x, y);
    const double r = azimuth == 0 ? 20 : 8;
    glVertex2d(x - r, y);
    glVertex2d(x + r, y);
    glVertex2d(x, y - r);
    glVertex2d(x, y + r);
  }
  glEnd();
  probe->space->End();
  glPopAttrib();
}

// Pictures of both pages for a look by eye (with KV_SCREENSHOT_DIR set): the sky looking east at 20
// degrees altitude, the chart turned a little.
TEST_F(SceneViews, PicturesOfTheSkyAndChartPages) {
  Start();
  Probe* probe = Show(sky);
  probe->onRender = [&] { DrawTestPattern(sky, probe); };
  sky->SetMountType(2);
  sky->SetFlipVertical(false);
  sky->SetZoom(90, false);
  sky->LookAt(20, 90, false);
  Redraw(sky, probe);
  kvtest::SaveScreenshot(sky, "sky_page");
  Probe* chartProbe = Show(chart);
  chartProbe->onRender = [&] { DrawTestPattern(chart, chartProbe); };
  chart->ResetView(false);
  chart->RotateChart(40, 0);
  Redraw(chart, chartProbe);
  kvtest::SaveScreenshot(chart, "chart_page");
}

}  // namespace
