#!/bin/bash
# Usage: r36plus_unknown_ids.sh R36PLUS R36CTL
# Run on an X server of its own (tests/support/with_xvfb.sh). The virtual keyboard under USB
# ids the build does not know: r36plus names it once with the command that adds its ids,
# and after that command it uses it without a word.
set -uo pipefail
r36plus=$1
r36ctl=$2
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
export R36PLUS_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
log=$work/r36plus.log
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_steps.sh"
on_failure() { cat "$log"; }
hint="An R36 Plus-like keyboard at 3151:4011 is not configured; 'r36ctl device add 3151:4011' uses it."
said() { grep -cF "$hint" "$log"; }
run_until_window() {
  "$r36plus" --virtual="$work/keyboard.bin" --virtual-ids=3151:4011 >"$log" 2>&1 &
  app=$!
  pids+=("$app")
  until_true 150 eval '[ -n "$(xdotool search --onlyvisible --pid "$app" --name "R36 Plus" 2>/dev/null)" ]' ||
    fail "no window appeared"
}
stop() {
  "$r36plus" Destroy || fail "r36plus Destroy"
  until_true 100 eval '! kill -0 "$app" 2>/dev/null' || fail "the program did not end"
}

openbox >/dev/null 2>&1 & pids+=($!)
sleep 1

echo "== ids no file gives: named once, with the command"
run_until_window
until_true 50 eval '[ "$(said)" -ge 1 ]' || fail "the keyboard at other ids was not named"
sleep 1
[ "$(said)" -eq 1 ] || fail "the keyboard was named $(said) times"
stop

echo "== after r36ctl device add: used, not named"
"$r36ctl" device add 3151:4011 >/dev/null || fail "r36ctl device add"
run_until_window
sleep 2
[ "$(said)" -eq 0 ] || fail "the added keyboard was still named as unknown"
stop
echo "2 passed, 0 failed"
