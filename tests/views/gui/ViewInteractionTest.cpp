// The mouse, wheel and keys of a view: double clicks, the click-or-drag decision, picks and their
// ties, the second button's menus, the distance tool, the pointer coordinates, zooming through the
// limiting-magnitude table and changing it, and the keys with and without ctrl.
#include <gtest/gtest.h>
#include <wx/event.h>

#include "ViewInputSupport.h"
#include "astro/AngleMath.h"
#include "core/SafeFormat.h"
#include "core/TextUtils.h"
#include "settings/BoolChoiceVar.h"
#include "settings/IntVar.h"
#include "settings/VisMagVar.h"

namespace {

using viewtest::InputView;
using viewtest::ViewFixture;

TEST(ViewMouse, ADoubleClickOnEmptySkyDropsTheSelectionOnlyWithinAQuarterSecond) {
  for (long long gap : {240, 260}) {
    SCOPED_TRACE(gap);
    ViewFixture f;
    f.view->SetSelected(3);
    f.host.selected = 3;
    f.host.trackMode = true;
    f.host.locked = true;
    f.host.status[1] = "ISS status";
    f.view->Click(250, 250);
    f.now += gap;
    f.view->Click(250, 250);
    const bool dropped = gap < 250;
    EXPECT_EQ(f.view->Called("Select -1"), dropped);
    EXPECT_EQ(f.view->Called("ClearTrack"), dropped);
    EXPECT_EQ(f.view->Called("ClearTarget"), dropped);
    EXPECT_EQ(f.host.locked, !dropped);
    EXPECT_EQ(f.host.status[1].empty(), dropped);
  }
}

TEST(ViewMouse, ADoubleClickKeepsWhatItHitsAboveTheHorizonButNotBelowIt) {
  ViewFixture f;
  // A satellite just above the horizon in the north, and the pointer on it from above and from just
  // below the horizon.
  f.view->SetCandidates({InputView::Candidate(3, 1.0, 0.0)});
  for (double pointerAltitude : {2.0, -1.0}) {
    SCOPED_TRACE(pointerAltitude);
    f.view->SetSelected(3);
    f.view->calls.clear();
    const wxPoint p = f.view->PixelOf(pointerAltitude, 0.0);
    f.view->Click(p.x, p.y);
    f.now += 100;
    f.view->OnSceneMouseEvent(kSceneFirstButtonDown, p.x, p.y);
    f.view->OnSceneMouseEvent(kSceneFirstButtonUp, p.x, p.y);
    EXPECT_EQ(f.view->Called("Select -1"), pointerAltitude < 0);
    f.now += 1000;
  }
}

TEST(ViewMouse, AReleaseIsAClickUnlessTheDragMeasureReachedSevenPixels) {
  struct Case {
    std::vector<wxPoint> motion;  // offsets from the press point
    bool selects;
  };
  const Case cases[] = {
      {{}, true},
      {{{6, 0}}, true},
      {{{7, 0}}, false},
      // How far the pointer got from the press point counts, not how many motions it sent.
      {{{3, 0}, {3, 0}, {1, 0}}, true},
      {{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {4, 3}, {3, 2}, {2, 1}, {1, 0}, {2, 1}, {3, 2}, {4, 3}}, true},
      {{{3, 0}, {7, 0}, {2, 0}}, false},
  };
  for (const Case& c : cases) {
    ViewFixture f;
    f.view->SetCandidates({InputView::Candidate(4, 60.0, 90.0)});
    const wxPoint p = f.view->PixelOf(60.0, 90.0);
    f.view->OnSceneMouseEvent(kSceneFirstButtonDown, p.x, p.y);
    for (const wxPoint& m : c.motion) f.view->OnSceneMouseEvent(kSceneMotion, p.x + m.x, p.y + m.y);
    f.view->OnSceneMouseEvent(kSceneFirstButtonUp, p.x, p.y);
    EXPECT_EQ(f.view->Called("Select 4"), c.selects) << c.motion.size() << " motions";
  }
}

TEST(ViewMouse, DragsMoveTheViewOnlyPastFifteenPixelsAndAfterAMotionWasSeen) {
  ViewFixture f;
  f.view->OnSceneMouseEvent(kSceneFirstButtonDown, 250, 250);
  // The first motion of the run: the measure passes 15 but no pointer position is known yet.
  f.view->OnSceneMouseEvent(kSceneMotion, 270, 250);
  EXPECT_FALSE(f.view->Called("Pan"));
  f.view->OnSceneMouseEvent(kSceneMotion, 271, 250);
  EXPECT_TRUE(f.view->Called("Pan"));
  f.view->OnSceneMouseEvent(kSceneFirstButtonUp, 271, 250);

  f.view->OnSceneMouseEvent(kSceneSecondButtonDown, 250, 250);
  f.view->OnSceneMouseEvent(kSceneMotion, 260, 250);
  EXPECT_FALSE(f.view->Called("Rotate"));
  // Motions that stay 10 pixels from the press point, however many, do not make a drag of it.
  for (int i = 0; i < 5; ++i) f.view->OnSceneMouseEvent(kSceneMotion, 260, 250);
  EXPECT_FALSE(f.view->Called("Rotate"));
  f.view->OnSceneMouseEvent(kSceneMotion, 266, 250);
  EXPECT_TRUE(f.view->Called("Rotate"));
  // Nothing is dragged while the view is locked on the satellite.
  f.view->OnSceneMouseEvent(kSceneSecondButtonUp, 266, 250);
  f.view->calls.clear();
  f.host.locked = true;
  f.view->OnSceneMouseEvent(kSceneFirstButtonDown, 250, 250);
  f.view->OnSceneMouseEvent(kSceneMotion, 290, 250);
  f.view->OnSceneMouseEvent(kSceneMotion, 291, 250);
  EXPECT_FALSE(f.view->Called("Pan"));
}

TEST(ViewMouse, TheStrictlyNearestKindIsPickedAndAnExactTiePicksNothing) {
  for (bool tie : {true, false}) {
    SCOPED_TRACE(tie);
    ViewFixture f;
    double altitude, azimuth;
    f.view->Place(300, 330, altitude, azimuth);
    const double bodyAltitude = tie ? altitude + 1.0 : altitude + 0.5;
    f.view->SetCandidates({InputView::Candidate(2, altitude + 1.0, azimuth)});
    CSolarSystem* bodies = f.view->GetSolarSystem();
    for (int i = 0; i < bodies->GetBodyCount(); ++i) bodies->GetBody(i)->visible = false;
    CPlanet* mars = bodies->FindBody(kBodyMars);
    mars->visible = true;
    mars->altitude = bodyAltitude;
    mars->azimuth = azimuth;
    f.view->Click(300, 330);
    EXPECT_FALSE(f.view->Called("Select 2"));
    EXPECT_EQ(f.view->GetViewTarget()->GetBody(), tie ? nullptr : mars);
  }
}

TEST(ViewMouse, TheSecondButtonOpensTheMenuOfTheSelectedSatelliteOnly) {
  ViewFixture f;
  f.view->SetCandidates({InputView::Candidate(3, 40.0, 120.0), InputView::Candidate(5, 40.0, 240.0)});
  f.view->SetSelected(3);
  const wxPoint other = f.view->PixelOf(40.0, 240.0), selected = f.view->PixelOf(40.0, 120.0);
  f.view->RightClick(other.x, other.y);
  EXPECT_FALSE(f.view->Called("SatelliteMenu 5"));
  f.view->RightClick(selected.x, selected.y);
  EXPECT_TRUE(f.view->Called("SatelliteMenu 3"));
  // A second-button drag opens nothing.
  f.view->calls.clear();
  f.view->OnSceneMouseEvent(kSceneSecondButtonDown, selected.x, selected.y);
  f.view->OnSceneMouseEvent(kSceneMotion, selected.x + 8, selected.y);
  f.view->OnSceneMouseEvent(kSceneSecondButtonUp, selected.x, selected.y);
  EXPECT_FALSE(f.view->Called("SatelliteMenu 3"));
}

TEST(ViewMouse, TheDistanceToolMeasuresBetweenTwoClicksAndPicksNothing) {
  ViewFixture f;
  f.host.distanceTool = true;
  f.view->SetCandidates({InputView::Candidate(1, 70.0, 45.0)});
  const wxPoint start = f.view->PixelOf(70.0, 45.0);
  f.view->Click(start.x, start.y);
  ASSERT_TRUE(f.view->IsDistanceShown());
  EXPECT_FALSE(f.view->Called("Select 1"));
  double a1, z1, a2, z2;
  f.view->GetDistanceEnds(a1, z1, a2, z2);
  EXPECT_EQ(a1, a2);
  EXPECT_EQ(z1, z2);

  f.view->OnSceneMouseEvent(kSceneMotion, 250, 250);
  double endAltitude, endAzimuth;
  f.view->Place(250, 250, endAltitude, endAzimuth);
  f.view->GetDistanceEnds(a1, z1, a2, z2);
  EXPECT_EQ(a2, endAltitude);
  EXPECT_EQ(z2, endAzimuth);
  const double d = AngularSeparationOfDegrees(a1, z1, a2, z2);
  EXPECT_NEAR(d, 20.0, 0.5);
  EXPECT_EQ(f.host.status[0], wxString::Format("%s (%.4f%s)", FormatDegMinSecShort(d), d, kDegreeSign));

  f.now += 1000;
  f.view->Click(250, 250);
  EXPECT_FALSE(f.view->IsDistanceShown());
  EXPECT_FALSE(f.view->Called("Select 1"));
}

TEST(ViewMouse, TheTrackStatusFollowsThePointerAlongTheTrackAndComesBackOffIt) {
  ViewFixture f;
  f.host.trackMode = true;
  f.view->SetSelected(0);
  f.view->SetSatStatusText("selected status");
  f.host.status[1] = "selected status";
  // A track across the zenith from west to east, one point a minute.
  const double t0 = 2461000.5, minute = 1.0 / 1440.0;
  f.view->SetTrack({{30, 270, t0}, {60, 270, t0 + minute}, {90, 0, t0 + 2 * minute}, {60, 90, t0 + 3 * minute},
                    {30, 90, t0 + 4 * minute}});
  double jd = 0.0;
  // Half way between the zenith and 60 degrees in the east lies half way in time between them.
  ASSERT_TRUE(f.view->PickTrackTime(75.0, 90.0, jd));
  EXPECT_NEAR((jd - t0) / minute, 2.5, 0.01);
  // Off the track by more than a seventieth of the view, or past its ends, there is no time.
  EXPECT_FALSE(f.view->PickTrackTime(60.0, 135.0, jd));
  EXPECT_FALSE(f.view->PickTrackTime(20.0, 90.0, jd));
  f.host.running = true;
  EXPECT_FALSE(f.view->PickTrackTime(75.0, 90.0, jd));
  f.host.running = false;

  // Without a satellite database the status stays; off the track the selected satellite's own text
  // comes back.
  f.host.status[1] = "something else";
  const wxPoint off = f.view->PixelOf(45.0, 180.0);
  f.view->OnSceneMouseEvent(kSceneMotion, off.x, off.y);
  EXPECT_EQ(f.host.status[1], "selected status");
}

TEST(ViewMouse, TheWheelZoomsInOnlyForAPositiveRotation) {
  for (int rotation : {120, 0, -120}) {
    ViewFixture f;
    f.view->fovTable = {{100, 8}, {50, 9}, {10, 11}, {1, 13}};
    f.view->zoom = 50.0;
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = rotation;
    f.view->OnMouseWheel(wheel);
    EXPECT_EQ(f.view->zoom, rotation > 0 ? 10.0 : 100.0) << rotation;
  }
}

TEST(ViewZoom, StepsFollowTheTableFromTheWidestToTheNarrowestInBothViews) {
  struct Case {
    int direction;
    double from;
    bool in;
    double to;
  };
  const Case cases[] = {
      // Sky: fields of view, widest first.
      {1, 100, true, 50},
      {1, 30, true, 10},
      {1, 1, true, 1},      // at the narrowest row it stays there
      {1, 0.5, true, 1},    // beyond it, to that row
      {1, 150, true, 100},  // from beyond the widest, to the widest
      {1, 30, false, 50},
      {1, 100, false, 100},
      {1, 150, false, 100},
      // Chart: zoom values, widest (smallest) first.
      {-1, 100, true, 1000},
      {-1, 10000, true, 10000},
      {-1, 100, false, 100},
      {-1, 5000, false, 1000},
  };
  for (const Case& c : cases) {
    ViewFixture f;
    f.view->zoomDirection = c.direction;
    f.view->fovTable = c.direction > 0 ? VisMagTable{{100, 8}, {50, 9}, {10, 11}, {1, 13}}
                                       : VisMagTable{{100, 6}, {1000, 9}, {10000, 12}};
    f.view->zoom = c.from;
    if (c.in)
      f.view->ZoomIn();
    else
      f.view->ZoomOut();
    EXPECT_EQ(f.view->zoom, c.to) << c.direction << (c.in ? " in from " : " out from ") << c.from;
  }
  ViewFixture f;
  f.view->fovTable.clear();
  f.view->ZoomIn();
  EXPECT_EQ(f.view->zoom, 100.0);
  f.view->hasFovTable = false;
  f.view->zooms = 0;
  f.view->ZoomOut();
  EXPECT_EQ(f.view->zooms, 0);
}

TEST(ViewZoom, TheLimitingMagnitudeIsInterpolatedAndHeldBeyondTheEnds) {
  struct Case {
    double zoom, magnitude;
  };
  ViewFixture f;
  f.view->fovTable = {{100, 8}, {50, 9}, {10, 11}, {1, 13}};
  for (const Case& c : {Case{30, 10}, Case{50, 9}, Case{150, 8}, Case{0.5, 13}}) {
    f.view->zoom = c.zoom;
    f.view->UpdateLimitingMagnitude();
    EXPECT_DOUBLE_EQ(f.view->GetLimitingMagnitude(), c.magnitude) << c.zoom;
  }
}

TEST(ViewZoom, AdjustingTheMagnitudeClampsItAndKeepsTheTableFromBrighteningAsTheViewNarrows) {
  struct Case {
    double zoom, delta;
    std::vector<double> after;
  };
  const Case cases[] = {
      {10, 0.5, {8, 9, 11.5, 13}},
      {50, 2.5, {8, 11.5, 11.5, 13}},  // the narrower row below the new value is raised to it
      {10, 2.5, {8, 9, 13, 13}},       // 13 is the faintest
      {10, -2.5, {8, 8.5, 8.5, 13}},  // the wider row above it is lowered to it
      {1, 0.1, {8, 9, 11, 13}},
      {150, -20, {-10, 9, 11, 13}},  // -10 the brightest
      {0.5, 1, {8, 9, 11, 13}},  // narrower than every row: nothing to change
  };
  for (const Case& c : cases) {
    ViewFixture f;
    CVisMagVar var("SkyVisMag", "", false);
    var.SetTable({{100, 8}, {50, 9}, {10, 11}, {1, 13}});
    var.SetUnchanged();
    f.view->visMagVar = &var;
    f.view->zoom = c.zoom;
    f.view->AdjustLimitingMagnitude(c.delta);
    std::vector<double> after;
    for (const VisMagEntry& e : var.GetTable()) after.push_back(e.magnitude);
    ASSERT_EQ(after.size(), c.after.size());
    for (size_t i = 0; i < after.size(); ++i)
      EXPECT_NEAR(after[i], c.after[i], 1e-9) << c.zoom << " " << c.delta << " row " << i;
    // Only a table that changed is written again.
    const std::vector<double> before = {8, 9, 11, 13};
    EXPECT_EQ(var.unchanged, after == before) << c.zoom << " " << c.delta;
    EXPECT_DOUBLE_EQ(f.view->GetLimitingMagnitude(), LookupVisMag(var.GetTable(), c.zoom, true));
  }
}

wxKeyEvent Key(wxEventType type, int code) {
  wxKeyEvent event(type);
  event.m_keyCode = code;
  return event;
}

TEST(ViewKeys, KeysBecomeCommandsAndTheStarConstantsChangeOnlyWithCtrl) {
  struct Case {
    int key;
    bool ctrl;
    bool passedOn;
    int k1, k2;
    const char* call;  // of the view or the host, "" for none
  };
  const Case cases[] = {
      {WXK_HOME, true, false, 11, 20, ""},
      {WXK_END, true, false, 9, 20, ""},
      {WXK_INSERT, true, false, 10, 21, ""},
      {WXK_DELETE, true, false, 10, 19, ""},
      {WXK_HOME, false, true, 10, 20, ""},
      {WXK_DELETE, false, true, 10, 20, ""},
      {' ', true, false, 10, 20, "ResetView"},
      {' ', false, true, 10, 20, ""},
      {WXK_PAGEUP, false, false, 10, 20, "StepForward"},
      {WXK_PAGEDOWN, false, false, 10, 20, "StepBackward"},
      {WXK_NUMPAD8, false, false, 10, 20, "ViewCommand 7004"},
      {WXK_LEFT, false, false, 10, 20, "ViewCommand 7002"},
      {'A', false, true, 10, 20, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << (c.ctrl ? " with ctrl" : ""));
    ViewFixture f;
    CSpinVar k1("SkyStarK1", "", 10, 1, 50, false), k2("SkyStarK2", "", 20, 1, 50, false);
    f.view->k1Var = &k1;
    f.view->k2Var = &k2;
    if (c.ctrl) {
      wxKeyEvent ctrl = Key(wxEVT_KEY_DOWN, WXK_CONTROL);
      f.view->OnKeyDown(ctrl);
      EXPECT_FALSE(ctrl.GetSkipped());
    }
    wxKeyEvent key = Key(wxEVT_KEY_DOWN, c.key);
    f.view->OnKeyDown(key);
    EXPECT_EQ(key.GetSkipped(), c.passedOn);
    EXPECT_EQ(k1.value, c.k1);
    EXPECT_EQ(k2.value, c.k2);
    if (*c.call) {
      EXPECT_TRUE(f.view->Called(c.call) || f.host.Called(c.call));
    }
  }
}

TEST(ViewKeys, ZoomKeysTheStarConstantLimitsAndTheCtrlRelease) {
  ViewFixture f;
  f.view->fovTable = {{100, 8}, {50, 9}, {10, 11}};
  f.view->zoom = 50;
  wxKeyEvent plus = Key(wxEVT_KEY_DOWN, WXK_NUMPAD_ADD);
  f.view->OnKeyDown(plus);
  EXPECT_EQ(f.view->zoom, 10);
  wxKeyEvent minus = Key(wxEVT_KEY_DOWN, '-');
  f.view->OnKeyDown(minus);
  EXPECT_EQ(f.view->zoom, 50);

  CSpinVar k1("SkyStarK1", "", 50, 1, 50, false);
  f.view->k1Var = &k1;
  wxKeyEvent ctrl = Key(wxEVT_KEY_DOWN, WXK_CONTROL);
  f.view->OnKeyDown(ctrl);
  wxKeyEvent home = Key(wxEVT_KEY_DOWN, WXK_HOME);
  f.view->OnKeyDown(home);
  EXPECT_EQ(k1.value, 50);  // at its upper limit
  wxKeyEvent release = Key(wxEVT_KEY_UP, WXK_CONTROL);
  f.view->OnKeyUp(release);
  wxKeyEvent end = Key(wxEVT_KEY_DOWN, WXK_END);
  f.view->OnKeyDown(end);
  EXPECT_TRUE(end.GetSkipped());
  EXPECT_EQ(k1.value, 50);

  // Without an active view the keys are passed on.
  f.host.active = nullptr;
  wxKeyEvent page = Key(wxEVT_KEY_DOWN, WXK_PAGEUP);
  f.view->OnKeyDown(page);
  EXPECT_TRUE(page.GetSkipped());
  EXPECT_FALSE(f.host.Called("StepForward"));
}

TEST(ViewMouse, PointerCoordinatesFollowTheMouseCoordsSetting) {
  viewtest::ViewWorld world(1);
  ViewFixture f;
  const wxPoint p(320, 300);
  double altitude, azimuth;
  f.view->Place(p.x, p.y, altitude, azimuth);
  const double jd = f.host.time;
  double raDate, decDate, ha, raJ2000, decJ2000;
  g_astroEngine->AltAzToRaDec(jd, altitude, azimuth, raDate, decDate, ha);
  g_astroEngine->AltAzToRaDec(jd, altitude, azimuth, raJ2000, decJ2000, true);
  const double r = 180.0 / M_PI;
  struct Case {
    int mode;
    wxString text;
  };
  const Case cases[] = {
      {1, "RA:" + FormatHourMinSec(raDate * r) + " Dec:" + FormatDegMinSec(decDate * r)},
      {4, "RA:" + FormatHourMinSec(raJ2000 * r) + " Dec:" + FormatDegMinSec(decJ2000 * r)},
      {2, "LHA:" + FormatHourMinSec(ha * r) + " Dec:" + FormatDegMinSec(decDate * r)},
      {3, wxString::Format(g_options->Translate("mainfrm_status_short_sky"), altitude, azimuth)},
  };
  EXPECT_NE(cases[0].text, cases[1].text);
  for (const Case& c : cases) {
    g_options->MouseCoords->SetSelection(c.mode);
    f.view->OnSceneMouseEvent(kSceneMotion, p.x, p.y);
    EXPECT_EQ(f.host.status[0], c.text) << c.mode;
  }
  // While the first button is down the field is left alone.
  f.host.status[0] = "kept";
  f.view->OnSceneMouseEvent(kSceneFirstButtonDown, p.x, p.y);
  f.view->OnSceneMouseEvent(kSceneMotion, p.x + 1, p.y);
  EXPECT_EQ(f.host.status[0], "kept");
}

}  // namespace
