#!/usr/bin/python3
# Heliocentric osculating elements of Venus (299), the Mars barycentre (4) and
# the Jupiter barycentre (5) from Skyfield's osculating_elements_of
# (python3-skyfield) on de405_1959_2060.bsp: the geometric state of the body
# relative to the Sun at TDB dates, rotated by the ecliptic-of-J2000 matrix of
# the IAU 2006 bias, R3(-psib) R1(phib) R3(gamb) = erfa.fw2m(gamb, phib, psib, 0)
# with gamb = -0.052928", phib = 84381.412819", psib = -0.041775"
# (python3-erfa), and GM = BODY10_GM + BODY<code>_GM of
# data/spice/de405_constants.tpc.
# Writes tests/engine/geometry_time/reference/osculatingreference.inc, per row: code, TDB date (two parts), GM (km^3/s^2), a (km), e, i, omega,
# Omega, M (rad, Skyfield's ranges), periapsis time (TDB, one number, the
# passage before the date), mean motion (deg/day), period (days).
# Usage: /usr/bin/python3 tests/engine/geometry_time/reference/make_osculating_reference.py
import math
import os
import re
import sys

import erfa
from skyfield.api import load
from skyfield.elementslib import osculating_elements_of

here = os.path.dirname(os.path.abspath(__file__))
bsp = os.path.join(here, '..', '..', '..', '..', '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')
constants = os.path.join(here, '..', '..', '..', '..', 'data', 'spice', 'de405_constants.tpc')

text = open(constants).read()
gm = {int(m.group(1)): float(m.group(2))
      for m in re.finditer(r'BODY(\d+)_GM\s*=\s*([-+0-9.Ee]+)', text)}

arcsec = math.pi / 648000
matrix = erfa.fw2m(-0.052928 * arcsec, 84381.412819 * arcsec, -0.041775 * arcsec, 0.0)

eph = load(bsp)
ts = load.timescale(builtin=True)
sun = eph['sun']
bodies = {299: eph['venus'], 4: eph['mars barycenter'], 5: eph['jupiter barycenter']}

# Dates spread over the file's span, with times of day.
dates = [(2437000.0, 0.125), (2442000.0, 0.5), (2447500.0, 0.75), (2451545.0, 0.0),
         (2455000.0, 0.3125), (2459000.0, 0.9), (2463000.0, 0.6), (2468000.0, 0.2)]

rows = []
for code, body in bodies.items():
    mu = gm[10] + gm[code]
    for whole, fraction in dates:
        t = ts.tdb_jd(whole, fraction)
        position = (body - sun).at(t)
        el = osculating_elements_of(position, reference_frame=matrix, gm_km3_s2=mu)
        rows.append((code, whole, fraction, mu, float(el.semi_major_axis.km), float(el.eccentricity),
                     float(el.inclination.radians), float(el.argument_of_periapsis.radians),
                     float(el.longitude_of_ascending_node.radians), float(el.mean_anomaly.radians),
                     float(el.periapsis_time.tdb), float(el.mean_motion_per_day.degrees),
                     float(el.period_in_days)))

out = os.path.join(here, 'osculatingreference.inc')
with open(out, 'w') as f:
    f.write('// Made by: /usr/bin/python3 tests/engine/geometry_time/reference/make_osculating_reference.py (Debian: python3-skyfield python3-erfa)\n')
    f.write('// With python3-skyfield 1.45\n')
    f.write('// (osculating_elements_of) on de405_1959_2060.bsp and python3-erfa (fw2m).\n')
    f.write('// The ecliptic matrix is erfa.fw2m(gamb, phib, psib, 0). Per row: code, TDB\n')
    f.write('// date (two parts), GM, a (km), e, i, omega, Omega, M (rad), periapsis time\n')
    f.write('// (TDB), mean motion (deg/day), period (days).\n')
    for r in rows:
        f.write('{%d, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r, %r},\n' % r)
print(len(rows), 'rows', file=sys.stderr)
