// The settings of each section with their defaults, in registration (and loading) order.
#include <wx/font.h>

#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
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

void COptions::RegisterStarSettings() {
  const wxString s = "Stars";
  ActiveStars = Register(new CRadioButVar("ActiveStars", s, 1, false, "Options_ActiveStars_radio", "Options_select_btn",
                                          kAllOrSelected, 2, true));
  BSCCat = Register(new CCustom4Var("BSCCat", s, 180.0, true, true));
  Sky2000Cat = Register(new CCustom4Var("Sky2000Cat", s, 180.0, true, true));
  Tycho2Cat = Register(new CCustom4Var("Tycho2Cat", s, 10.0, true, true));
  StarNameType = Register(new CChoiceVar("StarNameType", s, 1, true, " ", ""));
}

void COptions::RegisterSkySettings() {}

void COptions::RegisterChartSettings() {}

void COptions::RegisterMapSettings() {
  const wxString s = "Map";
  MapGridColor = Register(new CCustom2Var("MapGridColor", s, 255, 255, 255, true, true));
  MapRadioHorizonColor = Register(new CCustom2Var("MapRadioHorizonColor", s, 255, 255, 255, true, true));
  MapHorSplitter = Register(new CDoubleVar("MapHorSplitter", s, 0.5, false, ""));
  MapVerSplitter = Register(new CDoubleVar("MapVerSplitter", s, 0.5, false, ""));
  // 14 points in the toolkit's default face.
  MapFont = Register(new CFontVar("MapFont", s, wxNullFont, false, true, true));
  MapSatColor = Register(new CColorVar("MapSatColor", s, 255, 0, 0, true));
  MapSatTrackColor = Register(new CColorVar("MapSatTrackColor", s, 255, 255, 255, true));
  MapSatTrackShadowColor = Register(new CColorVar("MapSatTrackShadowColor", s, 255, 255, 255, true));
  MapSunHorizonColor = Register(new CCustom2Var("MapSunHorizonColor", s, 100, 0, 0, true, true, "Options_mapSunHor_title",
                                                "Options_mapSunHor_draw"));
  MapSunFillHorizonColor = Register(new CCustom2Var("MapSunFillHorizonColor", s, 43, 41, 0, true, true,
                                                    "Options_mapSunFillHor_title", "Options_mapSunFillHor_draw"));
  MapSunDisk = Register(new CBoolVar("MapSunDisk", s, true, true, "Options_mapSundisk"));
  MapMoonDisk = Register(new CBoolVar("MapMoonDisk", s, true, true, "Options_mapMoondisk"));
  MapSunTwilight = Register(new CSpinVar("MapSunTwilight", s, 0, -90, 0, true, "Options_mapSunTwilight"));
  MapSatBox = Register(new CBoolVar("MapSatBox", s, true, true, "Options_SatBox", "Options_SatBox_tooltip"));
}

void COptions::RegisterCommonSettings() {
  const wxString s = "Common";
  DateFormat = Register(new CChoiceVar("DateFormat", s, 1, true, " ", ""));
  Language = Register(new CLangVar("Language", s, "english", true));
  InitPage = Register(new CChoiceVar("InitPage", s, 1, true, " ", ""));
  ResultPage = Register(new CChoiceVar("ResultPage", s, 1, true, " ", ""));
  TimeStep = Register(new CDoubleVar("TimeStep", s, 1.0, true, "%g"));
  SliderInterval = Register(new CDoubleVar("SliderInterval", s, 10.0, true, "%g", "Options_sliderInterval_double",
                                           "Options_sliderInterval_tooltip"));
  const wxString mouseCoords[] = {"Options_MouseCoords_static1", "Options_MouseCoords_static2",
                                  "Options_MouseCoords_static3", "Options_MouseCoords_static4"};
  MouseCoords = Register(new CChoiceVar("MouseCoords", s, 3, true, "Options_MouseCoords_radio", mouseCoords, 4, " ", true));
  RunOnStart = Register(new CBoolVar("RunOnStart", s, true, true));
  DynamicalTime = Register(new CCustom1Var("DynamicalTime", s, 65.0, true, true));
  DrawSatNames = Register(new CBoolVar("DrawSatNames", s, true, false));
  LatLonType = Register(new CRadioVar("LatLonType", s, 1, true));
  ExitConfirm = Register(new CBoolVar("ExitConfirm", s, false, true, "Options_ExitConfirm_bool"));
  FovPosition =
      Register(new CBoolVar("FovPosition", s, true, true, "Options_saveFovPosition", "Options_saveFovPosition_tooltip"));
  SaveTime = Register(new CBoolVar("SaveTime", s, true, true, "Options_saveTime"));
  DrawHUD = Register(new CBoolVar("DrawHUD", s, true, false));
  DrawAzimuths = Register(new CBoolVar("DrawAzimuths", s, true, false));
  DrawSurface = Register(new CBoolVar("DrawSurface", s, true, false));
  DrawSky = Register(new CBoolVar("DrawSky", s, true, false));
}

void COptions::RegisterSearchSettings() {}

void COptions::RegisterCalculationLookSettings() {}

void COptions::RegisterDownloadSettings() {
  const wxString s = "DownloadDlg";
  SpaceTrack_SaveLogin = Register(new CBoolVar("SpaceTrack_SaveLogin", s, false, false));
  SpaceTrack_User = Register(new CStringVar("SpaceTrack_User", s, "", false));
  SpaceTrack_Password = Register(new CStringVar("SpaceTrack_Password", s, "", false));
  DeleteOld = Register(new CBoolVar("DeleteOld", s, false, false));
  Proxy = Register(new CStringVar("Proxy", s, "", false));
  UseProxy = Register(new CBoolVar("UseProxy", s, false, false));
}

void COptions::RegisterMeasurementSettings() {
  const wxString s = "Meas";
  MeasColor = Register(new CColorVar("MeasColor", s, 255, 255, 0, false, "Measdlg_color"));
  MeasObjColor = Register(new CColorVar("MeasObjColor", s, 0, 255, 0, false, "Measdlg_objcolor"));
  MeasSize = Register(new CSpinVar("MeasSize", s, 5, 1, 10, false, "Measdlg_size"));
  const wxString frames[] = {"Options_Equatorial_static", "Options_horizontal_static"};
  MeasAngleType = Register(new CRadioVar("MeasAngleType", s, 1, false, true, "MeasDlg_coordsys", frames, 2));
}
