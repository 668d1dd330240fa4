#!/usr/bin/python3
"""The bound of the rate of the lunar-eclipse contact functions, on the DE405 SPK.

Prints the largest geometric geocentric angular speeds (degrees per day) over
1960-2059 of the Moon and of the Sun, and the largest rates of the Moon's
angular radius and of its parallax times 1.0100812041988512 (central
differences of 0.01 day, every 0.005 day): the contact searches pass over the
steps that a bound of their functions' rate proves empty, with 16.5 and 1.1
for the two speeds and 0.1 each for the light path and for the radii and
parallaxes (kContactRateDegreesPerDay in ambrix/src/astro/lunareclipse.cpp);
this gives 15.34, 1.02 and 0.021 (radius plus parallax).

Run: /usr/bin/python3 tests/astro/lunareclipse/reference/check_contact_rate.py ../shared/data/ephemeris/de405_1959_2060.bsp
(Debian python3-jplephem, python3-numpy)
"""
import sys

import numpy as np
from jplephem.spk import SPK

kernel = SPK.open(sys.argv[1])
moon_radius, earth_radius = 1737.4, 6378.137


def vectors(t):
    moon = kernel[3, 301].compute(t) - kernel[3, 399].compute(t)
    sun = kernel[0, 10].compute(t) - kernel[0, 3].compute(t) - kernel[3, 399].compute(t)
    return moon, sun


def angle(a, b):
    a = a / np.linalg.norm(a, axis=0)
    b = b / np.linalg.norm(b, axis=0)
    return np.arctan2(np.linalg.norm(np.cross(a.T, b.T).T, axis=0), np.sum(a * b, axis=0))


def radii(moon):
    d = np.linalg.norm(moon, axis=0)
    return np.arcsin(moon_radius / d) + 1.0100812041988512 * np.arcsin(earth_radius / d)


t0, t1, h = 2436934.5, 2436934.5 + 36525, 0.01
speeds = {"Moon": 0.0, "Sun": 0.0}
sizes = 0.0
for a in np.arange(t0, t1, 3650):
    t = np.arange(a, min(a + 3650, t1), 0.005)
    (mm, sm), (mp, sp) = vectors(t - h), vectors(t + h)
    speeds["Moon"] = max(speeds["Moon"], np.degrees(angle(mm, mp) / 2 / h).max())
    speeds["Sun"] = max(speeds["Sun"], np.degrees(angle(sm, sp) / 2 / h).max())
    sizes = max(sizes, np.degrees(np.abs(radii(mp) - radii(mm)) / 2 / h).max())
print(f"largest angular speeds: Moon {speeds['Moon']:.4f}, Sun {speeds['Sun']:.4f} deg/day; "
      f"radius plus parallax {sizes:.4f} deg/day")
