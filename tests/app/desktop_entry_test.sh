#!/usr/bin/env bash
# The built orvane as the desktop starts it: the desktop entry's Exec line,
# its %F replaced by a profile, run on a private X server through
# Qt's xcb platform, must show a window titled with the file. Before that,
# with no display at all, --help and --version answer on standard output.
#   desktop_entry_test.sh ORVANE DESKTOP_FILE PROFILE VERSION
set -uo pipefail
orvane=$1 entry=$2 profile=$3 version=$4
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
. "$scripts/lib/wait.sh"
. "$scripts/lib/private_x.sh"
fail() { echo "desktop entry: $*" >&2; exit 1; }

headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
out=$("${headless[@]}" "$orvane" --version) || fail "--version failed"
[ "$out" = "orvane $version" ] || fail "--version printed '$out'"
help=$("${headless[@]}" "$orvane" --help) || fail "--help failed"
grep -q '^Usage: .*orvane \[options\] \[FILE\.\.\.\]$' <<<"$help" || fail "--help printed: $help"
grep -q '^  FILE  *A profile' <<<"$help" || fail "--help names no FILE: $help"
echo "desktop entry: --version and --help answer without a display"

work=$(mktemp -d)
app_pid=""
trap '[ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; private_x_stop; rm -rf "$work"' EXIT
private_x_start "$work" || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb

# The Exec line as the desktop runs it (it holds no quoting: split on blanks).
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "orvane %F" ] || fail "Exec=$exec_line"
read -r -a command <<<"$exec_line"
for i in "${!command[@]}"; do
  case ${command[$i]} in
    orvane) command[$i]=$orvane ;;
    %F) command[$i]=$profile ;;
  esac
done

# Its recent files go to a settings folder of its own.
XDG_CONFIG_HOME=$work/config "${command[@]}" >"$work/orvane.log" 2>&1 &
app_pid=$!
title="$(basename "$profile") - Orvane"
shown=""
titled() {
  kill -0 "$app_pid" 2>/dev/null || fail "orvane ended before showing its window: $(cat "$work/orvane.log")"
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
  [ -n "$window" ] && shown=$(xdotool getwindowname "$window")
  [ "$shown" = "$title" ]
}
wait_for 20 titled || fail "no window titled '$title' (shown: '$shown')"
echo "desktop entry: '$exec_line' with the profile shows '$title'"
