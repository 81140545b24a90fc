// The star field without a scene: which stars of the shipped bright-star catalogue a view lists, how
// bright, large and coloured, the sky's luminance looked up once per zone, the target star's size, the
// nearest star to a point and the labels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "StarFieldViews.h"
#include "astro/Star.h"
#include "astro/StarCatalog.h"
#include "views/StarField.h"

namespace {

using startest_views::kSiriusHr;
using startest_views::kSummerNight;
using startest_views::kVegaHr;
using startest_views::StarsView;

// A field whose sky luminance the test chooses; it notes every direction asked about.
class ProtoField : public CStarsProto {
 public:
  explicit ProtoField(CSatellitePanel* owner) : CStarsProto(owner) {}
  std::function<double(const XYZ&)> sky = [](const XYZ&) { return 0.0; };
  std::vector<XYZ> asked;
  double GetSkyLuminance(const XYZ& direction) override {
    asked.push_back(direction);
    return sky(direction);
  }
};

TEST(StarColourTest, ColourIndexBandsIncludeTheirLowerEdge) {
  struct Case {
    double bv;
    float r, g, b;
  };
  const Case cases[] = {
      {-1.0, 0.61f, 0.77f, 1.0f}, {-0.351, 0.61f, 0.77f, 1.0f}, {-0.35, 0.75f, 0.83f, 1.0f},
      {-0.16, 0.82f, 0.87f, 1.0f}, {-0.01, 0.82f, 0.87f, 1.0f}, {0.0, 1.0f, 0.95f, 1.0f},
      {0.42, 1.0f, 0.77f, 0.69f},  {0.7, 1.0f, 0.82f, 0.69f},   {1.179, 1.0f, 0.82f, 0.69f},
      {1.18, 1.0f, 0.74f, 0.69f},  {3.0, 1.0f, 0.74f, 0.69f},
  };
  for (const Case& c : cases) {
    float rgb[3];
    StarColourFromBV(c.bv, rgb);
    EXPECT_FLOAT_EQ(rgb[0], c.r) << c.bv;
    EXPECT_FLOAT_EQ(rgb[1], c.g) << c.bv;
    EXPECT_FLOAT_EQ(rgb[2], c.b) << c.bv;
  }
}

class StarFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine->IsReady());
    ASSERT_NE(engine->GetBSC(), nullptr);
    field = new ProtoField(view);
    view->SetField(field);
    view->SetCenter(90, 0);
    view->SetViewRadius(90);
  }
  STAR* Star(int hr) const { return engine->GetBSC()->FindByHR(hr); }
  const VisibleStarRec* Listed(const STAR* star) const {
    const VisibleStarList& list = field->GetVisibleStars();
    for (int i = 0; i < list.Count(); ++i)
      if (list[i].star == star) return &list[i];
    return nullptr;
  }
  void Update(double jd = kSummerNight) {
    field->UpdateStars(jd, view->GetViewFov(), view->GetViewRadius(), view->GetCenterAltitude(),
                       view->GetCenterAzimuth());
  }

  std::unique_ptr<CAstroEngine> engine = startest_views::ShippedEngine();
  startest_views::ViewWindow<StarsView> window;
  StarsView* view = window.view;
  ProtoField* field = nullptr;  // the view's
};

TEST_F(StarFieldTest, BrightnessFollowsTheMagnitudeMarginSettingsAndSky) {
  struct Case {
    const char* what;
    double limit;
    float magnitude;
    int k1, k2, cap;
    bool daylight;
    double sky;
    bool drawn;
    double raw, alpha, size;
  };
  const Case cases[] = {
      {"at the limit", 6.0, 6.0f, 100, 100, 5, false, 0, true, 0.2, 0.2, 0.2},
      // The limit is kept in double precision, the magnitude in float: equal all the same.
      {"at a limit not exact in float", 6.3, 6.3f, 100, 120, 5, false, 0, true, 0.2, 0.2, 0.2},
      {"fainter than the limit", 6.0, 6.1f, 100, 100, 5, false, 0, false, 0, 0, 0},
      {"three magnitudes brighter", 6.0, 3.0f, 100, 100, 5, false, 0, true, 4.113, 1.0, 4.113},
      {"size capped", 6.0, 3.0f, 100, 100, 3, false, 0, true, 4.113, 1.0, 3.0},
      {"other constants", 6.0, 3.0f, 50, 200, 5, false, 0, true, 2.49968, 1.0, 2.49968},
      {"sky ignored at night", 6.0, 3.0f, 100, 100, 5, false, 0.5, true, 4.113, 1.0, 4.113},
      {"dimmed by daylight", 6.0, 3.0f, 100, 100, 5, true, 0.1, true, 2.1478, 1.0, 2.1478},
      {"hidden by a bright sky", 6.0, 3.0f, 100, 100, 5, true, 0.25, false, -0.8, 0, 0},
  };
  for (const Case& c : cases) {
    view->SetLimit(c.limit);
    view->k1Var.value = c.k1;
    view->k2Var.value = c.k2;
    view->sizeVar.value = c.cap;
    view->daylight = c.daylight;
    const double sky = c.sky;
    field->sky = [sky](const XYZ&) { return sky; };
    BSCSTAR star;
    star.magnitude = c.magnitude;
    star.altitude = 40;
    star.azimuth = 120;
    star.zone = static_cast<std::int16_t>(&c - cases);  // the zone cache holds for one whole update
    float alpha = -1, size = -1;
    double raw = -1;
    const bool drawn = field->CalcStarBrightness(&star, alpha, size, raw);
    EXPECT_EQ(drawn, c.drawn) << c.what;
    if (!drawn) continue;
    EXPECT_NEAR(raw, c.raw, 1e-3) << c.what;
    EXPECT_NEAR(alpha, c.alpha, 1e-3) << c.what;
    EXPECT_NEAR(size, c.size, 1e-3) << c.what;
  }
}

TEST_F(StarFieldTest, ListsOnlyStarsAboveTheHorizonInTheirPlaceAndColour) {
  STAR* vega = Star(kVegaHr);
  STAR* sirius = Star(kSiriusHr);
  // The whole-sky chart (camera height 190) still draws the catalogues meant for the whole sky (180).
  ASSERT_GT(view->GetViewFov(), engine->GetBSC()->GetMaxFov());
  CBSCStarCat* bsc = engine->GetBSC();
  for (int i = 0; i < bsc->GetStarCount(); ++i) bsc->GetStar(i)->screenSize = -1;
  Update();
  const VisibleStarList& list = field->GetVisibleStars();
  ASSERT_GT(list.Count(), 1000);
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_GE(list[i].star->altitude, 0.0);
    EXPECT_LE(list[i].star->magnitude, 6.0f);
    EXPECT_FLOAT_EQ(list[i].star->screenSize, list[i].size);
  }
  const VisibleStarRec* v = Listed(vega);
  ASSERT_NE(v, nullptr);
  EXPECT_GT(vega->altitude, 60.0);
  EXPECT_DOUBLE_EQ(v->altitude, vega->altitude);
  EXPECT_DOUBLE_EQ(v->azimuth, vega->azimuth);
  EXPECT_FLOAT_EQ(v->alpha, 1.0f);
  EXPECT_FLOAT_EQ(v->size, 5.0f);
  EXPECT_FLOAT_EQ(v->colour[0], 200 / 255.0f);
  EXPECT_FLOAT_EQ(v->colour[1], 100 / 255.0f);
  EXPECT_FLOAT_EQ(v->colour[2], 50 / 255.0f);
  EXPECT_TRUE(v->label.empty());

  view->starColourOn = true;
  Update();
  v = Listed(vega);
  ASSERT_NE(v, nullptr);
  float rgb[3];
  StarColourFromBV(vega->colour, rgb);
  EXPECT_FLOAT_EQ(v->colour[0], rgb[0]);
  EXPECT_FLOAT_EQ(v->colour[1], rgb[1]);
  EXPECT_FLOAT_EQ(v->colour[2], rgb[2]);

  // A view resting on the horizon: the search cone reaches 33 degrees below it, and the stars it
  // takes in there are never listed, not even in the chart, and lose their size.
  view->SetCenter(10, 180);
  view->SetViewRadius(30);
  Update();
  int below = 0;
  for (int i = 0; i < bsc->GetStarCount(); ++i) {
    STAR* s = bsc->GetStar(i);
    if (s->screenSize < 0 || s->altitude >= 0) continue;  // not collected, or above the horizon
    ++below;
    EXPECT_EQ(Listed(s), nullptr);
    EXPECT_EQ(s->screenSize, 0.0f);
  }
  EXPECT_GT(below, 100);
  engine->UpdateStar(kSummerNight, sirius);
  EXPECT_LT(sirius->altitude, -20.0);
  EXPECT_EQ(Listed(sirius), nullptr);

  // A date of 0 keeps the last list.
  const int before = list.Count();
  field->UpdateStars(0, 190, 90, 90, 0);
  EXPECT_EQ(list.Count(), before);
  EXPECT_DOUBLE_EQ(field->GetLastUpdate(), kSummerNight);
}

TEST_F(StarFieldTest, DaylightAsksTheSkyOncePerZoneInTheViewsMirroredFrame) {
  view->daylight = true;
  view->flip = true;
  field->sky = [](const XYZ&) { return 0.01; };  // too faint to hide any star
  Update();
  const VisibleStarList& list = field->GetVisibleStars();
  ASSERT_GT(list.Count(), 1000);
  std::set<int> zones;
  for (int i = 0; i < list.Count(); ++i) zones.insert(list[i].star->zone);
  EXPECT_EQ(field->asked.size(), zones.size());
  // The first question was about the first listed star, with east and west exchanged.
  const STAR* first = list[0].star;
  const XYZ expected =
      SphericalToXYZ(first->altitude * kDegToRad, first->azimuth * kDegToRad, 0, 1, -1);
  EXPECT_NEAR(field->asked[0].x, expected.x, 1e-12);
  EXPECT_NEAR(field->asked[0].z, expected.z, 1e-12);

  // The cache lives for one update.
  Update();
  EXPECT_EQ(field->asked.size(), 2 * zones.size());

  // A bright sky leaves nothing to draw; at night the sky is never asked.
  field->sky = [](const XYZ&) { return 0.3; };
  Update();
  EXPECT_EQ(list.Count(), 0);
  view->daylight = false;
  field->asked.clear();
  Update();
  EXPECT_GT(list.Count(), 1000);
  EXPECT_TRUE(field->asked.empty());
}

TEST_F(StarFieldTest, TheTargetStarIsSizedAsItWouldBeDrawn) {
  Update();
  view->GetViewTarget()->SetStar(Star(kVegaHr));
  STAR* target = view->GetViewTarget()->GetStar();
  ASSERT_NE(target, nullptr);
  target->screenSize = -1;
  Update();
  EXPECT_FLOAT_EQ(target->screenSize, 5.0f);
  // Fainter than the limit (Vega is magnitude 0.03).
  view->SetLimit(0.0);
  Update();
  EXPECT_EQ(target->screenSize, 0.0f);
  // Half of a pair is left alone.
  view->SetLimit(6.0);
  view->GetViewTarget()->SetSecondStar(Star(kSiriusHr));
  target->screenSize = -1;
  Update();
  EXPECT_EQ(target->screenSize, -1.0f);
}

TEST_F(StarFieldTest, NearestStarIsTheListedOneClosestToThePoint) {
  STAR* found = nullptr;
  double distance = -1;
  EXPECT_FALSE(field->FindNearestStar(60, 60, found, distance));  // no update yet
  Update();
  const STAR* vega = Star(kVegaHr);
  ASSERT_TRUE(field->FindNearestStar(vega->altitude + 0.01, vega->azimuth, found, distance));
  EXPECT_EQ(found, vega);
  EXPECT_NEAR(distance, 0.01, 1e-6);
  // A point below the horizon still finds the nearest listed star, itself above the horizon.
  ASSERT_TRUE(field->FindNearestStar(-60, 0, found, distance));
  EXPECT_GE(found->altitude, 0.0);
  EXPECT_GT(distance, 55.0);
  // A view whose list came out empty finds nothing.
  view->SetLimit(-5.0);
  Update();
  EXPECT_FALSE(field->FindNearestStar(vega->altitude, vega->azimuth, found, distance));
}

TEST_F(StarFieldTest, LabelsNameStarsByBayerFlamsteedOrCatalogue) {
  const CStarNames* names = engine->GetNames();
  ASSERT_NE(names, nullptr);
  // Vega has a Bayer letter.
  const StarCrossRef* vegaRef = Star(kVegaHr)->GetCrossRef();
  ASSERT_NE(vegaRef, nullptr);
  ASSERT_TRUE(vegaRef->bayerSet);
  const wxString vegaLabel = field->FormatStarLabel(Star(kVegaHr));
  EXPECT_TRUE(vegaLabel.StartsWith(*names->GetGreekLetter(vegaRef->greekLetter))) << vegaLabel;
  EXPECT_TRUE(vegaLabel.EndsWith(names->GetConstellation(vegaRef->constellation)->GetDisplayName())) << vegaLabel;

  int flamsteedHr = 0;
  for (int hr = 1; hr < 9110 && !flamsteedHr; ++hr) {
    const StarCrossRef* r = names->FindByHR(hr);
    if (r && !r->bayerSet && r->flamsteedSet && Star(hr)) flamsteedHr = hr;
  }
  ASSERT_NE(flamsteedHr, 0);
  const StarCrossRef* ref = names->FindByHR(flamsteedHr);
  EXPECT_EQ(field->FormatStarLabel(Star(flamsteedHr)),
            wxString::Format("%d %s", static_cast<int>(ref->flamsteed),
                             names->GetConstellation(ref->constellation)->abbreviation));

  // Drawing names labels every listed star once, on the catalogue star too.
  view->starNames = true;
  Update();
  const VisibleStarRec* v = Listed(Star(kVegaHr));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->label, vegaLabel);
  EXPECT_EQ(Star(kVegaHr)->GetLabel(), vegaLabel);
}

TEST(StarFieldWithoutEngineTest, ListsAndFindsNothing) {
  ASSERT_EQ(g_astroEngine, nullptr);
  startest_views::ViewWindow<StarsView> window;
  auto* field = new ProtoField(window.view);
  window.view->SetField(field);
  field->UpdateStars(kSummerNight, 190, 90, 90, 0);
  EXPECT_EQ(field->GetVisibleStars().Count(), 0);
  STAR* star = nullptr;
  double distance;
  EXPECT_FALSE(field->FindNearestStar(45, 45, star, distance));
}

}  // namespace
