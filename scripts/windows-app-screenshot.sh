#!/usr/bin/env bash
# Starts the Windows program under wine in a private X server, waits until its
# main window is shown, saves a picture of the screen and ends the program.
#   windows-app-screenshot.sh BUILD_DIR OUT.png [program arguments...]
# Exits 0 with OUT.png written, 1 when the window did not appear within
# ORVANE_WINDOW_TIMEOUT seconds (default 180: wine's first start in a fresh
# prefix is slow). The wine prefix lives in the build folder, as the tests'
# does; the X server is xvfb-run's, on a free display.
set -euo pipefail

if [ "${ORVANE_IN_XVFB:-}" != 1 ]; then
  build=$(cd "$1" && pwd)
  out=$(realpath -m "$2")
  shift 2
  ORVANE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$out" "$@"
fi

build=$1 out=$2
shift 2
export WINEPREFIX="$build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
timeout=${ORVANE_WINDOW_TIMEOUT:-180}

wineserver -p 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot --init >/dev/null 2>&1 || true

wine "$build/bin/orvane.exe" "$@" >"$build/orvane-wine.log" 2>&1 &
program=$!

shown=
for _ in $(seq "$timeout"); do
  if xdotool search --onlyvisible --name 'Orvane' >/dev/null 2>&1; then shown=1; break; fi
  kill -0 "$program" 2>/dev/null || break
  sleep 1
done
if [ -z "$shown" ]; then
  echo "windows-app-screenshot: no window within $timeout s (log: $build/orvane-wine.log)" >&2
  kill "$program" 2>/dev/null || true
  exit 1
fi
# The first paint follows the map.
sleep 3
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
echo "windows-app-screenshot: $out"
