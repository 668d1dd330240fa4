"""Skyfield references of the Besselian elements (Sun source, Moon at its centre, Earth target), on DE405
(the same SPK as the engine): at eight TT dates within eclipses of 2017-2024 (one partial), the apparent geocentric
positions of the Sun and the Moon in the true equator and equinox of date and, from them, the elements by
the formulas of the geometry (radii of pck00010: Sun 696000, Moon 1737.4, Earth 6378.1366 km; the distance
r = 1 / sin(rho) of the Moon in Earth radii from the Earth's apparent radius rho seen from the Moon, which
is about 2 km shorter than the Moon's apparent distance seen from the Earth); mu = GAST - a with
UT1 = TT - 69.184 s.
Run: /usr/bin/python3 make_skyfield_elements.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp > skyfieldelements.inc
(Debian python3-skyfield, python3-numpy)
"""
import math
import sys

import numpy as np
from skyfield.api import load
from skyfield.framelib import true_equator_and_equinox_of_date as tod

ts = load.timescale()
ts.delta_t_function = lambda tt: np.asarray(tt) * 0.0 + 69.184
eph = load(sys.argv[1])
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
RS, RM, RE = 696000.0, 1737.4, 6378.1366

print('// /usr/bin/python3 make_skyfield_elements.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp '
      '(Debian python3-skyfield, python3-numpy)')
for jd in (2457987.20, 2457987.30, 2459198.18, 2459700.36, 2460054.70, 2460232.20, 2460409.22, 2460409.31):
    t = ts.tt_jd(jd)
    e = earth.at(t)
    S = np.array(e.observe(sun).apparent().frame_xyz(tod).km)
    M = np.array(e.observe(moon).apparent().frame_xyz(tod).km)
    G = np.linalg.norm(S - M)
    sf1, sf2 = (RS + RM) / G, (RS - RM) / G
    tf1 = abs(sf1) / math.sqrt(1 - sf1 * sf1)
    tf2 = -abs(sf2) / math.sqrt(1 - sf2 * sf2)
    s = np.linalg.norm(S)
    u, v = -S / s, (M - S) / G
    zkm = s * math.cos(math.acos(max(-1.0, min(1.0, float(u @ v))))) - G
    l1 = (RM / sf1 + zkm) * tf1 / RE
    l2 = (zkm - RM / sf2) * tf2 / RE
    A = S - M
    a, d = math.atan2(A[1], A[0]), math.atan2(A[2], math.hypot(A[0], A[1]))
    alpha, delta = math.atan2(M[1], M[0]), math.atan2(M[2], math.hypot(M[0], M[1]))
    r = 1 / math.sin(math.asin(RE / np.linalg.norm(moon.at(t).observe(earth).apparent().position.km)))
    x = r * math.cos(delta) * math.sin(alpha - a)
    y = r * (math.cos(d) * math.sin(delta) - math.sin(d) * math.cos(delta) * math.cos(alpha - a))
    mu = t.gast / 12 * math.pi - a
    print('{%.9f, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g},' % (jd, x, y, d, mu, l1, l2))
