#!/usr/bin/python3
# The minima and maxima of the angle between the Moon and the Earth seen from
# the Sun's centre in 2021 (astrometric observe() directions, light time only),
# by Skyfield's find_minima / find_maxima on de405_1959_2060.bsp, into
# moonearthreference.inc: kind (0 minimum, 1 maximum), TT date (two parts),
# separation in arc seconds.
#   /usr/bin/python3 tests/tablegenerator/output/reference/make_moon_earth_references.py ../shared/data/ephemeris/de405_1959_2060.bsp
import os
import sys

import skyfield
from skyfield.api import load
from skyfield.searchlib import find_maxima, find_minima

here = os.path.dirname(os.path.abspath(__file__))
eph = load(sys.argv[1])
ts = load.timescale(builtin=True)
sun, earth, moon = eph['sun'], eph['earth'], eph['moon']


def separation(t):
    s = sun.at(t)
    return s.observe(moon).separation_from(s.observe(earth)).arcseconds()


separation.step_days = 0.5
t0, t1 = ts.tt(2021, 1, 1), ts.tt(2022, 1, 1)
rows = []
for kind, find in ((0, find_minima), (1, find_maxima)):
    times, values = find(t0, t1, separation, epsilon=0.1 / 86400.0)
    # The light-time iteration's noise of 1e-10 arc second splits a flat
    # extremum into close ones: one event per cluster within 0.1 day, at its mean date.
    clusters = []
    for t, v in zip(times, values):
        if clusters and t.tt - clusters[-1][-1][0].tt < 0.1:
            clusters[-1].append((t, v))
        else:
            clusters.append([(t, v)])
    for c in clusters:
        whole = c[0][0].whole
        fraction = sum(t.whole - whole + t.tt_fraction for t, _ in c) / len(c)
        rows.append((kind, whole, fraction, sum(v for _, v in c) / len(c)))
rows.sort(key=lambda r: r[1] + r[2])
with open(os.path.join(here, 'moonearthreference.inc'), 'w') as out:
    out.write('// Made by /usr/bin/python3 tests/tablegenerator/output/reference/make_moon_earth_references.py '
              '(Debian python3-skyfield %s) on de405_1959_2060.bsp: the Moon-Earth angle from the Sun 2021, '
              'kind (0 minimum, 1 maximum), TT date (two parts), arc seconds.\n' % skyfield.__version__)
    for r in rows:
        out.write('{%d, %.1f, %.17g, %.17g},\n' % r)
print(len(rows))
