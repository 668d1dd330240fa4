"""Speed peer of bench_magnitude: Skyfield's vectorised planetary_magnitude
(python3-skyfield) of one body (venus or saturn barycenter) seen from the
Earth with light time at the daily dates JD 2436934.5 + k TT, k from FIRST to
LAST; prints "<count> <seconds>", the seconds of the astrometric positions
and the magnitudes (the ephemeris opened before), then for each date in order
the lines "mag <magnitude>" and "phase <phase angle, degrees>" (the phase
angle computed after the clock stops).
    /usr/bin/python3 bench/peers/magnitude_skyfield.py SPK 'venus' FIRST LAST"""
import sys
import time

import numpy as np
from skyfield.api import load
from skyfield.magnitudelib import planetary_magnitude

eph = load(sys.argv[1])
ts = load.timescale(builtin=True)
first, last = int(sys.argv[3]), int(sys.argv[4])
t = ts.tt_jd(2436934.5 + np.arange(first, last + 1, dtype=float))
earth, sun, target = eph['earth'], eph['sun'], eph[sys.argv[2]]
start = time.perf_counter()
astrometric = earth.at(t).observe(target)
mag = planetary_magnitude(astrometric)
seconds = time.perf_counter() - start
if not np.all(np.isfinite(mag)):
    raise SystemExit('non-finite magnitude')
# The angle at the body between the Sun and the Earth, the body at the emission date.
observer = earth.at(t).position.au
body = observer + astrometric.position.au  # barycentric, at the emission date
emitted = ts.tt_jd(t.tt - astrometric.light_time)
to_sun = sun.at(emitted).position.au - body
to_earth = observer - body
cosine = np.sum(to_sun * to_earth, axis=0) / (np.linalg.norm(to_sun, axis=0) * np.linalg.norm(to_earth, axis=0))
phase = np.degrees(np.arccos(np.clip(cosine, -1.0, 1.0)))
lines = ['%d %.6f' % (len(mag), seconds)]
for m, p in zip(mag, phase):
    lines.extend(('mag %.10g' % m, 'phase %.8g' % p))
sys.stdout.write('\n'.join(lines) + '\n')
