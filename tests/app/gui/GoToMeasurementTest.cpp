// Showing an imported measurement: the observer moves to the measuring station, the clock to the
// measurement's instant, and the shown view looks at the measured place; what stops it is written to
// the message log without a box.
#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textfile.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/KestravonFrame.h"
#include "app/MessageLog.h"
#include "astro/AstroEngine.h"
#include "observations/Measurement.h"
#include "satellites/SatDatabase.h"
#include "settings/DoubleVar.h"
#include "settings/IniFile.h"
#include "settings/Options.h"

using apptest::RecordingView;
using apptest::WorkDir;

namespace {

constexpr double kPi = 3.14159265358979323846, kDeg = kPi / 180;
constexpr double kJd = 2461200.3;  // 2026 June 19, 19:12 UT
const MeasStation kLeiden(4353, 52.1545, 4.4837, 6.0, "LE", "Leiden");

// Mean sidereal time at Greenwich (degrees) of a UT Julian date.
double Gmst(double jd) {
  const double d = jd - 2451545.0, t = d / 36525;
  return std::fmod(280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000, 360.0);
}

// Altitude and azimuth (degrees, azimuth from north through east) of a place of date seen from the
// station, the right ascension given by its hour angle there.
struct Place {
  double ra, dec;  // radians
};
Place AtHourAngle(const MeasStation& s, double jd, double hourAngleDeg, double decDeg) {
  double ra = std::fmod(Gmst(jd) + s.longitude - hourAngleDeg + 720.0, 360.0);
  return {ra * kDeg, decDeg * kDeg};
}
void HorizonOf(const MeasStation& s, double jd, const Place& p, double& alt, double& az) {
  const double h = (Gmst(jd) + s.longitude) * kDeg - p.ra, lat = s.latitude * kDeg;
  alt = std::asin(std::sin(lat) * std::sin(p.dec) + std::cos(lat) * std::cos(p.dec) * std::cos(h)) / kDeg;
  az = std::atan2(-std::cos(p.dec) * std::sin(h),
                  std::sin(p.dec) * std::cos(lat) - std::cos(p.dec) * std::cos(h) * std::sin(lat)) / kDeg;
  if (az < 0) az += 360;
}

MeasRecord Measured(int stationNumber, const MeasStation* found, const Place& place) {
  MeasRecord r;
  r.objectNumber = 25544;
  r.stationNumber = stationNumber;
  r.jd = kJd;
  r.raOfDate = place.ra;
  r.decOfDate = place.dec;
  r.magnitude = 2.5;
  if (found) r.SetStation(*found);
  return r;
}

// The setting's line in the observer's ini buffer, which the program writes at its end.
wxString ObserverIniLine(const wxString& var) {
  CIniFile* file = g_options->GetIniFile("Observer");
  for (size_t i = 0; file && i < file->GetLineCount(); ++i)
    if (file->GetLine(i).StartsWith(var + " ")) return file->GetLine(i);
  return wxString();
}

wxString LogText() {
  CMessageLog* log = g_mainFrame->GetMessageLog();
  return log ? log->GetText() : wxString();
}

// The program started in its working directory at a known observer and time, the sky shown.
struct GoToMeasurement : ::testing::Test {
  apptest::RecordingViewsOnly viewsOnly;
  WorkDir dir;
  RecordingView* sky = nullptr;
  RecordingView* chart = nullptr;
  const double startJd = 2461100.5;
  void Start() {
    ASSERT_TRUE(dir.Start());
    sky = new RecordingView(g_mainFrame->GetNotebook());
    chart = new RecordingView(g_mainFrame->GetNotebook());
    g_mainFrame->AddViewPage(sky, sky, ShownPage::Sky, "Sky", 1, false);
    g_mainFrame->AddViewPage(chart, chart, ShownPage::Chart, "Chart", 2, false);
    g_mainFrame->GetNotebook()->SetSelection(1);
    g_options->SetLatitude(-33.9);
    g_options->SetLongitude(18.4);
    g_options->SetHeight(40);
    g_options->SetObserverName("Cape Town");
    g_mainFrame->SetTime(startJd);
    sky->calls.clear();
  }
  void SetUp() override { Start(); }
  void ExpectObserverUntouched(const std::string& when) {
    EXPECT_DOUBLE_EQ(g_options->Latitude->value, -33.9) << when;
    EXPECT_DOUBLE_EQ(g_options->Longitude->value, 18.4) << when;
    EXPECT_EQ(g_options->GetObserverName(), "Cape Town") << when;
    EXPECT_DOUBLE_EQ(g_mainFrame->GetTime(), startJd) << when;
    EXPECT_TRUE(sky->calls.empty()) << when;
  }
  void ExpectObserverAtLeiden(const std::string& when) {
    EXPECT_DOUBLE_EQ(g_options->Latitude->value, kLeiden.latitude) << when;
    EXPECT_DOUBLE_EQ(g_options->Longitude->value, kLeiden.longitude) << when;
    EXPECT_DOUBLE_EQ(g_options->Height->GetValue(), kLeiden.altitude) << when;
    // The texts the options dialog shows follow the values.
    EXPECT_EQ(g_options->Latitude->GetValueText(), "52.1545") << when;
    EXPECT_EQ(g_options->Longitude->GetValueText(), "4.4837") << when;
    // And the next start finds the station too.
    EXPECT_TRUE(ObserverIniLine("Latitude").Contains("value=[52.1545]")) << when << ObserverIniLine("Latitude");
    EXPECT_TRUE(ObserverIniLine("Longitude").Contains("value=[4.4837]")) << when << ObserverIniLine("Longitude");
    EXPECT_TRUE(ObserverIniLine("Height").Contains("value=[6.000000]")) << when << ObserverIniLine("Height");
    EXPECT_EQ(g_options->GetObserverName(), "") << when;
    EXPECT_DOUBLE_EQ(g_mainFrame->GetTime(), kJd) << when;
    EXPECT_DOUBLE_EQ(g_astroEngine->GetSettings().latitudeDeg, kLeiden.latitude) << when;
  }
};

TEST_F(GoToMeasurement, AMeasurementWithoutItsStationOnlyTellsWhichIsMissing) {
  const Place overhead = AtHourAngle(kLeiden, kJd, 20, 35);
  // The station file holds it, where no observer can be: the load skipped it.
  MeasStation inSpace(4353, 52.1545, 4.4837, 200000, "LE", "Leiden");
  inSpace.problem = "Data/STATIONS.IN line 2: height not within -11000 to 100000 m";
  const struct {
    int number;
    const MeasStation* skipped;
    const char* logged;
  } cases[] = {
      {-1, nullptr, "The measurement names no observing station"},
      {4711, nullptr, "Station 4711 is not in STATIONS.IN"},
      {4353, &inSpace, "Station 4353 is skipped: Data/STATIONS.IN line 2: height not within -11000 to 100000 m"},
  };
  auto secondOfDay = [](const wxDateTime& t) { return t.GetHour() * 3600 + t.GetMinute() * 60 + t.GetSecond(); };
  for (const auto& c : cases) {
    const std::string when = "station " + std::to_string(c.number);
    const size_t before = LogText().length();
    // Read from the millisecond clock the log stamps its lines with: the whole-second clock can lag
    // it across the turn of a second.
    const int first = secondOfDay(wxDateTime::UNow());
    MeasRecord record = Measured(c.number, nullptr, overhead);
    if (c.skipped) record.SetRefusedStation(std::make_shared<const MeasStation>(*c.skipped));
    g_mainFrame->GoToMeasurement(record);
    const int last = secondOfDay(wxDateTime::UNow());
    const wxString added = LogText().Mid(before);
    EXPECT_TRUE(added.Contains(c.logged)) << when << ": " << added;
    // Stamped with the time it was logged at, read as the clock went by around it (and across midnight).
    unsigned long h = 0, m = 0, s = 0;
    ASSERT_TRUE(added.Mid(0, 2).ToULong(&h) && added.Mid(3, 2).ToULong(&m) && added.Mid(6, 2).ToULong(&s)) << added;
    const int stamp = static_cast<int>(h * 3600 + m * 60 + s);
    const int span = (last - first + 86400) % 86400;
    EXPECT_LE((stamp - first + 86400) % 86400, span) << when << ": " << added;
    EXPECT_EQ(added.Freq('\n'), 1) << when << ": one message";
    ExpectObserverUntouched(when);
  }
  // The log is a window of its own, shown without a box to answer.
  ASSERT_NE(g_mainFrame->GetMessageLog(), nullptr);
  wxFrame* log = g_mainFrame->GetMessageLog()->GetWindow();
  EXPECT_TRUE(log->IsShown());
  // Over the program's window, below its menu bar.
  const wxRect client(g_mainFrame->ClientToScreen(wxPoint(0, 0)), g_mainFrame->GetClientSize());
  EXPECT_TRUE(client.Contains(log->GetScreenPosition())) << "the log opens outside the window's client area";
  EXPECT_TRUE(dir.boxes.empty());
}

TEST_F(GoToMeasurement, APlaceAboveTheHorizonMovesObserverAndClockAndTurnsTheShownViewToIt) {
  const Place place = AtHourAngle(kLeiden, kJd, 20, 35);
  double alt = 0, az = 0;
  HorizonOf(kLeiden, kJd, place, alt, az);
  ASSERT_GT(alt, 10);
  g_mainFrame->GoToMeasurement(Measured(kLeiden.number, &kLeiden, place));

  ExpectObserverAtLeiden("above");
  EXPECT_EQ(sky->calls, (std::vector<std::string>{"LookAtAndUpdate", "ResetCaches", "TimeChanged"}));
  EXPECT_NEAR(sky->lookedAt.first, alt, 0.01);
  EXPECT_NEAR(sky->lookedAt.second, az, 0.01);
  ASSERT_FALSE(sky->told.empty());
  EXPECT_DOUBLE_EQ(sky->told.back(), kJd);
  EXPECT_TRUE(chart->calls.empty());  // hidden views catch up when their page is shown
  EXPECT_EQ(LogText(), "");
}

TEST_F(GoToMeasurement, APlaceBelowTheHorizonIsLoggedAfterTheObserverAndClockMoved) {
  // From 52 degrees north a declination of -60 degrees never rises.
  const Place place = AtHourAngle(kLeiden, kJd, 0, -60);
  g_mainFrame->GoToMeasurement(Measured(kLeiden.number, &kLeiden, place));
  ExpectObserverAtLeiden("below");
  EXPECT_TRUE(sky->calls.empty());
  EXPECT_TRUE(LogText().Contains("Point is under horizon")) << LogText();
  EXPECT_TRUE(dir.boxes.empty());
}

// A search computes for the program's observer: a station that would move it waits, and a box says
// why nothing moved; a measurement whose station is missing moves nothing and is told at once.
TEST_F(GoToMeasurement, AStationThatMovesTheObserverWaitsWhileASearchRuns) {
  const Place place = AtHourAngle(kLeiden, kJd, 20, 35);
  ASSERT_TRUE(g_satDatabase->BeginSearch());
  g_mainFrame->GoToMeasurement(Measured(kLeiden.number, &kLeiden, place));
  ExpectObserverUntouched("search running");
  EXPECT_EQ(LogText(), "");
  ASSERT_EQ(dir.boxes.size(), 1u);
  EXPECT_EQ(dir.boxes[0].text, g_options->Translate("msgbox_views_wait"));
  g_mainFrame->GoToMeasurement(Measured(4711, nullptr, place));
  ExpectObserverUntouched("a missing station");
  EXPECT_TRUE(LogText().Contains("Station 4711 is not in STATIONS.IN")) << LogText();
  EXPECT_EQ(dir.boxes.size(), 1u);
  g_satDatabase->EndSearch();

  g_mainFrame->GoToMeasurement(Measured(kLeiden.number, &kLeiden, place));
  ExpectObserverAtLeiden("after the search");
}

// A translation whose conversions do not take the station number is not used as the format.
struct GoToMeasurementTranslated : ::testing::Test {
  WorkDir dir;
};

TEST_F(GoToMeasurementTranslated, AFormatThatDoesNotTakeTheNumberFallsBackToTheProgramsOwn) {
  const std::string path = dir / "Languages/english/lang.dat";
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  std::string lines = text.str();
  const std::string key = "MeasDlg_st_error1 = Station %d is not in";
  const size_t at = lines.find(key);
  ASSERT_NE(at, std::string::npos);
  lines.replace(at, key.size(), "MeasDlg_st_error1 = Station %s is not in");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << lines;
  ASSERT_TRUE(dir.Start());

  g_mainFrame->GoToMeasurement(Measured(4711, nullptr, Place{0, 0}));
  EXPECT_TRUE(LogText().Contains("Can't find station 4711 in STATIONS.IN")) << LogText();
}

}  // namespace
