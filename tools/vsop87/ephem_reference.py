#!/usr/bin/python3
"""Second-ephemeris reference values for the planet tests, computed once with Debian's python3-ephem
(libastro: its own truncated VSOP87 for the planets and a truncated ELP2000-82 for the Moon).

Usage: /usr/bin/python3 tools/vsop87/ephem_reference.py
Writes tests/data/platform/vsop87_ephem.txt and tests/data/astro/planet_ephem.txt.
"""
import math
import os

import ephem

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
DUBLIN = 2415020.0  # ephem counts days from JD 2415020.0
EPS_J2000 = math.radians(23.4392911111)


def date_for_tt(jd_tt):
    """The ephem date (UT) whose dynamical time is jd_tt, with ephem's own delta T."""
    ut = jd_tt - DUBLIN
    for _ in range(3):
        ut = jd_tt - DUBLIN - ephem.delta_t(ephem.Date(ut)) / 86400.0
    return ephem.Date(ut)


def helio_j2000(lon, lat, r, d):
    """ephem gives heliocentric places of the date's equinox: precess them to J2000 with ephem."""
    e = ephem.Ecliptic(ephem.Ecliptic(lon, lat, epoch=d), epoch=ephem.J2000)
    return spherical(float(e.lon), float(e.lat), r)


def spherical(lon, lat, r):
    return (r * math.cos(lat) * math.cos(lon), r * math.cos(lat) * math.sin(lon), r * math.sin(lat))


def vsop_file():
    bodies = [('mercury', ephem.Mercury), ('venus', ephem.Venus), ('mars', ephem.Mars),
              ('jupiter', ephem.Jupiter), ('saturn', ephem.Saturn), ('uranus', ephem.Uranus),
              ('neptune', ephem.Neptune)]
    instants = [2415020.5, 2433448.0, 2446895.5, 2451545.0, 2460389.625, 2473000.25, 2488069.5]
    lines = ['# body jd_tt x y z (au), ecliptic and equinox J2000, python3-ephem %s' % ephem.__version__]
    for jd in instants:
        d = date_for_tt(jd)
        for name, cls in bodies:
            b = cls()
            b.compute(d, epoch=ephem.J2000)
            x = helio_j2000(b.hlon, b.hlat, b.sun_distance, d)
            lines.append('%s %r %.12f %.12f %.12f' % ((name, jd) + x))
        s = ephem.Sun()
        s.compute(d, epoch=ephem.J2000)
        x = helio_j2000(s.hlon, s.hlat, s.earth_distance, d)
        lines.append('earth %r %.12f %.12f %.12f' % ((jd,) + x))
        m = ephem.Moon()
        m.compute(d, epoch=ephem.J2000)
        ra, dec, r = float(m.a_ra), float(m.a_dec), m.earth_distance
        xe = r * math.cos(dec) * math.cos(ra)
        ye = r * math.cos(dec) * math.sin(ra)
        ze = r * math.sin(dec)
        # Equatorial to ecliptic of J2000.
        x = (xe, ye * math.cos(EPS_J2000) + ze * math.sin(EPS_J2000), -ye * math.sin(EPS_J2000) + ze * math.cos(EPS_J2000))
        lines.append('moon %r %.12f %.12f %.12f' % ((jd,) + x))
    with open(os.path.join(REPO, 'tests/data/platform/vsop87_ephem.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def magnitude_file():
    bodies = [('mercury', ephem.Mercury), ('venus', ephem.Venus), ('mars', ephem.Mars),
              ('jupiter', ephem.Jupiter), ('saturn', ephem.Saturn), ('uranus', ephem.Uranus),
              ('neptune', ephem.Neptune)]
    instants = [2447892.5, 2449718.75, 2451545.3, 2455197.6, 2458849.1, 2460676.9, 2462502.45]
    lines = ['# jd_ut body magnitude (planets) or illuminated percent (moon), python3-ephem %s' % ephem.__version__]
    for jd in instants:
        d = ephem.Date(jd - DUBLIN)
        for name, cls in bodies:
            b = cls()
            b.compute(d)
            lines.append('%r %s %.3f' % (jd, name, b.mag))
        m = ephem.Moon()
        m.compute(d)
        lines.append('%r moon %.4f' % (jd, m.phase))
    with open(os.path.join(REPO, 'tests/data/astro/planet_ephem.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


vsop_file()
magnitude_file()
print('ephem reference values written')
