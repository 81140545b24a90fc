/*
 * Decodes a two-line element set and steps its orbit to a given time with one of three variants of
 * the theory. The constructors fill the elements, InitModel derives the coefficients kept in
 * ModelState, and until it has run a step can only fail. A step applies the secular and drag
 * terms, for deep space the lunar-solar terms too, then SgpFinish, and WriteOrbit leaves the
 * result in the object's fields. Calc builds look angles, sub-point and shadow state on those
 * fields. Calc, Propagate and the state getters take m_lock; Step, ProbeEpoch and WriteOrbit take
 * none and count on the caller holding it.
 */
#include "satellites/Satellite.h"

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/SunMoonLow.h"
#include "core/JulianDate.h"
#include "core/TextFile.h"
#include "satellites/SatelliteSettings.h"
#include "satellites/TwoLineElements.h"

namespace {

// A step whose position is not a number (garbage elements far outside the theory's range).
constexpr int kErrNotFinite = 10;
// A deep-space step too far from the epoch for the theory (kSgpDeepSpaceRangeMinutes); the alternative
// variant's codes are negative.
constexpr int kErrBeyondRange = 7;
// Also the answer of the alternative variant while it has no state; the other two answer 2 then.
constexpr int kErrUnknownModel = 99;
// Perigee height below which the classic and revised variants declare the satellite decayed, km.
constexpr double kDecayPerigeeKm = 50.0;

// Mean elements after the secular gravity and drag terms, before the lunar-solar terms.
struct MeanState {
  // Angles are in radians. The semi-major axis is scaled by tempa squared, tempe is taken off the
  // eccentricity, and templ times the mean motion is added to the mean anomaly.
  double argpm, mm, nodem, tempa, tempe, templ;
};

// t is in minutes from the epoch, negative before it. With isimp set, the drag series stops at the
// linear term of tempa and the square term of templ. At t = 0 tempa is 1 and templ is 0, so the
// axis and the mean longitude start undisturbed.
KV_SGP_INLINE MeanState SecularAndDrag(const SgpCoeffs& c, double t) {
  MeanState s;
  double xmdf = c.el.mo + c.mdot * t;
  double argpdf = c.el.argp + c.argpdot * t;
  double nodedf = c.el.node + c.nodedot * t;
  s.argpm = argpdf;
  s.mm = xmdf;
  double t2 = t * t;
  s.nodem = nodedf + c.nodecf * t2;
  s.tempa = 1.0 - c.cc1 * t;
  s.tempe = c.el.bstar * c.cc4 * t;
  s.templ = c.t2cof * t2;
  if (!c.isimp) {
    double delomg = c.omgcof * t;
    double sinM, cosM;
    SgpSinCos(xmdf, sinM, cosM);
    double dm = 1.0 + c.eta * cosM;
    double delm = c.xmcof * (dm * dm * dm - c.delmo);
    double temp = delomg + delm;
    // What the anomaly gains the argument of perigee loses, so their sum stays put: a temp of 0.01
    // gives mm + 0.01 and argpm - 0.01.
    s.mm = xmdf + temp;
    s.argpm = argpdf - temp;
    double t3 = t2 * t, t4 = t3 * t;
    s.tempa = s.tempa - c.d2 * t2 - c.d3 * t3 - c.d4 * t4;
    SgpAddAngle(sinM, cosM, temp);  // now of s.mm
    // Needs the sine of the corrected anomaly, so the angle must be advanced after dm has used the
    // uncorrected cosine and before this line.
    s.tempe = s.tempe + c.el.bstar * c.cc5 * (sinM - c.sinmao);
    s.templ = s.templ + c.t3cof * t3 + t4 * (c.t4cof + t * c.t5cof);
  }
  return s;
}

bool Finite3(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

}  // namespace

// Steps write into c.ds (the alternative variant caches its periodic terms there), so this is
// working memory as well as coefficients: two objects must not share one, and a step needs the
// object's lock.
struct CSGP4_SDP4::ModelState {
  SgpCoeffs c;
  SgpConstants k;
  // Classic and alternative: the element set has a usable mean motion. Revised: the initialisation's
  // error (0, 2 without a usable mean motion, 5 for a perigee inside the Earth).
  bool ready = false;
  // StepRevised refuses only 2; with 5 the coefficients exist and the steps are still tried.
  int initError = 0;
};

namespace {
// A line's characters as bytes, one per column; characters beyond ASCII become '?'.
std::string ColumnBytes(const wxString& line) {
  std::string out;
  out.reserve(line.length());
  // One byte per character keeps the columns in place: a letter of two UTF-8 bytes would push
  // every later field one column to the right.
  for (wxUniChar c : line) out += c.IsAscii() ? static_cast<char>(c.GetValue()) : '?';
  return out;
}

// pos counts from 0. The test is needed because substr throws for a start beyond the end; a line
// that ends inside the field gives the part it has.
std::string Sub(const std::string& s, size_t pos, size_t n) { return pos < s.size() ? s.substr(pos, n) : std::string(); }

// An empty text counts as blank, so a line too short to hold the field is treated like one with
// spaces there.
bool IsBlankText(const std::string& s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}
}  // namespace

// The three texts must all be empty for the set to count as empty; Clone relies on that to get a
// bare object.
CSGP4_SDP4::CSGP4_SDP4(const wxString& name, const wxString& line1, const wxString& line2) {
  ParseLines(name, ColumnBytes(line1), ColumnBytes(line2), name.IsEmpty() && line1.IsEmpty() && line2.IsEmpty());
}

// The lines are taken as the bytes they are, without ColumnBytes; the tag argument picks this
// overload.
CSGP4_SDP4::CSGP4_SDP4(const wxString& name, const std::string& line1, const std::string& line2, FromBytes) {
  ParseLines(name, line1, line2, name.IsEmpty() && line1.empty() && line2.empty());
}

// ParseTleColumn calls count columns from 1 with both ends included, Sub counts from 0: Sub(line1,
// 9, 8) is columns 10 to 17. Nothing is validated here; MakeSatelliteFromTle checks the lines
// first. The drag term is a mantissa and a power of ten: 12345 with exponent -3 becomes 12345 *
// 10^(-3 - 5) = 0.00012345.
void CSGP4_SDP4::ParseLines(const wxString& name, const std::string& line1, const std::string& line2, bool empty) {
  m_name = name.Left(23);
  if (!IsBlankText(Sub(line1, 9, 8))) {
    // Two-digit years below 57 belong to the 2000s: 98067A becomes 1998-067A, while 24 gives 2024.
    long year = ParseTleColumnInt(line1, 10, 11);
    // Nothing checks these columns: they are decoded as any text of a file is.
    m_designator = wxString(year < 57 ? "20" : "19") + DecodeTextLine(Sub(line1, 9, 2)) + "-" +
                   DecodeTextLine(Sub(line1, 11, 6));
  }
  // The numeric fields keep their initial values here, for CopyStateTo to overwrite in a clone.
  if (empty) {
    m_epochDateTextMade = true;  // nothing was read: the text stays empty
    return;
  }

  m_epochText = DecodeTextLine(Sub(line1, 18, 14));
  m_elsetNumber = static_cast<int>(ParseTleColumnInt(line1, 65, 68));
  m_norad = static_cast<int>(ParseTleColumnInt(line1, 3, 7));
  long epochYear = ParseTleColumnInt(line1, 19, 20);
  double epochDay = ParseTleColumnDouble(line1, 21, 32);
  m_ndot = ParseTleColumnDouble(line1, 34, 43);
  // Mantissa with an implied point before column 55, column 54 its sign.
  m_bstar = ParseTleColumnDouble(line1, 54, 59) * std::pow(10.0, ParseTleColumnInt(line1, 60, 61) - 5.0);

  m_incl = ParseTleColumnDouble(line2, 9, 16) * kDegToRad;
  m_node = ParseTleColumnDouble(line2, 18, 25) * kDegToRad;
  // Division by the exact 1e7 gives the double nearest the written value (0.2 stays 0.2).
  m_ecc = ParseTleColumnDouble(line2, 27, 33) / 1e7;
  m_argp = ParseTleColumnDouble(line2, 35, 42) * kDegToRad;
  m_mo = ParseTleColumnDouble(line2, 44, 51) * kDegToRad;
  // Revolutions per day become radians per minute, the unit of the step time: 15 a day gives 15 *
  // 2 pi / 1440 = 0.06545.
  m_no = ParseTleColumnDouble(line2, 53, 63) * kTwoPi / 1440.0;

  // Year and day are packed into one number: year 24 and day 45.5 make 24045.5.
  m_epoch = TleEpochToJd(epochYear * 1000.0 + epochDay);
}

// The text is formatted at the first request and kept, under the lock because a const call writes
// the members. The reference is to the member itself, so its text changes when a call after
// SetEpoch makes it anew.
const wxString& CSGP4_SDP4::GetEpochDateText() const {
  std::lock_guard<SatObjectLock> guard(m_lock);
  if (!m_epochDateTextMade) {
    m_epochDateText = FormatLocalDateTimeMs(m_epoch);
    m_epochDateTextMade = true;
  }
  return m_epochDateText;
}

// Later steps count their minutes from the new epoch, but the coefficients stay those InitModel
// made for the earlier one until it runs again.
void CSGP4_SDP4::SetEpoch(int jd) {
  std::lock_guard<SatObjectLock> guard(m_lock);
  m_epoch = jd;
  m_epochDateTextMade = false;
}

// Defined here because destroying m_state needs the full ModelState, which is complete only in
// this source.
CSGP4_SDP4::~CSGP4_SDP4() = default;

SgpElements CSGP4_SDP4::Elements() const {
  return SgpElements{m_epoch, m_bstar, m_incl, m_node, m_ecc, m_argp, m_mo, m_no};
}

// Drops any earlier model and builds the coefficients anew. The revised variant takes the object's
// earth constants, or the default ones, and decides on deep space from the recovered period; the
// others take the global constants and the caller's deepSpace. Earth constants therefore have to
// be set before this call.
void CSGP4_SDP4::InitModel(int model, bool deepSpace) {
  std::lock_guard<SatObjectLock> guard(m_lock);
  m_model = model;
  m_isDeep = deepSpace;
  m_state.reset();
  m_altElements.reset();
  m_lastGood = false;
  SgpElements el = Elements();
  // A mean motion that is not positive has no orbit; every step of such a set fails.
  bool usable = el.no > 0.0 && std::isfinite(el.no);

  // The braces matter: they leave no coefficient undetermined when the mean motion is unusable and
  // the branches below skip the initialisation. StepAlternative has no ready test and looks at
  // c.no instead.
  m_state.reset(new ModelState{});
  ModelState& s = *m_state;
  if (model == kSgpRevised) {
    s.k = SgpConstantsFrom(m_earthConstants ? *m_earthConstants : *DefaultEarthConstants());
    if (!usable) {
      s.initError = 2;
    } else {
      // A perigee inside the Earth (5) is recorded but does not stop the initialisation.
      s.initError = SgpRecoverElements(el, s.k, SgpRecovery::FromMeanMotion, s.c) ? 0 : 5;
      bool deep = SgpIsDeepSpacePeriod(s.c);
      SgpCommonInit(s.k, s.c, deep);
      if (deep) SgpDeepInit(s.k, s.c, CalcGmst(m_epoch));
    }
  } else {
    if (model != kSgpClassic)
      m_altElements.reset(new double[8]{m_epoch, m_bstar, m_incl, m_node, m_ecc, m_argp, m_mo, m_no});
    s.k = SgpConstantsFromGlobals();
    if (usable) {
      SgpRecoverElements(el, s.k, SgpRecovery::ReportFormula, s.c);
      SgpCommonInit(s.k, s.c, deepSpace);
      // The two variants take the sidereal time at epoch from different functions, so their
      // deep-space coefficients are not interchangeable.
      if (deepSpace) SgpDeepInit(s.k, s.c, model == kSgpClassic ? CalcGmst(m_epoch) : GmstFromJd(m_epoch));
      s.ready = true;
    }
  }
  // ao is in Earth radii from the Earth's centre, hence the - 1. With ao 1.1, eccentricity 0.01
  // and a radius of 6378 km the apogee is 0.111 * 6378 = 708 km and the perigee 0.089 * 6378 = 568
  // km.
  m_apogeeEpoch = (s.c.ao * (1.0 + m_ecc) - 1.0) * g_earthRadius;
  m_perigeeEpoch = (s.c.ao * (1.0 - m_ecc) - 1.0) * g_earthRadius;
  m_apogeeNow = m_apogeeEpoch;
  m_perigeeNow = m_perigeeEpoch;
  // Fills position, orbit and current heights at the epoch. It must come before ProbeEpoch, which
  // puts back whatever it found in those fields.
  if (model == kSgpRevised && s.initError != 2) StepRevised(0.0);
  ProbeEpoch();
}

// Takes a trial step at the epoch just to set m_orbitKnown, and restores the fields a step writes
// so that the trial leaves no position behind. The working data in m_state is not restored:
// periodic terms cached at t = 0 remain for later steps.
void CSGP4_SDP4::ProbeEpoch() {
  double pos[3], vel[3];
  std::copy(m_pos, m_pos + 3, pos);
  std::copy(m_vel, m_vel + 3, vel);
  const Orbit orbit = m_orbit;
  const double perigee = m_perigeeNow, apogee = m_apogeeNow;
  const bool deepStep = m_deepSpaceFlag;
  // The theory's own verdict: a set it computes has an orbit, also when the program calls the
  // satellite decayed (its perigee heights are then the numbers that say why).
  m_orbitKnown = Step(m_epoch, 0.0, false) == 0;
  std::copy(pos, pos + 3, m_pos);
  std::copy(vel, vel + 3, m_vel);
  m_orbit = orbit;
  m_perigeeNow = perigee;
  m_apogeeNow = apogee;
  m_deepSpaceFlag = deepStep;
}

// Called once SgpFinish has succeeded. am (Earth radii) and em serve the two heights alone, while
// ecc goes into the orbit; the callers pass mean or perturbed values for them according to their
// variant.
void CSGP4_SDP4::WriteOrbit(const SgpOsculating& o, double inclination, double argp, double ecc, double am,
                            double em) {
  for (int i = 0; i < 3; ++i) {
    m_pos[i] = o.r[i];
    m_vel[i] = o.v[i];
  }
  // su comes within a few turns of 0: the nearest whole turn off brings it into [-pi, pi], without
  // branches (its sign is as good as random); -pi itself becomes pi.
  double u = o.su;
  constexpr double kRound = 6755399441055744.0;  // adding and taking away 1.5 * 2^52 rounds
  // With u = 4 the quotient 0.637 rounds to 1 and u becomes -2.283; with u = 7 it is 1.114, again
  // 1, and u becomes 0.717. This needs strict floating-point arithmetic: a compiler allowed to
  // reorder it would cancel kRound and reduce every u to about 0.
  u -= ((u * (1.0 / kTwoPi) + kRound) - kRound) * kTwoPi;
  if (u <= -kPi) u += kTwoPi;
  m_orbit.argLatitude = u;
  m_orbit.inclination = inclination;
  m_orbit.node = o.xnode;
  m_orbit.argPerigee = argp;
  m_orbit.eccentricity = ecc;
  m_orbit.sinIncl = o.sininc;
  m_orbit.cosIncl = o.cosinc;
  m_orbit.sinNode = o.sinnode;
  m_orbit.cosNode = o.cosnode;
  m_orbit.sinArgp = o.sinargp;
  m_orbit.cosArgp = o.cosargp;
  m_perigeeNow = (am * (1.0 - em) - 1.0) * g_earthRadius;
  m_apogeeNow = (am * (1.0 + em) - 1.0) * g_earthRadius;
}

// Returns 0 or a code: 1 for mean elements out of range, 2 for no usable mean motion, 3 for a
// perturbed eccentricity outside 0 to 1, 6 for a radius inside the Earth, 7 for a time out of
// range, or what SgpFinish reports. Code 6 comes after WriteOrbit, so the position is stored all
// the same; the other codes set here leave the earlier one.
KV_SGP_CLONES int CSGP4_SDP4::StepRevised(double t) {
  ModelState& s = *m_state;
  if (s.initError == 2) return 2;
  SgpCoeffs& c = s.c;
  const SgpConstants& k = s.k;
  MeanState m = SecularAndDrag(c, t);
  double nm = c.no, em = c.el.ecc, inclm = c.el.incl;
  if (c.deepSpace &&
      !SgpDeepSecular(c, c.ds, t, ResonanceIntegration::RestartWhenInside, em, inclm, m.argpm, m.nodem, m.mm, nm))
    return kErrBeyondRange;
  if (nm <= 0.0) return 2;
  // Near-Earth the mean motion stays n0'', whose semi-major axis is ao.
  double am = (c.deepSpace ? SgpDeepSemiMajorAxis(c, k, nm) : c.ao) * m.tempa * m.tempa;
  em -= m.tempe;
  // A slightly negative eccentricity is tolerated: -0.0005 is raised to 0.000001 below, -0.002
  // ends the step. An axis under 0.95 Earth radii ends it too.
  if (em >= 1.0 || em < -0.001 || am < 0.95) return 1;
  if (em < 0.0) em = 1.0e-6;
  double mm = m.mm + c.no * m.templ;
  double nodem = SgpFmodTwoPi(m.nodem);
  double argpm = SgpFmodTwoPi(m.argpm);
  // The mean anomaly reaches the final routine only as part of the mean longitude less the node, which
  // that routine reduces; the lunar-solar terms use it on its own.
  if (c.deepSpace) {
    double xlm = SgpFmodTwoPi(mm + m.argpm + m.nodem);
    mm = SgpFmodTwoPi(xlm - argpm - nodem);
  }

  // The periodic terms change these copies. em stays as it is, because the heights are taken from
  // the mean elements.
  double ep = em, xincp = inclm, argpp = argpm, nodep = nodem, mp = mm;
  const SgpInclination* inc = &c.epochIncl;
  // Declared outside the block because inc points to it until SgpFinish has run.
  SgpInclination perturbed;
  if (c.deepSpace) {
    double terms[5], sinip, cosip;
    SgpDeepPeriodicTerms(c.ds, t, terms);
    SgpApplyPeriodics(c, terms, true, ep, xincp, nodep, argpp, mp, sinip, cosip);
    // A negative inclination is the same plane seen from the opposite node: -0.01 with node 1 and
    // perigee 2 becomes 0.01, 4.14 and -1.14. The sine changes sign with it, the cosine does not,
    // and both must be right before SgpInclinationTerms uses them.
    if (xincp < 0.0) {
      xincp = -xincp;
      sinip = -sinip;
      nodep += kPi;
      argpp -= kPi;
    }
    if (ep < 0.0 || ep > 1.0) return 3;
    perturbed = SgpInclinationTerms(k, sinip, cosip);
    inc = &perturbed;
  }
  SgpOsculating o;
  int code = SgpFinish(k, am, ep, xincp, *inc, nodep, argpp, mp, KeplerSolver::Revised, o);
  if (code != 0) return code;
  WriteOrbit(o, o.xinc, argpp, o.ecc, am, em);
  if (o.mrt < 1.0) return 6;
  return 0;
}

// Differs from the revised step in folding a negative inclination before the periodic terms, in
// having no lower limit for the axis, and in judging decay by the perigee height of near-Earth
// orbits.
KV_SGP_CLONES int CSGP4_SDP4::StepClassic(double t) {
  ModelState& s = *m_state;
  if (!s.ready) return 2;
  SgpCoeffs& c = s.c;
  const SgpConstants& k = s.k;
  MeanState m = SecularAndDrag(c, t);
  double nm = c.no, em = c.el.ecc, inclm = c.el.incl;
  double am;
  if (c.deepSpace) {
    if (!SgpDeepSecular(c, c.ds, t, ResonanceIntegration::StepBack, em, inclm, m.argpm, m.nodem, m.mm, nm))
      return kErrBeyondRange;
    if (inclm < 0.0) {
      inclm = -inclm;
      m.nodem += kPi;
      m.argpm -= kPi;
    }
    // Written as a negation so that a mean motion that is not a number is refused as well.
    if (!(nm > 0.0)) return 2;
    am = SgpDeepSemiMajorAxis(c, k, nm) * m.tempa * m.tempa;
  } else {
    am = c.ao * m.tempa * m.tempa;
  }
  em -= m.tempe;
  // A near-circular orbit under heavy drag dips just below zero; that is rounding of the drag
  // series, not an escape from the theory.
  if (em >= 1.0 || em < -0.001) return 1;
  if (em < 0.0) em = 1.0e-6;
  double mp = m.mm + c.no * m.templ;
  double ep = em, xincp = inclm, argpp = m.argpm, nodep = m.nodem;
  const SgpInclination* inc = &c.epochIncl;
  SgpInclination perturbed;
  if (c.deepSpace) {
    double terms[5], sinip, cosip;
    SgpDeepPeriodicTerms(c.ds, t, terms);
    SgpApplyPeriodics(c, terms, false, ep, xincp, nodep, argpp, mp, sinip, cosip);
    perturbed = SgpInclinationTerms(k, sinip, cosip);
    inc = &perturbed;
  }
  SgpOsculating o;
  int code = SgpFinish(k, am, ep, xincp, *inc, nodep, argpp, mp, KeplerSolver::Report, o);
  if (code != 0) return code;
  m_deepSpaceFlag = c.deepSpace;
  // Deep space stores the perturbed eccentricity for both orbit and heights and skips the perigee
  // test. Near-Earth keeps the inclination of the epoch and takes the heights from the mean
  // elements.
  if (c.deepSpace) {
    WriteOrbit(o, o.xinc, argpp, ep, am, ep);
    return 0;
  }
  WriteOrbit(o, c.el.incl, argpp, o.ecc, am, em);
  if (m_perigeeNow < kDecayPerigeeKm) return 6;
  return 0;
}

// Its own refusals are negative, -2 and -7, but a code from SgpFinish is passed on unchanged. It
// has no decay test.
KV_SGP_CLONES int CSGP4_SDP4::StepAlternative(double t) {
  ModelState& s = *m_state;
  SgpCoeffs& c = s.c;
  if (!(c.no > 0.0)) return -2;
  MeanState m = SecularAndDrag(c, t);
  double nm = c.no, em = c.el.ecc, inclm = c.el.incl;
  double a;
  double ep, xincp, argpp, nodep, mp;
  const SgpInclination* inc = &c.epochIncl;
  SgpInclination perturbed;
  if (c.deepSpace) {
    if (!SgpDeepSecular(c, c.ds, t, ResonanceIntegration::Advance, em, inclm, m.argpm, m.nodem, m.mm, nm))
      return -kErrBeyondRange;
    if (!(nm > 0.0)) return -2;
    a = SgpDeepSemiMajorAxis(c, s.k, nm) * m.tempa * m.tempa;
    // Squaring hides that the drag series has passed zero: a tempa of -0.1 would look like a small
    // axis of 0.01 times the undisturbed one. The sign is put back.
    if (m.tempa < 0.0) a = -a;
    ep = em - m.tempe;
    xincp = inclm;
    argpp = m.argpm;
    nodep = m.nodem;
    // The t^2 drag term of the mean longitude belongs here as in the near-Earth step: without it a
    // high-drag deep-space orbit drifts by hundreds of km a day.
    mp = m.mm + c.no * m.templ;
    SgpDeepSpace& ds = c.ds;
    // The lunar-solar terms are reused for steps less than 30 minutes from the time they were
    // made: made at t = 0 they serve t = 29, and t = 30 makes them anew. The result for a time can
    // thus depend slightly on the steps before it.
    if (!ds.periodicsValid || std::fabs(t - ds.cachedPeriodicsT) >= 30.0) {
      SgpDeepPeriodicTerms(ds, t, ds.cachedPeriodics);
      ds.cachedPeriodicsT = t;
      ds.periodicsValid = true;
    }
    double sinip, cosip;
    SgpApplyPeriodics(c, ds.cachedPeriodics, false, ep, xincp, nodep, argpp, mp, sinip, cosip);
    if (xincp < 0.0) {
      xincp = -xincp;
      sinip = -sinip;
      nodep += kPi;
      argpp -= kPi;
    }
    perturbed = SgpInclinationTerms(s.k, sinip, cosip);
    inc = &perturbed;
  } else {
    a = c.ao * m.tempa * m.tempa;
    if (m.tempa < 0.0) a = -a;
    ep = em - m.tempe;
    // Near-Earth raises any smaller or negative eccentricity to this floor, where the other
    // variants refuse one below -0.001.
    if (ep < 1.0e-6) ep = 1.0e-6;
    xincp = inclm;
    argpp = m.argpm;
    nodep = m.nodem;
    mp = m.mm + c.no * m.templ;
  }
  SgpOsculating o;
  int code = SgpFinish(s.k, a, ep, xincp, *inc, nodep, argpp, mp, KeplerSolver::SecondOrder, o);
  if (code != 0) return code;
  WriteOrbit(o, o.xinc, argpp, ep, a, ep);
  return 0;
}

// minutes count from the epoch. decayRule adds the 50 km perigee limit to the revised variant
// alone. A nonzero code does not tell whether the position fields are old or new, as some codes
// are given after they were written.
int CSGP4_SDP4::Step(double /*jd*/, double minutes, bool decayRule) {
  int code;
  switch (m_model) {
    case kSgpClassic: code = m_state ? StepClassic(minutes) : 2; break;
    case kSgpRevised: code = m_state ? StepRevised(minutes) : 2; break;
    case kSgpAlternative: code = m_state ? StepAlternative(minutes) : kErrUnknownModel; break;
    default: return kErrUnknownModel;
  }
  // Checked after the step, since values that are not numbers slip through range comparisons.
  if (code == 0 && !(Finite3(m_pos) && Finite3(m_vel))) code = m_model == kSgpAlternative ? -10 : kErrNotFinite;
  if (decayRule && code == 0 && m_model == kSgpRevised && m_perigeeNow < kDecayPerigeeKm) code = 6;
  return code;
}

// Position and velocity are copied out whatever the code, so the caller must look at it first.
// m_lastJd is not updated here; m_lastGood is cleared so that GetSubPoint cannot pair this
// position with another time.
int CSGP4_SDP4::Propagate(double minutes, XYZ& position, XYZ& velocity, bool decayRule) {
  std::lock_guard<SatObjectLock> guard(m_lock);
  int code = Step(m_epoch + minutes / 1440.0, minutes, decayRule);
  position = XYZ(m_pos[0], m_pos[1], m_pos[2]);
  velocity = XYZ(m_vel[0], m_vel[1], m_vel[2]);
  m_lastGood = false;
  return code;
}

// The selector picks the extra work: 0 look angles; 1 look and sub-point; 2 look and sun; 3 all
// three; 4 sub-point; 5 sun; 6 sub-point and sun; 7 look, sun and the separation rate. A failed
// step returns false and leaves result untouched; without a result just the state is advanced.
bool CSGP4_SDP4::Calc(double jd, int selector, const ObserverState* observer, SatCalcResult* result) {
  std::lock_guard<SatObjectLock> guard(m_lock);
  m_lastJd = jd;
  if (Step(jd, (jd - m_epoch) * 1440.0, true) != 0) {
    m_lastGood = false;
    return false;
  }
  m_lastGood = true;
  if (!result) return true;
  SatCalcResult& r = *result;
  // Marks what the selector does not ask for; the sub-point also stays at -1 when EciToGeodetic
  // fails.
  r.elevation = r.azimuth = r.elevationRate = r.angularMotion = -1;
  r.height = r.latitude = r.longitude = r.range = -1;
  r.illumination = -1;

  ObserverState own;
  // Selector 4 alone among 0 to 7 needs no observer. own is declared outside this block because
  // observer points to it until the end.
  if (!observer && (selector == 0 || selector == 1 || selector == 2 || selector == 3 || selector == 5 ||
                    selector == 6 || selector == 7)) {
    own.SetFromOptions(jd);
    observer = &own;
  }
  bool look = selector == 0 || selector == 1 || selector == 2 || selector == 3 || selector == 7;
  bool sub = selector == 1 || selector == 3 || selector == 4 || selector == 6;
  bool sun = selector == 2 || selector == 3 || selector == 5 || selector == 6 || selector == 7;
  if (look) CalcLookAngles(m_pos[0], m_pos[1], m_pos[2], m_vel[0], m_vel[1], m_vel[2], *observer, r);
  if (sub) {
    double g[4];
    if (EciToGeodetic(m_pos[0], m_pos[1], m_pos[2], jd, g)) {
      r.height = g[2];
      r.latitude = g[0] * kRadToDeg;
      r.longitude = g[1] * kRadToDeg;
    }
  }
  if (sun) {
    double sunPos[3], moonPos[3];
    CalcSunMoonGeocentric(jd, sunPos, moonPos);
    double obs[3] = {observer->x, observer->y, observer->z};
    r.illumination = CalcShadowState(obs, m_pos, sunPos, moonPos, r.sunAngle, SatelliteSettings().ShadowRule());
    r.sunSeparationRate = -1;
    if (selector == 7) {
      double obsVel[3] = {observer->vx, observer->vy, observer->vz};
      r.sunSeparationRate = CalcSeparationRate(obs, m_pos, sunPos, obsVel, m_vel);
    }
  }
  r.argLatitude = m_orbit.argLatitude;
  r.argPerigee = m_orbit.argPerigee;
  return true;
}

// Takes no lock and leaves m_lastJd and m_lastGood alone.
void CSGP4_SDP4::StoreState(const XYZ& p, const XYZ& v) {
  m_pos[0] = p.x;
  m_pos[1] = p.y;
  m_pos[2] = p.z;
  m_vel[0] = v.x;
  m_vel[1] = v.y;
  m_vel[2] = v.z;
}

SatEntryInfo CSGP4_SDP4::GetEntryInfo() const {
  return SatEntryInfo(m_fileName, m_norad, m_elsetNumber, m_epochText, m_epoch);
}

bool CSGP4_SDP4::GetElementLines(const wxString& directory, wxArrayString& lines) const {
  return GetTleElementLines(directory, GetEntryInfo(), lines);
}

// Answers only while the latest step was a successful Calc; the time is needed because the Earth
// turns beneath the satellite.
bool CSGP4_SDP4::GetSubPoint(double& latitude, double& longitude, double& height) const {
  std::lock_guard<SatObjectLock> guard(m_lock);
  if (!m_lastGood) return false;
  XYZ p(m_pos[0], m_pos[1], m_pos[2]);
  return EciToGeodeticDeg(p, m_lastJd, latitude, longitude, height);
}

// Does not consult m_lastGood: position and time belong together after a successful Calc, as in
// FindSatellitesInView, but not after Propagate.
void CSGP4_SDP4::GetLastState(XYZ& position, XYZ& velocity, double& jd) const {
  std::lock_guard<SatObjectLock> guard(m_lock);
  position = XYZ(m_pos[0], m_pos[1], m_pos[2]);
  velocity = XYZ(m_vel[0], m_vel[1], m_vel[2]);
  jd = m_lastJd;
}

double CSGP4_SDP4::GetPerigeeNow() const {
  std::lock_guard<SatObjectLock> guard(m_lock);
  return m_perigeeNow;
}

double CSGP4_SDP4::GetApogeeNow() const {
  std::lock_guard<SatObjectLock> guard(m_lock);
  return m_apogeeNow;
}

CSGP4_SDP4::Orbit CSGP4_SDP4::GetOrbit() const {
  std::lock_guard<SatObjectLock> guard(m_lock);
  return m_orbit;
}

// Locks the source alone, so the target must be an object no other thread can see yet. A new
// member has to be added here or clones lose it. The model state is copied in depth, which lets a
// clone step on another thread without disturbing the source.
void CSGP4_SDP4::CopyStateTo(CSGP4_SDP4& o) const {
  std::lock_guard<SatObjectLock> guard(m_lock);
  o.m_fileName = m_fileName;
  if (m_state) o.m_state.reset(new ModelState(*m_state));
  if (m_altElements) {
    o.m_altElements.reset(new double[8]);
    for (int i = 0; i < 8; ++i) o.m_altElements[i] = m_altElements[i];
  }
  o.SetEnabled(IsEnabled());
  o.m_deepSpaceFlag = m_deepSpaceFlag;
  o.m_isDeep = m_isDeep;
  o.m_name = m_name;
  o.m_designator = m_designator;
  o.m_epochText = m_epochText;
  o.m_epochDateText = m_epochDateText;
  o.m_epochDateTextMade = m_epochDateTextMade;
  o.m_norad = m_norad;
  o.m_ndot = m_ndot;
  o.m_bstar = m_bstar;
  o.m_incl = m_incl;
  o.m_node = m_node;
  o.m_ecc = m_ecc;
  o.m_argp = m_argp;
  o.m_mo = m_mo;
  o.m_no = m_no;
  o.m_epoch = m_epoch;
  o.m_stdMag = m_stdMag;
  o.m_apogeeEpoch = m_apogeeEpoch;
  o.m_perigeeEpoch = m_perigeeEpoch;
  o.m_orbitKnown = m_orbitKnown;
  o.m_elsetNumber = m_elsetNumber;
  o.m_perigeeNow = m_perigeeNow;
  o.m_apogeeNow = m_apogeeNow;
  o.m_orbit = m_orbit;
  for (int i = 0; i < 3; ++i) {
    o.m_pos[i] = m_pos[i];
    o.m_vel[i] = m_vel[i];
  }
  o.m_lastJd = m_lastJd;
  o.m_lastGood = m_lastGood;
  o.m_model = m_model;
  o.m_earthConstants = m_earthConstants;
}

// The empty texts give a bare object of the same class, which CopyStateTo then fills; no lines are
// parsed again.
std::unique_ptr<CSGP4_SDP4> CSGP4::Clone() const {
  std::unique_ptr<CSGP4_SDP4> p(new CSGP4(wxString(), wxString(), wxString()));
  CopyStateTo(*p);
  return p;
}

std::unique_ptr<CSGP4_SDP4> CSDP4::Clone() const {
  std::unique_ptr<CSGP4_SDP4> p(new CSDP4(wxString(), wxString(), wxString()));
  CopyStateTo(*p);
  return p;
}

// Returns null with the reason in error when the lines are refused, otherwise the object with
// error cleared. Success speaks for the lines only: how Init went is not examined.
std::unique_ptr<CSGP4_SDP4> MakeSatelliteFromTle(const std::string& name, const std::string& line1,
                                                 const std::string& line2, int model,
                                                 const EarthConstants* constants, bool checkChecksums,
                                                 std::string& error) {
  if (!CheckTwoLineElementSet(line1, line2, checkChecksums, error)) return nullptr;
  const wxString n = DecodeTextLine(name).Strip(wxString::both);
  std::unique_ptr<CSGP4_SDP4> sat;
  if (IsDeepSpaceTle(line2.c_str()))
    sat.reset(new CSDP4(n, line1, line2, CSGP4_SDP4::kFromBytes));
  else
    sat.reset(new CSGP4(n, line1, line2, CSGP4_SDP4::kFromBytes));
  // Must precede Init, where the revised variant reads the constants.
  sat->SetEarthConstants(constants);
  sat->Init(model);
  error.clear();
  return sat;
}

// The mean motion in radians per minute gives a period in seconds, accepted between 22 and 26
// hours: 0.004375 gives about 86170 s and passes. The limits on inclination and eccentricity are
// wide, so this means near-synchronous rather than strictly fixed. FindSatellitesInView judges
// such satellites by elevation at both ends, without the reach test.
bool IsGeostationary(const CSGP4_SDP4& sat) {
  double period = kTwoPi / (sat.GetMeanMotion() / 60.0);
  return period > 79200.0 && period < 93600.0 && std::fabs(sat.GetInclination() * kRadToDeg) < 20.0 &&
         sat.GetEccentricity() < 0.2;
}
