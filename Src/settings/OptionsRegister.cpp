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

void COptions::RegisterObserverSettings() {
  Latitude = Register(new CLatLonVar("Latitude", "Observer", 0.0, CLatLonVar::kLatitude, true));
  Longitude = Register(new CLatLonVar("Longitude", "Observer", 0.0, CLatLonVar::kLongitude, true));
  Height = Register(new CDoubleVar("Height", "Observer", 0.0, true, "%g"));
  Timezone = Register(new CCustom1Var("Timezone", "Observer", 0.0, true, true));
}

void COptions::RegisterSatelliteSettings() {
  ElsetDir = Register(new CStringVar("ElsetDir", "Satellites", "./tle", false));
  SatDlgXPos = Register(new CIntVar("SatDlgXPos", "Satellites", 50, false));
  SatDlgYPos = Register(new CIntVar("SatDlgYPos", "Satellites", 50, false));
  SatDlgWidth = Register(new CIntVar("SatDlgWidth", "Satellites", 50, false));
  SatDlgHeight = Register(new CIntVar("SatDlgHeight", "Satellites", 50, false));
  SatDlgMaximized = Register(new CBoolVar("SatDlgMaximized", "Satellites", false, false));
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
