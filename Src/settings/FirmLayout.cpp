#include "settings/FirmLayout.h"

#include <wx/sizer.h>

bool LayOutFirmly(wxWindow& window) {
  wxSizer* sizer = window.GetSizer();
  if (!sizer) return false;
  wxSize size = window.GetClientSize();
  size.IncTo(sizer->CalcMin());
  sizer->SetDimension(wxPoint(0, 0), size);
  return true;
}
