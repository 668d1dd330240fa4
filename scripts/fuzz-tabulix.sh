#!/usr/bin/env bash
# Builds the libFuzzer target of tabulix with clang (ASan + UBSan) in build-fuzz/ and
# runs it on a seed corpus of small VESKAR/DE fixtures, SPK / binary PCK kernels and
# text kernels.
#   scripts/fuzz-tabulix.sh [seconds]     (default 10; FUZZ_JOBS compile jobs, all threads by default)
# Without clang and libFuzzer the run is skipped, and fails under CI=true.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-prerequisites.sh

seconds=${1:-10}
fuzz_prerequisites fuzz-tabulix

dir=build-fuzz
jobs=${FUZZ_JOBS:-$(nproc)}
mkdir -p "$dir/seeds" "$dir/corpus"
flags=(-std=c++20 -O1 -g -Wall -Wextra -ffp-contract=off -Itabulix/include -Itabulix/src -Itests/tabulix)
sanitize=(-fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

echo "fuzz-tabulix: building the seed writer $dir/make_seeds with clang++"
clang++ "${flags[@]}" tests/fuzz/make_seeds.cpp tests/tabulix/fixturewriter.cpp tests/tabulix/dafwriter.cpp -o "$dir/make_seeds"
"$dir/make_seeds" "$dir/seeds"
# Text, frame and meta-kernels: the small real kernels, when the reference data are there.
for kernel in de-403-masses.tpc naif0012.tls earthfixeditrf93.tf moon_080317.tf moon_assoc_me.tf em16_v004.tm; do
  if [ -f "../shared/data/spice/$kernel" ]; then cp -f "../shared/data/spice/$kernel" "$dir/seeds/text-$kernel"; fi
done
# The fuzz target and every source of tabulix, compiled $jobs at a time, then linked.
sources=(tests/fuzz/fuzz_tabulix.cpp tabulix/src/*.cpp)
echo "fuzz-tabulix: building $dir/fuzz_tabulix with clang++ (libFuzzer, ASan + UBSan): ${#sources[@]} sources, $jobs jobs"
rm -rf "$dir/obj"
mkdir -p "$dir/obj/tests/fuzz" "$dir/obj/tabulix/src"
printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} clang++ "${flags[@]}" "${sanitize[@]}" -c {} -o "$dir/obj/{}.o"
objects=()
for source in "${sources[@]}"; do objects+=("$dir/obj/$source.o"); done
clang++ "${sanitize[@]}" "${objects[@]}" -o "$dir/fuzz_tabulix"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "fuzz-tabulix: fuzzing for $seconds s on $(find "$dir/seeds" -type f | wc -l) seeds"
"$dir/fuzz_tabulix" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$dir/" "$dir/corpus" "$dir/seeds"
