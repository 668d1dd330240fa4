#!/usr/bin/python3
# Reference dates of the moon phases and of the Earth's equinoxes and
# solstices, written once into moonphasesreference.inc and
# seasonsreference.inc beside this script. Run from the checkout:
#   /usr/bin/python3 tests/phenomena/reference/make_event_references.py
# Uses Debian's python3-skyfield on ../shared/data/ephemeris/de405_1959_2060.bsp:
# almanac.moon_phases and almanac.seasons (apparent geocentric longitudes on
# the ecliptic of date, IAU 2000B nutation) found by find_discrete with its
# default precision of 1 ms, from 1960-01-01 to 2060-01-01 TT. Each row is the
# TT date in two parts (whole day, fraction) and the kind (moon phases: 0 new
# moon, 1 first quarter, 2 full moon, 3 last quarter; seasons: 0 March
# equinox, 1 June solstice, 2 September equinox, 3 December solstice).
import os

import skyfield
from skyfield import almanac
from skyfield.api import load

here = os.path.dirname(os.path.abspath(__file__))
checkout = os.path.abspath(os.path.join(here, '..', '..', '..'))
bsp = os.path.join(checkout, '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')

eph = load(bsp)
ts = load.timescale(builtin=True)
t0 = ts.tt(1960, 1, 1)
t1 = ts.tt(2060, 1, 1)


def write(name, function, what):
    times, kinds = almanac.find_discrete(t0, t1, function(eph))
    path = os.path.join(here, name)
    with open(path, 'w') as out:
        out.write('// Made by /usr/bin/python3 tests/phenomena/reference/make_event_references.py '
                  '(Debian python3-skyfield %s): almanac.%s on de405_1959_2060.bsp, ' % (skyfield.__version__, what) +
                  '1960-2059, TT date (two parts), kind.\n')
        for t, k in zip(times, kinds):
            out.write('{%.1f, %.17g, %d},\n' % (t.whole, t.tt_fraction, k))
    print(name, len(times))


write('moonphasesreference.inc', almanac.moon_phases, 'moon_phases')
write('seasonsreference.inc', almanac.seasons, 'seasons')
