#!/usr/bin/python3
"""Skyfield references of the lunar-eclipse search, on the DE405 SPK.

Writes, beside this script:
  skyfield_shadowquantities.inc  {whole, fraction, axis distance (apparent), axis
      distance (astrometric), Moon radius, Sun radius, Moon parallax, Sun parallax}
      at 10 dates around each of 2018-07-27 and 2021-11-19 (radians; radii 1737.4,
      696000 and 6378.1366 km over the light-time corrected distances; the
      parallaxes not enlarged);
  skyfield_lunareclipses.inc  {greatest TT JD, kind} of eclipselib.lunar_eclipses
      1960-2059 (kind 1 penumbral, 2 partial, 3 total);
  skyfield_contacts.inc  {eclipse, kind, whole, fraction, position angle (deg),
      zenith longitude, zenith latitude (rad)} of the roots of the three contact
      functions recomputed from Skyfield's apparent positions (the Moon's parallax
      times 1.0100812041988512), kinds as LunarEclipseEvent (3 the greatest
      eclipse, the elongation's maximum), with the magnitude at greatest in the
      position-angle field of a row of kind 7.

Run: /usr/bin/python3 tests/astro/lunareclipse/reference/make_lunareclipse_skyfield.py ../shared/data/ephemeris/de405_1959_2060.bsp
(Debian python3-skyfield, python3-numpy)
"""
import math
import os
import sys

import numpy as np
from skyfield import eclipselib
from skyfield.api import load, wgs84
from skyfield.framelib import itrs
from skyfield.jpllib import SpiceKernel

HERE = os.path.dirname(os.path.abspath(__file__))
COMMAND = ('// /usr/bin/python3 tests/astro/lunareclipse/reference/make_lunareclipse_skyfield.py '
           '../shared/data/ephemeris/de405_1959_2060.bsp (Debian python3-skyfield, python3-numpy)\n')
K = 1.0100812041988512
R_MOON, R_SUN, R_EARTH = 1737.4, 696000.0, 6378.1366

eph = SpiceKernel(sys.argv[1])
ts = load.timescale(delta_t=69.184)
earth, moon, sun = eph['earth'], eph['moon'], eph['sun']


def quantities(t):
    e = earth.at(t)
    am = e.observe(moon)
    asun = e.observe(sun)
    axis_app = math.pi - am.apparent().separation_from(asun.apparent()).radians
    axis_ast = math.pi - am.separation_from(asun).radians
    rm = np.arcsin(R_MOON / am.distance().km)
    rs = np.arcsin(R_SUN / asun.distance().km)
    pm = np.arcsin(R_EARTH / moon.at(t).observe(earth).distance().km)
    ps = np.arcsin(R_EARTH / sun.at(t).observe(earth).distance().km)
    return axis_app, axis_ast, rm, rs, pm, ps


def contact(kind_function, t):
    axis, _, rm, rs, pm, ps = quantities(t)
    umbra = K * pm + ps - rs
    penumbra = K * pm + ps + rs
    if kind_function == 'penumbral':
        return axis - rm - penumbra
    if kind_function == 'outer':
        return axis - rm - umbra
    return axis + rm - umbra


def tt(jd):
    whole = math.floor(jd)
    return ts.tt_jd(whole, jd - whole)


def root(function, a, b):
    fa = contact(function, tt(a))
    for _ in range(60):
        m = 0.5 * (a + b)
        fm = contact(function, tt(m))
        if (fa < 0) == (fm < 0):
            a, fa = m, fm
        else:
            b = m
        if b - a < 1e-9:
            break
    return 0.5 * (a + b)


def greatest(jd):
    # The maximum of the elongation: the minimum of the axis distance, by golden section.
    a, b = jd - 0.1, jd + 0.1
    g = (math.sqrt(5) - 1) / 2
    f = lambda x: quantities(tt(x))[0]
    c, d = b - g * (b - a), a + g * (b - a)
    while b - a > 1e-9:
        if f(c) < f(d):
            b, d = d, c
            c = b - g * (b - a)
        else:
            a, c = c, d
            d = a + g * (b - a)
    return 0.5 * (a + b)


def position_angle(t, outer):
    e = earth.at(t)
    ra_m, dec_m, _ = e.observe(moon).apparent().radec()
    ra_s, dec_s, _ = e.observe(sun).apparent().radec()
    a0, d0 = ra_s.radians + math.pi, -dec_s.radians
    am, dm = ra_m.radians, dec_m.radians
    delta = am - a0
    p = math.atan2(math.cos(dm) * math.sin(delta),
                   math.sin(dm) * math.cos(d0) - math.sin(d0) * math.cos(dm) * math.cos(delta))
    if outer:
        p += math.pi
    return math.degrees(p) % 360.0


def zenith(t):
    x, y, z = earth.at(t).observe(moon).apparent().frame_xyz(itrs).km
    # Borkowski-free iteration on WGS84 (the point at height 0 under the Moon).
    a, f = 6378.137, 0.0033528106647474805
    e2 = f * (2 - f)
    lon = math.atan2(y, x)
    r = math.hypot(x, y)
    lat = math.atan2(z, r)
    for _ in range(50):
        n = a / math.sqrt(1 - e2 * math.sin(lat) ** 2)
        h = r / math.cos(lat) - n
        lat = math.atan2(z, r * (1 - e2 * n / (n + h)))
    return lon, lat


def write_shadow():
    rows = []
    for centre in (2458327.3, 2459537.9):
        for k in range(10):
            jd = centre - 0.125 + k * 0.025 + 0.0013
            whole = math.floor(jd)
            t = ts.tt_jd(whole, jd - whole)
            rows.append((whole, jd - whole) + tuple(float(v) for v in quantities(t)))
    with open(os.path.join(HERE, 'skyfield_shadowquantities.inc'), 'w') as out:
        out.write(COMMAND)
        out.write('// {whole, fraction, axis apparent, axis astrometric, rMoon, rSun, pMoon, pSun} (rad).\n')
        for r in rows:
            out.write('{%.1f, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g},\n' % r)


def write_eclipses():
    t0 = ts.tt(1960, 1, 1)
    t1 = ts.tt(2060, 1, 1)
    t, y, details = eclipselib.lunar_eclipses(t0, t1, eph)
    with open(os.path.join(HERE, 'skyfield_lunareclipses.inc'), 'w') as out:
        out.write(COMMAND)
        out.write('// Skyfield eclipselib.lunar_eclipses (the 2% rule): {greatest TT JD, kind 1 penumbral, 2 partial, 3 total}.\n')
        for ti, yi in zip(t, y):
            out.write('{%.9f, %d},\n' % (ti.tt, int(yi) + 1))


def write_contacts():
    # 2018-07-27 total, 2021-11-19 partial, 2020-01-10 penumbral.
    eclipses = [(2458327.35, 3), (2459537.88, 2), (2458859.29, 1)]
    tasks = {1: [(0, 'penumbral'), (6, 'penumbral')]}
    tasks[2] = [(1, 'outer'), (5, 'outer')] + tasks[1]
    tasks[3] = [(2, 'inner'), (4, 'inner')] + tasks[2]
    rows = []
    for index, (guess, kind) in enumerate(eclipses):
        tg = greatest(guess)
        for event, function in tasks[kind]:
            before = event < 3
            a, b = (tg - 4 / 24, tg) if before else (tg, tg + 4 / 24)
            jd = root(function, a, b)
            t = tt(jd)
            lon, lat = zenith(t)
            rows.append((index, event, math.floor(jd), jd - math.floor(jd),
                         position_angle(t, event in (0, 1, 5, 6)), lon, lat))
        t = tt(tg)
        lon, lat = zenith(t)
        rows.append((index, 3, math.floor(tg), tg - math.floor(tg), position_angle(t, False), lon, lat))
        axis, _, rm, rs, pm, ps = quantities(t)
        r = (K * pm + ps - rs) if kind in (2, 3) else (K * pm + ps + rs)
        rows.append((index, 7, math.floor(tg), tg - math.floor(tg), (rm + r - axis) / (2 * rm), 0.0, 0.0))
    with open(os.path.join(HERE, 'skyfield_contacts.inc'), 'w') as out:
        out.write(COMMAND)
        out.write('// {eclipse, kind, whole, fraction, position angle (deg) or magnitude (kind 7), zenith lon, lat (rad)}.\n')
        for r in rows:
            out.write('{%d, %d, %.1f, %.17g, %.17g, %.17g, %.17g},\n' % r)


write_shadow()
write_contacts()
write_eclipses()
