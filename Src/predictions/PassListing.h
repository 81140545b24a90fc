#pragma once
// Which of the passes the pass engine found the observer can see: the pass search's own filter by
// time of day, data age, darkness, magnitude, sunlight and elevation.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "predictions/EventSearcher.h"
#include "predictions/SearchSupport.h"

struct PassListingRequest {
  double start = 0, end = 0;  // the search span (Julian dates)
  double satElevation = 0;    // degrees
  double sunElevation = 0;    // degrees; a pass needs one sample of the Sun below it
  double satMagnitude = 0;    // faintest listed; 500 and more means unknown and passes
  bool sunlitOnly = false;
  AgeFilter age;
  TimeWindow window;
};

// One pass as the engine found it; rise and set are 0 when not found.
struct PassCandidate {
  int sat = -1;
  double rise = 0, set = 0;
  int passNumber = 0;
};

// What happens during a pass (from the pass engine).
struct PassSummary {
  double maxElevation = -90, maxElevationJd = 0;
  double maxSunlitElevation = -90, maxSunlitElevationJd = 0;
  double minMagnitude = 999;
  bool visible = false;
};

class PassListingSource {
 public:
  virtual ~PassListingSource() = default;
  // The Sun's elevation (degrees) for the observer at jd.
  virtual double SunElevation(double jd) = 0;
  virtual bool CalcPassDetails(int sat, double from, double to, PassSummary& details) = 0;
  virtual double Epoch(int sat) = 0;
};

struct VisiblePass {
  int sat = -1;
  int passNumber = 0;
  double rise = 0, set = 0;  // as found
  double from = 0, to = 0;   // the visible span inside the search span
  bool partial = false;      // cut by the start or the end of the search span
  double magnitude = 999;    // brightest sunlit magnitude
  bool lit = false;
  float culmination = 0;     // degrees: the highest (sunlit, when asked) elevation
  double culminationJd = 0;
  double ageDays = 0;        // |epoch - from|
  double minutes = 0;        // to - from
};

// The Sun is sampled every this many seconds (and at the end) for darkness.
constexpr double kSunSampleSeconds = 900.0;

// Whether the observer can see the pass, and what of it; false when the listing leaves it out (also
// a pass of which nothing lies inside the search span).
bool ListVisiblePass(const PassCandidate& pass, const PassListingRequest& request, PassListingSource& source,
                     VisiblePass& out);

// The visible passes in the order of the candidates. Once cancel is set no further pass is looked
// at; those looked at before are listed.
std::vector<VisiblePass> ListVisiblePasses(const std::vector<PassCandidate>& passes, const PassListingRequest& request,
                                           PassListingSource& source, const std::atomic<bool>* cancel = nullptr);
// The same with the passes shared out among a team of threads (ParallelWork.h), each thread with a
// source of its own from makeSource; progress (on the calling thread) gets the number of passes
// looked at so far, now and then and at the end.
using PassListingSourceMaker = std::function<std::unique_ptr<PassListingSource>()>;
std::vector<VisiblePass> ListVisiblePasses(const std::vector<PassCandidate>& passes, const PassListingRequest& request,
                                           const PassListingSourceMaker& makeSource,
                                           const std::atomic<bool>* cancel = nullptr,
                                           std::function<void(int looked)> progress = nullptr);
