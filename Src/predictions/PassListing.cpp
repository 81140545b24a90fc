/*
 * Filters candidate passes down to those the observer can see. ListVisiblePass clips one pass to
 * the search span and tests it in turn; the detailed calculation is reached only after the time,
 * age and darkness tests. Both forms of ListVisiblePasses run it through ListPasses, with either
 * one source on a single thread or a source for each worker.
 */
#include "predictions/PassListing.h"

#include <cmath>

#include "core/ParallelWork.h"

bool ListVisiblePass(const PassCandidate& p, const PassListingRequest& r, PassListingSource& source, VisiblePass& v) {
  v = VisiblePass();
  v.sat = p.sat;
  v.passNumber = p.passNumber;
  v.rise = p.rise;
  v.set = p.set;
  v.from = p.rise;
  v.to = p.set;
  // A rise of 0 was not found and counts as before the span. With a span from 100.0, a pass from
  // 99.995 to 100.004 is cut to 100.0 to 100.004 and marked partial.
  if (p.rise == 0 || p.rise < r.start) {
    v.from = r.start;
    v.partial = true;
  }
  if (p.set == 0 || p.set > r.end) {
    v.to = r.end;
    v.partial = true;
  }
  // A pass that ends as the span begins (or a span of no length) shows nothing of itself.
  if (!(v.to > v.from)) return false;
  if (!TimeWindowOverlaps(v.from, v.to, r.window)) return false;

  double epoch = source.Epoch(p.sat);
  // With an epoch before the pass the age grows through it, so a pass that meets the limits only
  // in part is kept: ages from 2.9 to 3.1 days satisfy a minimum of 3.
  if (r.age.on) {
    double ageAtStart = std::fabs(v.from - epoch), ageAtEnd = std::fabs(v.to - epoch);
    if (r.age.minimumOn && ageAtEnd < r.age.minimum) return false;
    if (r.age.maximumOn && ageAtStart > r.age.maximum) return false;
  }

  // Darkness: one sample of the Sun below the limit, every 900 s from the start and at the end.
  bool dark = false;
  // A pass of 20 minutes is sampled at 0, 15 and 20 minutes, unless an earlier sample is already
  // dark.
  for (double t = v.from;; t += kSunSampleSeconds / 86400.0) {
    bool last = t >= v.to;
    if (last) t = v.to;
    if (source.SunElevation(t) < r.sunElevation) {
      dark = true;
      break;
    }
    if (last) break;
  }
  if (!dark) return false;

  PassSummary d;
  if (!source.CalcPassDetails(p.sat, v.from, v.to, d)) return false;
  v.magnitude = d.minMagnitude;
  if (r.satMagnitude < v.magnitude && v.magnitude < 500) return false;
  double elevation = d.maxElevation, when = d.maxElevationJd;
  // The elevation limit then applies to the sunlit part: a peak of 60 degrees in shadow does not
  // help a pass that reaches 20 in sunlight.
  if (r.sunlitOnly) {
    if (!d.visible) return false;
    elevation = d.maxSunlitElevation;
    when = d.maxSunlitElevationJd;
  }
  if (elevation < r.satElevation) return false;
  v.lit = d.visible;
  v.culmination = static_cast<float>(elevation);
  v.culminationJd = when;
  v.ageDays = std::fabs(epoch - v.from);
  v.minutes = (v.to - v.from) * 1440.0;
  return true;
}

namespace {

std::vector<VisiblePass> ListPasses(const std::vector<PassCandidate>& passes, const PassListingRequest& r,
                                    const std::function<PassListingSource&(int worker)>& sourceOf, int threads,
                                    const std::atomic<bool>* cancel, std::function<void(int)> progress) {
  // Each pass has its slot, so that the threads share nothing; the listed ones keep the candidates'
  // order.
  std::vector<VisiblePass> slots(passes.size());
  // Not vector<bool>, whose packed bits would have threads writing to shared memory. An entry
  // still 0 after a stop leaves its pass out.
  std::vector<char> listed(passes.size(), 0);
  ParallelRun run;
  run.stop = cancel;
  run.threads = threads;
  run.progress = std::move(progress);
  ParallelFor(static_cast<int>(passes.size()),
              [&](int k, int worker) { listed[k] = ListVisiblePass(passes[k], r, sourceOf(worker), slots[k]); }, run);
  std::vector<VisiblePass> out;
  for (size_t k = 0; k < passes.size(); ++k)
    if (listed[k]) out.push_back(slots[k]);
  return out;
}

}  // namespace

std::vector<VisiblePass> ListVisiblePasses(const std::vector<PassCandidate>& passes, const PassListingRequest& r,
                                           PassListingSource& source, const std::atomic<bool>* cancel) {
  return ListPasses(passes, r, [&source](int) -> PassListingSource& { return source; }, 1, cancel, nullptr);
}

std::vector<VisiblePass> ListVisiblePasses(const std::vector<PassCandidate>& passes, const PassListingRequest& r,
                                           const PassListingSourceMaker& makeSource,
                                           const std::atomic<bool>* cancel, std::function<void(int)> progress) {
  // Sized before the threads start, so a worker filling its entry never moves the others.
  std::vector<std::unique_ptr<PassListingSource>> sources(TeamSize(static_cast<int>(passes.size())));
  // Each thread makes its own source when it first needs one.
  return ListPasses(
      passes, r,
      [&](int worker) -> PassListingSource& {
        if (!sources[worker]) sources[worker] = makeSource();
        return *sources[worker];
      },
      0, cancel, std::move(progress));
}
