#!/usr/bin/python3
# Reference values of the outputs relative to a reference body and of the
# constellation output, from independent tools under Debian's python3:
# Skyfield 1.45 (astrometric geocentric directions on the DE405 SPK, light
# time iterated, and its constellation map of the B1875 boundaries), ERFA's
# eraTpxes (tangent-plane coordinates) and astropy's separation and position
# angle. Run once from the checkout root:
#   /usr/bin/python3 tests/tablegenerator/output/reference/make_relative_reference.py \
#       ../shared/data/ephemeris/de405_1959_2060.bsp tests/tablegenerator/output/reference
# It writes relativereference.inc, constellationdirections.inc and
# constellationsun2024.inc there.
import math
import os
import sys

import astropy.units as u
import erfa
import numpy as np
from astropy.coordinates import SkyCoord
from skyfield.api import load, load_constellation_map, load_file, position_of_radec

eph = load_file(sys.argv[1])
out_dir = sys.argv[2]
MADE_BY = ('// Made by: /usr/bin/python3 tests/tablegenerator/output/reference/make_relative_reference.py'
           ' ../shared/data/ephemeris/de405_1959_2060.bsp tests/tablegenerator/output/reference'
           ' (Debian: python3-skyfield python3-erfa python3-astropy python3-numpy)\n')
ts = load.timescale(builtin=True)
cmap = load_constellation_map()
earth = eph['earth']
ARCSEC = 180.0 * 3600.0 / math.pi

def astrometric(code, tt):
    t = ts.tt_jd(tt)
    ra, dec, _ = earth.at(t).observe(eph[code]).radec()
    return ra.radians, dec.radians

# ---- relative outputs: target, reference, dates through 2024 (every 23.7 days)
PAIRS = [(10, 301), (299, 301), (499, 301), (301, 10), (299, 10), (499, 10)]
DATES = [2460310.5 + 23.7 * k for k in range(16)]
with open(os.path.join(out_dir, 'relativereference.inc'), 'w') as f:
    f.write(MADE_BY)
    f.write('// (Skyfield astrometric directions on DE405,\n')
    f.write('// erfa.tpxes, astropy separation/position_angle); do not edit.\n')
    f.write('// target, reference, tt, xi, eta (arcsec; 0 0 and far=1 beyond 90 deg), far,\n')
    f.write('// tan(separation) (arcsec), position angle (deg, (-180, 180]), dRA in [-pi, pi) and dDec (arcsec)\n')
    for target, reference in PAIRS:
        for tt in DATES:
            a, b = astrometric(target, tt)
            a0, b0 = astrometric(reference, tt)
            t_c = SkyCoord(a * u.rad, b * u.rad, frame='icrs')
            r_c = SkyCoord(a0 * u.rad, b0 * u.rad, frame='icrs')
            s = r_c.separation(t_c).radian
            pa = r_c.position_angle(t_c).deg
            # eraTpxes's status above 1: more than 90 degrees from the tangent point.
            far = 1 if s > math.pi / 2 else 0
            if not far:
                xi, eta = erfa.tpxes(a, b, a0, b0)
            if pa > 180.0:
                pa -= 360.0
            dra = math.remainder(a - a0, 2.0 * math.pi)
            if dra >= math.pi:
                dra -= 2.0 * math.pi
            ddec = b - b0
            if far:
                xi = eta = dist = 0.0
            else:
                xi, eta, dist = xi * ARCSEC, eta * ARCSEC, math.tan(s) * ARCSEC
            f.write('{%d, %d, %.17g, %.17g, %.17g, %d, %.17g, %.17g, %.17g, %.17g},\n'
                    % (target, reference, tt, xi, eta, far, dist, pa, dra * ARCSEC, ddec * ARCSEC))

# ---- constellation of directions: a direction whose map answer changes
# within 30 arcseconds (16 points on that circle) is marked near a boundary.
RING = 30.0 / 3600.0

def name_at(ra_h, dec_d):
    return str(cmap(position_of_radec(ra_h, dec_d)))

def near_boundary(ra, dec, name):
    for k in range(16):
        q = 2.0 * math.pi * k / 16.0
        d = dec + RING * math.cos(q)
        r = ra + RING * math.sin(q) / max(math.cos(math.radians(dec)), 1e-6)
        if d > 90.0:
            d, r = 180.0 - d, r + 180.0
        if d < -90.0:
            d, r = -180.0 - d, r + 180.0
        if name_at((r % 360.0) / 15.0, d) != name:
            return True
    return False

rng = np.random.default_rng(20241226)
with open(os.path.join(out_dir, 'constellationdirections.inc'), 'w') as f:
    f.write(MADE_BY)
    f.write('// (Skyfield constellation map); do not edit.\n')
    f.write('// right ascension, declination (rad, J2000/ICRS), the map\'s abbreviation, 1 when the\n')
    f.write('// answer changes within 30 arcseconds (16 points on that circle)\n')
    for _ in range(6000):
        z = rng.uniform(-1.0, 1.0)
        ra = rng.uniform(0.0, 2.0 * math.pi)
        dec = math.asin(z)
        name = name_at(math.degrees(ra) / 15.0, math.degrees(dec))
        near = near_boundary(math.degrees(ra), math.degrees(dec), name)
        f.write('{%.17g, %.17g, "%s", %d},\n' % (ra, dec, name.upper(), 1 if near else 0))

# ---- the Sun, astrometric from the geocentre, at 0 h TT each day of 2024.
with open(os.path.join(out_dir, 'constellationsun2024.inc'), 'w') as f:
    f.write(MADE_BY)
    f.write('// (Skyfield on DE405); do not edit.\n')
    f.write('// tt, the map\'s abbreviation of the Sun\'s astrometric direction, 1 near a boundary\n')
    for day in range(366):
        tt = 2460310.5 + day
        a, b = astrometric(10, tt)
        ra_d, dec_d = math.degrees(a) % 360.0, math.degrees(b)
        name = name_at(ra_d / 15.0, dec_d)
        near = near_boundary(ra_d, dec_d, name)
        f.write('{%.17g, "%s", %d},\n' % (tt, name.upper(), 1 if near else 0))
