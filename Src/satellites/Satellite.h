#pragma once
// One satellite: one element set with its propagator. CSGP4 (near-Earth) and CSDP4 (deep-space) are
// made from two-line element sets; every object is computed through Calc, which propagates to an
// instant and fills a SatCalcResult for an observer.
//
// Calc writes the object's last state (position, velocity, orbit, the deep-space integrator), so each
// object carries a lock: the views on the GUI thread and the search workers may compute the same
// satellite, and each Calc (and each read of the last state) happens under it. A caller that wants a
// state of its own for a long run makes a copy with Clone().
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "core/XYZ.h"
#include "satellites/ElementFiles.h"
#include "satellites/EarthModel.h"
#include "satellites/ObserverState.h"
#include "satellites/SgpCore.h"

// Everything a calculation can give; a field the selector did not ask for holds -1.
struct SatCalcResult {
  double elevation;        // degrees
  double azimuth;          // degrees, 0-360 from north through east
  double elevationRate;    // degrees per second
  double angularMotion;    // degrees per second of apparent motion
  double height;           // km above the ellipsoid
  double latitude;         // degrees, geodetic
  double longitude;        // degrees east, 0-360
  double range;            // km
  double rangeRate;        // km/s, positive when receding
  double sunAngle;         // radians, satellite-observer-Sun
  double sunSeparationRate;  // radians per second
  double illumination;     // 0 sunlit, 0.5/1 Earth's shadow, 1.5/2 Moon's shadow
  double argLatitude;      // radians
  double argPerigee;       // radians
};

// What a calculation fills after a good propagation step.
enum SatCalcSelector {
  kCalcLook = 0,
  kCalcLookSubPoint = 1,
  kCalcLookSun = 2,
  kCalcLookSubPointSun = 3,
  kCalcSubPoint = 4,
  kCalcSun = 5,
  kCalcSubPointSun = 6,
  kCalcLookSunRate = 7,
};

// The lock of one satellite object. Its critical sections are one propagation or one read of the last
// state: taking it is one atomic exchange and giving it back a plain store, where a mutex costs two
// atomic operations and two library calls, a tenth of a near-Earth propagation. A thread that finds it
// taken yields until it is free.
class SatObjectLock {
 public:
  void lock() {
    while (m_taken.exchange(true, std::memory_order_acquire))
      while (m_taken.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { m_taken.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> m_taken{false};
};

// Propagator variants chosen by the SgpModel setting.
enum SgpModelVariant { kSgpClassic = 1, kSgpRevised = 2, kSgpAlternative = 3 };

class CSGP4_SDP4 {
 public:
  CSGP4_SDP4(const wxString& name, const wxString& line1, const wxString& line2);
  // The same from the bytes of the two lines, as element files hold them.
  enum FromBytes { kFromBytes };
  CSGP4_SDP4(const wxString& name, const std::string& line1, const std::string& line2, FromBytes);
  virtual ~CSGP4_SDP4();
  CSGP4_SDP4(const CSGP4_SDP4&) = delete;
  CSGP4_SDP4& operator=(const CSGP4_SDP4&) = delete;

  // 0 for two-line element sets.
  virtual int GetElementType() const { return 0; }
  // Propagates to jd (UT) and fills result as the selector asks; false (result untouched) when the
  // element set cannot be propagated to that instant.
  virtual bool Calc(double jd, int selector, const ObserverState* observer, SatCalcResult* result);
  // Prepares propagator variant model (1 classic, 2 revised, 3 alternative); any other value makes
  // every later Calc fail.
  virtual void Init(int model) = 0;
  virtual bool UsesMagnitudeTable() const { return true; }
  // Appends the lines of this element set as its element file in directory holds them; false when
  // the file no longer holds the set.
  virtual bool GetElementLines(const wxString& directory, wxArrayString& lines) const;
  // The key of this element set: file name, NORAD number, element-set number, epoch text and epoch.
  SatEntryInfo GetEntryInfo() const;
  // An independent object with the same elements, Earth constants and variant.
  virtual std::unique_ptr<CSGP4_SDP4> Clone() const = 0;

  // Position (km) and velocity (km/s) at minutes since epoch with the current variant. Returns 0 or
  // the variant's error code (revised: 1-6; classic: 1 eccentricity out of range, 2 no mean motion,
  // 4 no orbit, 6 decayed; alternative: negative; 7 (-7) a deep-space set beyond
  // kSgpDeepSpaceRangeMinutes from its epoch; 10 position not a number; 99 unknown variant).
  // Without decayRule the revised variant gives the theory's own verdict, without the program's
  // rule that a mean perigee below 50 km means decayed.
  int Propagate(double minutes, XYZ& position, XYZ& velocity, bool decayRule = true);

  // Element file this set came from.
  wxString GetFileName() const { return m_fileName; }
  void SetFileName(const wxString& name) { m_fileName = name; }
  // The record the revised variant reads; null selects the built-in WGS-72 record. Takes effect at
  // the next Init.
  void SetEarthConstants(const EarthConstants* constants) { m_earthConstants = constants; }

  // Point under the satellite at the last calculation: degrees, degrees east 0-360, km. False when
  // there was no successful calculation.
  bool GetSubPoint(double& latitude, double& longitude, double& height) const;
  // Last position (km) and velocity (km/s), and the instant they belong to.
  void GetLastState(XYZ& position, XYZ& velocity, double& jd) const;

  const wxString& GetName() const { return m_name; }
  const wxString& GetDesignator() const { return m_designator; }
  const wxString& GetEpochText() const { return m_epochText; }
  // The epoch as a local date-time text with milliseconds, in the program's time zone when first asked
  // (made on demand: a catalogue of tens of thousands of satellites shows only a few).
  const wxString& GetEpochDateText() const;
  int GetNoradNumber() const { return m_norad; }
  int GetElementSetNumber() const { return m_elsetNumber; }
  double GetFirstDerivative() const { return m_ndot; }
  double GetBstar() const { return m_bstar; }
  double GetInclination() const { return m_incl; }
  double GetNode() const { return m_node; }
  double GetEccentricity() const { return m_ecc; }
  double GetArgPerigee() const { return m_argp; }
  double GetMeanAnomaly() const { return m_mo; }
  double GetMeanMotion() const { return m_no; }  // rad/min
  double GetEpoch() const { return m_epoch; }    // JD
  // The epoch becomes a whole Julian date (noon UT), and the epoch's date text follows it; the epoch
  // text of the element lines stays as written. Init afterwards: the variants prepare their terms for
  // the epoch there.
  void SetEpoch(int jd);
  int GetModel() const { return m_model; }
  bool IsDeepSpaceStep() const { return m_deepSpaceFlag; }
  // The filter's and the user's catalogue's mark, set on the GUI thread (a menu of a view adds a
  // satellite to the catalogue while a pass search reads the marks on its workers).
  bool IsEnabled() const { return m_enabled.load(std::memory_order_relaxed); }
  void SetEnabled(bool enabled) { m_enabled.store(enabled, std::memory_order_relaxed); }
  double GetStdMagnitude() const { return m_stdMag; }
  void SetStdMagnitude(double mag) { m_stdMag = mag; }
  // False when the variant refuses the set at its own epoch (an orbit that is no ellipse, a recovered
  // semi-major axis gone negative, a satellite below the surface): Calc fails, and the heights the
  // variant derived are no orbit's. The program's 50 km decay rule alone does not make it false.
  // Set by Init.
  bool IsOrbitKnown() const { return m_orbitKnown; }
  // Apogee and perigee heights at epoch, km; not a number when the orbit is not known, so that no
  // list, filter or page takes them for heights.
  double GetApogeeAtEpoch() const { return m_orbitKnown ? m_apogeeEpoch : std::nan(""); }
  double GetPerigeeAtEpoch() const { return m_orbitKnown ? m_perigeeEpoch : std::nan(""); }
  double GetPerigeeNow() const;
  double GetApogeeNow() const;
  // Orbit after the last calculation.
  struct Orbit {
    double argLatitude, inclination, node, argPerigee, eccentricity;
    double sinIncl, cosIncl, sinNode, cosNode, sinArgp, cosArgp;
  };
  Orbit GetOrbit() const;
  bool IsDeepSpaceObject() const { return m_isDeep; }

 protected:
  // Builds the propagator state of a variant; the subclass says whether the set is deep-space.
  void InitModel(int model, bool deepSpace);
  void CopyStateTo(CSGP4_SDP4& other) const;
  // Learns IsOrbitKnown from a step to the epoch; the object's last state stays as it was. Called by
  // Init with the lock held.
  void ProbeEpoch();
  // One propagation to jd (minutes after the epoch) under the lock: writes position, velocity and
  // orbit; 0 or an error code.
  virtual int Step(double jd, double minutes, bool decayRule);
  // Position (km) and velocity (km/s) of a step.
  void StoreState(const XYZ& position, const XYZ& velocity);

 private:
  void ParseLines(const wxString& name, const std::string& line1, const std::string& line2, bool empty);
  int StepClassic(double t);
  int StepRevised(double t);
  int StepAlternative(double t);
  void WriteOrbit(const SgpOsculating& o, double inclination, double argp, double ecc, double am, double em);
  SgpElements Elements() const;


 protected:
  mutable SatObjectLock m_lock;

  wxString m_fileName;
  // The variant's coefficients with the gravity constants they were made with (the revised variant's
  // Earth model, else the program-wide values). Made by Init: the database holds tens of thousands of
  // satellites and carries one variant's state each.
  struct ModelState;
  std::unique_ptr<ModelState> m_state;
  std::unique_ptr<double[]> m_altElements;  // alternative variant: epoch, BSTAR, i, node, e, argp, M, n

  std::atomic<bool> m_enabled{false};
  bool m_deepSpaceFlag = false;
  bool m_isDeep = false;
  wxString m_name;
  wxString m_designator;
  wxString m_epochText;
  mutable wxString m_epochDateText;
  mutable bool m_epochDateTextMade = false;
  int m_norad = 0;
  double m_ndot = 0;
  double m_bstar = 0;
  double m_incl = 0;
  double m_node = 0;
  double m_ecc = 0;
  double m_argp = 0;
  double m_mo = 0;
  double m_no = 0;
  double m_epoch = 0;
  double m_stdMag = 999;
  double m_apogeeEpoch = 0;
  double m_perigeeEpoch = 0;
  bool m_orbitKnown = false;
  int m_elsetNumber = 0;
  double m_perigeeNow = 0;
  double m_apogeeNow = 0;
  Orbit m_orbit{};
  double m_pos[3] = {0, 0, 0};
  double m_vel[3] = {0, 0, 0};
  double m_lastJd = 0;
  bool m_lastGood = false;
  int m_model = 1;
  const EarthConstants* m_earthConstants = nullptr;
};

class CSGP4 : public CSGP4_SDP4 {
 public:
  using CSGP4_SDP4::CSGP4_SDP4;
  void Init(int model) override { InitModel(model, false); }
  std::unique_ptr<CSGP4_SDP4> Clone() const override;
};

class CSDP4 : public CSGP4_SDP4 {
 public:
  using CSGP4_SDP4::CSGP4_SDP4;
  void Init(int model) override { InitModel(model, true); }
  std::unique_ptr<CSGP4_SDP4> Clone() const override;
};

// Checks the element set (see CheckTwoLineElementSet), then makes a CSDP4 when the period is 225
// minutes or more, else a CSGP4, points it at constants (null: built-in WGS-72) and initialises it with
// the variant. Null with the reason when the set is unusable.
std::unique_ptr<CSGP4_SDP4> MakeSatelliteFromTle(const std::string& name, const std::string& line1,
                                                 const std::string& line2, int model,
                                                 const EarthConstants* constants, bool checkChecksums,
                                                 std::string& error);

// Geostationary: period between 22 and 26 hours, inclination below 20 degrees, eccentricity below 0.2.
bool IsGeostationary(const CSGP4_SDP4& sat);
