# The speed peer of bench_earthorientation: python3-erfa's vectorised nut06a
# and xys06a over the same daily TT dates. Prints "nut06a <seconds>" and
# "xys06a <seconds>".
# Usage: /usr/bin/python3 erfa_earth_orientation.py <first JD TT> <count>
# Needs the Debian packages python3-erfa and python3-numpy.
import sys
import time

import erfa
import numpy as np


def main():
    first, count = float(sys.argv[1]), int(sys.argv[2])
    whole = np.full(count, first)
    fraction = np.arange(count, dtype=float)
    start = time.perf_counter()
    dpsi, deps = erfa.nut06a(whole, fraction)
    nutation = time.perf_counter() - start
    start = time.perf_counter()
    x, y, s = erfa.xys06a(whole, fraction)
    pole = time.perf_counter() - start
    print('nut06a %.6f' % nutation)
    print('xys06a %.6f' % pole)


if __name__ == '__main__':
    main()
