# Speed peer of bench_earthorientation: python3-erfa's vectorised nut06a
# (what "nutation") or xys06a (what "cip") at the daily TT dates FIRST + k for
# k from K0 to K1. Prints "<count> <seconds>", the seconds of the call alone,
# then for each date in order the lines "dpsi <radians>" and "deps <radians>"
# (nutation) or "x", "y" and "s" (cip, radians).
# Usage: /usr/bin/python3 erfa_earth_orientation.py nutation|cip <first JD TT> <K0> <K1>
# Needs the Debian packages python3-erfa and python3-numpy.
import sys
import time

import erfa
import numpy as np


def main():
    what, first, k0, k1 = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    fraction = np.arange(k0, k1 + 1, dtype=float)
    whole = np.full(len(fraction), first)
    start = time.perf_counter()
    if what == 'nutation':
        values = erfa.nut06a(whole, fraction)
        names = ('dpsi', 'deps')
    else:
        values = erfa.xys06a(whole, fraction)
        names = ('x', 'y', 's')
    seconds = time.perf_counter() - start
    lines = ['%d %.6f' % (len(fraction), seconds)]
    for k in range(len(fraction)):
        lines.extend('%s %.17g' % (name, value[k]) for name, value in zip(names, values))
    sys.stdout.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
