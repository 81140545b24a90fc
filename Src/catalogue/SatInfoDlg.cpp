#include "catalogue/SatInfoDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

#include "astro/AngleMath.h"
#include "astro/AstroEngine.h"
#include "catalogue/CatalogueText.h"
#include "core/AngleConstants.h"
#include "core/JulianDate.h"
#include "core/SafeFormat.h"
#include "core/TextUtils.h"
#include "satellites/SatDatabase.h"
#include "satellites/SatelliteSettings.h"
#include "settings/Options.h"
#include "settings/Var.h"

namespace {

// One line: the translation of the key as the format of one value. A translation that does not take
// exactly that value falls back to the built-in format.
class InfoLines {
 public:
  void Add(const char* key, double value) { Push(FormatChecked(TranslateKey(key), "%.3f", value)); }
  void Add(const char* key, int value) { Push(FormatChecked(TranslateKey(key), "%d", value)); }
  void Add(const char* key, const wxString& value) {
    Push(FormatChecked(TranslateKey(key), "%s", static_cast<const wchar_t*>(value.wc_str())));
  }
  void Push(const wxString& line) {
    m_text += m_started ? "\n" + line : line;
    m_started = true;
  }
  const wxString& Text() const { return m_text; }

 private:
  wxString m_text;
  bool m_started = false;
};

// Right ascension, declination (of date) and local hour angle (radians) of a place in the sky of the
// observer, and the J2000 place.
void SkyPlace(double jd, double elevation, double azimuth, double& ra, double& dec, double& hourAngle,
              double& ra2000, double& dec2000) {
  if (g_astroEngine) {
    g_astroEngine->AltAzToRaDec(jd, elevation, azimuth, ra, dec, hourAngle);
    g_astroEngine->Precess(jd, ra, dec, ra2000, dec2000, 1);
    return;
  }
  const SatelliteSettingsProvider& s = SatelliteSettings();
  CAstroEngine::ObserverTerms o;
  o.cosLat = std::cos(s.Latitude() * kDegToRad);
  o.sinLat = std::sin(s.Latitude() * kDegToRad);
  o.longitude = s.Longitude() * kDegToRad;
  CAstroEngine::AltAzToRaDecWith(o, CalcGmst(jd) + o.longitude, elevation, azimuth, ra, dec, hourAngle);
  double v[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
  CAstroEngine::PrecessVector(v, jd, 1);
  double p[3];
  CartesianToPolar(v, p);
  ra2000 = p[0];
  dec2000 = p[1];
}

// Angular size (degrees) of a length d metres seen from range km.
wxString AngularSize(double d, double range) {
  return FormatDegMinSecShort(2.0 * std::atan(d / 2.0 / (range * 1000.0)) * kRadToDeg);
}

}  // namespace

SatInfoTexts MakeSatInfoTexts(CSGP4_SDP4& sat, double jd) {
  SatInfoTexts t;
  ObserverState observer(jd);
  SatCalcResult r{};
  sat.Calc(jd, kCalcLookSubPointSun, &observer, &r);

  double ra = 0, dec = 0, lha = 0, ra2000 = 0, dec2000 = 0;
  SkyPlace(jd, r.elevation, r.azimuth, ra, dec, lha, ra2000, dec2000);
  wxString latText, lonText;
  if (g_options)
    g_options->FormatLatLon(r.latitude, r.longitude, "%.3f", latText, lonText, false);
  else
    latText = wxString::Format("%.3f", r.latitude), lonText = wxString::Format("%.3f", r.longitude);

  InfoLines pos;
  pos.Add("si_elevation", r.elevation);
  pos.Add("si_azimuth", r.azimuth);
  pos.Add("si_altitude", r.height);
  pos.Add("si_range", r.range);
  pos.Add("si_latitude", latText);
  pos.Add("si_longitude", lonText);
  pos.Add("si_sso", 180.0 - r.sunAngle * kRadToDeg);
  pos.Add("si_RA", FormatHourMinSec(ra * kRadToDeg));
  pos.Add("si_Dec", FormatDegMinSec(dec * kRadToDeg));
  pos.Add("si_RA2000", FormatHourMinSec(ra2000 * kRadToDeg));
  pos.Add("si_Dec2000", FormatDegMinSec(dec2000 * kRadToDeg));
  pos.Add("si_LHA", FormatHourMinSec(lha * kRadToDeg));
  t.position = pos.Text();

  InfoLines orbit;
  orbit.Add("si_dataage", jd - sat.GetEpoch());
  orbit.Add("si_incl", sat.GetInclination() * kRadToDeg);
  orbit.Add("si_ecc", sat.GetEccentricity());
  orbit.Add("si_apogee", sat.GetApogeeAtEpoch());
  orbit.Add("si_perigee", sat.GetPerigeeAtEpoch());
  orbit.Add("si_period", sat.GetMeanMotion() > 0.0 ? kTwoPi / sat.GetMeanMotion() : 0.0);
  t.orbit = orbit.Text();

  XYZ position, velocity;
  double lastJd = 0.0;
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
  const bool physical = g_satDatabase && g_satDatabase->GetPhysicalData(sat.GetNoradNumber(), s1, s2, s3, shape);
  wxString magnitude;
  if (r.illumination != 0.0) {
    magnitude = TranslateKey("mag_shadow");
  } else {
    double m = CalcSatMagnitude(sat, r.range, r.sunAngle);
    if (m > 500.0) {
      magnitude = TranslateKey("mag_unknown");
    } else {
      magnitude = FormatChecked(TranslateKey("mag_value"), "%.1f", m);
      if (physical && shape) magnitude += wxString(" [") + wxUniChar(shape) + "]";
    }
  }
  InfoLines size;
  if (physical && s1 != -1) {
    if (s2 == 0 && s3 == 0) {
      size.Add("si_form", TranslateKey("si_sphere"));
      size.Add("si_diameter", double(s1));
      size.Add("si_angsize", AngularSize(s1, r.range));
    } else if (s2 != -1 && s3 == 0) {
      size.Add("si_form", TranslateKey("si_cylinder"));
      size.Add("si_length", double(s1));
      size.Add("si_diameter", double(s2));
      size.Add("si_angsize", AngularSize(std::max(s1, s2), r.range));
    } else if (s2 != -1 && s3 != -1) {
      size.Add("si_length", double(s1));
      size.Add("si_width", double(s2));
      size.Add("si_depth", double(s3));
      size.Add("si_angsize", AngularSize(std::max({s1, s2, s3}), r.range));
    }
  }
  t.brightness = magnitude + "\n" + size.Text();

  InfoLines state;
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
  auto* outer = new wxStaticBoxSizer(wxVERTICAL, this);
  wxWindow* outerBox = outer->GetStaticBox();
  auto textBox = [&](wxWindow* parentBox, wxStaticText*& text) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, parentBox);
    text = new wxStaticText(box->GetStaticBox(), wxID_ANY, wxString());
    text->SetFont(font);
    box->Add(text, 1, wxEXPAND);
    return box;
  };
  outer->Add(textBox(outerBox, m_texts[0]), 0, wxEXPAND);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  for (int i = 1; i <= 3; ++i) row->Add(textBox(outerBox, m_texts[i]), 0, wxRIGHT, 5);
  row->Add(textBox(outerBox, m_texts[4]), 0);
  outer->Add(row, 0, wxEXPAND);
  m_lines = new wxTextCtrl(outerBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
  m_lines->SetFont(font);
  outer->Add(m_lines, 0, wxEXPAND | wxTOP, 5);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(outer, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_OK, TranslateKey("Common_ok_btn")), 0, wxALL, 2);
  top->Add(buttons, 0, wxEXPAND);
  SetSizerAndFit(top);
}

void CSatInfoDlg::SetSatellite(CSGP4_SDP4& sat, double jd) {
  SetTitle(TranslateKey("si_info"));
  SatInfoTexts t = MakeSatInfoTexts(sat, jd);
  m_texts[0]->SetLabel(t.identity);
  m_texts[1]->SetLabel(t.position);
  m_texts[2]->SetLabel(t.orbit);
  m_texts[3]->SetLabel(t.brightness);
  m_texts[4]->SetLabel(t.state);
  ShowElementLines(m_lines, t.elementLines);
  GetSizer()->Layout();
  GetSizer()->Fit(this);
}
