#!/usr/bin/python3
# The conjunctions with the Sun of Mercury, Venus, Mars, Jupiter and Saturn and
# the oppositions of Mars, Jupiter and Saturn, 1960-2059, by Skyfield's
# almanac.oppositions_conjunctions (geocentric apparent longitudes on the J2000
# ecliptic, ecliptic_latlon()) on de405_1959_2060.bsp, with the kind of Venus's
# conjunctions by the distances (inferior when Venus is the nearer), into
# conjunctionreference.inc: body, TT date (two parts), kind (0 inferior,
# 1 superior, 2 conjunction, 3 opposition).
#   /usr/bin/python3 tests/tablegenerator/output/reference/make_conjunction_references.py ../shared/data/ephemeris/de405_1959_2060.bsp
import os
import sys

import skyfield
from skyfield import almanac
from skyfield.api import load

here = os.path.dirname(os.path.abspath(__file__))
eph = load(sys.argv[1])
ts = load.timescale(builtin=True)
t0 = ts.tt(1960, 1, 1)
t1 = ts.tt(2060, 1, 1)
earth, sun = eph['earth'], eph['sun']
bodies = {199: 'mercury', 299: 'venus', 499: 'mars', 5: 'jupiter barycenter', 6: 'saturn barycenter'}
rows = []
for code, name in bodies.items():
    body = eph[name]
    times, kinds = almanac.find_discrete(t0, t1, almanac.oppositions_conjunctions(eph, body))
    for t in times:
        # The function's value tells the side it goes to, not the event: the
        # longitude difference tells a conjunction (near 0) from an opposition.
        e = earth.at(t)
        _, lon, pdist = e.observe(body).apparent().ecliptic_latlon()
        _, slon, sdist = e.observe(sun).apparent().ecliptic_latlon()
        difference = (lon.degrees - slon.degrees + 180.0) % 360.0 - 180.0
        if abs(difference) > 90.0:
            kind = 3
        elif code in (199, 299):
            kind = 0 if pdist.au < sdist.au else 1
        else:
            kind = 2
        rows.append((code, t.whole, t.tt_fraction, kind))
with open(os.path.join(here, 'conjunctionreference.inc'), 'w') as out:
    out.write('// Made by /usr/bin/python3 tests/tablegenerator/output/reference/make_conjunction_references.py '
              '(Debian python3-skyfield %s) on de405_1959_2060.bsp: almanac.oppositions_conjunctions 1960-2059, '
              'body, TT date (two parts), kind (0 inferior, 1 superior, 2 conjunction, 3 opposition).\n'
              % skyfield.__version__)
    for r in rows:
        out.write('{%d, %.1f, %.17g, %d},\n' % r)
print(len(rows))
