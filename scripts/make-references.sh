#!/usr/bin/env bash
# Remakes every committed reference value from the independent tools (Debian's
# python3-skyfield, python3-jplephem, python3-erfa, python3-astropy, python3-geojson,
# python3-shapely, python3-numpy under /usr/bin/python3; scripts/install-deps.sh
# installs them) and the reference data in ../shared/data. Each generator lies in
# tests/<area>/reference/ beside what it writes, and each written file begins
# with the command below that made it. Run from anywhere; afterwards
# `git status` shows whether any committed value changed.
set -euo pipefail
cd "$(dirname "$0")/.."

py=/usr/bin/python3
shared=../shared/data
bsp=$shared/ephemeris/de405_1959_2060.bsp

run() { echo "+ $*" >&2; "$@"; }
to() { local out=$1; shift; echo "+ $* > $out" >&2; "$@" > "$out"; }

# Writing their files themselves.
run $py tests/data/reference/make_de405_constants.py
run $py tests/engine/positions/reference/make_apparent_references.py
run $py tests/engine/positions/reference/make_equationoftime_reference.py
run $py tests/engine/positions/reference/make_position_references.py
run $py tests/engine/geometry/reference/make_geometry_references.py
run $py tests/engine/geometry_time/reference/make_osculating_reference.py
run $py tests/tablegenerator/output/reference/make_apparent_reference.py $shared
run $py tests/tablegenerator/output/reference/make_relative_reference.py $bsp tests/tablegenerator/output/reference
run $py tests/phenomena/reference/make_visibility_references.py

# Writing on the standard output.
to tests/units/reference/reference_values.inc $py tests/units/reference/make_reference.py
to tests/data/reference/deltat_skyfield_reference.inc $py tests/data/reference/make_deltat_reference.py
to tests/data/reference/eop_astropy_reference.inc $py tests/data/reference/make_eop_reference.py
to tests/data/reference/star_apparent_skyfield_reference.inc $py tests/data/reference/make_star_apparent_reference.py $shared
to tests/gui/reference/topocentric_skyfield_reference.inc $py tests/gui/reference/make_topocentric_reference.py $shared data
to tests/gui/reference/riseset_skyfield_reference.inc $py tests/gui/reference/make_riseset_reference.py $shared data
to tests/frames/reference/moon_pck_reference.txt $py tests/frames/reference/moon_pck_reference.py $shared/spice/lunar_de403s_pa_v0.bpc
to tests/tabulix/reference/de405_jplephem_km.txt $py tests/tabulix/reference/make_jplephem_reference.py $bsp
to tests/tabulix/reference/kernelset_jplephem.txt $py tests/tabulix/reference/make_kernelset_reference.py $shared/spice
to tests/tabulix/reference/textkernel_skyfield.txt $py tests/tabulix/reference/make_textkernel_reference.py $shared/spice
to tests/tablegenerator/reference/datecolumnreference.inc $py tests/tablegenerator/reference/make_datecolumn_reference.py
to tests/tablegenerator/output/reference/observerreference.inc $py tests/tablegenerator/output/reference/make_observer_reference.py $bsp
to tests/tablegenerator/output/reference/parallaxreference.inc $py tests/tablegenerator/output/reference/make_parallax_reference.py $bsp
to tests/format/reference/check_geojson_features.out $py tests/format/reference/check_geojson_features.py
# Swiss Ephemeris' visibility limit (Debian libswe-dev), compiled first.
run g++ -O2 -o /tmp/make_schaefer_references tests/phenomena/reference/make_schaefer_references.cc -lswe
to tests/phenomena/reference/schaeferreference.inc /tmp/make_schaefer_references $shared/ephemeris

# Printing values that the tests hold in their own sources (shown, not written).
run $py tests/tabulix/reference/make_frame_reference.py $shared/spice/moon_080317.tf

# The lunar eclipses: Skyfield and Swiss Ephemeris (Debian libswe-dev); Astronomy Engine's are run by the tests.
run $py tests/astro/lunareclipse/reference/make_lunareclipse_skyfield.py $bsp
run cc tests/astro/lunareclipse/reference/make_lunareclipse_swisseph.c -lswe -lm -o /tmp/swe_lunar
to tests/astro/lunareclipse/reference/swisseph_lunareclipses.inc /tmp/swe_lunar $shared/ephemeris

# The mutual events of the Galilean satellites in 2027 and their combined magnitudes (the shipped table's).
to tests/gui/reference/skyfield_mutual_2027.inc $py tests/astro/satmutual/reference/make_skyfield_mutual.py $shared 2461406.5 2461771.5
to tests/gui/reference/mutual_magnitudes_2027.inc $py tests/gui/reference/make_mutual_magnitudes.py $shared tests/gui/reference/skyfield_mutual_2027.inc

# The Galilean satellites' phenomena with Jupiter: ray geometry on the two SPKs (jplephem, Skyfield's time scales).
to tests/phenomena/satellites/reference/galilean_phenomena_2020_2024.txt $py tests/phenomena/satellites/reference/make_galilean_phenomena.py $bsp $shared/ephemeris/jup_galilean_1959_2060.bsp
to tests/phenomena/satellites/reference/phobos_tangency.txt $py tests/phenomena/satellites/reference/make_phobos_tangency.py $shared/spice/mar097.bsp
# The mutual events of the Galilean satellites over their 2021 season (Skyfield on the same two SPKs).
to tests/astro/satmutual/reference/skyfield_mutual.inc $py tests/astro/satmutual/reference/make_skyfield_mutual.py $shared 2459215.5 2459580.5
# The lunar eclipses of 2022 as occultations of the Sun by the Earth over the Moon (Skyfield).
to tests/astro/reference/skyfieldmoontarget.inc $py tests/astro/reference/make_skyfield_moon_target.py $shared
