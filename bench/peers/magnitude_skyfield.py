"""Skyfield's vectorised planetary_magnitude of one body (venus or saturn
barycenter) seen from the Earth over n daily dates from JD 2436934.5 TT;
prints the seconds of the astrometric positions and the magnitudes.
    /usr/bin/python3 bench/peers/magnitude_skyfield.py spk venus 36500"""
import sys
import time
import numpy as np
from skyfield.api import load
from skyfield.magnitudelib import planetary_magnitude

eph = load(sys.argv[1])
ts = load.timescale(builtin=True)
t = ts.tt_jd(2436934.5 + np.arange(int(sys.argv[3])))
earth, target = eph['earth'], eph[sys.argv[2]]
start = time.perf_counter()
mag = planetary_magnitude(earth.at(t).observe(target))
seconds = time.perf_counter() - start
if not np.all(np.isfinite(mag)):
    raise SystemExit('non-finite magnitude')
print(seconds)
