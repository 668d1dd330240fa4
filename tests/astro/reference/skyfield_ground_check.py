"""Skyfield's view of ground points at given dates, for the ground-line tests (run by them at test time).

Input file: one point a line, "jd_tt longitude latitude" (radians, geodetic on WGS84, height 0). Output, one line
per point in the same order: the topocentric apparent (airless) separation of the Moon from the Sun, the apparent
radii asin(R / d) of the Sun and of the Moon (R 696000 and 1737.4 km, pck00010) and the apparent airless altitude of
the Sun, all in radians. UT1 = TT - 69.184 s, no polar motion.
Run: /usr/bin/python3 skyfield_ground_check.py de405_1959_2060.bsp points.txt
(Debian python3-skyfield, python3-numpy)
"""
import math
import sys

import numpy as np
from skyfield.api import load, wgs84

ts = load.timescale()
ts.delta_t_function = lambda tt: np.asarray(tt) * 0.0 + 69.184
eph = load(sys.argv[1])
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
RS, RM = 696000.0, 1737.4

for line in open(sys.argv[2]):
    fields = line.split()
    if len(fields) != 3:
        continue
    jd, lon, lat = (float(f) for f in fields)
    t = ts.tt_jd(jd)
    observer = earth + wgs84.latlon(math.degrees(lat), math.degrees(lon))
    at = observer.at(t)
    s = at.observe(sun).apparent()
    m = at.observe(moon).apparent()
    rs, rm = math.asin(RS / s.distance().km), math.asin(RM / m.distance().km)
    print('%.12e %.12e %.12e %.12e' % (m.separation_from(s).radians, rs, rm, s.altaz()[0].radians))
