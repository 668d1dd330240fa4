#!/usr/bin/env python3
"""Fails when an #include of the engine crosses the order of its areas upward.

Every header and source under ambrix/include/ and ambrix/src/ belongs to the area
named by its first directory (ambrix/src/engine/position.cpp is in 'engine'). An
area may include its own headers and those of the areas listed before it in
AREAS; an include of a later area is an upward include and is reported as
    file:line: 'area' includes 'other area' ("header")
ARCHITECTURE.md explains the order. Exit status: 0 when no include crosses it.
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
]

# The upward includes that remain, each with its reason; any other upward include
# fails. Files are named from their area (the same under include/ and src/).
PLUGIN = "a model or provider is configured from the engine (finishConfig(Ambrix&)) and reaches its providers through it"
ALLOWED_UPWARD = {
    # Models of the time scales and of the body orientations take their providers from the engine.
    "timescale/ut1mttmodels.h": (["data/eopevaluator.h", "data/splineevaluator.h"], PLUGIN),
    "timescale/ut1mttmodels.cpp": (["data/eopprovider.h", "data/ut1mttsplinelongtermprovider.h", "engine/ambrix.h"], PLUGIN),
    "timescale/ttmtdbmodels.cpp": (["data/posephprovider.h", "engine/ambrix.h"], PLUGIN),
    "frames/orientationbodyearthiau.cpp": (["data/eopevaluator.h", "data/eopprovider.h", "engine/ambrix.h"], PLUGIN),
    "frames/orientationbodytabulix.cpp": (["data/posephprovider.h", "engine/ambrix.h"], PLUGIN),
    "frames/orientationbodycollection.h": (["engine/modelcollection.h"], PLUGIN),
    "frames/coordinatetransformation.h": (["engine/ambrix.h"], "its templates resolve an observer's place through the engine's data manager"),
    "data/pdsgdrdemprovider.cpp": (["engine/ambrix.h"], "the surface's centre is the engine's centre-of-figure vector"),
    # The applied-model set files each model under every family base it derives from.
    "config/appliedmodel.cpp": ([
        "astro/solareclipse/occultationmodel.h", "astro/solareclipse/solareclipsemodel.h",
        "engine/airmass.h", "engine/equationoftime.h", "engine/lightdeflection.h", "engine/lighttimetravel.h",
        "engine/properdirection.h", "engine/refraction.h", "engine/subobserverpointmodel.h",
        "engine/subsolarpointmodel.h", "frames/orientationbody.h", "phenomena/heliacalriseset.h",
        "phenomena/magnitude.h", "phenomena/risesetmodel.h", "phenomena/scattering.h", "phenomena/transit.h",
        "phenomena/visibility.h", "timescale/taimutcmodel.h", "timescale/timezonemodel.h",
        "timescale/ttmtdbmodels.h", "timescale/ut1mttmodels.h"], "dynamic_cast to every family base"),
    # The model registry creates every library model by its name.
    "engine/ambrix.cpp": ([
        "phenomena/heliacalrisesetgadre2008.h",
        "phenomena/magnitudeallen1976.h", "phenomena/magnitudeastronomicalalmanac2013.h",
        "phenomena/magnitudeliu2023.h", "phenomena/magnitudemallama2018.h", "phenomena/magnitudetabulix.h",
        "phenomena/scatteringcollection.h", "phenomena/scatteringlambert.h", "phenomena/scatteringminnaert.h",
        "phenomena/risesetcache.h", "phenomena/risesetfixedsize.h", "phenomena/risesetsearchzero.h",
        "phenomena/transitrecurrence.h", "phenomena/transitsearchzero.h",
        "phenomena/visibilitybelokrylov2011.h", "phenomena/visibilityelongation.h",
        "phenomena/visibilityfixedarcusvisionis.h", "phenomena/visibilitymagnitudearcusvisionis.h",
        "phenomena/visibilityschaefer1993.h", "phenomena/visibilitytime.h"],
        "the registry creates the phenomena models by name"),
    # Not yet moved.
    "base/interpolation.h": (["timescale/julianday.h"], "the Julian-day abscissae of the time-difference tables"),
    "base/place.cpp": (["data/datamanager.h", "data/observatorycodeprovider.h"], "an observatory code is resolved through the data manager"),
    "data/constellationboundaryprovider.cpp": (["format/formatdata.h", "format/formatdataspecifier.h"], "the text of a boundary point in messages"),
}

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
                if header in ALLOWED_UPWARD.get(relative, ([], ""))[0]:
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
