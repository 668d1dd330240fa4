#!/usr/bin/python3
# Writes tests/engine/positions/reference/moonreference.inc: the geocentric Moon (Moon
# minus Earth, km, ICRF axes) on the DE405 SPK at a few TDB dates, from
# python3-jplephem (an independent reader of the SPK). Run from the checkout:
#   /usr/bin/python3 tests/engine/positions/reference/make_position_references.py
import os
from jplephem.spk import SPK

here = os.path.dirname(os.path.abspath(__file__))
spk = os.path.join(here, '..', '..', '..', '..', '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')
if not os.path.exists(spk):
    spk = '/work/shared/data/ephemeris/de405_1959_2060.bsp'
kernel = SPK.open(spk)

# Two-part TDB dates: whole day, fraction.
dates = [
    (2444239.0, 0.77),      # 1979-12-31
    (2447892.0, 0.3125),    # 1989-12-31
    (2451545.0, 0.3),       # 2000-01-01
    (2455197.0, 0.623),     # 2009-12-31
    (2457388.0, 0.0412),    # 2015-12-31
]

out = os.path.join(here, 'moonreference.inc')
with open(out, 'w') as f:
    f.write('// Made by: /usr/bin/python3 tests/engine/positions/reference/make_position_references.py (Debian: python3-jplephem)\n')
    f.write('// With python3-jplephem on\n')
    f.write('// de405_1959_2060.bsp: TDB date (two parts), geocentric Moon x, y, z in km.\n')
    for d1, d2 in dates:
        moon = kernel[3, 301].compute(d1, d2)
        earth = kernel[3, 399].compute(d1, d2)
        g = moon - earth
        f.write('{%.1f, %.17g, %.17g, %.17g, %.17g},\n' % (d1, d2, g[0], g[1], g[2]))
