#!/usr/bin/env bash
# Starts the Windows program under wine in a private X server, waits until its
# main window is shown, saves a picture of the screen and ends the program.
#   windows-app-screenshot.sh BUILD_DIR OUT.png [program arguments...]
# Exits 0 with OUT.png written, 1 when the window did not appear within
# ORVANE_WINDOW_TIMEOUT seconds (default 180: wine's first start in a fresh
# prefix is slow). The wine prefix lives in the build folder, as the tests'
# does; the X server is a private one, on a free display.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib/wine.sh"
. "$here/lib/wait.sh"
. "$here/lib/private_x.sh"

build=$(cd "$1" && pwd)
out=$(realpath -m "$2")
shift 2
wine_environment "$build/wine-prefix"
timeout=${ORVANE_WINDOW_TIMEOUT:-180}

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; private_x_stop; rm -rf "$work"' EXIT
private_x_start "$work" || { echo "windows-app-screenshot: Xvfb did not start" >&2; exit 1; }
wineserver -p 2>/dev/null || true
wineboot --init >/dev/null 2>&1 || true

wine "$build/bin/orvane.exe" "$@" >"$build/orvane-wine.log" 2>&1 &
program=$!

shown() {
  kill -0 "$program" 2>/dev/null || { echo "windows-app-screenshot: orvane.exe ended (log: $build/orvane-wine.log)" >&2; exit 1; }
  xdotool search --onlyvisible --name 'Orvane' >/dev/null 2>&1
}
if ! wait_for "$timeout" shown; then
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
