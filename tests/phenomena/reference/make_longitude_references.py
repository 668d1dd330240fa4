#!/usr/bin/python3
# Reference dates of the sought-longitude phenomena, the elongation-threshold
# visibility and the tangent-plane conjunctions of Jupiter's satellites,
# written once into longitudereference.inc and tangentplanereference.inc
# beside this script. Run from the checkout (both files, or the one named):
#   /usr/bin/python3 tests/phenomena/reference/make_longitude_references.py [longitude|plane]
# Uses Debian's python3-skyfield and python3-erfa on
# ../shared/data/ephemeris/de405_1959_2060.bsp, jup_galilean_1959_2060.bsp and
# ../shared/data/spice/pck00010.tpc.
#
# longitudereference.inc, 1960-01-01 to 2060-01-01 TT, geocentric apparent
# positions (light time, deflection, aberration) on the true ecliptic and
# equinox of date, almanac.find_discrete with its default precision of 1 ms:
# rows {search, body, whole day, fraction, kind} with the search 0 the
# conjunctions with the Sun (kind 0 inferior, 1 superior when the Sun is
# farther / nearer than the planet, 2 for the outer planets), 1 the
# oppositions, 2 the quadratures (longitude of the planet minus the Sun's at
# -90 or +90 degrees; kind 0), 3 the stationary points (the change of the
# planet's longitude over the two minutes around the date changes sign; kind
# 0) and 4 the dates at which the apparent separation of the planet from the
# Sun crosses 15 degrees (kind 0 rising above, 1 falling below; sampled every
# 0.1 day).
#
# tangentplanereference.inc, 2021-06-01 to 2021-07-31 TT, geocentric
# astrometric positions (light time only) of the satellites and Jupiter's
# centre 599: rows {search, first, second, frame, whole day, fraction, kind}.
# Search 0: the zeros of X(first) - X(second) on the plane tangent at Jupiter
# (erfa.tpxes), X turned onto Jupiter's equator by the position angle of its
# pole (erfa.pas; pole from pck00010 at the TDB date), kind 1 (superior) when
# Y(first) > Y(second), else 0; frame 0 the true ecliptic and equinox of date,
# 1 the ICRS. Search 1: the zeros of the ecliptic longitude of the satellite
# minus Jupiter's (true ecliptic of date), kind 0 when Jupiter is farther.
# Both sampled every 0.01 day and refined by bisection to 1e-8 day.
import math
import os
import re
import sys

import erfa
import numpy as np
import skyfield
from skyfield import almanac
from skyfield.api import load
from skyfield.framelib import ecliptic_frame

here = os.path.dirname(os.path.abspath(__file__))
checkout = os.path.abspath(os.path.join(here, '..', '..', '..'))
shared = os.path.join(checkout, '..', 'shared', 'data')

eph = load(os.path.join(shared, 'ephemeris', 'de405_1959_2060.bsp'))
gal = load(os.path.join(shared, 'ephemeris', 'jup_galilean_1959_2060.bsp'))
ts = load.timescale(builtin=True)
earth = eph['earth']
sun = eph['sun']
planets = {199: eph['mercury'], 299: eph['venus'], 499: eph['mars'], 5: eph['jupiter barycenter'],
           6: eph['saturn barycenter']}
TWO_PI = 2 * math.pi


def apparent_ecliptic(body, t):
    lat, lon, dist = earth.at(t).observe(body).apparent().frame_latlon(ecliptic_frame)
    return lon.radians, dist.au


def wrapped(x):
    return (x + math.pi) % TWO_PI - math.pi


parts = sys.argv[1:] or ['longitude', 'plane']
rows = []


def add(search, body, times, kinds):
    for t, k in zip(times, kinds):
        rows.append((search, body, t.whole, t.tt_fraction, int(k)))


if 'longitude' in parts:
    t0 = ts.tt(1960, 1, 1)
    t1 = ts.tt(2060, 1, 1)
    for code, body in planets.items():
        def east_or_west(t, body=body):
            slon, _ = apparent_ecliptic(sun, t)
            plon, _ = apparent_ecliptic(body, t)
            return ((slon - plon) / math.pi % 2.0).astype('int8')
        east_or_west.step_days = 10
        times, _ = almanac.find_discrete(t0, t1, east_or_west)
        slon, sdist = apparent_ecliptic(sun, times)
        plon, pdist = apparent_ecliptic(body, times)
        conjunction = np.abs(wrapped(plon - slon)) < math.pi / 2
        if code in (199, 299):
            kinds = np.where(sdist > pdist, 0, 1)
        else:
            kinds = np.full(len(times), 2)
        add(0, code, times[conjunction], kinds[conjunction])
        add(1, code, times[~conjunction], np.zeros(int((~conjunction).sum())))

        def quadrant(t, body=body):
            slon, _ = apparent_ecliptic(sun, t)
            plon, _ = apparent_ecliptic(body, t)
            return ((plon - slon + math.pi / 2) / math.pi % 2.0).astype('int8')
        quadrant.step_days = 10
        if code in (499, 5):
            times, _ = almanac.find_discrete(t0, t1, quadrant)
            add(2, code, times, np.zeros(len(times)))

        def direct(t, body=body):
            before, _ = apparent_ecliptic(body, ts.tt_jd(t.whole, t.tt_fraction - 1.0 / 1440.0))
            after, _ = apparent_ecliptic(body, ts.tt_jd(t.whole, t.tt_fraction + 1.0 / 1440.0))
            return (wrapped(after - before) > 0).astype('int8')
        direct.step_days = 5
        if code != 6:
            times, _ = almanac.find_discrete(t0, t1, direct)
            add(3, code, times, np.zeros(len(times)))

        def visible(t, body=body):
            e = earth.at(t)
            return (e.observe(body).apparent().separation_from(e.observe(sun).apparent()).degrees > 15.0).astype('int8')
        visible.step_days = 0.1
        if code in (199, 299, 499):
            times, above = almanac.find_discrete(t0, t1, visible)
            add(4, code, times, 1 - above)

    with open(os.path.join(here, 'longitudereference.inc'), 'w') as out:
        out.write('// Made by /usr/bin/python3 tests/phenomena/reference/make_longitude_references.py '
                  '(Debian python3-skyfield %s, python3-erfa %s) on de405_1959_2060.bsp, 1960-2059: ' %
                  (skyfield.__version__, erfa.__version__) +
                  'search, body, TT date (two parts), kind.\n')
        for r in rows:
            out.write('{%d, %d, %.1f, %.17g, %d},\n' % r)
    for search in range(5):
        for code in planets:
            n = sum(1 for r in rows if r[0] == search and r[1] == code)
            if n:
                print('search', search, 'body', code, n)


# ---- Jupiter's satellites on the tangent plane at Jupiter.

def pck_values(path):
    text = open(path).read()
    data = ''.join(re.findall(r'\\begindata(.*?)(?:\\begintext|$)', text, re.S))
    values = {}
    for name, body in re.findall(r'(\w+)\s*=\s*\(([^)]*)\)', data):
        values[name] = [float(v.replace('D', 'E')) for v in body.split()]
    return values


pck = pck_values(os.path.join(shared, 'spice', 'pck00010.tpc'))
jupiter = eph['jupiter barycenter'] + gal[599]
satellites = {code: eph['jupiter barycenter'] + gal[code] for code in (501, 502, 503, 504)}


def jupiter_pole_icrf(t):
    T = (t.tdb - 2451545.0) / 36525.0
    ra0, ra1, _ = pck['BODY599_POLE_RA']
    de0, de1, _ = pck['BODY599_POLE_DEC']
    angles = np.array(pck['BODY5_NUT_PREC_ANGLES']).reshape(-1, 2)
    ra = ra0 + ra1 * T
    de = de0 + de1 * T
    for i, (a, b) in enumerate(angles):
        phase = np.radians(a + b * T)
        ra = ra + pck['BODY599_NUT_PREC_RA'][i] * np.sin(phase)
        de = de + pck['BODY599_NUT_PREC_DEC'][i] * np.cos(phase)
    ra, de = np.radians(ra), np.radians(de)
    return np.array([np.cos(de) * np.cos(ra), np.cos(de) * np.sin(ra), np.sin(de)])


def directions(body, t, frame):
    astrometric = earth.at(t).observe(body)
    if frame == 0:
        lat, lon, dist = astrometric.frame_latlon(ecliptic_frame)
        return lon.radians, lat.radians, dist.au
    ra, dec, dist = astrometric.radec()
    return ra.radians, dec.radians, dist.au


def lonlat(v):
    return np.arctan2(v[1], v[0]), np.arctan2(v[2], np.hypot(v[0], v[1]))


def plane(code, t, frame):
    lp, bp, _ = directions(jupiter, t, frame)
    ls, bs, _ = directions(satellites[code], t, frame)
    xi, eta = erfa.tpxes(ls, bs, lp, bp)
    pole = jupiter_pole_icrf(t)
    if frame == 0:
        pole = np.einsum('ij...,j...->i...', ecliptic_frame.rotation_at(t), pole)
    lpole, bpole = lonlat(pole)
    theta = erfa.pas(lp, bp, lpole, bpole)
    theta = np.where(theta < 0, theta + TWO_PI, theta)
    return xi * np.cos(theta) - eta * np.sin(theta), xi * np.sin(theta) + eta * np.cos(theta)


def zeros(function, start, end):
    # The sign changes of function over [start, end] sampled every 0.01 day,
    # refined together by bisection.
    jd = np.arange(start, end, 0.01)
    v = function(ts.tt_jd(jd))
    i = np.flatnonzero(v[:-1] * v[1:] < 0)
    lo, hi, vlo = jd[i], jd[i + 1], v[i]
    while np.max(hi - lo) > 1e-8:
        mid = (lo + hi) / 2
        vm = function(ts.tt_jd(mid))
        left = vlo * vm < 0
        hi = np.where(left, mid, hi)
        lo = np.where(left, lo, mid)
        vlo = np.where(left, vlo, vm)
    return ts.tt_jd((lo + hi) / 2)


if 'plane' in parts:
    start = ts.tt(2021, 6, 1).tt
    end = ts.tt(2021, 7, 31).tt
    planerows = []
    for frame in (0, 1):
        for a, b in ((501, 502), (501, 503), (503, 504)):
            if frame == 1 and (a, b) != (501, 502):
                continue
            times = zeros(lambda t: plane(a, t, frame)[0] - plane(b, t, frame)[0], start, end)
            ya = plane(a, times, frame)[1]
            yb = plane(b, times, frame)[1]
            for t, k in zip(times, np.where(ya > yb, 1, 0)):
                planerows.append((0, a, b, frame, t.whole, t.tt_fraction, int(k)))
            print('tangent plane', a, b, 'frame', frame, len(times))
    for code in (501, 502):
        def difference(t, code=code):
            ls, _, _ = directions(satellites[code], t, 0)
            lj, _, _ = directions(jupiter, t, 0)
            return wrapped(ls - lj)
        times = zeros(difference, start, end)
        _, _, ds = directions(satellites[code], times, 0)
        _, _, dj = directions(jupiter, times, 0)
        for t, k in zip(times, np.where(dj > ds, 0, 1)):
            planerows.append((1, code, 599, 0, t.whole, t.tt_fraction, int(k)))
        print('longitude', code, len(times))

    with open(os.path.join(here, 'tangentplanereference.inc'), 'w') as out:
        out.write('// Made by /usr/bin/python3 tests/phenomena/reference/make_longitude_references.py '
                  '(Debian python3-skyfield %s, python3-erfa %s) on de405_1959_2060.bsp, jup_galilean_1959_2060.bsp '
                  'and pck00010.tpc, 2021-06-01 to 2021-07-31: search, first, second, frame, TT date (two parts), '
                  'kind.\n' % (skyfield.__version__, erfa.__version__))
        for r in planerows:
            out.write('{%d, %d, %d, %d, %.1f, %.17g, %d},\n' % r)
