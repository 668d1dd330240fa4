#!/usr/bin/python3
# Speed peer of bench_extrema: Skyfield (Debian python3-skyfield) finds, on
# de405_1959_2060.bsp, the lunar apsides (find_discrete on the sign of the
# range rate of the Moon seen from the geocentre, 1 h step), the Moon's nodes
# (almanac.moon_nodes) or the greatest elongations of Mercury and Venus
# (find_maxima of the apparent separation from the Sun, 1 day step) of a span
# of years and prints "<count> <seconds>", the seconds of the search alone
# (the ephemeris is opened before the clock starts), then the events' dates,
# one Julian day (TT) a line.
#   /usr/bin/python3 bench/peers/skyfield_extrema.py apsides|nodes|elongations FIRST_YEAR LAST_YEAR BSP
import sys
import time

import numpy as np
from skyfield import almanac
from skyfield.api import load
from skyfield.searchlib import find_discrete, find_maxima

what, first, last, bsp = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
eph = load(bsp)
ts = load.timescale(builtin=True)
t0 = ts.tt(first, 1, 1)
t1 = ts.tt(last + 1, 1, 1)
earth, moon, sun = eph['earth'], eph['moon'], eph['sun']


def receding(t):
    p = earth.at(t).observe(moon)
    return (np.einsum('i...,i...', p.position.km, p.velocity.km_per_s) > 0).astype(int)


receding.step_days = 1.0 / 24

start = time.perf_counter()
if what == 'apsides':
    found = [find_discrete(t0, t1, receding)[0]]
elif what == 'nodes':
    found = [almanac.find_discrete(t0, t1, almanac.moon_nodes(eph))[0]]
elif what == 'elongations':
    found = []
    for planet in (eph['mercury'], eph['venus']):
        def separation(t, planet=planet):
            e = earth.at(t)
            return e.observe(planet).apparent().separation_from(e.observe(sun).apparent()).degrees
        separation.step_days = 1.0
        found.append(find_maxima(t0, t1, separation)[0])
else:
    raise SystemExit('apsides, nodes or elongations')
seconds = time.perf_counter() - start
print(sum(len(t) for t in found), seconds)
for times in found:
    for date in times.tt:
        print("%.9f" % date)
