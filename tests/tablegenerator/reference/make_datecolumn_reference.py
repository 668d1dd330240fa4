#!/usr/bin/python3
# Reference values of the date-column tests, computed with ERFA (pyerfa):
#   /usr/bin/python3 tests/tablegenerator/reference/make_datecolumn_reference.py \
#       > tests/tablegenerator/reference/datecolumnreference.inc
# For each UTC instant: the TT Julian day (eraDtf2d, eraUtctai, eraTaitt), the
# TDB Julian day (TT + eraDtdb(TT, 0, 0, 0, 0) / 86400, geocentric), the UT1
# Julian day (TT - 69.25 s), the UTC, TT and TDB calendar fields (eraD2dtf with
# 6 decimals of seconds, "UTC" across the leap second), the fields at UTC+01:30
# (minutes shifted, seconds kept) and the Julian-calendar date of the UTC day.
import erfa

UT1_MINUS_TT = -69.25
instants = [
    (2016, 12, 31, 23, 59, 59.5),
    (2016, 12, 31, 23, 59, 60.5),
    (2017, 1, 1, 0, 0, 0.5),
    (2020, 6, 15, 12, 34, 56.25),
    (1999, 3, 1, 22, 45, 0.0),
]


def julian_calendar(jdn):
    # Richards' algorithm (Explanatory Supplement 2013, 15.11), Julian calendar.
    f = jdn + 1401
    e = 4 * f + 3
    g = (e % 1461) // 4
    h = 5 * g + 2
    day = (h % 153) // 5 + 1
    month = (h // 153 + 2) % 12 + 1
    year = e // 1461 - 4716 + (12 + 2 - month) // 12
    return year, month, day


def shift(fields, minutes):
    y, mo, d, h, mi, s = fields
    mi += minutes
    h += mi // 60
    mi %= 60
    d += h // 24
    h %= 24
    days = [31, 29 if (y % 4 == 0 and (y % 100 != 0 or y % 400 == 0)) else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    if d > days[mo - 1]:
        d -= days[mo - 1]
        mo += 1
        if mo > 12:
            mo = 1
            y += 1
    return (y, mo, d, h, mi, s)


def fields(scale, a, b):
    y, mo, d, hmsf = erfa.d2dtf(scale, 6, a, b)
    h, mi, s, f = [int(x) for x in hmsf]
    return (int(y), int(mo), int(d), h, mi, s + f / 1e6)


print("// Made by: /usr/bin/python3 tests/tablegenerator/reference/make_datecolumn_reference.py"
      " > tests/tablegenerator/reference/datecolumnreference.inc (Debian: python3-erfa)")
print("// ERFA; do not edit.")
print("// utc fields, tt1, tt2, tdb1, tdb2, ut1_1, ut1_2, utc, tt, tdb, utc+01:30 fields, julian-calendar y m d")
for inst in instants:
    u1, u2 = erfa.dtf2d("UTC", *inst)
    a1, a2 = erfa.utctai(u1, u2)
    t1, t2 = erfa.taitt(a1, a2)
    dtdb = erfa.dtdb(t1, t2, 0.0, 0.0, 0.0, 0.0)
    b1, b2 = t1, t2 + dtdb / 86400.0
    v1, v2 = t1, t2 + UT1_MINUS_TT / 86400.0
    utc = fields("UTC", u1, u2)
    tt = fields("TT", t1, t2)
    tdb = fields("TDB", b1, b2)
    off = shift(utc, 90)
    jdn = int(erfa.cal2jd(utc[0], utc[1], utc[2])[0] + erfa.cal2jd(utc[0], utc[1], utc[2])[1] + 0.5)
    jc = julian_calendar(jdn)
    row = [inst, (t1, t2), (b1, b2), (v1, v2), utc, tt, tdb, off, jc]
    out = []
    for item in row:
        out.append("{" + ", ".join(repr(x) if isinstance(x, float) else str(x) for x in item) + "}")
    print("{" + ", ".join(out) + "},")
