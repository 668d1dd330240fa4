#!/usr/bin/env bash
# Runs the screenshot driver under Xvfb with fresh settings and checks that it
# wrote the PNGs of the main, result and date-converter windows, of the
# preferences dialog and of the locations manager, and of the result window on
# one position table, the moon phases, the rise/set table and the lunar
# eclipses (the driver fails when a column of these cuts its text short).
#   scripts/gui-screenshots.sh [build directory] [output directory] [start of a tree item text, Mars by default]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/screenshots}
shift $(( $# < 2 ? $# : 2 ))
driver="$build/gui/quelvar_screenshots"
[ -x "$driver" ] || cmake --build "$build" -j "$(nproc)" --target quelvar_screenshots
command -v xvfb-run >/dev/null || { echo "xvfb-run not found (Debian package xvfb)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" "$driver" "$out" "$@" >"$out/driver.log" 2>&1 || status=1
grep -v "XDG_RUNTIME_DIR" "$out/driver.log" || true
[ $status -eq 0 ] || echo "the screenshot driver failed" >&2
for f in main-window.png result-window.png date-converter.png preferences.png location-manager.png \
         result-position.png result-moon-phases.png result-rise-set.png result-lunar-eclipses.png result-lunar-eclipses-end.png; do
  if [ -s "$out/$f" ]; then echo "ok: $out/$f"; else echo "missing: $out/$f" >&2; status=1; fi
done
exit $status
