#!/usr/bin/python3
"""Reference values of the IERS C04 file as python3-astropy's IERS-B reader reads it.

For each of the 16 columns of ../shared/data/eop/eopc04_IAU2000.62-now (in the
reader's order: year, month, day, MJD, PM_x, PM_y, UT1_UTC, LOD, dX_2000A,
dY_2000A and their six errors) the script writes the number of rows, the
64-bit FNV-1a hash of the little-endian bytes of every value as an IEEE double
in row order, and the plain sum; then the 16 values of a few rows in full
(17 significant digits). Decimal text parses to the same double in both
readers, so the hashes must agree exactly.

Run:  /usr/bin/python3 tests/data/reference/make_eop_reference.py > tests/data/reference/eop_astropy_reference.inc
"""
import math
import os
import struct
import sys

from astropy.utils.iers import IERS_B

here = os.path.dirname(os.path.abspath(__file__))
path = os.path.normpath(os.path.join(here, "../../../../shared/data/eop/eopc04_IAU2000.62-now"))
table = IERS_B.read(path)
columns = ["year", "month", "day", "MJD", "PM_x", "PM_y", "UT1_UTC", "LOD", "dX_2000A", "dY_2000A",
           "e_PM_x", "e_PM_y", "e_UT1_UTC", "e_LOD", "e_dX_2000A", "e_dY_2000A"]


def column(name):
    """The column's numbers as stored by the reader, without units."""
    data = table[name]
    values = getattr(data, "value", data)
    return [float(v) for v in values]


def fnv1a(values):
    h = 0xcbf29ce484222325
    for v in values:
        for byte in struct.pack("<d", float(v)):
            h ^= byte
            h = (h * 0x100000001b3) & 0xffffffffffffffff
    return h


print("// Made by: /usr/bin/python3 tests/data/reference/make_eop_reference.py"
      " > tests/data/reference/eop_astropy_reference.inc (Debian: python3-astropy",
      sys.modules["astropy"].__version__ + ", IERS_B.read). Do not edit.")
print("constexpr std::size_t astropyRowCount = %d;" % len(table))
print("constexpr AstropyColumn astropyColumns[16] = {")
for name in columns:
    values = column(name)
    print("    {\"%s\", 0x%016xULL, %.17g}," % (name, fnv1a(values), math.fsum(values)))
print("};")
rows = [0, 1, 3652, 10000, 18262, len(table) - 2, len(table) - 1]
data = {name: column(name) for name in columns}
print("constexpr AstropyRow astropyRows[%d] = {" % len(rows))
for i in rows:
    print("    {%d, {%s}}," % (i, ", ".join("%.17g" % data[name][i] for name in columns)))
print("};")
