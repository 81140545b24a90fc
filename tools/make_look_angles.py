#!/usr/bin/python3
"""Writes look_angles.txt: look angles of three satellites for an observer at 50 N 14 E 300 m,
computed independently with Skyfield (Debian package python3-skyfield) on the WGS-72 ellipsoid.

Run once with the system Python: /usr/bin/python3 tools/make_look_angles.py > tests/data/satellites/look_angles.txt
UT1 is taken equal to UTC, as the program does: each satellite gets a timescale whose fixed Delta T is
TT - UTC at its dates (32.184 s plus the leap seconds: 33 in 2006, 37 in 2024).
"""
from skyfield.api import load, EarthSatellite
from skyfield.toposlib import Geoid

SATELLITES = [
    ("ISS (ZARYA)", 69.184,
     "1 25544U 98067A   24001.50000000  .00016717  00000-0  30306-3 0  9999",
     "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.50377579432108"),
    ("MOLNIYA 1-36", 65.184,
     "1 09880U 77021A   06176.56157475  .00000421  00000-0  10000-3 0  9814",
     "2 09880  64.5968 349.3786 7069051 270.0229  16.3320  2.00813614112380"),
    # A geostationary set moved (mean anomaly) to about 10 E, where the observer sees it.
    ("GEO 10E", 65.184,
     "1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190",
     "2 28626   0.0019 286.9433 0000335  13.7918 150.6504  1.00270176  4897"),
]
# Days after each epoch; the ISS is above the horizon at the 0.0604, 0.1278 and 0.1951 instants.
OFFSETS_DAYS = [0.0, 0.0417, 0.06042, 0.12778, 0.19514, 0.25, 0.5, 0.7431, 1.5]

wgs72 = Geoid('WGS72', 6378135.0, 298.26)
site = wgs72.latlon(50.0, 14.0, elevation_m=300.0)

print("# Look angles for an observer at 50 N 14 E 300 m (WGS-72), from make_look_angles.py (Skyfield "
      "1.45, SGP4 in WGS-72).")
print("# Per satellite: 'sat' and its name, its two lines, then rows of: JD (UTC = UT1), elevation and "
      "azimuth (deg), range (km), range rate (km/s).")
for name, tt_minus_utc, l1, l2 in SATELLITES:
    ts = load.timescale(delta_t=tt_minus_utc)
    sat = EarthSatellite(l1, l2, name, ts)
    print("sat " + name)
    print(l1)
    print(l2)
    epoch = sat.epoch.ut1
    for off in OFFSETS_DAYS:
        # The instant as printed, so that both sides start from the same number.
        jd_text = "%.8f" % (epoch + off)
        t = ts.ut1_jd(float(jd_text))
        topo = (sat - site).at(t)
        alt, az, dist = topo.altaz()
        _, _, _, _, _, range_rate = topo.frame_latlon_and_rates(site)
        print("%s %.8f %.8f %.6f %.9f" % (jd_text, alt.degrees, az.degrees, dist.km, range_rate.km_per_s))
