#!/usr/bin/env python3
"""Fails when an #include of the engine crosses the order of its areas upward.

Every header and source under ambrix/include/ and ambrix/src/ belongs to the area
named by its first directory (ambrix/src/engine/position.cpp is in 'engine'). An
area may include its own headers and those of the areas listed before it in
AREAS; an include of a later area is an upward include and is reported as
    file:line: 'area' includes 'other area' ("header")
There is no exception: a lower area reaches what lies above it only through a
declaration it owns (a forward declaration, an interface it declares, the model
library's list of config/modellibrary.h). ARCHITECTURE.md explains the order.
Exit status: 0 when no include crosses it.
"""
import pathlib
import re
import sys

# Lowest first. An area may include only itself and the areas before it.
AREAS = [
    "units",
    "base",
    "config",
    "timescale",
    "frames",
    "data",
    "engine",
    "phenomena",
    "astro",
    "format",
    "tablegenerator",
    "models",
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def area_of(header):
    first = header.split("/", 1)[0]
    return first if "/" in header and first in AREAS else None


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "ambrix"
    rank = {area: i for i, area in enumerate(AREAS)}
    failures = []
    for top in ("include", "src"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp", ".inl") or not path.is_file():
                continue
            relative = path.relative_to(root / top).as_posix()
            area = relative.split("/", 1)[0]
            shown = path.relative_to(root.parent).as_posix()
            if area not in rank:
                failures.append(f"{shown}:1: area '{area}' is not in the order of areas")
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = match.group(1)
                target = area_of(header)
                if target is None or rank[target] <= rank[area]:
                    continue
                failures.append(f"{shown}:{number}: '{area}' includes '{target}' (\"{header}\")")
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} include(s) cross the order of areas upward "
              f"({' < '.join(AREAS)}); see ARCHITECTURE.md", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
