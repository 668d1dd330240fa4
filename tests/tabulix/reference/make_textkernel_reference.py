#!/usr/bin/python3
"""Reference assignments of real text kernels, as parsed by Skyfield's text-kernel
reader (an independent implementation of the kernel-pool language).

Run with Debian's python3-skyfield:
    /usr/bin/python3 tests/tabulix/reference/make_textkernel_reference.py ../shared/data/spice \
        > tests/tabulix/reference/textkernel_skyfield.txt
Each line: kernel file name, assignment name, number of values, then the values
(numbers written with repr, texts as s:<text>). "+=" assignments are merged into the
name's values as the kernel pool does.
"""
import sys
from pathlib import Path

from skyfield.data import text_pck

KERNELS = ["pck00010.tpc", "de-403-masses.tpc", "moon_080317.tf", "moon_assoc_me.tf"]


def main(directory):
    print("# Made by: /usr/bin/python3 tests/tabulix/reference/make_textkernel_reference.py ../shared/data/spice"
          " > tests/tabulix/reference/textkernel_skyfield.txt (Debian: python3-skyfield)")
    for name in KERNELS:
        variables = {}
        with open(Path(directory) / name, "rb") as f:
            text_pck.load(f, variables)
        for key in sorted(variables):
            values = variables[key]
            if not isinstance(values, list):
                values = [values]
            words = []
            for v in values:
                if isinstance(v, str):
                    words.append("s:" + v.replace(" ", "_"))
                else:
                    words.append(repr(float(v)))
            print(name, key, len(values), " ".join(words))


if __name__ == "__main__":
    main(sys.argv[1])
