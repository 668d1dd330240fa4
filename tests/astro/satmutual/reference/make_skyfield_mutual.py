"""Mutual events of the Galilean satellites seen from the geocentre, 2021, by
an independent geometry on the same SPK files (python3-skyfield, Debian).

Occultations: the apparent (astrometric, light-time) discs of two satellites
seen from the Earth's centre overlap, the nearer one covering the farther;
greatest phase at the minimum of their separation; contacts where the
penumbra of the nearer one in the light of the farther touches the Earth's
sphere (the event of the whole Earth); drop of the normalised flux with
uniform discs weighted by albedo times apparent radius squared.
Eclipses: the eclipsed satellite A meets the penumbral cone that the
eclipsing satellite B casts from the Sun (Sun and B seen from A with light
time); greatest phase at the minimum of the Sun - B elongation seen from A;
observer's dates = geometry dates + the light time from A to the Earth.
Events whose eclipsed (occulted) satellite is hidden by Jupiter at the
greatest phase are left out, and so are those whose eclipsed (occulted)
satellite lies in Jupiter's shadow then: the segment from the Sun (seen from
the satellite with light time) to the satellite's centre enters Jupiter's
ellipsoid (71492, 71492, 66854 km, pole of pck00010 linear in time, its small
periodic terms left out; Jupiter seen from the satellite with light time), the
satellite taken at its own instant (the geometry date of an eclipse; for an
occultation the observer's date less the light time from the satellite).
Radii: pck00010 (equatorial); albedos: 0.63 0.67 0.43 0.17.

Usage: /usr/bin/python3 make_skyfield_mutual.py <shared data dir> [JD0 JD1] > skyfield_mutual.inc
With --time after the span it prints "<events> <seconds>" instead (the peer of bench/satmutual.cpp).
"""
import os
import sys
import time

import numpy as np
from skyfield.api import load, load_file

# The golden section and the bisection of the eclipse references.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'reference'))
from make_skyfield_elements import golden as golden_section, root  # noqa: E402

data = sys.argv[1]
started = time.perf_counter()
ts = load.timescale(builtin=True)
de = load_file(data + "/ephemeris/de405_1959_2060.bsp")
gal = load_file(data + "/ephemeris/jup_galilean_1959_2060.bsp")
earth, sun = de["earth"], de["sun"]
jupiter = de[5] + gal[599]
sats = {k: de[5] + gal[k] for k in (501, 502, 503, 504)}
radius = {501: 1829.4, 502: 1562.6, 503: 2631.2, 504: 2410.3, 10: 696000.0, 599: 71492.0, 399: 6378.1366}
albedo = {501: 0.63, 502: 0.67, 503: 0.43, 504: 0.17}
C = 299792.458
# The span (JD TT), 2021 by default: the whole season of mutual events about
# Jupiter's equinox of 2021 (from 2020-06 to 2022-03 its first event falls on
# 2021-01-03 and its last on 2021-11-07).
TIMING = "--time" in sys.argv
args = [a for a in sys.argv[1:] if a != "--time"]
T0 = float(args[1]) if len(args) > 1 else 2459215.5
T1 = float(args[2]) if len(args) > 2 else 2459580.5
STEP = 5.0 / 1440


def tt(jd):
    return ts.tt_jd(jd)


def angle(u, v):
    nu = u / np.linalg.norm(u, axis=0)
    nv = v / np.linalg.norm(v, axis=0)
    return 2 * np.arctan2(np.linalg.norm(nu - nv, axis=0), np.linalg.norm(nu + nv, axis=0))


def golden(f, a, b):
    # To 0.2 ms: a Julian day near 2.46e6 resolves 0.04 ms.
    return golden_section(f, a, b, 2e-4 / 86400)


def contact(h, g, direction):
    """The first zero of h going from g in direction (-1, +1): minute steps
    until h turns positive, then bisection."""
    step = direction / 1440
    t = g
    while h(t + step) < 0:
        t += step
    return root(h, t, t + step) if direction > 0 else root(h, t + step, t)


def seen_from_earth(body, jd):
    return earth.at(tt(jd)).observe(body).position.km


# ---- occultations: (occulted, occulting, separation - radii sum, ...)
def occ_quantities(a, b, jd):
    pa, pb = seen_from_earth(sats[a], jd), seen_from_earth(sats[b], jd)
    da, db = np.linalg.norm(pa, axis=0), np.linalg.norm(pb, axis=0)
    return angle(pa, pb), np.arcsin(radius[a] / da), np.arcsin(radius[b] / db), da, db


def k2(s, ro, rt):
    if s >= ro + rt:
        return 1.0
    if abs(ro - rt) >= s:
        return (rt * rt - ro * ro) / (rt * rt) if rt > ro else 0.0
    q = 2 * s * s * (ro * ro + rt * rt) - s ** 4 - (ro * ro - rt * rt) ** 2
    y = np.sqrt(q)
    ao = np.arctan2(y, s * s - rt * rt + ro * ro)
    at = np.arctan2(y, s * s - ro * ro + rt * rt)
    lens = ro * ro * ao + rt * rt * at - y / 2
    return 1 - lens / (np.pi * rt * rt)


def cone(S, M, rs, rb):
    """Seen from a target at the origin: the distance of the target from the
    axis from S through M and the penumbral radius on the plane through it (km)."""
    SM = M - S
    G = np.linalg.norm(SM, axis=0)
    u = SM / G
    z = -np.sum(M * u, axis=0)
    m = np.linalg.norm(-M - z * u, axis=0)
    sin1, sin2 = (rs + rb) / G, (rs - rb) / G
    cos1, cos2 = np.sqrt(1 - sin1 ** 2), np.sqrt(1 - sin2 ** 2)
    return m, rb / cos1 + z * sin1 / cos1, rb / cos2 - z * sin2 / cos2


def earth_shadow_gap(a, b, jd):
    """Occultation contacts of the whole Earth: the penumbra of the occulting
    satellite b in the light of the occulted a touches the Earth's sphere."""
    m, l1, _ = cone(seen_from_earth(sats[a], jd), seen_from_earth(sats[b], jd), radius[a], radius[b])
    return m - l1 - radius[399]


def visible(a, jd):
    pa, pj = seen_from_earth(sats[a], jd), seen_from_earth(jupiter, jd)
    if np.linalg.norm(pj) > np.linalg.norm(pa):
        return True
    return angle(pa, pj) >= np.arcsin(radius[599] / np.linalg.norm(pj))


# Jupiter's ellipsoid and pole (pck00010).
A_JUPITER, C_JUPITER = 71492.0, 66854.0


def jupiter_pole(jd):
    T = (jd - 2451545.0) / 36525.0
    ra = np.radians(268.056595 - 0.006499 * T)
    dec = np.radians(64.495303 + 0.002413 * T)
    return np.array([np.cos(dec) * np.cos(ra), np.cos(dec) * np.sin(ra), np.sin(dec)])


def in_jupiter_shadow(a, jd):
    """The segment from the Sun to satellite a at its instant jd (TT) enters
    Jupiter's ellipsoid (scaled along the pole into the sphere of radius A)."""
    at = sats[a].at(tt(jd))
    u = at.observe(sun).position.km
    j = at.observe(jupiter).position.km
    p = jupiter_pole(jd)
    scale = lambda v: v + (A_JUPITER / C_JUPITER - 1.0) * np.dot(v, p) * p
    u_, s_ = scale(u - j), scale(-j)
    d = s_ - u_
    aa, bb, cc = np.dot(d, d), 2 * np.dot(u_, d), np.dot(u_, u_) - A_JUPITER ** 2
    disc = bb * bb - 4 * aa * cc
    return disc >= 0 and 0 < (-bb - np.sqrt(disc)) / (2 * aa) < 1


def emitted(a, jd):
    """The instant at satellite a of the light the Earth's centre receives at jd."""
    return jd - np.linalg.norm(seen_from_earth(sats[a], jd)) / C / 86400


def occultations(events):
    grid = np.arange(T0, T1 + STEP, STEP)
    keys = sorted(sats)
    for i, p in enumerate(keys):
        for q in keys[i + 1:]:
            s, rp, rq, dp, dq = occ_quantities(p, q, grid)
            gap = s - rp - rq
            for k in range(1, len(grid) - 1):
                if not (gap[k] <= gap[k - 1] and gap[k] < gap[k + 1]):
                    continue
                if gap[k] > 2 * (rp[k] + rq[k]):
                    continue
                a, b = (p, q) if dp[k] > dq[k] else (q, p)  # a the farther, occulted
                f = lambda jd: occ_quantities(a, b, jd)[0]
                g = golden(f, grid[k - 1], grid[k + 1])
                sg, ra, rb, _, _ = occ_quantities(a, b, g)
                if sg >= ra + rb:
                    continue
                h = lambda jd: earth_shadow_gap(a, b, jd)
                begin = contact(h, g, -1)
                end = contact(h, g, 1)
                r = ra * ra * albedo[a] / (rb * rb * albedo[b])
                flux = (k2(sg, rb, ra) * r + 1) / (r + 1)
                if visible(a, g) and not in_jupiter_shadow(a, emitted(a, g)):
                    events.append((1, a, b, g, begin, end, 1 - flux))


# ---- eclipses of a by b, at geometry dates
def shadow(a, b, jd):
    at = sats[a].at(tt(jd))
    S = at.observe(sun).position.km
    M = at.observe(sats[b]).position.km
    m, l1, l2 = cone(S, M, radius[10], radius[b])
    return angle(S, M), m / radius[a], l1 / radius[a], l2 / radius[a]


def ring_drop(m, l1, l2, umbral):
    if not umbral:
        return (1 - k2(m, l1, 1.0)) / 11
    drop = 1 - k2(m, l2, 1.0)
    w = (l1 - l2) / 10
    covered = lambda r: 1 - k2(m, r, 1.0)
    for k in range(1, 11):
        drop += (11 - k) / 11 * (covered(l2 + k * w) - covered(l2 + (k - 1) * w))
    return drop


def light_time_to_earth(a, jd):
    pa = sats[a].at(tt(jd)).position.km
    tau = 0.0
    for _ in range(5):
        tau = np.linalg.norm(earth.at(tt(jd + tau)).position.km - pa) / C / 86400
    return tau


def eclipses(events):
    grid = np.arange(T0, T1 + STEP, STEP)
    for a in sats:
        for b in sats:
            if a == b:
                continue
            e, m, l1, l2 = shadow(a, b, grid)
            gap = m - l1 - 1
            for k in range(1, len(grid) - 1):
                if not (e[k] <= e[k - 1] and e[k] < e[k + 1]) or gap[k] > 2 * (l1[k] + 1):
                    continue
                g = golden(lambda jd: shadow(a, b, jd)[0], grid[k - 1], grid[k + 1])
                _, mg, l1g, l2g = shadow(a, b, g)
                if mg >= l1g + 1:
                    continue
                h = lambda jd: (lambda x: x[1] - x[2] - 1)(shadow(a, b, jd))
                begin = contact(h, g, -1)
                end = contact(h, g, 1)
                umbral = mg < abs(l2g) + 1
                drop = ring_drop(mg, l1g, l2g, umbral)
                go = g + light_time_to_earth(a, g)
                if visible(a, go) and not in_jupiter_shadow(a, g):
                    events.append((0, a, b, go, begin + light_time_to_earth(a, begin),
                                   end + light_time_to_earth(a, end), drop))


events = []
occultations(events)
eclipses(events)
events.sort(key=lambda x: x[4])
if TIMING:
    print(len(events), time.perf_counter() - started)
    sys.exit(0)
print("// /usr/bin/python3 tests/astro/satmutual/reference/make_skyfield_mutual.py ../shared/data %.1f %.1f"
      " (Debian python3-skyfield, python3-numpy)" % (T0, T1))
print("// type (0 eclipse, 1 occultation), eclipsed, eclipsing, greatest, begin, end (observer's JD TT), drop")
for t, a, b, g, bg, en, d in events:
    print("{%d, %d, %d, %.9f, %.9f, %.9f, %.6f}," % (t, a, b, g, bg, en, d))
