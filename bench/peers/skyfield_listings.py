#!/usr/bin/python3
# Speed peer of bench_listings: Skyfield (Debian python3-skyfield) scans, on
# de405_1959_2060.bsp, the topocentric separation of the Moon from the four
# stars of the listing benchmark (Aldebaran, Regulus, Spica, Antares, their
# Hipparcos new-reduction records) seen from Paris, hourly, a year at a time,
# refines each minimum (find_minima) and counts the lunar occultations
# (separation below the Moon's apparent radius, 1737.4 km) or the minima
# under one degree; prints "<count> <seconds>", the seconds of the scan alone
# (the ephemeris is opened before the clock starts).
#   /usr/bin/python3 bench/peers/skyfield_listings.py occultations|approaches FIRST_YEAR LAST_YEAR BSP
import math
import sys
import time

import numpy as np
from skyfield.api import Star, load, wgs84
from skyfield.searchlib import find_minima
from skyfield.units import Angle

what, first, last, bsp = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
eph = load(bsp)
ts = load.timescale(builtin=True)
earth, moon = eph['earth'], eph['moon']
observer = earth + wgs84.latlon(48.8566, 2.3522)
stars = [Star(ra=Angle(radians=ra), dec=Angle(radians=dec), ra_mas_per_year=pa, dec_mas_per_year=pd,
              parallax_mas=plx, epoch=2448349.0625)
         for ra, dec, plx, pa, pd in [(1.2039281556, 0.2881496922, 48.94, 63.45, -188.94),
                                      (2.6545337418, 0.2088669622, 41.13, -248.73, 5.59),
                                      (3.5133190198, -0.1948004644, 13.06, -42.35, -30.67),
                                      (4.3171059016, -0.4613244918, 5.89, -12.11, -23.30)]]

start = time.perf_counter()
count = 0
for star in stars:
    def separation(t):
        o = observer.at(t)
        return o.observe(moon).apparent().separation_from(o.observe(star).apparent()).radians
    separation.step_days = 1.0 / 24
    for year in range(first, last + 1):
        times, values = find_minima(ts.tt(year, 1, 1), ts.tt(year + 1, 1, 1), separation)
        if what == 'occultations':
            distances = observer.at(times).observe(moon).apparent().distance().km
            count += int(np.sum(values < np.arcsin(1737.4 / distances)))
        else:
            count += int(np.sum(values < math.radians(1.0)))
print(count, time.perf_counter() - start)
