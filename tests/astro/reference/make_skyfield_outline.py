"""Skyfield references of the shadow outline of the eclipse of 2024-04-08 on the ground, on DE405 (the same SPK as
the engine). At seven TT dates (greatest eclipse 2460409.262841075 - 0.06, - 0.02, + 0, + 0.03, + 0.07 day, and
15 s after C1 and 15 s before C2, the roots of the central function w - 1, w = x2 + (y / rho1)2): the Besselian
elements and the auxiliary elements of WGS84 of make_skyfield_elements.py, and, for the umbra and the penumbra, a
transcription of the ground-line formulas: the outline point on the surface at the 24 position angles
k * 15 degrees by the fixed-point iteration on its height (from 0, tolerance 0.01 arcsecond, at most 20
iterations, none when zeta1 < 0), and the two limb crossings of the outline (branches -1 and +1, eleven
iterations of the law of cosines, none when not a number), each converted to the ground (geodetic on WGS84).
At each ground point (height 0): Skyfield's topocentric apparent (airless) separation of the Moon from the Sun
less the sum (penumbra) or the difference (umbra) of their apparent radii asin(R / d) (R 696000 and 1737.4 km),
and the apparent airless altitude of the Sun. UT1 = TT - 69.184 s, no polar motion.
Run: /usr/bin/python3 make_skyfield_outline.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp > skyfieldoutline.inc
(Debian python3-skyfield, python3-numpy)
"""
import math

from skyfield.api import wgs84

# The shared Besselian elements, the central function and its bisection (the same SPK from the command line).
from make_skyfield_elements import besselian as elements, contact, root, ts, earth, sun, moon, RS, RM, RE, F, E2

GREATEST = 2460409.262841075
TOLERANCE = 4.84813681109536e-8


def find_zeta(el, L, tanf, q):
    """(xi, eta1, zeta1) of the outline point at position angle q, or None when it is off the surface."""
    zeta = 0.0
    for k in range(1, 21):
        radius = L - zeta * tanf
        xi = el['x'] - radius * math.sin(q)
        eta1 = (el['y'] - radius * math.cos(q)) / el['rho1']
        w = 1 - xi * xi - eta1 * eta1
        if w < 0 and k > 10:
            return None
        zeta1 = -math.sqrt(-w) if w < 0 else math.sqrt(w)
        new = el['rho2'] * (zeta1 * el['cosd1md2'] - eta1 * el['sind1md2'])
        if w >= 0 and k == 20:
            break
        if abs(new - zeta) < TOLERANCE:
            zeta = new
            break
        zeta = new
    return (xi, eta1, zeta1) if zeta1 >= 0 else None


def limb(el, L, sign):
    """(sin E, cos E, 0) of the limb crossing of the outline on one branch, or None."""
    f = 1.0
    E = 0.0
    for i in range(11):
        c = 1 - (L * L - (el['m'] - f) ** 2) / (2 * el['m'] * f)
        if i < 5:
            c = max(-1.0, min(1.0, c))
        if abs(c) > 1:
            return None
        g = sign * math.acos(c) + el['M']
        E = math.atan2(el['rho1'] * math.sin(g), math.cos(g))
        f = math.sin(E) / math.sin(g)
    return (math.sin(E), math.cos(E), 0.0)


def ground(el, xi, eta1, zeta1):
    phi1 = math.asin(el['cosd1'] * eta1 + el['sind1'] * zeta1)
    H = math.atan2(xi, el['cosd1'] * zeta1 - eta1 * el['sind1'])
    lon = math.remainder(H - el['mu'], 2 * math.pi)
    lat = math.atan2(math.sin(phi1), (1 - F) * math.cos(phi1))
    return lon, lat


def seen(jd, lon, lat, umbra):
    t = ts.tt_jd(jd)
    place = earth + wgs84.latlon(math.degrees(lat), math.degrees(lon), elevation_m=0.0)
    o = place.at(t)
    s, m = o.observe(sun).apparent(), o.observe(moon).apparent()
    rs, rm = math.asin(RS / s.distance().km), math.asin(RM / m.distance().km)
    edge = abs(rm - rs) if umbra else rm + rs
    return m.separation_from(s).radians - edge, s.altaz()[0].radians


central = lambda jd: contact(jd, None)
c1, c2 = root(central, GREATEST - 0.1, GREATEST), root(central, GREATEST, GREATEST + 0.1)
dates = [GREATEST + d for d in (-0.06, -0.02, 0.0, 0.03, 0.07)] + [c1 + 15 / 86400, c2 - 15 / 86400]
print('// /usr/bin/python3 make_skyfield_outline.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp '
      '(Debian python3-skyfield, python3-numpy)')
print('// jd TT, shadow (0 umbra, 1 penumbra), kind (0 outline at k * 15 deg, 1 limb crossing on branch k), k, '
      'found, longitude, latitude (rad), separation less the radii (rad), Sun altitude (rad)')
for jd in dates:
    el = elements(jd)
    for shadow in (0, 1):
        L, tanf = (el['l2'], el['tf2']) if shadow == 0 else (el['l1'], el['tf1'])
        points = [(0, k, find_zeta(el, L, tanf, k * math.pi / 12)) for k in range(24)]
        points += [(1, s, limb(el, L, s)) for s in (-1, 1)]
        for kind, k, p in points:
            if p is None:
                print('{%.9f, %d, %d, %d, 0, 0, 0, 0, 0},' % (jd, shadow, kind, k))
                continue
            lon, lat = ground(el, *p)
            off, alt = seen(jd, lon, lat, shadow == 0)
            print('{%.9f, %d, %d, %d, 1, %.17g, %.17g, %.6e, %.6e},' % (jd, shadow, kind, k, lon, lat, off, alt))
