"""Phobos and Mars on mar097.bsp, seen from the Earth's centre: the dates at
which the line from the Sun through Phobos (Mars's instant t, Phobos and the
Sun one light time earlier) grazes Mars's ellipsoid (3396.19, 3396.19,
3376.20 km, pole of pck00010 linear in time), seen at t plus the light time
Mars-Earth; and those at which the line of sight from the Earth's centre
through Phobos (Phobos and Mars one light time earlier) grazes it. Zeros of
(distance of the line from the centre in the frame where the ellipsoid is a
sphere) - a, sampled every 10 s and bisected; printed as TT Julian days
(Skyfield's timescale), "kind jd".
"""
import sys
import numpy as np
from jplephem.spk import SPK
from skyfield.api import load

C = 299792.458
A, CP = 3396.19, 3376.20
K = A / CP
spk = SPK.open(sys.argv[1])


def bary(body, t):
    if body == 10:
        return spk[0, 10].compute(t)
    if body == 399:
        return spk[0, 3].compute(t) + spk[3, 399].compute(t)
    mars = spk[0, 4].compute(t)
    return mars + spk[4, body].compute(t)[:3]


def back(body, fixed, t):
    tau = 0.0
    for _ in range(4):
        tau = np.linalg.norm(bary(body, t - tau) - fixed) / C / 86400
    return tau


def pole(t):
    T = (t - 2451545.0) / 36525.0
    ra, dec = np.radians(317.68143 - 0.1061 * T), np.radians(52.88650 - 0.0609 * T)
    return np.array([np.cos(dec) * np.cos(ra), np.cos(dec) * np.sin(ra), np.sin(dec)])


def scaled(v, p):
    return v + (K - 1) * np.dot(v, p) * p


def miss(source, s, p):
    q, r = scaled(source, p), scaled(s, p)
    d = r - q
    k = -np.dot(q, d) / np.dot(d, d)
    return np.linalg.norm(q + k * d) - A


def shadow(t):
    m = bary(499, t)
    s = bary(401, t - back(401, m, t)) - m
    u = bary(10, t - back(10, m, t)) - m
    return miss(u, s, pole(t))


def shadow_seen(t):
    m = bary(499, t)
    tau = 0.0
    for _ in range(4):
        tau = np.linalg.norm(bary(399, t + tau) - m) / C / 86400
    return t + tau


def transit(t):
    e = bary(399, t)
    tp = t - back(499, e, t)
    m = bary(499, tp)
    s = bary(401, t - back(401, e, t)) - m
    return miss(e - m, s, pole(tp))


def zeros(f, t0, t1):
    out = []
    t = np.arange(t0, t1, 10.0 / 86400)
    v = np.array([f(x) for x in t])
    for i in np.nonzero(np.sign(v[1:]) != np.sign(v[:-1]))[0]:
        lo, hi = t[i], t[i + 1]
        for _ in range(40):
            mid = 0.5 * (lo + hi)
            if np.sign(f(mid)) == np.sign(v[i]):
                lo = mid
            else:
                hi = mid
        out.append(0.5 * (lo + hi))
    return out


ts = load.timescale(builtin=True)
print("# /usr/bin/python3 tests/phenomena/satellites/reference/make_phobos_tangency.py "
      "../shared/data/spice/mar097.bsp (Debian: python3-jplephem python3-skyfield python3-numpy)")
t0, t1 = 2459355.1295, 2459355.2535
for z in zeros(shadow, t0 + 0.002, t1 - 0.002):
    print(f"shadow {ts.tdb_jd(shadow_seen(z)).tt:.9f}")
for z in zeros(transit, t0 + 0.002, t1 - 0.002):
    print(f"transit {ts.tdb_jd(z).tt:.9f}")
