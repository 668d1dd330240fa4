#!/usr/bin/python3
# Topocentric astrometric right ascension and declination of Mars from
# Skyfield (python3-skyfield, python3-numpy under Debian's python3), run by
# the residual tests at test time:
#   /usr/bin/python3 skyfield_residuals.py SPK OBSCODES_JSON CODE...
# For the TT dates 2451545.0 + 123.4 k (k < 50) and each MPC code, the site at
# Longitude, cos and sin of the code times the WGS84 equatorial radius
# 6378.137 km on the ITRS axes (Skyfield's Earth rotation and UT1, no polar
# motion); light time from the site, no deflection or aberration, ICRS axes.
# One line per code and date:
#   code k tt ra dec observedRA observedDec
# ra and dec in radians; the observed texts are the place shifted by
# 1.5"/cos(dec) in right ascension and -0.7" in declination, written "h m s"
# and "d m s" with five decimals of the seconds, a sign on the degrees.
import json
import math
import sys

from skyfield.api import load, load_file
from skyfield.toposlib import ITRSPosition
from skyfield.units import Distance

EARTH_RADIUS_KM = 6378.137
DATES = [2451545.0 + 123.4 * k for k in range(50)]


def hms(hours):
    total = round(hours * 3600.0, 5)
    h = int(total // 3600.0)
    m = int((total - 3600.0 * h) // 60.0)
    s = total - 3600.0 * h - 60.0 * m
    return '%02d %02d %08.5f' % (h, m, s)


def dms(degrees):
    sign = '-' if degrees < 0 else '+'
    total = round(abs(degrees) * 3600.0, 5)
    d = int(total // 3600.0)
    m = int((total - 3600.0 * d) // 60.0)
    s = total - 3600.0 * d - 60.0 * m
    return '%s%02d %02d %08.5f' % (sign, d, m, s)


def main():
    eph = load_file(sys.argv[1])
    with open(sys.argv[2]) as f:
        codes = json.load(f)
    ts = load.timescale(builtin=True)
    earth, mars = eph['earth'], eph['mars']
    for code in sys.argv[3:]:
        c = codes[code]
        lon = math.radians(c['Longitude'])
        xyz = [EARTH_RADIUS_KM * c['cos'] * math.cos(lon), EARTH_RADIUS_KM * c['cos'] * math.sin(lon),
               EARTH_RADIUS_KM * c['sin']]
        site = earth + ITRSPosition(Distance(km=xyz))
        for k, tt in enumerate(DATES):
            t = ts.tt_jd(tt)
            ra, dec, _ = site.at(t).observe(mars).radec()
            ra_obs = ra.hours + 1.5 / math.cos(dec.radians) / 15.0 / 3600.0
            dec_obs = dec.degrees - 0.7 / 3600.0
            print('%s %d %.17g %.17g %.17g %s %s' % (code, k, tt, ra.radians, dec.radians, hms(ra_obs % 24.0),
                                                   dms(dec_obs)))


main()
