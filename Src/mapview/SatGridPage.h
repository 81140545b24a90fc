#pragma once
// What the frequency and flare-mirror pages of the map's information notebook share: a read-only
// grid in a framed box filling the page, rows rebuilt from the selected satellite's records whose
// flag is on, and cells of values that were never computed left empty.
#include <vector>

#include "mapview/InfoPages.h"
#include "settings/Grid.h"

class SatGridPage : public CInfoPage {
 public:
  SatGridPage(wxWindow* notebook, const wxSize& gridSize);
  ~SatGridPage() override;

  // Default cell and label background <- the system's button face, which night vision changes.
  void RefreshColours();
  Grid* GetGrid() const { return m_grid; }
  int GetSatellite() const { return m_satellite; }

 protected:
  // The grid as wide as its row labels and every column.
  int ContentsWidth() override;
  wxWindow* ContentsWindow() override { return m_grid; }
  // Empties the rows' "computed" marks and gives the grid `rows` empty rows; the grid keeps no focus
  // that it did not have.
  void ResetRows(int rows);
  // Clears the cells of the keys in each row whose values were never computed.
  void BlankUncomputed(const std::vector<wxString>& keys);

  Grid* m_grid = nullptr;
  int m_satellite = -1;
  std::vector<bool> m_computed;  // per row: a value was computed at least once
};
