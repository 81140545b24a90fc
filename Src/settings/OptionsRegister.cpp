// The settings of each section with their defaults, in registration (and loading) order.
#include <wx/font.h>

#include "core/JulianDate.h"
#include "settings/BoolChoiceVar.h"
#include "settings/ColorVar.h"
#include "settings/CustomVar.h"
#include "settings/DateVar.h"
#include "settings/DoubleVar.h"
#include "settings/FilterVar.h"
#include "settings/IntVar.h"
#include "settings/LangTable.h"
#include "settings/ObserverList.h"
#include "settings/Options.h"
#include "settings/ShadowVar.h"
#include "settings/StringVar.h"
#include "settings/TimeTickVar.h"
#include "settings/VisMagVar.h"

// Builds the program's table of settings: each group function creates setting objects with a key,
// an ini section, a default and often limits, and keeps the pointer that Register returns in the
// COptions member named after the key. Register hands ownership to m_vars, so the members only
// point at the objects and stay null until their group has run. The order of these calls is also
// the order of loading, so moving one changes when its settings are read. Limits are set inside
// the group functions, before the constructor loads stored values. Captions such as Options_SatBox
// go in as translation keys, because the translation table is loaded only after registration.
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
// The longest year, so that a limit built on it still spans a whole year from any starting date.
// RegisterCommonSettings turns it into seconds for TimeStep and into minutes for SliderInterval.
const double kLeapYearDays = 366.0;
// A window's place and size, and a splitter's: far beyond any screen, and far within a number.
const int kScreenPixelsEnd = 100000;
// The limits of magnitude a search takes: beyond every star, satellite and flare either way; a faint
// limit of 99 is the usual way to leave out no satellite of known brightness.
const double kBrightestMagnitudeLimit = -30.0, kFaintestMagnitudeLimit = 100.0;
// The heights of the Earth's shadow the views draw: from the ground to beyond the end of the umbra's
// cone (some 1.4 million km); a satellite farther out has left the Earth behind.
const double kHighestShadowKm = 1.5e6;

// Builds the words of the range from the same two numbers that limit the value, so the message and
// the limit cannot drift apart when a bound is changed. The variable must already be registered,
// since the members are null before that.
void Bound(CDoubleVar* var, double lowest, double highest, const wxString& unit,
           const wxString& refusalKey = wxString()) {
  // The words come from RangeWords in its default number format. Limits of a million and more call
  // SetRange themselves with "%.0f" instead of going through here.
  var->SetRange(lowest, highest, RangeWords(lowest, highest, unit), refusalKey);
}

// An elevation limit of a search, with the search's own words for one beyond.
void BoundElevation(CDoubleVar* var, double lowest, const char* refusalKey) {
  // The zenith is the upper end for each elevation; callers choose only the lower one. Sun limits
  // pass -90, because a search may ask for the Sun well below the horizon, while satellite limits
  // pass 0, the horizon itself.
  Bound(var, lowest, 90.0, "degrees", refusalKey);
}
// The age filter of a search, in days: an element set (the first are of 1957) seen from any date the
// program takes (to 2100) is younger than two centuries.
const double kOldestElementSetDays = 2.0 * kLongestSpanDays;
// Takes the filter type, which gets its range without a refusal key, so it does not go through
// Bound. Zero is the lower end: an age counts days and has no sign here.
void BoundAge(CDoubleFilterVar* var) {
  var->SetRange(0.0, kOldestElementSetDays, RangeWords(0.0, kOldestElementSetDays, "days"));
}
// Magnitudes run backwards: the smaller number is the brighter object, so the lowest bound is the
// bright end and the highest the faint one. No refusal key is passed, so an entry beyond the
// limits has no wording of its own from here.
void BoundMagnitude(CDoubleVar* var) { Bound(var, kBrightestMagnitudeLimit, kFaintestMagnitudeLimit, "mag"); }
// Labels of the radio settings that choose between everything and the user's selection.
const wxString kAllOrSelected[] = {"Options_All_static", "Options_selected_static"};
}  // namespace

// The site and zone come first of all groups, so they are also loaded first. The two angles are
// told by kLatitude and kLongitude which axis they are; height and zone get their limits through
// SetRange.
void COptions::RegisterObserverSettings() {
  Latitude = Register(new CLatLonVar("Latitude", "Observer", 0.0, CLatLonVar::kLatitude, true));
  Longitude = Register(new CLatLonVar("Longitude", "Observer", 0.0, CLatLonVar::kLongitude, true));
  // Without a line the text is what a missing file leaves: the default angle.
  Latitude->UpdateValueText();
  // Both angles need this call, each for its own text; it must follow the registration above,
  // which sets the pointer.
  Longitude->UpdateValueText();
  Height = Register(new CDoubleVar("Height", "Observer", 0.0, true, "%g"));
  // The height is in metres, as SetHeight and MoveObserver take it. Limits and wording come from
  // shared names, not from numbers typed here, so a change belongs where those are defined.
  Height->SetRange(kLowestObserverHeight, kHighestObserverHeight, ObserverHeightRangeText());
  Timezone = Register(new CCustom1Var("Timezone", "Observer", 0.0, true, true));
  // Zones count hours east of UT, so the westmost zone is the lowest bound and negative: a zone
  // five hours behind UT is -5.
  Timezone->SetRange(kWestmostZoneHours, kEastmostZoneHours, ZoneRangeText());
}

// The section name is more than a heading: GetIniFile lower-cases it to find the file, so
// "Satellites" is kept in Ini/satellites.ini. Renaming the section or a key leaves the users'
// stored values behind under the old name.
void COptions::RegisterSatelliteSettings() {
  const wxString s = "Satellites";
  // The sky and the Earth views share the caption and the two labels but have separate keys, so
  // each view remembers its own choice. The 2 is the length of kAllOrSelected; the array is passed
  // as a bare pointer, so the count must be kept in step by hand.
  SatsSrcSky = Register(new CRadioVar("SatsSrcSky", s, 1, false, true, "Options_ActiveSats_radio", kAllOrSelected, 2));
  SatsSrcEarth =
      Register(new CRadioVar("SatsSrcEarth", s, 1, false, true, "Options_ActiveSats_radio", kAllOrSelected, 2));
  LoadTles = Register(new CChoiceVar("LoadTles", s, 1, false, "|", ""));
  // The default is relative. Code that needs the full directory asks GetElsetDirPath, which gives
  // an absolute one.
  ElsetDir = Register(new CStringVar("ElsetDir", s, "./tle", false));
  SgpModel = Register(new CChoiceVar("SgpModel", s, 1, true, " ", ""));
  EarthModel = Register(new CChoiceVar("EarthModel", s, 1, true, " ", ""));
  UseTLENum = Register(new CBoolVar("UseTLENum", s, false, true));
  SatColumns = Register(new CChoiceVar("SatColumns", s, 1, false, " ", ""));
  SatDlgSplitter = Register(new CIntVar("SatDlgSplitter", s, 200, false));
  // A splitter lies inside its window, so unlike the window's place it cannot be negative.
  SatDlgSplitter->SetRange(0, kScreenPixelsEnd, "px");
  // No place of its own until the user moves it (wxDefaultCoord): it then opens centred over the main
  // window, not over the main window's title and menu.
  SatDlgXPos = Register(new CIntVar("SatDlgXPos", s, wxDefaultCoord, false));
  // wxDefaultCoord is -1 in wxWidgets, so the range set for both coordinates has to reach below
  // zero or the default itself would fall outside it.
  SatDlgYPos = Register(new CIntVar("SatDlgYPos", s, wxDefaultCoord, false));
  // Negative places are real ones: a screen to the left of the main one has negative x, and one
  // above it negative y. A lower limit of 0 would refuse a dialog left there.
  SatDlgXPos->SetRange(-kScreenPixelsEnd, kScreenPixelsEnd, "px");
  SatDlgYPos->SetRange(-kScreenPixelsEnd, kScreenPixelsEnd, "px");
  // The database dialog opens at this size before it has saved one: 50 by 50 pixels shows nothing.
  SatDlgWidth = Register(new CIntVar("SatDlgWidth", s, 900, false));
  SatDlgHeight = Register(new CIntVar("SatDlgHeight", s, 600, false));
  // Sizes start at 0, not at -kScreenPixelsEnd as the places do, since a width or height has no
  // sign.
  SatDlgWidth->SetRange(0, kScreenPixelsEnd, "px");
  SatDlgHeight->SetRange(0, kScreenPixelsEnd, "px");
  SatDlgMaximized = Register(new CBoolVar("SatDlgMaximized", s, false, false));
  const wxString shadowParts[] = {"shadowlevel_umbra", "shadowlevel_penumbra"};
  // The stored value is a number that stands for a label, so the order of shadowParts must stay as
  // it is. The same two caption keys serve the colours in MakeShadowLevel, so a changed
  // translation shows in both.
  ShadowRule = Register(new CChoiceVar("ShadowRule", s, 1, true, "Options_shadowrule", shadowParts, 2, " ", true));
}

// With the defaults below, a view 30 degrees wide is within the limits of BSCCat and Sky2000Cat
// (180) but beyond that of Tycho2Cat (10); a view 5 degrees wide is within all three.
void COptions::RegisterStarSettings() {
  const wxString s = "Stars";
  ActiveStars = Register(new CRadioButVar("ActiveStars", s, 1, false, "Options_ActiveStars_radio", "Options_select_btn",
                                          kAllOrSelected, 2, true));
  BSCCat = Register(new CCustom4Var("BSCCat", s, 180.0, true, true));
  Sky2000Cat = Register(new CCustom4Var("Sky2000Cat", s, 180.0, true, true));
  // The much lower default keeps this catalogue to narrow fields. Tycho-2 holds some 2.5 million
  // stars against about nine thousand in the Bright Star Catalogue, so raising it makes wide views
  // draw far more.
  Tycho2Cat = Register(new CCustom4Var("Tycho2Cat", s, 10.0, true, true));
  // The largest field of view a catalogue is drawn at; no view is wider than the whole sky.
  for (CCustom4Var* catalogue : {BSCCat, Sky2000Cat, Tycho2Cat}) {
    // Each catalogue gets the same range through the loop, which works on the members and so has
    // to come after the three registrations above; before them the pointers are null.
    catalogue->SetRange(0.0, 360.0, RangeWords(0.0, 360.0, "degrees"));
    catalogue->ShownInNoField();
  }
  StarNameType = Register(new CChoiceVar("StarNameType", s, 1, true, " ", ""));
}

namespace {
// Shared by SkyTrackType and ChartTrackType, which hold a number and not the label: swapping the
// entries would turn every stored choice into the other. Like kAllOrSelected, these are wxString
// objects built during static initialization, so COptions must not be constructed by another
// file's static initializer, which could run earlier.
const wxString kTrackFrames[] = {"Options_Equatorial_static", "Options_Horizontal_static"};

// Makes the shadow setting of one view; the sky and the chart differ only in key and section, so
// defaults and captions changed here change for both. The object belongs to nobody until the
// caller passes it to Register, so a new caller has to do that too or it leaks.
CCustom5Var* MakeShadowLevel(const wxString& name, const wxString& section) {
  // Two colours go with the height, and the caption keys for umbra and penumbra follow in the same
  // call. The default height lies well inside the range set next.
  auto* level = new CCustom5Var(name, section, 35780.0, false, false, wxColour(0, 0, 255), wxColour(0, 118, 236), true,
                                "%g", "shadowlevel_title", "shadowlevel_umbra", "shadowlevel_penumbra",
                                "shadowlevel_value", "");
  // The format matters for the words: "%.0f" writes the upper limit as 1500000, where "%g" would
  // give 1.5e+06.
  level->SetRange(0.0, kHighestShadowKm, RangeWords(0.0, kHighestShadowKm, "km", "%.0f"));
  return level;
}
}  // namespace

// The sky view's own set. RegisterChartSettings repeats much of it under other keys, so the two
// views are set independently, and a changed default or range has to be made in both places when
// they should stay alike. The flips, the mount type, the planet contrast and the daylight exist
// only here.
void COptions::RegisterSkySettings() {
  const wxString s = "Sky";
  SkyStarDrawType = Register(new CChoiceVar("SkyStarDrawType", s, 1, true, " ", ""));
  SkyStarColor = Register(new CCustom2Var("SkyStarColor", s, 255, 255, 255, true, true));
  // The three numbers are default, lowest and highest, here 5 within 1 to 100. MapSunTwilight,
  // with 0, -90 and 0, shows the order most clearly. The default has to stay between the other
  // two.
  SkyStarSize = Register(new CSpinVar("SkyStarSize", s, 5, 1, 100, true));
  SkyStarK1 = Register(new CSpinVar("SkyStarK1", s, 5, 1, 300, true));
  SkyStarK2 = Register(new CSpinVar("SkyStarK2", s, 5, 1, 300, true));
  SkyEqGrid = Register(new CCustom2Var("SkyEqGrid", s, 255, 255, 255, false, true));
  SkyHorGrid = Register(new CCustom2Var("SkyHorGrid", s, 255, 255, 255, false, true));
  SkyEqGridNumbers = Register(new CBoolVar("SkyEqGridNumbers", s, true, true));
  SkyHorGridNumbers = Register(new CBoolVar("SkyHorGridNumbers", s, true, true));
  SkyFlipVertical = Register(new CBoolVar("SkyFlipVertical", s, true, true));
  SkyFlipHorizontal = Register(new CBoolVar("SkyFlipHorizontal", s, false, true));
  SkyMountType = Register(new CRadioVar("SkyMountType", s, 1, true));
  SkyDarkPlanetSideContrast = Register(new CSpinVar("SkyDarkPlanetSideContrast", s, 0, 0, 10, true));
  // wxNullFont is the toolkit's invalid font, so the default names no face or size of its own.
  SkyFont = Register(new CFontVar("SkyFont", s, wxNullFont, true, false, true));
  SkySatColor = Register(new CCustom2Var("SkySatColor", s, 255, 0, 0, true, true));
  SkySatMColor = Register(new CCustom2Var("SkySatMColor", s, 255, 0, 0, true, true));
  SkySatMarkerSize = Register(new CSpinVar("SkySatMarkerSize", s, 5, 1, 10, true));
  SkySatPointSize = Register(new CSpinVar("SkySatPointSize", s, 5, 1, 8, true));
  SkySatDrawType = Register(new CChoiceVar("SkySatDrawType", s, 1, true, " ", ""));
  SkySatTrackColor = Register(new CColorVar("SkySatTrackColor", s, 255, 255, 255, true));
  SkySatTrackShadowColor = Register(new CColorVar("SkySatTrackShadowColor", s, 255, 255, 255, true));
  // Lines and names of the constellations start in the same colour but are separate settings. Each
  // has its own title, while both use one caption key for their drawing switch.
  SkyConstelColor = Register(new CCustom2Var("SkyConstelColor", s, 55, 105, 115, false, true, "Options_ConstelColor",
                                             "Options_ConstelNameColor_draw"));
  SkyConstelNameColor = Register(new CCustom2Var("SkyConstelNameColor", s, 55, 105, 115, false, true,
                                                 "Options_ConstelNameColor", "Options_ConstelNameColor_draw"));
  // Passes its own name where its neighbours pass s, so it is not kept among the settings of the
  // Sky section. ChartVisMag does the same.
  SkyVisMag = Register(new CVisMagVar("SkyVisMag", "SkyVisMag", true));
  SkyLHA = Register(new CBoolVar("SkyLHA", s, false, true, "Options_SkyLHA_bool", "Options_SkyLHA_tooltip"));
  SkySatBox = Register(new CBoolVar("SkySatBox", s, true, true, "Options_SatBox", "Options_SatBox_tooltip"));
  SkyMilkyway = Register(
      new CCustom2Var("SkyMilkyway", s, 55, 105, 115, false, true, "Options_milkyway", "Options_milkyway_draw"));
  SkyShadowlevel = Register(MakeShadowLevel("SkyShadowlevel", s));
  // The default is 2 in a list of two labels, which fits a count from 1: 1 is the equatorial
  // frame, 2 the horizontal one.
  SkyTrackType = Register(new CRadioVar("SkyTrackType", s, 2, true, true, "Options_TrackType_radio", kTrackFrames, 2));
  SkyTimeTick = Register(new CTimeTickVar("SkyTimeTick", s, true));
  SkyDaylight = Register(new CBoolVar("SkyDaylight", s, true, false));
  SkyStarNames = Register(new CBoolVar("SkyStarNames", s, false, false, "Options_starnames"));
}

// Has no flips, mount type, planet contrast or daylight as the sky has, but an inversion of the
// map. The defaults and ranges of the settings both views share are equal as they stand, though no
// code ties them together.
void COptions::RegisterChartSettings() {
  const wxString s = "Chart";
  ChartStarDrawType = Register(new CChoiceVar("ChartStarDrawType", s, 1, true, " ", ""));
  ChartStarColor = Register(new CCustom2Var("ChartStarColor", s, 255, 255, 255, true, true));
  ChartStarSize = Register(new CSpinVar("ChartStarSize", s, 5, 1, 100, true));
  ChartStarK1 = Register(new CSpinVar("ChartStarK1", s, 5, 1, 300, true));
  ChartStarK2 = Register(new CSpinVar("ChartStarK2", s, 5, 1, 300, true));
  ChartEqGrid = Register(new CCustom2Var("ChartEqGrid", s, 255, 255, 255, false, true));
  ChartHorGrid = Register(new CCustom2Var("ChartHorGrid", s, 255, 255, 255, false, true));
  ChartEqGridNumbers = Register(new CBoolVar("ChartEqGridNumbers", s, true, true));
  ChartHorGridNumbers = Register(new CBoolVar("ChartHorGridNumbers", s, true, true));
  ChartInvertMap = Register(new CBoolVar("ChartInvertMap", s, false, true));
  ChartFont = Register(new CFontVar("ChartFont", s, wxNullFont, true, false, true));
  ChartSatColor = Register(new CCustom2Var("ChartSatColor", s, 255, 0, 0, true, true));
  ChartSatMColor = Register(new CCustom2Var("ChartSatMColor", s, 255, 0, 0, true, true));
  // The marker may reach 10 but the point only 8, as in the sky view; the two limits are separate
  // numbers, so changing one leaves the other alone.
  ChartSatMarkerSize = Register(new CSpinVar("ChartSatMarkerSize", s, 5, 1, 10, true));
  ChartSatPointSize = Register(new CSpinVar("ChartSatPointSize", s, 5, 1, 8, true));
  ChartSatDrawType = Register(new CChoiceVar("ChartSatDrawType", s, 1, true, " ", ""));
  ChartSatTrackColor = Register(new CColorVar("ChartSatTrackColor", s, 255, 255, 255, true));
  ChartSatTrackShadowColor = Register(new CColorVar("ChartSatTrackShadowColor", s, 255, 255, 255, true));
  ChartConstelColor = Register(new CCustom2Var("ChartConstelColor", s, 55, 105, 115, false, true,
                                               "Options_ConstelColor", "Options_ConstelNameColor_draw"));
  ChartConstelNameColor = Register(new CCustom2Var("ChartConstelNameColor", s, 55, 105, 115, false, true,
                                                   "Options_ConstelNameColor", "Options_ConstelNameColor_draw"));
  // Kept under its own name like SkyVisMag, not in the Chart section, so the two views do not
  // share their limits.
  ChartVisMag = Register(new CVisMagVar("ChartVisMag", "ChartVisMag", true));
  ChartLHA = Register(new CBoolVar("ChartLHA", s, false, true, "Options_ChartLHA_bool", "Options_ChartLHA_tooltip"));
  ChartTrackType =
      Register(new CRadioVar("ChartTrackType", s, 2, true, true, "Options_TrackType_radio", kTrackFrames, 2));
  ChartTimeTick = Register(new CTimeTickVar("ChartTimeTick", s, true));
  ChartSatBox = Register(new CBoolVar("ChartSatBox", s, true, true, "Options_SatBox", "Options_SatBox_tooltip"));
  ChartMilkyway = Register(
      new CCustom2Var("ChartMilkyway", s, 55, 105, 115, false, true, "Options_milkyway", "Options_milkyway_draw"));
  // Only key and section differ from the sky's shadow setting; height, colours and range come from
  // MakeShadowLevel.
  ChartShadowlevel = Register(MakeShadowLevel("ChartShadowlevel", s));
  ChartStarNames = Register(new CBoolVar("ChartStarNames", s, false, false, "Options_starnames"));
}

// The map has fewer settings of its own than the sky and the chart, and its satellites take plain
// colours where those views use CCustom2Var.
void COptions::RegisterMapSettings() {
  const wxString s = "Map";
  MapGridColor = Register(new CCustom2Var("MapGridColor", s, 255, 255, 255, true, true));
  MapRadioHorizonColor = Register(new CCustom2Var("MapRadioHorizonColor", s, 255, 255, 255, true, true));
  // A fraction keeps the split in proportion when the window changes size: 0.5 is 400 pixels of an
  // 800 pixel window and 600 of a 1200 pixel one.
  MapHorSplitter = Register(new CDoubleVar("MapHorSplitter", s, 0.5, false, ""));
  MapVerSplitter = Register(new CDoubleVar("MapVerSplitter", s, 0.5, false, ""));
  // Fractions of the map window, kept with every digit the map measured.
  for (CDoubleVar* splitter : {MapHorSplitter, MapVerSplitter}) {
    // Fractions outside 0 to 1 would put the splitter beyond the window, so both get the same
    // bounds. The loop has to follow the two registrations that set the pointers.
    Bound(splitter, 0.0, 1.0, "of the window");
    splitter->ShownInNoField();
  }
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
  // The default 0 is the top of the range, not the bottom: the setting can only be lowered, down
  // to -90.
  MapSunTwilight = Register(new CSpinVar("MapSunTwilight", s, 0, -90, 0, true, "Options_mapSunTwilight"));
  MapSatBox = Register(new CBoolVar("MapSatBox", s, true, true, "Options_SatBox", "Options_SatBox_tooltip"));
}

void COptions::RegisterCommonSettings() {
  const wxString s = "Common";
  DateFormat = Register(new CChoiceVar("DateFormat", s, 1, true, " ", ""));
  // The language has to be known before the translations are loaded, which the constructor does
  // after all settings have been read. Without a stored value the program starts with "english".
  Language = Register(new CLangVar("Language", s, "english", true));
  InitPage = Register(new CChoiceVar("InitPage", s, 1, true, " ", ""));
  ResultPage = Register(new CChoiceVar("ResultPage", s, 1, true, " ", ""));
  // A step of the clock and the slider's span reach a leap year at most: beyond it the program's
  // years (1990 to 2100) are left in a few presses, and a number without end put the time out of
  // every calendar.
  TimeStep = Register(new CDoubleVar("TimeStep", s, 1.0, true, "%g"));
  // 366 days of 86400 seconds make 31622400 seconds. "%.0f" shows that whole number in the
  // message, where "%g" would round it to 3.16224e+07.
  TimeStep->SetRange(0.0, kLeapYearDays * 86400.0, RangeWords(0.0, kLeapYearDays * 86400.0, "s", "%.0f"));
  SliderInterval = Register(new CDoubleVar("SliderInterval", s, 10.0, true, "%g", "Options_sliderInterval_double",
                                           "Options_sliderInterval_tooltip"));
  // The same year in minutes, 366 times 1440 or 527040, because this setting counts minutes and
  // not seconds. Taking the limit of TimeStep here would allow a span 60 times too long.
  SliderInterval->SetRange(0.0, kLeapYearDays * 1440.0, RangeWords(0.0, kLeapYearDays * 1440.0, "min", "%.0f"));
  const wxString mouseCoords[] = {"Options_MouseCoords_static1", "Options_MouseCoords_static2",
                                  "Options_MouseCoords_static3", "Options_MouseCoords_static4"};
  // The count 4 must equal the length of mouseCoords: a larger one would read past the array, a
  // smaller one would drop labels.
  MouseCoords = Register(new CChoiceVar("MouseCoords", s, 3, true, "Options_MouseCoords_radio", mouseCoords, 4, " ", true));
  RunOnStart = Register(new CBoolVar("RunOnStart", s, true, true));
  DynamicalTime = Register(new CCustom1Var("DynamicalTime", s, 65.0, true, true));
  // This is Delta T, the seconds by which dynamical time runs ahead of universal time. It enters
  // positions computed from dates, so its limits come from the shared constants and not from
  // numbers of this section.
  DynamicalTime->SetRange(kLeastDeltaTSeconds, kLargestDeltaTSeconds,
                          RangeWords(kLeastDeltaTSeconds, kLargestDeltaTSeconds, "s"));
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

// Registers the settings of five searches, the groups starting at PassDate, SearchDate, CrossDate,
// TransitDate and FlaresDate. All but the dates lie in one section, so only the prefix of a key
// keeps, say, PassSatEl and CrossSatEl apart. SaveControlsAndForget("Calculations") works on this
// section as a whole.
void COptions::RegisterSearchSettings() {
  const wxString s = "Calculations";
  // The five start dates are never stored; the constructor sets them to the current instant once the
  // time zone they are read in is known.
  const wxString title = "Options_ActiveSats_radio", select = "Options_select_btn";
  // Caption keys used by all five searches, so a change here changes each of their age or time
  // window captions.
  const wxString age = "options_age", window = "options_timewindow", windowTip = "options_timewindow_tooltip";

  // Not registered under s like the rest of the function. That is why SaveControlsAndForget treats
  // the start dates as an extra case when it forgets the controls of "Calculations".
  PassDate = Register(new CDateVar("PassDate", "", nullptr, false));
  PassDuration = Register(new CCustom3Var("PassDuration", s, 10.0, true, false, "%g", "", "", nullptr, 0, 0));
  // The limit is a length of time in days and not a bound on the number typed, because the number
  // means little without its unit: 90 minutes are 0.0625 days, while 90 days are 1440 times as
  // long.
  PassDuration->SetLargestSpan(kLongestSpanDays, LongestSpanText());
  PassSunEl = Register(new CDoubleVar("PassSunEl", s, 0.0, false, "%g"));
  PassSatEl = Register(new CDoubleVar("PassSatEl", s, 0.0, false, "%g"));
  PassSatMag = Register(new CDoubleVar("PassSatMag", s, 0.0, false, "%g"));
  // The three range calls follow the registrations because they use the members just set. The Sun
  // may be asked for below the horizon, the satellite in the next line may not.
  BoundElevation(PassSunEl, -90.0, "msgbox_sunEl");
  BoundElevation(PassSatEl, 0.0, "msgbox_minEl");
  BoundMagnitude(PassSatMag);
  PassIllum = Register(new CBoolVar("PassIllum", s, true, false));
  PassUseFilter = Register(new CFilterVar("PassUseFilter", s, true, false, "", ""));
  PassSatSrc = Register(new CRadioButVar("PassSatSrc", s, 1, false, title, select, kAllOrSelected, 2, true));
  PassSort = Register(new CChoiceVar("PassSort", s, 1, false, " ", ""));
  PassColumns = Register(new CChoiceVar("PassColumns", s, 1, false, " ", ""));
  PassAge = Register(new CDoubleFilterVar("PassAge", s, false, age, "%g"));
  BoundAge(PassAge);
  PassTimeWindow = Register(new CTimeFilterVar("PassTimeWindow", s, false, window, windowTip));

  SearchDate = Register(new CDateVar("SearchDate", "", nullptr, false));
  SearchSatEl = Register(new CDoubleVar("SearchSatEl", s, 10.0, false, "%g"));
  SearchSatMag = Register(new CDoubleVar("SearchSatMag", s, 0.0, false, "%g"));
  SearchStarMag = Register(new CDoubleVar("SearchStarMag", s, 0.0, false, "%g"));
  BoundElevation(SearchSatEl, 0.0, "msgbox_satel");
  BoundMagnitude(SearchSatMag);
  BoundMagnitude(SearchStarMag);
  SearchDuration = Register(new CCustom3Var("SearchDuration", s, 10.0, true, false, "%g", "", "", nullptr, 0, 0));
  SearchDuration->SetLargestSpan(kLongestSpanDays, LongestSpanText());
  SearchDistance = Register(new CDoubleVar("SearchDistance", s, 0.1, false, "%g"));
  // The lower limit is above zero, so a separation of exactly 0 is refused; 0.001 degrees is 3.6
  // arc seconds. The default of 0.1 lies inside.
  Bound(SearchDistance, 0.001, 5.0, "degrees");
  SearchIllum = Register(new CBoolVar("SearchIllum", s, true, false));
  SearchUseFilter = Register(new CFilterVar("SearchUseFilter", s, true, false, "", ""));
  SearchSatSrc = Register(new CRadioButVar("SearchSatSrc", s, 1, false, title, select, kAllOrSelected, 2, true));
  SearchCatalog = Register(new CChoiceVar("SearchCatalog", s, 1, false, " ", ""));
  SearchSort = Register(new CChoiceVar("SearchSort", s, 1, false, " ", ""));
  SearchColumns = Register(new CChoiceVar("SearchColumns", s, 1, false, " ", ""));
  // The default names one star by its number in the Bright Star Catalogue: HR 424 is Polaris.
  // CrossStarsVec starts with the same text but is stored separately.
  SearchStarsVec = Register(new CCustomSVar("SearchStarsVec", s, "hr 424", false, false, "Options_specStars_title",
                                            "Options_specStars_static", "Options_specStars_check",
                                            "Options_specStars_tooltip"));
  SearchAge = Register(new CDoubleFilterVar("SearchAge", s, false, age, "%g"));
  BoundAge(SearchAge);
  SearchTimeWindow = Register(new CTimeFilterVar("SearchTimeWindow", s, false, window, windowTip));

  CrossDate = Register(new CDateVar("CrossDate", "", nullptr, false));
  // From here on many settings of this search are given title and tooltip keys, which their
  // counterparts in the other searches are registered without.
  CrossSatEl = Register(
      new CDoubleVar("CrossSatEl", s, 10.0, false, "%g", "Options_CrossSatEl_double", "Options_CrossSatEl_tooltip"));
  // The default reaches ten magnitudes fainter than that of CrossStarMag below, 15 against 5, so
  // the search starts with faint satellites and only bright stars.
  CrossSatMag = Register(
      new CDoubleVar("CrossSatMag", s, 15.0, false, "%g", "options_CrossSatMag_double", "options_CrossSatMag_tooltip"));
  CrossStarMag = Register(new CDoubleVar("CrossStarMag", s, 5.0, false, "%g", "options_CrossStarMag_double",
                                         "options_CrossStarMag_tooltip"));
  BoundElevation(CrossSatEl, 0.0, "msgbox_satel");
  BoundMagnitude(CrossSatMag);
  BoundMagnitude(CrossStarMag);
  const wxString durationUnits[] = {"Common_duration_minutes_choice", "Common_duration_hours_choice",
                                    "Common_duration_days_choice"};
  // The only duration that brings its own unit labels; the others pass a null list with a count of
  // 0. The 3 is the length of durationUnits.
  CrossDuration = Register(new CCustom3Var("CrossDuration", s, 10.0, true, false, "%g", "options_SearchDuration_double",
                                           "options_SearchDuration_tooltip", durationUnits, 3, 0));
  CrossDuration->SetLargestSpan(kLongestSpanDays, LongestSpanText());
  CrossDistance = Register(new CDoubleVar("CrossDistance", s, 1.0, false, "%g", "options_CrossDistance_double",
                                          "options_CrossDistance_tooltip"));
  // Allows up to 30 degrees where SearchDistance and TransitDistance stop at 5, and its default of
  // 1 is ten times theirs.
  Bound(CrossDistance, 0.001, 30.0, "degrees");
  CrossIllum = Register(new CBoolVar("CrossIllum", s, true, false, "options_CrossIllum_check"));
  // Starts switched off, while the filter switches of the other four searches start on.
  CrossUseFilter = Register(new CFilterVar("CrossUseFilter", s, false, false, "options_CrossUseFilter_check", ""));
  CrossSatSrc = Register(new CRadioButVar("CrossSatSrc", s, 1, false, title, select, kAllOrSelected, 2, true));
  // These are names of catalogues and not translation keys. CrossCatalog is also the one labelled
  // choice here whose last argument is false; the others, whose labels are keys, pass true.
  const wxString catalogues[] = {"BSC", "Sky2000"};
  CrossCatalog =
      Register(new CChoiceVar("CrossCatalog", s, 1, false, "options_CrossCatalog_choice", catalogues, 2, " ", false));
  const wxString crossSort[] = {"tc_name",      "tc_intdes",  "tc_norad", "tc_star",       "tc_star2",
                                "tc_starMaxMag", "tc_satMag", "tc_dist",  "tc_el",         "tc_az",
                                "tc_riseTime",  "tc_setTime", "tc_time",  "tc_dataAge",    "tc_passDuration",
                                "tc_crossAngle", "tc_crossRatio"};
  // The value is a number that stands for an entry of crossSort, so a key inserted in the middle
  // shifts the meaning of stored choices after it. The count 17 has to grow with the array.
  CrossSort = Register(new CChoiceVar("CrossSort", s, 1, false, "options_Passsort_choice", crossSort, 17, " ", true));
  // Each of these keys is also in crossSort, but the places differ: tc_time is the eighth here and
  // the thirteenth there. A number from one setting must not be used with the other list.
  const wxString crossColumns[] = {"tc_name", "tc_starMaxMag", "tc_satMag", "tc_crossAngle",
                                   "tc_crossRatio", "tc_dist", "tc_el", "tc_time"};
  CrossColumns = Register(new CChoiceVar("CrossColumns", s, 1, false, "CrossColumns", crossColumns, 8, " ", true));
  CrossStarsVec = Register(new CCustomSVar("CrossStarsVec", s, "hr 424", false, false, "Options_specStars_title",
                                           "Options_specStars_static", "Options_specStars_check",
                                           "Options_specStars_tooltip"));
  CrossAge = Register(new CDoubleFilterVar("CrossAge", s, false, age, "%g"));
  BoundAge(CrossAge);
  CrossMagDiff =
      Register(new CDoubleVar("CrossMagDiff", s, 0.5, false, "%g", "options_CrossMagDiff", "options_CrossMagDiff_tooltip"));
  CrossAngle =
      Register(new CDoubleVar("CrossAngle", s, 20.0, false, "%g", "options_CrossAngle", "options_CrossAngle_tooltip"));
  CrossPart = Register(new CDoubleVar("CrossPart", s, 0.1, false, "%g", "options_CrossPart", "options_CrossPart_tooltip"));
  // These three limits have refusal texts of their own, unlike the distance above. The defaults
  // 0.5, 20 and 0.1 lie inside; 0.1 of the track is a tenth of it.
  Bound(CrossMagDiff, 0.0, 2.0, "mag", "msgbox_crossMagDiff");
  Bound(CrossAngle, 0.0, 90.0, "degrees", "msgbox_crossAngle");
  Bound(CrossPart, 0.0, 1.0, "of the track", "msgbox_crossPart");
  CrossTimeWindow = Register(new CTimeFilterVar("CrossTimeWindow", s, false, window, windowTip));

  TransitDate = Register(new CDateVar("TransitDate", "", nullptr, false));
  TransitDuration = Register(new CCustom3Var("TransitDuration", s, 10.0, true, false, "%g", "", "", nullptr, 0, 0));
  TransitDuration->SetLargestSpan(kLongestSpanDays, LongestSpanText());
  TransitDistance = Register(new CDoubleVar("TransitDistance", s, 0.1, false, "%g"));
  TransitDiskEl = Register(new CDoubleVar("TransitDiskEl", s, 0.0, false, "%g"));
  TransitSatMag = Register(new CDoubleVar("TransitSatMag", s, 0.0, false, "%g"));
  // The same limits as SearchDistance, typed again here, so the two have to be changed separately.
  Bound(TransitDistance, 0.001, 5.0, "degrees");
  // Goes through Bound and not BoundElevation because it has no refusal text of its own. The whole
  // range from -90 is open, so the disk may also be below the horizon.
  Bound(TransitDiskEl, -90.0, 90.0, "degrees");
  BoundMagnitude(TransitSatMag);
  TransitObjects = Register(new CChoiceVar("TransitObjects", s, 1, false, " ", ""));
  TransitIllum = Register(new CBoolVar("TransitIllum", s, true, false));
  TransitUseFilter = Register(new CFilterVar("TransitUseFilter", s, true, false, "", ""));
  TransitObserver = Register(new CRadioVar("TransitObserver", s, 1, false));
  TransitSepUnit = Register(new CRadioVar("TransitSepUnit", s, 1, false));
  TransitSatSrc = Register(new CRadioButVar("TransitSatSrc", s, 1, false, title, select, kAllOrSelected, 2, true));
  TransitSort = Register(new CChoiceVar("TransitSort", s, 1, false, " ", ""));
  TransitColumns = Register(new CChoiceVar("TransitColumns", s, 1, false, " ", ""));
  TransitAge = Register(new CDoubleFilterVar("TransitAge", s, false, age, "%g"));
  BoundAge(TransitAge);
  TransitTimeWindow = Register(new CTimeFilterVar("TransitTimeWindow", s, false, window, windowTip));

  FlaresDate = Register(new CDateVar("FlaresDate", "", nullptr, false));
  FlaresDuration = Register(new CCustom3Var("FlaresDuration", s, 10.0, true, false, "", "", "", nullptr, 0, 0));
  FlaresDuration->SetLargestSpan(kLongestSpanDays, LongestSpanText());
  FlaresSunEl = Register(new CDoubleVar("FlaresSunEl", s, 0.0, false, "%g"));
  FlaresSatEl = Register(new CDoubleVar("FlaresSatEl", s, 0.0, false, "%g"));
  FlaresSatMag = Register(new CDoubleVar("FlaresSatMag", s, 0.0, false, "%g"));
  // The same limits and refusal texts as for the passes: the Sun down to -90 degrees, the
  // satellite from the horizon up.
  BoundElevation(FlaresSunEl, -90.0, "msgbox_sunEl");
  BoundElevation(FlaresSatEl, 0.0, "msgbox_minEl");
  BoundMagnitude(FlaresSatMag);
  FlaresSatSrc = Register(new CRadioButVar("FlaresSatSrc", s, 1, false, title, select, kAllOrSelected, 2, true));
  FlaresSort = Register(new CChoiceVar("FlaresSort", s, 1, false, " ", ""));
  FlaresUseFilter = Register(new CFilterVar("FlaresUseFilter", s, true, false, "", ""));
  FlaresColumns = Register(new CChoiceVar("FlaresColumns", s, 1, false, " ", ""));
  FlaresAge = Register(new CDoubleFilterVar("FlaresAge", s, false, age, "%g"));
  BoundAge(FlaresAge);
  // Member and key are spelt "Flare", without the s of the other names in this group. A lookup
  // with FindVar needs that spelling, and correcting the key would lose the values already stored
  // under it.
  FlareTimeWindow = Register(new CTimeFilterVar("FlareTimeWindow", s, false, window, windowTip));
}

// Uses the same section as the searches, so these settings share their ini file and are covered by
// the same SaveControlsAndForget call, although they are registered in a group of their own.
void COptions::RegisterCalculationLookSettings() {
  const wxString s = "Calculations";
  CalcFont = Register(new CFontVar("CalcFont", s, wxNullFont, true, true, true));
  CalcBkgColor = Register(new CColorVar("CalcBkgColor", s, 255, 255, 255, true));
  CalcHlColor = Register(new CColorVar("CalcHlColor", s, 40, 50, 60, true, "Options_calcHlColor_color"));
  // Pages count from 0, so the default opens the first one and the fifth is 4. A sixth page needs
  // a wider range below, or its number could not be kept.
  CalcActiveTab = Register(new CIntVar("CalcActiveTab", s, 0, false));
  // One of the five search pages.
  CalcActiveTab->SetRange(0, 4);
}

// The settings of the download dialog. None of them gets limits here: they are switches and free
// texts.
void COptions::RegisterDownloadSettings() {
  const wxString s = "DownloadDlg";
  SpaceTrack_SaveLogin = Register(new CBoolVar("SpaceTrack_SaveLogin", s, false, false));
  SpaceTrack_User = Register(new CStringVar("SpaceTrack_User", s, "", false));
  SpaceTrack_Password = Register(new CStringVar("SpaceTrack_Password", s, "", false));
  DeleteOld = Register(new CBoolVar("DeleteOld", s, false, false));
  // The address and the switch that uses it are separate settings, so turning the proxy off does
  // not lose the address.
  Proxy = Register(new CStringVar("Proxy", s, "", false));
  UseProxy = Register(new CBoolVar("UseProxy", s, false, false));
  // A host is a bare name, or name and port such as "name:8080", without a scheme in front. Being
  // settings, the hosts can be changed in the ini file without a new build.
  SpaceTrackHost = Register(new CStringVar("SpaceTrackHost", s, "www.space-track.org", false));
  CelesTrackHost = Register(new CStringVar("CelesTrackHost", s, "celestrak.org", false));
  TolvaneHost = Register(new CStringVar("TolvaneHost", s, "", false));
  CaFile = Register(new CStringVar("CaFile", s, "", false));
}

// Measurement colours, mark size and coordinate frame, the last group to be registered and so the
// last to be loaded.
void COptions::RegisterMeasurementSettings() {
  const wxString s = "Meas";
  MeasColor = Register(new CColorVar("MeasColor", s, 255, 255, 0, false, "Measdlg_color"));
  MeasObjColor = Register(new CColorVar("MeasObjColor", s, 0, 255, 0, false, "Measdlg_objcolor"));
  MeasSize = Register(new CSpinVar("MeasSize", s, 5, 1, 10, false, "Measdlg_size"));
  const wxString frames[] = {"Options_Equatorial_static", "Options_horizontal_static"};
  // Starts with the first label, the equatorial frame, whereas the track settings of the sky and
  // the chart start with the second, the horizontal one.
  MeasAngleType = Register(new CRadioVar("MeasAngleType", s, 1, false, true, "MeasDlg_coordsys", frames, 2));
}
