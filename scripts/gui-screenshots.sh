#!/usr/bin/env bash
# Runs the screenshot driver under Xvfb with fresh settings and checks that it
# wrote the PNGs of the main, result and date-converter windows, of the
# preferences dialog and of the locations manager.
#   scripts/gui-screenshots.sh [build directory] [output directory] [start of a tree item text, Mars by default]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/screenshots}
shift $(( $# < 2 ? $# : 2 ))
driver="$build/gui/quelvar_screenshots"
[ -x "$driver" ] || cmake --build "$build" -j4 --target quelvar_screenshots
command -v xvfb-run >/dev/null || { echo "xvfb-run not found (Debian package xvfb)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x1024x24" "$driver" "$out" "$@" 2>&1 | grep -v "XDG_RUNTIME_DIR" || true
status=0
for f in main-window.png result-window.png date-converter.png preferences.png location-manager.png; do
  if [ -s "$out/$f" ]; then echo "ok: $out/$f"; else echo "missing: $out/$f" >&2; status=1; fi
done
exit $status
