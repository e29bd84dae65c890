#!/bin/bash
# Usage: skinview_click.sh SKINVIEW SCREEN.ini CONTROL
# Run on an X server of its own (tests/support/with_xvfb.sh). Opens SCREEN.ini in
# r36plus-skinview as a real window, clicks the middle of CONTROL (its rectangle read from the [BUTTONPOS] line of the INI)
# through the X server with xdotool, and checks that the tool reports that control's event.
# The waits are upper limits only: each loop ends as soon as its condition holds.
set -uo pipefail
skinview=$1 ini=$2 control=$3
export QT_QPA_PLATFORM=xcb
output=$(mktemp)
viewer=
cleanup() {
  if [ -n "$viewer" ]; then kill "$viewer" 2>/dev/null; wait "$viewer" 2>/dev/null; fi
  rm -f "$output"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; echo "--- viewer output:" >&2; cat "$output" >&2; exit 1; }

# A control line is Name,[flags,]Left,Top,Width,Height[,hit rectangle]: the first four
# numbers after the name are the control's rectangle.
read -r x y < <(awk -F'[=,]' -v name="$control" '
  $2 == name { n = 0
    for (i = 3; i <= NF && n < 4; ++i) if ($i ~ /^[0-9]+$/) v[n++] = $i
    if (n == 4) { print int(v[0] + v[2] / 2), int(v[1] + v[3] / 2); exit } }' "$ini")
[ -n "${x:-}" ] || fail "no rectangle for $control in $ini"

"$skinview" "$ini" >"$output" 2>&1 &
viewer=$!

window=
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --pid "$viewer" 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  kill -0 "$viewer" 2>/dev/null || fail "the viewer ended before showing its window"
  sleep 0.2
done
[ -n "$window" ] || fail "no window of the viewer appeared"

# Without a window manager nobody gives the window the focus; the screen ignores the mouse
# of a window in the background, as on a desktop.
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
xdotool mousemove --window "$window" "$x" "$y" || fail "cannot move the pointer"
xdotool click 1 || fail "cannot click"

expected="$control: button event"
for _ in $(seq 100); do
  grep -qxF "$expected" "$output" && { echo "ok: $expected"; exit 0; }
  sleep 0.2
done
fail "no \"$expected\" line after clicking ($x,$y)"
