#pragma once
// Flare mirrors: the flat reflecting surfaces of a satellite by NORAD number, the flare geometry of one
// mirror at one instant, the mirror file Data/flares.dat and the Iridium status list.
//
// Angles are radians in memory and degrees in files and on screen; positions and velocities are km and
// km/s in the propagators' inertial frame (x, y in the equator, z polar).
#include <wx/string.h>

#include <map>
#include <vector>

#include "core/XYZ.h"

class BodyPlaceReader;
struct GroundFootprint;

// The angles of a mirror, degrees: its two angles at most a turn either way, the largest angle at which
// it flares from 0 to a half turn.
constexpr double kMirrorAngleLimitDeg = 360.0;
constexpr double kLargestFlareAngleLimitDeg = 180.0;

// 3 x 3 matrix in row order.
class CMatrix3 {
 public:
  double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

  double& At(int row, int column) { return m[3 * row + column]; }
  double At(int row, int column) const { return m[3 * row + column]; }
  void SetColumns(const XYZ& c0, const XYZ& c1, const XYZ& c2);
  void Transpose();
  void Assign(const CMatrix3& other) { *this = other; }
  void SetReflectX();  // diag(-1, 1, 1)
  CMatrix3 operator*(const CMatrix3& o) const;
  XYZ operator*(const XYZ& v) const;
};

class CMirror {
 public:
  // Empty name, saved; the angles and the status are set by ParseLine or a grid before use.
  CMirror() = default;
  CMirror(const wxString& name, double angle1, double angle2, double maxangle, bool saved);
  virtual ~CMirror() = default;
  CMirror(const CMirror&) = default;
  CMirror& operator=(const CMirror&) = default;

  // The reflected Sun vector (not normalised). sun is the Sun's geocentric position with the polar
  // axis second, as CPlanet::CalcGeocentricXYZ gives it.
  XYZ ReflectSunDirection(XYZ satPosition, XYZ satVelocity, XYZ sun) const;
  // Angle (radians) between the reflected sunlight and the line from the observer to the satellite:
  // 0 when the reflection points straight at the observer. The unit reflected direction (pointing back
  // along the reflected light, towards where it comes from) goes to out when given.
  double CalcFlareAngle(XYZ satPosition, XYZ satVelocity, XYZ observer, XYZ sun, XYZ* out = nullptr) const;
  void RebuildRotation();

  wxString GetName() const { return name; }
  double GetMaxAngle() const { return maxangle; }

  // A line of Data/flares.dat: NORAD number, name, angle1, angle2, maxangle in degrees and an optional
  // status. False (mirror unusable) when it does not read or an angle lies beyond its limit
  // (kMirrorAngleLimitDeg, kLargestFlareAngleLimitDeg).
  bool ParseLine(const wxString& line, int& norad);
  wxString FormatLine(int norad) const;
  // What a line of the file holds, as a message about a line that does not read names it.
  static const char* const kLineForm;

  CMatrix3 rotation;     // Rz(angle2) Ry(angle1)
  double angle1 = 0.0;   // tilt of the normal towards the Earth, radians
  double angle2 = 0.0;   // azimuth of the normal from along-track towards the orbit normal, radians
  double maxangle = 0.0;  // radians
  wxString name;
  bool status = true;
  bool saved = true;  // false for the built-in mirrors, which are never written
};

// A mirror with its flare at one instant.
class CMirrorFlare : public CMirror {
 public:
  explicit CMirrorFlare(const CMirror& mirror);

  // The flare of this mirror for satellite index at jd; unchanged when the satellite cannot be
  // computed.
  void Update(int satIndex, double jd);

  double flareangle = 0.0;  // radians
  wxString flarelat, flarelon;  // "---" when the reflected ray misses the Earth
  bool visible = false;
};

using MirrorTable = std::map<int, std::vector<CMirror>>;

// Empty lines, comment lines and lines that do not read are skipped. False (table unchanged) when the
// file cannot be read; `readError` then says why when the file is there.
bool LoadMirrorFile(const wxString& path, MirrorTable& table, wxString* readError = nullptr);
// Writes the saved mirrors into the file as SaveNoradTableFile does (satellites/NoradTableFile.h):
// comments and unchanged lines stay as they stand. False (old file kept) on failure, with the file and
// the reason in `error`.
bool SaveMirrorFile(const wxString& path, const MirrorTable& table, wxString* error = nullptr);

// The three mirrors every satellite of the Iridium status list carries (names translated).
std::vector<CMirror> BuiltInIridiumMirrors();

class IridiumStatusList {
 public:
  struct Entry {
    int norad;
    char status;  // 0 when the line gives none
  };
  // Empty; then Load of the default file.
  IridiumStatusList();
  explicit IridiumStatusList(const wxString& path);
  // NORAD number in columns 1-5, status character in column 7. False when the file cannot be read;
  // `readError` (when given) then says why when the file is there, as for the other data files.
  bool Load(const wxString& path = "Data/iridium_status.dat", wxString* readError = nullptr);
  bool Contains(int norad) const;
  wxString GetStatusText(int norad) const;
  bool IsLoaded() const { return loaded; }

  std::vector<Entry> entries;
  bool loaded = false;
};

// The flare of a mirror of satellite index at jd (UT), for the observer of the settings: the flare
// angle (radians), and where the reflected ray meets the Earth (geodetic latitude, longitude 0-360,
// degrees; hit false when it misses). False, outputs untouched, when the satellite cannot be computed.
bool CalcFlareCentre(int satIndex, double jd, const CMirror& mirror, double& flareAngle, double& latitude,
                     double& longitude, bool& hit);

// The patch of ground the mirror's beam lights at jd: a cone of the mirror's maximum flare angle around
// the reflected ray (see GroundFootprint), with the flare angle as for CalcFlareCentre. True whenever the
// satellite can be computed, whether or not the beam meets the Earth; false, outputs untouched, otherwise.
bool CalcFlareFootprint(int satIndex, double jd, const CMirror& mirror, double& flareAngle,
                        GroundFootprint& footprint);

// The Sun's geocentric direction as the mirrors take it (polar axis second); read from the table of
// its places when one is given that holds the instant (a reader of a search's BodyPlaceTable).
XYZ FlareSunVector(double jd, BodyPlaceReader* sunPlaces = nullptr);
