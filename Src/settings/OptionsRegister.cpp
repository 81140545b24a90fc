// The settings of each section with their defaults, in registration (and loading) order.
#include "settings/BoolChoiceVar.h"
#include "settings/CustomVar.h"
#include "settings/DoubleVar.h"
#include "settings/IntVar.h"
#include "settings/LangTable.h"
#include "settings/Options.h"
#include "settings/StringVar.h"

void COptions::RegisterSettings() {
  RegisterObserverSettings();
  RegisterSatelliteSettings();
  RegisterStarSettings();
  RegisterSkySettings();
  RegisterChartSettings();
  RegisterMapSettings();
  RegisterCommonSettings();
  RegisterSearchSettings();
  RegisterCalculationLookSettings();
  RegisterDownloadSettings();
  RegisterMeasurementSettings();
}

namespace {
// Labels of the radio settings that choose between everything and the user's selection.
const wxString kAllOrSelected[] = {"Options_All_static", "Options_selected_static"};
}  // namespace

void COptions::RegisterObserverSettings() {
  Latitude = Register(new CLatLonVar("Latitude", "Observer", 0.0, CLatLonVar::kLatitude, true));
  Longitude = Register(new CLatLonVar("Longitude", "Observer", 0.0, CLatLonVar::kLongitude, true));
  // Without a line the text is what a missing file leaves: the default angle.
  Latitude->UpdateValueText();
  Longitude->UpdateValueText();
  Height = Register(new CDoubleVar("Height", "Observer", 0.0, true, "%g"));
  Timezone = Register(new CCustom1Var("Timezone", "Observer", 0.0, true, true));
}

void COptions::RegisterSatelliteSettings() {
  const wxString s = "Satellites";
  SatsSrcSky = Register(new CRadioVar("SatsSrcSky", s, 1, false, true, "Options_ActiveSats_radio", kAllOrSelected, 2));
  SatsSrcEarth =
      Register(new CRadioVar("SatsSrcEarth", s, 1, false, true, "Options_ActiveSats_radio", kAllOrSelected, 2));
  LoadTles = Register(new CChoiceVar("LoadTles", s, 1, false, "|", ""));
  ElsetDir = Register(new CStringVar("ElsetDir", s, "./tle", false));
  SgpModel = Register(new CChoiceVar("SgpModel", s, 1, true, " ", ""));
  EarthModel = Register(new CChoiceVar("EarthModel", s, 1, true, " ", ""));
  UseTLENum = Register(new CBoolVar("UseTLENum", s, false, true));
  SatColumns = Register(new CChoiceVar("SatColumns", s, 1, false, " ", ""));
  SatDlgSplitter = Register(new CIntVar("SatDlgSplitter", s, 200, false));
  SatDlgXPos = Register(new CIntVar("SatDlgXPos", s, 50, false));
  SatDlgYPos = Register(new CIntVar("SatDlgYPos", s, 50, false));
  // The database dialog opens at this size before it has saved one: 50 by 50 pixels shows nothing.
  SatDlgWidth = Register(new CIntVar("SatDlgWidth", s, 900, false));
  SatDlgHeight = Register(new CIntVar("SatDlgHeight", s, 600, false));
  SatDlgMaximized = Register(new CBoolVar("SatDlgMaximized", s, false, false));
  const wxString shadowParts[] = {"shadowlevel_umbra", "shadowlevel_penumbra"};
  ShadowRule = Register(new CChoiceVar("ShadowRule", s, 1, true, "Options_shadowrule", shadowParts, 2, " ", true));
}

void COptions::RegisterStarSettings() {}

void COptions::RegisterSkySettings() {}

void COptions::RegisterChartSettings() {}

void COptions::RegisterMapSettings() {}

void COptions::RegisterCommonSettings() {
  DateFormat = Register(new CChoiceVar("DateFormat", "Common", 1, true, " ", ""));
  Language = Register(new CLangVar("Language", "Common", "english", true));
  DynamicalTime = Register(new CCustom1Var("DynamicalTime", "Common", 65.0, true, true));
  LatLonType = Register(new CRadioVar("LatLonType", "Common", 1, true));
}

void COptions::RegisterSearchSettings() {}

void COptions::RegisterCalculationLookSettings() {}

void COptions::RegisterDownloadSettings() {}

void COptions::RegisterMeasurementSettings() {}
