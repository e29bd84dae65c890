#!/bin/bash
# Runs a command on an X server of its own: Xvfb picks a free display itself (-displayfd),
# so tests that run side by side never race for one display or end up on each other's.
# Usage: with_xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGUMENTS...]
set -uo pipefail
screen=$1
shift
dir=$(mktemp -d)
# Without -noreset the server resets whenever its last client leaves and refuses
# connections meanwhile.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT

display=
for _ in $(seq 200); do
  # The number is complete once its line is.
  if read -r display <"$dir/display" 2>/dev/null; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with_xvfb: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [ -z "$display" ]; then
  echo "with_xvfb: Xvfb named no display within 10 s" >&2
  exit 1
fi
export DISPLAY=:$display
"$@"
