"""Skyfield references of the solar-eclipse tests, on DE405 (the same SPK as the engine):
- local: at ten TT dates around 2024-04-08 (Dallas) and 2023-10-14 (Albuquerque), the topocentric
  apparent separation of the Moon's and the Sun's centres and their apparent radii asin(R / d), d the
  astrometric distance, R 1737.4 and 696000 km (pck00010), observer on WGS84 at height 0;
- axis: at the greatest eclipse of four central eclipses, the ground point where the line through the
  Moon's apparent geocentric position along the Sun-to-Moon direction meets the WGS84 ellipsoid.
UT1 = TT - 69.184 s, no polar motion (as the test engine).
Run: /usr/bin/python3 make_skyfield_reference.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp > skyfieldreference.inc
(Debian python3-skyfield, python3-numpy)
"""
import math
import sys

import numpy as np
from skyfield.api import load, wgs84
from skyfield.framelib import itrs

ts = load.timescale()
ts.delta_t_function = lambda tt: np.asarray(tt) * 0.0 + 69.184
eph = load(sys.argv[1])
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
R_MOON, R_SUN = 1737.4, 696000.0
A, F = 6378.137, 0.0033528106647474805

print('// /usr/bin/python3 make_skyfield_reference.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp '
      '(Debian python3-skyfield, python3-numpy)')
print('#ifdef SKYFIELD_LOCAL')
for greatest, lon, lat in ((2460409.262841075, -96.797, 32.7767), (2460232.250468148, -106.6504, 35.0844)):
    place = earth + wgs84.latlon(lat, lon, elevation_m=0.0)
    for k in range(10):
        jd = greatest - 0.06 + 0.012 * k
        t = ts.tt_jd(jd)
        m = place.at(t).observe(moon)
        s = place.at(t).observe(sun)
        sep = m.apparent().separation_from(s.apparent()).radians
        rm = math.asin(R_MOON / m.distance().km)
        rs = math.asin(R_SUN / s.distance().km)
        print('{%.9f, %.4f, %.4f, %.17g, %.17g, %.17g},' % (jd, lon, lat, sep, rm, rs))
print('#endif')


def geodetic(x, y, z):
    lon = math.atan2(y, x)
    p = math.hypot(x, y)
    e2 = 2 * F - F * F
    lat = math.atan2(z, p * (1 - e2))
    for _ in range(10):
        n = A / math.sqrt(1 - e2 * math.sin(lat) ** 2)
        h = p / math.cos(lat) - n
        lat = math.atan2(z, p * (1 - e2 * n / (n + h)))
    return lat, lon


print('#ifdef SKYFIELD_AXIS')
for greatest in (2460409.262841075, 2460232.250468148, 2460054.679122565, 2457987.268525518):
    t = ts.tt_jd(greatest)
    e = earth.at(t)
    M = np.array(e.observe(moon).apparent().frame_xyz(itrs).km)
    S = np.array(e.observe(sun).apparent().frame_xyz(itrs).km)
    u = (M - S) / np.linalg.norm(M - S)
    b = A * (1 - F)
    w = np.array([1 / A, 1 / A, 1 / b])
    mm, uu = M * w, u * w
    qa, qb, qc = uu @ uu, 2 * (mm @ uu), mm @ mm - 1
    lam = (-qb - math.sqrt(qb * qb - 4 * qa * qc)) / (2 * qa)
    p = M + lam * u
    lat, lon = geodetic(*p)
    print('{%.9f, %.12f, %.12f},' % (greatest, lat, lon))
print('#endif')
