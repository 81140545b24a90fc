/*
 * Fills a list with the active satellite view's records that lie above the horizon, narrows it by
 * the typed text and turns the view to an activated row. The constructor builds the controls,
 * fills the list once and only then binds the events. Each row carries its satellite's database
 * index, which ShowSatellite hands back to the view, so sorting and filtering do not disturb the
 * link.
 */
#include "app/FindSatDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "app/KestravonFrame.h"
#include "catalogue/SatList.h"
#include "satellites/SatDatabase.h"
#include "satellites/Satellite.h"
#include "views/SatellitePanel.h"
#include "settings/ControlSize.h"

namespace {
const char* const kColumnKeys[] = {"sc_name", "sc_intdes", "sc_norad", "sc_el", "sc_az"};
}  // namespace

CFindSatDlg::CFindSatDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style | wxRESIZE_BORDER) {
  CreateControls();
  // Must follow CreateControls, whose Fit would otherwise decide the size; it also overrides the
  // `size` argument.
  SetSize(300, 500);
  m_list->SetNightPalette(g_mainFrame && g_mainFrame->IsNightVision());
  FillList();
  WidenToShowColumns(m_list);
  Bind(wxEVT_TEXT, &CFindSatDlg::OnFindText, this, ID_FINDSAT_TEXT);
  Bind(wxEVT_TEXT_ENTER, &CFindSatDlg::OnFindText, this, ID_FINDSAT_TEXT);
  Bind(wxEVT_LIST_ITEM_ACTIVATED, &CFindSatDlg::OnItemActivated, this, ID_FINDSAT_LIST);
}

void CFindSatDlg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(CreateContent(), 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_CANCEL, TranslateKey("Common_close_btn")));
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 2);
  // Fitted without becoming the minimum size: the dialog is then made 300 x 500.
  SetSizer(top);
  top->Fit(this);
}

wxSizer* CFindSatDlg::CreateContent() {
  m_list = new CSatList(this, ID_FINDSAT_LIST, false, wxDefaultPosition, wxDefaultSize,
                        wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxVSCROLL);
  SetTitle(TranslateKey("findsatdlg_title"));
  auto* box = new CFramedBoxSizer(wxVERTICAL, this, wxString());
  box->Add(m_list, 1, wxEXPAND | wxALL, 5);
  m_find = new wxTextCtrl(this, ID_FINDSAT_TEXT, wxString(), wxDefaultPosition, wxSize(90, -1),
                          wxTE_PROCESS_ENTER);
  box->Add(m_find, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  wxArrayString keys;
  for (const char* key : kColumnKeys) keys.Add(key);
  m_list->CreateColumns(keys);
  m_find->SetToolTip(TranslateKey("findsatdlg_find_edit_tooltip"));
  return box;
}

void CFindSatDlg::FillList() {
  // The old filter goes first, so that a refill starts from the whole list, scrolled to its top.
  m_list->ClearFilter();
  if (m_list->GetItemCount() > 0) m_list->EnsureVisible(0);
  m_list->DeleteAllItems();
  CSatellitePanel* view = g_mainFrame ? g_mainFrame->GetActiveSatellitePanel() : nullptr;
  const SatViewRecord* records = view ? view->GetSatRecords() : nullptr;
  // Without a frame, a satellite view or records the count is 0 and the list is left empty.
  const int count = records ? view->GetCandidateCount() : 0;
  for (int i = 0; i < count && g_satDatabase; ++i) {
    // The test is written as a negation so that an altitude that is not a number is dropped too:
    // 0.1 is listed, 0.0 and -3.2 are not.
    const SatViewRecord& r = records[i];
    // Exactly on the horizon is not above it.
    if (!(r.altitude > 0.0)) continue;
    // The records belong to the view and the satellites to the database, so the index is checked
    // before GetSat's result is used.
    if (r.satIndex < 0 || r.satIndex >= g_satDatabase->GetSatCount()) continue;
    const CSGP4_SDP4* sat = g_satDatabase->GetSat(r.satIndex);
    m_list->AddItem(new ITEM(r.satIndex, sat->GetEntryInfo(), sat->GetName(), sat->GetDesignator(), r.altitude,
                             r.azimuth));
  }
  // Column 0 is the name; the view's records come in its own order.
  m_list->SortByColumn(0);
  m_list->RefreshAll();
}

// Runs on every edit and again on Enter, each time with the field's whole text.
void CFindSatDlg::OnFindText(wxCommandEvent&) { m_list->ApplyFilter(m_find->GetValue()); }

void CFindSatDlg::OnItemActivated(wxListEvent& event) { ShowSatellite(static_cast<int>(event.GetIndex())); }

void CFindSatDlg::ShowSatellite(int row) {
  // The row counts the rows now shown, after filter and sorting, not database entries. The cast
  // holds because FillList adds nothing but ITEM objects.
  auto* item = static_cast<ITEM*>(m_list->Model().GetShownItemAt(row));
  if (!item) return;
  // The view is looked up again instead of being kept from FillList, so the active one is used.
  CSatellitePanel* view = g_mainFrame ? g_mainFrame->GetActiveSatellitePanel() : nullptr;
  if (!view) return;
  view->SelectSatellite(item->index);
  // Centres for the frame's present time, not for the moment the list was filled, whose altitude
  // and azimuth may be out of date.
  view->CenterOnSatellite(item->index, g_mainFrame->GetTime(), true);
}
