# The starts of the Sun's synodic rotations found with Skyfield, for the
# Carrington test (run at test time by test_outputcarrington.cpp): the TT dates
# at which the longitude of the sub-Earth point on the Sun falls through zero.
# The Sun is seen from the geocentre with light time (Skyfield's observe); the
# direction from the Sun at the emission date to the Earth is turned into the
# Sun's body-fixed frame of pck00010 (pole and prime meridian, read with
# Skyfield's text-kernel reader) at the emission date (TDB).
#
# Usage: /usr/bin/python3 skyfield_carrington.py <de405.bsp> <pck00010.tpc> <first JD TT> <last JD TT> [--bench]
# Prints "whole fraction" of each start's TT Julian day, one per line; with
# --bench (the speed peer of bench_earthorientation), "<count> <seconds>" (the
# seconds of the search, the files already read) and then each start's TT
# Julian day, one per line.
# Needs the Debian packages python3-skyfield and python3-numpy.
import sys
import time

import numpy as np
from skyfield.api import load, load_file
from skyfield.planetarylib import PlanetaryConstants


def rz(angle):
    c, s = np.cos(angle), np.sin(angle)
    z, o = np.zeros_like(angle), np.ones_like(angle)
    return np.array([[c, s, z], [-s, c, z], [z, z, o]])


def rx(angle):
    c, s = np.cos(angle), np.sin(angle)
    z, o = np.zeros_like(angle), np.ones_like(angle)
    return np.array([[o, z, z], [z, c, s], [z, -s, c]])


def polynomial(coefficients, x):
    return sum(c * x ** k for k, c in enumerate(coefficients))


def main():
    bsp, pck, first, last = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
    eph = load_file(bsp)
    ts = load.timescale(builtin=True)
    constants = PlanetaryConstants()
    with open(pck, 'rb') as f:
        constants.read_text(f)
    ra = constants.variables['BODY10_POLE_RA']
    dec = constants.variables['BODY10_POLE_DEC']
    pm = constants.variables['BODY10_PM']
    earth, sun = eph['earth'], eph['sun']
    start = time.perf_counter()
    deg = np.pi / 180.0

    def longitude(whole, fraction):
        t = ts.tt_jd(whole, fraction)
        seen = earth.at(t).observe(sun)
        d = (t.tdb - 2451545.0) - seen.light_time  # emission date, days from J2000 TDB
        centuries = d / 36525.0
        alpha = polynomial(ra, centuries) * deg
        delta = polynomial(dec, centuries) * deg
        w = polynomial(pm, d) * deg
        m = np.einsum('ij...,jk...->ik...', rz(w), np.einsum('ij...,jk...->ik...', rx(np.pi / 2 - delta),
                                                                 rz(np.pi / 2 + alpha)))
        v = -seen.position.au
        b = np.einsum('ij...,j...->i...', m, v)
        return np.arctan2(b[1], b[0])

    step = 0.5
    n = int(np.floor((last - first) / step)) + 1
    whole = np.full(n, np.floor(first))
    fraction = (first - np.floor(first)) + step * np.arange(n)
    lon = longitude(whole, fraction)
    falls = np.nonzero((lon[:-1] > 0) & (lon[1:] < 0))[0]
    low, high = fraction[falls], fraction[falls + 1]
    base = whole[falls]
    for _ in range(40):
        mid = 0.5 * (low + high)
        positive = longitude(base, mid) > 0
        low = np.where(positive, mid, low)
        high = np.where(positive, high, mid)
    mid = 0.5 * (low + high)
    if '--bench' in sys.argv[5:]:
        seconds = time.perf_counter() - start
        lines = ['%d %.6f' % (len(mid), seconds)] + ['%.10f' % (w + f) for w, f in zip(base, mid)]
        sys.stdout.write('\n'.join(lines) + '\n')
        return
    for w, f in zip(base, mid):
        extra = np.floor(f)
        print('%.1f %.17g' % (w + extra, f - extra))


if __name__ == '__main__':
    main()
