#include "predictions/PassListing.h"

#include <cmath>

std::vector<VisiblePass> ListVisiblePasses(const std::vector<PassCandidate>& passes, const PassListingRequest& r,
                                           PassListingSource& source, const std::atomic<bool>* cancel) {
  std::vector<VisiblePass> out;
  for (const PassCandidate& p : passes) {
    if (cancel && cancel->load()) break;
    VisiblePass v;
    v.sat = p.sat;
    v.passNumber = p.passNumber;
    v.rise = p.rise;
    v.set = p.set;
    v.from = p.rise;
    v.to = p.set;
    if (p.rise == 0 || p.rise < r.start) {
      v.from = r.start;
      v.partial = true;
    }
    if (p.set == 0 || p.set > r.end) {
      v.to = r.end;
      v.partial = true;
    }
    if (!TimeWindowOverlaps(v.from, v.to, r.window)) continue;

    double epoch = source.Epoch(p.sat);
    if (r.age.on) {
      double ageAtStart = std::fabs(v.from - epoch), ageAtEnd = std::fabs(v.to - epoch);
      if (r.age.minimumOn && ageAtEnd < r.age.minimum) continue;
      if (r.age.maximumOn && ageAtStart > r.age.maximum) continue;
    }

    // Darkness: one sample of the Sun below the limit, every 900 s from the start and at the end.
    bool dark = false;
    for (double t = v.from;; t += kSunSampleSeconds / 86400.0) {
      bool last = t >= v.to;
      if (last) t = v.to;
      if (source.SunElevation(t) < r.sunElevation) {
        dark = true;
        break;
      }
      if (last) break;
    }
    if (!dark) continue;

    PassSummary d;
    if (!source.CalcPassDetails(p.sat, v.from, v.to, d)) continue;
    v.magnitude = d.minMagnitude;
    if (r.satMagnitude < v.magnitude && v.magnitude < 500) continue;
    double elevation = d.maxElevation, when = d.maxElevationJd;
    if (r.sunlitOnly) {
      if (!d.visible) continue;
      elevation = d.maxSunlitElevation;
      when = d.maxSunlitElevationJd;
    }
    if (elevation < r.satElevation) continue;
    v.lit = d.visible;
    v.culmination = static_cast<float>(elevation);
    v.culminationJd = when;
    v.ageDays = std::fabs(epoch - v.from);
    v.minutes = (v.to - v.from) * 1440.0;
    out.push_back(v);
  }
  return out;
}
