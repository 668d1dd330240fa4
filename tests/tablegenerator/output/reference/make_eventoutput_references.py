#!/usr/bin/python3
# Reference events of the rise/set/transit and visibility output tests, written
# once into eventoutputreference.inc beside this script. Run from the checkout:
#   /usr/bin/python3 tests/tablegenerator/output/reference/make_eventoutput_references.py
# Uses Debian's python3-skyfield on ../shared/data/ephemeris/de405_1959_2060.bsp
# with TT - UT1 fixed at 69.184 s and places on the WGS84 ellipsoid at height 0,
# no polar motion, as tests/phenomena/reference/make_riseset_references.py
# (whose 60N 0E risings and settings and 52.5N 13.4E twilights are reused).
# Rows {group, TT whole day, TT fraction, kind}, 2021 TT:
# - groups 0/1: Sun/Moon at Paris (48.8566 N, 2.3522 E), groups 2/3: Sun at
#   52.5 N 13.4 E / Moon at 60 N 0 E: upper-limb rising (0) and setting (1), the
#   airless apparent altitude + 34' + asin(R / d) crossing zero, find_discrete
#   at 0.004 day;
# - groups 10/11: Sun/Moon at Paris, 12/13: Sun/Moon at 60 N 0 E:
#   almanac.meridian_transits, kind 0 upper, 1 lower;
# - group 20: geocentric apparent elongation of Mercury from the Sun crossing
#   20 degrees, kind 0 rising above, 1 falling below (find_discrete at 0.05 day);
# - group 21: daily at 0 h UTC (2021-01-01 .. 2021-12-31): whether that
#   elongation exceeds 20 degrees (kind 1 or 0), fraction the elongation in degrees.
import math
import os

import numpy
import skyfield
from skyfield import almanac
from skyfield.api import load, wgs84

here = os.path.dirname(os.path.abspath(__file__))
checkout = os.path.abspath(os.path.join(here, '..', '..', '..', '..'))
bsp = os.path.join(checkout, '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')

eph = load(bsp)
ts = load.timescale(delta_t=69.184)
t0 = ts.tt(2021, 1, 1)
t1 = ts.tt(2022, 1, 1)
earth = eph['earth']
sun = eph['sun']
moon = eph['moon']
mercury = eph['mercury'] if 'mercury' in eph else eph['mercury barycenter']
radii = {10: 696000.0, 301: 1737.4}
bodies = {10: sun, 301: moon}
paris = wgs84.latlon(48.8566, 2.3522)
berlin = wgs84.latlon(52.5, 13.4)
north = wgs84.latlon(60.0, 0.0)


def limb_above(code, place):
    observer = earth + place

    def f(t):
        alt, _, distance = observer.at(t).observe(bodies[code]).apparent().altaz()
        return alt.radians + math.radians(34.0 / 60.0) + numpy.arcsin(radii[code] / distance.km) > 0
    f.step_days = 0.004
    return f


def elongation(t):
    e = earth.at(t)
    return e.observe(mercury).apparent().separation_from(e.observe(sun).apparent()).degrees


rows = []
for group, code, place in ((0, 10, paris), (1, 301, paris), (2, 10, berlin), (3, 301, north)):
    times, up = almanac.find_discrete(t0, t1, limb_above(code, place))
    rows += [(group, t.whole, t.tt_fraction, 0 if u else 1) for t, u in zip(times, up)]
    print('rise/set', group, len(times))
for group, code, place in ((10, 10, paris), (11, 301, paris), (12, 10, north), (13, 301, north)):
    times, kinds = almanac.find_discrete(t0, t1, almanac.meridian_transits(eph, bodies[code], place))
    rows += [(group, t.whole, t.tt_fraction, 0 if k == 1 else 1) for t, k in zip(times, kinds)]
    print('transits', group, len(times))


def above20(t):
    return elongation(t) > 20.0
above20.step_days = 0.05
times, up = almanac.find_discrete(t0, t1, above20)
rows += [(20, t.whole, t.tt_fraction, 0 if u else 1) for t, u in zip(times, up)]
print('crossings', len(times))
days = ts.utc(2021, 1, range(1, 366))
values = elongation(days)
rows += [(21, t.whole, float(v), 1 if v > 20.0 else 0) for t, v in zip(days, values)]

with open(os.path.join(here, 'eventoutputreference.inc'), 'w') as out:
    out.write('// Made by /usr/bin/python3 tests/tablegenerator/output/reference/make_eventoutput_references.py '
              '(Debian python3-skyfield %s, python3-numpy): group, TT date, kind.\n' % skyfield.__version__)
    for group, whole, fraction, kind in rows:
        out.write('{%d, %.1f, %.17g, %d},\n' % (group, whole, fraction, kind))
