#pragma once
// The flare-mirror page of the map's information notebook: each switched-on mirror of the selected
// satellite with the flare it gives the observer at the current time.
#include <vector>

#include "mapview/SatGridPage.h"
#include "satellites/FlareMirrors.h"

class CSatMirrorPanel : public SatGridPage {
 public:
  explicit CSatMirrorPanel(wxWindow* notebook);
  ~CSatMirrorPanel() override;

  // Database index or -1. A satellite rebuilds the rows from its switched-on mirrors (flares follow
  // at the next UpdateTime); -1 keeps the rows, the page being hidden then.
  void SetSatellite(int satellite);
  // Every row's flare at jd (UT); a row whose satellite cannot be computed keeps its flare.
  void UpdateTime(double jd);

  const std::vector<CMirrorFlare>& GetRows() const { return m_rows; }

 private:
  void CreateGrid();

  std::vector<CMirrorFlare> m_rows;
};
