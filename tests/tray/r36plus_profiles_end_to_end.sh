#!/bin/bash
# Usage: r36plus_profiles_end_to_end.sh R36PLUS R36CTL SCREEN_GRAB TEST_PROGRAM SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh) inside a D-Bus session
# (dbus-run-session), whose accessibility bus names the menu items. The profile manager
# driven through the X server as a person would, against the virtual keyboard: "Profile
# Management" opens it, profile 2 is renamed "Racing" and linked with "browser" to a test
# program, "Ok"; the profile menu offers "Racing", SAVE stores name and link, and a new
# window of the linked program switches the keyboard to profile 2.
set -uo pipefail
r36plus=$1 r36ctl=$2 grab=$3 program=$4 skins=$5 shots=$6
. "$(dirname "$0")/desktop_driver.sh"
skin=skin_profile_manager.ini

# A window of the program other than the main window and the dialog in $dialog.
profile_listed() { ctl profile list | grep -Eq "$1"; }
active_profile_is() { grep -q "ActiveProfile=$1" "$R36PLUS_CONFIG_DIR/config_R36.ini" 2>/dev/null; }

linked=$work/racing_game
cp "$program" "$linked" || fail "cannot copy the test program"
. "$(dirname "$0")/accessibility_driver.sh"
start_desktop without-tray
start_r36plus

step "Profile Management opens the profile manager"
click_main "Profile Management"
until_true 50 dialog_shown || fail "no profile manager"
sleep 0.5
dialog=$(dialog_window)

step "profile 2 renamed Racing and linked to a program picked with browser"
click_skin "$dialog" $skin Profile2
click_skin "$dialog" $skin "Profile name"
keys ctrl+a
xdotool type --delay 50 Racing
keys Return
click_skin "$dialog" $skin browser
until_true 50 test -n "$(other_window)" || fail "no program chooser"
sleep 0.5
"$grab" "$shots/r36plus-program-chooser.png" "$(other_window)"
xdotool type --delay 20 "$linked"
keys Return
until_true 50 test -z "$(other_window)" || fail "the program chooser stayed"
sleep 0.3
"$grab" "$shots/r36plus-profile-manager.png" "$dialog"
click_skin "$dialog" $skin Ok
until_true 50 dialog_gone || fail "Ok did not close the profile manager"

step "the profile menu offers Racing; profile 1 chosen from it, SAVE stores the names and the link"
click_main "Profile Select"
until_true 50 dialog_shown || fail "no profile menu"
sleep 0.3
"$grab" "$shots/r36plus-profile-menu.png"
menu_choose PROFILE1
until_true 20 dialog_gone || fail "the profile menu stayed"
click_main "Apply"
until_true 30 profile_listed "^ +2 +Racing +on +$linked\$" || fail "profile 2 is not Racing linked to $linked: $(ctl profile list)"
until_true 30 active_profile_is 0 || fail "profile 1 is not the active one: $(cat "$R36PLUS_CONFIG_DIR/config_R36.ini")"

step "a new window of the linked program switches to profile 2"
"$linked" "$work/typed" "racing game" >/dev/null 2>&1 & pids+=($!)
until_true 100 active_profile_is 1 || fail "profile 2 was not selected: $(cat "$R36PLUS_CONFIG_DIR/config_R36.ini")"
echo "ok: r36plus profile manager end to end"
