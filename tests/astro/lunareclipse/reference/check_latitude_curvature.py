#!/usr/bin/python3
"""The bound of the latitude test of the lunar-eclipse candidates, on the DE405 SPK.

Prints the largest second and first derivatives (degrees per day squared, per
day) over 1960-2059 of the Moon's geometric geocentric latitude over the mean
ecliptic of J2000 plus the Sun's (central differences of 0.02 day, every 0.01
day): the search drops a maximum of elongation whose latitudes keep it off the
shadow axis with a curvature bound above the first figure
(kLatitudeCurvatureDegreesPerDay2 in ambrix/src/astro/lunareclipse.cpp, 0.5;
this gives 0.3633).

Run: /usr/bin/python3 tests/astro/lunareclipse/reference/check_latitude_curvature.py ../shared/data/ephemeris/de405_1959_2060.bsp
(Debian python3-jplephem, python3-numpy)
"""
import sys

import numpy as np
from jplephem.spk import SPK

kernel = SPK.open(sys.argv[1])
eps = np.radians(84381.406 / 3600)
pole = np.array([0.0, -np.sin(eps), np.cos(eps)])


def latitudes(t):
    moon = kernel[3, 301].compute(t) - kernel[3, 399].compute(t)
    sun = kernel[0, 10].compute(t) - kernel[0, 3].compute(t) - kernel[3, 399].compute(t)
    lat = lambda p: np.arcsin((pole @ p) / np.linalg.norm(p, axis=0))
    return np.degrees(lat(moon) + lat(sun))


t0, t1, h = 2436934.5, 2436934.5 + 36525, 0.02
second = first = 0.0
for a in np.arange(t0, t1, 3650):
    t = np.arange(a, min(a + 3650, t1), 0.01)
    gm, g0, gp = latitudes(t - h), latitudes(t), latitudes(t + h)
    second = max(second, (np.abs(gp - 2 * g0 + gm) / h / h).max())
    first = max(first, (np.abs(gp - gm) / 2 / h).max())
print(f"largest second derivative {second:.4f} deg/day^2, first {first:.4f} deg/day")
