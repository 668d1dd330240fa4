#!/usr/bin/python3
# Reference geometry of the visibility criteria, written once into
# visibilityreference.inc and visibilitytimereference.inc beside this script.
# Run from the checkout:
#   /usr/bin/python3 tests/phenomena/reference/make_visibility_references.py
# Uses Debian's python3-skyfield on ../shared/data/ephemeris/de405_1959_2060.bsp
# with TT - UT1 fixed at 69.184 s (the tests' UT1 - TT model), the observer at
# 52.5 N 13.4 E on the WGS84 ellipsoid at height 0, no polar motion, airless
# apparent places (light time, deflection, aberration, no refraction).
# Targets: Venus (299), Jupiter (599), the Moon (301) and Sirius (0: ICRS
# 6h45m08.91728s -16d42'58.0171", no proper motion).
# - visibilityreference.inc: every 10 minutes of 2021 (sample k at
#   2021-01-01 00:00 TT + 10 k minutes), the samples where the Sun is below
#   +0.5 degree and the target above -0.5 degree (elsewhere every criterion
#   answers not visible). Row: target, k, target altitude, Sun altitude,
#   separation of the target from the Sun, degrees.
# - visibilitytimereference.inc: the delay criterion's rules, 15 minutes,
#   evaluated on Skyfield's events for each day of 2021 (day d from
#   2021-01-01 00:00 TT + d days for one day): the Sun's upper limb (airless
#   altitude + 34' + asin(696000 km / distance)) and the target's centre
#   (altitude + 34') crossing 0 by find_discrete at a step of 0.004 day (the
#   rise/set search with "Refraction-Nautical", 34' at the horizon); a day without an event of a body is
#   decided by its altitude at the day's start; otherwise check dates at a
#   single setting + 15 min and a single rising - 15 min, passing when the
#   Sun's altitude is below 0 and the target's above 0. Row: target, d,
#   answer (0/1), skip (1 when an event lies within 2 min of the day's start
#   or end, or an altitude within 0.01 degree of 0 at a check date).
import math
import os

import numpy
import skyfield
from skyfield import almanac
from skyfield.api import Star, load, wgs84

here = os.path.dirname(os.path.abspath(__file__))
checkout = os.path.abspath(os.path.join(here, '..', '..', '..'))
bsp = os.path.join(checkout, '..', 'shared', 'data', 'ephemeris', 'de405_1959_2060.bsp')

eph = load(bsp)
ts = load.timescale(delta_t=69.184)
start = 2459215.5  # 2021-01-01 00:00 TT
earth = eph['earth']
place = wgs84.latlon(52.5, 13.4)
observer = earth + place
sun = eph['sun']
sirius = Star(ra_hours=(6, 45, 8.91728), dec_degrees=(-16, 42, 58.0171))
targets = [(299, eph['venus barycenter']), (599, eph['jupiter barycenter']), (301, eph['moon']), (0, sirius)]
header = ('// Made by /usr/bin/python3 tests/phenomena/reference/make_visibility_references.py '
          '(Debian python3-skyfield %s, python3-numpy): ' % skyfield.__version__)

samples = 365 * 144
t = ts.tt_jd(start + numpy.arange(samples) / 144.0)
sun_apparent = observer.at(t).observe(sun).apparent()
sun_alt = sun_apparent.altaz()[0].degrees

with open(os.path.join(here, 'visibilityreference.inc'), 'w') as out:
    out.write(header + 'every 10 min of 2021 at 52.5N 13.4E, target, sample, altitude, Sun altitude, '
              'separation from the Sun (deg).\n')
    for code, body in targets:
        apparent = observer.at(t).observe(body).apparent()
        alt = apparent.altaz()[0].degrees
        separation = apparent.separation_from(sun_apparent).degrees
        for k in range(samples):
            if sun_alt[k] < 0.5 and alt[k] > -0.5:
                out.write('{%d, %d, %.4f, %.4f, %.4f},\n' % (code, k, alt[k], sun_alt[k], separation[k]))


def altitude(body, jd):
    return observer.at(ts.tt_jd(jd)).observe(body).apparent().altaz()[0].degrees


def above(body, radius):
    def f(t):
        apparent = observer.at(t).observe(body).apparent()
        alt, _, distance = apparent.altaz()
        lift = numpy.arcsin(radius / distance.km) if radius else 0.0
        return alt.radians + math.radians(34.0 / 60.0) + lift > 0
    f.step_days = 0.004
    return f


def events(body, radius):
    times, up = almanac.find_discrete(ts.tt_jd(start - 1), ts.tt_jd(start + 367), above(body, radius))
    return [(jd, 0 if u else 1) for jd, u in zip(times.tt, up)]  # 0 rising, 1 setting


def value_at(body, radius, jd):
    apparent = observer.at(ts.tt_jd(jd)).observe(body).apparent()
    alt, _, distance = apparent.altaz()
    return alt.radians + math.radians(34.0 / 60.0) + (math.asin(radius / distance.km) if radius else 0.0)


delay = 15.0 / 1440.0
sun_events = events(sun, 696000.0)
with open(os.path.join(here, 'visibilitytimereference.inc'), 'w') as out:
    out.write(header + 'delay criterion (15 min) each day of 2021 at 52.5N 13.4E, target, day, answer, skip.\n')
    for code, body in targets:
        target_events = events(body, 0.0)
        for d in range(365):
            a, b = start + d, start + d + 1
            skip = any(abs(jd - a) < 2 / 1440 or abs(jd - b) < 2 / 1440 for jd, _ in sun_events + target_events)
            day_sun = [e for e in sun_events if a < e[0] <= b]
            day_target = [e for e in target_events if a < e[0] <= b]
            sun_above = not day_sun and value_at(sun, 696000.0, a) > 0
            sun_below = not day_sun and not sun_above
            target_above = not day_target and value_at(body, 0.0, a) > 0
            target_below = not day_target and not target_above
            if sun_above or target_below:
                answer = 0
            elif sun_below or target_above:
                answer = 1
            else:
                checks = []
                settings = [e[0] for e in day_sun if e[1] == 1]
                risings = [e[0] for e in day_sun if e[1] == 0]
                if len(settings) == 1:
                    checks.append(settings[0] + delay)
                if len(risings) == 1:
                    checks.append(risings[0] - delay)
                answer = 0
                for jd in checks:
                    hT, hS = altitude(body, jd), altitude(sun, jd)
                    if abs(hT) < 0.01 or abs(hS) < 0.01:
                        skip = True
                    if hS < 0 and hT > 0:
                        answer = 1
            out.write('{%d, %d, %d, %d},\n' % (code, d, answer, 1 if skip else 0))
