#!/usr/bin/python3
# Reference values for the engine's geometry queries, written once into
# tests/engine/geometry/reference/*.inc. Run from the checkout:
#   /usr/bin/python3 tests/engine/geometry/reference/make_geometry_references.py
# Uses Debian's python3-skyfield, python3-jplephem and python3-erfa on
# de405_1959_2060.bsp and the lunar binary PCK lunar_de403s_pa_v0.bpc.
#
# illuminationreference.inc: geocentric observer, light time the only
#   correction, daily over 2020 at 07:12 TT: the phase angle of the Moon, Venus
#   and Mars (the angle at the body, seen at t - tau, between the Earth's
#   centre at t and the Sun seen from the body at t - tau) and the Moon-Sun
#   elongation (Skyfield's separation_from of the two astrometric positions)
#   and the Moon's light-time corrected distance.
#   The phase is computed twice, from the vectors with an atan2 formula and
#   with separation_from; the script stops if they differ by 1e-12 rad.
# seasonsreference.inc: Skyfield's almanac.seasons 1960-2059 (TT dates, index
#   0 March equinox, 1 June solstice, 2 September equinox, 3 December solstice).
# moonsubobserverreference.inc: the Moon's geocentric sub-observer point
#   2000-2010 from jplephem alone: tau iterated on |Moon(t - tau) - Earth(t)| / c,
#   the Earth-minus-Moon vector rotated with R3(w) R1(theta) R3(phi) of the PCK's
#   Euler angles at t - tau; planetocentric longitude and latitude. TDB = TT +
#   erfa.dtdb at the geocentre.
import math
import os
import sys

import erfa
import numpy as np
from jplephem.pck import PCK
from jplephem.spk import SPK
from skyfield import almanac
from skyfield.api import load

here = os.path.dirname(os.path.abspath(__file__))
outdir = here
MADE_BY = ('// Made by: /usr/bin/python3 tests/engine/geometry/reference/make_geometry_references.py'
           ' (Debian: python3-skyfield python3-jplephem python3-erfa python3-numpy)\n')
data = os.path.join(here, '..', '..', '..', '..', '..', 'shared', 'data')
bsp = os.path.join(data, 'ephemeris', 'de405_1959_2060.bsp')
bpc = os.path.join(data, 'spice', 'lunar_de403s_pa_v0.bpc')
C = 299792.458  # km/s

eph = load(bsp)
ts = load.timescale(delta_t=69.184)
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
bodies = {301: moon, 299: eph['venus'], 499: eph['mars']}


def angle(a, b):
    # Robust angle between two vectors.
    a = np.asarray(a) / np.linalg.norm(a)
    b = np.asarray(b) / np.linalg.norm(b)
    return 2 * math.atan2(np.linalg.norm(a - b), np.linalg.norm(a + b))


def illumination():
    rows = []
    for day in range(366):
        whole, fraction = 2458849.0 + day, 0.8  # 2020-01-01 07:12 TT onwards
        t = ts.tt_jd(whole, fraction)
        e = earth.at(t)
        row = [whole, fraction]
        for code in (301, 299, 499):
            target = bodies[code]
            astrometric = e.observe(target)
            tau = astrometric.light_time
            tb = ts.tdb_jd(t.whole, t.tdb_fraction - tau)
            from_target = target.at(tb).observe(sun)
            to_observer = -astrometric.position.km
            by_vectors = angle(to_observer, from_target.position.km)
            by_skyfield = from_target.separation_from(-astrometric).radians
            if abs(by_vectors - by_skyfield) > 1e-12:
                sys.exit('phase mismatch %r %r' % (by_vectors, by_skyfield))
            row.append(by_vectors)
        row.append(e.observe(moon).separation_from(e.observe(sun)).radians)
        row.append(e.observe(moon).distance().km)
        rows.append(row)
    with open(os.path.join(outdir, 'illuminationreference.inc'), 'w') as f:
        f.write(MADE_BY)
        f.write('// (python3-skyfield 1.45 on\n')
        f.write('// de405_1959_2060.bsp): TT date (two parts), geocentric phase angle of the\n')
        f.write('// Moon, Venus and Mars and the Moon-Sun elongation in radians, light time only,\n')
        f.write('// and the light-time corrected distance of the Moon in km.\n')
        for r in rows:
            f.write('{%r, %r, %r, %r, %r, %r, %r},\n' % tuple(r))


def seasons():
    t0 = ts.tt(1960, 1, 1)
    t1 = ts.tt(2060, 1, 1)
    times, events = almanac.find_discrete(t0, t1, almanac.seasons(eph))
    with open(os.path.join(outdir, 'seasonsreference.inc'), 'w') as f:
        f.write(MADE_BY)
        f.write('// python3-skyfield 1.45\n')
        f.write('// almanac.seasons on de405_1959_2060.bsp, 1960-2059: TT date (two parts),\n')
        f.write('// season (0 March equinox, 1 June solstice, 2 September equinox, 3 December).\n')
        for t, ev in zip(times, events):
            f.write('{%r, %r, %d},\n' % (float(t.whole), float(t.tt_fraction), int(ev)))
    return len(times)


def r1(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[1, 0, 0], [0, c, s], [0, -s, c]])


def r3(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])


def moon_sub_observer():
    spk = SPK.open(bsp)
    pck = PCK.open(bpc)
    segment = pck.segments[0]

    def bary(code, d1, d2):
        if code == 301:
            return spk[0, 3].compute(d1, d2) + spk[3, 301].compute(d1, d2)
        return spk[0, 3].compute(d1, d2) + spk[3, 399].compute(d1, d2)

    rows = []
    whole = 2451545.0
    while whole < 2455197.5:  # 2000-01-01 to 2010-01-01
        fraction = 0.15625
        tdb2 = fraction + erfa.dtdb(whole, fraction, 0.0, 0.0, 0.0, 0.0) / 86400.0
        observer = bary(399, whole, tdb2)
        tau = 0.0
        for _ in range(20):
            v = observer - bary(301, whole, tdb2 - tau)
            tau = np.linalg.norm(v) / C / 86400.0
        v = observer - bary(301, whole, tdb2 - tau)
        phi, theta, w = segment.compute(whole, tdb2 - tau, derivative=False)
        m = r3(w) @ r1(theta) @ r3(phi)
        b = m @ v
        rows.append((whole, fraction, math.atan2(b[1], b[0]), math.atan2(b[2], math.hypot(b[0], b[1]))))
        whole += 29.0
    with open(os.path.join(outdir, 'moonsubobserverreference.inc'), 'w') as f:
        f.write(MADE_BY)
        f.write('// (python3-jplephem 2.18 on\n')
        f.write('// de405_1959_2060.bsp and lunar_de403s_pa_v0.bpc): TT date (two parts),\n')
        f.write('// planetocentric longitude and latitude (rad) of the geocentric sub-observer\n')
        f.write('// point of the Moon, light time only, principal-axes frame of the PCK.\n')
        for r in rows:
            f.write('{%r, %r, %r, %r},\n' % r)
    return len(rows)


illumination()
print('seasons', seasons(), file=sys.stderr)
print('moon rows', moon_sub_observer(), file=sys.stderr)
