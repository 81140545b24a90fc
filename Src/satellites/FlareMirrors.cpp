/*
 * Works out how the flat mirrors of a satellite throw sunlight at the observer and onto the
 * ground, and reads and writes the mirror and status lines behind that. CalcFlareCentre and
 * CalcFlareFootprint both go through FlareRay, which takes satellite, observer and Sun at one
 * instant and hands them to the mirror's CalcFlareAngle; the ray it returns is then met with the
 * Earth or widened to a patch. A mirror keeps a rotation matrix made from its two angles, so code
 * that changes angle1 or angle2 must call RebuildRotation before the next calculation.
 * IridiumStatusList stands apart from this geometry.
 */
#include "satellites/FlareMirrors.h"

#include <wx/arrstr.h>

#include <cmath>
#include <memory>

#include "astro/AngleMath.h"
#include "astro/BodyPlaceTable.h"
#include "astro/Planet.h"
#include "astro/RayEarth.h"
#include "core/BootLog.h"
#include "core/CoreSettings.h"
#include "core/FileUtils.h"
#include "core/TextUtils.h"
#include "satellites/MirrorAnalysis.h"
#include "satellites/NoradTableFile.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"

namespace {

double Dot(const XYZ& a, const XYZ& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

XYZ Unit(XYZ v) {
  v.Normalize();
  return v;
}

// A number from lowest to highest, not one too near 0 to be a number of its own.
bool ReadAngle(const wxString& text, double lowest, double highest, double& out) {
  double v = 0.0;
  // The range test is negated as a whole so that a NaN, which fails every comparison, is refused
  // too. out keeps its old value on any refusal.
  if (!WholeTextToDouble(text, v) || !(v >= lowest && v <= highest) || std::fpclassify(v) == FP_SUBNORMAL) return false;
  out = v;
  return true;
}

// A name is one blank-separated word of the file: blanks inside it become "_", and an empty name is
// written as "_" so that the angles stay in their places.
wxString FileWord(const wxString& name) {
  wxString word = name;
  word.Trim(true).Trim(false);
  for (wxString::iterator it = word.begin(); it != word.end(); ++it) {
    if (*it == ' ' || *it == '\t') *it = '_';
  }
  return word.empty() ? wxString("_") : word;
}

}  // namespace

void CMatrix3::SetColumns(const XYZ& c0, const XYZ& c1, const XYZ& c2) {
  const XYZ* c[3] = {&c0, &c1, &c2};
  for (int col = 0; col < 3; ++col) {
    At(0, col) = c[col]->x;
    At(1, col) = c[col]->y;
    At(2, col) = c[col]->z;
  }
}

// In place: the three pairs mirrored across the diagonal change places. For an orthonormal matrix
// the result is also its inverse, which ReflectSunDirection relies on.
void CMatrix3::Transpose() {
  std::swap(m[1], m[3]);
  std::swap(m[2], m[6]);
  std::swap(m[5], m[7]);
}

// Starts again from the identity, so whatever the matrix held before does not matter.
void CMatrix3::SetReflectX() {
  *this = CMatrix3();
  m[0] = -1.0;
}

// The result is built in a matrix of its own, so an operand may also be the target, as in a = a *
// b.
CMatrix3 CMatrix3::operator*(const CMatrix3& o) const {
  CMatrix3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.At(i, j) = At(i, 0) * o.At(0, j) + At(i, 1) * o.At(1, j) + At(i, 2) * o.At(2, j);
  return r;
}

XYZ CMatrix3::operator*(const XYZ& v) const {
  return XYZ(m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
             m[6] * v.x + m[7] * v.y + m[8] * v.z);
}

CMirror::CMirror(const wxString& name_, double angle1_, double angle2_, double maxangle_, bool saved_)
    : angle1(angle1_), angle2(angle2_), maxangle(maxangle_), name(name_), status(true), saved(saved_) {
  RebuildRotation();
}

// Ry acts first and Rz second. The first column of the product is the mirror normal in the orbit
// frame: (cos angle1 cos angle2, cos angle1 sin angle2, -sin angle1). With 40 and 0 degrees that
// is (0.766, 0, -0.643), ahead and down towards the Earth.
void CMirror::RebuildRotation() {
  const double c1 = std::cos(angle1), s1 = std::sin(angle1), c2 = std::cos(angle2), s2 = std::sin(angle2);
  CMatrix3 ry, rz;
  ry.m[0] = c1, ry.m[2] = s1, ry.m[6] = -s1, ry.m[8] = c1;
  rz.m[0] = c2, rz.m[1] = -s2, rz.m[3] = s2, rz.m[4] = c2;
  rotation = rz * ry;
}

// Builds the orbit frame from velocity, orbit normal and outward direction, turns it by the
// mirror's rotation and reflects the Sun vector in the plane across the resulting normal. Position
// and velocity must not be parallel, since their cross product gives the frame its second axis.
XYZ CMirror::ReflectSunDirection(XYZ satPosition, XYZ satVelocity, XYZ sun) const {
  const XYZ p = Unit(satPosition), v = Unit(satVelocity);
  // Normalised, so that the frame stays orthonormal (and the matrix below a true reflection) when the
  // velocity is not perpendicular to the radius, as on an eccentric orbit.
  const XYZ e2 = Unit(p.Cross(v));  // orbit normal
  const XYZ e3 = Unit(v.Cross(e2));  // outward, close to p
  CMatrix3 frame;
  frame.SetColumns(v, e2, e3);
  const CMatrix3 a = frame * rotation;
  CMatrix3 flip, at = a;
  flip.SetReflectX();
  at.Transpose();
  // Read from the right: into the mirror's own axes, negate the part along the normal, and back
  // again. With both angles 0 the normal is v, so a Sun straight ahead along v comes out as -v,
  // while the light itself leaves along +v.
  const CMatrix3 reflect = a * flip * at;
  // y and z change places because the Sun vector has its polar axis second and the satellite frame
  // has it third.
  return reflect * XYZ(sun.x, sun.z, sun.y);
}

double CMirror::CalcFlareAngle(XYZ satPosition, XYZ satVelocity, XYZ observer, XYZ sun, XYZ* out) const {
  const XYZ d = Unit(ReflectSunDirection(satPosition, satVelocity, sun));
  if (out) *out = d;
  // Runs from observer to satellite, against the light that reaches the observer, to match d,
  // which also points back along the light.
  const XYZ w = Unit(satPosition - observer);
  // Rounding can put the cosine of two unit vectors a little past 1.
  return SafeAcos(Dot(d, w));
}

const char* const CMirror::kLineForm = "NORAD number, name, angle1, angle2, largest flare angle [status]";

// The members and norad are set only once all the required words have been read, so a refused line
// leaves the mirror as it was. The saved flag is not touched.
bool CMirror::ParseLine(const wxString& line, int& norad) {
  wxArrayString items = Tokenize(line, " ");
  if (items.size() < 5) return false;
  int number = 0;
  double a1 = 0, a2 = 0, am = 0;
  const double turn = kMirrorAngleLimitDeg;
  if (!WholeTextToInt(items[0], number) || !ReadAngle(items[2], -turn, turn, a1) ||
      !ReadAngle(items[3], -turn, turn, a2) || !ReadAngle(items[4], 0.0, kLargestFlareAngleLimitDeg, am))
    return false;
  int st = 1;
  // A missing or unreadable status counts as on; a number turns the mirror off when it is 0 or
  // below.
  status = items.size() < 6 || !WholeTextToInt(items[5], st) || st > 0;
  norad = number;
  name = items[1];
  angle1 = a1 * kDegToRad;
  angle2 = a2 * kDegToRad;
  maxangle = am * kDegToRad;
  RebuildRotation();
  return true;
}

// The counterpart of ParseLine: a mirror "left panel" at 40, 120 and 5 degrees for number 24793
// gives "24793 left_panel 40 120 5 1". %g keeps six significant digits, so finer angles are
// rounded in the file.
wxString CMirror::FormatLine(int norad) const {
  return wxString::Format("%d %s %g %g %g %d", norad, FileWord(name), angle1 * kRadToDeg, angle2 * kRadToDeg,
                          maxangle * kRadToDeg, status ? 1 : 0);
}

CMirrorFlare::CMirrorFlare(const CMirror& mirror) : CMirror(mirror) {
  // A copy of a built-in mirror arrives with false here; setting it lets SaveMirrorFile write the
  // copy.
  saved = true;
  RebuildRotation();
}

// Works in locals first, so a failed calculation leaves the previous flare standing. visible says
// only that the central ray meets the Earth; flareangle is not compared with maxangle here.
void CMirrorFlare::Update(int satIndex, double jd) {
  double angle = 0, lat = 0, lon = 0;
  bool hit = false;
  if (!CalcFlareCentre(satIndex, jd, *this, angle, lat, lon, hit)) return;
  flareangle = angle;
  visible = hit;
  if (!hit) {
    flarelat = flarelon = "---";
    return;
  }
  // Longitude arrives as 0 to 360 and is shown as -180 to 180, so 350 becomes -10.
  SatelliteSettings().FormatLatLon(lat, Normalize180(lon), "%g", flarelat, flarelon);
}

bool LoadMirrorFile(const wxString& path, MirrorTable& table, wxString* readError) {
  return LoadNoradTableFile(path, table, readError);
}

bool SaveMirrorFile(const wxString& path, const MirrorTable& table, wxString* error) {
  // The predicate holds back mirrors whose saved flag is false.
  return SaveNoradTableFile(path, table, [](const CMirror& mirror) { return mirror.saved; }, error);
}

// All three share a tilt of 40 degrees and a largest flare angle of 5; their azimuths 240, 120 and
// 0 stand a third of a turn apart. Names are translated at each call.
std::vector<CMirror> BuiltInIridiumMirrors() {
  auto tr = [](const char* key) { return StdToWxString(CoreSettings().Translate(key)); };
  return {CMirror(tr("Iridium_mirror_r"), 40 * kDegToRad, 240 * kDegToRad, 5 * kDegToRad, false),
          CMirror(tr("Iridium_mirror_l"), 40 * kDegToRad, 120 * kDegToRad, 5 * kDegToRad, false),
          CMirror(tr("Iridium_mirror_f"), 40 * kDegToRad, 0.0, 5 * kDegToRad, false)};
}

// The constructors record the result in loaded; Load itself does not set it.
IridiumStatusList::IridiumStatusList() { loaded = Load(); }

IridiumStatusList::IridiumStatusList(const wxString& path) { loaded = Load(path); }

// Appends to entries without clearing them, so a second call adds to the first. A file that can be
// read gives true even if no line in it is usable.
bool IridiumStatusList::Load(const wxString& path, wxString* readError) {
  wxArrayString lines;
  if (!ReadTextFileLines(path, lines, readError)) return false;
  SkippedLines skipped(path, nullptr, true);
  for (size_t i = 0; i < lines.size(); ++i) {
    wxString line = lines[i];
    line.Trim(true).Trim(false);
    if (line.empty() || IsCommentLine(line)) continue;
    const wxString head = line.Left(5);
    int norad = 0;
    // Columns count from the first non-blank character, as the line is already trimmed. A blank
    // among the first five means the number is not five characters wide, and the line is skipped.
    if (line.length() < 5 || head.find_first_of(" \t") != wxString::npos || !WholeTextToInt(head, norad)) {
      skipped.Skip(i + 1, [&] {
        return WhyWithLine("no NORAD number in columns 1-5", line);
      });
      continue;
    }
    char status = 0;
    // "24793 T" gives status T from index 6, while "24793" alone leaves 0. A character outside
    // ASCII becomes '?', since the entry holds a single char.
    if (line.length() >= 7) {
      wxUniChar c = line[6];
      status = c.IsAscii() ? static_cast<char>(c.GetValue()) : '?';
    }
    entries.push_back(Entry{norad, status});
  }
  return true;
}

bool IridiumStatusList::Contains(int norad) const {
  for (const Entry& e : entries)
    if (e.norad == norad) return true;
  return false;
}

// The first entry wins when a number occurs twice. Empty text means either an unknown number or an
// entry without status; Contains tells them apart.
wxString IridiumStatusList::GetStatusText(int norad) const {
  for (const Entry& e : entries) {
    if (e.norad != norad) continue;
    return e.status ? wxString(wxUniChar(e.status)) : wxString();
  }
  return wxString();
}

XYZ FlareSunVector(double jd, BodyPlaceReader* sunPlaces) {
  CSun sun;
  return BodyGeocentricXYZ(sunPlaces, sun, jd);
}

namespace {
// Position of satellite index at jd and the direction of the ray its mirror reflects towards the
// observer's side; false when the satellite cannot be computed.
bool FlareRay(int satIndex, double jd, const CMirror& mirror, double& flareAngle, XYZ& position, XYZ& reflected) {
  CSatDatabase* db = g_satDatabase;
  // Tested before GetSat is dereferenced; a missing database counts like an index out of range.
  if (!db || satIndex < 0 || satIndex >= db->GetSatCount()) return false;
  XYZ velocity;
  ObserverState observer(jd);
  SatCalcResult result;
  // Must come before the flare angle, which needs the position and velocity filled in here; on
  // failure flareAngle and reflected are not written.
  if (!SatelliteStateAt(*db->GetSat(satIndex), jd, observer, position, velocity, result)) return false;
  flareAngle = mirror.CalcFlareAngle(position, velocity, observer.GetPosition(), FlareSunVector(jd), &reflected);
  return true;
}
}  // namespace

bool CalcFlareCentre(int satIndex, double jd, const CMirror& mirror, double& flareAngle, double& latitude,
                     double& longitude, bool& hit) {
  XYZ position, reflected;
  if (!FlareRay(satIndex, jd, mirror, flareAngle, position, reflected)) return false;
  // A miss is still a success for the return value, so callers must look at hit before using the
  // coordinates.
  hit = RayEarthIntersection(jd, position, reflected, latitude, longitude);
  return true;
}

bool CalcFlareFootprint(int satIndex, double jd, const CMirror& mirror, double& flareAngle,
                        GroundFootprint& footprint) {
  XYZ position, reflected;
  if (!FlareRay(satIndex, jd, mirror, flareAngle, position, reflected)) return false;
  // The footprint may find no ground at all (the beam passes the Earth); the geometry still holds.
  footprint.Compute(jd, mirror.GetMaxAngle(), position, reflected);
  return true;
}
