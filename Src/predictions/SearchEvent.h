#pragma once
// One event a search found: a pass, a flare, a close approach to a star, a crossing of the line between
// two stars or a transit over a body. It owns its texts, its star copies and its observer copy.
#include <wx/string.h>

#include "core/PtrArray.h"

class STAR;
class CObserver;

class CSearchEvent {
 public:
  // Passes, approaches, crossings and transits. name and observer are copied.
  CSearchEvent(int satellite, const wxString& name, float objectMagnitude, float satMagnitude, bool lit,
               double distance, double eventJd, double rise, double set, const CObserver* observer);
  // Flares.
  enum ForFlare { kFlare };
  CSearchEvent(ForFlare, int satellite, const wxString& mirrorName, float flareMagnitude, double offAngle,
               double eventJd, double rise, double set, const CObserver* observer);
  CSearchEvent(const CSearchEvent& o);
  CSearchEvent& operator=(const CSearchEvent&) = delete;
  ~CSearchEvent();

  void SetInterval(double from, double to);
  void ClearInterval();
  void SetCulmination(float maxElevation, double jd);
  void SetObserver(const CObserver* observer);
  void SetStar(const STAR* star);
  // Also replaces the second name by the star's name, given as the first star's (STAR::GetName).
  void SetSecondStar(const STAR* star);
  void SetName(const wxString& name);

  // " - " when the text is missing or empty.
  wxString GetName() const;
  wxString GetSecondName() const;
  bool HasPlanet() const { return body != 0; }
  bool HasSingleStar() const { return star && !secondStar; }
  // The brighter star's magnitude; a missing star counts as 777.
  double GetBrightestStarMagnitude() const;
  // The observer copy's values; 0 (and an empty name) for an event without an observer.
  double GetObserverLatitude() const;
  double GetObserverLongitude() const;
  double GetObserverHeight() const;
  double GetObserverTimeZone() const;
  wxString GetObserverName() const;
  const CObserver* GetObserver() const { return observer; }
  const STAR* GetStar() const { return star; }
  const STAR* GetSecondStar() const { return secondStar; }

  double distance = -1;        // degrees (or body radii); crossings: the stars' separation; flares 999
  double eventJd = -1;         // UT
  double rise = 0, set = 0;    // UT; 0 outside the window
  double shownFrom = -1, shownTo = -1;
  double culminationJd = -1;
  double elevation = 0, azimuth = 0;  // degrees
  double flareAngle = -1;      // radians
  double age = -1;             // days
  double duration = 0;         // minutes
  double crossAngle = 0;       // degrees, 0-90
  double crossPosition = 0;    // 0 at a star, 1 at the middle of the pair
  float maxElevation = -1;     // degrees
  float objectMagnitude = -1;
  float satMagnitude = 0;
  int satellite = -1;
  int body = 0;                // 2 Sun, 3 Mercury, 4 Venus, 5 Moon, 7 Mars ... 11 Neptune
  short entryCode = -1, windowNumber = -1, passNumber = -1;
  bool lit = false;
  bool intervalSet = false;
  bool clipped = false;

 private:
  wxString* name = nullptr;
  wxString* secondName = nullptr;
  STAR* star = nullptr;
  STAR* secondStar = nullptr;
  CObserver* observer = nullptr;
};

// Owns its events.
class SearchEventList : public TypedPtrList<CSearchEvent> {
 public:
  ~SearchEventList() override { Clear(); }
};
