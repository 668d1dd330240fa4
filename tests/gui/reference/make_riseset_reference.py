#!/usr/bin/python3
"""Risings, settings and twilights at the almanacs' horizon from python3-skyfield.

The almanacs' convention: a body rises or sets when its upper limb is 34'
below the airless horizon (the standard horizontal refraction), the limb
being asin(polar radius / distance) from the centre; the twilights begin and
end when the centre of the Sun is 6, 12 or 18 degrees below it, without
refraction. Skyfield observes on de405_1959_2060.bsp from WGS84 places at
height 0 (apparent(): light time, deflection, aberration; altaz() without
refraction), through 2022 (TT 2022-01-01 to 2023-01-01):

- case 0: the Sun at 60 N, 25 E: risings, settings and the six twilights;
  and its upper transits (hour angle 0) with the elevation refracted by
  Bennett's formula (1982), R = cot(h + 7.31 / (h + 4.4)) arcminutes at the
  apparent elevation h in degrees, solved for h;
- case 1: the Sun at the North Pole (90 N, 0 E): its one rising and one setting;
- case 2: the Moon at 80 N, 15 E: risings and settings.

The radii are those of the shipped pck00010.tpc (Sun 696000 km, Moon 1737.4 km).
UT1 and the pole are those of the shipped Earth orientation file
(data/eop/eopc04_IAU2000_extended.txt): UT1-UTC by four-point Lagrange
interpolation in the UTC day, as the application reads it, given to Skyfield
as its Delta T function; the pole coordinates x, y as its polar motion table.
Events are found in 5-minute samples and refined by bisection to below 1e-9 day.

Output: a C++ table of events {case, kind, TT Julian day} (kind: 0 rising,
1 setting, 2 civil dawn, 3 nautical dawn, 4 astronomical dawn, 5 civil dusk,
6 nautical dusk, 7 astronomical dusk) and a table of transits {TT Julian day,
refracted elevation (degrees)}.

Run:  /usr/bin/python3 tests/gui/reference/make_riseset_reference.py \\
          ../shared/data data > tests/gui/reference/riseset_skyfield_reference.inc
"""
import sys

import numpy as np
import skyfield
from skyfield.api import load, wgs84
from skyfield.timelib import Timescale

data = sys.argv[1] if len(sys.argv) > 1 else "../shared/data"
shipped = sys.argv[2] if len(sys.argv) > 2 else "data"

START, END = 2459580.5, 2459945.5  # TT 2022-01-01 and 2023-01-01
TT_MINUS_UTC = 69.184  # TAI - UTC is 37 s through 2022

# The rows of 2021-12 to 2023-01 (MJD 59549 to 59975), at 0h UTC of their day.
mjd, x, y, dut1 = [], [], [], []
with open(shipped + "/eop/eopc04_IAU2000_extended.txt") as eop:
    for line in eop:
        fields = line.split()
        if len(fields) >= 7 and fields[0].isdigit() and 59549 <= int(fields[3]) <= 59975:
            mjd.append(int(fields[3]))
            x.append(float(fields[4]))
            y.append(float(fields[5]))
            dut1.append(float(fields[6]))
mjd, dut1 = np.array(mjd), np.array(dut1)
assert np.all(np.diff(mjd) == 1)


def ut1_minus_utc(m):
    """Four-point Lagrange interpolation of UT1-UTC at the UTC MJD m."""
    m = np.asarray(m, dtype=float)
    first = np.floor(m).astype(int) - 1 - mjd[0]
    assert np.all(first >= 0) and np.all(first + 3 < len(mjd))
    total = np.zeros_like(m)
    for j in range(4):
        weight = np.ones_like(m)
        for k in range(4):
            if k != j:
                weight *= (m - mjd[first + k]) / (mjd[first + j] - mjd[first + k])
        total += weight * dut1[first + j]
    return total


def delta_t(tt):
    """TT - UT1 in seconds at the TT Julian day tt."""
    utc_mjd = np.asarray(tt, dtype=float) - 2400000.5 - TT_MINUS_UTC / 86400.0
    return TT_MINUS_UTC - ut1_minus_utc(utc_mjd)


builtin = load.timescale(builtin=True)
ts = Timescale(delta_t, builtin.leap_dates, builtin.leap_offsets)
# Skyfield's polar motion table is indexed by TT.
ts.polar_motion_table = (ts.utc(2000, 1, mjd - 51544 + 1).tt, np.array(x), np.array(y))

planets = load(data + "/ephemeris/de405_1959_2060.bsp")
earth = planets["earth"]
ARCMIN = np.pi / 10800.0
HORIZON = 34.0 * ARCMIN
DEPRESSIONS = {(2, 5): 6.0, (3, 6): 12.0, (4, 7): 18.0}


def horizon_value(body, radius, place):
    def value(jd):
        astrometric = place.at(ts.tt_jd(jd)).observe(body)
        elevation = astrometric.apparent().altaz()[0].radians
        return elevation + HORIZON + np.arcsin(radius / astrometric.distance().km)
    return value


def twilight_value(body, place, depression):
    def value(jd):
        elevation = place.at(ts.tt_jd(jd)).observe(body).apparent().altaz()[0].radians
        return elevation + np.radians(depression)
    return value


def crossings(value):
    """(upward, downward) zero crossings of value in [START, END]: the dates at
    which it goes from not above 0 to above 0, and back."""
    jd = np.arange(START - 1.0, END + 1.0, 5.0 / 1440.0)
    v = value(jd)
    up = v > 0
    index = np.nonzero(up[1:] != up[:-1])[0]
    low, high = jd[index], jd[index + 1]
    rising = up[index + 1]
    for _ in range(40):
        middle = (low + high) / 2
        above = value(middle) > 0
        moves_low = above != rising
        low = np.where(moves_low, middle, low)
        high = np.where(moves_low, high, middle)
    event = (low + high) / 2
    keep = (event > START) & (event < END)
    return event[keep & rising], event[keep & ~rising]


def bennett_apparent(true_degrees):
    """The apparent elevation h whose Bennett refraction lifts true_degrees to it."""
    h = true_degrees
    for _ in range(50):
        h = true_degrees + 1.0 / np.tan(np.radians(h + 7.31 / (h + 4.4))) / 60.0
    return h


def upper_transits(body, place):
    def hour_angle(jd):
        return place.at(ts.tt_jd(jd)).observe(body).apparent().hadec()[0].radians
    jd = np.arange(START - 1.0, END + 1.0, 1.0 / 24.0)
    h = np.angle(np.exp(1j * hour_angle(jd)))
    index = np.nonzero((h[:-1] < 0) & (h[1:] >= 0))[0]
    low, high = jd[index], jd[index + 1]
    for _ in range(40):
        middle = (low + high) / 2
        east = np.angle(np.exp(1j * hour_angle(middle))) < 0
        low = np.where(east, middle, low)
        high = np.where(east, high, middle)
    event = (low + high) / 2
    event = event[(event > START) & (event < END)]
    true_elevation = place.at(ts.tt_jd(event)).observe(body).apparent().altaz()[0].degrees
    return event, bennett_apparent(true_elevation)


sun, moon = planets["sun"], planets["moon"]
sixty = earth + wgs84.latlon(60.0, 25.0, elevation_m=0.0)
pole = earth + wgs84.latlon(90.0, 0.0, elevation_m=0.0)
eighty = earth + wgs84.latlon(80.0, 15.0, elevation_m=0.0)

events = []
for case, body, radius, place in [(0, sun, 696000.0, sixty), (1, sun, 696000.0, pole), (2, moon, 1737.4, eighty)]:
    up, down = crossings(horizon_value(body, radius, place))
    events += [(case, 0, t) for t in up] + [(case, 1, t) for t in down]
for (dawn, dusk), depression in DEPRESSIONS.items():
    up, down = crossings(twilight_value(sun, sixty, depression))
    events += [(0, dawn, t) for t in up] + [(0, dusk, t) for t in down]
events.sort()
transits, elevations = upper_transits(sun, sixty)

print("// Made by: /usr/bin/python3 tests/gui/reference/make_riseset_reference.py ../shared/data data"
      " > tests/gui/reference/riseset_skyfield_reference.inc (Debian: python3-skyfield",
      skyfield.__version__ + ", on de405_1959_2060.bsp). Do not edit.")
print("constexpr SkyfieldHorizonEvent skyfieldHorizonEvents[] = {")
for case, kind, t in events:
    print("    {%d, %d, %.9f}," % (case, kind, t))
print("};")
print("constexpr SkyfieldTransit skyfieldSunTransitsAtSixty[] = {")
for t, e in zip(transits, elevations):
    print("    {%.9f, %.10f}," % (t, e))
print("};")
