/*
 * Turns one satellite and a Julian date into blocks of translated text and shows them in a dialog.
 * MakeSatInfoTexts runs the computation first, then builds each block from its result, from the
 * satellite's own elements or from the database's physical data. The constructor only lays out
 * empty labels; SetSatellite fills them and fits the dialog to the text, so it has to be called
 * for anything to appear. Whether the computation succeeded decides which lines show values and
 * which show kUnknownValue.
 */
#include "catalogue/SatInfoDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>


#include "astro/AngleMath.h"
#include "catalogue/CatalogueText.h"
#include "catalogue/SatInfoValues.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "core/SafeFormat.h"
#include "core/TextUtils.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"
#include "settings/InfoItem.h"
#include "settings/Var.h"
#include "settings/ControlSize.h"
#include "settings/DialogKeys.h"

namespace {

// One line: the translation of the key as the format of one value. A translation that does not take
// exactly that value falls back to the built-in format. Lines of values that could not be had (known
// false) show kUnknownValue in place of every value.
class InfoLines {
 public:
  // With known false the double and string lines keep their labels but lose their values; blocks
  // that don't depend on the computation use the default.
  explicit InfoLines(bool known = true) : m_known(known) {}
  // A NaN or infinity is treated like an unknown value even when m_known is true, so callers can
  // pass NaN for a quantity they can't compute. A translation that doesn't take one "%.3f" is
  // replaced by the bare format, which loses its label.
  void Add(const char* key, double value) {
    const wxString format = TranslateKey(key);
    if (m_known && std::isfinite(value))
      Push(FormatChecked(format, "%.3f", value));
    else
      Push(FormatWithoutValues(FormatMatches(format, "%.3f") ? format : wxString("%.3f"), kUnknownValue));
  }
  // Whole numbers are printed even when m_known is false, so an integer that depends on the
  // computation would need its own check here.
  void Add(const char* key, int value) { Push(FormatChecked(TranslateKey(key), "%d", value)); }
  void Add(const char* key, const wxString& value) {
    const wxString shown = m_known ? value : wxString(kUnknownValue);
    Push(FormatChecked(TranslateKey(key), "%s", static_cast<const wchar_t*>(shown.wc_str())));
  }
  // The newline goes before every line but the first, so the text has none at its end. m_started,
  // not an empty m_text, marks the first line: an empty first line still counts.
  void Push(const wxString& line) {
    m_text += m_started ? "\n" + line : line;
    m_started = true;
  }
  const wxString& Text() const { return m_text; }

 private:
  wxString m_text;
  bool m_started = false;
  bool m_known;
};

}  // namespace

SatInfoTexts MakeSatInfoTexts(CSGP4_SDP4& sat, double jd) {
  SatInfoTexts t;
  SatInfoValues v;
  // A satellite the propagator refuses at jd has no place, brightness or state there: its lines say
  // so rather than show the numbers of an empty result.
  const bool computed = ComputeSatInfoValues(sat, jd, v);
  const SatCalcResult& r = v.result;

  InfoLines pos(computed);
  pos.Add("si_elevation", r.elevation);
  pos.Add("si_azimuth", r.azimuth);
  pos.Add("si_altitude", r.height);
  pos.Add("si_range", r.range);
  pos.Add("si_latitude", v.latitudeText);
  pos.Add("si_longitude", v.longitudeText);
  // sunAngle is in radians and is shown as its supplement in degrees: pi/3 gives 180 - 60 =
  // 120.000.
  pos.Add("si_sso", 180.0 - r.sunAngle * kRadToDeg);
  pos.Add("si_RA", FormatHourMinSec(v.ra * kRadToDeg));
  pos.Add("si_Dec", FormatDegMinSec(v.dec * kRadToDeg));
  pos.Add("si_RA2000", FormatHourMinSec(v.ra2000 * kRadToDeg));
  pos.Add("si_Dec2000", FormatDegMinSec(v.dec2000 * kRadToDeg));
  pos.Add("si_LHA", FormatHourMinSec(v.hourAngle * kRadToDeg));
  t.position = pos.Text();

  // These values come from the element set, not from the propagation, so they stay visible when
  // the computation failed.
  InfoLines orbit;
  // Age in days, negative when jd lies before the epoch: jd 2460010.5 with epoch 2460008.0 gives
  // 2.500.
  orbit.Add("si_dataage", jd - sat.GetEpoch());
  orbit.Add("si_incl", sat.GetInclination() * kRadToDeg);
  orbit.Add("si_ecc", sat.GetEccentricity());
  orbit.Add("si_apogee", sat.GetApogeeAtEpoch());
  orbit.Add("si_perigee", sat.GetPerigeeAtEpoch());
  // Mean motion is in radians per time unit, so 0.0628 gives a period of about 100 units. Zero or
  // less becomes NaN, which Add shows as unknown instead of dividing by it.
  orbit.Add("si_period", sat.GetMeanMotion() > 0.0 ? kTwoPi / sat.GetMeanMotion() : std::nan(""));
  t.orbit = orbit.Text();

  XYZ position, velocity;
  double lastJd = 0.0;
  // Read after ComputeSatInfoValues has run on the same object; lastJd, not jd, is the time shown
  // in the identity block.
  sat.GetLastState(position, velocity, lastJd);
  const wxString dir = SatelliteSettings().ElsetDirPath();
  InfoLines id;
  id.Add("si_name", sat.GetName());
  id.Add("si_intdes", sat.GetDesignator());
  id.Add("si_norad", sat.GetNoradNumber());
  id.Add("si_file", ElementFilePath(dir, sat.GetFileName()));
  id.Add("si_element", sat.GetElementSetNumber());
  id.Add("si_time", FormatLocalDateTimeMs(lastJd));
  t.identity = id.Text();

  float s1 = -1, s2 = -1, s3 = -1;
  int shape = 0;
  // Without a database, or without data for this number, physical stays false: the size lines and
  // the shape suffix are then left out.
  const bool physical = g_satDatabase && g_satDatabase->GetPhysicalData(sat.GetNoradNumber(), s1, s2, s3, shape);
  wxString magnitude;
  // The order matters: r holds usable numbers only when computed is true, and a magnitude is
  // calculated only when illumination is zero. Results above 500 count as unknown.
  if (!computed) {
    magnitude = TranslateKey("mag_unknown");
  } else if (r.illumination != 0.0) {
    magnitude = TranslateKey("mag_shadow");
  } else {
    double m = CalcSatMagnitude(sat, r.range, r.sunAngle);
    if (m > 500.0) {
      magnitude = TranslateKey("mag_unknown");
    } else {
      magnitude = FormatChecked(TranslateKey("mag_value"), "%.1f", m);
      // The shape is a character code, so 65 would append " [A]"; zero adds nothing.
      if (physical && shape) magnitude += wxString(" [") + wxUniChar(shape) + "]";
    }
  }
  InfoLines size;
  double largest = 0.0;
  // ClassifySatBody also receives largest, the dimension used for the angular size below. The body
  // decides how s1 to s3 are read: s1 is a sphere's diameter but a cylinder's or box's length.
  const SatBodyShape body = physical ? ClassifySatBody(s1, s2, s3, largest) : SatBodyShape::kUnknown;
  switch (body) {
    case SatBodyShape::kSphere:
      size.Add("si_form", TranslateKey("si_sphere"));
      size.Add("si_diameter", double(s1));
      break;
    case SatBodyShape::kCylinder:
      size.Add("si_form", TranslateKey("si_cylinder"));
      size.Add("si_length", double(s1));
      size.Add("si_diameter", double(s2));
      break;
    case SatBodyShape::kBox:
      size.Add("si_length", double(s1));
      size.Add("si_width", double(s2));
      size.Add("si_depth", double(s3));
      break;
    case SatBodyShape::kUnknown:
      break;
  }
  // The dimensions hold at any time, but the angular size needs the range, so only this line turns
  // unknown when the computation failed.
  if (body != SatBodyShape::kUnknown)
    size.Add("si_angsize",
             computed ? FormatDegMinSecShort(AngularSizeDeg(largest, r.range)) : wxString(kUnknownValue));
  t.brightness = magnitude + "\n" + size.Text();

  InfoLines state(computed);
  state.Add("si_x", position.x);
  state.Add("si_y", position.y);
  state.Add("si_z", position.z);
  state.Add("si_vx", velocity.x);
  state.Add("si_vy", velocity.y);
  state.Add("si_vz", velocity.z);
  state.Add("si_vw", velocity.Length());
  t.state = state.Text();

  sat.GetElementLines(dir, t.elementLines);
  return t;
}

CSatInfoDlg::CSatInfoDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
  const wxFont font = MakeFixedPitchFont();
  auto* outer = new CFramedBoxSizer(wxVERTICAL, this);
  wxWindow* outerBox = outer->GetStaticBox();
  // Takes the label pointer by reference to store the new control in m_texts, and returns the
  // sizer for the caller to place. The label is a child of the box's own static box, not of the
  // dialog.
  auto textBox = [&](wxWindow* parentBox, wxStaticText*& text) {
    auto* box = new CFramedBoxSizer(wxVERTICAL, parentBox);
    text = new wxStaticText(box->GetStaticBox(), wxID_ANY, wxString());
    text->SetFont(font);
    box->Add(text, 1, wxEXPAND);
    return box;
  };
  // The boxes keep as far from the outer frame's sides as from each other, and the frame from the
  // dialog's edges: the last box of the row would otherwise be drawn against both lines.
  constexpr int kGap = 5;
  constexpr int kSides = wxLEFT | wxRIGHT;
  outer->Add(textBox(outerBox, m_texts[0]), 0, wxEXPAND | kSides, kGap);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // The index fixes what each box shows: SetSatellite puts position, orbit and brightness in 1 to
  // 3 and state in 4, with identity in 0 above the row.
  for (int i = 1; i <= 3; ++i) row->Add(textBox(outerBox, m_texts[i]), 0, wxRIGHT, kGap);
  row->Add(textBox(outerBox, m_texts[4]), 0);
  outer->Add(row, 0, wxEXPAND | kSides, kGap);
  m_lines = new wxTextCtrl(outerBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
  m_lines->SetFont(font);
  outer->Add(m_lines, 0, wxEXPAND | kSides | wxTOP, kGap);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(outer, 1, wxEXPAND | kSides | wxTOP, kGap);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* close = new wxButton(this, wxID_OK, TranslateKey("Common_ok_btn"));
  buttons->Add(close, 0, wxALL, 2);
  top->Add(buttons, 0, wxEXPAND);
  SetSizerAndFit(top);
  // The keyboard starts on the button, where Enter closes the dialog; in the element lines it does nothing.
  SetDialogKeys(this, wxID_OK, wxID_OK);
  close->SetFocus();
}

// Can be called again for another satellite or time, as every text is replaced. The satellite is
// passed on non-const because the computation works on the object itself.
void CSatInfoDlg::SetSatellite(CSGP4_SDP4& sat, double jd) {
  SetTitle(TranslateKey("si_info"));
  SatInfoTexts t = MakeSatInfoTexts(sat, jd);
  m_texts[0]->SetLabel(t.identity);
  m_texts[1]->SetLabel(t.position);
  m_texts[2]->SetLabel(t.orbit);
  m_texts[3]->SetLabel(t.brightness);
  m_texts[4]->SetLabel(t.state);
  ShowElementLines(m_lines, t.elementLines);
  // The constructor fitted the dialog to empty labels, so it has to be laid out and sized again
  // once the texts are in.
  GetSizer()->Layout();
  GetSizer()->Fit(this);
}
