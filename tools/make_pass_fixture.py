#!/usr/bin/python3
"""Writes tests/data/predictions/passes.txt: every pass of three satellites over three days for an
observer at 50 N 14 E 300 m, found independently with Skyfield (Debian package python3-skyfield) on the
WGS-72 ellipsoid with SGP4 in WGS-72.

Run once with the system Python:
    /usr/bin/python3 tools/make_pass_fixture.py > tests/data/predictions/passes.txt
The altitude from Skyfield is sampled every 5 s; each rise and set is refined by bisection and each
highest sample by a golden section, to about a millisecond. (Skyfield's find_events was tried first: it
steps over the quick perigee dip of the Molniya orbit below the horizon and joins two passes.) UT1 is taken equal to UTC as
the program does (a fixed Delta T equal to TT - UTC of the dates).
The low-orbit window is chosen so that a pass is in progress at its start and another at its end.
"""
import math
from skyfield.api import load, EarthSatellite
from skyfield.toposlib import Geoid

SATELLITES = [
    ("ISS (ZARYA)", 69.184,
     "1 25544U 98067A   24001.50000000  .00016717  00000-0  30306-3 0  9999",
     "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.50377579432108"),
    ("MOLNIYA 1-36", 65.184,
     "1 09880U 77021A   06176.56157475  .00000421  00000-0  10000-3 0  9814",
     "2 09880  64.5968 349.3786 7069051 270.0229  16.3320  2.00813614112380"),
    # A geostationary set moved (mean anomaly) to about 10 E: always above this observer's horizon.
    ("GEO 10E", 65.184,
     "1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190",
     "2 28626   0.0019 286.9433 0000335  13.7918 150.6504  1.00270176  4897"),
    # The same set moved to about 120 W: never above it.
    ("GEO 120W", 65.184,
     "1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190",
     "2 28626   0.0019 286.9433 0000335  13.7918  20.6504  1.00270176  4893"),
]

wgs72 = Geoid('WGS72', 6378135.0, 298.26)
site = wgs72.latlon(50.0, 14.0, elevation_m=300.0)
SEC = 1.0 / 86400.0


def altitude(sat, ts, jd):
    return (sat - site).at(ts.ut1_jd(jd)).altaz()[0].degrees


def refine_crossing(sat, ts, a, b):
    fa = altitude(sat, ts, a)
    while b - a > 2e-4 * SEC:  # JD doubles resolve about 4e-5 s
        m = 0.5 * (a + b)
        fm = altitude(sat, ts, m)
        if (fm > 0) == (fa > 0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def refine_max(sat, ts, a, b):
    g = (math.sqrt(5) - 1) / 2
    x1, x2 = b - g * (b - a), a + g * (b - a)
    f1, f2 = altitude(sat, ts, x1), altitude(sat, ts, x2)
    while b - a > 1e-3 * SEC:
        if f1 > f2:
            b, x2, f2 = x2, x1, f1
            x1 = b - g * (b - a)
            f1 = altitude(sat, ts, x1)
        else:
            a, x1, f1 = x1, x2, f2
            x2 = a + g * (b - a)
            f2 = altitude(sat, ts, x2)
    m = 0.5 * (a + b)
    return m, altitude(sat, ts, m)


def passes(sat, ts, start, end):
    """(rise or 0, (culmination, max elevation) or None, set or 0) per pass; rise/set 0 outside the
    window. The altitude is sampled every 5 s (a pass under a degree high lasts about a minute) and
    every sign change and highest sample is refined."""
    step = 5 * SEC
    count = int((end - start) / step) + 2
    jds = [min(start + i * step, end) for i in range(count)]
    alts = (sat - site).at(ts.ut1_jd(jds)).altaz()[0].degrees
    result = []
    rise = 0.0
    best = None
    up = alts[0] > 0
    for i in range(1, count):
        if alts[i] > 0 and (best is None or alts[i] > alts[best]):
            best = i
        if (alts[i] > 0) != up:
            edge = refine_crossing(sat, ts, jds[i - 1], jds[i])
            if not up:
                rise = edge
                best = i
            else:
                result.append((rise, culmination(sat, ts, jds, alts, best), edge))
                rise = 0.0
                best = None
            up = not up
    if up:
        result.append((rise, culmination(sat, ts, jds, alts, best), 0.0))
    return result


def culmination(sat, ts, jds, alts, i):
    """The highest point around sample i, or None when it lies at an end of the window."""
    if i is None or i == 0 or i == len(jds) - 1:
        return None
    return refine_max(sat, ts, jds[i - 1], jds[i + 1])


def print_header(tool):
    print("# Passes over an observer at 50 N 14 E 300 m (WGS-72), from %s "
          "(Skyfield 1.45 altitudes every 5 s, events refined to about 1 ms; SGP4 in WGS-72, UT1 = UTC)." % tool)
    print("# 'sat' name, its two lines, 'window' start and end JD, then one row per pass: rise JD "
          "(0 = up at the start), culmination JD, maximum elevation (deg), set JD (0 = up at the end);")
    print("# culmination '-' when the highest point of the window's part of the pass is at an end.")


def print_satellite(name, tt_minus_utc, l1, l2, start, end):
    """The satellite's block: its lines, the window and a row per pass."""
    ts = load.timescale(delta_t=tt_minus_utc)
    sat = EarthSatellite(l1, l2, name, ts)
    start = float("%.8f" % start)
    end = float("%.8f" % end)
    print("sat " + name)
    print(l1)
    print(l2)
    print("window %.8f %.8f" % (start, end))
    for rise, culm, s in passes(sat, ts, start, end):
        if culm is None:
            print("%.9f - - %.9f" % (rise, s))
        else:
            print("%.9f %.9f %.6f %.9f" % (rise, culm[0], culm[1], s))


def main():
    print_header("tools/make_pass_fixture.py")
    for name, tt_minus_utc, l1, l2 in SATELLITES:
        ts = load.timescale(delta_t=tt_minus_utc)
        sat = EarthSatellite(l1, l2, name, ts)
        epoch = sat.epoch.ut1
        start = epoch
        end = epoch + 3.0
        if name.startswith("ISS"):
            # Three days that hold a grazing pass (highest point under 1 degree), starting inside a
            # pass and ending inside another.
            ahead = [p for p in passes(sat, ts, epoch, epoch + 9.0) if p[0] > 0 and p[2] > 0]
            grazing = [p for p in ahead if p[1] is not None and p[1][1] < 1.0][0]
            first = [p for p in ahead if grazing[0] - 2.9 < p[0] < grazing[0] - 1.0][0]
            start = first[0] + 120 * SEC
            last = [p for p in passes(sat, ts, start, start + 3.0) if p[0] > 0][-1]
            end = last[0] + 90 * SEC
        print_satellite(name, tt_minus_utc, l1, l2, start, end)


if __name__ == "__main__":
    main()
