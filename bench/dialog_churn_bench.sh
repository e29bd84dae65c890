#!/bin/bash
# Usage: dialog_churn_bench.sh R36PLUS SKINS [ROUNDS]
# Run on an X server of its own (xvfb-run -a). An hour of use in a few minutes: starts
# r36plus on the virtual keyboard, opens and cancels every dialog the keyboard's window
# offers ROUNDS times (default 20) through the end-to-end tests' desktop driver, and prints
# the resident memory before and after: if a dialog kept anything after it closed, the
# second figure grows with the rounds.
# Dialogs: the message box (RESET DEFAULT), the text dialog (Assign a string), the setup
# dialog as combo key and as macro manager, and the profile manager.
set -uo pipefail
r36plus=$1 skins=$2 rounds=${3:-20}
# The driver's screenshots are not wanted here; it needs the variables set all the same.
r36ctl=true grab=true shots=$(mktemp -d)
. "$(dirname "$0")/../tests/tray/desktop_driver.sh"

rss() { awk '$1 == "VmRSS:" || $1 == "VmHWM:" { printf "%s %.1f MiB  ", $1, $2 / 1024 }' /proc/"$app"/status; }
# cancel_dialog SKIN: waits for the dialog the last click opened and clicks its Cancel.
cancel_dialog() {
  until_true 50 dialog_shown || fail "no dialog of $1"
  sleep 0.3
  click_skin "$(dialog_window)" "$1" Cancel
  until_true 50 dialog_gone || fail "the dialog of $1 stayed"
}
# key_menu_dialog DOWNS SKIN: a dialog from the key-assignment menu of key 1.
key_menu_dialog() {
  local downs=() i
  for ((i = 0; i < $1; ++i)); do downs+=(Down); done
  click_page "Macro Button1"
  until_true 50 dialog_shown || fail "no menu appeared"
  sleep 0.2
  keys "${downs[@]}" Return
  cancel_dialog "$2"
}
# Positions in the key-assignment menu: Macro manager, Launch Program, Assign a string, ...
# Combo Key.
readonly MENU_MACRO_MANAGER=1 MENU_SEND_STRING=3 MENU_COMBO_KEY=8

openbox >/dev/null 2>&1 & pids+=($!)
trayer --edge bottom --align right --widthtype pixel --width 120 --height 32 >/dev/null 2>&1 & pids+=($!)
sleep 1
start_r36plus
echo "after the start:       $(rss)"
for round in $(seq "$rounds"); do
  click_main "RESET DEFAULT"
  cancel_dialog skin_message.ini
  key_menu_dialog $MENU_SEND_STRING skin_send_string.ini
  key_menu_dialog $MENU_COMBO_KEY skin_shortcut.ini
  key_menu_dialog $MENU_MACRO_MANAGER skin_macro_manager.ini
  click_main "Profile Management"
  cancel_dialog skin_profile_manager.ini
  [ "$round" = 1 ] && echo "after round 1:         $(rss)"
done
sleep 2
echo "after $rounds rounds:       $(rss)"
rm -rf "$shots"
