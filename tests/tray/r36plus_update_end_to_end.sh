#!/bin/bash
# Usage: r36plus_update_end_to_end.sh R36PLUS R36CTL SCREEN_GRAB SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh). A firmware update from the
# window, driven through the X server as a person would: the virtual keyboard runs old
# firmware; "Update Button" asks first, and no to its question ends the update without an
# error; "Update Tool" lists it, ticking it and "Update" flash it with progress; a flash
# cut short by unplugging leaves the keyboard in its bootloader, and plugged back it is
# offered the update again; "r36plus Destroy" in the middle of that flash lets it finish
# first; with nothing pending, "Borwse" refuses a damaged file; the keyboard leaving closes
# the open dialog together with the window.
set -uo pipefail
r36plus=$1 r36ctl=$2 grab=$3 skins=$4 shots=$5
. "$(dirname "$0")/desktop_driver.sh"

# What the state file of the virtual keyboard holds; r36plus writes it when it ends.
saved_firmware_is() { "$r36ctl" --virtual="$state" --config-dir "$work/probe" devices | grep -q "firmware $1 "; }
firmware_is() {  # VERSION as r36ctl shows it: 0.10, 0.20, bootloader
  echo save >"$pipe"
  sleep 0.3
  saved_firmware_is "$1"
}
# The update dialog opened by "Update Tool": its window in $dialog.
open_update_dialog() {
  click_main "Update Tool"
  until_true 50 dialog_shown || fail "no update dialog"
  sleep 0.5
  dialog=$(dialog_window)
}

step "the virtual keyboard runs firmware 0.10"
mkdir -p "$work/probe"
"$r36ctl" --virtual="$state" --virtual-firmware=0010 --config-dir "$work/probe" info >/dev/null \
  || fail "cannot prepare the virtual keyboard"
# A desktop with a tray, where losing the keyboard hides the window (without a tray it is
# minimised instead: r36plus_no_tray.sh).
start_desktop
start_r36plus

step "Update Button asks first; no to the question ends the update without an error"
click_main "Update Button"
until_true 50 dialog_shown || fail "no update dialog"
dialog=$(dialog_window)
until_true 50 test -n "$(other_window)" || fail "no question before the update"
sleep 0.5
click_skin "$(other_window)" skin_message.ini Cancel
until_true 50 dialog_gone || fail "the update dialog stayed after no"
sleep 1
[ -z "$(other_window)" ] || fail "a message followed the no"
firmware_is 0.10 || fail "the keyboard changed"

step "Update Tool lists the keyboard; ticked, Update starts flashing; unplugged, the flash fails"
open_update_dialog
"$grab" "$shots/r36plus-update-list.png" "$dialog"
# The cable is pulled at the 700th of about 1900 packets, in the middle of writing.
echo "unplug at packet 700" >"$pipe"
click_skin "$dialog" skin_update_hint.ini DeviceSel1
click_skin "$dialog" skin_update_hint.ini Update
sleep 2
"$grab" "$shots/r36plus-update-failed.png" "$dialog"
echo unplug >"$pipe"
click_skin "$dialog" skin_update_exe.ini Close
until_true 50 dialog_gone || fail "Close did not close the update dialog after the failure"

step "plugged back, the keyboard is in its bootloader and is offered the update, which succeeds"
echo plug >"$pipe"
until_true 50 firmware_is bootloader || fail "the keyboard is not in its bootloader: $("$r36ctl" --virtual="$state" --config-dir "$work/probe" devices)"
timeout 10 "$r36plus" >/dev/null 2>&1
until_true 50 window_shown || fail "a second start did not show the window"
open_update_dialog
click_skin "$dialog" skin_update_hint.ini DeviceSel1
click_skin "$dialog" skin_update_hint.ini Update
"$grab" "$shots/r36plus-update-flashing.png" "$dialog"

step "r36plus Destroy in the middle of the flash waits for it, and the flash completes"
timeout 150 "$r36plus" Destroy >"$work/destroy.txt" 2>&1 || fail "r36plus Destroy failed: $(cat "$work/destroy.txt")"
grep -qF "finishes a firmware update first" "$work/destroy.txt" \
  || fail "Destroy did not say that it waits for the update: $(cat "$work/destroy.txt")"
grep -qF "WAIT_TIMEOUT" "$work/destroy.txt" && fail "Destroy killed r36plus: $(cat "$work/destroy.txt")"
wait "$app" || fail "r36plus did not end by itself"
saved_firmware_is 0.20 || fail "the keyboard did not come back at 0.20: $("$r36ctl" --virtual="$state" --config-dir "$work/probe" devices)"
start_r36plus

step "with nothing pending, Borwse refuses a damaged file"
damaged=$work/Q-Lumen-QLR36Plus-KV207QX-230529-1.00-0020-8FD3.hex
printf ':10000000DEADBEEF\n' >"$damaged"
open_update_dialog
click_skin "$dialog" skin_update_exe.ini Borwse
# Another window of the program than the main window and the dialog: the chooser, then the message.
until_true 50 test -n "$(other_window)" || fail "no file chooser"
sleep 0.5
xdotool type --delay 20 "$damaged"
keys Return
until_true 20 test -z "$(other_window)"
until_true 50 test -n "$(other_window)" || fail "no message about the damaged file"
sleep 0.5
box=$(other_window)
"$grab" "$shots/r36plus-update-file-error.png" "$box"
click_skin "$box" skin_message_hint.ini Ok
firmware_is 0.20 || fail "the keyboard changed"
click_skin "$dialog" skin_update_exe.ini Close
until_true 50 dialog_gone || fail "Close did not close the update dialog"

step "the keyboard leaving with the dialog open closes the dialog with the window"
open_update_dialog
echo unplug >"$pipe"
until_true 50 dialog_gone || fail "the update dialog stayed after the keyboard left"
until_true 50 window_hidden || fail "the window stayed after the keyboard left"
echo plug >"$pipe"
echo "ok: r36plus firmware update end to end"
