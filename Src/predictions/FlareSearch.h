#pragma once
// The geometry of sunlight reflected by a satellite's flat mirrors towards the observer, as the flare
// search uses it. Angles in radians, distances in km, Julian dates in UT.
#include <vector>

#include "core/XYZ.h"

class CMirror;
class CSGP4_SDP4;

struct FlareCandidate {
  double angle;  // off-angle, radians
  double jd;
};

// The mirror's off-angle for the observer of the settings at jd; false when the satellite cannot be
// computed there. The satellite's position and the reflected direction are copied out when asked for.
bool CalcFlareGeometry(CSGP4_SDP4& satellite, double jd, const CMirror& mirror, double& angle,
                       XYZ* position = nullptr, XYZ* reflected = nullptr);
bool CalcFlareAngleAt(int satellite, double jd, const CMirror& mirror, double& angle);
// Local minima of the off-angle between from and to within the mirror's largest angle, found on a
// 60 s grid and refined to 0.05 s; a span that begins with a rising angle or ends with a falling one
// gives its end as a candidate. False when a calculation fails.
bool ScanFlareAngle(int satellite, const CMirror& mirror, double from, double to,
                    std::vector<FlareCandidate>& candidates);
bool RefineFlareMinimum(int satellite, const CMirror& mirror, double a, double b, double& angle, double& jd);
// Kind 2: the flare's magnitude at range (km); kind 5: 14.1 fainter; other kinds 999.
double CalcFlareMagnitude(int kind, double angle, double range);

// Lets the result list's status column read the Iridium status list of the global database; done once
// when the flare search is linked in, and callable again after the database is replaced.
void InstallMirrorStatusLookup();
