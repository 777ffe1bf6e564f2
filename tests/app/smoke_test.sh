#!/usr/bin/env bash
# Smoke test: starts the built orvane on a private Xvfb through Qt's xcb
# platform, finds its window, takes a screenshot, hovers over the upper graph
# (the cursor readout must appear below the graphs), then designs a
# dwell-rise-dwell-return cam by keyboard and mouse (range and points typed,
# the modified sine law chosen in the Law column for the rise and the return,
# by keyboard),
# saves it as a profile through the real file dialog and closes the window as
# a close box would; orvane must then exit with status 0. The saved profile
# must hold exactly the kept bytes, and a second orvane that loads it through
# the file dialog must draw the same graphs.
#   smoke_test.sh ORVANE X11_PROBE OUTPUT_DIR EXPECTED_PROFILE
set -uo pipefail
orvane=$1 probe=$2 outdir=$3 expected=$4
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
. "$scripts/lib/wait.sh"
. "$scripts/lib/private_x.sh"

work=$(mktemp -d)
# Autosave copies in a folder of the test's own, never the user's.
export XDG_DATA_HOME="$work/data"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  private_x_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "smoke: $*" >&2
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }; done
  exit 1
}

mkdir -p "$outdir"

private_x_start "$work" || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb

start_orvane() {
  # The keys typed are the English texts' (the law's first letter): the
  # window's language is English whatever the locale the suite runs in.
  LANGUAGE=en "$orvane" >"$work/orvane.log" 2>&1 &
  app_pid=$!
  wait_for 20 find_window || fail "no window of orvane appeared"
  echo "smoke: display $DISPLAY, window $window ($(xdotool getwindowname "$window"))"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # No window manager: the keyboard goes where the input focus is set.
  xdotool windowfocus --sync "$window" || fail "could not focus the window"
}
find_window() {
  kill -0 "$app_pid" 2>/dev/null || fail "orvane ended before showing its window"
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
  [ -n "$window" ]
}
titled() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
# The dialog that opens over the window: its own top-level window.
find_dialog() {
  dialog=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$window" | head -n1)
  [ -n "$dialog" ]
}
# Types a path into the file dialog that KEYS opened and accepts it.
through_file_dialog() {
  xdotool key "$1"
  wait_for 5 find_dialog || fail "no file dialog opened for $1"
  xdotool windowfocus --sync "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
}
keys() { xdotool key --delay 60 "$@"; }
typed() { xdotool type --delay 40 "$1"; }
exited() { ! kill -0 "$app_pid" 2>/dev/null; }
close_orvane() {
  "$probe" close "$window" || fail "could not ask the window to close"
  wait_for 10 exited || fail "orvane did not exit after its window was closed"
  wait "$app_pid"
  local status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "orvane exited with status $status"
}

start_orvane
xdotool getwindowgeometry "$window"
"$probe" shot "$window" "$outdir/smoke_xvfb.png" || fail "screenshot failed"

# Over the upper graph, a third of the way along and a quarter of the way down.
xdotool mousemove --window "$window" $((WIDTH / 5)) $((HEIGHT / 4)) || fail "could not move the mouse"
hovered() {
  "$probe" shot "$window" "$work/hover.png" >/dev/null && "$probe" readout "$outdir/smoke_xvfb.png" "$work/hover.png"
}
wait_for 5 hovered || fail "no cursor readout appeared over the upper graph"
cp "$work/hover.png" "$outdir/smoke_xvfb_hover.png"
echo "smoke: the cursor readout appears over the upper graph"
xdotool mousemove --window "$window" $((WIDTH - 5)) $((HEIGHT - 5))  # off the graphs again

# The range box by its mnemonic, then the master box by its own.
keys alt+r ctrl+a
typed 360
keys Return alt+p
for point in "90 0" "180 50" "270 50"; do
  set -- $point
  typed "$1"
  keys Tab
  typed "$2"
  keys Return  # Add Point; the master box has the focus again, its text selected
done
# The Law cells of rows 1 (the rise from 90) and 3 (the return from 270) by
# keyboard, as the layout's tab order reaches the list from the master box
# (past the slave box, Add Point and the type): for each, the first row's
# first cell, down to the row, right to the Law column, F2 and the law's first
# letter, which takes it. No place on the screen is assumed.
keys Tab Tab Tab Tab
for row in 1 3; do
  keys ctrl+Home $(printf 'Down %.0s' $(seq "$row")) Right Right F2
  sleep 0.3
  keys M
  sleep 0.3
done
through_file_dialog ctrl+shift+s "$work/design.orvane"
wait_for 5 test -s "$work/design.orvane" || fail "Save As wrote no profile"
wait_for 5 titled "design.orvane - Orvane" || fail "the title does not name the saved file: $(xdotool getwindowname "$window")"
cp "$work/design.orvane" "$outdir/smoke_design.orvane"
cmp "$work/design.orvane" "$expected" || fail "the saved profile differs from $expected"
echo "smoke: the design by keyboard and mouse saved as the kept profile"
"$probe" shot "$window" "$outdir/smoke_design.png" || fail "screenshot failed"
close_orvane
echo "smoke: orvane closed cleanly"

# A second run loads the profile back through the file dialog.
start_orvane
through_file_dialog ctrl+o "$work/design.orvane"
wait_for 5 titled "design.orvane - Orvane" || fail "the profile did not load: $(xdotool getwindowname "$window")"
# The title changes before the graphs are painted: wait for the picture.
same_graphs() {
  "$probe" shot "$window" "$outdir/smoke_loaded.png" >/dev/null &&
    "$probe" graphs "$outdir/smoke_design.png" "$outdir/smoke_loaded.png" >/dev/null 2>&1
}
wait_for 10 same_graphs || {
  "$probe" graphs "$outdir/smoke_design.png" "$outdir/smoke_loaded.png"
  fail "the loaded profile draws other graphs than the design"
}
echo "smoke: the loaded profile draws the design's graphs"
close_orvane
