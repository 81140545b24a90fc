#include "views/ViewTarget.h"

#include "astro/Planet.h"
#include "astro/Star.h"
#include "observations/Measurement.h"
#include "views/ViewHost.h"

namespace {
// What a target answers with nothing selected: below the horizon and without a magnitude.
constexpr double kNoPlace = -90.0;
constexpr double kNoMagnitude = 999.0;
}  // namespace

ViewTarget::~ViewTarget() {
  DeleteStars();
  DeleteMeasurement();
  m_body = nullptr;
}

void ViewTarget::DeleteStars() {
  delete m_star;
  m_star = nullptr;
  delete m_secondStar;
  m_secondStar = nullptr;
}

void ViewTarget::DeleteMeasurement() {
  delete m_measurement;
  m_measurement = nullptr;
}

double ViewTarget::GetAltitude() const {
  if (m_star) return m_star->altitude;
  if (m_body) return m_body->altitude;
  if (m_measurement) return m_measAltitude;
  return kNoPlace;
}

double ViewTarget::GetAzimuth() const {
  if (m_star) return m_star->azimuth;
  if (m_body) return m_body->azimuth;
  if (m_measurement) return m_measAzimuth;
  return kNoPlace;
}

double ViewTarget::GetMagnitude() const {
  if (m_star) return m_star->magnitude;
  if (m_body) return m_body->magnitude;
  if (m_measurement) return m_measurement->magnitude;
  return kNoMagnitude;
}

void ViewTarget::SetStar(const STAR* star) {
  m_body = nullptr;
  DeleteStars();
  DeleteMeasurement();
  if (!star) return;
  m_star = star->Clone();
  SetName(star->GetName(false));
}

void ViewTarget::SetSecondStar(const STAR* star) {
  m_body = nullptr;
  DeleteMeasurement();
  delete m_secondStar;
  m_secondStar = star ? star->Clone() : nullptr;
}

void ViewTarget::SetBody(CPlanet* body) {
  m_body = body;
  if (body) SetName(body->GetName());
  DeleteStars();
  DeleteMeasurement();
}

void ViewTarget::SetMeasurement(const MeasRecord* measurement) {
  m_body = nullptr;
  DeleteStars();
  DeleteMeasurement();
  if (!measurement) return;
  m_measurement = new MeasRecord(*measurement);
  SetName(MeasurementTitle(*measurement));
}

wxString MeasurementTitle(const MeasRecord& measurement) {
  const std::string intDes = measurement.GetIntDes();
  const wxString suffix = intDes.empty() ? wxString() : "/" + wxString::FromUTF8(intDes);
  return wxString::Format("%s: %d%s", TranslateKey("MeasInfoDlg_meas"), measurement.objectNumber, suffix);
}
