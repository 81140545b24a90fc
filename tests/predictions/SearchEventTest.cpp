/*
 * Checks CSearchEvent in two situations: a copy that outlives everything it was made from, and
 * events built with parts left out. The first test fills an event, copies it, destroys the sources
 * and then reads the copy back field by field. The second reads what a pass without name, star or
 * observer answers, then what the flare constructor leaves in the fields it is not given.
 */
#include <gtest/gtest.h>

#include <memory>

#include "astro/Star.h"
#include "predictions/SearchEvent.h"
#include "settings/ObserverList.h"

namespace {

// The caller owns the star, and an event is handed only the raw pointer. The number is narrowed to
// 16 bits, so hr must not exceed 32767.
std::unique_ptr<BSCSTAR> Star(int hr, float magnitude, const char* label) {
  std::unique_ptr<BSCSTAR> s(new BSCSTAR);
  s->hr = static_cast<std::int16_t>(hr);
  s->magnitude = magnitude;
  s->SetLabel(label);
  return s;
}

TEST(SearchEvent, ACopyHoldsEveryFieldAndOwnsItsStarsAndObserver) {
  CObserver site(50.1, 14.4, 300, 1, "Prague");
  auto vega = Star(7001, 0.03f, "Vega");
  auto deneb = Star(7924, 1.25f, "Deneb");
  auto original = std::make_unique<CSearchEvent>(4, "Vega", 0.03f, 2.5f, true, 0.42, 2460311.25, 2460311.2,
                                                 2460311.3, &site);
  CSearchEvent& e = *original;
  e.elevation = 33.5;
  e.azimuth = 211.25;
  e.flareAngle = 0.012;
  e.duration = 6.5;
  e.crossAngle = 71;
  e.crossPosition = 0.35;
  e.clipped = true;
  e.age = 1.75;
  e.body = 5;
  e.entryCode = 2;
  e.windowNumber = 7;
  e.passNumber = 3;
  // The shown interval, .21 to .29, lies just inside rise and set, .2 to .3, so a copy that mixed
  // up the two pairs would fail.
  e.SetInterval(2460311.21, 2460311.29);
  e.SetCulmination(55.5f, 2460311.26);
  e.SetStar(vega.get());
  e.SetSecondStar(deneb.get());
  CSearchEvent copy(e);
  // The stars and the original go before the first check: a copy that merely shared their pointers
  // would read freed memory below.
  vega.reset();
  deneb.reset();
  original.reset();

  EXPECT_EQ(copy.satellite, 4);
  EXPECT_EQ(copy.GetName(), "Vega");
  // The second star's name, not its label (with no names loaded here, its designation).
  EXPECT_EQ(copy.GetSecondName(), "HR: 7924");
  EXPECT_FLOAT_EQ(copy.objectMagnitude, 0.03f);
  EXPECT_FLOAT_EQ(copy.satMagnitude, 2.5f);
  EXPECT_TRUE(copy.lit);
  EXPECT_EQ(copy.distance, 0.42);
  EXPECT_EQ(copy.eventJd, 2460311.25);
  EXPECT_EQ(copy.rise, 2460311.2);
  EXPECT_EQ(copy.set, 2460311.3);
  EXPECT_EQ(copy.shownFrom, 2460311.21);
  EXPECT_EQ(copy.shownTo, 2460311.29);
  EXPECT_TRUE(copy.intervalSet);
  EXPECT_FLOAT_EQ(copy.maxElevation, 55.5f);
  EXPECT_EQ(copy.culminationJd, 2460311.26);
  // The fields a copy must not lose: a shown event is drawn from its copy.
  EXPECT_EQ(copy.elevation, 33.5);
  EXPECT_EQ(copy.azimuth, 211.25);
  EXPECT_EQ(copy.flareAngle, 0.012);
  EXPECT_EQ(copy.duration, 6.5);
  EXPECT_EQ(copy.crossAngle, 71);
  EXPECT_EQ(copy.crossPosition, 0.35);
  EXPECT_TRUE(copy.clipped);
  EXPECT_EQ(copy.age, 1.75);
  EXPECT_EQ(copy.body, 5);
  EXPECT_TRUE(copy.HasPlanet());
  EXPECT_EQ(copy.entryCode, 2);
  EXPECT_EQ(copy.windowNumber, 7);
  EXPECT_EQ(copy.passNumber, 3);
  ASSERT_NE(copy.GetStar(), nullptr);
  EXPECT_EQ(copy.GetStar()->GetLabel(), "Vega");
  EXPECT_FALSE(copy.HasSingleStar());
  // A smaller magnitude is brighter, so of 0.03 and 1.25 the first is expected.
  EXPECT_FLOAT_EQ(copy.GetBrightestStarMagnitude(), 0.03f);
  EXPECT_EQ(copy.GetObserverName(), "Prague");
  EXPECT_EQ(copy.GetObserverLatitude(), 50.1);
  EXPECT_EQ(copy.GetObserverLongitude(), 14.4);
  EXPECT_EQ(copy.GetObserverHeight(), 300);
  EXPECT_EQ(copy.GetObserverTimeZone(), 1);
}

TEST(SearchEvent, MissingTextsStarsAndObserver) {
  CSearchEvent pass(1, "", -1, 3, false, -1, -1, 0, 0, nullptr);
  EXPECT_EQ(pass.GetName(), " - ");
  EXPECT_EQ(pass.GetSecondName(), " - ");
  // With no star set the answer is 777, since 0 would pass for a bright star.
  EXPECT_EQ(pass.GetBrightestStarMagnitude(), 777);
  EXPECT_FALSE(pass.HasSingleStar());
  EXPECT_FALSE(pass.HasPlanet());
  // No observer: the getters answer without one.
  EXPECT_EQ(pass.GetObserverLatitude(), 0);
  EXPECT_EQ(pass.GetObserverTimeZone(), 0);
  EXPECT_EQ(pass.GetObserverName(), "");
  // Copying has to cope with a null observer and leave the copy without one.
  CSearchEvent copy(pass);
  EXPECT_EQ(copy.GetObserver(), nullptr);
  EXPECT_EQ(copy.GetName(), " - ");

  auto altair = Star(7557, 0.77f, "Altair");
  pass.SetStar(altair.get());
  EXPECT_TRUE(pass.HasSingleStar());
  EXPECT_FLOAT_EQ(pass.GetBrightestStarMagnitude(), 0.77f);
  pass.SetStar(nullptr);
  EXPECT_EQ(pass.GetStar(), nullptr);

  // This constructor is given no object magnitude, distance or lit flag; the checks expect 999,
  // 999 and true for them. The culmination and the start of the shown interval are expected at -1,
  // meaning not set.
  CSearchEvent flare(CSearchEvent::kFlare, 2, "MMA 1", -6.5f, 0.004, 2460311.5, 2460311.48, 2460311.52, nullptr);
  EXPECT_EQ(flare.distance, 999);
  EXPECT_EQ(flare.objectMagnitude, 999);
  EXPECT_TRUE(flare.lit);
  EXPECT_EQ(flare.flareAngle, 0.004);
  EXPECT_EQ(flare.GetName(), "MMA 1");
  EXPECT_EQ(flare.culminationJd, -1);
  EXPECT_EQ(flare.shownFrom, -1);
  EXPECT_FALSE(flare.intervalSet);
}

}  // namespace
