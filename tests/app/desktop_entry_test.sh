#!/usr/bin/env bash
# The built orvane as the desktop starts it: the desktop entry's Exec line,
# its %F replaced by a profile, run on a private X server (xvfb-run) through
# Qt's xcb platform, must show a window titled with the file. Before that,
# with no display at all, --help and --version answer on standard output.
#   desktop_entry_test.sh ORVANE DESKTOP_FILE PROFILE VERSION
set -uo pipefail
orvane=$1 entry=$2 profile=$3 version=$4
fail() { echo "desktop entry: $*" >&2; exit 1; }

if [ "${ORVANE_IN_XVFB:-}" != 1 ]; then
  headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  out=$("${headless[@]}" "$orvane" --version) || fail "--version failed"
  [ "$out" = "orvane $version" ] || fail "--version printed '$out'"
  help=$("${headless[@]}" "$orvane" --help) || fail "--help failed"
  grep -q '^Usage: .*orvane \[options\] \[FILE\.\.\.\]$' <<<"$help" || fail "--help printed: $help"
  grep -q '^  FILE  *A profile' <<<"$help" || fail "--help names no FILE: $help"
  echo "desktop entry: --version and --help answer without a display"
  ORVANE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi

work=$(mktemp -d)
app_pid=""
trap '[ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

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
for _ in $(seq 200); do
  kill -0 "$app_pid" 2>/dev/null || fail "orvane ended before showing its window: $(cat "$work/orvane.log")"
  window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
  [ -n "$window" ] && shown=$(xdotool getwindowname "$window")
  [ "$shown" = "$title" ] && break
  sleep 0.1
done
[ "$shown" = "$title" ] || fail "no window titled '$title' (shown: '$shown')"
echo "desktop entry: '$exec_line' with the profile shows '$title'"
