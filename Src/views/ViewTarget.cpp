/*
 * Swaps the object a view has selected and answers its place and magnitude. Each setter drops the
 * kinds it replaces, so the getters take the first one held. Stars and measurements are copies; a
 * body is read through the view's own pointer and must outlive its selection here.
 */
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

// Here, where the held types are complete.
ViewTarget::~ViewTarget() = default;

double ViewTarget::GetAltitude() const {
  if (m_star) return m_star->altitude;
  if (m_body) return m_body->altitude;
  // This is the place last given to SetMeasurementPlace, 0 before the first call.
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
  m_secondStar.reset();
  m_measurement.reset();
  m_star.reset(star ? star->Clone() : nullptr);
  if (star) SetName(star->GetName(false));
}

// Call this after SetStar, which drops any second star. The first star and the name stay; null
// still clears body and measurement.
void ViewTarget::SetSecondStar(const STAR* star) {
  m_body = nullptr;
  m_measurement.reset();
  m_secondStar.reset(star ? star->Clone() : nullptr);
}

void ViewTarget::SetBody(CPlanet* body) {
  m_body = body;
  if (body) SetName(body->GetName());
  m_star.reset();
  m_secondStar.reset();
  m_measurement.reset();
}

void ViewTarget::SetMeasurement(const MeasRecord* measurement) {
  m_body = nullptr;
  m_star.reset();
  m_secondStar.reset();
  m_measurement.reset();
  // With null nothing is selected any more, but the earlier name stays.
  if (!measurement) return;
  m_measurement = std::make_unique<MeasRecord>(*measurement);
  SetName(MeasurementTitle(*measurement));
}

wxString MeasurementTitle(const MeasRecord& measurement) {
  const std::string intDes = measurement.GetIntDes();
  // Object 25544 with designator 98067A ends in "25544/98067A"; without a designator there is no
  // slash.
  const wxString suffix = intDes.empty() ? wxString() : "/" + wxString::FromUTF8(intDes);
  return wxString::Format("%s: %d%s", TranslateKey("MeasInfoDlg_meas"), measurement.objectNumber, suffix);
}
