#pragma once
// The object of a view that is selected and is not a satellite: one star, a pair of stars (the
// angular-distance tool), a body of the view's solar system, or an imported measurement. At most one
// of star, body and measurement is held; the second star only together with the first.
#include <wx/string.h>

#include <memory>

class STAR;
class CPlanet;
class MeasRecord;

class ViewTarget {
 public:
  ViewTarget() = default;
  ViewTarget(const ViewTarget&) = delete;
  ViewTarget& operator=(const ViewTarget&) = delete;
  ~ViewTarget();

  void SetName(const wxString& name) { m_name = name; }
  const wxString& GetName() const { return m_name; }
  // Degrees; -90, -90 and magnitude 999 with nothing selected.
  double GetAltitude() const;
  double GetAzimuth() const;
  double GetMagnitude() const;

  // A copy of the star (null clears the stars and keeps the name).
  void SetStar(const STAR* star);
  void SetSecondStar(const STAR* star);
  // The body is not owned: it belongs to the view's solar system.
  void SetBody(CPlanet* body);
  void SetMeasurement(const MeasRecord* measurement);

  STAR* GetStar() const { return m_star.get(); }
  STAR* GetSecondStar() const { return m_secondStar.get(); }
  CPlanet* GetBody() const { return m_body; }
  MeasRecord* GetMeasurement() const { return m_measurement.get(); }

  // Horizontal place of a measurement target, written by the view tick (degrees).
  void SetMeasurementPlace(double altitude, double azimuth) {
    m_measAltitude = altitude;
    m_measAzimuth = azimuth;
  }

 private:
  std::unique_ptr<STAR> m_star;
  std::unique_ptr<STAR> m_secondStar;
  CPlanet* m_body = nullptr;
  std::unique_ptr<MeasRecord> m_measurement;
  wxString m_name;
  double m_measAltitude = 0.0;
  double m_measAzimuth = 0.0;
};

// A measurement as its target and its menu name it: the translated caption, the object number and,
// when it has one, "/" and the international designator.
wxString MeasurementTitle(const MeasRecord& measurement);
