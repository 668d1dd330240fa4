"""Skyfield references of the Besselian elements (Sun source, Moon at its centre, Earth target), on DE405
(the same SPK as the engine): at eight TT dates over each of five eclipses of 2017-2024 (one partial), the apparent geocentric
positions of the Sun and the Moon in the true equator and equinox of date and, from them, the elements by
the formulas of the geometry (radii of pck00010: Sun 696000, Moon 1737.4, Earth 6378.1366 km; the distance
r of the Moon in Earth radii, the length of its geometric geocentric position at the light-time-retarded
date, the vector whose aberrated direction is the Moon's apparent direction); mu = GAST - a with
UT1 = TT - 69.184 s. Then the contacts P1, P4 (the penumbral external function) and C1, C2 (the central
function, ellipsoid WGS84) of the five eclipses: the sign change in the window of 4 hours before or after
the greatest eclipse sampled every 0.02 day, bisected to 1e-9 day (0 when there is none).
Run: /usr/bin/python3 make_skyfield_elements.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp > skyfieldelements.inc
(Debian python3-skyfield, python3-numpy)
With "century" and the Swiss Ephemeris list swe_solar_eclipses.inc after the SPK, the contacts P1, P4, C1, C2
of every solar eclipse of 2001-2030 the same way, each around Skyfield's own greatest eclipse: the minimum of
the apparent geocentric Sun-Moon separation within 10 minutes of Swiss Ephemeris's maximum (UT + 69.184 s),
by golden section to 1e-8 day:
/usr/bin/python3 make_skyfield_elements.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp century \
    swe_solar_eclipses.inc > skyfieldcontacts20012030.inc
"""
import math
import sys

import numpy as np
from skyfield.api import load
from skyfield.framelib import true_equator_and_equinox_of_date as tod

ts = load.timescale()
ts.delta_t_function = lambda tt: np.asarray(tt) * 0.0 + 69.184
# The SPK, or a shared data folder holding it (as the mutual-event script is given).
eph = load(sys.argv[1] if sys.argv[1].endswith('.bsp') else sys.argv[1] + '/ephemeris/de405_1959_2060.bsp')
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
RS, RM, RE = 696000.0, 1737.4, 6378.1366

GREATEST = (2460409.262841075, 2460232.250468148, 2460054.679122565, 2459877.959209204, 2457987.268525518)
F = 0.0033528106647474805  # WGS84
E2 = 2 * F - F * F


def besselian(jd):
    """The Besselian elements at TT jd with the auxiliary elements of WGS84, by name."""
    t = ts.tt_jd(jd)
    e = earth.at(t)
    S = np.array(e.observe(sun).apparent().frame_xyz(tod).km)
    M = np.array(e.observe(moon).apparent().frame_xyz(tod).km)
    G = np.linalg.norm(S - M)
    sf1, sf2 = (RS + RM) / G, (RS - RM) / G
    tf1 = abs(sf1) / math.sqrt(1 - sf1 * sf1)
    tf2 = -abs(sf2) / math.sqrt(1 - sf2 * sf2)
    s = np.linalg.norm(S)
    u, v = -S / s, (M - S) / G
    zkm = s * math.cos(math.acos(max(-1.0, min(1.0, float(u @ v))))) - G
    l1 = (RM / sf1 + zkm) * tf1 / RE
    l2 = (zkm - RM / sf2) * tf2 / RE
    A = S - M
    a, d = math.atan2(A[1], A[0]), math.atan2(A[2], math.hypot(A[0], A[1]))
    alpha, delta = math.atan2(M[1], M[0]), math.atan2(M[2], math.hypot(M[0], M[1]))
    # The Moon's geometric geocentric position at the light-time-retarded date, whose aberrated direction is M.
    te = ts.tt_jd(jd - e.observe(moon).light_time)
    r = np.linalg.norm(moon.at(te).position.km - earth.at(te).position.km) / RE
    x = r * math.cos(delta) * math.sin(alpha - a)
    y = r * (math.cos(d) * math.sin(delta) - math.sin(d) * math.cos(delta) * math.cos(alpha - a))
    mu = t.gast / 12 * math.pi - a
    rho1 = math.sqrt(1 - E2 * math.cos(d) ** 2)
    rho2 = math.sqrt(1 - E2 * math.sin(d) ** 2)
    return dict(x=x, y=y, d=d, mu=mu, l1=l1, l2=l2, tf1=tf1, tf2=tf2, rho1=rho1, rho2=rho2,
                cosd1=(1 - F) * math.cos(d) / rho1, sind1=math.sin(d) / rho1,
                cosd1md2=(1 - F) / (rho1 * rho2), sind1md2=E2 * math.sin(d) * math.cos(d) / (rho1 * rho2),
                m=math.hypot(x, y), M=math.atan2(x, y))


def elements(jd):
    el = besselian(jd)
    return el['x'], el['y'], el['d'], el['mu'], el['l1'], el['l2']


def contact(jd, L):
    """w - (1 + L sqrt(w) / m)2 with w = x2 + (y / rho1)2 (L None: the central function w - 1)."""
    x, y, d, mu, l1, l2 = elements(jd)
    e2 = 2 * F - F * F
    rho1 = math.sqrt(1 - e2 * math.cos(d) ** 2)
    w = x * x + (y / rho1) ** 2
    if L is None:
        return w - 1
    L = l1 if L == 'l1' else L
    return w - (1 + L * math.sqrt(w) / math.hypot(x, y)) ** 2


def root(f, a, b):
    """The sign change of f in [a, b] by 60 bisections (to the spacing of the doubles for spans up to days)."""
    fa = f(a)
    for _ in range(60):
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm < 0) == (fa < 0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def contacts(greatest, L, after):
    """The root of the window of 4 hours before (or after) greatest, sampled every 0.02 day; 0 when none."""
    f = lambda jd: contact(jd, L)
    n = int(round((4 / 24) / 0.02))
    grid = [greatest + (k * 0.02 if after else -k * 0.02) for k in range(n + 1)] + [greatest + (4 / 24 if after else -4 / 24)]
    for a, b in zip(grid, grid[1:]):
        if (f(a) < 0) != (f(b) < 0):
            return root(f, min(a, b), max(a, b))
    return 0.0


def separation(jd):
    e = earth.at(ts.tt_jd(jd))
    return e.observe(sun).apparent().separation_from(e.observe(moon).apparent()).radians


def golden(f, a, b, tolerance):
    """The minimum of f in [a, b] by golden section until the bracket is at most tolerance wide."""
    g = (math.sqrt(5) - 1) / 2
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = f(c), f(d)
    while b - a > tolerance:
        if fc < fd:
            b, d, fd = d, c, fc
            c = b - g * (b - a)
            fc = f(c)
        else:
            a, c, fc = c, d, fd
            d = a + g * (b - a)
            fd = f(d)
    return 0.5 * (a + b)


def greatest_near(jd):
    """The minimum of the separation in [jd - 10 min, jd + 10 min] by golden section to 1e-8 day."""
    return golden(separation, jd - 10 / 1440, jd + 10 / 1440, 1e-8)


def print_contacts(dates):
    for greatest in dates:
        p1, p4 = contacts(greatest, 'l1', False), contacts(greatest, 'l1', True)
        c1, c2 = contacts(greatest, None, False), contacts(greatest, None, True)
        print('{%.9f, {%.9f, %.9f, %.9f, %.9f}},' % (greatest, p1, p4, c1, c2))


if __name__ == '__main__':
    if len(sys.argv) > 2 and sys.argv[2] == 'century':
        print('// /usr/bin/python3 make_skyfield_elements.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp '
              'century swe_solar_eclipses.inc (Debian python3-skyfield, python3-numpy)')
        with open(sys.argv[3]) as f:
            maxima = [float(line.strip().strip('{},').split(',')[1]) for line in f if line.startswith('{')]
        # 2001-01-01 to 2031-01-01, UT.
        print_contacts([greatest_near(jd + 69.184 / 86400) for jd in maxima if 2451910.5 <= jd < 2462867.5])
        sys.exit(0)

    print('// /usr/bin/python3 make_skyfield_elements.py ../../../../shared/data/ephemeris/de405_1959_2060.bsp '
          '(Debian python3-skyfield, python3-numpy)')
    print('#ifdef SKYFIELD_ELEMENTS')
    for greatest in GREATEST:
        for k in range(8):
            jd = greatest - 0.14 + 0.04 * k
            print('{%.9f, %.17g, %.17g, %.17g, %.17g, %.17g, %.17g},' % ((jd,) + elements(jd)))
    print('#endif')
    print('#ifdef SKYFIELD_CONTACTS')
    print_contacts(GREATEST)
    print('#endif')
