"""Speed peer of bench_satplanetphenomena over a span of days: the ray
geometry of the tests' reference script
(tests/phenomena/satellites/reference/make_galilean_phenomena.py, its events())
for Io to Callisto over the TDB Julian days FIRST to LAST. Prints
"<count> <seconds>", the seconds of the search alone, then one line per event,
"code satellite jd" (the observed instant, TT).

  /usr/bin/python3 bench/peers/galilean_phenomena_span.py DE_BSP GALILEAN_BSP FIRST LAST
"""
import importlib.util
import os
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
script = os.path.join(here, '..', '..', 'tests', 'phenomena', 'satellites', 'reference',
                      'make_galilean_phenomena.py')
first, last = float(sys.argv[3]), float(sys.argv[4])
# The script opens the two SPKs named by its arguments when loaded.
sys.argv = [script, sys.argv[1], sys.argv[2]]
spec = importlib.util.spec_from_file_location('make_galilean_phenomena', script)
geometry = importlib.util.module_from_spec(spec)
spec.loader.exec_module(geometry)

start = time.perf_counter()
found = [e for sat in (501, 502, 503, 504) for e in geometry.events(sat, first, last)]
seconds = time.perf_counter() - start
print(len(found), seconds)
ts = geometry.load.timescale(builtin=True)
for code, sat, date in found:
    print(code, sat, "%.9f" % ts.tdb_jd(date).tt)
