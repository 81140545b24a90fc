// The view target: what it answers for a star, a pair, a body or a measurement, and what the view's
// target operations leave behind.
#include <gtest/gtest.h>

#include <memory>

#include "ViewBaseTestSupport.h"
#include "astro/Planet.h"
#include "astro/StarCatalog.h"
#include "observations/Measurement.h"
#include "views/ViewTarget.h"

namespace {
using viewtest::ViewWorld;

// The star returned is the catalogue's own object, so an UpdateStar through this pointer moves it
// for every later lookup too.
STAR* Bsc(int hr) { return g_astroEngine->GetBSC()->FindByHR(hr); }

// These figures stand for no answer: -90 for both angles and 999 for the magnitude. They are
// compared exactly because they are assigned, not computed.
void ExpectNothingHeld(const ViewTarget& t) {
  EXPECT_EQ(t.GetAltitude(), -90.0);
  EXPECT_EQ(t.GetAzimuth(), -90.0);
  EXPECT_EQ(t.GetMagnitude(), 999.0);
}

// The default magnitude of 999 is the figure an empty target answers, so a measurement made
// without one counts as having none.
MeasRecord Measurement(int object, const std::string& intDes, double magnitude = 999.0) {
  MeasRecord m;
  m.objectNumber = object;
  m.SetIntDes(intDes);
  m.magnitude = magnitude;
  m.jd = ViewWorld::Start();
  m.raOfDate = 1.0;
  m.decOfDate = 0.5;
  return m;
}
}  // namespace

TEST(ViewTarget, AStarIsHeldAsACopyAndClearingItKeepsTheNameButAnswersNothing) {
  ViewWorld world;
  ViewTarget target;
  ExpectNothingHeld(target);
  EXPECT_EQ(target.GetName(), "");

  STAR* polaris = Bsc(424);
  ASSERT_NE(polaris, nullptr);
  // The star has to be placed before SetStar, because the target copies the altitude and azimuth
  // it finds at that moment.
  g_astroEngine->UpdateStar(ViewWorld::Start(), polaris);
  target.SetStar(polaris);
  ASSERT_NE(target.GetStar(), nullptr);
  EXPECT_NE(target.GetStar(), polaris);
  EXPECT_EQ(target.GetName(), polaris->GetName(false));
  EXPECT_EQ(target.GetAltitude(), polaris->altitude);
  EXPECT_EQ(target.GetAzimuth(), polaris->azimuth);
  EXPECT_FLOAT_EQ(target.GetMagnitude(), polaris->magnitude);
  // The copy is the target's own: the catalogue star moving on does not move it.
  g_astroEngine->UpdateStar(JdPlusSeconds(ViewWorld::Start(), 6 * 3600.0), polaris);
  EXPECT_NE(target.GetAzimuth(), polaris->azimuth);

  target.SetStar(nullptr);
  EXPECT_EQ(target.GetStar(), nullptr);
  // The name outlives the star, so an empty name is no test for an empty target; GetStar is.
  EXPECT_EQ(target.GetName(), polaris->GetName(false));
  ExpectNothingHeld(target);
}

TEST(ViewTarget, APairKeepsOnlyItsLastSecondStarAndABodyReplacesThePair) {
  ViewWorld world;
  ViewTarget target;
  STAR* first = Bsc(424);
  STAR* second = Bsc(2943);
  STAR* third = Bsc(7001);
  ASSERT_TRUE(first && second && third);
  target.SetStar(first);
  target.SetSecondStar(second);
  // The second call replaces the first. Both the magnitude and the identity are checked, so a
  // half-copied star would show.
  target.SetSecondStar(third);
  ASSERT_NE(target.GetSecondStar(), nullptr);
  EXPECT_FLOAT_EQ(target.GetSecondStar()->magnitude, third->magnitude);
  EXPECT_TRUE(target.GetSecondStar()->IsSameStar(*third));
  EXPECT_TRUE(target.GetStar()->IsSameStar(*first));
  EXPECT_EQ(target.GetName(), first->GetName(false));

  std::unique_ptr<CPlanet> moon(CreateSolarBody(kBodyMoon));
  moon->Update(ViewWorld::Start());
  target.SetBody(moon.get());
  EXPECT_EQ(target.GetStar(), nullptr);
  EXPECT_EQ(target.GetSecondStar(), nullptr);
  // A body is held by pointer where a star is copied, so it has to live as long as the target uses
  // it.
  EXPECT_EQ(target.GetBody(), moon.get());
  EXPECT_EQ(target.GetName(), moon->GetName());
  EXPECT_EQ(target.GetAltitude(), moon->altitude);
  EXPECT_EQ(target.GetMagnitude(), moon->magnitude);
}

TEST(ViewTarget, AMeasurementIsNamedByItsNumberAndDesignatorWhenItHasOne) {
  ViewWorld world;
  const wxString caption = TranslateKey("MeasInfoDlg_meas");
  ASSERT_FALSE(caption.empty());
  struct Case {
    int object;
    std::string intDes;
    wxString name;
  } cases[] = {
      {12345, "98067A", caption + ": 12345/98067A"},
      {12345, "", caption + ": 12345"},
  };
  for (const Case& c : cases) {
    ViewTarget target;
    // The star is there to be displaced, which shows that a measurement clears it rather than
    // joining it.
    target.SetStar(Bsc(424));
    const MeasRecord m = Measurement(c.object, c.intDes, 7.5);
    target.SetMeasurement(&m);
    EXPECT_EQ(target.GetStar(), nullptr);
    ASSERT_NE(target.GetMeasurement(), nullptr);
    // The measurement is copied, so the caller's record may go once SetMeasurement returns.
    EXPECT_NE(target.GetMeasurement(), &m);
    EXPECT_EQ(target.GetName(), c.name);
    EXPECT_EQ(target.GetMagnitude(), 7.5);
    // The place is handed in separately, altitude first, and is answered back unchanged.
    target.SetMeasurementPlace(30.0, 120.0);
    EXPECT_EQ(target.GetAltitude(), 30.0);
    EXPECT_EQ(target.GetAzimuth(), 120.0);
  }
}

TEST(ViewTargetOperations, AnUnknownBodyChangesNothingAndClearingDropsPairsAndMeasurements) {
  ViewWorld world;
  auto& view = *world.view;
  // A target is set first, so that the unknown id below has something it could wrongly clear.
  view.SetTargetStar(*Bsc(424));
  view.SetTargetBodyById(6);  // no body of the view's solar system has that id
  EXPECT_TRUE(view.HasTargetStar());
  EXPECT_FALSE(view.HasTargetBody());

  view.SetTargetBodyById(kBodyMoon);
  EXPECT_TRUE(view.HasTargetBody());
  EXPECT_FALSE(view.HasTargetStar());
  // The target shares the solar system's own Moon, so updates of that body reach the target
  // without setting it again.
  EXPECT_EQ(view.GetViewTarget()->GetBody(), view.GetSolarSystem()->FindBody(kBodyMoon));

  view.SetTargetStars(*Bsc(424), *Bsc(2943));
  EXPECT_TRUE(view.HasTargetStarPair());
  // A pair does not count as a single star, although its first star sits where a single one would.
  EXPECT_FALSE(view.HasTargetStar());
  EXPECT_FALSE(view.HasTargetBody());
  // The text is planted because clearing the target must also empty the display line, not only the
  // target.
  view.GetHud()->SetTargetText("old target");
  view.ClearTarget();
  EXPECT_FALSE(view.HasTargetStarPair());
  EXPECT_FALSE(view.HasTargetStar());
  EXPECT_EQ(view.GetHud()->target, "");

  view.SetTargetMeasurement(Measurement(12345, "98067A"));
  EXPECT_TRUE(view.HasTargetMeasurement());
  view.ClearTarget();
  EXPECT_FALSE(view.HasTargetMeasurement());
  ExpectNothingHeld(*view.GetViewTarget());
}
