#!/usr/bin/env bash
# The Windows program on wine's real windows platform plugin, in a private X
# server: its window appears with both graphs' plot areas, a points file
# chosen in the file dialog (Ctrl+O) is drawn, and Save (Ctrl+S, a name typed
# into the dialog) writes the cam table and raw point file byte for byte as
# the kept Linux results.
#   windows_smoke_test.sh BUILD_DIR
# Pictures go to BUILD_DIR/test-output/windows-smoke/.
set -uo pipefail

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$here/scripts/lib/wine.sh"
. "$here/scripts/lib/wait.sh"
. "$here/scripts/lib/private_x.sh"
expected=$here/tests/expected/rise_dwell_return
out=$build/test-output/windows-smoke
work=$(mktemp -d "$build/windows-smoke.XXXXXX")
wine_environment "$build/wine-prefix"
# The windows platform plugin (wine hands QT_ variables on only from their
# WINE-prefixed names), with the classic Open and Save dialogs: wine's common
# item dialog takes no typed name in an X server without a window manager.
export WINEQT_QPA_PLATFORM=windows:dialogs=xp

program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  wineserver -k 2>/dev/null || true
  private_x_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "windows smoke: $*" >&2
  [ -s "$work/orvane.log" ] && { echo "--- orvane.log" >&2; cat "$work/orvane.log" >&2; }
  exit 1
}
windows_path() { echo "Z:${1//\//\\}"; }
shot() { xwd -silent -id "$window" | xwdtopnm 2>/dev/null >"$1"; }
# picture PPM: "WHITE_ROWS_UPPER WHITE_ROWS_LOWER RED_ROWS" - rows holding a
# run of 100 white pixels in each half of the window (the plot areas), and
# rows holding pure red (the curve).
picture() {
  python3 - "$1" <<'EOF'
import sys
data = open(sys.argv[1], 'rb').read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace(): pos += 1
    if data[pos:pos + 1] == b'#':
        pos = data.index(b'\n', pos)
        continue
    end = pos
    while not data[end:end + 1].isspace(): end += 1
    fields.append(data[pos:end]); pos = end
pos += 1
width, height = int(fields[1]), int(fields[2])
pixels = data[pos:]
white_upper = white_lower = red = 0
for y in range(height):
    row = pixels[y * width * 3:(y + 1) * width * 3]
    if row.find(b'\xff' * 300) >= 0:
        if y < height // 2: white_upper += 1
        else: white_lower += 1
    if any(row[x:x + 3] == b'\xff\x00\x00' for x in range(0, len(row), 3)): red += 1
print(white_upper, white_lower, red)
EOF
}

mkdir -p "$out" "$work/saved"
private_x_start "$work" || fail "Xvfb did not start"
cp "$expected/points.csv" "$work/points.csv"
wineserver -p 2>/dev/null || true
wineboot --init >/dev/null 2>&1 || true

wine "$build/bin/orvane.exe" >"$work/orvane.log" 2>&1 &
program=$!
main_window() {
  kill -0 "$program" 2>/dev/null || fail "orvane.exe ended before showing its window"
  window=$(xdotool search --onlyvisible --name 'Orvane' 2>/dev/null | head -n1)
  [ -n "$window" ]
}
wait_for 180 main_window || fail "no window within 180 s"
sleep 3  # the first paint follows the map
shot "$work/start.ppm" || fail "no picture of the window"
pnmtopng "$work/start.ppm" >"$out/start.png" 2>/dev/null
read -r upper lower red < <(picture "$work/start.ppm")
echo "windows smoke: window $window ($(xdotool getwindowname "$window")): plot rows $upper, $lower"
[ "$upper" -gt 100 ] && [ "$lower" -gt 100 ] || fail "the two plot areas are not there ($upper, $lower white rows)"
red_before=$red

# Without a window manager X's focus stays on the main window and wine hands
# the keys to its own active window: the dialog is the other visible window.
others() {
  local w
  for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    [ "$w" = "$window" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
    [ "${WIDTH:-0}" -gt 300 ] && [ "${HEIGHT:-0}" -gt 200 ] && echo "$w"
  done
}
dialog() { dialog_window=$(others | head -n1); [ -n "$dialog_window" ]; }
choose_file() {  # choose_file KEYS PATH DONE...: opens the dialog by KEYS, types PATH, waits for DONE
  local keys=$1 path=$2
  shift 2
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key "$keys"
  wait_for 60 dialog || fail "no file dialog after $keys"
  sleep 5  # wine's dialog fills its folder view before it takes keys
  xdotool windowfocus --sync "$dialog_window" 2>/dev/null || true
  xdotool type --delay 20 "$(windows_path "$path")"
  xdotool key Return
  if ! wait_for 60 "$@"; then
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out/dialog.png" 2>/dev/null
    fail "nothing came of the name typed into the dialog after $keys (screen: $out/dialog.png)"
  fi
}

drawn() {
  shot "$work/loaded.ppm" && read -r _ _ red < <(picture "$work/loaded.ppm") && [ "$red" -gt $((red_before + 40)) ]
}
choose_file ctrl+o "$work/points.csv" drawn
pnmtopng "$work/loaded.ppm" >"$out/loaded.png" 2>/dev/null
echo "windows smoke: the points file is drawn ($red_before -> $red rows with the curve)"

saved() { [ -s "$work/saved/cam.txt" ] && [ -s "$work/saved/cam_raw.csv" ]; }
choose_file ctrl+s "$work/saved/cam.txt" saved
sleep 1
cmp "$work/saved/cam.txt" "$expected/line.txt" || fail "the cam table differs from Linux's"
cmp "$work/saved/cam_raw.csv" "$expected/raw.csv" || fail "the raw point file differs from Linux's"
echo "windows smoke: Save wrote both files as on Linux"
