#!/usr/bin/python3
# Checks every GeoJSON object of a structured eclipse or occultation document
# (the members "location", "zenith", "visibilityPaths", "visibilityLines" at
# any depth) with two independent libraries: python3-geojson (RFC 7946
# structure, geojson.GeoJSON.is_valid) and python3-shapely (planar validity
# of each geometry). Run by test_outputeclipsesstructured.cpp on the
# documents it writes:
#   /usr/bin/python3 tests/tablegenerator/output/reference/check_eclipse_geojson.py DOCUMENT
# (Debian: python3-geojson python3-shapely). Prints one line per object;
# exit status 1 on any failure, 2 when the document holds none.
import json
import sys

import geojson
from shapely.geometry import shape

KEYS = ("location", "zenith", "visibilityPaths", "visibilityLines")


def objects(node, path=""):
    if isinstance(node, dict):
        for key, value in node.items():
            # (the "zenith" of a solar contact is an angle, that of a lunar one a Point)
            if key in KEYS and isinstance(value, dict):
                yield path + "/" + key, value
            else:
                yield from objects(value, path + "/" + key)
    elif isinstance(node, list):
        for k, value in enumerate(node):
            yield from objects(value, "%s[%d]" % (path, k))


with open(sys.argv[1]) as f:
    document = json.load(f)
found = failed = 0
for where, value in objects(document):
    found += 1
    item = geojson.loads(json.dumps(value))
    ok = item.is_valid
    features = value["features"] if value.get("type") == "FeatureCollection" else [value]
    for feature in features:
        geometry = feature.get("geometry", feature)
        ok = ok and shape(geometry).is_valid
    print(where, "valid" if ok else "INVALID", item.errors() if not item.is_valid else "")
    failed += 0 if ok else 1
sys.exit(2 if found == 0 else (1 if failed else 0))
