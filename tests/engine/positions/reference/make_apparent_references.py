#!/usr/bin/python3
# Writes tests/engine/positions/reference/apparentreference.inc: apparent places of the
# Moon (301) and Mars (499) from python3-skyfield on de405_1959_2060.bsp, at
# instants of rows of the IERS C04 table (0h UTC of the row's day):
#   - from the Earth's centre: right ascension and declination on the GCRF
#     axes and on the true equator and equinox of date;
#   - from two places on the WGS84 ellipsoid: airless azimuth (from north
#     through east) and elevation.
# The physics is the one the engine's apparent road uses:
#   - light time iterated on the SPK (Skyfield's observe);
#   - deflection by the Sun only (Skyfield's add_deflection with one deflector,
#     no Earth term even for a surface observer);
#   - aberration with the observer's barycentric velocity (add_aberration);
#   - UT1 and the pole x, y taken from the same C04 row (delta T set on each
#     Time, the pole through the timescale's polar-motion table), no celestial
#     pole offsets;
#   - TDB - TT from ERFA's dtdb at the geocentre (the engine's SOFA model).
# Columns: TT date (two parts), body, place index (-1: geocentric row with RA,
# Dec GCRF, RA, Dec true of date; 0 or 1: azimuth, elevation, 0, 0), radians.
# Usage: /usr/bin/python3 tests/engine/positions/reference/make_apparent_references.py
import math
import os
import sys

import erfa
import numpy as np
from skyfield.api import load, wgs84
from skyfield.framelib import true_equator_and_equinox_of_date
from skyfield.positionlib import Apparent
from skyfield.relativity import add_aberration, add_deflection

here = os.path.dirname(os.path.abspath(__file__))
bsp = os.path.join(here, '..', '..', '..', '..', '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')
c04 = os.path.join(here, '..', '..', '..', '..', '..', 'shared', 'data', 'eop', 'eopc04_IAU2000.62-now')

# C04 rows: MJD -> (x, y, UT1-UTC).
rows = {}
with open(c04) as f:
    for line in f:
        parts = line.split()
        if len(parts) < 10 or not parts[0].isdigit() or len(parts[0]) != 4:
            continue
        rows[int(parts[3])] = (float(parts[4]), float(parts[5]), float(parts[6]))

# Days (year, month, day) spread over the table and the SPK.
days = [(1974, 3, 17), (1981, 9, 2), (1988, 1, 29), (1993, 7, 4), (1999, 12, 31),
        (2003, 8, 27), (2007, 5, 9), (2012, 11, 13), (2016, 2, 6), (2019, 10, 21),
        (2021, 6, 30), (2022, 11, 1)]

# Places: longitude, latitude in degrees, height in km.
places = [(-70.7345, -30.2407, 2.7), (11.25, 53.5, 0.05)]

eph = load(bsp)
earth = eph['earth']
ts = load.timescale(builtin=True)

instants = []
for (y, m, d) in days:
    mjd = int(round(erfa.cal2jd(y, m, d)[1]))
    dat = erfa.dat(y, m, d, 0.0)
    tt_whole = 2400000.5 + mjd
    tt_fraction = (dat + 32.184) / 86400.0
    x, yp, dut1 = rows[mjd]
    instants.append((tt_whole, tt_fraction, x, yp, dut1, dat))

# The pole at the chosen rows' TT instants (Skyfield interpolates linearly in TT).
ts.polar_motion_table = (np.array([w + f for (w, f, *_r) in instants]),
                         np.array([r[2] for r in instants]), np.array([r[3] for r in instants]))


def make_time(whole, fraction, dut1, dat):
    t = ts.tt_jd(whole, fraction)
    # TT - UT1 of the row: TT - UTC minus (UT1 - UTC).
    t.delta_t = dat + 32.184 - dut1
    # TDB - TT by ERFA at the geocentre.
    t.tdb_fraction = fraction + erfa.dtdb(whole, fraction, 0.0, 0.0, 0.0, 0.0) / 86400.0
    return t


def apparent_sun_only(astrometric):
    target = astrometric.position.au.copy()
    cb = astrometric.center_barycentric
    add_deflection(target, cb.position.au, astrometric._ephemeris, astrometric.t,
                   np.array((False,)), count=1)
    add_aberration(target, cb.velocity.au_per_d, astrometric.light_time)
    apparent = Apparent(target, None, astrometric.t, astrometric.center, astrometric.target)
    apparent.center_barycentric = cb
    return apparent


out_rows = []
for (whole, fraction, x, yp, dut1, dat) in instants:
    t = make_time(whole, fraction, dut1, dat)
    for code in (301, 499):
        body = eph['moon'] if code == 301 else eph['mars']
        app = apparent_sun_only(earth.at(t).observe(body))
        ra, dec, _ = app.radec()
        v = app.frame_xyz(true_equator_and_equinox_of_date).au
        ra_d = math.atan2(v[1], v[0])
        dec_d = math.atan2(v[2], math.hypot(v[0], v[1]))
        out_rows.append((whole, fraction, code, -1, ra.radians, dec.radians, ra_d, dec_d))
        for k, (lon, lat, h) in enumerate(places):
            t = make_time(whole, fraction, dut1, dat)
            site = earth + wgs84.latlon(lat, lon, elevation_m=h * 1000.0)
            app = apparent_sun_only(site.at(t).observe(body))
            alt, az, _ = app.altaz()
            out_rows.append((whole, fraction, code, k, az.radians, alt.radians, 0.0, 0.0))

out = os.path.join(here, 'apparentreference.inc')
with open(out, 'w') as f:
    f.write('// Made by: /usr/bin/python3 tests/engine/positions/reference/make_apparent_references.py (Debian: python3-skyfield)\n')
    f.write('// With python3-skyfield on\n')
    f.write('// de405_1959_2060.bsp: TT date (two parts), body, place (-1: geocentric RA, Dec\n')
    f.write('// GCRF, RA, Dec true of date; else azimuth, elevation), radians.\n')
    for r in out_rows:
        f.write('{%r, %r, %d, %d, %r, %r, %r, %r},\n' % r)
print(len(out_rows), 'rows', file=sys.stderr)
