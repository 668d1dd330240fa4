#!/usr/bin/python3
"""Reference values of Delta T = TT - UT1 from python3-skyfield's built-in model.

Skyfield (load.timescale(builtin=True)) evaluates, before its IERS data,
the cubic spline of Table S15.2020 (Morrison, Stephenson, Hohenkerk and
Zawilski 2021). The script writes Delta T in seconds at UT1 Julian days from
1700-01-01 (JD 2341972.5) to 1960-01-01 (JD 2436934.5), every 97.3 days, as
a C++ table of {UT1 JD, Delta T}.

Run:  /usr/bin/python3 tests/data/reference/make_deltat_reference.py > tests/data/reference/deltat_skyfield_reference.inc
"""
import skyfield
from skyfield.api import load

ts = load.timescale(builtin=True)
first, last, step = 2341972.5, 2436934.5, 97.3
print("// Made by: /usr/bin/python3 tests/data/reference/make_deltat_reference.py"
      " > tests/data/reference/deltat_skyfield_reference.inc (Debian: python3-skyfield",
      skyfield.__version__ + ", built-in Delta T). Do not edit.")
print("constexpr SkyfieldDeltaT skyfieldDeltaT[] = {")
jd = first
while jd <= last:
    print("    {%.6f, %.6f}," % (jd, float(ts.ut1_jd(jd).delta_t)))
    jd += step
print("};")
