#!/usr/bin/python3
# The Earth's planetocentric orbital longitude of the Sun, transcribed with
# Skyfield from the engine's definition, written once into
# orbitallongitudereference.inc beside this script. Run from the checkout:
#   /usr/bin/python3 tests/engine/geometry/reference/make_orbitallongitude_reference.py
# Uses Debian's python3-skyfield and python3-erfa on de405_1959_2060.bsp and the
# C04 polar motion of eopc04_IAU2000.62-now.
#
# At a TT date t (geocentric observer, so no light time to the Earth's centre):
#   n = the pole of the Sun's geometric orbit about the Earth, p x v of the
#       Sun's geometric ICRS position and velocity from the Earth's centre;
#   M = the ICRS to ITRS rotation (Skyfield's itrs frame: IAU 2006 precession,
#       IAU 2000A nutation, Greenwich apparent sidereal time with UT1 = TT -
#       69.184 s, and the C04 polar motion x, y, linearly interpolated);
#   with nb = M n, the obliquity e = acos(nb_z) and the node longitude
#       L = atan2(nb_x, -nb_y) (the ascending node of the Sun's path on the
#       Earth's equator), the Sun's apparent geocentric ICRS position s
#       (light time, deflection, aberration: Skyfield's apparent()) in the frame
#       R1(e) R3(L) M (ERFA's rx and rz: the frame turned by L about z, then by e
#       about x) gives the longitude atan2(y, x).
# The engine also applies the C04 celestial pole offsets dX, dY, which Skyfield
# does not: their effect stays below a milliarcsecond.
import math
import os

import erfa
import numpy as np
from skyfield.api import load
from skyfield.framelib import itrs

here = os.path.dirname(os.path.abspath(__file__))
data = '/work/shared/data'
bsp = os.path.join(data, 'ephemeris', 'de405_1959_2060.bsp')
c04 = os.path.join(data, 'eop', 'eopc04_IAU2000.62-now')

eph = load(bsp)
ts = load.timescale(delta_t=69.184)
earth, sun = eph['earth'], eph['sun']

years, months, days, xs, ys = [], [], [], [], []
with open(c04) as f:
    for line in f:
        fields = line.split()
        if len(fields) >= 16 and fields[0].isdigit() and len(fields[0]) == 4:
            years.append(int(fields[0]))
            months.append(int(fields[1]))
            days.append(int(fields[2]))
            xs.append(float(fields[4]))
            ys.append(float(fields[5]))
rows_tt = ts.utc(np.array(years), np.array(months), np.array(days)).tt
ts.polar_motion_table = (rows_tt, np.array(xs), np.array(ys))


def longitude(t):
    geometric = (sun - earth).at(t)
    h = np.cross(geometric.position.km, geometric.velocity.km_per_s)
    n = h / np.linalg.norm(h)
    m = itrs.rotation_at(t)
    nb = m @ n
    obliquity = math.acos(nb[2])
    length = math.hypot(nb[0], nb[1])
    node = math.atan2(nb[0] / length, -nb[1] / length)
    s = earth.at(t).observe(sun).apparent().position.km
    x = erfa.rx(obliquity, erfa.rz(node, m)) @ s
    return math.atan2(x[1], x[0])


rows = []
whole = 2438396.0  # 1963-10-14
while whole < 2459580.0:  # 2022-01-01
    fraction = 0.3125
    rows.append((whole, fraction, longitude(ts.tt_jd(whole, fraction))))
    whole += 73.0
with open(os.path.join(here, 'orbitallongitudereference.inc'), 'w') as f:
    f.write('// Made by /usr/bin/python3 tests/engine/geometry/reference/make_orbitallongitude_reference.py\n')
    f.write('// (Debian python3-skyfield 1.45 and python3-erfa, de405_1959_2060.bsp, C04 polar motion):\n')
    f.write("// TT date (two parts), the Earth's planetocentric orbital longitude of the Sun in radians.\n")
    for r in rows:
        f.write('{%r, %r, %r},\n' % r)
print(len(rows), 'rows')
