#!/usr/bin/python3
# The local minima of the geocentric apparent separation of Jupiter and Saturn
# (their system barycentres) in 2020, by Skyfield's find_minima on
# de405_1959_2060.bsp, into separationreference.inc: TT date (two parts), kind
# (0, the minimum), separation in degrees.
#   /usr/bin/python3 tests/tablegenerator/output/reference/make_separation_references.py ../shared/data/ephemeris/de405_1959_2060.bsp
import os
import sys

import skyfield
from skyfield.api import load
from skyfield.searchlib import find_minima

here = os.path.dirname(os.path.abspath(__file__))
eph = load(sys.argv[1])
ts = load.timescale(builtin=True)
earth, jupiter, saturn = eph['earth'], eph['jupiter barycenter'], eph['saturn barycenter']


def separation(t):
    e = earth.at(t)
    return e.observe(jupiter).apparent().separation_from(e.observe(saturn).apparent()).degrees


separation.step_days = 1.0
times, values = find_minima(ts.tt_jd(2458849.5), ts.tt_jd(2459215.5), separation, epsilon=1e-3 / 86400.0)
# On the flat bottom of a minimum find_minima lists many dates of equal
# separation a few tenths of a second apart: one date per minimum, the middle one.
clusters = []
for t, v in zip(times, values):
    if clusters and t.tt - clusters[-1][-1][0].tt < 0.01:
        clusters[-1].append((t, v))
    else:
        clusters.append([(t, v)])
picked = [cluster[len(cluster) // 2] for cluster in clusters]
with open(os.path.join(here, 'separationreference.inc'), 'w') as out:
    out.write('// Made by /usr/bin/python3 tests/tablegenerator/output/reference/make_separation_references.py '
              '(Debian python3-skyfield %s) on de405_1959_2060.bsp: find_minima of the apparent separation of '
              'Jupiter and Saturn from the geocentre, 2020 (one date per minimum), TT date (two parts), kind, degrees.\n'
              % skyfield.__version__)
    for t, v in picked:
        out.write('{%.1f, %.17g, 0, %.17g},\n' % (t.whole, t.tt_fraction, v))
