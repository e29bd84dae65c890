#!/bin/bash
# Usage: r36plus_setup_keyboard_end_to_end.sh R36PLUS R36CTL SCREEN_GRAB SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh) inside a D-Bus session
# (dbus-run-session). The setup dialog and the macro manager used with the keyboard alone,
# the accessible tree telling where the focus is: a combo key, a key fire and a recorded
# macro, each left by Ctrl+Tab where the dialog takes every key. What reached the keyboard
# is read back with r36ctl.
set -uo pipefail
r36plus=$1 r36ctl=$2 grab=$3 skins=$4 shots=$5
. "$(dirname "$0")/desktop_driver.sh"
mkdir -p "$work/probe"

step "desktop: the accessibility bus, openbox and a tray"
. "$(dirname "$0")/accessibility_driver.sh"
start_desktop
start_r36plus
xdotool windowactivate --sync "$(main_window)" 2>/dev/null

# open_setup KEY-LABEL MENU-ITEM: opens the setup dialog from that item of the menu of the key
# beside the label, by keyboard.
open_setup() {
  R36_WINDOW= tab_to "$(tree beside "$1")"
  xdotool key Return
  menu_choose "$2"
  until_true 50 dialog_shown || fail "no setup dialog"
  sleep 0.5
  dialog=$(dialog_window)
  export R36_WINDOW=active
  tree check 5 >"$work/dialog-tree.txt" || fail "the dialog's accessible tree: $(cat "$work/dialog-tree.txt")"
}
# press NAME: Tab to the control, then Enter.
press() {
  tab_to "$1"
  xdotool key Return
  sleep 0.3
}
# save_main: the dialog is gone; SAVE of the main window writes the keyboard.
save_main() {
  until_true 50 dialog_gone || fail "the dialog did not close"
  unset R36_WINDOW
  press SAVE
}
step "Combo Key Ctrl+Alt+T on key 1: the key field keeps T when Ctrl+Tab leaves it"
open_setup P1 "Combo Key"
key_field=$(tree focused)
[ -n "$key_field" ] || fail "the key field has no focus when the dialog opens"
keys t Tab
[ "$(tree focused)" = "$key_field" ] || fail "Tab left the key field instead of being taken"
keys t ctrl+Tab
[ "$(tree focused)" != "$key_field" ] || fail "Ctrl+Tab did not leave the key field"
for modifier in Ctrl Alt; do
  tab_to "$modifier"
  xdotool key space
done
# On to OK past the key field, which takes Tab.
tab_to "$key_field"
keys ctrl+Tab
"$grab" "$shots/r36plus-setup-combo-key-keyboard.png" "$dialog"
press OK
save_main
until_true 20 keyboard_has 'P1 +Ctrl\+Alt\+T$' || fail "key 1 is not Ctrl+Alt+T on the keyboard: $(keyboard_info)"

step "key fire of F5, speed 20, 5 times on key 4, the number fields reached by Tab"
open_setup P4 "Keyboard keys"
keys F5 ctrl+Tab
for field in Speed:20 Frequency:5; do
  tab_to "${field%%:*}"
  keys ctrl+a
  xdotool type --delay 100 "${field#*:}"
done
press OK
save_main
until_true 20 keyboard_has 'P4 +F5$' || fail "key 4 is not F5 on the keyboard: $(keyboard_info)"
"$r36ctl" --config-dir "$work/probe" key show | grep -q 'P4  F5  (key fire, speed 20, 5 times)' \
  || fail "key 4's fire setting: $("$r36ctl" --config-dir "$work/probe" key show)"

step "a macro recorded on key 3 by keyboard: started with Enter, left with Ctrl+Tab, a key added on the insert page"
open_setup P3 "Macro manager"
# The name field has the focus as the manager opens.
xdotool type --delay 50 Greeting
press New
# record_keys KEYS...: START by Enter, the keys, then Ctrl+Tab out of the recording.
record_keys() {
  press START
  keys "$@" ctrl+Tab
  sleep 0.3
}
record_keys h i
until_true 20 grep -qx 'check box: START' < <(tree check 0) || fail "Ctrl+Tab did not stop the recording"
# The insert page: K recorded there, then its SAVE and the manager's (disabled until then).
press "Macro Item Insert"
record_keys k
"$grab" "$shots/r36plus-macro-manager-keyboard.png" "$dialog"
press SAVE
press SAVE
save_main
until_true 20 keyboard_has 'P3 +' || fail "no key 3 on the keyboard: $(keyboard_info)"
stored=$("$r36ctl" --config-dir "$R36PLUS_CONFIG_DIR" macro show Greeting | awk 'NR > 1 { $1 = ""; sub(/^ /, ""); print }')
for event in 'H down' 'H up' 'I down' 'I up' 'K down' 'K up'; do
  grep -qx "$event" <<<"$stored" || fail "no '$event' in the recorded macro: $(paste -sd'|' <<<"$stored")"
done
! grep -Eiq 'ctrl|tab|enter' <<<"$stored" || fail "keys that started or left a recording were recorded: $(paste -sd'|' <<<"$stored")"
echo "ok: r36plus setup dialog and macro manager by keyboard"
