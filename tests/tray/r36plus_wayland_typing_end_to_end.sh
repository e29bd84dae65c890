#!/bin/bash
# Usage: r36plus_wayland_typing_end_to_end.sh R36PLUS R36CTL
# On a headless sway, r36plus (a native Wayland client) against the virtual keyboard: the
# keyboard's text key types its text into the focused window of a native Wayland terminal,
# byte for byte, whatever the layout lacks, and a second text key types Return.
set -uo pipefail
r36plus=$1 r36ctl=$2
. "$(dirname "$0")/sway_session.sh"

config=$work/config typed=$work/typed pipe=$work/control
typed_text='Grüße €5'
ctl() { as_user "$r36ctl" --config-dir "$config" "$@" 2>>"$work/r36ctl.log"; }

step "key 3 types '$typed_text', key 4 a line end"
ctl key assign 3 "text:$typed_text" --profile 1 >/dev/null || fail "r36ctl key assign 3"
ctl key assign 4 $'text:\n' --profile 1 >/dev/null || fail "r36ctl key assign 4"

step "r36plus on Wayland, then a terminal that writes down the line typed into it"
as_user QT_QPA_PLATFORM=wayland R36PLUS_CONFIG_DIR="$config" \
  "$r36plus" --virtual-state="$work/keyboard.bin" --virtual-control="$pipe" >"$work/r36plus.log" 2>&1 &
pids+=($!)
r36plus_shown() { sway_tree | jq -e '.. | objects | select(.name? == "R36 Plus")' >/dev/null; }
until_true 150 r36plus_shown || fail "the window of r36plus did not appear"
as_user foot --app-id=sink bash -c "IFS= read -r line; printf %s \"\$line\" >'$typed'" >"$work/foot.log" 2>&1 &
pids+=($!)
sink_focused() { [ "$(focused_app_id)" = sink ]; }
until_true 100 sink_focused || fail "the terminal did not get the focus: '$(focused_app_id)'"

step "the text key types into the terminal"
echo "key 194" >"$pipe"  # 0xC0 | key 2 (P3): type its text
sleep 0.5
echo "key 195" >"$pipe"  # 0xC0 | key 3 (P4): type a line end
until_true 100 test -s "$typed" || fail "nothing arrived in the terminal"
sleep 0.2
[ "$(cat "$typed")" = "$typed_text" ] || fail "typed '$(cat "$typed")', expected '$typed_text'"
# Only the line that names the window watch is expected.
grep 'r36plus:' "$work/r36plus.log" | grep -v 'automatic profile switching watches' | grep -q . &&
  fail "r36plus complained"
echo "1 passed, 0 failed"
