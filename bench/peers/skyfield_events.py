#!/usr/bin/python3
# Speed peer of bench_events: Skyfield (Debian python3-skyfield) finds the moon
# phases or the seasons of a span of years on de405_1959_2060.bsp with
# almanac.find_discrete and prints "<count> <seconds>", the seconds of the
# search alone (the ephemeris is opened before the clock starts), then the
# events' dates, one Julian day (TT) a line.
#   /usr/bin/python3 bench/peers/skyfield_events.py phases|seasons FIRST_YEAR LAST_YEAR BSP
import sys
import time

from skyfield import almanac
from skyfield.api import load

what, first, last, bsp = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
eph = load(bsp)
ts = load.timescale(builtin=True)
t0 = ts.tt(first, 1, 1)
t1 = ts.tt(last + 1, 1, 1)
function = {'phases': almanac.moon_phases, 'seasons': almanac.seasons}[what](eph)
start = time.perf_counter()
times, kinds = almanac.find_discrete(t0, t1, function)
print(len(times), time.perf_counter() - start)
for date in times.tt:
    print("%.9f" % date)
