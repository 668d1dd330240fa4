"""Writes skyfield_geometry.inc and skyfield_moon.inc beside this script from
Skyfield on the shared DE405 SPK (python3-skyfield, python3-numpy):
    /usr/bin/python3 tests/phenomena/magnitude/reference/make_skyfield_reference.py
Geometry of the geocentric astrometric positions (light time only):
r the Sun's centre to the planet at the emission date, Delta the light-time
distance, alpha the angle at the planet between the directions to the Earth's
centre and to the Sun at the emission date. (Skyfield 1.45's phase_angle
measures the angle between the Earth-target and Sun-Earth directions, which is
the phase angle only for a target at the observer's place: 0.15 degrees off for
the Moon, wholly off for a planet.)"""
import os
import numpy as np
from skyfield.api import load
from skyfield.functions import angle_between, length_of
from skyfield.magnitudelib import planetary_magnitude

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, '..', '..', '..', '..'))
spk = os.path.join(root, '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')
if not os.path.exists(spk):
    spk = '/work/shared/data/ephemeris/de405_1959_2060.bsp'
eph = load(spk)
ts = load.timescale(builtin=True)
earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
head = ('// Made by /usr/bin/python3 tests/phenomena/magnitude/reference/make_skyfield_reference.py '
        '(python3-skyfield %s, python3-numpy %s, de405_1959_2060.bsp): ' % (__import__('skyfield').__version__,
                                                                            np.__version__))

# Saturn's pole from pck00010.tpc: RA = 40.589 - 0.036 T, Dec = 83.537 - 0.004 T
# (degrees, T in Julian centuries of TDB from J2000), on ICRF axes.
def saturn_pole(tdb):
    T = (tdb - 2451545.0) / 36525.0
    ra = np.radians(40.589 - 0.036 * T)
    dec = np.radians(83.537 - 0.004 * T)
    return np.array([np.cos(dec) * np.cos(ra), np.cos(dec) * np.sin(ra), np.sin(dec)])

def latitude(vector, pole):
    return np.degrees(np.arcsin(np.sum(vector * pole, axis=0) / length_of(vector)))

first = 2436934.5
jd = first + np.arange(0, 36525, 10)  # every tenth day of 1960-2059, 0h TT
t = ts.tt_jd(jd)
planets = [('mercury', 199), ('venus', 299), ('mars', 499), ('jupiter barycenter', 5), ('neptune barycenter', 8),
           ('saturn barycenter', 6)]
columns = []
for name, _ in planets:
    a = earth.at(t).observe(eph[name])
    delta = a.distance().au
    emitted = ts.tt_jd(jd - a.light_time)
    to_planet = (eph[name] - sun).at(emitted).position.au
    alpha = np.degrees(angle_between(-a.position.au, -to_planet))
    columns += [length_of(to_planet), delta, alpha]
    if name == 'saturn barycenter':
        pole = saturn_pole(emitted.tdb)
        observer_lat = latitude(-a.position.au, pole)
        sun_lat = latitude(-to_planet, pole)
        columns += [observer_lat, sun_lat, planetary_magnitude(a)]
with open(os.path.join(here, 'skyfield_geometry.inc'), 'w') as out:
    out.write(head + 'TT JD, then r (au), Delta (au), alpha (deg) of Mercury, Venus, Mars, Jupiter, Neptune and '
              'Saturn, then Saturn\'s latitudes of the sub-observer and sub-solar points (deg, pck00010 pole) '
              'and Skyfield\'s planetary_magnitude of Saturn.\n')
    for k in range(len(jd)):
        out.write('{%.1f, %s},\n' % (jd[k], ', '.join('%.12g' % c[k] for c in columns)))

# The Moon at 200 dates: Delta (km) and the phase angle at t and t + 0.1 day.
def moon_phase(jd):
    a = earth.at(ts.tt_jd(jd)).observe(moon)
    emitted = ts.tt_jd(jd - a.light_time)
    moon_from_sun = (moon - sun).at(emitted).position.au
    return a, np.degrees(angle_between(-a.position.au, -moon_from_sun))

jd = first + 0.3 + np.arange(200) * 182.6
a, alpha0 = moon_phase(jd)
_, alpha1 = moon_phase(jd + 0.1)
with open(os.path.join(here, 'skyfield_moon.inc'), 'w') as out:
    out.write(head + 'TT JD, the Moon\'s astrometric distance (km), phase angle (deg) at t and t + 0.1 day.\n')
    for k in range(len(jd)):
        out.write('{%.1f, %.12g, %.12g, %.12g},\n' % (jd[k], a.distance().km[k], alpha0[k], alpha1[k]))
