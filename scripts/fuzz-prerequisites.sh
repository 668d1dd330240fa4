# Sourced by the fuzz scripts: fuzz_prerequisites <name> returns when clang++
# links a libFuzzer program; otherwise it skips the caller (exit 0), or fails it
# under CI=true, where scripts/install-deps.sh has installed both.
fuzz_prerequisites() {
  local reason=""
  if ! command -v clang++ >/dev/null 2>&1; then
    reason="clang++ not found"
  else
    local probe
    probe=$(mktemp -d)
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/probe.cpp"
    if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
      reason="clang++ cannot link a libFuzzer program (libclang-rt-dev missing?)"
    fi
    rm -rf "$probe"
  fi
  [ -z "$reason" ] && return 0
  if [ "${CI:-}" = true ]; then
    echo "$1: $reason: failed (CI=true)" >&2
    exit 1
  fi
  echo "$1: $reason, skipped"
  exit 0
}
