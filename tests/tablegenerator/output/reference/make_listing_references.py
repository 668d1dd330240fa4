#!/usr/bin/python3
# Reference events of the catalogue-wide listing tests, written once into
# listingreference.inc beside this script. Run from the checkout:
#   /usr/bin/python3 tests/tablegenerator/output/reference/make_listing_references.py
# Uses Debian's python3-skyfield and python3-numpy on
# ../shared/data/ephemeris/de405_1959_2060.bsp, TT - UT1 fixed at 69.184 s,
# Paris (48.8566 N, 2.3522 E, height 0 on WGS84), no polar motion, apparent
# places (aberration and deflection), no refraction, 2020-01-01 to
# 2030-01-01 TT. The four stars are the Hipparcos new-reduction records of
# the listing tests (epoch J1991.25).
# Rows {kind, code, TT whole day, TT fraction, value}:
# - kind 0: a lunar occultation seen from Paris (topocentric separation of
#   the centres below the sum of the apparent radii, Moon 1737.4 km, Venus
#   6051.8, Mars 3396.19, Jupiter 71492, Saturn 60268 km as pck00010, stars
#   0): the date of P1 (separation equal to the sum, bisection to 1e-4 s),
#   value 1 when the Sun-up rule keeps it (not both Sun elevations at P1 and
#   P4 >= -0.1 rad, not both occulted-object elevations <= 0.1 rad), else 0;
#   code the HIP number or the NAIF code;
# - kind 1: a minimum of the topocentric elongation of the Moon from a star
#   below 1 degree (golden section to 1e-4 s), value the elongation in degrees.
import math
import os

import numpy
from skyfield.api import Star, load, wgs84
from skyfield.units import Angle

here = os.path.dirname(os.path.abspath(__file__))
checkout = os.path.abspath(os.path.join(here, '..', '..', '..', '..'))
bsp = os.path.join(checkout, '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')

eph = load(bsp)
ts = load.timescale(delta_t=69.184)
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
observer = earth + wgs84.latlon(48.8566, 2.3522)
MOON_RADIUS = 1737.4

# HIP, RA, Dec (rad, J1991.25), parallax (mas), pmRA*cos(dec), pmDec (mas/yr).
STARS = [
    (21421, 1.2039281556, 0.2881496922, 48.94, 63.45, -188.94),
    (49669, 2.6545337418, 0.2088669622, 41.13, -248.73, 5.59),
    (65474, 3.5133190198, -0.1948004644, 13.06, -42.35, -30.67),
    (80763, 4.3171059016, -0.4613244918, 5.89, -12.11, -23.30),
]
PLANETS = [(299, 'venus', 6051.8), (499, 'mars barycenter', 3396.19),
           (599, 'jupiter barycenter', 71492.0), (699, 'saturn barycenter', 60268.0)]

targets = []
for hip, ra, dec, plx, pmra, pmdec in STARS:
    star = Star(ra=Angle(radians=ra), dec=Angle(radians=dec), ra_mas_per_year=pmra, dec_mas_per_year=pmdec,
                parallax_mas=plx, epoch=2448349.0625)
    targets.append((hip, star, 0.0))
for code, name, radius in PLANETS:
    targets.append((code, eph[name], radius))


def apparent(body, t):
    return observer.at(t).observe(body).apparent()


def geometry(body, radius, jd):
    """Separation (rad), sum of the apparent radii (rad) at TT dates jd."""
    t = ts.tt_jd(jd)
    m = apparent(moon, t)
    b = apparent(body, t)
    separation = m.separation_from(b).radians
    rm = numpy.arcsin(MOON_RADIUS / m.distance().km)
    rb = numpy.arcsin(radius / b.distance().km) if radius > 0 else 0.0 * rm
    return separation, rm + rb


def elevation(body, jd):
    alt, _, _ = apparent(body, ts.tt_jd(jd)).altaz()
    return alt.radians


def golden_minimum(f, a, b, tolerance):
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
    return (a + b) / 2


def bisect(f, a, b, tolerance):
    fa = f(a)
    while b - a > tolerance:
        m = (a + b) / 2
        fm = f(m)
        if (fm > 0) == (fa > 0):
            a, fa = m, fm
        else:
            b = m
    return (a + b) / 2


start, end = 2458849.5, 2462502.5  # 2020-01-01, 2030-01-01 TT
step = 1.0 / 24.0
grid = numpy.arange(start - step, end + 2 * step, step)
second = 1.0 / 86400.0
rows = []
for code, body, radius in targets:
    # The separation on the hourly grid, a year at a time (memory).
    separation = numpy.concatenate([geometry(body, radius, chunk)[0]
                                    for chunk in numpy.array_split(grid, 10)])
    minima = numpy.nonzero((separation[1:-1] < separation[:-2]) & (separation[1:-1] <= separation[2:]))[0] + 1
    for k in minima:
        if separation[k] > math.radians(1.5):
            continue
        f = lambda jd: float(geometry(body, radius, numpy.array([jd]))[0][0])
        t_min = golden_minimum(f, grid[k - 1], grid[k + 1], 1e-4 * second)
        s_min, r_min = (float(v[0]) for v in geometry(body, radius, numpy.array([t_min])))
        if radius == 0 and s_min < math.radians(1.0) and start <= t_min <= end:
            rows.append((1, code, t_min, math.degrees(s_min)))
        if s_min >= r_min:
            continue
        contact = lambda jd: float(numpy.subtract(*geometry(body, radius, numpy.array([jd])))[0])
        p1 = bisect(contact, t_min - 0.25, t_min, 1e-4 * second)
        p4 = bisect(contact, t_min, t_min + 0.25, 1e-4 * second)
        sun_up = elevation(sun, p1) >= -0.1 and elevation(sun, p4) >= -0.1
        low = elevation(body, p1) <= 0.1 and elevation(body, p4) <= 0.1
        rows.append((0, code, p1, 0.0 if (sun_up or low) else 1.0))

rows.sort(key=lambda r: (r[0], r[2]))
with open(os.path.join(here, 'listingreference.inc'), 'w') as out:
    out.write('// Made by /usr/bin/python3 tests/tablegenerator/output/reference/make_listing_references.py '
              '(Debian python3-skyfield 1.45, python3-numpy): kind, code, TT date, value.\n')
    for kind, code, jd, value in rows:
        whole = math.floor(jd)
        out.write('{%d, %d, %.1f, %.17g, %.17g},\n' % (kind, code, whole, jd - whole, value))
