#!/usr/bin/python3
# Reference light-time distances from the Moon's centre to the Earth's centre
# for the equatorial horizontal parallax output test. Run once with Debian's
# python3 (Skyfield) from the checkout root:
#   /usr/bin/python3 tests/tablegenerator/output/reference/make_parallax_reference.py \
#       ../shared/data/ephemeris/de405_1959_2060.bsp > tests/tablegenerator/output/reference/parallaxreference.inc
# Skyfield's astrometric position of the Earth observed from the Moon's centre
# (light time iterated, Newtonian, no deflection, no aberration) at TT dates.
import sys

from skyfield.api import load_file, load

eph = load_file(sys.argv[1])
ts = load.timescale(builtin=True)
moon, earth = eph['moon'], eph['earth']

DATES = [2436935.25, 2444239.5, 2451545.0, 2455197.5, 2458849.75, 2460311.25, 2466154.125, 2473000.5]

print("// Made by: /usr/bin/python3 tests/tablegenerator/output/reference/make_parallax_reference.py"
      " ../shared/data/ephemeris/de405_1959_2060.bsp > tests/tablegenerator/output/reference/parallaxreference.inc"
      " (Debian: python3-skyfield)")
print("// Skyfield on the DE405 SPK; do not edit.")
print("// tt, light-time distance from the Moon's centre to the Earth's centre (km).")
for jd in DATES:
    t = ts.tt_jd(jd)
    d = moon.at(t).observe(earth).distance().km
    print("{%.17g, %.17g}," % (jd, d))
