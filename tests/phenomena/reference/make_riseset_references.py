#!/usr/bin/python3
# Reference dates of rising, setting, twilight and meridian transit, written
# once into risesetreference.inc, twilightreference.inc and
# transitreference.inc beside this script. Run from the checkout:
#   /usr/bin/python3 tests/phenomena/reference/make_riseset_references.py
# Uses Debian's python3-skyfield on ../shared/data/ephemeris/de405_1959_2060.bsp
# with TT - UT1 fixed at 69.184 s (the tests' UT1 - TT model) and places on the
# WGS84 ellipsoid at height 0, no polar motion.
# - Rising and setting of the upper limb, 2021 TT: the airless apparent
#   altitude + 34' + asin(R / d) crossing zero (R 696000 km for the Sun, 1737.4 km
#   for the Moon, d the topocentric distance), by find_discrete at a step of
#   0.004 day. Row: case, TT date (two parts), kind (0 rising, 1 setting).
# - Twilights at 52.5 N 13.4 E, 2021 TT: the Sun's airless apparent altitude
#   crossing -6, -12 and -18 degrees, same search. Row: TT date, kind
#   (2/3/4 civil/nautical/astronomical dawn, 5/6/7 the dusks).
# - Meridian transits at 52.5 N 13.4 E, 2021 TT: almanac.meridian_transits of
#   the Sun, the Moon and Sirius (ICRS 6h45m08.91728s -16d42'58.0171", no proper
#   motion). Row: body (10, 301, 0 for the star), TT date, kind (0 upper, 1 lower).
import math
import os

import numpy
import skyfield
from skyfield import almanac
from skyfield.api import Star, load, wgs84

here = os.path.dirname(os.path.abspath(__file__))
checkout = os.path.abspath(os.path.join(here, '..', '..', '..'))
bsp = os.path.join(checkout, '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')

eph = load(bsp)
ts = load.timescale(delta_t=69.184)
t0 = ts.tt(2021, 1, 1)
t1 = ts.tt(2022, 1, 1)
earth = eph['earth']
bodies = {10: (eph['sun'], 696000.0), 301: (eph['moon'], 1737.4)}
header = ('// Made by /usr/bin/python3 tests/phenomena/reference/make_riseset_references.py '
          '(Debian python3-skyfield %s, python3-numpy): ' % skyfield.__version__)

# (case, body, latitude, longitude in degrees)
cases = [(0, 10, 29.0, -81.0), (1, 10, 60.0, 0.0), (2, 10, -60.0, -150.0), (3, 10, -45.0, 150.0),
         (4, 301, 29.0, -81.0), (5, 301, 60.0, 0.0), (6, 301, -60.0, -150.0), (7, 301, -45.0, 150.0),
         (8, 301, 80.0, 0.0), (9, 301, 82.5, 0.0), (10, 301, 85.0, 0.0)]


def limb_above(body, radius, place):
    observer = earth + place

    def f(t):
        apparent = observer.at(t).observe(body).apparent()
        alt, _, distance = apparent.altaz()
        return alt.radians + math.radians(34.0 / 60.0) + numpy.arcsin(radius / distance.km) > 0
    f.step_days = 0.004
    return f


with open(os.path.join(here, 'risesetreference.inc'), 'w') as out:
    out.write(header + 'upper-limb rising/setting with 34\' at the horizon, 2021, case, TT date, kind.\n')
    for case, code, lat, lon in cases:
        body, radius = bodies[code]
        times, up = almanac.find_discrete(t0, t1, limb_above(body, radius, wgs84.latlon(lat, lon)))
        for t, u in zip(times, up):
            out.write('{%d, %.1f, %.17g, %d},\n' % (case, t.whole, t.tt_fraction, 0 if u else 1))
        print('case', case, len(times))

berlin = wgs84.latlon(52.5, 13.4)
with open(os.path.join(here, 'twilightreference.inc'), 'w') as out:
    out.write(header + 'airless Sun altitude through -6, -12, -18 degrees at 52.5N 13.4E, 2021, TT date, kind.\n')
    rows = []
    for depression, dawn in ((6.0, 2), (12.0, 3), (18.0, 4)):
        observer = earth + berlin
        sun = eph['sun']

        def f(t, depression=depression):
            alt, _, _ = observer.at(t).observe(sun).apparent().altaz()
            return alt.degrees > -depression
        f.step_days = 0.004
        times, up = almanac.find_discrete(t0, t1, f)
        rows += [(t.whole, t.tt_fraction, dawn if u else dawn + 3) for t, u in zip(times, up)]
    rows.sort()
    for whole, fraction, kind in rows:
        out.write('{%.1f, %.17g, %d},\n' % (whole, fraction, kind))
    print('twilights', len(rows))

sirius = Star(ra_hours=(6, 45, 8.91728), dec_degrees=(-16, 42, 58.0171))
with open(os.path.join(here, 'transitreference.inc'), 'w') as out:
    out.write(header + 'almanac.meridian_transits at 52.5N 13.4E, 2021, body, TT date, kind.\n')
    for code, body in ((10, eph['sun']), (301, eph['moon']), (0, sirius)):
        times, kinds = almanac.find_discrete(t0, t1, almanac.meridian_transits(eph, body, berlin))
        for t, k in zip(times, kinds):
            # Skyfield: 1 upper (meridian), 0 lower (antimeridian).
            out.write('{%d, %.1f, %.17g, %d},\n' % (code, t.whole, t.tt_fraction, 0 if k == 1 else 1))
        print('transits', code, len(times))
