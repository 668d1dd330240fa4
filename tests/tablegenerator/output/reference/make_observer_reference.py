#!/usr/bin/python3
# Reference positions of Mars for the observer position output tests.
# Run once with Debian's python3 (jplephem, erfa) from the checkout root:
#   /usr/bin/python3 tests/tablegenerator/output/reference/make_observer_reference.py \
#       ../shared/data/ephemeris/de405_1959_2060.bsp > tests/tablegenerator/output/reference/observerreference.inc
# DE405 vectors from jplephem (km, TDB = TT + eraDtdb at the geocentre),
# rotations and geodesy from ERFA (IAU 2006/2000A, no polar motion, no pole
# offsets, UT1 = TT - 69.184 s, WGS84).
import math
import sys

import erfa
import numpy as np
from jplephem.spk import SPK

kernel = SPK.open(sys.argv[1])
C = 299792.458

def bary(body, tdb1, tdb2):
    chain = {399: [(0, 3), (3, 399)], 499: [(0, 4), (4, 499)], 10: [(0, 10)], 301: [(0, 3), (3, 301)]}[body]
    return sum(kernel[a, b].compute(tdb1, tdb2) for a, b in chain)

def tdb_of_tt(tt):
    tt1, tt2 = 2451545.0, tt - 2451545.0
    ut = (tt2 - 69.184 / 86400.0) % 1.0
    return tt1, tt2 + erfa.dtdb(tt1, tt2, ut, 0.0, 0.0, 0.0) / 86400.0

LON, LAT, HEIGHT_KM = 2.5, 48.0, 0.1
DATES = [2451545.0, 2455197.5, 2458849.75, 2460311.25]

def site_gcrs(tt):
    tt1, tt2 = 2451545.0, tt - 2451545.0
    ut2 = tt2 - 69.184 / 86400.0
    rc2t = erfa.c2t06a(tt1, tt2, tt1, ut2, 0.0, 0.0)
    itrs = erfa.gd2gc(1, math.radians(LON), math.radians(LAT), HEIGHT_KM * 1000.0) / 1000.0
    return rc2t, rc2t.T @ itrs

def lonlat(v):
    return math.atan2(v[1], v[0]), math.atan2(v[2], math.hypot(v[0], v[1])), float(np.linalg.norm(v))

print("// Made by: /usr/bin/python3 tests/tablegenerator/output/reference/make_observer_reference.py"
      " ../shared/data/ephemeris/de405_1959_2060.bsp > tests/tablegenerator/output/reference/observerreference.inc"
      " (Debian: python3-jplephem python3-erfa python3-numpy)")
print("// jplephem + ERFA; do not edit.")
print("// tt, geometric lon, lat (rad), dist (km); light-time lon, lat, dist;")
print("// ground site azimuth, elevation (rad, geometric, ENU); body-fixed hour angle from")
print("// the zero meridian (rad, in [-pi, pi]) and declination.")
for tt in DATES:
    t1, t2 = tdb_of_tt(tt)
    earth = bary(399, t1, t2)
    geo = lonlat(bary(499, t1, t2) - earth)
    tau = 0.0
    for _ in range(10):
        v = bary(499, t1, t2 - tau / 86400.0) - earth
        tau = np.linalg.norm(v) / C
    lt = lonlat(bary(499, t1, t2 - tau / 86400.0) - earth)
    rc2t, site = site_gcrs(tt)
    d = rc2t @ (bary(499, t1, t2) - earth - site)
    lo, la = math.radians(LON), math.radians(LAT)
    e = -math.sin(lo) * d[0] + math.cos(lo) * d[1]
    n = -math.sin(la) * math.cos(lo) * d[0] - math.sin(la) * math.sin(lo) * d[1] + math.cos(la) * d[2]
    u = math.cos(la) * math.cos(lo) * d[0] + math.cos(la) * math.sin(lo) * d[1] + math.sin(la) * d[2]
    az, el = math.atan2(e, n), math.atan2(u, math.hypot(e, n))
    blon, blat, _ = lonlat(d)
    vals = [tt, *geo, *lt, az, el, -blon, blat]
    print("{" + ", ".join(repr(float(x)) for x in vals) + "},")
