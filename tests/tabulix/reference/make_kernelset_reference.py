#!/usr/bin/python3
"""Reference values for kernel sets, computed with Debian's python3-jplephem (an
independent SPK and binary PCK reader) and numpy.

Run from the checkout:
    /usr/bin/python3 tests/tabulix/reference/make_kernelset_reference.py ../shared/data/spice \
        > tests/tabulix/reference/kernelset_jplephem.txt

Lines:
  moonpck JD0 time phi theta psi dphi dtheta dpsi
      the three angles of lunar_de403s_pa_v0.bpc (radians) and their rates (rad/s);
  moonme JD0 time a0 a1 a2
      the same orientation re-expressed in a mean-Earth frame defined as in
      moon_080317.tf (ANGLES 67.92 78.56 0.30 arcseconds about axes 3 2 1 relative to the
      principal-axes frame): the 3-1-3 angles (a0, a1, a2) with
      J2000->ME = R3(a2) R1(a1) R3(a0), R the frame rotations;
  phobos JD0 time x y z vx vy vz
      Phobos (401) relative to the Earth (399) from the segments of mar097.bsp
      (401 rel 4 + 4 rel 0 - 3 rel 0 - 399 rel 3), km and km/s.
"""
import sys
from math import pi

import numpy as np
from jplephem.pck import PCK
from jplephem.spk import SPK

ASEC = pi / 648000.0


def R(axis, t):
    c, s = np.cos(t), np.sin(t)
    if axis == 1:
        return np.array([[1, 0, 0], [0, c, s], [0, -s, c]])
    if axis == 2:
        return np.array([[c, 0, -s], [0, 1, 0], [s, 0, c]])
    return np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])


def angles313(T):
    # T = R3(a) R1(b) R3(c)
    a = np.arctan2(T[0, 2], T[1, 2])
    b = np.arccos(np.clip(T[2, 2], -1, 1))
    c = np.arctan2(T[2, 0], -T[2, 1])
    return a, b, c


def main(directory):
    print("# Made by: /usr/bin/python3 tests/tabulix/reference/make_kernelset_reference.py ../shared/data/spice"
          " > tests/tabulix/reference/kernelset_jplephem.txt (Debian: python3-jplephem python3-numpy)")
    pck = PCK.open(directory + "/lunar_de403s_pa_v0.bpc")
    moon = pck.segments[0]
    # ME -> PA (vectors of the ME frame expressed in the PA frame).
    M = R(3, 67.92 * ASEC) @ R(2, 78.56 * ASEC) @ R(1, 0.30 * ASEC)
    for jd0, t in [(2451545.0, 0.0), (2451545.0, 0.37), (2444300.5, 0.125), (2455500.0, 0.75)]:
        (phi, theta, psi), rates = moon.compute(jd0, t, True)
        print("moonpck %r %r %r %r %r %r %r %r" % (jd0, t, phi, theta, psi, rates[0], rates[1], rates[2]))
        B = R(3, psi) @ R(1, theta) @ R(3, phi)  # J2000 -> PA
        a, b, c = angles313(M.T @ B)
        print("moonme %r %r %r %r %r" % (jd0, t, c, b, a))

    spk = SPK.open(directory + "/mar097.bsp")

    def state(c, t, jd0, tt):
        segment = spk[c, t]
        if segment.data_type == 3:  # position and velocity (km/s) stored
            r = segment.compute(jd0, tt)
            return r[:3], r[3:]
        p, v = segment.compute_and_differentiate(jd0, tt)
        return p, v / 86400.0

    for jd0, t in [(2459355.0, 0.1292729764 + 0.01), (2459355.0, 0.2), (2459355.0, 0.254)]:
        p = np.zeros(3)
        v = np.zeros(3)
        for (c, tg, sign) in [(4, 401, 1), (0, 4, 1), (0, 3, -1), (3, 399, -1)]:
            pp, vv = state(c, tg, jd0, t)
            p += sign * pp
            v += sign * vv
        print("phobos %r %r %r %r %r %r %r %r" % (jd0, t, *p, *v))


if __name__ == "__main__":
    main(sys.argv[1])
