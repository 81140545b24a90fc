#pragma once
// The targets of the approach, crossing and transit searches: a star, a pair of stars and a body of
// the solar system. Degrees and Julian dates (UT) throughout.
#include <memory>

#include "predictions/EventSearcher.h"

class BodyPlaceReader;
class CAstroState;
class CPlanet;

class CTransitStar : public CTransitObject {
 public:
  // Takes the star; places are computed in the search's own state.
  CTransitStar(STAR* star, std::shared_ptr<CAstroState> sky);
  ~CTransitStar() override;
  void GetName(wxString& name) const override;
  double GetMagnitude() const override;
  const STAR* GetStar() const override { return m_star; }
  bool GetAltAz(double jd, double& altitude, double& azimuth, double& radius) override;

 private:
  STAR* m_star;
  std::shared_ptr<CAstroState> m_sky;
};

class CTransitStarPair : public CTransitObject {
 public:
  // Takes both stars.
  CTransitStarPair(STAR* first, STAR* second, std::shared_ptr<CAstroState> sky);
  ~CTransitStarPair() override;
  void GetName(wxString& name) const override;
  double GetMagnitude() const override;
  // Never rejects the pair; notes where the first star goes over the window and how far apart the
  // stars are, for MayCross.
  bool Prepare(double minElevation, double maxElevation) override;
  const STAR* GetStar() const override { return m_first; }
  bool GetAltAz(double jd, double& altitude, double& azimuth, double& radius) override;
  bool GetFirstAltAz(double jd, double& altitude, double& azimuth);
  bool GetSecondAltAz(double jd, double& altitude, double& azimuth);
  const STAR* GetFirstStar() const { return m_first; }
  const STAR* GetSecondStar() const { return m_second; }
  // The satellite's distance from the pair's great circle and its position along the pair: 0 at a
  // star, 1 halfway between them.
  bool GetLineDistance(double jd, double& distance, double& position);
  // Golden-section search of the distance over [a, b] to 0.001 s.
  bool FindMinLineDistance(double a, double b, double& jd, double& distance, double& position);
  // The angle (0-90) between the line of the stars and the satellite's motion; false when the
  // satellite is not between the stars. separation: the stars' distance apart.
  bool CalcCrossingAngle(double jd, double& angle, double& separation);
  // False only when the pieces of the track within the window keep the satellite too far from the
  // first star for it to be between the two stars at any instant of the window above minElevation:
  // no crossing can be found on that track then.
  bool MayCross(const TrackSegmentArray& track, double minElevation) const;

 private:
  bool StarAltAz(STAR* star, double jd, double& altitude, double& azimuth);
  double m_separation = -1;  // degrees at the window's middle; negative: unknown
  STAR* m_first;
  STAR* m_second;
  std::shared_ptr<CAstroState> m_sky;
};

class CTransitPlanet : public CTransitObject {
 public:
  // The body and the reader stay the caller's. Its places are read from the table when it holds them
  // (the run's table of the bodies, through the window's reader), else worked out from the series at
  // each instant.
  explicit CTransitPlanet(CPlanet* body, BodyPlaceReader* places = nullptr) : m_body(body), m_places(places) {}
  void GetName(wxString& name) const override;
  double GetMagnitude() const override;
  int GetBodyId() const override;
  double GetRadius(double jd) override;
  bool GetAltAz(double jd, double& altitude, double& azimuth, double& radius) override;

 private:
  CPlanet* m_body;
  BodyPlaceReader* m_places;
};
