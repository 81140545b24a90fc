#pragma once
// Layout that never gives a control less room than its minimum. A window smaller than what its sizer
// needs (before it has its real size, or made small by the user) lays the sizer out at the sizer's
// minimum and cuts the rest off at its edge: a control squeezed below its own minimum is drawn broken
// by the toolkit, and GTK reports every such control on the error output.
#include <wx/panel.h>

// Lays the window's sizer out over the client area, but never smaller than the sizer's minimum.
// False when the window has no sizer.
bool LayOutFirmly(wxWindow& window);

// A plain panel that lays its sizer out firmly.
class CFirmPanel : public wxPanel {
 public:
  using wxPanel::wxPanel;
  bool Layout() override { return LayOutFirmly(*this) || wxPanel::Layout(); }
};
