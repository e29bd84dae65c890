# What every end-to-end script needs: its private folder removed at the end together with the
# processes it started, a failure said with what explains it, named steps and a retried
# condition. Sourced once the script has set `work` (its folder) and `pids` (the processes to
# end); a script that defines on_failure has it print what explains a failure.
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  if declare -F on_failure >/dev/null; then on_failure >&2; fi
  exit 1
}
step() { echo "== $*"; }
until_true() {  # TRIES COMMAND...: retries every 0.1 s
  local tries=$1
  shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
# The last lines of each log of the folder, for on_failure.
tail_logs() {  # tail_logs LINES
  local file
  for file in "$work"/*.log; do
    echo "--- $(basename "$file"):"
    tail -n "$1" "$file"
  done
}
