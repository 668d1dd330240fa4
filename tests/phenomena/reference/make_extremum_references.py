#!/usr/bin/python3
# Reference dates of distance, latitude, equation-of-time and elongation
# extrema and of the Moon's nodes, written once into the .inc files named
# below, beside this script. Run from the checkout:
#   /usr/bin/python3 tests/phenomena/reference/make_extremum_references.py
# Uses Debian's python3-skyfield (and python3-numpy) on
# ../shared/data/ephemeris/de405_1959_2060.bsp. Every row starts with the TT
# date in two parts (whole day, fraction) and the kind (0 minimum or
# ascending, 1 maximum or descending), then the value named in the file's
# first line.
import os
import sys

import numpy as np
import skyfield
from skyfield.api import load
from skyfield.framelib import ecliptic_frame
from skyfield.searchlib import find_discrete

here = os.path.dirname(os.path.abspath(__file__))
checkout = os.path.abspath(os.path.join(here, '..', '..', '..'))
bsp = os.path.join(checkout, '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')

eph = load(bsp)
ts = load.timescale(builtin=True)
earth, moon, sun = eph['earth'], eph['moon'], eph['sun']
mercury, venus = eph['mercury'], eph['venus']
t1960, t2060 = ts.tt(1960, 1, 1), ts.tt(2060, 1, 1)
t2000, t2010 = ts.tt(2000, 1, 1), ts.tt(2010, 1, 1)
MINUTE = 1.0 / 1440
# Optional file names on the command line: write only those.
only = set(sys.argv[1:])


def write(name, what, make):
    if only and name not in only:
        return
    rows = make()
    with open(os.path.join(here, name), 'w') as out:
        out.write('// Made by /usr/bin/python3 tests/phenomena/reference/make_extremum_references.py '
                  '(Debian python3-skyfield %s) on de405_1959_2060.bsp: %s.\n' % (skyfield.__version__, what))
        for t, kind, value in rows:
            out.write('{%.1f, %.17g, %d, %.17g},\n' % (t.whole, t.tt_fraction, kind, value))
    print(name, len(rows))


def range_rate_zeros(body, start, end):
    # Minimum where r . v turns from negative to positive (find_discrete
    # reports the new value: 1 a minimum, 0 a maximum).
    def receding(t):
        p = earth.at(t).observe(body)
        return (np.einsum('i...,i...', p.position.km, p.velocity.km_per_s) > 0).astype(int)
    receding.step_days = 1.0 / 24
    times, values = find_discrete(start, end, receding, epsilon=0.001 / 86400)
    distances = earth.at(times).observe(body).distance().km
    return [(t, 0 if v == 1 else 1, d) for t, v, d in zip(times, values, distances)]


def extrema(start, end, f, step, epsilon=0.001 / 86400, h=MINUTE):
    # The zeros of the derivative (central difference over +-h days) by
    # find_discrete on its sign (find_minima and find_maxima wander on the
    # flat top of a solstice): 1 after a minimum, 0 after a maximum.

    def rising(t):
        later = ts.tt_jd(t.whole, t.tt_fraction + h)
        earlier = ts.tt_jd(t.whole, t.tt_fraction - h)
        return (f(later) - f(earlier) > 0).astype(int)
    rising.step_days = step
    times, values = find_discrete(start, end, rising, epsilon=epsilon)
    return [(t, 0 if v == 1 else 1, float(f(t))) for t, v in zip(times, values)]


write('lunarapsidesreference.inc',
      'zeros of the range rate of earth.at(t).observe(moon) by find_discrete (1 h step, epsilon 1 ms), '
      '1960-2059, then the distance in km',
      lambda: range_rate_zeros(moon, t1960, t2060))
write('solarapsidesreference.inc',
      'zeros of the range rate of earth.at(t).observe(sun) by find_discrete (1 h step, epsilon 1 ms), '
      '1960-2059, then the distance in km',
      lambda: range_rate_zeros(sun, t1960, t2060))


def sun_declination(t):
    return earth.at(t).observe(sun).apparent().radec()[1].radians


def moon_ecliptic_latitude(t):
    return earth.at(t).observe(moon).apparent().ecliptic_latlon()[0].radians


write('sundeclinationreference.inc',
      'zeros of the rate (+-1 min central difference) by find_discrete (step 1 day, epsilon 1 ms) of the apparent GCRS declination of the Sun '
      'from the geocentre, 2000-2009, then the declination in rad',
      lambda: extrema(t2000, t2010, sun_declination, 1.0))
write('moonlatitudereference.inc',
      'zeros of the rate (+-1 min central difference) by find_discrete (step 1 day, epsilon 1 ms) of the apparent J2000 ecliptic latitude of the '
      'Moon from the geocentre, 2000-2009, then the latitude in rad',
      lambda: extrema(t2000, t2010, moon_ecliptic_latitude, 1.0))


def equation_of_time(t):
    # Mean minus apparent solar hour angle at Greenwich: -((GAST - RA of
    # date) - (2 pi f - pi)), f the UT1 fraction of the day from midnight,
    # brought into [-pi, pi).
    ra = earth.at(t).observe(sun).apparent().radec(epoch='date')[0].radians
    gast = t.gast / 12 * np.pi
    # From the two parts of the date (whole part at noon or at midnight): a
    # single float Julian day loses the precision the extremum needs.
    f = np.mod(np.mod(t.whole - 0.5, 1.0) + t.ut1_fraction, 1.0)
    e = -((gast - ra) - (2 * np.pi * f - np.pi))
    return np.mod(e + np.pi, 2 * np.pi) - np.pi


write('equationoftimereference.inc',
      'zeros of the rate (+-1 h central difference: the sidereal time is too noisy over +-1 min) by find_discrete (step 1 day, epsilon 1 ms) of the equation of time from Skyfield GAST and '
      'the apparent right ascension of date of the Sun from the geocentre, 1960-2059, then the value in rad',
      lambda: extrema(t1960, t2060, equation_of_time, 1.0, h=1.0 / 24))


# The maxima only, and none below 1 degree: the deflection by the Sun of a
# planet behind the solar disc (Venus, 2016-06-06, 55") makes a spurious one.
def elongation(planet):
    def f(t):
        e = earth.at(t)
        return e.observe(planet).apparent().separation_from(e.observe(sun).apparent()).degrees
    return f


for name, planet in (('mercury', mercury), ('venus', venus)):
    write('%selongationreference.inc' % name,
          'maxima: zeros of the rate (+-1 min central difference) by find_discrete (step 1 day, epsilon 1 ms) of the apparent separation of '
          '%s and the Sun from the geocentre, 1960-2059, then the separation in degrees' % name.capitalize(),
          lambda planet=planet: [r for r in extrema(t1960, t2060, elongation(planet), 1.0) if r[1] == 1 and r[2] > 1])


def moon_north(t):
    lat = (moon - earth).at(t).frame_latlon(ecliptic_frame)[0].radians
    return (lat > 0).astype(int)


moon_north.step_days = 1.0


def moon_nodes():
    times, values = find_discrete(t1960, t2060, moon_north, epsilon=0.001 / 86400)
    longitudes = (moon - earth).at(times).frame_latlon(ecliptic_frame)[1].radians
    return [(t, 0 if v == 1 else 1, lon) for t, v, lon in zip(times, values, longitudes)]


write('moonnodesreference.inc',
      'find_discrete (step 1 day, epsilon 1 ms) on the sign of the geometric latitude of the Moon from the '
      'geocentre in ecliptic_frame, 1960-2059, then the longitude in rad, in [0, 2 pi)',
      moon_nodes)
