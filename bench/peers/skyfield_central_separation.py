#!/usr/bin/python3
# The check behind the tolerance of bench_eclipselines against Swiss
# Ephemeris: Skyfield (Debian python3-skyfield) on de405_1959_2060.bsp gives
# the topocentric separation of the Moon's and the Sun's apparent centres
# (arcseconds) at ground points of the central line of 2024-04-08 (0 on the
# shadow's axis). Each line of standard input: the date "hh:mm:ss" (TT, that
# day), the longitude and the latitude (degrees, WGS84, height 0), as the
# benchmark prints the points of either side.
#   echo "19:18:09 -80.9476 41.9891" | /usr/bin/python3 bench/peers/skyfield_central_separation.py BSP
# On the engine's points 19:18:09, 19:24:03, 16:41:35 and 19:51:18 it gave
# 0.032", 0.092", 0.009" and 0.170"; on Swiss Ephemeris's at the same dates
# (-80.9072 41.9782, -76.9564 43.5446, -153.6560 -7.0413, -42.6848 49.0830)
# 2.010", 2.458", 0.172" and 4.293".
import sys

from skyfield.api import load, wgs84

eph = load(sys.argv[1])
ts = load.timescale(builtin=True)
earth, moon, sun = eph['earth'], eph['moon'], eph['sun']
for line in sys.stdin:
    if not line.strip():
        continue
    clock, lon, lat = line.split()
    h, m, s = (float(v) for v in clock.split(':'))
    o = (earth + wgs84.latlon(float(lat), float(lon))).at(ts.tt(2024, 4, 8, h, m, s))
    print(clock, lon, lat, '%.3f' % o.observe(moon).apparent().separation_from(o.observe(sun).apparent()).arcseconds())
