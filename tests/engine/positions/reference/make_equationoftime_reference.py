#!/usr/bin/python3
# Equation of time over 2000 from Skyfield (python3-skyfield) on
# de405_1959_2060.bsp, with UT1 = TT - 69.184 s: mean minus apparent solar
# time, E = -(H_app - H_mean), H_app = GAST - RA of date of the apparent Sun
# (geocentric), H_mean = 2 pi frac(JD_UT1 - 0.5) - pi, brought into [-pi, pi).
# Writes tests/engine/positions/reference/equationoftimereference.inc:
# TT date (two parts), E in radians.
# Usage: /usr/bin/python3 tests/engine/positions/reference/make_equationoftime_reference.py
import math
import os
import sys
from skyfield.api import load

here = os.path.dirname(os.path.abspath(__file__))
bsp = os.path.join(here, '..', '..', '..', '..', '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')
eph = load(bsp)
ts = load.timescale(delta_t=69.184)
earth, sun = eph['earth'], eph['sun']

rows = []
# Every second day of 2000 at 12:00 TT and at 03:00 TT on the odd days.
for day in range(0, 366):
    whole = 2451544.0 + day
    fraction = 0.0 if day % 2 == 0 else 0.625
    t = ts.tt_jd(whole, fraction)
    ra, dec, _ = earth.at(t).observe(sun).apparent().radec(epoch='date')
    gast = t.gast * math.pi / 12
    h_app = gast - ra.radians
    ut1 = whole + fraction - 69.184 / 86400.0 - 0.5
    f = ut1 - math.floor(ut1)
    h_mean = 2 * math.pi * f - math.pi
    e = -(h_app - h_mean)
    while e >= math.pi:
        e -= 2 * math.pi
    while e < -math.pi:
        e += 2 * math.pi
    rows.append((whole, fraction, e))

out = os.path.join(here, 'equationoftimereference.inc')
with open(out, 'w') as f:
    f.write('// Made by: /usr/bin/python3 tests/engine/positions/reference/make_equationoftime_reference.py (Debian: python3-skyfield)\n')
    f.write('// With python3-skyfield on\n')
    f.write('// de405_1959_2060.bsp, UT1 = TT - 69.184 s: TT date (two parts), equation of\n')
    f.write('// time (mean minus apparent) in radians.\n')
    for r in rows:
        f.write('{%r, %r, %r},\n' % r)
print(len(rows), 'rows', file=sys.stderr)
