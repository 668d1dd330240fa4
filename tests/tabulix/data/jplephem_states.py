#!/usr/bin/python3
# States of an independent reader, jplephem (Debian python3-jplephem), for the tests:
#   jplephem_states.py spk|pck <kernel>   with lines "centre target jd0 fraction" on stdin
# (for a binary PCK "centre" is ignored and "target" is the body of the segment).
# Prints one line per input line: SPK: x y z (km) vx vy vz (km/day; for type 3 the
# stored velocity series); PCK: three angles
# (rad) and their rates (rad/s), from the first segment of the pair that covers the date.
import sys

kind, path = sys.argv[1], sys.argv[2]
if kind == "spk":
    from jplephem.spk import SPK
    kernel = SPK.open(path)
    segments = kernel.segments
else:
    from jplephem.pck import PCK
    kernel = PCK.open(path)
    segments = kernel.segments

for line in sys.stdin:
    fields = line.split()
    if len(fields) != 4:
        continue
    centre, target, jd0, fraction = int(fields[0]), int(fields[1]), float(fields[2]), float(fields[3])
    date = jd0 + fraction
    for s in segments:
        if kind == "spk":
            if (s.center, s.target) != (centre, target) or not (s.start_jd <= date <= s.end_jd):
                continue
            p, v = s.compute_and_differentiate(jd0, fraction)
            if len(p) == 6:
                # Type 3: the stored velocity series (km/s), as km/day.
                p, v = p[:3], [x * 86400.0 for x in p[3:]]
        else:
            if s.body != target:
                continue
            p, v = s.compute(jd0, fraction, True)
        print(" ".join("%.17g" % x for x in list(p) + list(v)))
        break
    else:
        print("none")
