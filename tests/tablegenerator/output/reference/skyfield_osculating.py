# Heliocentric osculating elements from Skyfield's osculating_elements_of, for
# the osculating-elements output test (run at test time by
# test_outputosculatingelements.cpp): the geometric state of each body
# relative to the Sun from the same SPK at daily TDB dates, rotated by the
# matrix given (the engine's BCRF to EclipticJ2000 rotation, row-major), with
# the GM given (the engine's, km^3/s^2).
#
# Usage: /usr/bin/python3 skyfield_osculating.py <spk> <first JD TDB> <count> <m00> ... <m22> <code>:<gm> ...
# Prints per body and day: code, day index, a (km), e, i, omega, Omega, M
# (rad, Skyfield's ranges), q (km), periapsis time (JD TDB, the passage
# before the date) and the period (days; nan for e >= 1).
# Needs the Debian packages python3-skyfield and python3-numpy.
import sys

import numpy as np
from skyfield.api import load, load_file
from skyfield.elementslib import osculating_elements_of


def main():
    spk, first, count = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
    matrix = np.array([float(v) for v in sys.argv[4:13]]).reshape(3, 3)
    bodies = [(int(c), float(g)) for c, g in (a.split(':') for a in sys.argv[13:])]
    eph = load_file(spk)
    ts = load.timescale(builtin=True)
    t = ts.tdb_jd(np.full(count, first), np.arange(count, dtype=float))
    sun = eph[10]
    out = sys.stdout
    for code, gm in bodies:
        state = (eph[code] - sun).at(t)
        elements = osculating_elements_of(state, reference_frame=matrix, gm_km3_s2=gm)
        a = elements.semi_major_axis.km
        e = elements.eccentricity
        i = elements.inclination.radians
        w = elements.argument_of_periapsis.radians
        node = elements.longitude_of_ascending_node.radians
        m = elements.mean_anomaly.radians
        q = elements.periapsis_distance.km
        tp = elements.periapsis_time.tdb
        period = elements.period_in_days
        for k in range(count):
            out.write('%d %d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n' %
                      (code, k, a[k], e[k], i[k], w[k], node[k], m[k], q[k], tp[k], period[k]))


if __name__ == '__main__':
    main()
