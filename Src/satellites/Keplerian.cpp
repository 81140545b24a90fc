#include "satellites/Keplerian.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "core/TextFile.h"
#include "core/TextUtils.h"
#include "satellites/EarthModel.h"

namespace {

constexpr double kSqrtMu = 631.348113;            // sqrt(km^3/s^2)
constexpr double kJ2Rate = -66063.41337340829;     // -3/2 J2 Re^2, km^2
constexpr double kJ2Short = 44042.27558227219;     // J2 Re^2, km^2
constexpr double kDecayPerigeeKm = 50.0;

double Wrap2Pi(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return a;
}

// One field of a table line and the byte where it begins.
struct Field {
  std::string text;
  size_t at = 0;
};

// Splits at every '|': the text before the first bar is field 0, and a bar at the very end adds no
// field.
std::vector<Field> SplitBars(const std::string& line) {
  std::vector<Field> fields;
  size_t start = 0;
  while (true) {
    size_t bar = line.find('|', start);
    if (bar == std::string::npos) {
      if (start < line.size()) fields.push_back(Field{line.substr(start), start});
      break;
    }
    fields.push_back(Field{line.substr(start, bar - start), start});
    start = bar + 1;
  }
  return fields;
}

bool IsFieldBlank(char c) { return c == ' ' || c == '\t'; }

// The whole field as one number, blanks around it allowed, read without regard to the locale: a
// decimal comma or a unit behind the number must not leave a part of it read as the value.
template <typename T>
bool WholeNumber(const std::string& text, T& out) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && IsFieldBlank(*p)) ++p;
  while (end > p && IsFieldBlank(end[-1])) --end;
  if (p < end && *p == '+') {
    ++p;  // from_chars takes '-' only
    if (p < end && *p == '-') return false;
  }
  if (p == end) return false;
  T v{};
  const auto r = std::from_chars(p, end, v);
  if (r.ec != std::errc() || r.ptr != end) return false;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(v)) return false;  // "inf", "nan"
  }
  out = v;
  return true;
}

// "%g" of the value, whatever the locale.
std::string FormatG(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  std::string out(text);
  std::replace(out.begin(), out.end(), ',', '.');
  return out;
}

// The names of the fields a message names, by their number in the line.
const char* const kFieldNames[] = {"",
                                   "NORAD number",
                                   "flag",
                                   "name",
                                   "date",
                                   "time",
                                   "",
                                   "",
                                   "semi-major axis",
                                   "period",
                                   "inclination",
                                   "right ascension of the node",
                                   "eccentricity",
                                   "argument of perigee",
                                   "argument of latitude",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "magnitude"};

}  // namespace

double KepPeriodOf(double semiMajorAxis) {
  return kTwoPi * std::sqrt(semiMajorAxis * semiMajorAxis * semiMajorAxis / kKepMu) / 60.0;
}

bool IsKepDataLine(const std::string& line) {
  return !line.empty() && line[0] == '|' && line.compare(0, 6, "|  NKO") != 0;
}

bool ParseKepLine(const std::string& line, KepElements& out, KepFault* fault) {
  if (!IsKepDataLine(line)) {
    if (fault) *fault = KepFault{0, 1, 1, "the line is no data line of a table: " + QuoteTextBytes(line)};
    return false;
  }
  const std::vector<Field> f = SplitBars(line);
  // Columns are characters of the line as it is shown (its bytes decoded as a text line's are).
  auto fail = [&](int index, const std::string& what) {
    if (!fault) return false;
    const Field& field = f[static_cast<size_t>(index)];
    const int first = TextColumnOf(line, field.at);
    const int last = std::max(first, TextColumnOf(line, field.at + field.text.size()) - 1);
    std::string name = "field " + std::to_string(index);
    if (index < static_cast<int>(sizeof(kFieldNames) / sizeof(kFieldNames[0])) && *kFieldNames[index])
      name += std::string(" (") + kFieldNames[index] + ")";
    *fault = KepFault{index, first, last, name + " " + what + ": " + QuoteTextBytes(field.text)};
    return false;
  };
  if (f.size() < 22) {
    if (fault) {
      const int end = TextColumnOf(line, line.size());
      *fault = KepFault{0, end, end, "the line has " + std::to_string(f.size()) + " fields, 22 expected"};
    }
    return false;
  }
  std::string dateTime = f[4].text + f[5].text;
  KepElements rec;
  if (!WholeNumber(f[1].text, rec.norad)) return fail(1, "is not a whole number");
  DateTimeFields when;
  if (!ParseKepDateTime(dateTime, when)) {
    // The date is the first eight characters of the two fields joined; it is the date's fault when
    // they are no date at midnight.
    const std::string& date = f[4].text;
    const bool dateOk = date.size() == 8 && date.find_first_not_of("0123456789") == std::string::npos &&
                        IsCalendarDateTime(std::stoi(date.substr(4, 4)), std::stoi(date.substr(2, 2)),
                                           std::stoi(date.substr(0, 2)), 0, 0, 0);
    return dateOk ? fail(5, "is no time hhmmss with an optional fraction of a second") : fail(4, "is no date DDMMYYYY");
  }
  // In the order the table's reader has always read them; each a number of its own.
  double v[20] = {};
  for (int index : {6, 7, 8, 12, 10, 11, 13, 14, 9, 18, 19}) {
    if (!WholeNumber(f[static_cast<size_t>(index)].text, v[index])) return fail(index, "is not a number");
  }
  bool flag;
  if (!ParseStdBool(f[2].text, flag)) return fail(2, "is neither true nor false nor a number");
  for (int index : {15, 16}) {
    if (!WholeNumber(f[static_cast<size_t>(index)].text, v[index])) return fail(index, "is not a number");
  }
  // Values no orbit has would reach the propagator as a division by zero or the root of a negative
  // number, and every position after them would be no number at all. So would sizes that no orbit
  // of the Earth has: the propagation divides by the square of the semi-latus rectum and raises the
  // axis to the power 3/2, which a subnormal or a huge axis takes beyond what a double holds.
  if (!(v[8] >= kKepMinSemiMajorAxis && v[8] <= kKepMaxSemiMajorAxis))
    return fail(8, "must be from " + FormatG(kKepMinSemiMajorAxis) + " to " + FormatG(kKepMaxSemiMajorAxis) + " km");
  if (!(v[12] >= 0.0 && v[12] < 1.0)) return fail(12, "must be at least 0 and below 1");
  // The mean motion is 2 pi divided by the period: a subnormal period makes it infinite, a huge one
  // so small that what is worked out from it (the axis, the revolutions per day) is not finite.
  // Periods from those of the smallest to those of the largest orbit taken are sound.
  if (v[9] > 0.0 && !(v[9] >= KepPeriodOf(kKepMinSemiMajorAxis) && v[9] <= KepPeriodOf(kKepMaxSemiMajorAxis)))
    return fail(9, "must be from " + FormatG(KepPeriodOf(kKepMinSemiMajorAxis)) + " to " +
                       FormatG(KepPeriodOf(kKepMaxSemiMajorAxis)) + " minutes, or 0 for none");
  rec.designator = 0;
  rec.epoch = DateTimeFieldsToJd(when);
  rec.field6 = v[6] * kDegToRad;
  rec.field7 = v[7];
  rec.semiMajorAxis = v[8];
  rec.eccentricity = v[12];
  rec.inclination = v[10] * kDegToRad;
  rec.node = v[11] * kDegToRad;
  rec.argPerigee = v[13] * kDegToRad;
  rec.argLatitude = v[14] * kDegToRad;
  rec.period = v[9];
  rec.field18 = v[18];
  rec.magnitude = v[19];
  rec.epochText = dateTime;
  rec.noPropagation = 0;
  out = rec;
  return true;
}

void KepPerifocalVectors(double w, double o, double i, double p[3], double q[3]) {
  double cw = std::cos(w), sw = std::sin(w), co = std::cos(o), so = std::sin(o), ci = std::cos(i), si = std::sin(i);
  p[0] = cw * co - ci * sw * so;
  p[1] = cw * so + ci * sw * co;
  p[2] = sw * si;
  q[0] = -sw * co - cw * so * ci;
  q[1] = cw * co * ci - sw * so;
  q[2] = cw * si;
}

void KepShortPeriodJ2(double& a, double& e, double& i, double& node, double& argp, double& u, bool add) {
  double xi = e * std::cos(argp), eta = e * std::sin(argp);
  double p = a * (1.0 - e * e);
  double k = kJ2Rate / (p * p);
  double r = p / (1.0 + e * std::cos(u - argp));
  double s = std::sin(i), c = std::cos(i);
  double s1 = std::sin(u), s2 = std::sin(2 * u), s3 = std::sin(3 * u), s4 = std::sin(4 * u), s5 = std::sin(5 * u);
  double c1 = std::cos(u), c2 = std::cos(2 * u), c3 = std::cos(3 * u), c4 = std::cos(4 * u), c5 = std::cos(5 * u);
  double s2i = s * s, xi2 = xi * xi, eta2 = eta * eta, xe = xi * eta;

  double da = a * a * kJ2Short / (r * r * r) * (1.0 - 3.0 * s2i * s1 * s1);
  double di = -k / 2.0 * s * c * (c2 + xi * c1 - eta * s1 + (eta * s3 + xi * c3) / 3.0);
  double dnode = k * c * (xi * s1 / 2.0 - s2 / 2.0 - 1.5 * eta * c1 - (xi * s3 - eta * c3) / 6.0);
  double du = k * (7.0 * c * c - 1.0) * s2 / 12.0;
  double dxi = -k * (s2i * (xe * s1 / 4.0 - (1.25 - 0.375 * xi2 + 3.125 * eta2) * c1 + xi * c2 / 2.0 - 2.0 * eta * s2 +
                            (11.0 * xi2 + 28.0 + 25.0 * eta2) * c3 / 48.0 - 7.0 * xe * s3 / 24.0 + 0.375 * xi * c4 +
                            0.375 * eta * s4 + (xi2 - eta2) * c5 / 16.0 + xe * s5 / 8.0) +
                     (xi * c2 / 2.0 + (1.0 + xi2 / 4.0 + 2.25 * eta2) * c1 - xe * s1 + eta * s2 +
                      (xi2 - 3.0 * eta2) * c3 / 12.0 + xe * s3 / 3.0));
  double deta = -k * (s2i * (3.25 * xe * c1 - (1.125 * (xi2 + eta2) + 1.75) * s1 + 2.0 * eta * c2 + xi * s2 / 2.0 +
                             5.0 * xe * c3 / 24.0 + (13.0 * xi2 + 28.0 + 23.0 * eta2) * s3 / 48.0 - 0.375 * eta * c4 +
                             0.375 * xi * s4 - xe * c5 / 8.0 + (xi2 - eta2) * s5 / 16.0) +
                      ((1.0 - 1.25 * xi2 + 0.25 * eta2) * s1 - 2.0 * xe * c1 - eta * c2 / 2.0 - (xi2 + eta2) * s3 / 12.0));
  double sign = add ? 1.0 : -1.0;
  a += sign * da;
  i += sign * di;
  node += sign * dnode;
  u += sign * du;
  xi += sign * dxi;
  eta += sign * deta;
  e = std::sqrt(xi * xi + eta * eta);
  argp = std::atan(eta / xi);
  if (xi < 0.0) argp += kPi;
}

void PropagateKep(const KepElements& rec, double jd, XYZ& position, XYZ& velocity) {
  if (rec.noPropagation) return;
  double t = (jd - rec.epoch) * 86400.0;
  double a = rec.semiMajorAxis, e = rec.eccentricity, i = rec.inclination, node = rec.node, w = rec.argPerigee;
  double u = rec.argLatitude;
  KepShortPeriodJ2(a, e, i, node, w, u, false);
  double e0 = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan((u - w) / 2.0));
  double m0 = e0 - e * std::sin(e0);
  if (m0 < 0.0) m0 += kTwoPi;
  double n = kSqrtMu / (a * std::sqrt(a));
  double m = m0 + n * t;
  double p = a * (1.0 - e * e);
  double k = kJ2Rate / (p * p);
  double ci = std::cos(i);
  node += n * t * k * ci;
  w -= n * t * (5.0 * ci * ci - 1.0) * k / 2.0;
  m = std::fmod(m, kTwoPi);
  double ea = m;
  for (int pass = 0; pass < 100; ++pass) {
    double d = (ea - e * std::sin(ea) - m) / (1.0 - e * std::cos(ea));
    if (d > 1.0) d = 1.0;
    if (d < -1.0) d = -1.0;
    ea -= d;
    if (std::fabs(d) <= 1e-10) break;
  }
  u = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(ea / 2.0)) + w;
  KepShortPeriodJ2(a, e, i, node, w, u, true);
  ea = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan((u - w) / 2.0));
  double r = a * (1.0 - e * std::cos(ea));
  double cn = std::cos(node), sn = std::sin(node), cu = std::cos(u), su = std::sin(u);
  ci = std::cos(i);
  double si = std::sin(i);
  position = XYZ(r * (cn * cu - sn * ci * su), r * (sn * cu + cn * ci * su), r * si * su);
  double transverse = kSqrtMu * std::sqrt(a * (1.0 - e * e)) / r;
  double radial = kSqrtMu * std::sqrt(a) * e * std::sin(ea) / r;
  XYZ tdir(-cn * su - sn * ci * cu, -sn * su + cn * ci * cu, si * cu);
  velocity = tdir * transverse + position * (radial / r);
}

double KepTimeSincePerigee(double xi, double eta, double a, double u, double mu) {
  double e2 = xi * xi + eta * eta;
  double beta = std::sqrt(std::fabs(1.0 - e2));
  double c = 1.0 / (1.0 + beta);
  double rho = xi + c * e2;
  double delta = std::atan2(c * (eta * (1.0 - std::cos(u)) + rho * std::sin(u)),
                            c * (xi + rho * std::cos(u) + eta * std::sin(u)) + 1.0);
  double f = u - 2.0 * delta;
  return std::sqrt(a * a * a / mu) *
         (f - std::sin(f) * (xi + e2) / (1.0 + xi) - (1.0 - std::cos(f)) * eta * beta / (1.0 + xi));
}

bool CalcOsculatingElements(const XYZ& rv, const XYZ& vv, OsculatingElements& out, double mu) {
  double r = rv.Length();
  double v2 = vv.LengthSquared();
  if (!(r > 0.0) || !std::isfinite(r) || !std::isfinite(v2)) return false;
  double rdotv = rv.x * vv.x + rv.y * vv.y + rv.z * vv.z;
  double rdot = rdotv / r;
  double h2 = r * r * v2 - rdotv * rdotv;
  // Purely radial motion has no orbital plane: every angle below would divide by h = 0.
  if (!(h2 > 0.0)) return false;
  double p = h2 / mu;
  double h = std::sqrt(h2);
  double a = 1.0 / (2.0 / r - v2 / mu);
  double cosi = (rv.x * vv.y - rv.y * vv.x) / h;
  if (cosi > 1.0) cosi = 1.0;
  if (cosi < -1.0) cosi = -1.0;
  double sini = std::sqrt(1.0 - cosi * cosi);
  double ecosv = p / r - 1.0;
  double esinv = p * rdot / h;
  double xi, eta, node, u;
  if (std::fabs(cosi) > 0.999999999999999) {
    cosi = cosi > 0.0 ? 1.0 : -1.0;
    xi = ecosv;
    eta = -esinv;
    node = std::atan2(rv.y, rv.x);
    u = 0.0;
  } else {
    double sinu = rv.z / (r * sini);
    double cosu = (r * vv.z - rdot * rv.z) / (h * sini);
    xi = esinv * sinu + ecosv * cosu;
    eta = ecosv * sinu - esinv * cosu;
    node = std::atan2(cosu * rv.y - sinu * cosi * rv.x, sinu * cosi * rv.y + cosu * rv.x);
    u = std::atan2(sinu, cosu);
  }
  node = Wrap2Pi(node);
  u = Wrap2Pi(u);
  double argp = Wrap2Pi(std::atan2(eta, xi));
  double a3mu = a * a * a / mu;
  if (!(a3mu >= 0.0) || !std::isfinite(a3mu)) return false;
  out.a = a;
  out.e = std::sqrt(xi * xi + eta * eta);
  out.i = std::acos(cosi);
  out.node = node;
  out.argp = argp;
  out.period = std::sqrt(a3mu) * kTwoPi / 60.0;
  out.argLatitude = u;
  out.timeSincePerigee = KepTimeSincePerigee(xi, eta, a, u, mu);
  out.sinI = sini;
  out.cosI = cosi;
  out.position = rv;
  out.velocity = vv;
  return true;
}

CKEP::CKEP(const KepElements& rec) : CSGP4_SDP4(wxString(), wxString(), wxString()), m_rec(rec) {
  m_name = wxString::Format("%d", rec.norad);
  m_designator = FormatKepDesignator(rec.designator);
  m_epochText = DecodeTextLine(rec.epochText);
  m_norad = rec.norad;
  m_incl = rec.inclination;
  m_node = rec.node;
  m_ecc = rec.eccentricity;
  m_argp = rec.argPerigee;
  m_epoch = rec.epoch;
  m_epochDateTextMade = false;  // made from the epoch when first asked
  m_ndot = 0.0;
  m_bstar = 0.0;
  m_no = rec.period > 0.0 ? kTwoPi / rec.period : 0.0;
  m_stdMag = rec.magnitude;
  m_elsetNumber = 0;
  // The table gives the argument of latitude; the mean anomaly follows from it on the osculating
  // ellipse.
  double e = rec.eccentricity;
  if (e >= 0.0 && e < 1.0) {
    double ea = 2.0 * std::atan(std::sqrt((1.0 - e) / (1.0 + e)) * std::tan((rec.argLatitude - rec.argPerigee) / 2.0));
    m_mo = Wrap2Pi(ea - e * std::sin(ea));
  }
  double a = rec.semiMajorAxis;
  m_apogeeEpoch = m_apogeeNow = a * (1.0 + e) - g_earthRadius;
  m_perigeeEpoch = m_perigeeNow = a * (1.0 - e) - g_earthRadius;
  m_deepSpaceFlag = rec.period >= 225.0;
}

void CKEP::Init(int /*model*/) {
  std::lock_guard<SatObjectLock> guard(m_lock);
  double p[3], q[3];
  KepPerifocalVectors(m_rec.argPerigee, m_rec.node, m_rec.inclination, p, q);
  m_rec.px = p[0];
  m_rec.py = p[1];
  m_rec.pz = p[2];
  m_rec.qx = q[0];
  m_rec.qy = q[1];
  m_rec.qz = q[2];
  ProbeEpoch();
}

bool CKEP::GetElementLines(const wxString& directory, wxArrayString& lines) const {
  return GetKepElementLines(directory, GetEntryInfo(), lines);
}

std::unique_ptr<CSGP4_SDP4> CKEP::Clone() const {
  std::unique_ptr<CKEP> p(new CKEP(m_rec));
  CopyStateTo(*p);
  return p;
}

int CKEP::Step(double jd, double /*minutes*/, bool /*decayRule*/) {
  XYZ position, velocity;
  PropagateKep(m_rec, jd, position, velocity);
  StoreState(position, velocity);
  OsculatingElements o;
  if (!CalcOsculatingElements(position, velocity, o, kKepMu)) return 1;
  m_orbit.node = o.node;
  m_orbit.sinNode = std::sin(o.node);
  m_orbit.cosNode = std::cos(o.node);
  m_orbit.inclination = o.i;
  m_orbit.sinIncl = o.sinI;
  m_orbit.cosIncl = o.cosI;
  m_orbit.argLatitude = o.argLatitude;
  m_orbit.argPerigee = o.argp;
  m_orbit.sinArgp = std::sin(o.argp);
  m_orbit.cosArgp = std::cos(o.argp);
  m_orbit.eccentricity = o.e;
  m_perigeeNow = o.a * (1.0 - o.e) - g_earthRadius;
  m_apogeeNow = o.a * (1.0 + o.e) - g_earthRadius;
  if (m_perigeeNow < kDecayPerigeeKm) return 6;
  return 0;
}
