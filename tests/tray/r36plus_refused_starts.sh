#!/bin/bash
# Usage: r36plus_refused_starts.sh R36PLUS
# Starts that must not run, each ending at once with its reason and exit code 1: a
# "Destroy" with nothing to end, a single-instance folder that is not the user's alone, a
# control pipe that another user could write. Qt's offscreen platform stands in for a
# display, so that a start that wrongly runs is caught by its time limit.
set -u
r36plus=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen R36PLUS_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$work/run"

passed=0
failed=0
# refused <text expected on stderr> <args...>
refused() {
  local want=$1
  shift
  timeout 20 "$r36plus" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  if [ "$rc" -eq 1 ] && grep -qF -- "$want" "$work/err"; then passed=$((passed + 1)); else
    failed=$((failed + 1))
    echo "FAIL: r36plus $*: exit $rc (want 1), no '$want' in: $(cat "$work/out" "$work/err")"
  fi
}

refused "no r36plus is running to end" Destroy
refused "no r36plus is running to end" Destroy DestroyDelete

# Control pipes that others may write, or that belong to another user.
mkfifo -m 622 "$work/open.pipe"
refused "control pipe $work/open.pipe may be written by other users" --virtual="$work/kb.bin" \
  --virtual-control="$work/open.pipe"
if [ "$(id -u)" -eq 0 ]; then
  mkfifo -m 600 "$work/theirs.pipe"
  chown 12345:12345 "$work/theirs.pipe"
  refused "control pipe $work/theirs.pipe belongs to another user" --virtual="$work/kb.bin" \
    --virtual-control="$work/theirs.pipe"
fi

# A single-instance folder open to others, or (as root) made first by another user.
mkdir -m 777 "$work/run/r36plus"
chmod 777 "$work/run/r36plus"
refused "the single-instance folder $work/run/r36plus is accessible by other users" --virtual="$work/kb.bin"
refused "set XDG_RUNTIME_DIR" Destroy
if [ "$(id -u)" -eq 0 ]; then
  chmod 700 "$work/run/r36plus"
  chown 12345:12345 "$work/run/r36plus"
  refused "the single-instance folder $work/run/r36plus belongs to another user" --virtual="$work/kb.bin"
  refused "belongs to another user" Destroy
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
