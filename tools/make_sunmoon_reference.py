#!/usr/bin/python3
"""Writes tests/data/astro/sunmoon_reference.txt: geocentric apparent places of the Sun and the Moon
from an independent ephemeris (Debian's python3-ephem), against which the fast analytic Sun and Moon
are tested. Run once; the table is committed.

    /usr/bin/python3 tools/make_sunmoon_reference.py > tests/data/astro/sunmoon_reference.txt

Each line: Julian date (UT), then for the Sun and then the Moon the apparent right ascension and
declination of date in degrees and the geocentric distance in km.
"""
import math
import random

import ephem

AU_KM = 149597870.691
# ephem's dates count days from 1899-12-31 12:00 UT (Julian date 2415020.0).
EPHEM_EPOCH_JD = 2415020.0


def main():
    rng = random.Random(20261212)
    start = 2433282.5  # 1950-01-01
    end = 2469807.5    # 2050-01-01
    jds = [start + (end - start) * i / 120.0 for i in range(121)]
    jds += [rng.uniform(start, end) for _ in range(80)]
    jds.sort()
    print("# jd_ut sun_ra_deg sun_dec_deg sun_dist_km moon_ra_deg moon_dec_deg moon_dist_km")
    print("# apparent geocentric places of date from python3-ephem %s" % ephem.__version__)
    for jd in jds:
        date = ephem.Date(jd - EPHEM_EPOCH_JD)
        sun = ephem.Sun(date)
        moon = ephem.Moon(date)
        print("%.6f %.7f %.7f %.1f %.7f %.7f %.3f" % (
            jd,
            math.degrees(sun.g_ra), math.degrees(sun.g_dec), sun.earth_distance * AU_KM,
            math.degrees(moon.g_ra), math.degrees(moon.g_dec), moon.earth_distance * AU_KM))


if __name__ == "__main__":
    main()
