"""Skyfield's view of ground points of a shadow's edge, for the ground-line tests (run at test time).

Reads lines "jd_tt lon lat shadow" (radians on WGS84, height 0; shadow 0 umbra, 1 penumbra) from standard input
and writes, per line, "off altitude": Skyfield's topocentric apparent (airless) separation of the Moon from the
Sun less the sum (penumbra) or the difference (umbra) of their apparent radii asin(R / d) (R 696000 and 1737.4 km,
pck00010.tpc), and the Sun's apparent airless altitude, both in radians. UT1 = TT - 69.184 s, no polar motion.
Run: /usr/bin/python3 check_skyfield_shadow_edge.py <de405 SPK> < points
(Debian python3-skyfield, python3-numpy)
"""
import math
import sys

import numpy as np
from skyfield.api import load, wgs84

RS, RM = 696000.0, 1737.4

ts = load.timescale()
ts.delta_t_function = lambda tt: np.asarray(tt) * 0.0 + 69.184
eph = load(sys.argv[1])
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']

for line in sys.stdin:
    fields = line.split()
    if len(fields) != 4:
        continue
    jd, lon, lat, shadow = float(fields[0]), float(fields[1]), float(fields[2]), int(fields[3])
    t = ts.tt_jd(jd)
    o = (earth + wgs84.latlon(math.degrees(lat), math.degrees(lon), elevation_m=0.0)).at(t)
    s, m = o.observe(sun).apparent(), o.observe(moon).apparent()
    rs, rm = math.asin(RS / s.distance().km), math.asin(RM / m.distance().km)
    edge = abs(rm - rs) if shadow == 0 else rm + rs
    print('%.6e %.6e' % (m.separation_from(s).radians - edge, s.altaz()[0].radians))
