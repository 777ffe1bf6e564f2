#!/usr/bin/env bash
# The installer as a Windows user meets it, under wine in a private X server
# and a wine prefix of its own: a silent install (/S) puts the programs, the
# licence texts and a Start-menu entry in place, the installed program opens
# its window, and a silent uninstall takes all of it away again.
#   windows_package_test.sh SETUP_EXE SCRATCH_DIR
set -uo pipefail

if [ "${ORVANE_IN_XVFB:-}" != 1 ]; then
  setup=$(realpath "$1")
  mkdir -p "$2"
  scratch=$(cd "$2" && pwd)
  ORVANE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$setup" "$scratch"
fi

setup=$1 scratch=$2
export WINEPREFIX="$scratch/wine-prefix-package"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
rm -rf "$WINEPREFIX"

program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "windows package: $*" >&2; exit 1; }
wait_for() {  # wait_for SECONDS COMMAND...: retries COMMAND until it succeeds
  local tries=$(($1 * 5)); shift
  for ((i = 0; i < tries; i++)); do "$@" && return 0; sleep 0.2; done
  return 1
}

wineboot --init >/dev/null 2>&1 || true
folder="$WINEPREFIX/drive_c/Program Files/Orvane"
entry="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvane.lnk"

wine "$setup" /S >"$scratch/setup.log" 2>&1 || fail "the installer failed ($(cat "$scratch/setup.log"))"
wineserver -w
for file in orvane.exe orvane-table.exe README.md LICENSES.txt licenses/LGPL-3.0-only.txt uninstall.exe; do
  [ -s "$folder/$file" ] || fail "not installed: $file"
done
[ -f "$entry" ] || fail "no Start-menu entry"
echo "windows package: installed into $folder with a Start-menu entry"

wine "C:\\Program Files\\Orvane\\orvane.exe" >"$scratch/orvane.log" 2>&1 &
program=$!
shown() {
  kill -0 "$program" 2>/dev/null || fail "the installed program ended before showing its window"
  xdotool search --onlyvisible --name 'Orvane' >/dev/null 2>&1
}
wait_for 180 shown || fail "the installed program showed no window"
kill "$program" 2>/dev/null; wait "$program" 2>/dev/null; program=""
echo "windows package: the installed program opens its window"

wine "C:\\Program Files\\Orvane\\uninstall.exe" /S >"$scratch/uninstall.log" 2>&1 || fail "the uninstaller failed"
# The uninstaller runs on from a copy of itself, so wait for it to end.
wineserver -w
gone() { [ ! -e "$folder" ] && [ ! -e "$entry" ]; }
wait_for 60 gone || fail "left behind: $(ls -A "$folder" 2>/dev/null) $([ -e "$entry" ] && echo 'the Start-menu entry')"
echo "windows package: uninstalled, nothing left"
