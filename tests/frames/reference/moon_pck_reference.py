# Reference values for the ephemeris-file orientation of the Moon: the three
# Euler angles of body 301 from lunar_de403s_pa_v0.bpc read by jplephem, and
# the BCRF-to-body-fixed matrix built from them in the SPICE convention
# (frame rotations R3(w) R1(theta) R3(phi), as in SPICE's eul2m for a 3-1-3
# sequence). Run with /usr/bin/python3 (Debian's python3-jplephem):
#   /usr/bin/python3 tests/frames/reference/moon_pck_reference.py \
#       ../shared/data/spice/lunar_de403s_pa_v0.bpc > tests/frames/reference/moon_pck_reference.txt
# The test copies the values it checks from the output.
import math, sys
from jplephem.pck import PCK

path = sys.argv[1]
pck = PCK.open(path)
segment = pck.segments[0]
print("// Made by: /usr/bin/python3 tests/frames/reference/moon_pck_reference.py"
      " ../shared/data/spice/lunar_de403s_pa_v0.bpc > tests/frames/reference/moon_pck_reference.txt"
      " (Debian: python3-jplephem)")
print("// segment body %d frame %d" % (segment.body, segment.frame))

def r1(a):
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0], [0, c, s], [0, -s, c]]

def r3(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, s, 0], [-s, c, 0], [0, 0, 1]]

def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

for jd1, jd2 in [(2444240.0, 0.5), (2451545.0, 0.0), (2455197.0, 0.8125)]:
    phi, theta, w = segment.compute(jd1, jd2, derivative=False)
    m = mul(r3(w), mul(r1(theta), r3(phi)))
    print("    {%.1f, %.17g, {%.17g, %.17g, %.17g}," % (jd1, jd2, phi, theta, w))
    print("     {{%s}}}," % "}, {".join(", ".join("%.17g" % v for v in row) for row in m))
