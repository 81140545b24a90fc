#pragma once
// The sky engine: the observer's geocentric terms, conversions between right ascension and declination
// and altitude and azimuth, precession, nutation (IAU 1980, 106 terms), obliquity, aberration and the
// Earth's heliocentric state; it owns the zone tables, the star catalogues, the constellation figures,
// the Milky Way outline, the star names and the special-star list.
//
// Right ascension, declination and hour angle in radians; altitude and azimuth in degrees (azimuth
// from north through east, [0, 360)); Julian dates in UT unless a name says TT; the Earth's position in
// AU and its velocity in AU per day, on the mean equator and equinox of J2000.
//
// Threads. The conversions and series may be called from any thread: their caches (obliquity,
// nutation) are kept per thread, and the observer is read without a lock (each change of it is a new
// copy). Everything that writes a star's cached place or the Earth state takes a CAstroState. The
// views use the engine's own state (the overloads without one) on the main thread; every search makes
// its own with CreateSearchState and gets copies of the catalogue stars it collects, owned by that
// state, so a search never writes a star a view draws, and a view never moves a star under a search.
// A search state also keeps the observer terms of its making, so a change of site does not reach a
// search under way, and placing a search's stars takes no lock at all. Catalogue stars, zones and
// Tycho-2 loading are guarded by the engine's lock.
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "astro/AstroSettings.h"
#include "astro/CatalogueLayout.h"
#include "astro/Star.h"
#include "astro/StarCatalog.h"
#include "astro/StarNames.h"
#include "core/PublishedValue.h"
#include "core/XYZ.h"

// Segments between BSC stars: the stars are end points taken in pairs.
class ConstellationFigure {
 public:
  ConstellationFigure() = default;
  explicit ConstellationFigure(const wxString& name) : name_(name) {}
  int GetStarCount() const { return stars_.Count(); }
  STAR* GetStar(int index) const { return stars_.Item(index); }
  void AddStar(STAR* star) { stars_.Add(star); }
  const wxString& GetName() const { return name_; }

 private:
  StarList stars_;
  wxString name_;
};

// A star the searches single out, by any of its numbers (-1 when absent) or its name.
class StarIdEntry {
 public:
  StarIdEntry() = default;
  StarIdEntry(int hr, int hd, int sao, const wxString& name) : hr(hr), hd(hd), sao(sao), name_(name) {}
  wxString GetName() const { return name_; }
  void SetName(const wxString& name) { name_ = name; }
  int hr = -1;
  int hd = -1;
  int sao = -1;

 private:
  wxString name_;
};

struct StarPair {
  STAR* first;
  STAR* second;
};

// The observer terms one conversion works with.
struct AstroObserverTerms {
  double cosLat = 1, sinLat = 0;  // geodetic latitude
  double longitude = 0;           // radians
  double geocentricLatDeg = 0, cosGeocentricLat = 1, geocentricDistance = 1;
  double deltaT = 65;
};

// The state one user of the engine carries between calls: the Earth's heliocentric state of its last
// update and, for a search, the copies of the catalogue stars it collected, the observer it computes
// for and the Earth states of the instants it has placed stars at.
//
// A view's Earth is brought to the instant of a star place when it is too old (CAstroEngine::
// UpdateStar, the collections). A search's Earth goes in steps instead: every instant within
// kEarthStepSeconds / 2 of a step's instant takes the Earth of that step, computed once, and the
// apparent places of stars made with it are those of the step's instant. The steps are counted from
// the first instant the state is brought to (a search window's collection instant), so a place
// depends on the instant alone, never on the order in which a search visits its instants.
class CAstroState {
 public:
  // A view's state (copiesStars false), which reads the engine's observer at every call.
  explicit CAstroState(bool copiesStars) : copiesStars_(copiesStars) {}
  // A search's state: it copies stars and computes for this observer.
  explicit CAstroState(const AstroObserverTerms& observer)
      : copiesStars_(true), ownObserver_(true), observer_(observer) {}
  CAstroState(const CAstroState&) = delete;
  CAstroState& operator=(const CAstroState&) = delete;

  // Two steps of the Earth are 1812 s apart: no instant is farther than 906 s from its step's, over
  // which the annual aberration changes by about 0.01".
  static constexpr double kEarthStepSeconds = 1812.0;

  double earthPosition[3] = {0, 0, 0};  // AU
  double earthVelocity[3] = {0, 0, 0};  // AU per day
  double lastEarthUpdate = 0.0;         // UT; 0 = never
  double earthTt = 0.0;                 // the same instant in TT
  std::uint64_t earthStamp = 0;         // serial number of the Earth state in force

  bool CopiesStars() const { return copiesStars_; }
  // A search's state: its own observer, and the Earth in steps.
  bool IsSearchState() const { return ownObserver_; }
  const AstroObserverTerms& OwnObserver() const { return observer_; }
  // This state's copy of a catalogue star, made on first request; lives as long as the state.
  STAR* CopyOf(const STAR* shared);
  int CopyCount() const { return static_cast<int>(copies_.size()); }
  // Forgets the cached places of every copy (the copies stay valid).
  void ResetCopies();

 private:
  friend class CAstroEngine;
  bool copiesStars_;
  bool ownObserver_ = false;
  AstroObserverTerms observer_;
  // A search's Earth states by their step from the first instant (earthOrigin_, UT).
  struct EarthStep {
    double position[3], velocity[3];
    double jd, tt;
    std::uint64_t stamp;
  };
  double earthOrigin_ = 0.0;
  long long earthStepInForce_ = 0;
  std::unordered_map<long long, EarthStep> earthSteps_;
  // Copies are found by the star's identity, not its address: a Tycho-2 zone given back and loaded
  // again puts other stars at the addresses of the old ones.
  struct StarKey {
    int type;
    std::uint32_t id;
    double ra, dec;
    bool operator==(const StarKey& o) const { return type == o.type && id == o.id && ra == o.ra && dec == o.dec; }
  };
  struct StarKeyHash {
    std::size_t operator()(const StarKey& k) const;
  };
  static StarKey KeyOf(const STAR& s);
  std::unordered_map<StarKey, std::unique_ptr<STAR>, StarKeyHash> copies_;
};

class CAstroEngine {
 public:
  explicit CAstroEngine(const AstroSettings& settings = AstroSettings());
  ~CAstroEngine();
  CAstroEngine(const CAstroEngine&) = delete;
  CAstroEngine& operator=(const CAstroEngine&) = delete;

  bool IsReady() const { return ready_; }

  // ---- Settings and observer ----
  // Takes new settings (the catalogue availability marks stay the engine's) and recomputes the
  // observer terms. Catalogues are created or found again only by CreateCatalogues.
  void SetSettings(const AstroSettings& settings);
  // The settings in force, with the availability marks the engine found.
  AstroSettings GetSettings() const;
  void UpdateObserverGeocentric();
  double GetGeocentricLatitude() const;  // degrees
  double GetGeocentricDistance() const;  // Earth radii
  double UtToTt(double jd) const;
  double CalcLocalSiderealTime(double jd) const;

  // ---- Conversions ----
  // Apparent place of date to the horizon, with diurnal aberration.
  void RaDecToAltAz(double jd, double ra, double dec, double& alt, double& az) const;
  void RaDecToAltAzAtLst(double lst, double ra, double dec, double cosDec, double sinDec, double& alt,
                         double& az) const;
  // Without diurnal aberration; ra in [0, 2 pi).
  void RaDecToAltAzPlain(double jd, double ra, double dec, double& alt, double& az) const;
  void AltAzToRaDec(double jd, double alt, double az, double& ra, double& dec, double& hourAngle) const;
  // The same, precessed to J2000 when asked.
  void AltAzToRaDec(double jd, double alt, double az, double& ra, double& dec, bool toJ2000) const;
  // direction 1: mean equinox of jd to J2000; anything else: J2000 to jd.
  void Precess(double jd, double ra, double dec, double& outRa, double& outDec, int direction) const;
  // For a given local sidereal time (radians): without diurnal aberration, and with it from the
  // declination alone (its cos and sin computed here).
  void RaDecToAltAzAtLstPlain(double lst, double ra, double dec, double& alt, double& az) const;
  void RaDecToAltAzAtLst(double lst, double ra, double dec, double& alt, double& az) const;
  // Greenwich apparent sidereal time at a Julian date (UT) in seconds of time, [0, 86400): the mean
  // sidereal time and the equation of the equinoxes from the engine's nutation and obliquity.
  double CalcApparentSiderealTimeSeconds(double jd) const;

  // ---- Series (Julian dates in TT) ----
  static void CalcNutation(double jdTT, double& dpsi, double& deps);
  static void CalcObliquity(double jdTT, double& cosEps, double& sinEps);
  static void PrecessVector(double v[3], double jdTT, int direction);
  static void ApplyNutation(double jdTT, double v[3]);
  void ApplyDiurnalAberration(double lst, double cosDec, double sinDec, double& ra, double& dec) const;
  static void ApplyAnnualAberration(const CAstroState& state, double p[3]);
  static void CalcEarthHeliocentric(double jdTT, double out[3]);
  // The Moon's geocentric position from the same planetary-theory layer, AU, mean equator and equinox
  // of J2000 like the Earth's.
  static void CalcMoonGeocentric(double jdTT, double out[3]);
  // The Earth from the Earth-Moon barycentre and the Moon's geocentric position (any one frame and
  // unit): the barycentre lies 1/(1 + 81.300585) of the way from the Earth to the Moon.
  static void EarthFromBarycentre(const double barycentre[3], const double moon[3], double earth[3]);

  // ---- Refraction (degrees to add to an altitude in degrees; 0 below -2 and above 90 degrees, where
  // the formulas lose their meaning or divide by zero; pressure mbar, temperature Celsius) ----
  // Saemundsson's formula for the true (airless) altitude, 1010 mbar and 10 C.
  static double RefractionOfTrueAltitude(double h);
  // The same, zero at the zenith, for the pressure and temperature.
  static double RefractionOfTrueAltitude(double h, double pressure, double temperature);
  // Bennett's formula for the apparent (observed) altitude, zero at the zenith.
  static double RefractionOfApparentAltitude(double h, double pressure, double temperature);
  // For the true altitude, by iteration below 15 degrees (CalcRefraction); below 90 degrees only.
  static double RefractionIterated(double h, double pressure, double temperature);
  // The Earth's state at jd (UT) into the state, as its Earth in force.
  void UpdateEarth(CAstroState& state, double jd) const;
  void UpdateEarth(double jd) { UpdateEarth(viewState_, jd); }
  // The state's Earth for a star place or a collection at jd (UT): a search state's step of jd; any
  // other state's own, recomputed at jd when it is more than maxAgeSeconds away.
  void BringEarthTo(CAstroState& state, double jd, double maxAgeSeconds) const;

  // ---- Apparent places of stars ----
  void UpdateStar(CAstroState& state, double jd, STAR* star);
  void UpdateStar(double jd, STAR* star) { UpdateStar(viewState_, jd, star); }
  // Many stars at one instant (null entries skipped), as many UpdateStar calls would place them, with
  // the lock, the observer and the sidereal time taken once.
  void UpdateStars(CAstroState& state, double jd, STAR* const* stars, std::size_t count);
  void UpdateStars(double jd, STAR* const* stars, std::size_t count) { UpdateStars(viewState_, jd, stars, count); }
  void CalcApparentPlace(const CAstroState& state, STAR* star, double jdTT) const;
  // Mean place of J2000 with its motion (radians per Julian century), radial velocity (km/s) and
  // parallax (radians) to the apparent place of the TT date, written into the star's cache block.
  void ReduceStarPlace(const CAstroState& state, double jdTT, double ra, double dec, double pmRa, double pmDec,
                       double radialVelocity, double parallax, STAR& cache) const;
  // Forces the next update of every star the state writes, and of the Earth.
  void ResetStarCaches(CAstroState& state);
  void ResetStarCaches() { ResetStarCaches(viewState_); }

  // ---- Visible stars and pairs (degrees; the magnitude limit is inclusive) ----
  // With a search state the out list holds that state's copies.
  int CollectVisibleStars(CAstroState& state, double jd, double alt, double az, double radius, double fov,
                          float magLimit, StarList& out, bool keepWideCone, bool releaseIdleZones,
                          const std::vector<CStarCat*>* catalogues, const StarList* given);
  int CollectVisibleStars(double jd, double alt, double az, double radius, double fov, float magLimit,
                          StarList& out, bool keepWideCone, bool releaseIdleZones,
                          const std::vector<CStarCat*>* catalogues = nullptr, const StarList* given = nullptr) {
    return CollectVisibleStars(viewState_, jd, alt, az, radius, fov, magLimit, out, keepWideCone,
                               releaseIdleZones, catalogues, given);
  }
  int CollectStarPairs(CAstroState& state, double jd, double alt, double az, double radius, float magLimit,
                       double maxMagDiff, double maxSeparationDeg, bool keepWideCone, std::vector<StarPair>& out,
                       const std::vector<CStarCat*>* catalogues, const StarList* given);
  int CollectStarPairs(double jd, double alt, double az, double radius, float magLimit, double maxMagDiff,
                       double maxSeparationDeg, bool keepWideCone, std::vector<StarPair>& out,
                       const std::vector<CStarCat*>* catalogues = nullptr, const StarList* given = nullptr) {
    return CollectStarPairs(viewState_, jd, alt, az, radius, magLimit, maxMagDiff, maxSeparationDeg, keepWideCone,
                            out, catalogues, given);
  }

  // A fresh state for a search thread (copies stars, and computes for the observer given, by default the
  // engine's as it is now) or another view on the main thread (does not).
  std::unique_ptr<CAstroState> CreateSearchState() const { return CreateSearchState(Observer()); }
  std::unique_ptr<CAstroState> CreateSearchState(const AstroObserverTerms& observer) const {
    return std::make_unique<CAstroState>(observer);
  }
  std::unique_ptr<CAstroState> CreateViewState() const { return std::make_unique<CAstroState>(false); }
  CAstroState& ViewState() { return viewState_; }
  // A copy of a catalogue star for a search thread (the caller owns it), taken under the engine's
  // lock since the views write the catalogue stars' places.
  STAR* CopyStar(const STAR* shared) const;
  // Drops a view state's hold on the Tycho-2 zones; call before destroying a state made by
  // CreateViewState.
  void ForgetState(const CAstroState& state);

  // ---- Loading ----
  bool LoadZones();
  // Looks for the catalogue files, marks their availability and creates the switched-on catalogues
  // not created yet; loads the constellation figures once BSC is there.
  void CreateCatalogues();
  bool LoadConstellationLines();
  bool LoadMilkyWay();

  // ---- Contents ----
  bool HasZones() const { return zonesLoaded_; }
  const catlayout::ZoneTables& GetZoneTables() const { return zones_; }
  CBSCStarCat* GetBSC() const { return bsc_; }
  CSky2000StarCat* GetSky2000() const { return sky2000_; }
  CTycho2StarCat* GetTycho2() const { return tycho2_; }
  const std::vector<CStarCat*>& GetCatalogues() const { return catalogueList_; }
  const std::vector<std::unique_ptr<ConstellationFigure>>& GetConstellationFigures() const { return figures_; }
  const std::vector<std::vector<XYZ>>& GetMilkyWay() const { return milkyWay_; }
  std::vector<StarIdEntry>& GetSpecialStars() { return specialStars_; }
  CStarNames* GetNames() const { return names_.get(); }
  std::string GetStarNameType() const;
  // A path below the data root.
  std::string DataPath(const std::string& relative) const;
  double* GetSunBuffer() { return sun_; }
  double* GetMoonBuffer() { return moon_; }
  // The engine's lock over catalogue stars and zones, for callers that walk them directly.
  std::recursive_mutex& CatalogueMutex() const { return mutex_; }

  // The observer terms one conversion works with, in one piece.
  using ObserverTerms = AstroObserverTerms;
  ObserverTerms Observer() const;
  // Those of a site (geodetic degrees, metres above the ellipsoid) with the engine's TT - UT: what the
  // engine would compute for, were the site its own.
  ObserverTerms ObserverTermsAt(double latitudeDeg, double longitudeDeg, double heightM) const;
  // Those a state computes with: a search state's own, else the engine's.
  ObserverTerms ObserverOf(const CAstroState& state) const {
    return state.IsSearchState() ? state.OwnObserver() : Observer();
  }
  static void RaDecToAltAzWith(const ObserverTerms& o, double lst, double ra, double dec, double& alt, double& az);
  static void Diurnal(const ObserverTerms& o, double lst, double cosDec, double sinDec, double& ra, double& dec);
  static void AltAzToRaDecWith(const ObserverTerms& o, double lst, double alt, double az, double& ra, double& dec,
                               double& hourAngle);

 private:
  // Refresh of one star at jd for a collection: apparent place when stale, horizon place when the
  // date changed.
  void RefreshStar(const CAstroState& state, const ObserverTerms& o, double jd, double tt, double lst, STAR* star,
                   bool alwaysHorizon) const;
  void ReleaseIdleZones(CAstroState& state, CStarCat* cat, const std::vector<char>& visited, bool release);

  AstroSettings settings_;
  // The observer terms in force, read without a lock from any thread.
  PublishedValue<ObserverTerms> observer_;
  mutable std::recursive_mutex mutex_;

  CAstroState viewState_{false};
  catlayout::ZoneTables zones_;
  bool zonesLoaded_ = false;
  CBSCStarCat* bsc_ = nullptr;
  CSky2000StarCat* sky2000_ = nullptr;
  CTycho2StarCat* tycho2_ = nullptr;
  std::vector<CStarCat*> catalogueList_;
  std::vector<std::unique_ptr<CStarCat>> ownedCatalogues_;
  std::vector<std::unique_ptr<ConstellationFigure>> figures_;
  bool figuresLoaded_ = false;
  std::vector<std::vector<XYZ>> milkyWay_;
  std::vector<StarIdEntry> specialStars_;
  std::unique_ptr<CStarNames> names_;
  double sun_[3] = {0, 0, 0};
  double moon_[3] = {0, 0, 0};
  bool ready_ = false;
};

// The one engine of the program; set by the constructor, cleared by the destructor.
extern CAstroEngine* g_astroEngine;

// Apparent place of date to the horizon without diurnal aberration, for the engine's observer.
void RaDecToAltAz(double jd, double ra, double dec, double& alt, double& az);
void AltAzToRaDec(double jd, double alt, double az, double& ra, double& dec, double& hourAngle);
// (atan2 in [0, 2 pi), asin(z / r), r).
void CartesianToPolar(const double v[3], double out[3]);
// x > 0; false for NaN.
bool IsAboveZero(double x);
double Atan2Positive(double y, double x);
// Pairs of a magnitude-sorted list, and between two such lists, within the magnitude difference and the
// separation (its cosine), both stars above the horizon.
void PairsWithinList(const std::vector<STAR*>& stars, double maxMagDiff, double cosSeparation,
                     std::vector<StarPair>& out);
void PairsBetweenLists(const std::vector<STAR*>& a, const std::vector<STAR*>& b, double maxMagDiff,
                       double cosSeparation, std::vector<StarPair>& out);
