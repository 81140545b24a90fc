/*
 * Each colour setting keeps three integer components, and its swatch keeps the colour being edited
 * as its own background colour. The chooser changes only the swatch: FromControl copies that
 * background into the setting, and ToControl copies the setting back. Both need the controls made
 * by CreateRow and return false without them. Format and Parse turn a setting into a line of named
 * fields and back. The colour-space conversions at the end keep no state and work on arrays the
 * caller supplies.
 */
#include "settings/ColorVar.h"

#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cmath>

#include "settings/SettingControls.h"
#include "settings/ControlSize.h"

namespace {
// Wraps instead of clamping: 256 becomes 0 and -1 becomes 255. Alpha is fixed at 255, so it makes
// no difference between two colours built here.
wxColour LowBytes(int r, int g, int b) {
  return wxColour(static_cast<unsigned char>(r & 0xFF), static_cast<unsigned char>(g & 0xFF),
                  static_cast<unsigned char>(b & 0xFF), 255);
}
wxString RgbText(int r, int g, int b) { return wxString::Format("%d %d %d", r, g, b); }
const double kInv255 = 1.0 / 255.0;
}  // namespace

ColorBox::ColorBox(wxWindow* parent, void* var)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(20, 16), wxSIMPLE_BORDER), m_var(var) {
  SetMinSize(wxSize(20, 16));
  Bind(wxEVT_ENTER_WINDOW, &ColorBox::OnEnter, this);
  Bind(wxEVT_LEAVE_WINDOW, &ColorBox::OnLeave, this);
  Bind(wxEVT_LEFT_DOWN, &ColorBox::OnLeftDown, this);
  Bind(wxEVT_PAINT, &ColorBox::OnPaint, this);
  Bind(wxEVT_SET_FOCUS, &ColorBox::OnFocus, this);
  Bind(wxEVT_KILL_FOCUS, &ColorBox::OnFocus, this);
  Bind(wxEVT_KEY_DOWN, &ColorBox::OnKeyDown, this);
}

void ColorBox::SetColour(const wxColour& colour) {
  SetBackgroundColour(colour);
  Refresh();
}

void ColorBox::OnEnter(wxMouseEvent&) { SetCursor(wxCursor(wxCURSOR_HAND)); }
void ColorBox::OnLeave(wxMouseEvent&) { SetCursor(wxCursor(wxCURSOR_ARROW)); }

void ColorBox::OnLeftDown(wxMouseEvent&) { ChooseColour(); }

// A cancelled chooser returns a colour that is not Ok, and the swatch then keeps the one it had.
void ColorBox::ChooseColour() {
  wxColour picked = wxGetColourFromUser(this, GetBackgroundColour(), wxString());
  if (picked.IsOk()) SetColour(picked);
}

void ColorBox::OnPaint(wxPaintEvent&) {
  // The paint DC is made even when there is no focus mark to draw: wxWidgets requires one in every
  // paint handler.
  wxPaintDC dc(this);
  if (!HasFocus()) return;
  // A black and a white frame inside the border: one of the two stands out on any colour.
  const wxSize size = GetClientSize();
  // Without a brush the rectangles are outlines and the background stays visible. Each is one
  // pixel further in: an 18 x 14 client area gets frames of 18 x 14, 16 x 12 and 14 x 10.
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(wxPen(*wxBLACK, 1));
  dc.DrawRectangle(0, 0, size.x, size.y);
  dc.SetPen(wxPen(*wxWHITE, 1));
  dc.DrawRectangle(1, 1, size.x - 2, size.y - 2);
  dc.SetPen(wxPen(*wxBLACK, 1));
  dc.DrawRectangle(2, 2, size.x - 4, size.y - 4);
}

// Gaining and losing the keyboard both end here, since either changes whether OnPaint draws the
// mark. Skip lets the toolkit do its own focus handling as well.
void ColorBox::OnFocus(wxFocusEvent& event) {
  Refresh();
  event.Skip();
}

void ColorBox::OnKeyDown(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_SPACE:
    case WXK_NUMPAD_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      // As a button pressed from the keyboard: Enter opens the chooser here, not the dialog's OK.
      if (!event.HasAnyModifiers()) {
        ChooseColour();
        // Returning without Skip uses the key up; with a modifier, as in Shift+Enter, it is passed
        // on below.
        return;
      }
      break;
    default:
      break;
  }
  event.Skip();
}

CColorVar::CColorVar(const wxString& name, const wxString& section, int r, int g, int b, bool inDialog,
                     const wxString& title, const wxString& title2)
    : m_title(title), m_title2(title2) {
  Init(name, section, VAR_COLOR);
  SetRGB(r, g, b);
  this->inDialog = inDialog;
  // Set after SetRGB, so the setting starts as unchanged whatever storing the components did.
  unchanged = true;  // the default is no change
}

void CColorVar::SetRGB(int r, int g, int b) {
  Store(red, r);
  Store(green, g);
  Store(blue, b);
}

wxColour CColorVar::GetColour() const { return LowBytes(red, green, blue); }

// Components are not masked here as they are in GetColour: 255 gives 1.0, but 510 would give 2.0.
void CColorVar::GetRGB(double& r, double& g, double& b) const {
  r = red * kInv255;
  g = green * kInv255;
  b = blue * kInv255;
}

wxString CColorVar::Format() {
  return m_name + FieldText("title", m_title) + FieldText("title2", m_title2) +
         FieldText("value", RgbText(red, green, blue));
}

// Stops at the first field that fails, and fields read before it keep their new values: a bad
// colour can leave new titles beside the old components.
bool CColorVar::Parse(const wxString& line) {
  if (!ReadFieldString(line, "title", m_title)) return false;
  if (!ReadFieldString(line, "title2", m_title2)) return false;
  return ReadFieldRgb(line, "value", red, green, blue);
}

bool CColorVar::FromControl() {
  if (!m_control) return false;
  SetColour(m_control->GetBackgroundColour());
  return true;
}

// True only when the swatch had to change. The comparison uses the low bytes, so a component of
// 256 matches a swatch showing 0.
bool CColorVar::ToControl() {
  if (!m_control || m_control->GetBackgroundColour() == GetColour()) return false;
  m_control->SetColour(GetColour());
  return true;
}

wxSizer* CColorVar::CreateRow(wxWindow* parent) {
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  auto* label = new wxStaticText(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
  // The new swatch still has the panel's default background; ToControl must run before
  // FromControl, or that background would be read as the setting.
  m_control = new ColorBox(parent, this);
  sizer->Add(m_control, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  sizer->Add(label, 0, wxALIGN_CENTER_VERTICAL, 0);
  return sizer;
}

CCustom2Var::CCustom2Var(const wxString& name, const wxString& section, int r, int g, int b, bool flag, bool inDialog,
                         const wxString& title, const wxString& flagtitle)
    : m_title(title), m_flagtitle(flagtitle) {
  Init(name, section, VAR_CUSTOM2);
  SetRGB(r, g, b);
  SetFlag(flag);
  this->inDialog = inDialog;
  unchanged = true;  // the default is no change
}

void CCustom2Var::SetRGB(int r, int g, int b) {
  Store(red, r);
  Store(green, g);
  Store(blue, b);
}

wxColour CCustom2Var::GetColour() const { return LowBytes(red, green, blue); }

void CCustom2Var::GetRGB(double& r, double& g, double& b) const {
  r = red * kInv255;
  g = green * kInv255;
  b = blue * kInv255;
}

// title2 is written empty and Parse does not read it.
wxString CCustom2Var::Format() {
  return m_name + FieldText("title", m_title) + FieldText("title2", wxString()) + FieldText("flagtitle", m_flagtitle) +
         FieldText("value", RgbText(red, green, blue)) + FieldText("flag", BoolText(flag));
}

bool CCustom2Var::Parse(const wxString& line) {
  if (!ReadFieldString(line, "title", m_title)) return false;
  if (!ReadFieldString(line, "flagtitle", m_flagtitle)) return false;
  if (!ReadFieldRgb(line, "value", red, green, blue)) return false;
  return ReadFieldBool(line, "flag", flag);
}

bool CCustom2Var::FromControl() {
  if (!m_swatch || !m_check) return false;
  SetFlag(m_check->GetValue());
  SetColour(m_swatch->GetBackgroundColour());
  return true;
}

// Swatch and check box are compared separately, so one that already agrees is left alone.
bool CCustom2Var::ToControl() {
  if (!m_swatch || !m_check) return false;
  bool changed = false;
  if (m_check->GetValue() != flag) {
    m_check->SetValue(flag);
    changed = true;
  }
  if (m_swatch->GetBackgroundColour() != GetColour()) {
    m_swatch->SetColour(GetColour());
    changed = true;
  }
  return changed;
}

wxSizer* CCustom2Var::CreateRow(wxWindow* parent) {
  auto* box = new wxStaticBox(parent, wxID_ANY, TranslateKey(m_title), wxDefaultPosition, wxDefaultSize, 0);
  auto* frame = new CFramedBoxSizer(box, wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // Measured while the box is still empty, so the row is at least as large as the box alone asks
  // for.
  row->SetMinSize(box->GetBestSize());
  m_swatch = new ColorBox(box, this);
  m_check = new CCheckBoxCtrl(box, wxID_ANY, TranslateKey(m_flagtitle), wxDefaultPosition, wxDefaultSize, 0);
  m_check->SetVar(this);
  row->Add(m_swatch, 0, wxRIGHT, 5);
  wxSizerItem* checkItem = row->Add(m_check, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
  frame->Add(row, 0, 0);
  checkItem->SetMinSize(m_check->GetBestSize());
  return frame;
}

// The inputs are copied first, so `in` and `out` may be the same array. White (1, 1, 1) gives
// (0.950456, 1, 1.088754).
void CColor::RGBtoXYZ(const double in[3], double out[3]) {
  const double R = in[0], G = in[1], B = in[2];
  out[0] = 0.412453 * R + 0.357580 * G + 0.180423 * B;
  out[1] = 0.212671 * R + 0.715160 * G + 0.072169 * B;
  out[2] = 0.019334 * R + 0.119193 * G + 0.950227 * B;
}

// The inverse of RGBtoXYZ up to rounding. Results are not clamped: (0, 1, 0) gives a red of
// -1.537150.
void CColor::XYZtoRGB(const double in[3], double out[3]) {
  const double X = in[0], Y = in[1], Z = in[2];
  out[0] = 3.240479 * X - 1.537150 * Y - 0.498535 * Z;
  out[1] = -0.969256 * X + 1.875991 * Y + 0.041556 * Z;
  out[2] = 0.055648 * X - 0.204043 * Y + 1.057311 * Z;
}

// y must not be 0, as it divides. For example (0.3, 0.6, 0.6) gives (0.3, 0.6, 0.1).
void CColor::xyYtoXYZ(const double in[3], double out[3]) {
  const double x = in[0], y = in[1], Y = in[2];
  out[0] = Y / y * x;
  out[1] = Y;
  out[2] = (1.0 - x - y) * (Y / y);
}

void CColor::xyYtoRGB(const double in[3], double out[3]) {
  double xyz[3];
  xyYtoXYZ(in, xyz);
  XYZtoRGB(xyz, out);
}

void CColor::RGBtoHSV(const double in[3], double out[3]) {
  const double r = in[0], g = in[1], b = in[2];
  double v = std::max(r, std::max(g, b));
  double mn = std::min(r, std::min(g, b));
  // Black would divide by zero below; it gets hue 0, not the -1 of other greys.
  if (v == 0.0) {
    out[0] = out[1] = out[2] = 0.0;
    return;
  }
  double s = (v - mn) / v;
  double h;
  if (s == 0.0) {
    h = -1.0;
  } else {
    double delta = v - mn;
    // The largest component picks the third of the circle, and the other two give the offset in
    // it: (1, 0.5, 0) gives 0.5, so 30 degrees. Only the red case can go negative: (1, 0, 0.5)
    // gives -30, turned into 330.
    if (r >= g && r >= b)
      h = (g - b) / delta;
    else if (g >= b)
      h = 2.0 + (b - r) / delta;
    else
      h = 4.0 + (r - g) / delta;
    h *= 60.0;
    if (h < 0.0) h += 360.0;
  }
  out[0] = h;
  out[1] = s;
  out[2] = v;
}

void CColor::HSVtoRGB(const double in[3], double out[3]) {
  const double h = in[0], s = in[1], v = in[2];
  // An exact comparison works because RGBtoHSV assigns this very value.
  if (h == -1.0) {
    out[0] = out[1] = out[2] = v;
    return;
  }
  // Degrees, as RGBtoHSV gives them, to sixths of a turn.
  double sixths = h / 60.0;
  int i = static_cast<int>(std::floor(sixths));
  double f = sixths - i;
  // n rises with the hue in even sectors and falls in odd ones. With s and v at 1, hue 15 has f =
  // 0.75 and n = 0.25, giving (1, 0.25, 0); hue 75 has f = 0.25 and n = 0.75, giving (0.75, 1, 0).
  if (i % 2 == 0) f = 1.0 - f;
  double m = v * (1.0 - s);
  double n = v * (1.0 - s * f);
  switch (i) {
    // Hue 360 gives sector 6, which is the same red as hue 0.
    case 0:
    case 6: out[0] = v; out[1] = n; out[2] = m; break;
    case 1: out[0] = n; out[1] = v; out[2] = m; break;
    case 2: out[0] = m; out[1] = v; out[2] = n; break;
    case 3: out[0] = m; out[1] = n; out[2] = v; break;
    case 4: out[0] = n; out[1] = m; out[2] = v; break;
    case 5: out[0] = v; out[1] = m; out[2] = n; break;
    // A hue outside these sectors leaves `out` as the caller had it.
    default: break;
  }
}

// A gamma above 1 brightens the middle and keeps 0 and 1: 0.25 at gamma 2 becomes 0.5. gamma must
// not be 0.
void CColor::Gamma(const double in[3], double out[3], double gamma) {
  for (int i = 0; i < 3; ++i) out[i] = std::pow(in[i], 1.0 / gamma);
}
