// The satellites loaded at a first start can still be computed years after the epochs of their sets:
// none of them meets a new user with the message that its elements no longer reach the current time.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TestSupport.h"
#include "core/JulianDate.h"
#include "satellites/Satellite.h"

namespace {

// Whether a set of the shipped element file `file` can be computed with every propagator variant from
// 2026 to 2030; `failure` names the first variant and date that cannot.
bool ComputableThrough(const std::string& file, const std::string& name, const std::string& line1,
                       const std::string& line2, std::string& failure) {
  const double dates[] = {CalendarToJd(2026, 1, 1, 0, 0, 0, 0), CalendarToJd(2028, 1, 1, 0, 0, 0, 0),
                          CalendarToJd(2030, 1, 1, 0, 0, 0, 0)};
  for (int model : {kSgpClassic, kSgpRevised, kSgpAlternative}) {
    std::string error;
    auto sat = MakeSatelliteFromTle(name, line1, line2, model, nullptr, true, error);
    if (!sat) {
      failure = file + ": " + name + ": " + error;
      return false;
    }
    for (double jd : dates) {
      ObserverState observer;
      observer.Set(50.0, 14.0, 300.0, jd);
      SatCalcResult r;
      if (!sat->Calc(jd, kCalcLookSubPointSun, &observer, &r)) {
        failure = file + ": " + name + " (model " + std::to_string(model) + ") fails at JD " + std::to_string(jd);
        return false;
      }
    }
  }
  return true;
}

TEST(FirstStartSelection, EverySatelliteCanStillBeComputedYearsAfterItsSets) {
  ApplyEarthModel(1, nullptr);
  auto eachSet = [](const std::string& file, const auto& visit) {
    std::istringstream in(kvtest::ReadFile(kvtest::ShippedPath(file)));
    std::string name, l1, l2;
    int count = 0;
    while (std::getline(in, name) && std::getline(in, l1) && std::getline(in, l2)) {
      visit(name, l1, l2);
      ++count;
    }
    return count;
  };
  const int sets =
      eachSet("tle/visual.txt", [](const std::string& name, const std::string& l1, const std::string& l2) {
        std::string failure;
        EXPECT_TRUE(ComputableThrough("tle/visual.txt", name, l1, l2, failure)) << failure;
      });
  EXPECT_GT(sets, 0);
  // The check tells: the full file holds sets of satellites that have come down since.
  bool refused = false;
  eachSet("tle/gpredict.txt", [&](const std::string& name, const std::string& l1, const std::string& l2) {
    std::string failure;
    if (l1.compare(2, 5, "37820") == 0) refused = !ComputableThrough("tle/gpredict.txt", name, l1, l2, failure);
  });
  EXPECT_TRUE(refused) << "TIANGONG 1, which re-entered in 2018, is computed in 2030";
}

}  // namespace
