#pragma once
// The frequency page of the map's information notebook: the selected satellite's active radio
// frequencies with the downlink and uplink values Doppler-shifted for the observer at the current time.
#include <vector>

#include "mapview/SatGridPage.h"
#include "satellites/RadioFreqs.h"

class CSatFreqPanel : public SatGridPage {
 public:
  explicit CSatFreqPanel(wxWindow* notebook);
  ~CSatFreqPanel() override;

  // Database index or -1. A satellite rebuilds the rows from its active frequencies (Doppler values
  // follow at the next UpdateTime); -1 keeps the rows, the page being hidden then.
  void SetSatellite(int satellite);
  // Every row's Doppler values at jd (UT); a row whose satellite cannot be computed keeps its values.
  void UpdateTime(double jd);
  // Row i into grid row i; the columns are fitted at the first fill after a rebuild.
  void FillFreqGrid(Grid& grid, std::vector<CFreqDop>& rows);

  const std::vector<CFreqDop>& GetRows() const { return m_rows; }

 private:
  void CreateGrid();

  std::vector<CFreqDop> m_rows;
};
