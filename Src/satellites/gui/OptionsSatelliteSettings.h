#pragma once
// The satellite model's settings answered from the options object, and the satellite filter's own
// setting variables (section "Satfilter") with the rows that edit them.
#include <wx/string.h>

#include <array>
#include <memory>

#include "satellites/SatelliteSettings.h"
#include "settings/SettingsEdit.h"

class COptions;
class CVar;
class CBoolVar;
class CDoubleFilterVar;
class wxSizer;
class wxWindow;

class CSatFilterSettings {
 public:
  // Builds the variables and loads each from the options object's "Satfilter" file.
  explicit CSatFilterSettings(COptions* options);
  // Deletes the variables without saving them.
  ~CSatFilterSettings();
  CSatFilterSettings(const CSatFilterSettings&) = delete;
  CSatFilterSettings& operator=(const CSatFilterSettings&) = delete;

  SatFilterConditions Conditions() const;
  // A two-column grid of the range conditions (inclination, period, eccentricity, apogee, perigee),
  // then the magnitude switch; each control shows its variable.
  wxSizer* CreateRows(wxWindow* parent);
  // Controls -> variables; a variable whose control holds another value is marked changed. Nothing is
  // read while a field holds what its condition cannot take (false, with the words that say which and
  // why in `refusal`).
  bool ReadControls(wxString* refusal = nullptr);
  // Saves the changed variables and writes their file (COptions::SaveChanged); false, with the file
  // and the reason in `error`, when the change could not be written.
  bool SaveChanged(wxString* error = nullptr);
  // The dialog was cancelled: a condition it read and could not store goes back to the stored one.
  void TakeBackUnsaved();
  // Reads every condition from the file again; one the file has no line for takes its default.
  void LoadAll();
  void UpdateControls();

  CDoubleFilterVar* inclination;
  CDoubleFilterVar* period;
  CDoubleFilterVar* apogee;
  CDoubleFilterVar* perigee;
  CDoubleFilterVar* eccentricity;
  CBoolVar* magnitudeKnown;

 private:
  std::array<CVar*, 6> Vars() const;

  COptions* m_options;
  std::array<wxString, 6> m_defaultLines;  // each variable's line as it was made
  CSettingsEdit m_edit;                    // from the rows' making to the dialog's end
};

class COptionsSatelliteSettings : public SatelliteSettingsProvider {
 public:
  explicit COptionsSatelliteSettings(COptions* options);
  ~COptionsSatelliteSettings() override;

  // Makes this the provider of the satellite model and the satellite filter dialog the one the
  // filter buttons open. Undone by the destructor.
  void Install();

  int SgpModel() const override;
  int EarthModel() const override;
  int ShadowRule() const override;
  double Latitude() const override;
  double Longitude() const override;
  double Height() const override;
  wxString ElsetDirPath() const override;
  wxArrayString LoadTles() const override;
  bool UseTLENum() const override;
  void FormatObserverLatLon(wxString& latitude, wxString& longitude) const override;
  SatFilterConditions FilterConditions() const override;
  void FormatLatLon(double latitude, double longitude, const wxString& format, wxString& latitudeText,
                    wxString& longitudeText) const override;
  bool ChartInvertMap() const override;

  CSatFilterSettings& Filter() { return m_filter; }

 private:
  COptions* m_options;
  CSatFilterSettings m_filter;
  bool m_installed = false;
};

// The installed provider's object, or null.
COptionsSatelliteSettings* GetOptionsSatelliteSettings();
