#!/usr/bin/python3
"""Writes tests/data/predictions/grazing.txt: the grazing passes (highest point below 0.2 degrees) of
the shipped low-orbit element sets (data/tle/gpredict.txt, January 2018, periods under 225 minutes)
over ten days for an observer at 50 N 14 E 300 m, found independently with Skyfield (Debian package
python3-skyfield) on the WGS-72 ellipsoid with SGP4 in WGS-72, UT1 = UTC as the program takes it.

The altitude of every set is sampled every 20 s; a sample higher than both neighbours and within
0.05 degrees below to 0.3 degrees above the horizon is refined by a golden section between its
neighbours (such a pass is at most a few hundredths of a degree higher than its best sample), and a
highest point between 0 and 0.2 degrees makes a row, its rise and set refined by bisection to about
a millisecond.

Run once with the system Python (a few minutes):
    /usr/bin/python3 tools/make_grazing_fixture.py > tests/data/predictions/grazing.txt
"""
import os
import sys

import numpy as np
from skyfield.api import load, EarthSatellite

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_culmination_fixture import shipped_sets  # noqa: E402
from make_pass_fixture import SEC, altitude, refine_crossing, refine_max  # noqa: E402

START = 2458139.5  # 2018 January 21, 0h UT
DAYS = 10.0
STEP = 20 * SEC
HIGHEST = 0.2  # degrees


def grazing_passes(sat, ts):
    count = int(DAYS / STEP) + 1
    jds = START + np.arange(count) * STEP
    alts = altitude(sat, ts, jds)
    found = []
    for i in range(1, count - 1):
        if not (alts[i] >= alts[i - 1] and alts[i] > alts[i + 1] and -0.05 < alts[i] < 0.3):
            continue
        culm, top = refine_max(sat, ts, jds[i - 1], jds[i + 1])
        if not 0.0 < top < HIGHEST:
            continue
        before = culm - STEP
        while altitude(sat, ts, before) > 0:
            before -= STEP
        after = culm + STEP
        while altitude(sat, ts, after) > 0:
            after += STEP
        found.append((refine_crossing(sat, ts, before, culm), culm, top, refine_crossing(sat, ts, culm, after)))
    return found


def main():
    ts = load.timescale(delta_t=69.184)
    print("# Grazing passes (highest point under %.1f degrees) of the low-orbit sets of data/tle/gpredict.txt "
          "over an observer at 50 N 14 E 300 m (WGS-72), from tools/make_grazing_fixture.py (Skyfield 1.45, "
          "SGP4 in WGS-72, UT1 = UTC)." % HIGHEST)
    print("# 'sat' name, its two lines, 'window' start and end JD of the ten days searched, then one row per "
          "grazing pass (the set's other passes are not listed): rise JD, culmination JD, maximum elevation "
          "(deg), set JD.")
    for norad, (name, l1, l2) in sorted(shipped_sets().items()):
        if float(l2[52:63]) <= 1440.0 / 225.0:
            continue
        sat = EarthSatellite(l1, l2, name, ts)
        rows = grazing_passes(sat, ts)
        if not rows:
            continue
        print("sat " + name)
        print(l1)
        print(l2)
        print("window %.8f %.8f" % (START, START + DAYS))
        for rise, culm, top, s in rows:
            print("%.9f %.9f %.6f %.9f" % (rise, culm, top, s))


if __name__ == "__main__":
    main()
