#!/usr/bin/python3
# Speed peer of bench_elongation: Skyfield (python3-skyfield, python3-numpy)
# computes, vectorised, the geocentric apparent places (its own observe and
# apparent: light time, deflection by the Sun, Jupiter and Saturn, aberration)
# of the Sun and of Mercury, Venus, Mars, Jupiter's barycentre and the Moon at
# the TT dates FIRST + k for k from K0 to K1, and their separation_from the
# Sun; prints "<count> <seconds>" (the elongations and the seconds of that
# work, the ephemeris opened before), then "<body> <radians>" a line, body by
# body (199, 299, 499, 5, 301), in date order.
#   /usr/bin/python3 bench/peers/skyfield_elongation.py SPK FIRST_TT_JD K0 K1
import sys
import time

import numpy as np
from skyfield.api import load, load_file

BODIES = [(199, 'mercury'), (299, 'venus'), (499, 'mars'), (5, 'jupiter barycenter'), (301, 'moon')]


def main():
    eph = load_file(sys.argv[1])
    first, k0, k1 = float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    ts = load.timescale(builtin=True)
    t = ts.tt_jd(first + np.arange(k0, k1 + 1, dtype=float))
    start = time.perf_counter()
    earth = eph['earth'].at(t)
    sun = earth.observe(eph['sun']).apparent()
    found = [(code, earth.observe(eph[name]).apparent().separation_from(sun).radians) for code, name in BODIES]
    seconds = time.perf_counter() - start
    lines = ['%d %.6f' % (len(BODIES) * len(t), seconds)]
    for code, separation in found:
        lines.extend('%d %.17g' % (code, s) for s in separation)
    sys.stdout.write('\n'.join(lines) + '\n')


main()
