#!/usr/bin/env bash
# Smoke test: starts the built orvane on a private Xvfb through Qt's xcb
# platform, finds its window, takes a screenshot, hovers over the upper graph
# (the cursor readout must appear below the graphs) and closes the window as a
# close box would; orvane must then exit with status 0.
#   smoke_test.sh ORVANE X11_PROBE OUTPUT_DIR
set -uo pipefail
orvane=$1 probe=$2 outdir=$3

work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "smoke: $*" >&2
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }; done
  exit 1
}
wait_for() {  # wait_for TENTHS COMMAND...: retries COMMAND until it succeeds
  local tries=$1; shift
  for ((i = 0; i < tries; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

mkdir -p "$outdir"

# Xvfb chooses a free display number itself and reports it when it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

"$orvane" >"$work/orvane.log" 2>&1 &
app_pid=$!

find_window() {
  kill -0 "$app_pid" 2>/dev/null || fail "orvane ended before showing its window"
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
  [ -n "$window" ]
}
wait_for 200 find_window || fail "no window of orvane appeared"
echo "smoke: display $DISPLAY, window $window ($(xdotool getwindowname "$window"))"
xdotool getwindowgeometry "$window"

"$probe" shot "$window" "$outdir/smoke_xvfb.png" || fail "screenshot failed"

# Over the upper graph, a third of the way along and a quarter of the way down.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH / 5)) $((HEIGHT / 4)) || fail "could not move the mouse"
hovered() {
  "$probe" shot "$window" "$work/hover.png" >/dev/null && "$probe" readout "$outdir/smoke_xvfb.png" "$work/hover.png"
}
wait_for 50 hovered || fail "no cursor readout appeared over the upper graph"
cp "$work/hover.png" "$outdir/smoke_xvfb_hover.png"
echo "smoke: the cursor readout appears over the upper graph"
"$probe" close "$window" || fail "could not ask the window to close"

exited() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 100 exited || fail "orvane did not exit after its window was closed"
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "orvane exited with status $status"
echo "smoke: orvane closed cleanly"
