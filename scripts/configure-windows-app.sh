#!/usr/bin/env bash
# Configures the Windows build of the whole program (window, orvane-table
# and their tests) against the static Qt that build-windows-qt.sh makes or
# finds in its cache.
#   configure-windows-app.sh BUILD_DIR [-j N] [cmake arguments...]
# A build folder configured against another Qt is started afresh: its cache
# would keep that Qt's paths.
set -euo pipefail

build=$1
shift
jobs=2
if [ "${1:-}" = -j ]; then jobs=$2; shift 2; fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

qt=$(bash "$here/scripts/build-windows-qt.sh" -j "$jobs")
if [ -f "$build/CMakeCache.txt" ] && ! grep -qF "$qt/" "$build/CMakeCache.txt"; then
  echo "configure-windows-app: Qt changed, configuring $build afresh" >&2
  rm -rf "$build"
fi
cmake -S "$here" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PROJECT_INCLUDE="$here/cmake/windows-static-qt.cmake" \
  -DORVANE_BENCH=OFF "$@"
