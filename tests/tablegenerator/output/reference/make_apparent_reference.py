#!/usr/bin/python3
# Astrometric and apparent places for the observer position output tests, by
# an independent reduction: DE405 vectors from python3-jplephem, everything
# else from python3-erfa. Run once with Debian's python3 from the checkout root:
#   /usr/bin/python3 tests/tablegenerator/output/reference/make_apparent_reference.py ../shared/data
# It writes, beside this script:
#   apparentreference.inc  the Sun, the Moon and the planets at daily dates of 2021
#   goldenreference.inc    Mars hourly over a week, the values of the golden document
# and prints the Skyfield cross-check of the geocentric apparent directions.
#
# The reduction:
#   TDB = TT + eraDtdb (geocentre); UT1 - TT, x_p, y_p, dX, dY from the IERS C04
#   table, Lagrange over 4 rows whose abscissae are the TT dates of the rows'
#   0h UTC (UT1 - TT = UT1-UTC - TAI-UTC - 32.184 s, the same recipe as the
#   system's table);
#   Earth: c2ixys(X + dX, Y + dY, s06), era00, pom00(x_p, y_p, sp00) (IAU 2006/2000A);
#   site: pvtob (WGS84) rotated into the GCRS by the celestial-to-intermediate matrix;
#   light time: Newtonian iteration, target at t - tau, observer at t;
#   deflection by the Sun: eraLd with the direction from the Sun to the target
#   at t - tau (eraLdsun is the same with the source at infinity);
#   aberration: eraAb with the observer's barycentric velocity (diurnal motion
#   included for a ground site);
#   refraction: eraRefco's A, B, the apparent zenith distance z solving
#   z + A tan z + B tan^3 z = z_true (no value beyond 80 degrees of z).
import math
import os
import sys

import erfa
import numpy as np
from jplephem.spk import SPK

DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join('..', 'shared', 'data')
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = HERE
MADE_BY = ('// Made by: /usr/bin/python3 tests/tablegenerator/output/reference/make_apparent_reference.py'
           ' ../shared/data (Debian: python3-jplephem python3-erfa python3-numpy python3-skyfield)\n')

kernel = SPK.open(os.path.join(DATA, 'ephemeris', 'de405_1959_2060.bsp'))
C = 299792.458                  # km/s
AU_KM = 149597870.7             # the astronomical unit of the Cartesian output

# Site (WGS84): the one of the tests and of the golden request.
SITE_LON, SITE_LAT, SITE_H_KM = 2.3371, 48.8363, 0.067
# Refraction conditions of the tests' "Refraction-SOFA".
REFR = dict(phpa=1013.25, tc=15.0, rh=0.8, wl=0.55)

CHAINS = {
    10: [(0, 10)], 301: [(0, 3), (3, 301)], 399: [(0, 3), (3, 399)],
    199: [(0, 1), (1, 199)], 299: [(0, 2), (2, 299)], 499: [(0, 4), (4, 499)],
    5: [(0, 5)], 6: [(0, 6)], 7: [(0, 7)], 8: [(0, 8)], 9: [(0, 9)],
}


def bary(body, t1, t2):
    return sum(kernel[a, b].compute(t1, t2) for a, b in CHAINS[body])


def bary_vel(body, t1, t2):
    v = 0.0
    for a, b in CHAINS[body]:
        v = v + kernel[a, b].compute_and_differentiate(t1, t2)[1]
    return v / 86400.0          # km/s


# ---------------------------------------------------------------- EOP table

def read_c04(path):
    rows = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 16 or not parts[0].isdigit():
                continue
            y, m, d, mjd = (int(p) for p in parts[:4])
            x, yp, dut, _lod, dx, dy = (float(p) for p in parts[4:10])
            dat = erfa.dat(y, m, d, 0.0)
            tt = mjd + (dat + 32.184) / 86400.0          # MJD(TT) of the row's 0h UTC
            rows.append((tt, x, yp, dut - dat - 32.184, dx, dy))
    return np.array(rows)


EOP = read_c04(os.path.join(DATA, 'eop', 'eopc04_IAU2000.62-now'))


def eop_at(tt_mjd):
    """x_p, y_p (rad), UT1-TT (s), dX, dY (rad) at a TT date (MJD)."""
    abscissae = EOP[:, 0]
    i = int(np.searchsorted(abscissae, tt_mjd, side='left'))
    lo = i - 2
    xs = abscissae[lo:lo + 4]
    out = np.zeros(5)
    for j in range(4):
        w = 1.0
        for k in range(4):
            if k != j:
                w *= (tt_mjd - xs[k]) / (xs[j] - xs[k])
        out += w * EOP[lo + j, 1:]
    as2r = erfa.DAS2R
    return out[0] * as2r, out[1] * as2r, out[2], out[3] * as2r, out[4] * as2r


# ---------------------------------------------------------------- reduction

def earth_matrices(tt1, tt2):
    xp, yp, ut1mtt, dx, dy = eop_at((tt1 - 2400000.5) + tt2)
    X, Y = erfa.xy06(tt1, tt2)
    X += dx
    Y += dy
    s = erfa.s06(tt1, tt2, X, Y)
    c2i = erfa.c2ixys(X, Y, s)
    sp = erfa.sp00(tt1, tt2)
    rpom = erfa.pom00(xp, yp, sp)
    era = erfa.era00(tt1, tt2 + ut1mtt / 86400.0)
    c2t = erfa.c2tcio(c2i, era, rpom)
    return c2i, c2t, era, xp, yp, sp


def site_gcrs(c2i, era, xp, yp, sp):
    pv = erfa.pvtob(math.radians(SITE_LON), math.radians(SITE_LAT), SITE_H_KM * 1000.0, xp, yp, sp, era)
    r = c2i.T @ (pv[0] / 1000.0)      # CIRS -> GCRS, km
    v = c2i.T @ (pv[1] / 1000.0)      # km/s
    return r, v


def enu_axes():
    lam, phi = math.radians(SITE_LON), math.radians(SITE_LAT)
    east = np.array([-math.sin(lam), math.cos(lam), 0.0])
    north = np.array([-math.sin(phi) * math.cos(lam), -math.sin(phi) * math.sin(lam), math.cos(phi)])
    up = np.array([math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi)])
    return east, north, up


ENU = enu_axes()


def lonlat(v):
    return math.atan2(v[1], v[0]), math.atan2(v[2], math.hypot(v[0], v[1]))


def reduce(target, tt1, tt2, ground):
    """Astrometric and apparent vectors (km, BCRS axes) and the Earth matrix."""
    tdb2 = tt2 + erfa.dtdb(tt1, tt2, 0.0, 0.0, 0.0, 0.0) / 86400.0
    c2i, c2t, era, xp, yp, sp = earth_matrices(tt1, tt2)
    obs = bary(399, tt1, tdb2)
    vel = bary_vel(399, tt1, tdb2)
    if ground:
        r, v = site_gcrs(c2i, era, xp, yp, sp)
        obs = obs + r
        vel = vel + v
    tau = 0.0
    for _ in range(10):
        p = bary(target, tt1, tdb2 - tau) - obs
        tau = np.linalg.norm(p) / C / 86400.0
    p = bary(target, tt1, tdb2 - tau) - obs
    dist = np.linalg.norm(p)
    u = p / dist
    sun = bary(10, tt1, tdb2)
    e = obs - sun
    em = np.linalg.norm(e)
    if target != 10:
        q = p + e
        u = erfa.ld(1.0, u, q / np.linalg.norm(q), e / em, em / erfa.DAU * 1000.0, 1e-9)
    beta = vel / C
    bm1 = math.sqrt(1.0 - beta @ beta)
    u = erfa.ab(u, beta, em / erfa.DAU * 1000.0, bm1)
    return p, u * dist, c2t


def refracted_elevation(el):
    A, B = erfa.refco(REFR['phpa'], REFR['tc'], REFR['rh'], REFR['wl'])
    zt = math.pi / 2 - el
    z80 = math.radians(80.0)
    t80 = math.tan(z80)
    if zt > z80 + A * t80 + B * t80 ** 3:
        return float('nan')
    z = zt
    for _ in range(50):
        t = math.tan(z)
        f = z + A * t + B * t ** 3 - zt
        df = 1.0 + (A + 3.0 * B * t * t) * (1.0 + t * t)
        z -= f / df
    return math.pi / 2 - z


def forms(p, c2t, ground):
    """lon, lat, dist (BCRF); zero-meridian hour angle, declination; az, el (ENU)."""
    lon, lat = lonlat(p)
    itrs = c2t @ p
    blon, dec = lonlat(itrs)
    out = [lon % (2 * math.pi), lat, np.linalg.norm(p), -blon, dec]
    if ground:
        east, north, up = ENU
        enu = np.array([east @ itrs, north @ itrs, up @ itrs])
        elon, el = lonlat(enu)
        out += [(math.pi / 2 - elon) % (2 * math.pi), el]
    return out


def fmt(values):
    return ', '.join('%.17g' % v if math.isfinite(v) else 'NAN' for v in values)


# ---------------------------------------------------------------- daily year

TARGETS = [10, 301, 199, 299, 499, 5, 6, 7, 8, 9]
YEAR = [(2459215.5, i + (i % 16) / 16.0) for i in range(365)]    # 2021, a different hour each day (exact doubles)

with open(os.path.join(OUT, 'apparentreference.inc'), 'w') as f:
    f.write(MADE_BY)
    f.write('// jplephem + ERFA; do not edit.\n')
    f.write('// target, TT (two parts); geocentre: astrometric lon, lat, dist (BCRF), apparent lon, lat,\n')
    f.write('// dist, apparent zero-meridian hour angle, declination (BodyFixed); ground site: the same\n')
    f.write('// six, apparent hour angle, declination, azimuth, elevation (ENU), refracted elevation.\n')
    for target in TARGETS:
        for tt1, tt2 in YEAR:
            row = [target, tt1, tt2]
            for ground in (False, True):
                astro, app, c2t = reduce(target, tt1, tt2, ground)
                a = forms(astro, c2t, ground)
                b = forms(app, c2t, ground)
                row += a[:3] + b[:5]
                if ground:
                    row += b[5:7] + [refracted_elevation(b[6])]
            # The places in braces: the Place members of the test's Reference.
            f.write('{%d, %.1f, %.17g, {%s}, {%s}, %s, {%s}, {%s}, %s},\n'
                    % (row[0], row[1], row[2], fmt(row[3:6]), fmt(row[6:9]), fmt(row[9:11]),
                       fmt(row[11:14]), fmt(row[14:17]), fmt(row[17:])))

# ---------------------------------------------------------------- golden week

with open(os.path.join(OUT, 'goldenreference.inc'), 'w') as f:
    f.write(MADE_BY)
    f.write('// jplephem + ERFA; do not edit.\n')
    f.write('// Mars from the ground site, hourly from 2021-03-01 0h UTC: TT (two parts); astrometric\n')
    f.write('// lon, lat (rad), dist (km) (BCRF); apparent lon, lat (BCRF); apparent x, y, z (AU, BCRF);\n')
    f.write('// apparent local hour angle, declination (BodyFixed); apparent azimuth, elevation (ENU);\n')
    f.write('// refracted elevation.\n')
    site_lon = math.radians(SITE_LON)
    for hour in range(169):
        tai1, tai2 = erfa.utctai(2459274.5, hour / 24.0)
        tt1, tt2 = erfa.taitt(tai1, tai2)
        astro, app, c2t = reduce(499, tt1, tt2, True)
        a = forms(astro, c2t, True)
        b = forms(app, c2t, True)
        lha = (b[3] + site_lon) % (2 * math.pi)
        row = a[:3] + b[:2] + list(app / AU_KM) + [lha, b[4], b[5], b[6], refracted_elevation(b[6])]
        f.write('{%.1f, %.17g, %s},\n' % (tt1, tt2, fmt(row)))

# ---------------------------------------------------------------- Skyfield

try:
    from skyfield.api import load_file, load
except ImportError:
    sys.exit(0)
planets = load_file(os.path.join(DATA, 'ephemeris', 'de405_1959_2060.bsp'))
ts = load.timescale(builtin=True)
earth = planets[399]
for target in TARGETS:
    worst = 0.0
    for tt1, tt2 in YEAR:
        t = ts.tt_jd(tt1, tt2)
        ra, dec, _ = earth.at(t).observe(planets[target]).apparent().radec()
        _, app, _ = reduce(target, tt1, tt2, False)
        lon, lat = lonlat(app)
        d = erfa.seps(lon, lat, ra.radians, dec.radians)
        worst = max(worst, d)
    print('Skyfield, geocentric apparent direction, target %d: largest difference %.3f mas'
          % (target, worst / erfa.DMAS2R))
