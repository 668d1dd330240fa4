#!/usr/bin/python3
"""The fixed rotation of the frame MOON_ME_DE421 (31007) of moon_080317.tf relative to
MOON_PA_DE421, as Skyfield's planetary-constants reader builds it.

Run with Debian's python3-skyfield:
    /usr/bin/python3 tests/tabulix/reference/make_frame_reference.py ../shared/data/spice/moon_080317.tf
(the test copies the nine numbers it prints)
Skyfield's matrix maps vectors of the relative frame into the frame (v_frame = S v_relative);
the nine numbers are printed row after row.
"""
import sys

from skyfield.planetarylib import PlanetaryConstants


class AnySegment:
    frame = 1


def main(path):
    pc = PlanetaryConstants()
    with open(path, "rb") as f:
        pc.read_text(f)
    pc._segment_map = {31006: AnySegment()}
    frame = pc.build_frame(31007)
    print(" ".join(repr(float(x)) for x in frame._matrix.flatten()))


if __name__ == "__main__":
    main(sys.argv[1])
