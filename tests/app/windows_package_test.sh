#!/usr/bin/env bash
# The installer as a Windows user meets it, under wine in a private X server
# and a wine prefix of its own, in both of its modes: for the current user
# (the default) and for all users (/AllUsers). Each silent install (/S) puts
# the programs, the licence texts and a Start-menu entry in place and
# registers the profile's file type (.orvane, ProgID Orvane.Profile.1) under
# its own root (HKCU or HKLM) and nowhere else, its open command naming the
# installed program; a profile opened through that association (as Explorer
# opens it) opens in the window, titled with the file; and a silent
# uninstall takes all of it away again.
#   windows_package_test.sh SETUP_EXE SCRATCH_DIR
set -uo pipefail

setup=$(realpath "$1")
mkdir -p "$2"
scratch=$(cd "$2" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$here/scripts/lib/wine.sh"
. "$here/scripts/lib/wait.sh"
. "$here/scripts/lib/private_x.sh"
wine_environment "$scratch/wine-prefix-package"
rm -rf "$WINEPREFIX"

program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
  wineserver -k 2>/dev/null || true
  private_x_stop
}
trap cleanup EXIT
fail() { echo "windows package: $*" >&2; exit 1; }
private_x_start "$scratch" || fail "Xvfb did not start"
# The default value of a registry key, or nothing when there is no such key.
default_value() {
  wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p'
}
windows_folder() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }

wineboot --init >/dev/null 2>&1 || true
user_programs="$(winepath -u "$(windows_folder LOCALAPPDATA)")/Programs"
user_menu="$(winepath -u "$(windows_folder APPDATA)")/Microsoft/Windows/Start Menu/Programs"
profile_windows='C:\a design.orvane'  # a space: the open command must quote its %1
cp "$here/tests/expected/dwell_rise_dwell_return/design.orvane" "$WINEPREFIX/drive_c/a design.orvane"

# check_mode MODE FLAG FOLDER MENU ROOT OTHER_ROOT
check_mode() {
  local mode=$1 flag=$2 folder=$3 menu=$4 root=$5 other=$6
  local entry="$menu/Orvane.lnk" classes="$root\\Software\\Classes"
  wine "$setup" /S $flag >"$scratch/setup-$mode.log" 2>&1 || fail "$mode: the installer failed ($(cat "$scratch/setup-$mode.log"))"
  wineserver -w
  for file in orvane.exe orvane-table.exe README.md LICENSES.txt licenses/LGPL-3.0-only.txt uninstall.exe; do
    [ -s "$folder/$file" ] || fail "$mode: not installed: $folder/$file"
  done
  [ -f "$entry" ] || fail "$mode: no Start-menu entry in $menu"
  echo "windows package: $mode: installed into $folder with a Start-menu entry"

  local exe_windows
  exe_windows=$(winepath -w "$folder/orvane.exe" | tr -d '\r')
  [ "$(default_value "$classes\\.orvane")" = Orvane.Profile.1 ] || fail "$mode: .orvane is not Orvane.Profile.1 under $root"
  local command
  command=$(default_value "$classes\\Orvane.Profile.1\\shell\\open\\command")
  [ "$command" = "\"$exe_windows\" \"%1\"" ] || fail "$mode: the open command is '$command'"
  [ -z "$(default_value "$other\\Software\\Classes\\Orvane.Profile.1")" ] || fail "$mode: the ProgID is under $other too"
  [ -z "$(default_value "$other\\Software\\Classes\\.orvane")" ] || fail "$mode: .orvane is registered under $other too"
  echo "windows package: $mode: .orvane opens with $command (under $root only)"

  # As a double click in Explorer: the shell runs the open command with the
  # file for %1. Wine's shell reads the classes of HKLM only (Windows merges
  # HKCU's over them), so for the current user's install the command found
  # above is run as the shell would run it.
  if [ "$root" = HKLM ]; then
    wine start /wait /unix "$WINEPREFIX/drive_c/a design.orvane" >"$scratch/orvane-$mode.log" 2>&1 &
  else
    wine "$exe_windows" "$profile_windows" >"$scratch/orvane-$mode.log" 2>&1 &
  fi
  program=$!
  titled() {
    kill -0 "$program" 2>/dev/null || fail "$mode: the program ended before showing the profile"
    xdotool search --onlyvisible --name '^a design\.orvane - Orvane$' >/dev/null 2>&1
  }
  wait_for 180 titled || fail "$mode: no window titled 'a design.orvane - Orvane' ($(xdotool search --onlyvisible --name Orvane getwindowname %@ 2>/dev/null))"
  { wineserver -k; wait "$program"; } 2>/dev/null; program=""
  echo "windows package: $mode: the profile opened through the association, titled with its name"

  wine "$(winepath -w "$folder/uninstall.exe")" /S >"$scratch/uninstall-$mode.log" 2>&1 || fail "$mode: the uninstaller failed"
  # The uninstaller runs on from a copy of itself, so wait for it to end.
  wineserver -w
  gone() { [ ! -e "$folder" ] && [ ! -e "$entry" ]; }
  wait_for 60 gone || fail "$mode: left behind: $(ls -A "$folder" 2>/dev/null) $([ -e "$entry" ] && echo 'the Start-menu entry')"
  wine reg query "$classes\\Orvane.Profile.1" >/dev/null 2>&1 && fail "$mode: the ProgID is left behind"
  wine reg query "$classes\\.orvane" >/dev/null 2>&1 && fail "$mode: .orvane is left behind"
  wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvane" >/dev/null 2>&1 &&
    fail "$mode: the uninstall entry is left behind"
  echo "windows package: $mode: uninstalled, nothing left"
}

check_mode "current user" "" "$user_programs/Orvane" "$user_menu" HKCU HKLM
check_mode "all users" /AllUsers "$WINEPREFIX/drive_c/Program Files/Orvane" \
  "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" HKLM HKCU
