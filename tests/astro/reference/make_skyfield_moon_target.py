"""Skyfield references of the occultations of the Sun by the Earth over the Moon (the Moon the target, a sphere
of 1737.4 km): the lunar eclipses of 2022 as the geometry of the two discs seen from the Moon's centre, on
DE405 (the same SPK as the engine), without any enlargement of the Earth's shadow.

Seen from the Moon's centre with light time (Skyfield's observe; the aberration of the two directions, which
lie together during an eclipse, cancels in their separation): S the Sun, M the Earth. The shadow axis runs
from S through M; m is the Moon's distance from it and l1, l2 the radii of the penumbral and umbral cones on
the plane through the Moon (radii of pck00010: Sun 696000, Earth 6378.1366 km). The contacts of the whole
Moon: P1, P4 where m = l1 + R, U1, U4 where m = |l2| + R, U2, U3 where m = |l2| - R (0 when there is none);
the greatest phase at the minimum of the Sun - Earth separation (golden section to 1e-8 day), contacts by
bisection (60 halvings) from the greatest phase outwards in minute steps.
Run: /usr/bin/python3 make_skyfield_moon_target.py ../../../../shared/data > skyfieldmoontarget.inc
(Debian python3-skyfield, python3-numpy)
"""
import math
import sys

import numpy as np
from skyfield.api import load

sys.path.insert(0, __file__.rsplit('/', 1)[0])
from make_skyfield_elements import golden, root  # noqa: E402

ts = load.timescale(builtin=True)
eph = load(sys.argv[1] + '/ephemeris/de405_1959_2060.bsp')
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
RS, RE, R = 696000.0, 6378.1366, 1737.4
T0, T1 = 2459580.5, 2459945.5  # 2022 (TT)


def seen(jd):
    at = moon.at(ts.tt_jd(jd))
    return at.observe(sun).position.km, at.observe(earth).position.km


def separation(jd):
    S, M = seen(jd)
    return math.acos(max(-1.0, min(1.0, float(S @ M) / (np.linalg.norm(S) * np.linalg.norm(M)))))


def cone(jd):
    """(m, l1, l2) in km on the plane through the Moon's centre perpendicular to the axis."""
    S, M = seen(jd)
    SM = M - S
    G = np.linalg.norm(SM)
    u = SM / G
    z = -float(M @ u)
    m = np.linalg.norm(-M - z * u)
    sin1, sin2 = (RS + RE) / G, (RS - RE) / G
    cos1, cos2 = math.sqrt(1 - sin1 ** 2), math.sqrt(1 - sin2 ** 2)
    return m, RE / cos1 + z * sin1 / cos1, RE / cos2 - z * sin2 / cos2


def contact(h, g, direction):
    """The first zero of h from g in direction (-1, +1): minute steps until h turns positive, then bisection;
    0 when h is not negative at g."""
    if h(g) >= 0:
        return 0.0
    step = direction / 1440
    t = g
    while h(t + step) < 0:
        t += step
    return root(h, t, t + step) if direction > 0 else root(h, t + step, t)


print("// /usr/bin/python3 tests/astro/reference/make_skyfield_moon_target.py ../shared/data"
      " (Debian python3-skyfield, python3-numpy)")
print("// greatest, P1, U1, U2, U3, U4, P4 (JD TT, 0 when none)")
grid = np.arange(T0, T1, 0.25)
values = [separation(t) for t in grid]
for k in range(1, len(grid) - 1):
    if not (values[k] <= values[k - 1] and values[k] < values[k + 1]):
        continue
    g = golden(separation, grid[k - 1], grid[k + 1], 1e-8)
    m, l1, l2 = cone(g)
    if m >= l1 + R:
        continue
    outer = lambda t: (lambda c: c[0] - c[1] - R)(cone(t))
    umbra_out = lambda t: (lambda c: c[0] - abs(c[2]) - R)(cone(t))
    umbra_in = lambda t: (lambda c: c[0] - abs(c[2]) + R)(cone(t))
    row = [g, contact(outer, g, -1), contact(umbra_out, g, -1), contact(umbra_in, g, -1),
           contact(umbra_in, g, 1), contact(umbra_out, g, 1), contact(outer, g, 1)]
    print("{" + ", ".join("%.9f" % x for x in row) + "},")
