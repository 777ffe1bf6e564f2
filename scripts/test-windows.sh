#!/usr/bin/env bash
# Runs the Windows build's tests under wine, headless.
#   test-windows.sh BUILD_DIR [ctest arguments...]
# The wine prefix lives in the build folder, so a run touches nothing of the
# user's own wine set-up and `make clean` removes it.
set -euo pipefail

build=$(cd "$1" && pwd)
shift

. "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"
wine_environment "$build/wine-prefix"
# Console programs need no window system; keep wine from looking for one.
unset DISPLAY

# One wineserver for the whole run: each program started under wine would
# otherwise start (and wait for) a server of its own.
# (One already running for this prefix is fine.)
wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot --init >/dev/null 2>&1 || true

ctest --test-dir "$build" --output-on-failure "$@"
