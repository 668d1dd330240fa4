#!/usr/bin/python3
# The quadratures of Mars with the Sun 1960-2059 and the stationary points of
# Mars in 2020, by Skyfield on de405_1959_2060.bsp, geocentric apparent
# longitudes on the J2000 ecliptic (ecliptic_latlon()): the zeros of the Mars
# minus Sun longitude difference minus -90 and +90 degrees, and the sign
# changes of Mars's longitude rate (central difference over two minutes), into
# quadraturereference.inc: kind (0 quadrature, 1 stationary), TT date (two
# parts).
#   /usr/bin/python3 tests/tablegenerator/output/reference/make_quadrature_references.py ../shared/data/ephemeris/de405_1959_2060.bsp
import os
import sys

import numpy as np
import skyfield
from skyfield.api import load
from skyfield.searchlib import find_discrete

here = os.path.dirname(os.path.abspath(__file__))
eph = load(sys.argv[1])
ts = load.timescale(builtin=True)
earth, sun, mars = eph['earth'], eph['sun'], eph['mars']


def longitude(body, t):
    return body_lon(earth.at(t).observe(body).apparent())


def body_lon(apparent):
    _, lon, _ = apparent.ecliptic_latlon()
    return lon.degrees


def quadrant(t):
    # 0 .. 3 as the difference lies in [-180, -90), [-90, 0), [0, 90), [90, 180).
    d = (longitude(mars, t) - longitude(sun, t) + 180.0) % 360.0 - 180.0
    return np.floor((d + 180.0) / 90.0).astype(int) % 4


quadrant.step_days = 1.0


def direct(t):
    minute = 1.0 / 1440.0
    before = longitude(mars, ts.tt_jd(t.whole, t.tt_fraction - minute))
    after = longitude(mars, ts.tt_jd(t.whole, t.tt_fraction + minute))
    return (((after - before + 180.0) % 360.0 - 180.0) > 0).astype(int)


direct.step_days = 1.0

rows = []
times, values = find_discrete(ts.tt(1960, 1, 1), ts.tt(2060, 1, 1), quadrant, epsilon=1e-3 / 86400.0)
previous = quadrant(ts.tt(1960, 1, 1))
for t, v in zip(times, values):
    # Only the crossings of -90 (quadrant 0 to 1) and +90 (2 to 3), either way.
    if {int(previous), int(v)} in ({0, 1}, {2, 3}):
        rows.append((0, t.whole, t.tt_fraction))
    previous = v
times, _ = find_discrete(ts.tt(2020, 1, 1), ts.tt(2021, 1, 1), direct, epsilon=1e-3 / 86400.0)
for t in times:
    rows.append((1, t.whole, t.tt_fraction))
with open(os.path.join(here, 'quadraturereference.inc'), 'w') as out:
    out.write('// Made by /usr/bin/python3 tests/tablegenerator/output/reference/make_quadrature_references.py '
              '(Debian python3-skyfield %s) on de405_1959_2060.bsp: geocentric ecliptic_latlon() longitudes, '
              'kind (0 quadrature of Mars with the Sun 1960-2059, 1 stationary point of Mars 2020), '
              'TT date (two parts).\n' % skyfield.__version__)
    for r in rows:
        out.write('{%d, %.1f, %.17g},\n' % r)
print(len(rows))
