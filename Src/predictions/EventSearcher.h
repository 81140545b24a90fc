#pragma once
// The searches that work on the passes of the pass engine (approaches, crossings, transits): the pass
// list of the span, its 30-minute windows, the filters of data age and time of day, the progress text,
// and the geometry of tracks and targets on the chart plane that those searches share.
#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/JulianDate.h"
#include "predictions/SearchEvent.h"
#include "satellites/PassRecords.h"

class BodyPlaceTable;
class PassStream;
class STAR;
class StarList;
class CAstroState;
struct AstroObserverTerms;
class CStarCat;
class CObserver;
class CMirror;
class CSGP4_SDP4;
struct SatCalcResult;

// While it lives on a thread, the searches' calculations there (CalcLook, the flare geometry) use
// copies of the database's satellites of their own, each made when it is first needed, in place of
// the shared objects: a piece of a search computes the same whichever thread of a team runs it, and
// the threads never wait for one another's satellite. The copies live as long as the object.
class SearchSatelliteCopies {
 public:
  SearchSatelliteCopies();
  ~SearchSatelliteCopies();
  SearchSatelliteCopies(const SearchSatelliteCopies&) = delete;
  SearchSatelliteCopies& operator=(const SearchSatelliteCopies&) = delete;
  CSGP4_SDP4* Get(int satellite);

 private:
  std::unordered_map<int, std::unique_ptr<CSGP4_SDP4>> m_copies;
  SearchSatelliteCopies* m_previous;
};
// The satellite a search computes with on this thread: its copy while a SearchSatelliteCopies lives
// here, else the database's own object; null for a bad index or without a database.
CSGP4_SDP4* SearchSatellite(int satellite);

// The global database's satellite at jd with the selector's outputs; false for a bad index or a failed
// propagation.
bool CalcLook(int satellite, double jd, int selector, SatCalcResult& r);
// A copy of the observer of the settings, with its name; on a thread that searches for a site of
// its own (SearchSiteScope), that site.
CObserver OptionsObserver();

// Element-set age limits, days.
struct AgeFilter {
  double minimum = 0, maximum = 0;
  bool on = false, minimumOn = false, maximumOn = false;
};

// A time-of-day window in the program's time zone (only hour, minute and second are read); it runs
// forward from `from` to `to`, past midnight when `to` is earlier.
struct TimeWindow {
  bool enabled = false;
  DateTimeFields from{}, to{};
  // Whether the texts the window was set from parsed; a disabled window is always valid.
  bool fromValid = false, toValid = false, valid = true;

  // From the texts of the page's time-window setting (SearchSupport.cpp).
  void Set(bool enabled, const wxString& startText, const wxString& endText);
};

struct SearchRequest {
  double requestedStart = 0, requestedEnd = 0;  // JD (UT)
  double windowStart = 0, windowEnd = 0;        // JD; the span or one of its windows
  double duration = 0;                          // minutes
  double distanceLimit = 1;                     // degrees
  double minElevation = 0;                      // degrees
  double sunElevationLimit = 90;                // degrees; 90 = none
  double satMagnitudeLimit = 99;
  double starMagnitudeLimit = 6;
  int source = 1;  // 1 the active list, 2 the user's catalogue
  bool useFilter = false;
  bool sunlitOnly = false;
  bool useBodySize = false;
  bool degreesUnit = true;
  int targetBody = 0;
  bool specialStarsOn = false;
  wxString specialStars;
  double crossPart = 0;  // 0 at a star, 1 halfway between the two
  double crossMagnitudeDifference = 0, crossAngle = 0;
  AgeFilter age;
  TimeWindow timeWindow;
  int windowNumber = 0;
  // Star searches: 1 the bright-star catalogue, 2 SKY2000 (each only when loaded and switched on); the
  // stars of a special-star list (not owned) replace the catalogues when given and switched on.
  int catalogue = 1;
  const StarList* specialStarList = nullptr;
};

// Where a search shows its progress (the calculations page; a worker never touches a window itself,
// so the page passes the text on to its GUI thread).
class SearchPage {
 public:
  virtual ~SearchPage() = default;
  virtual void SetStatusText(const wxString& text) = 0;
  virtual void AddText(const wxString& text) {}
};

// A point of a track: degrees and JD.
struct ArcPoint {
  double elevation, azimuth, jd;
};
class ArcPointArray {
 public:
  ArcPointArray() = default;
  ArcPointArray(const ArcPointArray&) = delete;
  ArcPointArray& operator=(const ArcPointArray&) = delete;
  ~ArcPointArray() { delete[] items; }
  // Doubles its capacity when full.
  void Add(const ArcPoint& p);
  ArcPoint* items = nullptr;
  int capacity = 0;
  int count = 0;
};

// A target of the approach, crossing and transit searches.
class CTransitObject {
 public:
  virtual ~CTransitObject() = default;
  virtual void GetName(wxString& name) const = 0;
  virtual double GetMagnitude() const = 0;
  // Whether the target can be met above the minimum elevation during the window; sets the circle
  // that holds its path over the window.
  virtual bool Prepare(double minElevation, double maxElevation);
  virtual int GetBodyId() const { return 0; }
  virtual const STAR* GetStar() const { return nullptr; }
  virtual double GetRadius(double jd) { return 0; }
  // Degrees; false when the place cannot be computed.
  virtual bool GetAltAz(double jd, double& altitude, double& azimuth, double& radius) = 0;

  // +1 when the altitude grows over the next second, -1 when it falls, 0 when equal.
  int GetAltAzTrend(double jd, double& altitude, double& azimuth, double& radius);
  // Degrees between the target and the satellite; false without a satellite or when a calculation fails.
  bool GetSeparation(double jd, double& separation);
  bool FindMinSeparation(double a, double b, double& jd, double& separation);

  SearchPage* page = nullptr;
  int satellite = -1;
  double windowStart = 0, windowEnd = 0;
  double circleRadius = 0, size = 0;  // chart degrees
  double centreX = 0, centreY = 0;

 protected:
  // The circle on the chord between the target's places at the window's ends (degrees): over a window
  // its path on the chart is a short arc, which lies within it.
  void SetPathCircle(double h1, double A1, double h2, double A2);
};

bool PrepareTarget(const SearchRequest& request, CTransitObject& target);

// A stay of a track inside a target's circle: from the start of the piece that meets the circle to the
// end of the piece that leaves it (or of the track). Entry code 1 when the track starts inside the
// circle, 2 when it ends inside, 3 both, 0 neither.
struct CircleSpan {
  double from, to;
  int entryCode;
};

// Chart-plane line of two horizontal points (degrees); slope and intercept as far as they exist. Only
// a piece of zero length fails.
struct SegmentLineRecord {
  double slope, intercept, x1, x2, y1, y2;
};
bool SegmentLine(double h1, double A1, double h2, double A2, SegmentLineRecord& out);
// The subdivision of a track takes a piece for straight from its middle point only when the piece is
// shorter than this many seconds; a longer one it keeps only when its ends lie in one place, whatever
// the satellite did between them. What reads a track trusts a piece's ends to bound it only below it.
constexpr double kTrackCheckedPieceSeconds = 2100.0;
bool IsStraightEnough(const ArcPoint& a, const ArcPoint& m, const ArcPoint& b, double cosLimit);
// The chart keeps distances along its radii and stretches them across by rho / sin(rho) at rho degrees
// from its centre: a distance of the sky between places no farther than rhoDeg from the centre is at
// most this many times as long on the chart. Infinite from 0.99 of the way to the nadir on.
double ChartStretch(double rhoDeg);
// -1 misses, 0 touches, 1 leaves, 2 enters, 3 passes through, 4 lies inside.
int ClassifySegmentCircle(double cx, double cy, double radius, const TrackSegment& segment);

// |element epoch - jd| of a satellite of the global database, days.
double ElementAgeDays(int satellite, double jd);
bool AgeFilterAcceptsPass(double windowStart, double windowEnd, const AgeFilter& filter, const CRiseSet& pass);
bool AgeFilterAcceptsTime(int satellite, double jd, const AgeFilter& filter);
bool TimeWindowOverlaps(double start, double end, const TimeWindow& window);
bool TimeWindowContains(int satellite, double jd, const TimeWindow& window);
// Deletes the passes that ended before the window; true when one starts before the window's end.
bool DropEndedPasses(RiseSetList& passes, double windowStart, double windowEnd);
int CompareRiseSetStart(const void* a, const void* b);
// The part of the pass inside the requested span (clipped when the span cuts it), and its length.
void SetShownInterval(CSearchEvent& e, const SearchRequest& request, const CRiseSet& pass);

// One search of approaches, crossings, transits or flares. The satellites of the pass search, the
// 30-minute windows of a star search and the passes of a flare search are shared out among a team of
// threads (ParallelWork.h); the events come out in the order one thread finds them.
class CEventSearcher {
 public:
  // stop: the flag that ends the search, shared with whoever may ask for the stop (a new one when
  // none is given). Nothing here ever clears it: a stop asked before the search begins holds.
  explicit CEventSearcher(SearchPage* page = nullptr, std::shared_ptr<std::atomic<bool>> stop = nullptr)
      : m_stop(stop ? std::move(stop) : std::make_shared<std::atomic<bool>>(false)), m_page(page) {}
  virtual ~CEventSearcher() = default;

  void FindApproaches(SearchRequest request, SearchEventList& results) { ScanStarEvents(request, 0, results); }
  void FindCrossings(SearchRequest request, SearchEventList& results) { ScanStarEvents(request, 1, results); }
  void FindTransits(SearchRequest request, SearchEventList& results) { ScanStarEvents(request, 2, results); }
  // Flares of the mirrors of the satellites that have any, over the requested span.
  void FindFlares(SearchRequest request, SearchEventList& results);
  void ScanStarEvents(const SearchRequest& request, int kind, SearchEventList& results);
  void SearchTarget(const SearchRequest& window, RiseSetList& passes, CTransitObject& target,
                    SearchEventList& results);
  void ShowProgress(int found, bool done);

  bool PrepareTrack(CRiseSet& pass, double a, double b);
  bool BuildTrack(CRiseSet& pass, double a, double b);
  bool SubdivideTrack(int satellite, const ArcPoint& a, const ArcPoint& b, ArcPointArray& points, bool keepB,
                      int depth = 0);
  // Every stay of the pass's track inside the circle that begins by t2, in time order.
  void FindCircleSpans(const CRiseSet& pass, double t1, double t2, double cx, double cy, double radius,
                       std::vector<CircleSpan>& spans);
  // The closest approach in each stay of the track inside the target's circle, recorded when it is
  // an event.
  void FindTargetEvent(const SearchRequest& window, CRiseSet& pass, CTransitObject& target,
                       SearchEventList& results);

  bool IsBusy() const { return m_busy.load(); }
  bool IsCancelled() const { return m_stop->load(); }

  // Several searches on the worker as one run: busy throughout.
  class RunScope {
   public:
    explicit RunScope(CEventSearcher& searcher) : m_searcher(searcher) {
      m_searcher.m_busy = true;
      m_searcher.m_inRun = true;
    }
    ~RunScope() {
      m_searcher.m_bodyPlaces.reset();
      m_searcher.m_inRun = false;
      m_searcher.m_busy = false;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

   private:
    CEventSearcher& m_searcher;
  };
  void RequestCancel() { m_stop->store(true); }
  double ElapsedSeconds() const;

 protected:
  // One window of a kind's scan (0 approaches, 1 crossings, 2 transits). The windows run on the
  // threads of a team, each with its own copies of the passes that concern it and its own events;
  // what an override touches besides those must be safe from several threads at once.
  virtual void ScanWindow(int kind, const SearchRequest& window, RiseSetList& passes, SearchEventList& results);
  void ScanApproachWindow(const SearchRequest& window, RiseSetList& passes, SearchEventList& results);
  void ScanCrossingWindow(const SearchRequest& window, RiseSetList& passes, SearchEventList& results);
  void ScanTransitWindow(const SearchRequest& window, RiseSetList& passes, SearchEventList& results);
  // The window's own star state (null: no stars), for the observer the search began with, and where
  // its stars come from.
  std::shared_ptr<CAstroState> BeginStarWindow(const SearchRequest& window, const StarList*& given,
                                               std::vector<CStarCat*>& catalogues);
  // A star-pair target's own event search (crossings): at most one event.
  virtual void FindPairEvent(const SearchRequest& window, CRiseSet& pass, CTransitObject& pair,
                             SearchEventList& results);
  virtual bool IsStarPair(const CTransitObject& target) const;
  // The closest approach in one stay of the track inside the target's circle, recorded when it is an
  // event of the window.
  void FindSpanEvent(const SearchRequest& window, const CRiseSet& pass, CTransitObject& target,
                     const CircleSpan& span, SearchEventList& results);
  // The table of the request's bodies for every thread of the run's team to read (m_bodyPlaces, kept
  // for the next site of a run), and the span the request's windows read it over.
  void PlaceTransitBodies(const SearchRequest& request);

  bool Stopped() const { return m_stop->load(); }
  // The windows of the request (each 30 minutes, the last up to the duration) over the threads of a
  // team, a stretch of them at a time with the passes that concern the stretch (none without a stream);
  // their events joined into results in window order.
  void ScanWindows(const SearchRequest& request, int kind, PassStream* stream, SearchEventList& results);
  // The progress counters belong to the thread that runs the search; the threads of a team leave
  // them alone (the search's own thread counts the finished windows or passes for them).
  bool OnProgressThread() const {
    return m_progressThread == std::thread::id() || m_progressThread == std::this_thread::get_id();
  }
  void NoteTarget(int target, int count);
  void NotePass(int pass, int count, int found);

  std::shared_ptr<std::atomic<bool>> m_stop;
  std::atomic<bool> m_busy{false};
  bool m_inRun = false;  // worker thread only
  SearchPage* m_page;
  int m_window = 0, m_windowCount = 1, m_target = 0, m_targetCount = 1, m_pass = 0, m_passCount = 1;
  std::thread::id m_progressThread;
  std::atomic<int> m_foundSoFar{0};
  // Made on the search's thread before a transit run's first windows and dropped after its last (the
  // run's, when several searches make one run); the threads read it through readers of their own.
  std::shared_ptr<const BodyPlaceTable> m_bodyPlaces;
  double m_bodyFrom = 0, m_bodyTo = 0;  // JD
  std::chrono::steady_clock::time_point m_started;
  // The observer the stars of the running scan are placed for, taken as it begins: every window
  // computes for the same one, whatever moves the program's observer meanwhile.
  std::shared_ptr<const AstroObserverTerms> m_skyObserver;
};

// An approach found in one window that goes on from the previous window is one event with the
// approach found there: the closer of the two stays. Takes the event (it may delete it).
void AddWindowEvent(SearchEventList& results, CSearchEvent* event);
