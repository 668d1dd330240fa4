#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and nothing when all are there.
# Extra package names may be given as arguments (for example the Python reference tools).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-dev
  libjsoncpp-dev liberfa-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgsl-dev
  libpluto-jpl-eph-dev
  libstarlink-pal-dev
  libswe-dev
  python3-jplephem python3-skyfield python3-numpy python3-erfa
  python3-geojson python3-shapely python3-geographiclib
  gdal-bin python3-gdal
  qtbase5-dev qttools5-dev-tools qttranslations5-l10n libqt5svg5 xvfb xauth fonts-dejavu-core
  "$@"
)
# Node.js and npm for the benchmarks' peers: the machine's own where it has them (a
# Node.js build that bundles npm conflicts with Debian's npm package), else Debian's.
if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The node peers of the benchmarks and reference generators (npm astronomy-engine, pinned by bench/package-lock.json).
bench_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../bench" && pwd)"
if [ ! -d "$bench_dir/node_modules/astronomy-engine" ]; then
  (cd "$bench_dir" && npm ci --no-audit --no-fund --silent)
fi
