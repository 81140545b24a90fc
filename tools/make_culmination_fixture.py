#!/usr/bin/python3
"""Writes tests/data/predictions/culminations.txt: every pass over three days of three orbit classes, a
Molniya orbit (MOLNIYA 1-53), a geostationary-transfer orbit (RBSP A, perigee 600 km, apogee 30,000 km)
and the ISS, for an observer at 50 N 14 E 300 m, found independently with Skyfield (Debian package
python3-skyfield) in the way of tools/make_pass_fixture.py: altitudes every 5 s, each rise and set
refined by bisection and each highest sample by a golden section, to about a millisecond. The slow
satellites' elevation changes by micro-degrees over seconds around their highest point, which is what
the pass engine's culmination has to find.

The element sets are the shipped ones (data/tle/gpredict.txt, January 2018). Run once with the system
Python:
    /usr/bin/python3 tools/make_culmination_fixture.py > tests/data/predictions/culminations.txt
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_pass_fixture import print_header, print_satellite  # noqa: E402

NORADS = [13070, 38752, 25544]  # MOLNIYA 1-53, RBSP A, ISS (ZARYA)
START = 2458139.5  # 2018 January 21, 0h UT
DAYS = 3.0
TT_MINUS_UTC = 69.184


def shipped_sets():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = open(os.path.join(here, "..", "data", "tle", "gpredict.txt")).read().splitlines()
    sets = {}
    for i in range(len(lines) - 2):
        if lines[i + 1].startswith("1 ") and lines[i + 2].startswith("2 "):
            sets[int(lines[i + 1][2:7])] = (lines[i].strip(), lines[i + 1], lines[i + 2])
    return sets


def main():
    sets = shipped_sets()
    print_header("tools/make_culmination_fixture.py")
    for norad in NORADS:
        name, l1, l2 = sets[norad]
        print_satellite(name, TT_MINUS_UTC, l1, l2, START, START + DAYS)


if __name__ == "__main__":
    main()
