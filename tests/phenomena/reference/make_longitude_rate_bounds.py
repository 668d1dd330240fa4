#!/usr/bin/python3
# The numbers of the bounds on the geocentric angular speed of the Sun,
# Mercury, Venus and Mars in longitudeRateBound (ambrix/src/phenomena/conjunction.cpp):
# w^2 <= b + max(T, 0) / r^2, T the greatest of |v|^2 - b r^2 over the box of
# heliocentric states (distance R, angular momentum h, radial speed vr) of the
# planet and the Earth, each range widened beyond DE405's 1959-2060 extremes
# (sampled every 0.05 day); also the planet's greatest inclination to the
# Earth's orbit, geocentric latitude (J2000 ecliptic) and least distance, and
# the true greatest geometric w for comparison. Run from the checkout:
#   /usr/bin/python3 tests/phenomena/reference/make_longitude_rate_bounds.py
# Uses Debian's python3-jplephem on ../shared/data/ephemeris/de405_1959_2060.bsp.
import numpy as np
from jplephem.spk import SPK
k = SPK.open('../shared/data/ephemeris/de405_1959_2060.bsp')
t = np.arange(2436913.0, 2473488.0, 0.05)
def pv(c):
    p = 0; v = 0
    for a, b in c:
        pp, vv = k[a, b].compute_and_differentiate(t)
        p = p + pp; v = v + vv / 86400.0
    return p, v
sun = pv([(0, 10)]); ear = pv([(0, 3), (3, 399)])
eps = np.radians(23.4392911)
def ranges(p, v):
    x = p - sun[0]; u = v - sun[1]
    R = np.linalg.norm(x, axis=0)
    h = np.linalg.norm(np.cross(x.T, u.T), axis=1)
    vr = np.einsum('ij,ij->j', x, u) / R
    return R, h, vr, np.cross(x.T, u.T) / h[:, None]
RE, hE, vrE, nE = ranges(*ear)
# Widened: distances by 1e-4, momenta by 1e-4, radial speeds by 1 %.
def box(R, h, vr):
    return (R.min() * (1 - 1e-4), R.max() * (1 + 1e-4), h.min() * (1 - 1e-4), h.max() * (1 + 1e-4), abs(vr).max() * 1.01)
E = box(RE, hE, vrE)
print('Earth R %.5e %.5e h %.5e %.5e vr %.4f' % E)
print('Sun: the Earth\'s h / R^2 <= %.5f deg/day' % np.degrees(E[3] / E[0] ** 2 * 86400))
for name, chain in [('Mercury', [(0, 1), (1, 199)]), ('Venus', [(0, 2), (2, 299)]), ('Mars', [(0, 4), (4, 499)])]:
    p, v = pv(chain)
    R, h, vr, n = ranges(p, v)
    P = box(R, h, vr)
    inc = np.arccos(np.einsum('ij,ij->i', n, nE).min()) + np.radians(0.05)
    g = p - ear[0]; gv = v - ear[1]
    r = np.linalg.norm(g, axis=0)
    # ecliptic latitude (J2000 ecliptic)
    z = -np.sin(eps) * g[1] + np.cos(eps) * g[2]
    beta = np.degrees(np.arcsin(np.abs(z) / r)).max()
    wtrue = np.degrees((np.linalg.norm(np.cross(g.T, gv.T), axis=1) / r ** 2).max() * 86400)
    rmin = r.min() * (1 - 1e-4)
    b = (P[3] / P[0] ** 2) * (E[3] / E[0] ** 2)
    c = np.cos(inc) - np.sin(inc) ** 2
    RP = np.linspace(P[0], P[1], 2001)[:, None]
    RR = np.linspace(E[0], E[1], 401)[None, :]
    T = -np.inf
    for hp in (P[2], P[3]):
        for he in (E[2], E[3]):
            vp, ve = P[4], E[4]
            val = (vp ** 2 + hp ** 2 / RP ** 2 - b * RP ** 2 + ve ** 2 + he ** 2 / RR ** 2 - b * RR ** 2 + 2 * b * RP * RR
                   - 2 * hp * he * c / (RP * RR) + 2 * vp * he / RR + 2 * ve * hp / RP + 2 * vp * ve)
            T = max(T, val.max())
    w2 = b + max(T, 0) / rmin ** 2
    w = np.degrees(np.sqrt(w2) * 86400)
    print('%s R %.5e %.5e h %.6e %.6e vr %.4f incl %.3f deg  beta max %.3f deg  r min %.5e'
          % ((name,) + P + (np.degrees(inc), beta, rmin)))
    print('   b %.5e  T %.1f km2/s2  w <= %.4f deg/day (true geometric max %.4f)' % (b, T, w, wtrue))
    for bb in (np.ceil((beta + 0.1) * 10) / 10,):
        print('   /cos^2(%.2f) = %.4f' % (bb, w / np.cos(np.radians(bb)) ** 2))
