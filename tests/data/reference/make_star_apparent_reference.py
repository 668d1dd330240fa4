#!/usr/bin/python3
"""Geocentric apparent places of Hipparcos stars from python3-skyfield.

Each star is taken from the Hipparcos new-reduction excerpt (hip2_excerpt.dat,
columns of its byte-by-byte description: RArad 16-28, DErad 30-42, Plx 44-50,
pmRA 52-59, pmDE 61-68) and moved linearly from its epoch 1991.25 to the
date: t = (JD(TDB) - 2451545) / 365.25 + 8.75 years, dec = DE + pmDE t,
ra = RA + pmRA t / cos(dec). Skyfield then observes a Star at that place with
zero proper motion and radial velocity and the catalogue parallax, from the
Earth's centre on de405_1959_2060.bsp, at TT 2020-01-01 00:00 (JD 2458849.5):
apparent() (light time, deflection, aberration), as right ascension and
declination on the ICRS axes (GCRS) and of the true equator and equinox of
date. Both sides thus reduce the same catalogue place.

Output: a C++ table of {HIP, ra GCRS, dec GCRS, ra of date, dec of date},
radians.

Run:  /usr/bin/python3 tests/data/reference/make_star_apparent_reference.py \
          ../shared/data > tests/data/reference/star_apparent_skyfield_reference.inc
"""
import math
import sys

import skyfield
from skyfield.api import Angle, Star, load

data = sys.argv[1] if len(sys.argv) > 1 else "../shared/data"
stars = [677, 746, 1067, 2081, 3179, 3419, 5447, 7588, 9884]
mas = 4.84813681109536e-9

records = {}
with open(data + "/stars/hip2_excerpt.dat") as catalogue:
    for line in catalogue:
        number = int(line[0:6])
        if number in stars:
            records[number] = (float(line[15:28]), float(line[29:42]), float(line[43:50]),
                               float(line[51:59]), float(line[60:68]))

ts = load.timescale(builtin=True)
planets = load(data + "/ephemeris/de405_1959_2060.bsp")
earth = planets["earth"]
t = ts.tt_jd(2458849.5)
years = (t.tdb - 2451545.0) / 365.25 + (2000 - 1991.25)

print("// Made by: /usr/bin/python3 tests/data/reference/make_star_apparent_reference.py ../shared/data"
      " > tests/data/reference/star_apparent_skyfield_reference.inc (Debian: python3-skyfield",
      skyfield.__version__ + ", on de405_1959_2060.bsp). Do not edit.")
print("constexpr SkyfieldStarPlace skyfieldStarPlaces[] = {")
for number in stars:
    ra0, dec0, plx, pmra, pmdec = records[number]
    dec = dec0 + pmdec * mas * years
    ra = ra0 + pmra * mas * years / math.cos(dec)
    star = Star(ra=Angle(radians=ra), dec=Angle(radians=dec), parallax_mas=plx)
    apparent = earth.at(t).observe(star).apparent()
    ra_gcrs, dec_gcrs, _ = apparent.radec()
    ra_date, dec_date, _ = apparent.radec("date")
    print("    {%d, %.15e, %.15e, %.15e, %.15e}," % (number, ra_gcrs.radians, dec_gcrs.radians,
                                                   ra_date.radians, dec_date.radians))
print("};")
