// The sky view's sky grid and ground colour.
#include <algorithm>
#include <iterator>

#include "astro/Planet.h"
#include "views/Sky.h"
#include "views/SkyView.h"

void C3DPanel::UpdateSkyGrid(bool force) {
  if (!AreMatricesValid() || m_viewerWidth <= 0 || m_viewerHeight <= 0) return;

  const CSolarSystem* solar = GetSolarSystem();
  const double sunAltitude = solar && solar->sun ? solar->sun->altitude : 0.0;
  const bool daylight = IsDaylight();
  // The camera enters whole: a flip or a change of mount turns the picture without moving its centre.
  double inputs[kGridInputs] = {sunAltitude,
                                GetViewFov(),
                                daylight ? 1.0 : 0.0,
                                m_centerAltitude,
                                m_centerAzimuth,
                                static_cast<double>(m_viewerWidth),
                                static_cast<double>(m_viewerHeight)};
  std::copy(&m_inverseMatrix[0][0], &m_inverseMatrix[0][0] + 16, inputs + 7);
  // A grid reallocated for an unchanged size holds no colours yet, whatever the inputs say: every
  // filled record's upper vertex is at least one cell up.
  const bool filled = !m_skyGrid.empty() && m_skyGrid.front().upperXY[1] > 0.0;
  if (!force && filled && m_gridInputsSet &&
      std::equal(std::begin(inputs), std::end(inputs), std::begin(m_gridInputs)))
    return;
  std::copy(std::begin(inputs), std::end(inputs), std::begin(m_gridInputs));
  m_gridInputsSet = true;
  if (!daylight) return;

  m_gridLuminance = FillSkyGrid(
      m_skyGrid, m_gridColumns, m_gridRows, m_cellSize, [this](double px, double py) { return PixelToDirection(px, py); },
      [this](const XYZ& d, double rgb[3], double& luminance) { GetSkyColorAt(d, rgb[0], rgb[1], rgb[2], luminance); });
}

void C3DPanel::GetSkyColorAt(const XYZ& direction, double& r, double& g, double& b, double& luminance) const {
  if (!m_sky) {
    r = g = b = luminance = 0.0;
    return;
  }
  m_sky->GetSkyColor(direction.x, direction.y, direction.z, r, g, b, luminance);
}

void C3DPanel::GroundColour(double sunAltitude, double rgb[3]) {
  const double b = std::clamp(sunAltitude, -35.0, 40.0);
  if (b > 0.0) {
    rgb[0] = 1.0;
    rgb[1] = rgb[2] = 0.5 + b / 80.0;
  } else if (b > -5.0) {
    // Sunset red.
    rgb[0] = 1.0 + b / 10.0;
    rgb[1] = 0.5;
    rgb[2] = 0.5 - 0.06 * b;
  } else {
    // Into the blue of the night.
    const double t = 0.2 * (b + 5.0) / 30.0;
    rgb[0] = rgb[1] = 0.5 + t;
    rgb[2] = 0.8 - t;
  }
  const double brightness = std::min(std::max(sunAltitude + 20.0, 0.0) / 90.0 + 0.3, 1.0);
  for (int i = 0; i < 3; ++i) rgb[i] *= brightness;
}
