#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh                the release build in build/
#   scripts/test.sh asan           AddressSanitizer + UndefinedBehaviorSanitizer, in build-asan/
#   scripts/test.sh tsan [AREA...] ThreadSanitizer, in build-tsan/; with areas (the
#                                  test_<AREA> executables, e.g. base tablegenerator_output),
#                                  only those are built and run
#   scripts/test.sh clang          the whole tree built with clang, in build-clang/ (no run)
# AMBRIX_TEST_EXCLUDE (a ctest -E pattern) leaves tests out of the run.
# Under CI=true a compiler warning is an error (AMBRIX_WERROR), except in the asan build.
set -euo pipefail
cd "$(dirname "$0")/.."

variant=${1:-release}
shift || true
compilers=()
case "$variant" in
  release) dir=build;       sanitize="" ;;
  asan)    dir=build-asan;  sanitize=address ;;
  tsan)    dir=build-tsan;  sanitize=thread ;;
  clang)   dir=build-clang; sanitize=""; compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "usage: $0 [release|asan|tsan [AREA...]|clang]" >&2; exit 2 ;;
esac
areas=("$@")
if [ ${#areas[@]} -ne 0 ] && [ "$variant" != tsan ]; then
  echo "$0: test areas are taken by the tsan variant only" >&2
  exit 2
fi

# Under CI=true a warning is an error, except in the ASan build: its
# instrumentation changes GCC's flow analysis (it already needs
# -Wno-maybe-uninitialized for libstdc++'s internals), and the release and
# clang builds compile the same sources with the warnings that count.
werror=OFF
if [ "${CI:-}" = true ] && [ "$sanitize" != address ]; then werror=ON; fi

scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAMBRIX_SANITIZE="$sanitize" \
  -DAMBRIX_WERROR="$werror" "${compilers[@]}"
targets=()
labels=""
for area in "${areas[@]}"; do
  targets+=("test_$area")
  labels+="${labels:+|}$area"
done
[ ${#targets[@]} -ne 0 ] && targets=(--target "${targets[@]}")
cmake --build "$dir" -j "$jobs" "${targets[@]}"
[ "$variant" = clang ] && exit 0

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
selection=()
[ -n "$labels" ] && selection=(-L "^($labels)\$")
# AMBRIX_TEST_EXCLUDE: a ctest -E pattern of tests left out of the run.
[ -n "${AMBRIX_TEST_EXCLUDE:-}" ] && selection+=(-E "$AMBRIX_TEST_EXCLUDE")
# ctest starts the tests that took longest in the build directory's last run
# first (Testing/Temporary/CTestCostData.txt), so that no long test is left to
# run alone at the end. A build directory without a run of its own starts from
# the release build's times when it has them (the sanitizer builds run the same
# tests, slower by similar factors), else from tests/ctest-costs.txt: the tests
# of two seconds or more in a release run, with their seconds.
costs=Testing/Temporary/CTestCostData.txt
if [ ! -s "$dir/$costs" ]; then
  mkdir -p "$dir/Testing/Temporary"
  if [ "$dir" != build ] && [ -s "build/$costs" ]; then
    cp "build/$costs" "$dir/$costs"
  else
    cp tests/ctest-costs.txt "$dir/$costs"
  fi
fi
# (the area labels only select; no label summary before the closing lines)
ctest --test-dir "$dir" --output-on-failure --no-label-summary -j "$jobs" "${selection[@]}"

# A few seconds of fuzzing of the ephemeris-file library and of the request and
# engine-configuration readers (needs clang and libFuzzer: skipped without them,
# failing under CI=true).
if [ "$variant" = release ]; then
  scripts/fuzz-tabulix.sh 10
  scripts/fuzz-requests.sh 30
fi
