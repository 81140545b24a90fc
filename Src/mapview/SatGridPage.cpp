#include "mapview/SatGridPage.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "settings/ControlSize.h"
#include "settings/FirmLayout.h"

SatGridPage::SatGridPage(wxWindow* notebook, const wxSize& gridSize)
    : CInfoPage(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER) {
  // The grid fills the page, which must not become its least width.
  auto* box = new CFramedBoxSizer(new CLabelBox(this), wxVERTICAL);
  m_grid = new Grid(box->GetStaticBox(), wxID_ANY, wxDefaultPosition, gridSize, wxWANTS_CHARS);
  m_grid->SetDefaultCellBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  m_grid->SetLabelFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  m_grid->EnableEditing(false);
  // At least this size; wider when its columns need it (FitContents).
  m_grid->SetMinSize(gridSize);
  box->Add(m_grid, 1, wxEXPAND);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(box, 1, wxEXPAND);
  SetSizerAndFit(top);
}

SatGridPage::~SatGridPage() = default;

int SatGridPage::ContentsWidth() {
  int width = m_grid->GetRowLabelSize();
  for (int c = 0; c < m_grid->GetNumberCols(); ++c) width += m_grid->GetColSize(c);
  // The grid's frame and a vertical scroll bar that takes room of its own.
  return width + m_grid->GetSize().x - m_grid->GetClientSize().x;
}

void SatGridPage::RefreshColours() {
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  m_grid->SetDefaultCellBackgroundColour(face);
  m_grid->SetLabelBackgroundColour(face);
  m_grid->ForceRefresh();
}

void SatGridPage::ResetRows(int rows) {
  m_computed.assign(rows, false);
  wxWindow* focus = wxWindow::FindFocus();
  m_grid->Freeze();
  m_grid->Reset(rows);
  m_grid->Thaw();
  // Rebuilding takes the keyboard focus for the grid; a new selection must not steal it from the map.
  if (focus && focus != m_grid && wxWindow::FindFocus() != focus) focus->SetFocus();
}

void SatGridPage::BlankUncomputed(const std::vector<wxString>& keys) {
  const GridColumnMap& columns = m_grid->GetColumnMap();
  for (size_t row = 0; row < m_computed.size() && static_cast<int>(row) < m_grid->GetNumberRows(); ++row) {
    if (m_computed[row]) continue;
    for (const wxString& key : keys) {
      auto it = columns.find(key);
      if (it != columns.end()) m_grid->SetCellValue(static_cast<int>(row), it->second.index, wxString());
    }
  }
}
