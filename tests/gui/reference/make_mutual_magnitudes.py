"""Combined magnitudes of the mutual events of the Galilean satellites in
2027, seen from the geocentre, by an independent computation on the shipped
SPK files (python3-skyfield, Debian).

The events (type, satellites, observer's date of greatest phase, flux drop)
are those of tests/astro/satmutual/reference/make_skyfield_mutual.py over
2027 (skyfield_mutual_2027.inc beside this script); two minima between the
same contacts are one event, at the deeper one. For each event, at its
greatest phase:
  m = V0 - 5 log10((a - 1) a) + 5 log10(r Delta), the satellites' laws at
      mean opposition (V0: 5.02, 5.29, 4.61, 5.65; a = 5.20336301 au), r the
      heliocentric and Delta the geocentric distance in au (light time);
  F = 10^(-m / 2.5) of the eclipsed (1) and the eclipsing (2) satellite,
  M0 = -2.5 log10(F1 + F2) the combined magnitude outside the event;
  k the share of the eclipsed satellite's light left at the greatest phase:
      for an occultation the uncovered fraction of its apparent disc
      (pck00010 equatorial radii) seen from the geocentre; for an eclipse
      1 - the event's flux drop, the umbra and the ten penumbral rings of
      make_skyfield_mutual.py's geometry (the light the drop removes);
  delta = -2.5 log10(k F1 + F2) - M0.

Usage: /usr/bin/python3 make_mutual_magnitudes.py <shared data dir> <events .inc> > mutual_magnitudes_2027.inc
"""
import re
import sys

import numpy as np
from skyfield.api import load, load_file

data, events_file = sys.argv[1], sys.argv[2]
ts = load.timescale(builtin=True)
de = load_file(data + "/ephemeris/de405_1959_2060.bsp")
gal = load_file(data + "/ephemeris/jup_galilean_1959_2060.bsp")
earth, sun = de["earth"], de["sun"]
sats = {k: de[5] + gal[k] for k in (501, 502, 503, 504)}
radius = {501: 1829.4, 502: 1562.6, 503: 2631.2, 504: 2410.3}
V0 = {501: 5.02, 502: 5.29, 503: 4.61, 504: 5.65}
A = 5.20336301
AU = 149597870.7


def tt(jd):
    return ts.tt_jd(jd)


def angle(u, v):
    nu, nv = u / np.linalg.norm(u), v / np.linalg.norm(v)
    return 2 * np.arctan2(np.linalg.norm(nu - nv), np.linalg.norm(nu + nv))


def k2(s, ro, rt):
    if s >= ro + rt:
        return 1.0
    if abs(ro - rt) >= s:
        return (rt * rt - ro * ro) / (rt * rt) if rt > ro else 0.0
    q = 2 * s * s * (ro * ro + rt * rt) - s ** 4 - (ro * ro - rt * rt) ** 2
    y = np.sqrt(q)
    ao = np.arctan2(y, s * s - rt * rt + ro * ro)
    at = np.arctan2(y, s * s - ro * ro + rt * rt)
    return 1 - (ro * ro * ao + rt * rt * at - y / 2) / (np.pi * rt * rt)


def magnitude(body, jd):
    seen = earth.at(tt(jd)).observe(sats[body])
    delta = seen.distance().au
    emitted = jd - seen.light_time
    r = np.linalg.norm((sats[body] - sun).at(tt(emitted)).position.au)
    return V0[body] - 5 * np.log10((A - 1) * A) + 5 * np.log10(r * delta)


def occultation_k(a, b, jd):
    pa = earth.at(tt(jd)).observe(sats[a]).position.km
    pb = earth.at(tt(jd)).observe(sats[b]).position.km
    return k2(angle(pa, pb), np.arcsin(radius[b] / np.linalg.norm(pb)), np.arcsin(radius[a] / np.linalg.norm(pa)))


row = re.compile(r"\{(\d), (\d+), (\d+), ([0-9.]+), ([0-9.]+), ([0-9.]+), ([0-9.]+)\},")
print("// /usr/bin/python3 tests/gui/reference/make_mutual_magnitudes.py ../shared/data"
      " tests/gui/reference/skyfield_mutual_2027.inc (Debian python3-skyfield, python3-numpy)")
print("// type (0 eclipse, 1 occultation), eclipsed, eclipsing, greatest (observer's JD TT),"
      " combined magnitude, its change at the greatest phase, flux drop")
events = {}
for line in open(events_file):
    match = row.match(line.strip())
    if not match:
        continue
    key = (int(match.group(1)), int(match.group(2)), int(match.group(3)), match.group(5), match.group(6))
    greatest, drop = float(match.group(4)), float(match.group(7))
    if key not in events or drop > events[key][1]:
        events[key] = (greatest, drop)
for (kind, a, b, _, _), (greatest, drop) in sorted(events.items(), key=lambda e: e[1][0]):
    f1 = 10 ** (-magnitude(a, greatest) / 2.5)
    f2 = 10 ** (-magnitude(b, greatest) / 2.5)
    m0 = -2.5 * np.log10(f1 + f2)
    k = 1 - drop if kind == 0 else occultation_k(a, b, greatest)
    delta = -2.5 * np.log10(k * f1 + f2) - m0
    print("{%d, %d, %d, %.9f, %.4f, %.4f, %.6f}," % (kind, a, b, greatest, m0, delta, drop))
