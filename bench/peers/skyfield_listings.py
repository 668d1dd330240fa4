#!/usr/bin/python3
# Speed peer of bench_listings: Skyfield (Debian python3-skyfield) scans, on
# de405_1959_2060.bsp, the topocentric separation of the four stars of the
# listing benchmark (Aldebaran, Regulus, Spica, Antares, their Hipparcos
# new-reduction records) seen from Paris, a year at a time, and refines each
# minimum (find_minima):
# - "occultations": from the Moon, hourly; an occultation is a minimum below
#   the Moon's apparent radius (1737.4 km), its first and last contacts P1
#   and P4 (the separation equal to that radius) found by bisection, kept as
#   the engine's listing keeps it: not when the Sun is at -0.1 rad or higher
#   at both contacts, nor when the star is at 0.1 rad or lower at both
#   (elevations without refraction);
# - "approaches": from the Moon (hourly) and the five planets Mercury to
#   Saturn (daily; Jupiter and Saturn at their system barycentres), the
#   minima under one degree.
# Prints "<count> <seconds>", the seconds of the scan alone (the ephemeris is
# opened before the clock starts), then one event a line: the star, the body
# (its NAIF code, as the engine's listing names it) and the date (Julian day, TT; of P1 for an occultation, of the minimum for
# an approach).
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
earth, moon, sun = eph['earth'], eph['moon'], eph['sun']
place = wgs84.latlon(48.8566, 2.3522)
observer = earth + place
names = ['Aldebaran', 'Regulus', 'Spica', 'Antares']
stars = [Star(ra=Angle(radians=ra), dec=Angle(radians=dec), ra_mas_per_year=pa, dec_mas_per_year=pd,
              parallax_mas=plx, epoch=2448349.0625)
         for ra, dec, plx, pa, pd in [(1.2039281556, 0.2881496922, 48.94, 63.45, -188.94),
                                      (2.6545337418, 0.2088669622, 41.13, -248.73, 5.59),
                                      (3.5133190198, -0.1948004644, 13.06, -42.35, -30.67),
                                      (4.3171059016, -0.4613244918, 5.89, -12.11, -23.30)]]
bodies = [('301', moon, 1.0 / 24)]
if what == 'approaches':
    bodies += [(code, eph[name], 1.0) for code, name in [('199', 'mercury'), ('299', 'venus'), ('499', 'mars'),
                                                         ('599', 'jupiter barycenter'), ('699', 'saturn barycenter')]]


def separation_of(body, star):
    def separation(t):
        o = observer.at(t)
        return o.observe(body).apparent().separation_from(o.observe(star).apparent()).radians
    return separation


def lunar_radius(t):
    return np.arcsin(1737.4 / observer.at(t).observe(moon).apparent().distance().km)


def contact(star, inside, outside):
    """The date (TT Julian day) between inside (the star behind the Moon's limb) and outside where the
    separation equals the Moon's apparent radius, by bisection to 0.01 s."""
    separation = separation_of(moon, star)
    while abs(outside - inside) > 0.01 / 86400:
        middle = 0.5 * (inside + outside)
        t = ts.tt_jd(middle)
        if separation(t) < lunar_radius(t):
            inside = middle
        else:
            outside = middle
    return 0.5 * (inside + outside)


def elevation(body, jd):
    return observer.at(ts.tt_jd(jd)).observe(body).apparent().altaz()[0].radians


start = time.perf_counter()
events = []
for name, star in zip(names, stars):
    for label, body, step in bodies:
        separation = separation_of(body, star)
        separation.step_days = step
        for year in range(first, last + 1):
            times, values = find_minima(ts.tt(year, 1, 1), ts.tt(year + 1, 1, 1), separation)
            if what == 'occultations':
                for t, value in zip(times, values):
                    if not value < lunar_radius(t):
                        continue
                    p1 = contact(star, t.tt, t.tt - 0.25)
                    p4 = contact(star, t.tt, t.tt + 0.25)
                    sun_up = elevation(sun, p1) >= -0.1 and elevation(sun, p4) >= -0.1
                    star_low = elevation(star, p1) <= 0.1 and elevation(star, p4) <= 0.1
                    if not sun_up and not star_low:
                        events.append((name, label, p1))
            else:
                events += [(name, label, t.tt) for t, value in zip(times, values) if value < math.radians(1.0)]
print(len(events), time.perf_counter() - start)
for name, label, date in events:
    print(name, label, '%.8f' % date)
