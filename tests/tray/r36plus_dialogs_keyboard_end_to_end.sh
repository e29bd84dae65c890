#!/bin/bash
# Usage: r36plus_dialogs_keyboard_end_to_end.sh R36PLUS R36CTL SCREEN_GRAB TEST_PROGRAM SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh) inside a D-Bus session
# (dbus-run-session). The profile manager and the light-synchronisation dialog used with the
# keyboard alone, the accessible tree telling where the focus is: profile 2 renamed "Racing"
# and linked to a program chosen in the file chooser, then saved; the keyboard zone, "Light
# trails" and a colour moved on the colour panel, saved; a second opening left with Escape.
# Each dialog's tree names every control. The results are read back as the mouse-driven
# tests of the two dialogs read them.
set -uo pipefail
r36plus=$1 r36ctl=$2 grab=$3 program=$4 skins=$5 shots=$6
. "$(dirname "$0")/desktop_driver.sh"
frames=$work/frames settings=$R36PLUS_CONFIG_DIR/lightSyncData.bin linked=$work/racing_game
cp "$program" "$linked" || fail "cannot copy the test program"

racing_saved() { ctl profile list | grep -Eq "^ +(\* )?2 +Racing +on +$linked\$"; }
last_frame_is() { [[ "$(tail -n 1 "$frames" 2>/dev/null)" == $1 ]]; }
# in_dialog COMMAND...: a tree command or tab_to on the dialog rather than the main window.
in_dialog() { R36_WINDOW=active "$@"; }
# press_in_main CONTROL: Tab to a control of the main window and Enter.
press_in_main() {
  xdotool windowactivate --sync "$(main_window)" 2>/dev/null
  tab_to "$1"
  xdotool key Return
}
# open_dialog CONTROL: the dialog that CONTROL of the main window opens; its tree is checked.
open_dialog() {
  press_in_main "$1"
  until_true 50 dialog_shown || fail "$1 opened no dialog"
  sleep 0.5
  dialog=$(dialog_window)
  read_tree
}
read_tree() { in_dialog tree check >"$work/tree.txt" || fail "the tree of the dialog: $(cat "$work/tree.txt")"; }
expect_in_tree() {
  for expected in "$@"; do
    grep -qxF "$expected" "$work/tree.txt" || fail "no '$expected' in the tree: $(cat "$work/tree.txt")"
  done
}
# choose_in_menu NAME: the item of the popup menu the focused control opens with Enter.
choose_in_menu() {
  xdotool key Return
  until_true 50 test -n "$(other_window)" || fail "no menu"
  sleep 0.3
  choose "$1"
  until_true 30 test -z "$(other_window)" || fail "the menu stayed"
}

step "desktop: the accessibility bus, openbox and r36plus with a light test device"
mkdir -p "$work/probe"
. "$(dirname "$0")/accessibility_driver.sh"
start_desktop without-tray
start_r36plus --virtual-light="$frames"

step "the profile manager: profile 2 renamed and linked by keyboard, its tree named"
open_dialog "Configuration settings"
expect_in_tree 'radio button: PROFILE1' 'text: Profile name' 'push button: browser' 'push button: OK'
in_dialog tab_to PROFILE1
xdotool key Down
in_dialog tab_to "Profile name"
keys ctrl+a
xdotool type --delay 50 Racing
# Tab leaves the field, which keeps the name.
in_dialog tab_to browser
read_tree
expect_in_tree 'radio button: Racing'
xdotool key Return
until_true 50 test -n "$(other_window)" || fail "no program chooser"
chooser=$(other_window)
until_true 50 test "$(in_dialog tree focused)" = "File name:" \
  || fail "the program chooser's focus is on '$(in_dialog tree focused)', not on its file name"
xdotool type --delay 20 "$linked"
until_true 30 test "$(in_dialog tree typed)" = "$linked" \
  || fail "the chooser's file name holds '$(in_dialog tree typed)' after typing $linked"
# The file name's completion list opens once the chooser has read the folder; Enter before
# that can leave the list open after the chooser has gone. Without a list, Enter goes on.
until_true 20 test -n "$(windows_besides "$chooser")" || true
keys Return
until_true 50 window_gone "$chooser" || {
  "$grab" "$shots/r36plus-keyboard-program-chooser-stayed.png"
  fail "the program chooser stayed, holding '$(in_dialog tree typed)'; the windows: $(in_dialog tree check 0 | paste -sd';')"
}
until_true 30 test -z "$(other_window)" || fail "a window stayed after the chooser: $(describe_windows $(other_window))"
"$grab" "$shots/r36plus-keyboard-profile-manager.png" "$dialog"
in_dialog tab_to OK
xdotool key Return
until_true 50 dialog_gone || fail "OK did not close the profile manager"
press_in_main SAVE
until_true 30 racing_saved || fail "profile 2 is not Racing linked to $linked: $(ctl profile list)"

step "light sync: the keyboard zone, Light trails and a colour from the panel by keyboard, SAVE"
press_in_main "Next Device Page"
sleep 0.5
open_dialog "LIGHTING SYNCHRONIZATION"
expect_in_tree 'check box: Device Icon Keyboard' 'color chooser: color select' 'spin button: red caption' \
  'push button: SAVE'
until_true 30 last_frame_is "stop" || fail "the opened settings were not previewed as stop"
in_dialog tab_to "Device Icon Keyboard"
xdotool key space
until_true 30 last_frame_is "frame confirmed=0 preview=1 effect=1 * zones=0x00000001 color=0x00FF0000" \
  || fail "ticking the keyboard zone: $(tail -n 1 "$frames")"
in_dialog tab_to Breathe
choose_in_menu "Light trails"
until_true 30 last_frame_is "frame confirmed=0 preview=1 effect=3 *" || fail "Light trails: $(tail -n 1 "$frames")"
in_dialog tab_to "color select"
keys Left Left Page_Down
until_true 30 last_frame_is "frame confirmed=0 preview=1 effect=3 *" && ! last_frame_is "*color=0x00FF0000" \
  || fail "the colour moved to on the panel was not previewed: $(tail -n 1 "$frames")"
"$grab" "$shots/r36plus-keyboard-light-sync.png" "$dialog"
picked=$(tail -n 1 "$frames" | sed -n 's/.*color=0x\([0-9A-F]*\)$/\1/p')
in_dialog tab_to SAVE
xdotool key Return
until_true 50 dialog_gone || fail "SAVE did not close the dialog"
until_true 30 last_frame_is "frame confirmed=1 preview=0 effect=3 rgb=0 bright=3 speed=3 zones=0x00000001 color=0x$picked" \
  || fail "the confirmed frame: $(tail -n 1 "$frames")"
ctl files check | grep -q '^  valid  *lightSyncData.bin' || fail "lightSyncData.bin: $(ctl files check)"
# Effect, then zones and colour as little-endian words.
colour_bytes=$(fold -w2 <<<"$picked" | tac | tr -d '\n' | tr A-F a-f)
[[ "$(od -An -tx1 -N 12 "$settings" | tr -d ' \n')" == 03??????01000000$colour_bytes ]] \
  || fail "lightSyncData.bin holds $(od -An -tx1 -N 12 "$settings"), sent effect 3, zone 1, colour $picked"

step "light sync: Escape is Cancel, which withdraws the preview and keeps the file"
saved=$(od -An -tx1 "$settings")
open_dialog "LIGHTING SYNCHRONIZATION"
in_dialog tab_to "Light trails"
choose_in_menu "All light"
until_true 30 last_frame_is "frame confirmed=0 preview=1 effect=0 *" || fail "All light: $(tail -n 1 "$frames")"
xdotool key Escape
until_true 50 dialog_gone || fail "Escape did not close the dialog"
until_true 30 last_frame_is "stop" || fail "Escape did not withdraw the preview: $(tail -n 1 "$frames")"
[ "$(od -An -tx1 "$settings")" = "$saved" ] || fail "Escape changed lightSyncData.bin"
echo "ok: r36plus dialogs by keyboard end to end"
