#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh          the release build in build/
#   scripts/test.sh asan     AddressSanitizer + UndefinedBehaviorSanitizer, in build-asan/
#   scripts/test.sh tsan     ThreadSanitizer, in build-tsan/
set -euo pipefail
cd "$(dirname "$0")/.."

variant=${1:-release}
case "$variant" in
  release) dir=build;      sanitize="" ;;
  asan)    dir=build-asan; sanitize=address ;;
  tsan)    dir=build-tsan; sanitize=thread ;;
  *) echo "usage: $0 [release|asan|tsan]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAMBRIX_SANITIZE="$sanitize"
cmake --build "$dir" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
ctest --test-dir "$dir" --output-on-failure -j "$jobs"

# A few seconds of fuzzing of the ephemeris-file library and of the request and
# engine-configuration readers (needs clang and libFuzzer: skipped without them,
# failing under CI=true).
if [ "$variant" = release ]; then
  scripts/fuzz-tabulix.sh 10
  scripts/fuzz-requests.sh 30
fi
