#!/usr/bin/python3
"""Topocentric apparent places of the Moon and Mars from python3-skyfield.

The observer is the application's first-start place as its window writes it
into a request: longitude 2.337222 E, latitude 48.836389 N, 67 m above the
WGS84 ellipsoid. Skyfield observes the Moon (301) and Mars (499) from there on
de405_1959_2060.bsp at TT 2020-01-01 00:00 and every 7 days after, to
2020-12-30 (53 dates), apparent() (light time, deflection, aberration):

- right ascension and declination of the true equator and equinox of date and
  the distance;
- azimuth and elevation without refraction (altaz()), and the local hour
  angle and declination (hadec()), with the pole coordinates x, y of the
  shipped Earth orientation file (data/eop/eopc04_IAU2000_extended.txt) as
  Skyfield's polar motion table, as the application applies them.

Output: a C++ table of {body, JD (TT), ra, dec (rad), distance (au), azimuth,
elevation, hour angle, declination (rad)}.

Run:  /usr/bin/python3 tests/gui/reference/make_topocentric_reference.py \
          ../shared/data data > tests/gui/reference/topocentric_skyfield_reference.inc
"""
import sys

import numpy as np
import skyfield
from skyfield.api import load, wgs84

data = sys.argv[1] if len(sys.argv) > 1 else "../shared/data"
shipped = sys.argv[2] if len(sys.argv) > 2 else "data"
ts = load.timescale(builtin=True)

# Pole coordinates of the C04 rows of 2019-12 to 2021-01 (MJD 58818 to 59230).
mjd, x, y = [], [], []
with open(shipped + "/eop/eopc04_IAU2000_extended.txt") as eop:
    for line in eop:
        fields = line.split()
        if len(fields) >= 7 and fields[0].isdigit() and 58818 <= int(fields[3]) <= 59230:
            mjd.append(int(fields[3]))
            x.append(float(fields[4]))
            y.append(float(fields[5]))
# The rows are given at 0h UTC of their day (MJD 51544 is 2000-01-01);
# Skyfield's table is indexed by TT.
rows = ts.utc(2000, 1, np.array(mjd) - 51544 + 1)
ts.polar_motion_table = (rows.tt, np.array(x), np.array(y))

planets = load(data + "/ephemeris/de405_1959_2060.bsp")
place = planets["earth"] + wgs84.latlon(48.836389, 2.337222, elevation_m=67.0)
bodies = {301: planets["moon"], 499: planets["mars"]}
start = 2458849.5  # TT 2020-01-01 00:00

print("// Made by: /usr/bin/python3 tests/gui/reference/make_topocentric_reference.py ../shared/data data"
      " > tests/gui/reference/topocentric_skyfield_reference.inc (Debian: python3-skyfield",
      skyfield.__version__ + ", on de405_1959_2060.bsp). Do not edit.")
print("constexpr SkyfieldPlace skyfieldTopocentric[] = {")
for code, body in bodies.items():
    for k in range(53):
        jd = start + 7.0 * k
        t = ts.tt_jd(jd)
        apparent = place.at(t).observe(body).apparent()
        ra, dec, distance = apparent.radec("date")
        elevation, azimuth, _ = apparent.altaz()
        hour_angle, declination, _ = apparent.hadec()
        print("    {%d, %.1f, %.15e, %.15e, %.15e, %.15e, %.15e, %.15e, %.15e}," %
              (code, jd, ra.radians, dec.radians, distance.au, azimuth.radians, elevation.radians,
               hour_angle.radians, declination.radians))
print("};")
