# Sourced. A private X server for a test, on a display Xvfb picks itself (so
# runs side by side never meet), reachable only through its local socket.
#   private_x_start WORK_DIR   starts it 1280 x 1024, exports DISPLAY; fails
#                              when it is not up within 10 s (log: WORK_DIR/xvfb.log)
#   private_x_stop             ends it (safe to call when it never started)
# Needs wait.sh.
private_x_pid=""
private_x_start() {
  local work=$1
  # A number left by an earlier run must not be read before Xvfb writes its own.
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  private_x_pid=$!
  wait_for 10 test -s "$work/display" || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
}
private_x_stop() {
  if [ -n "$private_x_pid" ]; then
    kill "$private_x_pid" 2>/dev/null && wait "$private_x_pid" 2>/dev/null
    private_x_pid=""
  fi
  return 0
}
