#!/usr/bin/env bash
# Builds the libFuzzer target of the request and engine-configuration readers
# with clang (ASan + UBSan) in build-fuzz-requests/ and runs it on the seed
# corpus of tests/fuzz/requests/: every request alone and after every engine
# configuration (the two joined by a NUL byte). The run's working directory is
# build-fuzz-requests/root/, whose data/ folder holds small real data files
# (the 1999-2001 DE405 excerpt, the text and binary PCKs, C04 rows of
# 1998-2002, the UT1 spline, the constellation boundaries, MPC codes).
#   scripts/fuzz-requests.sh [seconds] [libFuzzer options...]   (default 10)
# Without clang and libFuzzer the run is skipped, and fails under CI=true.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-prerequisites.sh

seconds=${1:-10}
shift || true
fuzz_prerequisites fuzz-requests

dir=$PWD/build-fuzz-requests
shared=$(cd ../shared/data 2>/dev/null && pwd || true)
echo "fuzz-requests: building $dir/tests/fuzz/fuzz_requests with clang++ (libFuzzer, ASan + UBSan)"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAMBRIX_SANITIZE=address \
  -DAMBRIX_BUILD_FUZZ=ON -DAMBRIX_BUILD_TESTS=OFF -DAMBRIX_BUILD_GUI=OFF -DAMBRIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "${FUZZ_JOBS:-$(nproc)}" --target fuzz_requests

root=$dir/root
rm -rf "$root/data" "$dir/seeds"
mkdir -p "$root/data"/{ephemeris,spice,eop,time,constellations,observatories} "$dir/seeds" "$dir/corpus"
link() { # <file> <folder under data/>
  if [ -f "$1" ]; then ln -s "$1" "$root/data/$2/"; fi
}
link "$PWD/data/spice/de405_constants.tpc" spice
link "$PWD/data/time/ut1mtt_spline_s15_2020.txt" time
link "$PWD/data/constellations/constellation_boundaries_vi49_j2000.dat" constellations
if [ -n "$shared" ]; then
  link "$shared/ephemeris/de405_1999_2001.bsp" ephemeris
  link "$shared/ephemeris/lnxp1999p2001.405" ephemeris
  link "$shared/spice/pck00010.tpc" spice
  link "$shared/spice/lunar_de403s_pa_v0.bpc" spice
  link "$shared/observatories/mpc_obscodes_excerpt.json" observatories
fi
# The C04 header and the rows of 1998 to 2002.
awk 'NR <= 16 || ($1 >= 1998 && $1 <= 2002)' data/eop/eopc04_IAU2000_extended.txt >"$root/data/eop/eopc04_1998_2002.txt"

for request in tests/fuzz/requests/*.request.json; do
  name=$(basename "$request" .request.json)
  cp "$request" "$dir/seeds/$name"
  for engine in tests/fuzz/requests/*.engine.json; do
    { cat "$engine"; printf '\0'; cat "$request"; } >"$dir/seeds/$(basename "$engine" .engine.json)-$name"
  done
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$root"
echo "fuzz-requests: fuzzing for $seconds s on $(find "$dir/seeds" -type f | wc -l) seeds"
"$dir/tests/fuzz/fuzz_requests" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$dir/" "$@" "$dir/corpus" "$dir/seeds"
