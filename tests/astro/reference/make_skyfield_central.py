"""Skyfield references of the central line of the eclipse of 2024-04-08 on DE405 (the same SPK as the engine):
at 20 TT dates evenly spread from 2 minutes after C1 to 2 minutes before C2 (C1, C2 the roots of the central
function x2 + (y / rho1)2 - 1 of the Besselian elements of
make_skyfield_elements.py), the ground point (height 0 on WGS84) where the topocentric apparent (airless)
directions of the Moon's centre and the Sun's centre coincide: Newton's method on the two components of the
difference of their unit vectors across the Sun's direction, from the Besselian point under the axis, until
the step is below 1e-12 rad. UT1 = TT - 69.184 s, no polar motion.
Run: /usr/bin/python3 make_skyfield_central.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp > skyfieldcentral.inc
(Debian python3-skyfield, python3-numpy)
"""
import math

import numpy as np
from skyfield.api import wgs84

# The shared Besselian elements, the central function and its bisection (the same SPK from the command line).
from make_skyfield_elements import besselian as elements, contact, root, ts, earth, sun, moon, F

GREATEST = 2460409.262841075


def axis_point(jd):
    el = elements(jd)
    xi, eta1 = el['x'], el['y'] / el['rho1']
    zeta1 = math.sqrt(1 - xi * xi - eta1 * eta1)
    phi1 = math.asin(el['cosd1'] * eta1 + el['sind1'] * zeta1)
    H = math.atan2(xi, el['cosd1'] * zeta1 - eta1 * el['sind1'])
    return math.remainder(H - el['mu'], 2 * math.pi), math.atan2(math.sin(phi1), (1 - F) * math.cos(phi1))


def residual(t, lon, lat, basis):
    o = (earth + wgs84.latlon(math.degrees(lat), math.degrees(lon), elevation_m=0.0)).at(t)
    s = o.observe(sun).apparent().position.km
    m = o.observe(moon).apparent().position.km
    diff = m / np.linalg.norm(m) - s / np.linalg.norm(s)
    if basis is None:
        u = s / np.linalg.norm(s)
        e1 = np.cross(u, [0.0, 0.0, 1.0])
        e1 /= np.linalg.norm(e1)
        basis = (e1, np.cross(u, e1))
    return np.array([diff @ basis[0], diff @ basis[1]]), basis


def solve(jd):
    t = ts.tt_jd(jd)
    p = np.array(axis_point(jd))
    basis = None
    for _ in range(30):
        f, basis = residual(t, p[0], p[1], basis)
        h = 1e-7
        J = np.empty((2, 2))
        for k in range(2):
            q = p.copy()
            q[k] += h
            J[:, k] = (residual(t, q[0], q[1], basis)[0] - f) / h
        step = np.linalg.solve(J, -f)
        p = p + step
        if np.max(np.abs(step)) < 1e-12:
            break
    f, _ = residual(t, p[0], p[1], basis)
    return p[0], p[1], float(np.linalg.norm(f))


central = lambda jd: contact(jd, None)
c1, c2 = root(central, GREATEST - 0.1, GREATEST), root(central, GREATEST, GREATEST + 0.1)
start, end = c1 + 120 / 86400, c2 - 120 / 86400
print('// /usr/bin/python3 make_skyfield_central.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp '
      '(Debian python3-skyfield, python3-numpy)')
print('// jd TT, longitude, latitude (rad, WGS84, height 0), remaining separation (rad)')
for i in range(20):
    jd = start + (end - start) * i / 19
    lon, lat, left = solve(jd)
    print('{%.9f, %.17g, %.17g, %.3e},' % (jd, lon, lat, left))
