"""Skyfield's view of undated ground points over an eclipse or occultation, for the ground-line checks of the
structured eclipse documents (run by test_outputeclipsegeojsonde405.cpp at test time).

Input file: one point a line, "kind body start end longitude latitude" (kind "least", "begin" or "end"; body the
NAIF code 10 or 499; start and end TT Julian days; degrees, geodetic on WGS84, height 0). Seen from the point, the
topocentric apparent (airless) separation of the Moon's centre from the body's centre over [start, end] gives the
date of
  least: its least value (scanned every minute, then about the least sample every second and every 0.01 s);
  begin, end: the first or the last external contact, separation = body radius + Moon radius (the first or last
    sign change of the difference on the minute scan, then within it every second and every 0.01 s).
Output, one line per point in the same order, at that date: the separation, the apparent radii asin(R / d) of the
body (R 696000 km for the Sun, 3396.19 km for Mars, pck00010) and of the Moon (R 1737.4 km), and the body's
apparent airless altitude, all in radians; "nan nan nan nan" when a contact is not found. UT1 = TT - 69.184 s, no
polar motion.
Run: /usr/bin/python3 skyfield_line_minimum.py de405_1959_2060.bsp points.txt
(Debian python3-skyfield, python3-numpy)
"""
import math
import sys

import numpy as np
from skyfield.api import load, wgs84

ts = load.timescale()
ts.delta_t_function = lambda tt: np.asarray(tt) * 0.0 + 69.184
eph = load(sys.argv[1])
earth, moon = eph['earth'], eph['moon']
bodies = {10: (eph['sun'], 696000.0), 499: (eph['mars barycenter'], 3396.19)}
RM = 1737.4


def view(place, body, radius, jd):
    """Separation, body radius, Moon radius, body altitude (radians) at the dates jd."""
    at = (earth + place).at(ts.tt_jd(jd))
    b = at.observe(body).apparent()
    m = at.observe(moon).apparent()
    return (m.separation_from(b).radians, np.arcsin(radius / b.distance().km), np.arcsin(RM / m.distance().km),
            b.altaz()[0].radians)


def least(place, body, radius, start, end):
    centre, half = 0.5 * (start + end), 0.5 * (end - start)
    for step in (60.0, 1.0, 0.01):
        grid = np.arange(centre - half, centre + half + step / 86400.0, step / 86400.0)
        centre = grid[int(np.argmin(view(place, body, radius, grid)[0]))]
        half = step / 86400.0
    return centre


def contact(place, body, radius, start, end, first):
    def inside(jd):
        s, rb, rm, _ = view(place, body, radius, jd)
        return s - rb - rm <= 0
    a, b, step = start, end, 60.0
    for step in (60.0, 1.0, 0.01):
        grid = np.arange(a, b + step / 86400.0, step / 86400.0)
        flags = inside(grid)
        changes = np.nonzero(flags[1:] != flags[:-1])[0]
        if len(changes) == 0:
            return None
        k = changes[0] if first else changes[-1]
        a, b = grid[k], grid[k + 1]
    return 0.5 * (a + b)


for line in open(sys.argv[2]):
    fields = line.split()
    if len(fields) != 6:
        continue
    kind, code = fields[0], int(fields[1])
    start, end, lon, lat = (float(f) for f in fields[2:])
    body, radius = bodies[code]
    place = wgs84.latlon(lat, lon)
    if kind == 'least':
        jd = least(place, body, radius, start, end)
    else:
        jd = contact(place, body, radius, start, end, kind == 'begin')
    if jd is None:
        print('nan nan nan nan')
    else:
        print('%.12e %.12e %.12e %.12e' % tuple(float(v) for v in view(place, body, radius, jd)))
