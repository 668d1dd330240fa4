"""Skyfield's least separation of the Moon from a body seen from undated ground points, for the ground-line
checks of the structured eclipse documents (run by test_outputeclipsegeojsonde405.cpp at test time).

Input file: one point a line, "body longitude latitude" (NAIF code 10 or 499, degrees, geodetic on WGS84,
height 0). For each point the topocentric apparent (airless) separation of the Moon's centre from the body's
centre is scanned over [start, end] (TT Julian days) every minute, then about its least value every second and
every 0.01 s. Output, one line per point in the same order: the least separation and, at its date, the
apparent radii asin(R / d) of the body (R 696000 km for the Sun, 0 otherwise) and of the Moon (R 1737.4 km,
pck00010), in radians. UT1 = TT - 69.184 s, no polar motion.
Run: /usr/bin/python3 skyfield_line_minimum.py de405_1959_2060.bsp START END points.txt
(Debian python3-skyfield, python3-numpy)
"""
import math
import sys

import numpy as np
from skyfield.api import load, wgs84

ts = load.timescale()
ts.delta_t_function = lambda tt: np.asarray(tt) * 0.0 + 69.184
eph = load(sys.argv[1])
start, end = float(sys.argv[2]), float(sys.argv[3])
earth, moon = eph['earth'], eph['moon']
bodies = {10: (eph['sun'], 696000.0), 499: (eph['mars barycenter'], 0.0)}
RM = 1737.4


def view(observer, body, jd):
    at = observer.at(ts.tt_jd(jd))
    b = at.observe(body).apparent()
    m = at.observe(moon).apparent()
    return m.separation_from(b).radians, b.distance().km, m.distance().km


for line in open(sys.argv[4]):
    fields = line.split()
    if len(fields) != 3:
        continue
    code, lon, lat = int(fields[0]), float(fields[1]), float(fields[2])
    body, radius = bodies[code]
    observer = earth + wgs84.latlon(lat, lon)
    # Grids of 1 min, 1 s and 0.01 s, each about the least sample of the one before.
    centre, half, step = 0.5 * (start + end), 0.5 * (end - start), 60.0
    for step in (60.0, 1.0, 0.01):
        grid = np.arange(centre - half, centre + half + step / 86400.0, step / 86400.0)
        centre = grid[int(np.argmin(view(observer, body, grid)[0]))]
        half = step / 86400.0
    separation, bodyKm, moonKm = view(observer, body, centre)
    print('%.12e %.12e %.12e' % (separation, math.asin(radius / bodyKm), math.asin(RM / moonKm)))
