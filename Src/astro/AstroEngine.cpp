#include "astro/AstroEngine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "astro/AngleMath.h"
#include "astro/SunMoonLow.h"
#include "core/AngleConstants.h"
#include "core/BootLog.h"
#include "core/FileUtils.h"
#include "core/JulianDate.h"
#include "platform/vsop87/Vsop87.h"

CAstroEngine* g_astroEngine = nullptr;

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kArcsecToRad = 4.84813681109536e-6;
constexpr double kSpeedOfLightKmS = 299792.458;
constexpr double kAuKm = 149597870.691;

// Every Earth update anywhere gets a new number, so a star's place can tell which Earth state it was
// made with.
std::atomic<std::uint64_t> g_earthSerial{0};

struct ObliquityCache {
  double date = 0, cosEps = 1, sinEps = 0;
  double j2000Date = 0, j2000Cos = 1, j2000Sin = 0;
};
thread_local ObliquityCache t_obliquity;

double Clamp1(double x) { return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x); }

void RotateX(double v[3], double c, double s) {
  const double y = c * v[1] + s * v[2];
  const double z = -s * v[1] + c * v[2];
  v[1] = y;
  v[2] = z;
}

void RotateZ(double v[3], double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double x = c * v[0] + s * v[1];
  const double y = -s * v[0] + c * v[1];
  v[0] = x;
  v[1] = y;
}

double Horner(const double* coeffsHighFirst, int n, double t) {
  double r = 0;
  for (int i = 0; i < n; ++i) r = r * t + coeffsHighFirst[i];
  return r;
}

}  // namespace

// ---- State of one user ----------------------------------------------------------------------

CAstroState::StarKey CAstroState::KeyOf(const STAR& s) {
  std::uint32_t id = 0;
  switch (s.catalogueType) {
    case 0: id = static_cast<std::uint32_t>(static_cast<const BSCSTAR&>(s).hr); break;
    case 1: id = static_cast<std::uint32_t>(static_cast<const SKY2000STAR&>(s).sao); break;
    case 2: id = static_cast<const TYCHO2STAR&>(s).tycId; break;
    default: break;
  }
  return StarKey{s.catalogueType, id, s.meanRa, s.meanDec};
}

std::size_t CAstroState::StarKeyHash::operator()(const StarKey& k) const {
  const std::hash<double> h;
  return (static_cast<std::size_t>(k.id) * 31 + static_cast<std::size_t>(k.type)) ^ (h(k.ra) * 7) ^ h(k.dec);
}

STAR* CAstroState::CopyOf(const STAR* shared) {
  const StarKey key = KeyOf(*shared);
  auto it = copies_.find(key);
  if (it != copies_.end()) return it->second.get();
  STAR* copy = shared->Clone();
  if (!copy) return nullptr;
  copies_.emplace(key, std::unique_ptr<STAR>(copy));
  return copy;
}

void CAstroState::ResetCopies() {
  for (auto& e : copies_) {
    e.second->cacheDate = 0;
    e.second->placeStamp = 0;
  }
}

// ---- Lifecycle --------------------------------------------------------------------------------

CAstroEngine::CAstroEngine(const AstroSettings& settings) : settings_(settings) {
  g_astroEngine = this;
  settings_.bsc.available = settings_.sky2000.available = settings_.tycho2.available = false;
  UpdateObserverGeocentric();
  names_ = std::make_unique<CStarNames>(settings_.dataRoot, settings_.languageDir);
  for (const wxString& e : names_->GetErrors()) AppendBootLog("Star names: " + e);
  LoadZones();
  CreateCatalogues();
  LoadMilkyWay();
  UpdateObserverGeocentric();
  ready_ = true;
}

CAstroEngine::~CAstroEngine() {
  figures_.clear();
  catalogueList_.clear();
  ownedCatalogues_.clear();
  if (g_astroEngine == this) g_astroEngine = nullptr;
}

std::string CAstroEngine::DataPath(const std::string& relative) const {
  return settings_.dataRoot.empty() ? relative : JoinPath(settings_.dataRoot, relative);
}

void CAstroEngine::SetSettings(const AstroSettings& s) {
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const bool a = settings_.bsc.available, b = settings_.sky2000.available, c = settings_.tycho2.available;
    const std::string root = settings_.dataRoot;
    settings_ = s;
    settings_.bsc.available = a;
    settings_.sky2000.available = b;
    settings_.tycho2.available = c;
    settings_.dataRoot = root;  // the files already read stay where they were read from
  }
  UpdateObserverGeocentric();
}

std::string CAstroEngine::GetStarNameType() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return settings_.starNameType;
}

AstroSettings CAstroEngine::GetSettings() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return settings_;
}

// ---- Observer -----------------------------------------------------------------------------------

namespace {
AstroObserverTerms MakeObserverTerms(double latDeg, double lonDeg, double height, double deltaT) {
  const double phi = latDeg * kDegToRad;
  const double cp = std::cos(phi), sp = std::sin(phi);
  // WGS-84: 0.9933... is 1 - e^2; 6335439.33 m is a (1 - e^2).
  const double c = std::sqrt(cp * cp + 0.993305619974840015 * sp * sp);
  const double e = 6378137.0 / c + height;
  const double d = 6335439.327069441 / c + height;
  const double f = std::sqrt(cp * cp * e * e + sp * sp * d * d);
  double geoLat = std::acos(Clamp1(cp * e / f)) * kRadToDeg;
  if (latDeg < 0) geoLat = -geoLat;
  AstroObserverTerms o;
  o.cosLat = cp;
  o.sinLat = sp;
  o.longitude = lonDeg * kDegToRad;
  o.geocentricLatDeg = geoLat;
  o.cosGeocentricLat = std::cos(geoLat * kDegToRad);
  o.geocentricDistance = f / 6378137.0;
  o.deltaT = deltaT;
  return o;
}
}  // namespace

void CAstroEngine::UpdateObserverGeocentric() {
  double latDeg, lonDeg, height, deltaT;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    latDeg = settings_.latitudeDeg;
    lonDeg = settings_.longitudeDeg;
    height = settings_.heightM;
    deltaT = settings_.deltaTSeconds;
  }
  // The site as it was publishes nothing.
  observer_.Publish(MakeObserverTerms(latDeg, lonDeg, height, deltaT));
}

CAstroEngine::ObserverTerms CAstroEngine::ObserverTermsAt(double latitudeDeg, double longitudeDeg,
                                                          double heightM) const {
  double deltaT;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    deltaT = settings_.deltaTSeconds;
  }
  return MakeObserverTerms(latitudeDeg, longitudeDeg, heightM, deltaT);
}

CAstroEngine::ObserverTerms CAstroEngine::Observer() const { return observer_.Get(); }

double CAstroEngine::GetGeocentricLatitude() const { return Observer().geocentricLatDeg; }
double CAstroEngine::GetGeocentricDistance() const { return Observer().geocentricDistance; }

double CAstroEngine::UtToTt(double jd) const { return jd + Observer().deltaT / 86400.0; }

double CAstroEngine::CalcLocalSiderealTime(double jd) const { return CalcGmst(jd) + Observer().longitude; }

// ---- Conversions --------------------------------------------------------------------------------

void CAstroEngine::Diurnal(const ObserverTerms& o, double lst, double cosDec, double sinDec, double& ra,
                           double& dec) {
  // 1.5472e-6 rad: the equatorial rotation speed (0.465 km/s) over the speed of light.
  const double k = 1.5472e-6 * o.geocentricDistance * o.cosGeocentricLat;
  const double H = lst - ra;
  if (cosDec != 0.0) ra += k * std::cos(H) / cosDec;
  dec += k * std::sin(H) * sinDec;
}

void CAstroEngine::ApplyDiurnalAberration(double lst, double cosDec, double sinDec, double& ra, double& dec) const {
  Diurnal(Observer(), lst, cosDec, sinDec, ra, dec);
}

void CAstroEngine::RaDecToAltAzWith(const ObserverTerms& o, double lst, double ra, double dec, double& alt,
                                    double& az) {
  const double H = lst - ra;
  const double cH = std::cos(H), cd = std::cos(dec), sd = std::sin(dec);
  alt = std::asin(Clamp1(cH * cd * o.cosLat + o.sinLat * sd)) * kRadToDeg;
  az = Atan2Positive(-std::sin(H) * cd, o.cosLat * sd - o.sinLat * cH * cd) * kRadToDeg;
}

void CAstroEngine::RaDecToAltAzAtLst(double lst, double ra, double dec, double cosDec, double sinDec, double& alt,
                                     double& az) const {
  const ObserverTerms o = Observer();
  Diurnal(o, lst, cosDec, sinDec, ra, dec);
  RaDecToAltAzWith(o, lst, ra, dec, alt, az);
}

void CAstroEngine::RaDecToAltAz(double jd, double ra, double dec, double& alt, double& az) const {
  const ObserverTerms o = Observer();
  const double lst = CalcGmst(jd) + o.longitude;
  Diurnal(o, lst, std::cos(dec), std::sin(dec), ra, dec);
  RaDecToAltAzWith(o, lst, ra, dec, alt, az);
}

void CAstroEngine::RaDecToAltAzPlain(double jd, double ra, double dec, double& alt, double& az) const {
  const ObserverTerms o = Observer();
  RaDecToAltAzWith(o, CalcGmst(jd) + o.longitude, ra, dec, alt, az);
}

void CAstroEngine::AltAzToRaDecWith(const ObserverTerms& o, double lst, double alt, double az, double& ra,
                                    double& dec, double& hourAngle) {
  const double h = alt * kDegToRad, A = az * kDegToRad;
  const double ch = std::cos(h), sh = std::sin(h), cA = std::cos(A);
  hourAngle = Atan2Positive(-std::sin(A) * ch, o.cosLat * sh - o.sinLat * cA * ch);
  dec = std::asin(Clamp1(cA * ch * o.cosLat + o.sinLat * sh));
  ra = FModPositive(lst - hourAngle, kTwoPi);
}

void CAstroEngine::AltAzToRaDec(double jd, double alt, double az, double& ra, double& dec, double& hourAngle) const {
  const ObserverTerms o = Observer();
  AltAzToRaDecWith(o, CalcGmst(jd) + o.longitude, alt, az, ra, dec, hourAngle);
}

void CAstroEngine::AltAzToRaDec(double jd, double alt, double az, double& ra, double& dec, bool toJ2000) const {
  double H;
  AltAzToRaDec(jd, alt, az, ra, dec, H);
  if (toJ2000) Precess(jd, ra, dec, ra, dec, 1);
}

void CAstroEngine::Precess(double jd, double ra, double dec, double& outRa, double& outDec, int direction) const {
  double v[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
  PrecessVector(v, jd, direction);
  double p[3];
  CartesianToPolar(v, p);
  outRa = p[0];
  outDec = p[1];
}

void CAstroEngine::RaDecToAltAzAtLstPlain(double lst, double ra, double dec, double& alt, double& az) const {
  RaDecToAltAzWith(Observer(), lst, ra, dec, alt, az);
}

void CAstroEngine::RaDecToAltAzAtLst(double lst, double ra, double dec, double& alt, double& az) const {
  RaDecToAltAzAtLst(lst, ra, dec, std::cos(dec), std::sin(dec), alt, az);
}

double CAstroEngine::CalcApparentSiderealTimeSeconds(double jd) const {
  const double tt = UtToTt(jd);
  double dpsi, deps, ce, se;
  CalcNutation(tt, dpsi, deps);
  CalcObliquity(tt, ce, se);
  const double gast = FModPositive(CalcGmst(jd) + dpsi * std::cos(std::atan2(se, ce) + deps), kTwoPi);
  return gast / kTwoPi * 86400.0;
}

void RaDecToAltAz(double jd, double ra, double dec, double& alt, double& az) {
  if (g_astroEngine) {
    g_astroEngine->RaDecToAltAzPlain(jd, ra, dec, alt, az);
    return;
  }
  CAstroEngine::ObserverTerms o;
  CAstroEngine::RaDecToAltAzWith(o, CalcGmst(jd), ra, dec, alt, az);
}

void AltAzToRaDec(double jd, double alt, double az, double& ra, double& dec, double& hourAngle) {
  if (g_astroEngine) {
    g_astroEngine->AltAzToRaDec(jd, alt, az, ra, dec, hourAngle);
    return;
  }
  CAstroEngine::ObserverTerms o;
  CAstroEngine::AltAzToRaDecWith(o, CalcGmst(jd), alt, az, ra, dec, hourAngle);
}

double Atan2Positive(double y, double x) {
  if (x == 0.0) {
    if (y < 0) return 1.5 * kPi;
    if (y > 0) return 0.5 * kPi;
    return 0.0;
  }
  if (y == 0.0) return x > 0 ? 0.0 : kPi;
  double a = std::atan(y / x);
  if (x < 0) a += kPi;
  else if (y < 0) a += kTwoPi;
  return a;
}

bool IsAboveZero(double x) { return x > 0.0; }

void CartesianToPolar(const double v[3], double out[3]) {
  const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  out[0] = Atan2Positive(v[1], v[0]);
  out[1] = r > 0 ? std::asin(Clamp1(v[2] / r)) : 0.0;
  out[2] = r;
}

// ---- Series -------------------------------------------------------------------------------------

void CAstroEngine::CalcObliquity(double jdTT, double& cosEps, double& sinEps) {
  ObliquityCache& c = t_obliquity;
  const bool j2000 = jdTT == kJ2000;
  if (j2000 && c.j2000Date == jdTT) {
    cosEps = c.j2000Cos;
    sinEps = c.j2000Sin;
    return;
  }
  if (!j2000 && c.date == jdTT && c.date != 0) {
    cosEps = c.cosEps;
    sinEps = c.sinEps;
    return;
  }
  static const double kCoeffs[] = {2.45e-10, 5.79e-9,  2.787e-7, 7.12e-7,   -3.905e-5, -0.0024967,
                                   -0.005138, 1.9989, -0.0175,  -468.3396, 84381.406173};
  const double t = (jdTT - kJ2000) / 365250.0;
  const double eps = Horner(kCoeffs, 11, t) * kArcsecToRad;
  cosEps = std::cos(eps);
  sinEps = std::sin(eps);
  if (j2000) {
    c.j2000Date = jdTT;
    c.j2000Cos = cosEps;
    c.j2000Sin = sinEps;
  } else {
    c.date = jdTT;
    c.cosEps = cosEps;
    c.sinEps = sinEps;
  }
}

void CAstroEngine::PrecessVector(double v[3], double jdTT, int direction) {
  if (jdTT == kJ2000) return;
  const double t = (jdTT - kJ2000) / 365250.0;
  const bool toJ2000 = direction == 1;
  double ce, se;
  CalcObliquity(toJ2000 ? jdTT : kJ2000, ce, se);
  RotateX(v, ce, se);
  static const double kPa[] = {-8.66e-10, -4.759e-8, 2.424e-7,   1.3095e-5,   0.00017451,
                               -0.0018055, -0.235316, 0.076,     110.5414,    50287.91959};
  const double pA = t * Horner(kPa, 10, t) * kArcsecToRad;
  static const double kW[] = {6.6402e-16, -2.69151e-15, -1.547021e-12, 7.521313e-12, 1.9e-10,       -3.54e-9,
                              -1.8103e-7, 1.26e-7,      7.436169e-5,   -0.04207794833, 3.052115282424};
  const double W = Horner(kW, 11, t);
  RotateZ(v, toJ2000 ? W + pA : W);
  static const double kI[] = {1.2147e-16,    7.3759e-17,  -8.26287e-14, 2.50341e-13, 2.4650839e-11, -5.4000441e-11,
                              1.32115526e-9, -6.012e-7,   -1.62442e-5,  0.00227850649, 0.0};
  double inc = Horner(kI, 11, t);
  if (toJ2000) inc = -inc;
  RotateX(v, std::cos(inc), std::sin(inc));
  RotateZ(v, toJ2000 ? -W : -W - pA);
  CalcObliquity(toJ2000 ? kJ2000 : jdTT, ce, se);
  RotateX(v, ce, -se);
}

void CAstroEngine::ApplyNutation(double jdTT, double v[3]) {
  double ce, se, dpsi, deps;
  CalcObliquity(jdTT, ce, se);
  CalcNutation(jdTT, dpsi, deps);
  RotateX(v, ce, se);  // to the ecliptic of date
  RotateZ(v, -dpsi);
  const double eps = std::atan2(se, ce) + deps;
  RotateX(v, std::cos(eps), -std::sin(eps));  // back to the true equator
}

void CAstroEngine::ApplyAnnualAberration(const CAstroState& state, double p[3]) {
  const double c = kSpeedOfLightKmS * 86400.0 / kAuKm;  // AU per day
  const double V[3] = {state.earthVelocity[0] / c, state.earthVelocity[1] / c, state.earthVelocity[2] / c};
  const double g = std::sqrt(1.0 - (V[0] * V[0] + V[1] * V[1] + V[2] * V[2]));
  const double q = p[0] * V[0] + p[1] * V[1] + p[2] * V[2];
  const double a = g / (1.0 + q);
  const double b = (q / (g + 1.0) + 1.0) / (1.0 + q);
  for (int i = 0; i < 3; ++i) p[i] = a * p[i] + b * V[i];
}

namespace {
// The planetary theory's rotation from its ecliptic and equinox of J2000 to the FK5 equator.
void EclipticToFk5(const double e[3], double out[3]) {
  out[0] = e[0] + 0.000000440360 * e[1] - 0.000000190919 * e[2];
  out[1] = -0.000000479966 * e[0] + 0.917482137087 * e[1] - 0.397776982902 * e[2];
  out[2] = 0.397776982902 * e[1] + 0.917482137087 * e[2];
}
}  // namespace

void CAstroEngine::CalcEarthHeliocentric(double jdTT, double out[3]) {
  double e[3];
  GetEarthHelioCoordsv(jdTT, e);
  EclipticToFk5(e, out);
}

void CAstroEngine::CalcMoonGeocentric(double jdTT, double out[3]) {
  double e[3];
  GetLunarParentCoordsv(jdTT, e);
  EclipticToFk5(e, out);
}

void CAstroEngine::EarthFromBarycentre(const double barycentre[3], const double moon[3], double earth[3]) {
  constexpr double kEarthMoonMassRatio = 81.300585;
  for (int i = 0; i < 3; ++i) earth[i] = barycentre[i] - moon[i] / (1.0 + kEarthMoonMassRatio);
}

// ---- Refraction ---------------------------------------------------------------------------------

namespace {
bool RefractionDefined(double h) { return h >= -2.0 && h <= 90.0; }
double TanDeg(double x) { return std::tan(x * kDegToRad); }
// From the standard atmosphere of the formulas (1010 mbar, 10 C) to the given one.
double AtmosphereScale(double pressure, double temperature) {
  return pressure / 1010.0 * 283.0 / (273.0 + temperature);
}
}  // namespace

double CAstroEngine::RefractionOfTrueAltitude(double h) {
  if (!RefractionDefined(h)) return 0.0;
  return 1.02 / TanDeg(h + 10.3 / (h + 5.11)) / 60.0;
}

double CAstroEngine::RefractionOfTrueAltitude(double h, double pressure, double temperature) {
  if (!RefractionDefined(h)) return 0.0;
  return (1.02 / TanDeg(h + 10.3 / (h + 5.11)) + 0.0019279) * AtmosphereScale(pressure, temperature) / 60.0;
}

double CAstroEngine::RefractionOfApparentAltitude(double h, double pressure, double temperature) {
  if (!RefractionDefined(h)) return 0.0;
  return (1.0 / TanDeg(h + 7.31 / (h + 4.4)) + 0.0013515) * AtmosphereScale(pressure, temperature) / 60.0;
}

double CAstroEngine::RefractionIterated(double h, double pressure, double temperature) {
  return h < 90.0 ? CalcRefraction(h, pressure, temperature) : 0.0;
}

void CAstroEngine::UpdateEarth(CAstroState& state, double jd) const {
  const double tt = jd + ObserverOf(state).deltaT / 86400.0;
  double p0[3];
  CalcEarthHeliocentric(tt, state.earthPosition);
  CalcEarthHeliocentric(tt - 0.005, p0);
  for (int i = 0; i < 3; ++i) state.earthVelocity[i] = (state.earthPosition[i] - p0[i]) / 0.005;
  state.lastEarthUpdate = jd;
  state.earthTt = tt;
  state.earthStamp = ++g_earthSerial;
}

void CAstroEngine::BringEarthTo(CAstroState& state, double jd, double maxAgeSeconds) const {
  if (!state.IsSearchState()) {
    if (state.lastEarthUpdate == 0 || JdDiffSeconds(jd, state.lastEarthUpdate) > maxAgeSeconds) UpdateEarth(state, jd);
    return;
  }
  if (state.earthOrigin_ == 0) state.earthOrigin_ = jd;
  const long long step = std::llround((jd - state.earthOrigin_) * 86400.0 / CAstroState::kEarthStepSeconds);
  if (state.lastEarthUpdate != 0 && step == state.earthStepInForce_) return;
  state.earthStepInForce_ = step;
  auto known = state.earthSteps_.find(step);
  if (known == state.earthSteps_.end()) {
    // The first step's instant is the origin itself, to the last bit.
    UpdateEarth(state, step == 0 ? state.earthOrigin_
                                 : JdPlusSeconds(state.earthOrigin_, step * CAstroState::kEarthStepSeconds));
    CAstroState::EarthStep& e = state.earthSteps_[step];
    std::copy(state.earthPosition, state.earthPosition + 3, e.position);
    std::copy(state.earthVelocity, state.earthVelocity + 3, e.velocity);
    e.jd = state.lastEarthUpdate;
    e.tt = state.earthTt;
    e.stamp = state.earthStamp;
    return;
  }
  const CAstroState::EarthStep& e = known->second;
  std::copy(e.position, e.position + 3, state.earthPosition);
  std::copy(e.velocity, e.velocity + 3, state.earthVelocity);
  state.lastEarthUpdate = e.jd;
  state.earthTt = e.tt;
  state.earthStamp = e.stamp;
}
