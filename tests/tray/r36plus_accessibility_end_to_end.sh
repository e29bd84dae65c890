#!/bin/bash
# Usage: r36plus_accessibility_end_to_end.sh R36PLUS R36CTL SCREEN_GRAB SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh) inside a D-Bus session
# (dbus-run-session). Starts the accessibility bus and r36plus against the virtual keyboard,
# and uses it as a screen reader user does: reads the main window's accessible tree, gives
# key 2 the calculator with Tab, the arrow keys and Enter alone, then key 3 the same way but
# saves with the accessible action of "SAVE". What reached the keyboard is read back with
# r36ctl.
set -uo pipefail
r36plus=$1 r36ctl=$2 grab=$3 skins=$4 shots=$5
. "$(dirname "$0")/desktop_driver.sh"
mkdir -p "$work/probe"

step "desktop: the accessibility bus, openbox and a tray"
. "$(dirname "$0")/accessibility_driver.sh"
start_desktop
start_r36plus
main=$(main_window)
xdotool windowactivate --sync "$main" 2>/dev/null

step "every shown control of the main window has a name and a role"
tree check >"$work/tree.txt" || fail "accessible tree: $(cat "$work/tree.txt")"
for expected in 'push button: SAVE' 'radio button: ON' 'check box: Disable Windows Key, Menu' 'label: P2' \
  'radio button: Assignment' 'image: Device Image'; do
  grep -qxF "$expected" "$work/tree.txt" || fail "no '$expected' in the tree: $(cat "$work/tree.txt")"
done

step "key 2 gets the calculator and is saved with Tab, arrows and Enter alone"
key2=$(tree beside P2) || fail "no key beside P2"
tab_to "$key2"
"$grab" "$shots/r36plus-keyboard-focus.png" "$main"
xdotool key Return
menu_choose Windows Calculator
until_true 30 test "$(tree beside P2)" = Calculator || fail "key 2 shows '$(tree beside P2)'"
tab_to SAVE
xdotool key Return
until_true 20 keyboard_has 'P2 +Calculator' || fail "key 2 is not Calculator on the keyboard: $(keyboard_info)"

step "key 3 gets the calculator by keyboard and SAVE is pressed through its accessible action"
tab_to "$(tree beside P3)"
xdotool key Return
menu_choose Windows Calculator
until_true 30 test "$(tree beside P3)" = Calculator || fail "key 3 shows '$(tree beside P3)'"
keyboard_has 'P3 +Calculator' && fail "key 3 was written before SAVE"
tree do "push button" SAVE Press || fail "no Press action on SAVE"
until_true 20 keyboard_has 'P3 +Calculator' || fail "key 3 is not Calculator on the keyboard: $(keyboard_info)"

step "Escape is the window's Cancel: the window goes to the tray"
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key Escape
until_true 50 window_hidden || fail "Escape did not close the window"
echo "ok: r36plus accessibility end to end"
