#!/usr/bin/python3
# Geocentric apparent elongations from the Sun and the side of elongation,
# from Skyfield (python3-skyfield, python3-numpy under Debian's python3), run
# by the elongation tests at test time and by the elongation benchmark:
#   /usr/bin/python3 skyfield_elongation.py SPK FIRST_TT_JD COUNT [--time]
# For the TT dates FIRST + k (k < COUNT) and the bodies 199, 299, 499, 5
# (Jupiter's barycentre) and 301, one line per body and date:
#   body k separation ecliptic_dlon ra_dlon
# all in radians: Skyfield's separation_from of the apparent positions of the
# body and of the Sun, then the body's apparent ecliptic longitude (true
# ecliptic and equinox of date) and right ascension (true equator and equinox
# of date) minus the Sun's, wrapped into [-pi, pi).
# The apparent positions deflect light by the Sun alone (as the engine's
# model), except for the Sun itself and for a body whose astrometric direction
# lies within the apparent radius (696000 km, pck00010) of the geometric Sun,
# which the engine does not deflect;
# Skyfield's aberration follows. With --time, Skyfield's own vectorised
# apparent positions and separation_from for the five bodies are timed and
# only the seconds they took are printed ("seconds S").
import sys
import time

import numpy as np
from skyfield.api import load, load_file
from skyfield.framelib import ecliptic_frame
from skyfield.positionlib import Apparent
from skyfield.relativity import add_aberration, add_deflection

SUN_RADIUS_AU = 696000.0 / 149597870.7
BODIES = [(199, 'mercury'), (299, 'venus'), (499, 'mars'), (5, 'jupiter barycenter'), (301, 'moon')]


def apparent(observer, target, t, eph, deflect):
    astrometric = observer.observe(target)
    position = astrometric.position.au.copy()
    if deflect is not None:
        deflected = position.copy()
        add_deflection(deflected, observer.position.au, eph, t, np.array((False,)), count=1)
        position = np.where(deflect, deflected, position)
    add_aberration(position, observer.velocity.au_per_d, astrometric.light_time)
    result = Apparent(position, None, t, 399, target.target)
    result.center_barycentric = observer
    return result


def main():
    eph = load_file(sys.argv[1])
    first = float(sys.argv[2])
    count = int(sys.argv[3])
    timing = len(sys.argv) > 4 and sys.argv[4] == '--time'
    ts = load.timescale(builtin=True)
    t = ts.tt_jd(first + np.arange(count, dtype=float))
    start = time.perf_counter()
    earth = eph['earth'].at(t)
    sun = apparent(earth, eph['sun'], t, eph, None)
    # The engine's test: the geometric Sun at the date, its radius seen from there.
    sun_geometric = eph['sun'].at(t).position.au - earth.position.au
    sun_distance = np.linalg.norm(sun_geometric, axis=0)
    sun_direction = sun_geometric / sun_distance
    out = []
    if timing:
        # Skyfield's own apparent positions (Sun, Jupiter and Saturn deflecting).
        sun = earth.observe(eph['sun']).apparent()
        for code, name in BODIES:
            earth.observe(eph[name]).apparent().separation_from(sun).radians
        print('seconds %.6f' % (time.perf_counter() - start))
        return
    for code, name in BODIES:
        # Undeflected direction within the Sun's apparent radius: no deflection.
        plain = earth.observe(eph[name]).position.au
        cos_angle = np.sum(plain * sun_direction, axis=0) / np.linalg.norm(plain, axis=0)
        inside = np.arccos(np.clip(cos_angle, -1.0, 1.0)) < np.arcsin(SUN_RADIUS_AU / sun_distance)
        body = apparent(earth, eph[name], t, eph, ~inside)
        separation = body.separation_from(sun).radians
        lon_b = body.frame_latlon(ecliptic_frame)[1].radians
        lon_s = sun.frame_latlon(ecliptic_frame)[1].radians
        ra_b = body.radec(epoch='date')[0].radians
        ra_s = sun.radec(epoch='date')[0].radians
        wrap = lambda x: (x + np.pi) % (2.0 * np.pi) - np.pi
        dlon = wrap(lon_b - lon_s)
        dra = wrap(ra_b - ra_s)
        for k in range(count):
            out.append('%d %d %.17g %.17g %.17g' % (code, k, separation[k], dlon[k], dra[k]))
    sys.stdout.write('\n'.join(out) + '\n')


main()
