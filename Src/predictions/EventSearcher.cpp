#include "predictions/EventSearcher.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "astro/AngleMath.h"
#include "astro/BodyPlaceTable.h"
#include "astro/Star.h"
#include "core/AngleConstants.h"
#include "core/CoreSettings.h"
#include "core/ParallelWork.h"
#include "core/SafeFormat.h"
#include "core/TextUtils.h"
#include "platform/base/TickCount.h"
#include "predictions/SearchSite.h"
#include "satellites/PassEngine.h"
#include "satellites/SatDatabase.h"

namespace {

// When a search last showed its progress (the computer's millisecond counter), for every search.
std::atomic<std::uint32_t> g_lastProgressTick{0};
std::atomic<bool> g_progressShown{false};

// Degrees on the circle of the time of day.
double DayAngle(int h, int m, int s) { return 360.0 * (h + m / 60.0 + s / 3600.0) / 24.0; }
double DayAngle(double jd) {
  // The search's own site decides the local time when it has one.
  DateTimeFields f = JdToDateTimeFieldsZone(jd, SearchTimezoneHours());
  return DayAngle(f.hour, f.minute, f.second);
}
// Angular distance of two angles, degrees in [0, 180].
double AngleBetween(double a, double b) {
  double d = std::fabs(FModPositive(a - b, 360.0));
  return d > 180.0 ? 360.0 - d : d;
}
// Length and centre of the window's arc, degrees.
void WindowArc(const TimeWindow& w, double& length, double& centre) {
  double from = DayAngle(w.from.hour, w.from.minute, w.from.second);
  double to = DayAngle(w.to.hour, w.to.minute, w.to.second);
  length = FModPositive(to - from, 360.0);
  centre = from + length / 2.0;
}

}  // namespace

double ElementAgeDays(int satellite, double jd) {
  if (!g_satDatabase || satellite < 0 || satellite >= g_satDatabase->GetSatCount()) return 0;
  return JdDiffSeconds(g_satDatabase->GetSatEpoch(satellite), jd) / 86400.0;
}

void ArcPointArray::Add(const ArcPoint& p) {
  if (count == capacity) {
    int n = capacity ? capacity * 2 : 64;
    ArcPoint* grown = new ArcPoint[n];
    std::copy(items, items + count, grown);
    delete[] items;
    items = grown;
    capacity = n;
  }
  items[count++] = p;
}

bool AgeFilterAcceptsPass(double windowStart, double windowEnd, const AgeFilter& f, const CRiseSet& pass) {
  if (!f.on) return true;
  double s = pass.start == 0 ? windowStart : std::max(windowStart, pass.start);
  double e = pass.end == 0 ? windowEnd : std::min(windowEnd, pass.end);
  if (f.minimumOn && ElementAgeDays(pass.satIndex, e) < f.minimum) return false;
  if (f.maximumOn && ElementAgeDays(pass.satIndex, s) > f.maximum) return false;
  return true;
}

bool AgeFilterAcceptsTime(int satellite, double jd, const AgeFilter& f) {
  if (!f.on) return true;
  double age = ElementAgeDays(satellite, jd);
  return !((f.minimumOn && age < f.minimum) || (f.maximumOn && age > f.maximum));
}

bool TimeWindowContains(int, double jd, const TimeWindow& w) {
  if (!w.enabled) return true;
  double length = 0, centre = 0;
  WindowArc(w, length, centre);
  return AngleBetween(DayAngle(jd), centre) <= length / 2.0;
}

bool TimeWindowOverlaps(double start, double end, const TimeWindow& w) {
  if (!w.enabled) return true;
  double length = 0, centre = 0;
  WindowArc(w, length, centre);
  double a = DayAngle(start);
  double span = FModPositive(DayAngle(end) - a, 360.0) + 360.0 * std::floor(end - start);
  double r = AngleBetween(centre, a + span / 2.0);
  return !(span / 2.0 + length / 2.0 < r);
}

int CompareRiseSetStart(const void* a, const void* b) {
  double x = (*static_cast<CRiseSet* const*>(a))->start, y = (*static_cast<CRiseSet* const*>(b))->start;
  return x < y ? -1 : y < x ? 1 : 0;
}

bool DropEndedPasses(RiseSetList& passes, double windowStart, double windowEnd) {
  for (int i = 0; i < passes.Count();) {
    CRiseSet* p = passes.Item(i);
    if (p->end != 0 && p->end < windowStart) {
      passes.RemoveAt(i);
      delete p;
    } else {
      ++i;
    }
  }
  return passes.Count() > 0 && passes.Item(0)->start < windowEnd;
}

double CEventSearcher::ElapsedSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
}

void CEventSearcher::ScanStarEvents(const SearchRequest& request, int kind, SearchEventList& results) {
  if (!m_inRun) m_busy = true;
  m_progressThread = std::this_thread::get_id();
  m_started = std::chrono::steady_clock::now();
  m_skyObserver = SearchSkyObserver();
  // The window scans compute satellites long after the passes are found: a reload of the element
  // sets waits for the whole scan, and its stop reaches the scan.
  std::unique_ptr<SatSearchScope> scope;
  if (g_satDatabase) scope.reset(new SatSearchScope(*g_satDatabase, m_stop.get()));
  if (scope && !scope->Started()) RequestCancel();
  if (!Stopped()) {
    // The passes are found as the windows reach them, a stretch at a time, so that a long span never
    // holds them all.
    std::unique_ptr<PassStream> passes;
    if (scope)
      passes.reset(new PassStream(*g_satDatabase, request.requestedStart, request.requestedEnd, request.useFilter,
                                  request.source, false, m_stop.get()));
    if (kind == 2) PlaceTransitBodies(request);
    ScanWindows(request, kind, passes.get(), results);
    if (!m_inRun) m_bodyPlaces.reset();
  }
  ShowProgress(results.Count(), true);
  if (!m_inRun) m_busy = false;
}

namespace {

// The passes that concern the windows one thread of a team scans, kept up to date as its windows
// advance (a thread is given its windows in increasing order): those that start before the window
// ends and have not ended before it starts, in the pass list's order.
class PassSweep {
 public:
  explicit PassSweep(const RiseSetList& passes) : m_passes(passes) {}
  // Copies of the passes of the window, each with a track of its own.
  void Fill(int window, double windowStart, double windowEnd, RiseSetList& out) {
    if (window < m_lastWindow) {
      m_next = 0;
      m_active.clear();
    }
    m_lastWindow = window;
    while (m_next < m_passes.Count() && m_passes.Item(m_next)->start <= windowEnd) m_active.push_back(m_next++);
    m_active.erase(std::remove_if(m_active.begin(), m_active.end(),
                                  [&](int k) {
                                    const CRiseSet* p = m_passes.Item(k);
                                    return p->end != 0 && p->end < windowStart;
                                  }),
                   m_active.end());
    for (int k : m_active) {
      const CRiseSet* p = m_passes.Item(k);
      out.Add(new CRiseSet(p->satIndex, p->start, p->end, p->passNumber));
    }
  }

 private:
  const RiseSetList& m_passes;
  int m_next = 0, m_lastWindow = -1;
  std::vector<int> m_active;
};

bool SameTarget(const CSearchEvent& a, const CSearchEvent& b) {
  if (a.GetStar() && b.GetStar()) return a.GetStar()->IsSameStar(*b.GetStar());
  return a.body == b.body;
}

// The approach `later` found in a window goes on from `earlier`, found in the window before: the
// same satellite and target, leaving that window inside the circle and entering this one inside it.
// An event keeps its window's number in 16 bits, which wrap in a span of more than 682 days: the
// window before is the one numbered one less in those bits.
bool GoesOnFrom(const CSearchEvent& earlier, const CSearchEvent& later) {
  return (later.entryCode == 1 || later.entryCode == 3) && (earlier.entryCode == 2 || earlier.entryCode == 3) &&
         earlier.windowNumber == static_cast<short>(later.windowNumber - 1) && earlier.satellite == later.satellite &&
         SameTarget(earlier, later);
}

// Joins `e` to the events it goes on from (positions in `events`, in their order): the closer of the
// two stays; a farther earlier one is deleted and its place emptied. The position `e` takes or the
// one it was joined to; -1 when it was not joined to any.
int JoinContinued(std::vector<CSearchEvent*>& events, const std::vector<size_t>& earlier, CSearchEvent* e) {
  for (size_t i : earlier) {
    CSearchEvent* old = events[i];
    if (!old || !GoesOnFrom(*old, *e)) continue;
    if (old->distance < e->distance) {
      old->windowNumber = e->windowNumber;
      delete e;
      return static_cast<int>(i);
    }
    delete old;
    events[i] = nullptr;
  }
  return -1;
}

}  // namespace

namespace {

// The windows of the first stretch of a scan (a day's), and the most of a later one (32 days'): a
// scan's first events and progress come after a day's passes are found, and the passes the scan holds
// at once are those of a month at the most.
constexpr int kFirstStretchWindows = 48;
constexpr int kLongestStretchWindows = 32 * 48;

}  // namespace

void CEventSearcher::ScanWindows(const SearchRequest& request, int kind, PassStream* stream,
                                 SearchEventList& results) {
  // At least one window: a duration of 0 scans one empty window at the start, and the progress never
  // divides by a window count of 0.
  const double duration = std::max(0.0, request.duration);
  auto windowEdges = [&](int k, double& start, double& end) {
    const double from = 30.0 * k, to = std::min(30.0 * (k + 1), duration);
    start = JdPlusSeconds(request.windowStart, from * 60.0);
    end = JdPlusSeconds(request.windowStart, to * 60.0);
    return to >= duration;
  };
  int count = 1;
  for (double a, b; !windowEdges(count - 1, a, b);) ++count;
  m_windowCount = count;
  m_window = 0;
  m_target = m_pass = 0;
  m_targetCount = m_passCount = 1;
  m_foundSoFar = results.Count();

  // The passes that concern the stretch's windows: those that rose by the end of its last window and
  // had not set before its first began, in their order in the span's sorted list.
  RiseSetList passes;
  // An approach that goes on from one window into the next is one event, as a single thread joins
  // them: window by window, each event against the events the window before left numbered as its own.
  // The events joined so far that a later window may still change (from `previous` on) wait here.
  std::vector<CSearchEvent*> joined;
  std::vector<size_t> previous, current;
  auto listJoined = [&](size_t upTo) {
    for (size_t i = 0; i < upTo; ++i)
      if (joined[i]) results.Add(joined[i]);
    joined.erase(joined.begin(), joined.begin() + static_cast<long>(upTo));
    for (size_t& i : previous) i -= upTo;
  };

  auto lastEnd = [&](int first, int windows) {
    double start, end;
    windowEdges(first + windows - 1, start, end);
    return end;
  };
  int first = 0, windows = std::min(kFirstStretchWindows, count);
  // The first stretch's passes are found before its windows; each later stretch's while the team scans
  // the windows of the stretch before it.
  if (stream)
    stream->Next(lastEnd(first, windows), passes, [this](int) { ShowProgress(m_foundSoFar.load(), false); });
  while (!Stopped()) {
    std::vector<double> starts(windows), ends(windows);
    for (int k = 0; k < windows; ++k) windowEdges(first + k, starts[k], ends[k]);
    const int nextFirst = first + windows;
    const int nextWindows = std::min({2 * windows, kLongestStretchWindows, count - nextFirst});
    const double nextUntil = nextWindows > 0 ? lastEnd(nextFirst, nextWindows) : 0;
    // The next stretch's days of the bodies (transits) are worked out beside them too, rather than by
    // the threads that first read them, which would wait for one another there. These pieces come after
    // the windows': the team hands out its last pieces one at a time, and a satellite's stretch of
    // passes or a day of the bodies is a longer piece, which in a batch would hold up the team.
    const int satellites = stream && nextWindows > 0 ? stream->Satellites() : 0;
    const BodyPlaceTable* table = kind == 2 && nextWindows > 0 ? m_bodyPlaces.get() : nullptr;
    long long firstDay = 0;
    int days = 0;
    if (table) {
      double nextStart, unused;
      windowEdges(nextFirst, nextStart, unused);
      table->PiecesFor(nextStart, nextUntil, firstDay, days);
    }

    std::vector<std::vector<CSearchEvent*>> found(windows);
    std::vector<PassSweep> sweeps(TeamSize(windows + days + satellites), PassSweep(passes));
    std::atomic<int> scanned{0};
    ParallelRun run;
    run.stop = m_stop.get();
    run.progress = [this, first, &scanned](int) {
      m_window = first + scanned.load();
      m_target = m_pass = 0;
      ShowProgress(m_foundSoFar.load(), false);
    };
    ParallelFor(windows + days + satellites, [&](int piece, int worker) {
      if (piece >= windows + days) {
        stream->Advance(piece - windows - days, nextUntil);
        return;
      }
      if (piece >= windows) {
        table->MakePiece(firstDay + (piece - windows));
        return;
      }
      const int k = piece;
      SearchRequest window = request;
      window.windowStart = starts[k];
      window.windowEnd = ends[k];
      window.windowNumber = first + k;
      RiseSetList windowPasses;
      sweeps[worker].Fill(k, window.windowStart, window.windowEnd, windowPasses);
      SearchSatelliteCopies copies;
      SearchEventList events;
      ScanWindow(kind, window, windowPasses, events);
      for (int i = 0; i < events.Count(); ++i) found[k].push_back(events.Item(i));
      events.ClearArray();
      m_foundSoFar += static_cast<int>(found[k].size());
      ++scanned;
    }, run);
    for (std::vector<CSearchEvent*>& events : found) {
      current.clear();
      for (CSearchEvent* e : events) {
        const int kept = JoinContinued(joined, previous, e);
        if (kept >= 0) {
          current.push_back(static_cast<size_t>(kept));
        } else {
          current.push_back(joined.size());
          joined.push_back(e);
        }
      }
      previous.swap(current);
    }
    // What the next window can no longer change is listed.
    size_t settled = joined.size();
    for (size_t i : previous) settled = std::min(settled, i);
    listJoined(settled);
    if (nextWindows == 0 || Stopped()) break;
    // The passes that set before the next stretch begins are done with; those that rise in it join
    // the rest.
    double nextStart, unused;
    windowEdges(nextFirst, nextStart, unused);
    std::vector<CRiseSet*> kept;
    for (int i = 0; i < passes.Count(); ++i) {
      CRiseSet* p = passes.Item(i);
      if (p->end != 0 && p->end < nextStart)
        delete p;
      else
        kept.push_back(p);
    }
    passes.ClearArray();
    for (CRiseSet* p : kept) passes.Add(p);
    if (stream) stream->Take(nextUntil, passes);
    first = nextFirst;
    windows = nextWindows;
  }
  listJoined(joined.size());
  passes.Clear();
}

void AddWindowEvent(SearchEventList& results, CSearchEvent* e) {
  std::vector<CSearchEvent*> events;
  std::vector<size_t> all;
  for (int i = 0; i < results.Count(); ++i) {
    events.push_back(results.Item(i));
    all.push_back(static_cast<size_t>(i));
  }
  const bool joined = JoinContinued(events, all, e) >= 0;
  for (int i = results.Count() - 1; i >= 0; --i)
    if (!events[i]) results.RemoveAt(i);
  if (!joined) results.Add(e);
}

void CEventSearcher::NoteTarget(int target, int count) {
  if (!OnProgressThread()) return;
  m_target = target;
  m_targetCount = count;
}

void CEventSearcher::NotePass(int pass, int count, int found) {
  if (!OnProgressThread()) return;
  m_pass = pass;
  m_passCount = count;
  ShowProgress(found, false);
}

void CEventSearcher::SearchTarget(const SearchRequest& window, RiseSetList& passes, CTransitObject& target,
                                  SearchEventList& results) {
  for (int k = 0; k < passes.Count() && !Stopped(); ++k) {
    CRiseSet& pass = *passes.Item(k);
    if (pass.start > window.windowEnd) break;
    NotePass(k, passes.Count(), m_foundSoFar.load() + results.Count());
    if (!AgeFilterAcceptsPass(window.windowStart, window.windowEnd, window.age, pass)) continue;
    if (IsStarPair(target))
      FindPairEvent(window, pass, target, results);
    else
      FindTargetEvent(window, pass, target, results);
  }
}

void CEventSearcher::ShowProgress(int found, bool done) {
  if (!OnProgressThread()) return;
  static const wxString format = StdToWxString(CoreSettings().Translate("list_panel_searching_string"));
  const std::uint32_t now = GetTickCount();
  if (!done && g_progressShown.load() && TickDiff(now, g_lastProgressTick.load()) <= 200) return;
  g_lastProgressTick = now;
  g_progressShown = true;
  double fraction = 1.0;
  if (!done) {
    double passPart = m_passCount > 0 ? static_cast<double>(m_pass) / m_passCount : 0.0;
    double targetPart = m_targetCount > 0 ? (m_target + passPart) / m_targetCount : 0.0;
    fraction = m_windowCount > 0 ? (m_window + targetPart) / m_windowCount : 0.0;
  }
  if (m_page) m_page->SetStatusText(FormatChecked(format, "Searching: %.0f%% (%d found)", fraction * 100.0, found));
}
