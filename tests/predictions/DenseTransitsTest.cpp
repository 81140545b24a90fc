// The transit search against a dense sampling of each satellite's separation from each body: every
// closest approach the sampling finds that the search's rules make an event must be in the search's
// list, and the list must hold nothing else.
//
// The sampling knows nothing of the search's passes, windows, track pieces or circles: it looks at the
// satellite every second while it is up (skipping ahead below the horizon only as far as the satellite
// cannot rise in the time), at the bodies through their full series, and takes every local minimum of
// the separation over the satellite's time above the horizon, rise and set included, refined by golden
// section.
//
// A second suffices: the fastest satellites of the catalogue cross the sky at about 1.3 degrees a
// second, while two closest approaches of one satellite to one body are minutes apart (the track bends
// by degrees a minute and the bodies move by a quarter of a degree a minute), so that every minimum has
// a sample of its own, bracketed by its two neighbours; a sample is refined whenever the separation
// there is within what the motion over a step can take off it of an event's limit, and the bodies
// between their minute-grid places are out by under an arcsecond.
//
// The case over the whole catalogue and a week is run by hand (KV_DENSE_TRANSITS=1, a minute or two):
//   KV_DENSE_TRANSITS=1 build/tests/kv_predictions_tests --gtest_filter='DenseTransits.WholeCatalogue*'
// It writes both lists into the folder it starts in and prints every difference. By default it looks
// from 50 N 14 E 300 m over the week from 2018-01-21 0h UT at every body within 1 degree; in the
// environment KV_DENSE_LATITUDE, KV_DENSE_LONGITUDE, KV_DENSE_START (JD), KV_DENSE_DAYS,
// KV_DENSE_DISTANCE (degrees), KV_DENSE_DISC (any value: within the disc), KV_DENSE_MAGNITUDE (the
// satellites' limit), KV_DENSE_SUNLIT (any value: sunlit only), KV_DENSE_STEP (seconds) and
// KV_DENSE_NORAD (catalogue numbers) change that. The search's list as the page shows it goes to
// shown_transits.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PredictionsTestSupport.h"
#include "astro/AngleMath.h"
#include "astro/Planet.h"
#include "astro/SolarSystem.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "core/ParallelWork.h"
#include "predictions/EventSearcher.h"
#include "predictions/PassSearch.h"
#include "predictions/SearchSite.h"
#include "predictions/TableColumns.h"
#include "satellites/SatDatabase.h"
#include "settings/ObserverList.h"

namespace {

const int kBodies[] = {kBodySun, kBodyMercury, kBodyVenus, kBodyMoon, kBodyMars,
                       kBodyJupiter, kBodySaturn, kBodyUranus, kBodyNeptune};

struct Dip {
  int satellite, body;
  double jd, separation;  // degrees
  double altitude;        // the body's, degrees
  bool borderline;        // within rounding of a limit: neither list need hold it
};

void UnitVector(double altitude, double azimuth, double v[3]) {
  const double h = altitude * kDegToRad, A = azimuth * kDegToRad;
  v[0] = std::cos(h) * std::cos(A);
  v[1] = std::cos(h) * std::sin(A);
  v[2] = std::sin(h);
}

double Between(const double a[3], const double b[3]) {
  const double c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const double x[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return std::atan2(std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]), c) * kRadToDeg;
}

// Every closest approach of the satellites to the bodies over the request's span that the request
// makes an event, found by sampling.
class DenseSampling {
 public:
  DenseSampling(const SearchRequest& request, std::vector<int> satellites)
      : m_request(request), m_satellites(std::move(satellites)) {
    if (request.targetBody == 1) {
      m_ids.assign(std::begin(kBodies), std::end(kBodies));
    } else {
      m_ids.push_back(request.targetBody);
    }
    // The bodies every minute from the full series; a step between is a chord of their path.
    const int minutes = static_cast<int>(std::ceil((request.requestedEnd - request.requestedStart) * 1440)) + 2;
    m_grid.assign(m_ids.size() * static_cast<size_t>(minutes) * 3, 0.0);
    m_minutes = minutes;
    ParallelFor(minutes, [&](int k, int) {
      for (size_t b = 0; b < m_ids.size(); ++b) {
        std::unique_ptr<CPlanet> body(CreateSolarBody(m_ids[b]));
        body->Update(request.requestedStart + k / 1440.0);
        UnitVector(body->altitude, body->azimuth, &m_grid[(b * minutes + k) * 3]);
      }
    });
  }

  std::vector<Dip> Find(double stepSeconds) {
    std::vector<std::vector<Dip>> found(m_satellites.size());
    ParallelFor(static_cast<int>(m_satellites.size()), [&](int i, int) {
      SearchSatelliteCopies copies;
      Satellite(m_satellites[static_cast<size_t>(i)], stepSeconds, found[static_cast<size_t>(i)]);
    });
    std::vector<Dip> all;
    for (const auto& f : found) {
      // The far satellites' separations are so flat that the samples may show a minimum twice within
      // seconds (the bodies' chords between their minutes wave by a fraction of an arcsecond): one
      // satellite's minima from one body within a minute are one.
      const size_t first = all.size();
      for (const Dip& d : f) {
        auto same = std::find_if(all.begin() + static_cast<long>(first), all.end(), [&](const Dip& o) {
          return o.body == d.body && std::fabs(JdDiffSeconds(o.jd, d.jd)) < 60;
        });
        if (same == all.end())
          all.push_back(d);
        else if (d.separation < same->separation)
          *same = d;
      }
    }
    return all;
  }

 private:
  struct Sample {
    double jd, elevation, motion, range;  // degrees, degrees a second, km
    double v[3];
  };

  void BodyAt(size_t b, double jd, double v[3]) const {
    const double u = (jd - m_request.requestedStart) * 1440;
    const int k = std::min(std::max(static_cast<int>(std::floor(u)), 0), m_minutes - 2);
    const double f = u - k;
    const double* p = &m_grid[(b * m_minutes + k) * 3];
    for (int i = 0; i < 3; ++i) v[i] = p[i] + f * (p[i + 3] - p[i]);
  }

  bool Look(int sat, double jd, Sample& s) const {
    SatCalcResult r;
    if (!CalcLook(sat, jd, kCalcLook, r)) return false;
    s.jd = jd;
    s.elevation = r.elevation;
    s.motion = r.angularMotion;
    s.range = r.range;
    UnitVector(r.elevation, r.azimuth, s.v);
    return std::isfinite(r.elevation);
  }

  // Where the satellite rises or sets between a sample above the horizon and one below it: the
  // last instant above.
  Sample Horizon(int sat, Sample up, Sample down) const {
    for (int i = 0; i < 60 && std::fabs(JdDiffSeconds(up.jd, down.jd)) > 1e-5; ++i) {
      Sample m;
      if (!Look(sat, 0.5 * (up.jd + down.jd), m)) break;
      (m.elevation >= 0 ? up : down) = m;
    }
    return up;
  }

  // Full-series separation and the body's altitude and radius.
  bool Exact(int sat, int id, double jd, double& separation, double& altitude, double& radius) const {
    SatCalcResult r;
    if (!CalcLook(sat, jd, kCalcLook, r)) return false;
    std::unique_ptr<CPlanet> body(CreateSolarBody(id));
    body->Update(jd);
    separation = AngularSeparationDeg(body->altitude * kDegToRad, body->azimuth * kDegToRad,
                                      r.elevation * kDegToRad, r.azimuth * kDegToRad);
    altitude = body->altitude;
    radius = body->semiDiameter;
    return std::isfinite(separation);
  }

  void Satellite(int sat, double step, std::vector<Dip>& out) const {
    const double start = m_request.requestedStart, end = m_request.requestedEnd;
    const double seconds = JdDiffSeconds(start, end);
    const long count = static_cast<long>(std::floor(seconds / step));
    std::vector<Sample> run;  // consecutive samples above the horizon, with the rise and set
    Sample previous{};
    bool havePrevious = false, previousUp = false;
    for (long k = 0; k <= count + 1; ++k) {
      const bool last = k == count + 1;
      Sample s;
      const double jd = last ? end : JdPlusSeconds(start, k * step);
      if (!Look(sat, jd, s)) {
        havePrevious = false;
        if (!run.empty()) Dips(sat, run, out), run.clear();
        continue;
      }
      const bool up = s.elevation >= 0;
      if (up) {
        if (run.empty()) run.push_back(havePrevious && !previousUp ? Horizon(sat, s, previous) : s);
        if (run.back().jd != s.jd) run.push_back(s);
      } else if (!run.empty()) {
        run.push_back(Horizon(sat, run.back(), s));
        Dips(sat, run, out);
        run.clear();
      }
      previous = s, havePrevious = true, previousUp = up;
      if (!up && s.elevation < -0.5 && !last) {
        // Seen from the site a satellite turns by at most its speed over its distance (12 km/s bounds
        // every orbit's speed with the Earth's turn): in the time it takes to close half its distance
        // it cannot gain what it lacks of -0.5 degrees.
        const double dt = std::min((-s.elevation - 0.5) * kDegToRad * s.range / 24.0, s.range / 24.0);
        k += std::max(0L, static_cast<long>(std::floor(dt / step)) - 1);
      }
    }
    if (!run.empty()) Dips(sat, run, out);
  }

  void Dips(int sat, const std::vector<Sample>& run, std::vector<Dip>& out) const {
    const SearchRequest& q = m_request;
    for (size_t b = 0; b < m_ids.size(); ++b) {
      std::vector<double> sep(run.size());
      for (size_t j = 0; j < run.size(); ++j) {
        double v[3];
        BodyAt(b, run[j].jd, v);
        sep[j] = Between(v, run[j].v);
      }
      const double limit = q.useBodySize ? 0.3 : q.distanceLimit;
      for (size_t j = 0; j < run.size(); ++j) {
        if ((j > 0 && sep[j - 1] < sep[j]) || (j + 1 < run.size() && sep[j + 1] < sep[j])) continue;
        // What the motion over the steps on either side may take off the sampled minimum.
        double reach = 0;
        for (size_t n = (j > 0 ? j - 1 : j); n <= std::min(j + 1, run.size() - 1); ++n)
          reach = std::max(reach, run[n].motion);
        const double a = run[j > 0 ? j - 1 : j].jd, c = run[std::min(j + 1, run.size() - 1)].jd;
        if (sep[j] > limit + 2 * reach * JdDiffSeconds(a, c) + 0.01) continue;
        Refine(sat, static_cast<int>(b), a, c, out);
      }
    }
  }

  void Refine(int sat, int b, double a, double c, std::vector<Dip>& out) const {
    const int id = m_ids[static_cast<size_t>(b)];
    double s, h, r;
    auto f = [&](double jd) { return Exact(sat, id, jd, s, h, r) ? s : HUGE_VAL; };
    constexpr double kInverseGolden = 0.6180339887498949;
    double x1 = c - kInverseGolden * (c - a), x2 = a + kInverseGolden * (c - a);
    double f1 = f(x1), f2 = f(x2);
    while (JdDiffSeconds(a, c) > 1e-4) {
      if (f1 < f2) {
        c = x2, x2 = x1, f2 = f1;
        x1 = c - kInverseGolden * (c - a), f1 = f(x1);
      } else {
        a = x1, x1 = x2, f1 = f2;
        x2 = a + kInverseGolden * (c - a), f2 = f(x2);
      }
    }
    // The ends of the bracket are the rise, the set or the span's ends when the minimum lies there.
    double t = 0.5 * (a + c);
    for (double end : {a, c})
      if (f(end) < f(t)) t = end;
    if (!Exact(sat, id, t, s, h, r)) return;
    const SearchRequest& q = m_request;
    const double limit = q.useBodySize ? r : q.distanceLimit;
    if (s > limit + 1e-6 || h < q.minElevation - 1e-6) return;
    SatCalcResult look;
    if (!CalcLook(sat, t, kCalcLookSun, look)) return;
    const double m = g_satDatabase->GetSatMagnitude(sat, look.range, look.sunAngle);
    if (look.illumination == 0 ? (m > q.satMagnitudeLimit && m < 500 && id != kBodySun) : q.sunlitOnly) return;
    const bool borderline = std::fabs(s - limit) < 1e-6 || std::fabs(h - q.minElevation) < 1e-6;
    out.push_back({sat, id, t, s, h, borderline});
  }

  SearchRequest m_request;
  std::vector<int> m_satellites;
  std::vector<int> m_ids;
  std::vector<double> m_grid;
  int m_minutes = 0;
};

struct Comparison {
  std::vector<Dip> missed;                   // by the search
  std::vector<const CSearchEvent*> extra;    // in the search's list, not a dip
  int matched = 0;
  double largestDistanceDifference = 0;      // degrees, between a dip and its event
};

// A search event is the dip of the same satellite and body nearest to it in time, within a minute (one
// satellite's closest approaches to one body are farther apart): the far satellites' minima are so flat
// that the instant of the smallest separation is only known to a second or so.
Comparison Compare(const std::vector<Dip>& dips, const SearchEventList& events) {
  Comparison c;
  std::vector<bool> used(static_cast<size_t>(events.Count()), false);
  for (const Dip& d : dips) {
    int hit = -1;
    double nearest = 60;
    for (int i = 0; i < events.Count(); ++i) {
      const CSearchEvent& e = *events.Item(i);
      const double apart = std::fabs(JdDiffSeconds(e.eventJd, d.jd));
      if (!used[static_cast<size_t>(i)] && e.satellite == d.satellite && e.body == d.body && apart <= nearest)
        hit = i, nearest = apart;
    }
    if (hit >= 0) {
      used[static_cast<size_t>(hit)] = true;
      ++c.matched;
      c.largestDistanceDifference = std::max(c.largestDistanceDifference,
                                             std::fabs(events.Item(hit)->distance - d.separation));
    } else if (!d.borderline) {
      c.missed.push_back(d);
    }
  }
  for (int i = 0; i < events.Count(); ++i) {
    if (used[static_cast<size_t>(i)]) continue;
    const CSearchEvent& e = *events.Item(i);
    bool nearLimit = false;
    for (const Dip& d : dips)
      nearLimit = nearLimit || (d.borderline && d.satellite == e.satellite && d.body == e.body &&
                                std::fabs(JdDiffSeconds(e.eventJd, d.jd)) <= 60);
    if (!nearLimit) c.extra.push_back(&e);
  }
  return c;
}

std::string Describe(int satellite, int body, double jd, double separation, double altitude) {
  char text[200];
  const DateTimeFields f = JdToDateTimeFieldsZone(jd, 0);
  std::snprintf(text, sizeof text, "%-24s %6d  body %2d  %04d-%02d-%02d %02d:%02d:%02d.%03d UT  %.5f deg  alt %.3f",
                std::string(g_satDatabase->GetSatName(satellite).utf8_str()).c_str(),
                g_satDatabase->GetSatNorad(satellite), body, f.year, f.month, f.day, f.hour, f.minute, f.second,
                f.millisecond, separation, altitude);
  return text;
}

std::string Report(const Comparison& c) {
  std::ostringstream out;
  out << c.matched << " found by both (distances within " << c.largestDistanceDifference << " deg), "
      << c.missed.size() << " missed by the search, " << c.extra.size() << " in the search's list only\n";
  for (const Dip& d : c.missed) out << "  missed: " << Describe(d.satellite, d.body, d.jd, d.separation, d.altitude) << "\n";
  for (const CSearchEvent* e : c.extra)
    out << "  extra:  " << Describe(e->satellite, e->body, e->eventJd, e->distance, e->elevation) << "  window "
        << e->windowNumber << " code " << e->entryCode << "\n";
  return out.str();
}

// The shipped element file, or its sets of the catalogue numbers given.
std::string CatalogueSets(const std::vector<std::string>& only) {
  const std::string file = kvtest::ReadFile(kvtest::ShippedPath("tle/gpredict.txt"));
  if (only.empty()) return file;
  std::istringstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string kept;
  for (size_t i = 0; i + 2 < lines.size(); i += 3)
    for (const std::string& norad : only)
      if (std::atoi(lines[i + 2].substr(2, 5).c_str()) == std::atoi(norad.c_str()))
        kept += lines[i] + "\n" + lines[i + 1] + "\n" + lines[i + 2] + "\n";
  return kept;
}

std::vector<int> AllSatellites() {
  std::vector<int> all;
  for (int i = 0; i < g_satDatabase->GetSatCount(); ++i) all.push_back(i);
  return all;
}

SearchRequest Request(double start, double days, double distance, bool disc) {
  SearchRequest r;
  r.requestedStart = r.windowStart = start;
  r.requestedEnd = r.windowEnd = start + days;
  r.duration = days * 1440;
  r.targetBody = 1;
  r.distanceLimit = distance;
  r.useBodySize = disc;
  r.degreesUnit = true;
  r.minElevation = 0;
  r.satMagnitudeLimit = 99;
  r.sunlitOnly = false;
  return r;
}

class DenseTransits : public ::testing::Test {
 protected:
  void TearDown() override { g_satDatabase = nullptr; }

  // The folder the test started in (the database's own folder is a throw-away one).
  const std::filesystem::path startFolder = std::filesystem::current_path();
  kvtest::ShippedTexts texts;
};

TEST_F(DenseTransits, TheSearchListsEveryCloseApproachTheSamplingFindsAndNothingElse) {
  // Satellites of the shipped file over an hour that holds an approach easily missed, listed twice or
  // listed where there is none; each with a few ordinary approaches of other satellites.
  struct Case {
    const char* what;
    double latitude, longitude;
    double start;     // JD
    double distance;  // degrees
    std::vector<std::string> satellites;
    int events;
  };
  const Case cases[] = {
      // PEGASUS comes closest to the Sun 0.4 s before 8h and still lies within the limit at 8h, where
      // the second window's track begins: one approach, not two.
      {"an approach that ends in the next window", 50, 14, 2458140.8125, 1.0,
       {"42784", "27373", "27386", "23087", "13819"}, 5},
      // DUMMY MASS 1 passes 4.9 degrees from the Sun, both at the horizon, where the chart stretches
      // the sky's distances by half as much again.
      {"an approach at the horizon", 70, -20, 2458140.041667, 5.0, {"24925", "12465", "6920", "15483", "3669"}, 6},
      // Two CLUSTER satellites, up since 8h, only move away from Neptune, which rises at 8:20: no
      // approach of theirs, at 8:30 or at any other time. The third comes closest as Neptune rises.
      {"moving away from a body that rises", 50, 14, 2458143.833333, 5.0,
       {"26411", "26463", "26464", "42765", "42768"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kvtest::SatDatabaseDir sats;
    sats.AddFile("sats.txt", CatalogueSets(c.satellites));
    g_satDatabase = &sats.Make();
    ASSERT_EQ(g_satDatabase->GetSatCount(), static_cast<int>(c.satellites.size()));
    SearchSiteScope site(CObserver(c.latitude, c.longitude, 300, 0, "site"));
    const SearchRequest r = Request(c.start, 1.0 / 24, c.distance, false);
    SearchEventList events;
    CEventSearcher searcher;
    searcher.FindTransits(r, events);
    const std::vector<Dip> dips = DenseSampling(r, AllSatellites()).Find(1.0);
    const Comparison comparison = Compare(dips, events);
    EXPECT_TRUE(comparison.missed.empty() && comparison.extra.empty()) << Report(comparison);
    EXPECT_EQ(comparison.matched, c.events) << Report(comparison);
    EXPECT_LT(comparison.largestDistanceDifference, 1e-3);
    g_satDatabase = nullptr;
  }
}

TEST_F(DenseTransits, WholeCatalogueWeek) {
  if (!std::getenv("KV_DENSE_TRANSITS")) GTEST_SKIP() << "run by hand: KV_DENSE_TRANSITS=1";
  std::vector<std::string> only;
  std::istringstream numbers(std::getenv("KV_DENSE_NORAD") ? std::getenv("KV_DENSE_NORAD") : "");
  for (std::string n; numbers >> n;) only.push_back(n);
  kvtest::SatDatabaseDir sats;
  sats.AddFile("gpredict.txt", CatalogueSets(only));
  g_satDatabase = &sats.Make();
  auto setting = [](const char* name, double otherwise) {
    return std::getenv(name) ? std::atof(std::getenv(name)) : otherwise;
  };
  SearchSiteScope site(CObserver(setting("KV_DENSE_LATITUDE", 50), setting("KV_DENSE_LONGITUDE", 14), 300, 0, "site"));
  const double step = setting("KV_DENSE_STEP", 1.0);
  const bool disc = std::getenv("KV_DENSE_DISC") != nullptr;
  SearchRequest r = Request(setting("KV_DENSE_START", 2458139.5), setting("KV_DENSE_DAYS", 7),
                            setting("KV_DENSE_DISTANCE", 1.0), disc);
  r.satMagnitudeLimit = setting("KV_DENSE_MAGNITUDE", r.satMagnitudeLimit);
  r.sunlitOnly = std::getenv("KV_DENSE_SUNLIT") != nullptr;
  SearchEventList events;
  CEventSearcher searcher;
  searcher.FindTransits(r, events);
  // The list as the page shows it.
  wxArrayString keys;
  for (const char* k : {"tc_name", "tc_norad", "tc_time", "tc_object", "tc_starMag", "tc_satMag", "tc_dist", "tc_el",
                        "tc_az", "tc_dataAge", "tc_passDuration"})
    keys.Add(k);
  TableColumnList columns;
  std::ofstream shown(startFolder / "shown_transits.txt");
  shown << MakeResultColumns(keys, columns).utf8_str() << "\n";
  MakeResultLines(columns, events, nullptr, [&](std::vector<ResultLine> lines) {
    for (const ResultLine& l : lines) shown << l.text.utf8_str() << "\n";
  });
  const std::vector<Dip> dips = DenseSampling(r, AllSatellites()).Find(step);
  const Comparison c = Compare(dips, events);
  std::printf("%s", Report(c).c_str());
  std::ofstream list(startFolder / "dense_transits.txt");
  for (const Dip& d : dips)
    list << Describe(d.satellite, d.body, d.jd, d.separation, d.altitude) << (d.borderline ? " borderline" : "") << "\n";
  std::ofstream found(startFolder / "search_transits.txt");
  for (int i = 0; i < events.Count(); ++i) {
    const CSearchEvent& e = *events.Item(i);
    found << Describe(e.satellite, e.body, e.eventJd, e.distance, e.elevation) << "\n";
  }
  EXPECT_TRUE(c.missed.empty() && c.extra.empty()) << Report(c);
}

}  // namespace
