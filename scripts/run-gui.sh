#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it on the
# shipped configuration and data, in a UTF-8 locale.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target quelvar
export LANG=${LANG:-C.UTF-8}
case "$LANG" in *UTF-8*|*utf8*) ;; *) export LANG=C.UTF-8 ;; esac
export LC_ALL=$LANG
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To run the application on a virtual display:"
  echo "    xvfb-run -a $(pwd)/build/gui/quelvar"
  exit 1
fi
exec build/gui/quelvar "$@"
