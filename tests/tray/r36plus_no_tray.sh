#!/bin/bash
# Usage: r36plus_no_tray.sh R36PLUS
# Run on an X server of its own (tests/support/with_xvfb.sh), with a window manager and no
# tray, as on GNOME without an extension: closing the window minimises it instead of hiding
# it where nothing could bring it back, the program says so once, and a second start
# restores the window.
set -uo pipefail
r36plus=$1
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
export R36PLUS_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
log=$work/r36plus.log
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_steps.sh"
on_failure() { cat "$log"; }
main_window() {  # the visible main window (a message box has another title)
  local window width
  for window in $(xdotool search --onlyvisible --pid "$app" --name '^R36 Plus$' 2>/dev/null); do
    width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
    [ "${width:-0}" -ge 100 ] && { echo "$window"; return; }
  done
}
window_shown() { [ -n "$(main_window)" ]; }
state_is() { xprop -id "$window" WM_STATE 2>/dev/null | grep -q "window state: $1"; }

openbox >/dev/null 2>&1 & pids+=($!)
sleep 1

"$r36plus" --virtual="$work/keyboard.bin" >"$log" 2>&1 &
app=$!
pids+=("$app")
until_true 150 window_shown || fail "the main window did not appear"
window=$(main_window)
state_is Normal || fail "the window is not in the normal state"

echo "== closing the window minimises it"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
until_true 50 state_is Iconic || fail "closing did not minimise the window: $(xprop -id "$window" WM_STATE)"
kill -0 "$app" 2>/dev/null || fail "the program ended"
[ "$(grep -c 'no system tray' "$log")" -eq 1 ] || fail "the missing tray was not said once"
note() { xdotool search --onlyvisible --pid "$app" --name 'no system tray' 2>/dev/null | head -1; }
until_true 50 eval '[ -n "$(note)" ]' || fail "no note about the missing tray on the screen"
xdotool windowactivate --sync "$(note)" key Return
until_true 50 eval '[ -z "$(note)" ]' || fail "the note did not close"

echo "== a second start restores it"
"$r36plus" --virtual="$work/keyboard.bin" >>"$log" 2>&1 || fail "the second start failed"
until_true 50 state_is Normal || fail "the second start did not restore the window"
until_true 50 window_shown || fail "the restored window is not visible"

echo "== closing again says nothing more"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
until_true 50 state_is Iconic || fail "the second close did not minimise the window: $(xprop -id "$window" WM_STATE)"
[ "$(grep -c 'no system tray' "$log")" -eq 1 ] || fail "the missing tray was said again"

"$r36plus" Destroy || fail "r36plus Destroy"
until_true 100 eval '! kill -0 "$app" 2>/dev/null' || fail "the program did not end"
echo "1 passed, 0 failed"
