#!/usr/bin/env bash
# Runs the benchmarks that time the engine against its peers (Swiss Ephemeris in
# JPL mode on the shipped DE405 file, Astronomy Engine, Skyfield) and keeps each
# program's whole output, with the machine's load before it, in one directory.
#   bench/run-peers.sh [BUILD_DIR [OUT_DIR]]     (defaults: build, build/peer-runs/<time>)
# AMBRIX_BENCH_PROGRAMS (names without bench_, space-separated) runs only those.
# Each program prints its own ratios (the peer's time over the engine's) in its
# last entry, Ratios; this script prints those lines at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/peer-runs/$(date -u +%Y%m%dT%H%M%S)}
mkdir -p "$out"
programs=(${AMBRIX_BENCH_PROGRAMS:-tablescaling riseset lunareclipse solareclipse conjunctions events extrema magnitude coldrequest})
cmake --build "$build" --target "${programs[@]/#/bench_}"
for name in "${programs[@]}"; do
  log=$out/$name.txt
  { echo "# $(date -u +%H:%M:%S) load: $(cat /proc/loadavg)"; "$build/bench/bench_$name" 2>&1; } >"$log" || echo "bench_$name failed (see $log)" >&2
done
for name in "${programs[@]}"; do
  echo "== $name ($(head -1 "$out/$name.txt"))"
  sed -n "/^Ratios\|^BM_Ratios\|this run\|coldOverWarm/,\$p" "$out/$name.txt" | grep -v "^-\{10,\}" | head -60 || true
done
echo "(whole outputs in $out)"
