#!/usr/bin/python3
# Reference states from an independent reader: jplephem (Debian python3-jplephem) on the
# SPK file holding the same DE405 records as lnxp1959p2060.405.
# Made with:
#   /usr/bin/python3 tests/tabulix/reference/make_jplephem_reference.py \
#       ../shared/data/ephemeris/de405_1959_2060.bsp > tests/tabulix/reference/de405_jplephem_km.txt
# Columns: case (1 geocentric Moon, 2 heliocentric Mars barycentre, 3 barycentric Earth),
# JD0, fraction (TDB), x y z (km), vx vy vz (km/day).
import random
import sys

from jplephem.spk import SPK

kernel = SPK.open(sys.argv[1])


def state(center, target, jd0, frac):
    # Chains of segments: SSB -> EMB -> Earth/Moon; SSB -> Sun; SSB -> Mars barycentre.
    chains = {0: [], 399: [(0, 3), (3, 399)], 301: [(0, 3), (3, 301)], 10: [(0, 10)], 4: [(0, 4)]}

    def absolute(body):
        p = [0.0, 0.0, 0.0]
        v = [0.0, 0.0, 0.0]
        for c, t in chains[body]:
            pos, vel = kernel[c, t].compute_and_differentiate(jd0, frac)
            p = [a + b for a, b in zip(p, pos)]
            v = [a + b for a, b in zip(v, vel)]
        return p, v

    pt, vt = absolute(target)
    pc, vc = absolute(center)
    return [a - b for a, b in zip(pt, pc)], [a - b for a, b in zip(vt, vc)]


random.seed(405)
cases = [(1, 399, 301), (2, 10, 4), (3, 0, 399)]
print("# Made by: /usr/bin/python3 tests/tabulix/reference/make_jplephem_reference.py"
      " ../shared/data/ephemeris/de405_1959_2060.bsp > tests/tabulix/reference/de405_jplephem_km.txt"
      " (Debian: python3-jplephem)")
print("# case JD0 fraction x y z vx vy vz (km, km/day, TDB)")
for i in range(200):
    jd0 = float(random.randint(2436913, 2473487)) + 0.5 * random.randint(0, 1)
    frac = random.random()
    for case, center, target in cases:
        p, v = state(center, target, jd0, frac)
        print("%d %.1f %.17g %s %s" % (case, jd0, frac, " ".join("%.17g" % x for x in p),
                                       " ".join("%.17g" % x for x in v)))
