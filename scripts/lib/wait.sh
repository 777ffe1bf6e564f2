# Sourced. Waiting for something a test started, in seconds everywhere.
#   wait_for SECONDS COMMAND...   runs COMMAND every 0.1 s until it succeeds;
#                                 fails when SECONDS have passed without success
wait_for() {
  local tries=$(($1 * 10))
  shift
  local i
  for ((i = 0; i < tries; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}
