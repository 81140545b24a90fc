/*
 * Builds, copies and edits the record of one found event. The texts, stars and observer hang on
 * owned pointers where null means absent, so the constructors and setters clone what they are
 * given and the destructor frees the clones. The getters turn a null into a placeholder, which
 * lets result columns read an event without testing what it holds. The plain number fields are
 * public and keep their header defaults until a constructor, a setter or the search fills them.
 */
#include "predictions/SearchEvent.h"

#include <algorithm>

#include "astro/Star.h"
#include "settings/ObserverList.h"

namespace {

// An empty text is stored as null, so GetName and GetSecondName need a single test for both
// missing and empty. The caller owns the returned string.
wxString* CopyText(const wxString* text) { return text && !text->empty() ? new wxString(*text) : nullptr; }

CObserver* CopyObserver(const CObserver* o) {
  return o ? new CObserver(o->latitude, o->longitude, o->height, o->timezone, o->GetName()) : nullptr;
}

}  // namespace

CSearchEvent::CSearchEvent(int satellite_, const wxString& name_, float objectMagnitude_, float satMagnitude_,
                           bool lit_, double distance_, double eventJd_, double rise_, double set_,
                           const CObserver* observer_)
    : distance(distance_),
      eventJd(eventJd_),
      rise(rise_),
      set(set_),
      objectMagnitude(objectMagnitude_),
      satMagnitude(satMagnitude_),
      satellite(satellite_),
      lit(lit_),
      name(CopyText(&name_)),
      observer(CopyObserver(observer_)) {}

// Delegates to the constructor above with 999 for both the object magnitude and the distance, and
// with lit set. The flare angle is assigned in the body because a delegating constructor cannot
// initialise members as well.
CSearchEvent::CSearchEvent(ForFlare, int satellite_, const wxString& mirrorName, float flareMagnitude,
                           double offAngle, double eventJd_, double rise_, double set_, const CObserver* observer_)
    : CSearchEvent(satellite_, mirrorName, 999.0f, flareMagnitude, true, 999.0, eventJd_, rise_, set_, observer_) {
  flareAngle = offAngle;
}

// Every field, the seven that a result line's copy used to lose included (elevation, azimuth, flare
// angle, duration, crossing angle and position, clipped).
CSearchEvent::CSearchEvent(const CSearchEvent& o)
    : distance(o.distance),
      eventJd(o.eventJd),
      rise(o.rise),
      set(o.set),
      shownFrom(o.shownFrom),
      shownTo(o.shownTo),
      culminationJd(o.culminationJd),
      elevation(o.elevation),
      azimuth(o.azimuth),
      flareAngle(o.flareAngle),
      age(o.age),
      duration(o.duration),
      crossAngle(o.crossAngle),
      crossPosition(o.crossPosition),
      maxElevation(o.maxElevation),
      objectMagnitude(o.objectMagnitude),
      satMagnitude(o.satMagnitude),
      satellite(o.satellite),
      body(o.body),
      entryCode(o.entryCode),
      windowNumber(o.windowNumber),
      passNumber(o.passNumber),
      lit(o.lit),
      intervalSet(o.intervalSet),
      clipped(o.clipped),
      name(CopyText(o.name)),
      secondName(CopyText(o.secondName)),
      star(o.star ? o.star->Clone() : nullptr),
      secondStar(o.secondStar ? o.secondStar->Clone() : nullptr),
      observer(CopyObserver(o.observer)) {}

// Pointers that were never set are null, and deleting null does nothing.
CSearchEvent::~CSearchEvent() {
  delete name;
  delete secondName;
  delete star;
  delete secondStar;
  delete observer;
}

void CSearchEvent::SetInterval(double from, double to) {
  shownFrom = from;
  shownTo = to;
  intervalSet = true;
}

// Puts back -1 for both ends, the same values a new event starts with.
void CSearchEvent::ClearInterval() {
  shownFrom = shownTo = -1;
  intervalSet = false;
}

void CSearchEvent::SetCulmination(float maxEl, double jd) {
  maxElevation = maxEl;
  culminationJd = jd;
}

// Frees the old copy, so a pointer taken earlier from GetObserver is no longer valid after this
// call. Null leaves the event without an observer.
void CSearchEvent::SetObserver(const CObserver* o) {
  delete observer;
  observer = CopyObserver(o);
}

void CSearchEvent::SetStar(const STAR* s) {
  delete star;
  star = s ? s->Clone() : nullptr;
}

// The old second name goes even when s is null; otherwise an event without a second star would
// still show the former star's name.
void CSearchEvent::SetSecondStar(const STAR* s) {
  delete secondStar;
  secondStar = s ? s->Clone() : nullptr;
  delete secondName;
  secondName = nullptr;
  // The name the first star's column shows (its display name, else its catalogue designation), not
  // the label: only the sky view's star field gives a star one, and only to the stars it draws.
  if (s) {
    wxString text = s->GetName(false);
    secondName = CopyText(&text);
  }
}

void CSearchEvent::SetName(const wxString& n) {
  delete name;
  name = CopyText(&n);
}

wxString CSearchEvent::GetName() const { return name ? *name : wxString(" - "); }
wxString CSearchEvent::GetSecondName() const { return secondName ? *secondName : wxString(" - "); }

// Smaller magnitudes are brighter, hence the minimum. With stars of 2.1 and 3.4 it gives 2.1, with
// only the 3.4 star min(3.4, 777) = 3.4, and with no star 777.
double CSearchEvent::GetBrightestStarMagnitude() const {
  double a = star ? star->magnitude : 777.0;
  double b = secondStar ? secondStar->magnitude : 777.0;
  return std::min(a, b);
}

double CSearchEvent::GetObserverLatitude() const { return observer ? observer->latitude : 0.0; }
double CSearchEvent::GetObserverLongitude() const { return observer ? observer->longitude : 0.0; }
double CSearchEvent::GetObserverHeight() const { return observer ? observer->height : 0.0; }
double CSearchEvent::GetObserverTimeZone() const { return observer ? observer->timezone : 0.0; }
wxString CSearchEvent::GetObserverName() const { return observer ? observer->GetName() : wxString(); }
