#!/usr/bin/python3
# Checks the GeoJSON features of geojson-features.json (written by the
# engine's GeoJSON writers, see tests/format/test_geojsonfeatures.cpp) with
# two independent libraries: python3-geojson (RFC 7946 structure) and
# python3-shapely (planar validity and area). For a normal ring cut at the
# anti-meridian, the pieces together must have the area of the input ring
# with its longitudes unwrapped. Every step of a line or ring must stay
# within half the map, except the edge along a pole of a ring opened there.
#
# Run once with Debian's interpreter, output kept beside it:
#   /usr/bin/python3 tests/format/reference/check_geojson_features.py \
#       > tests/format/reference/check_geojson_features.out
# The test run checks the writers' current features the same way, from a file
# given as the first argument (test_geojsonfeatures.cpp); exit status 1 on any
# failure.
import json
import math
import os
import sys

import geojson
import shapely
from shapely.geometry import Polygon, shape

here = os.path.dirname(os.path.abspath(__file__))
path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "geojson-features.json")
with open(path) as f:
    cases = json.load(f)


def unwrapped(points):
    ring = [tuple(points[0])]
    lon = points[0][0]
    for previous, point in zip(points, points[1:] + points[:1]):
        step = point[0] - previous[0]
        step -= 360.0 * round(step / 360.0)
        lon += step
        ring.append((lon, point[1]))
    return Polygon(ring)


def short_steps(positions):
    for a, b in zip(positions, positions[1:]):
        along_pole = abs(a[1]) == 90 and a[1] == b[1]
        if not along_pole and abs(a[0] - b[0]) > 180:
            return False
    return True


print("# Made by: /usr/bin/python3 tests/format/reference/check_geojson_features.py"
      " > tests/format/reference/check_geojson_features.out (Debian: python3-geojson python3-shapely)")
print("geojson", geojson.__version__, "shapely", shapely.__version__)
failures = 0
for name in sorted(cases):
    case = cases[name]
    feature = geojson.loads(json.dumps(case["feature"]))
    structure = feature.is_valid
    geometry = shape(case["feature"]["geometry"])
    planar = geometry.is_valid
    kind = case["feature"]["geometry"]["type"]
    if kind == "MultiPolygon":
        rings = [polygon[0] for polygon in case["feature"]["geometry"]["coordinates"]]
        closed = all(ring[0] == ring[-1] for ring in rings)
    elif kind == "MultiLineString":
        rings = case["feature"]["geometry"]["coordinates"]
        closed = True
    else:
        rings = []
        closed = True
    steps = all(short_steps(ring) for ring in rings)
    line = "%s: %s geojson-valid=%s shapely-valid=%s closed=%s short-steps=%s" % (
        name, kind, structure, planar, closed, steps)
    ok = structure and planar and closed and steps
    if case.get("keepsArea"):
        expected = unwrapped(case["input"]).area
        actual = geometry.area
        same = math.isclose(actual, expected, rel_tol=0, abs_tol=1e-9)
        line += " area=%.12g unwrapped-area=%.12g same=%s" % (actual, expected, same)
        ok = ok and same
    if kind == "Point":
        line += " coordinatesDMS=%s" % case["feature"]["properties"]["coordinatesDMS"]
    print(line)
    failures += 0 if ok else 1
print("failures:", failures)
sys.exit(1 if failures else 0)
