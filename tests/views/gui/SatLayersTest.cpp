// The satellite and track layers as they draw in a sky view: sprites of the right kind, size and
// colour, names, the selection box, the sprite pictures and what a missing one does, the track's
// colours, dashes and gaps, and the time labels. The pictures are read back from the frame buffer.
#include <gtest/gtest.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/system/gl.h>

#include <cmath>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <vector>

#include "FrameReadback.h"
#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "ViewBaseTestSupport.h"
#include "predictions/SearchEvent.h"
#include "satellites/PassRecords.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/IntVar.h"
#include "settings/StringVar.h"
#include "settings/TimeTickVar.h"
#include "views/SkyView.h"
#include "views/layers/SatLayers.h"

namespace {

// A sky view whose satellites, selection, track and labels the test sets itself.
class LayerSky : public C3DPanel {
 public:
  explicit LayerSky(wxWindow* parent) : C3DPanel(parent) {}
  static constexpr int kRoom = 8;  // records, whatever the database holds
  SatViewRecord& AddSatellite(const HorizontalPoint& place, unsigned char r, unsigned char g, unsigned char b,
                              bool visible) {
    if (!m_satRecords) {
      m_satRecordCount = kRoom;
      m_satRecords = new SatViewRecord[m_satRecordCount]();
    }
    EXPECT_LT(m_candidateCount, kRoom);
    SatViewRecord& record = m_satRecords[m_candidateCount];
    record.satIndex = m_candidateCount++;
    record.altitude = place.altitude;
    record.azimuth = place.azimuth;
    record.colour[0] = r;
    record.colour[1] = g;
    record.colour[2] = b;
    record.visible = visible;
    return record;
  }
  void SetSelectedPlace(const HorizontalPoint& place, int satellite = -1) {
    m_selectedVisible = 1;
    m_selectedPlace = place;
    m_selectedSat = satellite;
  }
  TrackPoint& AddPoint(double altitude, double azimuth) {
    auto* point = new TrackPoint;
    point->altitude = altitude;
    point->azimuth = azimuth;
    point->valid = 1;
    m_trackPoints->Add(point);
    return *point;
  }
  // The set mark of the selected satellite's track, on the horizon, with its caption.
  void SetSetMark(double azimuth, const wxString& caption) {
    if (m_trackPoints->Count() == 0) AddPoint(-10, 0);
    m_setMark = HorizontalPoint{0.0, azimuth};
    m_setMarkUp = true;
    m_setText = caption;
  }
  // Labels are drawn with a track only.
  TrackLabel& AddLabel(const HorizontalPoint& place, bool shown) {
    if (m_trackPoints->Count() == 0) AddPoint(-10, 0);
    auto* label = new TrackLabel;
    label->altitude = place.altitude;
    label->azimuth = place.azimuth;
    label->hour = 12;
    label->minute = 34;
    label->second = 56;
    m_allLabels->Add(label);
    if (shown) m_shownLabels->Add(label);
    return *label;
  }
};

// The last layer of the scene: reads back what every layer before it drew.
class FrameGrab : public kvtest::FrameReadback {
 public:
  explicit FrameGrab(CSatellitePanel* owner) : FrameReadback(owner) {}
  // Leftmost and rightmost columns of the matching pixels in the rectangle; -1 when none.
  void Extent(double x, double y, int half, const std::function<bool(int, int, int)>& match, int& left,
              int& right) const {
    left = right = -1;
    for (int px = static_cast<int>(x) - half; px <= static_cast<int>(x) + half; ++px)
      if (Count(px, y, 0, half, match) > 0) {
        if (left < 0) left = px;
        right = px;
      }
  }
};

bool Red(int r, int g, int b) { return r > 120 && g < 60 && b < 60; }
bool Green(int r, int g, int b) { return g > 120 && r < 60 && b < 60; }
bool Yellow(int r, int g, int b) { return r > 150 && g > 150 && b < 60; }
bool Cyan(int r, int g, int b) { return g > 150 && b > 150 && r < 60; }
bool Magenta(int r, int g, int b) { return r > 150 && b > 150 && g < 60; }

// The view world of the base's tests with the pictures and the font in its working directory, and a
// sky view of its own that looks east at 30 degrees, 40 degrees wide, over a dark sky.
struct SatLayers : ::testing::Test {
  std::unique_ptr<viewtest::ViewWorld> world;
  LayerSky* sky = nullptr;
  FrameGrab* grab = nullptr;

  void SetUp() override { Start({}); }
  // Starts again without some sprite pictures; beforeShow runs before the view first draws.
  void Start(const std::vector<std::string>& withoutPictures, const std::function<void()>& beforeShow = {}) {
    sky = nullptr;
    world.reset();
    world = std::make_unique<viewtest::ViewWorld>(1);
    namespace fs = std::filesystem;
    fs::copy_file(kvtest::ShippedPath("font.ttf"), world->dir / "font.ttf");
    fs::create_directories(world->dir / "Bitmaps");
    for (const char* f : {"sat.png", "satSel.png", "satP.png"})
      if (std::find(withoutPictures.begin(), withoutPictures.end(), f) == withoutPictures.end())
        fs::copy_file(kvtest::ShippedPath(std::string("Bitmaps/") + f), world->dir / ("Bitmaps/" + std::string(f)));
    COptions& o = *g_options;
    o.DrawSky->value = false;
    o.DrawSurface->value = false;
    o.SkySatTrackColor->SetRGB(255, 255, 0);
    o.SkySatTrackShadowColor->SetRGB(0, 255, 255);
    TimeTickSettings ticks = o.SkyTimeTick->GetSettings();
    ticks.SetColor(wxColour(255, 0, 255));
    o.SkyTimeTick->SetSettings(ticks);
    o.SkyTimeTick->SetActive(true);
    world->view->Hide();
    sky = new LayerSky(world->frame);
    sky->SetSize(world->frame->GetClientSize());
    sky->SetConstellations(false);
    sky->SetMilkyWay(false);
    sky->SetEqGrid(false);
    sky->SetHorGrid(false);
    grab = new FrameGrab(sky);
    sky->GetRoot()->addChild(grab);
    if (beforeShow) beforeShow();
    world->frame->Show();
    ASSERT_TRUE(kvtest::WaitUntil([&] { return sky->IsShownOnScreen() && sky->GetClientSize().y > 100; }));
    sky->SetViewerSize(sky->GetClientSize().x, sky->GetClientSize().y);
    sky->SetMountType(2);
    sky->SetFlipVertical(false);
    sky->SetFlipHorizontal(false);
    sky->SetZoom(40, false);
    sky->LookAt(30, 90, false);
    Draw();
  }
  void TearDown() override { world.reset(); }
  void Draw() {
    const int before = grab->renders;
    sky->TouchScene(true);
    EXPECT_TRUE(kvtest::WaitUntil([&] { return grab->renders > before; })) << "the view did not draw";
  }
  void Pixel(double altitude, double azimuth, double depth, double& x, double& y) const {
    grab->Project(sky->HorizontalToView(altitude, azimuth, depth), x, y);
  }
  void Pixel(const HorizontalPoint& p, double depth, double& x, double& y) const {
    Pixel(p.altitude, p.azimuth, depth, x, y);
  }
  // The satellites' names drawn, in magenta.
  void ShowNames() {
    g_options->SkyFont->SetColour(wxColour(255, 0, 255));
    sky->ApplyFont();
    g_options->DrawSatNames->value = true;
  }
  CGLRenderSat* SatLayer() const {
    for (int i = 0; i < sky->GetRoot()->getNumChildren(); ++i)
      if (auto* layer = dynamic_cast<CGLRenderSat*>(sky->GetRoot()->getChild(i))) return layer;
    return nullptr;
  }
};

TEST_F(SatLayers, VisibleSatellitesAreSpritesInTheirColourWithTheSelectionBoxAroundTheSelected) {
  g_options->DrawSatNames->value = false;
  const HorizontalPoint shown{30, 90}, hidden{30, 100}, selected{25, 80};
  sky->AddSatellite(shown, 255, 0, 0, true);
  sky->AddSatellite(hidden, 255, 0, 0, false);
  sky->SetSelectedPlace(selected);
  Draw();
  kvtest::SaveScreenshot(world->frame, "sat_layers_sprites");
  double x, y;
  Pixel(shown, 0.7, x, y);
  EXPECT_GT(grab->Count(x, y, 12, 7, Red), 25);
  Pixel(hidden, 0.7, x, y);
  EXPECT_EQ(grab->Count(x, y, 15, 15, Red), 0);
  // The box picture is four corners of a 34 pixel square: green at the corners, nothing inside.
  Pixel(selected, 0.7, x, y);
  EXPECT_GT(grab->Count(x - 14, y + 14, 3, 3, Green), 10);
  EXPECT_GT(grab->Count(x + 14, y - 14, 3, 3, Green), 10);
  EXPECT_EQ(grab->Count(x, y, 8, 8, Green), 0);
  EXPECT_EQ(grab->Count(x, y, 20, 20, Red), 0);
}

TEST_F(SatLayers, TheDrawTypeAndTheFieldOfViewChooseBetweenTheWideMarkerAndThePoint) {
  // Marker size 5: 20 x 10 pixels; point size 5: 10 x 10.
  g_options->SkySatMarkerSize->value = 5;
  g_options->SkySatPointSize->value = 5;
  struct Case {
    int drawType;
    double fov;
    bool marker;
  } cases[] = {{1, 30, true}, {2, 30, false}, {3, 16, false}, {3, 16.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawType << " " << c.fov);
    g_options->SkySatDrawType->selection = c.drawType;
    sky->SetZoom(c.fov, false);
    sky->LookAt(30, 90, false);
    if (sky->GetCandidateCount() == 0) sky->AddSatellite({30, 90}, 255, 0, 0, true);
    Draw();
    double x, y;
    grab->Project(sky->HorizontalToView(30, 90, 0.7), x, y);
    int left, right;
    grab->Extent(x, y, 20, Red, left, right);
    ASSERT_GE(left, 0);
    if (c.marker) {
      EXPECT_GE(right - left + 1, 15);
    } else {
      EXPECT_LE(right - left + 1, 11);
    }
  }
}

TEST_F(SatLayers, NamesAreDrawnOnlyWhenAsked) {
  g_options->SkyFont->SetColour(wxColour(255, 0, 255));
  sky->ApplyFont();
  SatViewRecord& record = sky->AddSatellite({30, 90}, 0, 255, 0, true);
  record.name = new wxString(L"ISS \u0416");
  for (bool names : {false, true}) {
    SCOPED_TRACE(names);
    g_options->DrawSatNames->value = names;
    Draw();
    double x, y;
    Pixel(30, 90, 0.7, x, y);
    const int text = grab->Count(x + 30, y + 8, 30, 10, Magenta);
    if (names) {
      EXPECT_GT(text, 10);
    } else {
      EXPECT_EQ(text, 0);
    }
  }
  kvtest::SaveScreenshot(world->frame, "sat_layers_names");
  delete record.name;
  record.name = nullptr;
}

// The box around the selected satellite would cross out the first letters of a name that started at
// the satellite; the names of the others stay where they are.
TEST_F(SatLayers, TheSelectedSatellitesNameStartsPastItsBox) {
  ShowNames();
  const HorizontalPoint other{35, 85}, selected{25, 85};
  SatViewRecord& a = sky->AddSatellite(other, 255, 0, 0, true);
  SatViewRecord& b = sky->AddSatellite(selected, 255, 0, 0, true);
  a.name = new wxString("NOAA 19");
  b.name = new wxString("NOAA 18");
  sky->SetSelectedPlace(selected, b.satIndex);
  Draw();
  kvtest::SaveScreenshot(world->frame, "sat_layers_selected_name");
  double x, y;
  Pixel(selected, 0.7, x, y);
  EXPECT_EQ(grab->Count(x, y, 17, 17, Magenta), 0) << "letters inside the box";
  EXPECT_GT(grab->Count(x + 50, y + 8, 30, 10, Magenta), 10) << "no name beside the box";
  Pixel(other, 0.7, x, y);
  EXPECT_GT(grab->Count(x + 9, y + 8, 8, 10, Magenta), 10) << "the other name moved away from its satellite";
  delete a.name;
  delete b.name;
  a.name = b.name = nullptr;
}

// A name stands beside its satellite's sprite, not over it, and keeps off the sprite of another
// satellite on its row: the first name would run over the second satellite on its right, so it takes
// the left. Markers of 20 x 10 pixels.
TEST_F(SatLayers, ANameStandsBesideItsSpriteAndOffAnotherSatellitesSprite) {
  ShowNames();
  g_options->SkySatDrawType->selection = 1;
  g_options->SkySatMarkerSize->value = 5;
  double x, y;
  Pixel(30, 90, 0.7, x, y);
  HorizontalPoint right{0, 0};
  sky->ScreenToHorizontal(static_cast<int>(std::lround(x + 45)), static_cast<int>(std::lround(y)), right.altitude,
                          right.azimuth);
  SatViewRecord& a = sky->AddSatellite({30, 90}, 255, 0, 0, true);
  SatViewRecord& b = sky->AddSatellite(right, 255, 0, 0, true);
  a.name = new wxString("NOAA 19");
  b.name = new wxString("NOAA 18");
  Draw();
  kvtest::SaveScreenshot(world->frame, "sat_layers_names_off_sprites");
  double bx, by;
  Pixel(right, 0.7, bx, by);
  const LabelBox sprites[] = {{x - 10, y - 5, x + 10, y + 5}, {bx - 10, by - 5, bx + 10, by + 5}};
  const std::vector<PlacedLabel>& placed = sky->GetLabelPlacer().GetPlaced();
  ASSERT_EQ(placed.size(), 2u);
  for (const PlacedLabel& name : placed) {
    SCOPED_TRACE(name.request.text);
    for (const LabelBox& sprite : sprites) EXPECT_FALSE(name.box.Overlaps(sprite));
    // Drawn where it was placed, beside its sprite.
    EXPECT_GT(grab->Count((name.box.left + name.box.right) / 2, (name.box.bottom + name.box.top) / 2,
                          static_cast<int>(name.box.Width() / 2), static_cast<int>(name.box.Height() / 2), Magenta),
              10);
  }
  EXPECT_EQ(placed[0].request.text, "NOAA 19");
  EXPECT_LT(placed[0].box.right, x - 10) << "not on the left of its satellite";
  for (const LabelBox& sprite : sprites)
    EXPECT_EQ(grab->Count((sprite.left + sprite.right) / 2, (sprite.bottom + sprite.top) / 2, 10, 5, Magenta), 0);
  delete a.name;
  delete b.name;
  a.name = b.name = nullptr;
}

// The selected satellite a degree and a half over its set point, low in the east: its box and name
// take every side of the set point on the horizon, and the set caption shows all the same, clear of
// them and above the ground.
TEST_F(SatLayers, TheSetCaptionShowsUnderTheSelectedSatellitesBoxAndName) {
  ShowNames();
  sky->SetZoom(40, false);
  sky->LookAt(10, 90, false);
  const HorizontalPoint selected{1.5, 90};
  SatViewRecord& record = sky->AddSatellite(selected, 255, 0, 0, true);
  record.name = new wxString("IRIDIUM 128 [+]");
  sky->SetSelectedPlace(selected, record.satIndex);
  sky->AddPoint(3, 89);
  sky->AddPoint(1.5, 90);
  sky->SetSetMark(90.2, "Set 20:33:17");
  Draw();
  kvtest::SaveScreenshot(world->frame, "sat_layers_set_caption_under_box");
  const std::vector<PlacedLabel>& placed = sky->GetLabelPlacer().GetPlaced();
  const auto find = [&](LabelRank rank) {
    return std::find_if(placed.begin(), placed.end(), [rank](const PlacedLabel& p) { return p.request.rank == rank; });
  };
  const auto name = find(LabelRank::SelectedName), caption = find(LabelRank::RiseSet);
  ASSERT_NE(name, placed.end());
  ASSERT_NE(caption, placed.end()) << "no set caption";
  EXPECT_EQ(caption->request.text, "Set 20:33:17");
  double x, y;
  Pixel(selected, 0.7, x, y);
  EXPECT_FALSE(caption->box.Overlaps(LabelBox{x - 17, y - 17, x + 17, y + 17}));
  EXPECT_FALSE(caption->box.Overlaps(name->box, LabelPlacer::kSpacing));
  for (double cx : {caption->box.left, caption->box.right}) {
    HorizontalPoint p{0, 0};
    sky->ScreenToHorizontal(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(caption->box.bottom)),
                            p.altitude, p.azimuth);
    EXPECT_GT(p.altitude, 0.0);
  }
  EXPECT_GT(grab->Count((caption->box.left + caption->box.right) / 2, (caption->box.bottom + caption->box.top) / 2,
                        static_cast<int>(caption->box.Width() / 2), static_cast<int>(caption->box.Height() / 2),
                        Magenta),
            10);
  delete record.name;
  record.name = nullptr;
}

TEST_F(SatLayers, TheSpritePicturesAreReadUnderTheirBackslashNames) {
  CGLRenderSat* layer = SatLayer();
  ASSERT_NE(layer, nullptr);
  int sizes[3][2] = {};
  grab->inContext = [&] {
    const int names[3] = {layer->GetMarkerTexture(), layer->GetBoxTexture(), layer->GetPointTexture()};
    for (int i = 0; i < 3; ++i) {
      if (names[i] < 0) continue;
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(names[i]));
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &sizes[i][0]);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &sizes[i][1]);
    }
  };
  Draw();
  EXPECT_EQ(sizes[0][0], 64);
  EXPECT_EQ(sizes[0][1], 32);
  EXPECT_EQ(sizes[1][0], 32);
  EXPECT_EQ(sizes[2][0], 16);
}

TEST_F(SatLayers, AMissingPictureCostsOneFrameAndLeavesItsSpriteAPlainQuad) {
  struct Frame {
    int marker, box, point;
  };
  std::vector<Frame> frames;
  const HorizontalPoint place{30, 90}, boxPlace{25, 80};
  Start({"satSel.png"}, [&] {
    sky->AddSatellite(place, 255, 0, 0, true);
    sky->SetSelectedPlace(boxPlace);
    grab->inContext = [&] {
      CGLRenderSat* layer = SatLayer();
      frames.push_back({layer->GetMarkerTexture(), layer->GetBoxTexture(), layer->GetPointTexture()});
    };
  });
  // The first drawing stopped at the box picture: its name is made, the point sprite's is not.
  ASSERT_FALSE(frames.empty());
  EXPECT_GE(frames[0].marker, 0);
  EXPECT_GE(frames[0].box, 0);
  EXPECT_EQ(frames[0].point, -1);
  // The next one went on from there and drew.
  Draw();
  EXPECT_GE(frames.back().point, 0);
  EXPECT_EQ(frames.back().box, frames[0].box);
  double x, y;
  Pixel(place, 0.7, x, y);
  EXPECT_GT(grab->Count(x, y, 12, 7, Red), 25);
  // The box without its picture fills its whole square.
  Pixel(boxPlace, 0.7, x, y);
  EXPECT_GT(grab->Count(x, y, 14, 14, Green), 700);
}

TEST_F(SatLayers, TheTrackIsLitThenInShadowThenDashedAndBreaksAtAClearedPoint) {
  g_options->SkyTimeTick->SetActive(false);
  for (int i = 0; i <= 80; ++i) {
    const double azimuth = 70 + 0.5 * i;
    TrackPoint& p = sky->AddPoint(30, azimuth);
    p.shadow = azimuth > 90 ? 1.0 : 0.0;
    p.outsideEvent = azimuth > 100;
    // A point below the horizon at the start of the dashed part.
    if (azimuth == 100.5) p.valid = 0;
  }
  Draw();
  kvtest::SaveScreenshot(world->frame, "sat_layers_track");
  // Along the line, about a pixel at a time: the share of each colour over a stretch of azimuth.
  auto share = [&](double from, double to, bool (*match)(int, int, int)) {
    int samples = 0, hits = 0;
    for (double azimuth = from; azimuth <= to; azimuth += 0.05, ++samples) {
      double x, y;
      Pixel(30, azimuth, 0.6, x, y);
      hits += grab->Count(x, y, 0, 1, match) > 0;
    }
    return static_cast<double>(hits) / samples;
  };
  EXPECT_GT(share(71, 89, Yellow), 0.95);
  EXPECT_EQ(share(71, 89, Cyan), 0.0);
  EXPECT_GT(share(91, 99.5, Cyan), 0.95);
  EXPECT_EQ(share(91, 99.5, Yellow), 0.0);
  // Dashed: a quarter of every 16 pixels.
  const double dashed = share(102, 109.5, Cyan);
  EXPECT_GT(dashed, 0.1);
  EXPECT_LT(dashed, 0.5);
  // Nothing bridges the cleared point.
  EXPECT_EQ(share(100.1, 100.9, Cyan), 0.0);
}

TEST_F(SatLayers, TimeLabelsShowInsideTheViewOnlyAndNeedTwo) {
  double x, y;
  Pixel(30, 90, 0.6, x, y);
  sky->AddLabel({30, 90}, true);
  TrackLabel& hidden = sky->AddLabel({20, 90}, true);
  hidden.visible = 0;
  Draw();
  const auto text = [&](double px, double py) { return grab->Count(px + 35, py + 7, 35, 9, Magenta); };
  EXPECT_GT(text(x, y), 20);
  double hx, hy;
  Pixel(20, 90, 0.6, hx, hy);
  EXPECT_EQ(text(hx, hy), 0);
  kvtest::SaveScreenshot(world->frame, "sat_layers_labels");

  // A single shown label draws nothing.
  sky->ClearTrack();
  sky->AddLabel({30, 90}, true);
  sky->AddLabel({30, 95}, false);
  Draw();
  EXPECT_EQ(text(x, y), 0);
}

// A time label whose text would run over the selected satellite's box or name stands on another
// side of its own point, clear of them: at the satellite itself, just left of the box, near the end
// of the name. A label away from them keeps its usual place.
TEST_F(SatLayers, ATimeLabelStandsBesideItsPointClearOfTheSelectedSatellitesNameAndBox) {
  g_options->SkyFont->SetColour(wxColour(0, 255, 255));
  sky->ApplyFont();
  g_options->DrawSatNames->value = true;
  const HorizontalPoint selected{30, 90};
  SatViewRecord& record = sky->AddSatellite(selected, 255, 0, 0, true);
  record.name = new wxString("GPS BIIR-13 (PRN 02)");
  sky->SetSelectedPlace(selected, record.satIndex);
  double sx, sy;
  Pixel(selected, 0.7, sx, sy);
  // The direction under a pixel, as the view turns it back.
  auto under = [&](double px, double py) {
    HorizontalPoint p{0, 0};
    sky->ScreenToHorizontal(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), p.altitude,
                            p.azimuth);
    return p;
  };
  // The name's extent in its colour, with no label drawn yet.
  Draw();
  int nameLeft, nameRight;
  grab->Extent(sx + 150, sy + 6, 150, Cyan, nameLeft, nameRight);
  ASSERT_GT(nameLeft, sx + 17) << "the name starts past the box";
  ASSERT_GT(nameRight, nameLeft + 80);
  const struct {
    const char* what;
    double dx, dy;  // the label's point from the satellite, pixels
  } cases[] = {
      {"at the satellite", 0, 0}, {"just left of the box", -30, 2}, {"near the end of the name", nameRight - 15 - sx, -3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sky->ClearTrack();
    TrackLabel& near = sky->AddLabel(under(sx + c.dx, sy + c.dy), true);
    near.time = 1.0;
    const HorizontalPoint away = under(sx - 200, sy + 100);
    sky->AddLabel(away, true).time = 2.0;
    Draw();
    const std::vector<PlacedLabel>& placed = sky->GetLabelPlacer().GetPlaced();
    auto magentaIn = [&](const LabelBox& b) {
      return grab->Count((b.left + b.right) / 2, (b.bottom + b.top) / 2, static_cast<int>(b.Width() / 2),
                         static_cast<int>(b.Height() / 2), Magenta);
    };
    EXPECT_EQ(magentaIn(LabelBox{sx - 17, sy - 17, sx + 17, sy + 17}), 0) << "label over the box";
    const auto name = std::find_if(placed.begin(), placed.end(),
                                   [](const PlacedLabel& p) { return p.request.rank == LabelRank::SelectedName; });
    ASSERT_NE(name, placed.end());
    EXPECT_EQ(magentaIn(name->box), 0) << "label over the name";
    // Both labels were placed, each beside its own point (or, for a point under the box, beside the
    // box), and drawn where they were placed.
    int labels = 0;
    for (const PlacedLabel& label : placed) {
      if (label.request.rank != LabelRank::TimeLabel && label.request.rank != LabelRank::NearTimeLabel) continue;
      ++labels;
      const LabelBox& box = label.box;
      const LabelBox& point = label.request.anchor;
      EXPECT_LE(std::max({box.left - point.right, point.left - box.right, box.bottom - point.top,
                          point.bottom - box.top}),
                LabelPlacer::kGap + 1e-6);
      EXPECT_FALSE(box.Overlaps(name->box));
      EXPECT_GT(magentaIn(box), 10);
    }
    EXPECT_EQ(labels, 2);
    double ax, ay;
    Pixel(away, 0.6, ax, ay);
    EXPECT_GT(grab->Count(ax + 30, ay + 7, 30, 9, Magenta), 20) << "the label away from them moved";
  }
  kvtest::SaveScreenshot(world->frame, "sat_layers_label_clear_of_name");
  delete record.name;
  record.name = nullptr;
}

TEST_F(SatLayers, ALabelOnOrLeftOfTheViewsLeftEdgeIsNotDrawn) {
  double x, y;
  Pixel(30, 90, 0.6, x, y);
  struct Case {
    double px;
    bool drawn;
  } cases[] = {{-0.4, false}, {4.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.px);
    sky->ClearTrack();
    // The scene point under the pixel, found by a few steps of the view's own projection.
    double altitude = 30, azimuth = 70;
    for (int k = 0; k < 40; ++k) {
      double px, py;
      Pixel(altitude, azimuth, 0.6, px, py);
      azimuth += (c.px - px) * 0.3 * sky->GetFov() / grab->width;
    }
    sky->AddLabel({altitude, azimuth}, true);
    sky->AddLabel({30, 90}, true);
    Draw();
    double px, py;
    Pixel(altitude, azimuth, 0.6, px, py);
    ASSERT_NEAR(px, c.px, 0.05);
    const int text = grab->Count(px + 30, py + 7, 30, 9, Magenta);
    if (c.drawn) {
      EXPECT_GT(text, 10);
    } else {
      EXPECT_EQ(text, 0);
    }
  }
}

// A computed track with its marks and labels, the view turned to the middle of the pass (with
// KV_SCREENSHOT_DIR set, a picture for a look by eye).
TEST_F(SatLayers, AComputedPassIsDrawnAlongItsPoints) {
  const double up = viewtest::ViewWorld::TimeAbove(0, viewtest::ViewWorld::Start(), 40);
  ASSERT_GT(up, 0);
  RiseSetList passes;
  ASSERT_TRUE(g_satDatabase->FindPasses(0, up, up + 1.0 / 24, passes, false, true));
  ASSERT_GT(passes.Count(), 0);
  const double rise = passes.Item(0)->start, set = passes.Item(0)->end;
  CSearchEvent pass(0, "SAT", -1.0f, 0.0f, true, -1.0, -1.0, rise, set, nullptr);
  pass.SetInterval(rise + 90.0 / 86400, set - 90.0 / 86400);
  world->host.time = up;
  sky->SelectSatellite(0);
  ASSERT_TRUE(sky->CalcTrack(&pass));
  const TrackPointList& points = sky->GetTrackPoints();
  const TrackPoint& middle = *points[points.Count() / 2];
  sky->SetZoom(100, false);
  sky->LookAt(middle.altitude, middle.azimuth, false);
  Draw();
  kvtest::SaveScreenshot(world->frame, "sat_layers_computed_track");
  int onLine = 0;
  for (int i = 1; i + 1 < points.Count(); ++i) {
    double x, y;
    Pixel(points[i]->altitude, points[i]->azimuth, 0.6, x, y);
    if (x < 1 || y < 1 || x > grab->width - 2 || y > grab->height - 2 || points[i]->outsideEvent) continue;
    onLine += grab->Count(x, y, 1, 1, [](int r, int g, int b) { return Yellow(r, g, b) || Cyan(r, g, b); }) > 0;
  }
  EXPECT_GT(onLine, points.Count() / 3);
}

}  // namespace
