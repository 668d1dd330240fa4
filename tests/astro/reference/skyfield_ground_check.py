"""Skyfield's view of ground points at given dates, for the ground-line tests (run by them at test time).

Input file: one point a line, "jd_tt longitude latitude" (radians, geodetic on WGS84, height 0). Output, one line
per point in the same order: the topocentric apparent (airless) separation of the Moon from the source, the apparent
radii asin(R / d) of the source and of the Moon (R 696000 and 1737.4 km, pck00010) and the apparent airless altitude
of the source, all in radians. UT1 = TT - 69.184 s, no polar motion.
The source is the Sun, or with "star" and its record after the points file (right ascension, declination, proper
motions in right ascension times cos(dec) and in declination per Julian year, parallax, all radians, and the epoch
in years) a star of radius 0: moved linearly from its epoch to the date, t = (JD(TDB) - 2451545) / 365.25 +
(2000 - epoch) years, dec = dec0 + pmdec t, ra = ra0 + pmra t / cos(dec), then observed as a Skyfield Star at that
place with no proper motion and the catalogue parallax (light time, deflection, aberration).
Run: /usr/bin/python3 skyfield_ground_check.py de405_1959_2060.bsp points.txt [star ra dec pmra pmdec parallax epoch]
(Debian python3-skyfield, python3-numpy)
"""
import math
import sys

import numpy as np
from skyfield.api import Angle, Star, load, wgs84

ts = load.timescale()
ts.delta_t_function = lambda tt: np.asarray(tt) * 0.0 + 69.184
eph = load(sys.argv[1])
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
RS, RM = 696000.0, 1737.4
star = [float(f) for f in sys.argv[4:10]] if len(sys.argv) > 3 and sys.argv[3] == 'star' else None


def source_at(t):
    """The source at date t and its radius (km)."""
    if star is None:
        return sun, RS
    ra0, dec0, pmra, pmdec, parallax, epoch = star
    years = (t.tdb - 2451545.0) / 365.25 + (2000 - epoch)
    dec = dec0 + pmdec * years
    ra = ra0 + pmra * years / math.cos(dec)
    return Star(ra=Angle(radians=ra), dec=Angle(radians=dec), parallax_mas=math.degrees(parallax) * 3.6e6), 0.0


for line in open(sys.argv[2]):
    fields = line.split()
    if len(fields) != 3:
        continue
    jd, lon, lat = (float(f) for f in fields)
    t = ts.tt_jd(jd)
    observer = earth + wgs84.latlon(math.degrees(lat), math.degrees(lon))
    at = observer.at(t)
    body, radius = source_at(t)
    s = at.observe(body).apparent()
    m = at.observe(moon).apparent()
    rs = math.asin(radius / s.distance().km)
    rm = math.asin(RM / m.distance().km)
    print('%.12e %.12e %.12e %.12e' % (m.separation_from(s).radians, rs, rm, s.altaz()[0].radians))
