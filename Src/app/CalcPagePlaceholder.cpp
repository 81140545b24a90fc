/*
 * Fills the panel with one list box that AddText appends lines to and ClearList empties; the frame
 * pointer is accepted but not used.
 */
#include "app/CalcPagePlaceholder.h"

#include <wx/listbox.h>
#include <wx/sizer.h>

CCalcPagePlaceholder::CCalcPagePlaceholder(wxWindow* parent, KestravonFrame*) : wxPanel(parent, wxID_ANY) {
  m_list = new wxListBox(this, wxID_ANY);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_list, 1, wxEXPAND);
  SetSizer(sizer);
}

void CCalcPagePlaceholder::AddText(const wxString& text) { m_list->Append(text); }

void CCalcPagePlaceholder::ClearList() { m_list->Clear(); }
