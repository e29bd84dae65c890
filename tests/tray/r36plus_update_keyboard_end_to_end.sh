#!/bin/bash
# Usage: r36plus_update_keyboard_end_to_end.sh R36PLUS R36CTL SCREEN_GRAB SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh) inside a D-Bus session
# (dbus-run-session). The firmware update by keyboard alone, with the accessible tree telling
# where the focus is, as a screen reader would: the virtual keyboard runs old firmware; Tab
# and Enter open the update dialog, Space ticks the listed keyboard and Enter on UPDATE
# flashes it while the progress bar announces its climbing value; Escape closes. With
# nothing pending, BROWSE chooses a damaged file through the file chooser and Escape closes
# the message that refuses it. What the keyboard runs is read back with r36ctl.
set -uo pipefail
r36plus=$1 r36ctl=$2 grab=$3 skins=$4 shots=$5
. "$(dirname "$0")/desktop_driver.sh"
mkdir -p "$work/probe"
row='R36(R36 F/W file, V: 0.20)'

step "desktop: the accessibility bus, openbox and a tray; the virtual keyboard runs firmware 0.10"
"$r36ctl" --virtual="$state" --virtual-firmware=0010 --config-dir "$work/probe" info >/dev/null \
  || fail "cannot prepare the virtual keyboard"
. "$(dirname "$0")/accessibility_driver.sh"
start_desktop
start_r36plus
xdotool windowactivate --sync "$(main_window)" 2>/dev/null
# The tree of whichever window has the keyboard: the main window, the dialog, a message.
export R36_WINDOW=active

# open_update_dialog: Tab to the update tool, Enter; the dialog's window in $dialog.
open_update_dialog() {
  tab_to "Version update"
  xdotool key Return
  until_true 50 dialog_shown || fail "Enter on the update tool opened no dialog"
  sleep 0.5
  dialog=$(dialog_window)
}

step "Tab and Enter open the update list, whose every control has a name and a role"
open_update_dialog
tree check 5 >"$work/tree.txt" || fail "accessible tree: $(cat "$work/tree.txt")"
for expected in "check box: $row" 'push button: UPDATE' 'push button: CANCEL'; do
  grep -qxF "$expected" "$work/tree.txt" || fail "no '$expected' in the tree: $(cat "$work/tree.txt")"
done

step "Space ticks the keyboard; Enter on UPDATE flashes it, the progress bar announcing its value"
tab_to "$row"
tree has "check box" "$row" checked 2>/dev/null && fail "the row was ticked before Space"
xdotool key space
until_true 20 tree has "check box" "$row" checked || fail "Space did not tick the row"
"$grab" "$shots/r36plus-update-keyboard-ticked.png" "$dialog"
tab_to UPDATE
# The reader listens from before the press, as a screen reader does.
tree progress 120 >"$work/progress.txt" & reader=$!
until_true 50 grep -q listening "$work/progress.txt" || fail "the progress reader did not start"
sleep 0.5
xdotool key Return
wait "$reader" || fail "progress: $(cat "$work/progress.txt")"
awk 'NF == 2 && $1 > 0 && $1 < $2 { found = 1 } END { exit !found }' "$work/progress.txt" \
  || fail "no value on the way was announced: $(cat "$work/progress.txt")"
until_true 300 keyboard_has '^Firmware 0\.20,' || fail "the keyboard did not come back at 0.20: $(keyboard_info)"
"$grab" "$shots/r36plus-update-keyboard-done.png" "$dialog"

step "Escape closes the dialog"
until_true 50 tree has "push button" CLOSE enabled || fail "CLOSE stays disabled after the flash"
xdotool key Escape
until_true 50 dialog_gone || fail "Escape did not close the update dialog"

step "with nothing pending, BROWSE takes a damaged file by keyboard and refuses it"
damaged=$work/Q-Lumen-QLR36Plus-KV207QX-230529-1.00-0020-8FD3.hex
printf ':10000000DEADBEEF\n' >"$damaged"
open_update_dialog
tree check 5 >"$work/tree.txt" || fail "accessible tree: $(cat "$work/tree.txt")"
grep -qxF 'push button: BROWSE' "$work/tree.txt" || fail "no BROWSE in the tree: $(cat "$work/tree.txt")"
tab_to BROWSE
xdotool key Return
until_true 50 test -n "$(other_window)" || fail "Enter on BROWSE opened no file chooser"
sleep 0.5
# The chooser's file name field has the keyboard.
xdotool type --delay 20 "$damaged"
keys Return
until_true 20 test -z "$(other_window)"
until_true 50 test -n "$(other_window)" || fail "no message about the damaged file"
sleep 0.5
tree check 3 >"$work/tree.txt" || fail "accessible tree of the message: $(cat "$work/tree.txt")"
grep -qxF 'label: Firmware file error!' "$work/tree.txt" || fail "the message does not say why: $(cat "$work/tree.txt")"
xdotool key Escape
until_true 50 test -z "$(other_window)" || fail "Escape did not close the message"
keyboard_has '^Firmware 0\.20,' || fail "the keyboard changed: $(keyboard_info)"
xdotool key Escape
until_true 50 dialog_gone || fail "Escape did not close the update dialog"
echo "ok: r36plus firmware update by keyboard end to end"
