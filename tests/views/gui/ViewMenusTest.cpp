// The context menus of a view and their commands: which items a menu holds and enables, what each
// command does with the object the menu carries, the dialogs they open, and the star and body
// information boxes.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include <cstdint>

#include "GuiTestSupport.h"
#include "GuiWait.h"
#include "ViewInputSupport.h"
#include "analysis/ElementsChartDlg.h"
#include "analysis/EphemerisDlg.h"
#include "astro/Planet.h"
#include "astro/Star.h"
#include "catalogue/SatInfoDlg.h"
#include "core/JulianDate.h"
#include "core/TextUtils.h"
#include "observations/MeasDialogs.h"
#include "satellites/gui/FreqsDlg.h"
#include "satellites/gui/MirrorsDlg.h"

namespace {

using viewtest::InputView;
using viewtest::ViewFixture;
using viewtest::ViewWorld;

// The satellite of the menus: the first of the view world's made-up satellites.
constexpr int kSat = 0;

// The title and the static texts (in creation order) of the dialog the fixture shows.
struct SeenBox {
  // The hook keeps a pointer to this object, so a SeenBox must outlive the dialogs the fixture
  // shows after it. Creating one replaces whatever hook the fixture had before.
  explicit SeenBox(ViewFixture& f) {
    f.onDialog = [this](wxDialog& dialog) {
      title = dialog.GetTitle();
      // Only direct children are looked at. Text inside a nested panel would not be collected, and
      // the expected number of texts relies on that.
      for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child)) texts.push_back(text->GetLabel());
      return wxID_OK;
    };
  }
  wxString title;
  std::vector<wxString> texts;
};

// Empty lines are kept so that an index stays a line position: "a\n\nb" gives three entries with
// "b" at index 2. The tokenizer's default mode would merge the two breaks and move "b" to index 1.
wxArrayString Lines(const wxString& text) { return wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY); }

TEST(SatelliteMenu, ItemsInOrderWithAddAndRemoveByCatalogueMembership) {
  ViewWorld world(1);
  ViewFixture f;
  f.view->realSatelliteMenu = true;
  // The database is global and may already list the satellite, so the test first brings it to the
  // state the first menu is checked for.
  if (g_satDatabase->IsInCatalog(kSat)) g_satDatabase->RemoveFromCatalog(kSat);
  f.view->ShowSatelliteMenu(kSat);
  ASSERT_EQ(f.menus.size(), 1u);
  EXPECT_EQ(f.menus[0].title, g_satDatabase->GetSatName(kSat));
  // The zeros stand for the breaks between the groups of items, so a lost or moved break fails the
  // comparison just like a misplaced command.
  const std::vector<int> order = {kMenuSatelliteInfo, kMenuEphemeris, kMenuOrbitEvolution, 0, kMenuCenterSatellite,
                                  kMenuAddEvent, 0, kMenuDeselectSatellite, 0, kMenuAddToActive,
                                  kMenuRemoveFromActive, 0, kMenuCalcMirror, kMenuMirrors, 0, kMenuFrequencies};
  EXPECT_EQ(f.menus[0].ids, order);
  EXPECT_TRUE(f.menus[0].IsEnabled(kMenuAddToActive));
  EXPECT_FALSE(f.menus[0].IsEnabled(kMenuRemoveFromActive));

  // Adding it through the menu reports it and turns the two items round.
  f.choose = kMenuAddToActive;
  // The chosen command runs while the menu call is in progress, so its effect on the catalogue and
  // its message can be checked as soon as the call returns.
  f.view->ShowSatelliteMenu(kSat);
  EXPECT_TRUE(g_satDatabase->IsInCatalog(kSat));
  ASSERT_EQ(f.boxes.size(), 1u);
  EXPECT_EQ(f.boxes[0].first, g_options->Translate("msgbox_satadded"));
  EXPECT_EQ(f.boxes[0].second, "Kestravon");  // without a caption of its own: the program's name
  EXPECT_EQ(f.boxStyles[0], wxOK | wxICON_INFORMATION);
  // With no command chosen, this showing only records how the two items are enabled now that the
  // satellite is a member.
  f.choose = 0;
  f.view->ShowSatelliteMenu(kSat);
  EXPECT_FALSE(f.menus.back().IsEnabled(kMenuAddToActive));
  EXPECT_TRUE(f.menus.back().IsEnabled(kMenuRemoveFromActive));

  // The item is chosen while the satellite is still a member from the addition above, so the
  // removal has something to take out and its message becomes the second box.
  f.choose = kMenuRemoveFromActive;
  f.view->ShowSatelliteMenu(kSat);
  EXPECT_FALSE(g_satDatabase->IsInCatalog(kSat));
  ASSERT_EQ(f.boxes.size(), 2u);
  EXPECT_EQ(f.boxes[1].first, g_options->Translate("msgbox_satremoved"));

  // Bound to a menu that does not disable them (as the map's), removing a satellite that is no
  // member reports no removal and adding a member makes no second entry.
  wxMenu menu;
  // The satellite's index travels as a pointer-sized integer. Satellite 0 therefore arrives as a
  // null pointer, which here means a satellite and not an absent value.
  menu.SetClientData(reinterpret_cast<void*>(static_cast<std::intptr_t>(kSat)));
  wxCommandEvent remove(wxEVT_MENU, kMenuRemoveFromActive);
  // The command reaches the carried satellite through the menu set as the event's object. Calling
  // the handler directly goes past the disabled state of the items.
  remove.SetEventObject(&menu);
  f.view->OnMenuRemoveFromActive(remove);
  // The two boxes are those of the addition and the removal above; a report for a satellite that
  // is not a member would make a third.
  EXPECT_EQ(f.boxes.size(), 2u);
  g_satDatabase->AddToCatalog(kSat);
  // The count is taken after the satellite has become a member, so the second addition has to
  // leave it as it is.
  const int members = g_satDatabase->GetCatalogCount();
  wxCommandEvent add(wxEVT_MENU, kMenuAddToActive);
  add.SetEventObject(&menu);
  f.view->OnMenuAddToActive(add);
  EXPECT_EQ(g_satDatabase->GetCatalogCount(), members);
}

TEST(SatelliteMenu, CentreAndAddEventNeedTheSatelliteVisibleInTheView) {
  ViewWorld world(1);
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible);
    // A fresh fixture for each pass keeps events, calls and look counts of the visible pass out of
    // the invisible one.
    ViewFixture f;
    f.view->realSatelliteMenu = true;
    // The record carries its own elevation, azimuth and time, which differ from anything the host
    // supplies, so the checks can tell where a command took its values from.
    SatViewRecord record = InputView::Candidate(kSat, 35.0, 200.0, 2461000.25);
    record.visible = visible;
    f.view->SetCandidates({record});
    // Both commands run before the checks. In the invisible pass neither may leave a trace.
    f.choose = kMenuAddEvent;
    f.view->ShowSatelliteMenu(kSat);
    f.choose = kMenuCenterSatellite;
    f.view->ShowSatelliteMenu(kSat);
    if (visible) {
      ASSERT_EQ(f.host.events.size(), 1u);
      // An event is stored as time, satellite, elevation, azimuth. The time is the candidate's
      // 2461000.25 and not one read from the window.
      EXPECT_EQ(f.host.events[0], (std::vector<double>{2461000.25, static_cast<double>(kSat), 35.0, 200.0}));
      EXPECT_TRUE(f.host.Called("ShowEventTable"));
      EXPECT_EQ(f.view->lookAts, 1);
      EXPECT_EQ(f.view->lastLookElevation, 35.0);
      EXPECT_EQ(f.view->lastLookAzimuth, 200.0);
      EXPECT_TRUE(f.view->Called("ResetCaches"));
      // Centring, unlike adding an event, redraws for the window's current time, and does so
      // exactly once.
      EXPECT_EQ(f.view->tickTimes, std::vector<double>{f.host.time});
    } else {
      EXPECT_TRUE(f.host.events.empty());
      EXPECT_FALSE(f.host.Called("ShowEventTable"));
      EXPECT_EQ(f.view->lookAts, 0);
      EXPECT_TRUE(f.view->tickTimes.empty());
    }
  }
}

TEST(SatelliteMenu, DeselectDropsTheSelectionTrackStatusAndLock) {
  ViewWorld world(1);
  ViewFixture f;
  f.view->realSatelliteMenu = true;
  f.view->SetSelected(kSat);
  // Tracking, lock and status text are all set beforehand, because a check that they are cleared
  // would prove nothing if they started out empty.
  f.host.trackMode = true;
  f.host.locked = true;
  f.host.status[1] = "ISS";
  // Setting the selection may already have touched the view, so the later check compares with this
  // count and not with zero.
  const int touches = f.view->touches;
  f.choose = kMenuDeselectSatellite;
  f.view->ShowSatelliteMenu(kSat);
  // Index -1 is how the view is told that no satellite is selected, as 0 is a real one.
  EXPECT_TRUE(f.view->Called("Select -1"));
  EXPECT_TRUE(f.view->Called("ClearTrack"));
  EXPECT_FALSE(f.host.locked);
  EXPECT_EQ(f.host.status[1], "");
  EXPECT_GT(f.view->touches, touches);
}

TEST(SatelliteMenu, DialogsOpenModallyForTheSatelliteAndOkRefreshes) {
  ViewWorld world(1);
  struct Case {
    int id;
    std::function<bool(wxDialog&)> isExpected;
    int answer;
    const char* refresh;  // "" when the command refreshes nothing
  };
  // The mirror and frequency dialogs appear twice: answered 5100 they must refresh the view,
  // cancelled they must not. The other three refresh nothing whatever the answer listed here.
  const Case cases[] = {
      {kMenuSatelliteInfo, [](wxDialog& d) { return dynamic_cast<CSatInfoDlg*>(&d) != nullptr; }, wxID_OK, ""},
      {kMenuEphemeris, [](wxDialog& d) { return dynamic_cast<CEphemerisDlg*>(&d) != nullptr; }, wxID_CANCEL, ""},
      {kMenuOrbitEvolution, [](wxDialog& d) { return dynamic_cast<ElementsChartDlg*>(&d) != nullptr; }, wxID_OK, ""},
      {kMenuMirrors, [](wxDialog& d) { return dynamic_cast<MirrorsDlg*>(&d) != nullptr; }, 5100, "MirrorsChanged"},
      {kMenuMirrors, [](wxDialog& d) { return dynamic_cast<MirrorsDlg*>(&d) != nullptr; }, wxID_CANCEL, ""},
      {kMenuFrequencies, [](wxDialog& d) { return dynamic_cast<FreqsDlg*>(&d) != nullptr; }, 5100,
       "FrequenciesChanged"},
      {kMenuFrequencies, [](wxDialog& d) { return dynamic_cast<FreqsDlg*>(&d) != nullptr; }, wxID_CANCEL, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " answered " << c.answer);
    ViewFixture f;
    f.view->realSatelliteMenu = true;
    f.host.time = ViewWorld::Start();
    // This stays false when no dialog opens at all, so a command that silently does nothing fails
    // as well as one that opens the wrong dialog.
    bool seen = false;
    f.onDialog = [&](wxDialog& dialog) {
      // Besides the type, the parent must be the view, since the dialog is modal to its parent's
      // window.
      seen = c.isExpected(dialog) && dialog.GetParent() == f.view;
      return c.answer;
    };
    f.choose = c.id;
    f.view->ShowSatelliteMenu(kSat);
    EXPECT_TRUE(seen);
    // Both refreshes are checked in each case, so a frequency change that refreshed the mirrors
    // instead would fail twice.
    EXPECT_EQ(f.view->Called("MirrorsChanged"), std::string(c.refresh) == "MirrorsChanged");
    EXPECT_EQ(f.view->Called("FrequenciesChanged"), std::string(c.refresh) == "FrequenciesChanged");
  }
}

TEST(SatelliteMenu, TheMirrorEstimateReportsTheAnglesOrWhyThereAreNone) {
  ViewWorld world(1);
  ViewFixture f;
  f.view->realSatelliteMenu = true;
  f.choose = kMenuCalcMirror;
  // The estimate needs the satellite up, so the window's time is moved to one with the satellite
  // above 20 degrees. The assertion after it stops the test if the search gives 0.0 instead of a
  // time.
  f.host.time = ViewWorld::TimeAbove(kSat, ViewWorld::Start(), 20.0);
  ASSERT_NE(f.host.time, 0.0);
  f.view->ShowSatelliteMenu(kSat);
  ASSERT_EQ(f.boxes.size(), 1u);
  EXPECT_TRUE(f.boxes[0].first.StartsWith(g_options->Translate("mainfrm_menu_mirror") + ": ")) << f.boxes[0].first;
  EXPECT_EQ(f.boxes[0].second, "Kestravon");
  // Both start outside the ranges checked below, so a number that was not read cannot pass for a
  // valid angle.
  double tilt = -1, angle = -1;
  // The numbers are cut out around the degree signs: from " 12.5° 200.0°" the part before the
  // first sign gives 12.5 and the part between the two gives 200.0. This relies on the caption
  // holding no colon of its own.
  wxString rest = f.boxes[0].first.AfterFirst(':');
  EXPECT_TRUE(rest.BeforeFirst(kDegreeSign[0]).Strip(wxString::both).ToDouble(&tilt)) << rest;
  EXPECT_TRUE(rest.AfterFirst(kDegreeSign[0]).BeforeFirst(kDegreeSign[0]).Strip(wxString::both).ToDouble(&angle))
      << rest;
  EXPECT_TRUE(rest.EndsWith(kDegreeSign)) << rest;
  // The tilt may reach both 0 and 90 degrees, while the second angle is a full circle in which 360
  // must already have been turned into 0.
  EXPECT_GE(tilt, 0.0);
  EXPECT_LE(tilt, 90.0);
  EXPECT_GE(angle, 0.0);
  EXPECT_LT(angle, 360.0);

  // Below the horizon there is no flare to explain.
  f.host.time = ViewWorld::TimeBelow(kSat, f.host.time, -5.0);
  ASSERT_NE(f.host.time, 0.0);
  // The same command is still chosen, so only the changed time makes the difference between a
  // result and an error.
  f.view->ShowSatelliteMenu(kSat);
  ASSERT_EQ(f.boxes.size(), 2u);
  EXPECT_EQ(f.boxes[1].second, g_options->Translate("msgbox_error_title"));
  // Only the error caption and the closing line break are fixed here; the wording of the reason is
  // left open.
  EXPECT_TRUE(f.boxes[1].first.EndsWith("\n"));
}

TEST(TrackTimeMenu, TheSecondButtonOnTheTrackOffersToSetTheTimeThere) {
  ViewWorld world(1);
  ViewFixture f;
  f.host.trackMode = true;
  f.view->SetSelected(kSat);
  f.view->SetCandidates({InputView::Candidate(kSat, 30.0, 270.0)});
  // Julian dates count days, so one minute is 1/1440 of a day.
  const double t0 = 2461000.5, minute = 1.0 / 1440.0;
  // The track rises in the west, passes the zenith after two minutes and sinks in the east. The
  // satellite's marker sits at its first point, 30 degrees up at azimuth 270, well away from the
  // point clicked below.
  f.view->SetTrack({{30, 270, t0}, {60, 270, t0 + minute}, {90, 0, t0 + 2 * minute}, {60, 90, t0 + 3 * minute},
                    {30, 90, t0 + 4 * minute}});
  // Away from the marker, on the track in the east.
  const wxPoint p = f.view->PixelOf(60.0, 90.0);
  double jd = 0.0, altitude, azimuth;
  // The expected time comes from the pixel and not from t0 plus three minutes. A whole pixel
  // rarely falls exactly on the track point, and starting from it allows the exact comparisons
  // below.
  f.view->Place(p.x, p.y, altitude, azimuth);
  ASSERT_TRUE(f.view->PickTrackTime(altitude, azimuth, jd));
  f.choose = kMenuSetTrackTime;
  f.view->RightClick(p.x, p.y);
  ASSERT_EQ(f.menus.size(), 1u);
  EXPECT_EQ(f.menus[0].title, g_satDatabase->GetSatName(kSat) + ": " + FormatLocalTimeMs(jd));
  // A click on the track gives a menu with this one command, not the satellite's full menu.
  EXPECT_EQ(f.menus[0].ids, std::vector<int>{kMenuSetTrackTime});
  EXPECT_EQ(f.host.time, jd);
  EXPECT_EQ(f.host.sliderTime, jd);
  EXPECT_TRUE(f.view->Called("ResetCaches"));
  EXPECT_EQ(f.view->tickTimes, std::vector<double>{jd});

  // Not while the satellite has left the candidates.
  f.view->SetCandidates({});
  // The track and the selection are still set, so the missing candidate alone must keep the menu
  // away; the count stays at one.
  f.view->RightClick(p.x, p.y);
  EXPECT_EQ(f.menus.size(), 1u);
}

TEST(MeasurementMenu, TheTitleNamesTheObjectAndItsDesignatorWhenThereIsOne) {
  ViewWorld world(1);
  ViewFixture f;
  MeasRecord record;
  // The first showing has a number but no designator. The designator is added before the second,
  // so one record covers both forms of the title.
  record.objectNumber = 25544;
  record.jd = 2461000.5;
  f.view->ShowMeasurementMenu(&record);
  record.SetIntDes("98067A");
  f.view->ShowMeasurementMenu(&record);
  ASSERT_EQ(f.menus.size(), 2u);
  const wxString caption = g_options->Translate("MeasInfoDlg_meas");
  EXPECT_EQ(f.menus[0].title, caption + ": 25544");
  EXPECT_EQ(f.menus[1].title, caption + ": 25544/98067A");
  EXPECT_EQ(f.menus[0].ids,
            (std::vector<int>{kMenuMeasurementInfo, 0, kMenuGotoMeasurement, 0, kMenuDeselectMeasurement}));

  f.choose = kMenuGotoMeasurement;
  f.view->ShowMeasurementMenu(&record);
  EXPECT_TRUE(f.host.Called("GoToMeasurement"));
  EXPECT_EQ(f.host.wentTo.GetIntDes(), "98067A");

  // The details of the menu's measurement, in their own dialog.
  wxString details;
  // The text is filled only from a dialog of the expected type, so another dialog, or none, leaves
  // it empty and the comparison fails.
  f.onDialog = [&details](wxDialog& dialog) {
    if (auto* info = dynamic_cast<MeasInfoDlg*>(&dialog)) details = info->GetText();
    return wxID_OK;
  };
  f.choose = kMenuMeasurementInfo;
  f.view->ShowMeasurementMenu(&record);
  EXPECT_EQ(details, MeasInfoText(record));
  EXPECT_TRUE(details.StartsWith(g_options->Translate("sc_object") + ": 25544/98067A\n")) << details;

  f.view->SetTargetMeasurement(record);
  ASSERT_TRUE(f.view->HasTargetMeasurement());
  f.choose = kMenuDeselectMeasurement;
  // The menu gets the measurement held by the view's target and not the local record, as
  // deselecting acts on the target.
  f.view->ShowMeasurementMenu(f.view->GetViewTarget()->GetMeasurement());
  EXPECT_FALSE(f.view->HasTargetMeasurement());
}

// A star of the bright-star catalogue with a place cached for `jd`.
BSCSTAR MakeStar(int hr, double jd) {
  // Right ascension and declination are in radians, altitude and azimuth in degrees. The mean and
  // apparent places differ on purpose, so a box that mixed them up would not match.
  BSCSTAR star;
  star.hr = static_cast<std::int16_t>(hr);
  star.meanRa = 0.0365;
  star.meanDec = 0.5077;
  star.apparentRa = 0.0400;
  star.apparentDec = 0.5090;
  star.altitude = 41.5;
  star.azimuth = 63.25;
  star.magnitude = 2.06f;
  // The cached place holds for this time only, which is why centring on the star has to use it.
  star.cacheDate = jd;
  star.SetLabel("HR: 15 label");
  return star;
}

TEST(StarMenu, TheInformationBoxShowsTheNamesWhenThereAreAnyAndAlwaysThePlace) {
  ViewWorld world(1);
  struct Case {
    int hr;
    const char* label;  // as the sky's star field gives one to the stars it draws; empty: not drawn
    const char* firstLine;
  };
  // A star without names and without a label (one the sky has not drawn, or drawn without names)
  // still says which it is.
  for (const Case& c : {Case{15, "HR: 15 label", "Alpheratz"}, Case{9999, "HR: 15 label", "HR: 15 label"},
                        Case{9999, "", "HR: 9999"}}) {
    SCOPED_TRACE(c.hr);
    ViewFixture f;
    BSCSTAR star = MakeStar(c.hr, 2461000.4);
    star.SetLabel(c.label);
    // The hook is replaced in each pass along with the fixture, so the texts seen belong to this
    // star alone.
    SeenBox box(f);
    f.choose = kMenuStarInfo;
    f.view->ShowStarMenu(&star);
    ASSERT_EQ(f.menus.size(), 1u);
    // The menu prefers the label even when the star has a name: star 15 is titled "HR: 15 label"
    // while its box begins with "Alpheratz". Only without a label do title and first line agree.
    EXPECT_EQ(f.menus[0].title, *c.label ? c.label : c.firstLine);
    EXPECT_EQ(f.menus[0].ids, (std::vector<int>{kMenuStarInfo, 0, kMenuCenterStar, 0, kMenuDeselectStar}));
    EXPECT_EQ(box.title, g_options->Translate("StarInfoDlg_title"));
    ASSERT_EQ(box.texts.size(), 2u);
    EXPECT_EQ(box.texts[1], "");
    const wxArrayString lines = Lines(box.texts[0]);
    EXPECT_EQ(lines[0], c.firstLine);
    const bool named = c.hr == 15;
    // Index compares whole lines, so the catalogue numbers must stand on lines of their own with
    // exactly this spacing, and must be absent for a star without names.
    EXPECT_EQ(lines.Index("HR:  15") != wxNOT_FOUND, named);
    EXPECT_EQ(lines.Index("SAO: 73765") != wxNOT_FOUND, named);
    // The place follows the names: seven lines from the caption with its "\n" turned into breaks.
    wxString format = g_options->Translate("StarInfoDlg_string1");
    // The translated text holds a backslash followed by an n as two characters, which have to
    // become real line breaks before the format is filled in.
    format.Replace("\\n", "\n");
    // The formatters are given degrees, so the radians are converted first: 0.0365 becomes about
    // 2.09. Adding 0.0 turns the float magnitude into a double with the same value.
    const wxString place = wxString::Format(format, FormatHourMinSec(0.0365 * 180 / M_PI),
                                            FormatDegMinSec(0.5077 * 180 / M_PI), FormatHourMinSec(0.04 * 180 / M_PI),
                                            FormatDegMinSec(0.509 * 180 / M_PI), 41.5, 63.25, 2.06f + 0.0);
    EXPECT_TRUE(box.texts[0].EndsWith("\n" + place)) << box.texts[0];
  }
}

TEST(StarMenu, AStarWithoutALabelIsTitledByItsNameOrElseItsCatalogueNumber) {
  ViewWorld world(1);
  ViewFixture f;
  struct Case {
    int hr;
    const char* title;
  } cases[] = {{15, "Alpheratz"}, {9999, "HR: 9999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hr);
    BSCSTAR star = MakeStar(c.hr, 2461000.4);
    star.SetLabel(wxString());
    f.view->ShowStarMenu(&star);
    // One fixture serves both stars, so the newest menu is the one to read.
    EXPECT_EQ(f.menus.back().title, c.title);
  }
}

TEST(StarMenu, CentreUsesTheTimeOfTheStarsPlaceAndDeselectClearsTheTarget) {
  ViewWorld world(1);
  ViewFixture f;
  const BSCSTAR star = MakeStar(15, 2461000.4);
  f.view->SetTargetStar(star);
  ASSERT_TRUE(f.view->HasTargetStar());
  f.choose = kMenuCenterStar;
  f.view->ShowStarMenu(f.view->GetViewTarget()->GetStar());
  EXPECT_EQ(f.view->lastLookElevation, 41.5);
  EXPECT_EQ(f.view->lastLookAzimuth, 63.25);
  // The redraw happens at the star's cached time, since the altitude and azimuth looked at are
  // right only then. The window's own time must not be moved to it.
  EXPECT_EQ(f.view->tickTimes, std::vector<double>{2461000.4});
  EXPECT_NE(f.host.time, 2461000.4);

  f.choose = kMenuDeselectStar;
  f.view->ShowStarMenu(f.view->GetViewTarget()->GetStar());
  EXPECT_FALSE(f.view->HasTargetStar());

  // The second button on the targeted star opens its menu.
  f.view->SetTargetStar(star);
  f.choose = 0;
  const wxPoint p = f.view->PixelOf(41.5, 63.25);
  f.view->RightClick(p.x, p.y);
  // Two menus were opened by direct calls and the third by the click.
  ASSERT_EQ(f.menus.size(), 3u);
  EXPECT_EQ(f.menus[2].title, star.GetLabel());
}

TEST(BodyMenu, TheMoonsBoxGivesKilometresAndThePhaseAPlanetsAstronomicalUnits) {
  ViewWorld world(1);
  ViewFixture f;
  const double jd = 2461000.5;
  CSolarSystem* system = f.view->GetSolarSystem();
  system->SetTime(jd);
  for (int id : {kBodyMoon, kBodyMars}) {
    SCOPED_TRACE(id);
    CPlanet* body = system->FindBody(id);
    // The body is brought to the chosen time first, because the expected lines below are built
    // from its distance and diameter as they then stand.
    body->Update(jd);
    SeenBox box(f);
    f.choose = kMenuBodyInfo;
    f.view->ShowBodyMenu(body);
    EXPECT_EQ(f.menus.back().title, body->GetName());
    EXPECT_EQ(box.title, body->GetName());
    ASSERT_EQ(box.texts.size(), 1u);
    const wxArrayString lines = Lines(box.texts[0]);
    const bool moon = id == kBodyMoon;
    // The Moon has one line more than a planet, the phase, which comes last at index 7.
    ASSERT_EQ(lines.size(), moon ? 8u : 7u) << box.texts[0];
    EXPECT_EQ(lines[4], moon ? wxString::Format(g_options->Translate("ssBodyInfo_distance_KM"),
                                                body->distance * kAstronomicalUnitKm)
                             : wxString::Format(g_options->Translate("ssBodyInfo_distance_AU"), body->distance));
    // The body stores half its apparent diameter, so the box has to show twice that value.
    EXPECT_EQ(lines[5], wxString::Format(g_options->Translate("ssBodyInfo_angsize"),
                                         FormatDegMinSecShort(2.0 * body->semiDiameter)));
    if (moon) {
      int percent = -1;
      // The number is read from the text after the last blank. Reading stops at the first
      // character that is not a digit, so a sign attached to the number does no harm.
      ASSERT_EQ(wxSscanf(lines[7].AfterLast(' '), "%d", &percent), 1) << lines[7];
      EXPECT_GE(percent, 0);
      EXPECT_LE(percent, 100);
    }

    // Centring uses the window's time.
    f.view->tickTimes.clear();
    f.choose = kMenuCenterBody;
    f.view->ShowBodyMenu(body);
    EXPECT_EQ(f.view->lastLookElevation, body->altitude);
    // A body, unlike a star with its cached place, is centred with a redraw at the window's time.
    EXPECT_EQ(f.view->tickTimes, std::vector<double>{f.host.time});
  }
}

// The boxes as the user sees them: shown, every line of every text lies whole inside the box (none
// cut off, none wrapped), and a button inside the box closes it.
TEST(InformationBoxes, EveryLineOfTheStarAndMoonBoxesIsInsideTheBoxAndAButtonClosesIt) {
  ViewWorld world(1);
  ViewFixture f;
  const double jd = 2461000.5;
  BSCSTAR star = MakeStar(15, jd);
  CSolarSystem* system = f.view->GetSolarSystem();
  system->SetTime(jd);
  CPlanet* moon = system->FindBody(kBodyMoon);
  moon->Update(jd);
  // The name serves three ends: the trace, the screenshot's file name and, by its first letter,
  // the choice of the command further down.
  struct Case {
    const char* what;
    std::function<void()> open;
    size_t fewestLines;
  } cases[] = {
      {"star", [&] { f.view->ShowStarMenu(&star); }, 12},
      {"moon", [&] { f.view->ShowBodyMenu(moon); }, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool seen = false;
    f.onDialog = [&](wxDialog& dialog) {
      seen = true;
      // The dialog is really shown here, because sizes and positions mean something only after the
      // toolkit has laid the window out.
      dialog.Show();
      EXPECT_TRUE(kvtest::WaitUntil([&] { return dialog.IsShownOnScreen() && dialog.GetClientSize().x > 0; }));
      kvtest::SaveScreenshot(&dialog, std::string("info_box_") + c.what);
      const wxRect inside(wxPoint(0, 0), dialog.GetClientSize());
      size_t lines = 0;
      wxButton* close = nullptr;
      for (wxWindow* child : dialog.GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child)) close = button;
        auto* text = dynamic_cast<wxStaticText*>(child);
        // The star box has an empty second text, which has no lines to measure and would only blur
        // the count.
        if (!text || text->GetLabel().empty()) continue;
        const wxRect area = text->GetRect();
        EXPECT_TRUE(inside.Contains(area)) << "text at " << area.x << "," << area.y << " " << area.width << "x"
                                           << area.height << " in a box of " << inside.width << "x" << inside.height;
        // Measuring with the control's own font gives the width each line needs, which is then
        // compared with the width the control was given.
        wxClientDC dc(text);
        dc.SetFont(text->GetFont());
        int height = 0;
        for (const wxString& line : Lines(text->GetLabel())) {
          const wxSize extent = dc.GetTextExtent(line);
          EXPECT_LE(extent.x, area.width) << "cut or wrapped: " << line;
          height += extent.y;
          ++lines;
        }
        // The heights of the lines are added up, so a control too short for its text is caught
        // even when each line is narrow enough.
        EXPECT_LE(height, area.height) << "lines missing at the bottom";
      }
      EXPECT_GE(lines, c.fewestLines);
      EXPECT_NE(close, nullptr) << "no button to close the box";
      if (close) {
        EXPECT_TRUE(inside.Contains(close->GetRect()));
        // These are the identifiers with which a button can end the dialog; another one would
        // leave the user with a button that may not close it.
        EXPECT_TRUE(close->GetId() == wxID_OK || close->GetId() == wxID_CLOSE || close->GetId() == wxID_CANCEL);
      }
      dialog.Hide();
      return wxID_OK;
    };
    f.choose = c.what[0] == 's' ? kMenuStarInfo : kMenuBodyInfo;
    c.open();
    EXPECT_TRUE(seen);
    // The hook refers to variables of this pass, so it is dropped before they go out of scope.
    f.onDialog = nullptr;
  }
}

}  // namespace
