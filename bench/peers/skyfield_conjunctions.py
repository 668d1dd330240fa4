#!/usr/bin/python3
# Speed peer of bench_conjunctions: Skyfield (Debian python3-skyfield) finds
# the conjunctions and oppositions with the Sun of the listed planets over a
# span of years on de405_1959_2060.bsp with almanac.find_discrete of
# almanac.oppositions_conjunctions and prints "<count> <seconds>", the seconds
# of the searches alone (the ephemeris is opened before the clock starts),
# then the events' dates, one Julian day (TT) a line.
#   /usr/bin/python3 bench/peers/skyfield_conjunctions.py FIRST_YEAR LAST_YEAR BSP mercury,venus,...
import sys
import time

from skyfield import almanac
from skyfield.api import load

first, last, bsp, names = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4].split(',')
eph = load(bsp)
ts = load.timescale(builtin=True)
t0 = ts.tt(first, 1, 1)
t1 = ts.tt(last + 1, 1, 1)
bodies = [eph[name] for name in names]
start = time.perf_counter()
found = [almanac.find_discrete(t0, t1, almanac.oppositions_conjunctions(eph, body))[0] for body in bodies]
print(sum(len(times) for times in found), time.perf_counter() - start)
for times in found:
    for date in times.tt:
        print("%.9f" % date)
